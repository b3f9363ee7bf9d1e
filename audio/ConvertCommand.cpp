/*
 * Runs a headless WAV conversion and turns its outcome into an exit status, judging the write
 * before the decode.
 */
#include "audio/ConvertCommand.h"

#include "audio/WaveFile.h"

#include <cstdio>

namespace sorabi::audio {

int RunConvertCommand(const QString& in, const QString& out) {
    AudioEngine engine; // decoding needs no output
    QString error;
    bool opened = false;
    int last = -1;
    const bool written = WriteWaveFile(
        engine, in, out,
        [&last](int percent) {
            std::fprintf(stderr, "\r%3d%%", percent);
            last = percent;
        },
        &error, &opened);
    if (last >= 0)
        std::fprintf(stderr, written && opened ? "\r100%%\n" : "\n");
    // A failed write gives status 2 even when the source also failed to open.
    if (!written) {
        std::fprintf(stderr, "sorabi: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 2;
    }
    if (!opened) {
        std::fprintf(stderr, "sorabi: cannot decode %s\n", qPrintable(in));
        return 1;
    }
    return 0;
}

} // namespace sorabi::audio
