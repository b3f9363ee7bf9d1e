/*
 * Small one-shot HTTP requests, plus the exported table that hands them, with the download and
 * probe starters, to the library's loader. Fetch and Ping each create a QNetworkAccessManager as a
 * child of the caller's context and schedule its deletion when their reply ends, so an unfinished
 * request goes when the context goes. Fetch passes at most cap bytes of the body to its callback;
 * Ping reads and throws away everything.
 */
#include "services/net/NetModule.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace NetModule {

// Always goes to the network and stores nothing in the cache. Redirects are followed unless they
// lead from HTTPS to HTTP, and the transfer is aborted after timeoutMs without data.
QNetworkRequest UncachedRequest(const QUrl& url, const QByteArray& agent, int timeoutMs) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    return request;
}

// next runs once, either with at most cap bytes or with an empty array after a network error or an
// HTTP status of 400 or more. Example with cap 100: 60 bytes are read, then 70 more arrive; only
// 40 are read and next gets 100 bytes without waiting for the rest.
void Fetch(const QString& address, const QByteArray& agent, int timeoutMs, qint64 cap,
           QObject* context, std::function<void(const QByteArray&)> next) {
    auto* manager = new QNetworkAccessManager(context);
    manager->setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager->get(UncachedRequest(QUrl(address), agent, timeoutMs));
    auto body = std::make_shared<QByteArray>();
    auto finish = [manager, reply, body, next](bool failed) {
        // The reply is cut from the lambdas first, so the finished signal that abort emits cannot
        // call next a second time.
        reply->disconnect(manager);
        reply->abort();
        manager->deleteLater();
        next(failed ? QByteArray() : *body);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, manager, [reply, body, cap, finish] {
        *body += reply->read(cap - body->size());
        if (body->size() >= cap)
            finish(false);
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, body, cap, finish] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        *body += reply->read(cap - body->size());
        finish(reply->error() != QNetworkReply::NoError || status >= 400);
    });
}

void Ping(const QString& address, int timeoutMs, QObject* context) {
    auto* manager = new QNetworkAccessManager(context);
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, manager,
                     [manager] { manager->deleteLater(); });
    // A server that trickles bytes is not waited for either.
    QTimer::singleShot(2 * timeoutMs, reply, [reply] { reply->abort(); });
}

// Also returns false when no backend loads, so an unknown state counts as online.
bool DesktopOffline() {
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return false;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

namespace {
// Aggregate initialisation, so the pointers must stand in the order of TNetLibrary's fields.
const TNetLibrary kLibrary = {&StartDownload, &StartProbe, &StartResumableDownload,
                              &Fetch,         &Ping,       &DesktopOffline};
}

} // namespace NetModule

// C linkage and default visibility let this symbol be looked up by its plain name.
extern "C" __attribute__((visibility("default"))) const TNetLibrary* sorabi_net_library() {
    return &NetModule::kLibrary;
}
