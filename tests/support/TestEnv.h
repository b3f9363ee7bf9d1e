#pragma once

#include <QString>

// Each test process runs with its own XDG folders so no test sees the user's settings.
namespace sorabi::test {

// The temporary home of this test process; XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR point below it.
QString testHome();

// Path of a file below the build tree, e.g. buildPath("sorabi").
QString buildPath(const QString& relative);
QString sourcePath(const QString& relative);

// Runs a program to completion; returns its exit code, or -1 when it could not start or
// ran past the time limit. Standard output goes to *out when given.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               int timeoutMs = 60000);

} // namespace sorabi::test
