/*
 * Exported entry point that turns a kind name, "pulse" or "alsa", into a new output owned by the
 * caller; any other name gives null.
 */
#include "audio/engine/DeviceOutputs.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) sorabi::audio::AudioOutput*
sorabi_device_output(const char* kind) {
    using namespace sorabi::audio;
    if (std::strcmp(kind, "pulse") == 0)
        return NewPulseOutput().release();
    if (std::strcmp(kind, "alsa") == 0)
        return NewAlsaOutput().release();
    return nullptr;
}
