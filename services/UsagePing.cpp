/*
 * Builds the counter address for a mode and hands it to the network library, sending nothing for
 * an empty base, a mode outside 0..3, a non-web address or an absent library.
 */
#include "services/UsagePing.h"

#include "services/NetLibrary.h"
#include "services/WebAddress.h"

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
    // An empty PingURL gives an invalid QUrl, so this also covers the empty base and a bad mode.
    if (!IsWebAddress(url))
        return;
    if (const TNetLibrary* net = Net())
        net->ping(url.toString(QUrl::FullyEncoded), kTimeoutMs, context);
}

} // namespace UsagePing
