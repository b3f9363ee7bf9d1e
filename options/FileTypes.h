#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file types the player offers to open, in the fixed order of the file page. The row
// number is also the type's icon index.
struct TFileType {
    QString ext;         // without the dot
    QString description; // as the file page shows it
    QStringList mimeTypes;
};

namespace FileTypes {

const QList<TFileType>& All();
// The desktop entry the player is known by (the media-player interface names it too).
inline const QString kDesktopId = QStringLiteral("sorabi.desktop");
// What a file manager asks about an inserted audio CD.
inline const QString kAudioCdMime = QStringLiteral("x-content/audio-cdda");
// Every MIME type of the rows, each once, in row order.
QStringList AllMimeTypes();
// Our own definitions of the two types the shared database lacks (.srl and .cda).
QByteArray MimePackage();

} // namespace FileTypes
