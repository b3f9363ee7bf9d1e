// The output that plays into nothing, paced like a device (or faster when asked), so the
// whole pipeline runs in tests and benchmarks without a sound server.
#include "audio/engine/AudioOutput.h"
#include "audio/engine/IdleGate.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace sorabi::audio {
namespace {

// Counted in frames, so it is a quarter second at 44100 Hz; at 48000 Hz the output goes idle after
// about 0.23 s.
constexpr int kIdleAfterFrames = 11025; // a quarter of a second of silence

class NullOutput final : public AudioOutput {
public:
    NullOutput(double speed, QString capture) : speed_(speed), capturePath_(std::move(capture)) {}
    ~NullOutput() override { Close(); }

    bool Open(int rate, RenderFn render) override {
        Close();
        if (!capturePath_.isEmpty()) {
            // Append mode: the raw interleaved float samples of successive opens accumulate in one
            // file.
            capture_ = std::fopen(QFile::encodeName(capturePath_).constData(), "ab");
            if (!capture_)
                return false;
        }
        // Resets the gate to idle and not stopped before the thread starts, so the thread's first
        // Sleep waits for Resume.
        gate_.Open();
        thread_ = std::thread([this, rate, render = std::move(render)] { Run(rate, render); });
        return true;
    }
    void Close() override {
        // Stop wakes a sleeping output thread, so the join below cannot wait forever.
        gate_.Stop();
        if (thread_.joinable())
            thread_.join();
        if (capture_) {
            std::fclose(capture_);
            capture_ = nullptr;
        }
    }
    // With keep false the gate records a drop request; there is no device buffer here, so the run
    // loop takes it and discards it.
    void Halt(bool keep) override { gate_.Halt(!keep); }
    void Resume() override { gate_.Resume(); }
    void SetVolume(float volume) override { volume_ = volume; }
    float Volume() const override { return volume_; }
    QString Name() const override { return QStringLiteral("null"); }

private:
    void Run(int rate, const RenderFn& render) {
        constexpr int kBlock = 1024;
        std::vector<float> buf(kBlock * 2);
        // Opened idle: nothing is pulled before the first play.
        const bool awake = gate_.Sleep();
        auto start = std::chrono::steady_clock::now();
        int64_t done = 0;
        while (awake) {
            const bool sounding = render(buf.data(), kBlock, true);
            const float gain = volume_.load(std::memory_order_relaxed);
            for (float& v : buf)
                v *= gain;
            if (capture_)
                std::fwrite(buf.data(), sizeof(float), buf.size(), capture_);
            done += kBlock;
            // After a halt, or once enough silence has piled up, the thread sleeps. On waking, the
            // pacing clock restarts so the thread does not rush to make up the time it slept.
            if (gate_.Pulled(sounding, kBlock)) {
                gate_.TakeDrop();
                if (!gate_.Sleep())
                    break;
                start = std::chrono::steady_clock::now();
                done = 0;
                continue;
            }
            // Pacing is measured from the start: at 44100 Hz and speed 2, each 1024-frame block
            // lasts about 11.6 ms. A late block is followed at once by the next, because sleeping
            // until a past time returns immediately.
            const double seconds = double(done) / (double(rate) * speed_);
            std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
        }
        // Flushed when the loop ends, so the captured samples reach the file before Close closes
        // it.
        if (capture_)
            std::fflush(capture_);
    }

    const double speed_;
    const QString capturePath_;
    std::FILE* capture_ = nullptr; // output thread while it runs
    std::thread thread_;
    IdleGate gate_{kIdleAfterFrames};
    std::atomic<float> volume_{1.0f};
};

} // namespace

std::unique_ptr<AudioOutput> MakeNullOutput(double speed, const QString& capturePath) {
    // A speed of 0.01 or less, including zero and negative values, falls back to real time.
    return std::make_unique<NullOutput>(speed > 0.01 ? speed : 1.0, capturePath);
}

OutputConfig OutputConfig::FromEnvironment() {
    OutputConfig c;
    const QString kind = qEnvironmentVariable("SORABI_AUDIO_OUTPUT").trimmed().toLower();
    if (!kind.isEmpty())
        c.kind = kind;
    bool ok = false;
    const double speed = qEnvironmentVariable("SORABI_AUDIO_NULL_SPEED").toDouble(&ok);
    // A speed that does not parse, or is not positive, leaves the default in place.
    if (ok && speed > 0)
        c.nullSpeed = speed;
    c.nullCapture = qEnvironmentVariable("SORABI_AUDIO_NULL_CAPTURE");
    return c;
}

std::unique_ptr<AudioOutput> OpenOutput(const OutputConfig& config, RenderFn render) {
    QStringList order;
    // "auto" tries the sound server first and then the device. Any other kind is tried on its own,
    // and an unknown kind yields null.
    if (config.kind == QLatin1String("auto"))
        order << QStringLiteral("pulse") << QStringLiteral("alsa");
    else
        order << config.kind;
    for (const QString& kind : order) {
        std::unique_ptr<AudioOutput> out;
        if (kind == QLatin1String("pulse"))
            out = MakePulseOutput();
        else if (kind == QLatin1String("alsa"))
            out = MakeAlsaOutput();
        else if (kind == QLatin1String("null"))
            out = MakeNullOutput(config.nullSpeed, config.nullCapture);
        // An output that fails to open is dropped, and the next kind in the order is tried.
        if (out && out->Open(config.rate, render))
            return out;
    }
    return nullptr;
}

} // namespace sorabi::audio
