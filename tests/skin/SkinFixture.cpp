/*
 * Builds small skin packages in memory and writes them to disk for tests. `sheet` paints one flat
 * image with a marked rectangle, and `descriptor` turns a name-to-"left top width height" map into
 * SRSKIN XML. `minimal` combines both into a `Package` of descriptor bytes and images, each keyed
 * by resource name. `writeFolder` then saves each descriptor as "<name>.xml" and each image,
 * encoded by `dib::encodeFile`, as "<name>.bmp" in one folder.
 */
#include "tests/skin/SkinFixture.h"

#include "skin/Dib.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace skinfixture {

QImage sheet(QColor base, QColor mark, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(base);
    // The temporary QPainter is destroyed at the end of this statement, so painting has finished
    // before the image is returned.
    QPainter(&image).fillRect(QRect(10, 20, 30, 40), mark);
    return image;
}

QByteArray descriptor(const QMap<QString, QString>& items, const QString& extra) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SRSKIN><IMAGE><file>");
    // QMap iterates in key order, so the items appear in the XML sorted by name, not in insertion
    // order.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // A missing field gives an empty string from value(), so "10 20" yields empty width and
        // height attributes rather than a crash.
        const QStringList v = it.value().split(QLatin1Char(' '));
        // The multi-argument arg() fills %1 to %5 in one pass, so a name containing "%2" is not
        // substituted again.
        xml +=
            QStringLiteral("<item name=\"%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\"/>")
                .arg(it.key(), v.value(0), v.value(1), v.value(2), v.value(3));
    }
    // `extra` is inserted unescaped after IMAGE and before the closing SRSKIN, so it must already
    // be well-formed XML.
    xml += QStringLiteral("</file></IMAGE>") + extra + QStringLiteral("</SRSKIN>");
    return xml.toUtf8();
}

Package minimal() {
    Package p;
    const QMap<QString, QString> one{
        {QStringLiteral("SRSKIN_TEST"), QStringLiteral("10 20 30 40")}};
    // These five descriptors all get the same single item; only Control_xml carries extra
    // sections.
    for (const char* name : {"EQ_xml", "PL_xml", "Mini_xml", "Lyrics_xml", "AlphaLyrics_xml"})
        p.xml.insert(QLatin1String(name), descriptor(one));
    p.xml.insert(QStringLiteral("Control_xml"),
                 descriptor(one, QStringLiteral("<SkinInfo><Item Name=\"Fixture\"/></SkinInfo>"
                                                "<FontInfo/>")));
    const char* sheets[] = {"Control_bmp", "Control_BLUE_bmp", "Mini_bmp",    "Mini_BLUE_bmp",
                            "PL_bmp",      "PL_en_bmp",        "PL_BLUE_bmp", "EQ_bmp",
                            "EQ_en_bmp",   "EQ_BLUE_bmp",      "Lyrics_bmp",  "AlphaLyrics_bmp"};
    // The hue advances 27 degrees before each use: 27, 54, … 324 for the twelve sheets, all below
    // 360, so every sheet gets a distinct colour.
    int hue = 0;
    for (const char* name : sheets)
        p.bitmaps.insert(QLatin1String(name), sheet(QColor::fromHsv((hue += 27) % 360, 200, 200)));
    p.bitmaps.insert(QStringLiteral("NoteImage_bmp"), sheet(Qt::black, Qt::white, {57 * 64, 76}));
    return p;
}

bool writeFolder(const Package& package, const QString& dir) {
    // The mkpath result is not checked; a folder that cannot be made shows up as the first open()
    // failure below.
    QDir().mkpath(dir);
    for (auto it = package.xml.cbegin(); it != package.xml.cend(); ++it) {
        QFile f(QDir(dir).filePath(it.key() + QLatin1String(".xml")));
        // Writing stops at the first failure, and files already written stay in the folder.
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            return false;
    }
    for (auto it = package.bitmaps.cbegin(); it != package.bitmaps.cend(); ++it) {
        QFile f(QDir(dir).filePath(it.key() + QLatin1String(".bmp")));
        const QByteArray data = dib::encodeFile(it.value());
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return false;
    }
    return true;
}

QString defaultSkinPath() {
    // Resolved below the build tree, not the source tree.
    return sorabi::test::buildPath(QStringLiteral("Skins/SRSkin_No1.dll"));
}

} // namespace skinfixture
