// The playback controller against the real player (null output, faster than real time) and
// files tagged by ffmpeg and mid3v2: titles, lengths, the start state, and what plays after
// the end of a track for every repeat type and play order.
#include "app/PlaybackController.h"

#include "app/EnvSettings.h"
#include "app/SettingsStore.h"
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/tags/TagFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// Builds the tag arguments for MakeTaggedMp3: the ID3v2 version first, then one "-metadata
// key=value" pair per tag, in list order. For example, Meta({{"title", "Song"}}) gives
// {"-id3v2_version", "3", "-metadata", "title=Song"}. Version "3" is the default; the e.mp3 case
// asks for "4".
QStringList Meta(std::initializer_list<std::pair<const char*, QString>> tags,
                 const QString& version = QStringLiteral("3")) {
    QStringList args{QStringLiteral("-id3v2_version"), version};
    for (const auto& [key, value] : tags)
        args << QStringLiteral("-metadata") << QLatin1String(key) + QLatin1Char('=') + value;
    return args;
}

// Shares three tagged tracks across the whole suite, while each test gets its own settings store,
// environment, player and add-request counter.
class Playback : public ::testing::Test {
protected:
    // Runs once, before any test makes its player. PositionFollowsTheProgressReports lowers the
    // speed to 8 for itself and puts 40 back at its end.
    static void SetUpTestSuite() {
        qputenv("SORABI_AUDIO_NULL_SPEED", "40");
        // The suite owns this raw directory until TearDownTestSuite, so the paths in tracks_ stay
        // valid for every test.
        dir_ = new QTemporaryDir;
        // Track i is titled "Track i". The end-of-track and Next/Prev tests compare ScrollText
        // against exactly that text.
        for (int i = 0; i < 3; ++i)
            tracks_ << MakeTaggedMp3(Dir(), QStringLiteral("t%1.mp3").arg(i),
                                     Meta({{"title", QStringLiteral("Track %1").arg(i)}}));
    }
    static void TearDownTestSuite() { delete dir_; }
    static QString Dir() { return dir_->path(); }

    // The initialisers follow declaration order: dirSettings is built before store opens s.db
    // inside it, and env reads and writes through store.
    Playback() : store(dirSettings.filePath(QStringLiteral("s.db"))), env(store) {}

    // Appends t0, t1 and t2 in that order and installs three hooks. The first maps a playlist row
    // to its number (row 1 gives 11). The second counts add requests. The third supplies the text
    // that shows as the tray hint once playback stops.
    void AddTracks(TPlaybackController& controller) {
        for (const QString& t : tracks_)
            player.AddMusicPlayList(t, -1);
        controller.SetHooks({[](int row) { return 10 + row; }, [this] { ++addRequests; },
                             [] { return QStringLiteral("Sorabi"); }});
    }

    // Static inline members need no out-of-class definition. They hold the suite-wide directory
    // and the three track paths.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline QStringList tracks_;
    // A fresh directory per test means each test starts with an empty s.db, so settings stored by
    // one test never reach another.
    QTemporaryDir dirSettings;
    TSettingsStore store;
    TEnvSettings env;
    TMyMPlayer player;
    // Counts calls to the second hook. PlayIndexOnEmptyListAndUnopenableEntries expects exactly
    // one, from the PlayIndex call on the empty list.
    int addRequests = 0;
};

} // namespace

// Each case is checked twice: once through GetMusicTitle's return value and text, and once through
// the ScrollText after actually playing the file.
TEST_F(Playback, TitleFormatsAndTidyingMatchTheStartTitle) {
    struct Case {
        const char* name;
        QStringList tags;
        TTitleRecord format;
        QString expected;
        // The expected result of GetMusicTitle. It is false only for c.mp3, which is written with
        // ID3v2 version 0, so it carries no tag and its title falls back to the file name.
        bool loaded;
    } cases[] = {
        {"a.mp3", Meta({{"title", QStringLiteral("Song")}}), trNo1, QStringLiteral("Song"), true},
        {"b.mp3", Meta({{"comment", QStringLiteral("x")}}), trNo1, QStringLiteral("b.mp3"), true},
        {"c.mp3",
         {QStringLiteral("-id3v2_version"), QStringLiteral("0")},
         trNo1,
         QStringLiteral("c.mp3"),
         false},
        {"a.mp3", Meta({{"track", QStringLiteral("3")}}), trNo4, QStringLiteral("a.mp3-3"), true},
        {"d.mp3", Meta({{"title", QStringLiteral("노래")}, {"artist", QStringLiteral("가수")}}),
         trNo2, QStringLiteral("가수-노래"), true},
        {"e.mp3",
         Meta({{"title", QStringLiteral("노래 ①")}, {"artist", QStringLiteral("가수")}},
              QStringLiteral("4")),
         trNo1, QStringLiteral("노래 ①-가수"), true},
        {"f.mp3", Meta({{"title", QStringLiteral("T")}, {"artist", QStringLiteral("A")}}), trNo3,
         QStringLiteral("T--A"), true},
        {"g.mp3", Meta({{"artist", QStringLiteral("Solo")}}), trNo1, QStringLiteral("Solo"), true},
        {"h.mp3", Meta({{"artist", QStringLiteral("A")}}), trNo3, QStringLiteral("-A"), true},
        {"i.mp3", Meta({{"artist", QStringLiteral("A")}}), trNo5, QStringLiteral("i.mp3"), true},
        {"j.mp3", Meta({{"title", QStringLiteral("  Spaced  ")}}), trNo1, QStringLiteral("Spaced"),
         true},
        {"k.mp3", Meta({{"title", QStringLiteral("T")}}), trNo4, QStringLiteral("k.mp3"), true},
    };
    TPlaybackController controller(player, env);
    for (const Case& c : cases) {
        // a.mp3 appears in two cases, so the trace adds the format number to tell their failures
        // apart.
        SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(int(c.format)));
        // Each case gets its own subdirectory, so the two a.mp3 files never collide. Each
        // subdirectory is removed when its iteration ends.
        QTemporaryDir own(Dir() + QStringLiteral("/case-XXXXXX"));
        const QString path = MakeTaggedMp3(own.path(), QLatin1String(c.name), c.tags);
        ASSERT_FALSE(path.isEmpty());
        // Set before both GetMusicTitle and PlayIndex, so the start title is built with the same
        // format as the direct call.
        env.SetTitleRecord(c.format);
        QString title;
        EXPECT_EQ(controller.GetMusicTitle(path, title), c.loaded);
        EXPECT_EQ(title, c.expected);

        // Leaves exactly one entry, so PlayIndex(0) plays this case's file.
        player.ClearMusicPlayList();
        player.AddMusicPlayList(path, -1);
        controller.PlayIndex(0);
        ASSERT_EQ(player.MusicPlayMode(), pmPlay);
        EXPECT_EQ(controller.ScrollText(), c.expected);
        // Stops before the next iteration clears the list under the player.
        controller.Stop();
    }
    QString title;
    // A URL gives true, and the URL itself becomes the title.
    EXPECT_TRUE(controller.GetMusicTitle(QStringLiteral("http://radio.example/live"), title));
    EXPECT_EQ(title, QStringLiteral("http://radio.example/live"));
}

TEST_F(Playback, LengthsFromHeadersCdTrackFilesAndDecoding) {
    TPlaybackController controller(player, env);
    // The header-based length must agree with ffprobe to within 0.1 s.
    EXPECT_NEAR(controller.GetMusicLength(tracks_[0]), FfprobeDuration(tracks_[0]), 0.1);
    // A 1.5 s PCM WAV must be measured to within 0.01 s.
    const QString wav = MakeTone(Dir(), QStringLiteral("w.wav"),
                                 {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}, 440, 1.5);
    EXPECT_NEAR(controller.GetMusicLength(wav), 1.5, 0.01);

    // An audio-CD track file: RIFF "CDDA", minutes at byte 42 and seconds at byte 41.
    QByteArray cda(44, '\0');
    // Builds a 44-byte zero-filled header with "RIFF" at offset 0 and "CDDAfmt " at offset 8.
    cda.replace(0, 4, "RIFF");
    cda.replace(8, 8, "CDDAfmt ");
    // Worked example: 3 minutes at byte 42 and 25 seconds at byte 41 give 3 × 60 + 25 = 205 s.
    cda[41] = 25;
    cda[42] = 3;
    const QString track = Dir() + QStringLiteral("/Track01.CDA");
    QFile f(track);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cda);
    f.close();
    EXPECT_EQ(controller.GetMusicLength(track), 205.0f);
    // A header of 0:00 (or a cut file) is measured by the player; nothing opens it here.
    cda[41] = 0;
    cda[42] = 0;
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Reopening with WriteOnly truncates the file, so it now holds only the first 30 bytes and
    // ends before bytes 41 and 42.
    f.write(cda.left(30));
    f.close();
    EXPECT_EQ(controller.GetMusicLength(track), 0.0f);

    // A missing file, a URL and a directory each give a length of 0.
    EXPECT_EQ(controller.GetMusicLength(Dir() + QStringLiteral("/missing.mp3")), 0.0f);
    EXPECT_EQ(controller.GetMusicLength(QStringLiteral("http://radio.example/live")), 0.0f);
    EXPECT_EQ(controller.GetMusicLength(Dir()), 0.0f);
}

TEST_F(Playback, StartStateCoverLyricsTimersAndStop) {
    const QString cover =
        MakePicture(Dir(), QStringLiteral("c.jpg"), QStringLiteral("red"), 30, 20);
    const QString withCover = MakeTaggedMp3(Dir(), QStringLiteral("covered.mp3"),
                                            Meta({{"title", QStringLiteral("Covered")}}), {cover});
    ASSERT_FALSE(withCover.isEmpty());
    // Adds a lyrics frame with an empty description, the text "첫 줄" and the language kor.
    // lyricsChanged must later carry exactly that text.
    ASSERT_TRUE(Mid3v2(withCover, {QStringLiteral("--USLT=:첫 줄:kor")}));

    TPlaybackController controller(player, env);
    player.AddMusicPlayList(withCover, -1);
    player.AddMusicPlayList(tracks_[0], -1);
    // There is no row-number hook, so SelectedIndex falls back to the player's position counted
    // from 1.
    controller.SetHooks({nullptr, nullptr, [] { return QStringLiteral("Sorabi"); }});
    env.SetPlayOnTop(true);
    QSignalSpy pictures(&controller, &TPlaybackController::playPictureChanged);
    QSignalSpy lyrics(&controller, &TPlaybackController::lyricsChanged);
    QSignalSpy times(&controller, &TPlaybackController::timeLabelsChanged);
    QSignalSpy onTop(&controller, &TPlaybackController::stayOnTopRequested);
    QSignalSpy info(&controller, &TPlaybackController::streamInfoChanged);
    QSignalSpy hints(&controller, &TPlaybackController::trayHintChanged);

    // An index below the range starts entry 0.
    controller.PlayIndex(-5);
    ASSERT_EQ(player.MusicPlayIndex(), 0);
    EXPECT_EQ(controller.SelectedIndex(), 1); // no playlist rows yet: the 1-based position
    EXPECT_TRUE(controller.HaveImage());
    EXPECT_EQ(controller.PlayImage().size(), QSize(30, 20));
    EXPECT_EQ(controller.ScrollText(), QStringLiteral("Covered"));
    EXPECT_NEAR(controller.MusicLength(), 1.0, 0.1);
    EXPECT_EQ(controller.NowMusicPos(), 0.0);
    EXPECT_EQ(pictures.last().at(0).value<TPlayPicture>(), ppCover);
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(lyrics.at(0).at(0).toString(), QStringLiteral("첫 줄"));
    // The first argument is the length and the second is the current position, both as mm:ss.
    EXPECT_EQ(times.last().at(0).toString(), QStringLiteral("00:01"));
    EXPECT_EQ(times.last().at(1).toString(), QStringLiteral("00:00"));
    EXPECT_EQ(onTop.last().at(0).toBool(), true);
    const auto shown = info.last().at(0).value<TStreamInfo>();
    EXPECT_EQ(shown.action, TStreamInfo::siShow);
    EXPECT_EQ(shown.bps, QStringLiteral("64")); // ffmpeg makes a mono tone at 64 kbit/s
    EXPECT_EQ(shown.khz, QStringLiteral("44"));
    EXPECT_EQ(shown.ext, QStringLiteral("MP3"));
    EXPECT_EQ(shown.mode, QStringLiteral("STEREO"));
    EXPECT_EQ(hints.last().at(0).toString(), QStringLiteral("Covered"));
    EXPECT_TRUE(controller.DisplayRunning());

    // The next track has no picture: the note animation's place.
    controller.Next();
    EXPECT_FALSE(controller.HaveImage());
    EXPECT_EQ(pictures.last().at(0).value<TPlayPicture>(), ppNotes);
    EXPECT_TRUE(controller.PictureAnimationRunning());

    // Reported before the spy exists, so the spy records only the three states that follow:
    // paused, normal on resume, and none on Stop.
    controller.ReportTaskbarProgress(1, 2);
    QSignalSpy taskbar(&controller, &TPlaybackController::taskbarProgressStateChanged);
    controller.Pause(true);
    EXPECT_EQ(player.MusicPlayMode(), pmPause);
    EXPECT_FALSE(controller.DisplayRunning());
    EXPECT_FALSE(controller.PictureAnimationRunning());
    EXPECT_EQ(onTop.last().at(0).toBool(), false);
    // Resuming leaves the player in pmResume, not pmPlay, and restarts the display.
    controller.Pause(false);
    EXPECT_EQ(player.MusicPlayMode(), pmResume);
    EXPECT_TRUE(controller.DisplayRunning());
    controller.Stop();
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
    EXPECT_EQ(player.MusicPlayIndex(), -1);
    // ScrollText returns to "소라비", while the hook's "Sorabi" appears as the tray hint.
    EXPECT_EQ(controller.ScrollText(), QStringLiteral("소라비"));
    EXPECT_EQ(pictures.last().at(0).value<TPlayPicture>(), ppHidden);
    EXPECT_EQ(info.last().at(0).value<TStreamInfo>().action, TStreamInfo::siClear);
    EXPECT_EQ(hints.last().at(0).toString(), QStringLiteral("Sorabi"));
    EXPECT_EQ(onTop.last().at(0).toBool(), false);
    ASSERT_EQ(taskbar.size(), 3);
    EXPECT_EQ(taskbar.at(0).at(0).value<TTaskbarProgressState>(), tpsPaused);
    EXPECT_EQ(taskbar.at(1).at(0).value<TTaskbarProgressState>(), tpsNormal);
    EXPECT_EQ(taskbar.at(2).at(0).value<TTaskbarProgressState>(), tpsNone);
}

TEST_F(Playback, PlayIndexOnEmptyListAndUnopenableEntries) {
    TPlaybackController controller(player, env);
    controller.SetHooks({[](int row) { return 10 + row; }, [this] { ++addRequests; }, nullptr});
    // On an empty list, PlayIndex only asks for files to be added and leaves the player in
    // standby.
    controller.PlayIndex(0);
    EXPECT_EQ(addRequests, 1);
    EXPECT_EQ(player.MusicPlayMode(), pmStandby);

    player.AddMusicPlayList(tracks_[0], -1);
    // gone.mp3 does not exist. Playing it stops the player and sends one black picture and one
    // button update, with no further add request.
    player.AddMusicPlayList(Dir() + QStringLiteral("/gone.mp3"), -1);
    QSignalSpy pictures(&controller, &TPlaybackController::playPictureChanged);
    QSignalSpy buttons(&controller, &TPlaybackController::playButtonsChanged);
    controller.PlayIndex(1);
    EXPECT_EQ(addRequests, 1);
    EXPECT_EQ(player.MusicPlayMode(), pmStop);
    // Row 1 through the hook gives 10 + 1 = 11.
    EXPECT_EQ(controller.SelectedIndex(), 11);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.at(0).at(0).value<TPlayPicture>(), ppBlack);
    EXPECT_EQ(buttons.size(), 1);
    // An out-of-range index lands on entry 0, which the hook numbers 10.
    controller.PlayIndex(-5);
    EXPECT_EQ(player.MusicPlayIndex(), 0);
    EXPECT_EQ(controller.SelectedIndex(), 10);
    controller.Stop();
}

TEST_F(Playback, EndOfTrackFollowsRepeatTypeAndPlayOrder) {
    struct Case {
        TMusicRepeatType repeat;
        TMusicPlayType order;
        int from;
        // Besides entry numbers, -2 means random: any entry except from.
        int expected; // entry started after the end; -1: nothing more plays
    } cases[] = {
        {mrAll, mpOrder, 0, 1},      {mrAll, mpOrder, 2, 0},   {mrAll, mpBackOrder, 0, 2},
        {mrAll, mpBackOrder, 2, 1},  {mrAll, mpRandom, 1, -2}, {mrOne, mpOrder, 1, 1},
        {mrOne, mpBackOrder, 2, 2},  {mrOne, mpRandom, 0, 0},  {mrEnd, mpOrder, 2, -1},
        {mrEnd, mpBackOrder, 0, -1}, {mrEnd, mpRandom, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat " << int(c.repeat) << " order " << int(c.order)
                                        << " from " << c.from);
        // Each case starts with a freshly filled list and a new controller. The connection's
        // context is the controller, so it disappears with the controller at the end of the
        // iteration.
        player.ClearMusicPlayList();
        TPlaybackController controller(player, env);
        AddTracks(controller);
        player.SetMusicRepeatType(c.repeat);
        player.SetMusicPlayType(c.order);
        QList<int> started;
        QObject::connect(&controller, &TPlaybackController::playStarted, &controller,
                         [&] { started << player.MusicPlayIndex(); });
        QSignalSpy ended(&controller, &TPlaybackController::playEnded);
        QSignalSpy lyricsCleared(&controller, &TPlaybackController::lyricsCleared);
        // playStarted is emitted inside PlayIndex, so started already holds from when PlayIndex
        // returns.
        controller.PlayIndex(c.from);
        ASSERT_EQ(started, QList<int>{c.from});
        // Waits for the roughly one-second track to end at the raised speed.
        ASSERT_TRUE(WaitUntil([&] { return !ended.isEmpty(); }));
        // With mrEnd nothing starts after the end. The index becomes -1, the mode pmEnd and the
        // text the idle name.
        if (c.expected == -1) {
            EXPECT_EQ(started.size(), 1);
            EXPECT_EQ(player.MusicPlayIndex(), -1);
            EXPECT_EQ(player.MusicPlayMode(), pmEnd);
            EXPECT_EQ(controller.ScrollText(), QStringLiteral("소라비"));
            EXPECT_GE(lyricsCleared.size(), 2);
        } else {
            ASSERT_EQ(started.size(), 2);
            if (c.expected == -2)
                EXPECT_NE(started[1], c.from);
            else
                EXPECT_EQ(started[1], c.expected);
            // The second start shows that track's own title; with random order, whichever entry
            // was picked.
            EXPECT_EQ(controller.ScrollText(), QStringLiteral("Track %1").arg(started[1]));
            EXPECT_EQ(player.MusicPlayMode(), pmPlay);
        }
        controller.Stop();
    }
}

TEST_F(Playback, NextPrevOrdersSeeksAndSettings) {
    TPlaybackController controller(player, env);
    QSignalSpy scroll(&controller, &TPlaybackController::autoScrollRequested);
    QSignalSpy pictures(&controller, &TPlaybackController::playPictureChanged);
    // On an empty list Next ends as a stop: the auto-scroll direction is still sent and the
    // picture is hidden.
    controller.Next(); // empty list: a stop
    EXPECT_EQ(scroll.last().at(0).toString(), QStringLiteral("next"));
    EXPECT_EQ(pictures.last().at(0).value<TPlayPicture>(), ppHidden);
    AddTracks(controller);
    // Under mpOrder, Next from 2 wraps to 0, Prev from 0 wraps to 2, and Next with no entry
    // selected (-1) starts 0. mpBackOrder reverses the direction of both.
    const struct {
        TMusicPlayType order;
        bool next;
        int from, expected;
    } moves[] = {{mpOrder, true, 2, 0},
                 {mpOrder, false, 0, 2},
                 {mpOrder, true, -1, 0},
                 {mpBackOrder, true, 0, 2},
                 {mpBackOrder, false, 2, 0}};
    for (const auto& m : moves) {
        player.SetMusicPlayType(m.order);
        player.SetMusicPlayIndex(m.from);
        m.next ? controller.Next() : controller.Prev();
        EXPECT_EQ(player.MusicPlayIndex(), m.expected);
        EXPECT_EQ(controller.ScrollText(), QStringLiteral("Track %1").arg(m.expected));
    }
    // The last move in the table was a Prev.
    EXPECT_EQ(scroll.last().at(0).toString(), QStringLiteral("prev"));

    // Seeking on the progress bar: length x offset / width, never past the end.
    controller.SetProgressBarWidth(200);
    // Sets the length directly, with no sender and no file opened.
    controller.MyMPlayer1PlayStart(nullptr, 100); // a track 100 s long
    EXPECT_TRUE(controller.Positon(50));
    EXPECT_DOUBLE_EQ(controller.NowMusicPos(), 25.0);
    controller.Positon(500);
    EXPECT_DOUBLE_EQ(controller.NowMusicPos(), 100.0);
    controller.Stop();

    // Settings 0 to 4 map to steps of 1, 3, 5, 7, 9 and 10 to 50 seconds. The out-of-range values
    // 5 and -1 both give 1 and 0.
    const int small[] = {1, 3, 5, 7, 9, 1, 1}, big[] = {10, 20, 30, 40, 50, 0, 0};
    const int values[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(MusicTitle::PosChangeSeconds(values[i]), small[i]);
        EXPECT_EQ(MusicTitle::BigPosChangeSeconds(values[i]), big[i]);
    }
    // Minutes are not folded into hours, so 3725.4 s reads 62:05. Fractions round, so 59.5 s reads
    // 01:00.
    EXPECT_EQ(MusicTitle::MinSecText(3725.4), QStringLiteral("62:05"));
    EXPECT_EQ(MusicTitle::MinSecText(59.5), QStringLiteral("01:00"));

    // The orders cycle and are stored.
    QSignalSpy types(&controller, &TPlaybackController::playTypeChanged);
    // The order cycles forward, back, random and forward again. Each step is stored in env and
    // emits playTypeChanged, three times in all.
    player.SetMusicPlayType(mpOrder);
    for (TMusicPlayType expected : {mpBackOrder, mpRandom, mpOrder}) {
        controller.ChangePlayType();
        EXPECT_EQ(player.MusicPlayType(), expected);
        EXPECT_EQ(env.MusicPlayType(), int(expected));
    }
    EXPECT_EQ(types.size(), 3);
    player.SetMusicRepeatType(mrAll);
    for (TMusicRepeatType expected : {mrOne, mrEnd, mrAll}) {
        controller.ChangeRepeatType();
        EXPECT_EQ(player.MusicRepeatType(), expected);
        EXPECT_EQ(env.MusicRepeatType(), int(expected));
    }
    // A new TEnvSettings over the same store reads back mrAll, which shows ChangeRepeatType wrote
    // the value through to the store.
    TEnvSettings reread(store);
    reread.ReadEnvValue({});
    EXPECT_EQ(reread.MusicRepeatType(), int(mrAll));

    // Volume on the control windows.
    QSignalSpy sync(&controller, &TPlaybackController::volumeSyncRequested);
    player.SetMusicVolume(0.456f);
    env.SetSoundOff(false);
    controller.SetVolSync();
    // A volume of 0.456 reaches the windows as the whole percent 46.
    EXPECT_EQ(sync.last().at(1).toInt(), 46);
    env.SetSoundOff(true);
    // With the sound off, the first argument is true and the level sent is 0, whatever the
    // player's volume is.
    controller.SetVolSync();
    EXPECT_TRUE(sync.last().at(0).toBool());
    EXPECT_EQ(sync.last().at(1).toInt(), 0);
    const TVolLayout layout = VolLayout(46, 50, 200, 80, 9);
    EXPECT_EQ(layout.miniFillWidth, 23);
    EXPECT_EQ(layout.fillWidth, 32);
    EXPECT_EQ(layout.thumbLeft, 232);
}

TEST_F(Playback, PositionFollowsTheProgressReports) {
    // The lower speed makes the 20 s tone last long enough for several position reports.
    qputenv("SORABI_AUDIO_NULL_SPEED", "8");
    const QString longer =
        MakeTone(Dir(), QStringLiteral("long.mp3"),
                 {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}, 440, 20);
    TPlaybackController controller(player, env);
    player.AddMusicPlayList(longer, -1);
    QSignalSpy positions(&controller, &TPlaybackController::positionChanged);
    controller.PlayIndex(0);
    ASSERT_TRUE(WaitUntil([&] { return positions.size() >= 2; }));
    EXPECT_GT(controller.NowMusicPos(), 0.0);
    // NowMusicPos holds exactly the last value that positionChanged carried.
    EXPECT_DOUBLE_EQ(controller.NowMusicPos(), positions.last().at(0).toDouble());
    controller.Stop();
    qputenv("SORABI_AUDIO_NULL_SPEED", "40");
}

// While the display tick runs, the note animation's steps come with it (one wake-up for both)
// at the same pace, four steps for every five 40 ms ticks; alone, the note tick keeps its own
// 50 ms timer.
TEST_F(Playback, NoteStepsRideTheDisplayTickAndRunAloneWithoutIt) {
    TPlaybackController controller(player, env);
    QString order;
    QObject::connect(&controller, &TPlaybackController::pictureTick, [&] { order += 'P'; });
    QObject::connect(&controller, &TPlaybackController::displayTick, [&] { order += 'D'; });
    // The display tick starts first, so the note animation joins its ticks rather than running its
    // own timer.
    controller.StartDisplay();
    controller.StartPictureAnimation();
    // Waits for 25 display ticks, about one second at 40 ms each.
    ASSERT_TRUE(WaitUntil([&] { return order.count('D') >= 25; }));
    const QString shared = order;
    controller.StopDisplay();
    ASSERT_TRUE(controller.PictureAnimationRunning());
    order.clear();
    // After StopDisplay the animation keeps running alone, on its own timer.
    ASSERT_TRUE(WaitUntil([&] { return order.size() >= 3; }));
    controller.StopPictureAnimation();

    const qsizetype ticks = shared.count('D');
    // Worked example: 25 display ticks give 25 × 4 / 5 = 20 note steps.
    EXPECT_EQ(shared.count('P'), ticks * 4 / 5) << shared.toStdString();
    // Each step is taken in a display tick, just before it paints.
    EXPECT_FALSE(shared.contains(QStringLiteral("PP"))) << shared.toStdString();
    EXPECT_FALSE(shared.endsWith('P')) << shared.toStdString();
    EXPECT_FALSE(order.contains('D')) << order.toStdString(); // alone: steps, no display
}
