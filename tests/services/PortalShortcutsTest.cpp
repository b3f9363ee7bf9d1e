// Hot keys through the desktop portal's global shortcuts, against a portal of our own
// (shortcuts_portal.py) on a private session bus: triggers in the portal's form, one session
// per set, presses back as hot keys, and a cleared set leaving no session behind.
#include "services/PortalShortcuts.h"

#include "services/HotKeyManager.h"
#include "services/HotKeyValue.h"
#include "tests/support/TestEnv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace sorabi::test;
using namespace HotKeyValue;

namespace {

// Polls every 20 ms for up to 15 seconds, letting events run in each qWait. It checks once more at
// the end, so the result reflects the final state.
bool WaitUntil(const std::function<bool()>& done) {
    for (int waited = 0; waited < 15000 && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

// The trigger table below shows these values rendered as Right and F5.
constexpr int kRight = 0x27;
constexpr int kF5 = 0x74;

TEST(PortalShortcuts, TriggersInThePortalsForm) {
    // Modifiers come out as CTRL, ALT, SHIFT and LOGO joined by plus signs, letters are
    // lower-cased and digits stay unchanged. A value whose key part has no name gives an empty
    // trigger, and so does zero.
    const QList<QPair<int, QString>> rows = {
        {kCtrl | kAlt | kRight, QStringLiteral("CTRL+ALT+Right")},
        {'D', QStringLiteral("d")},
        {'7', QStringLiteral("7")},
        {kShift | kF5, QStringLiteral("SHIFT+F5")},
        {kWin | 0x21, QStringLiteral("LOGO+Prior")},
        {kCtrl | 0x62, QStringLiteral("CTRL+KP_2")},
        {0xB3, QStringLiteral("XF86AudioPlay")},
        {kCtrl | 0xFF, QString()}, // no key
        {0, QString()},
    };
    for (const auto& [value, trigger] : rows)
        EXPECT_EQ(THotKeyManager::PortalTrigger(value), trigger) << value;
}

class PortalShortcutsBus : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own bus daemon. --print-address=1 makes the daemon write its address
        // on standard output, and the first line read is that address.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted() && daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        // A named connection to the private address, which TearDown closes by the same name.
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("portal-test")));
        ASSERT_TRUE(bus_->isConnected());
    }
    void TearDown() override {
        // The portal stops before its bus daemon; terminating a process that never started does
        // nothing.
        for (QProcess* p : {&portal_, &daemon_}) {
            p->terminate();
            p->waitForFinished();
        }
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-test"));
    }
    bool StartPortal() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        portal_.setProcessEnvironment(env);
        portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The portal script runs with DBUS_SESSION_BUS_ADDRESS pointing at the private daemon, and
        // with its error output forwarded. Success means the portal name has appeared on that bus.
        portal_.start(QStringLiteral("/usr/bin/python3"),
                      {sourcePath(QStringLiteral("tests/services/shortcuts_portal.py"))});
        return portal_.waitForStarted() && WaitUntil([this] {
                   return bus_->interface()->isServiceRegistered(
                       QStringLiteral("org.freedesktop.portal.Desktop"));
               });
    }
    QString Call(const QString& method, const QVariantList& arguments = {}) const {
        // Methods of the script's own org.sorabi.Test interface, reached at the portal's path,
        // report and drive its state. This is a blocking call whose first argument comes back as
        // text, or empty when there is none.
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                           QStringLiteral("/org/freedesktop/portal/desktop"),
                                           QStringLiteral("org.sorabi.Test"), method);
        call.setArguments(arguments);
        const QDBusMessage answer = bus_->call(call);
        return answer.arguments().value(0).toString();
    }

    QProcess daemon_;
    QProcess portal_;
    QString address_;
    std::unique_ptr<QDBusConnection> bus_;
};

TEST_F(PortalShortcutsBus, KeysAreBoundAsOneSetAndPressesComeBack) {
    // Offered only checks whether the portal's bus name has an owner.
    EXPECT_FALSE(TPortalShortcuts::Offered(*bus_)); // nobody owns the portal's name yet
    ASSERT_TRUE(StartPortal());
    EXPECT_TRUE(TPortalShortcuts::Offered(*bus_));

    THotKeyManager keys;
    keys.UsePortal(*bus_);
    EXPECT_EQ(keys.Method(), THotKeyMethod::Portal);
    const int next = kCtrl | kAlt | kRight;
    EXPECT_TRUE(keys.AddHotKey(next));
    EXPECT_TRUE(keys.AddHotKey('D'));
    EXPECT_FALSE(keys.AddHotKey('D'));          // registered already
    EXPECT_FALSE(keys.AddHotKey(kCtrl | 0xFF)); // no such key
    EXPECT_EQ(keys.HotKeys(), (QList<int>{next, 'D'}));
    // Bound lists each set as hot-key value, equals sign and trigger, comma-separated and ended by
    // a semicolon; 68 is the value of 'D'.
    const QString bound = QStringLiteral("%1=CTRL+ALT+Right,68=d;").arg(next);
    ASSERT_TRUE(WaitUntil([&] { return Call(QStringLiteral("Bound")).endsWith(bound); }))
        << Call(QStringLiteral("Bound")).toStdString();
    // A single semicolon means the two keys went into a single session.
    EXPECT_EQ(Call(QStringLiteral("Bound")).count(QLatin1Char(';')), 1); // one session

    QSignalSpy pressed(&keys, &THotKeyManager::hotKeyPressed);
    // Pressing shortcut 68 in the portal must come back as hotKeyPressed, with 'D' as the first
    // argument and 1 as the second.
    Call(QStringLiteral("Press"), {QStringLiteral("68")});
    ASSERT_TRUE(WaitUntil([&] { return pressed.count() == 1; }));
    EXPECT_EQ(pressed[0][0].toInt(), 'D');
    EXPECT_EQ(pressed[0][1].toInt(), 1);

    // A changed set replaces the old session; a cleared one leaves none.
    keys.ClearHotKeys();
    EXPECT_TRUE(keys.AddHotKey(kShift | kF5));
    const QString changed = QStringLiteral("%1=SHIFT+F5;").arg(kShift | kF5);
    ASSERT_TRUE(WaitUntil([&] { return Call(QStringLiteral("Bound")).endsWith(changed); }))
        << Call(QStringLiteral("Bound")).toStdString();
    // After a clear and one new key, the old session is gone: there is still exactly one set, now
    // holding only SHIFT+F5.
    EXPECT_EQ(Call(QStringLiteral("Bound")).count(QLatin1Char(';')), 1);
    keys.ClearHotKeys();
    EXPECT_TRUE(keys.HotKeys().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return Call(QStringLiteral("Bound")).isEmpty(); }))
        << Call(QStringLiteral("Bound")).toStdString();
    Call(QStringLiteral("Press"), {QStringLiteral("68")});
    // The wait gives a stray press time to arrive, so an unchanged count shows that the cleared
    // set no longer delivers.
    QTest::qWait(100);
    EXPECT_EQ(pressed.count(), 1);
}

// On a Wayland session the manager asks the session bus's portal itself, as it is made; without
// a portal there the keys stay with X.
TEST_F(PortalShortcutsBus, AWaylandSessionAsksThePortalOnTheSessionBus) {
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The manager reads the session bus from the environment, so the private daemon's address is
    // put there, along with a Wayland display name.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    qputenv("WAYLAND_DISPLAY", "wayland-sorabi-test");
    {
        THotKeyManager keys;
        // With no portal on that bus, the manager does not choose the portal method.
        EXPECT_NE(keys.Method(), THotKeyMethod::Portal);
    }
    ASSERT_TRUE(StartPortal());
    {
        THotKeyManager keys;
        EXPECT_EQ(keys.Method(), THotKeyMethod::Portal);
        EXPECT_TRUE(keys.AddHotKey('D'));
        ASSERT_TRUE(WaitUntil([&] { return Call(QStringLiteral("Bound")).endsWith("68=d;"); }))
            << Call(QStringLiteral("Bound")).toStdString();
    }
    qunsetenv("WAYLAND_DISPLAY");
    // WAYLAND_DISPLAY is removed unconditionally. The bus address goes back to what it was, or is
    // unset if there was none.
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}

} // namespace
