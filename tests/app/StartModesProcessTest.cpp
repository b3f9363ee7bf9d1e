// The start modes, hand-off strings, shell commands and `--enqueue` through real processes:
// the program runs under the test's X server with the null sound output, and what it holds
// and plays is read from the list it saves when it is asked to terminate.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
enum Record { kNothing = 0, kCurrentFile = 1, kWholeList = 2 };

class StartModesProcessTest : public sorabi::test::PlayerProcessTest {
protected:
    static inline QTemporaryDir* music = nullptr;
    static inline QString a, b, c;

    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        const QStringList mp3 = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        QDir(music->path()).mkpath(QStringLiteral("album"));
        a = sorabi::test::MakeTone(music->path(), QStringLiteral("album/a.mp3"), mp3, 440, 30);
        b = sorabi::test::MakeTone(music->path(), QStringLiteral("b 노래.mp3"), mp3, 550, 30);
        c = sorabi::test::MakeTone(music->path(), QStringLiteral("c.mp3"), mp3, 660, 30);
    }
    static void TearDownTestSuite() {
        delete music;
        music = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(c.isEmpty());
        PlayerProcessTest::SetUp();
    }

    // A configured player (no first-run dialog) that saves by ARecord at exit.
    void configure(Record ARecord, const QStringList& handOffList = {}) {
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        TSettingsStore store(settingsPath());
        store.WriteRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord"), ARecord);
        for (const QString& file : handOffList)
            store.WriteRegString(HKCU, RegKeys::AddMusicList, file, {});
    }
    void writeSavedList(const QStringList& lines) {
        QDir().mkpath(QFileInfo(savedListPath()).absolutePath());
        QFile file(savedListPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toUtf8() + "\r\n");
    }
};

} // namespace

TEST_F(StartModesProcessTest, ASecondStartWithAMusicFileAppendsItAndPlaysItLast) {
    configure(kCurrentFile);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    QProcess* second = start({b});
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(terminate(player), QStringList{b}); // what played at exit
}

TEST_F(StartModesProcessTest, TheFirstArgumentTable) {
    writeSavedList({c});
    // A folder: searched and played although AutoPlay is off.
    configure(kCurrentFile);
    QProcess* player = start({music->path()});
    ASSERT_TRUE(waitReady());
    const QStringList playing = terminate(player);
    ASSERT_EQ(playing.size(), 1);
    EXPECT_TRUE(playing[0] == a || playing[0] == b || playing[0] == c) << playing[0].toStdString();

    // An existing playlist file: its entries, the saved list not loaded.
    writeSavedList({c});
    const QString m3u = home.filePath(QStringLiteral("mix.m3u"));
    {
        QFile file(m3u);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n" + b.toUtf8() + "\n" + a.toUtf8() + "\n");
    }
    configure(kWholeList);
    player = start({m3u});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(terminate(player), (QStringList{b, a}));

    // "/AddMusicList" written in lower case: the hand-off list, the saved list not loaded.
    configure(kWholeList, {c, a});
    player = start({QStringLiteral("/addmusiclist")});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(terminate(player), (QStringList{c, a}));
    TSettingsStore store(settingsPath());
    EXPECT_FALSE(store.KeyExists(HKCU, RegKeys::AddMusicList));

    // No argument: the saved list comes back.
    player = start({});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(terminate(player), (QStringList{c, a}));
}

TEST_F(StartModesProcessTest, EnqueueHandsFilesToTheRunningPlayer) {
    configure(kWholeList);
    QProcess* player = start({});
    ASSERT_TRUE(waitReady());
    // Relative names are taken from the folder the command runs in.
    EXPECT_EQ(runSorabi({QStringLiteral("--enqueue"), QStringLiteral("album/a.mp3"),
                         QStringLiteral("b 노래.mp3")},
                        music->path()),
              0);
    EXPECT_EQ(runSorabi({QStringLiteral("--enqueue"), c, QStringLiteral("/nowhere/x.mp3")}), 0);
    EXPECT_EQ(terminate(player), (QStringList{a, b, c}));
}

TEST_F(StartModesProcessTest, EnqueuePlayStartsThePlayerWhenNoneRuns) {
    configure(kCurrentFile);
    writeSavedList({a});
    QProcess* player = start({QStringLiteral("--enqueue-play"), c, b});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(player->state(), QProcess::Running);
    EXPECT_EQ(terminate(player), QStringList{c}); // the first of them plays
}

TEST_F(StartModesProcessTest, ShellCommandsReachTheRunningPlayer) {
    // Nobody to take it: a clear failure.
    EXPECT_EQ(runSorabi({QStringLiteral("--shell-command"), QStringLiteral("/CL")}), 1);

    configure(kWholeList);
    QProcess* player = start({a});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(runSorabi({QStringLiteral("--shell-command"), b + QStringLiteral(" /#0")}), 0);
    EXPECT_EQ(runSorabi({QStringLiteral("--shell-command"), QStringLiteral("/cl")}), 0);
    EXPECT_EQ(runSorabi({QStringLiteral("--shell-command"), c + QStringLiteral(" /#1")}), 0);
    EXPECT_EQ(runSorabi({QStringLiteral("--shell-command"), a + QStringLiteral(" /#2")}), 0);
    EXPECT_EQ(terminate(player), (QStringList{c, a}));
}

// "Open with" on twenty files while no player runs: twenty starts at once. One becomes the
// player; every other one hands its file over (also while the player is still starting) and
// says so only when it did.
TEST_F(StartModesProcessTest, TwentyColdStartsAtOnceLoseNoFile) {
    configure(kWholeList);
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files << music->filePath(QStringLiteral("many/%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(files.last()).absolutePath());
        ASSERT_TRUE(QFile::exists(files.last()) || QFile::copy(a, files.last()));
    }
    QList<QProcess*> starts;
    for (const QString& file : files)
        starts << start({file});
    // All but the player end, each having handed its file over.
    QElapsedTimer clock;
    clock.start();
    const auto running = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](QProcess* p) { return p->state() != QProcess::NotRunning; });
    };
    while (running() > 1 && clock.elapsed() < 60000) {
        for (QProcess* process : starts)
            if (process->state() != QProcess::NotRunning)
                process->waitForFinished(20);
    }
    ASSERT_EQ(running(), 1);
    QProcess* player = nullptr;
    QString own;
    for (int i = 0; i < starts.size(); ++i) {
        if (starts[i]->state() != QProcess::NotRunning) {
            player = starts[i];
            own = files[i];
            continue;
        }
        EXPECT_EQ(starts[i]->exitCode(), 0) << starts[i]->readAllStandardError().constData();
    }
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(waitReady());
    // The player's own file first; all the others there. Their order follows the processes'
    // starts, except where twenty starts on two cores let a younger one take its ticket before
    // an older one had run at all, so the order is not checked here.
    QStringList saved = terminate(player);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved.first(), own);
    saved.sort();
    EXPECT_EQ(saved, files);
}

// Internet addresses are taken like files: as the first argument and from a second start.
TEST_F(StartModesProcessTest, AddressesAsArgumentsReachTheList) {
    configure(kWholeList);
    writeSavedList({c});
    // Nothing answers on port 9 of the loopback: the entries stay, playback fails at once.
    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    const QString second = QStringLiteral("https://127.0.0.1:9/second");
    QProcess* player = start({first});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(runSorabi({second}), 0);
    EXPECT_EQ(runSorabi({QStringLiteral("mms://127.0.0.1:9/third")}), 0);
    EXPECT_EQ(terminate(player),
              (QStringList{first, second, QStringLiteral("mms://127.0.0.1:9/third")}));
}

// The very first start of a new user is `--enqueue`: the first-run defaults are written and
// the files are kept (the list is saved at exit as the defaults say).
TEST_F(StartModesProcessTest, EnqueueOnAFreshProfileKeepsTheFiles) {
    QProcess* player = start({QStringLiteral("--enqueue"), a, b});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(terminate(player), (QStringList{a, b}));
    TSettingsStore store(settingsPath());
    EXPECT_EQ(store.ReadRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord")), 2);
    EXPECT_FALSE(store.KeyExists(HKCU, RegKeys::AddMusicList));
}
