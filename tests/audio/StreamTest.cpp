// Internet radio through a server of our own on the loopback interface: station name and
// title (ASCII, UTF-8 and CP949), the PLS answer, a server that never answers and one that
// stalls mid-play, and play requests that supersede an address still opening.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/TestRadio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

QByteArray Cp949(const QString& s) {
    QStringEncoder enc("CP949");
    return enc.encode(s);
}

class Stream : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QTemporaryDir dir;
        const QString mp3 =
            MakeTone(dir.path(), QStringLiteral("radio.mp3"),
                     {"-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0"}, 440, 2);
        QFile f(mp3);
        f.open(QIODevice::ReadOnly);
        radio_ = new TestRadio(
            f.readAll(),
            {{"Test FM", "Don't Stop - The Band"},
             {QStringLiteral("소라비 라디오").toUtf8(), QStringLiteral("가수 - 노래").toUtf8()},
             {Cp949(QStringLiteral("한국 방송")), Cp949(QStringLiteral("한글 제목"))},
             {QByteArray(), QByteArray()}});
    }
    static void TearDownTestSuite() { delete radio_; }
    static QString Url(const char* path) { return QString::fromLatin1(radio_->Url(path)); }
    static inline TestRadio* radio_ = nullptr;
};

TEST_F(Stream, StationNameAndTitleComeBackWithoutQuotes) {
    const struct {
        const char* path;
        QString name, title;
    } cases[] = {
        {"/stream?n=0", QStringLiteral("Test FM"), QStringLiteral("Don't Stop - The Band")},
        {"/stream?n=1", QStringLiteral("소라비 라디오"), QStringLiteral("가수 - 노래")},
        {"/stream?n=2", QStringLiteral("한국 방송"), QStringLiteral("한글 제목")},
        {"/list.pls", QStringLiteral("Test FM"), QStringLiteral("Don't Stop - The Band")},
    };
    TMyMPlayer player;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int starts = 0, ticks = 0;
        player.OnPlayStart = [&](QObject*, float) { ++starts; };
        player.OnPlayNewData = [&](QObject*, qint64, double) { ++ticks; };
        player.SetMusicFile(Url(c.path));
        EXPECT_TRUE(player.OpenPending()); // the address opens on a worker
        ASSERT_TRUE(WaitUntil([&] { return player.Channel() != 0; }));
        EXPECT_EQ(player.MusicExtType(), etUrl);
        player.Play();
        EXPECT_EQ(player.MusicPlayMode(), pmPlay);
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(WaitUntil([&] { return !player.GetURLTitle().isEmpty(); }, 20000));
        EXPECT_EQ(player.GetURLTag(), c.name);
        EXPECT_EQ(player.GetURLTitle(), c.title);
        // Network streams are not sampled every 300 ms.
        WaitUntil([] { return false; }, 700);
        EXPECT_EQ(ticks, 0);
        player.Stop();
    }
}

TEST_F(Stream, WithoutIcyLinesTheTagIsTheAddress) {
    TMyMPlayer player;
    player.SetMusicFile(Url("/stream?n=3"));
    ASSERT_TRUE(WaitUntil([&] { return player.Channel() != 0; }));
    EXPECT_EQ(player.GetURLTag(), Url("/stream?n=3"));
    player.Stop();
}

TEST_F(Stream, SilentServerFailsWithinTheBoundWhileTheUiRuns) {
    TMyMPlayer player;
    player.Engine().SetNetTimeout(1500);
    int beats = 0;
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] { ++beats; });
    heart.start(50);
    int fails = 0, starts = 0;
    player.OnPlayOpenFail = [&](QObject*) { ++fails; };
    player.OnPlayStart = [&](QObject*, float) { ++starts; };
    QElapsedTimer clock;
    clock.start();
    player.AddMusicPlayList(Url("/mute"), -1);
    EXPECT_TRUE(player.PlayMusicPlayList(0)); // taken; the answer comes later
    EXPECT_TRUE(player.OpenPending());
    EXPECT_EQ(fails, 0);
    ASSERT_TRUE(WaitUntil([&] { return fails > 0; }));
    EXPECT_GE(clock.elapsed(), 1400);  // it did wait for the server...
    EXPECT_LT(clock.elapsed(), 10000); // ...and gave up at the bound, not at the default
    EXPECT_GE(beats, 10);              // the event loop ran meanwhile
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(player.Channel(), 0u);
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
    EXPECT_FALSE(player.OpenPending());
}

// An address that has not answered, then a local file: the file plays, and the address's
// channel, should it still come, never reaches the output.
TEST_F(Stream, ALaterRequestSupersedesAnAddressStillOpening) {
    QTemporaryDir dir;
    const QString file =
        MakeTone(dir.path(), QStringLiteral("local.wav"), {"-c:a", "pcm_s16le"}, 1000, 4);
    ASSERT_FALSE(file.isEmpty());
    const struct {
        const char* path;
        int delayMs;
    } cases[] = {{"/mute", 1000}, {"/slow", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString capture = dir.filePath(QStringLiteral("capture.raw"));
        QFile::remove(capture);
        qputenv("SORABI_AUDIO_NULL_CAPTURE", capture.toUtf8());
        {
            TMyMPlayer player;
            qunsetenv("SORABI_AUDIO_NULL_CAPTURE");
            player.SetMusicVolume(1.0f);
            QStringList started;
            int fails = 0;
            player.OnPlayStart = [&](QObject*, float) { started << player.MusicFile(); };
            player.OnPlayOpenFail = [&](QObject*) { ++fails; };
            player.AddMusicPlayList(Url(c.path), -1);
            player.AddMusicPlayList(file, -1);
            ASSERT_TRUE(player.PlayMusicPlayList(0));
            WaitUntil([] { return false; }, c.delayMs);
            ASSERT_TRUE(player.PlayMusicPlayList(1));
            EXPECT_FALSE(player.OpenPending());
            EXPECT_EQ(player.MusicPlayMode(), pmPlay);
            // Past the moment the slow station answers.
            WaitUntil([] { return false; }, 2500);
            EXPECT_EQ(started, QStringList{file});
            EXPECT_EQ(fails, 0);
            EXPECT_EQ(player.MusicFile(), file);
            EXPECT_EQ(player.MusicExtType(), etWav);
            player.Stop();
        }
        // The station plays a 440 Hz tone; the file 1000 Hz.
        const std::vector<float> out = ReadCapture(capture);
        ASSERT_GT(out.size(), size_t(2 * 44100));
        const size_t n = out.size() / 2;
        EXPECT_GT(ToneDb(out, 0, 0, n, 1000, 44100), -20.0);
        EXPECT_LT(ToneDb(out, 0, 0, n, 440, 44100), -60.0);
    }
}

TEST_F(Stream, StalledStreamLeavesTheUiFree) {
    TMyMPlayer player;
    player.SetMusicFile(Url("/stall"));
    ASSERT_TRUE(WaitUntil([&] { return player.Channel() != 0; }));
    player.Play();
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(player.MusicPlayMode(), pmPlay);
    EXPECT_EQ(player.GetURLTitle(), QString());
    player.Stop(); // joins the reader, which is waiting on the quiet server
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
}

} // namespace
