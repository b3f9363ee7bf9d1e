// Loads the media backend's library on first use; a program that links the library itself (the
// fuzz targets) already has the entry point.
#include "audio/engine/MediaBackend.h"
#include "audio/engine/ModuleLoader.h"

#include <QLoggingCategory>
#include <mutex>

namespace sorabi::audio {
namespace {

Q_LOGGING_CATEGORY(lcMedia, "sorabi.media")

constexpr const char* kLibraryName = "libsorabi_ffmpeg.so";

// What plays when the library is missing: nothing opens, so every track fails as unplayable.
class MissingSource final : public MediaSource {
public:
    bool OpenFile(const QString&, Opener) override { return false; }
    bool OpenUrl(const QString&, int) override { return false; }
    bool OpenMemory(const QByteArray&) override { return false; }
    bool OpenCd(const QString&) override { return false; }
    void SetCancel(const std::atomic<bool>*) override {}
    bool IsNetwork() const override { return false; }
    const SourceFormat& Format() const override { return format_; }
    // A null frame tells the reader at once that the stream has ended.
    DecodedFrame Next() override { return {}; }
    bool Seek(int64_t) override { return false; }
    QByteArray IcyHeaders() const override { return {}; }
    QByteArray IcyMeta() const override { return {}; }

private:
    // Default-initialised: rate and channels are 0 and the length is -1 (unknown).
    SourceFormat format_;
};

class MissingConverter final : public SampleConverter {
public:
    bool Convert(const AVFrame*, int, std::vector<uint8_t>*) override { return false; }
    void Flush(std::vector<uint8_t>*) override {}
    void Reset() override {}
    int BytesPerFrame() const override { return 4; }
};

class MissingFft final : public SpectrumFft {
public:
    // Always false, so the spectrum display sees the transform as not set up.
    bool Magnitudes(const float*, float*) override { return false; }
};

// Returned when the library cannot be loaded: each factory returns one of the Missing types, and
// no opener is reported available.
class MissingBackend final : public MediaBackend {
public:
    std::unique_ptr<MediaSource> NewSource() override { return std::make_unique<MissingSource>(); }
    std::unique_ptr<SampleConverter> NewConverter(SampleKind, int, int) override {
        return std::make_unique<MissingConverter>();
    }
    std::unique_ptr<SpectrumFft> NewFft() override { return std::make_unique<MissingFft>(); }
    bool OpenerAvailable(Opener) override { return false; }
};

using Entry = MediaBackend* (*)();

// Asks the loader for the exported entry and calls it to get the library's backend. On failure the
// warning says that nothing will play, and the fallback is returned instead.
MediaBackend* Load() {
    if (auto entry = reinterpret_cast<Entry>(
            LoadModuleEntryOrWarn(kLibraryName, SORABI_MEDIA_ENTRY, SORABI_MEDIA_BUILD_PATH,
                                  lcMedia(), "decoding", "nothing will play.")))
        return entry();
    // A function-local static lives for the whole process, so the reference Media returns never
    // dangles.
    static MissingBackend missing;
    return &missing;
}

std::once_flag loaded;
MediaBackend* backend = nullptr;

} // namespace

MediaBackend& Media() {
    // call_once makes concurrent first callers wait until Load has finished. Every later call
    // skips it and returns the stored pointer.
    std::call_once(loaded, [] { backend = Load(); });
    return *backend;
}

} // namespace sorabi::audio
