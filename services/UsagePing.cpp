#include "services/UsagePing.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace UsagePing {

namespace {
constexpr int kTimeoutMs = 1000;
}

QString PingURL(const QString& serverURL, int mode) {
    static const char letters[] = {'I', 'L', 'U', 'E'};
    QString base = serverURL.trimmed();
    if (base.isEmpty() || mode < 0 || mode > 3)
        return {};
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("_counter/ins.asp?mode=") + QLatin1Char(letters[mode]) +
           QStringLiteral("&part=1");
}

void Ping(const QString& serverURL, int mode, QObject* context) {
    const QUrl url(PingURL(serverURL, mode));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    auto* manager = new QNetworkAccessManager(context);
    QNetworkRequest request(url);
    // No byte for a second, connecting or reading, ends it.
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] { reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, manager,
                     [manager] { manager->deleteLater(); });
    // A server that trickles bytes is not waited for either.
    QTimer::singleShot(2 * kTimeoutMs, reply, [reply] { reply->abort(); });
}

} // namespace UsagePing
