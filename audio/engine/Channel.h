#pragma once

#include "audio/engine/MediaSource.h"
#include "audio/engine/PeakingEq.h"
#include "audio/engine/SampleConverter.h"
#include "audio/engine/SpscRing.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sorabi::audio {

// What every channel offers. Byte positions are in the channel's own sample format: source
// rate, source channel count, 16 bits (8 when the source is 8-bit), as the player counts them.
class Channel {
public:
    explicit Channel(std::unique_ptr<MediaSource> source);
    virtual ~Channel() = default;

    const SourceFormat& Format() const { return format_; }
    virtual int Channels() const { return format_.channels; }
    int BytesPerFrame() const { return Channels() * (format_.eightBit ? 1 : 2); }
    int64_t LengthBytes() const;
    virtual int64_t PositionBytes() const = 0;
    virtual bool SeekBytes(int64_t bytes) = 0;
    virtual bool IsActive() const = 0;
    MediaSource& Source() { return *source_; }

protected:
    std::unique_ptr<MediaSource> source_;
    SourceFormat format_;
};

// A channel that plays: its decoder thread fills a ring the output callback drains.
class PlaybackChannel final : public Channel {
public:
    static constexpr int kMaxBlock = 4096;
    static constexpr int kHistory = 512;

    PlaybackChannel(std::unique_ptr<MediaSource> source, int outputRate);
    ~PlaybackChannel() override; // stops and joins the decoder

    int64_t PositionBytes() const override;
    bool SeekBytes(int64_t bytes) override;
    bool IsActive() const override { return !ended_.load(std::memory_order_acquire); }

    // Control thread.
    void SetPlaying(bool playing) { playing_.store(playing, std::memory_order_release); }
    bool Playing() const { return playing_.load(std::memory_order_acquire); }
    void SetVolume(float v) { volume_.store(v, std::memory_order_relaxed); }
    void SetPan(float p) { pan_.store(p, std::memory_order_relaxed); }
    float Volume() const { return volume_.load(std::memory_order_relaxed); }
    float Pan() const { return pan_.load(std::memory_order_relaxed); }
    // Effect slots: a slot index 0..15, or -1 when all are taken.
    int AttachEq();
    bool SetEq(int slot, const EqBand& band);
    bool RemoveEq(int slot);
    // The last 512 samples handed to the output (before volume and pan), oldest first, mono.
    void CopyHistory(float* out) const;
    bool TakeEndNotice() { return endPending_.exchange(false, std::memory_order_acq_rel); }

    // Output thread: mixes up to kMaxBlock frames into `mix`; true when the channel ended here.
    bool Render(float* mix, int frames, bool mayWait);

private:
    void DecodeLoop();
    void PublishEq();
    // Decoder: sleeps until the ring has room for `floats` (0: until a seek or the end) or a
    // seek or stop is asked.
    void WaitForRoom(size_t floats);
    // Any thread: wakes the decoder.
    void WakeDecoder();
    // Output thread: wakes it when the room it waits for is there.
    void WakeDecoderIfRoom();

    const int outputRate_;
    SpscRing ring_;
    std::thread decoder_;
    std::atomic<bool> stop_{false};        // control -> decoder: leave
    std::atomic<bool> decoderDone_{false}; // decoder -> output: no more data will come
    std::atomic<int64_t> seekRequest_{-1}; // control -> decoder: frame to go to
    std::atomic<bool> seekPending_{false}; // set by control, cleared by decoder after publishing
    std::atomic<int64_t> seekTarget_{0};   // control: the position reported while pending
    std::atomic<uint32_t> seekEpoch_{0};   // decoder -> output: data before flushMark_ is stale
    std::atomic<size_t> flushMark_{0};     // written before seekEpoch_ (release/acquire)
    std::atomic<int64_t> seekBase_{0};     // written before seekEpoch_
    std::atomic<int64_t> position_{0};     // output thread writes; frames at source rate
    std::atomic<bool> playing_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> endPending_{false}; // output sets, the notice thread takes
    std::atomic<float> volume_{1.0f};
    std::atomic<float> pan_{0.0f};
    EqMailbox eqMailbox_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
    std::atomic<size_t> roomWanted_{0}; // floats the sleeping decoder waits for; 0 awake

    // Control thread only.
    std::array<bool, kMaxEffects> eqUsed_{};
    std::array<EqBand, kMaxEffects> eqBands_{};

    // Output thread only.
    uint32_t seenEpoch_ = 0;
    uint32_t seenEq_ = 0;
    int64_t base_ = 0;
    int64_t playedOut_ = 0;
    float lastVolume_ = -1.0f;
    float lastPan_ = 0.0f;
    EqSnapshot eqWanted_;
    EqChain eq_;
    std::vector<float> scratch_;

    // Written by the output thread, read by anyone (a torn read only blurs the spectrum).
    std::array<std::atomic<float>, kHistory> history_{};
    std::atomic<uint32_t> historyPos_{0};
};

// A channel that only decodes, pulled synchronously: 16-bit (or 8-bit) PCM at the source rate,
// mono or stereo (wider sources are folded to stereo).
class DecodeChannel final : public Channel {
public:
    explicit DecodeChannel(std::unique_ptr<MediaSource> source);
    int Channels() const override { return std::min(format_.channels, 2); }
    int64_t PositionBytes() const override { return delivered_; }
    bool SeekBytes(int64_t bytes) override;
    bool IsActive() const override { return !(sourceEnded_ && pendingPos_ >= pending_.size()); }
    // Up to `bytes` (whole frames); -1 once everything was delivered.
    int GetData(void* buffer, int bytes);

private:
    std::unique_ptr<SampleConverter> converter_;
    std::vector<uint8_t> pending_;
    size_t pendingPos_ = 0;
    bool sourceEnded_ = false;
    int64_t delivered_ = 0;
};

} // namespace sorabi::audio
