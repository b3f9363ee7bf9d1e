// Every kind of source the player accepts opens with its kind and the right length, plays
// to its end through the null output and raises the end event.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// One source kind: its file name, which sets the extension, the ffmpeg codec arguments, rate,
// channels and the kind the player must report.
struct Case {
    const char* name;
    QStringList codec;
    int rate;
    int channels;
    TMusicExtType kind;
};

class OpenFormats : public ::testing::Test {
protected:
    // Set before any player in the suite is made.
    static void SetUpTestSuite() { qputenv("SORABI_AUDIO_NULL_SPEED", "40"); }
    QTemporaryDir dir;
};

TEST_F(OpenFormats, EachKindOpensWithItsLengthAndPlaysToItsEnd) {
    // ".ogg", ".mpga" and ".xyz" all expect etMp3, so these fall under the MP3 kind, including an
    // unknown extension with MP3 content.
    const QList<Case> cases = {
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 44100, 2, etMp3},
        {"mono.mp3", {"-c:a", "libmp3lame"}, 22050, 1, etMp3},
        {"tone.ogg", {"-c:a", "libvorbis"}, 44100, 2, etMp3},
        {"tone.mpga", {"-f", "mp3", "-c:a", "libmp3lame"}, 48000, 2, etMp3},
        {"tone.wav", {"-c:a", "pcm_s16le"}, 44100, 2, etWav},
        {"u8.wav", {"-c:a", "pcm_u8"}, 8000, 1, etWav},
        {"tone.flac", {"-c:a", "flac"}, 96000, 2, etFlac},
        {"tone.wma", {"-c:a", "wmav2"}, 44100, 2, etWma},
        {"tone.xyz", {"-f", "mp3", "-c:a", "libmp3lame"}, 44100, 2, etMp3},
    };
    TMyMPlayer player;
    ASSERT_TRUE(player.BassReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTone(dir.path(), QString::fromLatin1(c.name), c.codec, 1000, 1.5,
                                      c.rate, c.channels);
        ASSERT_FALSE(path.isEmpty());
        // Clearing first keeps index 0 on this case's file.
        player.ClearMusicPlayList();
        player.AddMusicPlayList(path, -1);
        int ends = 0;
        float started = -1;
        // Handlers are replaced per case so they capture this iteration's locals.
        player.OnPlayStart = [&](QObject*, float length) { started = length; };
        player.OnPlayEnd = [&](QObject*) { ++ends; };
        ASSERT_TRUE(player.PlayMusicPlayList(0));
        EXPECT_EQ(player.MusicExtType(), c.kind);
        EXPECT_EQ(player.MusicPlayMode(), pmPlay);
        // ffprobe gives the reference length; the first check proves the generated tone, and the
        // start event must match it within 0.03 s.
        const double expected = FfprobeDuration(path);
        EXPECT_NEAR(expected, 1.5, 0.1);
        EXPECT_NEAR(started, expected, 0.03);
        EXPECT_FLOAT_EQ(player.MusicLength(), started);
        EXPECT_NEAR(player.GetSongLength(path), expected, 0.03);
        sorabi::audio::ChannelInfo info;
        // The open channel keeps the source's rate and channel count, such as 96000 Hz FLAC or
        // 8000 Hz mono u8.
        ASSERT_TRUE(player.Engine().ChannelGetInfo(player.Channel(), &info));
        EXPECT_EQ(info.freq, c.rate);
        EXPECT_EQ(info.chans, c.channels);
        EXPECT_TRUE(WaitUntil([&] { return ends == 1; }));
        EXPECT_EQ(player.MusicPlayMode(), pmEnd);
        // After the end event the mode is pmEnd and the channel is released.
        EXPECT_EQ(player.Channel(), 0u);
    }
}

TEST_F(OpenFormats, ModuleOpensAsModAndEnds) {
    QFile f(dir.filePath(QStringLiteral("tune.mod")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(MakeModModule());
    f.close();
    TMyMPlayer player;
    player.AddMusicPlayList(f.fileName(), -1);
    bool ended = false;
    player.OnPlayEnd = [&](QObject*) { ended = true; };
    ASSERT_TRUE(player.PlayMusicPlayList(0));
    EXPECT_EQ(player.MusicExtType(), etMod);
    EXPECT_NEAR(player.MusicLength(), 1.92, 0.1);
    EXPECT_TRUE(WaitUntil([&] { return ended; }));
}

TEST_F(OpenFormats, ExtensionPicksTheOpener) {
    // A FLAC stream behind ".mp3" is refused by the plain-file opener, as the kinds demand;
    // an MP3 behind ".flac" is refused by the FLAC opener. Neither is an address.
    const QString flac = MakeTone(dir.path(), QStringLiteral("a.flac"), {"-c:a", "flac"});
    const QString mp3 = MakeTone(dir.path(), QStringLiteral("a.mp3"), {"-c:a", "libmp3lame"});
    ASSERT_TRUE(QFile::copy(flac, dir.filePath(QStringLiteral("flac.mp3"))));
    ASSERT_TRUE(QFile::copy(mp3, dir.filePath(QStringLiteral("mp3.flac"))));
    TMyMPlayer player;
    player.SetMusicFile(dir.filePath(QStringLiteral("flac.mp3")));
    // A failed open leaves no channel, and after the second failure MusicFile is empty.
    EXPECT_EQ(player.Channel(), 0u);
    player.SetMusicFile(dir.filePath(QStringLiteral("mp3.flac")));
    EXPECT_EQ(player.Channel(), 0u);
    EXPECT_EQ(player.MusicFile(), QString());
    // Surrounding spaces are trimmed: the file opens and MusicFile holds the bare path.
    player.SetMusicFile(QStringLiteral("  ") + mp3 + QStringLiteral("  "));
    EXPECT_NE(player.Channel(), 0u);
    EXPECT_EQ(player.MusicFile(), mp3);
}

} // namespace
