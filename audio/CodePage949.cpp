#include "audio/CodePage949.h"

#include <cerrno>
#include <iconv.h>

namespace sorabi::audio {

QString DecodeCp949(const QByteArray& bytes, bool* valid) {
    if (valid)
        *valid = true;
    const iconv_t converter = iconv_open("UTF-16LE", "CP949");
    if (converter == iconv_t(-1)) {
        if (valid)
            *valid = false;
        return QString::fromLatin1(bytes);
    }
    QString text;
    // Every byte gives at most one UTF-16 unit.
    QByteArray out(bytes.size() * 2 + 2, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* to = out.data();
        size_t outLeft = size_t(out.size());
        const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()),
                                   (out.size() - qsizetype(outLeft)) / 2);
        if (result != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // Not CP949 here (or cut off at the end): one replacement, then the next byte.
        if (valid)
            *valid = false;
        text += QChar::ReplacementCharacter;
        if (inLeft == 0)
            break; // glibc can fail after taking the last byte
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    return text;
}

} // namespace sorabi::audio
