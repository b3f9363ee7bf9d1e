#include "audio/ffmpeg/FfmpegLog.h"

#include <QByteArray>
#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace sorabi::audio {

Q_LOGGING_CATEGORY(lcFfmpeg, "sorabi.ffmpeg", QtWarningMsg)

namespace {

// Decoders use even "fatal" for damaged input (a cover that is no JPEG): only a panic is
// about the program itself.
bool Wanted(int level) {
    if (level <= AV_LOG_PANIC)
        return lcFfmpeg().isWarningEnabled();
    return level <= AV_LOG_INFO && lcFfmpeg().isDebugEnabled();
}

// FFmpeg may hand one line over in pieces; each thread collects its own until the newline.
void Callback(void* avcl, int level, const char* fmt, va_list args) {
    if (!Wanted(level))
        return;
    thread_local QByteArray pending;
    thread_local int prefix = 1;
    char piece[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = av_log_format_line2(avcl, level, fmt, copy, piece, int(sizeof piece), &prefix);
    va_end(copy);
    if (n < 0)
        return;
    pending += QByteArray(piece, qMin(n, int(sizeof piece) - 1));
    if (!pending.endsWith('\n') && pending.size() < 4096)
        return;
    const QByteArray line = pending.trimmed();
    pending.clear();
    if (line.isEmpty())
        return;
    if (level <= AV_LOG_PANIC)
        qCWarning(lcFfmpeg, "%s", line.constData());
    else
        qCDebug(lcFfmpeg, "%s", line.constData());
}

} // namespace

void RouteFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_INFO);
        av_log_set_callback(&Callback);
    });
}

} // namespace sorabi::audio
