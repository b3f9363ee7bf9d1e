#pragma once

#include "services/ResumableDownload.h"
#include "services/UpdateAnswer.h"

#include <QThread>
#include <functional>

// The update check: one per start, on a thread of its own. It asks the server for the newest
// version, decides by version, percentage and mode, fetches the home page, downloads the
// setup program into our cache folder (continuing an earlier partial download) and keeps it
// only when its SHA-256 is the one the server named. Its events arrive queued on the
// receivers' thread. Nothing is asked of any server while ServerURL is empty.
class TVersionUpdateThread : public QThread {
    Q_OBJECT
public:
    struct TRequest {
        QString ServerURL; // the base address; empty: no connection at all
        // The desktop says there is no network (nothing is tried; uaOffline). Unknown counts
        // as online. See DesktopOffline().
        bool Offline = false;
        QString CurrentVersion;
        QString CacheFolder;         // where the setup file is kept
        std::function<int()> Random; // 0..99; empty: a random number
        int AnswerTimeoutMs = 10000; // the answer and the home page
        qint64 PageMaxBytes = 256 * 1024;
        WebDownload::TResumeLimits Limits;
    };

    explicit TVersionUpdateThread(TRequest request, QObject* parent = nullptr);
    // Stops a check still running and waits for its thread.
    ~TVersionUpdateThread() override;

    const TRequest& Request() const { return m_request; }
    // The answer's address ("update/sorabi/?version=...") below ServerURL.
    QString InfoURL() const;
    // Where a download of this answer goes: the cache folder plus SaveAsName made a plain
    // name, or a fresh name beginning with "~" when the server named none.
    static QString LocalFileFor(const QString& cacheFolder, const TUpdateInfo& info);
    // Whether the desktop's network information reports no connection; false when it cannot
    // tell. Call on the main thread.
    static bool DesktopOffline();

Q_SIGNALS:
    void OnAlertNewVersion(const TUpdateInfo& info);
    void OnDownloadComplete(const QString& localFile);
    void OnUpdateAbort(TUpdateAbort flag, const TUpdateInfo& info);

protected:
    void run() override;

private:
    TRequest m_request;
};
