#include "audio/cd/CdFolders.h"

#include "audio/cd/CdaFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace CdFolders {

QString Root() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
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
    if (!QDir().mkpath(discFolder))
        return {};
    const QString link = driveFolder + QStringLiteral("/device");
    if (QFileInfo(link).symLinkTarget() != QFileInfo(device).absoluteFilePath()) {
        QFile::remove(link);
        if (!QFile::link(QFileInfo(device).absoluteFilePath(), link))
            return {};
    }
    QStringList written;
    for (const TCdTocTrack& t : toc.Tracks) {
        if (!t.Audio)
            continue;
        const QString path =
            discFolder + QStringLiteral("/Track%1.cda").arg(t.Number, 2, 10, QLatin1Char('0'));
        QSaveFile f(path);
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
