#pragma once

#include <QByteArray>
#include <QString>

// MPEG audio frame-header reader: finds the first valid frame (MPEG 1, 2 and 2.5, layers I to
// III) after any ID3v2 tag, or, when the start holds none, near the middle of the file, and a
// Xing/Info or VBRI header in it. Files of another container (FLAC, Ogg, WAV PCM, ASF, APE)
// hold no MPEG frames and read as none.
class TMPEGaudio {
public:
    bool ReadFromFile(const QString& FileName);
    // The same over bytes in memory.
    bool ReadFromData(const QByteArray& AData);

    bool Valid() const { return FValid; }
    // Seconds; 0 when no frame was found.
    double Duration() const { return FDuration; }
    // kbit/s; the average with a VBR header.
    int BitRate() const { return FBitRate; }
    // Hz.
    int SampleRate() const { return FSampleRate; }
    // 1, 2 or 25 (MPEG 2.5); layer 1 to 3; 0 when invalid.
    int Version() const { return FVersion; }
    int Layer() const { return FLayer; }
    // "Xing", "Info", "VBRI" or empty.
    QString VBRHeader() const { return FVBRHeader; }
    qint64 FirstFrameOffset() const { return FFrameOffset; }

private:
    // Reads `length` bytes at `offset` of the source.
    using Reader = QByteArray (*)(void* source, qint64 offset, qint64 length);
    bool Read(qint64 size, void* source, Reader read);
    void Reset();

    bool FValid = false;
    double FDuration = 0;
    int FBitRate = 0;
    int FSampleRate = 0;
    int FVersion = 0;
    int FLayer = 0;
    QString FVBRHeader;
    qint64 FFrameOffset = -1;
};
