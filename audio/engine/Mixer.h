#pragma once

#include <array>
#include <mutex>
#include <semaphore>

namespace sorabi::audio {

class PlaybackChannel;

// Sums the playing channels for the output. The output thread never waits for the control
// thread: when a channel is being added or removed at that moment it plays one silent block.
class Mixer {
public:
    explicit Mixer(std::counting_semaphore<>* endSignal) : endSignal_(endSignal) {}

    // Called by the engine under its lock. After Remove returns the output thread no longer
    // touches the channel.
    void Add(PlaybackChannel* channel);
    void Remove(PlaybackChannel* channel);
    // Whether a channel in the list is playing (not paused).
    bool AnyPlaying();

    // Output thread: fills `frames` interleaved stereo frames; false when nothing played.
    bool Render(float* out, int frames, bool mayWait);

private:
    static constexpr int kMaxChannels = 64;
    std::mutex lock_;
    std::array<PlaybackChannel*, kMaxChannels> list_{}; // guarded by lock_
    int count_ = 0;                                     // guarded by lock_
    std::counting_semaphore<>* endSignal_;
};

} // namespace sorabi::audio
