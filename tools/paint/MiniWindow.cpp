// The mini window of the default skin, 341 x 44: transport keys on the left, then a display
// strip (title, mute switch, volume) that runs through the stretched column 230 and ends in
// the right piece, then the small window keys.
#include "tools/paint/Keys.h"
#include "tools/paint/Windows.h"

// Paints the 341 x 44 sheet: body, the display screen from x 115 to 237, the volume groove from
// 135 to 230, and the window edge last.
TImageSet paintMiniWindow(const TTheme& t) {
    QImage bg = newImage(341, 44);
    {
        QPainter p;
        beginPaint(p, &bg);
        paintBody(p, bg.rect(), t);
        paintScreen(p, QRectF(115, 8, 122, 29), t, 4);
        paintGroove(p, QRectF(135, 31, 95, 3), t, 1.5);
        paintWindowEdge(p, bg.rect(), t);
    }
    TWindowArt art(bg);
    // The widths add up to 230 + 1 + 110 = 341. The stretched column 230 falls inside the screen
    // and just right of the groove, which covers columns 135 to 229.
    art.piece(QStringLiteral("SRSKIN_MINI_BG_LEFT"), {0, 0, 230, 44});
    art.piece(QStringLiteral("SRSKIN_MINI_BG_CENTER"), {230, 0, 1, 44});
    art.piece(QStringLiteral("SRSKIN_MINI_BG_RIGHT"), {231, 0, 110, 44});

    // Trims half a pixel at each side and one row at top and bottom, so a 16 x 22 transport rect
    // gets a 15 x 20 face.
    const QMarginsF tall(0.5, 1, 0.5, 1);
    // Adds one transport key, holding art and the theme by reference and converting the name from
    // Latin-1.
    auto transport = [&](const char* base, QRect rect, TIcon icon) {
        art.button(QLatin1String(base), rect, iconKey(t, icon, 3, 10, tall));
    };
    transport("SRSKIN_MINI_BUTTON_PREV", {7, 12, 16, 22}, TIcon::Prev);
    // Play and Pause share one rectangle, as do the order keys and the repeat keys further down.
    transport("SRSKIN_MINI_BUTTON_PLAY", {24, 12, 18, 22}, TIcon::Play);
    transport("SRSKIN_MINI_BUTTON_PAUSE", {24, 12, 18, 22}, TIcon::Pause);
    transport("SRSKIN_MINI_BUTTON_STOP", {43, 12, 16, 22}, TIcon::Stop);
    transport("SRSKIN_MINI_BUTTON_NEXT", {60, 12, 16, 22}, TIcon::Next);
    transport("SRSKIN_MINI_BUTTON_OPEN", {77, 12, 16, 22}, TIcon::Eject);
    const QMarginsF small(0.5, 0.5, 0.5, 0.5);
    // The folder and radio keys stack in one 15-wide column, each 10 high, with a 2-pixel gap
    // between y 22 and 24.
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_DIR"), {94, 12, 15, 10},
               iconKey(t, TIcon::Folder, 2, 8, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_URL"), {94, 24, 15, 10},
               iconKey(t, TIcon::Radio, 2, 8, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_LIST"), {302, 20, 29, 16},
               iconKey(t, TIcon::List, 3, 10, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_EQ"), {270, 20, 29, 16},
               iconKey(t, TIcon::Equalizer, 3, 10, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_LYLIC"), {238, 20, 29, 16},
               iconKey(t, TIcon::Lyrics, 3, 10, small));
    // A 7-pixel caption font for keys only 10 high.
    const QFont digits = captionFont(7);
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_123"), {239, 7, 16, 10},
               captionKey(t, QStringLiteral("123"), digits));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_321"), {239, 7, 16, 10},
               captionKey(t, QStringLiteral("321"), digits));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_213"), {239, 7, 16, 10},
               iconKey(t, TIcon::Shuffle, 2, 9, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_ALL"), {260, 7, 16, 10},
               iconKey(t, TIcon::RepeatAll, 2, 10, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_ONE"), {260, 7, 16, 10},
               iconKey(t, TIcon::RepeatOne, 2, 10, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_X"), {260, 7, 16, 10},
               iconKey(t, TIcon::RepeatOff, 2, 9, small));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_CON"), {281, 7, 16, 10},
               iconKey(t, TIcon::Convert, 2, 9, small));
    // With no plate margins, the flat plate covers the whole 8 x 8 key.
    const QMarginsF none(0, 0, 0, 0);
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_MIN"), {304, 7, 8, 8},
               flatIconKey(t, TIcon::Minimise, 8, false, none));
    art.button(QStringLiteral("SRSKIN_MINI_BUTTON_UNROLL"), {314, 7, 8, 8},
               flatIconKey(t, TIcon::Unroll, 8, false, none));
    // The over and down images are named apart from the key, with CLOSEL in place of CLOSE.
    art.buttonNamed(QStringLiteral("SRSKIN_MINI_BUTTON_CLOSE"),
                    QStringLiteral("SRSKIN_MINI_BUTTON_CLOSEL_OVER"),
                    QStringLiteral("SRSKIN_MINI_BUTTON_CLOSEL_DOWN"), {324, 7, 8, 8},
                    flatIconKey(t, TIcon::Close, 8, true, none));

    // The volume bottom piece is the same rect as the groove painted on the sheet, and the lit
    // image below is 3 high to match it.
    art.piece(QStringLiteral("SRSKIN_MINI_VOL_BOTTOM"), {135, 31, 95, 3});
    QImage lit = newImage(8, 3);
    {
        QPainter p;
        beginPaint(p, &lit);
        paintLit(p, lit.rect(), t, Qt::Horizontal);
    }
    art.image(QStringLiteral("SRSKIN_MINI_VOL_TOP"), lit);
    // Speaker icons are drawn at 8 pixels, with the theme kept by reference.
    auto speaker = [&t](TIcon icon) {
        return [&t, icon](QPainter& p, QRectF r) { drawIcon(p, icon, r, t.icon, 8); };
    };
    art.painted(QStringLiteral("SRSKIN_MINI_SOUND_ON"), {120, 30, 12, 7}, speaker(TIcon::Speaker));
    art.painted(QStringLiteral("SRSKIN_MINI_SOUND_OFF"), {120, 30, 12, 7},
                speaker(TIcon::SpeakerMute));
    // The title scroll area runs from x 129 to 229 and y 12 to 28, with a 3 x 6 accent arrow to
    // its left at 120.
    art.piece(QStringLiteral("SRSKIN_MINI_SCROLLTITLE_BG"), {129, 12, 100, 16});
    art.painted(QStringLiteral("SRSKIN_MINI_TITLE_ARROW"), {120, 14, 3, 6},
                [&t](QPainter& p, QRectF) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(t.accent);
                    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(3, 3), QPointF(0, 6)}));
                });
    return art.images();
}
