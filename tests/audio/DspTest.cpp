// The sound as it leaves the player, measured from the null output's capture: equalizer
// gains, pan, volume and the spectrum data.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// Turns seconds into frame counts in Measure; it matches the tones' 44100 Hz rate.
constexpr double kRate = 44100;

class Dsp : public ::testing::Test {
protected:
    // The speed variable is set once, before any player in the suite exists. Each tone's 0.25
    // level is the reference the tests compare: 20·log10(0.25) ≈ -12.04 dB.
    static void SetUpTestSuite() {
        qputenv("SORABI_AUDIO_NULL_SPEED", "40");
        dir_ = new QTemporaryDir;
        for (int f : {100, 1000}) {
            tones_[f] = MakeTone(dir_->path(), QStringLiteral("t%1.wav").arg(f),
                                 {"-c:a", "pcm_s16le"}, f, 1.5, 44100, 2, 0.25);
        }
    }
    static void TearDownTestSuite() { delete dir_; }

    // Plays `file` to its end with `setup` applied after the start; the captured output.
    static std::vector<float> Capture(const QString& file,
                                      const std::function<void(TMyMPlayer&)>& setup) {
        // Numbers each capture so captures within one test never overwrite each other.
        static int n = 0;
        const QString path = dir_->filePath(QStringLiteral("capture%1.raw").arg(++n));
        qputenv("SORABI_AUDIO_NULL_CAPTURE", path.toUtf8());
        {
            TMyMPlayer player;
            // Unset right after construction, so only this player writes a capture.
            qunsetenv("SORABI_AUDIO_NULL_CAPTURE");
            bool ended = false;
            player.OnPlayEnd = [&](QObject*) { ended = true; };
            player.SetMusicVolume(1.0f);
            // Applied before the file is set and played, so `setup` can override the full volume
            // set above.
            setup(player);
            player.SetMusicFile(file);
            player.Play();
            EXPECT_TRUE(WaitUntil([&] { return ended; }));
        }
        return ReadCapture(path);
    }

    // Frame index where the tone starts in a capture.
    static size_t Onset(const std::vector<float>& s) {
        // Samples are interleaved stereo: s[i] is left, s[i+1] right. The first frame where either
        // exceeds 0.01 gives frame i/2; total silence gives the frame count.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            if (std::fabs(s[i]) > 0.01f || std::fabs(s[i + 1]) > 0.01f)
                return i / 2;
        return s.size() / 2;
    }

    // Level of `freq` in each channel over 0.5 s starting 0.4 s into the tone.
    static std::pair<double, double> Measure(const std::vector<float>& s, double freq) {
        // With an onset at frame 1000 the window runs from frame 18640 for 22050 frames, ending
        // 0.9 s into the 1.5 s tone.
        const size_t from = Onset(s) + size_t(0.4 * kRate);
        const size_t n = size_t(0.5 * kRate);
        return {ToneDb(s, 0, from, n, freq, kRate), ToneDb(s, 1, from, n, freq, kRate)};
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline std::map<int, QString> tones_;
};

TEST_F(Dsp, Band5At9dBRaises1kHzAndLeaves100Hz) {
    auto eq = [](TMyMPlayer& p) {
        // Band index 4, the fifth band, raised by 9 dB.
        p.SetEQOne(4, 9.0f);
        p.SetMusicSoundEffet({seEqualizer});
    };
    auto flat = [](TMyMPlayer& p) { p.SetMusicSoundEffet({seEqualizer}); };
    const double base1k = Measure(Capture(tones_[1000], flat), 1000).first;
    EXPECT_NEAR(base1k, 20 * std::log10(0.25), 0.2); // all bands at 0 dB leave the tone alone
    const auto boosted = Measure(Capture(tones_[1000], eq), 1000);
    EXPECT_NEAR(boosted.first - base1k, 9.0, 0.5);
    EXPECT_NEAR(boosted.second - base1k, 9.0, 0.5);
    const double base100 = Measure(Capture(tones_[100], flat), 100).first;
    const double eq100 = Measure(Capture(tones_[100], eq), 100).first;
    // The 100 Hz tone moves by less than 1 dB.
    EXPECT_LT(std::fabs(eq100 - base100), 1.0);
}

TEST_F(Dsp, PanAndVolume) {
    const auto left =
        Measure(Capture(tones_[1000], [](TMyMPlayer& p) { p.SetMusicPanPos(-1); }), 1000);
    // Pan -1 keeps the left channel at the unpanned level and silences the right; pan 0.5 halves
    // the left (about -6 dB) and leaves the right full.
    EXPECT_NEAR(left.first, 20 * std::log10(0.25), 0.2);
    EXPECT_LT(left.second, -100.0); // right channel silent
    const auto right =
        Measure(Capture(tones_[1000], [](TMyMPlayer& p) { p.SetMusicPanPos(0.5f); }), 1000);
    EXPECT_NEAR(right.first, 20 * std::log10(0.25 * 0.5), 0.2);
    EXPECT_NEAR(right.second, 20 * std::log10(0.25), 0.2);
    const auto half = Measure(Capture(tones_[1000],
                                      [](TMyMPlayer& p) {
                                          p.SetMusicVolume(0.5f);
                                          p.SetMusicMasterVolume(0.5f);
                                      }),
                              1000);
    // Volume 0.5 times master 0.5 gives 0.0625 overall, 20·log10(0.0625) ≈ -24.1 dB.
    EXPECT_NEAR(half.first, 20 * std::log10(0.25 * 0.25), 0.2);
}

TEST_F(Dsp, SpectrumOfAFullScaleSinePeaksNearHalf) {
    const QString full = MakeTone(dir_->path(), QStringLiteral("full.wav"), {"-c:a", "pcm_s16le"},
                                  1000, 2, 44100, 2, 0.999);
    TMyMPlayer player;
    TFFTData fft{};
    // With no file set there is no channel, so no data.
    EXPECT_FALSE(player.GetFFTData(fft)); // no channel
    player.SetMusicFile(full);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return player.MusicPosition() > 500; }));
    player.Pause(true); // the last 512 samples stay put
    ASSERT_TRUE(player.GetFFTData(fft));
    const auto peak = std::max_element(fft.begin(), fft.begin() + 256) - fft.begin();
    // Over the last 512 samples each bin is 44100/512 ≈ 86.1 Hz wide; 1000 Hz falls at bin 11.6,
    // so either neighbour may win.
    EXPECT_TRUE(peak == 11 || peak == 12) << peak;
    EXPECT_NEAR(fft[size_t(peak)], 0.5, 0.15);
    EXPECT_LT(fft[40], 0.01f);
    EXPECT_EQ(fft[256], 0.0f); // only the first 256 are written
    player.Stop();
}

} // namespace
