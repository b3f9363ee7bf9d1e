#pragma once

#include <QList>
#include <QString>

// One station of a station list: its name and the address of its stream.
struct TUrlItem {
    QString Title;
    QString Url;
    bool operator==(const TUrlItem&) const = default;
};
using TUrlItems = QList<TUrlItem>;

// The station-list file: root "SRUrlList" with one empty "Item" per station ("title", "url").
namespace UrlListFile {

enum class TReadResult { Ok, Missing, Damaged };

// Fills `list` (emptied first) from the file. The encoding the file declares is honoured;
// Korean code pages (EUC-KR, CP949 and their aliases) are read as CP949 proper, and a file
// without a declaration is UTF-8 when valid, else CP949. Damaged: not XML, another root, an
// unknown encoding or larger than any list could be; the list then stays empty.
TReadResult Read(const QString& path, TUrlItems& list);
TReadResult Parse(const QByteArray& bytes, TUrlItems& list);

// Writes the list as UTF-8, names and addresses trimmed, through a temporary file renamed
// over the old one, so a failure leaves the old file whole. Characters XML cannot carry
// (control characters) are left out.
bool Write(const QString& path, const TUrlItems& list);
QByteArray Serialize(const TUrlItems& list);

} // namespace UrlListFile
