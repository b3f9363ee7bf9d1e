// Arbitrary bytes as a station list ("Default.XML" or "User.XML"): parsed with whatever
// encoding they declare; a list read, written and read again comes back the same (names and
// addresses trimmed, characters XML cannot hold left out).
#include "services/UrlListFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TUrlItems items;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (UrlListFile::Parse(bytes, items) != UrlListFile::TReadResult::Ok)
        return 0;
    TUrlItems once;
    if (UrlListFile::Parse(UrlListFile::Serialize(items), once) != UrlListFile::TReadResult::Ok)
        __builtin_trap();
    TUrlItems twice;
    if (UrlListFile::Parse(UrlListFile::Serialize(once), twice) != UrlListFile::TReadResult::Ok ||
        twice != once)
        __builtin_trap();
    return 0;
}
