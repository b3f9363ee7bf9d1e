/*
 * Builds a per-user data folder path for a kind and creates it when missing.
 */
#include "app/DataFolders.h"

#include <QDir>
#include <QStandardPaths>

QString GetDataFolder(TDataFolderKind kind) {
    static const char* const subFolders[] = {"EQ", "Url", "PlayList"};
    // A kind outside the three known ones falls back to the EQ folder.
    const int index = kind >= dfEQ && kind <= dfPlayList ? kind : dfEQ;
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Tonebay/Sorabi/Data/") +
                         QLatin1String(subFolders[index]) + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}
