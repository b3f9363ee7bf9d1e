/*
 * Draws vector icons for the default skin on a 16 x 16 design grid. drawIcon centres that grid in
 * the given box, scales it to the requested side and fills each shape with the icon colour by
 * default. Outline icons switch to a round-capped pen and back again. The triangle helper builds
 * the closed three-point paths used by most arrows. Painter state is saved on entry and restored
 * on exit, so the caller's transform, pen and brush come back unchanged.
 */
#include "tools/paint/Icons.h"

#include <QPainterPath>

namespace {

// The path is closed so a fill covers the whole triangle and a stroke joins back to the start.
QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

} // namespace

void drawIcon(QPainter& p, TIcon icon, QRectF box, QColor color, qreal size) {
    // A positive size fixes the icon side; otherwise the smaller side of box is used, so a 14 x 15
    // box gives a 14-pixel icon.
    const qreal side = size > 0 ? size : qMin(box.width(), box.height());
    const qreal scale = side / 16.0;
    p.save();
    // Translating by the centre minus half the side and then scaling puts grid point (8, 8) at the
    // box centre; size 12 gives a scale of 0.75.
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(scale, scale);
    // Keep strokes near 1.3 device pixels however small the icon.
    const qreal w = qMax(1.6, 1.3 / scale);
    // At scale 0.75 the pen is 1.3 / 0.75, about 1.73 grid units, which is 1.3 device pixels. At
    // 16 pixels (scale 1) the 1.6 floor wins and strokes are 1.6 pixels wide.
    const QPen pen(color, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // The default is for filled shapes: no outline and a brush in the icon colour. Cases that
    // stroke set the pen themselves.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // An icon value without a case here draws nothing.
    switch (icon) {
    case TIcon::Play:
        p.drawPath(triangle({4, 2.5}, {13.5, 8}, {4, 13.5}));
        break;
    case TIcon::Pause:
        p.drawRoundedRect(QRectF(3.5, 3, 3.2, 10), 0.6, 0.6);
        p.drawRoundedRect(QRectF(9.3, 3, 3.2, 10), 0.6, 0.6);
        break;
    case TIcon::Stop:
        p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1, 1);
        break;
    case TIcon::Prev:
        p.drawRect(QRectF(2, 4, 2, 8));
        p.drawPath(triangle({9, 4}, {9, 12}, {4, 8}));
        p.drawPath(triangle({14, 4}, {14, 12}, {9, 8}));
        break;
    case TIcon::Next:
        p.drawRect(QRectF(12, 4, 2, 8));
        p.drawPath(triangle({2, 4}, {2, 12}, {7, 8}));
        p.drawPath(triangle({7, 4}, {7, 12}, {12, 8}));
        break;
    case TIcon::Eject:
        p.drawPath(triangle({8, 2.5}, {14, 9}, {2, 9}));
        p.drawRect(QRectF(2, 11, 12, 2.5));
        break;
    case TIcon::Folder: {
        QPainterPath path;
        path.moveTo(1.5, 3.5);
        path.lineTo(6, 3.5);
        path.lineTo(7.5, 5);
        path.lineTo(14.5, 5);
        path.lineTo(14.5, 13);
        path.lineTo(1.5, 13);
        path.closeSubpath();
        p.drawPath(path);
        // A translucent dark band under the folder's top edge separates the lid from the body.
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRect(QRectF(1.5, 6.5, 13, 1));
        break;
    }
    case TIcon::Radio:
        p.drawEllipse(QPointF(8, 8.5), 1.8, 1.8);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. These
        // two span 30 to 150 and 210 to 330 degrees, giving arcs above and below the centre dot.
        p.drawArc(QRectF(4.5, 5, 7, 7), 30 * 16, 120 * 16);
        p.drawArc(QRectF(4.5, 5, 7, 7), 210 * 16, 120 * 16);
        p.drawArc(QRectF(1.5, 2, 13, 13), 35 * 16, 110 * 16);
        p.drawArc(QRectF(1.5, 2, 13, 13), 215 * 16, 110 * 16);
        break;
    case TIcon::List:
        for (int i = 0; i < 3; ++i) {
            p.drawEllipse(QPointF(3, 4 + i * 4), 1.3, 1.3);
            p.drawRoundedRect(QRectF(6, 3 + i * 4, 8.5, 2), 0.8, 0.8);
        }
        break;
    case TIcon::Equalizer:
        p.setPen(pen);
        // Three vertical lines at x = 4, 8 and 12, each with a slider block at a different height.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(4 + i * 4, 2.5), QPointF(4 + i * 4, 13.5));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(2, 8, 4, 2.6), 0.8, 0.8);
        p.drawRoundedRect(QRectF(6, 4, 4, 2.6), 0.8, 0.8);
        p.drawRoundedRect(QRectF(10, 10, 4, 2.6), 0.8, 0.8);
        break;
    case TIcon::Lyrics:
        p.drawRoundedRect(QRectF(1.5, 3, 7, 1.8), 0.7, 0.7);
        p.drawRoundedRect(QRectF(1.5, 7, 5.5, 1.8), 0.7, 0.7);
        p.drawRoundedRect(QRectF(1.5, 11, 4.5, 1.8), 0.7, 0.7);
        p.drawEllipse(QPointF(10.5, 12), 2.2, 1.8);
        p.drawRect(QRectF(12, 3, 1.5, 9));
        p.drawPath(triangle({12, 3}, {15, 5}, {12, 6.5}));
        break;
    case TIcon::Convert:
        // Two opposed arrows: from one format to the other.
        p.drawRoundedRect(QRectF(2, 4.2, 8.5, 1.9), 0.6, 0.6);
        p.drawPath(triangle({10, 2}, {14.5, 5.15}, {10, 8.3}));
        p.drawRoundedRect(QRectF(5.5, 9.9, 8.5, 1.9), 0.6, 0.6);
        p.drawPath(triangle({6, 7.7}, {1.5, 10.85}, {6, 14}));
        break;
    case TIcon::Gear: {
        // The tooth rotation stays between save and restore so it does not turn the hub drawn
        // afterwards; eight teeth at 45 degrees go all the way round.
        p.save();
        p.translate(8, 8);
        for (int i = 0; i < 8; ++i) {
            p.drawRoundedRect(QRectF(-1.5, -7.2, 3, 3.5), 0.5, 0.5);
            p.rotate(45);
        }
        p.restore();
        p.drawEllipse(QPointF(8, 8), 5, 5);
        // The dark centre hole is painted over the hub, not cut out of it.
        p.setBrush(QColor(0, 0, 0, 200));
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    }
    case TIcon::Minimise:
        p.drawRoundedRect(QRectF(3, 11, 10, 2.4), 0.8, 0.8);
        break;
    case TIcon::MiniMode:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2.5, 3, 11, 10), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // MiniMode fills the bottom band of its frame; Unroll below fills the top band.
        p.drawRect(QRectF(2.5, 9.5, 11, 3.5));
        break;
    case TIcon::Unroll:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRect(QRectF(2.5, 2.5, 11, 3.5));
        break;
    case TIcon::Close:
        // Close strokes with a pen 15 percent thicker than the other icons and fills nothing.
        p.setPen(QPen(color, w * 1.15, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case TIcon::Shuffle:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        {
            QPainterPath a;
            a.moveTo(1.5, 4.5);
            a.cubicTo(7, 4.5, 7, 11.5, 12, 11.5);
            p.drawPath(a);
            QPainterPath b;
            b.moveTo(1.5, 11.5);
            b.cubicTo(7, 11.5, 7, 4.5, 12, 4.5);
            p.drawPath(b);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(triangle({11.5, 2}, {15, 4.5}, {11.5, 7}));
        p.drawPath(triangle({11.5, 9}, {15, 11.5}, {11.5, 14}));
        break;
    case TIcon::RepeatAll:
    case TIcon::RepeatOne:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.8, 3.5, 12.4, 9), 3.5, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(triangle({9, 0.8}, {12.5, 3.5}, {9, 6.2}));
        p.drawPath(triangle({7, 9.8}, {3.5, 12.5}, {7, 15.2}));
        // RepeatOne is RepeatAll plus a small digit built from two rectangles.
        if (icon == TIcon::RepeatOne) {
            p.drawRect(QRectF(7.4, 5.6, 1.8, 4.8));
            p.drawRect(QRectF(6.2, 5.6, 1.6, 1.5));
        }
        break;
    case TIcon::RepeatOff:
        p.setPen(pen);
        p.drawLine(QPointF(1.5, 8), QPointF(10.5, 8));
        p.setPen(Qt::NoPen);
        p.drawPath(triangle({9.5, 5}, {13, 8}, {9.5, 11}));
        p.drawRect(QRectF(13, 3.5, 1.8, 9));
        break;
    case TIcon::Speaker:
    case TIcon::SpeakerMute: {
        QPainterPath path;
        path.moveTo(1.5, 5.5);
        path.lineTo(4.5, 5.5);
        path.lineTo(8.5, 2);
        path.lineTo(8.5, 14);
        path.lineTo(4.5, 10.5);
        path.lineTo(1.5, 10.5);
        path.closeSubpath();
        p.drawPath(path);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Both speaker icons share the body and differ only on the right: sound arcs centred on 0
        // degrees, or a cross.
        if (icon == TIcon::Speaker) {
            p.drawArc(QRectF(6, 4.5, 6, 7), -60 * 16, 120 * 16);
            p.drawArc(QRectF(6, 2, 9, 12), -55 * 16, 110 * 16);
        } else {
            p.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
            p.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
        }
        break;
    }
    case TIcon::Plus:
        p.drawRoundedRect(QRectF(7, 2.5, 2.2, 11), 0.6, 0.6);
        p.drawRoundedRect(QRectF(2.5, 7, 11, 2.2), 0.6, 0.6);
        break;
    case TIcon::Minus:
        p.drawRoundedRect(QRectF(2.5, 7, 11, 2.2), 0.6, 0.6);
        break;
    case TIcon::Sort:
        // An up arrow on the left sits above its stem, and a down arrow on the right sits below
        // its stem.
        p.drawPath(triangle({5, 2}, {8.5, 6.5}, {1.5, 6.5}));
        p.drawRect(QRectF(4.2, 6, 1.6, 7.5));
        p.drawPath(triangle({11, 14}, {14.5, 9.5}, {7.5, 9.5}));
        p.drawRect(QRectF(10.2, 2.5, 1.6, 7.5));
        break;
    case TIcon::Down:
        p.drawPath(triangle({3, 5.5}, {13, 5.5}, {8, 11}));
        break;
    case TIcon::Up:
        p.drawPath(triangle({3, 10.5}, {13, 10.5}, {8, 5}));
        break;
    case TIcon::Note:
        p.drawEllipse(QPointF(5, 12), 3, 2.4);
        p.drawRect(QRectF(6.8, 2.5, 1.7, 9.5));
        p.drawPath(triangle({6.8, 2.5}, {13, 5.5}, {6.8, 7.5}));
        break;
    case TIcon::Desktop:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1, 1);
        p.drawLine(QPointF(5, 14), QPointF(11, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(4, 5.5, 8, 1.6), 0.6, 0.6);
        p.drawRoundedRect(QRectF(5, 8, 6, 1.6), 0.6, 0.6);
        break;
    case TIcon::Pencil: {
        p.save();
        p.translate(8, 8);
        p.rotate(45);
        // The pencil is drawn upright around the origin and then turned 45 degrees about the grid
        // centre; save and restore keep the rotation from leaking.
        p.drawRect(QRectF(-1.6, -6.5, 3.2, 9.5));
        p.drawPath(triangle({-1.6, 3.5}, {1.6, 3.5}, {0, 6.8}));
        p.restore();
        break;
    }
    case TIcon::Record:
        p.drawEllipse(QPointF(8, 8), 5, 5);
        break;
    case TIcon::Flag:
        p.drawRect(QRectF(3, 2, 1.7, 12));
        p.drawPath(triangle({4.7, 2.5}, {13.5, 5.5}, {4.7, 8.5}));
        break;
    case TIcon::Power:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The ring starts at 120 degrees and runs for 300, leaving a 60-degree gap at the top
        // where the vertical stroke sits.
        p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1.8), QPointF(8, 7.5));
        break;
    }
    p.restore();
}
