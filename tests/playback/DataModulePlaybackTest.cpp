// The data module's playback operations over the real playlist model and player: volume
// during and after start-up, the "Index" number of the row started, signals passed on,
// play-on-top on the windows, the playlist's lazy titles and times, the file-information
// window.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"
#include "tests/tags/TagFixtures.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DataModulePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("SORABI_AUDIO_NULL_SPEED", "40");
        dm = std::make_unique<TSRDM>(sorabi::test::dataModuleOptions(dir.path()));
        dm->DataModuleCreate();
    }
    QString Tagged(const QString& name, const QString& title) {
        return sorabi::test::MakeTaggedMp3(
            dir.path(), name,
            {QStringLiteral("-id3v2_version"), QStringLiteral("4"), QStringLiteral("-metadata"),
             QStringLiteral("title=") + title, QStringLiteral("-metadata"),
             QStringLiteral("artist=가수")});
    }
    QTemporaryDir dir;
    std::unique_ptr<TSRDM> dm;
};

} // namespace

TEST_F(DataModulePlayback, VolumeIsIgnoredDuringStartUpThenStoredClamped) {
    const float before = dm->Volume();
    ASSERT_TRUE(dm->NowInitApp());
    dm->SetVolume(0.2f);
    EXPECT_EQ(dm->Volume(), before);
    EXPECT_EQ(dm->Env().Volume(), before);
    dm->FormInit();
    ASSERT_FALSE(dm->NowInitApp());
    dm->SetVolume(1.3f);
    EXPECT_FLOAT_EQ(dm->Volume(), 1.3f);
    EXPECT_FLOAT_EQ(dm->Env().Volume(), 1.0f);
    EXPECT_DOUBLE_EQ(dm->Store().ReadRegFloat(TRegRoot::HKEY_CURRENT_USER, RegKeys::User,
                                              QStringLiteral("Volume")),
                     1.0);
    dm->SetPanPos(-0.5f);
    EXPECT_FLOAT_EQ(dm->PanPos(), -0.5f);
    dm->SetSoundOff(true);
    EXPECT_TRUE(dm->SoundOff());
    QSignalSpy sync(&dm->Playback(), &TPlaybackController::volumeSyncRequested);
    dm->SetVolSync();
    ASSERT_EQ(sync.size(), 1);
    EXPECT_TRUE(sync.at(0).at(0).toBool());
}

TEST_F(DataModulePlayback, PlayIndexTakesTheRowsIndexNumberAndSignalsReachTheWindows) {
    const QString a = Tagged(QStringLiteral("a.mp3"), QStringLiteral("Alpha"));
    const QString b = Tagged(QStringLiteral("b.mp3"), QStringLiteral("Beta"));
    ASSERT_FALSE(b.isEmpty());
    dm->FormInit();
    dm->AddMusicFile(a);
    dm->AddMusicFile(b, 0); // inserted at the top: its "Index" number is 1 as well
    dm->AddMusicFile(a);
    QSignalSpy started(&dm->Playback(), &TPlaybackController::playStarted);
    QSignalSpy titles(&dm->Playback(), &TPlaybackController::scrollTextChanged);
    QSignalSpy refresh(dm.get(), &TSRDM::refreshMusicListView);
    dm->PlayIndex(2); // rows: b (Index 1), a (Index 1), a (Index 3)
    EXPECT_EQ(dm->Playback().SelectedIndex(), 3);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmPlay);
    EXPECT_EQ(dm->GetNowPlayExtType(), etMp3);
    EXPECT_EQ(dm->GetNowPlayFile(), a);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Alpha-가수"));
    EXPECT_EQ(dm->Playback().ScrollText(), QStringLiteral("Alpha-가수"));
    EXPECT_GE(refresh.size(), 1);
    dm->PlayIndex(0);
    EXPECT_EQ(dm->Playback().SelectedIndex(), 1);
    EXPECT_EQ(dm->Playback().ScrollText(), QStringLiteral("Beta-가수"));

    // Play on top: the windows go on top while playing and back at pause and stop.
    QWidget main;
    dm->Layout().Register(frControl, &main);
    main.show();
    dm->Env().SetPlayOnTop(true);
    dm->Next();
    EXPECT_TRUE(main.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main.isVisible());
    dm->Pause(true);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowStaysOnTopHint);
    dm->Pause(false);
    dm->Stop();
    EXPECT_FALSE(main.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dm->GetMusicPlayIndex(), -1);
    EXPECT_EQ(dm->Playback().ScrollText(), QStringLiteral("소라비"));
    dm->Layout().Register(frControl, nullptr);

    // The playlist's lazy pass fills titles and times by the same rules.
    dm->PlayList().RefreshRows(0, dm->PlayList().rowCount(), true);
    const QModelIndex first = dm->PlayList().index(0, TPlaylistModel::colTitle);
    EXPECT_EQ(first.data(TPlaylistModel::TitleRole).toString(), QStringLiteral("Beta-가수"));
    EXPECT_EQ(first.data(TPlaylistModel::SecondsRole).toInt(), 1);
}

TEST_F(DataModulePlayback, NextOntoAnEntryThatCannotOpenShowsTheStoppedState) {
    const QString good = Tagged(QStringLiteral("good.mp3"), QStringLiteral("Good"));
    ASSERT_FALSE(good.isEmpty());
    // Exists and has the right extension, but is no audio.
    const QString bad = dir.filePath(QStringLiteral("bad.mp3"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not audio at all\n");
    file.close();
    dm->FormInit();
    dm->AddMusicFile(good);
    dm->AddMusicFile(bad);
    ASSERT_EQ(dm->GetMusicPlayListCount(), 2);
    dm->PlayIndex(0);
    ASSERT_EQ(dm->GetMusicPlayMode(), pmPlay);
    ASSERT_EQ(dm->Commands().PlaybackStatus(), TPlayerCommands::Status::Playing);

    QSignalSpy buttons(&dm->Playback(), &TPlaybackController::playButtonsChanged);
    QSignalSpy pictures(&dm->Playback(), &TPlaybackController::playPictureChanged);
    QSignalSpy status(&dm->Commands(), &TPlayerCommands::statusChanged);
    dm->Next();
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStop);
    EXPECT_EQ(dm->GetMusicPlayIndex(), 1); // where it stands; it does not move on by itself
    EXPECT_EQ(dm->Playback().ScrollText(), TPlaybackController::IdleText());
    EXPECT_GE(buttons.size(), 1);
    ASSERT_GE(pictures.size(), 1);
    EXPECT_EQ(pictures.last().at(0).value<TPlayPicture>(), ppBlack);
    EXPECT_EQ(dm->Commands().PlaybackStatus(), TPlayerCommands::Status::Stopped);
    EXPECT_GE(status.size(), 1);
}
