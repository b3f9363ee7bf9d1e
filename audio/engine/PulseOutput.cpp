// PulseAudio (and PipeWire's pulse server) output. Pulse's own thread asks for data; we
// render straight into the buffer it lends us. The master volume is this stream's volume
// at the server, so the mixer of the desktop shows and moves the same value. The server
// holds a quarter of a second and asks for a tenth at a time, so the thread wakes about ten
// times a second; while nothing plays the stream is corked and the thread sleeps.
#include "audio/engine/DeviceOutputs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pulse/pulseaudio.h>

namespace sorabi::audio {
namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr int kBufferUs = 250'000;
constexpr int kRequestUs = 100'000;

class PulseOutput final : public AudioOutput {
public:
    ~PulseOutput() override { Close(); }

    bool Open(int rate, RenderFn render) override {
        // Open may be called on an output that is already open: the old loop, context and stream
        // are torn down first.
        Close();
        render_ = std::move(render);
        loop_ = pa_threaded_mainloop_new();
        if (!loop_)
            return false;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Sorabi");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "sorabi");
        context_ =
            pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Sorabi", props);
        pa_proplist_free(props);
        // The callback is set before connecting so each context state change wakes the WaitFor
        // below.
        if (context_)
            pa_context_set_state_callback(context_, &PulseOutput::OnStateChanged, this);
        if (!context_ ||
            pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(loop_) < 0) {
            Close();
            return false;
        }
        // Waits up to kConnectTimeoutMs for READY; a failed or terminated context ends the wait at
        // once with false.
        if (!WaitFor([this] {
                const auto s = pa_context_get_state(context_);
                return s == PA_CONTEXT_READY ? 1 : !PA_CONTEXT_IS_GOOD(s) ? -1 : 0;
            }) ||
            !CreateStream(rate)) {
            Close();
            return false;
        }
        // Loads the stream's volume at the server into volume_, so Volume reports what the desktop
        // mixer shows.
        ReadServerVolume();
        return true;
    }

    void Close() override {
        // The loop thread stops first so no callback touches the stream or context while they are
        // released; the loop is freed last.
        if (loop_)
            pa_threaded_mainloop_stop(loop_);
        if (stream_) {
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        if (loop_) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    void Halt(bool keep) override {
        if (!loop_ || !stream_)
            return;
        pa_threaded_mainloop_lock(loop_);
        // Without keep, what the server still holds is dropped, so playback after Resume starts
        // from fresh audio.
        if (!keep)
            dropBuffer();
        cork(true);
        pa_threaded_mainloop_unlock(loop_);
    }

    void Resume() override {
        if (!loop_ || !stream_)
            return;
        pa_threaded_mainloop_lock(loop_);
        // Silence waiting at the server would only delay the start.
        if (silentFrames_ >= bufferFrames_)
            dropBuffer();
        // After the reset, OnWrite corks again only once a full buffer of new silence has been
        // written.
        silentFrames_ = 0;
        cork(false);
        pa_threaded_mainloop_unlock(loop_);
    }

    void SetVolume(float volume) override {
        // Stored even without a stream, so Volume still answers; it reaches the server only while
        // a stream exists.
        volume_ = volume;
        if (!loop_ || !stream_)
            return;
        pa_threaded_mainloop_lock(loop_);
        pa_cvolume cv;
        // The same value on both channels in the server's software volume scale; the operation is
        // not awaited.
        pa_cvolume_set(&cv, 2, pa_sw_volume_from_linear(double(volume)));
        pa_operation* op = pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream_),
                                                            &cv, nullptr, nullptr);
        if (op)
            pa_operation_unref(op);
        pa_threaded_mainloop_unlock(loop_);
    }
    float Volume() const override { return volume_; }
    QString Name() const override { return QStringLiteral("pulse"); }

private:
    static void unref(pa_operation* op) {
        if (op)
            pa_operation_unref(op);
    }
    // With the loop locked.
    void dropBuffer() {
        unref(pa_stream_flush(stream_, nullptr, nullptr));
        // After a flush the server holds nothing that sounds, which counts as a full buffer of
        // silence.
        silentFrames_ = bufferFrames_;
    }
    void cork(bool on) {
        // corked_ mirrors what was last asked of the server, so repeated calls send nothing.
        if (corked_ == on)
            return;
        corked_ = on;
        unref(pa_stream_cork(stream_, on ? 1 : 0, nullptr, nullptr));
    }

    // Pulse's thread says something changed; the opening thread looks again at once.
    void Wake() {
        {
            std::lock_guard guard(wakeLock_);
            // A counter rather than a flag: WaitFor notes it before checking state, so a change
            // between its check and its wait is not lost.
            ++wakes_;
        }
        woken_.notify_all();
    }
    static void OnStateChanged(pa_context*, void* self) { static_cast<PulseOutput*>(self)->Wake(); }
    static void OnStreamStateChanged(pa_stream*, void* self) {
        static_cast<PulseOutput*>(self)->Wake();
    }

    // Waits until `state` (1 done, -1 failed, 0 waiting) settles, looking each time pulse's
    // thread reports a change, with the loop unlocked, bounded in time.
    template <class F> bool WaitFor(F state) {
        // One deadline covers the whole wait, however many wake-ups occur.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        std::unique_lock guard(wakeLock_);
        for (;;) {
            const unsigned seen = wakes_;
            guard.unlock();
            // wakeLock_ is released while the state is read under the loop lock, so callbacks
            // calling Wake are not blocked.
            pa_threaded_mainloop_lock(loop_);
            const int s = state();
            pa_threaded_mainloop_unlock(loop_);
            if (s != 0)
                return s > 0;
            guard.lock();
            if (!woken_.wait_until(guard, until, [&] { return wakes_ != seen; }))
                return false;
        }
    }

    bool CreateStream(int rate) {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(rate), 2};
        pa_threaded_mainloop_lock(loop_);
        stream_ = pa_stream_new(context_, "Sorabi", &spec, nullptr);
        bool ok = stream_ != nullptr;
        if (ok) {
            pa_stream_set_write_callback(stream_, &PulseOutput::OnWrite, this);
            pa_stream_set_state_callback(stream_, &PulseOutput::OnStreamStateChanged, this);
            pa_buffer_attr attr;
            attr.maxlength = uint32_t(-1);
            // At 48000 Hz a frame is 8 bytes, so tlength is 96000 bytes, minreq 38400 bytes, and
            // bufferFrames_ becomes 12000.
            attr.tlength = uint32_t(pa_usec_to_bytes(kBufferUs, &spec));
            attr.prebuf = uint32_t(-1);
            attr.minreq = uint32_t(pa_usec_to_bytes(kRequestUs, &spec));
            attr.fragsize = uint32_t(-1);
            bufferFrames_ = int(pa_usec_to_bytes(kBufferUs, &spec) / (2 * sizeof(float)));
            // Matches PA_STREAM_START_CORKED below; sound starts only after Resume uncorks.
            corked_ = true;
            ok = pa_stream_connect_playback(
                     stream_, nullptr, &attr,
                     pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED), nullptr,
                     nullptr) >= 0;
        }
        pa_threaded_mainloop_unlock(loop_);
        return ok && WaitFor([this] {
                   const auto s = pa_stream_get_state(stream_);
                   return s == PA_STREAM_READY ? 1 : !PA_STREAM_IS_GOOD(s) ? -1 : 0;
               });
    }

    void ReadServerVolume() {
        pa_threaded_mainloop_lock(loop_);
        pa_operation* op = pa_context_get_sink_input_info(
            context_, pa_stream_get_index(stream_),
            [](pa_context*, const pa_sink_input_info* info, int eol, void* self) {
                auto* me = static_cast<PulseOutput*>(self);
                if (!eol && info)
                    me->volume_ = float(pa_sw_volume_to_linear(pa_cvolume_avg(&info->volume)));
                me->infoDone_ = 1;
                me->Wake();
            },
            this);
        // Clearing after issuing the query is sound: the callback cannot run until the loop lock
        // is released.
        infoDone_ = 0;
        pa_threaded_mainloop_unlock(loop_);
        // If the query could not be issued, volume_ keeps its earlier value.
        if (op) {
            WaitFor([this] { return infoDone_.load(); });
            pa_operation_unref(op);
        }
    }

    static void OnWrite(pa_stream* s, size_t bytes, void* self) {
        auto* me = static_cast<PulseOutput*>(self);
        // Pulse may lend less than asked per begin_write, so pieces are filled and written until
        // bytes is covered.
        while (bytes > 0) {
            void* data = nullptr;
            size_t n = bytes;
            if (pa_stream_begin_write(s, &data, &n) < 0 || !data)
                return;
            // A lent piece smaller than one stereo float frame is given back and the request ends.
            const int frames = int(n / (2 * sizeof(float)));
            if (frames == 0) {
                pa_stream_cancel_write(s);
                return;
            }
            const bool sounding = me->render_(static_cast<float*>(data), frames, false);
            me->silentFrames_ = sounding ? 0 : me->silentFrames_ + frames;
            // Writing the buffer lent by begin_write hands it back, which is why no free callback
            // is passed.
            pa_stream_write(s, data, size_t(frames) * 2 * sizeof(float), nullptr, 0,
                            PA_SEEK_RELATIVE);
            bytes -= std::min(bytes, size_t(frames) * 2 * sizeof(float));
        }
        // Only silence is left at the server: nothing to ask for until something plays.
        if (me->silentFrames_ >= me->bufferFrames_)
            me->cork(true);
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr; // used with loop_ locked
    pa_stream* stream_ = nullptr;   // used with loop_ locked
    RenderFn render_;               // called on pulse's thread only
    bool corked_ = true;            // with loop_ locked, as the two below
    int silentFrames_ = 0;
    int bufferFrames_ = 0;
    // Atomic because the volume query's callback writes it on pulse's thread while Volume and
    // SetVolume use it elsewhere.
    std::atomic<float> volume_{1.0f};
    std::atomic<int> infoDone_{0};
    std::mutex wakeLock_;
    std::condition_variable woken_;
    unsigned wakes_ = 0; // with wakeLock_ held
};

} // namespace

std::unique_ptr<AudioOutput> NewPulseOutput() {
    return std::make_unique<PulseOutput>();
}

} // namespace sorabi::audio

// C entry point looked up by name in the library; the caller takes ownership, as FromLibrary does
// with a unique_ptr.
extern "C" __attribute__((visibility("default"))) sorabi::audio::AudioOutput*
sorabi_pulse_output() {
    return sorabi::audio::NewPulseOutput().release();
}
