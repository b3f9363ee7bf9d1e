/*
 * Reads, parses and writes playlist files in the program's SRL format, M3U and PLS. Reading runs
 * bytes through DecodeText and SplitLines into a per-format parser, and ResolveEntry turns each
 * written entry into a path or address using the list's folder. ReadPlaylist first downloads a
 * network list into a local file, then picks the parser by the extension it is given. Writing
 * encodes the entries by the target's extension and hands the bytes to WriteAtomically. The size
 * and line limits are applied in readAll and SplitLines.
 */
#include "app/PlaylistFiles.h"

#include "app/PlaylistModel.h"
#include "audio/TagText.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>
#include <map>
#include <set>

namespace PlaylistFiles {

// Looks for a mark at the start, strips it and decodes with the matching codec, so the mark never
// becomes part of the first line; bytes without a mark go to DecodeTagText.
QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringConverter::Utf16LE);
        return utf16.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    // UTF-8 when valid, else the Korean code page lists written on Windows use.
    return sorabi::audio::DecodeTagText(bytes);
}

// Walks the text once and cuts at each CR or LF. Lines longer than kMaxLineChars are skipped
// rather than cut, and empty lines between two breaks are kept, so "a\n\nb" gives "a", "" and "b".
QStringList SplitLines(const QString& text) {
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        if (i - start <= kMaxLineChars)
            lines.append(text.mid(start, i - start));
        // The LF of a CR LF pair is consumed here, so "a\r\nb" gives two lines rather than an
        // extra empty one.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A last line without its line end is a line too.
    if (start < size && size - start <= kMaxLineChars)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// Comparing against the limit lets a file of exactly kMaxFileBytes pass and anything larger fail;
// bytes holds what was read even when this returns false.
bool readAll(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A device or pipe has no size: read at most one byte past the limit to find out.
    *bytes = file.read(kMaxFileBytes + 1);
    return bytes->size() <= kMaxFileBytes;
}

// Drive-letter paths such as "C:\a.mp3" or "C:/a.mp3"; a bare "C:" or "C:a.mp3" does not count.
bool isWindowsAbsolute(const QString& entry) {
    return entry.size() >= 3 && entry.at(0).isLetter() && entry.at(1) == QLatin1Char(':') &&
           (entry.at(2) == QLatin1Char('\\') || entry.at(2) == QLatin1Char('/'));
}

bool hasScheme(const QString& entry) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(entry).hasMatch();
}

} // namespace

QString ResolveEntry(const QString& entry, const QString& AFolder) {
    if (entry.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        const QUrl url(entry);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    if (entry.startsWith(QLatin1Char('/')) || hasScheme(entry) || isWindowsAbsolute(entry))
        return entry;
    if (AFolder.isEmpty())
        return {};
    if (IsURLHeader(AFolder))
        return QUrl(AFolder).resolved(QUrl(entry)).toString();
    return QDir::cleanPath(AFolder + entry);
}

// *lines is left untouched when reading fails.
bool LoadLines(const QString& path, QStringList* lines) {
    QByteArray bytes;
    if (!readAll(path, &bytes))
        return false;
    *lines = SplitLines(DecodeText(bytes));
    return true;
}

// SRL lines are taken verbatim: no trimming, no comment lines and no resolution, so blank lines
// come through as empty entries.
QStringList ParseSrl(const QByteArray& bytes) {
    return SplitLines(DecodeText(bytes));
}

// Entries keep file order and duplicates; each trimmed line is resolved against AFolder, and lines
// that resolve to empty are dropped.
QStringList ParseM3u(const QByteArray& bytes, const QString& AFolder) {
    QStringList entries;
    for (const QString& raw : SplitLines(DecodeText(bytes))) {
        const QString line = raw.trimmed();
        // Comments, the extended header and information lines; a blank line names nothing.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString entry = ResolveEntry(line, AFolder);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QStringList ParsePls(const QByteArray& bytes, const QString& AFolder,
                     const std::function<bool(const QString&)>& AFileExists) {
    // The first value of each key of the "playlist" section, keys without regard to case.
    QHash<QString, QString> values;
    bool inPlaylist = false;
    for (const QString& raw : SplitLines(DecodeText(bytes))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header such as "[ Playlist ]" opens the section; any other header, including one
            // without "]", closes it.
            inPlaylist =
                close > 0 && line.mid(1, close - 1)
                                     .trimmed()
                                     .compare(QLatin1String("playlist"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Keys outside the section, lines with nothing before "=" and ";" comments are skipped.
        if (!inPlaylist || eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        // One matching pair of quotes is stripped, so "\"a b\"" gives a b; a lone or mismatched
        // quote stays.
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (!values.contains(key))
            values.insert(key, value);
    }
    // A missing or non-numeric count counts as 0.
    const qint64 count = values.value(QStringLiteral("numberofentries")).toLongLong();
    if (count < 0)
        return {};
    // Only the File keys that are there: a count of two billion costs nothing.
    std::map<qint64, QString> files;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("file")))
            continue;
        const QString digits = it.key().mid(4);
        bool ok = false;
        const qint64 number = digits.toLongLong(&ok);
        // The round trip through QString::number rejects spellings such as "File01" or "File+1",
        // so each number has one key; numbers above the count are dropped, so NumberOfEntries=2
        // keeps File1 and File2 but not File3.
        if (ok && number >= 0 && number <= count && QString::number(number) == digits)
            files.emplace(number, it.value());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Collator order first; strings the collator calls equal are split by a case-insensitive
    // code-point compare, so only entries equal without regard to case are merged by the set.
    auto less = [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a.compare(b, Qt::CaseInsensitive) < 0;
    };
    std::set<QString, decltype(less)> kept(less);
    for (const auto& [number, value] : files) {
        const QString entry = ResolveEntry(value.trimmed(), AFolder);
        // Addresses are kept without a check; local entries only when AFileExists accepts them.
        if (!entry.isEmpty() && (IsURLHeader(entry) || AFileExists(entry)))
            kept.insert(entry);
    }
    return QStringList(kept.begin(), kept.end());
}

// An empty list gives an empty file with no mark; otherwise every entry, the last included, ends
// in CR LF.
QByteArray EncodeSrl(const QStringList& entries) {
    QByteArray text;
    if (!entries.isEmpty())
        text = "\xEF\xBB\xBF";
    for (const QString& entry : entries)
        text += entry.toUtf8() + "\r\n";
    return text;
}

QByteArray EncodeM3u(const QStringList& entries) {
    QByteArray text = "#EXTM3U\r\n";
    for (const QString& entry : entries)
        text += entry.toUtf8() + "\r\n";
    return text;
}

// Entries are numbered from 1 in list order, so two entries give File1, File2 and
// NumberOfEntries=2, which ParsePls reads back in full.
QByteArray EncodePls(const QStringList& entries) {
    QByteArray text = "[playlist]\r\n";
    for (qsizetype i = 0; i < entries.size(); ++i)
        text += "File" + QByteArray::number(i + 1) + '=' + entries.at(i).toUtf8() + "\r\n";
    text += "NumberOfEntries=" + QByteArray::number(entries.size()) + "\r\nVersion=2\r\n";
    return text;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, which returns false
// if any write failed, leaving the old file in place.
bool WriteAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// UpperFileExt upper-cases, so ".pls" and ".PLS" match alike; any other extension, or none, is
// written as SRL.
bool SavePlaylistAs(const QString& path, const QStringList& entries) {
    const QString ext = UpperFileExt(path);
    if (ext == QLatin1String(".PLS"))
        return WriteAtomically(path, EncodePls(entries));
    if (ext == QLatin1String(".M3U") || ext == QLatin1String(".M3U8"))
        return WriteAtomically(path, EncodeM3u(entries));
    return WriteAtomically(path, EncodeSrl(entries));
}

// *AReadable turns true only once the bytes are read, so a failed download or an unreadable or
// oversized file leaves it false, while a readable file with no entries sets it true. A local list
// resolves relative entries against its folder, a network list against its own address; SRL
// ignores the folder.
QStringList ReadPlaylist(const QString& path, const QString& ext, const QString& ADownloadFolder,
                         const TDownload& ADownload, bool* AReadable) {
    if (AReadable)
        *AReadable = false;
    QString local = path;
    QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    if (IsURLHeader(path)) {
        // Lists on the network are fetched into the Url folder first.
        const QString name = ext == QLatin1String(".PLS")   ? QStringLiteral("tmpPlsList.pls")
                             : ext == QLatin1String(".M3U") ? QStringLiteral("tmpM3uList.m3u")
                                                            : QStringLiteral("tmpSrlList.srl");
        local = ADownloadFolder + name;
        if (!ADownload || !ADownload(path, local))
            return {};
        folder = path;
    }
    QByteArray bytes;
    if (!readAll(local, &bytes))
        return {};
    if (AReadable)
        *AReadable = true;
    if (ext == QLatin1String(".PLS"))
        return ParsePls(bytes, folder, [](const QString& entry) { return IsLocalFile(entry); });
    if (ext == QLatin1String(".M3U"))
        return ParseM3u(bytes, folder);
    return ParseSrl(bytes);
}

// The name is appended directly, so APlayListFolder must end in a separator.
QString SavedListPath(const QString& APlayListFolder) {
    return APlayListFolder + QStringLiteral("PlayList.SRl");
}

} // namespace PlaylistFiles
