#pragma once

#include <QLoggingCategory>

namespace sorabi::audio {

// FFmpeg's own log lines, under the category "sorabi.ffmpeg". Its fatal messages, errors and
// warnings are about input we refuse or work around (a damaged cover, a bad frame), so they
// are debug messages, off unless asked for (QT_LOGGING_RULES="sorabi.ffmpeg.debug=true");
// only a panic is a warning. Its verbose and debug levels are dropped.
Q_DECLARE_LOGGING_CATEGORY(lcFfmpeg)

// Installs the route (once per process; later calls do nothing). Safe from any thread.
void RouteFfmpegLog();

} // namespace sorabi::audio
