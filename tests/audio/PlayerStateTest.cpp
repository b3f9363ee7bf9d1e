// The player's list, its moves, the state machine and its events.
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using namespace sorabi::test;

namespace {

class PlayerState : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before any player is built. The pause test lowers it to 8 for one player so that
        // playback lasts through several 300 ms ticks, so the value governs how quickly the null
        // output runs through a file.
        qputenv("SORABI_AUDIO_NULL_SPEED", "40");
        // The directory is heap-allocated so it lives across the whole suite; deleting it in
        // TearDownTestSuite removes every generated file.
        dir_ = new QTemporaryDir;
        tone_ = MakeTone(dir_->path(), QStringLiteral("tone.mp3"), {"-c:a", "libmp3lame"}, 440, 1);
        other_ = MakeTone(dir_->path(), QStringLiteral("other.ogg"), {"-c:a", "libvorbis"}, 880, 1);
        // long_ is 8 kHz mono 16-bit PCM, which the progress test relies on for its
        // bytes-to-seconds check.
        long_ = MakeTone(dir_->path(), QStringLiteral("long.wav"), {"-c:a", "pcm_s16le"}, 440, 20,
                         8000, 1);
    }
    static void TearDownTestSuite() { delete dir_; }

    // Names inside the temporary directory that are never created, so each list entry fails to
    // open; a different i gives a distinct entry.
    static QString Missing(int i) { return dir_->filePath(QStringLiteral("missing%1.mp3").arg(i)); }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString tone_, other_, long_;
};

TEST_F(PlayerState, NextAndPrevFollowThePlayType) {
    struct Case {
        TMusicPlayType type;
        int count, from;
        bool next;
        int expected;
    };
    // Worked cases: mpOrder wraps, so next from 2 of 3 gives 0 and prev from 0 gives 2. An
    // out-of-range start of 7 goes to 0 on next and 2 on prev. mpBackOrder runs the list in
    // reverse. mpRandom with two entries must land on the other one.
    const Case cases[] = {
        {mpOrder, 3, -1, true, 0},    {mpOrder, 3, 2, true, 0},      {mpOrder, 3, 0, false, 2},
        {mpOrder, 3, 1, false, 0},    {mpOrder, 3, 7, true, 0},      {mpOrder, 3, 7, false, 2},
        {mpBackOrder, 3, 0, true, 2}, {mpBackOrder, 3, 2, false, 0}, {mpBackOrder, 3, -1, true, 2},
        {mpRandom, 1, 0, true, 0},    {mpRandom, 1, -1, false, 0},   {mpRandom, 2, -1, true, 1},
        {mpRandom, 2, 1, true, 0},    {mpRandom, 2, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " count " << c.count << " from " << c.from
                                        << (c.next ? " next" : " prev"));
        // A fresh player for each case, so no index or list carries over between rows.
        TMyMPlayer player;
        for (int i = 0; i < c.count; ++i)
            player.AddMusicPlayList(Missing(i), -1);
        player.SetMusicPlayType(c.type);
        player.SetMusicPlayIndex(c.from);
        c.next ? player.Next() : player.Prev();
        EXPECT_EQ(player.MusicPlayIndex(), c.expected);
        EXPECT_EQ(player.Channel(), 0u); // missing files open nothing and play nothing
    }
}

// With an empty list, Next and Prev leave the index at 4. With five entries, each of 200
// alternating moves must change the index and keep it within 0..4.
TEST_F(PlayerState, RandomNeverRepeatsAndEmptyListDoesNothing) {
    TMyMPlayer player;
    player.SetMusicPlayType(mpRandom);
    player.SetMusicPlayIndex(4);
    player.Next();
    player.Prev();
    EXPECT_EQ(player.MusicPlayIndex(), 4);
    for (int i = 0; i < 5; ++i)
        player.AddMusicPlayList(Missing(i), -1);
    for (int i = 0; i < 200; ++i) {
        const int before = player.MusicPlayIndex();
        i % 2 ? player.Next() : player.Prev();
        EXPECT_NE(player.MusicPlayIndex(), before);
        EXPECT_GE(player.MusicPlayIndex(), 0);
        EXPECT_LT(player.MusicPlayIndex(), 5);
    }
}

TEST_F(PlayerState, ListOperationsAndBadIndexes) {
    TMyMPlayer player;
    // -1 appends and 0 inserts at the front. 2 equals the count, so "c" goes at the end, while 4
    // is past the end and is refused, leaving a, b, c.
    EXPECT_TRUE(player.AddMusicPlayList(QStringLiteral("b"), -1));
    EXPECT_TRUE(player.AddMusicPlayList(QStringLiteral("a"), 0));
    EXPECT_TRUE(player.AddMusicPlayList(QStringLiteral("c"), 2));
    EXPECT_FALSE(player.AddMusicPlayList(QStringLiteral("x"), 4));
    EXPECT_EQ(player.GetMusicPlayListCount(), 3);
    EXPECT_EQ(player.GetMusicPlayListFile(0), QStringLiteral("a"));
    EXPECT_EQ(player.GetMusicPlayListFile(9), QString());
    player.SetMusicPlayIndex(2);
    // Deleting an entry does not shift the play index, so it stays 2 even though only two entries
    // remain.
    EXPECT_TRUE(player.DelMusicPlayList(0));
    EXPECT_EQ(player.MusicPlayIndex(), 2); // not adjusted
    EXPECT_EQ(player.GetMusicPlayFileIndex(QStringLiteral("ignored")), 2);
    EXPECT_FALSE(player.DelMusicPlayList(5));
    // Both a negative index and one past the list are rejected.
    EXPECT_FALSE(player.CreateChannelMusicPlayList(-1));
    EXPECT_FALSE(player.CreateChannelMusicPlayList(7));
    player.ClearMusicPlayList();
    EXPECT_EQ(player.GetMusicPlayListCount(), 0);
    EXPECT_EQ(player.MusicPlayIndex(), -1);
    player.RePlay(); // index -1: nothing to open, nothing plays
    EXPECT_EQ(player.Channel(), 0u);
}

TEST_F(PlayerState, FileExistsEx) {
    const struct {
        QString text;
        bool expected;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("www.example.invalid"), true},
        {QStringLiteral("x HTTP://a"), true},
        {QStringLiteral("https://radio"), true},
        {QStringLiteral("mms://host/live"), false},
        {QStringLiteral("mms://www.host/live"), true},
        {tone_, true},
        {Missing(1), false},
        {dir_->path(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMyMPlayer::FileExistsEx(c.text), c.expected) << c.text.toStdString();
    TMyMPlayer player;
    // Right after an address is set, no channel exists yet.
    player.SetMusicFile(QStringLiteral("www.example.invalid"));
    EXPECT_EQ(player.Channel(), 0u);
}

// A list entry that cannot be opened makes PlayMusicPlayList return false and leaves the mode at
// pmStop, without firing OnPlayStop.
TEST_F(PlayerState, FailedListPlayStopsWithoutEvent) {
    TMyMPlayer player;
    int stops = 0;
    player.OnPlayStop = [&](QObject*) { ++stops; };
    player.AddMusicPlayList(Missing(0), -1);
    EXPECT_FALSE(player.PlayMusicPlayList(0));
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
    EXPECT_EQ(stops, 0);
}

// Stop resets the index to -1 and fires one stop event. A later Play opens the first entry (tone_)
// while the index stays -1, and that start is the second OnPlayStart.
TEST_F(PlayerState, PlayAfterStopStartsTheFirstEntry) {
    TMyMPlayer player;
    player.AddMusicPlayList(tone_, -1);
    player.AddMusicPlayList(other_, -1);
    int stops = 0, starts = 0;
    player.OnPlayStop = [&](QObject*) { ++stops; };
    player.OnPlayStart = [&](QObject*, float) { ++starts; };
    ASSERT_TRUE(player.PlayMusicPlayList(1));
    EXPECT_EQ(player.MusicFile(), other_);
    player.Stop();
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
    EXPECT_EQ(player.MusicPlayIndex(), -1);
    EXPECT_EQ(player.Channel(), 0u);
    EXPECT_EQ(stops, 1);
    player.Play();
    EXPECT_EQ(player.MusicPlayMode(), pmPlay);
    EXPECT_EQ(player.MusicFile(), tone_);
    EXPECT_EQ(player.MusicPlayIndex(), -1);
    EXPECT_EQ(starts, 2);
}

// sleep_for runs no Qt events, so the first channel's end notice stays queued. This loop waits up
// to 1000 × 10 ms for the engine to finish it.
TEST_F(PlayerState, StaleEndOfAReplacedChannelIsIgnored) {
    TMyMPlayer player;
    int ends = 0;
    player.OnPlayEnd = [&](QObject*) { ++ends; };
    player.SetMusicFile(tone_);
    player.Play();
    const auto first = player.Channel();
    // Let the first channel end in the engine without handling its notice yet.
    for (int i = 0; i < 1000 && player.Engine().ChannelIsActive(first); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(player.Engine().ChannelIsActive(first));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The new file replaces the channel while the old notice is still undelivered.
    player.SetMusicFile(long_);
    player.Play();
    // qWait runs the event loop; the old channel's end must neither fire OnPlayEnd nor change the
    // mode of the new channel.
    QTest::qWait(100); // the first channel's notice is delivered here, and dropped
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player.MusicPlayMode(), pmPlay);
    EXPECT_NE(player.Channel(), 0u);
    player.Stop();
}

TEST_F(PlayerState, PauseResumeAndProgressEvents) {
    // The speed is read when the player is built, so it is restored to 40 right after construction
    // for later tests.
    qputenv("SORABI_AUDIO_NULL_SPEED", "8"); // long enough for a few 300 ms ticks
    TMyMPlayer player;
    qputenv("SORABI_AUDIO_NULL_SPEED", "40");
    int pauses = 0, resumes = 0, ticks = 0;
    qint64 lastPos = -1;
    player.OnPlayPause = [&](QObject*) { ++pauses; };
    player.OnPlayResume = [&](QObject*) { ++resumes; };
    player.SetMusicFile(long_);
    player.Play();
    EXPECT_EQ(resumes, 0); // no progress handler: no resume event either
    player.OnPlayNewData = [&](QObject*, qint64 pos, double secs) {
        ++ticks;
        lastPos = pos;
        // pos is a byte count: 8000 samples/s × 2 bytes × 1 channel is 16000 bytes per second, so
        // pos 32000 must report 2.0 s.
        EXPECT_NEAR(secs, double(pos) / 16000.0, 1e-9); // 8 kHz mono, 16-bit
    };
    player.Pause(true);
    EXPECT_EQ(player.MusicPlayMode(), pmPause);
    EXPECT_EQ(pauses, 1);
    // While paused, the position must not move over 400 ms and no progress ticks may arrive.
    const float at = player.MusicPosition();
    QTest::qWait(400);
    EXPECT_EQ(player.MusicPosition(), at);
    EXPECT_EQ(ticks, 0);
    // Resuming reports pmResume rather than pmPlay, fires one resume event, and progress ticks
    // start again.
    player.Pause(false);
    EXPECT_EQ(player.MusicPlayMode(), pmResume);
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }));
    EXPECT_GT(lastPos, 0);
    player.Stop();
}

TEST_F(PlayerState, PositionReadsMillisecondsAndSeeksWholeSeconds) {
    TMyMPlayer player;
    EXPECT_EQ(player.MusicPosition(), 0.0f); // no channel
    player.SetMusicFile(long_);
    EXPECT_EQ(player.MusicPosition(), 0.0f); // open, not started
    // The setter takes seconds and keeps whole seconds, while the getter returns milliseconds:
    // 12.9 becomes 12000.
    player.SetMusicPosition(12.9f);
    EXPECT_EQ(player.MusicPosition(), 12000.0f);
    // Still there once the decoder has taken the seek, though nothing plays yet.
    QTest::qWait(300);
    EXPECT_EQ(player.MusicPosition(), 12000.0f);
    // ChangePos moves relative to the current position: 12 s + 3 s reads 15000.
    player.ChangePos(3);
    EXPECT_EQ(player.MusicPosition(), 15000.0f);
    player.SetMusicPosition(60); // beyond the end: refused
    EXPECT_EQ(player.MusicPosition(), 15000.0f);
    player.Play();
    EXPECT_TRUE(WaitUntil([&] { return player.MusicPosition() > 15000.0f; }));
    player.Stop();
}

// Gains clamp to ±9 (12.5 becomes 9 and -20 becomes -9). SetEQOne returns false when no equalizer
// is attached, yet the clamped gain is stored. Band 10 is rejected.
TEST_F(PlayerState, EqualizerGainsClampAndAttach) {
    TMyMPlayer player;
    EXPECT_FALSE(player.SetEQOne(3, 12.5f));
    EXPECT_EQ(player.EQParam(3).fGain, 9.0f);
    EXPECT_FALSE(player.SetEQOne(3, -20.0f));
    EXPECT_EQ(player.EQParam(3).fGain, -9.0f);
    EXPECT_FALSE(player.SetEQOne(10, 1.0f));
    player.SetMusicSoundEffet({seEqualizer});
    // Three rounds check that each newly opened channel gets the equalizer attached again, with
    // band 0 at 80 Hz and bandwidth 4.
    for (int i = 0; i < 3; ++i) {
        player.SetMusicFile(tone_);
        player.Play();
        EXPECT_TRUE(player.SetEQOne(0, 4.0f));
        EXPECT_EQ(player.EQParam(0).fCenter, 80.0f);
        EXPECT_EQ(player.EQParam(0).fBandwidth, 4.0f);
    }
    player.SetMusicSoundEffet({});
    EXPECT_FALSE(player.SetEQOne(0, 2.0f)); // detached: the gain is kept for later
    EXPECT_EQ(player.EQParam(0).fGain, 2.0f);
    player.Stop();
}

TEST_F(PlayerState, VolumesReadWhatWasSet) {
    TMyMPlayer player;
    player.SetMusicVolume(1.3f);
    EXPECT_EQ(player.MusicVolume(), 1.3f);
    player.SetMusicMasterVolume(0.25f);
    // Master volume is compared only to float tolerance, while music volume and pan must read back
    // exactly; 1.3 shows that music volume is accepted above 1.
    EXPECT_FLOAT_EQ(player.MusicMasterVolume(), 0.25f);
    player.SetMusicPanPos(-0.5f);
    EXPECT_EQ(player.MusicPanPos(), -0.5f);
}

// An empty list writes an empty file with no byte order mark. Otherwise the file gets a UTF-8 BOM,
// and every entry, the last included, ends with CRLF.
TEST_F(PlayerState, SavePlayListWritesUtf8LinesAtomically) {
    TMyMPlayer player;
    const QString target = dir_->filePath(QStringLiteral("list.srl"));
    ASSERT_TRUE(player.SavePlayList(target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray());
    f.close();
    player.AddMusicPlayList(QStringLiteral("/음악/노래.mp3"), -1);
    player.AddMusicPlayList(QStringLiteral("http://radio.example/live"), -1);
    ASSERT_TRUE(player.SavePlayList(target));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("/음악/노래.mp3").toUtf8() +
                               "\r\nhttp://radio.example/live\r\n");
    // Hidden files are listed too, so any leftover temporary sibling of list.srl would show up
    // here.
    const QStringList left =
        QDir(dir_->path()).entryList({QStringLiteral("list.srl*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{QStringLiteral("list.srl")});
    EXPECT_FALSE(player.SavePlayList(dir_->filePath(QStringLiteral("no/such/dir/list.srl"))));
}

TEST(PlayerWithoutOutput, RunsSilentlyAndStillMeasures) {
    // The unknown output name is in effect only while the player is constructed.
    const QByteArray saved = qgetenv("SORABI_AUDIO_OUTPUT");
    qputenv("SORABI_AUDIO_OUTPUT", "nothing-here");
    TMyMPlayer player;
    qputenv("SORABI_AUDIO_OUTPUT", saved);
    // With no output, the player reports not ready and a master volume of 0, refuses to play, and
    // fires no stop event, yet GetSongLength still measures the default tone at about 2 s.
    EXPECT_FALSE(player.BassReady());
    EXPECT_EQ(player.MusicMasterVolume(), 0.0f);
    QTemporaryDir dir;
    const QString tone = MakeTone(dir.path(), QStringLiteral("t.mp3"), {"-c:a", "libmp3lame"});
    player.AddMusicPlayList(tone, -1);
    EXPECT_FALSE(player.PlayMusicPlayList(0));
    int stops = 0;
    player.OnPlayStop = [&](QObject*) { ++stops; };
    player.Stop();
    EXPECT_EQ(stops, 0);
    EXPECT_NEAR(player.GetSongLength(tone), 2.0, 0.06);
}

} // namespace
