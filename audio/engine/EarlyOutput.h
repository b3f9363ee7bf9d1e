#pragma once

#include "audio/engine/AudioOutput.h"

#include <optional>

namespace sorabi::audio {

// Reaching a sound server takes longer than anything else the start does, so the start asks
// for the output first thing, before the engine exists, and the engine takes it over.

// Starts opening the output of `config` on a thread of its own; once per process.
void StartEarlyOutput(const OutputConfig& config);

// The early output with `render` routed to it, after waiting for the opening: null when it
// could not be opened. Nullopt when none was started for this configuration, or it was taken.
// Until it is taken the output plays silence.
std::optional<std::unique_ptr<AudioOutput>> TakeEarlyOutput(const OutputConfig& config,
                                                            RenderFn render);

} // namespace sorabi::audio
