#pragma once

#include "app/AppTypes.h"
#include "skin/FormRecord.h"

#include <QDate>
#include <QObject>
#include <QSize>
#include <functional>

class TSettingsStore;

// The stored settings of the player as fields with write-through properties: a setter keeps
// the field and writes the value to the store at once. Side effects on other parts are the
// signals; the data module connects them.
class TEnvSettings : public QObject {
    Q_OBJECT
public:
    // Where ReadEnvValue hands values to other parts, in the order it reads them.
    struct ReadHooks {
        std::function<void(const QString& storedLanguage)> applyLanguage;
        // Repeat type, play type, pan and volume go into the player, then its index is -1.
        std::function<void(int repeatType, int playType, float pan, float volume)> applyPlayer;
        std::function<void(int number, int hotKey)> registerHotKey;
    };

    explicit TEnvSettings(TSettingsStore& store, QObject* parent = nullptr);

    TSettingsStore& store() { return m_store; }

    void ReadEnvValue(const ReadHooks& hooks);
    // First-run defaults, in their fixed order; the fields are not reloaded.
    void WriteDefaultValues(float masterVolume);
    // A centred column of the main, equaliser, playlist and lyrics windows.
    void WriteDefaultGeometry(QSize screen);

    void ReadFormInfoFromReg(TSRFormRecord form, TMyFormInfo& info);
    void WriteSizeToReg(const QString& name, const TRectLTRB& rect);
    void WriteVisibleToReg(const QString& name, bool visible);
    void WriteControlShowMode(TControlMode mode);

    // Days since 1899-12-30, the date encoding of the store.
    static double toDateValue(const QDate& date);

    bool AlwaysOnTop() const { return FAlwaysOnTop; }
    void SetAlwaysOnTop(bool value);
    bool PlayOnTop() const { return FPlayOnTop; }
    void SetPlayOnTop(bool value);
    bool MinimizedGoTray() const { return FMinimizedGoTray; }
    void SetMinimizedGoTray(bool value);
    bool OnEQ() const { return FOnEQ; }
    void SetOnEQ(bool value);
    int OnEQIndex() const { return FOnEQIndex; }
    void SetOnEQIndex(int value);
    bool RunWinLogin() const { return FRunWinLogin; }
    void SetRunWinLogin(bool value);
    bool AutoPlay() const { return FAutoPlay; }
    void SetAutoPlay(bool value);
    bool MinMode() const { return FMinMode; }
    void SetMinMode(bool value);
    bool OpenDialogPos() const { return FOpenDialogPos; }
    void SetOpenDialogPos(bool value);
    int PosChangeValue() const { return FPosChangeValue; }
    void SetPosChangeValue(int value);
    int BigPosChangeValue() const { return FBigPosChangeValue; }
    void SetBigPosChangeValue(int value);
    bool ADDCDList() const { return FAddCDList; }
    void SetADDCDList(bool value);
    bool CDPlay() const { return FCDPlay; }
    void SetCDPlay(bool value);
    int SkinType() const { return FSkinType; }
    void SetSkinType(int value);
    TTitleRecord TitleRecord() const { return FTitleRecord; }
    void SetTitleRecord(TTitleRecord value);
    bool TitleScroll() const { return FTitleScroll; }
    void SetTitleScroll(bool value);
    bool UseHotKey() const { return FUseHotKey; }
    void SetUseHotKey(bool value);
    int HotKeyValue(int number) const;
    void SetHotKeyValue(int number, int value);
    bool UpdateInform() const { return FUpdateInform; }
    void SetUpdateInform(bool value);
    QString Update();
    void SetUpdate(const QString& value);
    // The base address of the update and counter server; empty (the default): none, and no
    // connection is ever made. Read from the store each time.
    QString ServerURL() const;
    void SetServerURL(const QString& value);
    TDoubleClickPlayType DoubleClickPlayType() const { return FDoubleClickPlayType; }
    void SetDoubleClickPlayType(TDoubleClickPlayType value);
    TSavePlayListRecord SavePlayListRecord() const { return FSavePlayListRecord; }
    void SetSavePlayListRecord(TSavePlayListRecord value);
    int MusicPlayType() const { return FMusicPlayType; }
    void SetMusicPlayType(int value);
    int MusicRepeatType() const { return FMusicRepeatType; }
    void SetMusicRepeatType(int value);
    float Volume() const { return FVolume; }
    // Clamped to 0..1 before it is stored.
    void SetVolume(float value);
    float PanPos() const { return FPanPos; }
    void SetPanPos(float value);
    float MasterVolume() const { return FMasterVolume; }
    void SetMasterVolume(float value);
    bool SoundOff() const { return FSoundOff; }
    void SetSoundOff(bool value);
    TControlMode ControlShowMode() const { return FControlMode; }
    void SetControlMode(TControlMode value) { FControlMode = value; }
    // The requested interface language ("" for the system's); the data module applies it.
    QString StoredLanguage() const { return FLanguage; }
    void StoreLanguage(const QString& code);

Q_SIGNALS:
    void alwaysOnTopChanged(bool on);
    void playOnTopChanged(bool on);
    void onEQChanged(bool on);
    void runWinLoginChanged(bool on);
    void titleRecordChanged();
    void volumeChanged(float volume);
    void panPosChanged(float pan);
    void masterVolumeChanged(float volume);
    void musicPlayTypeChanged(int playType);
    void musicRepeatTypeChanged(int repeatType);

private:
    void writeBool(const QString& key, const QString& name, bool value);
    void writeInteger(const QString& key, const QString& name, int value);
    void writeFloat(const QString& key, const QString& name, float value);
    bool readBool(const QString& key, const QString& name);
    int readInteger(const QString& key, const QString& name);

    TSettingsStore& m_store;
    bool FAlwaysOnTop = false;
    bool FPlayOnTop = false;
    bool FMinimizedGoTray = false;
    bool FOnEQ = false;
    int FOnEQIndex = 0;
    bool FRunWinLogin = false;
    bool FAutoPlay = false;
    bool FMinMode = false;
    bool FOpenDialogPos = false;
    int FPosChangeValue = 0;
    int FBigPosChangeValue = 0;
    bool FAddCDList = false;
    bool FCDPlay = false;
    int FSkinType = 0;
    TTitleRecord FTitleRecord = trNo1;
    bool FTitleScroll = false;
    bool FUseHotKey = false;
    int FHotKeys[12] = {};
    bool FUpdateInform = false;
    QString FUpdateWeek;
    TDoubleClickPlayType FDoubleClickPlayType = dcpNo1;
    TSavePlayListRecord FSavePlayListRecord = plrNo1;
    int FMusicPlayType = 0;
    int FMusicRepeatType = 0;
    float FVolume = 0.0f;
    float FPanPos = 0.0f;
    float FMasterVolume = 0.0f;
    bool FSoundOff = false;
    TControlMode FControlMode = cmBasic;
    QString FLanguage;
};
