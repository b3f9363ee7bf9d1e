// Arbitrary bytes as an equalizer presets file (EQ.XML, written to a scratch folder and loaded
// as at start) and as a Winamp preset file being imported.
#include "app/EQImport.h"
#include "app/EQPresets.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString folder = [] {
        const QString path =
            QDir::tempPath() + QStringLiteral("/sorabi-eq-fuzz-") + QString::number(::getpid());
        QDir().mkpath(path);
        return path;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QString error;
    const QList<TWinampPreset> imported = ReadWinampPresets(bytes, &error);
    for (const TWinampPreset& preset : imported)
        for (int gain : preset.gains)
            if (gain < -12 || gain > 12)
                __builtin_trap();

    // A damaged file is moved aside: clear the folder so they do not pile up.
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
    const QString path = folder + QStringLiteral("/EQ.XML");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(bytes);
    file.close();
    TEQPresets presets;
    presets.LoadEQList(path, {});
    QStringList names;
    presets.GetEQList(names);
    for (const QString& name : names) {
        QStringList values;
        presets.GetEQValueList(name, values);
    }
    return 0;
}
