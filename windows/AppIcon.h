#pragma once

#include <QIcon>

// The program's icon, painted so it is sharp at every size up to `largest` pixels.
QIcon SorabiIcon(int largest = 256);
