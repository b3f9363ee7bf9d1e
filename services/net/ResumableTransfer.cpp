/*
 * Downloads into a file, going on from a partial copy. The first plain GET learns Content-Length:
 * a whole local file succeeds at once, a shorter one is asked for again with a Range from its
 * size, and otherwise the body is written from the start. A deadline covers the whole transfer.
 * End is the single exit: it drops the reply, closes the file, schedules deletion and calls done
 * once.
 */
#include "services/net/NetModule.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace NetModule {

using WebDownload::TResumeLimits;

namespace {

class TResumable : public QObject {
public:
    // Parented to `context`, so destroying it deletes the transfer, and the destructor aborts the
    // reply without calling done.
    TResumable(const QString& file, const QByteArray& agent, const TResumeLimits& limits,
               std::function<void(bool)> done, QObject* context)
        : QObject(context), m_file(file), m_agent(agent), m_limits(limits),
          m_done(std::move(done)) {
        m_manager.setProxy(QNetworkProxy::NoProxy);
        m_deadline.setSingleShot(true);
        // totalMs bounds everything, the ranged retry included; stallMs only limits silence on one
        // request.
        connect(&m_deadline, &QTimer::timeout, this, [this] { End(false); });
    }
    ~TResumable() override { Drop(); }

    void Start(const QUrl& url) {
        m_url = url;
        m_deadline.start(m_limits.totalMs);
        Request(-1);
    }
    void FailLater() {
        QTimer::singleShot(0, this, [this] { End(false); });
    }

private:
    // from < 0: the first request, which tells the length.
    void Request(qint64 from) {
        QNetworkRequest request = UncachedRequest(m_url, m_agent, m_limits.stallMs);
        if (from >= 0)
            request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
        m_ranged = from >= 0;
        m_reply = m_manager.get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { Headers(); });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { Take(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { Finished(); });
    }
    void Drop() {
        if (!m_reply)
            return;
        // Disconnected before abort so that the abort's finished signal cannot re-enter Finished.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    int Status() const {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    void Headers() {
        // Handles the headers once per request, however often metaDataChanged fires.
        if (m_headersSeen)
            return;
        m_headersSeen = true;
        const int status = Status();
        if (status >= 400)
            return End(false);
        if (!m_ranged) {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            // Without a Content-Length the length is 0 and the download fails; so does a length
            // over maxBytes.
            m_length = length.isValid() ? length.toLongLong() : 0;
            if (m_length <= 0 || m_length > m_limits.maxBytes)
                return End(false);
            const qint64 have = QFile(m_file.fileName()).size();
            // Example: length 1000 with 1000 bytes on disk succeeds without a body; 400 on disk
            // asks "bytes=400-"; 1200 on disk is truncated and written again.
            if (have == m_length)
                return End(true);
            if (have > 0 && have < m_length) {
                Drop();
                // Reset so that the new reply's headers are handled.
                m_headersSeen = false;
                return Request(have);
            }
            return Open(false);
        }
        // A server that ignores the range sends everything from the start.
        Open(status == 206);
    }
    void Open(bool append) {
        const QIODevice::OpenMode mode =
            QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
        if (!m_file.open(mode))
            return End(false);
        // After an append this starts at the bytes already held, e.g. 400.
        m_have = m_file.size();
    }
    void Take() {
        if (!m_reply || !m_file.isOpen())
            return;
        // Reads only what is still missing, so the file never grows past m_length.
        const QByteArray chunk = m_reply->read(m_length - m_have);
        if (m_file.write(chunk) != chunk.size())
            return End(false);
        m_have += chunk.size();
        if (m_have >= m_length)
            End(true);
    }
    void Finished() {
        if (!m_reply)
            return;
        // finished can arrive before metaDataChanged or readyRead has been handled, so both are
        // run here; either may call End and clear m_reply, hence the checks.
        if (!m_headersSeen)
            Headers();
        if (m_reply)
            Take();
        if (m_reply)
            End(m_reply->error() == QNetworkReply::NoError && m_have == m_length);
    }
    void End(bool ok) {
        Drop();
        m_deadline.stop();
        m_file.close();
        // Moved out first, so a later End (a late timeout, say) finds nothing to call; done runs
        // last, with the file already closed.
        auto done = std::move(m_done);
        m_done = nullptr;
        deleteLater();
        if (done)
            done(ok);
    }

    QNetworkAccessManager m_manager;
    QFile m_file;
    QByteArray m_agent;
    TResumeLimits m_limits;
    std::function<void(bool)> m_done;
    QUrl m_url;
    QNetworkReply* m_reply = nullptr;
    QTimer m_deadline;
    qint64 m_length = 0;
    qint64 m_have = 0;
    bool m_ranged = false;
    bool m_headersSeen = false;
};

} // namespace

void StartResumableDownload(const QString& address, const QString& file, const QByteArray& agent,
                            QObject* context, std::function<void(bool ok)> done,
                            const TResumeLimits& limits) {
    auto* transfer = new TResumable(file, agent, limits, std::move(done), context);
    const QUrl url(address);
    // A non-web address still fails through End, later, so done never runs inside this call.
    if (!IsWebAddress(url))
        transfer->FailLater();
    else
        transfer->Start(url);
}

} // namespace NetModule
