// ALSA output for systems without a sound server: a thread of our own writes periods to the
// "default" device. There is no server-side volume here, so the master volume is a gain.
#include "audio/engine/DeviceOutputs.h"
#include "audio/engine/IdleGate.h"

#include <alsa/asoundlib.h>
#include <atomic>
#include <thread>
#include <vector>

namespace sorabi::audio {
namespace {

constexpr int kIdleAfterFrames = 8820; // the device's buffer, a tenth of a second, and more

class AlsaOutput final : public AudioOutput {
public:
    ~AlsaOutput() override { Close(); }

    bool Open(int rate, RenderFn render) override {
        Close();
        if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            pcm_ = nullptr;
            return false;
        }
        if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                               unsigned(rate), 1, 100'000) < 0) {
            Close();
            return false;
        }
        snd_pcm_uframes_t buffer = 0, period = 0;
        snd_pcm_get_params(pcm_, &buffer, &period);
        period_ = period > 0 && period < 16384 ? int(period) : 1024;
        gate_.Open();
        thread_ = std::thread([this, render = std::move(render)] { Run(render); });
        return true;
    }

    void Close() override {
        gate_.Stop();
        if (thread_.joinable())
            thread_.join();
        if (pcm_) {
            snd_pcm_drop(pcm_);
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }

    void Halt(bool keep) override { gate_.Halt(!keep); }
    void Resume() override { gate_.Resume(); }
    void SetVolume(float volume) override { volume_ = volume; }
    float Volume() const override { return volume_; }
    QString Name() const override { return QStringLiteral("alsa"); }

private:
    void Run(const RenderFn& render) {
        std::vector<float> buf(size_t(period_) * 2);
        // Opened idle: nothing is pulled before the first play.
        const bool awake = gate_.Sleep();
        while (awake) {
            const bool sounding = render(buf.data(), period_, false);
            if (gate_.Pulled(sounding, period_)) {
                // What the device holds plays out (a pause or the end), unless it was a stop.
                if (gate_.TakeDrop()) {
                    snd_pcm_drop(pcm_);
                    snd_pcm_prepare(pcm_);
                }
                if (!gate_.Sleep())
                    return;
                continue;
            }
            const float gain = volume_.load(std::memory_order_relaxed);
            for (float& v : buf)
                v *= gain;
            const float* at = buf.data();
            snd_pcm_sframes_t left = period_;
            while (left > 0) {
                const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, at, snd_pcm_uframes_t(left));
                if (n < 0) {
                    if (snd_pcm_recover(pcm_, int(n), 1) < 0)
                        return; // the device went away; play nothing rather than spin
                    continue;
                }
                left -= n;
                at += n * 2;
            }
        }
    }

    snd_pcm_t* pcm_ = nullptr; // output thread while it runs
    int period_ = 1024;
    std::thread thread_;
    IdleGate gate_{kIdleAfterFrames};
    std::atomic<float> volume_{1.0f};
};

} // namespace

std::unique_ptr<AudioOutput> NewAlsaOutput() {
    return std::make_unique<AlsaOutput>();
}

} // namespace sorabi::audio

extern "C" __attribute__((visibility("default"))) sorabi::audio::AudioOutput* sorabi_alsa_output() {
    return sorabi::audio::NewAlsaOutput().release();
}
