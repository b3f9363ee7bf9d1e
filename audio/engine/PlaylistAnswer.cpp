/*
 * Recognises a radio answer that is a PLS or M3U list rather than audio, and takes the first
 * stream address from such a list.
 */
#include "audio/engine/PlaylistAnswer.h"

#include <QUrl>

namespace sorabi::audio {

bool IsPlaylistAnswer(const QByteArray& mimeType, const QString& urlPath) {
    const QByteArray mime = mimeType.trimmed().toLower();
    const QString path = urlPath.toLower();
    return mime.startsWith("audio/x-scpls") || mime.startsWith("audio/scpls") ||
           mime.startsWith("audio/x-mpegurl") || mime.startsWith("audio/mpegurl") ||
           path.endsWith(QLatin1String(".pls")) || path.endsWith(QLatin1String(".m3u"));
}

QByteArray FirstPlaylistEntry(const QByteArray& text, const QByteArray& base) {
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // With CR turned into LF, CRLF, CR and LF endings all split alike; the extra empty lines are
    // skipped.
    body.replace('\r', '\n');
    const bool pls = body.trimmed().toLower().startsWith("[playlist]");
    QByteArray entry;
    for (const QByteArray& raw : body.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (pls) {
            const int eq = line.indexOf('=');
            // eq > 4 requires a key longer than four characters that begins with file, as in
            // File1=address.
            if (eq > 4 && line.left(4).toLower() == "file") {
                entry = line.mid(eq + 1).trimmed();
                break;
            }
        } else if (!line.startsWith('#')) {
            entry = line;
            break;
        }
    }
    if (entry.isEmpty())
        return {};
    // Relative entries resolve against the list's own address; schemes other than http, https and
    // the mms family give an empty result.
    const QUrl resolved =
        QUrl::fromEncoded(base).resolved(QUrl(QString::fromUtf8(entry), QUrl::TolerantMode));
    const QString scheme = resolved.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mms") && scheme != QLatin1String("mmsh") &&
        scheme != QLatin1String("mmst"))
        return {};
    return resolved.toEncoded();
}

} // namespace sorabi::audio
