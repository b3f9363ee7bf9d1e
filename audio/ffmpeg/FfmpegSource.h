#pragma once

#include "audio/engine/MediaSource.h"

#include <memory>
#include <mutex>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
class CdTrackReader;

namespace sorabi::audio {

bool FfmpegOpenerAvailable(Opener opener);

// The media source over FFmpeg: every opener whitelists its container formats and protocols.
class FfmpegSource final : public MediaSource {
public:
    FfmpegSource();
    ~FfmpegSource() override;
    FfmpegSource(const FfmpegSource&) = delete;
    FfmpegSource& operator=(const FfmpegSource&) = delete;

    bool OpenFile(const QString& path, Opener opener) override;
    bool OpenUrl(const QString& url, int timeoutMs) override;
    bool OpenMemory(const QByteArray& data) override;
    bool OpenCd(const QString& cdaPath) override; // FfmpegSourceCd.cpp

    void SetCancel(const std::atomic<bool>* cancel) override { cancel_ = cancel; }
    bool IsNetwork() const override { return network_; }
    const SourceFormat& Format() const override { return format_; }

    DecodedFrame Next() override;
    bool Seek(int64_t frame) override;

    QByteArray IcyHeaders() const override;
    QByteArray IcyMeta() const override;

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
