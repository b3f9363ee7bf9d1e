// The note animation: 57 frames of 64 x 76 on black. Every motion is periodic in the frame
// number with a whole number of cycles per 57 frames, so frame 56 leads smoothly to frame 0:
// three notes rise and fade in turn over a row of softly bouncing level bars.
#include "tools/paint/Icons.h"
#include "tools/paint/Windows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrames = 57;
constexpr int kWidth = 64;
constexpr int kHeight = 76;

void paintFrame(QPainter& p, int frame) {
    const double phase = 2 * M_PI * frame / kFrames;
    const QColor accent(194, 207, 135);
    // A slow glow behind everything.
    QRadialGradient glow(QPointF(32, 40), 30);
    QColor core = accent;
    core.setAlpha(int(34 + 14 * std::sin(phase)));
    glow.setColorAt(0, core);
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), glow);

    // Level bars: each bounces a whole number of times per loop.
    const int cycles[6] = {2, 3, 1, 4, 2, 3};
    const double offsets[6] = {0.0, 1.3, 2.1, 0.7, 2.9, 1.9};
    for (int i = 0; i < 6; ++i) {
        const double level = 0.5 + 0.5 * std::sin(phase * cycles[i] + offsets[i]);
        const double h = 4 + 12 * level;
        const QRectF bar(9 + i * 8, 70 - h, 6, h);
        QLinearGradient g(bar.bottomLeft(), bar.topLeft());
        g.setColorAt(0, accent.darker(170));
        g.setColorAt(1, accent);
        p.fillRect(bar, g);
    }
    // Rising notes: each crosses the frame once per loop, a third of a loop apart.
    for (int n = 0; n < 3; ++n) {
        double t = std::fmod(double(frame) / kFrames + n / 3.0, 1.0);
        const double y = 62 - t * 58;
        const double x = 16 + n * 15 + 6 * std::sin(2 * M_PI * t + n);
        const double fade = std::sin(M_PI * t); // 0 at both ends of the path
        QColor c = n == 1 ? QColor(240, 244, 225) : accent;
        c.setAlphaF(std::clamp(fade * 1.2, 0.0, 1.0));
        p.save();
        p.translate(x, y);
        p.rotate(10 * std::sin(2 * M_PI * t * 2 + n));
        drawIcon(p, TIcon::Note, QRectF(-9, -9, 18, 18), c, 14 + 4 * fade);
        p.restore();
    }
}

} // namespace

QImage paintNoteStrip() {
    QImage strip(kWidth * kFrames, kHeight, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < kFrames; ++k) {
        p.save();
        p.setClipRect(QRect(k * kWidth, 0, kWidth, kHeight));
        p.translate(k * kWidth, 0);
        paintFrame(p, k);
        p.restore();
    }
    return strip;
}
