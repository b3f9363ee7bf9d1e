// The main window of the default skin, 341 x 167: a display panel on the left (play area,
// scrolling title, stream information), the position bar and times under it, the transport
// keys along the bottom; on the right the window keys, play order and repeat, spectrum,
// volume and the keys that open the other windows. Column 229 is plain body: it stretches.
#include "tools/paint/Icons.h"
#include "tools/paint/Windows.h"

namespace {

// Paints the 341 x 167 sheet in drawing order: body, brand, display panel, grooves, spectrum box,
// and the window edge last over everything. The painter is ended explicitly before the image is
// returned.
QImage background(const TTheme& t) {
    QImage bg = newImage(341, 167);
    QPainter p;
    beginPaint(p, &bg);
    paintBody(p, bg.rect(), t);
    // Brand on the top strip.
    drawText(p, QRectF(18, 4, 120, 16), QStringLiteral("SORABI"), captionFont(11), t.accent,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p, QRectF(74, 5, 120, 16), QStringLiteral("music player"), smallFont(9), t.legend,
             Qt::AlignLeft | Qt::AlignVCenter);

    // Display panel with the play-area screen, title and stream information.
    paintScreen(p, QRectF(9, 23, 219, 81), t, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The black play area is 64 x 76 at 13, 26, the size of the SRSKIN_PLAY_BG_BLACK image, and
    // carries a faint note at alpha 60.
    p.drawRoundedRect(QRectF(13, 26, 64, 76), 2, 2);
    QColor idle = t.accent;
    idle.setAlpha(60);
    drawIcon(p, TIcon::Note, QRectF(13, 26, 64, 76), idle, 26);
    drawText(p, QRectF(84, 29, 140, 12), QStringLiteral("NOW PLAYING"), smallFont(8, true),
             t.accentDark, Qt::AlignLeft | Qt::AlignVCenter);
    // Dotted accent rules at alpha 45 sit above and below the title row. The half-pixel y keeps
    // each one-pixel line on a single pixel row.
    p.setPen(QPen(QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 45), 1, Qt::DotLine));
    p.drawLine(QPointF(84, 46.5), QPointF(223, 46.5));
    p.drawLine(QPointF(84, 78.5), QPointF(223, 78.5));
    const QFont legend = smallFont(8);
    drawText(p, QRectF(96, 84, 30, 12), QStringLiteral("kbps"), legend, t.legend,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p, QRectF(145, 84, 20, 12), QStringLiteral("kHz"), legend, t.legend,
             Qt::AlignLeft | Qt::AlignVCenter);

    // Position bar and volume groove; the times sit on the body, since they follow the right edge.
    paintGroove(p, QRectF(9, 108, 151, 7), t, 3.5);
    paintGroove(p, QRectF(253, 108, 78, 7), t, 3.5);

    // Spectrum box with a faint level grid.
    paintScreen(p, QRectF(236, 56, 89, 39), t, 3);
    p.setPen(QPen(QColor(255, 255, 255, t.sea ? 22 : 14), 1));
    // Grid rows run at y 60, 64 and so on to 92: nine lines inside the 39-high box that starts at
    // 56.
    for (int y = 60; y < 94; y += 4)
        p.drawLine(QPointF(238, y + 0.5), QPointF(323, y + 0.5));
    drawText(p, QRectF(236, 95, 89, 11), QStringLiteral("SPECTRUM"), smallFont(7), t.legend,
             Qt::AlignRight | Qt::AlignVCenter);

    paintWindowEdge(p, bg.rect(), t);
    p.end();
    return bg;
}

// The inset is a QRectF of adjust deltas, not a rectangle: x and y are added to the left and top,
// width and height to the right and bottom. The default trims one pixel on each side, while
// keyInset (1, 3, -1, -3) turns a 29 x 34 transport rect into a 27 x 28 face. The theme is
// captured by reference, so it has to stay alive while the painter is used.
TWindowArt::KeyPainter key(const TTheme& t, TIcon icon, qreal radius, qreal iconSize,
                           QRectF inset = QRectF(1, 1, -1, -1)) {
    return [=, &t](QPainter& p, QRectF r, TLook look) {
        const QRectF face = r.adjusted(inset.x(), inset.y(), inset.width(), inset.height());
        paintKey(p, face, t, look, radius);
        drawIcon(p, icon, face.translated(pressOffset(look)), iconColor(t, look), iconSize);
    };
}

// The key's corner radius is half the face width, so on the square 34 x 34 play rect the 32 x 32
// face is a circle. The ring sits 2.5 pixels inside it: dim accentDark at alpha 150 at rest,
// accentLight at alpha 230 in any other look.
TWindowArt::KeyPainter roundKey(const TTheme& t, TIcon icon) {
    return [=, &t](QPainter& p, QRectF r, TLook look) {
        const QRectF face = r.adjusted(1, 1, -1, -1);
        paintKey(p, face, t, look, face.width() / 2);
        // A lit ring tells the main key apart.
        p.setBrush(Qt::NoBrush);
        QColor ring = look == TLook::Rest ? t.accentDark : t.accentLight;
        ring.setAlpha(look == TLook::Rest ? 150 : 230);
        p.setPen(QPen(ring, 1.2));
        p.drawEllipse(face.adjusted(2.5, 2.5, -2.5, -2.5));
        QRectF glyph = face.translated(pressOffset(look));
        if (icon == TIcon::Play)
            glyph.translate(1, 0);
        drawIcon(p, icon, glyph, iconColor(t, look), 14);
    };
}

// Uses the same plate and danger handling as flatIconKey with its default plate, trimming two rows
// top and bottom, but holds the theme by reference.
TWindowArt::KeyPainter flatKey(const TTheme& t, TIcon icon, qreal size, bool danger = false) {
    return [=, &t](QPainter& p, QRectF r, TLook look) {
        if (danger && look != TLook::Rest) {
            p.setPen(Qt::NoPen);
            p.setBrush(look == TLook::Over ? QColor(0xd2, 0x3f, 0x31) : QColor(0x9a, 0x26, 0x1c));
            p.drawRoundedRect(r.adjusted(0, 2, 0, -2), 2, 2);
            drawIcon(p, icon, r.translated(pressOffset(look)), Qt::white, size);
            return;
        }
        paintKey(p, r.adjusted(0, 2, 0, -2), t, look, 2, TKeyStyle::Flat);
        drawIcon(p, icon, r.translated(pressOffset(look)), iconColor(t, look), size);
    };
}

// A caption key whose font is built from the pixel size each time it paints.
TWindowArt::KeyPainter textKey(const TTheme& t, const QString& text, int pixels) {
    return [=, &t](QPainter& p, QRectF r, TLook look) {
        const QRectF face = r.adjusted(1, 1, -1, -1);
        paintKey(p, face, t, look, 3);
        drawText(p, face.translated(pressOffset(look)), text, captionFont(pixels),
                 iconColor(t, look));
    };
}

} // namespace

TImageSet paintMainWindow(const TTheme& t) {
    const QImage bg = background(t);
    TWindowArt art(bg);
    // The three pieces add up to 341, and column 229 is the one-pixel middle piece, taken from
    // plain body.
    art.piece(QStringLiteral("SRSKIN_MAIN_LEFT"), {0, 0, 229, 167});
    art.piece(QStringLiteral("SRSKIN_MAIN_MIDDLE"), {229, 0, 1, 167});
    art.piece(QStringLiteral("SRSKIN_MAIN_RIGHT"), {230, 0, 111, 167});

    const QRectF keyInset(1, 3, -1, -3);
    art.button(QStringLiteral("SRSKIN_BUTTON_PREV"), {10, 119, 29, 34},
               key(t, TIcon::Prev, 4, 14, keyInset));
    // Play and Pause share one rectangle, as do the three play-order keys 123, 321 and 213 and the
    // three repeat keys.
    art.button(QStringLiteral("SRSKIN_BUTTON_PLAY"), {39, 119, 34, 34}, roundKey(t, TIcon::Play));
    art.button(QStringLiteral("SRSKIN_BUTTON_PAUSE"), {39, 119, 34, 34}, roundKey(t, TIcon::Pause));
    art.button(QStringLiteral("SRSKIN_BUTTON_STOP"), {73, 119, 29, 34},
               key(t, TIcon::Stop, 4, 13, keyInset));
    art.button(QStringLiteral("SRSKIN_BUTTON_NEXT"), {102, 119, 29, 34},
               key(t, TIcon::Next, 4, 14, keyInset));
    art.button(QStringLiteral("SRSKIN_BUTTON_OPEN"), {131, 119, 29, 34},
               key(t, TIcon::Eject, 4, 14, keyInset));
    art.button(QStringLiteral("SRSKIN_BUTTON_OPENDIR"), {171, 119, 13, 34},
               key(t, TIcon::Folder, 3, 9, keyInset));
    art.button(QStringLiteral("SRSKIN_BUTTON_OPENURL"), {196, 119, 28, 34},
               key(t, TIcon::Radio, 4, 15, keyInset));

    art.button(QStringLiteral("SRSKIN_BUTTON_LIST"), {302, 124, 29, 24},
               key(t, TIcon::List, 4, 12));
    art.button(QStringLiteral("SRSKIN_BUTTON_EQ"), {270, 124, 29, 24},
               key(t, TIcon::Equalizer, 4, 12));
    art.button(QStringLiteral("SRSKIN_BUTTON_LYLIC"), {237, 124, 29, 24},
               key(t, TIcon::Lyrics, 4, 12));
    art.button(QStringLiteral("SRSKIN_BUTTON_CONVERT"), {299, 26, 29, 24},
               key(t, TIcon::Convert, 4, 12));
    art.button(QStringLiteral("SRSKIN_BUTTON_ENV"), {266, 8, 14, 13}, flatKey(t, TIcon::Gear, 10));
    art.button(QStringLiteral("SRSKIN_BUTTON_MINIMIZED"), {286, 6, 9, 18},
               flatKey(t, TIcon::Minimise, 9));
    art.button(QStringLiteral("SRSKIN_BUTTON_OPENREMOTE"), {301, 6, 12, 18},
               flatKey(t, TIcon::MiniMode, 10));
    art.button(QStringLiteral("SRSKIN_BUTTON_CLOSE"), {319, 6, 9, 18},
               flatKey(t, TIcon::Close, 9, true));

    art.button(QStringLiteral("SRSKIN_BUTTON_123"), {237, 26, 20, 24},
               textKey(t, QStringLiteral("123"), 8));
    art.button(QStringLiteral("SRSKIN_BUTTON_321"), {237, 26, 20, 24},
               textKey(t, QStringLiteral("321"), 8));
    art.button(QStringLiteral("SRSKIN_BUTTON_213"), {237, 26, 20, 24},
               key(t, TIcon::Shuffle, 3, 12));
    art.button(QStringLiteral("SRSKIN_BUTTON_ALL"), {266, 26, 25, 24},
               key(t, TIcon::RepeatAll, 4, 13));
    art.button(QStringLiteral("SRSKIN_BUTTON_ONE"), {266, 26, 25, 24},
               key(t, TIcon::RepeatOne, 4, 13));
    art.button(QStringLiteral("SRSKIN_BUTTON_X"), {266, 26, 25, 24},
               key(t, TIcon::RepeatOff, 4, 13));

    // The lit part of the slider is an 8 x 5 horizontal fill, painted separately from the sheet.
    QImage lit = newImage(8, 5);
    {
        QPainter p;
        beginPaint(p, &lit);
        paintLit(p, lit.rect(), t, Qt::Horizontal);
    }
    art.image(QStringLiteral("SRSKIN_SLIDE_TOP"), lit);
    // A 9 x 9 thumb with radius 4.5 makes a round knob.
    art.painted(QStringLiteral("SRSKIN_SLIDE_THUMB"), {60, 107, 9, 9},
                [&t](QPainter& p, QRectF r) { paintKnob(p, r, t, 4.5); });
    art.piece(QStringLiteral("SRSKIN_VOL_SYNC_NO1"), {9, 108, 100, 7});
    art.piece(QStringLiteral("SRSKIN_VOL_SYNC_NO2"), {109, 108, 10, 7});
    art.piece(QStringLiteral("SRSKIN_VOL_SYNC_NO3"), {119, 108, 41, 7});
    // Two 2-pixel dashes at rows 1 and 4, drawn with antialiasing off so they fill whole pixels.
    art.painted(QStringLiteral("SRSKIN_TIME_THUMB"), {194, 109, 2, 6}, [&t](QPainter& p, QRectF) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 1, 2, 1), t.legend);
        p.fillRect(QRect(0, 4, 2, 1), t.legend);
    });
    art.piece(QStringLiteral("SRSKIN_SPECTRUM_BG"), {236, 56, 89, 39});

    QImage black = newImage(64, 76, Qt::black);
    art.image(QStringLiteral("SRSKIN_PLAY_BG_BLACK"), black);
    // The frame image is 64 x 56: a screen fill, an accentDark rounded outline on the outer pixel
    // ring and a black rectangle on the ring inside it, both at half-pixel offsets.
    QImage frame = newImage(64, 56, Qt::black);
    {
        QPainter p;
        beginPaint(p, &frame);
        p.fillRect(frame.rect(), t.screen);
        p.setPen(QPen(t.accentDark, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, 63, 55), 2, 2);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.drawRect(QRectF(1.5, 1.5, 61, 53));
    }
    art.image(QStringLiteral("SRSKIN_PLAY_BG_IMAGES"), frame);

    // Returns a painter per speaker icon that copies the icon, keeps the theme by reference and
    // draws at 7.5 pixels.
    const auto speaker = [&t](TIcon icon) {
        return [&t, icon](QPainter& p, QRectF r) { drawIcon(p, icon, r, t.icon, 7.5); };
    };
    art.painted(QStringLiteral("SRSKIN_SOUND_ON"), {237, 108, 11, 7}, speaker(TIcon::Speaker));
    art.painted(QStringLiteral("SRSKIN_SOUND_OFF"), {237, 108, 11, 7}, speaker(TIcon::SpeakerMute));
    // The title scroll area is x 93 to 224 and y 55 to 71, between the dotted rules at 46.5 and
    // 78.5.
    art.piece(QStringLiteral("SRSKIN_SCROLL_BS"), {93, 55, 131, 16});
    // A 4 x 7 triangle pointing right, filled in the accent.
    art.painted(QStringLiteral("SRSKIN_TITLE_ARROW"), {83, 58, 4, 7}, [&t](QPainter& p, QRectF) {
        QPolygonF arrow({QPointF(0, 0), QPointF(4, 3.5), QPointF(0, 7)});
        p.setPen(Qt::NoPen);
        p.setBrush(t.accent);
        p.drawPolygon(arrow);
    });
    return art.images();
}
