#pragma once

#include "audio/engine/AudioEngine.h"

#include <QString>
#include <functional>

namespace sorabi::audio {

// Decodes `source` through the engine's plain-file opener and writes a PCM WAV file: the
// 44-byte header first with both sizes 0, the samples as the decoder delivers them, then the
// sizes. A source that cannot be opened still gives the 44-byte file (and true); false, with
// a message in *error, only when the target cannot be created or written. `progress` gets
// 0..100; pending UI events are processed along the way when called on the UI thread.
bool WriteWaveFile(AudioEngine& engine, const QString& source, const QString& target,
                   const std::function<void(int)>& progress, QString* error = nullptr,
                   bool* sourceOpened = nullptr);

} // namespace sorabi::audio
