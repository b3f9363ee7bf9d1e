#pragma once

#include "services/NetLibrary.h"
#include "services/WebAddress.h"

#include <QNetworkRequest>

// What the network library implements; the program reaches it only through TNetLibrary.
namespace NetModule {

void StartDownload(const QString& address, const QString& file, QObject* context,
                   std::function<void(bool ok)> done, const WebDownload::TLimits& limits);
void StartProbe(const QString& address, QObject* context, std::function<void(bool ok)> done,
                int timeoutMs);
void StartResumableDownload(const QString& address, const QString& file, const QByteArray& agent,
                            QObject* context, std::function<void(bool ok)> done,
                            const WebDownload::TResumeLimits& limits);
void Fetch(const QString& address, const QByteArray& agent, int timeoutMs, qint64 cap,
           QObject* context, std::function<void(const QByteArray&)> next);
void Ping(const QString& address, int timeoutMs, QObject* context);
bool DesktopOffline();

// A GET request that goes to the server every time and keeps nothing: `agent` names us, only
// redirects that keep the security level are followed, and no byte for `timeoutMs` ends it.
QNetworkRequest UncachedRequest(const QUrl& url, const QByteArray& agent, int timeoutMs);

} // namespace NetModule
