#pragma once

#include <QIcon>

// The program's icon, painted so it is sharp at every size.
QIcon SorabiIcon();
