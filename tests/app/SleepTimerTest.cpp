// The sleep timer: the countdown from arming, and at its end the saved settings and playlist
// and the request to systemd-logind, here python-dbusmock's logind on a private bus standing
// in for the system bus.
#include "app/DataFolders.h"
#include "app/PlaylistFiles.h"
#include "app/SRDM.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Polls done every 20 ms while Qt events run, for up to ms milliseconds, and then checks once
// more. With ms = 50, for example, it checks at 0, 20 and 40 ms and then a last time, so a
// condition that turns true during the final wait still counts.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

// The bus name that both LogindMock waits look for, and the service that Refuse calls.
const QString kLogind = QStringLiteral("org.freedesktop.login1");

// A bus of our own that the program takes for the system bus.
class PrivateSystemBus {
public:
    // dbus-daemon runs in the foreground and prints its address as the first line on stdout.
    // Exporting that address as DBUS_SYSTEM_BUS_ADDRESS sends this process's system-bus
    // connection, and the mock's --system, to the private daemon.
    PrivateSystemBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        // If nothing arrives within 10 s, readLine gives an empty address.
        daemon.waitForReadyRead(10000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    }
    ~PrivateSystemBus() {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QString address;
};

// python-dbusmock's logind template; its log has one line per call, e.g. "… PowerOff False".
class LogindMock {
public:
    // The mock is started with --system, so it takes the private bus. The constructor blocks until
    // kLogind is registered, so any call made after construction reaches the mock.
    explicit LogindMock(const QString& log, const QString& parameters = {}) : m_log(log) {
        QStringList args = {QStringLiteral("-m"),
                            QStringLiteral("dbusmock"),
                            QStringLiteral("--system"),
                            QStringLiteral("--template"),
                            QStringLiteral("logind"),
                            QStringLiteral("-l"),
                            log};
        if (!parameters.isEmpty())
            args << QStringLiteral("-p") << parameters;
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        WaitFor([] {
            return QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind).value();
        });
    }
    // The destructor waits until the name is gone. Without that, the next mock in a case loop
    // could find the old registration and stop waiting before it is itself on the bus.
    ~LogindMock() {
        m_process.kill();
        m_process.waitForFinished();
        WaitFor([] {
            return !QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind).value();
        });
    }
    // The text before the first space on each log line is dropped. A line with no space, or one
    // that starts with a space, is skipped; this includes the empty piece after the final newline.
    // A log that does not exist gives an empty list.
    QStringList Calls() const {
        QFile file(m_log);
        QStringList calls;
        if (!file.open(QIODevice::ReadOnly))
            return calls;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (const int space = line.indexOf(' '); space > 0)
                calls << QString::fromUtf8(line.mid(space + 1)).trimmed();
        return calls;
    }
    // The manager's method answers with an error from now on.
    void Refuse(const QString& method, const QString& inSignature) {
        // dbusmock's AddMethod takes the interface, the method, the in and out signatures, and
        // Python code. Here that code raises AccessDenied with "not now", the text the refusal
        // test looks for in the report.
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        call.setArguments({QStringLiteral("org.freedesktop.login1.Manager"), method, inSignature,
                           QString(),
                           QStringLiteral("raise dbus.exceptions.DBusException('not now', "
                                          "name='org.freedesktop.DBus.Error.AccessDenied')")});
        // The call is synchronous, so the refusal is in place before the test arms the timer.
        QDBusConnection::systemBus().call(call);
    }

private:
    QString m_log;
    QProcess m_process;
};

// One private bus serves the whole suite. Each test gets a new data module over its own temporary
// folder.
class SleepTimer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus = new PrivateSystemBus; }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override {
        dm = std::make_unique<TSRDM>(sorabi::test::dataModuleOptions(dir.path()));
        dm->DataModuleCreate();
        // A stand-in main window: the player ending closes it.
        dm->Layout().Register(frControl, &mainWindow);
        mainWindow.show();
        // Writes two one-byte files. entries keeps their paths in this order, and the saved list
        // is compared against that order.
        for (const char* name : {"a.mp3", "b.mp3"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            entries << path;
        }
        // Removes any saved list, so SavedEntries cannot pass on a file written by an earlier
        // test.
        QFile::remove(SavedList());
    }
    void TearDown() override {
        // The window is unregistered before the data module is destroyed. mainWindow is itself a
        // member that outlives this method.
        dm->Layout().Register(frControl, nullptr);
        dm.reset();
    }
    static QString SavedList() { return PlaylistFiles::SavedListPath(GetDataFolder(dfPlayList)); }
    // Fills the list, keeps it at exit, arms the timer with a short delay and lets it run out.
    void RunOut(TPowerOffRecord record) {
        for (const QString& entry : std::as_const(entries))
            dm->AddMusicFile(entry);
        dm->Env().SetSavePlayListRecord(plrNo3);
        TSleepTimer& timer = dm->SleepTimer();
        // Replaces otNo3's 30 minutes (see the clock test) with 200 ms, so the run ends within
        // WaitFor's 15 s.
        timer.SetDelayOverride(200);
        timer.SetPowerOffRecord(record);
        timer.SetPowerOffTime(otNo3);
        timer.SetPowerOff(true);
        EXPECT_TRUE(timer.PowerOff());
        EXPECT_TRUE(WaitFor([&] { return !timer.PowerOff(); }));
    }
    QStringList SavedEntries() const {
        QStringList lines;
        PlaylistFiles::LoadLines(SavedList(), &lines);
        // Drops blank lines, such as one left by a final line break, before comparing with
        // entries.
        lines.removeAll(QString());
        return lines;
    }

    static PrivateSystemBus* bus;
    QTemporaryDir dir;
    std::unique_ptr<TSRDM> dm;
    QWidget mainWindow;
    QStringList entries;
};

PrivateSystemBus* SleepTimer::bus = nullptr;

} // namespace

// Delay is in milliseconds: otNo1 gives 10 minutes, ntNo7 gives 120, otNo9 gives 240, and the
// out-of-range value 12 gives 0. Arming with otNo3 emits one countdownChanged carrying 30.
TEST(SleepTimerClock, CountsFromArmingInWholeMinutes) {
    TSleepTimer timer;
    QSignalSpy countdown(&timer, &TSleepTimer::countdownChanged);
    EXPECT_EQ(TSleepTimer::Delay(otNo1), 600000);
    EXPECT_EQ(TSleepTimer::Delay(ntNo7), 7200000);
    EXPECT_EQ(TSleepTimer::Delay(otNo9), 14400000);
    EXPECT_EQ(TSleepTimer::Delay(TPowerOffTime(12)), 0);
    timer.SetPowerOffTime(otNo3);
    timer.SetPowerOff(true);
    EXPECT_EQ(timer.MinutesLeft(), 30);
    ASSERT_EQ(countdown.size(), 1);
    EXPECT_EQ(countdown.at(0).at(0).toInt(), 30);
    // Arming again changes nothing; another delay counts from now.
    timer.SetPowerOff(true);
    EXPECT_EQ(countdown.size(), 1);
    timer.SetPowerOffTime(ntNo7);
    EXPECT_EQ(timer.MinutesLeft(), 120);
    // Disarming reports 0 minutes, and so does the last countdown signal.
    timer.SetPowerOff(false);
    EXPECT_EQ(timer.MinutesLeft(), 0);
    EXPECT_EQ(countdown.constLast().at(0).toInt(), 0);
}

TEST_F(SleepTimer, EachActionCallsLogindAfterSavingAndEndsThePlayerWhenItShould) {
    struct Case {
        TPowerOffRecord record;
        const char* parameters;
        const char* call; // empty: logind is not asked
        bool ends;
    };
    // The session id the program reads, so TerminateSession is expected with "c7".
    qputenv("XDG_SESSION_ID", "c7");
    // Each expected call is a log line after its prefix, and '|' separates several. With the
    // mock's parameters saying CanHibernate is "no", the power-save case suspends instead of
    // hibernating.
    const Case cases[] = {
        {ofSystemOff, "", "PowerOff False", true},
        {ofPowerSave, "", "CanHibernate|Hibernate False", false},
        {ofPowerSave, "{\"CanHibernate\": \"no\"}", "CanHibernate|Suspend False", false},
        {ofLogOff, "", "TerminateSession \"c7\"", true},
        {ofClose, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.record));
        // One log per record, so a case never reads calls left by another.
        const QString log = dir.filePath(QStringLiteral("logind-%1.log").arg(int(c.record)));
        QFile::remove(log);
        LogindMock logind(log, QLatin1String(c.parameters));
        QSignalSpy failed(dm.get(), &TSRDM::powerOffFailed);
        // An earlier case may have closed the window.
        mainWindow.show();
        // Empties the list so that RunOut's additions match entries exactly.
        dm->ClearMusicFileFromList(true);
        RunOut(c.record);
        // Saved before anything else happened.
        EXPECT_EQ(SavedEntries(), entries);
        if (c.ends) {
            EXPECT_TRUE(WaitFor([&] { return !mainWindow.isVisible(); }));
        }
        // SkipEmptyParts turns the empty string of ofClose into no expected calls at all.
        const QStringList expected =
            QString::fromLatin1(c.call).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (!expected.isEmpty()) {
            EXPECT_TRUE(WaitFor([&] { return logind.Calls() == expected; }))
                << logind.Calls().join(u',').toStdString();
        }
        // The extra 100 ms lets a late extra call or a late close show in the checks below.
        QTest::qWait(100);
        EXPECT_EQ(logind.Calls(), expected);
        EXPECT_EQ(mainWindow.isVisible(), !c.ends);
        EXPECT_TRUE(failed.isEmpty());
        // The running list is still there.
        EXPECT_EQ(dm->GetMusicPlayListCount(), entries.size());
    }
    qunsetenv("XDG_SESSION_ID");
}

TEST_F(SleepTimer, RefusedOrAbsentLogindIsReportedAndThePlayerGoesOn) {
    // With present true, the mock refuses PowerOff, whose in signature "b" is one boolean, as in
    // "PowerOff False". With present false, no service answers at all.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        std::unique_ptr<LogindMock> logind;
        if (present) {
            logind = std::make_unique<LogindMock>(dir.filePath(QStringLiteral("refuse.log")));
            logind->Refuse(QStringLiteral("PowerOff"), QStringLiteral("b"));
        }
        QSignalSpy failed(dm.get(), &TSRDM::powerOffFailed);
        RunOut(ofSystemOff);
        EXPECT_TRUE(WaitFor([&] { return !failed.isEmpty(); }));
        ASSERT_EQ(failed.size(), 1);
        const QString text = failed.at(0).at(0).toString();
        EXPECT_TRUE(text.startsWith(
            dm->_T(QStringLiteral("예약한 작업을 시스템이 받아들이지 않았습니다."))))
            << text.toStdString();
        if (present) {
            // The reason the mock raised is carried into the report.
            EXPECT_TRUE(text.contains(QLatin1String("not now")));
        }
        QTest::qWait(100);
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_EQ(SavedEntries(), entries);
        EXPECT_EQ(dm->GetMusicPlayListCount(), entries.size());
        // Empties the list so the next pass adds the entries to an empty list.
        dm->ClearMusicFileFromList(true);
    }
}
