/*
 * Writes and removes the desktop's log-in start entry under the user's config location. write()
 * makes the folder and saves through QSaveFile, so the entry is replaced as a whole or not at all.
 * The Exec value goes through quoteExec.
 */
#include "options/AutostartEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace AutostartEntry {

QString path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/sorabi.desktop");
}

// Two escaping passes. For example, a$b becomes a\$b in the first pass, then a\\$b once every
// backslash is doubled. A % becomes %%. The result is wrapped in double quotes.
QString quoteExec(const QString& executable) {
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The desktop-entry format reads a backslash in a value as an escape once more.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool write(const QString& executable) {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write("[Desktop Entry]\nType=Application\nName=Sorabi\n");
    file.write("Exec=" + quoteExec(executable).toUtf8() + "\n");
    file.write("Icon=sorabi\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    return file.commit();
}

void remove() {
    QFile::remove(path());
}

} // namespace AutostartEntry
