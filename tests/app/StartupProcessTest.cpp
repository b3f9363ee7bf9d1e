// Starts the real program under the test's X server and checks what a user would see.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "app/SingleInstance.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The names of the visible top-level windows of the X server.
QStringList visibleWindowNames() {
    QByteArray out;
    sorabi::test::runProgram(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral(".")},
                             &out, 5000);
    QStringList names;
    for (const QByteArray& id : out.split('\n')) {
        if (id.isEmpty())
            continue;
        QByteArray name;
        sorabi::test::runProgram(QStringLiteral("xdotool"),
                                 {QStringLiteral("getwindowname"), QString::fromLatin1(id)}, &name,
                                 5000);
        names << QString::fromUtf8(name).trimmed();
    }
    return names;
}

QSize windowSize(const QString& name) {
    QByteArray out;
    sorabi::test::runProgram(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QLatin1Char('^') + name + QLatin1Char('$'),
                              QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")},
                             &out, 5000);
    int width = 0, height = 0;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    return {width, height};
}

class StartupProcessTest : public sorabi::test::PlayerProcessTest {
protected:
    void SetUp() override {
        PlayerProcessTest::SetUp();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    }

    // Polls until the predicate holds for the visible window names, or the time is up.
    bool waitForWindows(const std::function<bool(const QStringList&)>& predicate,
                        int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (predicate(visibleWindowNames()))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
};

bool hasMain(const QStringList& names) {
    return names.contains(QStringLiteral("Sorabi"));
}

} // namespace

TEST_F(StartupProcessTest, FirstStartShowsTheInitialisationFirstThenTheMainWindow) {
    QProcess* player = start();
    QStringList first;
    ASSERT_TRUE(waitForWindows([&](const QStringList& names) {
        first = names;
        return !names.isEmpty();
    }));
    EXPECT_EQ(first, QStringList{QStringLiteral("Sorabi - Initialisation")});
    ASSERT_TRUE(waitForWindows([](const QStringList& names) {
        return hasMain(names) && !names.contains(QStringLiteral("Sorabi - Initialisation"));
    }));

    // A terminate request runs the normal shutdown, which stores the window place.
    ::kill(pid_t(player->processId()), SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitCode(), 0);
    TSettingsStore store(settingsPath());
    EXPECT_TRUE(store.ValueExists(TRegRoot::HKEY_CURRENT_USER,
                                  RegKeys::User + QStringLiteral("\\MainControl"),
                                  QStringLiteral("Width")));
    EXPECT_TRUE(store.ValueExists(TRegRoot::HKEY_CURRENT_USER, RegKeys::User,
                                  QStringLiteral("ControlShowMode")));
}

TEST_F(StartupProcessTest, SecondStartHandsItsArgumentOverIntactAndEnds) {
    TInstanceLock lock(QStringLiteral("sorabi"));
    ASSERT_TRUE(lock.tryLock());
    THandOffServer server(QStringLiteral("sorabi"));
    ASSERT_TRUE(server.listen());
    QSignalSpy received(&server, &THandOffServer::copyDataReceived);
    QSignalSpy restored(&server, &THandOffServer::restoreRequested);

    const QString argument = QStringLiteral("한국어 🎵 /x");
    QProcess* second = start({argument});
    QSignalSpy finished(second, &QProcess::finished);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), argument);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_TRUE(visibleWindowNames().isEmpty());
}

TEST_F(StartupProcessTest, SecondStartWithNoRunningMainWindowEndsSilently) {
    TInstanceLock lock(QStringLiteral("sorabi")); // running, but no window listens yet
    ASSERT_TRUE(lock.tryLock());
    QProcess* second = start({QStringLiteral("/tmp/a.mp3")});
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(visibleWindowNames().isEmpty());
}

TEST_F(StartupProcessTest, SecondStartWithoutArgumentLeavesOneRunningPlayer) {
    QProcess* first = start();
    ASSERT_TRUE(waitForWindows(hasMain));
    QProcess* second = start();
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(visibleWindowNames().count(QStringLiteral("Sorabi")), 1);
}

TEST_F(StartupProcessTest, AStoreThatIsNotADatabaseIsSetAsideAndTheProgramStarts) {
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    QFile junk(settingsPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database, it is a note the user wrote");
    junk.close();
    start();
    ASSERT_TRUE(waitForWindows(hasMain, 20000));
    const QStringList aside = QDir(QFileInfo(settingsPath()).absolutePath())
                                  .entryList({QStringLiteral("settings.db.corrupt-*")});
    EXPECT_EQ(aside.size(), 1);
}

TEST_F(StartupProcessTest, NoUsableAudioOutputIsReportedBeforeTheMainWindow) {
    environment.insert(QStringLiteral("SORABI_AUDIO_OUTPUT"), QStringLiteral("pulse"));
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       home.filePath(QStringLiteral("no-such-server")));
    QProcess* player = start();
    // First the error box (also captioned "Sorabi"), then, once it is answered, the main window.
    ASSERT_TRUE(waitForWindows(hasMain, 20000));
    const QSize box = windowSize(QStringLiteral("Sorabi"));
    EXPECT_NE(box, QSize(341, 167));
    sorabi::test::runProgram(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral("^Sorabi$"),
                              QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                              QStringLiteral("key"), QStringLiteral("Return")});
    QElapsedTimer clock;
    clock.start();
    while (windowSize(QStringLiteral("Sorabi")) != QSize(341, 167) && clock.elapsed() < 15000)
        QThread::msleep(100);
    EXPECT_EQ(windowSize(QStringLiteral("Sorabi")), QSize(341, 167));
    EXPECT_EQ(player->state(), QProcess::Running);
}

TEST_F(StartupProcessTest, ConvertCommandWritesAWaveFileWithoutAWindow) {
    const QString mp3 = home.filePath(QStringLiteral("tone.mp3"));
    const QString wav = home.filePath(QStringLiteral("tone.wav"));
    ASSERT_EQ(sorabi::test::runProgram(QStringLiteral("ffmpeg"),
                                       {QStringLiteral("-v"), QStringLiteral("quiet"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"),
                                        QStringLiteral("-i"),
                                        QStringLiteral("sine=frequency=440:duration=1"), mp3}),
              0);
    QProcess* convert = start({QStringLiteral("--convert"), mp3, wav});
    ASSERT_TRUE(convert->waitForFinished(30000));
    EXPECT_EQ(convert->exitCode(), 0);
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "RIFF");
    EXPECT_GT(file.size(), 44 + 40000);
    EXPECT_TRUE(visibleWindowNames().isEmpty());

    QProcess* failing = start(
        {QStringLiteral("--convert"), mp3, home.filePath(QStringLiteral("no/such/dir/x.wav"))});
    ASSERT_TRUE(failing->waitForFinished(30000));
    EXPECT_NE(failing->exitCode(), 0);
}
