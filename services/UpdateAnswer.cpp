/*
 * Turns the update server's plain-text answer into a TUpdateInfo and decides from it whether an
 * update goes on. Parse decodes the capped body and reads its Name=Value lines. Decide then checks
 * for an empty answer, then the random share against UpdateRatio, then the versions through
 * CompareVersion. SafeFileName and IsSha256Text vet the server's file name and hash before they
 * are used.
 */
#include "services/UpdateAnswer.h"

#include "audio/TagText.h"

#include <QRegularExpression>
#include <QStringList>

namespace UpdateAnswer {

namespace {

// Bytes past this cap are never read, so a line cut at the cap is read as far as it got.
constexpr int kAnswerBytes = 4095;

// A missing or non-numeric part counts as 0, so "2.1" compares like 2.1.0.0.
int VersionPart(const QStringList& parts, int i) {
    bool ok = false;
    const int value = parts.value(i).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString RequestPath(const QString& currentVersion) {
    return QStringLiteral("update/sorabi/?version=") + currentVersion;
}

TUpdateInfo Parse(const QByteArray& body) {
    TUpdateInfo info;
    // Trimmed so that an answer of blanks and line breaks alone counts as empty.
    const QString text = sorabi::audio::DecodeTagText(body.left(kAnswerBytes)).trimmed();
    info.Empty = text.isEmpty();
    bool orderSeen = false;
    // Runs of CR and LF split as one, so CRLF endings and blank lines yield no extra lines.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const int eq = int(raw.indexOf(QLatin1Char('=')));
        // Skips lines without "=" and lines with no name before it; a value may itself hold "=",
        // since only the first one splits. A name given twice keeps its last value.
        if (eq <= 0)
            continue;
        const QString name = raw.left(eq).trimmed();
        const QString value = raw.mid(eq + 1).trimmed();
        if (name == QLatin1String("FileVersion")) {
            info.FileVersion = value;
        } else if (name == QLatin1String("UpdateRatio")) {
            bool ok = false;
            const int ratio = value.toInt(&ok);
            // An unreadable ratio becomes 0, which Decide lets through only for r = 0.
            info.UpdateRatio = ok ? ratio : 0;
        } else if (name == QLatin1String("UpdateOrder")) {
            orderSeen = true;
            // Only the exact text "0" asks; any other value, even an empty one, downloads.
            info.UpdateOrder = value == QLatin1String("0") ? uoAsk : uoDownload;
        } else if (name == QLatin1String("InstallURL")) {
            info.InstallURL = value;
        } else if (name == QLatin1String("HompageURL")) {
            info.HompageURL = value.isEmpty() ? QStringLiteral("about:blank") : value;
        } else if (name == QLatin1String("SaveAsName")) {
            info.SaveAsName = value;
        } else if (name == QLatin1String("FileSHA256")) {
            // A malformed hash is dropped to empty, and without a hash nothing is downloaded.
            info.FileSHA256 = IsSha256Text(value) ? value.toLower() : QString();
        }
    }
    if (!orderSeen)
        info.UpdateOrder = uoDownload;
    return info;
}

TUpdateAbort CompareVersion(const QString& fileVersion, const QString& currentVersion) {
    if (fileVersion == currentVersion)
        return uaVersion;
    const QStringList server = fileVersion.split(QLatin1Char('.'));
    const QStringList ours = currentVersion.split(QLatin1Char('.'));
    // Example: server "1.10" against ours "1.9" is 1 = 1, then 10 > 9, so uaNoError; "1.2" against
    // "1.3" gives uaVersion.
    for (int i = 0; i < 4; ++i) {
        const int a = VersionPart(server, i);
        const int b = VersionPart(ours, i);
        if (a != b)
            return a < b ? uaVersion : uaNoError;
    }
    return uaNoError;
}

TUpdateAbort Decide(const TUpdateInfo& info, const QString& currentVersion, int r) {
    if (info.Empty)
        return uaEmpty;
    // r is 0..99, so a ratio of 30 lets 31 of the 100 values through and a ratio of 100 or more
    // lets all through.
    if (r > info.UpdateRatio)
        return uaRatio;
    return CompareVersion(info.FileVersion, currentVersion);
}

QString SafeFileName(const QString& name) {
    // Keeps the text after the last "/" or "\", so "a/b\setup.exe" gives "setup.exe"; a trailing
    // separator leaves an empty name.
    QString base = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    QString out;
    for (const QChar c : std::as_const(base))
        if (c.unicode() >= 0x20 && c != QLatin1Char(':'))
            out += c;
    // Blanks between leading dots (". .x") must not leave a hidden name behind.
    out = out.trimmed();
    // Example: ". .x" loses its dot to " .x", is trimmed to ".x", then becomes "x".
    while (out.startsWith(QLatin1Char('.')))
        out = out.mid(1).trimmed();
    return out.left(200);
}

bool IsSha256Text(const QString& text) {
    // Anchored at both ends and case-blind; Parse lower-cases a match afterwards.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text).hasMatch();
}

} // namespace UpdateAnswer
