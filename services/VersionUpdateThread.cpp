// The check runs as asynchronous network work in the thread's own event loop: answer, then
// the home page, then the download and its hash. Each step hands over to the next from its
// completion; the loop ends when a step ends the check.
#include "services/VersionUpdateThread.h"

#include "services/NetLibrary.h"
#include "services/WebAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray kAgent = QByteArrayLiteral("VersionUpdate/1.0");
constexpr qint64 kAnswerBytes = 4095;

QString FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// One check, living in the worker thread.
class TUpdateJob : public QObject {
public:
    explicit TUpdateJob(TVersionUpdateThread& owner) : m_owner(owner), m_request(owner.Request()) {}

    void Start() {
        Fetch(QUrl(m_owner.InfoURL()), kAnswerBytes,
              [this](const QByteArray& body) { Answered(body); });
    }

private:
    // GET with our agent, no cache and no proxy; at most `cap` bytes are kept. Errors give
    // what arrived so far (an empty answer for a failed request).
    void Fetch(const QUrl& url, qint64 cap, std::function<void(const QByteArray&)> next) {
        if (!IsWebAddress(url))
            return next({});
        if (const TNetLibrary* net = Net())
            return net->fetch(url.toString(QUrl::FullyEncoded), kAgent, m_request.AnswerTimeoutMs,
                              cap, this, std::move(next));
        QTimer::singleShot(0, this, [next = std::move(next)] { next({}); });
    }

    void Answered(const QByteArray& body) {
        m_info = UpdateAnswer::Parse(body);
        const int r =
            m_request.Random ? m_request.Random() : int(QRandomGenerator::global()->bounded(100));
        const TUpdateAbort abort = UpdateAnswer::Decide(m_info, m_request.CurrentVersion, r);
        if (abort != uaNoError) {
            Q_EMIT m_owner.OnUpdateAbort(abort, m_info);
            return End();
        }
        Fetch(QUrl(m_info.HompageURL), m_request.PageMaxBytes, [this](const QByteArray& page) {
            m_info.PageHtml = QString::fromUtf8(page);
            Alerted();
        });
    }

    void Alerted() {
        Q_EMIT m_owner.OnAlertNewVersion(m_info);
        // Nothing is fetched that could not be checked afterwards.
        if (m_info.UpdateOrder != uoDownload || m_info.FileSHA256.isEmpty() ||
            !IsWebAddress(QUrl(m_info.InstallURL)))
            return End();
        QDir().mkpath(m_request.CacheFolder);
        const QString local = TVersionUpdateThread::LocalFileFor(m_request.CacheFolder, m_info);
        if (local.isEmpty())
            return End();
        WebDownload::StartResumableDownload(
            m_info.InstallURL, local, kAgent, this,
            [this, local](bool ok) {
                if (ok && FileSha256(local) == m_info.FileSHA256)
                    Q_EMIT m_owner.OnDownloadComplete(local);
                else if (ok)
                    QFile::remove(local); // whole but not what the server named
                End();
            },
            m_request.Limits);
    }

    void End() { m_owner.quit(); }

    TVersionUpdateThread& m_owner;
    TVersionUpdateThread::TRequest m_request;
    TUpdateInfo m_info;
};

} // namespace

TVersionUpdateThread::TVersionUpdateThread(TRequest request, QObject* parent)
    : QThread(parent), m_request(std::move(request)) {
    qRegisterMetaType<TUpdateInfo>();
    qRegisterMetaType<TUpdateAbort>();
}

TVersionUpdateThread::~TVersionUpdateThread() {
    quit();
    wait();
}

QString TVersionUpdateThread::InfoURL() const {
    if (m_request.ServerURL.trimmed().isEmpty())
        return {};
    QString base = m_request.ServerURL.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + UpdateAnswer::RequestPath(m_request.CurrentVersion);
}

QString TVersionUpdateThread::LocalFileFor(const QString& cacheFolder, const TUpdateInfo& info) {
    const QString name = UpdateAnswer::SafeFileName(info.SaveAsName);
    if (!name.isEmpty())
        return QDir(cacheFolder).filePath(name);
    QTemporaryFile file(QDir(cacheFolder).filePath(QStringLiteral("~XXXXXX")));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

bool TVersionUpdateThread::DesktopOffline() {
    const TNetLibrary* net = Net();
    return net && net->desktopOffline();
}

void TVersionUpdateThread::run() {
    // No server, no connection: not even a name is looked up.
    if (InfoURL().isEmpty())
        return;
    if (m_request.Offline) {
        Q_EMIT OnUpdateAbort(uaOffline, TUpdateInfo{});
        return;
    }
    TUpdateJob job(*this);
    QTimer::singleShot(0, &job, [&job] { job.Start(); });
    exec();
}
