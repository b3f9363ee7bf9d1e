// A station that changes its "StreamTitle" (in UTF-8 and in CP949) as a loopback ICY server:
// the tray hint, the playing row of the playlist and the media-player bus follow each change,
// with the station's name as the album; playerctl on a private session bus sees them too.
#include "app/SRDM.h"
#include "services/MprisService.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"

#include <QDBusConnection>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using sorabi::test::WaitUntil;

namespace {

const QString kStation = QStringLiteral("루프백 방송");
// The station sends them in this order, each for two seconds, again and again.
const QStringList kTitles = {QStringLiteral("First Artist - Song One"),
                             QStringLiteral("똠방각하 - 노래 둘"), // CP949 proper
                             QStringLiteral("가수 - 세 번째 & <곡>")};

class StreamTitle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        const QString mp3 = sorabi::test::MakeTone(
            dir.path(), QStringLiteral("tone.mp3"),
            {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
             QStringLiteral("128k"), QStringLiteral("-id3v2_version"), QStringLiteral("0"),
             QStringLiteral("-write_xing"), QStringLiteral("0")},
            440, 10);
        ASSERT_FALSE(mp3.isEmpty());
        server.start(QStringLiteral("python3"),
                     {sorabi::test::sourcePath(QStringLiteral("tests/playback/icy_titles.py")), mp3,
                      QStringLiteral("2"), kStation, QStringLiteral("utf-8:") + kTitles[0],
                      QStringLiteral("cp949:") + kTitles[1],
                      QStringLiteral("utf-8:") + kTitles[2]});
        ASSERT_TRUE(WaitUntil([this] { return server.canReadLine(); }, 20000));
        url = QStringLiteral("http://127.0.0.1:%1/live")
                  .arg(QString::fromLatin1(server.readLine().trimmed()));

        dm = std::make_unique<TSRDM>(sorabi::test::dataModuleOptions(dir.path()));
        dm->DataModuleCreate();
        dm->FormInit();
        dm->Stop();
        dm->ClearMusicFileFromList(true);
        dm->CreateMpris();
        ASSERT_NE(dm->Mpris(), nullptr);
    }
    void TearDown() override {
        dm.reset();
        server.kill();
        server.waitForFinished();
    }

    QTemporaryDir dir;
    QProcess server;
    QString url;
    std::unique_ptr<TSRDM> dm;
};

TEST_F(StreamTitle, EveryPlaceFollowsTheStationsTitle) {
    QProcess follow;
    follow.start(QStringLiteral("playerctl"),
                 {QStringLiteral("--player=sorabi"), QStringLiteral("--follow"),
                  QStringLiteral("metadata"), QStringLiteral("title")});
    QString followed;
    QObject::connect(&follow, &QProcess::readyReadStandardOutput, &follow,
                     [&] { followed += QString::fromUtf8(follow.readAllStandardOutput()); });

    // What each place showed at the moment a new title came.
    struct Seen {
        QString title, hint, row, mprisTitle, mprisAlbum;
    };
    QList<Seen> seen;
    QString hint;
    QObject::connect(&dm->Playback(), &TPlaybackController::trayHintChanged, dm.get(),
                     [&](const QString& text) { hint = text; });
    QObject::connect(
        &dm->Playback(), &TPlaybackController::streamTitleChanged, dm.get(),
        [&](const QString& title) {
            const QVariantMap meta = dm->Mpris()->Metadata();
            seen.append(
                {title, hint,
                 dm->PlayList().data(dm->PlayList().index(0, TPlaylistModel::colTitle)).toString(),
                 meta.value(QStringLiteral("xesam:title")).toString(),
                 meta.value(QStringLiteral("xesam:album")).toString()});
        });

    dm->AddMusicFile(url);
    dm->PlayIndex(0);
    // Every title arrives, in the station's order, until the first comes round again.
    ASSERT_TRUE(WaitUntil(
        [&] {
            QStringList titles;
            for (const Seen& s : seen)
                titles << s.title;
            titles.removeAll(QString());
            const int first = int(titles.indexOf(kTitles[0]));
            return first >= 0 && titles.mid(first).size() >= 4;
        },
        90000))
        << [&] {
               QStringList titles;
               for (const Seen& s : seen)
                   titles << s.title;
               return titles.join(QLatin1Char('|')).toStdString() + " mode " +
                      std::to_string(int(dm->GetMusicPlayMode())) + " file " +
                      dm->GetNowPlayFile().toStdString();
           }();
    EXPECT_EQ(dm->Playback().ScrollText(), kStation);
    QStringList order;
    for (const Seen& s : seen) {
        if (s.title.isEmpty())
            continue;
        order << s.title;
        const QString shown = s.title + QStringLiteral(" - ") + kStation;
        EXPECT_EQ(s.hint, shown);
        EXPECT_EQ(s.row, shown);
        EXPECT_EQ(s.mprisTitle, s.title);
        EXPECT_EQ(s.mprisAlbum, kStation);
    }
    const int first = int(order.indexOf(kTitles[0]));
    EXPECT_EQ(order.mid(first, 4), (QStringList{kTitles[0], kTitles[1], kTitles[2], kTitles[0]}))
        << order.join(QLatin1Char('|')).toStdString();
    // Over the bus as well, decoded the same way.
    EXPECT_TRUE(WaitUntil([&] { return followed.contains(kTitles[2]); }, 20000))
        << followed.toStdString();
    EXPECT_TRUE(followed.contains(kTitles[1])) << followed.toStdString();
    follow.kill();
    follow.waitForFinished();

    // Stopped: the bus forgets the title.
    dm->Stop();
    EXPECT_TRUE(WaitUntil([&] {
        return dm->Mpris()->Metadata().value(QStringLiteral("xesam:title")).toString().isEmpty();
    }));
}

// A station that accepts and never answers: the window takes key presses while the player
// waits, and the wait ends at the time-out with the failure the message box reports.
TEST_F(StreamTitle, ASilentStationEndsAtItsTimeOut) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1/live").arg(silent.serverPort());
    QSignalSpy failed(&dm->Playback(), &TPlaybackController::streamOpenFailed);
    dm->AddMusicFile(address);
    dm->PlayIndex(0);
    QLineEdit edit;
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("typed while waiting"));
    EXPECT_EQ(edit.text(), QStringLiteral("typed while waiting"));
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !failed.isEmpty(); }, 30000));
    EXPECT_EQ(failed.at(0).at(0).toString(), address);
    EXPECT_NE(dm->GetMusicPlayMode(), pmPlay);
    EXPECT_EQ(dm->GetMusicPlayListCount(), 1);
}

} // namespace
