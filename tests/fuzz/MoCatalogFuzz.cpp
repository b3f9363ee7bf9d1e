// Arbitrary bytes as a translation catalogue: the reader either refuses them or gives a
// catalogue whose every lookup answers.
#include "services/MoCatalog.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<MoCatalog> catalog = MoCatalog::fromData(bytes);
    if (!catalog)
        return 0;
    if (catalog->size() > bytes.size() / 8)
        __builtin_trap(); // more entries than the tables can hold
    catalog->declaresUtf8Charset();
    catalog->header();
    for (const char* id : {"", "Play", "&File", "\xEC\x9E\xAC\xEC\x83\x9D"})
        catalog->lookup(QString::fromUtf8(id));
    // Every msgid the file could name is a slice of it; look some up.
    for (qsizetype at = 0; at + 4 <= bytes.size() && at < 256; at += 4)
        catalog->lookup(QString::fromUtf8(bytes.mid(at, 8)));
    return 0;
}
