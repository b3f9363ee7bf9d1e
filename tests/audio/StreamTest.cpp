// Internet radio through a server of our own on the loopback interface: station name and
// title (ASCII, UTF-8 and CP949), the PLS answer, a server that never answers and one that
// stalls mid-play.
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
        ASSERT_NE(player.Channel(), 0u);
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
    ASSERT_NE(player.Channel(), 0u);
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
    QElapsedTimer clock;
    clock.start();
    player.AddMusicPlayList(Url("/mute"), -1);
    EXPECT_FALSE(player.PlayMusicPlayList(0));
    EXPECT_EQ(player.Channel(), 0u);
    EXPECT_GE(clock.elapsed(), 1400);  // it did wait for the server...
    EXPECT_LT(clock.elapsed(), 10000); // ...and gave up at the bound, not at the default
    EXPECT_GE(beats, 10);              // the event loop ran meanwhile
}

TEST_F(Stream, StalledStreamLeavesTheUiFree) {
    TMyMPlayer player;
    player.SetMusicFile(Url("/stall"));
    ASSERT_NE(player.Channel(), 0u);
    player.Play();
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(player.MusicPlayMode(), pmPlay);
    EXPECT_EQ(player.GetURLTitle(), QString());
    player.Stop(); // joins the reader, which is waiting on the quiet server
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
}

} // namespace
