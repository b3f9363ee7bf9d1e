#pragma once

#include <QString>

namespace sorabi::audio {

// `sorabi --convert IN OUT`: the player's WAV conversion without a window. Progress goes to
// standard error; the result is the process exit status (0 done, 1 source unreadable,
// 2 target not writable).
int RunConvertCommand(const QString& in, const QString& out);

} // namespace sorabi::audio
