// The equalizer window of the default skin, 341 x 167. The slider geometry is the window's
// fixed scale: tracks 6 x 85 from y = 57, the lit strip ending at y = 142, the 0 dB thumb top
// at 95; the panel prints the decibel scale and the band frequencies along it.
#include "skin/SkinLayout.h"
#include "tools/paint/Keys.h"
#include "tools/paint/Windows.h"

namespace {

// Labels printed under the ten band grooves, in the order of kBandX.
const char* const kBands[10] = {"60", "170", "310", "600", "1K", "3K", "6K", "12K", "14K", "16K"};

// Every band and the master slider share this 6-pixel track running down from kTrackTop for
// kTrackHeight.
void groove(QPainter& p, int x, const TTheme& t) {
    paintGroove(p, QRectF(x, eqscale::kTrackTop, 6, eqscale::kTrackHeight), t, 3);
}

} // namespace

TImageSet paintEqualizerWindow(const TTheme& t, TLang lang) {
    using namespace eqscale;
    // Korean captions use a slightly larger font than English ones throughout the window.
    const bool ko = lang == TLang::Korean;
    auto caption = [ko](const char* korean, const char* english) {
        return ko ? QString::fromUtf8(korean) : QLatin1String(english);
    };
    QImage bg = newImage(341, 167);
    {
        QPainter p;
        beginPaint(p, &bg);
        paintBody(p, bg.rect(), t);
        drawIcon(p, TIcon::Equalizer, QRectF(14, 4, 14, 15), t.accent, 12);
        drawText(p, QRectF(32, 2, 160, 19), caption("이퀄라이저", "EQUALIZER"),
                 captionFont(ko ? 12 : 11), t.icon, Qt::AlignLeft | Qt::AlignVCenter);
        // Preset field with its drop arrow.
        paintScreen(p, QRectF(50, 27, 79, 18), t, 3);
        // Balance.
        drawText(p, QRectF(262, 26, 64, 11), caption("밸런스", "BALANCE"),
                 smallFont(ko ? 9 : 8, true), t.legend);
        drawText(p, QRectF(258, 36, 10, 14), QStringLiteral("L"), smallFont(8, true), t.legend);
        drawText(p, QRectF(320, 36, 10, 14), QStringLiteral("R"), smallFont(8, true), t.legend);
        paintGroove(p, QRectF(270, 40, 48, 6), t, 3);
        // Slider panel with the scale.
        paintScreen(p, QRectF(8, 51, 325, 109), t, 4);
        const QColor line(t.accent.red(), t.accent.green(), t.accent.blue(), 40);
        p.setPen(QPen(line, 1, Qt::DotLine));
        // Dotted guides sit at the +12, 0 dB and -12 marks. Each scale label is a 12-pixel box
        // centred on its guide, for example 93 + 6 = 99 for 0 dB.
        for (int y : {61, 99, 137})
            p.drawLine(QPointF(44, y + 0.5), QPointF(262, y + 0.5));
        p.setPen(QPen(QColor(255, 255, 255, 20), 1));
        p.drawLine(QPointF(271.5, 56), QPointF(271.5, 154));
        const QFont scale = smallFont(8);
        drawText(p, QRectF(12, 55, 30, 12), QStringLiteral("+12"), scale, t.legend,
                 Qt::AlignRight | Qt::AlignVCenter);
        drawText(p, QRectF(12, 93, 30, 12), QStringLiteral("0 dB"), scale, t.accentDark,
                 Qt::AlignRight | Qt::AlignVCenter);
        drawText(p, QRectF(12, 131, 30, 12), QStringLiteral("-12"), scale, t.legend,
                 Qt::AlignRight | Qt::AlignVCenter);
        for (int band = 0; band < 10; ++band) {
            groove(p, kBandX[band], t);
            drawText(p, QRectF(kBandX[band] - 8, 145, 22, 12), QLatin1String(kBands[band]), scale,
                     t.legend);
        }
        groove(p, kMasterX, t);
        drawText(p, QRectF(kMasterX - 17, 145, 40, 12), caption("볼륨", "VOLUME"),
                 smallFont(ko ? 9 : 8), t.legend);
        paintWindowEdge(p, bg.rect(), t);
    }
    TWindowArt art(bg);
    art.piece(QStringLiteral("SRSKIN_EQ_MAIN"), {0, 0, 341, 167});
    art.piece(QStringLiteral("SRSKIN_EQ_PAN_BOTTOM"), {270, 40, 48, 6});
    art.painted(QStringLiteral("SRSKIN_EQ_PAN_THUMB"), {290, 39, 8, 8},
                [&t](QPainter& p, QRectF r) { paintKnob(p, r, t, 4); });
    // Only the first band's groove is named; every groove above was drawn at the same size.
    art.piece(QStringLiteral("SRSKIN_EQ_SLIDE_BOTTOM"), {kBandX[0], kTrackTop, 6, kTrackHeight});
    // The lit strip is painted separately, 4 wide and as tall as a track, with its gradient
    // running left to right.
    QImage lit = newImage(4, 85);
    {
        QPainter p;
        beginPaint(p, &lit);
        paintLit(p, lit.rect(), t, Qt::Vertical);
    }
    art.image(QStringLiteral("SRSKIN_EQ_SLIDE_TOP"), lit);
    art.painted(QStringLiteral("SRSKIN_EQ_SLIDE_THUMB"), {kBandX[0] - 2, 110, 10, 8},
                [&t](QPainter& p, QRectF r) { paintKnob(p, r, t, 2.5); });

    // toggle returns a button painter with on fixed. ON and OFF share one rectangle and differ
    // only in LED colour, glow and text.
    auto toggle = [&t](bool on) {
        return [&t, on](QPainter& p, QRectF r, TLook look) {
            const QRectF face = r.adjusted(1, 1, -1, -1);
            paintKey(p, face, t, look, 3);
            const QPointF shift = pressOffset(look);
            // The LED centre sits 7 pixels into the face at its vertical middle, and the text
            // starts 11 pixels in, to its right. Both move by pressOffset, so they sink with a
            // pressed face.
            const QPointF led(face.left() + 7, face.center().y());
            p.setPen(QPen(QColor(0, 0, 0, 200), 1));
            p.setBrush(on ? t.accentLight : QColor(0x30, 0x30, 0x30));
            p.drawEllipse(led + shift, 2.5, 2.5);
            if (on) {
                QColor glow = t.accent;
                glow.setAlpha(90);
                p.setPen(Qt::NoPen);
                p.setBrush(glow);
                p.drawEllipse(led + shift, 4.5, 4.5);
            }
            drawText(p, face.adjusted(11, 0, 0, 0).translated(shift),
                     on ? QStringLiteral("ON") : QStringLiteral("OFF"), captionFont(9),
                     iconColor(t, look));
        };
    };
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_ON"), {12, 26, 33, 20}, toggle(true));
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_OFF"), {12, 26, 33, 20}, toggle(false));
    const QFont font = ko ? captionFont(11) : captionFont(9);
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_SAVE"), {133, 26, 33, 20},
               captionKey(t, caption("저장", "SAVE"), font));
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_DEL"), {169, 26, 33, 20},
               captionKey(t, caption("삭제", "DEL"), font));
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_INIT"), {205, 26, 43, 20},
               captionKey(t, caption("초기화", "RESET"), font));
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_CLOSE"), {319, 6, 9, 13},
               flatIconKey(t, TIcon::Close, 9, true, QMarginsF(-1, 0, -1, 0)));
    art.button(QStringLiteral("SRSKIN_EQ_BUTTON_DROP"), {114, 30, 12, 12},
               iconKey(t, TIcon::Down, 2, 10, QMarginsF(0, 0, 0, 0)));
    return art.images();
}
