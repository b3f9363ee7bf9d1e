// Internet addresses handed to a running player (`--enqueue-play ADDRESS`) through real
// processes, against a station that accepts and never answers: the player keeps running past
// the network time-out, keeps its list, and a file asked for meanwhile plays.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "app/SingleInstance.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/TestRadio.h"
#include "tests/support/PlayerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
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
    int run(const QStringList& arguments) {
        QProcess* process = start(arguments);
        return process->waitForFinished(30000) ? process->exitCode() : -1;
    }
    static bool waitReady() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (HandOff::send(QStringLiteral("sorabi"), HandOff::CopyData,
                              QStringLiteral("Sorabi_RunEvent"), 1000))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    // Ends the player as the session would; the list it saved.
    QStringList terminate(QProcess* player) {
        EXPECT_EQ(player->state(), QProcess::Running);
        ::kill(pid_t(player->processId()), SIGTERM);
        EXPECT_TRUE(player->waitForFinished(15000));
        EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player->exitCode(), 0);
        QFile file(savedListPath());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no saved list>")};
        QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

} // namespace

TEST_F(RadioHandOffProcessTest, AStationThatNeverAnswersLeavesThePlayerRunning) {
    configure(kWholeList);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(run({QStringLiteral("--enqueue-play"), mute()}), 0);
    QThread::msleep(kPastTheTimeOutMs);
    ASSERT_EQ(player->state(), QProcess::Running) << "exit status " << player->exitStatus();
    EXPECT_TRUE(waitReady()); // and it still takes hand-offs
    EXPECT_EQ(terminate(player), QStringList{mute()});
}

TEST_F(RadioHandOffProcessTest, AFileAskedForWhileTheStationOpensPlays) {
    configure(kCurrentFile);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(run({QStringLiteral("--enqueue-play"), mute()}), 0);
    QThread::msleep(1000);
    EXPECT_EQ(run({QStringLiteral("--enqueue-play"), c}), 0);
    QThread::msleep(kPastTheTimeOutMs);
    EXPECT_EQ(terminate(player), QStringList{c}); // what played at exit
}
