/*
 * Resolves paths against the build and source folders given at compile time by SORABI_BUILD_DIR
 * and SORABI_SOURCE_DIR. It reads the test home from the environment and runs a program with
 * separate start and finish time limits.
 */
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QProcess>

namespace sorabi::test {

QString testHome() {
    return qEnvironmentVariable("SORABI_TEST_HOME");
}

QString buildPath(const QString& relative) {
    return QDir(QString::fromUtf8(SORABI_BUILD_DIR)).filePath(relative);
}

QString sourcePath(const QString& relative) {
    return QDir(QString::fromUtf8(SORABI_SOURCE_DIR)).filePath(relative);
}

int runProgram(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    // A program that overruns is killed and reaped before -1 is returned, so no child outlives the
    // call.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    // A crash also yields -1, even though exitCode() would still report a number.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace sorabi::test
