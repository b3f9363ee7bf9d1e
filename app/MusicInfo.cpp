// Titles and lengths. Titles come from an ID3 tag, or from the format's own tag when a file
// has none. An audio-CD track file (".cda") is a small RIFF "CDDA" file whose header
// carries the track's length; every other file is asked for its MPEG header first and decoded
// only when that tells nothing.
#include "app/MusicInfo.h"

#include "audio/GenericTags.h"
#include "audio/ID3Engine.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace MusicTitle {

QString FormatTitle(TTitleRecord AFormat, const TID3Engine& AID3, const QString& AFileName) {
    const QString name = QFileInfo(AFileName).fileName();
    const QChar dash = QLatin1Char('-');
    switch (AFormat) {
    case trNo2:
        return AID3.Artist + dash + AID3.Title;
    case trNo3:
        return AID3.Title + dash + AID3.Album + dash + AID3.Artist;
    case trNo4:
        return name + dash + AID3.Track;
    case trNo5:
        return AID3.Title + dash + name;
    case trNo1:
    default:
        return AID3.Title + dash + AID3.Artist;
    }
}

QString TidyTitle(const QString& ATitle, const QString& AFileName) {
    if (ATitle.isEmpty() || ATitle == QLatin1String("-") || ATitle == QLatin1String("--"))
        return QFileInfo(AFileName).fileName();
    if (ATitle.startsWith(QLatin1Char('-')))
        return ATitle.mid(1).trimmed();
    if (ATitle.endsWith(QLatin1Char('-')))
        return ATitle.left(ATitle.size() - 1).trimmed();
    return ATitle;
}

QString MinSecText(double ASeconds) {
    const qint64 total =
        std::isfinite(ASeconds) && ASeconds > 0 ? qint64(std::llround(ASeconds)) : 0;
    // Asked for at every display tick: formatted without QString::arg's pattern parsing.
    char text[32];
    const int size =
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(total / 60),
                      static_cast<long long>(total % 60));
    return QString::fromLatin1(text, size);
}

int PosChangeSeconds(int APosChangeValue) {
    return APosChangeValue >= 0 && APosChangeValue <= 4 ? 1 + 2 * APosChangeValue : 1;
}

int BigPosChangeSeconds(int ABigPosChangeValue) {
    return ABigPosChangeValue >= 0 && ABigPosChangeValue <= 4 ? 10 * (ABigPosChangeValue + 1) : 0;
}

bool IsAddress(const QString& AText) {
    return AText.startsWith(QLatin1String("http://")) ||
           AText.startsWith(QLatin1String("https://")) || AText.startsWith(QLatin1String("mms://"));
}

} // namespace MusicTitle

bool TMusicInfo::GetMusicTitle(const QString& AFileName, QString& ATitleName,
                               TTitleRecord AFormat) const {
    if (MusicTitle::IsAddress(AFileName)) {
        ATitleName = AFileName;
        return true;
    }
    TID3Engine id3;
    id3.LoadFromFile(AFileName);
    // ID3 first (MP3, and any file that carries one); else the format's own tag.
    if (TGenericTags tags; !id3.Loaded && ReadGenericTags(AFileName, &tags)) {
        id3.Title = tags.Title;
        id3.Artist = tags.Artist;
        id3.Album = tags.Album;
        id3.Track = tags.Track;
        id3.Loaded = true;
    }
    const bool loaded = id3.Loaded;
    if (loaded)
        ATitleName = MusicTitle::FormatTitle(AFormat, id3, AFileName);
    ATitleName = MusicTitle::TidyTitle(ATitleName, AFileName);
    return loaded;
}

float TMusicInfo::GetMusicLength(const QString& AFileName) {
    const QFileInfo info(AFileName);
    if (!info.isFile())
        return 0;
    float seconds = 0;
    if (info.suffix().compare(QLatin1String("cda"), Qt::CaseInsensitive) != 0) {
        FMPEGAudio.ReadFromFile(AFileName);
        seconds = float(FMPEGAudio.Duration());
    } else {
        // Bytes 41 and 42 of the file: seconds and minutes of the track.
        QFile file(AFileName);
        if (file.open(QIODevice::ReadOnly) && file.seek(20)) {
            const QByteArray header = file.read(24);
            if (header.size() >= 23)
                seconds = float(uchar(header[22]) * 60 + uchar(header[21]));
        }
    }
    if (seconds <= 0 && m_measure)
        seconds = m_measure(AFileName);
    // Nothing could measure it: no length rather than a negative one.
    return seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
}
