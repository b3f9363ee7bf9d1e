// Playback channels: the decoder thread converts to stereo float at the output rate and fills
// the ring; the output thread drains it, runs the equalizer, keeps the spectrum history and
// mixes with volume and pan. A seek is a request the decoder serves; it then tells the
// output thread, by an epoch, from which ring index on the data is current.
#include "audio/engine/Channel.h"

#include "audio/engine/MediaBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace sorabi::audio {
namespace {

constexpr size_t kRingFloats = size_t(1) << 17; // about 1.5 s of stereo at 44.1 kHz

void Nap(int us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

} // namespace

Channel::Channel(std::unique_ptr<MediaSource> source)
    : source_(std::move(source)), format_(source_->Format()) {}

int64_t Channel::LengthBytes() const {
    return format_.lengthFrames < 0 ? -1 : format_.lengthFrames * BytesPerFrame();
}

PlaybackChannel::PlaybackChannel(std::unique_ptr<MediaSource> source, int outputRate)
    : Channel(std::move(source)), outputRate_(outputRate), ring_(kRingFloats),
      scratch_(size_t(kMaxBlock) * 2) {
    source_->SetCancel(&stop_);
    decoder_ = std::thread([this] { DecodeLoop(); });
}

PlaybackChannel::~PlaybackChannel() {
    stop_ = true;
    WakeDecoder();
    if (decoder_.joinable())
        decoder_.join();
}

int64_t PlaybackChannel::PositionBytes() const {
    const int64_t frames = seekPending_.load(std::memory_order_acquire)
                               ? seekTarget_.load(std::memory_order_relaxed)
                               : position_.load(std::memory_order_relaxed);
    return frames * BytesPerFrame();
}

bool PlaybackChannel::SeekBytes(int64_t bytes) {
    const int64_t frame = bytes / BytesPerFrame();
    if (bytes < 0 || source_->IsNetwork() || format_.lengthFrames < 0 ||
        frame > format_.lengthFrames)
        return false;
    seekTarget_.store(frame, std::memory_order_relaxed);
    seekPending_.store(true, std::memory_order_release);
    seekRequest_.store(frame, std::memory_order_release);
    ended_.store(false, std::memory_order_release);
    WakeDecoder();
    return true;
}

void PlaybackChannel::WakeDecoder() {
    {
        std::lock_guard guard(wakeLock_);
        roomWanted_.store(0, std::memory_order_relaxed);
    }
    wake_.notify_one();
}

void PlaybackChannel::WakeDecoderIfRoom() {
    // The sleeping decoder asked for this much room; waking it is rare (seconds apart).
    const size_t wanted = roomWanted_.load(std::memory_order_relaxed);
    if (wanted > 0 && wanted <= ring_.Capacity() && ring_.Capacity() - ring_.Readable() >= wanted)
        WakeDecoder();
}

void PlaybackChannel::WaitForRoom(size_t floats) {
    std::unique_lock guard(wakeLock_);
    const auto ready = [&] {
        return stop_.load(std::memory_order_relaxed) || seekRequest_.load() >= 0 ||
               (floats > 0 && ring_.Writable() >= floats);
    };
    if (ready())
        return;
    roomWanted_.store(floats > 0 ? floats : ring_.Capacity() + 1, std::memory_order_relaxed);
    // Bounded all the same: a missed wake-up costs one second, not the song.
    wake_.wait_for(guard, std::chrono::seconds(1), ready);
    roomWanted_.store(0, std::memory_order_relaxed);
}

void PlaybackChannel::DecodeLoop() {
    const auto converter = Media().NewConverter(SampleKind::Float, 2, outputRate_);
    std::vector<uint8_t> pending;
    size_t at = 0;
    bool sourceEnded = false;
    while (!stop_.load(std::memory_order_relaxed)) {
        const int64_t request = seekRequest_.exchange(-1);
        if (request >= 0) {
            pending.clear();
            at = 0;
            converter->Reset();
            source_->Seek(request);
            sourceEnded = false;
            decoderDone_.store(false, std::memory_order_release);
            flushMark_.store(ring_.WriteIndex(), std::memory_order_relaxed);
            seekBase_.store(request, std::memory_order_relaxed);
            seekEpoch_.fetch_add(1, std::memory_order_release);
            // The output moves the position on only while it plays: a seek made before
            // playing (or while paused) must read back as its target all the same.
            position_.store(request, std::memory_order_relaxed);
            if (seekRequest_.load() < 0)
                seekPending_.store(false, std::memory_order_release);
            continue;
        }
        if (at < pending.size()) {
            const size_t floats = (pending.size() - at) / sizeof(float);
            at += ring_.Write(reinterpret_cast<const float*>(pending.data() + at), floats) *
                  sizeof(float);
            if (at < pending.size()) {
                // The ring holds seconds: sleep until a quarter of it is free again.
                WaitForRoom(ring_.Capacity() / 4);
                continue;
            }
            pending.clear();
            at = 0;
        }
        if (sourceEnded) {
            decoderDone_.store(true, std::memory_order_release);
            WaitForRoom(0);
            continue;
        }
        const DecodedFrame f = source_->Next();
        if (!f.frame) {
            converter->Flush(&pending);
            sourceEnded = true;
            continue;
        }
        converter->Convert(f.frame, f.skip, &pending);
    }
}

bool PlaybackChannel::Render(float* mix, int frames, bool mayWait) {
    const uint32_t epoch = seekEpoch_.load(std::memory_order_acquire);
    if (epoch != seenEpoch_) {
        ring_.SkipTo(flushMark_.load(std::memory_order_relaxed));
        WakeDecoderIfRoom(); // what was skipped is room
        base_ = seekBase_.load(std::memory_order_relaxed);
        playedOut_ = 0;
        seenEpoch_ = epoch;
    }
    const size_t need = size_t(frames) * 2;
    if (mayWait) {
        // Not a real device: give the decoder time instead of playing a gap (bounded).
        for (int i = 0; i < 50000 && !stop_.load(std::memory_order_relaxed); ++i) {
            if (seekPending_.load(std::memory_order_acquire))
                return false;
            if (ring_.Readable() >= need || decoderDone_.load(std::memory_order_acquire))
                break;
            WakeDecoderIfRoom();
            Nap(100);
        }
    }
    const int n = int(ring_.Read(scratch_.data(), need) / 2);
    WakeDecoderIfRoom();
    if (n > 0) {
        EqSnapshot fresh;
        if (eqMailbox_.Fetch(&seenEq_, &fresh))
            eqWanted_ = fresh;
        float* s = scratch_.data();
        eq_.Process(s, n, eqWanted_);

        uint32_t pos = historyPos_.load(std::memory_order_relaxed);
        for (int i = 0; i < n; ++i, ++pos)
            history_[pos % kHistory].store((s[i * 2] + s[i * 2 + 1]) * 0.5f,
                                           std::memory_order_relaxed);
        historyPos_.store(pos, std::memory_order_release);

        // Volume and pan glide over the block so a change never clicks.
        const float v1 = volume_.load(std::memory_order_relaxed);
        const float p1 = std::clamp(pan_.load(std::memory_order_relaxed), -1.0f, 1.0f);
        const float v0 = lastVolume_ < 0 ? v1 : lastVolume_;
        const float p0 = lastVolume_ < 0 ? p1 : lastPan_;
        for (int i = 0; i < n; ++i) {
            const float t = float(i + 1) / float(n);
            const float v = v0 + (v1 - v0) * t;
            const float p = p0 + (p1 - p0) * t;
            mix[i * 2] += s[i * 2] * v * (p > 0 ? 1.0f - p : 1.0f);
            mix[i * 2 + 1] += s[i * 2 + 1] * v * (p < 0 ? 1.0f + p : 1.0f);
        }
        lastVolume_ = v1;
        lastPan_ = p1;
        playedOut_ += n;
        position_.store(base_ + playedOut_ * format_.rate / outputRate_, std::memory_order_relaxed);
    }
    if (n < frames && decoderDone_.load(std::memory_order_acquire) &&
        !seekPending_.load(std::memory_order_acquire) && ring_.Readable() == 0 &&
        !ended_.load(std::memory_order_relaxed)) {
        ended_.store(true, std::memory_order_release);
        endPending_.store(true, std::memory_order_release);
        return true;
    }
    return false;
}

void PlaybackChannel::CopyHistory(float* out) const {
    const uint32_t end = historyPos_.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < kHistory; ++i)
        out[i] = history_[(end + i) % kHistory].load(std::memory_order_relaxed);
}

int PlaybackChannel::AttachEq() {
    for (int i = 0; i < kMaxEffects; ++i) {
        if (!eqUsed_[i]) {
            eqUsed_[i] = true;
            eqBands_[i] = EqBand{1000.0f, 12.0f, 0.0f};
            PublishEq();
            return i;
        }
    }
    return -1;
}

bool PlaybackChannel::SetEq(int slot, const EqBand& band) {
    if (slot < 0 || slot >= kMaxEffects || !eqUsed_[slot])
        return false;
    eqBands_[slot] = band;
    PublishEq();
    return true;
}

bool PlaybackChannel::RemoveEq(int slot) {
    if (slot < 0 || slot >= kMaxEffects || !eqUsed_[slot])
        return false;
    eqUsed_[slot] = false;
    PublishEq();
    return true;
}

void PlaybackChannel::PublishEq() {
    EqSnapshot s;
    for (int i = 0; i < kMaxEffects; ++i) {
        // A band at 0 dB passes the sound unchanged, so it is left out instead of computed
        // (the chain crossfades it in and out like any other change).
        s.active[i] = eqUsed_[i] && eqBands_[i].gain != 0.0f;
        if (s.active[i])
            s.coeffs[i] = DesignPeaking(eqBands_[i], outputRate_);
    }
    eqMailbox_.Publish(s);
}

DecodeChannel::DecodeChannel(std::unique_ptr<MediaSource> source)
    : Channel(std::move(source)),
      converter_(Media().NewConverter(format_.eightBit ? SampleKind::U8 : SampleKind::S16,
                                      std::min(format_.channels, 2), format_.rate)) {}

bool DecodeChannel::SeekBytes(int64_t bytes) {
    const int64_t frame = bytes / BytesPerFrame();
    if (bytes < 0 || (format_.lengthFrames >= 0 && frame > format_.lengthFrames) ||
        !source_->Seek(frame))
        return false;
    converter_->Reset();
    pending_.clear();
    pendingPos_ = 0;
    sourceEnded_ = false;
    delivered_ = frame * BytesPerFrame();
    return true;
}

int DecodeChannel::GetData(void* buffer, int bytes) {
    const int want = bytes - bytes % BytesPerFrame();
    auto* out = static_cast<uint8_t*>(buffer);
    int got = 0;
    while (got < want) {
        if (pendingPos_ < pending_.size()) {
            const size_t n = std::min(pending_.size() - pendingPos_, size_t(want - got));
            std::memcpy(out + got, pending_.data() + pendingPos_, n);
            pendingPos_ += n;
            got += int(n);
            continue;
        }
        pending_.clear();
        pendingPos_ = 0;
        if (sourceEnded_)
            break;
        const DecodedFrame f = source_->Next();
        if (!f.frame) {
            converter_->Flush(&pending_);
            sourceEnded_ = true;
            continue;
        }
        converter_->Convert(f.frame, f.skip, &pending_);
    }
    if (got == 0 && !IsActive())
        return -1;
    delivered_ += got;
    return got;
}

} // namespace sorabi::audio
