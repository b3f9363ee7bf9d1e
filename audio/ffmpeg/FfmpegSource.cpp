// Opening and decoding through FFmpeg. Every opener whitelists its container formats and
// protocols so a path can never reach a demuxer or protocol the player did not ask for; an
// address is opened with a deadline, and reads afterwards give up on a stalled server.
#include "audio/ffmpeg/FfmpegSource.h"

#include "audio/cd/CdTrackReader.h"
#include "audio/engine/PlaylistAnswer.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace sorabi::audio {
namespace {

// Steady-clock milliseconds, so deadlineMs_ does not move when the wall clock changes.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The format_whitelist for each opener. Cd gives null, so OpenFile refuses it; OpenCd chooses the
// raw demuxer itself. Any is the union of the file lists.
const char* FormatsOf(Opener opener) {
    switch (opener) {
    case Opener::Core:
        return "mp3,ogg,wav,aiff";
    case Opener::Flac:
        return "flac";
    case Opener::Wma:
        return "asf";
    case Opener::Ape:
        return "ape";
    case Opener::Music:
        return "libopenmpt";
    case Opener::Cd:
        return nullptr;
    case Opener::Any:
        return "mp3,ogg,wav,aiff,flac,asf,ape,libopenmpt";
    }
    return nullptr;
}

constexpr const char* kStreamFormats = "mp3,ogg,aac,wav,flac,asf";
constexpr const char* kNetProtocols = "http,https,tcp,tls,mmsh,mmst,httpproxy";
// rw_timeout is in microseconds: ten seconds without data fail a read.
constexpr int kReadStallUs = 10'000'000;
constexpr int kMaxPlaylistBytes = 64 * 1024;

} // namespace

struct MemoryIo {
    static int Read(void* opaque, uint8_t* buf, int size) {
        auto* s = static_cast<FfmpegSource*>(opaque);
        // Example: with 100 bytes at position 96, a request of 32768 copies 4 bytes; the next call
        // reports end of file.
        const int64_t left = s->memory_.size() - s->memoryPos_;
        if (left <= 0)
            return AVERROR_EOF;
        const int n = int(std::min<int64_t>(left, size));
        std::memcpy(buf, s->memory_.constData() + s->memoryPos_, size_t(n));
        s->memoryPos_ += n;
        return n;
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* s = static_cast<FfmpegSource*>(opaque);
        const int64_t size = s->memory_.size();
        int64_t to = 0;
        // AVSEEK_FORCE is only a hint; AVSEEK_SIZE asks for the length without moving.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            to = offset;
            break;
        case SEEK_CUR:
            to = s->memoryPos_ + offset;
            break;
        case SEEK_END:
            to = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (to < 0 || to > size)
            return AVERROR(EINVAL);
        s->memoryPos_ = to;
        return to;
    }
};

// Checks that this FFmpeg build has the demuxer and main decoder an opener needs; Any answers true
// without checking.
bool FfmpegOpenerAvailable(Opener opener) {
    switch (opener) {
    case Opener::Cd:
        return av_find_input_format("s16le") && avcodec_find_decoder(AV_CODEC_ID_PCM_S16LE);
    case Opener::Core:
        return av_find_input_format("mp3") && avcodec_find_decoder(AV_CODEC_ID_MP3);
    case Opener::Flac:
        return av_find_input_format("flac") && avcodec_find_decoder(AV_CODEC_ID_FLAC);
    case Opener::Wma:
        return av_find_input_format("asf") && avcodec_find_decoder(AV_CODEC_ID_WMAV2);
    case Opener::Ape:
        return av_find_input_format("ape") && avcodec_find_decoder(AV_CODEC_ID_APE);
    case Opener::Music:
        return av_find_input_format("libopenmpt") != nullptr;
    case Opener::Any:
        return true;
    }
    return false;
}

FfmpegSource::FfmpegSource() = default;

FfmpegSource::~FfmpegSource() {
    Close();
}

// FFmpeg polls this during blocking calls, which abort on non-zero: when the caller's cancel flag
// is set, or when deadlineMs_ is not 0 and has passed. The deadline is set only while OpenUrl
// runs.
int FfmpegSource::Interrupted(void* self) {
    auto* s = static_cast<FfmpegSource*>(self);
    if (s->cancel_ && s->cancel_->load(std::memory_order_relaxed))
        return 1;
    return s->deadlineMs_ != 0 && NowMs() > s->deadlineMs_;
}

// Frees the decoder, then the demuxer, then the I/O context, so nothing reads from a freed input.
// A context of our own (memory or CD) has its buffer freed by hand; one from avio_open2 is closed
// by avio_closep. A half-opened source closes the same way.
void FfmpegSource::Close() {
    avcodec_free_context(&dec_);
    if (fmt_)
        avformat_close_input(&fmt_);
    if (io_) {
        if (memoryIo_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        } else {
            avio_closep(&io_);
        }
    }
    av_packet_free(&pkt_);
    av_frame_free(&frame_);
    stream_ = -1;
}

// Only the file protocol is allowed; the file: prefix keeps a path with a colon from naming
// another protocol.
bool FfmpegSource::OpenFile(const QString& path, Opener opener) {
    const char* formats = FormatsOf(opener);
    if (!formats || path.isEmpty())
        return false;
    fmt_ = avformat_alloc_context();
    if (!fmt_)
        return false;
    fmt_->interrupt_callback = {&FfmpegSource::Interrupted, this};
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    av_dict_set(&opts, "format_whitelist", formats, 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int ret = avformat_open_input(&fmt_, url.constData(), nullptr, &opts);
    av_dict_free(&opts);
    if (ret < 0)
        return false; // fmt_ already freed
    return OpenStream();
}

// memoryIo_ is set before the context exists, so Close frees the buffer by hand even when a later
// step fails; any format that Opener::Any lists may be probed.
bool FfmpegSource::OpenMemory(const QByteArray& data) {
    memory_ = data;
    memoryIo_ = true;
    memoryPos_ = 0;
    auto* buffer = static_cast<unsigned char*>(av_malloc(32768));
    if (!buffer)
        return false;
    io_ = avio_alloc_context(buffer, 32768, 0, this, &MemoryIo::Read, nullptr, &MemoryIo::Seek);
    if (!io_) {
        av_free(buffer);
        return false;
    }
    return OpenWithIo(io_, FormatsOf(Opener::Any));
}

bool FfmpegSource::OpenUrl(const QString& address, int timeoutMs) {
    const QString text = address.trimmed();
    const QUrl parsed(text, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    QByteArray url = parsed.isValid() ? parsed.toEncoded() : text.toUtf8();
    QList<QByteArray> tries;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mmsh") || scheme == QLatin1String("mmst")) {
        tries << url;
    } else if (scheme == QLatin1String("mms")) {
        const QByteArray rest = url.mid(3);
        tries << ("mmsh" + rest) << ("mmst" + rest);
    } else {
        return false;
    }
    deadlineMs_ = NowMs() + timeoutMs;
    // Set first so OpenWithIo probes briefly with network protocols allowed, and so Seek and the
    // length code treat the source as a stream.
    network_ = true;
    bool ok = false;
    for (const QByteArray& u : tries) {
        if ((ok = OpenUrlOnce(u, 0)))
            break;
        if (Interrupted(this))
            break;
    }
    // The deadline bounds only opening; later reads rely on rw_timeout and the cancel flag.
    deadlineMs_ = 0;
    return ok;
}

// When the server answers with a playlist, up to 64 KiB of it are read, the connection is closed,
// and the first entry is opened in turn. A playlist met at depth 3 is refused, so at most three
// are followed.
bool FfmpegSource::OpenUrlOnce(const QByteArray& address, int depth) {
    const QByteArray url =
        address.toLower().startsWith("mms://") ? "mmsh" + address.mid(3) : address;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", kNetProtocols, 0);
    av_dict_set(&opts, "icy", "1", 0);
    av_dict_set_int(&opts, "rw_timeout", kReadStallUs, 0);
    av_dict_set(&opts, "user_agent", "Sorabi", 0);
    AVIOInterruptCB cb{&FfmpegSource::Interrupted, this};
    AVIOContext* io = nullptr;
    const int ret = avio_open2(&io, url.constData(), AVIO_FLAG_READ, &cb, &opts);
    av_dict_free(&opts);
    if (ret < 0 || !io)
        return false;

    uint8_t* mime = nullptr;
    // The MIME type comes from the protocol context's children, so a playlist is recognised before
    // any demuxer reads the connection.
    av_opt_get(io, "mime_type", AV_OPT_SEARCH_CHILDREN, &mime);
    const QByteArray mimeType = mime ? QByteArray(reinterpret_cast<char*>(mime)) : QByteArray();
    av_free(mime);
    const QString path = QUrl::fromEncoded(url).path();
    if (IsPlaylistAnswer(mimeType, path)) {
        QByteArray text;
        text.resize(kMaxPlaylistBytes);
        int got = 0;
        while (got < kMaxPlaylistBytes) {
            const int n = avio_read(io, reinterpret_cast<unsigned char*>(text.data()) + got,
                                    kMaxPlaylistBytes - got);
            if (n <= 0)
                break;
            got += n;
        }
        avio_closep(&io);
        text.truncate(got);
        if (depth >= 3)
            return false;
        const QByteArray next = FirstPlaylistEntry(text, url);
        return !next.isEmpty() && OpenUrlOnce(next, depth + 1);
    }
    if (!OpenWithIo(io, kStreamFormats)) {
        Close(); // frees the demuxer before the connection it reads from
        return false;
    }
    CaptureIcy(true);
    return true;
}

// AVFMT_FLAG_CUSTOM_IO keeps avformat_close_input from closing io, which Close frees through io_.
// The empty name opens no protocol, so local sources get an empty protocol whitelist.
bool FfmpegSource::OpenWithIo(AVIOContext* io, const char* formats) {
    fmt_ = avformat_alloc_context();
    if (!fmt_)
        return false;
    io_ = io;
    fmt_->pb = io;
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    fmt_->interrupt_callback = {&FfmpegSource::Interrupted, this};
    if (network_) {
        // A radio sends at its bit rate: probe little, so opening takes a moment, not seconds.
        fmt_->probesize = 32 * 1024;
        fmt_->max_analyze_duration = AV_TIME_BASE / 2;
    }
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "format_whitelist", formats, 0);
    av_dict_set(&opts, "protocol_whitelist", network_ ? kNetProtocols : "", 0);
    const int ret = avformat_open_input(&fmt_, "", nullptr, &opts);
    av_dict_free(&opts);
    if (ret < 0)
        return false;
    return OpenStream();
}

// Probing is skipped only for a network or CD source whose every audio stream states a rate and a
// channel count; any stream lacking either forces avformat_find_stream_info.
bool FfmpegSource::OpenStream() {
    // Streams whose header already says rate and channels need no further probing (and a
    // CD track must not be read from the opening thread).
    bool known = network_ || cd_;
    for (unsigned i = 0; known && i < fmt_->nb_streams; ++i) {
        const AVCodecParameters* p = fmt_->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_AUDIO)
            known = p->sample_rate > 0 && p->ch_layout.nb_channels > 0;
    }
    if (!known && avformat_find_stream_info(fmt_, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec)
        return false;
    AVStream* st = fmt_->streams[stream_];
    for (unsigned i = 0; i < fmt_->nb_streams; ++i)
        if (int(i) != stream_)
            fmt_->streams[i]->discard = AVDISCARD_ALL;
    dec_ = avcodec_alloc_context3(codec);
    if (!dec_ || avcodec_parameters_to_context(dec_, st->codecpar) < 0)
        return false;
    dec_->pkt_timebase = st->time_base;
    dec_->thread_count = 1;
    if (avcodec_open2(dec_, codec, nullptr) < 0)
        return false;
    const int rate = dec_->sample_rate;
    const int channels = dec_->ch_layout.nb_channels;
    // Rates outside 1000 to 768000 Hz and channel counts outside 1 to 32 are refused.
    if (rate < 1000 || rate > 768000 || channels < 1 || channels > 32)
        return false;
    format_.rate = rate;
    format_.channels = channels;
    format_.eightBit =
        dec_->sample_fmt == AV_SAMPLE_FMT_U8 || dec_->sample_fmt == AV_SAMPLE_FMT_U8P;
    // Subtracted in Next and added in Seek, so frame 0 is the stream's first sample.
    startPts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    // Network streams keep no length. Otherwise the stream duration is rescaled to frames, or else
    // the container's microseconds are: 10'000'000 at 48000 Hz gives 480000 frames.
    if (!network_) {
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            format_.lengthFrames = av_rescale_q(st->duration, st->time_base, AVRational{1, rate});
        else if (fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0)
            format_.lengthFrames =
                av_rescale_q(fmt_->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, rate});
    }
    pkt_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    return pkt_ && frame_;
}

// Returns frame_ (overwritten by the next call) with the count of leading samples to drop, or an
// empty result at the end. Packets are fed only when the decoder answers EAGAIN; a failed read
// sends the null packet, and the next answer that is not a frame ends the source.
DecodedFrame FfmpegSource::Next() {
    if (!dec_ || ended_)
        return {};
    int failures = 0;
    // Counts errors in a row; an accepted packet resets the count, and 64 in a row end the source.
    while (failures < 64) {
        int ret = avcodec_receive_frame(dec_, frame_);
        if (ret == 0) {
            if (frame_->nb_samples <= 0)
                continue;
            if (skipUntil_ < 0)
                return {frame_, 0};
            const int64_t ts = frame_->best_effort_timestamp;
            // Without a timestamp the seek target cannot be placed in the frame, so nothing is
            // skipped.
            if (ts == AV_NOPTS_VALUE) {
                skipUntil_ = -1;
                return {frame_, 0};
            }
            const AVRational tb = fmt_->streams[stream_]->time_base;
            // Example: at 44100 Hz, time base 1/1000 and start 0, a frame stamped 2000 begins at
            // sample 88200. With skipUntil_ 88300 and 1152 samples, 100 are skipped. A frame
            // ending at or before the target is dropped whole.
            const int64_t at = av_rescale_q(ts - startPts_, tb, AVRational{1, format_.rate});
            if (at + frame_->nb_samples <= skipUntil_)
                continue;
            const int skip = int(std::max<int64_t>(0, skipUntil_ - at));
            skipUntil_ = -1;
            return {frame_, skip};
        }
        if (ret == AVERROR_EOF || draining_) {
            ended_ = true;
            return {};
        }
        if (ret != AVERROR(EAGAIN)) {
            ++failures;
            continue;
        }
        ret = av_read_frame(fmt_, pkt_);
        if (ret < 0) {
            // End of input, a read error or a stalled server: drain what is decoded.
            draining_ = true;
            avcodec_send_packet(dec_, nullptr);
            continue;
        }
        // ICY metadata is polled on every 16th packet read.
        if ((++lastIcyCheck_ & 15u) == 0)
            CaptureIcy(false);
        if (pkt_->stream_index == stream_) {
            if (avcodec_send_packet(dec_, pkt_) < 0)
                ++failures;
            else
                failures = 0;
        }
        av_packet_unref(pkt_);
    }
    ended_ = true;
    return {};
}

// Tries a keyframe at or before the timestamp, then any position. After the flush, skipUntil_ lets
// Next drop samples up to the exact frame. Example: frame 88200 at 44100 Hz, time base 1/1000, is
// startPts_ + 2000.
bool FfmpegSource::Seek(int64_t frame) {
    if (!fmt_ || !dec_ || network_ || frame < 0)
        return false;
    const AVStream* st = fmt_->streams[stream_];
    const int64_t ts = startPts_ + av_rescale_q(frame, AVRational{1, format_.rate}, st->time_base);
    if (av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_ANY) < 0)
        return false;
    avcodec_flush_buffers(dec_);
    ended_ = false;
    draining_ = false;
    skipUntil_ = frame;
    return true;
}

// Runs on the opening or the decoding thread; the lock lets IcyHeaders and IcyMeta read the fields
// from another thread.
void FfmpegSource::CaptureIcy(bool headers) {
    if (!network_ || !io_)
        return;
    const char* name = headers ? "icy_metadata_headers" : "icy_metadata_packet";
    uint8_t* value = nullptr;
    if (av_opt_get(io_, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value)
        return;
    const QByteArray text(reinterpret_cast<char*>(value));
    av_free(value);
    std::lock_guard lock(icyLock_);
    (headers ? icyHeaders_ : icyMeta_) = text;
}

QByteArray FfmpegSource::IcyHeaders() const {
    std::lock_guard lock(icyLock_);
    return icyHeaders_;
}

QByteArray FfmpegSource::IcyMeta() const {
    std::lock_guard lock(icyLock_);
    return icyMeta_;
}

} // namespace sorabi::audio
