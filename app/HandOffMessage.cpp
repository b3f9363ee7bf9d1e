#include "app/HandOffMessage.h"

#include <QtEndian>
#include <cstring>

namespace HandOff {

QByteArray EncodeMessage(Kind kind, const QString& text) {
    QByteArray payload(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    payload.append(2, '\0');
    QByteArray message(kHeaderBytes, '\0');
    message[0] = char(kind);
    qToBigEndian<quint32>(quint32(payload.size()), message.data() + 1);
    return message + payload;
}

qsizetype MessageBytes(QByteArrayView header) {
    if (header.size() < kHeaderBytes)
        return -1;
    const quint32 size = qFromBigEndian<quint32>(header.data() + 1);
    if (size > kMaxMessageBytes || size % 2 != 0)
        return -1;
    return kHeaderBytes + qsizetype(size);
}

Message ReadMessage(QByteArrayView message) {
    Message result;
    if (message.size() < kHeaderBytes)
        return result;
    result.kind = quint8(message[0]);
    const QByteArrayView payload = message.sliced(kHeaderBytes);
    // Copied first: the bytes from a socket need not be aligned for char16_t.
    QString text(payload.size() / 2, Qt::Uninitialized);
    memcpy(text.data(), payload.data(), size_t(text.size()) * 2);
    // The string ends at its first NUL, as a C string would.
    if (const auto nul = text.indexOf(QChar(0)); nul >= 0)
        text.truncate(nul);
    result.text = text;
    return result;
}

} // namespace HandOff
