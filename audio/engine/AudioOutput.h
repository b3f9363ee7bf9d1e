#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace sorabi::audio {

// Fills `frames` interleaved stereo float frames. `mayWait` is true only for outputs that are
// not a real device (null), which may let the decoders catch up instead of playing a gap.
using RenderFn = std::function<void(float* stereo, int frames, bool mayWait)>;

struct OutputConfig {
    QString kind = QStringLiteral("auto"); // auto | pulse | alsa | null
    int rate = 44100;
    double nullSpeed = 1.0; // null output: multiple of real time
    QString nullCapture;    // null output: append what is played to this file (raw float)

    // SORABI_AUDIO_OUTPUT, SORABI_AUDIO_NULL_SPEED, SORABI_AUDIO_NULL_CAPTURE.
    static OutputConfig FromEnvironment();
};

// A sound sink that pulls stereo float frames from its own thread once opened.
// Open: starts pulling through `render`; false when the device or server is unusable.
// Close: stops pulling; `render` is never called after Close returns.
// SetVolume/Volume: the output's master volume, linear 0..1; reading gives what was set.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool Open(int rate, RenderFn render) = 0;
    virtual void Close() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
    virtual QString Name() const = 0;
};

std::unique_ptr<AudioOutput> MakeNullOutput(double speed, const QString& capturePath);
std::unique_ptr<AudioOutput> MakePulseOutput();
std::unique_ptr<AudioOutput> MakeAlsaOutput();

// The configured output, opened: pulse then alsa for "auto". Null when nothing works.
std::unique_ptr<AudioOutput> OpenOutput(const OutputConfig& config, RenderFn render);

} // namespace sorabi::audio
