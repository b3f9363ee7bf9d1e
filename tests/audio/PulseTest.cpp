// Through a real sound server: a private pulseaudio daemon with a null sink; what the player
// plays is recorded from the sink's monitor with parec and measured.
#include "audio/MyMPlayer.h"
#include "audio/engine/AudioOutput.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/NullSinkTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A server that takes the connection and never answers, and an address nobody listens on: the
// output says it cannot open (the start then shows its box) instead of waiting for ever.
TEST(PulseOpening, GivesUpOnAServerThatNeverAnswersAndOnNoServer) {
    QTemporaryDir dir;
    const QByteArray silent = dir.filePath(QStringLiteral("silent")).toLocal8Bit();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(silent.size()), sizeof(address.sun_path));
    std::copy(silent.begin(), silent.end(), address.sun_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    const QByteArray saved = qgetenv("PULSE_SERVER");
    sorabi::audio::OutputConfig config;
    config.kind = QStringLiteral("pulse");
    const auto silence = [](float*, int, bool) { return false; };
    const QByteArray nobody = dir.filePath(QStringLiteral("nobody")).toLocal8Bit();
    for (const QByteArray& path : {silent, nobody}) {
        const QByteArray server = "unix:" + path;
        SCOPED_TRACE(server.toStdString());
        qputenv("PULSE_SERVER", server);
        EXPECT_EQ(sorabi::audio::OpenOutput(config, silence), nullptr);
    }
    if (saved.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
    close(listener);
}

} // namespace
