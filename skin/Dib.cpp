// Checks a bitmap's header ourselves. Uncompressed 24- and 32-bit pixels under the plain
// 40-byte header, what skins are made of, are converted here in one pass; every other kind goes
// to Qt's BMP reader as a complete file image. The checks bound what either is asked to read.
#include "skin/Dib.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>

namespace dib {
namespace {

// The file header is "BM", the file size, two reserved 16-bit words and the offset of the pixels:
// 2 + 4 + 4 + 4 bytes.
constexpr int kFileHeader = 14;

// le does no bounds check, so callers must already know that offset plus sizeof(T) lies within
// data.
template <typename T> T le(const QByteArray& data, qint64 offset) {
    return qFromLittleEndian<T>(data.constData() + offset);
}

// fail returns false so callers can write return fail(...).
bool fail(QString* error, const QString& text) {
    *error = text;
    return false;
}

// Checks the header at `at` and the pixel bytes from `pixels` on (-1: right after the colour
// table). Returns where header, masks and colour table end through *tableEnd.
bool checkHeader(const QByteArray& data, qint64 at, qint64 pixels, qint64* tableEnd,
                 QString* error) {
    // 12 bytes is the smallest header and holds every field read for that kind.
    if (data.size() - at < 12)
        return fail(error, QStringLiteral("bitmap header is truncated"));
    const quint32 headerSize = le<quint32>(data, at);
    qint64 width = 0, height = 0;
    quint16 planes = 0, depth = 0;
    quint32 compression = 0, colours = 0;
    // The 12-byte header has unsigned 16-bit sizes. The 40, 108 and 124-byte headers share the
    // first 40 bytes, with signed 32-bit width and height.
    if (headerSize == 12) {
        width = le<quint16>(data, at + 4);
        height = le<quint16>(data, at + 6);
        planes = le<quint16>(data, at + 8);
        depth = le<quint16>(data, at + 10);
    } else if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
        if (data.size() - at < headerSize)
            return fail(error, QStringLiteral("bitmap header is truncated"));
        width = le<qint32>(data, at + 4);
        height = le<qint32>(data, at + 8);
        planes = le<quint16>(data, at + 12);
        depth = le<quint16>(data, at + 14);
        compression = le<quint32>(data, at + 16);
        colours = le<quint32>(data, at + 32);
    } else {
        return fail(error, QStringLiteral("unknown bitmap header size %1").arg(headerSize));
    }
    // A negative height marks a top-down bitmap; rows is its magnitude in either case.
    const qint64 rows = height < 0 ? -height : height;
    if (planes != 1)
        return fail(error, QStringLiteral("bitmap has %1 planes").arg(planes));
    // Both sides and the area are bounded. Example: 4096 x 4096 is exactly kMaxPixels and passes,
    // while 32768 x 32768 is within kMaxSide but fails on area.
    if (width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels)
        return fail(error,
                    QStringLiteral("bitmap size %1 x %2 is out of range").arg(width).arg(rows));
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return fail(error, QStringLiteral("bitmap depth %1 is not supported").arg(depth));
    // Compression 1 and 2 are run-length encodings for 8 and 4 bits, and 3 is bit-field masks.
    const bool rle = compression == 1 || compression == 2;
    if (compression > 3 || (compression == 1 && depth != 8) || (compression == 2 && depth != 4) ||
        (compression == 3 && depth != 16 && depth != 32))
        return fail(error,
                    QStringLiteral("bitmap compression %1 is not supported").arg(compression));
    if (rle && height < 0)
        return fail(error, QStringLiteral("a compressed bitmap cannot be top-down"));
    qint64 table = headerSize;
    // With the 40-byte header, the three 4-byte bit-field masks follow the header; the larger
    // headers carry them inside.
    if (compression == 3 && headerSize == 40)
        table += 12;
    if (depth <= 8) {
        const qint64 maxColours = qint64(1) << depth;
        if (colours > maxColours)
            return fail(error, QStringLiteral("bitmap colour table is too long"));
        // A colour count of 0 means a full table of 2^depth entries, at 3 bytes each under the
        // 12-byte header and 4 bytes otherwise. Example: an 8-bit image with a 40-byte header and
        // count 0 has a table of 256 * 4 = 1024 bytes, ending at 1064.
        table += (colours ? colours : maxColours) * (headerSize == 12 ? 3 : 4);
    }
    *tableEnd = at + table;
    if (*tableEnd > data.size())
        return fail(error, QStringLiteral("bitmap colour table is truncated"));
    if (pixels < 0)
        pixels = *tableEnd;
    if (pixels < *tableEnd)
        return fail(error, QStringLiteral("bitmap pixels overlap its header"));
    // Rows are padded to multiples of 4 bytes. Example: width 3 at 24 bits is 72 bits, so (72 +
    // 31) / 32 = 3 words, giving 12 bytes per row, 9 of them pixels.
    const qint64 stride = ((width * depth + 31) / 32) * 4;
    // The length of compressed pixel data is not known before decoding, so only uncompressed data
    // is measured here.
    if (!rle && data.size() - pixels < stride * rows)
        return fail(error, QStringLiteral("bitmap pixel data is truncated"));
    return true;
}

// The BMP format is forced rather than detected, and the result is converted so both decoding
// paths yield RGB32.
bool decodeWhole(const QByteArray& file, QImage* out, QString* error) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    QImage image = reader.read();
    if (image.isNull())
        return fail(error,
                    QStringLiteral("bitmap cannot be decoded: %1").arg(reader.errorString()));
    *out = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

// The plain uncompressed kinds straight into an RGB32 image; false (nothing done) for the rest.
// The header at `at` and the pixel bytes at `pixels` have been checked.
bool decodeDirect(const QByteArray& data, qint64 at, qint64 pixels, QImage* out) {
    // Only the 40-byte header with compression 0 is taken here. Returning false sends the caller
    // on to Qt's reader.
    if (le<quint32>(data, at) != 40 || le<quint32>(data, at + 16) != 0)
        return false;
    const quint16 depth = le<quint16>(data, at + 14);
    if (depth != 24 && depth != 32)
        return false;
    const int width = le<qint32>(data, at + 4);
    const int height = le<qint32>(data, at + 8);
    const int rows = height < 0 ? -height : height;
    QImage image(width, rows, QImage::Format_RGB32);
    // A null image, such as when allocation fails, also defers to Qt's reader.
    if (image.isNull())
        return false;
    const qint64 stride = ((qint64(width) * depth + 31) / 32) * 4;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData()) + pixels;
    const int step = depth / 8;
    for (int y = 0; y < rows; ++y) {
        // Bottom-up unless the height is negative.
        const uchar* src = bytes + stride * (height > 0 ? rows - 1 - y : y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue, green, red (and a spare byte) read as one little-endian word: a start decodes
        // the control sheet, and byte by byte this was most of it.
        const int whole = step == 4 ? width : std::max(width - 1, 0); // the last ends the row
        for (int x = 0; x < whole; ++x, src += step)
            dst[x] = qFromLittleEndian<quint32>(src) | 0xff000000u;
        for (int x = whole; x < width; ++x, src += step)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    *out = std::move(image);
    return true;
}

// file must already hold the 14 header bytes. pixels is the pixel offset counted from the start of
// the file.
void putFileHeader(QByteArray* file, quint32 size, quint32 pixels) {
    char* p = file->data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(size, p + 2);
    qToLittleEndian<quint32>(0, p + 6);
    qToLittleEndian<quint32>(pixels, p + 10);
}

} // namespace

// A resource has no pixel-offset field, so its pixels start right after the colour table. To hand
// Qt a file, a header is put in front that points 14 bytes past that. Example: an 8-bit image with
// a full table has tableEnd 1064, giving a pixel offset of 1078.
bool decodeResource(const QByteArray& data, QImage* out, QString* error) {
    qint64 tableEnd = 0;
    if (!checkHeader(data, 0, -1, &tableEnd, error))
        return false;
    if (decodeDirect(data, 0, tableEnd, out))
        return true;
    QByteArray file(kFileHeader, '\0');
    file.append(data);
    putFileHeader(&file, quint32(file.size()), quint32(kFileHeader + tableEnd));
    return decodeWhole(file, out, error);
}

bool checkResource(const QByteArray& data, QString* error) {
    qint64 tableEnd = 0;
    return checkHeader(data, 0, -1, &tableEnd, error);
}

bool checkFile(const QByteArray& data, QString* error) {
    if (data.size() < kFileHeader || data[0] != 'B' || data[1] != 'M')
        return fail(error, QStringLiteral("not a BMP file"));
    // The offset counts from the start of the file, like the indexes into data, while the bitmap
    // header itself starts at 14.
    const qint64 pixels = le<quint32>(data, 10);
    qint64 tableEnd = 0;
    return checkHeader(data, kFileHeader, pixels, &tableEnd, error);
}

bool decodeFile(const QByteArray& data, QImage* out, QString* error) {
    if (!checkFile(data, error))
        return false;
    // checkFile has ensured at least 14 bytes, so the offset field at 10 can be read.
    return decodeDirect(data, kFileHeader, le<quint32>(data, 10), out) ||
           decodeWhole(data, out, error);
}

QByteArray encodeResource(const QImage& source) {
    // Alpha is dropped. Compression (+16) and colour count (+32) stay 0 from the zero fill, as do
    // the row padding bytes.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    // Example: width 5 needs 15 bytes per row, padded to a stride of 16.
    const int stride = ((width * 24 + 31) / 32) * 4;
    QByteArray data(40 + qsizetype(stride) * height, '\0');
    char* p = data.data();
    qToLittleEndian<quint32>(40, p);
    qToLittleEndian<qint32>(width, p + 4);
    qToLittleEndian<qint32>(height, p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(24, p + 14);
    // The size of the pixel data in bytes.
    qToLittleEndian<quint32>(quint32(stride) * height, p + 20);
    qToLittleEndian<qint32>(2835, p + 24); // 72 dpi
    qToLittleEndian<qint32>(2835, p + 28);
    for (int y = 0; y < height; ++y) {
        // Stored row y is image row height - 1 - y, so the file is bottom-up with a positive
        // height.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1 - y));
        auto* row = reinterpret_cast<uchar*>(p + 40 + qsizetype(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = uchar(qBlue(line[x]));
            row[x * 3 + 1] = uchar(qGreen(line[x]));
            row[x * 3 + 2] = uchar(qRed(line[x]));
        }
    }
    return data;
}

QByteArray encodeFile(const QImage& image) {
    QByteArray file(kFileHeader, '\0');
    file.append(encodeResource(image));
    // No colour table, so the pixels start at 14 + 40 = 54.
    putFileHeader(&file, quint32(file.size()), kFileHeader + 40);
    return file;
}

} // namespace dib
