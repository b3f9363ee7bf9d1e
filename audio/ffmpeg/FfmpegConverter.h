/*
 * Declares a sample converter that turns decoded FFmpeg frames into the sample kind, channel count
 * and rate given at construction, through a libswresample context held in swr_.
 */
#pragma once

#include "audio/engine/SampleConverter.h"

struct SwrContext;

namespace sorabi::audio {

// The sample converter over libswresample.
class FfmpegConverter final : public SampleConverter {
public:
    FfmpegConverter(SampleKind kind, int channels, int rate);
    ~FfmpegConverter() override;
    // Copying is deleted because two copies would hold the same raw swr_ pointer.
    FfmpegConverter(const FfmpegConverter&) = delete;
    FfmpegConverter& operator=(const FfmpegConverter&) = delete;

    bool Convert(const AVFrame* frame, int skip, std::vector<uint8_t>* out) override;
    void Flush(std::vector<uint8_t>* out) override;
    void Reset() override;

    int BytesPerFrame() const override { return bytesPerFrame_; }

private:
    bool Setup(const AVFrame* frame);
    void Drain(std::vector<uint8_t>* out, const uint8_t** in, int inSamples);

    SampleKind kind_;
    int channels_;
    int rate_;
    int bytesPerFrame_;
    SwrContext* swr_ = nullptr;
    int inRate_ = 0;
    int inFormat_ = -1;
    uint64_t inLayoutKey_ = 0;
    int inChannels_ = 0;
};

} // namespace sorabi::audio
