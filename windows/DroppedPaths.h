#pragma once

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

class TSRDM;

// The local files and folders of a drop, taken whole however long; addresses are not dropped.
inline QStringList DroppedLocalPaths(const QMimeData* mime) {
    QStringList paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

// A drag is welcome when it carries local paths.
inline void AcceptLocalPathDrag(QDragEnterEvent* event) {
    if (!DroppedLocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The local paths of a drop, which is accepted when there are any.
inline QStringList TakeDroppedLocalPaths(QDropEvent* event) {
    const QStringList paths = DroppedLocalPaths(event->mimeData());
    if (!paths.isEmpty())
        event->acceptProposedAction();
    return paths;
}

// What a drop on a control window does: the list is replaced by the dropped files and the
// contents of the dropped folders, and the first entry plays.
void PlayDroppedPaths(TSRDM& dm, const QStringList& paths);
