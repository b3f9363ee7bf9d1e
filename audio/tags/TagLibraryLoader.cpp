/*
 * Loads the tag module on the first call to Tags() and keeps the library its entry function
 * returns. Every later call hands back that same pointer, or null when no entry was found.
 */
#include "audio/engine/ModuleLoader.h"
#include "audio/tags/TagLibrary.h"

#include <QLoggingCategory>

namespace sorabi::audio {

namespace {
Q_LOGGING_CATEGORY(lcTags, "sorabi.tags")
}

const TagLibrary* Tags() {
    static const TagLibrary* const library = [] {
        const auto entry = reinterpret_cast<const TagLibrary* (*)()>(
            LoadModuleEntryOrWarn("libsorabi_tags.so", SORABI_TAGS_ENTRY, SORABI_TAGS_BUILD_PATH,
                                  lcTags(), "tag", "no tags will be read."));
        // The static is initialized once even if several threads call Tags() at the same time, so
        // the module is never loaded twice.
        return entry ? entry() : nullptr;
    }();
    return library;
}

} // namespace sorabi::audio
