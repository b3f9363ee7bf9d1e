#pragma once

#include <QByteArray>

class QLoggingCategory;

namespace sorabi::audio {

// Finds `entry` in the library `fileName`: in the program itself when it links the library,
// else beside the program (as installed, and in the build tree), else at `buildPath` (the tests
// run from their own folders). Null when none loads; `errors` then says why.
void* LoadModuleEntry(const char* fileName, const char* entry, const char* buildPath,
                      QByteArray* errors);

// The same; when none loads, warns in `category` that "the <kind> library <fileName> could not
// be loaded", what the program does without it (`without`), and why.
void* LoadModuleEntryOrWarn(const char* fileName, const char* entry, const char* buildPath,
                            const QLoggingCategory& category, const char* kind,
                            const char* without);

} // namespace sorabi::audio
