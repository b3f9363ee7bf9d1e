#include "windows/Spectrum.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TSpectrumBox::TSpectrumBox(QWidget* parent) : QWidget(parent) {
    // Every pixel comes from the picture: nothing underneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSpectrumBox::CopyPicture(const QImage& picture) {
    // Quiet passages and rests give the same frame again: nothing to repaint.
    if (picture.cacheKey() == m_picture.cacheKey() || picture == m_picture)
        return;
    m_picture = picture; // shared until the painter writes the next frame
    update();
}

void TSpectrumBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(0, 0, m_picture);
    // A box larger than the picture: the rest stays black rather than showing old pixels.
    if (width() > m_picture.width())
        p.fillRect(m_picture.width(), 0, width() - m_picture.width(), height(), Qt::black);
    if (height() > m_picture.height())
        p.fillRect(0, m_picture.height(), width(), height() - m_picture.height(), Qt::black);
}

TSpectrum::TSpectrum(int Width, int Height)
    : VisBuff(std::max(Width, 1), std::max(Height, 1), QImage::Format_RGB32),
      BackBmp(VisBuff.size(), QImage::Format_RGB32) {
    VisBuff.fill(BkgColor);
    BackBmp.fill(BkgColor);
}

int TSpectrum::Level(float magnitude, int specHeight) {
    const double v = std::fabs(double(magnitude)) * 500.0;
    int level;
    if (!(v >= 0)) // NaN: nothing to show
        level = 0;
    else if (v >= double(specHeight))
        level = specHeight;
    else
        level = int(v); // fraction dropped
    return std::max(level, 0);
}

void TSpectrum::SetColorsBySkinType(int skinType) {
    if (skinType == 1) {
        PenColor = QColor(208, 172, 0);
        PeakColor = QColor(0, 0, 255);
    } else {
        PenColor = QColor(194, 207, 135);
        PeakColor = QColor(255, 0, 0);
    }
}

void TSpectrum::SetBackGround(bool Active, const QImage& BkgCanvas) {
    UseBkg = Active;
    if (BkgCanvas.isNull())
        return;
    QPainter p(&BackBmp);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, BkgCanvas);
}

void TSpectrum::Clear() {
    // The background covers the whole picture: share it, and the first line drawn copies it.
    // A painter here would cost a new paint engine at every tick.
    if (UseBkg)
        VisBuff = BackBmp;
    else
        VisBuff.fill(BkgColor);
}

void TSpectrum::Copy(TSpectrumBox* HWND) const {
    if (HWND)
        HWND->CopyPicture(VisBuff);
}

// A run of `width` pixels on row y starting at x0, clipped to the picture.
void TSpectrum::HLine(int x0, int y, int width, QRgb colour) {
    if (y < 0 || y >= VisBuff.height())
        return;
    const int from = std::max(x0, 0);
    const int to = std::min(x0 + width, VisBuff.width()); // excluded
    if (from >= to)
        return;
    auto* row = reinterpret_cast<QRgb*>(VisBuff.scanLine(y));
    std::fill(row + from, row + to, colour);
}

// A vertical line from yFrom up to, not including, yToExcluded, clipped to the picture.
void TSpectrum::VLineUp(int x, int yFrom, int yToExcluded, QRgb colour) {
    if (x < 0 || x >= VisBuff.width())
        return;
    const int top = std::max(yToExcluded + 1, 0);
    const int bottom = std::min(yFrom, VisBuff.height() - 1);
    for (int y = top; y <= bottom; ++y)
        reinterpret_cast<QRgb*>(VisBuff.scanLine(y))[x] = colour;
}

void TSpectrum::Draw(TSpectrumBox* HWND, const TFFTData& FFTData, int X, int Y) {
    const int H = VisBuff.height();
    if (FrmClear)
        Clear();
    const QRgb pen = PenColor.rgb();
    const QRgb peak = PeakColor.rgb();

    for (int i = 0; i < kColumns; ++i) {
        const long bin = long(i) * DrawRes + kFirstBin;
        const float m = (bin >= 0 && bin < long(FFTData.size())) ? FFTData[size_t(bin)] : 0.0f;
        const int level = Level(m, SpecHeight);

        if (level >= FFTPeacks[i])
            FFTPeacks[i] = level;
        else
            FFTPeacks[i] = std::max(FFTPeacks[i] - PeakFall, 0);
        if (level >= FFTFallOff[i])
            FFTFallOff[i] = level;
        else
            FFTFallOff[i] = std::max(FFTFallOff[i] - LineFall, 0);

        if (DrawType == 0) {
            VLineUp(X + i, Y + H, Y + H - FFTFallOff[i], pen);
            if (ShowPeak) {
                const int px = X + i, py = Y + H - FFTPeacks[i];
                if (VisBuff.valid(px, py))
                    reinterpret_cast<QRgb*>(VisBuff.scanLine(py))[px] = pen;
            }
        } else if (DrawType == 1) {
            const int x0 = X + i * (ColWidth + 1) - 1;
            if (ShowPeak)
                HLine(x0, Y + H - FFTPeacks[i] - 1, ColWidth, peak);
            const int top = Y + H - FFTPeacks[i] + 1;
            if (top > H || FFTFallOff[i] <= 0)
                continue;
            // One-pixel strips with one-pixel gaps, from the bottom up to the peak.
            // Rows above the picture (r - 1 < 0) are clipped anyway.
            for (int r = H; r >= std::max(top, 1); --r)
                if (r % 2 == 0)
                    HLine(x0, r - 1, ColWidth, pen);
        }
    }
    Copy(HWND);
}

void TSpectrum::Draw_Zero(TSpectrumBox* HWND) {
    if (FrmClear)
        Clear();
    Copy(HWND);
}
