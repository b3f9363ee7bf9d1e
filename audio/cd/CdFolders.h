#pragma once

#include "audio/cd/CdToc.h"

#include <QString>
#include <QStringList>

// Where the track files of the discs in the drives live:
//   $XDG_RUNTIME_DIR/sorabi/cd/<drive>/device        link to the drive's device (or an image)
//   $XDG_RUNTIME_DIR/sorabi/cd/<drive>/<serial>/TrackNN.cda (see TrackFileName)
// The disc's serial names its folder so a second disc in the same drive never takes over
// the rows of the first one.
namespace CdFolders {

QString Root();
QString DriveFolder(const QString& drive);
QString DiscFolder(const QString& drive, quint32 serial);
// "sr0" from "/dev/sr0"; empty for a name that cannot be a folder of its own.
QString DriveName(const QString& device);

// "Track01.cda", or "Track01 - <CD-Text title>.cda" when the disc names the track.
QString TrackFileName(const TCdTocTrack& track);

// The device a track file belongs to: the target of the link in its drive folder.
QString DeviceOfTrackFile(const QString& cdaPath);

// Writes one .cda per audio track (and the device link); the paths in track order. Empty
// when nothing could be written or the disc has no audio track.
QStringList WriteDisc(const QString& drive, const QString& device, const TCdToc& toc);
// The track files of the drive go (the device link with them).
void RemoveDrive(const QString& drive);

} // namespace CdFolders
