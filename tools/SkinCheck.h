#pragma once

#include <QString>
#include <QStringList>

// Checks a skin package the way the player will use it: every descriptor parses, every image
// of the catalogue is there at the size its control needs and lies on every sheet variant of
// its window, the information and font blocks read, and the note strip is complete. Returns
// the problems found; empty when the package is good.
QStringList checkSkinPackage(const QString& path);
