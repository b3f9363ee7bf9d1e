#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

// The update server's answer and the rules that decide whether an update goes on.
enum TUpdateOrder : std::uint8_t { uoAsk, uoDownload };
enum TUpdateAbort : std::uint8_t { uaNoError, uaOffline, uaEmpty, uaVersion, uaRatio };

struct TUpdateInfo {
    QString FileVersion;
    int UpdateRatio = 0;
    TUpdateOrder UpdateOrder = uoDownload;
    QString InstallURL;
    QString HompageURL = QStringLiteral("about:blank");
    QString SaveAsName;
    // Lower-case hex SHA-256 of the setup file; without it nothing is downloaded.
    QString FileSHA256;
    bool Empty = true; // the server sent no line at all
    // The home page, fetched by the check (capped, plain HTML; nothing it links is loaded).
    QString PageHtml;
};
Q_DECLARE_METATYPE(TUpdateInfo)

namespace UpdateAnswer {

// The path and query asked of the server's base address.
QString RequestPath(const QString& currentVersion);

// Reads "Name=Value" lines from the first 4095 bytes of the body (UTF-8, else CP949).
TUpdateInfo Parse(const QByteArray& body);

// uaVersion when the server's version is not newer than ours (text equal, or smaller at the
// first of four dotted numbers that differ); else uaNoError.
TUpdateAbort CompareVersion(const QString& fileVersion, const QString& currentVersion);

// The whole decision for a random number r of 0..99: empty answer, ratio, then version.
TUpdateAbort Decide(const TUpdateInfo& info, const QString& currentVersion, int r);

// SaveAsName as a plain file name for our own cache folder: its last path part, without
// control characters or leading dots; empty when nothing usable is left.
QString SafeFileName(const QString& name);

// True when the text is 64 hex digits.
bool IsSha256Text(const QString& text);

} // namespace UpdateAnswer
