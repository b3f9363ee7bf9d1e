// The output pulls nothing while nothing plays: before the first play, once a track has played
// to its end, while paused and after a stop. Observed through the null output's capture, which
// grows only while the output pulls.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

constexpr qint64 kFrameBytes = 2 * sizeof(float);

// The capture's size once it has stopped growing for a while; -1 when it keeps growing.
qint64 SettledSize(const QString& path) {
    qint64 last = -2;
    for (int i = 0; i < 20; ++i) {
        WaitUntil([] { return false; }, 150);
        const qint64 now = QFileInfo(path).size();
        if (now == last)
            return now;
        last = now;
    }
    return -1;
}

TEST(OutputIdle, PullsOnlyWhileATrackPlays) {
    qputenv("SORABI_AUDIO_NULL_SPEED", "20");
    QTemporaryDir dir;
    const QString tone = MakeTone(dir.path(), QStringLiteral("t.wav"), {"-c:a", "pcm_s16le"}, 440,
                                  1.0, 44100, 2, 0.25);
    ASSERT_FALSE(tone.isEmpty());
    const QString capture = dir.filePath(QStringLiteral("capture.raw"));
    qputenv("SORABI_AUDIO_NULL_CAPTURE", capture.toUtf8());
    TMyMPlayer player;
    qunsetenv("SORABI_AUDIO_NULL_CAPTURE");
    ASSERT_TRUE(player.BassReady());
    EXPECT_EQ(SettledSize(capture), 0);

    // To the end: the second of tone and at most half a second of silence after it.
    bool ended = false;
    player.OnPlayEnd = [&](QObject*) { ended = true; };
    player.SetMusicFile(tone);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    const qint64 afterEnd = SettledSize(capture);
    EXPECT_GE(afterEnd, 44100 * kFrameBytes);
    EXPECT_LE(afterEnd, 66150 * kFrameBytes);

    // Paused: nothing; resumed: it pulls again; stopped: nothing.
    const QString longer = MakeTone(dir.path(), QStringLiteral("long.wav"), {"-c:a", "pcm_s16le"},
                                    440, 20.0, 44100, 2, 0.25);
    ASSERT_FALSE(longer.isEmpty());
    player.SetMusicFile(longer);
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(capture).size() > afterEnd; }));
    player.Pause(true);
    const qint64 paused = SettledSize(capture);
    EXPECT_GT(paused, afterEnd);
    player.Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(capture).size() > paused; }));
    player.Stop();
    EXPECT_GT(SettledSize(capture), paused);
    qunsetenv("SORABI_AUDIO_NULL_SPEED");
}

} // namespace
