#pragma once

#include "audio/engine/AudioOutput.h"
#include "audio/engine/MediaSource.h"
#include "audio/engine/PeakingEq.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>

namespace sorabi::audio {

using HCHANNEL = uint32_t; // 0 = failure / none
using HFX = uint32_t;      // 0 = failure

struct ChannelInfo {
    int freq = 0;
    int chans = 0;
    bool eightBits = false;
    bool decode = false;
};

class Channel;
class PlaybackChannel;
class DecodeChannel;
class Mixer;
class SpectrumFft;

// The player's audio library: channels by handle, one output, effects, stream tags.
//
// Threads: Init, Free and the destructor belong to the thread that owns the engine and run
// while no other thread uses it. Every other operation may be called from any thread (an
// address is opened on a worker, a conversion decodes on another). The channel table and the
// mixer's list change together under the engine lock, so a channel freed on one thread is
// never left in the mixer by a play on another. One channel is driven by one thread at a time.
// The end notices arrive on the engine's own notice thread and must only hand the handle on
// (e.g. post a queued call).
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine(); // frees every channel and closes the output

    // Opens the output; false (and no playback channels) when none is usable.
    bool Init(const OutputConfig& config = OutputConfig::FromEnvironment());
    // Opens the output on a thread of its own (connecting to a sound server takes a while);
    // every call that needs the output waits until it is open.
    void InitInBackground(const OutputConfig& config = OutputConfig::FromEnvironment());
    bool IsReady() const;
    QString OutputName() const;
    void Free();
    bool HasOpener(Opener opener) const;
    // How long opening an address may take before it fails (10 s unless changed).
    void SetNetTimeout(int ms) { netTimeoutMs_ = ms; }
    // Makes opens still under way on other threads give up now (before the engine goes).
    void CancelOpens() { shuttingDown_ = true; }
    int NetTimeout() const { return netTimeoutMs_; }

    // Decoding channels need no output; playback channels do.
    HCHANNEL StreamCreateFile(Opener opener, const QString& path, bool decode);
    // `cancel` (when given) abandons the open once set; it must outlive the call, and its
    // owner sets it before the engine goes. Without it CancelOpens is what abandons it.
    HCHANNEL StreamCreateURL(const QString& url, const std::atomic<bool>* cancel = nullptr);
    HCHANNEL StreamCreateMemory(const QByteArray& data, bool decode);
    bool ChannelFree(HCHANNEL ch);

    bool ChannelPlay(HCHANNEL ch);
    bool ChannelPause(HCHANNEL ch);
    bool ChannelStop(HCHANNEL ch);
    // Decoding: data is left. Playback: not yet played to its end.
    bool ChannelIsActive(HCHANNEL ch) const;
    // `onEnd` runs on the notice thread once the channel has played to its end. One per channel.
    bool ChannelSetEndSync(HCHANNEL ch, std::function<void(HCHANNEL)> onEnd);

    int64_t ChannelGetLength(HCHANNEL ch) const;   // bytes; -1 unknown or error
    int64_t ChannelGetPosition(HCHANNEL ch) const; // bytes; -1 error
    bool ChannelSetPosition(HCHANNEL ch, int64_t bytes);
    double ChannelBytes2Seconds(HCHANNEL ch, int64_t bytes) const;   // -1 error
    int64_t ChannelSeconds2Bytes(HCHANNEL ch, double seconds) const; // -1 error
    bool ChannelGetInfo(HCHANNEL ch, ChannelInfo* info) const;
    bool ChannelSetVolume(HCHANNEL ch, float volume);
    bool ChannelSetPan(HCHANNEL ch, float pan);
    float ChannelGetFrequency(HCHANNEL ch) const; // 0 error

    // Decoding channels: PCM bytes, -1 once the end was delivered or on error.
    int ChannelGetData(HCHANNEL ch, void* buffer, int bytes);
    // 256 magnitudes of a Hann-windowed 512-sample FFT of what the channel last played.
    bool ChannelGetFFT512(HCHANNEL ch, float* out256) const;

    // Network streams: the station header lines and the last metadata text (8-bit, raw).
    QList<QByteArray> ChannelGetTagsIcy(HCHANNEL ch) const;
    QByteArray ChannelGetTagsMeta(HCHANNEL ch) const;

    HFX ChannelSetFXParamEQ(HCHANNEL ch);
    bool FXSetParameters(HFX fx, const EqBand& band);
    bool ChannelRemoveFX(HCHANNEL ch, HFX fx);

    void SetVolume(float volume);
    float GetVolume() const; // 0 without output

private:
    std::shared_ptr<Channel> Find(HCHANNEL ch) const;
    std::shared_ptr<PlaybackChannel> FindPlayback(HCHANNEL ch) const;
    HCHANNEL Add(std::unique_ptr<MediaSource> source, bool decode);
    void NoticeLoop();

    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioOutput> output_;
    int outputRate_ = 44100;
    std::atomic<int> netTimeoutMs_{10000};
    std::atomic<bool> shuttingDown_{false}; // cancels opens still under way

    mutable std::mutex lock_;
    std::map<HCHANNEL, std::shared_ptr<Channel>> channels_;      // guarded by lock_
    std::map<HCHANNEL, std::function<void(HCHANNEL)>> endSyncs_; // guarded by lock_
    std::map<HFX, std::pair<HCHANNEL, int>> effects_;            // guarded by lock_
    HCHANNEL nextHandle_ = 0x10000;                              // guarded by lock_
    HFX nextFx_ = 1;                                             // guarded by lock_

    std::counting_semaphore<> endSignal_{0};
    std::atomic<bool> noticeStop_{false};
    std::thread noticeThread_;

    mutable std::mutex fftLock_;
    std::unique_ptr<SpectrumFft> fft_; // guarded by fftLock_

    void AwaitOutput() const;
    mutable std::thread opener_; // InitInBackground's, until AwaitOutput joins it
    mutable std::mutex openerLock_;
    mutable std::atomic<bool> openerPending_{false};
};

} // namespace sorabi::audio
