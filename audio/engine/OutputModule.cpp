// The device outputs, each from its library, loaded by the first output of its kind opened
// (on the engine's opening thread).
#include "audio/engine/DeviceOutputs.h"
#include "audio/engine/ModuleLoader.h"

#include <QLoggingCategory>
#include <mutex>

namespace sorabi::audio {
namespace {

Q_LOGGING_CATEGORY(lcOutput, "sorabi.output")

using Entry = AudioOutput* (*)();

struct Module {
    const char* library;
    const char* entry;
    const char* buildPath;
    std::once_flag loaded;
    Entry found = nullptr;
};

Module pulseModule{"libsorabi_pulse.so", SORABI_PULSE_OUTPUT_ENTRY, SORABI_PULSE_BUILD_PATH};
Module alsaModule{"libsorabi_alsa.so", SORABI_ALSA_OUTPUT_ENTRY, SORABI_ALSA_BUILD_PATH};

std::unique_ptr<AudioOutput> FromLibrary(Module& module) {
    std::call_once(module.loaded, [&module] {
        module.found = reinterpret_cast<Entry>(
            LoadModuleEntryOrWarn(module.library, module.entry, module.buildPath, lcOutput(),
                                  "sound output", "nothing will sound."));
    });
    return std::unique_ptr<AudioOutput>(module.found ? module.found() : nullptr);
}

} // namespace

std::unique_ptr<AudioOutput> MakePulseOutput() {
    return FromLibrary(pulseModule);
}

std::unique_ptr<AudioOutput> MakeAlsaOutput() {
    return FromLibrary(alsaModule);
}

} // namespace sorabi::audio
