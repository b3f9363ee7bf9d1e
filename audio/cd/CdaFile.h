#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The 44-byte RIFF "CDDA" file that stands for one track of an audio CD, the layout the
// playlist reads a track's length from: track number, disc serial, start and length in
// sectors, then start and length again as minute/second/frame.
struct TCdaTrack {
    int Track = 0;
    quint32 Serial = 0;
    quint32 StartSector = 0; // logical sector of the track's first audio frame
    quint32 Sectors = 0;     // 2352-byte sectors, 75 a second
};

inline constexpr int kCdaFileSize = 44;

QByteArray CdaBytes(const TCdaTrack& track);
// Nothing for a cut header, another RIFF type or a track number outside 1..99.
std::optional<TCdaTrack> ParseCda(const QByteArray& bytes);
std::optional<TCdaTrack> ReadCdaFile(const QString& path);
