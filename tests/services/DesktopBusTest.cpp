// The media-player interface and the launcher entry on a private session bus (the test runs
// under dbus-run-session), driven by playerctl and watched from a second bus connection, in
// front of a fake player that notes what it is asked.

#include "services/LauncherEntry.h"
#include "services/MprisService.h"
#include "tests/services/FakePlayerCommands.h"
#include "tests/support/TestEnv.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Lets the event loop answer the bus until `done` holds; the limit only ends a broken test.
bool WaitUntil(const std::function<bool()>& done) {
    // qWaitFor keeps processing events while it polls, which is what lets this process's own
    // service answer calls from playerctl. It returns the predicate's last value, so a timeout
    // after 60 seconds shows up as false in the surrounding EXPECT or ASSERT.
    return QTest::qWaitFor(done, 60000);
}

// The application URI the launcher entry is created with. Watcher keeps only the Update signals
// for it, and the entry's Query answer must name it.
const QString kUri = QStringLiteral("application://sorabi.desktop");

// Runs a bus client while our event loop keeps answering the bus.
QString Client(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // If playerctl cannot be started within 10 seconds, this marker comes back instead of output,
    // so the comparison fails rather than the test hanging.
    if (!p.waitForStarted(10000))
        return QStringLiteral("<not started>");
    // Polling with WaitUntil instead of waitForFinished keeps the event loop running. A blocking
    // wait would leave playerctl's calls to our service unanswered until it gave up.
    WaitUntil([&p] { return p.state() == QProcess::NotRunning; });
    // Only standard output is returned, trimmed so the trailing newline does not spoil
    // comparisons.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
QString Ctl(QStringList args) {
    // The arguments are taken by value, so the --player prefix never touches the caller's list.
    // The prefix restricts playerctl to the service whose name ends in sorabi.
    args.prepend(QStringLiteral("--player=sorabi"));
    return Client(QStringLiteral("playerctl"), args);
}

// Collects what a second connection hears on the bus.
class Watcher : public QObject {
    Q_OBJECT
public:
    // A second, named connection is a separate bus client, so the service's signals reach it as
    // they would reach any outside listener. The destructor closes it by the same name.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    QList<QVariantMap> launcher; // launcher-entry updates for our entry
    QList<QVariantMap> changed;  // PropertiesChanged of the Player interface
    QList<qlonglong> seeked;     // Seeked positions

    // An empty service matches any sender. The Update match takes any path, while the two player
    // matches take only /org/mpris/MediaPlayer2. Each slot's parameters mirror the signal's
    // arguments, which is how QtDBus connects the match.
    Watcher() {
        bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                    QStringLiteral("Update"), this, SLOT(onUpdate(QString, QVariantMap)));
        bus.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                    QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), this,
                    SLOT(onChanged(QString, QVariantMap, QStringList)));
        bus.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"),
                    QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"), this,
                    SLOT(onSeeked(qlonglong)));
    }
    // Dropping the named connection lets the next Watcher open a fresh one, instead of getting
    // back this one with its matches.
    ~Watcher() override { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

    // The metadata the last PropertiesChanged carrying it told.
    QVariantMap lastMetadata() const {
        // An a{sv} nested inside the changed-properties map arrives still marshalled as a
        // QDBusArgument, so it must be cast. When no change carried Metadata, the invalid QVariant
        // gives an empty map.
        const QVariant v = lastChange(QStringLiteral("Metadata"));
        if (v.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
        return v.toMap();
    }

    // The last value a PropertiesChanged carried for `name`.
    QVariant lastChange(const QString& name) const {
        // Walking from the newest change backwards makes the latest value win. When no change
        // named the property, the invalid QVariant compares unequal to any expected value, so
        // WaitUntil keeps polling.
        for (auto it = changed.crbegin(); it != changed.crend(); ++it)
            if (it->contains(name))
                return it->value(name);
        return {};
    }

public Q_SLOTS:
    void onUpdate(const QString& uri, const QVariantMap& props) {
        // Updates for other applications' entries on the shared bus are ignored.
        if (uri == kUri)
            launcher << props;
    }
    void onChanged(const QString& iface, const QVariantMap& props, const QStringList&) {
        // PropertiesChanged on this path also carries the root interface's changes; only the
        // Player interface's changes are kept.
        if (iface == QLatin1String("org.mpris.MediaPlayer2.Player"))
            changed << props;
    }
    void onSeeked(qlonglong position) { seeked << position; }
};

class DesktopBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every test here talks to the session bus, so its absence is reported once, with a hint,
        // instead of as failures inside each test.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    }
    // Three tracks in the list make the fake report CanGoNext and CanGoPrevious. The transport
    // test later empties the list to check that play/pause is withheld.
    void SetUp() override { player.tracks = 3; }

    // Registers the service on the session bus.
    TMprisService& Mpris() {
        // Each call builds a fresh service over the same fake and registers it. Calling it after
        // player.Start shows whether the service picks up state that already existed.
        mpris = std::make_unique<TMprisService>(player);
        EXPECT_TRUE(mpris->Register(QDBusConnection::sessionBus()));
        return *mpris;
    }
    // What the player heard from one playerctl command.
    QStringList Calls(const QStringList& args) {
        // Clearing first makes the returned list hold only what this one playerctl command caused,
        // and Ctl returns only after playerctl exits. An empty result means nothing reached the
        // player.
        player.calls.clear();
        Ctl(args);
        return player.calls;
    }

    static TPlayerCommands::Track Song(const QString& path, const QString& title,
                                       const QString& artist, const QString& album,
                                       const QImage& cover = {}) {
        // Fields other than these five, such as stream, keep their defaults.
        TPlayerCommands::Track t;
        t.path = path;
        t.title = title;
        t.artist = artist;
        t.album = album;
        t.cover = cover;
        return t;
    }

    TFakePlayerCommands player;
    std::unique_ptr<TMprisService> mpris;
};

using Status = TPlayerCommands::Status;

} // namespace

TEST_F(DesktopBusTest, PlayerctlSeesThePlayerAndReadsThePlayingTrack) {
    // The bus name is the MPRIS prefix plus sorabi, which is the name that --player and --list-all
    // refer to.
    EXPECT_EQ(Mpris().ServiceName(), QStringLiteral("org.mpris.MediaPlayer2.sorabi"));
    EXPECT_TRUE(Client(QStringLiteral("playerctl"), {QStringLiteral("--list-all")})
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("sorabi")));
    // The fake starts Stopped, so before any Start playerctl reports Stopped.
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));

    // A non-ASCII file name with a space exercises the URL encoding checked below.
    const QString file = QStringLiteral("/music/첫 곡.mp3");
    player.Start(Song(file, QStringLiteral("First Song"), QStringLiteral("Alpha Band"),
                      QStringLiteral("Debut")),
                 30.5);
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    const QString meta = Ctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                              QStringLiteral("{{title}}|{{artist}}|{{album}}|{{mpris:length}}|"
                                             "{{xesam:url}}|{{mpris:artUrl}}")});
    const QStringList parts = meta.split(QLatin1Char('|'));
    // Empty fields still leave their separators, so six parts come back even without a cover.
    ASSERT_EQ(parts.size(), 6) << meta.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("First Song"));
    EXPECT_EQ(parts[1], QStringLiteral("Alpha Band"));
    EXPECT_EQ(parts[2], QStringLiteral("Debut"));
    EXPECT_EQ(parts[3], QStringLiteral("30500000"));
    // The local path becomes a file URL, with the space and the UTF-8 bytes of the non-ASCII
    // characters percent-encoded.
    EXPECT_EQ(parts[4], QStringLiteral("file:///music/%EC%B2%AB%20%EA%B3%A1.mp3"));
    EXPECT_TRUE(parts[5].isEmpty()); // no cover in this one

    // A stream: its address, no length.
    TPlayerCommands::Track radio = Song(QStringLiteral("http://radio.example/live"),
                                        QStringLiteral("Live"), QString(), QString());
    // Marked as a stream, the track's address is reported unchanged as xesam:url and no length is
    // given, so the middle field comes back empty.
    radio.stream = true;
    player.Start(radio, 0);
    EXPECT_EQ(Ctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                   QStringLiteral("{{xesam:url}}|{{mpris:length}}|{{title}}")}),
              QStringLiteral("http://radio.example/live||Live"));

    // The root interface.
    QDBusInterface root(QStringLiteral("org.mpris.MediaPlayer2.sorabi"),
                        QStringLiteral("/org/mpris/MediaPlayer2"),
                        QStringLiteral("org.mpris.MediaPlayer2"));
    EXPECT_EQ(root.property("Identity").toString(), QStringLiteral("Sorabi"));
    EXPECT_EQ(root.property("DesktopEntry").toString(), QStringLiteral("sorabi"));
    EXPECT_TRUE(
        root.property("SupportedMimeTypes").toStringList().contains(QStringLiteral("audio/mpeg")));
    EXPECT_TRUE(
        root.property("SupportedUriSchemes").toStringList().contains(QStringLiteral("file")));
    // Raise and Quit only reach the player, in the order they were called.
    player.calls.clear();
    root.call(QStringLiteral("Raise"));
    root.call(QStringLiteral("Quit"));
    EXPECT_EQ(player.calls, (QStringList{QStringLiteral("Raise"), QStringLiteral("Quit")}));
}

TEST_F(DesktopBusTest, ATrackPlayingBeforeTheServiceStartedIsShown) {
    player.Start(Song(QStringLiteral("/music/one.mp3"), QStringLiteral("Early"), {}, {}), 30);
    // Registering after the track started means the first metadata must come from the player's
    // current state, not from a trackChanged signal.
    Mpris();
    EXPECT_EQ(Ctl({QStringLiteral("metadata"), QStringLiteral("title")}), QStringLiteral("Early"));
}

TEST_F(DesktopBusTest, TransportCommandsReachThePlayerAndItsChangesReachTheBus) {
    Mpris();
    // The Watcher is made after registration, so it hears only the changes this test causes.
    Watcher watcher;
    player.Start(Song(QStringLiteral("/music/one.mp3"), QStringLiteral("One"), {}, {}), 30);

    // Play/pause is the play button; the pause the player reports reaches the bus.
    EXPECT_EQ(Calls({QStringLiteral("play-pause")}), QStringList{QStringLiteral("PlayOrPause")});
    // Start left the fake Playing, so PlayOrPause turns it to Paused. The status is read back from
    // the fake, and the matching PropertiesChanged must follow on the bus.
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastChange(QStringLiteral("PlaybackStatus")) == QStringLiteral("Paused");
    }));
    const struct {
        QString command, call;
    } commands[] = {{QStringLiteral("play"), QStringLiteral("Play")},
                    {QStringLiteral("pause"), QStringLiteral("Pause")},
                    {QStringLiteral("next"), QStringLiteral("Next")},
                    {QStringLiteral("previous"), QStringLiteral("Previous")}};
    // Play, pause, next and previous each map to exactly one player call of the matching name.
    for (const auto& c : commands)
        EXPECT_EQ(Calls({c.command}), QStringList{c.call}) << c.command.toStdString();

    // A new track is told with new metadata.
    player.Start(Song(QStringLiteral("/music/two.mp3"), QStringLiteral("Second Song"), {}, {}), 30);
    // The second Start emits trackChanged, which must go out as a Metadata change carrying the new
    // title.
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastMetadata().value(QStringLiteral("xesam:title")) ==
               QStringLiteral("Second Song");
    }));

    // Stop: nothing plays, the track is gone from the metadata.
    EXPECT_EQ(Calls({QStringLiteral("stop")}), QStringList{QStringLiteral("Stop")});
    // The fake's CurrentTrack is empty once Stopped, and the service reports that as the NoTrack
    // object path in mpris:trackid.
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastMetadata()
                   .value(QStringLiteral("mpris:trackid"))
                   .value<QDBusObjectPath>()
                   .path() == QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    }));

    // With an empty list play/pause would ask for files: the bus leaves that to the windows.
    player.tracks = 0;
    // Setting the fake's fields directly emits nothing, so listChanged is raised by hand; with
    // zero tracks, CanPlay goes false.
    Q_EMIT player.listChanged();
    EXPECT_TRUE(WaitUntil(
        [&] { return watcher.lastChange(QStringLiteral("CanPlay")) == QVariant(false); }));
    // With CanPlay false, play-pause reaches no player method at all.
    EXPECT_TRUE(Calls({QStringLiteral("play-pause")}).isEmpty());
}

TEST_F(DesktopBusTest, LoopStatusAndShuffleSetTheTypeInOneCallEach) {
    Mpris();
    Watcher watcher;
    using Repeat = TPlayerCommands::Repeat;
    // Starting from the fake's Repeat::All, each row differs from the one before, so each loop
    // command causes exactly one SetRepeatType call. Track, None and Playlist map to One, Off and
    // All, and the last row leaves One set.
    const struct {
        QString loop;
        Repeat type;
    } loops[] = {{QStringLiteral("Track"), Repeat::One},
                 {QStringLiteral("None"), Repeat::Off},
                 {QStringLiteral("Playlist"), Repeat::All},
                 {QStringLiteral("Track"), Repeat::One}};
    for (const auto& l : loops) {
        EXPECT_EQ(Calls({QStringLiteral("loop"), l.loop}),
                  QStringList{QStringLiteral("SetRepeatType ") + TFakePlayerCommands::Name(l.type)})
            << l.loop.toStdString();
        EXPECT_EQ(player.repeat, l.type);
        // The loop status read back through playerctl must equal what was set, and the change must
        // reach the bus.
        EXPECT_EQ(Ctl({QStringLiteral("loop")}), l.loop);
        EXPECT_TRUE(
            WaitUntil([&] { return watcher.lastChange(QStringLiteral("LoopStatus")) == l.loop; }));
    }
    // Asking for what is set already changes nothing.
    EXPECT_TRUE(Calls({QStringLiteral("loop"), QStringLiteral("Track")}).isEmpty());

    // Shuffle is the random play type; off goes back to the order.
    player.order = TPlayerCommands::Order::Backward;
    // With the Backward order, shuffle is already off, so asking for Off calls nothing.
    EXPECT_TRUE(Calls({QStringLiteral("shuffle"), QStringLiteral("Off")}).isEmpty());
    EXPECT_EQ(Calls({QStringLiteral("shuffle"), QStringLiteral("On")}),
              QStringList{QStringLiteral("SetPlayType Random")});
    EXPECT_EQ(Ctl({QStringLiteral("shuffle")}), QStringLiteral("On"));
    // Turning shuffle off sets Forward, not the Backward order that was held before shuffle was
    // turned on.
    EXPECT_EQ(Calls({QStringLiteral("shuffle"), QStringLiteral("Off")}),
              QStringList{QStringLiteral("SetPlayType Forward")});
    EXPECT_EQ(Ctl({QStringLiteral("shuffle")}), QStringLiteral("Off"));
}

TEST_F(DesktopBusTest, CoverGoesToTheCacheFolderAndLeavesWithTheTrack) {
    Mpris();
    // A solid red 64 by 48 image serves as the cover.
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    player.Start(Song(QStringLiteral("/music/three.mp3"), QStringLiteral("Third"), {}, {}, red),
                 30);
    const QString art = Ctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")});
    // The art URL is a file URL whose local path lies under the test home's cache/sorabi folder.
    const QString path = QUrl(art).toLocalFile();
    EXPECT_TRUE(path.startsWith(sorabi::test::testHome() + QStringLiteral("/cache/sorabi/")))
        << art.toStdString();
    const QImage cover(path);
    EXPECT_EQ(cover.size(), QSize(64, 48));
    // The image read back keeps its size. Its red channel need only exceed 200, which leaves room
    // for lossy saving.
    EXPECT_GT(cover.pixelColor(10, 10).red(), 200);

    // A following track without a cover clears artUrl, and the earlier cover file is deleted.
    player.Start(Song(QStringLiteral("/music/one.mp3"), QStringLiteral("One"), {}, {}), 30);
    EXPECT_TRUE(Ctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DesktopBusTest, SeekPositionVolumeAndOpenUri) {
    Mpris();
    Watcher watcher;
    player.Start(Song(QStringLiteral("/music/one.mp3"), QStringLiteral("One"), {}, {}), 30);

    // A plain number is an absolute position in seconds, giving SeekTo. A trailing minus makes it
    // relative, giving SeekBy with a negative offset.
    EXPECT_EQ(Calls({QStringLiteral("position"), QStringLiteral("12")}),
              QStringList{QStringLiteral("SeekTo 12")});
    EXPECT_EQ(Calls({QStringLiteral("position"), QStringLiteral("5-")}),
              QStringList{QStringLiteral("SeekBy -5")});
    player.position = 7.25;
    // The position is read from the fake in seconds, so 7.25 comes back close to 7.25.
    EXPECT_NEAR(Ctl({QStringLiteral("position")}).toDouble(), 7.25, 1e-3);
    // A jump from anywhere (the window's progress bar) is told as Seeked.
    Q_EMIT player.positionJumped(24);
    // A positionJumped of 24 seconds goes out as Seeked with 24000000 microseconds.
    EXPECT_TRUE(WaitUntil([&] { return !watcher.seeked.isEmpty(); }));
    EXPECT_EQ(watcher.seeked.last(), 24000000);
    // Nothing to seek in a stream.
    player.length = 0;
    // A length of 0 makes the fake's CanSeek false, so a relative seek is dropped before it
    // reaches the player.
    EXPECT_TRUE(Calls({QStringLiteral("position"), QStringLiteral("5+")}).isEmpty());

    // Volume passes through as a fraction, and the fake notes 0.4 as written.
    EXPECT_EQ(Calls({QStringLiteral("volume"), QStringLiteral("0.4")}),
              QStringList{QStringLiteral("SetVolume 0.4")});
    EXPECT_EQ(Calls({QStringLiteral("volume"), QStringLiteral("7")}), // clamped to full
              QStringList{QStringLiteral("SetVolume 1")});
    // The Volume change is compared with 1.0 as a double.
    EXPECT_TRUE(WaitUntil([&] { return watcher.lastChange(QStringLiteral("Volume")) == 1.0; }));

    // Files and addresses are opened to play now; other schemes and junk change nothing.
    EXPECT_EQ(Calls({QStringLiteral("open"), QStringLiteral("file:///music/new%20one.mp3")}),
              QStringList{QStringLiteral("Open PlayNow /music/new one.mp3")});
    // Like the file URL, which arrives as a decoded local path with its space restored, an http
    // address is opened with PlayNow, but passed on unchanged.
    EXPECT_EQ(Calls({QStringLiteral("open"), QStringLiteral("http://radio.example/live")}),
              QStringList{QStringLiteral("Open PlayNow http://radio.example/live")});
    // Other schemes, and text that is not a URI, produce no call at all.
    EXPECT_TRUE(
        Calls({QStringLiteral("open"), QStringLiteral("ftp://example.invalid/a.mp3")}).isEmpty());
    EXPECT_TRUE(Calls({QStringLiteral("open"), QStringLiteral("not a uri at all")}).isEmpty());
}

TEST_F(DesktopBusTest, LauncherEntryShowsTheReportedProgressAndHidesIt) {
    Watcher watcher;
    // Create gets the URI, the connection, and the player whose progress signals it follows.
    std::unique_ptr<TLauncherEntry> entry =
        TLauncherEntry::Create(kUri, QDBusConnection::sessionBus(), player);
    ASSERT_NE(entry, nullptr);

    // The display tick's report, once a second at most (rounded seconds): one update each.
    Q_EMIT player.progressChanged(6, 24);
    // The same rounded progress sent twice must yield a single Update; 6 of 24 seconds gives 0.25.
    Q_EMIT player.progressChanged(6, 24);
    ASSERT_TRUE(WaitUntil([&] { return !watcher.launcher.isEmpty(); }));
    // One more pass of the event loop after the first Update lets a second one arrive if it had
    // been sent, so a count of one shows the repeat was suppressed.
    QCoreApplication::processEvents();
    ASSERT_EQ(watcher.launcher.size(), 1);
    EXPECT_DOUBLE_EQ(watcher.launcher[0].value(QStringLiteral("progress")).toDouble(), 0.25);
    EXPECT_TRUE(watcher.launcher[0].value(QStringLiteral("progress-visible")).toBool());

    // A dock that starts now asks.
    QDBusMessage query = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(),
        QStringLiteral("/com/canonical/unity/launcherentry/sorabi"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Query"));
    // The query goes to this process's unique bus name from the watcher connection. It is sent
    // asynchronously so the event loop stays free to serve it.
    QDBusPendingCall pending = watcher.bus.asyncCall(query);
    ASSERT_TRUE(WaitUntil([&] { return pending.isFinished(); }));
    const QDBusMessage answer = pending.reply();
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    // The reply's first argument is the entry's URI.
    EXPECT_EQ(answer.arguments().value(0).toString(), kUri);

    // Hidden (a stop, the end of the list), then shown again by a pause's state.
    Q_EMIT player.progressVisibleChanged(false);
    // Hiding sends an Update with progress-visible false.
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 2; }));
    EXPECT_FALSE(watcher.launcher[1].value(QStringLiteral("progress-visible")).toBool());
    Q_EMIT player.progressVisibleChanged(true);
    // Showing again sends visible true, with the last progress of 0.25 kept.
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 3; }));
    EXPECT_TRUE(watcher.launcher[2].value(QStringLiteral("progress-visible")).toBool());
    EXPECT_DOUBLE_EQ(watcher.launcher[2].value(QStringLiteral("progress")).toDouble(), 0.25);

    // Leaving with the progress shown takes it away.
    entry.reset();
    // Destroying the entry while progress is shown sends one last Update that hides it.
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 4; }));
    EXPECT_FALSE(watcher.launcher[3].value(QStringLiteral("progress-visible")).toBool());
}

TEST_F(DesktopBusTest, WithoutASessionBusNeitherIsMade) {
    // Without DBUS_SESSION_BUS_ADDRESS, DesktopSessionBus cannot connect. The address is put back
    // so later tests still find the bus.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(DesktopSessionBus().isConnected());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    // A QDBusConnection built from a name that was never connected is not connected, so Create
    // returns null and Register fails.
    EXPECT_EQ(TLauncherEntry::Create(kUri, QDBusConnection(QStringLiteral("none")), player),
              nullptr);
    TMprisService service(player);
    EXPECT_FALSE(service.Register(QDBusConnection(QStringLiteral("none"))));
}

#include "DesktopBusTest.moc"
