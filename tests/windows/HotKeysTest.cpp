// System-wide hot keys under a private X server: the stored encoding mapped to keys, a press
// made by xdotool while another client has the focus running the command table, a key held by
// another client reported as a conflict, Num Lock on, and switching hot keys off releasing
// the grab so the other client can take it.
#include "app/SRDM.h"
#include "services/HotKeyValue.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/MenuCommandRunner.h"
#include "windows/SRMainForm.h"

#include <QTemporaryDir>
#include <QTest>
#include <X11/keysym.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

using namespace HotKeyValue;

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

bool XdoTool(const QStringList& args) {
    return sorabi::test::runProgram(QStringLiteral("xdotool"), args) == 0;
}

// Another X client that grabs and releases keys on the root window.
class OtherClient {
public:
    OtherClient() {
        int screen = 0;
        c = xcb_connect(nullptr, &screen);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        root = it.data->root;
        symbols = xcb_key_symbols_alloc(c);
    }
    ~OtherClient() {
        xcb_key_symbols_free(symbols);
        xcb_disconnect(c);
    }
    // True when the server let this client grab the key with these modifiers.
    bool Grab(xcb_keysym_t sym, quint16 modifiers) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_grab_key_checked(c, 0, root, modifiers, code,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }

private:
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t* symbols = nullptr;
};

constexpr quint16 kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

QString MakeTrack(const QString& dir, const QString& name) {
    const QString path = dir + QLatin1Char('/') + name;
    const QStringList args = {QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=30"),
                              path};
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

} // namespace

TEST(HotKeyValue, EncodesModifiersAndMapsKeys) {
    EXPECT_EQ(GetHotKeyValue(kModCtrl | kModAlt, 0x27), 0xC027);
    EXPECT_EQ(GetHotKeyValue(kModShift, 'A'), 0x2041);
    EXPECT_EQ(GetHotKeyValue(kModWin, 0x21), 0x10021);
    EXPECT_EQ(GetHotKeyValue(0, 0x1FF), 0xFF);
    struct Case {
        int vk;
        std::uint32_t sym;
    };
    for (const Case& c :
         {Case{0x21, XK_Prior}, Case{0x2D, XK_Insert}, Case{'R', XK_r}, Case{'7', XK_7},
          Case{0x70, XK_F1}, Case{0x26, XK_Up}, Case{0x60, XK_KP_0}, Case{0x07, 0}})
        EXPECT_EQ(KeySym(c.vk), c.sym) << c.vk;
}

class HotKeys : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        StartDataModule();
        form = std::make_unique<TSRMainForm>(*dm);
        runner = std::make_unique<TMenuCommandRunner>(*dm, *form);
        QObject::connect(&dm->HotKeyManager1(), &THotKeyManager::hotKeyPressed, form.get(),
                         [this](int hotKey, int) { runner->HotKeyPressed(hotKey); });
        dm->FormInit();
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
            tracks << MakeTrack(dir.path(), QLatin1String(name));
            dm->AddMusicFile(tracks.constLast());
        }
        dm->PlayIndex(0);
        dm->Playback().StopDisplay();
    }
    void TearDown() override {
        runner.reset();
        form.reset();
        dm.reset();
    }

    std::unique_ptr<TSRMainForm> form;
    std::unique_ptr<TMenuCommandRunner> runner;
    QStringList tracks;
};

TEST_F(HotKeys, PressElsewhereRunsTheCommandConflictsAreRefusedAndOffReleases) {
    ASSERT_TRUE(dm->HotKeyManager1().Available());
    ASSERT_TRUE(dm->SetUseHotKey(true).isEmpty());
    const int ctrlAltRight = GetHotKeyValue(kModCtrl | kModAlt, 0x27);
    ASSERT_TRUE(dm->AddHotKeyValue(true, 4, ctrlAltRight));
    EXPECT_EQ(dm->Env().HotKeyValue(4), ctrlAltRight);

    // Another client's window has the focus.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+alt+Right")}));
    EXPECT_TRUE(WaitFor([&] { return dm->GetNowPlayFile() == tracks[1]; }));

    // With Num Lock on the same keys still reach us.
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+alt+Right")}));
    EXPECT_TRUE(WaitFor([&] { return dm->GetNowPlayFile() == tracks[2]; }));
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));

    // A key another client holds is a conflict: refused, the stored value stays.
    OtherClient client;
    EXPECT_FALSE(client.Grab(XK_Right, kCtrlAlt)); // ours
    ASSERT_TRUE(client.Grab(XK_m, kCtrlAlt));
    EXPECT_FALSE(dm->AddHotKeyValue(true, 9, GetHotKeyValue(kModCtrl | kModAlt, 'M')));
    EXPECT_EQ(dm->Env().HotKeyValue(9), 0);
    // The same key under a second number is refused too.
    EXPECT_FALSE(dm->AddHotKeyValue(true, 5, ctrlAltRight));
    EXPECT_EQ(dm->Env().HotKeyValue(5), 0);

    // Off: the grab goes, the other client can take the key, the value stays stored.
    dm->SetUseHotKey(false);
    EXPECT_TRUE(dm->HotKeyManager1().HotKeys().isEmpty());
    EXPECT_TRUE(client.Grab(XK_Right, kCtrlAlt));
    EXPECT_EQ(dm->Env().HotKeyValue(4), ctrlAltRight);
    // Back on while the other client holds it: reported by number.
    EXPECT_EQ(dm->SetUseHotKey(true), QList<int>{4});
}

TEST_F(HotKeys, StoredKeysAreRegisteredAtStart) {
    const int ctrlAltS = GetHotKeyValue(kModCtrl | kModAlt, 'S');
    dm->SetUseHotKey(true);
    ASSERT_TRUE(dm->AddHotKeyValue(true, 8, ctrlAltS));
    // A new run of the player over the same settings.
    runner.reset();
    form.reset();
    dm.reset();
    StartDataModule();
    EXPECT_EQ(dm->HotKeyManager1().HotKeys(), QList<int>{ctrlAltS});
    OtherClient client;
    EXPECT_FALSE(client.Grab(XK_s, kCtrlAlt));
}
