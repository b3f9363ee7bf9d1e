#include "tests/support/PlayerProcess.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace sorabi::test {

void PlayerProcessTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"config", "data", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("SORABI_AUDIO_OUTPUT"), QStringLiteral("null"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
}

void PlayerProcessTest::TearDown() {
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
    return home.filePath(QStringLiteral("config/Tonebay/Sorabi/settings.db"));
}

QString PlayerProcessTest::savedListPath() const {
    return home.filePath(QStringLiteral("data/Tonebay/Sorabi/Data/PlayList/PlayList.SRl"));
}

} // namespace sorabi::test
