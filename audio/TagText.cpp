/*
 * Turns raw ICY bytes into text. Each byte string is tried as strict UTF-8 and, on any decoding
 * error, read as CP949 instead. The station-name and stream-title helpers cut out their bytes
 * first and pass them through that one decoder.
 */
#include "audio/TagText.h"

#include "audio/CodePage949.h"

#include <QList>
#include <QStringDecoder>

namespace sorabi::audio {

QString DecodeTagText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp949(bytes);
}

QString IcyStationName(const QList<QByteArray>& lines, const QString& fallback) {
    QString result = fallback;
    for (const QByteArray& raw : lines) {
        const QString line = DecodeTagText(raw);
        // Compared without regard to case on the decoded line: "icy-name: Jazz" gives " Jazz",
        // with its leading space kept.
        if (line.left(9).toUpper() == QLatin1String("ICY-NAME:"))
            result = line.mid(9);
    }
    return result;
}

QString IcyStreamTitle(const QByteArray& meta) {
    QByteArray text = meta;
    // Everything from the first NUL byte on is dropped, so trailing zero padding never reaches the
    // title.
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    if (text.left(11).trimmed().toUpper() != "STREAMTITLE")
        return {};
    const int eq = text.indexOf('=');
    if (eq < 0)
        return {};
    QByteArray value = text.mid(eq + 1);
    // The value ends at its closing quote followed by ";" (or at the end): a quote inside a
    // title ("Don't Stop") does not end it.
    if (!value.isEmpty() && (value[0] == '\'' || value[0] == '"')) {
        const char q = value[0];
        const QByteArray close = QByteArray(1, q) + ';';
        // For "'Don't Stop';StreamUrl=''", the quote-semicolon pair is found at 11, and mid(1, 10)
        // gives "Don't Stop".
        int end = value.indexOf(close, 1);
        if (end < 0)
            end = value.endsWith(q) && value.size() > 1 ? int(value.size()) - 1 : int(value.size());
        value = value.mid(1, end - 1);
    } else {
        const int semi = value.indexOf(';');
        if (semi >= 0)
            value.truncate(semi);
    }
    return DecodeTagText(value);
}

} // namespace sorabi::audio
