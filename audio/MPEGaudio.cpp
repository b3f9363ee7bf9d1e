// A frame counts as found when its header is valid and the next frame's header, where its
// length says the next frame starts, is valid with the same version, layer and sample rate
// (or the frame runs to the end of the file); one lone sync pattern in other data does not.
#include "audio/MPEGaudio.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

constexpr qint64 kScan = 64 * 1024; // bytes searched for the first frame
constexpr qint64 kSlack = 8 * 1024; // read past the scan for the following header and VBR data

// kbit/s by [MPEG 1 or not][layer 1..3][index]
constexpr int kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

struct Header {
    int version = 0; // 1, 2 or 25
    int layer = 0;
    int bitRate = 0;    // kbit/s
    int sampleRate = 0; // Hz
    bool mono = false;
    int samples = 0; // per frame
    int length = 0;  // bytes of the whole frame
};

quint32 be32(const uchar* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

bool parseHeader(const uchar* p, Header* h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int rateIndex = p[2] >> 4;
    const int srIndex = (p[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3 ||
        (p[3] & 3) == 2)
        return false;
    h->version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h->layer = 4 - layerBits;
    h->bitRate = kBitRates[h->version == 1 ? 0 : 1][h->layer - 1][rateIndex];
    h->sampleRate = kSampleRates[srIndex] / (h->version == 1 ? 1 : h->version == 2 ? 2 : 4);
    h->mono = (p[3] >> 6) == 3;
    const int padding = (p[2] >> 1) & 1;
    if (h->layer == 1) {
        h->samples = 384;
        h->length = (12 * h->bitRate * 1000 / h->sampleRate + padding) * 4;
    } else {
        h->samples = h->layer == 3 && h->version != 1 ? 576 : 1152;
        h->length = h->samples / 8 * h->bitRate * 1000 / h->sampleRate + padding;
    }
    return h->length >= 4;
}

// Containers whose payload is not MPEG audio, by their first bytes.
bool otherContainer(const QByteArray& head) {
    static const char* const magic[] = {"fLaC", "OggS", "MAC ", "wvpk", "MThd", "FORM"};
    for (const char* m : magic)
        if (head.startsWith(m))
            return true;
    static const char asf[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11";
    if (head.startsWith(QByteArray(asf, 8)))
        return true;
    // RIFF WAVE is MPEG only with format tag 0x55 in its "fmt " chunk.
    if (head.startsWith("RIFF")) {
        if (head.size() < 22 || head.mid(8, 4) != "WAVE" || head.mid(12, 4) != "fmt ")
            return true;
        return !(uchar(head[20]) == 0x55 && uchar(head[21]) == 0);
    }
    return false;
}

QByteArray readFile(void* source, qint64 offset, qint64 length) {
    auto* file = static_cast<QFile*>(source);
    if (!file->seek(offset))
        return {};
    return file->read(length);
}

QByteArray readMemory(void* source, qint64 offset, qint64 length) {
    return static_cast<const QByteArray*>(source)->mid(offset, length);
}

} // namespace

void TMPEGaudio::Reset() {
    *this = TMPEGaudio();
}

bool TMPEGaudio::ReadFromFile(const QString& FileName) {
    Reset();
    if (!QFileInfo(FileName).isFile())
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Read(file.size(), &file, readFile);
}

bool TMPEGaudio::ReadFromData(const QByteArray& AData) {
    Reset();
    return Read(AData.size(), const_cast<QByteArray*>(&AData), readMemory);
}

bool TMPEGaudio::Read(qint64 size, void* source, Reader read) {
    if (size < 4)
        return false;
    // Skip an ID3v2 tag: "ID3", version, flags, 28-bit size, and a footer when flagged.
    qint64 start = 0;
    QByteArray head = read(source, 0, 10);
    while (head.size() == 10 && head.startsWith("ID3")) {
        const auto* p = reinterpret_cast<const uchar*>(head.constData());
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80)
            break;
        const qint64 tag = qint64(p[6]) << 21 | qint64(p[7]) << 14 | qint64(p[8]) << 7 | p[9];
        start += 10 + tag + ((p[5] & 0x10) ? 10 : 0);
        head = read(source, start, 10);
    }
    if (otherContainer(read(source, start, 22)))
        return false;

    for (const qint64 from : {start, start + (size - start) / 2}) {
        const QByteArray block = read(source, from, kScan + kSlack);
        const auto* data = reinterpret_cast<const uchar*>(block.constData());
        const qint64 n = block.size();
        for (qint64 i = 0; i + 4 <= n && i < kScan; ++i) {
            Header h;
            if (!parseHeader(data + i, &h))
                continue;
            const qint64 next = i + h.length;
            Header h2;
            if (from + next < size) {
                if (next + 4 > n || !parseHeader(data + next, &h2) || h2.version != h.version ||
                    h2.layer != h.layer || h2.sampleRate != h.sampleRate)
                    continue;
            }
            FValid = true;
            FVersion = h.version;
            FLayer = h.layer;
            FSampleRate = h.sampleRate;
            FBitRate = h.bitRate;
            FFrameOffset = from + i;
            const qint64 audioBytes = size - FFrameOffset;
            FDuration = double(audioBytes) * 8 / h.bitRate / 1000;

            // Xing/Info after the side information, VBRI at a fixed 32 bytes.
            const int side = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
            quint32 frames = 0, bytes = 0;
            const uchar* xing = data + i + 4 + side;
            const uchar* vbri = data + i + 36;
            if (h.layer == 3 && i + 4 + side + 16 <= n &&
                (std::memcmp(xing, "Xing", 4) == 0 || std::memcmp(xing, "Info", 4) == 0)) {
                const quint32 flags = be32(xing + 4);
                const uchar* field = xing + 8;
                if (flags & 1) {
                    frames = be32(field);
                    field += 4;
                }
                if ((flags & 2) && field + 4 <= data + n)
                    bytes = be32(field);
                if (frames)
                    FVBRHeader = QString::fromLatin1(reinterpret_cast<const char*>(xing), 4);
            } else if (i + 36 + 18 <= n && std::memcmp(vbri, "VBRI", 4) == 0) {
                bytes = be32(vbri + 10);
                frames = be32(vbri + 14);
                if (frames)
                    FVBRHeader = QStringLiteral("VBRI");
            }
            if (frames) {
                FDuration = double(frames) * h.samples / h.sampleRate;
                // The first frame only carries the header, at whatever rate fits it: a CBR
                // ("Info") file's rate is that of the frame after it, a VBR file's the average.
                if (FVBRHeader == QLatin1String("Info") && h2.bitRate > 0) {
                    FBitRate = h2.bitRate;
                } else if (FDuration > 0) {
                    const double total = bytes ? double(bytes) : double(audioBytes);
                    FBitRate = int(total * 8 / FDuration / 1000 + 0.5);
                }
            }
            return true;
        }
    }
    return false;
}
