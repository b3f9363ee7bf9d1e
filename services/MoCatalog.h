#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// A GNU gettext .mo catalogue: little- or big-endian, every offset and length checked
// against the file, so a truncated or hostile file is refused instead of over-read.
class MoCatalog {
public:
    static std::optional<MoCatalog> fromData(const QByteArray& data);
    static std::optional<MoCatalog> fromFile(const QString& path);

    // The translation, or a null string when the catalogue has none (or an empty one).
    QString lookup(const QString& msgid) const;
    // The header entry (the translation of the empty msgid).
    QString header() const { return m_header; }
    bool declaresUtf8Charset() const;
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QByteArray, QByteArray> m_entries; // UTF-8 msgid -> UTF-8 translation
    QString m_header;
};
