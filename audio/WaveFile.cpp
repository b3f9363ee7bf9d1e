/*
 * Writes a PCM WAV file from whatever the engine decodes. The 44-byte header is built from the
 * channel's info with the RIFF and data sizes left at zero. The decoded bytes follow in chunks of
 * up to 10000 bytes. The two sizes are then patched in place by seeking back. The Put helpers
 * write little-endian fields at fixed offsets, and Fail turns a QFile failure into false plus its
 * message.
 */
#include "audio/WaveFile.h"

#include <QFile>
#include <QtEndian>

namespace sorabi::audio {
namespace {

void Put16(QByteArray& h, int at, uint16_t v) {
    qToLittleEndian(v, h.data() + at);
}
void Put32(QByteArray& h, int at, uint32_t v) {
    qToLittleEndian(v, h.data() + at);
}

QByteArray Header(const ChannelInfo& info, uint32_t rate) {
    QByteArray h(44, '\0');
    const uint16_t bits = info.eightBits ? 8 : 16;
    // Bytes per sample frame: stereo at 16 bits gives 2 * 16 / 8 = 4.
    const uint16_t align = uint16_t(info.chans * bits / 8);
    h.replace(0, 4, "RIFF");
    h.replace(8, 4, "WAVE");
    h.replace(12, 4, "fmt ");
    Put32(h, 16, 16);
    Put16(h, 20, 1);
    // Any channel count other than one is written as two channels.
    Put16(h, 22, info.chans == 1 ? 1 : 2);
    // The whole 32-bit rate: a 16-bit field would write 96 kHz sources as 30464 Hz.
    Put32(h, 24, rate);
    // Byte rate: 4-byte frames at 44100 Hz give 176400.
    Put32(h, 28, uint32_t(align) * rate);
    Put16(h, 32, align);
    Put16(h, 34, bits);
    h.replace(36, 4, "data");
    return h;
}

bool Fail(QString* error, const QFile& file) {
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

bool WriteWaveFile(AudioEngine& engine, const QString& source, const QString& target,
                   const std::function<void(int)>& progress, QString* error, bool* sourceOpened,
                   const std::atomic<bool>* cancel) {
    const HCHANNEL ch = engine.StreamCreateFile(Opener::Core, source, true);
    if (sourceOpened)
        *sourceOpened = ch != 0;
    ChannelInfo info;
    uint32_t rate = 0;
    if (ch) {
        engine.ChannelGetInfo(ch, &info);
        rate = uint32_t(engine.ChannelGetFrequency(ch));
    }
    // Frees the channel on every return path, including the early failures below.
    struct Closer {
        AudioEngine& e;
        HCHANNEL h;
        ~Closer() {
            if (h)
                e.ChannelFree(h);
        }
    } closer{engine, ch};

    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(Header(info, rate)) != 44)
        return Fail(error, file);

    const qint64 length = ch ? engine.ChannelGetLength(ch) : -1;
    int shown = -1;
    char buffer[10000];
    while (ch && engine.ChannelIsActive(ch)) {
        // Checked before each chunk, so a cancel takes effect after at most one more
        // ChannelGetData call.
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            file.remove();
            if (error)
                *error = QStringLiteral("cancelled");
            return false;
        }
        const int n = engine.ChannelGetData(ch, buffer, int(sizeof buffer));
        // A negative count ends the loop like the end of data; the file keeps what was already
        // written.
        if (n < 0)
            break;
        if (n > 0 && file.write(buffer, n) != n)
            return Fail(error, file);
        if (progress && length > 0) {
            const qint64 pos = engine.ChannelGetPosition(ch);
            // Position 2500 of length 10000 gives 25; a callback fires only when the percentage
            // changes.
            const int percent = int(std::clamp<qint64>(pos * 100 / length, 0, 100));
            if (percent != shown)
                progress(shown = percent);
        }
    }
    const qint64 size = file.size();
    QByteArray sizes(4, '\0');
    // The RIFF size leaves out its 8-byte tag and size field: a 1,000,044-byte file stores
    // 1,000,036 here and 1,000,000 as its data size. Both are capped at 0xFFFFFFFF.
    Put32(sizes, 0, uint32_t(std::min<qint64>(size - 8, 0xFFFFFFFF)));
    if (!file.seek(4) || file.write(sizes) != 4)
        return Fail(error, file);
    Put32(sizes, 0, uint32_t(std::min<qint64>(size - 44, 0xFFFFFFFF)));
    if (!file.seek(40) || file.write(sizes) != 4 || !file.flush())
        return Fail(error, file);
    // Closing can still fail, so error() is checked after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return Fail(error, file);
    return true;
}

} // namespace sorabi::audio
