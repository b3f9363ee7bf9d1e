#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace sorabi::audio {

// Fills `frames` interleaved stereo float frames. `mayWait` is true only for outputs that are
// not a real device (null), which may let the decoders catch up instead of playing a gap.
// Returns whether anything is playing; an output that has pulled silence for as long as it
// buffers goes idle (its thread sleeps) until Resume.
using RenderFn = std::function<bool(float* stereo, int frames, bool mayWait)>;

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
// Halt: stop pulling now; `keep` keeps what the device still holds for the next Resume (a
// pause), otherwise it is dropped (a stop). Resume: pull again (something plays). An output
// opens idle and needs a Resume before it pulls.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool Open(int rate, RenderFn render) = 0;
    virtual void Close() = 0;
    virtual void Halt(bool keep) = 0;
    virtual void Resume() = 0;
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
