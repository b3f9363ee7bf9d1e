#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The bytes of one hand-off message: one byte of kind, a 32-bit big-endian byte count, then a
// NUL-terminated UTF-16LE string. Kept apart from the socket so it can be read on its own.
namespace HandOff {

enum Kind : quint8 { CopyData = 1, ShellCommand = 2, Restore = 3 };

constexpr qsizetype kHeaderBytes = 5;
constexpr quint32 kMaxMessageBytes = 1024 * 1024;

QByteArray EncodeMessage(Kind kind, const QString& text);

// The size of the whole message a header starts (header included), or -1 when the header is
// not one of ours (too short, an odd or oversized count).
qsizetype MessageBytes(QByteArrayView header);

struct Message {
    quint8 kind = 0;
    QString text; // up to its first NUL
};
// One whole message of MessageBytes() bytes.
Message ReadMessage(QByteArrayView message);

} // namespace HandOff
