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
#include <memory>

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
    // Installing the desktop entry looked for one already there without a warning.
    const QByteArray errors = player->readAllStandardError();
    EXPECT_FALSE(errors.contains("No file name specified")) << errors.toStdString();
}

TEST_F(StartupProcessTest, SecondStartHandsItsArgumentOverIntactAndEnds) {
    TInstanceLock lock(QStringLiteral("sorabi"));
    ASSERT_TRUE(lock.tryLock());
    THandOffServer server(QStringLiteral("sorabi"));
    ASSERT_TRUE(server.listen());
    server.release();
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

// A second start that finds the lock held but nobody listening yet waits for the player
// instead of ending as if it had handed over.
TEST_F(StartupProcessTest, SecondStartWaitsForAPlayerThatIsStillStarting) {
    TInstanceLock lock(QStringLiteral("sorabi")); // running, but not listening yet
    ASSERT_TRUE(lock.tryLock());
    QProcess* second = start({QStringLiteral("/tmp/a.mp3")});
    EXPECT_FALSE(second->waitForFinished(1500));
    THandOffServer server(QStringLiteral("sorabi"));
    QSignalSpy received(&server, &THandOffServer::copyDataReceived);
    ASSERT_TRUE(server.listen());
    QSignalSpy finished(second, &QProcess::finished);
    // Held until the player is ready, then handled and answered.
    EXPECT_FALSE(finished.wait(1000));
    EXPECT_EQ(received.count(), 0);
    server.release();
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(second->exitCode(), 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("/tmp/a.mp3"));
    EXPECT_TRUE(visibleWindowNames().isEmpty());
}

// The lock's holder ends before it ever listened: the waiting start becomes the player.
TEST_F(StartupProcessTest, SecondStartBecomesThePlayerWhenTheHolderEnds) {
    auto lock = std::make_unique<TInstanceLock>(QStringLiteral("sorabi"));
    ASSERT_TRUE(lock->tryLock());
    QProcess* second = start();
    EXPECT_FALSE(second->waitForFinished(1500));
    lock.reset();
    ASSERT_TRUE(waitForWindows(hasMain, 20000));
    EXPECT_EQ(second->state(), QProcess::Running);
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
    const auto boxShows = [] {
        const QSize size = windowSize(QStringLiteral("Sorabi"));
        return !size.isEmpty() && size != QSize(341, 167);
    };
    // A signal while the box shows ends the player; the box's loop comes before the main one.
    QProcess* ended = start();
    ASSERT_TRUE(waitForWindows(hasMain, 20000));
    ASSERT_TRUE(boxShows());
    ::kill(pid_t(ended->processId()), SIGTERM);
    EXPECT_TRUE(ended->waitForFinished(15000));

    QProcess* player = start();
    // First the error box (also captioned "Sorabi"), then, once it is answered, the main window.
    ASSERT_TRUE(waitForWindows(hasMain, 20000));
    EXPECT_TRUE(boxShows());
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

// The command line answers as Linux programs do, with or without a display.
TEST_F(StartupProcessTest, CommandLineHelpVersionMistakesAndNoDisplay) {
    const auto runWith = [this](const QStringList& arguments, const QString& display,
                                QByteArray* out, QByteArray* err) {
        environment.insert(QStringLiteral("DISPLAY"), display);
        if (display.isEmpty())
            environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QProcess* process = start(arguments);
        EXPECT_TRUE(process->waitForFinished(20000));
        *out = process->readAllStandardOutput();
        *err = process->readAllStandardError();
        return process->exitCode();
    };
    QByteArray out, err;
    EXPECT_EQ(runWith({QStringLiteral("--help")}, {}, &out, &err), 0);
    EXPECT_TRUE(out.startsWith("Usage: sorabi")) << out.constData();
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    EXPECT_EQ(runWith({QStringLiteral("--version")}, {}, &out, &err), 0);
    EXPECT_TRUE(out.startsWith("sorabi ")) << out.constData();
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("--convert")}, QStringList{QStringLiteral("--frobnicate")},
          QStringList{QStringLiteral("--enqueue")}}) {
        EXPECT_EQ(runWith(wrong, {}, &out, &err), 2);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(err.contains("Usage: sorabi")) << err.constData();
    }
    // No display, and a display nobody serves: one line each, exit status 1.
    for (const QString& display : {QString(), QStringLiteral(":97")}) {
        EXPECT_EQ(runWith({}, display, &out, &err), 1);
        EXPECT_EQ(err.count('\n'), 1) << err.constData();
        EXPECT_TRUE(err.startsWith("sorabi: ")) << err.constData();
    }
    EXPECT_TRUE(visibleWindowNames().isEmpty());
}

namespace {

// A 20-second 440 Hz MP3 made by ffmpeg.
bool makeTone(const QString& path) {
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("quiet"),
                                     QStringLiteral("-f"), QStringLiteral("lavfi"),
                                     QStringLiteral("-i"),
                                     QStringLiteral("sine=frequency=440:duration=20"), path}) == 0;
}

// Messages the program raised, one per line, from its message log.
QStringList messageLines(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A settings folder the user cannot write: the stored settings are read, the file given
// plays, and one message says the settings will not be kept this time.
TEST_F(StartupProcessTest, ReadOnlySettingsAreReadAndTheFilePlays) {
    const QString mp3 = home.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(makeTone(mp3));
    const QString folder = QFileInfo(settingsPath()).absolutePath();
    QDir().mkpath(folder);
    {
        TSettingsStore store(settingsPath());
        store.WriteRegInteger(TRegRoot::HKEY_CURRENT_USER,
                              RegKeys::Root + QStringLiteral("\\Option\\Etc"),
                              QStringLiteral("SavePlayListRecord"), 1);
        store.WriteRegFloat(TRegRoot::HKEY_CURRENT_USER, RegKeys::User, QStringLiteral("Volume"),
                            0.3);
        store.WriteRegBool(TRegRoot::HKEY_CURRENT_USER, RegKeys::Common, QStringLiteral("AutoPlay"),
                           true);
    }
    QFile::setPermissions(settingsPath(), QFile::ReadOwner);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QString log = home.filePath(QStringLiteral("messages.log"));
    environment.insert(QStringLiteral("SORABI_MESSAGE_LOG"), log);
    // Root writes through file modes: run the player without that power.
    auto* player = new QProcess;
    processes << player;
    player->setProcessEnvironment(environment);
    if (::getuid() == 0)
        player->start(QStringLiteral("setpriv"),
                      {QStringLiteral("--bounding-set"),
                       QStringLiteral("-dac_override,-dac_read_search"),
                       sorabi::test::buildPath(QStringLiteral("sorabi")), mp3});
    else
        player->start(sorabi::test::buildPath(QStringLiteral("sorabi")), {mp3});
    ASSERT_TRUE(waitReady());
    ::kill(pid_t(player->processId()), SIGTERM);
    ASSERT_TRUE(player->waitForFinished(15000));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile saved(savedListPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(mp3.toUtf8())); // what played at exit
    const QStringList messages = messageLines(log);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages[0].contains(settingsPath())) << messages[0].toStdString();
}

// A program folder with a refused skin package and a catalogue in another character set:
// the windows use the built-in skin, and each problem is told once, naming the file.
TEST_F(StartupProcessTest, RefusedSkinAndCatalogueAreToldOnceAndTheSkinIsBuiltIn) {
    const QString program = home.filePath(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/locale/de-DE"));
    ASSERT_TRUE(QFile::copy(sorabi::test::buildPath(QStringLiteral("sorabi")),
                            program + QStringLiteral("/sorabi")));
    const QString po = program + QStringLiteral("/de.po");
    {
        QFile file(po);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("msgid \"\"\nmsgstr \"\"\n"
                   "\"Content-Type: text/plain; charset=EUC-KR\\n\"\n\n"
                   "msgid \"\xbc\xd2\xb6\xf3\xba\xf1\"\nmsgstr \"Sorabi\"\n");
    }
    const QString mo = program + QStringLiteral("/locale/de-DE/sorabi.mo");
    ASSERT_EQ(sorabi::test::runProgram(QStringLiteral("msgfmt"), {QStringLiteral("-o"), mo, po}),
              0);
    const QString log = home.filePath(QStringLiteral("messages.log"));
    environment.insert(QStringLiteral("SORABI_MESSAGE_LOG"), log);
    const struct {
        const char* what;
        QByteArray package; // empty: no package at all
        const char* reason;
    } cases[] = {{"missing", {}, "no such file"},
                 {"damaged", QByteArray("MZ") + QByteArray(4000, '\x7f'), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(log);
        const QString dll = program + QStringLiteral("/Skins/SRSkin_No1.dll");
        QDir(program + QStringLiteral("/Skins")).removeRecursively();
        if (!c.package.isEmpty()) {
            QDir().mkpath(program + QStringLiteral("/Skins"));
            QFile file(dll);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.package);
        }
        auto* player = new QProcess;
        processes << player;
        player->setProcessEnvironment(environment);
        player->start(program + QStringLiteral("/sorabi"), {QStringLiteral("de-DE")});
        ASSERT_TRUE(waitReady());
        ::kill(pid_t(player->processId()), SIGTERM);
        ASSERT_TRUE(player->waitForFinished(15000));
        const QString errors = QString::fromUtf8(player->readAllStandardError());
        EXPECT_FALSE(errors.contains(QStringLiteral("no skin package is open")))
            << errors.toStdString();
        const QStringList messages = messageLines(log);
        ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Localization problem\t")));
        EXPECT_TRUE(messages[0].contains(mo));
        EXPECT_TRUE(messages[1].contains(dll)) << messages[1].toStdString();
        EXPECT_TRUE(messages[1].contains(QString::fromUtf8(c.reason)));
    }
}

namespace {

// Whether the running process has mapped a library whose file name contains `name`.
bool mapsLibrary(qint64 pid, const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

// The codec libraries are loaded by the first track, not by the start: a player at rest
// neither waited for them nor holds their memory, and the first track still plays.
TEST_F(StartupProcessTest, DecodingLibrariesWaitForTheFirstTrack) {
    const QString mp3 = home.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(makeTone(mp3));
    environment.insert(QStringLiteral("SORABI_AUDIO_OUTPUT"), QStringLiteral("null"));
    QProcess* player = start();
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(waitForWindows(hasMain));
    EXPECT_FALSE(mapsLibrary(player->processId(), "libsorabi_ffmpeg"));
    EXPECT_FALSE(mapsLibrary(player->processId(), "libavcodec"));

    ASSERT_EQ(runSorabi({mp3}), 0);
    QElapsedTimer clock;
    clock.start();
    while (!mapsLibrary(player->processId(), "libavcodec") && clock.elapsed() < 15000)
        QThread::msleep(50);
    EXPECT_TRUE(mapsLibrary(player->processId(), "libsorabi_ffmpeg"));
    EXPECT_TRUE(mapsLibrary(player->processId(), "libavcodec"));
    EXPECT_TRUE(terminate(player).contains(mp3)); // the list kept what played
}

// A quit that comes while the start is still under way, before the saved list and the windows
// open at the last exit are back, must not write an empty list or closed windows over them.
TEST_F(StartupProcessTest, AQuitDuringTheStartKeepsTheSavedListAndWindows) {
    const QString mp3 = home.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(makeTone(mp3));
    environment.insert(QStringLiteral("SORABI_AUDIO_OUTPUT"), QStringLiteral("null"));
    QProcess* first = start({mp3});
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(waitForWindows(hasMain));
    ASSERT_TRUE(terminate(first).contains(mp3));
    const auto playlistWindowOpen = [this] {
        TSettingsStore store(settingsPath());
        return store.ReadRegBool(TRegRoot::HKEY_CURRENT_USER,
                                 RegKeys::User + QStringLiteral("\\") + RegKeys::PlayListControl,
                                 QStringLiteral("Visible"));
    };
    ASSERT_TRUE(playlistWindowOpen());
    // From before the signal handler is there to well after the first frame.
    for (int delayMs = 0; delayMs <= 90; delayMs += 6) {
        SCOPED_TRACE(delayMs);
        QProcess* player = start();
        QThread::msleep(delayMs);
        ::kill(pid_t(player->processId()), SIGTERM);
        ASSERT_TRUE(player->waitForFinished(15000));
        QFile saved(savedListPath());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains(mp3.toUtf8()));
        EXPECT_TRUE(playlistWindowOpen());
    }
}
