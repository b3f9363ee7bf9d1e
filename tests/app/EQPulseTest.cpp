// The equalizer as the listener hears it: a private pulseaudio daemon with a null sink, the
// data module started with "락" stored as the chosen preset, and ten band tones recorded from
// the sink's monitor with parec, with the equalizer on and off.
#include "app/SRDM.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/NullSinkTest.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

constexpr double kRate = 44100;
constexpr double kToneSeconds = 0.5;
const double kCentres[10] = {80, 170, 310, 600, 1000, 3000, 6000, 10000, 12000, 14000};
const double kWidths[10] = {4, 4, 4, 4, 5, 6, 5, 4, 3, 3}; // semitones
const int kRock[10] = {5, 2, -3, -4, -2, 2, 5, 5, 5, 5};

// What ten peaking filters in a row give at `freq` (the textbook bilinear design), in dB: the
// expectation where neighbouring bands overlap.
double CascadeDb(double freq) {
    std::complex<double> h = 1;
    const std::complex<double> z = std::polar(1.0, -2 * M_PI * freq / kRate);
    for (int b = 0; b < 10; ++b) {
        const double a = std::pow(10.0, kRock[b] / 40.0);
        const double w0 = 2 * M_PI * kCentres[b] / kRate;
        const double alpha =
            std::sin(w0) * std::sinh(std::log(2.0) / 2 * kWidths[b] / 12 * w0 / std::sin(w0));
        const double c = -2 * std::cos(w0);
        h *= (1 + alpha * a + c * z + (1 - alpha * a) * z * z) /
             (1 + alpha / a + c * z + (1 - alpha / a) * z * z);
    }
    return 20 * std::log10(std::abs(h));
}

class EQPulse : public NullSinkTest {
protected:
    // The ten band tones one after another, each at 1/8 of full scale before the stereo spread.
    QString BandTones() {
        const QString path = dir.filePath(QStringLiteral("bands.wav"));
        QStringList args = {QStringLiteral("-loglevel"), QStringLiteral("error"),
                            QStringLiteral("-y")};
        QString chain;
        for (int b = 0; b < 10; ++b) {
            args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                 << QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=44100")
                        .arg(kCentres[b])
                        .arg(kToneSeconds);
            chain += QStringLiteral("[%1:a]").arg(b);
        }
        args << QStringLiteral("-filter_complex") << chain + QStringLiteral("concat=n=10:v=0:a=1")
             << QStringLiteral("-ac") << QStringLiteral("2") << QStringLiteral("-c:a")
             << QStringLiteral("pcm_s16le") << path;
        return runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
    }

    // Plays the file through the data module's player while parec records the monitor; the
    // level of each band's tone in dB.
    std::vector<double> PlayAndMeasure(TSRDM& dm, const QString& file) {
        const QString raw = dir.filePath(QStringLiteral("rec%1.raw").arg(++records));
        QProcess parec;
        StartRecording(parec, raw);
        bool ended = false;
        QObject::connect(&dm.Playback(), &TPlaybackController::playEnded, &dm,
                         [&] { ended = true; });
        dm.Playback().SetRepeatType(mrEnd); // once through
        dm.Env().SetVolume(1.0f);
        dm.SetMasterVolume(1.0f);
        dm.ClearMusicFileFromList(true);
        dm.AddMusicFile(file);
        dm.PlayIndex(0);
        EXPECT_TRUE(WaitUntil([&] { return ended; }));
        WaitUntil([] { return false; }, 300);
        parec.terminate();
        parec.waitForFinished();
        const std::vector<float> s = ReadCapture(raw);
        size_t onset = 0;
        while (2 * onset + 1 < s.size() && std::fabs(s[2 * onset]) < 0.01f)
            ++onset;
        std::vector<double> levels;
        for (int b = 0; b < 10; ++b) {
            const size_t from = onset + size_t((b * kToneSeconds + 0.15) * kRate);
            levels.push_back(ToneDb(s, 0, from, size_t(0.3 * kRate), kCentres[b], kRate));
        }
        return levels;
    }

    QTemporaryDir dir;
    int records = 0;
};

TEST_F(EQPulse, RockPresetShapesTheBandsAndOffIsFlat) {
    const QString tones = BandTones();
    ASSERT_FALSE(tones.isEmpty());
    TSRDM::Options options;
    options.settingsPath = dir.filePath(QStringLiteral("settings.db"));
    options.programFolder = buildPath(QString());
    { // An earlier run chose "락" with the equalizer on.
        TSRDM first(options);
        first.DataModuleCreate();
        first.EQ().SetOnEQ(true);
        first.EQ().SetOnEQIndex(7);
    }
    TSRDM dm(options);
    dm.DataModuleCreate(); // no window: start-up alone puts the preset into the player
    ASSERT_EQ(dm.OutputName(), QStringLiteral("pulse"));
    const std::vector<double> on = PlayAndMeasure(dm, tones);
    dm.EQ().SetOnEQ(false);
    const std::vector<double> off = PlayAndMeasure(dm, tones);
    // ffmpeg spreads the mono tone over both channels at -3 dB each.
    const double reference = 20 * std::log10(0.125 / std::sqrt(2.0));
    for (int b = 0; b < 10; ++b) {
        const double gain = on[b] - off[b];
        printf("band %2d %6.0f Hz: preset %+d dB, measured %+.2f dB, ten filters %+.2f dB\n", b + 1,
               kCentres[b], kRock[b], gain, CascadeDb(kCentres[b]));
        EXPECT_NEAR(off[b], reference, 1.0) << "off is flat, band " << b + 1;
        EXPECT_NEAR(gain, CascadeDb(kCentres[b]), 1.0) << "band " << b + 1;
        // The three top bands lie 2.7 to 3.2 semitones apart with 3 to 4 semitone widths, so
        // each one adds to its neighbours' gain; below them every band stands on its own.
        if (b < 7) {
            EXPECT_NEAR(gain, kRock[b], 1.0) << "band " << b + 1;
        }
    }
}

} // namespace
