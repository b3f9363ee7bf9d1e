/*
 * Keeps up to 64 channel pointers in a fixed array under a mutex. The engine adds and removes
 * entries, and the output thread reads them through a try-lock so it never blocks. Render works
 * through the output in blocks of at most kMaxBlock frames, letting each playing, active channel
 * add into the stereo buffer. It releases the end semaphore once for each channel that reports its
 * end.
 */
#include "audio/engine/Mixer.h"

#include "audio/engine/Channel.h"

#include <algorithm>

namespace sorabi::audio {

void Mixer::Add(PlaybackChannel* channel) {
    std::lock_guard guard(lock_);
    // A duplicate is ignored, and once 64 channels are listed a further Add does nothing.
    if (std::find(list_.begin(), list_.begin() + count_, channel) != list_.begin() + count_)
        return;
    if (count_ < kMaxChannels)
        list_[count_++] = channel;
}

void Mixer::Remove(PlaybackChannel* channel) {
    std::lock_guard guard(lock_);
    auto end = list_.begin() + count_;
    auto it = std::find(list_.begin(), end, channel);
    if (it != end) {
        std::move(it + 1, end, it);
        --count_;
    }
}

bool Mixer::AnyPlaying() {
    std::lock_guard guard(lock_);
    return std::any_of(list_.begin(), list_.begin() + count_,
                       [](const PlaybackChannel* ch) { return ch->Playing(); });
}

bool Mixer::Render(float* out, int frames, bool mayWait) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::unique_lock guard(lock_, std::try_to_lock);
    if (!guard.owns_lock())
        return true; // the list is changing: not yet a reason to go idle
    bool sounding = false;
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, PlaybackChannel::kMaxBlock);
        for (int i = 0; i < count_; ++i) {
            PlaybackChannel* ch = list_[i];
            if (!ch->Playing() || !ch->IsActive())
                continue;
            sounding = true;
            if (ch->Render(out + done * 2, n, mayWait))
                endSignal_->release();
        }
        done += n;
    }
    return sounding;
}

} // namespace sorabi::audio
