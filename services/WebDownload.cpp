/*
 * Each function hands its transfer to the network library when Net() yields one; otherwise it
 * reports failure through failLater, so callers see the same asynchronous outcome either way.
 */
#include "services/WebDownload.h"

#include "services/NetLibrary.h"

#include <QTimer>
#include <utility>

namespace WebDownload {

namespace {

// Without the network library every transfer fails, later, as one that found no server.
void failLater(QObject* context, std::function<void(bool)> done) {
    // Tied to `context`, so done runs from its event loop after the call returns, never within it,
    // and is dropped if `context` is destroyed first; an empty done is allowed.
    QTimer::singleShot(0, context, [done = std::move(done)] {
        if (done)
            done(false);
    });
}

} // namespace

void StartDownload(const QString& address, const QString& file, QObject* context,
                   std::function<void(bool ok)> done, const TLimits& limits) {
    if (const TNetLibrary* net = Net())
        net->startDownload(address, file, context, std::move(done), limits);
    else
        failLater(context, std::move(done));
}

void StartProbe(const QString& address, QObject* context, std::function<void(bool ok)> done,
                int timeoutMs) {
    if (const TNetLibrary* net = Net())
        net->startProbe(address, context, std::move(done), timeoutMs);
    else
        failLater(context, std::move(done));
}

void StartResumableDownload(const QString& address, const QString& file, const QByteArray& agent,
                            QObject* context, std::function<void(bool ok)> done,
                            const TResumeLimits& limits) {
    if (const TNetLibrary* net = Net())
        net->startResumableDownload(address, file, agent, context, std::move(done), limits);
    else
        failLater(context, std::move(done));
}

} // namespace WebDownload
