#include "audio/engine/ModuleLoader.h"
#include "audio/tags/TagLibrary.h"

#include <QLoggingCategory>
#include <mutex>

namespace sorabi::audio {

namespace {
Q_LOGGING_CATEGORY(lcTags, "sorabi.tags")
}

const TagLibrary* Tags() {
    static std::once_flag loaded;
    static const TagLibrary* library = nullptr;
    std::call_once(loaded, [] {
        QByteArray errors;
        const auto entry = reinterpret_cast<const TagLibrary* (*)()>(LoadModuleEntry(
            "libsorabi_tags.so", SORABI_TAGS_ENTRY, SORABI_TAGS_BUILD_PATH, &errors));
        if (entry)
            library = entry();
        else
            qCWarning(lcTags).noquote()
                << "The tag library libsorabi_tags.so could not be loaded; no tags will be read."
                << errors;
    });
    return library;
}

} // namespace sorabi::audio
