#pragma once

#include "audio/engine/MediaSource.h"
#include "audio/engine/SampleConverter.h"

#include <memory>

namespace sorabi::audio {

// A 512-point transform of the spectrum display, Hann-windowed.
class SpectrumFft {
public:
    virtual ~SpectrumFft() = default;
    // Magnitudes of the first 256 bins of `samples` (512 values); a full-scale sine gives about
    // 0.5 in its peak bin. False when the transform could not be set up.
    virtual bool Magnitudes(const float* samples, float* out256) = 0;
};

// Everything that decodes, resamples or transforms. It lives in a library of its own, loaded
// when something first plays, converts or is probed, so that a player at rest neither waited
// for the codec libraries at start nor holds the memory they take.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual std::unique_ptr<MediaSource> NewSource() = 0;
    virtual std::unique_ptr<SampleConverter> NewConverter(SampleKind kind, int channels,
                                                          int rate) = 0;
    virtual std::unique_ptr<SpectrumFft> NewFft() = 0;
    // True when the library can open what `opener` stands for.
    virtual bool OpenerAvailable(Opener opener) = 0;
};

// The backend, loaded at the first call (thread-safe; later calls return at once). When the
// library cannot be loaded, a backend that opens nothing, after one warning.
MediaBackend& Media();

} // namespace sorabi::audio

// The one symbol the library exports.
#define SORABI_MEDIA_ENTRY "sorabi_media_backend"
