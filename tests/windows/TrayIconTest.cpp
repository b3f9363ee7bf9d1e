// The tray icon on a private session bus where python-dbusmock plays the status-notifier
// watcher a panel runs: the icon registers, its tooltip is the tray hint with the sleep
// countdown below, its menu is the tray menu with the playing title on top, and a minimise
// with "GoTray" takes the windows in until the icon's activation brings them back.
#include "windows/TrayIcon.h"

#include "app/SRDM.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"
#include "windows/MainMenus.h"
#include "windows/MenuCommandRunner.h"
#include "windows/SRMainForm.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Polls every 20 ms through QTest::qWait, which keeps the event loop running, so D-Bus replies,
// timers and window changes keep arriving while the caller waits. The condition is checked once
// more on return, so one that becomes true right at the 10000 ms default still counts as success.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

// The watcher's bus name. It is also the interface name the mock serves, so one string covers the
// service, the interface and the dbusmock command line.
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");

// The icon's service lives in this process: ask it without blocking, or it could never answer.
QDBusMessage AskItem(const QString& service, const QString& path, const QString& interface,
                     const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    // Uses an asynchronous call watched through QDBusPendingCallWatcher, not a blocking call. This
    // lets WaitFor keep the event loop turning so this process can serve the request it is itself
    // making.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    WaitFor([&] { return watcher.isFinished(); });
    return watcher.reply();
}

QVariant ItemProperty(const QString& service, const QString& name) {
    const QDBusMessage reply = AskItem(service, QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {kItem, name});
    // Properties.Get answers with a variant wrapped in QDBusVariant, so it is unwrapped twice. If
    // the reply carries no arguments, as with an error, QList::value gives an empty QVariant and
    // the result is invalid.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// The tooltip's title and text: (s icon, a(iiay) pixmaps, s title, s text).
QString ToolTipText(const QVariant& value) {
    // The structure has to be read in signature order. The pixmap array is read and discarded only
    // to reach the title and text behind it.
    const QDBusArgument arg = value.value<QDBusArgument>();
    QString icon, title, text;
    arg.beginStructure();
    arg >> icon;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> w >> h >> bytes;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> text;
    arg.endStructure();
    // Title and text are joined with '|' so a caller can look for the hint or the countdown with
    // one contains().
    return title + QLatin1Char('|') + text;
}

// The labels of a dbusmenu layout, depth first: (i id, a{sv} properties, av children).
void CollectLabels(const QDBusArgument& arg, QStringList* labels) {
    // Each child in the av array is a variant wrapping the same (ia{sv}av) structure, so the
    // function recurses on it and collects labels depth first. Items without a "label" property
    // add nothing.
    int id = 0;
    QVariantMap properties;
    arg.beginStructure();
    arg >> id >> properties;
    if (properties.contains(QStringLiteral("label")))
        labels->append(properties.value(QStringLiteral("label")).toString());
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        CollectLabels(child.variant().value<QDBusArgument>(), labels);
    }
    arg.endArray();
    arg.endStructure();
}

class Watcher {
public:
    explicit Watcher(const QString& log) : m_log(log) {
        // Runs python-dbusmock as a separate process that owns the watcher name on the session
        // bus, with its own object path. The -l option logs every call it receives, which is the
        // only way Items() learns what registered.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("dbusmock"), kWatcher,
                         QStringLiteral("/StatusNotifierWatcher"), kWatcher, QStringLiteral("-l"),
                         log});
        // The mock cannot be configured until its name is on the bus, so this waits for the
        // registration first.
        WaitFor([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcher).value();
        });
        // These are the watcher properties a tray client reads. With
        // IsStatusNotifierHostRegistered set to true, the test can expect QSystemTrayIcon to
        // report that a tray is available.
        mock(QStringLiteral("AddProperty"),
             {kWatcher, QStringLiteral("IsStatusNotifierHostRegistered"),
              QVariant::fromValue(QDBusVariant(true))});
        mock(QStringLiteral("AddProperty"),
             {kWatcher, QStringLiteral("ProtocolVersion"), QVariant::fromValue(QDBusVariant(0))});
        // Each method takes one string and has empty code, so calls succeed and are only written
        // to the log.
        for (const char* method : {"RegisterStatusNotifierItem", "RegisterStatusNotifierHost"})
            mock(QStringLiteral("AddMethod"),
                 {kWatcher, QLatin1String(method), QStringLiteral("s"), QString(), QString()});
    }
    // Killing the process and waiting for it keeps the mock from outliving the test and still
    // holding the watcher name.
    ~Watcher() {
        m_process.kill();
        m_process.waitForFinished();
    }
    // The service names items registered with.
    QStringList Items() const {
        QFile file(m_log);
        QStringList items;
        // A log that cannot be opened gives an empty list. On a matching line, the 28 characters
        // skipped are the method name, a space and the opening quote. The remaining quotes are
        // stripped, leaving the service name the item sent.
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (const int at = line.indexOf("RegisterStatusNotifierItem \""); at >= 0)
                    items << QString::fromUtf8(line.mid(at + 28)).remove(QLatin1Char('"'));
        return items;
    }

private:
    // A blocking call is fine here, unlike in AskItem, because the mock answers from another
    // process.
    void mock(const QString& method, const QVariantList& args) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                           QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(args);
        QDBusConnection::sessionBus().call(call);
    }

    QString m_log;
    QProcess m_process;
};

} // namespace

TEST(TrayIcon, RegistersShowsHintAndMenuAndBringsTheWindowsBack) {
    // Holds the data module's files and the watcher log, and is removed when the test ends.
    QTemporaryDir dir;
    // The watcher must be there before anything asks whether a tray exists.
    Watcher watcher(dir.filePath(QStringLiteral("watcher.log")));
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());

    TSRDM dm(sorabi::test::dataModuleOptions(dir.path()));
    dm.DataModuleCreate();
    // Korean is chosen so that the countdown text and the menu labels expected below match the
    // translated strings.
    dm.SetLanguage(QStringLiteral("ko-KR"));
    TSRMainForm form(dm);
    TMenuCommandRunner runner(dm, form);
    TMainMenus menus(dm, runner);
    TTrayIcon tray(dm, menus);
    // Hands the main form to the tray, so the minimise further down can take it into the tray.
    tray.Watch(&form);
    QWidget playList;
    playList.resize(200, 100);
    // The playlist window is registered under frPL so that it goes into the tray and comes back
    // with the form. It is unregistered at the end because this local is destroyed before dm.
    dm.Layout().Register(frPL, &playList);
    dm.FormInit();
    form.show();
    playList.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The icon registers with the watcher only after the event loop has run, so the test waits for
    // its entry in the mock's log.
    ASSERT_TRUE(WaitFor([&] { return !watcher.Items().isEmpty(); }));
    const QString item = watcher.Items().constFirst();
    ASSERT_FALSE(item.isEmpty());

    // The tooltip: the idle hint, then the countdown below it while the sleep timer runs.
    EXPECT_EQ(tray.ToolTipText(), dm.Title());
    EXPECT_TRUE(ToolTipText(ItemProperty(item, QStringLiteral("ToolTip"))).contains(dm.Title()));
    dm.SleepTimer().SetPowerOffTime(otNo3);
    dm.SleepTimer().SetPowerOff(true);
    EXPECT_EQ(tray.ToolTipText(), dm.Title() + QStringLiteral("\n30분 후 꺼짐"));
    // The property seen over D-Bus can lag behind ToolTipText(), so it is polled. On failure, the
    // next line prints what the panel would show.
    const bool countdownShown = WaitFor([&] {
        return ToolTipText(ItemProperty(item, QStringLiteral("ToolTip")))
            .contains(QStringLiteral("30분 후 꺼짐"));
    });
    EXPECT_TRUE(countdownShown)
        << ToolTipText(ItemProperty(item, QStringLiteral("ToolTip"))).toStdString();
    dm.SleepTimer().SetPowerOff(false);
    EXPECT_EQ(tray.ToolTipText(), dm.Title());

    // The menu the panel shows is the tray menu.
    EXPECT_EQ(tray.Icon().contextMenu(), menus.PopupMenu_Tray());
    const QString menuPath =
        ItemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());
    // Arguments are parent id 0 (the root), depth -1 (all levels) and an empty property list (all
    // properties). The call goes through AskItem because the menu is exported by this same
    // process.
    const QDBusMessage layout = AskItem(item, menuPath, QStringLiteral("com.canonical.dbusmenu"),
                                        QStringLiteral("GetLayout"), {0, -1, QStringList()});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    QStringList labels;
    // The reply is (revision, layout), so index 1 holds the root item.
    CollectLabels(layout.arguments().value(1).value<QDBusArgument>(), &labels);
    for (const char* label : {"열기", "재생", "소리", "언어", "소라비 열기", "종료"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;

    // Minimised with "GoTray": both windows go into the tray; activating the icon brings them
    // back as they were.
    dm.Env().SetMinimizedGoTray(true);
    form.showMinimized();
    EXPECT_TRUE(WaitFor([&] { return tray.InTray(); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(playList.isVisible());
    // Activate(0, 0) is what a panel sends on a click on the icon.
    AskItem(item, QStringLiteral("/StatusNotifierItem"), kItem, QStringLiteral("Activate"), {0, 0});
    EXPECT_TRUE(WaitFor([&] { return form.isVisible() && playList.isVisible(); }));
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(tray.InTray());
    // The same through "소라비 열기".
    form.showMinimized();
    EXPECT_TRUE(WaitFor([&] { return tray.InTray(); }));
    menus.TrayItem(QStringLiteral("MenuItem57"))->trigger();
    EXPECT_TRUE(form.isVisible() && playList.isVisible());
    // Without "GoTray" a minimise is only a minimise.
    dm.Env().SetMinimizedGoTray(false);
    form.showMinimized();
    // A fixed wait, because here the check is that nothing changes. It gives a wrongful move into
    // the tray time to happen.
    QTest::qWait(100);
    EXPECT_FALSE(tray.InTray());
    EXPECT_TRUE(playList.isVisible());
    dm.Layout().Register(frPL, nullptr);
}

TEST(TrayIconTitle, PlayingTitleHeadsTheMenuAsPlainText) {
    QTemporaryDir dir;
    TSRDM dm(sorabi::test::dataModuleOptions(dir.path()));
    dm.DataModuleCreate();
    TSRMainForm form(dm);
    TMenuCommandRunner runner(dm, form);
    TMainMenus menus(dm, runner);
    TTrayIcon tray(dm, menus);
    dm.FormInit();
    // The title item is the first action of the tray menu and stays hidden while nothing is
    // playing.
    EXPECT_EQ(menus.PopupMenu_Tray()->actions().value(0), tray.TitleItem());
    EXPECT_FALSE(tray.TitleItem()->isVisible());
    // The file name contains markup and an ampersand, so the checks below can see how each place
    // escapes them.
    const QString path = dir.filePath(QStringLiteral("<b>Rock & Roll<i>.mp3"));
    // ffmpeg writes five seconds of a 440 Hz sine from its lavfi source to that path. runProgram
    // must report exit status 0.
    ASSERT_EQ(sorabi::test::runProgram(QStringLiteral("ffmpeg"),
                                       {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                        QStringLiteral("-f"), QStringLiteral("lavfi"),
                                        QStringLiteral("-i"),
                                        QStringLiteral("sine=frequency=440:duration=5"), path}),
              0);
    dm.AddMusicFile(path);
    dm.PlayIndex(0);
    ASSERT_EQ(dm.GetMusicPlayMode(), pmPlay);
    EXPECT_TRUE(tray.TitleItem()->isVisible());
    EXPECT_FALSE(tray.TitleItem()->isEnabled());
    // In a menu item's text a single '&' marks a shortcut letter, so the title shows it doubled.
    EXPECT_TRUE(tray.TitleItem()->text().contains(QLatin1String("Rock && Roll")));
    // ToolTipText() keeps the name raw, while the icon's own tooltip holds it escaped.
    EXPECT_TRUE(tray.ToolTipText().contains(QLatin1String("<b>Rock & Roll<i>")));
    EXPECT_TRUE(tray.Icon().toolTip().contains(QLatin1String("&lt;b&gt;")));
    dm.Stop();
    EXPECT_FALSE(tray.TitleItem()->isVisible());
}
