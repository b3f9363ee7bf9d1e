/*
 * Builds key painters: each function copies its arguments, the theme included, into a closure that
 * paints one key in a given look inside the rectangle it is handed. Each closure lays the face
 * first and then the icon or caption shifted by pressOffset(look). A danger key that is not at
 * rest gets a red plate, lighter for Over, and a white icon instead of the themed face and colour.
 */
#include "tools/paint/Keys.h"

TWindowArt::KeyPainter iconKey(const TTheme& t, TIcon icon, qreal radius, qreal iconSize,
                               QMarginsF inset) {
    return [=](QPainter& p, QRectF r, TLook look) {
        const QRectF face = r.marginsRemoved(inset);
        paintKey(p, face, t, look, radius);
        drawIcon(p, icon, face.translated(pressOffset(look)), iconColor(t, look), iconSize);
    };
}

TWindowArt::KeyPainter captionKey(const TTheme& t, const QString& text, const QFont& font,
                                  TIcon icon, bool withIcon) {
    return [=](QPainter& p, QRectF r, TLook look) {
        const QRectF face = r.adjusted(1, 1, -1, -1);
        paintKey(p, face, t, look, 3);
        QRectF area = face.translated(pressOffset(look));
        if (withIcon) {
            const QFontMetricsF fm(font);
            // Worked example: a text advance of 30 gives total 42. With the face centred at x 50,
            // the icon box spans 29 to 38 and the text box starts at 41, 32 wide, two pixels more
            // than the text.
            const qreal total = 9 + 3 + fm.horizontalAdvance(text);
            const qreal left = area.center().x() - total / 2;
            drawIcon(p, icon, QRectF(left, area.top(), 9, area.height()), iconColor(t, look), 9);
            area = QRectF(left + 12, area.top(), total - 12 + 2, area.height());
            drawText(p, area, text, font, iconColor(t, look), Qt::AlignLeft | Qt::AlignVCenter);
            return;
        }
        drawText(p, area, text, font, iconColor(t, look));
    };
}

TWindowArt::KeyPainter flatIconKey(const TTheme& t, TIcon icon, qreal size, bool danger,
                                   QMarginsF plate) {
    return [=](QPainter& p, QRectF r, TLook look) {
        const QRectF under = r.marginsRemoved(plate);
        if (danger && look != TLook::Rest) {
            p.setPen(Qt::NoPen);
            p.setBrush(look == TLook::Over ? QColor(0xd2, 0x3f, 0x31) : QColor(0x9a, 0x26, 0x1c));
            p.drawRoundedRect(under, 2, 2);
            drawIcon(p, icon, r.translated(pressOffset(look)), Qt::white, size);
            return;
        }
        paintKey(p, under, t, look, 2, TKeyStyle::Flat);
        drawIcon(p, icon, r.translated(pressOffset(look)), iconColor(t, look), size);
    };
}
