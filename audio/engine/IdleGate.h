#pragma once

#include <condition_variable>
#include <mutex>

namespace sorabi::audio {

// Where an output thread of our own sleeps while nothing plays: it counts the silent frames it
// pulled and, once they fill its buffer or a halt was asked, waits for Resume or Stop.
class IdleGate {
public:
    explicit IdleGate(int idleAfterFrames) : idleAfter_(idleAfterFrames) {}

    // Output thread, after each block: true when it should go idle now.
    bool Pulled(bool sounding, int frames) {
        silent_ = sounding ? 0 : silent_ + frames;
        std::lock_guard guard(lock_);
        // A play that came after this block was pulled keeps it awake.
        if (resumed_) {
            resumed_ = false;
            silent_ = 0;
        } else if (silent_ >= idleAfter_) {
            halted_ = true;
        }
        return halted_ || stopped_;
    }
    // Output thread: whether the halt asked to drop what the device holds (asked once).
    bool TakeDrop() {
        std::lock_guard guard(lock_);
        const bool drop = drop_;
        drop_ = false;
        return drop;
    }
    // Output thread: sleeps until Resume or Stop; true when woken to play.
    bool Sleep() {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [this] { return !halted_ || stopped_; });
        silent_ = 0;
        return !stopped_;
    }

    // Other threads. Open: idle, not stopped.
    void Open() {
        change([this] {
            halted_ = true;
            stopped_ = false;
            drop_ = false;
            resumed_ = false;
        });
    }
    void Halt(bool drop) {
        change([this, drop] {
            halted_ = true;
            drop_ = drop_ || drop;
        });
    }
    void Resume() {
        change([this] { halted_ = false; });
    }
    void Stop() {
        change([this] { stopped_ = true; });
    }

private:
    template <class F> void change(F f) {
        {
            std::lock_guard guard(lock_);
            f();
        }
        wake_.notify_all();
    }

    const int idleAfter_;
    int silent_ = 0; // output thread
    std::mutex lock_;
    std::condition_variable wake_;
    bool halted_ = true; // guarded by lock_, as the two below
    bool stopped_ = false;
    bool drop_ = false;
    bool resumed_ = false;
};

} // namespace sorabi::audio
