#pragma once

#include "services/ResumableDownload.h"
#include "services/WebDownload.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// Internet transfers over Qt Network: a library of its own, loaded by the first transfer, so
// the start neither maps Qt Network (with the Kerberos and proxy libraries it brings) nor
// resolves its symbols. Every callback runs later, on the context's thread, never after the
// context is gone.
struct TNetLibrary {
    void (*startDownload)(const QString& address, const QString& file, QObject* context,
                          std::function<void(bool ok)> done, const WebDownload::TLimits& limits);
    void (*startProbe)(const QString& address, QObject* context, std::function<void(bool ok)> done,
                       int timeoutMs);
    void (*startResumableDownload)(const QString& address, const QString& file,
                                   const QByteArray& agent, QObject* context,
                                   std::function<void(bool ok)> done,
                                   const WebDownload::TResumeLimits& limits);
    // GET with `agent`, no cache and no proxy; at most `cap` bytes are kept. `next` gets the
    // body, or what arrived before the limit; empty for a failed request.
    void (*fetch)(const QString& address, const QByteArray& agent, int timeoutMs, qint64 cap,
                  QObject* context, std::function<void(const QByteArray&)> next);
    // One GET whose answer is thrown away: no byte for `timeoutMs` ends it, and so does twice
    // that in all.
    void (*ping)(const QString& address, int timeoutMs, QObject* context);
    // Whether the desktop's network information reports no connection; false when it cannot
    // tell.
    bool (*desktopOffline)();
};

// Loaded at the first call; null (with a warning) when the library cannot be loaded.
const TNetLibrary* Net();

// The one symbol the library exports: its table, owned by the library.
#define SORABI_NET_ENTRY "sorabi_net_library"
