#pragma once

#include <QByteArray>
#include <QString>

namespace sorabi::audio {

// Text in the Korean Windows code page 949 (Unified Hangul Code: EUC-KR plus the 8,822
// syllables EUC-KR lacks, such as "똠"), decoded by glibc's iconv. Qt's "CP949" is IBM's
// code page of that number, which has none of those syllables. A byte sequence that is not
// CP949 becomes U+FFFD and clears *valid.
QString DecodeCp949(const QByteArray& bytes, bool* valid = nullptr);

} // namespace sorabi::audio
