#pragma once

#include "audio/engine/AudioOutput.h"

// The outputs that talk to a sound server or a device. Each lives in a library of its own,
// loaded by the thread that opens the output, so the start does not wait for the sound
// libraries and what they bring in, and the PulseAudio output does not bring in ALSA's.
namespace sorabi::audio {

std::unique_ptr<AudioOutput> NewPulseOutput();
std::unique_ptr<AudioOutput> NewAlsaOutput();

} // namespace sorabi::audio

// The one symbol each library exports: a new output, owned by the caller.
#define SORABI_PULSE_OUTPUT_ENTRY "sorabi_pulse_output"
#define SORABI_ALSA_OUTPUT_ENTRY "sorabi_alsa_output"
