/*
 * Runs the built program as child processes inside a private temporary home for end-to-end tests.
 * SetUp creates the config, data and runtime folders and builds the environment each child
 * inherits. It also points this test process's XDG_RUNTIME_DIR at the same runtime folder, so
 * `HandOff::send` here works in the folder the child uses. `start` records every child in
 * `processes`, and TearDown kills any still running, deletes them and restores this process's
 * variable. `terminate` sends SIGTERM and then reads back the list the player saved under the
 * private data folder.
 */
#include "tests/support/PlayerProcess.h"

#include "app/SingleInstance.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>

namespace sorabi::test {

namespace {

// The list a player saved at its exit, an entry a line; "<no saved list>" without a file.
QStringList readSavedList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no saved list>")};
    QByteArray bytes = file.readAll();
    // A fixed three-byte prefix is dropped if present, so the first entry compares equal to plain
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // A trailing CRLF leaves one empty last element, which is removed: "a\r\nb\r\n" gives ["a",
    // "b"], and an empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void PlayerProcessTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"config", "data", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    // The XDG base directory specification expects the runtime folder to be readable and writable
    // by its owner only.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("SORABI_AUDIO_OUTPUT"), QStringLiteral("null"));
    // Removing the variable keeps children from inheriting the offscreen platform that the test
    // main may have set for this process.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The old value is saved so TearDown can put it back after this test changed it for the whole
    // process.
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
}

void PlayerProcessTest::TearDown() {
    // Every child started by `start` is owned by this list, so each is stopped, waited for and
    // deleted here.
    for (QProcess* process : processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
    processes.clear();
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
}

QProcess* PlayerProcessTest::start(const QStringList& arguments, const QString& folder) {
    auto* process = new QProcess;
    process->setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    process->start(buildPath(QStringLiteral("sorabi")), arguments);
    process->waitForStarted();
    processes << process;
    return process;
}

QString PlayerProcessTest::settingsPath() const {
    // Both paths are fixed below the config and data folders that SetUp points XDG_CONFIG_HOME and
    // XDG_DATA_HOME at.
    return home.filePath(QStringLiteral("config/Tonebay/Sorabi/settings.db"));
}

QString PlayerProcessTest::savedListPath() const {
    return home.filePath(QStringLiteral("data/Tonebay/Sorabi/Data/PlayList/PlayList.SRl"));
}

bool PlayerProcessTest::waitReady() {
    QElapsedTimer clock;
    clock.start();
    // Each attempt may block for up to 1 s inside send and then sleeps 100 ms, so a try can take
    // about 1.1 s within the 20 s limit.
    while (clock.elapsed() < 20000) {
        if (HandOff::send(QStringLiteral("sorabi"), HandOff::CopyData,
                          QStringLiteral("Sorabi_RunEvent"), 1000))
            return true;
        QThread::msleep(100);
    }
    return false;
}

int PlayerProcessTest::runSorabi(const QStringList& arguments, const QString& folder) {
    QProcess* process = start(arguments, folder);
    // On timeout the process keeps running and stays in `processes`, so TearDown kills it.
    return process->waitForFinished(30000) ? process->exitCode() : -1;
}

QStringList PlayerProcessTest::terminate(QProcess* player, int waitMs) {
    ::kill(pid_t(player->processId()), SIGTERM);
    EXPECT_TRUE(player->waitForFinished(waitMs));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    return readSavedList(savedListPath());
}

} // namespace sorabi::test
