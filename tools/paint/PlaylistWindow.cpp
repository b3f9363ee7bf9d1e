// The playlist window of the default skin, drawn at its smallest size 341 x 167: a title
// strip with the caption, side frames 11 wide round the list, and a bottom strip with the
// count key, the count field (the label's own colour, $1C1C1C) and the four menu keys. The
// middle pieces are uniform along the direction they stretch.
#include "tools/paint/Keys.h"
#include "tools/paint/Windows.h"

namespace {

// The count field colour, passed as the last argument of paintScreen for the field at 35, 140.
const QColor kCountField(0x1c, 0x1c, 0x1c);

// Paints a width x height image through the callback, which is handed the full image rectangle.
QImage strip(int width, int height, const std::function<void(QPainter&, QRectF)>& paint) {
    QImage image = newImage(width, height);
    QPainter p;
    beginPaint(p, &image);
    paint(p, QRectF(image.rect()));
    return image;
}

} // namespace

// Korean captions use a font one pixel larger than the English ones, both in the title (12 against
// 11) and on the keys (11 against 10).
TImageSet paintPlaylistWindow(const TTheme& t, TLang lang) {
    const bool ko = lang == TLang::Korean;
    QImage bg = newImage(341, 167);
    {
        QPainter p;
        beginPaint(p, &bg);
        paintBody(p, bg.rect(), t);
        // The list well: the list itself covers the inside.
        p.setPen(Qt::NoPen);
        p.setBrush(t.list);
        // The well spans x 11 to 330 and y 23 to 128, matching the 11-wide side pieces and their
        // 105-pixel height. Dark lines frame its left, right and top, and the light line under it
        // is stronger when t.sea is set.
        p.drawRect(QRectF(11, 23, 319, 105));
        p.setPen(QPen(QColor(0, 0, 0, 200), 1));
        p.drawLine(QPointF(10.5, 23), QPointF(10.5, 128));
        p.drawLine(QPointF(330.5, 23), QPointF(330.5, 128));
        p.drawLine(QPointF(11, 22.5), QPointF(330, 22.5));
        p.setPen(QPen(QColor(255, 255, 255, t.sea ? 40 : 24), 1));
        p.drawLine(QPointF(11, 128.5), QPointF(330, 128.5));
        drawIcon(p, TIcon::List, QRectF(14, 4, 14, 15), t.accent, 12);
        drawText(p, QRectF(32, 2, 100, 19),
                 ko ? QStringLiteral("재생목록") : QStringLiteral("PLAYLIST"),
                 captionFont(ko ? 12 : 11), t.icon, Qt::AlignLeft | Qt::AlignVCenter);
        paintScreen(p, QRectF(35, 140, 100, 16), t, 3, kCountField);
        paintWindowEdge(p, bg.rect(), t);
    }
    TWindowArt art(bg);
    // The top and bottom rows each add up to 341 (140 + 161 + 40 and 140 + 7 + 194), and the side
    // pieces cover rows 23 to 127.
    art.piece(QStringLiteral("SRSKIN_PL_TOP_LEFT"), {0, 0, 140, 23});
    art.piece(QStringLiteral("SRSKIN_PL_TOP_CENTER"), {140, 0, 161, 23});
    art.piece(QStringLiteral("SRSKIN_PL_TOP_RIGHT"), {301, 0, 40, 23});
    art.piece(QStringLiteral("SRSKIN_PL_CENTER_LEFT"), {0, 23, 11, 105});
    art.piece(QStringLiteral("SRSKIN_PL_CENTER_RIGHT"), {330, 23, 11, 105});
    art.piece(QStringLiteral("SRSKIN_PL_BOTTOM_LEFT"), {0, 128, 140, 39});
    art.piece(QStringLiteral("SRSKIN_PL_BOTTOM_CENTER"), {140, 128, 7, 39});
    art.piece(QStringLiteral("SRSKIN_PL_BOTTOM_RIGHT"), {147, 128, 194, 39});

    const QFont font = ko ? captionFont(11) : captionFont(10);
    // Returns a QString either way: the Korean text decoded from UTF-8, the English from Latin-1.
    auto caption = [ko](const char* korean, const char* english) {
        return ko ? QString::fromUtf8(korean) : QLatin1String(english);
    };
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_ADD"), {153, 138, 43, 20},
               captionKey(t, caption("추가", "ADD"), font, TIcon::Plus, true));
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_DEL"), {198, 138, 43, 20},
               captionKey(t, caption("삭제", "DEL"), font, TIcon::Minus, true));
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_LIST"), {288, 138, 43, 20},
               captionKey(t, caption("목록", "LIST"), font));
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_CLOSE"), {320, 5, 9, 13},
               flatIconKey(t, TIcon::Close, 9, true, QMarginsF(-1, 0, -1, 0)));
    // SORT and COUNT pass their own look flags: Rest with Down, and Rest with Over.
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_SORT"), {243, 138, 43, 20},
               captionKey(t, caption("정렬", "SORT"), font), TWindowArt::Rest | TWindowArt::Down);
    art.button(QStringLiteral("SRSKIN_PL_BUTTON_COUNT"), {11, 138, 20, 20},
               iconKey(t, TIcon::Note, 3, 11), TWindowArt::Rest | TWindowArt::Over);

    // Scroll bar: a 12-pixel bar with a one-pixel margin, so 10-pixel frames.
    auto arrowStrip = [&t](TIcon icon) {
        return strip(50, 10, [&t, icon](QPainter& p, QRectF) {
            p.fillRect(QRect(0, 0, 50, 10), t.list);
            const TLook looks[5] = {TLook::Rest, TLook::Down, TLook::Over, TLook::Down,
                                    TLook::Rest};
            for (int i = 0; i < 5; ++i) {
                const QRectF frame(i * 10, 0, 10, 10);
                paintKey(p, frame.adjusted(0, 0, 0, 0), t, looks[i], 2);
                QColor c = i == 4 ? t.legend.darker(160) : iconColor(t, looks[i]);
                drawIcon(p, icon, frame, c, 9);
            }
        });
    };
    art.image(QStringLiteral("SRSKIN_PL_SCROLL_UP"), arrowStrip(TIcon::Up));
    art.image(QStringLiteral("SRSKIN_PL_SCROLL_DOWN"), arrowStrip(TIcon::Down));
    // The thumb strip holds two 8 x 23 thumbs in 10-pixel frames at x 1 and 11, the first
    // face-coloured and the second accent, each with grip lines at y 9, 12 and 15.
    art.image(QStringLiteral("SRSKIN_PL_SCROLL_THUMB"), strip(20, 24, [&t](QPainter& p, QRectF) {
                  p.fillRect(QRect(0, 0, 20, 24), t.list);
                  for (int i = 0; i < 2; ++i) {
                      const QRectF r(i * 10 + 1, 0.5, 8, 23);
                      QLinearGradient g(r.topLeft(), r.topRight());
                      const QColor base = i ? t.accent : t.faceTop.lighter(130);
                      g.setColorAt(0, base.lighter(115));
                      g.setColorAt(1, base.darker(140));
                      p.setPen(QPen(QColor(0, 0, 0, 200), 1));
                      p.setBrush(g);
                      p.drawRoundedRect(r, 3, 3);
                      p.setPen(QPen(QColor(0, 0, 0, 110), 1));
                      for (int y = 9; y <= 15; y += 3)
                          p.drawLine(QPointF(r.left() + 2, y + 0.5),
                                     QPointF(r.right() - 2, y + 0.5));
                  }
              }));
    // The track background is 12 x 24: the list colour with a 2-pixel line at x 5 and 6, centred
    // with five pixels on either side.
    art.image(QStringLiteral("SRSKIN_PL_SCROLL_BG"), strip(12, 24, [&t](QPainter& p, QRectF) {
                  p.fillRect(QRect(0, 0, 12, 24), t.list);
                  p.fillRect(QRectF(5, 0, 2, 24), t.groove.lighter(t.sea ? 160 : 250));
              }));

    // Row badges: a pill behind the file kind, by state and by entry kind.
    auto badge = [&t](int width, int height, QColor fill, QColor rim) {
        return strip(width, height, [=, &t](QPainter& p, QRectF r) {
            p.fillRect(r, t.list);
            p.setPen(QPen(rim, 1));
            p.setBrush(fill);
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), height / 2.0, height / 2.0);
        });
    };
    // Selected badges share one colour per scheme; music badges are 38 x 9 and URL badges 39 x 11.
    const QColor select = t.sea ? QColor(208, 172, 0) : QColor(156, 166, 14);
    art.image(QStringLiteral("SRSKIN_PL_MUSIC_NORMAL"), badge(38, 9, t.faceBottom, t.faceTop));
    art.image(QStringLiteral("SRSKIN_PL_MUSIC_PLAY"),
              badge(38, 9, t.accentDark.darker(180), t.accent));
    art.image(QStringLiteral("SRSKIN_PL_MUSIC_SEL"),
              badge(38, 9, select.darker(160), select.lighter(130)));
    // URL badges use a blue chosen by scheme, with the accent rim while playing.
    const QColor radio = t.sea ? QColor(0x1c, 0x6e, 0x8c) : QColor(0x2a, 0x4c, 0x6e);
    art.image(QStringLiteral("SRSKIN_PL_URL_NORMAL"), badge(39, 11, radio.darker(150), radio));
    art.image(QStringLiteral("SRSKIN_PL_URL_PLAY"), badge(39, 11, radio, t.accent));
    art.image(QStringLiteral("SRSKIN_PL_URL_SEL"),
              badge(39, 11, select.darker(160), select.lighter(130)));
    return art.images();
}
