/*
 * Designs peaking biquads from band settings, passes each finished set from the control thread to
 * the render thread through a sequence-counted mailbox, and runs the set over interleaved stereo.
 * The control side fills an EqSnapshot with DesignPeaking results and calls Publish. The render
 * side calls Fetch each block and hands whatever snapshot it holds to EqChain::Process. Process
 * keeps the coefficients in use and each band's history, and crossfades old into new over the
 * block in which the set changes.
 */
#include "audio/engine/PeakingEq.h"

#include <algorithm>
#include <cmath>

namespace sorabi::audio {

BiquadCoeffs DesignPeaking(const EqBand& band, double rate) {
    // The centre is held between 1 Hz and 45% of the rate so w0 stays below pi; at 48000 Hz a 30
    // kHz centre becomes 21600 Hz.
    const double f0 = std::clamp<double>(band.center, 1.0, rate * 0.45);
    const double octaves = std::clamp<double>(band.bandwidth, 1.0, 36.0) / 12.0;
    // a is the square root of the linear gain: +6 dB gives 10^(6/40) ≈ 1.41, and 0 dB gives a = 1,
    // where numerator and denominator match and the band passes sound unchanged.
    const double a = std::pow(10.0, band.gain / 40.0);
    const double w0 = 2.0 * M_PI * f0 / rate;
    const double sn = std::sin(w0);
    const double alpha = sn * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / sn);
    const double a0 = 1.0 + alpha / a;
    BiquadCoeffs c;
    c.b0 = float((1.0 + alpha * a) / a0);
    c.b1 = float(-2.0 * std::cos(w0) / a0);
    c.b2 = float((1.0 - alpha * a) / a0);
    c.a1 = c.b1;
    c.a2 = float((1.0 - alpha / a) / a0);
    return c;
}

void EqMailbox::Publish(const EqSnapshot& s) {
    // The load and store of seq_ are separate steps, so Publish must not run on two threads at
    // once; seq_ is even at rest, so start is odd.
    const uint32_t start = seq_.load(std::memory_order_relaxed) + 1;
    seq_.store(start, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (int i = 0; i < kMaxEffects; ++i) {
        const BiquadCoeffs& c = s.coeffs[i];
        const float v[6] = {s.active[i] ? 1.0f : 0.0f, c.b0, c.b1, c.b2, c.a1, c.a2};
        for (int k = 0; k < 6; ++k)
            words_[i * 6 + k].store(v[k], std::memory_order_relaxed);
    }
    seq_.store(start + 1, std::memory_order_release);
}

bool EqMailbox::Fetch(uint32_t* seen, EqSnapshot* out) const {
    const uint32_t before = seq_.load(std::memory_order_acquire);
    // A count equal to the last one taken means nothing is new; an odd count means a Publish is
    // under way, so the caller keeps its old set.
    if (before == *seen || (before & 1u))
        return false;
    EqSnapshot s;
    for (int i = 0; i < kMaxEffects; ++i) {
        float v[6];
        for (int k = 0; k < 6; ++k)
            v[k] = words_[i * 6 + k].load(std::memory_order_relaxed);
        s.active[i] = v[0] != 0.0f;
        s.coeffs[i] = {v[1], v[2], v[3], v[4], v[5]};
    }
    // The fence keeps the word loads before the recheck; a changed count means a Publish
    // overlapped and the words may mix two sets.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (seq_.load(std::memory_order_relaxed) != before)
        return false;
    *seen = before;
    *out = s;
    return true;
}

void EqChain::Run(const EqSnapshot& s, std::array<State, kMaxEffects>& st, const float* in,
                  float* out, int frames) {
    // Copy first, then each active band filters out in place, in index order, which is why in ==
    // out is allowed.
    if (in != out)
        std::copy(in, in + frames * 2, out);
    for (int b = 0; b < kMaxEffects; ++b) {
        if (!s.active[b])
            continue;
        const BiquadCoeffs& c = s.coeffs[b];
        State& z = st[b];
        // Both channels in one pass: two independent recursions keep the pipeline busy.
        float xl1 = z.x1[0], xl2 = z.x2[0], yl1 = z.y1[0], yl2 = z.y2[0];
        float xr1 = z.x1[1], xr2 = z.x2[1], yr1 = z.y1[1], yr2 = z.y2[1];
        for (int i = 0; i < frames; ++i) {
            const float xl = out[i * 2];
            const float xr = out[i * 2 + 1];
            const float yl = c.b0 * xl + c.b1 * xl1 + c.b2 * xl2 - c.a1 * yl1 - c.a2 * yl2;
            const float yr = c.b0 * xr + c.b1 * xr1 + c.b2 * xr2 - c.a1 * yr1 - c.a2 * yr2;
            xl2 = xl1;
            xl1 = xl;
            yl2 = yl1;
            yl1 = yl;
            xr2 = xr1;
            xr1 = xr;
            yr2 = yr1;
            yr1 = yr;
            out[i * 2] = yl;
            out[i * 2 + 1] = yr;
        }
        // Keep denormals and runaway values out of the state.
        auto tidy = [](float v) { return std::isfinite(v) && std::fabs(v) > 1e-20f ? v : 0.0f; };
        z.x1[0] = tidy(xl1);
        z.x2[0] = tidy(xl2);
        z.y1[0] = tidy(yl1);
        z.y2[0] = tidy(yl2);
        z.x1[1] = tidy(xr1);
        z.x2[1] = tidy(xr2);
        z.y1[1] = tidy(yr1);
        z.y2[1] = tidy(yr2);
    }
}

void EqChain::Process(float* stereo, int frames, const EqSnapshot& wanted) {
    bool same = true;
    bool wantAny = false;
    // Inactive bands compare equal whatever their coefficients hold; an active band counts as
    // changed if any coefficient differs at all.
    for (int b = 0; b < kMaxEffects; ++b) {
        wantAny = wantAny || wanted.active[b];
        if (wanted.active[b] != current_.active[b])
            same = false;
        else if (wanted.active[b]) {
            const BiquadCoeffs &x = wanted.coeffs[b], &y = current_.coeffs[b];
            same = same && x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 &&
                   x.a2 == y.a2;
        }
    }
    if (same) {
        if (anyActive_)
            Run(current_, state_, stereo, stereo, frames);
        return;
    }
    // Old and new sets both run over this block from the same history, then blend.
    constexpr int kChunk = 512;
    float oldOut[kChunk * 2];
    float newOut[kChunk * 2];
    // The new set starts from the current history so retuned bands continue smoothly; bands
    // switched on in this block start from zero.
    std::array<State, kMaxEffects> newState = state_;
    for (int b = 0; b < kMaxEffects; ++b)
        if (wanted.active[b] && !current_.active[b])
            newState[b] = State{};
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        float* io = stereo + done * 2;
        Run(current_, state_, io, oldOut, n);
        Run(wanted, newState, io, newOut, n);
        for (int i = 0; i < n; ++i) {
            // t rises across the whole block, not per chunk, and reaches 1 on the last frame: with
            // 1024 frames, frame 0 gets about 0.001, frame 511 gets 0.5 and frame 1023 gets 1.
            const float t = float(done + i + 1) / float(frames);
            io[i * 2] = oldOut[i * 2] + (newOut[i * 2] - oldOut[i * 2]) * t;
            io[i * 2 + 1] = oldOut[i * 2 + 1] + (newOut[i * 2 + 1] - oldOut[i * 2 + 1]) * t;
        }
        done += n;
    }
    current_ = wanted;
    state_ = newState;
    anyActive_ = wantAny;
}

} // namespace sorabi::audio
