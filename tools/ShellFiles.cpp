// Writes what an installation puts into share/: the desktop entry (Exec=sorabi), the icons in
// the hicolor theme and the definitions of the playlist and CD-track types.
#include "options/DesktopEntry.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        fputs("Usage: sorabi-shell-files SHARE-FOLDER\n", stderr);
        return 2;
    }
    if (!DesktopEntry::WriteAll(QString::fromLocal8Bit(argv[1]), QStringLiteral("sorabi"))) {
        fprintf(stderr, "sorabi-shell-files: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
