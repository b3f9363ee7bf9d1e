// The media-player interface and the launcher entry on a private session bus (the test runs
// under dbus-run-session), driven by playerctl and watched from a second bus connection, with
// the real player on the null output and files tagged by ffmpeg.

#include "app/SRDM.h"
#include "services/LauncherEntry.h"
#include "services/MprisService.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TestEnv.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>

using sorabi::test::WaitUntil;

namespace {

const QString kUri = QStringLiteral("application://sorabi.desktop");

// Runs a bus client while our event loop keeps answering the bus.
QString Client(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return QStringLiteral("<not started>");
    WaitUntil([&p] { return p.state() == QProcess::NotRunning; });
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
QString Ctl(QStringList args) {
    args.prepend(QStringLiteral("--player=sorabi"));
    return Client(QStringLiteral("playerctl"), args);
}

QString Ffmpeg(const QStringList& args) {
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                    QStringLiteral("error"), QStringLiteral("-y")};
    all << args;
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), all) == 0 ? args.last() : QString();
}

// A tagged MP3 tone; with a cover picture when `cover` is given.
QString TaggedTone(const QString& dir, const QString& name, const QString& title,
                   const QString& artist, const QString& album, const QString& cover = {}) {
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=30")};
    if (!cover.isEmpty())
        args << QStringLiteral("-i") << cover << QStringLiteral("-map") << QStringLiteral("0:a")
             << QStringLiteral("-map") << QStringLiteral("1:v") << QStringLiteral("-c:v")
             << QStringLiteral("copy") << QStringLiteral("-disposition:v")
             << QStringLiteral("attached_pic") << QStringLiteral("-metadata:s:v")
             << QStringLiteral("comment=Cover (front)");
    args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame")
         << QStringLiteral("-id3v2_version") << QStringLiteral("3") << QStringLiteral("-metadata")
         << QStringLiteral("title=") + title << QStringLiteral("-metadata")
         << QStringLiteral("artist=") + artist << QStringLiteral("-metadata")
         << QStringLiteral("album=") + album << dir + QLatin1Char('/') + name;
    return Ffmpeg(args);
}

// Collects what a second connection hears on the bus.
class Watcher : public QObject {
    Q_OBJECT
public:
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    QList<QVariantMap> launcher; // launcher-entry updates for our entry
    QList<QVariantMap> changed;  // PropertiesChanged of the Player interface
    QList<qlonglong> seeked;     // Seeked positions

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
    ~Watcher() override { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

    // The metadata the last PropertiesChanged carrying it told.
    QVariantMap lastMetadata() const {
        const QVariant v = lastChange(QStringLiteral("Metadata"));
        if (v.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
        return v.toMap();
    }

    // The last value a PropertiesChanged carried for `name`.
    QVariant lastChange(const QString& name) const {
        for (auto it = changed.crbegin(); it != changed.crend(); ++it)
            if (it->contains(name))
                return it->value(name);
        return {};
    }

public Q_SLOTS:
    void onUpdate(const QString& uri, const QVariantMap& props) {
        if (uri == kUri)
            launcher << props;
    }
    void onChanged(const QString& iface, const QVariantMap& props, const QStringList&) {
        if (iface == QLatin1String("org.mpris.MediaPlayer2.Player"))
            changed << props;
    }
    void onSeeked(qlonglong position) { seeked << position; }
};

class DesktopBusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
        music = new QTemporaryDir;
        const QString d = music->path();
        const QString cover =
            Ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("color=c=red:s=64x48:d=1"), QStringLiteral("-frames:v"),
                    QStringLiteral("1"), d + QStringLiteral("/cover.png")});
        files = {TaggedTone(d, QStringLiteral("one.mp3"), QStringLiteral("First Song"),
                            QStringLiteral("Alpha Band"), QStringLiteral("Debut")),
                 TaggedTone(d, QStringLiteral("two.mp3"), QStringLiteral("Second Song"),
                            QStringLiteral("Beta Band"), QStringLiteral("Sequel")),
                 TaggedTone(d, QStringLiteral("three.mp3"), QStringLiteral("Third Song"),
                            QStringLiteral("Gamma Band"), QStringLiteral("Covers"), cover)};
    }
    static void TearDownTestSuite() { delete music; }

    void SetUp() override {
        for (const QString& f : files)
            ASSERT_FALSE(f.isEmpty()) << "ffmpeg could not make the fixtures";
        TSRDM::Options options;
        options.settingsPath = settingsDir.filePath(QStringLiteral("settings.db"));
        options.programFolder = sorabi::test::buildPath(QString());
        options.runFirstRunDialog = [](TSRDM& module) { module.WriteFirstRunSettings(false); };
        dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        dm->FormInit();
        dm->ClearMusicFileFromList(true); // the list an earlier test saved at its end
        for (const QString& f : files)
            dm->AddMusicFile(f);
    }
    void TearDown() override {
        dm->Stop();
        dm.reset();
    }

    bool WaitFor(TMusicPlayMode mode) {
        return WaitUntil([&] { return dm->GetMusicPlayMode() == mode; });
    }
    bool Playing(const QString& file) {
        return WaitUntil([&] {
            const TMusicPlayMode m = dm->GetMusicPlayMode();
            return (m == pmPlay || m == pmResume) && dm->GetNowPlayFile() == file;
        });
    }

    static inline QTemporaryDir* music = nullptr;
    static inline QStringList files;
    QTemporaryDir settingsDir;
    std::unique_ptr<TSRDM> dm;
};

} // namespace

TEST_F(DesktopBusTest, PlayerctlSeesThePlayerAndReadsThePlayingTrack) {
    dm->CreateMpris();
    ASSERT_NE(dm->Mpris(), nullptr);
    EXPECT_EQ(dm->Mpris()->ServiceName(), QStringLiteral("org.mpris.MediaPlayer2.sorabi"));
    EXPECT_TRUE(Client(QStringLiteral("playerctl"), {QStringLiteral("--list-all")})
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("sorabi")));
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));

    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Playing"));
    const QString meta = Ctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                              QStringLiteral("{{title}}|{{artist}}|{{album}}|{{mpris:length}}|"
                                             "{{xesam:url}}|{{mpris:artUrl}}")});
    const QStringList parts = meta.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 6) << meta.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("First Song"));
    EXPECT_EQ(parts[1], QStringLiteral("Alpha Band"));
    EXPECT_EQ(parts[2], QStringLiteral("Debut"));
    const double seconds = sorabi::test::FfprobeDuration(files[0]);
    EXPECT_NEAR(parts[3].toLongLong() / 1e6, seconds, 0.1);
    EXPECT_EQ(parts[4], QUrl::fromLocalFile(files[0]).toString());
    EXPECT_TRUE(parts[5].isEmpty()); // no cover in this one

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
}

TEST_F(DesktopBusTest, PlayPauseNextLoopAndShuffleRunTheButtonsOperations) {
    dm->CreateMpris();
    Watcher watcher;
    QSignalSpy paused(dm.get(), &TSRDM::playPaused);
    QSignalSpy repeat(dm.get(), &TSRDM::repeatTypeChanged);
    QSignalSpy order(dm.get(), &TSRDM::playTypeChanged);
    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));

    // Play/pause: the player pauses as by the play button, which then shows "play".
    Ctl({QStringLiteral("play-pause")});
    EXPECT_EQ(dm->GetMusicPlayMode(), pmPause);
    ASSERT_EQ(paused.size(), 1);
    EXPECT_TRUE(paused[0][0].toBool());
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Paused"));
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastChange(QStringLiteral("PlaybackStatus")) == QStringLiteral("Paused");
    }));
    Ctl({QStringLiteral("play-pause")});
    EXPECT_TRUE(WaitFor(pmResume) || WaitFor(pmPlay));

    // Next follows the play order: forward, then backward.
    Ctl({QStringLiteral("next")});
    ASSERT_TRUE(Playing(files[1]));
    EXPECT_EQ(Ctl({QStringLiteral("metadata"), QStringLiteral("title")}),
              QStringLiteral("Second Song"));
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastMetadata().value(QStringLiteral("xesam:title")) ==
               QStringLiteral("Second Song");
    }));
    dm->ChangePlayType(); // mpBackOrder
    Ctl({QStringLiteral("next")});
    ASSERT_TRUE(Playing(files[0]));
    Ctl({QStringLiteral("previous")}); // backwards, "previous" goes forward
    ASSERT_TRUE(Playing(files[1]));

    // Loop status is the repeat type, set through the repeat button's cycle.
    const struct {
        QString loop;
        TMusicRepeatType type;
    } loops[] = {{QStringLiteral("Track"), mrOne},
                 {QStringLiteral("None"), mrEnd},
                 {QStringLiteral("Playlist"), mrAll},
                 {QStringLiteral("Track"), mrOne}};
    for (const auto& l : loops) {
        Ctl({QStringLiteral("loop"), l.loop});
        EXPECT_EQ(dm->Env().MusicRepeatType(), l.type) << l.loop.toStdString();
        EXPECT_EQ(repeat.last()[0].value<TMusicRepeatType>(), l.type);
        EXPECT_EQ(Ctl({QStringLiteral("loop")}), l.loop);
    }
    // Shuffle is the random play type; off goes back to the order.
    Ctl({QStringLiteral("shuffle"), QStringLiteral("On")});
    EXPECT_EQ(dm->Env().MusicPlayType(), mpRandom);
    EXPECT_EQ(Ctl({QStringLiteral("shuffle")}), QStringLiteral("On"));
    Ctl({QStringLiteral("shuffle"), QStringLiteral("Off")});
    EXPECT_EQ(dm->Env().MusicPlayType(), mpOrder);
    EXPECT_EQ(order.last()[0].value<TMusicPlayType>(), mpOrder);

    // A pause from the window reaches the bus.
    dm->Pause(true);
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastChange(QStringLiteral("PlaybackStatus")) == QStringLiteral("Paused");
    }));
    Ctl({QStringLiteral("play")});
    EXPECT_NE(dm->GetMusicPlayMode(), pmPause);

    // Stop: nothing plays, the track is gone from the metadata.
    Ctl({QStringLiteral("stop")});
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStop);
    EXPECT_EQ(Ctl({QStringLiteral("status")}), QStringLiteral("Stopped"));
    EXPECT_TRUE(WaitUntil([&] {
        return watcher.lastMetadata()
                   .value(QStringLiteral("mpris:trackid"))
                   .value<QDBusObjectPath>()
                   .path() == QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    }));
}

TEST_F(DesktopBusTest, CoverGoesToTheCacheFolderAndLeavesWithTheTrack) {
    dm->CreateMpris();
    dm->PlayIndex(2);
    ASSERT_TRUE(Playing(files[2]));
    const QString art = Ctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")});
    const QString path = QUrl(art).toLocalFile();
    EXPECT_TRUE(path.startsWith(sorabi::test::testHome() + QStringLiteral("/cache/sorabi/")))
        << art.toStdString();
    const QImage cover(path);
    EXPECT_EQ(cover.size(), QSize(64, 48));
    EXPECT_GT(cover.pixelColor(10, 10).red(), 200);

    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));
    EXPECT_TRUE(Ctl({QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(DesktopBusTest, SeekPositionVolumeAndOpenUri) {
    dm->CreateMpris();
    Watcher watcher;
    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));

    const auto at = [&](double seconds) {
        return WaitUntil([&] { return std::abs(dm->GetMusicPosition() / 1000.0 - seconds) < 1.0; },
                         10000);
    };
    Ctl({QStringLiteral("position"), QStringLiteral("12")});
    EXPECT_TRUE(at(12));
    EXPECT_TRUE(WaitUntil([&] { return !watcher.seeked.isEmpty(); }));
    EXPECT_NEAR(watcher.seeked.last() / 1e6, 12, 1.0);
    Ctl({QStringLiteral("position"), QStringLiteral("5-")});
    EXPECT_TRUE(at(7));
    // Read back through the bus; the engine may report the old place for a moment after a seek.
    EXPECT_TRUE(WaitUntil(
        [&] { return std::abs(Ctl({QStringLiteral("position")}).toDouble() - 7) < 1.0; }, 10000));

    // A seek from the window (the progress bar) is told as Seeked too.
    const int before = watcher.seeked.size();
    dm->Playback().SyncBarWidth = 100;
    dm->Positon(80); // 80 % of 30 s
    EXPECT_TRUE(WaitUntil([&] { return watcher.seeked.size() > before; }));
    EXPECT_NEAR(watcher.seeked.last() / 1e6, 24, 1.0);

    Ctl({QStringLiteral("volume"), QStringLiteral("0.4")});
    EXPECT_NEAR(dm->Volume(), 0.4, 1e-6);
    EXPECT_NEAR(dm->Env().Volume(), 0.4, 1e-6);
    Ctl({QStringLiteral("volume"), QStringLiteral("7")}); // clamped to full
    EXPECT_NEAR(dm->Volume(), 1.0, 1e-6);

    // A file from outside joins the list and plays, as from a second start.
    const QString extra =
        TaggedTone(music->path(), QStringLiteral("extra.mp3"), QStringLiteral("Extra"),
                   QStringLiteral("X"), QStringLiteral("Y"));
    Ctl({QStringLiteral("open"), QUrl::fromLocalFile(extra).toString()});
    EXPECT_TRUE(Playing(extra));
    EXPECT_EQ(dm->GetMusicPlayListCount(), 4);
    // Schemes the player does not take change nothing.
    Ctl({QStringLiteral("open"), QStringLiteral("ftp://example.invalid/a.mp3")});
    Ctl({QStringLiteral("open"), QStringLiteral("not a uri at all")});
    EXPECT_EQ(dm->GetMusicPlayListCount(), 4);
    EXPECT_TRUE(Playing(extra));
}

TEST_F(DesktopBusTest, LauncherEntryShowsProgressWhilePlayingAndClearsOnStopAndAtTheEnd) {
    Watcher watcher;
    dm->CreateTaskBar();
    TLauncherEntry* entry = dm->TaskbarList();
    ASSERT_NE(entry, nullptr);

    // The display tick's report, once a second at most (rounded seconds): one update each.
    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));
    Q_EMIT dm->DisplayRefresh().taskbarProgressChanged(6, 24);
    Q_EMIT dm->DisplayRefresh().taskbarProgressChanged(6, 24);
    ASSERT_TRUE(WaitUntil([&] { return !watcher.launcher.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(watcher.launcher.size(), 1);
    EXPECT_DOUBLE_EQ(watcher.launcher[0].value(QStringLiteral("progress")).toDouble(), 0.25);
    EXPECT_TRUE(watcher.launcher[0].value(QStringLiteral("progress-visible")).toBool());

    // A dock that starts now asks.
    QDBusMessage query = QDBusMessage::createMethodCall(
        QDBusConnection::sessionBus().baseService(),
        QStringLiteral("/com/canonical/unity/launcherentry/sorabi"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Query"));
    QDBusPendingCall pending = watcher.bus.asyncCall(query);
    ASSERT_TRUE(WaitUntil([&] { return pending.isFinished(); }));
    const QDBusMessage answer = pending.reply();
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    EXPECT_EQ(answer.arguments().value(0).toString(), kUri);

    // Stop after progress was shown: no progress.
    dm->Playback().TaskbarProgressRun = true;
    dm->Stop();
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 2; }));
    EXPECT_FALSE(watcher.launcher[1].value(QStringLiteral("progress-visible")).toBool());

    // The end of the list with repeat off: no progress either.
    while (dm->Env().MusicRepeatType() != mrEnd)
        dm->ChangeRepeatType();
    dm->PlayIndex(0);
    ASSERT_TRUE(Playing(files[0]));
    Q_EMIT dm->DisplayRefresh().taskbarProgressChanged(29, 30);
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 3; }));
    dm->NowPlayPosChange(29); // close to the end
    ASSERT_TRUE(WaitFor(pmEnd));
    ASSERT_TRUE(WaitUntil([&] { return watcher.launcher.size() == 4; }));
    EXPECT_FALSE(watcher.launcher[3].value(QStringLiteral("progress-visible")).toBool());
}

TEST_F(DesktopBusTest, WithoutASessionBusThePlayerPlaysWithoutEither) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(DesktopSessionBus().isConnected());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    EXPECT_EQ(TLauncherEntry::Create(kUri, QDBusConnection(QStringLiteral("none"))), nullptr);
    TMprisService service(*dm);
    EXPECT_FALSE(service.Register(QDBusConnection(QStringLiteral("none"))));
    dm->PlayIndex(0);
    EXPECT_TRUE(Playing(files[0]));
}

#include "DesktopBusTest.moc"
