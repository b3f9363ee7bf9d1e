#pragma once

#include <QMimeData>
#include <QStringList>
#include <QUrl>

// The local files and folders of a drop, taken whole however long; addresses are not dropped.
inline QStringList DroppedLocalPaths(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}
