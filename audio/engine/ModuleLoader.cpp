/*
 * Finds an exported function of a plug-in library with dlopen and dlsym, and collects the dynamic
 * loader's error text for each candidate that fails. The program's own symbols are searched first,
 * then the library beside the executable, then the build path. The first candidate that loads and
 * exports the symbol wins.
 */
#include "audio/engine/ModuleLoader.h"

#include <QLoggingCategory>
#include <dlfcn.h>
#include <filesystem>

namespace sorabi::audio {
namespace {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // Resolves the running executable through /proc. If that fails, read_symlink yields an empty
    // path, and the first candidate becomes the bare file name, relative to the working directory.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

} // namespace

void* LoadModuleEntry(const char* fileName, const char* entry, const char* buildPath,
                      QByteArray* errors) {
    if (void* linked = dlsym(RTLD_DEFAULT, entry))
        return linked;
    for (const std::filesystem::path& candidate :
         {ProgramFolder() / fileName, std::filesystem::path(buildPath)}) {
        if (candidate.empty() || !std::filesystem::exists(candidate))
            continue;
        // Local: the library's own dependencies stay out of the program's symbol scope.
        if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* found = dlsym(library, entry))
                return found;
        }
        *errors += dlerror();
        *errors += '\n';
    }
    return nullptr;
}

void* LoadModuleEntryOrWarn(const char* fileName, const char* entry, const char* buildPath,
                            const QLoggingCategory& category, const char* kind,
                            const char* without) {
    QByteArray errors;
    void* found = LoadModuleEntry(fileName, entry, buildPath, &errors);
    if (!found)
        qCWarning(category).noquote() << "The" << kind << "library" << fileName
                                      << "could not be loaded;" << without << errors;
    return found;
}

} // namespace sorabi::audio
