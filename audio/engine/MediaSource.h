#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

// The decoding library's frame: passed from a source to a converter of the same library and
// never looked into by the engine.
struct AVFrame;

namespace sorabi::audio {

// Which of the library's openers is asked; each accepts only its own container formats, so a
// file is refused by the opener its extension picks just as the original add-ons did.
enum class Opener { Core, Flac, Wma, Ape, Cd, Music, Any };

struct SourceFormat {
    int rate = 0;
    int channels = 0;
    bool eightBit = false;
    int64_t lengthFrames = -1; // at `rate`; -1 when unknown (live streams)
};

// A decoded frame and how many of its leading samples to drop (sample-exact seeking).
struct DecodedFrame {
    const AVFrame* frame = nullptr;
    int skip = 0;
};

// One demuxer + decoder over a file, an address or a memory block, made by the media backend
// (MediaBackend.h). Used by one thread at a time: the opener, then the channel's decoder
// thread. Only the ICY texts are read from other threads.
class MediaSource {
public:
    virtual ~MediaSource() = default;

    virtual bool OpenFile(const QString& path, Opener opener) = 0;
    // http://, https://, mms:// (mmsh, then mmst). A PLS or M3U answer opens its first entry.
    virtual bool OpenUrl(const QString& url, int timeoutMs) = 0;
    virtual bool OpenMemory(const QByteArray& data) = 0;
    // The audio-CD track a ".cda" file names, read through the drive.
    virtual bool OpenCd(const QString& cdaPath) = 0;

    // Reads may be abandoned at once by setting *cancel (the channel is being freed).
    virtual void SetCancel(const std::atomic<bool>* cancel) = 0;
    // Network reads give up after a while without data.
    virtual bool IsNetwork() const = 0;

    virtual const SourceFormat& Format() const = 0;

    // The next decoded frame; frame == nullptr at the end or on an error that ends the stream.
    virtual DecodedFrame Next() = 0;
    // Positions the decoder so that the next sample delivered is `frame` (source rate).
    virtual bool Seek(int64_t frame) = 0;

    // Station header lines ("icy-name:...") and the last metadata block, as sent (8-bit).
    virtual QByteArray IcyHeaders() const = 0;
    virtual QByteArray IcyMeta() const = 0;
};

} // namespace sorabi::audio
