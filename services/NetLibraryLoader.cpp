#include "audio/engine/ModuleLoader.h"
#include "services/NetLibrary.h"

#include <QLoggingCategory>
#include <mutex>

namespace {
Q_LOGGING_CATEGORY(lcNet, "sorabi.net")
}

const TNetLibrary* Net() {
    static std::once_flag loaded;
    static const TNetLibrary* library = nullptr;
    std::call_once(loaded, [] {
        QByteArray errors;
        const auto entry =
            reinterpret_cast<const TNetLibrary* (*)()>(sorabi::audio::LoadModuleEntry(
                "libsorabi_net.so", SORABI_NET_ENTRY, SORABI_NET_BUILD_PATH, &errors));
        if (entry)
            library = entry();
        else
            qCWarning(lcNet).noquote() << "The network library libsorabi_net.so could not be "
                                          "loaded; nothing will be fetched from the internet."
                                       << errors;
    });
    return library;
}
