#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace WebDownload {

struct TResumeLimits {
    int stallMs = 30000;                 // no byte for this long ends the transfer
    int totalMs = 15 * 60 * 1000;        // the whole transfer, however it goes
    qint64 maxBytes = qint64(512) << 20; // a larger announced length is refused unread
};

// Copies what an address delivers into `file`, continuing a partial file where it ended:
// the length comes from a first request; when the file holds part of it, a second request
// asks for the rest ("Range: bytes=<size>-"). A file already as long as announced succeeds
// without reading; a server that ignores the range sends the whole body again. Without an
// announced length nothing is read and the transfer fails. The partial file stays for the
// next try. `done(ok)` runs once, later, on `context`'s thread, never after it is gone.
void StartResumableDownload(const QString& address, const QString& file, const QByteArray& agent,
                            QObject* context, std::function<void(bool ok)> done,
                            const TResumeLimits& limits = {});

} // namespace WebDownload
