// The lyrics window of the default skin, 341 x 167 (one sheet for both schemes and both
// languages, so its words are the international ones), and the desktop-lyrics panel.
#include "tools/paint/Keys.h"
#include "tools/paint/Windows.h"

// Paints the whole 341 x 167 sheet once, with the window edge last so it lies over the body. It
// then names regions of the sheet as pieces and attaches a painter to each key.
TImageSet paintLyricsWindow(const TTheme& t) {
    QImage bg = newImage(341, 167);
    {
        QPainter p;
        beginPaint(p, &bg);
        paintBody(p, bg.rect(), t);
        drawIcon(p, TIcon::Lyrics, QRectF(14, 4, 14, 15), t.accent, 12);
        drawText(p, QRectF(32, 2, 120, 19), QStringLiteral("LYRICS"), captionFont(11), t.icon,
                 Qt::AlignLeft | Qt::AlignVCenter);
        // Second strip: a quiet band with a hairline, uniform along its width.
        p.fillRect(QRectF(12, 25, 317, 12), QColor(0, 0, 0, 50));
        // The hairline sits at y 36.5 so a one-pixel pen covers the single pixel row 36, the last
        // row of the band from 25 to 37.
        p.setPen(QPen(QColor(255, 255, 255, 18), 1));
        p.drawLine(QPointF(12, 36.5), QPointF(329, 36.5));
        // The list well.
        p.setPen(Qt::NoPen);
        p.setBrush(t.list);
        // The well spans x 12 to 330 and y 41 to 127, the same rows as the CENTER_LEFT and
        // CENTER_RIGHT pieces. The dark lines outline its left, right and top sides, and the light
        // line below it is stronger when t.sea is set.
        p.drawRect(QRectF(12, 41, 306, 86));
        p.fillRect(QRectF(318, 41, 12, 86), t.list);
        p.setPen(QPen(QColor(0, 0, 0, 200), 1));
        p.drawLine(QPointF(11.5, 41), QPointF(11.5, 127));
        p.drawLine(QPointF(330.5, 41), QPointF(330.5, 127));
        p.drawLine(QPointF(12, 40.5), QPointF(330, 40.5));
        p.setPen(QPen(QColor(255, 255, 255, t.sea ? 40 : 24), 1));
        p.drawLine(QPointF(12, 127.5), QPointF(330, 127.5));
        paintWindowEdge(p, bg.rect(), t);
    }
    TWindowArt art(bg);
    // The centre pieces come from stretches that are uniform along x: TOP2_CENTER, x 150 to 157,
    // lies inside the band from 12 to 329. Neighbouring pieces overlap by a pixel or two, e.g.
    // TOP2_LEFT ends at 151 while TOP2_CENTER begins at 150.
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP_LEFT"), {0, 0, 76, 23});
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP_CENTER"), {76, 0, 243, 23});
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP_RIGHT"), {318, 0, 23, 23});
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP2_LEFT"), {0, 21, 151, 20});
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP2_CENTER"), {150, 21, 7, 20});
    art.piece(QStringLiteral("SRSKIN_LYRICS_TOP2_RIGHT"), {156, 21, 185, 20});
    art.piece(QStringLiteral("SRSKIN_LYRICS_CENTER_LEFT"), {0, 41, 12, 86});
    art.piece(QStringLiteral("SRSKIN_LYRICS_CENTER_RIGHT"), {318, 41, 23, 86});
    art.piece(QStringLiteral("SRSKIN_LYRICS_BOTTOM_LEFT"), {0, 127, 76, 40});
    art.piece(QStringLiteral("SRSKIN_LYRICS_BOTTOM_CENTER"), {76, 127, 59, 40});
    art.piece(QStringLiteral("SRSKIN_LYRICS_BOTTOM_RIGHT"), {133, 127, 208, 40});
    const QFont font = captionFont(9);
    // Keys with an icon are 65 wide against 43 for plain captions. The extra width holds the
    // 9-pixel icon and the 3-pixel gap that captionKey puts before the text.
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_ADD_LYRIC"), {116, 136, 65, 20},
               captionKey(t, QStringLiteral("ADD"), font, TIcon::Plus, true));
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_MOD_LYRIC"), {187, 136, 43, 20},
               captionKey(t, QStringLiteral("EDIT"), font));
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_REC_LYRIC"), {236, 136, 43, 20},
               captionKey(t, QStringLiteral("SYNC"), font));
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_REP_LYRIC"), {285, 136, 43, 20},
               captionKey(t, QStringLiteral("REPORT"), font));
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_ALPHA_LYRIC"), {263, 136, 65, 20},
               captionKey(t, QStringLiteral("DESKTOP"), font, TIcon::Desktop, true));
    // Negative side margins widen the red plate one pixel past each side of the 9-wide key, while
    // the top and bottom margins trim it to 13 of the 15 rows.
    art.button(QStringLiteral("SRSKIN_LYRICS_BUTTON_CLOSE"), {319, 6, 9, 15},
               flatIconKey(t, TIcon::Close, 9, true, QMarginsF(-1, 1, -1, 1)));
    return art.images();
}

// Fills the 499 x 78 sheet with aqua first. It then draws the panel at a half-pixel offset and a
// 498 x 77 size, so its one-pixel outline lands on whole pixels inside the image. A single piece
// covers the whole sheet.
TImageSet paintAlphaLyricsWindow(const TTheme& t) {
    // Aqua is the desktop window's transparent colour: it shows round the rounded panel.
    QImage bg = newImage(499, 78, QColor(0, 255, 255));
    {
        QPainter p;
        beginPaint(p, &bg);
        QColor panel = t.bodyBottom;
        p.setPen(QPen(t.outline, 1));
        p.setBrush(panel);
        p.drawRoundedRect(QRectF(0.5, 0.5, 498, 77), 12, 12);
        drawIcon(p, TIcon::Lyrics, QRectF(12, 8, 14, 14), t.accent, 12);
    }
    TWindowArt art(bg);
    art.piece(QStringLiteral("SRSKIN_ALPHALYRICS_BG"), {0, 0, 499, 78});
    return art.images();
}
