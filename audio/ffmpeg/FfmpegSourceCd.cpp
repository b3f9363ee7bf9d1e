// An audio-CD track through FFmpeg's raw PCM demuxer: the track reader stands in for the
// file, so seeking, the decoder thread and every effect work as for any other source.
#include "audio/cd/CdTrackReader.h"
#include "audio/ffmpeg/FfmpegSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sorabi::audio {

// AVIO callbacks that read the track through cd_ in place of a file: a read of 0 bytes is end of
// track, and a negative one is an I/O error.
struct CdIo {
    static int Read(void* opaque, uint8_t* buf, int size) {
        auto* s = static_cast<FfmpegSource*>(opaque);
        const int n = s->cd_->Read(buf, size);
        if (n == 0)
            return AVERROR_EOF;
        return n < 0 ? AVERROR(EIO) : n;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        CdTrackReader& cd = *static_cast<FfmpegSource*>(opaque)->cd_;
        int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return cd.SizeBytes();
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = cd.Position() + offset;
            break;
        case SEEK_END:
            to = cd.SizeBytes() + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        // A target that SeekTo refuses fails with EINVAL.
        return cd.SeekTo(to) ? to : AVERROR(EINVAL);
    }
};

// Puts the raw 16-bit demuxer, in the host's byte order, at 44100 Hz stereo over the track reader.
// memoryIo_ is set before the context exists, so Close frees its buffer by hand on any later
// failure.
bool FfmpegSource::OpenCd(const QString& cdaPath) {
    const AVInputFormat* raw = av_find_input_format(AV_NE("s16be", "s16le"));
    if (!raw)
        return false;
    cd_ = CdTrackReader::Open(cdaPath);
    if (!cd_)
        return false;
    // Paranoia hands over whole sectors: read in sector-sized steps.
    constexpr int kBuffer = CdTrackReader::kSectorBytes * 4;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (!buffer)
        return false;
    memoryIo_ = true;
    io_ = avio_alloc_context(buffer, kBuffer, 0, this, &CdIo::Read, nullptr, &CdIo::Seek);
    if (!io_) {
        av_free(buffer);
        return false;
    }
    fmt_ = avformat_alloc_context();
    if (!fmt_)
        return false;
    fmt_->pb = io_;
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    fmt_->interrupt_callback = {&FfmpegSource::Interrupted, this};
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "sample_rate", "44100", 0);
    av_dict_set(&opts, "ch_layout", "stereo", 0);
    const int ret = avformat_open_input(&fmt_, "", raw, &opts);
    av_dict_free(&opts);
    if (ret < 0 || !OpenStream())
        return false;
    // Four bytes per stereo frame of 16-bit samples: 176400 bytes give 44100 frames, one second.
    // This replaces the length that OpenStream set.
    format_.lengthFrames = cd_->SizeBytes() / 4;
    return true;
}

} // namespace sorabi::audio
