#pragma once

#include "app/AppTypes.h"
#include "app/MusicInfo.h"
#include "audio/MusicTypes.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

class TMyMPlayer;
class TEnvSettings;

// What the picture area of the main window shows.
enum TPlayPicture : std::uint8_t {
    ppHidden, // after a stop
    ppBlack,  // "SRSKIN_PLAY_BG_BLACK" at its current place: end of a track, failed start
    ppNotes,  // "SRSKIN_PLAY_BG_BLACK", 64 x 76 at (13, 26): the note animation draws into it
    ppCover,  // "SRSKIN_PLAY_BG_IMAGES", 64 x 56 at (14, 37), the cover stretched to (2,2)-(62,54)
};

// The four stream-information labels (bit rate, kHz, extension, mode).
struct TStreamInfo {
    enum Action : std::uint8_t { siShow, siHide, siClear } action = siHide;
    QString bps, khz, ext, mode;
};

// Taskbar progress states, as the taskbar takes them.
enum TTaskbarProgressState : std::uint8_t { tpsNone = 0, tpsNormal = 2, tpsPaused = 8 };

// The playback controller: the data module's transport operations, the handlers of the
// player's events, and what the current track is called, how long it is and where it stands.
// It drives only the player; what the windows show follows from its signals.
class TPlaybackController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The "Index" number of a row of the playlist (0 when there is no such row).
        std::function<int(int row)> indexNumber;
        // The playlist window's "add music" command, for a play request on an empty list.
        std::function<void()> addMusicFiles;
        // The translated application title (the tray hint when nothing plays).
        std::function<QString()> appTitle;
    };

    TPlaybackController(TMyMPlayer& player, TEnvSettings& env, QObject* parent = nullptr);
    ~TPlaybackController() override;
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Transport.
    void Play();
    void Pause(bool Action);
    void Stop();
    void Next();
    void Prev();
    void PlayIndex(int AIndex);
    void RePlay();
    // Seeks to a pixel offset on the main window's progress bar (SyncBarWidth wide).
    bool Positon(int AValue);
    void NowPlayPosChange(int Value);
    // The buttons step through the types; the Set forms go straight to one.
    void ChangePlayType();
    void ChangeRepeatType();
    void SetPlayType(TMusicPlayType type);
    void SetRepeatType(TMusicRepeatType type);
    // Redraw volume and mute on both control windows.
    void SetVolSync();

    bool GetMusicTitle(const QString& AFileName, QString& ATitleName) const;
    float GetMusicLength(const QString& AFileName) { return FMusicInfo.GetMusicLength(AFileName); }
    // The labels' texts for the current file (a non-MPEG file gives zeros).
    TStreamInfo StreamInfo();
    TMusicInfo& MusicInfo() { return FMusicInfo; }

    // The player's events.
    void MyMPlayer1PlayStart(QObject* Sender, float AMusicLength);
    void MyMPlayer1PlayEnd(QObject* Sender);
    void MyMPlayer1PlayStop(QObject* Sender);
    void MyMPlayer1PlayPause(QObject* Sender);
    void MyMPlayer1PlayNewData(QObject* Sender, qint64 AMusicPos, double AMusicTime);

    // State of the current track, read-only for everyone else.
    QString ScrollText() const { return FScrollText; }
    float MusicLength() const { return FMusicLength; }
    double NowMusicPos() const { return FNowMusicPos; }
    bool HaveImage() const { return FHaveImage; }
    const QImage& PlayImage() const { return FPlayImage; }
    // The "Index" number of the row last started.
    int SelectedIndex() const { return selectedIndex; }
    void SetSelectedIndex(int index) { selectedIndex = index; }

    // Intents of the display and the windows.
    // The title back to the idle text (the display does this once playback has stopped).
    void ResetToIdle() { SetScrollText(IdleText()); }
    // The loaded local track's title again, after the title format changed.
    void RefreshScrollTitle();
    void SetIdleText(const QString& text) { SetScrollText(text); }
    // The play buttons of the control windows drawn again (after a mode switch).
    void RedrawPlayButtons() { Q_EMIT playButtonsChanged(); }
    // The 40 ms display tick (spectrum, progress, time, title) and the 50 ms note tick.
    void StartDisplay();
    void StopDisplay();
    bool DisplayRunning() const { return Timer_Display.isActive(); }
    void StartPictureAnimation();
    void StopPictureAnimation();
    bool PictureAnimationRunning() const { return FPictureRunning; }
    // Width of the main window's progress bar in pixels: Positon() maps onto it.
    void SetProgressBarWidth(int width) { SyncBarWidth = width; }
    int ProgressBarWidth() const { return SyncBarWidth; }
    // The display's report of the playing position for the taskbar, and its clearing once the
    // position is back at the start.
    void ReportTaskbarProgress(double position, double length);
    void ClearTaskbarProgress();
    bool TaskbarProgressRunning() const { return TaskbarProgressRun; }
    // What the display reads of the player.
    bool GetFFTData(TFFTData& fft) const;
    QString StreamTitle() const;
    // The title the playing station announced last ("StreamTitle"), empty while none or when
    // no stream plays; and that title with the station's name, as the tray and rows show it.
    QString CurrentStreamTitle() const { return FStreamTitle; }
    QString StreamTitleText() const;
    float PlayerMusicLength() const;
    TMusicPlayMode PlayMode() const;
    TMusicExtType ExtType() const;

    static QString IdleText();

Q_SIGNALS:
    void playStarted();
    void playEnded();
    void playStopped();
    void playPaused(bool paused);
    void playPictureChanged(TPlayPicture picture, const QImage& cover);
    void streamInfoChanged(const TStreamInfo& info);
    void timeLabelsChanged(const QString& musicTime, const QString& playTime);
    void progressReset();
    void positionChanged(double seconds);
    void scrollTextChanged(const QString& text);
    void trayHintChanged(const QString& hint);
    // The playing station announced another title (empty: none); at most one display tick
    // after it arrived.
    void streamTitleChanged(const QString& title);
    // A station's address gave no answer within the engine's time-out (or refused).
    void streamOpenFailed(const QString& address);
    void playButtonsChanged();
    void playTypeChanged(TMusicPlayType type);
    void repeatTypeChanged(TMusicRepeatType type);
    void lyricsChanged(const QString& lyrics);
    void lyricsCleared();
    void playListRefreshRequested(bool AInitScroll);
    void playListRepaintRequested();
    void autoScrollRequested(const QString& direction);
    void stayOnTopRequested(bool onTop);
    void volumeSyncRequested(bool soundOff, int percent);
    void spectrumResetRequested();
    void taskbarProgressStateChanged(TTaskbarProgressState state);
    void taskbarProgressChanged(double position, double length);
    void taskbarProgressCleared();
    // The display ticks.
    void displayTick();
    void pictureTick();

private:
    void ResetPlayDisplay(); // picture black, labels hidden, times zero, progress at start
    void SetScrollText(const QString& text);
    void SetIdleIfNothingPlays();
    void ShowStoppedIfNotOpened();
    void CheckStreamTitle();

    TMyMPlayer& MyMPlayer1;
    TEnvSettings& m_env;
    Hooks m_hooks;
    TMusicInfo FMusicInfo;

    QString FScrollText;
    QString FStreamTitle;
    float FMusicLength = 0;
    double FNowMusicPos = 0;
    bool FHaveImage = false;
    QImage FPlayImage; // the current track's cover when FHaveImage
    int selectedIndex = 0;
    bool TaskbarProgressRun = false;
    int SyncBarWidth = 0;
    QTimer Timer_Display; // 40 ms
    QTimer Timer_PlayBG;  // 50 ms, while the display tick does not run
    // While the display tick runs it counts off the note tick's 50 ms steps itself, so the
    // thread wakes once per painted frame, not twice; the frame shown at each tick is the same.
    void CountPictureSteps();
    void FollowPictureTimer();
    bool FPictureRunning = false;
    int FPictureDueMs = 0;
};

// Where the volume controls go for a volume in percent (see SetVolSync): the mini
// window's fill width, and the main window's thumb left and fill width; integer division.
struct TVolLayout {
    int miniFillWidth = 0;
    int thumbLeft = 0;
    int fillWidth = 0;
};
Q_DECLARE_METATYPE(TStreamInfo)

TVolLayout VolLayout(int APercent, int AMiniBarWidth, int AVolBottomLeft, int AVolBottomWidth,
                     int AVolThumbWidth);
