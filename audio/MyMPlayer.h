#pragma once

#include "audio/MusicTypes.h"
#include "audio/MyMPlayerStore.h"
#include "audio/StreamOpener.h"
#include "audio/engine/AudioEngine.h"

#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <array>
#include <memory>

// The one object through which the program plays sound: its own play list, one open channel,
// the play-mode state machine, volume, pan, the ten-band equalizer, position and length,
// spectrum data and stream metadata. Everything runs on the thread that owns it (the UI
// thread); the engine's end notice, the 300 ms tick and the answer of an address being
// opened reach it as queued calls. An address opens on a worker: the play request returns at
// once and the track starts (OnPlayStart) or fails (OnPlayOpenFail) when the answer comes; a
// newer request or a stop abandons an open that has not answered yet.
class TMyMPlayer : public QObject {
    Q_OBJECT
public:
    struct TEQParam {
        float fCenter = 0;
        float fBandwidth = 0;
        float fGain = 0;
    };
    static constexpr int kBands = 10;

    explicit TMyMPlayer(QObject* AOwner = nullptr);
    ~TMyMPlayer() override;

    // Properties.
    bool BassDllLoaded() const { return FBassDllLoader; }
    // Asked when first needed: the answer loads the decoding library.
    bool BassDllAPEDllLoaded() const { return FEngine->HasOpener(sorabi::audio::Opener::Ape); }
    bool BassDllFlacDllLoaded() const { return FEngine->HasOpener(sorabi::audio::Opener::Flac); }
    bool BassDllWMADllLoaded() const { return FEngine->HasOpener(sorabi::audio::Opener::Wma); }
    bool BassReady() const { return FEngine->IsReady(); }
    TMusicRepeatType MusicRepeatType() const { return FMusicRepeatType; }
    void SetMusicRepeatType(TMusicRepeatType v) { FMusicRepeatType = v; }
    TMusicPlayType MusicPlayType() const { return FMusicPlayType; }
    void SetMusicPlayType(TMusicPlayType v) { FMusicPlayType = v; }
    TMusicPlayMode MusicPlayMode() const { return FMusicPlayMode; }
    float MusicVolume() const { return FMusicVolume; }
    void SetMusicVolume(float AValue);
    float MusicMasterVolume() const;
    void SetMusicMasterVolume(float AValue);
    float MusicPosition() const; // milliseconds
    void SetMusicPosition(float ASeconds);
    qint64 MusicMaxPosition() const { return FMusicMaxPosition; }
    float MusicLength() const { return FMusicLength; }
    float MusicPanPos() const { return FMusicPanPos; }
    void SetMusicPanPos(float AValue);
    TMusicSoundEffect MusicSoundEffet() const { return FSoundEffect; }
    void SetMusicSoundEffet(TMusicSoundEffect AValue);
    QString MusicFile() const { return FPlayFileName; }
    // Opens the file or address (an address: asynchronously, see OpenPending) without playing.
    void SetMusicFile(const QString& AValue);
    // An address is being opened; Channel() is 0 until it answers.
    bool OpenPending() const { return FUrlOpener.Pending(); }
    int MusicPlayIndex() const { return FMusicPlayIndex; }
    void SetMusicPlayIndex(int AValue) { FMusicPlayIndex = AValue; }
    TMusicExtType MusicExtType() const { return FMusicExtType; }
    const TEQParam& EQParam(int ABand) const { return FEQParams[size_t(ABand)]; }

    TNotifyStartEvent OnPlayStart;
    TNotifyCommonEvent OnPlayEnd;
    TNotifyCommonEvent OnPlayStop;
    TNotifyCommonEvent OnPlayPause;
    TNotifyCommonEvent OnPlayResume;
    TNotifyNewDataEvent OnPlayNewData;
    // An address asked to play could not be opened (the answer came after the request).
    TNotifyCommonEvent OnPlayOpenFail;

    // The play list. It lives in AStore when one is given (nullptr: the player's own list);
    // the store must outlive the player's use of it.
    void SetMusicPlayListStore(TMusicPlayListStore* AStore);
    bool AddMusicPlayList(const QString& AFilePath, int AIndex);
    bool DelMusicPlayList(int AIndex);
    void ClearMusicPlayList();
    int GetMusicPlayListCount() const { return FMusicPlayList->EntryCount(); }
    QString GetMusicPlayListFile(int AIndex) const;
    int GetMusicPlayFileIndex(const QString& APath) const;
    bool SavePlayList(const QString& FilePath) const;
    bool CreateChannelMusicPlayList(int AIndex);
    bool PlayMusicPlayList(int AIndex);

    // Transport.
    void Play();
    void RePlay();
    void Stop();
    void Pause(bool AAction);
    void Next();
    void Prev();
    void ChangePos(int AValue);

    float GetSongLength(const QString& AFilePath);
    double GetMusicTime(qint64 APos) const;
    bool GetFFTData(TFFTData& AFFTData) const;
    bool SetEQOne(int AEQNum, float AEQValue);
    QString GetURLTag() const;
    QString GetURLTitle() const;
    // Converts to a WAV file; false (with *AError) when the target cannot be written.
    bool DecodeWaveFile(const QString& FilePath, const QString& SaveFilePath,
                        const std::function<void(int)>& ProgressBar, QString* AError = nullptr);
    static bool FileExistsEx(const QString& APath);

    // For tests and tools: the engine under this player.
    sorabi::audio::AudioEngine& Engine() { return *FEngine; }
    sorabi::audio::HCHANNEL Channel() const { return FMusicChanner; }

private:
    sorabi::audio::HCHANNEL CreateMusicChannel(const QString& APath, TMusicExtType& AKind);
    sorabi::audio::HCHANNEL OpenSongStream(const QString& APath);
    sorabi::audio::Opener OpenerFor(const QString& APath) const;
    static TMusicExtType KindOf(sorabi::audio::Opener AOpener, const QString& APath);
    static bool IsAddress(const QString& APath);
    void OpenUrl(const QString& APath);
    void UrlOpened(const QString& APath, sorabi::audio::HCHANNEL AChannel);
    // SetMusicFile, then play what opened now, or once the address answers; false when
    // nothing opened and nothing is pending.
    bool OpenAndPlay(const QString& APath);
    void CloseChannel();
    bool StartMusicChannel();
    void SetMusicPlayMode(TMusicPlayMode AMode);
    void PauseMusic();
    void ResumeMusic();
    void EndSyncProc(sorabi::audio::HCHANNEL AChannel);
    void MusicTimerTimer();
    int NextIndex(bool AForward);

    std::unique_ptr<sorabi::audio::AudioEngine> FEngine;
    QTimer FMusicTimer;
    bool FBassDllLoader = false;
    QString FPlayFileName;
    TPlainPlayListStore FOwnPlayList;
    TMusicPlayListStore* FMusicPlayList = &FOwnPlayList;
    int FMusicPlayIndex = -1;
    std::array<sorabi::audio::HFX, kBands> FEQHandle{};
    std::array<TEQParam, kBands> FEQParams{};
    TMusicSoundEffect FSoundEffect;
    TMusicPlayMode FMusicPlayMode = pmStandby;
    TMusicRepeatType FMusicRepeatType = mrAll;
    TMusicPlayType FMusicPlayType = mpOrder;
    sorabi::audio::HCHANNEL FMusicChanner = 0;
    float FMusicVolume = 0;
    qint64 FMusicMaxPosition = 0;
    float FMusicPanPos = 0;
    float FMusicLength = 0;
    TMusicExtType FMusicExtType = etNone;
    bool FURLStream = false;
    bool FPlayWhenOpened = false; // the pending open was a play request
    QRandomGenerator FRandom;
    TStreamOpener FUrlOpener{*FEngine}; // declared after FEngine: goes before the engine
};
