#pragma once

#include <QByteArray>

namespace sorabi::audio {

// Finds `entry` in the library `fileName`: in the program itself when it links the library,
// else beside the program (as installed, and in the build tree), else at `buildPath` (the tests
// run from their own folders). Null when none loads; `errors` then says why.
void* LoadModuleEntry(const char* fileName, const char* entry, const char* buildPath,
                      QByteArray* errors);

} // namespace sorabi::audio
