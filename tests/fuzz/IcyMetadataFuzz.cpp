// Arbitrary bytes as what a radio station sends besides its audio: the header lines (the
// station name) and a metadata block (the title). The input is split at its first NUL byte:
// header lines before it, the block after it.
#include "audio/TagText.h"

#include <QList>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray headers = split < 0 ? bytes : bytes.left(split);
    const QByteArray block = split < 0 ? bytes : bytes.mid(split + 1);

    const QString name = sorabi::audio::IcyStationName(headers.split('\n'), QStringLiteral("-"));
    const QString title = sorabi::audio::IcyStreamTitle(block);
    // Decoding never makes more characters than there were bytes.
    if (name.size() > qMax<qsizetype>(headers.size(), 1) || title.size() > block.size())
        __builtin_trap();
    sorabi::audio::DecodeTagText(bytes);
    return 0;
}
