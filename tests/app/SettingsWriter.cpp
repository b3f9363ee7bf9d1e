// Writes values into a store as fast as it can, to race another process doing the same.
#include "app/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    TSettingsStore store(args[1]);
    const int count = args[3].toInt();
    for (int i = 1; i <= count; ++i) {
        store.WriteRegString(TRegRoot::HKEY_CURRENT_USER,
                             QStringLiteral("SoftWare\\Sorabi\\AddMusicList"),
                             args[2] + QStringLiteral("/%1.mp3").arg(i), QString());
        // Read-modify-write of one value per process: a lost write would leave it short.
        const QString counters = QStringLiteral("SoftWare\\Sorabi\\Counters");
        const int seen = store.ReadRegInteger(TRegRoot::HKEY_CURRENT_USER, counters, args[2]);
        store.WriteRegInteger(TRegRoot::HKEY_CURRENT_USER, counters, args[2], seen + 1);
    }
    return 0;
}
