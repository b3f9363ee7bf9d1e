#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. The player's own start takes a file, folder, address or
// start switch ("/AddMusicList") first and language codes after it; the options below are
// for scripts and file managers.
struct TCommandLine {
    enum Action {
        Run,          // values: the start arguments
        Help,         // print the usage, exit 0
        Version,      // print the version, exit 0
        Convert,      // values: IN, OUT
        ShellCommand, // values: TEXT
        Enqueue,      // values: the files
        EnqueuePlay,  // values: the files
        Malformed     // error says what is wrong; usage on standard error, exit 2
    };
    Action action = Run;
    QStringList values;
    QString error;
};

TCommandLine ParseCommandLine(const QStringList& arguments);

// The usage text, ending with a line feed.
QString CommandLineUsage();
QString ProgramVersion();
// The program's version as four dotted numbers (major.minor.release.build), as the update
// server is told it.
QString VersionText();
