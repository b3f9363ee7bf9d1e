// Arbitrary bytes as the update server's answer: the values, the decision and the file name
// made of SaveAsName never reach outside the cache folder.
#include "services/UpdateAnswer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TUpdateInfo info = UpdateAnswer::Parse(bytes);
    UpdateAnswer::Decide(info, QStringLiteral("1.0.1.5"), int(size % 100));
    UpdateAnswer::CompareVersion(info.FileVersion, info.SaveAsName);
    const QString name = UpdateAnswer::SafeFileName(info.SaveAsName);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')))
        __builtin_trap();
    if (!info.FileSHA256.isEmpty() && !UpdateAnswer::IsSha256Text(info.FileSHA256))
        __builtin_trap();
    return 0;
}
