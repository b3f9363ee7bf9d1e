// Layout of the module written here:
//   0x000  DOS header and stub; the PE header offset at 0x3C points to 0x80
//   0x080  "PE\0\0", file header (i386, one section, DLL), PE32 optional header with 16 data
//          directories (entry 2: the resource tree), the ".rsrc" section header
//   0x200  the section: resource directories, data entries, name strings, then the data,
//          each blob aligned to 8 bytes; mapped at 0x1000 relative to the image base
#include "tools/PeWriter.h"

#include <QMap>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint32 kFileAlign = 0x200;
constexpr quint32 kSectionAlign = 0x1000;
constexpr quint32 kSectionRva = 0x1000;
constexpr quint32 kPeOffset = 0x80;

quint32 alignUp(quint32 value, quint32 to) {
    return (value + to - 1) / to * to;
}

class Writer {
public:
    explicit Writer(QByteArray* out) : m_out(out) {}
    void u8(qint64 at, quint8 v) { (*m_out)[at] = char(v); }
    void u16(qint64 at, quint16 v) { qToLittleEndian<quint16>(v, m_out->data() + at); }
    void u32(qint64 at, quint32 v) { qToLittleEndian<quint32>(v, m_out->data() + at); }
    void bytes(qint64 at, const QByteArray& v) {
        std::copy(v.begin(), v.end(), m_out->begin() + at);
    }

private:
    QByteArray* m_out;
};

// Sort key of a directory entry: strings (upper case, by UTF-16 units) before numbers.
struct EntryKey {
    TPeResources::Key key;
    bool operator<(const EntryKey& other) const {
        const bool text = key.id < 0, otherText = other.key.id < 0;
        if (text != otherText)
            return text;
        if (text)
            return key.name.toUpper() < other.key.name.toUpper();
        return key.id < other.key.id;
    }
};

TPeResources::Key normalised(const TPeResources::Key& key) {
    return key.id >= 0 ? key : TPeResources::Key::text(key.name.toUpper());
}

quint32 checksum(const QByteArray& file, qint64 checksumAt) {
    quint64 sum = 0;
    for (qint64 i = 0; i + 1 < file.size(); i += 2) {
        if (i == checksumAt || i == checksumAt + 2)
            continue;
        sum += qFromLittleEndian<quint16>(file.constData() + i);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    if (file.size() % 2)
        sum += quint8(file.back());
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum = (sum & 0xFFFF) + (sum >> 16);
    return quint32(sum + quint64(file.size()));
}

QByteArray buildSection(const QList<TPeResource>& resources) {
    // type -> name -> data; the first resource of each type and name is kept.
    QMap<EntryKey, QMap<EntryKey, QByteArray>> tree;
    for (const TPeResource& r : resources) {
        auto& names = tree[EntryKey{normalised(r.type)}];
        const EntryKey name{normalised(r.name)};
        if (!names.contains(name))
            names.insert(name, r.data);
    }
    // Sizes of the areas.
    quint32 dirBytes = 16 + 8 * quint32(tree.size());
    quint32 leafCount = 0;
    QList<QString> strings;
    auto addString = [&strings](const TPeResources::Key& k) {
        if (k.id < 0 && !strings.contains(k.name))
            strings.append(k.name);
    };
    for (auto t = tree.cbegin(); t != tree.cend(); ++t) {
        addString(t.key().key);
        dirBytes += 16 + 8 * quint32(t->size());
        for (auto n = t->cbegin(); n != t->cend(); ++n) {
            addString(n.key().key);
            dirBytes += 16 + 8; // language directory with one entry
            ++leafCount;
        }
    }
    const quint32 leafStart = dirBytes;
    const quint32 stringStart = leafStart + 16 * leafCount;
    QMap<QString, quint32> stringOffset;
    quint32 at = stringStart;
    for (const QString& s : strings) {
        stringOffset.insert(s, at);
        at += 2 + 2 * quint32(s.size());
    }
    quint32 dataStart = alignUp(at, 8);
    quint32 total = dataStart;
    for (const auto& names : tree)
        for (const QByteArray& data : names)
            total = alignUp(total + quint32(data.size()), 8);

    QByteArray section(total, '\0');
    Writer w(&section);
    for (const QString& s : strings) {
        const quint32 o = stringOffset.value(s);
        w.u16(o, quint16(s.size()));
        for (int i = 0; i < s.size(); ++i)
            w.u16(o + 2 + 2 * i, s[i].unicode());
    }
    auto writeDirectory = [&w](quint32 o, int named, int ids) {
        w.u16(o + 12, quint16(named));
        w.u16(o + 14, quint16(ids));
    };
    auto entryName = [&stringOffset](const TPeResources::Key& k) {
        return k.id >= 0 ? quint32(k.id) : (0x80000000u | stringOffset.value(k.name));
    };
    auto countNamed = [](const auto& map) {
        int n = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            n += it.key().key.id < 0 ? 1 : 0;
        return n;
    };
    writeDirectory(0, countNamed(tree), int(tree.size()) - countNamed(tree));
    quint32 nextDir = 16 + 8 * quint32(tree.size());
    quint32 nextLeaf = leafStart;
    quint32 nextData = dataStart;
    int typeIndex = 0;
    for (auto t = tree.cbegin(); t != tree.cend(); ++t, ++typeIndex) {
        const quint32 typeDir = nextDir;
        w.u32(16 + 8 * typeIndex, entryName(t.key().key));
        w.u32(16 + 8 * typeIndex + 4, 0x80000000u | typeDir);
        writeDirectory(typeDir, countNamed(*t), int(t->size()) - countNamed(*t));
        nextDir += 16 + 8 * quint32(t->size());
        int nameIndex = 0;
        for (auto n = t->cbegin(); n != t->cend(); ++n, ++nameIndex) {
            const quint32 langDir = nextDir;
            nextDir += 24;
            w.u32(typeDir + 16 + 8 * nameIndex, entryName(n.key().key));
            w.u32(typeDir + 16 + 8 * nameIndex + 4, 0x80000000u | langDir);
            writeDirectory(langDir, 0, 1);
            w.u32(langDir + 16, 0); // language neutral
            w.u32(langDir + 20, nextLeaf);
            w.u32(nextLeaf, kSectionRva + nextData);
            w.u32(nextLeaf + 4, quint32(n->size()));
            w.bytes(nextData, *n);
            nextLeaf += 16;
            nextData = alignUp(nextData + quint32(n->size()), 8);
        }
    }
    return section;
}

} // namespace

QByteArray writeResourceModule(const QList<TPeResource>& resources) {
    const QByteArray section = buildSection(resources);
    const quint32 sectionSize = quint32(section.size());
    const quint32 rawSize = alignUp(sectionSize, kFileAlign);
    QByteArray file(kFileAlign + rawSize, '\0');
    Writer w(&file);

    // DOS header and the customary stub that prints a notice under DOS.
    w.u16(0x00, 0x5A4D);
    w.u16(0x02, 0x90);
    w.u16(0x04, 3);
    w.u16(0x08, 4);
    w.u16(0x0C, 0xFFFF);
    w.u16(0x10, 0xB8);
    w.u16(0x18, 0x40);
    w.u32(0x3C, kPeOffset);
    const char stub[] = "\x0E\x1F\xBA\x0E\x00\xB4\x09\xCD\x21\xB8\x01\x4C\xCD\x21"
                        "This program cannot be run in DOS mode.\r\r\n$";
    w.bytes(0x40, QByteArray(stub, sizeof(stub) - 1));

    const quint32 coff = kPeOffset + 4;
    w.u32(kPeOffset, 0x00004550);
    w.u16(coff, 0x014C);      // i386
    w.u16(coff + 2, 1);       // one section
    w.u16(coff + 16, 0xE0);   // optional header size
    w.u16(coff + 18, 0x210E); // executable, no line numbers or symbols, 32-bit, DLL

    const quint32 opt = coff + 20;
    w.u16(opt, 0x10B);
    w.u8(opt + 2, 1);
    w.u32(opt + 8, rawSize);      // initialised data
    w.u32(opt + 20, kSectionRva); // base of code
    w.u32(opt + 24, kSectionRva); // base of data
    w.u32(opt + 28, 0x10000000);  // image base
    w.u32(opt + 32, kSectionAlign);
    w.u32(opt + 36, kFileAlign);
    w.u16(opt + 40, 5); // operating system 5.1
    w.u16(opt + 42, 1);
    w.u16(opt + 48, 5); // subsystem 5.1
    w.u16(opt + 50, 1);
    w.u32(opt + 56, kSectionRva + alignUp(sectionSize, kSectionAlign));
    w.u32(opt + 60, kFileAlign); // size of headers
    w.u16(opt + 68, 2);          // GUI subsystem
    w.u16(opt + 70, 0x0500);     // NX compatible, no SEH
    w.u32(opt + 72, 0x100000);
    w.u32(opt + 76, 0x1000);
    w.u32(opt + 80, 0x100000);
    w.u32(opt + 84, 0x1000);
    w.u32(opt + 92, 16);
    w.u32(opt + 96 + 2 * 8, kSectionRva);
    w.u32(opt + 96 + 2 * 8 + 4, sectionSize);

    const quint32 sec = opt + 0xE0;
    w.bytes(sec, QByteArrayLiteral(".rsrc"));
    w.u32(sec + 8, sectionSize);
    w.u32(sec + 12, kSectionRva);
    w.u32(sec + 16, rawSize);
    w.u32(sec + 20, kFileAlign);
    w.u32(sec + 36, 0x40000040); // initialised data, readable

    w.bytes(kFileAlign, section);
    w.u32(opt + 64, checksum(file, opt + 64));
    return file;
}
