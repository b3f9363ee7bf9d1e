// The device outputs, from their library, loaded by the first output opened (on the engine's
// opening thread).
#include "audio/engine/DeviceOutputs.h"
#include "audio/engine/ModuleLoader.h"

#include <QLoggingCategory>
#include <mutex>

namespace sorabi::audio {
namespace {

Q_LOGGING_CATEGORY(lcOutput, "sorabi.output")

constexpr const char* kLibraryName = "libsorabi_devices.so";
using Entry = AudioOutput* (*)(const char*);

Entry LoadEntry() {
    static std::once_flag loaded;
    static Entry entry = nullptr;
    std::call_once(loaded, [] {
        QByteArray errors;
        entry = reinterpret_cast<Entry>(LoadModuleEntry(kLibraryName, SORABI_DEVICE_OUTPUT_ENTRY,
                                                        SORABI_DEVICES_BUILD_PATH, &errors));
        if (!entry)
            qCWarning(lcOutput).noquote() << "The sound output library" << kLibraryName
                                          << "could not be loaded; nothing will sound." << errors;
    });
    return entry;
}

std::unique_ptr<AudioOutput> FromLibrary(const char* kind) {
    const Entry entry = LoadEntry();
    return std::unique_ptr<AudioOutput>(entry ? entry(kind) : nullptr);
}

} // namespace

std::unique_ptr<AudioOutput> MakePulseOutput() {
    return FromLibrary("pulse");
}

std::unique_ptr<AudioOutput> MakeAlsaOutput() {
    return FromLibrary("alsa");
}

} // namespace sorabi::audio
