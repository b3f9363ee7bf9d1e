/*
 * Parses an equalizer library file. After checking the fixed header, it walks whole fixed-size
 * records, cuts each name at its first zero byte, and converts the ten band bytes and the preamp
 * byte to whole decibels. The file reader refuses only files it cannot open or that are oversized,
 * then hands the bytes to the parser.
 */
#include "app/EQImport.h"

#include "audio/TagText.h"

#include <QFile>
#include <cmath>

namespace {
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024; // about 15,000 presets
}

int WinampEq::GainForByte(int value) {
    const int v = qBound(0, value, 63);
    // Byte 0 gives +12 and 63 gives -12. Bytes 31 and 32 both round to 0 (0.19 and -0.19).
    return int(std::lrint((31.5 - v) * 12.0 / 31.5));
}

QList<TWinampPreset> ReadWinampPresets(const QByteArray& data, QString* error) {
    using namespace WinampEq;
    QList<TWinampPreset> presets;
    if (!data.startsWith(kHeader)) {
        *error = QStringLiteral("not a Winamp equalizer file");
        return presets;
    }
    // Trailing bytes shorter than one record are ignored.
    for (qsizetype at = kHeaderSize; at + kRecordSize <= data.size(); at += kRecordSize) {
        const QByteArray field = data.mid(at, kNameSize);
        const qsizetype end = field.indexOf('\0');
        TWinampPreset preset;
        preset.name = sorabi::audio::DecodeTagText(end < 0 ? field : field.left(end)).trimmed();
        const auto* bytes =
            reinterpret_cast<const unsigned char*>(data.constData() + at + kNameSize);
        for (int band = 0; band < 10; ++band)
            preset.gains[size_t(band)] = GainForByte(bytes[band]);
        preset.preamp = GainForByte(bytes[10]);
        if (preset.name.isEmpty())
            preset.name = QStringLiteral("Winamp %1").arg(presets.size() + 1);
        presets.append(preset);
    }
    if (presets.isEmpty())
        *error = QStringLiteral("the file holds no preset");
    return presets;
}

QList<TWinampPreset> ReadWinampPresetsFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    if (file.size() > kMaxFileSize) {
        *error = QStringLiteral("the file is too large for an equalizer library");
        return {};
    }
    return ReadWinampPresets(file.read(kMaxFileSize), error);
}
