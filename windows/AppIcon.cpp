/*
 * Paints the program icon at each standard size up to largest. paintIcon draws one design in a
 * 64-unit square, scaled to the target size, so every pixmap is drawn at its own resolution
 * instead of being resized from a larger one: a rounded dark tile with a beamed pair of notes.
 */
#include "windows/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap paintIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the scale is 0.25, so the 60-unit tile becomes 15 pixels.
    painter.scale(size / 64.0, size / 64.0);

    QLinearGradient background(0, 0, 0, 64);
    background.setColorAt(0, QColor(0x3a, 0x3f, 0x4a));
    background.setColorAt(1, QColor(0x16, 0x18, 0x1d));
    painter.setPen(QPen(QColor(0x5c, 0x63, 0x70), 1.5));
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);

    // A beamed pair of notes in the spectrum's green.
    const QColor note(194, 207, 135);
    painter.setPen(Qt::NoPen);
    painter.setBrush(note);
    painter.drawEllipse(QRectF(14, 38, 13, 10));
    painter.drawEllipse(QRectF(35, 34, 13, 10));
    painter.drawRect(QRectF(24.5, 16, 3, 28));
    painter.drawRect(QRectF(45.5, 12, 3, 28));
    // The beam is a parallelogram 7 units thick, joining the tops of the stems and rising from the
    // left stem at 16 to the right at 12.
    QPainterPath beam;
    beam.moveTo(24.5, 16);
    beam.lineTo(48.5, 12);
    beam.lineTo(48.5, 19);
    beam.lineTo(24.5, 23);
    beam.closeSubpath();
    painter.drawPath(beam);
    return pixmap;
}

} // namespace

QIcon SorabiIcon(int largest) {
    QIcon icon;
    // A largest below 16 adds no pixmap and returns an empty icon.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        if (size <= largest)
            icon.addPixmap(paintIcon(size));
    return icon;
}
