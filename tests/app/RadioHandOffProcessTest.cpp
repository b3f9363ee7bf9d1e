// Internet addresses handed to a running player (`--enqueue-play ADDRESS`) through real
// processes, against a station that accepts and never answers: the player keeps running past
// the network time-out, keeps its list, and a file asked for meanwhile plays.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/TestRadio.h"
#include "tests/support/PlayerProcess.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
enum Record { kCurrentFile = 1, kWholeList = 2 };
// Past the player's 10 s limit for opening an address.
constexpr unsigned long kPastTheTimeOutMs = 12000;

class RadioHandOffProcessTest : public sorabi::test::PlayerProcessTest {
protected:
    static inline QTemporaryDir* music = nullptr;
    static inline QString a, c;
    static inline sorabi::test::TestRadio* radio = nullptr;

    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        const QStringList mp3 = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        a = sorabi::test::MakeTone(music->path(), QStringLiteral("a.mp3"), mp3, 440, 30);
        c = sorabi::test::MakeTone(music->path(), QStringLiteral("c.mp3"), mp3, 660, 30);
        QFile f(a);
        f.open(QIODevice::ReadOnly);
        radio = new sorabi::test::TestRadio(f.readAll(), {{"Test FM", "Song"}});
    }
    static void TearDownTestSuite() {
        delete radio;
        delete music;
    }
    void SetUp() override {
        ASSERT_FALSE(c.isEmpty());
        PlayerProcessTest::SetUp();
    }

    static QString mute() { return QString::fromLatin1(radio->Url("/mute")); }
    void configure(Record ARecord) {
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        TSettingsStore store(settingsPath());
        store.WriteRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord"), ARecord);
    }
    // The player must still run when the session ends it.
    QStringList terminate(QProcess* player) {
        EXPECT_EQ(player->state(), QProcess::Running);
        return PlayerProcessTest::terminate(player);
    }
};

} // namespace

TEST_F(RadioHandOffProcessTest, AStationThatNeverAnswersLeavesThePlayerRunning) {
    configure(kWholeList);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(runSorabi({QStringLiteral("--enqueue-play"), mute()}), 0);
    QThread::msleep(kPastTheTimeOutMs);
    ASSERT_EQ(player->state(), QProcess::Running) << "exit status " << player->exitStatus();
    EXPECT_TRUE(waitReady()); // and it still takes hand-offs
    EXPECT_EQ(terminate(player), QStringList{mute()});
}

TEST_F(RadioHandOffProcessTest, AFileAskedForWhileTheStationOpensPlays) {
    configure(kCurrentFile);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(runSorabi({QStringLiteral("--enqueue-play"), mute()}), 0);
    QThread::msleep(1000);
    EXPECT_EQ(runSorabi({QStringLiteral("--enqueue-play"), c}), 0);
    QThread::msleep(kPastTheTimeOutMs);
    EXPECT_EQ(terminate(player), QStringList{c}); // what played at exit
}
