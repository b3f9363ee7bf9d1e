#pragma once

#include "skin/SkinLoader.h"

#include <QImage>
#include <QString>

// Pictures of a skin for its author: every sheet on one contact sheet, every button in its
// three states, and each window composed from the descriptors and sheets the way the player
// composes it (image controls placed by the window layout and painted by LoadSkins).
QImage renderContactSheet(const TSkinLoader& loader, const QString& packagePath);
QImage renderButtonStates(const TSkinLoader& loader);
QImage renderWindow(const TSkinLoader& loader, TSRFormRecord form, QSize size);

// Writes contact.png, buttons.png and one PNG per window, scheme and language into dir.
bool writeSkinPreview(const QString& packagePath, const QString& dir, QString* error);
