/*
 * Loads the network module on the first Net() call and keeps its table in a function static, so
 * every later call returns the same pointer, or null after a failed load.
 */
#include "audio/engine/ModuleLoader.h"
#include "services/NetLibrary.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNet, "sorabi.net")
}

const TNetLibrary* Net() {
    static const TNetLibrary* const library = [] {
        const auto entry =
            reinterpret_cast<const TNetLibrary* (*)()>(sorabi::audio::LoadModuleEntryOrWarn(
                "libsorabi_net.so", SORABI_NET_ENTRY, SORABI_NET_BUILD_PATH, lcNet(), "network",
                "nothing will be fetched from the internet."));
        return entry ? entry() : nullptr;
    }();
    return library;
}
