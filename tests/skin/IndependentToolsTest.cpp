// Our reader and writer checked against independent tools: modules built by binutils'
// windres and ld (PE32 and PE32+) are read by our reader, and the packer's modules are read
// by python3-pefile.
#include "skin/Dib.h"
#include "skin/SkinPackage.h"
#include "tests/skin/SkinFixture.h"
#include "tests/support/TestEnv.h"
#include "tools/SkinContent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // Succeeds only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Builds a resource-only DLL with the mingw binutils of one architecture.
QString buildWithBinutils(const QString& prefix, const QString& dir) {
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    writeFile(dir + QStringLiteral("/en.xml"), "<SRSKIN>english</SRSKIN>");
    writeFile(dir + QStringLiteral("/ko.xml"), "<SRSKIN>korean</SRSKIN>");
    // The bitmap file is produced by our own encoder; windres embeds it and the test later reads
    // it back through the module.
    writeFile(dir + QStringLiteral("/red.bmp"), dib::encodeFile(red));
    // Two languages of one name: the lower language id comes first in the tree.
    writeFile(dir + QStringLiteral("/skin.rc"), "LANGUAGE 0x12, 1\n"
                                                "control_XML XML \"ko.xml\"\n"
                                                "LANGUAGE 9, 1\n"
                                                "control_XML XML \"en.xml\"\n"
                                                "Control_bmp BITMAP \"red.bmp\"\n");
    const QString object = dir + QStringLiteral("/skin.o"),
                  module = dir + QStringLiteral("/skin.dll");
    // windres is given bare file names in skin.rc, so they resolve against the process's current
    // directory, which is changed here.
    QDir::setCurrent(dir);
    // windres compiles the script into a COFF object. Any non-zero exit returns an empty path,
    // which the caller reports as a failed build.
    if (sorabi::test::runProgram(prefix + QStringLiteral("-windres"),
                                 {QStringLiteral("--preprocessor=cpp"), QStringLiteral("-i"),
                                  QStringLiteral("skin.rc"), QStringLiteral("-o"), object,
                                  QStringLiteral("-O"), QStringLiteral("coff")}) != 0)
        return {};
    // ld links the object into a DLL with entry point 0, so the module needs no code, only its
    // resources.
    if (sorabi::test::runProgram(prefix + QStringLiteral("-ld"),
                                 {QStringLiteral("--dll"), QStringLiteral("-e"),
                                  QStringLiteral("0"), QStringLiteral("-o"), module, object}) != 0)
        return {};
    return module;
}

QJsonObject pefileListing(const QString& module) {
    QByteArray out;
    // The helper script prints a JSON listing of the module on standard output.
    const int code = sorabi::test::runProgram(
        QStringLiteral("/usr/bin/python3"),
        {sorabi::test::sourcePath(QStringLiteral("tests/skin/pe_resources.py")), module}, &out);
    // A non-zero exit fails the test but the output is still parsed. Output that does not parse
    // gives an empty object, so the later checks fail too.
    EXPECT_EQ(code, 0) << "pefile could not read " << module.toStdString();
    return QJsonDocument::fromJson(out).object();
}

} // namespace

TEST(IndependentTools, ReadsModulesBuiltByWindresAndLd) {
    // One 32-bit and one 64-bit toolchain, so the reader is exercised on both PE32 and PE32+
    // optional headers.
    for (const char* prefix : {"i686-w64-mingw32", "x86_64-w64-mingw32"}) {
        const QString dir = sorabi::test::testHome() + QLatin1Char('/') + QLatin1String(prefix);
        QDir().mkpath(dir);
        const QString module = buildWithBinutils(QLatin1String(prefix), dir);
        ASSERT_FALSE(module.isEmpty()) << prefix << ": windres or ld failed";
        TSkinPackage package;
        QString error;
        ASSERT_TRUE(package.open(module, &error)) << prefix << ": " << error.toStdString();
        QByteArray xml;
        // The script spells this name "control_XML", so the lookup must ignore case. Of its two
        // languages, the English text is expected.
        ASSERT_TRUE(package.readXml(QStringLiteral("Control_xml"), &xml, &error))
            << error.toStdString();
        EXPECT_EQ(xml, QByteArray("<SRSKIN>english</SRSKIN>")) << prefix;
        QImage image;
        ASSERT_TRUE(package.readBitmap(QStringLiteral("CONTROL_BMP"), &image, &error))
            << error.toStdString();
        EXPECT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.pixelColor(2, 1), QColor(Qt::red));
        // The name exists only under the XML type, so asking for it as a bitmap must fail.
        EXPECT_FALSE(package.readBitmap(QStringLiteral("Control_xml"), &image, &error));
    }
}

TEST(IndependentTools, PefileReadsThePackersModules) {
    // The default skin as built, and a module packed again from its folder form.
    TSkinContent content;
    QString error;
    // The default skin is read, written out as a folder, read back and packed again, so the
    // repacked module has gone through both folder and module forms.
    ASSERT_TRUE(readSkinContent(skinfixture::defaultSkinPath(), &content, &error))
        << error.toStdString();
    const QString folder = sorabi::test::testHome() + QStringLiteral("/unpacked");
    const QString repacked = sorabi::test::testHome() + QStringLiteral("/repacked.dll");
    ASSERT_TRUE(writeSkinFolder(content, folder, &error));
    TSkinContent fromFolder;
    ASSERT_TRUE(readSkinContent(folder, &fromFolder, &error)) << error.toStdString();
    ASSERT_TRUE(writeSkinModule(fromFolder, repacked, &error));

    for (const QString& module : {skinfixture::defaultSkinPath(), repacked}) {
        const QJsonObject listing = pefileListing(module);
        // Both the built and the repacked module must carry the same optional-header magic and
        // machine values.
        EXPECT_EQ(listing.value(QStringLiteral("magic")).toInt(), 0x10B);
        EXPECT_EQ(listing.value(QStringLiteral("machine")).toInt(), 0x14C);
        EXPECT_TRUE(listing.value(QStringLiteral("dll")).toBool());
        // pefile recomputes the header checksum and compares it with the stored one.
        EXPECT_TRUE(listing.value(QStringLiteral("checksum_ok")).toBool());
        // The packer's module must have exactly one section, the resource section.
        EXPECT_EQ(listing.value(QStringLiteral("sections")).toArray(),
                  QJsonArray{QStringLiteral(".rsrc")});
        // Every resource pefile sees is the one our reader returns, byte for byte.
        TSkinPackage package;
        ASSERT_TRUE(package.open(module, &error));
        const QJsonArray resources = listing.value(QStringLiteral("resources")).toArray();
        // The expected number of resources; a module repacked from the folder must keep the same
        // count.
        EXPECT_EQ(resources.size(), 6 + 13);
        // Each listing row holds type, name, an unchecked third field, data size and SHA-1 in hex.
        for (const QJsonValue& value : resources) {
            const QJsonArray r = value.toArray();
            const QString type = r[0].toString(), name = r[1].toString();
            QByteArray data;
            if (type == QLatin1String("XML")) {
                ASSERT_TRUE(package.readXml(name, &data, &error)) << name.toStdString();
            } else {
                // Any type other than XML must be numeric type 2, the bitmap type, which the
                // listing writes as "#2".
                ASSERT_EQ(type, QStringLiteral("#2"));
                QImage image;
                ASSERT_TRUE(package.readBitmap(name, &image, &error)) << name.toStdString();
                // Bitmaps are compared after re-encoding the decoded image. Matching pefile's size
                // and hash therefore also requires encodeResource to reproduce the stored bytes
                // exactly.
                data = dib::encodeResource(image);
            }
            EXPECT_EQ(data.size(), r[3].toInt()) << name.toStdString();
            EXPECT_EQ(QString::fromLatin1(
                          QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()),
                      r[4].toString())
                << name.toStdString();
        }
    }
}
