// Arbitrary bytes as what arrives on the hand-off socket: read message after message as the
// running player does, stopping where it would wait for more or drop the connection. A
// message read and written again reads back the same.
#include "app/HandOffMessage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    qsizetype at = 0;
    while (bytes.size() - at >= HandOff::kHeaderBytes) {
        const qsizetype need = HandOff::MessageBytes(bytes.sliced(at, HandOff::kHeaderBytes));
        if (need < 0)
            break; // dropped
        if (need < HandOff::kHeaderBytes || bytes.size() - at < need)
            break; // waits for more
        const HandOff::Message message = HandOff::ReadMessage(bytes.sliced(at, need));
        at += need;
        if (message.text.contains(QChar(0)) || message.text.size() * 2 > need)
            __builtin_trap();
        const QByteArray again = HandOff::EncodeMessage(HandOff::Kind(message.kind), message.text);
        if (HandOff::MessageBytes(again) != again.size() ||
            HandOff::ReadMessage(again).text != message.text)
            __builtin_trap();
    }
    return 0;
}
