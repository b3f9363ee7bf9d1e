#pragma once

#include "audio/MusicTypes.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>

// The spectrum display of the main window.
//
// TSpectrum is a painter class, not a widget: it owns the off-screen picture VisBuff, composes
// one frame of 129 columns into it from the player's FFT magnitudes (levels that rise at once and
// fall by LineFallOff pixels a frame, peak marks that sink by PeakFallOff), and copies the
// finished picture in one block to a drawing surface. The surface is a TSpectrumBox, a plain
// widget that keeps the last block copied into it and paints only that, so the display never
// shows a half-drawn frame. The main window's PB_Spectrum is a TSpectrumBox; the display tick
// owns one TSpectrum for the whole run (the levels carry over from frame to frame) and calls
// Draw while the player sounds and Draw_Zero when it is stopped.
//
// Coordinates follow the drawing surface: a frame drawn at X = -17 leaves columns 0 and 1 left of
// the visible area. Drawing outside the picture is clipped.

// The drawing surface: shows the last picture copied into it, nothing else.
class TSpectrumBox : public QWidget {
    Q_OBJECT
public:
    explicit TSpectrumBox(QWidget* parent = nullptr);

    // Copies the picture at 0,0 and schedules a repaint when it differs from the one shown.
    void CopyPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class TSpectrum {
public:
    static constexpr int kColumns = 129;
    // Bins below this are never shown (the lowest frequencies dominate every frame).
    static constexpr int kFirstBin = 5;

    // Create(Width, Height): both pictures at Width x Height, the defaults below.
    TSpectrum(int Width, int Height);

    // One frame: clear, draw the columns at X, Y, copy to the surface (none: compose only).
    void Draw(TSpectrumBox* HWND, const TFFTData& FFTData, int X, int Y);
    // Clears as Draw does and copies; the levels stay as they are.
    void Draw_Zero(TSpectrumBox* HWND);
    // UseBkg := Active; BkgCanvas is drawn into the background picture at 0,0.
    void SetBackGround(bool Active, const QImage& BkgCanvas);

    // The main window's colours: skin type 1 gold and blue, any other type green-yellow and red.
    void SetColorsBySkinType(int skinType);

    // Properties.
    QColor BackColor() const { return BkgColor; }
    void SetBackColor(const QColor& c) { BkgColor = c; }
    int Height() const { return SpecHeight; }
    void SetHeight(int v) { SpecHeight = v; }
    QColor Pen() const { return PenColor; }
    void SetPen(const QColor& c) { PenColor = c; }
    QColor Peak() const { return PeakColor; }
    void SetPeak(const QColor& c) { PeakColor = c; }
    int Mode() const { return DrawType; }
    void SetMode(int v) { DrawType = v; }
    int Res() const { return DrawRes; }
    void SetRes(int v) { DrawRes = v; }
    bool FrameClear() const { return FrmClear; }
    void SetFrameClear(bool v) { FrmClear = v; }
    int PeakFallOff() const { return PeakFall; }
    void SetPeakFallOff(int v) { PeakFall = v; }
    int LineFallOff() const { return LineFall; }
    void SetLineFallOff(int v) { LineFall = v; }
    int Width() const { return ColWidth; }
    void SetWidth(int v) { ColWidth = v; }
    bool DrawPeak() const { return ShowPeak; }
    void SetDrawPeak(bool v) { ShowPeak = v; }
    bool UseBackground() const { return UseBkg; }

    // The off-screen picture and the carried levels, for whoever needs to look.
    const QImage& Picture() const { return VisBuff; }
    const std::array<int, kColumns>& Peaks() const { return FFTPeacks; }
    const std::array<int, kColumns>& FallOffs() const { return FFTFallOff; }

    // The level of one magnitude: |m| x 500, fraction dropped, at most SpecHeight, never below 0.
    static int Level(float magnitude, int specHeight);

private:
    void Clear();
    void Copy(TSpectrumBox* HWND) const;
    void HLine(int x0, int y, int width, QRgb colour);
    void VLineUp(int x, int yFrom, int yToExcluded, QRgb colour);

    QImage VisBuff;
    QImage BackBmp;
    QColor BkgColor = Qt::black;
    int SpecHeight = 100;
    QColor PenColor = Qt::white;
    QColor PeakColor = Qt::yellow;
    int DrawType = 0; // 0: one line per column, 1: segmented bars
    int DrawRes = 1;
    bool FrmClear = true;
    bool UseBkg = false;
    int PeakFall = 1;
    int LineFall = 3;
    int ColWidth = 5;
    bool ShowPeak = true;
    std::array<int, kColumns> FFTPeacks{};
    std::array<int, kColumns> FFTFallOff{};
};
