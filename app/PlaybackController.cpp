// The controller keeps the state of the current track and turns the player's five events
// into that state and into signals for the windows. At the end of a track the repeat type
// decides: the same track again, nothing more (the current index becomes -1), or the next
// entry in the play order, which wraps, so playback never stops by itself.
#include "app/PlaybackController.h"

#include "app/EnvSettings.h"
#include "audio/ID3Engine.h"
#include "audio/MyMPlayer.h"
#include "services/TextMark.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {
const QString kZeroTime = QStringLiteral("00:00");

bool IsStationAddress(const QString& entry) {
    const QString scheme = QUrl(entry.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme.startsWith(QLatin1String("mms"));
}
} // namespace

// The measuring lambda captures the player by reference, so the player must outlive FMusicInfo,
// just as it must outlive MyMPlayer1.
TPlaybackController::TPlaybackController(TMyMPlayer& player, TEnvSettings& env, QObject* parent)
    : QObject(parent), MyMPlayer1(player), m_env(env),
      FMusicInfo([&player](const QString& path) { return player.GetSongLength(path); }),
      FScrollText(IdleText()) {
    // CountPictureSteps counts these 40 ms ticks against the 50 ms note interval; changing either
    // interval changes the note speed it produces.
    Timer_Display.setInterval(40);
    Timer_PlayBG.setInterval(50);
    // A note step due is taken first and the stream's title looked at before the tick draws,
    // so the tick paints the new frame and everything shows the same title.
    connect(&Timer_Display, &QTimer::timeout, this, &TPlaybackController::CountPictureSteps);
    connect(&Timer_Display, &QTimer::timeout, this, &TPlaybackController::CheckStreamTitle);
    connect(&Timer_Display, &QTimer::timeout, this, &TPlaybackController::displayTick);
    connect(&Timer_PlayBG, &QTimer::timeout, this, &TPlaybackController::pictureTick);
    // The destructor clears each of these six callbacks, so the player keeps none pointing into a
    // destroyed controller.
    MyMPlayer1.OnPlayStart = [this](QObject* s, float length) { MyMPlayer1PlayStart(s, length); };
    MyMPlayer1.OnPlayEnd = [this](QObject* s) { MyMPlayer1PlayEnd(s); };
    MyMPlayer1.OnPlayStop = [this](QObject* s) { MyMPlayer1PlayStop(s); };
    MyMPlayer1.OnPlayPause = [this](QObject* s) { MyMPlayer1PlayPause(s); };
    MyMPlayer1.OnPlayNewData = [this](QObject* s, qint64 pos, double time) {
        MyMPlayer1PlayNewData(s, pos, time);
    };
    // An address answers after the play request returned: its failure shows as PlayIndex's.
    MyMPlayer1.OnPlayOpenFail = [this](QObject*) {
        // The entry being opened is still the current one.
        const QString entry = MyMPlayer1.GetMusicPlayListFile(MyMPlayer1.MusicPlayIndex());
        // This acts only when the player has no channel and is in stop mode.
        ShowStoppedIfNotOpened();
        // Only a station reports the failure; a local file shows just the stopped display.
        if (IsStationAddress(entry))
            Q_EMIT streamOpenFailed(entry);
    };
}

TPlaybackController::~TPlaybackController() {
    MyMPlayer1.OnPlayStart = nullptr;
    MyMPlayer1.OnPlayEnd = nullptr;
    MyMPlayer1.OnPlayStop = nullptr;
    MyMPlayer1.OnPlayPause = nullptr;
    MyMPlayer1.OnPlayNewData = nullptr;
    MyMPlayer1.OnPlayOpenFail = nullptr;
}

QString TPlaybackController::IdleText() {
    return N_("소라비"); // shown as it is, not translated
}

void TPlaybackController::SetScrollText(const QString& text) {
    FScrollText = text;
    Q_EMIT scrollTextChanged(FScrollText);
}

void TPlaybackController::Play() {
    MyMPlayer1.Play();
}

// The taskbar state changes only once a progress report has started it. Pausing stops both
// tickers; resuming restarts them, and the note step count begins again at 0.
void TPlaybackController::Pause(bool Action) {
    if (TaskbarProgressRun)
        Q_EMIT taskbarProgressStateChanged(Action ? tpsPaused : tpsNormal);
    MyMPlayer1.Pause(Action);
    if (Action) {
        StopDisplay();
        StopPictureAnimation();
    } else {
        StartDisplay();
        StartPictureAnimation();
    }
    Q_EMIT playPaused(Action);
}

void TPlaybackController::Stop() {
    MyMPlayer1.Stop();
    Q_EMIT playPictureChanged(ppHidden, QImage());
    Q_EMIT progressReset();
    SetScrollText(IdleText());
    Q_EMIT streamInfoChanged(TStreamInfo{TStreamInfo::siClear, {}, {}, {}, {}});
    Q_EMIT timeLabelsChanged(kZeroTime, kZeroTime);
    Q_EMIT spectrumResetRequested();
    if (TaskbarProgressRun)
        Q_EMIT taskbarProgressStateChanged(tpsNone);
}

// With an empty list, this stops instead. The auto-scroll request is sent in both cases.
void TPlaybackController::Next() {
    if (MyMPlayer1.GetMusicPlayListCount() > 0) {
        MyMPlayer1.Next();
        ShowStoppedIfNotOpened();
    } else {
        Stop();
    }
    Q_EMIT autoScrollRequested(QStringLiteral("next"));
}

void TPlaybackController::Prev() {
    if (MyMPlayer1.GetMusicPlayListCount() > 0) {
        MyMPlayer1.Prev();
        ShowStoppedIfNotOpened();
    } else {
        Stop();
    }
    Q_EMIT autoScrollRequested(QStringLiteral("prev"));
}

void TPlaybackController::ShowStoppedIfNotOpened() {
    // An entry that cannot be opened leaves nothing playing; say so as a failed start does,
    // and move no further by ourselves.
    if (MyMPlayer1.Channel() != 0 || MyMPlayer1.MusicPlayMode() != pmStop)
        return;
    ResetPlayDisplay();
    SetScrollText(IdleText());
    Q_EMIT spectrumResetRequested();
    Q_EMIT playButtonsChanged();
}

void TPlaybackController::ResetPlayDisplay() {
    Q_EMIT playPictureChanged(ppBlack, QImage());
    Q_EMIT streamInfoChanged(TStreamInfo{TStreamInfo::siHide, {}, {}, {}, {}});
    Q_EMIT timeLabelsChanged(kZeroTime, kZeroTime);
    Q_EMIT progressReset();
}

// An empty list opens the add-music command instead of playing. A negative index becomes 0, while
// an index past the end goes to the player unchanged. Without an indexNumber hook, the number is
// the 1-based row: AIndex 2 gives 3. The number is set even when the start failed.
void TPlaybackController::PlayIndex(int AIndex) {
    const int count = MyMPlayer1.GetMusicPlayListCount();
    if (count == 0) {
        if (m_hooks.addMusicFiles)
            m_hooks.addMusicFiles();
        return;
    }
    if (AIndex < 0)
        AIndex = 0;
    if (!MyMPlayer1.PlayMusicPlayList(AIndex)) {
        ResetPlayDisplay();
        Q_EMIT playButtonsChanged();
    }
    // A row past the end has no number: the last one stays.
    if (AIndex < count)
        selectedIndex = m_hooks.indexNumber ? m_hooks.indexNumber(AIndex) : AIndex + 1;
}

void TPlaybackController::RePlay() {
    MyMPlayer1.RePlay();
}

// The pixel offset is mapped linearly onto the length: with 200 s and a 400-pixel bar, 100 seeks
// to 50 s. Negative offsets count as 0 and offsets past the bar are capped at the length. With no
// width set, nothing moves, yet true is returned.
bool TPlaybackController::Positon(int AValue) {
    if (SyncBarWidth <= 0)
        return true;
    double position = double(FMusicLength) * std::max(AValue, 0) / SyncBarWidth;
    position = std::min(position, double(FMusicLength));
    FNowMusicPos = position;
    MyMPlayer1.SetMusicPosition(float(position));
    Q_EMIT positionChanged(FNowMusicPos);
    return true;
}

void TPlaybackController::NowPlayPosChange(int Value) {
    MyMPlayer1.ChangePos(Value);
}

void TPlaybackController::ChangePlayType() {
    // The types cycle 0, 1, 2, 0; the new value is stored in the player and in the settings.
    SetPlayType(TMusicPlayType((int(MyMPlayer1.MusicPlayType()) + 1) % 3));
}

void TPlaybackController::ChangeRepeatType() {
    SetRepeatType(TMusicRepeatType((int(MyMPlayer1.MusicRepeatType()) + 1) % 3));
}

void TPlaybackController::SetPlayType(TMusicPlayType type) {
    MyMPlayer1.SetMusicPlayType(type);
    m_env.SetMusicPlayType(type);
    Q_EMIT playTypeChanged(type);
}

void TPlaybackController::SetRepeatType(TMusicRepeatType type) {
    MyMPlayer1.SetMusicRepeatType(type);
    m_env.SetMusicRepeatType(type);
    Q_EMIT repeatTypeChanged(type);
}

void TPlaybackController::ReportTaskbarProgress(double position, double length) {
    // Setting this flag lets Pause and Stop update the taskbar state, and lets
    // ClearTaskbarProgress act once.
    TaskbarProgressRun = true;
    Q_EMIT taskbarProgressChanged(position, length);
}

void TPlaybackController::ClearTaskbarProgress() {
    if (!TaskbarProgressRun)
        return;
    TaskbarProgressRun = false;
    Q_EMIT taskbarProgressCleared();
}

bool TPlaybackController::GetFFTData(TFFTData& fft) const {
    return MyMPlayer1.GetFFTData(fft);
}

QString TPlaybackController::StreamTitle() const {
    return MyMPlayer1.GetURLTitle();
}

float TPlaybackController::PlayerMusicLength() const {
    return MyMPlayer1.MusicLength();
}

TMusicPlayMode TPlaybackController::PlayMode() const {
    return MyMPlayer1.MusicPlayMode();
}

TMusicExtType TPlaybackController::ExtType() const {
    return MyMPlayer1.MusicExtType();
}

void TPlaybackController::StartDisplay() {
    if (!Timer_Display.isActive())
        Timer_Display.start();
    // With the display tick running, FollowPictureTimer stops the note timer, because the display
    // tick then counts the note steps itself.
    FollowPictureTimer();
}

void TPlaybackController::StopDisplay() {
    Timer_Display.stop();
    FollowPictureTimer();
}

void TPlaybackController::StartPictureAnimation() {
    // The step count is reset only when starting from stopped, so a repeated start keeps the time
    // already owed.
    if (!FPictureRunning) {
        FPictureRunning = true;
        FPictureDueMs = 0;
    }
    FollowPictureTimer();
}

void TPlaybackController::StopPictureAnimation() {
    FPictureRunning = false;
    FollowPictureTimer();
}

void TPlaybackController::FollowPictureTimer() {
    // Exactly one source drives pictureTick: this timer only while the animation runs and the
    // display tick does not.
    const bool ownTimer = FPictureRunning && !Timer_Display.isActive();
    if (!ownTimer)
        Timer_PlayBG.stop();
    else if (!Timer_PlayBG.isActive())
        Timer_PlayBG.start();
}

void TPlaybackController::CountPictureSteps() {
    if (!FPictureRunning || Timer_PlayBG.isActive())
        return;
    // Each 40 ms tick adds 40 and takes 50 for every step owed: 40 gives no step, 80 gives one
    // with 30 left, then 70 leaves 20, 60 leaves 10, 50 leaves 0. That makes four steps per 200
    // ms, the 50 ms rate.
    FPictureDueMs += Timer_Display.interval();
    // A step's handler may stop the animation (a cover, a stop).
    while (FPictureRunning && FPictureDueMs >= Timer_PlayBG.interval()) {
        FPictureDueMs -= Timer_PlayBG.interval();
        Q_EMIT pictureTick();
    }
}

void TPlaybackController::SetVolSync() {
    const bool off = m_env.SoundOff();
    // Muted reports 0; otherwise the volume, between 0 and 1, is rounded to a percent, so 0.5
    // gives 50.
    Q_EMIT volumeSyncRequested(off, off ? 0 : int(std::lround(MyMPlayer1.MusicVolume() * 100)));
}

bool TPlaybackController::GetMusicTitle(const QString& AFileName, QString& ATitleName) const {
    return FMusicInfo.GetMusicTitle(AFileName, ATitleName, m_env.TitleRecord());
}

void TPlaybackController::RefreshScrollTitle() {
    const TMusicPlayMode mode = MyMPlayer1.MusicPlayMode();
    const bool loaded = mode == pmPlay || mode == pmPause || mode == pmResume;
    // Stations keep the title their tags gave; with nothing loaded, the title stays untouched.
    if (!loaded || MyMPlayer1.MusicExtType() == etUrl || MyMPlayer1.MusicFile().isEmpty())
        return;
    QString title;
    GetMusicTitle(MyMPlayer1.MusicFile(), title);
    SetScrollText(title);
    Q_EMIT trayHintChanged(FScrollText);
}

// The shared header reader is re-read for the current file, replacing what it held. kHz is
// truncated (44100 gives "44"), the extension is cut to four upper-case letters, and the mode is
// always "STEREO".
TStreamInfo TPlaybackController::StreamInfo() {
    const QString file = MyMPlayer1.MusicFile();
    TMPEGaudio& mpeg = FMusicInfo.FMPEGAudio;
    mpeg.ReadFromFile(file);
    TStreamInfo info;
    info.action = TStreamInfo::siShow;
    info.bps = QString::number(mpeg.BitRate());
    info.khz = QString::number(mpeg.SampleRate() / 1000);
    info.ext = QFileInfo(file).suffix().left(4).toUpper();
    info.mode = QStringLiteral("STEREO");
    return info;
}

void TPlaybackController::MyMPlayer1PlayStart(QObject*, float AMusicLength) {
    Q_EMIT playListRefreshRequested(false);
    Q_EMIT lyricsCleared();
    FHaveImage = false;
    FPlayImage = QImage();
    FMusicLength = AMusicLength;
    const bool url = MyMPlayer1.MusicExtType() == etUrl;
    // A station's length is unknown, so its total shows "00:00"; a file's length is rounded into
    // "mm:ss", so 185.4 s gives "03:05".
    Q_EMIT timeLabelsChanged(url ? kZeroTime : MusicTitle::MinSecText(AMusicLength), kZeroTime);

    QString title;
    if (url) {
        title = MyMPlayer1.GetURLTag().trimmed();
    } else {
        const QString file = MyMPlayer1.MusicFile();
        TID3Engine id3;
        id3.LoadFromFile(file);
        title =
            MusicTitle::TidyTitle(MusicTitle::FormatTitle(m_env.TitleRecord(), id3, file), file);
        QImage cover;
        if (id3.GetAPICImage(cover)) {
            FHaveImage = true;
            FPlayImage = cover;
            StopPictureAnimation();
        }
        QString lyrics;
        if (id3.GetLyrics(lyrics))
            Q_EMIT lyricsChanged(lyrics);
    }
    SetScrollText(title);
    Q_EMIT playPictureChanged(FHaveImage ? ppCover : ppNotes, FPlayImage);
    if (m_env.PlayOnTop())
        Q_EMIT stayOnTopRequested(true);
    Q_EMIT streamInfoChanged(StreamInfo());
    // Cleared so that the next check compares against empty and announces this station's first
    // title.
    FStreamTitle.clear();
    Q_EMIT trayHintChanged(FScrollText);
    Q_EMIT playButtonsChanged();
    FNowMusicPos = 0;
    Q_EMIT progressReset();
    StartDisplay();
    // With a cover the note timer stops itself at its first tick.
    StartPictureAnimation();
    Q_EMIT playStarted();
}

void TPlaybackController::SetIdleIfNothingPlays() {
    const TMusicPlayMode mode = MyMPlayer1.MusicPlayMode();
    if (mode == pmEnd || mode == pmStop)
        SetScrollText(IdleText());
}

// A one-track repeat returns early, leaving the play buttons as they are. Ending sets index -1 to
// mean no current entry. Repeat-all goes to Next. In every case the title returns to idle if the
// player ended up in end or stop mode.
void TPlaybackController::MyMPlayer1PlayEnd(QObject*) {
    Q_EMIT playListRefreshRequested(false);
    ResetPlayDisplay();
    Q_EMIT playEnded();
    switch (MyMPlayer1.MusicRepeatType()) {
    case mrOne:
        RePlay();
        SetIdleIfNothingPlays();
        return;
    case mrEnd:
        MyMPlayer1.SetMusicPlayIndex(-1);
        Q_EMIT lyricsCleared();
        Q_EMIT playListRepaintRequested();
        break;
    case mrAll:
        Next();
        break;
    }
    SetIdleIfNothingPlays();
    Q_EMIT playButtonsChanged();
}

void TPlaybackController::MyMPlayer1PlayStop(QObject*) {
    if (m_env.PlayOnTop())
        Q_EMIT stayOnTopRequested(false);
    MyMPlayer1.SetMusicPlayIndex(-1);
    Q_EMIT lyricsCleared();
    Q_EMIT playListRepaintRequested();
    // Without an appTitle hook, the tray shows the idle text.
    Q_EMIT trayHintChanged(m_hooks.appTitle ? m_hooks.appTitle() : IdleText());
    Q_EMIT playStopped();
}

void TPlaybackController::MyMPlayer1PlayPause(QObject*) {
    if (m_env.PlayOnTop())
        Q_EMIT stayOnTopRequested(false);
}

void TPlaybackController::MyMPlayer1PlayNewData(QObject*, qint64, double AMusicTime) {
    // The byte position is not used; only seconds are kept.
    FNowMusicPos = AMusicTime;
    Q_EMIT positionChanged(AMusicTime);
    // Also here: the display tick may sleep while no window shows it.
    CheckStreamTitle();
}

QString TPlaybackController::StreamTitleText() const {
    // With station title "Song" and scroll text "Station", this gives "Song - Station".
    return FStreamTitle.isEmpty() ? FScrollText
                                  : FStreamTitle + QStringLiteral(" - ") + FScrollText;
}

void TPlaybackController::CheckStreamTitle() {
    const TMusicPlayMode mode = MyMPlayer1.MusicPlayMode();
    const bool live = MyMPlayer1.MusicExtType() == etUrl && mode != pmStop && mode != pmEnd;
    // When no station is live the title is empty, so a stop clears it once and announces that. An
    // unchanged title returns early, so the signal fires only on a change. The tray hint is
    // touched only while live.
    const QString title = live ? MyMPlayer1.GetURLTitle().trimmed() : QString();
    if (title == FStreamTitle)
        return;
    FStreamTitle = title;
    if (live)
        Q_EMIT trayHintChanged(StreamTitleText());
    Q_EMIT streamTitleChanged(FStreamTitle);
}

TVolLayout VolLayout(int APercent, int AMiniBarWidth, int AVolBottomLeft, int AVolBottomWidth,
                     int AVolThumbWidth) {
    TVolLayout layout;
    // Integer division truncates: 33% of an 80-pixel bar gives 26. With 50%, a bottom width of
    // 100, a thumb of 10 and a left of 5, v is 45, the thumb sits at 50 and the fill is 45.
    layout.miniFillWidth = APercent * AMiniBarWidth / 100;
    const int v = APercent * (AVolBottomWidth - AVolThumbWidth) / 100;
    layout.thumbLeft = v + AVolBottomLeft;
    layout.fillWidth = v;
    return layout;
}
