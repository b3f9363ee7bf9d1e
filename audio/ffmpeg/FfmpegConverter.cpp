/*
 * Wraps libswresample to turn decoded frames into interleaved samples of the format, channel count
 * and rate given at construction. Convert calls Setup, which rebuilds the resampler only when a
 * frame's rate, sample format or layout differs from the last, then Drain appends the output to
 * the caller's vector. Flush drains what the resampler still holds; Reset drops it so the next
 * frame builds a new one.
 */
#include "audio/ffmpeg/FfmpegConverter.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace sorabi::audio {
namespace {

AVSampleFormat FormatOf(SampleKind kind) {
    switch (kind) {
    case SampleKind::Float:
        return AV_SAMPLE_FMT_FLT;
    case SampleKind::S16:
        return AV_SAMPLE_FMT_S16;
    case SampleKind::U8:
        return AV_SAMPLE_FMT_U8;
    }
    return AV_SAMPLE_FMT_FLT;
}

} // namespace

// Output bytes per frame: S16 stereo gives 2 × 2 = 4.
FfmpegConverter::FfmpegConverter(SampleKind kind, int channels, int rate)
    : kind_(kind), channels_(channels), rate_(rate),
      bytesPerFrame_(channels * av_get_bytes_per_sample(FormatOf(kind))) {}

FfmpegConverter::~FfmpegConverter() {
    swr_free(&swr_);
}

void FfmpegConverter::Reset() {
    swr_free(&swr_);
    inRate_ = 0;
}

bool FfmpegConverter::Setup(const AVFrame* frame) {
    AVChannelLayout in{};
    // Frames with an unspecified layout or no channel count get the default layout for their
    // count, or mono.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(
            &in, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 1);
    else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
        return false;
    // Native layouts are compared by channel mask, others only by channel count.
    const uint64_t key = in.order == AV_CHANNEL_ORDER_NATIVE ? in.u.mask : uint64_t(in.nb_channels);
    if (swr_ && frame->sample_rate == inRate_ && frame->format == inFormat_ &&
        key == inLayoutKey_ && in.nb_channels == inChannels_) {
        av_channel_layout_uninit(&in);
        return true;
    }
    swr_free(&swr_);
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels_);
    int ret = swr_alloc_set_opts2(&swr_, &out, FormatOf(kind_), rate_, &in,
                                  AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    // A mono source plays at full level on both sides, as on a mono speaker.
    if (ret >= 0 && in.nb_channels == 1 && channels_ == 2)
        av_opt_set_double(swr_, "center_mix_level", 1.0, 0);
    if (ret >= 0)
        ret = swr_init(swr_);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (ret < 0) {
        swr_free(&swr_);
        return false;
    }
    inRate_ = frame->sample_rate;
    inFormat_ = frame->format;
    inLayoutKey_ = key;
    inChannels_ = frame->ch_layout.nb_channels;
    return true;
}

void FfmpegConverter::Drain(std::vector<uint8_t>* out, const uint8_t** in, int inSamples) {
    // The estimate covers these inputs plus what the resampler buffers; 32 frames of margin are
    // added.
    const int room = swr_get_out_samples(swr_, inSamples);
    if (room <= 0 && !in)
        return;
    const size_t at = out->size();
    out->resize(at + size_t(std::max(room, 0) + 32) * size_t(bytesPerFrame_));
    uint8_t* dst = out->data() + at;
    const int got = swr_convert(swr_, &dst, room + 32, in, inSamples);
    // Shrinks to what was produced; a negative count leaves *out as it was.
    out->resize(at + size_t(std::max(got, 0)) * size_t(bytesPerFrame_));
}

bool FfmpegConverter::Convert(const AVFrame* frame, int skip, std::vector<uint8_t>* out) {
    // Frames whose samples would all be skipped are refused.
    if (!frame || frame->sample_rate <= 0 || frame->nb_samples <= skip || !Setup(frame))
        return false;
    const int bps = av_get_bytes_per_sample(AVSampleFormat(frame->format));
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
    const int channels = frame->ch_layout.nb_channels;
    const uint8_t* planes[64] = {};
    if (channels < 1 || channels > 64)
        return false;
    const int nPlanes = planar ? channels : 1;
    // Planar data advances each channel's plane by skip samples, packed data one plane by skip
    // frames: skipping 10 frames of packed S16 stereo moves 40 bytes.
    for (int p = 0; p < nPlanes; ++p)
        planes[p] = frame->extended_data[p] +
                    size_t(skip) * size_t(bps) * (planar ? 1u : unsigned(channels));
    Drain(out, planes, frame->nb_samples - skip);
    return true;
}

void FfmpegConverter::Flush(std::vector<uint8_t>* out) {
    if (swr_)
        Drain(out, nullptr, 0);
}

} // namespace sorabi::audio
