#pragma once

#include <cstdint>
#include <vector>

struct AVFrame;

namespace sorabi::audio {

enum class SampleKind { Float, S16, U8 };

// Converts decoded frames to interleaved samples of one fixed format, channel count (1 or 2)
// and rate. Rebuilds itself when the source changes format mid-stream (radio). Made by the
// media backend (MediaBackend.h).
class SampleConverter {
public:
    virtual ~SampleConverter() = default;

    // Appends the converted samples of `frame` (dropping its first `skip` samples) to *out.
    virtual bool Convert(const AVFrame* frame, int skip, std::vector<uint8_t>* out) = 0;
    // Appends what the resampler still holds; call at the end and before a seek.
    virtual void Flush(std::vector<uint8_t>* out) = 0;
    virtual void Reset() = 0;

    virtual int BytesPerFrame() const = 0;
};

} // namespace sorabi::audio
