#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

namespace sorabi::audio {

// Single-producer single-consumer ring of floats. The decoder thread writes, the output
// callback reads; neither ever waits for the other. Indices grow without wrapping so
// "written - read" is always the fill level.
class SpscRing {
public:
    explicit SpscRing(size_t capacityPow2) : buf_(capacityPow2), mask_(capacityPow2 - 1) {}

    size_t Capacity() const { return buf_.size(); }

    // Producer side.
    size_t Writable() const {
        return buf_.size() -
               (write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
    }
    size_t Write(const float* src, size_t n) {
        const size_t w = write_.load(std::memory_order_relaxed);
        n = std::min(n, Writable());
        for (size_t done = 0; done < n;) {
            const size_t at = (w + done) & mask_;
            const size_t run = std::min(n - done, buf_.size() - at);
            std::memcpy(&buf_[at], src + done, run * sizeof(float));
            done += run;
        }
        write_.store(w + n, std::memory_order_release);
        return n;
    }
    size_t WriteIndex() const { return write_.load(std::memory_order_relaxed); }

    // Consumer side.
    size_t Readable() const {
        return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
    }
    size_t Read(float* dst, size_t n) {
        const size_t r = read_.load(std::memory_order_relaxed);
        n = std::min(n, Readable());
        for (size_t done = 0; done < n;) {
            const size_t at = (r + done) & mask_;
            const size_t run = std::min(n - done, buf_.size() - at);
            std::memcpy(dst + done, &buf_[at], run * sizeof(float));
            done += run;
        }
        read_.store(r + n, std::memory_order_release);
        return n;
    }
    // Drops everything written before the producer's index `mark` (used after a seek).
    void SkipTo(size_t mark) {
        const size_t r = read_.load(std::memory_order_relaxed);
        if (mark > r)
            read_.store(mark, std::memory_order_release);
    }

private:
    std::vector<float> buf_;
    size_t mask_;
    std::atomic<size_t> write_{0}; // producer
    std::atomic<size_t> read_{0};  // consumer
};

} // namespace sorabi::audio
