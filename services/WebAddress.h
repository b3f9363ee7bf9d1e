#pragma once

#include <QString>
#include <QUrl>

// An address the internet transfers fetch: a valid http or https URL, the scheme in any case.
inline bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
