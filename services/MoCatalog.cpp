#include "services/MoCatalog.h"

#include <QFile>

namespace {

constexpr quint32 kMagic = 0x950412de;
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

class Reader {
public:
    Reader(const QByteArray& data, bool bigEndian) : m_data(data), m_big(bigEndian) {}

    std::optional<quint32> word(qint64 offset) const {
        if (offset < 0 || offset + 4 > m_data.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + offset);
        return m_big ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3])
                     : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]);
    }

    // The string described by the (length, offset) pair at tableOffset. Its length is taken
    // from `budget`: strings may overlap, and a hostile file naming its whole self in every
    // entry would otherwise be copied count times.
    std::optional<QByteArray> string(qint64 tableOffset, qint64& budget) const {
        const auto length = word(tableOffset);
        const auto offset = word(tableOffset + 4);
        if (!length || !offset || qint64(*offset) + qint64(*length) > m_data.size())
            return std::nullopt;
        budget -= *length;
        if (budget < 0)
            return std::nullopt;
        return m_data.mid(*offset, *length);
    }

private:
    const QByteArray& m_data;
    bool m_big;
};

} // namespace

std::optional<MoCatalog> MoCatalog::fromData(const QByteArray& data) {
    if (data.size() < 28)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint32 little = quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
    const quint32 big = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    if (little != kMagic && big != kMagic)
        return std::nullopt;
    const Reader reader(data, big == kMagic);

    const auto revision = reader.word(4);
    const auto count = reader.word(8);
    const auto originals = reader.word(12);
    const auto translations = reader.word(16);
    if (!revision || (*revision >> 16) > 1 || !count || !originals || !translations)
        return std::nullopt;
    // Both tables must lie inside the file; this also bounds the loop below.
    const qint64 tableBytes = qint64(*count) * 8;
    if (qint64(*originals) + tableBytes > data.size() ||
        qint64(*translations) + tableBytes > data.size())
        return std::nullopt;

    MoCatalog catalog;
    catalog.m_entries.reserve(*count);
    // A catalogue's strings do not overlap: together they are smaller than the file.
    qint64 budget = 2 * qint64(data.size());
    for (qint64 i = 0; i < *count; ++i) {
        auto id = reader.string(*originals + i * 8, budget);
        auto text = reader.string(*translations + i * 8, budget);
        if (!id || !text)
            return std::nullopt;
        // Plural entries carry their forms after a NUL; the program uses singular forms only.
        if (const auto nul = id->indexOf('\0'); nul >= 0)
            id->truncate(nul);
        if (const auto nul = text->indexOf('\0'); nul >= 0)
            text->truncate(nul);
        if (id->isEmpty())
            catalog.m_header = QString::fromUtf8(*text);
        else
            catalog.m_entries.insert(*id, *text);
    }
    return catalog;
}

std::optional<MoCatalog> MoCatalog::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return std::nullopt;
    return fromData(file.readAll());
}

QString MoCatalog::lookup(const QString& msgid) const {
    const auto it = m_entries.constFind(msgid.toUtf8());
    if (it == m_entries.constEnd() || it->isEmpty())
        return {};
    return QString::fromUtf8(*it);
}

bool MoCatalog::declaresUtf8Charset() const {
    // A "Content-Type:" line with "charset = utf-8" in it, in any case; read by hand, since
    // the start has no other use for a regular expression engine.
    for (const QStringView line : QStringView(m_header).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Content-Type:"), Qt::CaseInsensitive))
            continue;
        for (qsizetype at = 0;
             (at = line.indexOf(QLatin1String("charset"), at, Qt::CaseInsensitive)) >= 0;) {
            at += 7;
            const QStringView rest = line.mid(at).trimmed();
            if (rest.startsWith(QLatin1Char('=')) &&
                rest.mid(1).trimmed().startsWith(QLatin1String("utf-8"), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
