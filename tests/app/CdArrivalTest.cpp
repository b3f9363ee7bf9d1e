// Audio CDs arriving through a mocked UDisks2 on a private bus standing in for the system
// bus: the track files, the rows in order, the first track playing; eject, a data disc, the
// options off, a disc inserted twice, and a launcher naming the disc.
#include "app/CdArrival.h"

#include "app/SRDM.h"
#include "audio/cd/CdFolders.h"
#include "audio/cd/CdToc.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/CdImage.h"
#include "tests/support/TestEnv.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// Object path of the UDisks2 manager; the drive and block-device paths are built under it.
const QString kMain = QStringLiteral("/org/freedesktop/UDisks2");

// A private dbus-daemon with python3-dbusmock playing UDisks2 on it.
class MockUDisks {
public:
    // Must be called first. The daemon prints its address as the first line on stdout; the method
    // waits up to 10 s for that line, then connects under the name "mock-system", which the
    // destructor later disconnects. Returns false if the daemon does not start, prints nothing in
    // time or cannot be connected to.
    bool Start() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000))
            return false;
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("mock-system")));
        return bus_->isConnected();
    }
    // Needs Start first, since it uses address_ and bus_. Runs python3-dbusmock with the private
    // daemon given as its session bus, so the mock UDisks2 appears on that bus, and returns only
    // once the name is registered there; waitForStarted alone says only that the interpreter
    // launched.
    bool StartUDisks() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        mock_.setProcessEnvironment(env);
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("-m"),
                     QStringLiteral("org.freedesktop.UDisks2"), kMain,
                     QStringLiteral("org.freedesktop.UDisks2.Manager")});
        return mock_.waitForStarted() && WaitUntil([this] {
                   return bus_->interface()->isServiceRegistered(
                       QStringLiteral("org.freedesktop.UDisks2"));
               });
    }
    // Stops the mock, then the daemon, waiting for each; the connection object is freed before
    // disconnectFromBus, so a later Start can connect under the same name afresh instead of
    // getting the old connection.
    ~MockUDisks() {
        for (QProcess* p : {&mock_, &daemon_}) {
            p->terminate();
            p->waitForFinished();
        }
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mock-system"));
    }
    // Valid only after Start has succeeded.
    const QDBusConnection& Bus() const { return *bus_; }

    // A drive "cdN" without a medium and its block device, named after `device`, each
    // announced as UDisks2 does (the mock adds objects silently).
    bool AddDrive(int n, const QString& device) {
        // The drive starts optical with no medium and no audio tracks. The block device carries
        // `device` as a byte string and points back to the drive's path; both objects must be
        // added and announced for this to return true.
        return AddObject(DrivePath(n), QStringLiteral("org.freedesktop.UDisks2.Drive"),
                         QStringLiteral("{'Optical': <true>, 'MediaAvailable': <false>, "
                                        "'OpticalNumAudioTracks': <uint32 0>}")) &&
               AddObject(kMain + QStringLiteral("/block_devices/sr%1").arg(n),
                         QStringLiteral("org.freedesktop.UDisks2.Block"),
                         QStringLiteral("{'Device': <b'%1'>, 'Drive': <objectpath '%2'>}")
                             .arg(device, DrivePath(n)));
    }
    // Changes the drive's MediaAvailable and OpticalNumAudioTracks together: false with 0 models
    // an eject, true with 0 a data disc, and true with a count an audio disc.
    bool SetMedium(int n, bool present, int audioTracks) {
        return Call(DrivePath(n), QStringLiteral("UpdateProperties"),
                    {QStringLiteral("org.freedesktop.UDisks2.Drive"),
                     QStringLiteral("{'MediaAvailable': <%1>, 'OpticalNumAudioTracks': "
                                    "<uint32 %2>}")
                         .arg(present ? QStringLiteral("true") : QStringLiteral("false"))
                         .arg(audioTracks)});
    }

private:
    static QString DrivePath(int n) { return kMain + QStringLiteral("/drives/cd%1").arg(n); }
    // Adds the object with an empty, explicitly typed method list, then sends InterfacesAdded by
    // hand with the same properties, since the mock does not announce added objects; both calls
    // must succeed.
    bool AddObject(const QString& path, const QString& interface, const QString& properties) {
        return Call(kMain, QStringLiteral("AddObject"),
                    {path, interface, properties, QStringLiteral("@a(ssss) []")}) &&
               Call(kMain, QStringLiteral("EmitSignal"),
                    {QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesAdded"), QStringLiteral("oa{sa{sv}}"),
                     QStringLiteral("[<objectpath '%1'>, <{'%2': %3}>]")
                         .arg(path, interface, properties)});
    }
    // Runs "gdbus call" against the private daemon's address on one of the mock's
    // org.freedesktop.DBus.Mock methods, passing each argument as GVariant text; true only when
    // runProgram returns 0.
    bool Call(const QString& path, const QString& method, const QStringList& args) {
        QStringList all = {QStringLiteral("call"),
                           QStringLiteral("--address"),
                           address_,
                           QStringLiteral("--dest"),
                           QStringLiteral("org.freedesktop.UDisks2"),
                           QStringLiteral("--object-path"),
                           path,
                           QStringLiteral("--method"),
                           QStringLiteral("org.freedesktop.DBus.Mock.") + method};
        return runProgram(QStringLiteral("gdbus"), all + args) == 0;
    }
    QProcess daemon_;
    QProcess mock_;
    QString address_;
    // Held by pointer so it can be released before the destructor disconnects by name.
    std::unique_ptr<QDBusConnection> bus_;
};

// Each test gets a temporary directory holding a three-track image, a data module whose settings
// live there, both CD options on and a running private bus; UDisks2 itself is started by each test
// when it wants it.
class CdArrivalTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("SORABI_AUDIO_NULL_SPEED", "1");
        image_ = MakeCdImage(dir_.path(), {{440, 150}, {1000, 75}, {2500, 120}});
        // An empty cue path means the image was not made, and the test stops here.
        ASSERT_FALSE(image_.cue.isEmpty());
        TSRDM::Options options;
        options.settingsPath = dir_.filePath(QStringLiteral("settings.db"));
        options.programFolder = buildPath(QString());
        dm_ = std::make_unique<TSRDM>(options);
        dm_->DataModuleCreate();
        // With both options on, an audio disc is added to the list and starts playing; tests that
        // need otherwise turn them off.
        dm_->Env().SetADDCDList(true);
        dm_->Env().SetCDPlay(true);
        ASSERT_TRUE(udisks_.Start());
    }
    // The module goes first, then the folders that the CD code wrote under CdFolders::Root() are
    // removed, so the next test starts without them.
    void TearDown() override {
        dm_.reset();
        QDir(CdFolders::Root()).removeRecursively();
    }
    // The play list's file paths in row order.
    QStringList Entries() const {
        QStringList list;
        for (int i = 0; i < dm_->GetMusicPlayListCount(); ++i)
            list << dm_->GetMusicPlayListFile(i);
        return list;
    }
    // Gives an empty array when the file cannot be opened, so a missing track file fails the
    // 44-byte size check.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    TestCdImage image_;
    std::unique_ptr<TSRDM> dm_;
    // Declared last, so it is destroyed first: the mock and the daemon stop after TearDown.
    MockUDisks udisks_;
};

TEST_F(CdArrivalTest, AnAudioDiscIsAddedInTrackOrderAndPlaysAndItsFilesGoOnEject) {
    // Watching starts before UDisks2 does: it is picked up when it comes.
    dm_->Cd().Watch(udisks_.Bus());
    // The spy is made before UDisks2 starts, so no discHandled is missed.
    QSignalSpy handled(&dm_->Cd(), &TCdArrival::discHandled);
    ASSERT_TRUE(udisks_.StartUDisks());
    ASSERT_TRUE(udisks_.AddDrive(0, image_.cue));
    // The watcher names each drive by the file name of its block device, here "disc.cue".
    ASSERT_TRUE(
        WaitUntil([&] { return dm_->Cd().Drives() == QStringList{QStringLiteral("disc.cue")}; }));
    ASSERT_TRUE(udisks_.SetMedium(0, true, 3));
    // discHandled carries the drive's name and the number of tracks added, which is 3 for a new
    // disc.
    ASSERT_TRUE(WaitUntil([&] { return handled.count() == 1; }));
    EXPECT_EQ(handled[0][0].toString(), QStringLiteral("disc.cue"));
    EXPECT_EQ(handled[0][1].toInt(), 3);

    const QStringList rows = Entries();
    ASSERT_EQ(rows.size(), 3);
    // The track files live in a folder chosen by the drive's name and the disc's serial, read here
    // from the image's TOC.
    const quint32 serial = ReadCdToc(image_.cue)->Serial();
    const QString folder = CdFolders::DiscFolder(QStringLiteral("disc.cue"), serial);
    // Track, start sector, sectors; start and length as frame/second/minute (start counts
    // the two-second lead-in).
    const struct {
        const char* name;
        const char* head;
        const char* tail;
    } table[] = {
        {"Track01.cda", "01000100",
         "00000000"
         "96000000"
         "00020000"
         "00020000"},
        {"Track02.cda", "01000200",
         "96000000"
         "4b000000"
         "00040000"
         "00010000"},
        {"Track03.cda", "01000300",
         "e1000000"
         "78000000"
         "00050000"
         "2d010000"},
    };
    // Each row is a 44-byte track file in that folder: 20 fixed header bytes, then 4 bytes
    // compared with head, the serial's 4 bytes in host byte order, and 16 bytes compared with
    // tail.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], folder + QLatin1Char('/') + QLatin1String(table[i].name));
        const QByteArray bytes = Read(rows[i]);
        ASSERT_EQ(bytes.size(), 44);
        EXPECT_EQ(bytes.left(20), QByteArray("RIFF\x24\0\0\0CDDAfmt \x18\0\0\0", 20));
        EXPECT_EQ(bytes.mid(20, 4).toHex(), QByteArray(table[i].head));
        EXPECT_EQ(bytes.mid(24, 4), QByteArray(reinterpret_cast<const char*>(&serial), 4));
        EXPECT_EQ(bytes.mid(28).toHex(), QByteArray(table[i].tail));
    }
    EXPECT_TRUE(WaitUntil([&] { return dm_->GetMusicPlayMode() == pmPlay; }));
    EXPECT_EQ(dm_->GetNowPlayFile(), rows[0]);

    // Out: the files go, the rows stay.
    ASSERT_TRUE(udisks_.SetMedium(0, false, 0));
    // An eject deletes the track files but keeps the rows.
    EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists(rows[1]); }));
    EXPECT_EQ(Entries(), rows);

    // The same disc again: its rows are there already, so nothing is added.
    dm_->Stop();
    // Playback is stopped first, so the check below shows that the disc going in again did not
    // start it.
    ASSERT_TRUE(udisks_.SetMedium(0, true, 3));
    ASSERT_TRUE(WaitUntil([&] { return handled.count() == 2; }));
    // The same disc is handled again but adds 0 tracks, because its rows are already there.
    EXPECT_EQ(handled[1][1].toInt(), 0);
    EXPECT_EQ(Entries(), rows);
    // The track files are written again even though no rows are added.
    EXPECT_TRUE(QFileInfo::exists(rows[2]));
    EXPECT_NE(dm_->GetMusicPlayMode(), pmPlay);
}

TEST_F(CdArrivalTest, DataDiscsAndTheOptionsOffAddNothing) {
    // Three drives, each with its own name for the same image.
    const QStringList names = {QStringLiteral("a.cue"), QStringLiteral("b.cue"),
                               QStringLiteral("c.cue")};
    ASSERT_TRUE(udisks_.StartUDisks());
    // Each drive gets its own cue name linked to the same image, with the data linked beside it
    // under the matching .bin name.
    for (int n = 0; n < 3; ++n) {
        // libcdio finds the image's data beside the sheet, by the sheet's name.
        const QString bin =
            QString(names[n]).replace(QStringLiteral(".cue"), QStringLiteral(".bin"));
        ASSERT_TRUE(QFile::link(image_.cue, dir_.filePath(names[n])));
        ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral("disc.bin")), dir_.filePath(bin)));
        ASSERT_TRUE(udisks_.AddDrive(n, dir_.filePath(names[n])));
    }
    // Watching starts after UDisks2 and the drives exist, so the drives already present are picked
    // up at once.
    dm_->Cd().Watch(udisks_.Bus());
    QSignalSpy handled(&dm_->Cd(), &TCdArrival::discHandled);
    ASSERT_TRUE(WaitUntil([&] { return dm_->Cd().Drives() == names; }));
    // A data disc, then an audio disc while "ADDCDList" is off.
    ASSERT_TRUE(udisks_.SetMedium(0, true, 0));
    dm_->Env().SetADDCDList(false);
    ASSERT_TRUE(udisks_.SetMedium(1, true, 3));
    // With ADDCDList off the disc is still known as an audio disc, while a disc with no audio
    // tracks is not.
    ASSERT_TRUE(WaitUntil([&] { return dm_->Cd().AudioDiscs().contains(names[1]); }));
    EXPECT_FALSE(dm_->Cd().AudioDiscs().contains(names[0]));
    // With "ADDCDList" on and "CDPlay" off a disc is added and does not start.
    dm_->Env().SetADDCDList(true);
    dm_->Env().SetCDPlay(false);
    ASSERT_TRUE(udisks_.SetMedium(2, true, 3));
    ASSERT_TRUE(WaitUntil([&] { return handled.count() >= 1; }));
    // Only the third disc gives discHandled: neither the data disc nor the disc with ADDCDList off
    // produced one.
    EXPECT_EQ(handled.count(), 1);
    EXPECT_EQ(handled[0][0].toString(), names[2]);
    // The three rows all come from the third disc, and with CDPlay off it does not play.
    EXPECT_EQ(Entries().size(), 3);
    EXPECT_NE(dm_->GetMusicPlayMode(), pmPlay);
    // With ADDCDList off no folder is made for that drive.
    EXPECT_FALSE(QFileInfo::exists(CdFolders::DriveFolder(names[1])));
}

TEST_F(CdArrivalTest, ALauncherNamesTheDisc) {
    EXPECT_EQ(TCdArrival::DeviceFromAddress(QStringLiteral("cdda://sr0/")),
              QStringLiteral("/dev/sr0"));
    EXPECT_EQ(TCdArrival::DeviceFromAddress(QStringLiteral("cdda://sr1")),
              QStringLiteral("/dev/sr1"));
    EXPECT_EQ(TCdArrival::DeviceFromAddress(QStringLiteral("/dev/sr0")),
              QStringLiteral("/dev/sr0"));
    EXPECT_EQ(TCdArrival::DeviceFromAddress(QStringLiteral("file:///tmp/x")), QString());
    EXPECT_EQ(TCdArrival::DeviceFromAddress(QStringLiteral("/dev/../etc/passwd")), QString());
    // A drive without a disc: looked at, nothing added.
    QSignalSpy handled(&dm_->Cd(), &TCdArrival::discHandled);
    // A drive that does not exist still yields discHandled, with 0 tracks and no rows added.
    dm_->Cd().AddDisc(QStringLiteral("cdda://nosuchdrive/"), true);
    ASSERT_TRUE(WaitUntil([&] { return handled.count() == 1; }));
    EXPECT_EQ(handled[0][1].toInt(), 0);
    EXPECT_EQ(dm_->GetMusicPlayListCount(), 0);
    // The same address handed over by a second start reaches the reader; a file address
    // that only looks like one does not.
    dm_->HandleCopyData(QStringLiteral(" cdda://nosuchdrive/ "));
    ASSERT_TRUE(WaitUntil([&] { return handled.count() == 2; }));
    EXPECT_EQ(handled[1][0].toString(), QStringLiteral("nosuchdrive"));
    // An address that climbs out of the drive names is refused before the reader, so no further
    // discHandled arrives.
    dm_->HandleCopyData(QStringLiteral("cdda://../etc/"));
    EXPECT_EQ(dm_->GetMusicPlayListCount(), 0);
    EXPECT_EQ(handled.count(), 2);
}

} // namespace
