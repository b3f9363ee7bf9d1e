// Through a real sound server: a private pulseaudio daemon with a null sink; what the player
// plays is recorded from the sink's monitor with parec and measured.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/NullSinkTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

class Pulse : public NullSinkTest {
protected:
    // Plays `file` to its end while parec records the monitor; the recorded stereo floats.
    std::vector<float> PlayAndRecord(const QString& file, float masterVolume,
                                     const char* output = "pulse") {
        qputenv("SORABI_AUDIO_OUTPUT", output);
        const QString raw = dir_.filePath(QStringLiteral("rec%1.raw").arg(++records_));
        QProcess parec;
        StartRecording(parec, raw);
        {
            TMyMPlayer player;
            EXPECT_TRUE(player.BassReady());
            EXPECT_EQ(player.Engine().OutputName(), QString::fromLatin1(output));
            player.SetMusicVolume(1.0f);
            player.SetMusicMasterVolume(masterVolume);
            EXPECT_NEAR(player.MusicMasterVolume(), masterVolume, 1e-6);
            bool ended = false;
            player.OnPlayEnd = [&](QObject*) { ended = true; };
            player.SetMusicFile(file);
            player.Play();
            EXPECT_EQ(player.MusicPlayMode(), pmPlay);
            EXPECT_TRUE(WaitUntil([&] { return ended; }));
            WaitUntil([] { return false; }, 300); // let the last of it leave the server
        }
        parec.terminate();
        parec.waitForFinished();
        return ReadCapture(raw);
    }

    static double Level440(const std::vector<float>& s) {
        // The loudest 0.5 s window of the recording.
        double best = -200;
        for (size_t from = 0; from + 22050 < s.size() / 2; from += 4410)
            best = std::max(best, ToneDb(s, 0, from, 22050, 440, 44100));
        return best;
    }

    QTemporaryDir dir_;
    int records_ = 0;
};

TEST_F(Pulse, ToneArrivesAtTheSinkAtItsLevel) {
    const QString tone = MakeTone(dir_.path(), QStringLiteral("a440.wav"), {"-c:a", "pcm_s16le"},
                                  440, 1.5, 44100, 2, 0.5);
    const auto full = PlayAndRecord(tone, 1.0f);
    ASSERT_GT(full.size(), 44100u);
    const double level = Level440(full);
    EXPECT_NEAR(level, 20 * std::log10(0.5), 1.0);
    // The master volume is this stream's volume at the server: half is 6 dB less.
    const double half = Level440(PlayAndRecord(tone, 0.5f));
    EXPECT_NEAR(level - half, 6.0, 1.0);
}

// ALSA's default device reaches a running pulse server through the pulse plug-in, so the
// ALSA output is measured the same way; its master volume is a gain of its own.
TEST_F(Pulse, AlsaOutputToo) {
    const QString tone = MakeTone(dir_.path(), QStringLiteral("a440.wav"), {"-c:a", "pcm_s16le"},
                                  440, 1.5, 44100, 2, 0.5);
    const double level = Level440(PlayAndRecord(tone, 1.0f, "alsa"));
    EXPECT_NEAR(level, 20 * std::log10(0.5), 1.0);
    EXPECT_NEAR(level - Level440(PlayAndRecord(tone, 0.5f, "alsa")), 6.0, 1.0);
}

} // namespace
