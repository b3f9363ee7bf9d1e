#include "audio/Id3Latin1.h"

#include "audio/CodePage949.h"

#include <QStringDecoder>

namespace sorabi::audio {

namespace {

// Length of an incomplete UTF-8 sequence at the end of `bytes` (0 when the end is whole).
qsizetype cutUtf8Tail(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = uchar(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

bool decodeStrict(QStringDecoder& decoder, const QByteArray& bytes, QString* out) {
    if (!decoder.isValid())
        return false;
    *out = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

QString DecodeId3Latin1(const QByteArray& bytes) {
    QString text;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (decodeStrict(utf8, bytes, &text))
        return text;
    const qsizetype tail = cutUtf8Tail(bytes);
    if (tail > 0) {
        QStringDecoder again(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        if (decodeStrict(again, bytes.left(bytes.size() - tail), &text))
            return text;
    }
    bool valid = false;
    text = DecodeCp949(bytes, &valid);
    if (valid)
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace sorabi::audio
