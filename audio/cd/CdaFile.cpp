/*
 * Builds and parses the fixed-size .cda track file. It is a RIFF container tagged "CDDAfmt " whose
 * fields hold the track number, disc serial, start sector and length. The start and length are
 * also given as frame/second/minute bytes. ParseCda checks only the tags, the size and the track
 * range. ReadCdaFile hands it the file's first bytes.
 */
#include "audio/cd/CdaFile.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

void PutMsf(char* at, quint32 sectors) {
    // There are 75 frames per second and 4500 per minute, so 4650 sectors give frame 0, second 2,
    // minute 1.
    at[0] = char(sectors % 75);
    at[1] = char((sectors / 75) % 60);
    // Minutes saturate at 255 so they fit in one byte.
    at[2] = char(qMin<quint32>(sectors / 4500, 255));
    at[3] = 0;
}

} // namespace

QByteArray CdaBytes(const TCdaTrack& track) {
    QByteArray out(kCdaFileSize, '\0');
    char* d = out.data();
    std::memcpy(d, "RIFF", 4);
    qToLittleEndian<quint32>(kCdaFileSize - 8, d + 4);
    std::memcpy(d + 8, "CDDAfmt ", 8);
    qToLittleEndian<quint32>(24, d + 16);
    qToLittleEndian<quint16>(1, d + 20);
    qToLittleEndian<quint16>(quint16(track.Track), d + 22);
    qToLittleEndian<quint32>(track.Serial, d + 24);
    qToLittleEndian<quint32>(track.StartSector, d + 28);
    qToLittleEndian<quint32>(track.Sectors, d + 32);
    // The minute/second/frame start counts the two-second lead-in, as drives address it.
    PutMsf(d + 36, track.StartSector + 150);
    PutMsf(d + 40, track.Sectors);
    return out;
}

std::optional<TCdaTrack> ParseCda(const QByteArray& bytes) {
    if (bytes.size() < kCdaFileSize || !bytes.startsWith("RIFF") ||
        bytes.mid(8, 8) != QByteArrayLiteral("CDDAfmt "))
        return std::nullopt;
    const char* d = bytes.constData();
    TCdaTrack t;
    t.Track = qFromLittleEndian<quint16>(d + 22);
    t.Serial = qFromLittleEndian<quint32>(d + 24);
    t.StartSector = qFromLittleEndian<quint32>(d + 28);
    t.Sectors = qFromLittleEndian<quint32>(d + 32);
    // Track numbers outside 1..99 are refused, since a disc holds no others.
    if (t.Track < 1 || t.Track > 99)
        return std::nullopt;
    return t;
}

std::optional<TCdaTrack> ReadCdaFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the size is read, so longer files still pass; ParseCda only needs at least
    // kCdaFileSize bytes.
    return ParseCda(f.read(kCdaFileSize + 1));
}
