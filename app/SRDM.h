#pragma once

#include "app/AppTypes.h"
#include "app/DataModuleCommands.h"
#include "app/EQControl.h"
#include "app/EnvSettings.h"
#include "app/PlaybackController.h"
#include "app/PlaylistEditor.h"
#include "app/PlaylistModel.h"
#include "app/SettingsStore.h"
#include "app/SleepTimer.h"
#include "audio/MyMPlayer.h"
#include "services/HotKeyManager.h"
#include "services/HotKeyValue.h"
#include "services/TextMark.h"
#include "services/Translator.h"
#include "services/UrlLists.h"
#include "skin/FormRecord.h"
#include "skin/SkinLoader.h"
#include "windows/WindowLayout.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TCdArrival;

class QWidget;
class TSkinImage;
class TMusicConverter;
class TLauncherEntry;
class TMprisService;
class TLogindPower;

// The data module: created first and destroyed last, it owns the parts of the running player
// and offers the operations the windows call. Each concern lives in its own class; this one
// wires them together and keeps the start-up and shutdown order.
class TSRDM : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString settingsPath;  // empty: the default store location
        QString programFolder; // where Skins/ and locale/ are; empty: the executable's folder
        QStringList arguments; // command-line arguments without the program name
        // Runs the first-run dialog; returns when the defaults are written. Empty: write them
        // at once without a dialog (tools and tests).
        std::function<void(TSRDM&)> runFirstRunDialog;
    };

    explicit TSRDM(Options options, QObject* parent = nullptr);
    ~TSRDM() override;

    void DataModuleCreate();
    // Called when the main window first shows.
    void FormInit();
    // The shutdown writes; safe to call more than once.
    void DataModuleDestroy();
    // For a start cut short before FormInit: the saved list and window records were never
    // read back, so the shutdown writes nothing over them.
    void SkipShutdownWrites() { m_destroyed = true; }

    // The stream volume: a write is ignored while the program starts; otherwise the player
    // takes the value as given and the store keeps it clamped to 0..1.
    float Volume() const { return MyMPlayer1.MusicVolume(); }
    void SetVolume(float value);
    float PanPos() const { return MyMPlayer1.MusicPanPos(); }
    void SetPanPos(float value) { m_env.SetPanPos(value); }
    float MasterVolume() const { return MyMPlayer1.MusicMasterVolume(); }
    void SetMasterVolume(float value) { m_env.SetMasterVolume(value); }
    bool SoundOff() const { return m_env.SoundOff(); }
    void SetSoundOff(bool value) { m_env.SetSoundOff(value); }
    void SetVolSync() { m_playback.SetVolSync(); }
    bool BassReady() const { return MyMPlayer1.BassReady(); }
    // The title of message boxes: the translated product name.
    QString Title() const { return _T(QStringLiteral("소라비")); }
    // "MP3 -> WAV": asks for a target and converts with a progress window.
    void ConvertMusicFile(const QString& path);

    // The playlist: one model is both the player's list and what the playlist view shows.
    TPlaylistModel& PlayList() { return m_playList; }
    bool IsURLHeader(const QString& AURL) const { return ::IsURLHeader(AURL); }
    // AddListView is kept for the callers' sake: with one store every add reaches the view.
    void AddMusicFile(const QString& FilePath, int AddIndex = -1, bool AddListView = true);
    void SearchDirectory(const QString& APath);
    void AddMusicListFromReg();
    void DelMusicFileFromList(int Index);
    // With one store the rows are the player's list: false only forgets the current entry.
    void ClearMusicFileFromList(bool AClearListView = true);
    int GetMusicPlayListCount() const { return MyMPlayer1.GetMusicPlayListCount(); }
    QString GetMusicPlayListFile(int AIndex) const {
        return MyMPlayer1.GetMusicPlayListFile(AIndex);
    }
    int GetMusicPlayIndex() const { return MyMPlayer1.MusicPlayIndex(); }
    void SetMusicPlayIndex(int AIndex) { MyMPlayer1.SetMusicPlayIndex(AIndex); }
    QString GetNowPlayFile() const { return MyMPlayer1.MusicFile(); }
    // After the view sorted or dragged rows: new row i is old row AOrder[i]; the entry last
    // started (by its "Index" number, the last match winning) becomes the current one again.
    bool ReorderMusicList(const QList<int>& AOrder);
    // File and folder dialogs. AddSelMusicFile's title is one of kAddMusicTitles, translated.
    static const QStringList kAddMusicTitles;
    bool AddSelMusicFile(const QString& TitleName, bool ClearList);
    bool AddDirMusicFile(bool ClearList, bool NowPlay);
    void OpenPlayListFile();
    void SavePlayListFile();
    // "PlayList.SRl": reloaded at start, written at exit by "SavePlayListRecord".
    void ReloadSavedPlayList();
    void SavePlayListAtExit();
    // Playback: the controller owns its state and signals; windows connect to it directly.
    TPlaybackController& Playback() { return m_playback; }
    void Play() { m_playback.Play(); }
    void Pause(bool Action) { m_playback.Pause(Action); }
    // The play button's action: start, resume or pause by the play mode. True when it paused.
    bool PlayOrPause();
    void Stop() { m_playback.Stop(); }
    void Next() { m_playback.Next(); }
    void Prev() { m_playback.Prev(); }
    // Plays entry AIndex (0 when negative); on an empty list asks for files instead.
    void PlayIndex(int AIndex) { m_playback.PlayIndex(AIndex); }
    void RePlay() { m_playback.RePlay(); }
    // Seeks to a pixel offset of the main window's progress bar (its width: the controller's
    // ProgressBarWidth).
    bool Positon(int AValue) { return m_playback.Positon(AValue); }
    void NowPlayPosChange(int Value) { m_playback.NowPlayPosChange(Value); }
    // The seek steps of the "back"/"forward" commands and of Ctrl+Left/Right, in seconds.
    int PosChangeStep() const { return MusicTitle::PosChangeSeconds(m_env.PosChangeValue()); }
    int BigPosChangeStep() const {
        return MusicTitle::BigPosChangeSeconds(m_env.BigPosChangeValue());
    }
    void ChangePlayType() { m_playback.ChangePlayType(); }
    void ChangeRepeatType() { m_playback.ChangeRepeatType(); }
    // The caption of repeat-one, shared by the menus and the repeat buttons' hints.
    static QString RepeatOneCaption() { return N_("한곡 반복"); }
    TMusicPlayMode GetMusicPlayMode() const { return MyMPlayer1.MusicPlayMode(); }
    TMusicPlayType GetMusicPlayType() const { return MyMPlayer1.MusicPlayType(); }
    TMusicRepeatType GetMusicRepeatType() const { return MyMPlayer1.MusicRepeatType(); }
    float GetMusicPosition() const { return MyMPlayer1.MusicPosition(); } // milliseconds
    TMusicExtType GetNowPlayExtType() const { return MyMPlayer1.MusicExtType(); }
    TMusicSoundEffect GetMusicSoundEffect() const { return MyMPlayer1.MusicSoundEffet(); }
    // The sound output in use ("pulse", "alsa" or "null").
    QString OutputName() { return MyMPlayer1.Engine().OutputName(); }
    bool GetMusicTitle(const QString& AFileName, QString& ATitleName) const {
        return m_playback.GetMusicTitle(AFileName, ATitleName);
    }
    float GetMusicLength(const QString& AFileName) { return m_playback.GetMusicLength(AFileName); }
    // Shows the file-information window for a file; nothing when there is no such file.
    void ShowFileInfo(const QString& AFilePath);

    // Settings and the store.
    TEnvSettings& Env() { return m_env; }
    TSettingsStore& Store() { return m_store; }
    // The equalizer: presets, on/off, the chosen preset and the gains in the player.
    TEQControl& EQ() { return m_eq; }

    // The first-run work of the initialisation dialog: defaults, then the default geometry.
    // With AReset, every setting is read again afterwards.
    void WriteFirstRunSettings(bool AReset);

    // Translation.
    QString _T(const QString& text) const { return m_translator.translate(text); }
    QString Language() const { return m_translator.GetCurrentLanguage(); }
    void SetLanguage(const QString& code);
    // A language chosen from a menu while the program runs ("" for the system's): stored and
    // used at once. A named language also swaps the equalizer and playlist sheets that differ
    // by language and names the idle title anew. Windows retranslate on languageChanged.
    void SwitchLanguage(const QString& code);
    QStringList GetListOfLanguages() const { return m_translator.GetListOfLanguages(); }
    const QStringList& LangList() const { return FLangList; }
    void TranslateComponent(QObject* root) const;
    void RetranslateComponent(QObject* root) const;
    TTranslator& Translator() { return m_translator; }

    // Window geometry and which windows show: the window layout.
    TWindowLayout& Layout() { return m_layout; }
    void ReadFormInfoFromReg(TSRFormRecord form, TMyFormInfo& info) {
        m_env.ReadFormInfoFromReg(form, info);
    }

    // Skins: the package beside the program, the images of the windows and the skin type.
    QString SkinDataFileName() const { return FSkinLoader.SkinDataFileName(); }
    bool SetSkinDataFileName(const QString& path);
    TSkinLoader& SkinLoader() { return FSkinLoader; }
    bool DrawSkinData(TSRFormRecord form, TSkinImage* image, const QString& name);
    bool LoadSkins(TSRFormRecord form);
    QString GetSkinInfo(const QString& attribute);
    int SkinType() const { return m_env.SkinType(); }
    void DefaultSkinClick() { ChangeSkinType(0); }
    void RedSkinClick() { ChangeSkinType(1); }
    // Repaints every skinned window that exists.
    void SetSkin();
    // What the skinned controls show besides their images: playing, orders, mute, EQ.
    void SetSkinStateProvider(std::function<TSkinState()> provider) {
        m_skinState = std::move(provider);
    }
    // Opens, toggles or switches to a window: the playlist, equalizer, lyrics and options
    // windows show when hidden and close when shown; frMini and frControl switch the control
    // mode. A window that does not exist yet is not opened.
    void ShowOptionForm(TSRFormRecord form);
    // The address dialog; until one is registered the request is dropped.
    void ShowURLForm(TURLOpenMode mode);
    void SetURLFormHandler(std::function<void(TURLOpenMode)> handler) {
        m_urlForm = std::move(handler);
    }
    // The station lists: "Url/Default.XML" (copied from data/ beside the program when
    // missing) and the user's "Url/User.XML".
    TUrlLists& UrlLists();
    void GetUrlList(bool AGetDefault, TUrlItems& list) { UrlLists().GetUrlList(AGetDefault, list); }
    bool SaveUrlList(const TUrlItems& list) { return UrlLists().SaveUrlList(list); }
    // What reaches the running player from a second start, and shell commands.
    void HandleCopyData(const QString& text);
    void HandleShellCommand(const QString& text);
    void RestoreMainForm();

    // What remotes (the bus services, tray, hot keys, shell commands) drive the player with.
    TPlayerCommands& Commands() { return m_commands; }
    // Desktop services on the session bus; without a bus the player runs without them.
    // The taskbar progress (the launcher entry docks read): none without a bus.
    void CreateTaskBar();
    TLauncherEntry* TaskbarList() const { return FTaskbarList.get(); }
    // "org.mpris.MediaPlayer2.sorabi": media keys, panel widgets, playerctl.
    void CreateMpris();
    TMprisService* Mpris() const { return m_mpris.get(); }
    // Audio CDs: arrivals reported by UDisks2 on the system bus (none without one), and
    // Cd().AddDisc for a disc a launcher names.
    void CreateCdWatch();
    TCdArrival& Cd() { return *m_cd; }

    // System-wide hot keys: the stored values are registered at start while "UseHotKey" is on;
    // presses come as the manager's hotKeyPressed.
    THotKeyManager& HotKeyManager1() { return m_hotKeys; }
    static int GetHotKeyValue(int modifiers, int key) {
        return HotKeyValue::GetHotKeyValue(modifiers, key);
    }
    // Registers AHotKey as hot key AHotKeyNum (1..12) and stores it; false, with nothing
    // changed, when it cannot be registered. With AddOK false, 0 is stored and nothing
    // registered.
    bool AddHotKeyValue(bool AddOK, int AHotKeyNum, int AHotKey);
    // Off releases every registration; on registers the stored values again and returns the
    // numbers that could not be.
    QList<int> SetUseHotKey(bool value);

    // The sleep timer the options page arms; at its end the settings and the playlist are
    // saved, then the machine goes off, sleeps or logs off through logind, or the player ends.
    TSleepTimer& SleepTimer() { return m_sleepTimer; }

    TInitMode InitMode() const { return FInitMode; }
    QString ParamStr() const { return FParamStr; }
    bool NowInitApp() const { return FNowInitApp; }
    QString ProgramFolder() const { return m_programFolder; }
    const QStringList& MusicExtList() const { return FMusicExtList; }

Q_SIGNALS:
    void copyDataHandled(const QString& text);
    void skinChanged(int skinType);
    // The playlist view should recount and rescale its scroll bar.
    void refreshMusicListView(bool AInitScroll);
    // The sleep timer's request could not be made (no logind, or it refused): the text says so.
    void powerOffFailed(const QString& text);
    // Another interface language is in use.
    void languageChanged();

private:
    void ChangeSkinType(int type);
    void reportSkinError(const QString& error) const;
    void applyStartupLanguage(const QString& stored);
    void connectPlayerSettings();
    void connectPlayback();
    void PowerOffExpired(TPowerOffRecord record);

    Options m_options;
    // The player component; only the data module and the controller talk to it.
    TMyMPlayer MyMPlayer1;
    // It only keeps a reference to the settings while they are constructed.
    TPlaybackController m_playback{MyMPlayer1, m_env};
    QString m_programFolder;
    TSettingsStore m_store;
    TEnvSettings m_env;
    TEQControl m_eq{MyMPlayer1, m_env};
    TTranslator m_translator;
    QStringList FLangList;
    QStringList FMusicExtList;
    std::unique_ptr<TMusicConverter> m_converter;
    TSkinLoader FSkinLoader;
    std::function<TSkinState()> m_skinState;
    TPlaylistModel m_playList;
    TPlaylistEditor m_playListEditor{m_playList, {}};
    QString m_openDialogTitle; // the shared open dialog keeps the last title it was given

    bool FNowInitApp = false;
    TInitMode FInitMode = imGen;
    QString FParamStr;
    bool m_destroyed = false;
    std::function<void(TURLOpenMode)> m_urlForm;
    std::unique_ptr<TUrlLists> m_urlLists;
    TWindowLayout m_layout{m_env};
    TDataModuleCommands m_commands{*this};
    THotKeyManager m_hotKeys;
    TSleepTimer m_sleepTimer;
    std::unique_ptr<TLogindPower> m_logind; // on the system bus, made when first needed
    // Last, so they go first: both watch the parts above.
    std::unique_ptr<TLauncherEntry> FTaskbarList;
    std::unique_ptr<TMprisService> m_mpris;
    std::unique_ptr<TCdArrival> m_cd;
};
