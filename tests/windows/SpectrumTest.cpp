// The spectrum painter as the main window uses it: an 89 x 39 box, bar mode, frames at X -17.

#include "windows/Spectrum.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kW = 89, kH = 39;
const QRgb kBg = qRgb(10, 20, 30);

// The settings the display refresh makes at the first tick.
TSpectrum MainWindowSpectrum(int skinType = 0) {
    TSpectrum s(kW, kH);
    QImage bg(kW, kH, QImage::Format_RGB32);
    bg.fill(kBg);
    s.SetBackGround(true, bg);
    s.SetMode(1);
    s.SetLineFallOff(10);
    s.SetPeakFallOff(1);
    s.SetWidth(8);
    s.SetHeight(kH);
    s.SetColorsBySkinType(skinType);
    s.SetDrawPeak(true);
    return s;
}

TFFTData Silence() {
    TFFTData d{};
    return d;
}

// Magnitude m in the bin column i reads.
TFFTData Column(int i, float m) {
    TFFTData d{};
    d[size_t(i + TSpectrum::kFirstBin)] = m;
    return d;
}

// Rows of column x that have the given colour.
QList<int> RowsOf(const QImage& img, int x, QRgb colour) {
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(x, y) == colour)
            rows << y;
    return rows;
}

} // namespace

TEST(Spectrum, LevelIsTruncatedFiveHundredTimesMagnitudeAtMostTheHeight) {
    struct Case {
        float m;
        int level;
    } cases[] = {
        {0.0f, 0},
        {0.0019f, 0},
        {0.002f, 1},
        {0.05f, 25},
        {-0.05f, 25}, // magnitudes are taken as absolute values
        {0.0779f, 38},
        {0.078f, 39},
        {0.5f, 39},
        {std::numeric_limits<float>::infinity(), 39},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        TSpectrum s = MainWindowSpectrum();
        s.Draw(nullptr, Column(7, c.m), -17, 0);
        EXPECT_EQ(s.FallOffs()[7], c.level) << "m = " << c.m;
        EXPECT_EQ(s.Peaks()[7], c.level) << "m = " << c.m;
        EXPECT_EQ(s.FallOffs()[6], 0);
    }
}

TEST(Spectrum, BarsStartAtColumnTwoAndTakeNinePixelsEach) {
    TSpectrum s = MainWindowSpectrum();
    TFFTData d{};
    for (int i = 0; i < TSpectrum::kColumns; ++i)
        d[size_t(i + TSpectrum::kFirstBin)] = 1.0f;
    TSpectrumBox box;
    s.Draw(&box, d, -17, 0);
    const QImage& img = box.Picture();
    ASSERT_EQ(img.size(), QSize(kW, kH));
    const QRgb pen = qRgb(194, 207, 135);

    // A full bar: one-pixel strips on the odd rows 1..37, gaps on the even rows; the peak mark
    // (row -1) is above the picture.
    QList<int> odd;
    for (int y = 1; y <= 37; y += 2)
        odd << y;
    for (int x = 0; x <= 7; ++x)
        EXPECT_EQ(RowsOf(img, x, pen), odd) << "x " << x;
    // The gap between column 2 and column 3, and column 3 from x 9 to 16.
    EXPECT_EQ(RowsOf(img, 8, kBg).size(), kH);
    EXPECT_EQ(RowsOf(img, 9, pen), odd);
    EXPECT_EQ(RowsOf(img, 16, pen), odd);
    EXPECT_EQ(RowsOf(img, 17, kBg).size(), kH);
}

TEST(Spectrum, ColoursBySkinType) {
    struct Case {
        int skinType;
        QRgb pen, peak;
    } cases[] = {
        {0, qRgb(194, 207, 135), qRgb(255, 0, 0)},
        {1, qRgb(208, 172, 0), qRgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        TSpectrum s = MainWindowSpectrum(c.skinType);
        s.Draw(nullptr, Column(2, 0.0625f), -17, 0); // level 31
        s.Draw(nullptr, Silence(), -17, 0);          // falling 21, peak 30
        const QImage& img = s.Picture();
        EXPECT_EQ(img.pixel(3, kH - 30 - 1), c.peak) << c.skinType;
        EXPECT_EQ(img.pixel(3, 37), c.pen) << c.skinType;
    }
}

TEST(Spectrum, SilenceRemovesBarsAndSinksPeaksToTheBottomRow) {
    TSpectrum s = MainWindowSpectrum();
    const QRgb pen = qRgb(194, 207, 135), peak = qRgb(255, 0, 0);
    s.Draw(nullptr, Column(2, 1.0f), -17, 0);

    // Falling level 39 -> 29 -> 19 -> 9 -> 0; the peak sinks one pixel a frame.
    const int falls[] = {29, 19, 9, 0};
    for (int f = 0; f < 4; ++f) {
        s.Draw(nullptr, Silence(), -17, 0);
        EXPECT_EQ(s.FallOffs()[2], falls[f]);
        EXPECT_EQ(s.Peaks()[2], kH - 1 - f);
    }
    // The bar is gone with the falling level; the peak mark (level 35) sits on row 3.
    const QImage& img = s.Picture();
    EXPECT_TRUE(RowsOf(img, 0, pen).isEmpty());
    EXPECT_EQ(RowsOf(img, 0, peak), QList<int>{kH - 35 - 1});

    // Long enough for every peak to reach 0: the marks rest on the bottom row, nothing else.
    for (int f = 0; f < 40; ++f)
        s.Draw(nullptr, Silence(), -17, 0);
    EXPECT_EQ(s.Peaks()[2], 0);
    const QImage& rest = s.Picture();
    for (int x = 0; x < kW; ++x) {
        EXPECT_TRUE(RowsOf(rest, x, pen).isEmpty()) << x;
        // Every column's mark (also those never lit) lies on row H - 1, except in the gaps.
        const bool gap = x % 9 == 8;
        EXPECT_EQ(RowsOf(rest, x, peak), gap ? QList<int>{} : QList<int>{kH - 1}) << x;
    }
}

TEST(Spectrum, LineModeDrawsOneLinePerColumnAndThePeakPixel) {
    TSpectrum s(kW, kH); // defaults: mode 0, white lines, black background, height 100
    s.SetHeight(kH);
    s.Draw(nullptr, Column(4, 0.03125f), 0, 0); // level 15
    const QImage& img = s.Picture();
    const QRgb white = qRgb(255, 255, 255);
    QList<int> rows;
    for (int y = kH - 15; y < kH; ++y)
        rows << y;
    EXPECT_EQ(RowsOf(img, 4, white), rows); // line of 14 pixels plus the peak pixel on top
    EXPECT_TRUE(RowsOf(img, 3, white).isEmpty());
    EXPECT_TRUE(RowsOf(img, 5, white).isEmpty());

    s.SetDrawPeak(false);
    s.Draw(nullptr, Column(4, 0.03125f), 0, 0);
    rows.removeFirst();
    EXPECT_EQ(RowsOf(s.Picture(), 4, white), rows);
}

TEST(Spectrum, DrawZeroClearsOrRepeatsTheLastFrameAndKeepsTheLevels) {
    TSpectrum s = MainWindowSpectrum();
    TSpectrumBox box;
    s.Draw(&box, Column(3, 0.05f), -17, 0);
    const QImage frame = box.Picture().copy();
    const auto peaks = s.Peaks();
    const auto falls = s.FallOffs();

    s.SetFrameClear(false);
    s.Draw_Zero(&box);
    EXPECT_EQ(box.Picture(), frame);

    s.SetFrameClear(true);
    s.Draw_Zero(&box);
    QImage bg(kW, kH, QImage::Format_RGB32);
    bg.fill(kBg);
    EXPECT_EQ(box.Picture(), bg);
    EXPECT_EQ(s.Peaks(), peaks);
    EXPECT_EQ(s.FallOffs(), falls);

    // The frame after a clear starts from the old levels.
    s.Draw(nullptr, Silence(), -17, 0);
    EXPECT_EQ(s.Peaks()[3], peaks[3] - 1);
    EXPECT_EQ(s.FallOffs()[3], falls[3] - 10);
}

TEST(Spectrum, TheBoxKeepsItsFrameWhileTheNextIsComposed) {
    TSpectrum s = MainWindowSpectrum();
    TSpectrumBox box;
    s.Draw(&box, Column(2, 1.0f), -17, 0);
    const QImage shown = box.Picture().copy();
    s.Draw(nullptr, Silence(), -17, 0);
    EXPECT_EQ(box.Picture(), shown);
    EXPECT_NE(s.Picture(), shown);
}

TEST(Spectrum, OddSettingsStayInsideThePicture) {
    // Steps past the end of the FFT data, a height above the picture, wide bars, odd offsets.
    struct Case {
        int res, height, width, x, y;
    } cases[] = {
        {1000, kH, 8, -17, 0}, {-3, kH, 8, -17, 0},  {1, 100000, 8, -17, 0},
        {1, kH, 500, 0, 0},    {1, kH, 0, 40, -100}, {1, kH, 8, 100000, 100000},
    };
    TFFTData loud{};
    loud.fill(1.0f);
    for (const auto& c : cases) {
        for (int mode : {0, 1, 7}) {
            TSpectrum s(kW, kH);
            s.SetRes(c.res);
            s.SetHeight(c.height);
            s.SetWidth(c.width);
            s.SetMode(mode);
            s.Draw(nullptr, loud, c.x, c.y);
            s.Draw(nullptr, Silence(), c.x, c.y);
            EXPECT_EQ(s.Picture().size(), QSize(kW, kH));
        }
    }
}
