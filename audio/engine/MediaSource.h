#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
struct AVFrame;
class CdTrackReader;

namespace sorabi::audio {

// Which of the library's openers is asked; each accepts only its own container formats, so a
// file is refused by the opener its extension picks just as the original add-ons did.
enum class Opener { Core, Flac, Wma, Ape, Cd, Music, Any };

// True when this FFmpeg build can open what `opener` stands for.
bool OpenerAvailable(Opener opener);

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

// One demuxer + decoder over a file, an address or a memory block. Used by one thread at a
// time: the opener, then the channel's decoder thread. Only the ICY texts are read from
// other threads, through their own lock.
class MediaSource {
public:
    MediaSource();
    ~MediaSource();
    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

    bool OpenFile(const QString& path, Opener opener);
    // http://, https://, mms:// (mmsh, then mmst). A PLS or M3U answer opens its first entry.
    bool OpenUrl(const QString& url, int timeoutMs);
    bool OpenMemory(const QByteArray& data);
    // The audio-CD track a ".cda" file names, read through the drive (MediaSourceCd.cpp).
    bool OpenCd(const QString& cdaPath);

    // Reads may be abandoned at once by setting *cancel (the channel is being freed).
    void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // Network reads give up after this long without data.
    bool IsNetwork() const { return network_; }

    const SourceFormat& Format() const { return format_; }

    // The next decoded frame; frame == nullptr at the end or on an error that ends the stream.
    DecodedFrame Next();
    // Positions the decoder so that the next sample delivered is `frame` (source rate).
    bool Seek(int64_t frame);

    // Station header lines ("icy-name:...") and the last metadata block, as sent (8-bit).
    QByteArray IcyHeaders() const;
    QByteArray IcyMeta() const;

private:
    bool OpenUrlOnce(const QByteArray& url, int depth);
    bool OpenWithIo(AVIOContext* io, const char* formats);
    bool OpenStream();
    void Close();
    void CaptureIcy(bool headers);
    static int Interrupted(void* self);

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    AVIOContext* io_ = nullptr; // ours when opened over a custom or pre-opened context
    AVPacket* pkt_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    bool network_ = false;
    bool draining_ = false;
    bool ended_ = false;
    int64_t skipUntil_ = -1; // after a seek: drop samples before this frame
    int64_t startPts_ = 0;
    SourceFormat format_;
    QByteArray memory_;
    bool memoryIo_ = false;             // io_ is our own context (memory or CD): freed by hand
    std::unique_ptr<CdTrackReader> cd_; // outlives io_, which reads from it
    int64_t memoryPos_ = 0;
    int64_t deadlineMs_ = 0; // steady-clock ms; 0 = none. Only the opening thread.
    const std::atomic<bool>* cancel_ = nullptr;

    mutable std::mutex icyLock_;
    QByteArray icyHeaders_; // guarded by icyLock_
    QByteArray icyMeta_;    // guarded by icyLock_
    uint64_t lastIcyCheck_ = 0;

    friend struct MemoryIo;
    friend struct CdIo;
};

} // namespace sorabi::audio
