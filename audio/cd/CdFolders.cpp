/*
 * Lays out one folder per drive under the runtime directory and fills it with .cda track files.
 * WriteDisc clears the folders of other discs, points the drive's device link at the device, then
 * writes one file per audio track through QSaveFile. DeviceOfTrackFile follows that link back from
 * a track file, so track readers depend on the folder layout and link written here.
 */
#include "audio/cd/CdFolders.h"

#include "audio/cd/CdaFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace CdFolders {

QString TrackFileName(const TCdTocTrack& track) {
    // Track 3 is padded to two digits: "Track03".
    QString name = QStringLiteral("Track%1").arg(track.Number, 2, 10, QLatin1Char('0'));
    // The playlist shows a track by its file name: a CD-Text title goes into it.
    QString title;
    for (const QChar c : track.Title)
        title +=
            c == QLatin1Char('/') || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    // The title is cut to 80 characters, then trimmed, so a title of only spaces adds nothing.
    title = title.left(80).trimmed();
    if (!title.isEmpty())
        name += QStringLiteral(" - ") + title;
    return name + QStringLiteral(".cda");
}

QString Root() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Used when the XDG_RUNTIME_DIR environment variable is unset or empty.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return base + QStringLiteral("/sorabi/cd");
}

QString DriveFolder(const QString& drive) {
    return Root() + QLatin1Char('/') + drive;
}

QString DiscFolder(const QString& drive, quint32 serial) {
    return DriveFolder(drive) + QLatin1Char('/') +
           QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
}

QString DriveName(const QString& device) {
    const QString name = QFileInfo(device).fileName();
    // "." and ".." would name existing folders rather than a folder of their own.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString DeviceOfTrackFile(const QString& cdaPath) {
    const QFileInfo link(QFileInfo(cdaPath).absoluteDir().absolutePath() +
                         QStringLiteral("/../device"));
    return link.isSymLink() ? link.symLinkTarget() : QString();
}

QStringList WriteDisc(const QString& drive, const QString& device, const TCdToc& toc) {
    if (drive.isEmpty() || toc.AudioTracks() == 0)
        return {};
    const QString driveFolder = DriveFolder(drive);
    const QString discFolder = DiscFolder(drive, toc.Serial());
    // One disc in a drive: the files of one taken out while nobody watched go now.
    const QString serialName = QFileInfo(discFolder).fileName();
    // NoSymLinks keeps the device link itself out of this sweep.
    for (const QString& other :
         QDir(driveFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (other != serialName)
            QDir(driveFolder + QLatin1Char('/') + other).removeRecursively();
    if (!QDir().mkpath(discFolder))
        return {};
    const QString link = driveFolder + QStringLiteral("/device");
    // The link is rebuilt only when it points elsewhere. The old one is removed first, because
    // QFile::link fails when the name already exists.
    if (QFileInfo(link).symLinkTarget() != QFileInfo(device).absoluteFilePath()) {
        QFile::remove(link);
        if (!QFile::link(QFileInfo(device).absoluteFilePath(), link))
            return {};
    }
    QStringList written;
    for (const TCdTocTrack& t : toc.Tracks) {
        if (!t.Audio)
            continue;
        const QString path = discFolder + QLatin1Char('/') + TrackFileName(t);
        QSaveFile f(path);
        // One failing track makes the whole call return empty, though files already committed stay
        // on disk.
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(CdaBytes({t.Number, toc.Serial(), t.StartSector, t.Sectors})) != kCdaFileSize ||
            !f.commit())
            return {};
        written << path;
    }
    return written;
}

void RemoveDrive(const QString& drive) {
    if (!drive.isEmpty())
        QDir(DriveFolder(drive)).removeRecursively();
}

} // namespace CdFolders
