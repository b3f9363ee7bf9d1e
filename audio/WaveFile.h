#pragma once

#include "audio/engine/AudioEngine.h"

#include <QString>
#include <atomic>
#include <functional>

namespace sorabi::audio {

// Decodes `source` through the engine's plain-file opener and writes a PCM WAV file: the
// 44-byte header first with both sizes 0, the samples as the decoder delivers them, then the
// sizes. A source that cannot be opened still gives the 44-byte file (and true); false, with
// a message in *error, only when the target cannot be created or written. `progress` gets
// 0..100 on the calling thread. Once *cancel is set the conversion stops, removes the
// half-written target and returns false. Runs on any thread (a worker for the windows).
bool WriteWaveFile(AudioEngine& engine, const QString& source, const QString& target,
                   const std::function<void(int)>& progress, QString* error = nullptr,
                   bool* sourceOpened = nullptr, const std::atomic<bool>* cancel = nullptr);

} // namespace sorabi::audio
