#pragma once

#include <cstdint>
#include <vector>

struct SwrContext;
struct AVFrame;

namespace sorabi::audio {

enum class SampleKind { Float, S16, U8 };

// Converts decoded frames to interleaved samples of one fixed format, channel count (1 or 2)
// and rate. Rebuilds itself when the source changes format mid-stream (radio).
class SampleConverter {
public:
    SampleConverter(SampleKind kind, int channels, int rate);
    ~SampleConverter();
    SampleConverter(const SampleConverter&) = delete;
    SampleConverter& operator=(const SampleConverter&) = delete;

    // Appends the converted samples of `frame` (dropping its first `skip` samples) to *out.
    bool Convert(const AVFrame* frame, int skip, std::vector<uint8_t>* out);
    // Appends what the resampler still holds; call at the end and before a seek.
    void Flush(std::vector<uint8_t>* out);
    void Reset();

    int BytesPerFrame() const { return bytesPerFrame_; }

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
