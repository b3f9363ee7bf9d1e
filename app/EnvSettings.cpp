/*
 * Caches the program's settings in fields and mirrors changes into the settings store, always
 * under the current-user root. ReadEnvValue fills the fields at start and calls optional hooks at
 * fixed points: the language right after it is read, the player once repeat, play type, pan and
 * volume are known, and each hot key that is set. Each setter assigns its field and writes it to
 * the store. Some setters then emit a change signal carrying the stored value. Window geometry is
 * kept per window under the user key, and minimum sizes are enforced when it is read.
 */
#include "app/EnvSettings.h"

#include "app/RegKeys.h"
#include "app/SettingsStore.h"

#include <QtMath>

namespace {
// Every read and write in this file goes through this one root.
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
// The smallest window size accepted on read. 167 is also the height of each window in the default
// column.
constexpr int kMinWidth = 341;
constexpr int kMinHeight = 167;
// Height floor for the mini form only.
constexpr int kMiniMinHeight = 44;

// Hot key numbers 1..12 become HotKey1..HotKey12.
QString hotKeyName(int number) {
    return QStringLiteral("HotKey") + QString::number(number);
}

// A form without a case here gets an empty key name.
QString formKeyName(TSRFormRecord form) {
    switch (form) {
    case frControl:
        return RegKeys::MainControl;
    case frPL:
        return RegKeys::PlayListControl;
    case frEQ:
        return RegKeys::EQControl;
    case frLyrics:
        return RegKeys::LyRicControl;
    default:
        return {};
    }
}
} // namespace

TEnvSettings::TEnvSettings(TSettingsStore& store, QObject* parent)
    : QObject(parent), m_store(store) {}

void TEnvSettings::writeBool(const QString& key, const QString& name, bool value) {
    m_store.WriteRegBool(HKCU, key, name, value);
}
void TEnvSettings::writeInteger(const QString& key, const QString& name, int value) {
    m_store.WriteRegInteger(HKCU, key, name, value);
}
void TEnvSettings::writeFloat(const QString& key, const QString& name, float value) {
    m_store.WriteRegFloat(HKCU, key, name, value);
}
bool TEnvSettings::readBool(const QString& key, const QString& name) {
    return m_store.ReadRegBool(HKCU, key, name);
}
int TEnvSettings::readInteger(const QString& key, const QString& name) {
    return m_store.ReadRegInteger(HKCU, key, name);
}

// Whole days from the fixed base date, as a double: the base date gives 0, the next day 1, and
// earlier dates are negative.
double TEnvSettings::toDateValue(const QDate& date) {
    return double(QDate(1899, 12, 30).daysTo(date));
}

void TEnvSettings::ReadEnvValue(const ReadHooks& hooks) {
    using namespace RegKeys;
    // Read and handed to the hook before every other setting.
    FLanguage = m_store.ReadRegString(HKCU, Option, QStringLiteral("Language"));
    if (hooks.applyLanguage)
        hooks.applyLanguage(FLanguage);
    FAlwaysOnTop = readBool(Common, QStringLiteral("AlwaysOnTop"));
    FPlayOnTop = readBool(Common, QStringLiteral("PlayOnTop"));
    FMinimizedGoTray = readBool(Common, QStringLiteral("GoTray"));
    FOnEQ = readBool(Common, QStringLiteral("OnEQ"));
    FOnEQIndex = readInteger(Common, QStringLiteral("OnEQIndex"));
    FRunWinLogin = readBool(Common, QStringLiteral("RunWinLogin"));
    FAutoPlay = readBool(Common, QStringLiteral("AutoPlay"));
    FMinMode = readBool(Common, QStringLiteral("MinMode"));
    // The stored integer becomes the enum value as it is.
    FTitleRecord = TTitleRecord(readInteger(Title, QStringLiteral("TitleRecord")));
    FTitleScroll = readBool(Title, QStringLiteral("TitleScroll"));
    FPosChangeValue = readInteger(Common, QStringLiteral("PosChangeValue"));
    FBigPosChangeValue = readInteger(Common, QStringLiteral("BigPosChangeValue"));
    FUseHotKey = readBool(HotKey, QStringLiteral("UseHotKey"));
    // The key is read exactly as spelled; SetDoubleClickPlayType and WriteDefaultValues write the
    // same spelling.
    FDoubleClickPlayType =
        TDoubleClickPlayType(readInteger(Etc, QStringLiteral("DoublcClickPlayType")));
    FSavePlayListRecord =
        TSavePlayListRecord(readInteger(Etc, QStringLiteral("SavePlayListRecord")));
    FOpenDialogPos = readBool(Common, QStringLiteral("OpenDialogPos"));
    FMusicRepeatType = readInteger(User, QStringLiteral("MusicRepeatType"));
    FMusicPlayType = readInteger(User, QStringLiteral("MusicPlayType"));
    FPanPos = m_store.ReadRegFloat(HKCU, User, QStringLiteral("PanPos"));
    FVolume = m_store.ReadRegFloat(HKCU, User, QStringLiteral("Volume"));
    // The hook gets the four player values only after all of them have been read.
    if (hooks.applyPlayer)
        hooks.applyPlayer(FMusicRepeatType, FMusicPlayType, FPanPos, FVolume);
    FSoundOff = readBool(User, QStringLiteral("SoundOff"));
    FAddCDList = readBool(Common, QStringLiteral("ADDCDList"));
    FCDPlay = readBool(Common, QStringLiteral("CDPlay"));
    FUpdateInform = readBool(RegKeys::Update, QStringLiteral("UpdateInform"));
    FControlMode = TControlMode(readInteger(User, QStringLiteral("ControlShowMode")));
    FSkinType = readInteger(Common, QStringLiteral("SkinType"));

    // Today's value is written only when its whole-day part differs from the stored one, so
    // repeated starts on the same day write nothing.
    const double today = toDateValue(QDate::currentDate());
    if (qFloor(m_store.ReadRegDate(HKCU, Root, QStringLiteral("Today"))) != qFloor(today))
        m_store.WriteRegDate(HKCU, Root, QStringLiteral("Today"), today);

    // With hot keys off, the FHotKeys entries are not read and keep their earlier values.
    if (FUseHotKey) {
        for (int number = 1; number <= 12; ++number) {
            FHotKeys[number - 1] = readInteger(HotKey, hotKeyName(number));
            // A stored 0 means the slot has no key, so nothing is registered for it.
            if (FHotKeys[number - 1] != 0 && hooks.registerHotKey)
                hooks.registerHotKey(number, FHotKeys[number - 1]);
        }
    }
}

// Writes the first-run values. The master volume comes from the caller; the play volume starts at
// 0.5.
void TEnvSettings::WriteDefaultValues(float masterVolume) {
    using namespace RegKeys;
    writeBool(Common, QStringLiteral("AlwaysOnTop"), false);
    writeBool(Common, QStringLiteral("PlayOnTop"), false);
    writeBool(Common, QStringLiteral("GoTray"), true);
    writeBool(Common, QStringLiteral("OnEQ"), true);
    writeBool(Common, QStringLiteral("RunWinLogin"), false);
    writeBool(Common, QStringLiteral("AutoPlay"), true);
    writeBool(Common, QStringLiteral("MinMode"), true);
    writeBool(Title, QStringLiteral("TitleScroll"), true);
    writeBool(HotKey, QStringLiteral("UseHotKey"), false);
    writeBool(Common, QStringLiteral("OpenDialogPos"), false);
    writeBool(Common, QStringLiteral("AddCDList"), true);
    writeBool(Common, QStringLiteral("CDPlay"), true);
    writeBool(RegKeys::Update, QStringLiteral("UpdateInform"), false);
    writeInteger(Title, QStringLiteral("TitleRecord"), 0);
    writeInteger(Common, QStringLiteral("PosChangeValue"), 1);
    writeInteger(Common, QStringLiteral("BigPosChangeValue"), 1);
    writeInteger(Etc, QStringLiteral("DoublcClickPlayType"), 0);
    writeInteger(Etc, QStringLiteral("SavePlayListRecord"), 2);
    writeInteger(Common, QStringLiteral("OnEQIndex"), 0);
    writeFloat(User, QStringLiteral("MasterVolume"), masterVolume);
    writeFloat(User, QStringLiteral("Volume"), 0.5f);
    writeBool(RegKeys::Update, QStringLiteral("UpdateInform"), true);
    writeInteger(Common, QStringLiteral("SkinType"), 0);
}

// Stacks the main, equalizer and playlist windows in one column centred on the screen, each 167
// high, with the lyrics window below them, hidden. On a 1920x1080 screen, x = (1920 - 341) / 2 =
// 789 and y = (1080 - 501) / 2 = 289, so the tops are 289, 456, 623 and 790.
void TEnvSettings::WriteDefaultGeometry(QSize screen) {
    const int x = (screen.width() - kMinWidth) / 2;
    const int y = (screen.height() - 501) / 2;
    const struct {
        const QString& name;
        int top;
        bool visible;
    } column[] = {{RegKeys::MainControl, y, true},
                  {RegKeys::EQControl, y + 167, true},
                  {RegKeys::PlayListControl, y + 334, true},
                  {RegKeys::LyRicControl, y + 501, false}};
    for (const auto& window : column) {
        // The rect's Right and Bottom carry the width and height, as WriteSizeToReg stores them.
        WriteSizeToReg(window.name, {x, window.top, kMinWidth, kMinHeight});
        WriteVisibleToReg(window.name, window.visible);
    }
}

void TEnvSettings::ReadFormInfoFromReg(TSRFormRecord form, TMyFormInfo& info) {
    // Each form has its own subkey under the user key.
    const QString key = RegKeys::User + QLatin1Char('\\') + formKeyName(form);
    info.Visible = readBool(key, QStringLiteral("Visible"));
    // A stored left or top of 0 or less leaves the caller's value in info unchanged.
    if (const int left = readInteger(key, QStringLiteral("Left")); left > 0)
        info.Left = left;
    if (const int top = readInteger(key, QStringLiteral("Top")); top > 0)
        info.Top = top;
    const int width = readInteger(key, QStringLiteral("Width"));
    // Width and height never drop below the minimum: a stored height of 0 gives 44 for the mini
    // form and 167 for any other.
    info.Width = width > kMinWidth ? width : kMinWidth;
    const int height = readInteger(key, QStringLiteral("Height"));
    const int minHeight = form == frMini ? kMiniMinHeight : kMinHeight;
    info.Height = height > minHeight ? height : minHeight;
}

// Right and Bottom are stored as Width and Height, so callers pass sizes in them, not far edges.
void TEnvSettings::WriteSizeToReg(const QString& name, const TRectLTRB& rect) {
    const QString key = RegKeys::User + QLatin1Char('\\') + name;
    writeInteger(key, QStringLiteral("Left"), rect.Left);
    writeInteger(key, QStringLiteral("Top"), rect.Top);
    writeInteger(key, QStringLiteral("Width"), rect.Right);
    writeInteger(key, QStringLiteral("Height"), rect.Bottom);
}

void TEnvSettings::WriteVisibleToReg(const QString& name, bool visible) {
    writeBool(RegKeys::User + QLatin1Char('\\') + name, QStringLiteral("Visible"), visible);
}

void TEnvSettings::WriteControlShowMode(TControlMode mode) {
    FControlMode = mode;
    writeInteger(QStringLiteral("Software\\Sorabi\\User"), QStringLiteral("ControlShowMode"), mode);
}

// Setters that emit a signal do so after the store write, so a slot that reads the store sees the
// new value.
void TEnvSettings::SetAlwaysOnTop(bool value) {
    FAlwaysOnTop = value;
    writeBool(RegKeys::Common, QStringLiteral("AlwaysOnTop"), value);
    Q_EMIT alwaysOnTopChanged(value);
}
void TEnvSettings::SetPlayOnTop(bool value) {
    FPlayOnTop = value;
    writeBool(RegKeys::Common, QStringLiteral("PlayOnTop"), value);
    Q_EMIT playOnTopChanged(value);
}
void TEnvSettings::SetMinimizedGoTray(bool value) {
    FMinimizedGoTray = value;
    writeBool(RegKeys::Common, QStringLiteral("GoTray"), value);
}
void TEnvSettings::SetOnEQ(bool value) {
    FOnEQ = value;
    writeBool(RegKeys::Common, QStringLiteral("OnEQ"), value);
    Q_EMIT onEQChanged(value);
}
void TEnvSettings::SetOnEQIndex(int value) {
    FOnEQIndex = value;
    writeInteger(RegKeys::Common, QStringLiteral("OnEQIndex"), value);
}
void TEnvSettings::SetRunWinLogin(bool value) {
    FRunWinLogin = value;
    writeBool(RegKeys::Common, QStringLiteral("RunWinLogin"), value);
    Q_EMIT runWinLoginChanged(value);
}
void TEnvSettings::SetAutoPlay(bool value) {
    FAutoPlay = value;
    writeBool(RegKeys::Common, QStringLiteral("AutoPlay"), value);
}
void TEnvSettings::SetMinMode(bool value) {
    FMinMode = value;
    writeBool(RegKeys::Common, QStringLiteral("MinMode"), value);
}
void TEnvSettings::SetOpenDialogPos(bool value) {
    FOpenDialogPos = value;
    writeBool(RegKeys::Common, QStringLiteral("OpenDialogPos"), value);
}
void TEnvSettings::SetPosChangeValue(int value) {
    FPosChangeValue = value;
    writeInteger(RegKeys::Common, QStringLiteral("PosChangeValue"), value);
}
void TEnvSettings::SetBigPosChangeValue(int value) {
    FBigPosChangeValue = value;
    writeInteger(RegKeys::Common, QStringLiteral("BigPosChangeValue"), value);
}
void TEnvSettings::SetADDCDList(bool value) {
    FAddCDList = value;
    writeBool(RegKeys::Common, QStringLiteral("ADDCDList"), value);
}
void TEnvSettings::SetCDPlay(bool value) {
    FCDPlay = value;
    writeBool(RegKeys::Common, QStringLiteral("CDPlay"), value);
}
void TEnvSettings::SetSkinType(int value) {
    FSkinType = value;
    writeInteger(RegKeys::Common, QStringLiteral("SkinType"), value);
}
void TEnvSettings::SetTitleRecord(TTitleRecord value) {
    FTitleRecord = value;
    writeInteger(RegKeys::Title, QStringLiteral("TitleRecord"), value);
    Q_EMIT titleRecordChanged();
}
void TEnvSettings::SetTitleScroll(bool value) {
    FTitleScroll = value;
    writeBool(RegKeys::Title, QStringLiteral("TitleScroll"), value);
}
void TEnvSettings::SetUseHotKey(bool value) {
    FUseHotKey = value;
    writeBool(RegKeys::HotKey, QStringLiteral("UseHotKey"), value);
}
int TEnvSettings::HotKeyValue(int number) const {
    // A number outside 1..12 reads as 0, the same as an unset key.
    return number >= 1 && number <= 12 ? FHotKeys[number - 1] : 0;
}
void TEnvSettings::SetHotKeyValue(int number, int value) {
    // A number outside 1..12 is ignored, and nothing is written.
    if (number < 1 || number > 12)
        return;
    FHotKeys[number - 1] = value;
    writeInteger(RegKeys::HotKey, hotKeyName(number), value);
}
void TEnvSettings::SetUpdateInform(bool value) {
    FUpdateInform = value;
    writeBool(RegKeys::Update, QStringLiteral("UpdateInform"), value);
}
// Reads the store on every call and refreshes the cached field.
QString TEnvSettings::Update() {
    FUpdateWeek = m_store.ReadRegString(HKCU, RegKeys::Option, QStringLiteral("UpdateWeek"));
    return FUpdateWeek;
}
void TEnvSettings::SetUpdate(const QString& value) {
    FUpdateWeek = value;
    m_store.WriteRegString(HKCU, RegKeys::Option, QStringLiteral("UpdateWeek"), value);
}
QString TEnvSettings::ServerURL() const {
    // Trimmed on both read and write, so surrounding spaces never reach callers.
    return m_store.ReadRegString(HKCU, RegKeys::Update, QStringLiteral("ServerURL")).trimmed();
}
void TEnvSettings::SetServerURL(const QString& value) {
    m_store.WriteRegString(HKCU, RegKeys::Update, QStringLiteral("ServerURL"), value.trimmed());
}
void TEnvSettings::SetDoubleClickPlayType(TDoubleClickPlayType value) {
    FDoubleClickPlayType = value;
    writeInteger(RegKeys::Etc, QStringLiteral("DoublcClickPlayType"), value);
}
void TEnvSettings::SetSavePlayListRecord(TSavePlayListRecord value) {
    FSavePlayListRecord = value;
    writeInteger(RegKeys::Etc, QStringLiteral("SavePlayListRecord"), value);
}
void TEnvSettings::SetMusicPlayType(int value) {
    FMusicPlayType = value;
    writeInteger(RegKeys::User, QStringLiteral("MusicPlayType"), value);
    Q_EMIT musicPlayTypeChanged(value);
}
void TEnvSettings::SetMusicRepeatType(int value) {
    FMusicRepeatType = value;
    writeInteger(RegKeys::User, QStringLiteral("MusicRepeatType"), value);
    Q_EMIT musicRepeatTypeChanged(value);
}
void TEnvSettings::SetVolume(float value) {
    // A value outside 0..1 is clamped, and the clamped value is stored and signalled: 1.3 becomes
    // 1.0.
    FVolume = qBound(0.0f, value, 1.0f);
    writeFloat(RegKeys::User, QStringLiteral("Volume"), FVolume);
    Q_EMIT volumeChanged(FVolume);
}
void TEnvSettings::SetPanPos(float value) {
    // Unlike the volume, pan and master volume are stored without clamping.
    FPanPos = value;
    writeFloat(RegKeys::User, QStringLiteral("PanPos"), value);
    Q_EMIT panPosChanged(value);
}
void TEnvSettings::SetMasterVolume(float value) {
    FMasterVolume = value;
    writeFloat(RegKeys::User, QStringLiteral("MasterVolume"), value);
    Q_EMIT masterVolumeChanged(value);
}
void TEnvSettings::SetSoundOff(bool value) {
    FSoundOff = value;
    writeBool(RegKeys::User, QStringLiteral("SoundOff"), value);
}
void TEnvSettings::StoreLanguage(const QString& code) {
    // The field is set even when the stored value already matches.
    FLanguage = code;
    // Every start stores the language it chose, nearly always the stored one: a read costs far
    // less than a write.
    if (m_store.ReadRegString(HKCU, RegKeys::Option, QStringLiteral("Language")) != code)
        m_store.WriteRegString(HKCU, RegKeys::Option, QStringLiteral("Language"), code);
}
