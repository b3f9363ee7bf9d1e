/*
 * Reads and writes the station-list XML. Read checks that the file exists and its size, then Parse
 * turns the bytes into text (by BOM, declared encoding, or a UTF-8 try with CP949 as fall-back),
 * strips the declaration and collects the attributes of the root's Item elements. Serialize builds
 * a new document with XML-safe attribute values, and Write stores it through QSaveFile, so the
 * target changes only on commit.
 */
#include "services/UrlListFile.h"

#include "audio/CodePage949.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace UrlListFile {

namespace {

// Thousands of stations fit in far less; anything larger is not a station list.
constexpr qint64 kMaxFileSize = qint64(8) << 20;

// Compared lower-cased, so "EUC-KR" and "euc-kr" both match; every alias goes to the one CP949
// decoder.
bool IsKoreanCodePage(const QString& name) {
    static const QStringList names = {
        QStringLiteral("cp949"),          QStringLiteral("ms949"),         QStringLiteral("uhc"),
        QStringLiteral("windows-949"),    QStringLiteral("x-windows-949"), QStringLiteral("euc-kr"),
        QStringLiteral("ks_c_5601-1987"), QStringLiteral("ks_c_5601"),     QStringLiteral("korean"),
        QStringLiteral("csksc56011987")};
    return names.contains(name.toLower());
}

// The encoding named in the XML declaration; empty when there is none.
QString DeclaredEncoding(const QByteArray& bytes) {
    // The declaration must begin at byte 0 and end within the first 256 bytes; leading blanks mean
    // no declaration.
    const QByteArray head = bytes.left(256);
    if (!head.startsWith("<?xml"))
        return {};
    // Only text before "?>" is searched, so an "encoding=" further into the document is never
    // taken.
    const int end = head.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression re(
        QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Latin-1 maps every byte to one character, so the ASCII pattern matches whatever the file's
    // real encoding is.
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(head.left(end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool DecodeText(const QByteArray& bytes, QString& text) {
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder::decoderForHtml(bytes); // follows the BOM
        text = decoder.decode(bytes);
        return decoder.isValid();
    }
    const QString declared = DeclaredEncoding(bytes);
    if (IsKoreanCodePage(declared)) {
        text = sorabi::audio::DecodeCp949(bytes);
        return true;
    }
    // Without a declaration, any malformed UTF-8 sequence makes the whole file decode as CP949
    // instead.
    if (declared.isEmpty()) {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = sorabi::audio::DecodeCp949(bytes);
        return true;
    }
    // The name is plain ASCII (the pattern allows nothing else); a name Qt does not know gives an
    // invalid decoder, and Parse then reports Damaged.
    QStringDecoder decoder(declared.toLatin1().constData());
    if (!decoder.isValid())
        return false;
    text = decoder.decode(bytes);
    return true;
}

// What XML 1.0 can hold in an attribute.
QString XmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Keeps tab, LF, CR and everything from U+0020 except U+FFFE and U+FFFF; surrogate halves
        // pass, so characters outside the BMP survive.
        if (u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == 0x9 || u == 0xA || u == 0xD))
            out += c;
    }
    return out;
}

} // namespace

TReadResult Parse(const QByteArray& bytes, TUrlItems& list) {
    // Emptied first, so every Damaged return leaves the list empty.
    list.clear();
    QString text;
    if (!DecodeText(bytes, text))
        return TReadResult::Damaged;
    // The text is decoded already; the declaration must not make the parser decode it again.
    static const QRegularExpression declaration(QStringLiteral("^\\x{FEFF}?<\\?xml[^>]*\\?>"));
    // The pattern also takes a leading U+FEFF that comes just before the declaration.
    text.remove(declaration);
    QDomDocument doc;
    if (!doc.setContent(text))
        return TReadResult::Damaged;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("SRUrlList"))
        return TReadResult::Damaged;
    // Missing attributes give empty strings; stations keep their order in the file.
    for (QDomElement item = root.firstChildElement(QStringLiteral("Item")); !item.isNull();
         item = item.nextSiblingElement())
        list.append(
            {item.attribute(QStringLiteral("title")), item.attribute(QStringLiteral("url"))});
    return TReadResult::Ok;
}

TReadResult Read(const QString& path, TUrlItems& list) {
    list.clear();
    QFile file(path);
    // Missing is kept apart from Damaged so a caller can fall back without setting the file aside.
    if (!file.exists())
        return TReadResult::Missing;
    // A file over 8 MiB is refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return TReadResult::Damaged;
    return Parse(file.readAll(), list);
}

QByteArray Serialize(const TUrlItems& list) {
    QDomDocument doc;
    // Written as a processing instruction so that toByteArray emits the declaration, matching the
    // UTF-8 it writes.
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("SRUrlList"));
    doc.appendChild(root);
    for (const TUrlItem& station : list) {
        QDomElement item = doc.createElement(QStringLiteral("Item"));
        item.setAttribute(QStringLiteral("title"), XmlSafe(station.Title.trimmed()));
        item.setAttribute(QStringLiteral("url"), XmlSafe(station.Url.trimmed()));
        root.appendChild(item);
    }
    return doc.toByteArray(2);
}

bool Write(const QString& path, const TUrlItems& list) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Serialize(list);
    // A short write cancels, so the old file stays; commit then replaces it and may still fail.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace UrlListFile
