#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Copies what an internet address delivers into a local file, asynchronously: the transfer
// runs in Qt's network stack while the caller's event loop goes on, and the outcome comes
// back as a call on the context object's thread.
//
// Bounded by a time-out; bodies larger than the size cap are refused, redirects are followed.
// The target is replaced only when the whole body arrived (it is written beside it and
// renamed), so a failure leaves any earlier copy as it was.
namespace WebDownload {

struct TLimits {
    int timeoutMs = 10000;
    qint64 maxBytes = qint64(4) << 20;
};

// `done(false)` when the address cannot be fetched (no answer, HTTP error status, time-out,
// body over the cap) or the file cannot be written; an empty body gives an empty file and
// true. `done` runs once, later, on `context`'s thread; never after `context` is destroyed
// (the transfer is abandoned with it).
void StartDownload(const QString& address, const QString& file, QObject* context,
                   std::function<void(bool ok)> done, const TLimits& limits = {});

// Whether the address can be opened: `done(true)` once an answer's headers arrive with a
// status below 400; the transfer is then dropped unread. Same time-out and context rules.
void StartProbe(const QString& address, QObject* context, std::function<void(bool ok)> done,
                int timeoutMs = 10000);

} // namespace WebDownload
