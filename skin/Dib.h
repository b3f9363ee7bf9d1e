#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Device-independent bitmaps: a bitmap resource is a .bmp file without its 14-byte file
// header. Both forms are checked before decoding: a known header size, one plane, a known
// depth and compression, sane dimensions, and enough pixel bytes for an uncompressed image.
namespace dib {

constexpr int kMaxSide = 32768;
constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

// A bitmap resource (header, colour table, pixels) into an image of format RGB32.
bool decodeResource(const QByteArray& data, QImage* out, QString* error);

// A whole .bmp file ("BM" file header first) into an image of format RGB32.
bool decodeFile(const QByteArray& data, QImage* out, QString* error);

// The checks of decodeResource and decodeFile without decoding: whether they would start.
bool checkResource(const QByteArray& data, QString* error);
bool checkFile(const QByteArray& data, QString* error);

// A 24-bit bottom-up bitmap resource (no file header) of the image.
QByteArray encodeResource(const QImage& image);

// The same with the 14-byte file header, as a .bmp file.
QByteArray encodeFile(const QImage& image);

} // namespace dib
