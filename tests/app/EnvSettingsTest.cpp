/*
 * Checks the settings layer over a registry-style store kept in a temporary database. It covers
 * the values and window column written on first run, how window places are read back and clamped,
 * setters that write through at once with their signals and clamping, and ReadEnvValue calling its
 * hooks in order. Each test builds a fresh folder, store and settings object, so no test sees
 * another's values.
 */
#include "app/EnvSettings.h"

#include "app/RegKeys.h"
#include "app/SettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every key in these tests lives under the current-user root.
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

// Members are built in declaration order: the folder before the store that opens a file in it, and
// the store before the settings that hold a reference to it.
class EnvSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TSettingsStore store{dir.filePath(QStringLiteral("settings.db"))};
    TEnvSettings env{store};

    // Reads an integer under the current-user root; the value name is given as Latin-1.
    int integer(const QString& key, const char* name) {
        return store.ReadRegInteger(HKCU, key, QString::fromLatin1(name));
    }
    // Each window's values sit in a subkey of RegKeys::User named after the window, joined with a
    // backslash.
    QString windowKey(const QString& name) { return RegKeys::User + QLatin1Char('\\') + name; }
};
} // namespace

TEST_F(EnvSettingsTest, FirstRunDefaultsThenReadBack) {
    // The 0.8 passed here becomes MasterVolume in the store, while the playback volume read back
    // is 0.5.
    env.WriteDefaultValues(0.8f);
    env.WriteDefaultGeometry(QSize(1280, 1024));
    TEnvSettings::ReadHooks hooks;
    float appliedVolume = -1;
    // Only the volume argument of the player hook is captured; it must match what Volume()
    // reports.
    hooks.applyPlayer = [&](int, int, float, float volume) { appliedVolume = volume; };
    env.ReadEnvValue(hooks);

    EXPECT_TRUE(env.UpdateInform()); // written false, then true at the end
    EXPECT_EQ(env.SavePlayListRecord(), plrNo3);
    EXPECT_FLOAT_EQ(env.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(appliedVolume, 0.5f);
    EXPECT_EQ(env.PosChangeValue(), 1);
    EXPECT_EQ(env.BigPosChangeValue(), 1);
    EXPECT_TRUE(env.MinimizedGoTray());
    EXPECT_TRUE(env.OnEQ());
    EXPECT_TRUE(env.AutoPlay());
    EXPECT_TRUE(env.ADDCDList()); // written as "AddCDList", read as "ADDCDList"
    EXPECT_TRUE(env.TitleScroll());
    EXPECT_FALSE(env.UseHotKey());
    EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, RegKeys::User, QStringLiteral("MasterVolume")), 0.8f);
    // The defaults leave MusicPlayType unwritten.
    EXPECT_FALSE(store.ValueExists(HKCU, RegKeys::User, QStringLiteral("MusicPlayType")));

    // A column 341 wide and 501 high centred on 1280 x 1024: main, equaliser, playlist, then
    // the hidden lyrics window below it.
    const struct {
        QString name;
        TSRFormRecord form;
        int top;
        bool visible;
    } column[] = {{RegKeys::MainControl, frControl, 261, true},
                  {RegKeys::EQControl, frEQ, 428, true},
                  {RegKeys::PlayListControl, frPL, 595, true},
                  {RegKeys::LyRicControl, frLyrics, 762, false}};
    for (const auto& window : column) {
        SCOPED_TRACE(window.name.toStdString());
        // Left is (1280 - 341) / 2 = 469.5, kept as 469. Top is (1024 - 501) / 2 = 261.5, kept as
        // 261, and each 167-high window sits below the last: 428, 595, then 762 for the lyrics
        // window.
        EXPECT_EQ(integer(windowKey(window.name), "Left"), 469);
        EXPECT_EQ(integer(windowKey(window.name), "Top"), window.top);
        EXPECT_EQ(integer(windowKey(window.name), "Width"), 341);
        EXPECT_EQ(integer(windowKey(window.name), "Height"), 167);
        EXPECT_EQ(store.ReadRegBool(HKCU, windowKey(window.name), QStringLiteral("Visible")),
                  window.visible);
        // Read back as the windows get it.
        TMyFormInfo info;
        // ReadFormInfoFromReg gives the same numbers the store holds, visibility included.
        env.ReadFormInfoFromReg(window.form, info);
        EXPECT_EQ(info.Visible, window.visible);
        EXPECT_EQ(info.Left, 469);
        EXPECT_EQ(info.Top, window.top);
        EXPECT_EQ(info.Width, 341);
        EXPECT_EQ(info.Height, 167);
    }
}

TEST_F(EnvSettingsTest, DefaultGeometryOnAScreenSmallerThanTheColumn) {
    env.WriteDefaultGeometry(QSize(300, 400)); // (300-341)/2 truncates toward zero
    EXPECT_EQ(integer(windowKey(RegKeys::MainControl), "Left"), -20);
    // (400 - 501) / 2 = -50.5 gives -50 in the same way.
    EXPECT_EQ(integer(windowKey(RegKeys::MainControl), "Top"), -50);
}

TEST_F(EnvSettingsTest, FormInfoClamps) {
    const QString main = windowKey(RegKeys::MainControl);
    // Each case writes left, top, width and height for the main window, then reads them into an
    // info that starts at 7, 7 with no size.
    struct Case {
        TSRFormRecord form;
        int left, top, width, height;
        TMyFormInfo expected;
    } cases[] = {
        {frControl, 0, -5, 200, 100, {false, 7, 7, 341, 167}}, // keeps the previous place
        {frControl, 10, 20, 500, 300, {false, 10, 20, 500, 300}},
        {frControl, 10, 20, 341, 167, {false, 10, 20, 341, 167}},
    };
    // The first case, with left 0, top -5 and a size under 341 x 167, keeps the info's previous 7,
    // 7 and gets 341 x 167. Sizes at or above that are kept exactly, and the third case is the
    // boundary.
    for (const Case& c : cases) {
        store.WriteRegInteger(HKCU, main, QStringLiteral("Left"), c.left);
        store.WriteRegInteger(HKCU, main, QStringLiteral("Top"), c.top);
        store.WriteRegInteger(HKCU, main, QStringLiteral("Width"), c.width);
        store.WriteRegInteger(HKCU, main, QStringLiteral("Height"), c.height);
        TMyFormInfo info{false, 7, 7, 0, 0};
        env.ReadFormInfoFromReg(c.form, info);
        EXPECT_EQ(info.Left, c.expected.Left);
        EXPECT_EQ(info.Top, c.expected.Top);
        EXPECT_EQ(info.Width, c.expected.Width);
        EXPECT_EQ(info.Height, c.expected.Height);
    }
    // The mini window has no key of its own: it always comes back 341 x 44.
    env.WriteSizeToReg(QStringLiteral("MiniControl"), {50, 60, 600, 90});
    // The values written under MiniControl above have no effect on the mini window's info.
    TMyFormInfo mini;
    env.ReadFormInfoFromReg(frMini, mini);
    EXPECT_EQ(mini.Left, 0);
    EXPECT_EQ(mini.Top, 0);
    EXPECT_EQ(mini.Width, 341);
    EXPECT_EQ(mini.Height, 44);
    EXPECT_FALSE(mini.Visible);
}

TEST_F(EnvSettingsTest, WritesGoThroughAtOnceWithTheirSideEffects) {
    // Setters store at once and clamp: 1.7 is kept as 1.0 and -0.2 as 0.0, and the signal fires
    // for both writes.
    QSignalSpy volume(&env, &TEnvSettings::volumeChanged);
    env.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(env.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, RegKeys::User, QStringLiteral("Volume")), 1.0f);
    env.SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, RegKeys::User, QStringLiteral("Volume")), 0.0f);
    EXPECT_EQ(volume.count(), 2);

    QSignalSpy titles(&env, &TEnvSettings::titleRecordChanged);
    env.SetTitleRecord(trNo3);
    EXPECT_EQ(titles.count(), 1);
    // trNo3 is stored as 2 under the Title key.
    EXPECT_EQ(integer(RegKeys::Title, "TitleRecord"), 2);

    env.SetDoubleClickPlayType(dcpNo2);
    // dcpNo2 is stored as 1 under the Etc key, with the value name exactly as written here.
    EXPECT_EQ(integer(RegKeys::Etc, "DoublcClickPlayType"), 1);
    env.WriteControlShowMode(cmMini);
    // The show mode goes to a literal key path rather than one from RegKeys, and cmMini is stored
    // as 1.
    EXPECT_EQ(integer(QStringLiteral("SOFTWARE\\Sorabi\\User"), "ControlShowMode"), 1);
}

TEST_F(EnvSettingsTest, ReadEnvValueAppliesInOrderAndRegistersHotKeysOnlyWhenOn) {
    // Seeds the store before reading: the language, the repeat and play types, the pan, hot key 3
    // and a preset index of 99.
    store.WriteRegString(HKCU, RegKeys::Option, QStringLiteral("Language"),
                         QStringLiteral("en-US"));
    store.WriteRegInteger(HKCU, RegKeys::User, QStringLiteral("MusicRepeatType"), 1);
    store.WriteRegInteger(HKCU, RegKeys::User, QStringLiteral("MusicPlayType"), 2);
    store.WriteRegFloat(HKCU, RegKeys::User, QStringLiteral("PanPos"), -0.25);
    store.WriteRegInteger(HKCU, RegKeys::HotKey, QStringLiteral("HotKey3"), 0x4000 | 'P');
    store.WriteRegInteger(HKCU, RegKeys::Common, QStringLiteral("OnEQIndex"), 99); // as read

    QStringList calls;
    TEnvSettings::ReadHooks hooks;
    hooks.applyLanguage = [&](const QString& code) { calls << QStringLiteral("language ") + code; };
    hooks.applyPlayer = [&](int repeat, int play, float pan, float) {
        calls << QStringLiteral("player %1 %2 %3").arg(repeat).arg(play).arg(pan);
    };
    hooks.registerHotKey = [&](int number, int key) {
        calls << QStringLiteral("hotkey %1 %2").arg(number).arg(key);
    };
    // With UseHotKey unset, no hot key is registered, and the language hook is called before the
    // player hook.
    env.ReadEnvValue(hooks);
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("language en-US"), QStringLiteral("player 1 2 -0.25")}));
    // OnEQIndex is read back unchanged; 99 is not checked against any preset list here.
    EXPECT_EQ(env.OnEQIndex(), 99);

    store.WriteRegBool(HKCU, RegKeys::HotKey, QStringLiteral("UseHotKey"), true);
    calls.clear();
    // UseHotKey is now on, so the stored HotKey3 is registered as the last call.
    env.ReadEnvValue(hooks);
    EXPECT_EQ(calls.last(), QStringLiteral("hotkey 3 %1").arg(0x4000 | 'P'));
    // "Today" holds today's whole date.
    EXPECT_EQ(store.ReadRegDate(HKCU, RegKeys::Root, QStringLiteral("Today")),
              TEnvSettings::toDateValue(QDate::currentDate()));
}
