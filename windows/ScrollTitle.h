#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class TSkinImage;

// The scrolling-title picture of the control windows: a bitmap the size of the title control,
// filled with the skin's title colour, the text written over it in white at a horizontal
// offset. The display refresh rewrites it completely at every tick.
namespace ScrollTitle {

QColor BackColor(int skinType);
// White text of 9 points; Korean glyphs come from the font's fall-backs.
QFont Font();
int TextWidth(const QString& text);
// A filled picture of that size, the text written at (x, 0).
QImage Render(QSize size, int skinType, const QString& text, int x);
// Renders into the control at its own size.
void Draw(TSkinImage* target, int skinType, const QString& text, int x);

// The next offset after a tick: one pixel left per tick; once the whole text has left at the
// left edge it re-enters at the right edge; an offset past the right edge is pulled back to
// it; with scrolling off the text stays at 0.
int NextScrollValue(int value, int textWidth, int pictureWidth, bool scroll);

} // namespace ScrollTitle
