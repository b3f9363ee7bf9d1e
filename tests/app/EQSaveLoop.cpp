// Saves the presets file over and over until it is killed; prints "ready" after the first
// save so the test knows the loop runs.
#include "app/EQPresets.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    TEQPresets presets;
    presets.LoadEQList(app.arguments()[1], {});
    // A long value makes each write take a while, so kills land inside writes.
    QString value;
    for (int i = 0; i < 2000; ++i)
        value += QStringLiteral("95/");
    for (int round = 0;; ++round) {
        presets.AddEQValue(QStringLiteral("loop %1").arg(round), value);
        if (round == 0) {
            printf("ready\n");
            fflush(stdout);
        }
        if (round % 20 == 19)
            for (int k = 0; k < 20; ++k)
                presets.DelEQValue(QStringLiteral("loop %1").arg(round - k));
    }
}
