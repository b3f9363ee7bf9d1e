// The library's one entry point: the backend that makes sources, converters and transforms.
#include "audio/engine/MediaBackend.h"
#include "audio/ffmpeg/FfmpegConverter.h"
#include "audio/ffmpeg/FfmpegLog.h"
#include "audio/ffmpeg/FfmpegSource.h"

#include <cmath>

extern "C" {
#include <libavutil/tx.h>
}

namespace sorabi::audio {
namespace {

// Windows 512 samples with a Hann window, runs libavutil's complex float FFT with zero imaginary
// parts, and returns 256 magnitudes.
class FfmpegFft final : public SpectrumFft {
public:
    FfmpegFft() {
        const float scale = 1.0f;
        av_tx_init(&ctx_, &fn_, AV_TX_FLOAT_FFT, 0, kSize, &scale, 0);
        // Periodic Hann window: the divisor is kSize, not kSize - 1.
        for (int i = 0; i < kSize; ++i)
            window_[i] = 0.5f - 0.5f * std::cos(2.0f * float(M_PI) * float(i) / float(kSize));
    }
    ~FfmpegFft() override { av_tx_uninit(&ctx_); }
    FfmpegFft(const FfmpegFft&) = delete;
    FfmpegFft& operator=(const FfmpegFft&) = delete;

    bool Magnitudes(const float* samples, float* out256) override {
        // A failed av_tx_init leaves ctx_ null; Magnitudes then reports failure instead of calling
        // a null transform.
        if (!ctx_)
            return false;
        // The transform's SIMD code wants its buffers aligned.
        alignas(64) AVComplexFloat in[kSize];
        alignas(64) AVComplexFloat out[kSize];
        for (int i = 0; i < kSize; ++i)
            in[i] = {samples[i] * window_[i], 0.0f};
        fn_(ctx_, out, in, sizeof(AVComplexFloat));
        // Only the first half is kept since real input mirrors it; with the 2/512 scale and the
        // window's 0.5 gain, a bin-centred sine of amplitude 1 reads about 0.5.
        for (int k = 0; k < kSize / 2; ++k)
            out256[k] = std::hypot(out[k].re, out[k].im) * (2.0f / float(kSize));
        return true;
    }

private:
    static constexpr int kSize = 512;
    AVTXContext* ctx_ = nullptr;
    av_tx_fn fn_ = nullptr;
    float window_[kSize];
};

class FfmpegBackend final : public MediaBackend {
public:
    std::unique_ptr<MediaSource> NewSource() override { return std::make_unique<FfmpegSource>(); }
    std::unique_ptr<SampleConverter> NewConverter(SampleKind kind, int channels,
                                                  int rate) override {
        return std::make_unique<FfmpegConverter>(kind, channels, rate);
    }
    std::unique_ptr<SpectrumFft> NewFft() override { return std::make_unique<FfmpegFft>(); }
    bool OpenerAvailable(Opener opener) override { return FfmpegOpenerAvailable(opener); }
};

} // namespace
} // namespace sorabi::audio

extern "C" __attribute__((visibility("default"))) sorabi::audio::MediaBackend*
sorabi_media_backend() {
    // One backend for the process, built on the first call; later calls return the same object.
    static sorabi::audio::FfmpegBackend backend;
    // Bad input is answered by a failed open, not by decoder chatter on the terminal.
    sorabi::audio::RouteFfmpegLog();
    return &backend;
}
