/*
 * Downloads a URL into a file, and probes whether a URL answers, both through the desktop's proxy
 * settings. A download is one TTransfer that is a child of the caller's context. Start issues the
 * request, Take writes each chunk into a QSaveFile as it arrives, and Finished or an immediate
 * failure leads to End, which commits or discards the file, reports once and deletes the object.
 * Outcomes known at once are queued like the others, so no callback runs inside the starting call.
 * A probe settles on the first response headers and drops the body.
 */
#include "services/net/NetModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace NetModule {

using WebDownload::TLimits;

namespace {

// The proxy the desktop is set up with (http_proxy / no_proxy).
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        // QNetworkProxyFactory::systemProxyForQuery reads the desktop settings on each query.
        return systemProxyForQuery(query);
    }
};

// One transfer; a child of the context, so it goes when the context goes.
class TTransfer : public QObject {
public:
    // m_deadline bounds the whole transfer at timeoutMs. The request's transfer timeout only
    // counts time without data. On expiry, Fail aborts the reply.
    TTransfer(const QString& file, const TLimits& limits, std::function<void(bool)> done,
              QObject* context)
        : QObject(context), m_target(file), m_limits(limits), m_done(std::move(done)) {
        // The manager takes ownership of the factory.
        m_manager.setProxyFactory(new SystemProxies);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { Fail(); });
    }
    // Runs when the context is destroyed mid-transfer. The reply is disconnected before the abort,
    // so Finished does not run on this half-destroyed object and m_done is never called; an
    // uncommitted QSaveFile discards its temporary file.
    ~TTransfer() override {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
        }
    }

    // Failures known at once are answered later all the same, like every other outcome.
    void FailLater() {
        QTimer::singleShot(0, this, [this] { End(false); });
    }
    void Start(const QUrl& url) {
        // Until commit, QSaveFile writes to a temporary file, so the target is replaced only by a
        // complete download.
        if (!m_target.open(QIODevice::WriteOnly))
            return FailLater();
        QNetworkRequest request(url);
        // The user agent is the program's file name.
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(m_limits.timeoutMs);
        m_reply = m_manager.get(request);
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { Take(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { Finished(); });
        m_deadline.start(m_limits.timeoutMs);
    }

private:
    // The total is checked before writing, so a chunk that pushes it past maxBytes is never
    // written. Example: with maxBytes 1000, 900 bytes already received and a 200-byte chunk give
    // 1100, and the transfer fails. A short write, such as on a full disk, fails too.
    void Take() {
        const QByteArray chunk = m_reply->readAll();
        m_received += chunk.size();
        if (m_received > m_limits.maxBytes || m_target.write(chunk) != chunk.size())
            Fail();
    }
    // Fail only marks the transfer and aborts. The report comes from Finished, which the abort
    // triggers.
    void Fail() {
        m_failed = true;
        if (m_reply)
            m_reply->abort(); // finished follows
    }
    void Finished() {
        m_deadline.stop();
        // Drains bytes still buffered at the end; after a failure they would be discarded anyway.
        if (!m_failed && m_reply->error() == QNetworkReply::NoError)
            Take();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = !m_failed && m_reply->error() == QNetworkReply::NoError && status < 400;
        // The reply is deleted later because this runs inside its own signal.
        m_reply->deleteLater();
        m_reply = nullptr;
        // commit, which renames the temporary file onto the target, is reached only when ok is
        // true.
        End(ok && m_target.commit());
    }
    void End(bool ok) {
        if (!ok)
            m_target.cancelWriting();
        // Moving m_done out leaves nothing for a second End to call. deleteLater keeps this object
        // alive until control returns to the event loop, so done may still run here.
        auto done = std::move(m_done);
        deleteLater();
        if (done)
            done(ok);
    }

    QNetworkAccessManager m_manager;
    QSaveFile m_target;
    TLimits m_limits;
    std::function<void(bool)> m_done;
    QNetworkReply* m_reply = nullptr;
    QTimer m_deadline;
    qint64 m_received = 0;
    bool m_failed = false;
};

} // namespace

void StartDownload(const QString& address, const QString& file, QObject* context,
                   std::function<void(bool ok)> done, const TLimits& limits) {
    // The transfer is created even for a bad address, so that failure takes the same deferred
    // path.
    auto* transfer = new TTransfer(file, limits, std::move(done), context);
    const QUrl url(address);
    if (!IsWebAddress(url))
        transfer->FailLater();
    else
        transfer->Start(url);
}

void StartProbe(const QString& address, QObject* context, std::function<void(bool ok)> done,
                int timeoutMs) {
    const QUrl url(address);
    auto* manager = new QNetworkAccessManager(context);
    // answer deletes the manager, and the reply with it. std::exchange makes done run at most
    // once.
    auto answer = [manager, done = std::move(done)](bool ok) mutable {
        manager->deleteLater();
        if (auto call = std::exchange(done, nullptr))
            call(ok);
    };
    if (!IsWebAddress(url)) {
        QTimer::singleShot(0, manager, [answer]() mutable { answer(false); });
        return;
    }
    manager->setProxyFactory(new SystemProxies);
    QNetworkRequest request(url);
    // Without this, a cached response could answer in place of the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->get(request);
    // Disconnecting first keeps the finished signal that abort emits from settling a second time.
    auto settle = [manager, reply, answer](bool ok) mutable {
        reply->disconnect(manager);
        reply->abort();
        answer(ok);
    };
    // The first headers decide: any status from 1 to 399 counts as an answer, and 0 means no HTTP
    // status was seen.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, manager, [reply, settle]() mutable {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        settle(status > 0 && status < 400);
    });
    // This is reached only when no headers came first, for example on a network error or timeout.
    // Here a status of 0 without an error still counts as success.
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, settle]() mutable {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        settle(reply->error() == QNetworkReply::NoError && status < 400);
    });
}

} // namespace NetModule
