#pragma once

#include "tools/paint/Draw.h"
#include "tools/paint/Icons.h"
#include "tools/paint/Sheet.h"

// Key painters shared by the windows: raised keys with an icon or a caption, flat keys that
// show a plate only under the pointer, and the close key that turns red.
TWindowArt::KeyPainter iconKey(const TTheme& t, TIcon icon, qreal radius, qreal iconSize,
                               QMarginsF inset = QMarginsF(1, 1, 1, 1));
TWindowArt::KeyPainter captionKey(const TTheme& t, const QString& text, const QFont& font,
                                  TIcon icon = TIcon::Note, bool withIcon = false);
TWindowArt::KeyPainter flatIconKey(const TTheme& t, TIcon icon, qreal size, bool danger = false,
                                   QMarginsF plate = QMarginsF(0, 2, 0, 2));
