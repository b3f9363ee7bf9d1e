// Arbitrary bytes through the engine's open + decode (an in-memory reader in front of every
// container the player opens), and through the parsers of stream answers and tags.
#include "audio/TagText.h"
#include "audio/engine/AudioEngine.h"
#include "audio/engine/PlaylistAnswer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* engine = new sorabi::audio::AudioEngine; // decoding needs no output
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    sorabi::audio::IcyStreamTitle(bytes);
    sorabi::audio::IcyStationName({bytes}, QString());
    sorabi::audio::FirstPlaylistEntry(bytes, "http://127.0.0.1/base/");

    const sorabi::audio::HCHANNEL ch = engine->StreamCreateMemory(bytes, true);
    if (ch == 0)
        return 0;
    sorabi::audio::ChannelInfo info;
    engine->ChannelGetInfo(ch, &info);
    engine->ChannelGetLength(ch);
    char buffer[10000];
    qint64 total = 0;
    // Enough to cover every decoder path without letting one long module eat the budget.
    while (engine->ChannelIsActive(ch) && total < (16 << 20)) {
        const int n = engine->ChannelGetData(ch, buffer, sizeof buffer);
        if (n < 0)
            break;
        total += n;
    }
    engine->ChannelSetPosition(ch, 0);
    engine->ChannelGetData(ch, buffer, sizeof buffer);
    engine->ChannelFree(ch);
    return 0;
}
