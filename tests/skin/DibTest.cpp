// Bitmaps of the kinds skins are made of, decoded by our one-pass path, must equal what Qt's
// BMP reader makes of the same bytes; other kinds still decode through Qt's reader.
#include "skin/Dib.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Gives every pixel its own colour, so a swapped row, column or channel order shows as a mismatch.
// Each channel is masked to 0..255; for example, (1, 0) gives qRgb(37, 5, 113).
QRgb colourAt(int x, int y) {
    return qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 71) & 0xff, (x * 113 + y * 3) & 0xff);
}

// A .bmp file with the plain 40-byte header; `height` < 0 stores the rows top-down. The spare
// byte of 32-bit pixels and the row padding hold noise a decoder must ignore.
QByteArray makeFile(int depth, int width, int height, const QList<QRgb>& palette = {}) {
    const int rows = std::abs(height);
    // Each stored row is rounded up to a whole number of 4-byte words. For example, 5 pixels at 24
    // bits is 120 bits, (120 + 31) / 32 = 4 words, so the stride is 16 bytes with 1 byte of
    // padding.
    const int stride = ((width * depth + 31) / 32) * 4;
    const int table = int(palette.size()) * 4;
    // The size is the 14-byte file header, the 40-byte info header, 4 bytes per palette entry and
    // the rows. Every byte starts as 0x5a, so any byte not written below is left as that noise.
    QByteArray file(14 + 40 + table + stride * rows, char(0x5a));
    char* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(file.size(), p + 2);
    // The pixel-data offset points just past the palette, so a decoder that ignores it and assumes
    // no palette would read the wrong bytes for 8-bit files.
    qToLittleEndian<quint32>(14 + 40 + table, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(depth, p + 28);
    // Compression 0 means uncompressed rows; the following field gives the pixel-data size as
    // stride times rows, padding included.
    qToLittleEndian<quint32>(0, p + 30);
    qToLittleEndian<quint32>(stride * rows, p + 34);
    qToLittleEndian<quint32>(palette.size(), p + 46);
    qToLittleEndian<quint32>(0, p + 50);
    // Each entry is stored little-endian with the top byte masked off, so the bytes come out in
    // the order blue, green, red, 0.
    for (int i = 0; i < palette.size(); ++i)
        qToLittleEndian<quint32>(palette[i] & 0xffffff, p + 54 + i * 4);
    for (int y = 0; y < rows; ++y) {
        // A positive height means bottom-up storage, so logical row y goes to stored row rows - 1
        // - y. With 3 rows, row 0 is the last one in the file. A negative height keeps y as is.
        uchar* row =
            reinterpret_cast<uchar*>(p) + 54 + table + stride * (height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colourAt(x, y);
            if (depth == 8) {
                // An 8-bit pixel is a palette index cycling through (x + y) modulo the palette
                // size, so depth 8 needs a non-empty palette.
                row[x] = uchar((x + y) % palette.size());
                continue;
            }
            // Only three bytes are written even at 32 bits, so the fourth byte of each pixel keeps
            // the 0x5a noise.
            uchar* px = row + x * (depth / 8);
            px[0] = qBlue(c);
            px[1] = qGreen(c);
            px[2] = qRed(c);
        }
    }
    return file;
}

QImage qtReads(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // The reader is forced to the BMP format. Its result is converted to RGB32 so that it compares
    // pixel for pixel with the decoder's output, which the test expects in that format, including
    // for 8-bit indexed files.
    return QImageReader(&buffer, "BMP").read().convertToFormat(QImage::Format_RGB32);
}

TEST(Dib, DecodesAsQtsReaderDoesForEveryRowPaddingAndOrder) {
    struct Case {
        int depth, width, height;
    };
    const QList<QRgb> grey = {qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(200, 10, 30)};
    // At 24 bits, widths 1, 2, 3, 5 and 7 give 1, 2, 3, 1 and 3 bytes of row padding. At 32 bits
    // there is never padding. At 8 bits, widths 5 and 3 give 3 and 1 bytes. Negative heights cover
    // top-down storage.
    for (const Case c :
         {Case{24, 1, 3}, Case{24, 2, 2}, Case{24, 3, 4}, Case{24, 5, -3}, Case{24, 7, 1},
          Case{32, 3, 2}, Case{32, 4, -5}, Case{8, 5, 3}, Case{8, 3, -2}}) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits, " << c.width << " x " << c.height);
        const QByteArray file =
            makeFile(c.depth, c.width, c.height, c.depth == 8 ? grey : QList<QRgb>{});
        const QImage reference = qtReads(file);
        ASSERT_FALSE(reference.isNull());
        QImage fromFile, fromResource;
        QString error;
        ASSERT_TRUE(dib::decodeFile(file, &fromFile, &error)) << error.toStdString();
        // A resource holds the bitmap without its 14-byte file header, so the same bytes starting
        // at the info header must decode to the same picture.
        ASSERT_TRUE(dib::decodeResource(file.mid(14), &fromResource, &error))
            << error.toStdString();
        EXPECT_EQ(fromFile.format(), QImage::Format_RGB32);
        EXPECT_EQ(fromFile, reference);
        EXPECT_EQ(fromResource, reference);
        // Indexed pixels take their colour from the palette, not from colourAt. For the other
        // depths, the bottom-right pixel is checked against the generator itself, not only against
        // Qt's reading.
        if (c.depth != 8) {
            EXPECT_EQ(fromFile.pixel(c.width - 1, std::abs(c.height) - 1),
                      colourAt(c.width - 1, std::abs(c.height) - 1));
        }
    }
}

TEST(Dib, TruncatedPixelsAreRefusedBeforeDecoding) {
    QByteArray file = makeFile(24, 6, 4);
    // Width 6 at 24 bits is 18 bytes in a 20-byte stride. Dropping one byte removes only padding
    // of the last row, yet the file must still be refused, because the check counts full strides.
    file.chop(1);
    QImage image;
    QString error;
    EXPECT_FALSE(dib::decodeFile(file, &image, &error));
    EXPECT_FALSE(dib::decodeResource(file.mid(14), &image, &error));
    // A refused decode leaves the output image as it was, here still null.
    EXPECT_TRUE(image.isNull());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
