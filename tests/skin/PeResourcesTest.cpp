// Our PE resource reader against modules of our own writer, damaged on purpose: every
// malformed module is refused with an error, and no input makes it read outside the bytes.
#include "skin/PeResources.h"

#include "tools/PeWriter.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using Key = TPeResources::Key;

QByteArray sampleModule(int dataSize = 40) {
    // Two resources: an XML one with a text type and a bitmap-type one with a numeric type.
    // dataSize sets the bitmap's byte count, so callers can make the section larger.
    return writeResourceModule({
        {Key::text(QStringLiteral("XML")), Key::text(QStringLiteral("Control_xml")),
         QByteArray("<SRSKIN/>")},
        {Key::number(2), Key::text(QStringLiteral("Control_bmp")), QByteArray(dataSize, 'b')},
    });
}

void put32(QByteArray* data, qint64 at, quint32 value) {
    // Writes little-endian at a byte offset; the offset plus the value's size must lie within
    // data.
    qToLittleEndian<quint32>(value, data->data() + at);
}
void put16(QByteArray* data, qint64 at, quint16 value) {
    qToLittleEndian<quint16>(value, data->data() + at);
}

// Offsets in our writer's layout.
constexpr qint64 kPe = 0x80, kOptional = 0x98, kSection = 0x200;

// Reads every entry of a loaded tree, as the loader would.
void readAll(const TPeResources& tree) {
    // Every entry the tree lists must be found again by its type and name, with data of the listed
    // size. A failed assertion returns from this helper only.
    for (const auto& e : tree.entries()) {
        QByteArray data;
        QString error;
        ASSERT_TRUE(tree.find(e.type, e.name, &data, &error));
        ASSERT_EQ(data.size(), e.size);
    }
}

} // namespace

TEST(PeResources, FindsByTypeAndNameWithoutRegardToCase) {
    TPeResources tree;
    QString error;
    ASSERT_TRUE(tree.load(sampleModule(), &error)) << error.toStdString();
    QByteArray data;
    // The type and name are given in a different case from the stored ones and must still match.
    EXPECT_TRUE(tree.find(Key::text(QStringLiteral("xml")),
                          Key::text(QStringLiteral("CONTROL_xml")), &data, &error));
    EXPECT_EQ(data, QByteArray("<SRSKIN/>"));
    EXPECT_TRUE(tree.find(Key::number(2), Key::text(QStringLiteral("control_BMP")), &data, &error));
    EXPECT_EQ(data, QByteArray(40, 'b'));
    // Both keys exist, but not as this pair, so the lookup fails and sets an error.
    EXPECT_FALSE(
        tree.find(Key::number(2), Key::text(QStringLiteral("Control_xml")), &data, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PeResources, RefusesMalformedModules) {
    struct Case {
        const char* what;
        std::function<void(QByteArray*)> damage;
        const char* error;
    };
    // The offsets follow the PE layout: 0x3C holds the PE header offset; kPe + 6 and kPe + 20 hold
    // the section count and the optional header size. kOptional + 92 holds the data-directory
    // count, and + 112 holds the resource directory's address. 0x178 is the first section header,
    // whose raw-data pointer sits at + 20.
    const Case cases[] = {
        {"empty file", [](QByteArray* d) { d->clear(); }, "no MZ header"},
        {"only the MZ mark", [](QByteArray* d) { d->truncate(2); }, "no MZ header"},
        {"PE header offset past the end", [](QByteArray* d) { put32(d, 0x3C, 0x7FFFFFF0); },
         "no PE signature"},
        {"wrong PE signature", [](QByteArray* d) { (*d)[kPe] = 'X'; }, "no PE signature"},
        {"unknown optional header", [](QByteArray* d) { put16(d, kOptional, 0x999); },
         "unknown PE optional header"},
        {"optional header too short", [](QByteArray* d) { put16(d, kPe + 4 + 16, 8); },
         "truncated PE optional header"},
        {"no data directories", [](QByteArray* d) { put32(d, kOptional + 92, 0); }, "no resources"},
        {"no sections", [](QByteArray* d) { put16(d, kPe + 6, 0); }, "bad PE section table"},
        {"section count past the end",
         [](QByteArray* d) {
             // 96 section headers of 40 bytes from 0x178 would run far past the file cut to 0x300
             // bytes.
             put16(d, kPe + 6, 96);
             d->truncate(0x300);
         },
         "bad PE section table"},
        {"resource directory outside every section",
         [](QByteArray* d) { put32(d, kOptional + 96 + 16, 0x900000); }, "not in the file"},
        {"section data past the end of the file",
         [](QByteArray* d) { put32(d, 0x178 + 20, 0x7FFFFF00); }, "not in the file"},
        {"root directory claims 65535 entries",
         [](QByteArray* d) { put16(d, kSection + 12, 0xFFFF); }, "run past the end"},
        {"type entry that is data", [](QByteArray* d) { put32(d, kSection + 16 + 4, 0x10); },
         "not a directory"},
        {"data entry larger than the file",
         [](QByteArray* d) {
             // The first data entry follows the 5 directories of two resources (16+2*8, 2*(16+8),
             // 2*(16+8)).
             put32(d, kSection + 16 + 16 + 2 * 24 + 2 * 24 + 4, 0xFFFFFF00);
         },
         "lies outside the file"},
        {"data entry with an address outside the image",
         [](QByteArray* d) { put32(d, kSection + 16 + 16 + 2 * 24 + 2 * 24, 0x7FFF0000); },
         "lies outside the file"},
        {"name string past the end",
         [](QByteArray* d) { put32(d, kSection + 16, 0x80000000u | 0x7FFFFF); }, "name outside"},
    };
    // Each case must fail with its own message and leave no entries behind.
    for (const Case& c : cases) {
        QByteArray module = sampleModule();
        c.damage(&module);
        TPeResources tree;
        QString error;
        EXPECT_FALSE(tree.load(module, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.error)))
            << c.what << ": " << error.toStdString();
        EXPECT_TRUE(tree.entries().isEmpty()) << c.what;
    }
}

TEST(PeResources, CapsTheEntriesOfASharedTree) {
    // 200 types that share one directory of 200 names that share one language directory:
    // 40,000 resources from a few kilobytes. The walk stops at its cap instead.
    const int n = 200;
    QByteArray module = sampleModule(8000);
    // Offsets in the section for n = 200: the root takes 16 + 8 * 200 = 1616 bytes. The names
    // directory is at 1616 and the language directory at 3232. The one data entry is at 3256 and
    // its data at 3272, which fits within the section enlarged by the 8000-byte bitmap.
    const quint32 d1 = 16 + 8 * n, d2 = d1 + 16 + 8 * n, leaf = d2 + 24, data = leaf + 16;
    auto directory = [&module](quint32 at, int count, quint32 target) {
        // Sets zero named and count numbered entries. Each entry is numbered i and points at
        // target, whose high bit marks a subdirectory.
        put16(&module, kSection + at + 12, 0);
        put16(&module, kSection + at + 14, quint16(count));
        for (int i = 0; i < count; ++i) {
            put32(&module, kSection + at + 16 + i * 8, quint32(i));
            put32(&module, kSection + at + 16 + i * 8 + 4, target);
        }
    };
    directory(0, n, 0x80000000u | d1);
    directory(d1, n, 0x80000000u | d2);
    directory(d2, 1, leaf);
    // The address assumes the resource section is mapped at 0x1000 in this layout.
    put32(&module, kSection + leaf, 0x1000 + data);
    put32(&module, kSection + leaf + 4, 4);
    TPeResources tree;
    QString error;
    EXPECT_FALSE(tree.load(module, &error));
    EXPECT_TRUE(error.contains(QLatin1String("too many"))) << error.toStdString();
}

TEST(PeResources, SurvivesEveryTruncationAndRandomDamage) {
    const QByteArray module = sampleModule();
    // Every prefix, from empty to whole, either fails to load or loads a tree whose entries can
    // all be read.
    for (qsizetype length = 0; length <= module.size(); ++length) {
        TPeResources tree;
        QString error;
        if (tree.load(module.left(length), &error))
            readAll(tree);
    }
    // A fixed seed makes every round reproducible.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 4000; ++round) {
        QByteArray damaged = module;
        // Each round changes between 1 and 6 bytes.
        const int flips = 1 + int(random.bounded(6));
        for (int i = 0; i < flips; ++i) {
            // Aim at the headers and the tree, where the numbers are.
            const qsizetype at =
                random.bounded(2) ? random.bounded(0x200) : 0x200 + random.bounded(0x80);
            damaged[at] = char(random.bounded(256));
        }
        TPeResources tree;
        QString error;
        // A damaged module either loads consistently or is refused with a message.
        if (tree.load(damaged, &error))
            readAll(tree);
        else
            EXPECT_FALSE(error.isEmpty());
    }
}
