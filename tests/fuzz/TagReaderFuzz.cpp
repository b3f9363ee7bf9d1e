// Arbitrary bytes as a tagged file: the ID3v2/ID3v1 reader with its picture and lyrics, and
// the MPEG frame-header reader with its Xing/VBRI parsing.
#include "audio/ID3Engine.h"
#include "audio/MPEGaudio.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TID3Engine id3;
    id3.LoadFromData(bytes, QStringLiteral("fuzz.mp3"));
    QImage picture;
    id3.GetAPICImage(picture);
    QString lyrics;
    id3.GetLyrics(lyrics);
    sorabi::audio::DecodeId3Latin1(bytes.left(64));
    TMPEGaudio mpeg;
    mpeg.ReadFromData(bytes);
    return 0;
}
