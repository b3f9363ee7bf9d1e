#pragma once

#include "services/NetLibrary.h"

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

} // namespace NetModule
