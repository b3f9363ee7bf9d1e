/*
 * Replaces the play list with the dropped paths, searching each dropped folder through the data
 * module, then starts the first entry.
 */
#include "windows/DroppedPaths.h"

#include "app/SRDM.h"

#include <QFileInfo>

void PlayDroppedPaths(TSRDM& dm, const QStringList& paths) {
    dm.ClearMusicFileFromList(true);
    for (const QString& dropped : paths) {
        const QString path = dropped.trimmed();
        if (path.isEmpty())
            continue;
        if (QFileInfo(path).isDir())
            dm.SearchDirectory(path);
        else
            dm.AddMusicFile(path, -1, true);
    }
    dm.PlayIndex(0);
}
