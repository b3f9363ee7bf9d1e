/*
 * Builds the desktop's application entry and installs it, with the icons and MIME package, into a
 * data folder. InstallForUser picks the Exec form with ExecFor. If the entry already found has
 * exactly the text Text() would produce, it returns without writing. Otherwise it calls WriteAll
 * and starts a MIME database update without waiting for it.
 */
#include "options/DesktopEntry.h"

#include "options/AutostartEntry.h"
#include "options/FileTypes.h"
#include "windows/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// QSaveFile writes to a temporary file, and commit() puts it in place. A failed write leaves any
// earlier file unchanged.
bool WriteFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents);
    return file.commit();
}

QString Line(const QString& key, const QString& value) {
    return key + QLatin1Char('=') + DesktopEntry::EscapeValue(value) + QLatin1Char('\n');
}

} // namespace

namespace DesktopEntry {

QString EscapeValue(const QString& value) {
    QString escaped;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Only a space at index 0 becomes \s. For example, " a b" becomes "\sa b", while inner
        // spaces stay as they are.
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

QString ExecFor(const QString& executable) {
    // Canonical paths resolve links, so a symlink on the search path that points at this
    // executable still counts as a match and gives the bare name.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("sorabi"));
    if (!found.isEmpty() &&
        QFileInfo(found).canonicalFilePath() == QFileInfo(executable).canonicalFilePath())
        return QStringLiteral("sorabi");
    // Quoted only when it must be: simple readers (xdg-mime) take the program as it stands.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // One reserved character is enough to quote the whole path. Otherwise only % is doubled:
    // /opt/x%y becomes /opt/x%%y.
    for (const QChar c : executable)
        if (reserved.contains(c))
            return AutostartEntry::quoteExec(executable);
    return QString(executable).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

QString Text(const QString& exec) {
    // The Exec lines are built already escaped; the other values go through EscapeValue.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
    text += Line(QStringLiteral("Name"), QStringLiteral("Sorabi"));
    text += Line(QStringLiteral("Name[ko]"), QStringLiteral("소라비"));
    text += Line(QStringLiteral("GenericName"), QStringLiteral("Music Player"));
    text += Line(QStringLiteral("GenericName[ko]"), QStringLiteral("음악 플레이어"));
    text += Line(QStringLiteral("Comment"),
                 QStringLiteral("Play music files, folders, audio CDs and internet radio"));
    text += Line(QStringLiteral("Comment[ko]"),
                 QStringLiteral("음악 파일과 폴더, 오디오 CD, 인터넷 라디오를 재생합니다"));
    // exec is added as it is, already escaped, with %U after it. Passing it through EscapeValue
    // would double its backslashes a second time.
    text += QStringLiteral("Exec=") + exec + QStringLiteral(" %U\n");
    text += QStringLiteral("Icon=sorabi\nTerminal=false\nStartupNotify=true\n");
    text += QStringLiteral("Categories=AudioVideo;Audio;Player;\n");
    text += QStringLiteral("Keywords=music;player;mp3;radio;playlist;\n");
    // The types are joined with ';', then the audio CD type follows, and the list ends with ';'.
    text += QStringLiteral("MimeType=") + FileTypes::AllMimeTypes().join(QLatin1Char(';')) +
            QLatin1Char(';') + FileTypes::kAudioCdMime + QStringLiteral(";\n");
    text += QStringLiteral("Actions=Enqueue;EnqueuePlay;\n");
    text += QStringLiteral("\n[Desktop Action Enqueue]\n");
    text += Line(QStringLiteral("Name"), QStringLiteral("Add to playlist"));
    text += Line(QStringLiteral("Name[ko]"), QStringLiteral("재생목록에 추가"));
    text += QStringLiteral("Exec=") + exec + QStringLiteral(" --enqueue %U\n");
    text += QStringLiteral("\n[Desktop Action EnqueuePlay]\n");
    text += Line(QStringLiteral("Name"), QStringLiteral("Play now"));
    text += Line(QStringLiteral("Name[ko]"), QStringLiteral("바로 재생"));
    text += QStringLiteral("Exec=") + exec + QStringLiteral(" --enqueue-play %U\n");
    return text;
}

// Every step is attempted even after a failure, because ok stays on the right of each &&. The
// result is false if any one step failed.
bool WriteAll(const QString& dataFolder, const QString& exec) {
    bool ok = WriteFile(dataFolder + QStringLiteral("/applications/") + FileTypes::kDesktopId,
                        Text(exec).toUtf8());
    const QIcon icon = SorabiIcon();
    for (int size : kIconSizes) {
        const QString path =
            dataFolder + QStringLiteral("/icons/hicolor/%1x%1/apps/sorabi.png").arg(size);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The one icon is drawn at each size and saved as a PNG into that size's folder.
        ok = icon.pixmap(size, size).save(path, "PNG") && ok;
    }
    ok = WriteFile(dataFolder + QStringLiteral("/mime/packages/sorabi.xml"),
                   FileTypes::MimePackage()) &&
         ok;
    return ok;
}

QString UserEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/applications/") + FileTypes::kDesktopId;
}

bool InstallForUser(const QString& executable) {
    const QString exec = ExecFor(executable);
    // Already in effect, for the user or system-wide from an installation.
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("applications/") + FileTypes::kDesktopId);
    QFile existing(installed);
    if (!installed.isEmpty() && existing.open(QIODevice::ReadOnly) &&
        existing.readAll() == Text(exec).toUtf8())
        return true;
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const bool ok = WriteAll(dataHome, exec);
    // The shared database learns the two new types; nobody waits for it.
    QProcess::startDetached(QStringLiteral("update-mime-database"),
                            {dataHome + QStringLiteral("/mime")});
    return ok;
}

} // namespace DesktopEntry
