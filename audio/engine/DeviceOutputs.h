#pragma once

#include "audio/engine/AudioOutput.h"

// The outputs that talk to a sound server or a device. They live in a library of their own,
// loaded by the thread that opens the output, so the start does not wait for the sound
// libraries and what they bring in.
namespace sorabi::audio {

std::unique_ptr<AudioOutput> NewPulseOutput();
std::unique_ptr<AudioOutput> NewAlsaOutput();

} // namespace sorabi::audio

// The one symbol the library exports: a new output of `kind` ("pulse", "alsa"), or null.
#define SORABI_DEVICE_OUTPUT_ENTRY "sorabi_device_output"
