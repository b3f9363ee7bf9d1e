// Walks the headers of a PE image to its resource directory, then the three levels of the
// resource tree. Layout facts used (all little-endian):
//   DOS header: "MZ", offset of the PE header at 0x3C.
//   PE header: "PE\0\0", then the 20-byte file header (section count at +2, optional header
//   size at +16), then the optional header (magic 0x10B for PE32, 0x20B for PE32+; the data
//   directory count at +92 or +108 and the directories right after it; entry 2 is the
//   resource directory), then the section table of 40-byte entries.
//   Resource directory: 16 bytes (named count at +12, id count at +14), then 8-byte entries
//   (name or id, then offset; the high bit of the offset marks a sub-directory). A leaf is a
//   16-byte data entry whose first field is an address relative to the image base.
#include "skin/PeResources.h"

#include <QtEndian>

namespace {

// One entry of the section table, where the image's virtual range and the range in the file may
// differ.
struct Section {
    quint32 virtualAddress = 0;
    quint32 virtualSize = 0;
    qint64 rawOffset = 0;
    qint64 rawSize = 0; // clipped to the bytes present in the file
};

// Bounds-checked little-endian reads. Bytes only holds a reference, so the array must outlive it.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : m_data(data) {}
    qint64 size() const { return m_data.size(); }
    bool has(qint64 offset, qint64 length) const {
        // has compares length with size - offset rather than adding, so large values cannot
        // overflow. Example with size 10: has(8, 2) is true, has(8, 3) is false, and has(10, 0) is
        // true.
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    bool u16(qint64 offset, quint16* out) const {
        if (!has(offset, 2))
            return false;
        *out = qFromLittleEndian<quint16>(m_data.constData() + offset);
        return true;
    }
    bool u32(qint64 offset, quint32* out) const {
        if (!has(offset, 4))
            return false;
        *out = qFromLittleEndian<quint32>(m_data.constData() + offset);
        return true;
    }

private:
    const QByteArray& m_data;
};

// Maps an address relative to the image base to a file range, when all of it is in the file.
bool mapRva(const QList<Section>& sections, quint32 rva, qint64 length, qint64* offset) {
    // The first section whose bytes in the file contain rva decides; if length runs past them, no
    // later section is tried. Example: a section at 0x1000 with raw size 0x200 maps rva 0x1100
    // with length 0x100 to rawOffset + 0x100, but rejects length 0x101.
    for (const Section& s : sections) {
        const qint64 start = s.virtualAddress;
        if (rva < start || qint64(rva) - start >= s.rawSize)
            continue;
        const qint64 within = qint64(rva) - start;
        if (length < 0 || length > s.rawSize - within)
            return false;
        *offset = s.rawOffset + within;
        return true;
    }
    return false;
}

// Offsets inside the tree count from m_base, the start of the resource directory in the file.
// m_limit is how many bytes of its section from there are present in the file. m_visited totals
// entries over every directory read, so the walk's work stays bounded however the offsets point,
// even back at earlier directories.
class TreeWalker {
public:
    TreeWalker(const Bytes& bytes, qint64 base, qint64 limit, const QList<Section>& sections)
        : m_bytes(bytes), m_base(base), m_limit(limit), m_sections(sections) {}

    // The three levels are type, name and language. Only the first language of each name is kept,
    // and a name with an empty language directory is skipped.
    bool walk(QList<TPeResources::Entry>* out, QString* error) {
        QList<Item> types;
        if (!readDirectory(0, &types, error))
            return false;
        for (const Item& type : types) {
            if (!type.subdirectory)
                return fail(error, QStringLiteral("a resource type is not a directory"));
            QList<Item> names;
            if (!readDirectory(type.offset, &names, error))
                return false;
            for (const Item& name : names) {
                if (!name.subdirectory)
                    return fail(error, QStringLiteral("a resource name is not a directory"));
                QList<Item> languages;
                if (!readDirectory(name.offset, &languages, error))
                    return false;
                if (languages.isEmpty())
                    continue;
                const Item& first = languages.first();
                if (first.subdirectory)
                    return fail(
                        error,
                        QStringLiteral("resource %1 has a fourth level").arg(name.key.toString()));
                // The offset and size are filled in by readData.
                TPeResources::Entry entry{type.key, name.key, quint32(first.key.id), 0, 0};
                if (!readData(first.offset, &entry, error))
                    return false;
                out->append(entry);
            }
        }
        return true;
    }

private:
    struct Item {
        TPeResources::Key key;
        bool subdirectory = false;
        qint64 offset = 0; // relative to the tree's base
    };

    static bool fail(QString* error, const QString& text) {
        *error = text;
        return false;
    }

    bool inTree(qint64 offset, qint64 length) const {
        // Same overflow-free shape as Bytes::has, but measured against the resource section rather
        // than the file.
        return offset >= 0 && length >= 0 && offset <= m_limit && length <= m_limit - offset;
    }

    bool readDirectory(qint64 offset, QList<Item>* items, QString* error) {
        quint16 named = 0, ids = 0;
        if (!inTree(offset, 16) || !m_bytes.u16(m_base + offset + 12, &named) ||
            !m_bytes.u16(m_base + offset + 14, &ids))
            return fail(error, QStringLiteral("resource directory outside the resource data"));
        // Named entries come first, then id entries; together they form one run of 8-byte entries.
        const qint64 count = qint64(named) + ids;
        // This range check covers every entry, and m_limit never runs past the file, so the
        // unchecked reads in the loop stay inside it.
        if (!inTree(offset + 16, count * 8))
            return fail(error, QStringLiteral("resource directory entries run past the end"));
        m_visited += count;
        // The cap is checked before reserve, so a huge declared count allocates nothing.
        if (m_visited > TPeResources::kMaxEntries)
            return fail(error, QStringLiteral("too many resource entries"));
        items->reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            quint32 nameField = 0, offsetField = 0;
            const qint64 at = m_base + offset + 16 + i * 8;
            m_bytes.u32(at, &nameField);
            m_bytes.u32(at + 4, &offsetField);
            Item item;
            item.subdirectory = (offsetField & 0x80000000u) != 0;
            item.offset = offsetField & 0x7FFFFFFFu;
            // With the high bit set, the low bits give the tree offset of a name string; otherwise
            // the low 16 bits are an id.
            if (nameField & 0x80000000u) {
                if (!readString(nameField & 0x7FFFFFFFu, &item.key.name, error))
                    return false;
            } else {
                item.key.id = int(nameField & 0xFFFFu);
            }
            items->append(item);
        }
        return true;
    }

    bool readString(qint64 offset, QString* out, QString* error) const {
        quint16 length = 0;
        // The string is a 16-bit count of UTF-16 units, then the units, with no terminator. Each
        // unit becomes one QChar, so surrogate pairs stay as two.
        if (!inTree(offset, 2) || !m_bytes.u16(m_base + offset, &length) ||
            !inTree(offset + 2, qint64(length) * 2))
            return fail(error, QStringLiteral("resource name outside the resource data"));
        out->resize(length);
        for (int i = 0; i < length; ++i) {
            quint16 unit = 0;
            m_bytes.u16(m_base + offset + 2 + i * 2, &unit);
            (*out)[i] = QChar(unit);
        }
        return true;
    }

    bool readData(qint64 offset, TPeResources::Entry* entry, QString* error) const {
        quint32 rva = 0, size = 0;
        if (!inTree(offset, 16) || !m_bytes.u32(m_base + offset, &rva) ||
            !m_bytes.u32(m_base + offset + 4, &size))
            return fail(error, QStringLiteral("resource data entry outside the resource data"));
        qint64 fileOffset = 0;
        // The data entry's first field is an image address, not a tree offset, so the bytes are
        // mapped through the sections and may lie in any of them.
        if (!mapRva(m_sections, rva, size, &fileOffset))
            return fail(error, QStringLiteral("data of resource %1 lies outside the file")
                                   .arg(entry->name.toString()));
        entry->offset = fileOffset;
        entry->size = size;
        return true;
    }

    const Bytes& m_bytes;
    qint64 m_base;
    qint64 m_limit;
    const QList<Section>& m_sections;
    qint64 m_visited = 0;
};

} // namespace

QString TPeResources::Key::toString() const {
    // A key whose id is negative is named by its string; id keys print as "#" and the number.
    return id >= 0 ? QStringLiteral("#%1").arg(id) : name;
}

QString TPeResources::indexKey(const Key& type, const Key& name) {
    // Upper-casing makes lookup ignore case. Example: type id 2 and name "Skin" give "#2\nSKIN".
    return type.toString().toUpper() + QLatin1Char('\n') + name.toString().toUpper();
}

bool TPeResources::load(const QByteArray& image, QString* error) {
    // Clearing first means any failure below leaves an empty object.
    m_image.clear();
    m_entries.clear();
    m_index.clear();
    auto fail = [error](const QString& text) {
        *error = text;
        return false;
    };
    const Bytes bytes(image);
    quint16 magic = 0;
    quint32 peOffset = 0, signature = 0;
    if (!bytes.u16(0, &magic) || magic != 0x5A4D || !bytes.u32(0x3C, &peOffset))
        return fail(QStringLiteral("not a Windows module (no MZ header)"));
    if (!bytes.u32(peOffset, &signature) || signature != 0x00004550)
        return fail(QStringLiteral("not a PE module (no PE signature)"));
    const qint64 fileHeader = qint64(peOffset) + 4;
    quint16 sectionCount = 0, optionalSize = 0, optionalMagic = 0;
    if (!bytes.u16(fileHeader + 2, &sectionCount) || !bytes.u16(fileHeader + 16, &optionalSize))
        return fail(QStringLiteral("truncated PE file header"));
    const qint64 optional = fileHeader + 20;
    if (!bytes.u16(optional, &optionalMagic))
        return fail(QStringLiteral("truncated PE optional header"));
    qint64 countField = 0;
    if (optionalMagic == 0x10B)
        countField = 92;
    else if (optionalMagic == 0x20B)
        countField = 108;
    else
        return fail(
            QStringLiteral("unknown PE optional header kind 0x%1").arg(optionalMagic, 0, 16));
    quint32 directoryCount = 0, rsrcRva = 0, rsrcSize = 0;
    // The header must reach past the count field and the first three directory entries. For PE32
    // that is 92 + 4 + 24 = 120 bytes. Entry 2 lies 16 bytes past the start of the directories.
    if (optionalSize < countField + 4 + 3 * 8 || !bytes.has(optional, optionalSize) ||
        !bytes.u32(optional + countField, &directoryCount))
        return fail(QStringLiteral("truncated PE optional header"));
    if (directoryCount < 3 || !bytes.u32(optional + countField + 4 + 16, &rsrcRva) ||
        !bytes.u32(optional + countField + 4 + 20, &rsrcSize) || rsrcRva == 0 || rsrcSize == 0)
        return fail(QStringLiteral("the module has no resources"));

    const qint64 table = optional + optionalSize;
    // The section count is capped at 96, and every 40-byte entry must be in the file.
    if (sectionCount == 0 || sectionCount > 96 || !bytes.has(table, qint64(sectionCount) * 40))
        return fail(QStringLiteral("bad PE section table"));
    QList<Section> sections;
    for (int i = 0; i < sectionCount; ++i) {
        const qint64 at = table + qint64(i) * 40;
        Section s;
        quint32 rawSize = 0, rawOffset = 0;
        bytes.u32(at + 8, &s.virtualSize);
        bytes.u32(at + 12, &s.virtualAddress);
        bytes.u32(at + 16, &rawSize);
        bytes.u32(at + 20, &rawOffset);
        s.rawOffset = rawOffset;
        // A section whose file offset lies beyond the file gets size 0 and so maps nothing.
        s.rawSize = bytes.has(rawOffset, 0) ? qMin<qint64>(rawSize, bytes.size() - rawOffset) : 0;
        sections.append(s);
    }
    qint64 base = 0;
    qint64 limit = 0;
    for (const Section& s : sections) {
        // limit runs to the end of that section's bytes in the file, not to rsrcSize. Whenever a
        // section matches, limit is positive, so 0 means none did.
        if (rsrcRva >= s.virtualAddress && qint64(rsrcRva) - s.virtualAddress < s.rawSize) {
            base = s.rawOffset + (qint64(rsrcRva) - s.virtualAddress);
            limit = s.rawSize - (qint64(rsrcRva) - s.virtualAddress);
            break;
        }
    }
    if (limit == 0)
        return fail(QStringLiteral("the resource directory is not in the file"));

    // Entries are collected locally and stored only after a complete walk.
    QList<Entry> entries;
    TreeWalker walker(bytes, base, limit, sections);
    if (!walker.walk(&entries, error))
        return false;
    m_image = image;
    m_entries = entries;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QString key = indexKey(m_entries[i].type, m_entries[i].name);
        // On a duplicate type and name, including names that differ only in case, the first entry
        // wins.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
    return true;
}

bool TPeResources::view(const Key& type, const Key& name, QByteArray* out, QString* error) const {
    const auto it = m_index.constFind(indexKey(type, name));
    if (it == m_index.cend()) {
        *error = QStringLiteral("no resource %1 of type %2").arg(name.toString(), type.toString());
        return false;
    }
    const Entry& entry = m_entries[*it];
    *out = QByteArray::fromRawData(m_image.constData() + entry.offset, entry.size);
    return true;
}

// Unlike view, the result survives a later load or the destruction of this object.
bool TPeResources::find(const Key& type, const Key& name, QByteArray* out, QString* error) const {
    if (!view(type, name, out, error))
        return false;
    out->detach(); // its own bytes, whatever holds the image
    return true;
}
