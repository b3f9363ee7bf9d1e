// The player's commands as the data module carries them out, against the real player on the
// null output, the real settings and playlist; and once end to end: playerctl on a private
// session bus (the test runs under dbus-run-session) driving the real data module.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "services/MprisService.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using sorabi::test::WaitUntil;
using Repeat = TPlayerCommands::Repeat;
using Order = TPlayerCommands::Order;
using Status = TPlayerCommands::Status;
using OpenMode = TPlayerCommands::OpenMode;

namespace {

// A tagged 30-second MP3 tone in `dir`; empty when ffmpeg failed.
QString Tone(const QString& dir, const QString& name, const QString& title) {
    // Tests the player commands as the data module carries them out, using two tagged MP3 fixtures
    // made once for the whole suite. Each test builds a fresh TSRDM on its own settings folder.
    // SetUp stops playback and empties the list, since state saved by an earlier test may load and
    // start playing. Tests call TPlayerCommands and then check the data module's getters, the
    // stored settings and the signals counted by QSignalSpy. Playing and At poll with WaitUntil
    // because playback and seeking settle asynchronously. The last test drives the same module
    // over MPRIS with playerctl.
    const QString path = dir + QLatin1Char('/') + name;
    // The lavfi sine source makes 30 s of audio, encoded as MP3 with ID3v2.3 tags. The title,
    // artist and album are read back in TransportStatusAndTrackFollowThePlayer.
    const int rc = sorabi::test::runProgram(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=30"), QStringLiteral("-c:a"),
         QStringLiteral("libmp3lame"), QStringLiteral("-id3v2_version"), QStringLiteral("3"),
         QStringLiteral("-metadata"), QStringLiteral("title=") + title, QStringLiteral("-metadata"),
         QStringLiteral("artist=가수"), QStringLiteral("-metadata"), QStringLiteral("album=앨범"),
         path});
    // An empty path marks a failed run. SetUp turns it into a failure of each test, not of the
    // suite setup.
    return rc == 0 ? path : QString();
}

class DataModuleCommands : public ::testing::Test {
protected:
    // The fixtures are made once for all tests. The folder is allocated on the heap so it outlives
    // each test until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        files = {Tone(music->path(), QStringLiteral("one.mp3"), QStringLiteral("First Song")),
                 Tone(music->path(), QStringLiteral("two.mp3"), QStringLiteral("Second Song"))};
    }
    static void TearDownTestSuite() { delete music; }

    void SetUp() override {
        // ASSERT in SetUp stops the current test before the data module is built.
        for (const QString& f : files)
            ASSERT_FALSE(f.isEmpty()) << "ffmpeg could not make the fixtures";
        dm = std::make_unique<TSRDM>(sorabi::test::dataModuleOptions(settingsDir.path()));
        dm->DataModuleCreate();
        dm->FormInit();
        // What an earlier test saved at its end was loaded and may play.
        dm->Stop();
        dm->ClearMusicFileFromList(true);
    }
    void TearDown() override {
        // Playback is stopped before the data module is destroyed.
        dm->Stop();
        dm.reset();
    }

    bool Playing(const QString& file) {
        // Both the status and the current track's path must match, so a different file playing
        // does not count.
        return WaitUntil([&] {
            return commands().PlaybackStatus() == Status::Playing &&
                   commands().CurrentTrack().path == file;
        });
    }
    bool At(double seconds) {
        // Within 1 s of the target, waiting up to 10 s for the position to settle.
        return WaitUntil([&] { return std::abs(commands().Position() - seconds) < 1.0; }, 10000);
    }
    TPlayerCommands& commands() { return dm->Commands(); }

    // Static inline members shared by every test in the suite.
    static inline QTemporaryDir* music = nullptr;
    static inline QStringList files;
    QTemporaryDir settingsDir;
    std::unique_ptr<TSRDM> dm;
};

} // namespace

TEST_F(DataModuleCommands, RepeatAndPlayTypesAreSetWithOneWriteAndOneSignal) {
    TPlaybackController& playback = dm->Playback();
    QSignalSpy buttons(&playback, &TPlaybackController::repeatTypeChanged);
    QSignalSpy writes(&dm->Env(), &TEnvSettings::musicRepeatTypeChanged);
    QSignalSpy told(&commands(), &TPlayerCommands::settingsChanged);
    const struct {
        Repeat type;
        TMusicRepeatType player;
    } repeats[] = {{Repeat::Off, mrEnd}, {Repeat::One, mrOne}, {Repeat::All, mrAll}};
    for (const auto& r : repeats) {
        // Each spy gains exactly one signal per change. On the first pass before is 0, so each
        // count must become 1; on the third it must become 3.
        const qsizetype before = buttons.size();
        commands().SetRepeatType(r.type);
        EXPECT_EQ(buttons.size(), before + 1);
        EXPECT_EQ(writes.size(), before + 1);
        EXPECT_EQ(told.size(), before + 1);
        EXPECT_EQ(buttons.last()[0].value<TMusicRepeatType>(), r.player);
        EXPECT_EQ(dm->GetMusicRepeatType(), r.player);
        // The setting is stored under the User key as the player enum's integer value.
        EXPECT_EQ(dm->Store().ReadRegInteger(TRegRoot::HKEY_CURRENT_USER, RegKeys::User,
                                             QStringLiteral("MusicRepeatType")),
                  int(r.player));
        EXPECT_EQ(commands().RepeatType(), r.type);
    }
    // Setting the current value again must not write: writes stays at 3, one per change in the
    // loop.
    commands().SetRepeatType(Repeat::All); // already so
    EXPECT_EQ(writes.size(), 3);

    QSignalSpy order(&playback, &TPlaybackController::playTypeChanged);
    commands().SetPlayType(Order::Random);
    ASSERT_EQ(order.size(), 1);
    EXPECT_EQ(order[0][0].value<TMusicPlayType>(), mpRandom);
    EXPECT_EQ(dm->GetMusicPlayType(), mpRandom);
    EXPECT_EQ(commands().PlayType(), Order::Random);
    // The button still steps on from there: random, then the order.
    dm->ChangePlayType();
    EXPECT_EQ(commands().PlayType(), Order::Forward);
}

TEST_F(DataModuleCommands, TransportStatusAndTrackFollowThePlayer) {
    QSignalSpy status(&commands(), &TPlayerCommands::statusChanged);
    QSignalSpy track(&commands(), &TPlayerCommands::trackChanged);
    // PlayNow adds the file to the list and starts it, with one track signal and one status
    // signal.
    commands().Open(files[0], OpenMode::PlayNow);
    ASSERT_TRUE(Playing(files[0]));
    EXPECT_EQ(dm->GetMusicPlayListCount(), 1);
    EXPECT_EQ(track.size(), 1);
    EXPECT_EQ(status.size(), 1);
    const TPlayerCommands::Track now = commands().CurrentTrack();
    EXPECT_EQ(now.title, QStringLiteral("First Song"));
    EXPECT_EQ(now.artist, QStringLiteral("가수"));
    EXPECT_EQ(now.album, QStringLiteral("앨범"));
    EXPECT_FALSE(now.stream);
    // 30 s as made by the fixture, within 0.1 s.
    EXPECT_NEAR(commands().Length(), 30, 0.1);
    EXPECT_TRUE(commands().CanSeek());

    commands().Pause();
    // Pause takes effect before it returns, so no wait is needed.
    EXPECT_EQ(commands().PlaybackStatus(), Status::Paused);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmPause);
    EXPECT_EQ(status.size(), 2);
    commands().Pause(); // paused already: nothing
    EXPECT_EQ(status.size(), 2);
    commands().Play();
    EXPECT_EQ(commands().PlaybackStatus(), Status::Playing);
    commands().PlayOrPause();
    EXPECT_EQ(commands().PlaybackStatus(), Status::Paused);
    commands().Stop();
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStop);
    EXPECT_EQ(commands().PlaybackStatus(), Status::Stopped);
    EXPECT_TRUE(commands().CurrentTrack().path.isEmpty());
    EXPECT_EQ(commands().Position(), 0);
    // Five changes in all: playing, paused, playing, paused, stopped. The repeated Pause added
    // none.
    EXPECT_EQ(status.size(), 5);
    EXPECT_FALSE(commands().CanSeek());
}

TEST_F(DataModuleCommands, SeeksFromAnywhereAreToldAsJumps) {
    for (const QString& f : files)
        commands().Open(f, OpenMode::Enqueue);
    // Enqueue only adds to the list. Next from the stopped state then starts the first entry.
    EXPECT_EQ(commands().PlaybackStatus(), Status::Stopped);
    commands().Next();
    ASSERT_TRUE(Playing(files[0]));
    QSignalSpy jumps(&commands(), &TPlayerCommands::positionJumped);

    commands().SeekTo(12);
    EXPECT_TRUE(At(12));
    ASSERT_GE(jumps.size(), 1);
    EXPECT_NEAR(jumps.last()[0].toDouble(), 12, 1.0);
    commands().SeekBy(-5);
    // 12 - 5 = 7 s, reported as a jump too.
    EXPECT_TRUE(At(7));
    EXPECT_NEAR(jumps.last()[0].toDouble(), 7, 1.0);
    commands().SeekTo(31); // past the length: nothing
    // The track is 30 s long, so 31 s is refused and the position stays at 7 s.
    EXPECT_TRUE(At(7));

    // The window's progress bar.
    const qsizetype before = jumps.size();
    dm->Playback().SetProgressBarWidth(100);
    // With a bar 100 wide, point 80 is 80 / 100 of 30 s, which is 24 s.
    dm->Positon(80); // 80 % of 30 s
    EXPECT_TRUE(WaitUntil([&] { return jumps.size() > before; }));
    EXPECT_NEAR(jumps.last()[0].toDouble(), 24, 1.0);

    // Past the end goes on as if the track had ended.
    commands().SeekBy(60);
    EXPECT_TRUE(Playing(files[1]));
}

TEST_F(DataModuleCommands, MutingKeepsTheVolumeForUnmuting) {
    QSignalSpy told(&commands(), &TPlayerCommands::volumeChanged);
    QSignalSpy windows(&dm->Playback(), &TPlaybackController::volumeSyncRequested);
    commands().SetVolume(0.6);
    EXPECT_NEAR(dm->Env().Volume(), 0.6, 1e-6);
    EXPECT_NEAR(commands().Volume(), 0.6, 1e-6);
    EXPECT_EQ(told.size(), 1);

    // Muting shows a volume of 0 while keeping 0.6 for unmuting.
    commands().SetMuted(true);
    EXPECT_TRUE(dm->SoundOff());
    EXPECT_TRUE(commands().Muted());
    EXPECT_EQ(commands().Volume(), 0);
    EXPECT_EQ(dm->Env().Volume(), 0);
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_TRUE(windows.last()[0].toBool()); // the mute switches show "off"
    EXPECT_EQ(told.size(), 2);

    commands().SetMuted(false);
    EXPECT_FALSE(dm->SoundOff());
    EXPECT_NEAR(commands().Volume(), 0.6, 1e-6);
    // The second argument of the window sync is on a 0–100 scale: 0.6 becomes 60.
    EXPECT_EQ(windows.last()[1].toInt(), 60);
    EXPECT_EQ(told.size(), 3);

    // A volume ends muting.
    commands().SetMuted(true);
    // Setting a volume while muted also ends muting.
    commands().SetVolume(0.3);
    EXPECT_FALSE(commands().Muted());
    EXPECT_NEAR(dm->Volume(), 0.3, 1e-6);
    // Values above 1 are clamped to 1.0.
    commands().SetVolume(7);
    EXPECT_NEAR(dm->Env().Volume(), 1.0, 1e-6);
}

TEST_F(DataModuleCommands, OpenTakesFilesFoldersAndAddressesAndIgnoresTheRest) {
    commands().Open(files[0], OpenMode::Enqueue);
    EXPECT_EQ(dm->GetMusicPlayListCount(), 1);
    EXPECT_EQ(commands().PlaybackStatus(), Status::Stopped);
    // An address nothing answers at, refused at once when the list asks for its length.
    commands().Open(QStringLiteral("http://127.0.0.1:9/live"), OpenMode::Enqueue);
    // The stream address is listed without being played, taking the count from 1 to 2.
    EXPECT_EQ(dm->GetMusicPlayListCount(), 2);
    // What is neither (command words of a second start included) changes nothing.
    for (const QString& junk :
         {QString(), QStringLiteral("ftp://example.invalid/a.mp3"), QStringLiteral("/RunEvent"),
          QStringLiteral("/AddMusicList"), music->filePath(QStringLiteral("missing.mp3"))}) {
        // Empty text, an ftp address, the command words and a missing file each leave the list at
        // two entries.
        commands().Open(junk, OpenMode::PlayNow);
        EXPECT_EQ(dm->GetMusicPlayListCount(), 2) << junk.toStdString();
    }
    EXPECT_EQ(commands().PlaybackStatus(), Status::Stopped);

    // A folder takes the list's place and its first track plays.
    commands().Open(music->path(), OpenMode::PlayNow);
    // The folder holds exactly the two fixtures, so the list holds two again. Their order is not
    // fixed, so only membership is checked.
    EXPECT_EQ(dm->GetMusicPlayListCount(), 2);
    const QStringList rows{dm->PlayList().EntryAt(0), dm->PlayList().EntryAt(1)};
    EXPECT_TRUE(rows.contains(files[0]) && rows.contains(files[1]));
    EXPECT_TRUE(Playing(rows[0]));
}

TEST_F(DataModuleCommands, ProgressHidesWhenTheListHasEnded) {
    QSignalSpy visible(&commands(), &TPlayerCommands::progressVisibleChanged);
    // With repeat off, the end of the last track ends the list instead of starting over.
    commands().SetRepeatType(Repeat::Off);
    commands().Open(files[0], OpenMode::PlayNow);
    ASSERT_TRUE(Playing(files[0]));
    // One second before the end of the 30 s track.
    dm->NowPlayPosChange(29); // close to the end
    ASSERT_TRUE(WaitUntil([&] { return dm->GetMusicPlayMode() == pmEnd; }));
    ASSERT_TRUE(WaitUntil([&] { return !visible.isEmpty(); }));
    // The last visibility signal hides the progress bar, and the status is reported as stopped.
    EXPECT_FALSE(visible.last()[0].toBool());
    EXPECT_EQ(commands().PlaybackStatus(), Status::Stopped);
}

// End to end: what a remote does on the bus shows on the player and its buttons.
TEST_F(DataModuleCommands, PlayerctlDrivesTheRealPlayer) {
    // The MPRIS service needs a session bus; this test is meant to run under dbus-run-session.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    dm->CreateMpris();
    ASSERT_NE(dm->Mpris(), nullptr);
    // --player=sorabi aims playerctl at this player only. The lambda waits for the process to exit
    // and returns its trimmed standard output.
    const auto ctl = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("playerctl"), QStringList{QStringLiteral("--player=sorabi")} + args);
        WaitUntil([&p] { return p.state() == QProcess::NotRunning; });
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    for (const QString& f : files)
        dm->AddMusicFile(f);
    // Nothing is playing yet, so play starts the first entry of the list.
    ctl({QStringLiteral("play")});
    ASSERT_TRUE(Playing(files[0]));
    EXPECT_EQ(ctl({QStringLiteral("metadata"), QStringLiteral("title")}),
              QStringLiteral("First Song"));

    QSignalSpy buttons(&dm->Playback(), &TPlaybackController::repeatTypeChanged);
    // The loop value None maps to mrEnd, the player's "off" repeat type, with exactly one button
    // signal.
    ctl({QStringLiteral("loop"), QStringLiteral("None")});
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0][0].value<TMusicRepeatType>(), mrEnd);
    EXPECT_EQ(dm->Env().MusicRepeatType(), mrEnd);

    QSignalSpy stopped(&dm->Playback(), &TPlaybackController::playStopped);
    // Stopping over the bus emits playStopped once, resets the scroll text to the idle text, and
    // reports Stopped back to playerctl.
    ctl({QStringLiteral("stop")});
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStop);
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(dm->Playback().ScrollText(), TPlaybackController::IdleText());
    EXPECT_EQ(ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
}
