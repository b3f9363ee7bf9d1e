/*
 * Keeps channels in a handle table, owns the mixer that the output's render callback drives, and
 * runs a notice thread that delivers end callbacks. The output is opened either inline (Init) or
 * on an opener thread (InitInBackground). Any call that reads output_ first passes through
 * AwaitOutput, which joins that thread. lock_ keeps the channel table, end syncs, effect slots and
 * the mixer's add/remove in step. Decoder threads are joined only when the last shared_ptr to a
 * channel drops, and that always happens outside the lock.
 */
#include "audio/engine/AudioEngine.h"

#include "audio/engine/Channel.h"
#include "audio/engine/EarlyOutput.h"
#include "audio/engine/MediaBackend.h"
#include "audio/engine/Mixer.h"

#include <vector>

namespace sorabi::audio {

// The mixer gets the semaphore that NoticeLoop waits on. The notice thread starts here and runs
// until the destructor stops it.
AudioEngine::AudioEngine() : mixer_(std::make_unique<Mixer>(&endSignal_)) {
    noticeThread_ = std::thread([this] { NoticeLoop(); });
}

// shuttingDown_ is set first so that opens still under way give up before Free. noticeStop_ is set
// before the release, so the woken loop sees it and returns instead of scanning.
AudioEngine::~AudioEngine() {
    shuttingDown_ = true;
    Free();
    noticeStop_ = true;
    endSignal_.release();
    noticeThread_.join();
}

// A previous opener is joined before Free, since it may still be writing output_. The new opener
// writes outputRate_ and output_. Other threads read them only after AwaitOutput has joined it.
void AudioEngine::InitInBackground(const OutputConfig& config) {
    AwaitOutput();
    Free();
    // Held until the function returns, so an AwaitOutput that sees the flag set waits here until
    // opener_ holds the thread.
    std::lock_guard guard(openerLock_);
    opener_ = std::thread([this, config] {
        outputRate_ = config.rate;
        RenderFn render = [mixer = mixer_.get()](float* out, int frames, bool mayWait) {
            return mixer->Render(out, frames, mayWait);
        };
        // The one the start began opening, when it did.
        if (std::optional<std::unique_ptr<AudioOutput>> early = TakeEarlyOutput(config, render))
            output_ = std::move(*early);
        else
            output_ = OpenOutput(config, std::move(render));
    });
    openerPending_.store(true, std::memory_order_release);
}

// Takes the fast path once nothing is pending. Under the lock, a second waiter finds opener_
// already joined and not joinable.
void AudioEngine::AwaitOutput() const {
    // The join publishes output_ to this thread, the flag to the others.
    if (!openerPending_.load(std::memory_order_acquire))
        return;
    std::lock_guard guard(openerLock_);
    if (opener_.joinable())
        opener_.join();
    openerPending_.store(false, std::memory_order_release);
}

bool AudioEngine::IsReady() const {
    AwaitOutput();
    return output_ != nullptr;
}

bool AudioEngine::Init(const OutputConfig& config) {
    AwaitOutput();
    Free();
    outputRate_ = config.rate;
    output_ = OpenOutput(config, [mixer = mixer_.get()](float* out, int frames, bool mayWait) {
        return mixer->Render(out, frames, mayWait);
    });
    return output_ != nullptr;
}

QString AudioEngine::OutputName() const {
    AwaitOutput();
    return output_ ? output_->Name() : QString();
}

// The table is emptied and each playback channel is taken out of the mixer in the same locked
// step. Clearing `all` afterwards drops the engine's references, and channels held elsewhere
// through Find survive until those copies go. The output is closed last, after which render is no
// longer called.
void AudioEngine::Free() {
    AwaitOutput();
    std::map<HCHANNEL, std::shared_ptr<Channel>> all;
    {
        std::lock_guard guard(lock_);
        all.swap(channels_);
        endSyncs_.clear();
        effects_.clear();
        for (auto& [h, ch] : all)
            if (auto* p = dynamic_cast<PlaybackChannel*>(ch.get()))
                mixer_->Remove(p);
    }
    all.clear(); // joins the decoders, outside the lock
    if (output_) {
        output_->Close();
        output_.reset();
    }
}

bool AudioEngine::HasOpener(Opener opener) const {
    return Media().OpenerAvailable(opener);
}

// Decoding channels need no output, playback channels do. Handles start at 0x10000 and skip 0 on
// wrap. For example, after 0xFFFFFFFF is handed out, the counter becomes 0 and is reset to
// 0x10000, so 0 stays the failure value.
HCHANNEL AudioEngine::Add(std::unique_ptr<MediaSource> source, bool decode) {
    AwaitOutput();
    std::shared_ptr<Channel> ch;
    if (decode)
        ch = std::make_shared<DecodeChannel>(std::move(source));
    else if (output_)
        ch = std::make_shared<PlaybackChannel>(std::move(source), outputRate_);
    else
        return 0;
    std::lock_guard guard(lock_);
    const HCHANNEL h = nextHandle_++;
    if (nextHandle_ == 0)
        nextHandle_ = 0x10000;
    channels_[h] = std::move(ch);
    return h;
}

HCHANNEL AudioEngine::StreamCreateFile(Opener opener, const QString& path, bool decode) {
    AwaitOutput();
    if (!decode && !output_)
        return 0;
    auto source = Media().NewSource();
    source->SetCancel(&shuttingDown_);
    // CD paths go through OpenCd whatever else the opener is. Cancellation follows shuttingDown_,
    // so CancelOpens or the destructor abandons the open.
    const bool opened =
        opener == Opener::Cd ? source->OpenCd(path) : source->OpenFile(path, opener);
    if (!opened)
        return 0;
    return Add(std::move(source), decode);
}

// Addresses always become playback channels, so without an output they fail at once. The open is
// bounded by netTimeoutMs_ and by the caller's flag, or by shuttingDown_ when none is given.
HCHANNEL AudioEngine::StreamCreateURL(const QString& url, const std::atomic<bool>* cancel) {
    AwaitOutput();
    if (!output_)
        return 0;
    auto source = Media().NewSource();
    source->SetCancel(cancel ? cancel : &shuttingDown_);
    if (!source->OpenUrl(url, netTimeoutMs_))
        return 0;
    return Add(std::move(source), false);
}

HCHANNEL AudioEngine::StreamCreateMemory(const QByteArray& data, bool decode) {
    AwaitOutput();
    if (!decode && !output_)
        return 0;
    auto source = Media().NewSource();
    if (!source->OpenMemory(data))
        return 0;
    return Add(std::move(source), decode);
}

std::shared_ptr<Channel> AudioEngine::Find(HCHANNEL ch) const {
    std::lock_guard guard(lock_);
    auto it = channels_.find(ch);
    return it == channels_.end() ? nullptr : it->second;
}

std::shared_ptr<PlaybackChannel> AudioEngine::FindPlayback(HCHANNEL ch) const {
    return std::dynamic_pointer_cast<PlaybackChannel>(Find(ch));
}

// Effects attached to this channel are dropped with it. `gone` is released at return, so its
// decoder join happens outside lock_.
bool AudioEngine::ChannelFree(HCHANNEL ch) {
    std::shared_ptr<Channel> gone;
    {
        std::lock_guard guard(lock_);
        auto it = channels_.find(ch);
        if (it == channels_.end())
            return false;
        gone = std::move(it->second);
        channels_.erase(it);
        endSyncs_.erase(ch);
        std::erase_if(effects_, [ch](const auto& e) { return e.second.first == ch; });
        if (auto* p = dynamic_cast<PlaybackChannel*>(gone.get()))
            mixer_->Remove(p);
    }
    return true; // the decoder thread is joined when the last reference goes, outside the lock
}

// Resume comes after the channel is in the mixer, because the output opens idle and pulls only
// once resumed. A channel already played to its end (not active) is refused.
bool AudioEngine::ChannelPlay(HCHANNEL ch) {
    AwaitOutput();
    {
        // Looked up and added under the lock: a free on another thread either comes first (no
        // channel) or after (and removes it from the mixer again).
        std::lock_guard guard(lock_);
        auto it = channels_.find(ch);
        auto* p =
            it == channels_.end() ? nullptr : dynamic_cast<PlaybackChannel*>(it->second.get());
        if (!p || !p->IsActive())
            return false;
        p->SetPlaying(true);
        mixer_->Add(p);
    }
    if (output_)
        output_->Resume();
    return true;
}

// The device is halted only when no other channel is still playing. Keeping its buffered audio
// means a resume continues without a gap.
bool AudioEngine::ChannelPause(HCHANNEL ch) {
    AwaitOutput();
    auto p = FindPlayback(ch);
    if (!p || !p->Playing())
        return false;
    p->SetPlaying(false);
    // The rest already at the device plays on resume.
    if (output_ && !mixer_->AnyPlaying())
        output_->Halt(true);
    return true;
}

bool AudioEngine::ChannelStop(HCHANNEL ch) {
    AwaitOutput();
    bool cut = false;
    {
        std::lock_guard guard(lock_);
        auto it = channels_.find(ch);
        auto* p =
            it == channels_.end() ? nullptr : dynamic_cast<PlaybackChannel*>(it->second.get());
        if (!p)
            return false;
        // A channel that played to its end leaves its last notes to play out.
        cut = p->IsActive();
        p->SetPlaying(false);
        mixer_->Remove(p);
    }
    // Dropping is done only for an active channel and when nothing else plays. A stop after the
    // natural end leaves the device's tail to play out.
    if (cut && output_ && !mixer_->AnyPlaying())
        output_->Halt(false);
    return true;
}

bool AudioEngine::ChannelIsActive(HCHANNEL ch) const {
    auto c = Find(ch);
    return c && c->IsActive();
}

bool AudioEngine::ChannelSetEndSync(HCHANNEL ch, std::function<void(HCHANNEL)> onEnd) {
    std::lock_guard guard(lock_);
    auto it = channels_.find(ch);
    if (it == channels_.end() || !dynamic_cast<PlaybackChannel*>(it->second.get()))
        return false;
    endSyncs_[ch] = std::move(onEnd);
    return true;
}

// One release may stand for several ended channels, so every channel is checked. An end notice
// without a sync is taken and discarded. Callbacks run after the lock is released, so they may
// call back into the engine without deadlocking.
void AudioEngine::NoticeLoop() {
    while (true) {
        endSignal_.acquire(); // the destructor releases it too
        if (noticeStop_)
            return;
        std::vector<std::pair<HCHANNEL, std::function<void(HCHANNEL)>>> due;
        {
            std::lock_guard guard(lock_);
            for (auto& [h, ch] : channels_) {
                auto* p = dynamic_cast<PlaybackChannel*>(ch.get());
                if (p && p->TakeEndNotice()) {
                    auto sync = endSyncs_.find(h);
                    if (sync != endSyncs_.end())
                        due.emplace_back(h, sync->second);
                }
            }
        }
        for (auto& [h, fn] : due)
            fn(h);
    }
}

int64_t AudioEngine::ChannelGetLength(HCHANNEL ch) const {
    auto c = Find(ch);
    return c ? c->LengthBytes() : -1;
}

int64_t AudioEngine::ChannelGetPosition(HCHANNEL ch) const {
    auto c = Find(ch);
    return c ? c->PositionBytes() : -1;
}

bool AudioEngine::ChannelSetPosition(HCHANNEL ch, int64_t bytes) {
    auto c = Find(ch);
    return c && c->SeekBytes(bytes);
}

// Bytes are truncated to whole frames first. For example, with 4 bytes per frame, 176401 bytes
// gives 44100 frames, which is 1.0 s at 44100 Hz.
double AudioEngine::ChannelBytes2Seconds(HCHANNEL ch, int64_t bytes) const {
    auto c = Find(ch);
    if (!c || bytes < 0)
        return -1.0;
    return double(bytes / c->BytesPerFrame()) / double(c->Format().rate);
}

int64_t AudioEngine::ChannelSeconds2Bytes(HCHANNEL ch, double seconds) const {
    auto c = Find(ch);
    // !(seconds >= 0) rejects NaN as well as negatives. For example, 1.5 s at 44100 Hz gives 66150
    // frames, times 4 bytes, which is 264600.
    if (!c || !(seconds >= 0))
        return -1;
    return int64_t(seconds * c->Format().rate) * c->BytesPerFrame();
}

bool AudioEngine::ChannelGetInfo(HCHANNEL ch, ChannelInfo* info) const {
    auto c = Find(ch);
    if (!c)
        return false;
    info->freq = c->Format().rate;
    info->chans = c->Channels();
    info->eightBits = c->Format().eightBit;
    info->decode = dynamic_cast<DecodeChannel*>(c.get()) != nullptr;
    return true;
}

float AudioEngine::ChannelGetFrequency(HCHANNEL ch) const {
    auto c = Find(ch);
    return c ? float(c->Format().rate) : 0.0f;
}

bool AudioEngine::ChannelSetVolume(HCHANNEL ch, float volume) {
    auto p = FindPlayback(ch);
    if (!p || !std::isfinite(volume))
        return false;
    p->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    return true;
}

bool AudioEngine::ChannelSetPan(HCHANNEL ch, float pan) {
    auto p = FindPlayback(ch);
    if (!p || !std::isfinite(pan))
        return false;
    p->SetPan(std::clamp(pan, -1.0f, 1.0f));
    return true;
}

int AudioEngine::ChannelGetData(HCHANNEL ch, void* buffer, int bytes) {
    auto d = std::dynamic_pointer_cast<DecodeChannel>(Find(ch));
    if (!d || !buffer || bytes < 0)
        return -1;
    return d->GetData(buffer, bytes);
}

// The history is copied without lock_. The transform object is created on first use under
// fftLock_, which is why the const method casts away const to store it.
bool AudioEngine::ChannelGetFFT512(HCHANNEL ch, float* out256) const {
    auto p = FindPlayback(ch);
    if (!p)
        return false;
    float samples[512];
    p->CopyHistory(samples);
    std::lock_guard guard(fftLock_);
    if (!fft_)
        const_cast<AudioEngine*>(this)->fft_ = Media().NewFft();
    return fft_->Magnitudes(samples, out256);
}

QList<QByteArray> AudioEngine::ChannelGetTagsIcy(HCHANNEL ch) const {
    auto c = Find(ch);
    QList<QByteArray> lines;
    if (!c)
        return lines;
    const QByteArray raw = c->Source().IcyHeaders();
    // Only lines with a name before a colon are kept, and both sides are trimmed. For example,
    // "icy-name: Jazz\r" becomes "icy-name:Jazz".
    for (const QByteArray& line : raw.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            lines << line.left(colon).trimmed() + ':' + line.mid(colon + 1).trimmed();
    }
    return lines;
}

QByteArray AudioEngine::ChannelGetTagsMeta(HCHANNEL ch) const {
    auto c = Find(ch);
    return c ? c->Source().IcyMeta() : QByteArray();
}

// AttachEq returns -1 once every slot of the channel is used. Effect handles wrap from 0 back to
// 1, so 0 remains the failure value.
HFX AudioEngine::ChannelSetFXParamEQ(HCHANNEL ch) {
    auto p = FindPlayback(ch);
    if (!p)
        return 0;
    std::lock_guard guard(lock_);
    const int slot = p->AttachEq();
    if (slot < 0)
        return 0;
    const HFX fx = nextFx_++;
    if (nextFx_ == 0)
        nextFx_ = 1;
    effects_[fx] = {ch, slot};
    return fx;
}

bool AudioEngine::FXSetParameters(HFX fx, const EqBand& band) {
    std::lock_guard guard(lock_);
    auto it = effects_.find(fx);
    if (it == effects_.end())
        return false;
    auto ch = channels_.find(it->second.first);
    auto* p = ch == channels_.end() ? nullptr : dynamic_cast<PlaybackChannel*>(ch->second.get());
    if (!p || !std::isfinite(band.center) || !std::isfinite(band.bandwidth) ||
        !std::isfinite(band.gain))
        return false;
    // Only the gain is limited, to ±15 dB. Center and bandwidth pass through as given once they
    // are finite.
    EqBand clamped = band;
    clamped.gain = std::clamp(band.gain, -15.0f, 15.0f);
    return p->SetEq(it->second.second, clamped);
}

// The effect must belong to ch. Its entry is erased even when the channel or slot is gone, so the
// handle is spent either way.
bool AudioEngine::ChannelRemoveFX(HCHANNEL ch, HFX fx) {
    std::lock_guard guard(lock_);
    auto it = effects_.find(fx);
    if (it == effects_.end() || it->second.first != ch)
        return false;
    auto c = channels_.find(ch);
    auto* p = c == channels_.end() ? nullptr : dynamic_cast<PlaybackChannel*>(c->second.get());
    const bool ok = p && p->RemoveEq(it->second.second);
    effects_.erase(it);
    return ok;
}

void AudioEngine::SetVolume(float volume) {
    AwaitOutput();
    // Non-finite values are ignored, and the rest are clamped to 0..1 before they reach the
    // output.
    if (output_ && std::isfinite(volume))
        output_->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

float AudioEngine::GetVolume() const {
    AwaitOutput();
    return output_ ? output_->Volume() : 0.0f;
}

} // namespace sorabi::audio
