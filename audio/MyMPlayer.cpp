// Creation, opening sources and the transport state machine of the player. The end notice
// of a channel comes from the engine's thread as a queued call carrying the channel, so the
// end of a channel that was already replaced is recognised and dropped.
#include "audio/MyMPlayer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <utility>

using namespace sorabi::audio;

namespace {

// Fixed centre (Hz) and bandwidth (semitones) of the ten bands.
constexpr float kBandCenter[TMyMPlayer::kBands] = {80,   170,  310,   600,   1000,
                                                   3000, 6000, 10000, 12000, 14000};
constexpr float kBandWidth[TMyMPlayer::kBands] = {4, 4, 4, 4, 5, 6, 5, 4, 3, 3};

} // namespace

TMyMPlayer::TMyMPlayer(QObject* AOwner)
    : QObject(AOwner), FEngine(std::make_unique<AudioEngine>()),
      FRandom(quint32(QDateTime::currentMSecsSinceEpoch())) {
    // Our engine is part of the program, so the "library" is always there; an opener is there
    // when the FFmpeg build has its demuxer and decoder (asked at the first open, see
    // OpenerFor); audio CD reads through libcdio.
    FBassDllLoader = true;

    FMusicPlayIndex = -1;
    FMusicTimer.setInterval(300);
    connect(&FMusicTimer, &QTimer::timeout, this, &TMyMPlayer::MusicTimerTimer);

    FEngine->InitInBackground();
    for (int i = 0; i < kBands; ++i)
        FEQParams[size_t(i)] = {kBandCenter[i], kBandWidth[i], 0.0f};
}

TMyMPlayer::~TMyMPlayer() {
    FMusicTimer.stop();
    FEngine->CancelOpens();
    // The opener goes before the engine (members end in reverse order) and joins its workers.
}

bool TMyMPlayer::FileExistsEx(const QString& APath) {
    if (APath.isEmpty())
        return false;
    const QString lower = APath.toLower();
    if (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("https://")) ||
        lower.contains(QLatin1String("www.")))
        return true;
    return QFileInfo(APath).isFile();
}

void TMyMPlayer::CloseChannel() {
    // A newer request or a stop: an address still opening never gets to play.
    FUrlOpener.Cancel();
    FPlayWhenOpened = false;
    if (FMusicChanner != 0) {
        FEngine->ChannelStop(FMusicChanner);
        FEngine->ChannelFree(FMusicChanner);
        FMusicChanner = 0;
    }
}

void TMyMPlayer::SetMusicFile(const QString& AValue) {
    // A channel still open here would sound on out of reach: close it first.
    CloseChannel();
    FMusicChanner = CreateMusicChannel(AValue.trimmed(), FMusicExtType);
}

bool TMyMPlayer::IsAddress(const QString& APath) {
    const QString scheme = QUrl(APath.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme.startsWith(QLatin1String("mms"));
}

void TMyMPlayer::OpenUrl(const QString& APath) {
    // The server may take up to the engine's time-out to answer: the UI thread goes on and
    // the answer comes back as a queued call.
    SetMusicPlayMode(pmStandby);
    FUrlOpener.Open(APath, [this, APath](HCHANNEL ch) { UrlOpened(APath, ch); });
}

void TMyMPlayer::UrlOpened(const QString& APath, HCHANNEL AChannel) {
    const bool play = std::exchange(FPlayWhenOpened, false);
    if (AChannel != 0) {
        FMusicChanner = AChannel;
        FMusicExtType = etUrl;
        FURLStream = true;
        FPlayFileName = APath;
        if (play)
            Play();
        return;
    }
    if (!play)
        return;
    // What a play request answers at once when a file cannot be opened.
    FMusicPlayMode = pmStop;
    if (OnPlayOpenFail)
        OnPlayOpenFail(this);
}

bool TMyMPlayer::OpenAndPlay(const QString& APath) {
    SetMusicFile(APath);
    if (OpenPending()) {
        FPlayWhenOpened = true;
        return true;
    }
    if (FMusicChanner == 0)
        return false;
    Play();
    return true;
}

HCHANNEL TMyMPlayer::CreateMusicChannel(const QString& APath, TMusicExtType& AKind) {
    if (!FileExistsEx(APath)) {
        FPlayFileName.clear();
        return 0;
    }
    CloseChannel();
    AKind = etNone;
    FURLStream = false;
    FPlayFileName.clear();

    HCHANNEL ch = 0;
    const Opener opener = OpenerFor(APath);
    if (opener != Opener::Any) {
        ch = FEngine->StreamCreateFile(opener, APath, false);
        if (ch)
            AKind = KindOf(opener, APath);
    }
    if (ch == 0 && IsAddress(APath)) {
        OpenUrl(APath);
        return 0;
    }
    if (ch == 0 && BassDllWMADllLoaded()) {
        ch = FEngine->StreamCreateFile(Opener::Wma, APath, false);
        if (ch != 0) {
            AKind = etUrl;
            FURLStream = true;
        }
    }
    if (ch != 0)
        FPlayFileName = APath;
    return ch;
}

Opener TMyMPlayer::OpenerFor(const QString& APath) const {
    // By the upper-cased extension; Any stands for "no opener" (an add-on that is missing).
    const QString ext = QLatin1Char('.') + QFileInfo(APath).suffix().toUpper();
    if (ext == QLatin1String(".FLAC"))
        return BassDllFlacDllLoaded() ? Opener::Flac : Opener::Any;
    if (ext == QLatin1String(".WMA"))
        return BassDllWMADllLoaded() ? Opener::Wma : Opener::Any;
    if (ext == QLatin1String(".APE"))
        return BassDllAPEDllLoaded() ? Opener::Ape : Opener::Any;
    if (ext == QLatin1String(".CDA"))
        return FEngine->HasOpener(Opener::Cd) ? Opener::Cd : Opener::Any;
    if (ext == QLatin1String(".S3M") || ext == QLatin1String(".MOD"))
        return Opener::Music;
    return Opener::Core; // ".mp3", ".ogg", ".mpga", ".wav" and any other
}

TMusicExtType TMyMPlayer::KindOf(Opener AOpener, const QString& APath) {
    switch (AOpener) {
    case Opener::Flac:
        return etFlac;
    case Opener::Wma:
        return etWma;
    case Opener::Ape:
        return etApe;
    case Opener::Cd:
        return etCda;
    case Opener::Music:
        return etMod;
    default:
        return QFileInfo(APath).suffix().toUpper() == QLatin1String("WAV") ? etWav : etMp3;
    }
}

bool TMyMPlayer::StartMusicChannel() {
    FEQHandle.fill(0);
    SetMusicVolume(FMusicVolume);
    // The pan is applied to every new channel too, or a stored pan would only ever reach
    // the channel that happened to be open when it was set.
    SetMusicPanPos(FMusicPanPos);
    SetMusicSoundEffet(FSoundEffect);
    return FEngine->ChannelPlay(FMusicChanner);
}

void TMyMPlayer::Play() {
    if (OpenPending()) {
        FPlayWhenOpened = true; // it starts when the address answers
        return;
    }
    SetMusicPlayMode(pmStandby);
    if (!FileExistsEx(FPlayFileName) && FMusicExtType != etUrl) {
        Stop();
        return;
    }
    bool ok = StartMusicChannel();
    if (!ok && FMusicPlayList->EntryCount() > 0) {
        SetMusicFile(FMusicPlayList->EntryAt(0));
        if (OpenPending()) {
            FPlayWhenOpened = true;
            FMusicPlayIndex = 0;
            return;
        }
        ok = StartMusicChannel();
        if (!ok)
            FMusicPlayIndex = 0;
    }
    if (!ok)
        return;
    // One end notice per channel, however often Play is called on it.
    FEngine->ChannelSetEndSync(FMusicChanner, [this](HCHANNEL ch) {
        QMetaObject::invokeMethod(
            this, [this, ch] { EndSyncProc(ch); }, Qt::QueuedConnection);
    });
    const qint64 length = FEngine->ChannelGetLength(FMusicChanner);
    FMusicMaxPosition = std::max<qint64>(length, 0);
    FMusicLength =
        float(std::max(0.0, FEngine->ChannelBytes2Seconds(FMusicChanner, FMusicMaxPosition)));
    SetMusicPlayMode(pmPlay);
    if (OnPlayStart)
        OnPlayStart(this, FMusicLength);
}

void TMyMPlayer::RePlay() {
    SetMusicFile(GetMusicPlayListFile(FMusicPlayIndex));
    Play(); // while an address opens: when it answers
}

void TMyMPlayer::SetMusicPlayMode(TMusicPlayMode AMode) {
    FMusicPlayMode = AMode;
    FMusicTimer.stop();
    switch (AMode) {
    case pmStandby:
        break;
    case pmStop:
        FMusicMaxPosition = 0;
        FMusicChanner = 0;
        FMusicPlayIndex = -1;
        if (OnPlayStop)
            OnPlayStop(this);
        break;
    case pmPlay:
    case pmResume:
        if (OnPlayNewData) {
            if (!FURLStream)
                FMusicTimer.start();
            if (OnPlayResume)
                OnPlayResume(this);
        }
        break;
    case pmPause:
        if (OnPlayPause)
            OnPlayPause(this);
        break;
    case pmEnd:
        FMusicMaxPosition = 0;
        FMusicChanner = 0;
        if (OnPlayEnd)
            OnPlayEnd(this);
        break;
    }
}

void TMyMPlayer::Stop() {
    if (!BassReady())
        return;
    CloseChannel();
    SetMusicPlayMode(pmStop);
}

void TMyMPlayer::Pause(bool AAction) {
    if (AAction)
        PauseMusic();
    else
        ResumeMusic();
}

void TMyMPlayer::PauseMusic() {
    FEngine->ChannelPause(FMusicChanner);
    SetMusicPlayMode(pmPause);
}

void TMyMPlayer::ResumeMusic() {
    SetMusicPosition(MusicPosition() / 1000.0f);
    FEngine->ChannelPlay(FMusicChanner);
    SetMusicPlayMode(pmResume);
}

void TMyMPlayer::EndSyncProc(HCHANNEL AChannel) {
    if (AChannel == 0 || AChannel != FMusicChanner)
        return; // a channel that was replaced or closed meanwhile
    FEngine->ChannelFree(AChannel);
    SetMusicPlayMode(pmEnd);
}

void TMyMPlayer::MusicTimerTimer() {
    if (!OnPlayNewData)
        return;
    const qint64 pos = std::max<qint64>(0, FEngine->ChannelGetPosition(FMusicChanner));
    OnPlayNewData(this, pos, GetMusicTime(pos));
}
