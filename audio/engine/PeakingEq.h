#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace sorabi::audio {

// One peaking filter of the equalizer: centre frequency, bandwidth in semitones, gain in dB.
struct EqBand {
    float center = 1000.0f;
    float bandwidth = 12.0f;
    float gain = 0.0f;
};

struct BiquadCoeffs {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// Peaking-filter design (bilinear transform, bandwidth in octaves = semitones / 12) at `rate`.
BiquadCoeffs DesignPeaking(const EqBand& band, double rate);

constexpr int kMaxEffects = 16;

// The filter set of one channel as the render thread sees it.
struct EqSnapshot {
    std::array<bool, kMaxEffects> active{};
    std::array<BiquadCoeffs, kMaxEffects> coeffs{};
};

// Hands a new filter set from the control thread to the render thread without locks: a
// sequence counter around plain atomic words. The reader keeps its old set when it catches
// a write in progress and tries again on the next block.
class EqMailbox {
public:
    void Publish(const EqSnapshot& s);
    // True and *out filled when a newer set than *seen is available and was read whole.
    bool Fetch(uint32_t* seen, EqSnapshot* out) const;

private:
    static constexpr int kWords = kMaxEffects * 6;
    std::atomic<uint32_t> seq_{0}; // odd while Publish writes
    std::array<std::atomic<float>, kWords> words_{};
};

// Runs the filters of one channel over interleaved stereo. A change of the filter set is
// crossfaded over one block so attaching, removing or retuning a band never clicks.
class EqChain {
public:
    void Process(float* stereo, int frames, const EqSnapshot& wanted);

private:
    struct State {
        float x1[2]{}, x2[2]{}, y1[2]{}, y2[2]{};
    };
    static void Run(const EqSnapshot& s, std::array<State, kMaxEffects>& st, const float* in,
                    float* out, int frames);

    EqSnapshot current_;
    std::array<State, kMaxEffects> state_{};
    bool anyActive_ = false;
};

} // namespace sorabi::audio
