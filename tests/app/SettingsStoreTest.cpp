/*
 * Exercises the settings store, which keeps registry-style keys and typed values in a database
 * file; each test opens its own TSettingsStore on a file in a fresh temporary folder. Several
 * tests close one store and open another on the same file to see what was committed. Beyond round
 * trips and defaults, the tests pin down several behaviours: case folding of key paths and value
 * names, first-written order of names, and deletion of whole subtrees. They also cover the
 * classes-root redirect, recovery from a file that is not a database, writers in other processes
 * at once, and a store that cannot be written.
 */
#include "app/SettingsStore.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

// Root writes through any file mode. Without these two capabilities this thread (the store
// runs on it) meets file modes as an ordinary user does.
class ObeyFileModes {
public:
    // Acts only for root and only if the current capability sets can be read; it clears the two
    // bits from the effective set and leaves the permitted set alone, so the destructor can raise
    // them again.
    ObeyFileModes() {
        if (::getuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the interface uses two data words; both capabilities here are below 32, so
        // only word 0 changes.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Restoring is attempted only if lowering succeeded.
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ObeyFileModes() {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // Not copyable, so the saved sets are restored once.
    ObeyFileModes(const ObeyFileModes&) = delete;
    ObeyFileModes& operator=(const ObeyFileModes&) = delete;

private:
    // A pid of 0 names the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("settings.db")); }
};
} // namespace

TEST_F(SettingsStoreTest, ValuesRoundTripWithTheirTypes) {
    const QString key = QStringLiteral("SoftWare\\Sorabi\\User");
    {
        // Scoped so this store is closed before the file is opened again below.
        TSettingsStore store(path());
        store.WriteRegBool(HKCU, key, QStringLiteral("SoundOff"), true);
        store.WriteRegInteger(HKCU, key, QStringLiteral("Int"), -123456);
        store.WriteRegFloat(HKCU, key, QStringLiteral("Volume"), 0.3);
        store.WriteRegDate(HKCU, key, QStringLiteral("Today"), 46369.75);
        // Hangul and a character outside the Basic Multilingual Plane must survive storage.
        store.WriteRegString(HKCU, key, QStringLiteral("Text"), QStringLiteral("한국어 🎵"));
    }
    TSettingsStore store(path()); // a fresh connection reads what was committed
    EXPECT_TRUE(store.ReadRegBool(HKCU, key, QStringLiteral("SoundOff")));
    EXPECT_EQ(store.ReadRegInteger(HKCU, key, QStringLiteral("Int")), -123456);
    // Floats come back at float precision, so 0.3 written as a double is compared as 0.3f.
    EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, key, QStringLiteral("Volume")), 0.3f);
    EXPECT_DOUBLE_EQ(store.ReadRegDate(HKCU, key, QStringLiteral("Today")), 46369.75);
    EXPECT_EQ(store.ReadRegString(HKCU, key, QStringLiteral("Text")), QStringLiteral("한국어 🎵"));
    // Any non-zero integer reads as true.
    store.WriteRegInteger(HKCU, key, QStringLiteral("Flag"), 7);
    EXPECT_TRUE(store.ReadRegBool(HKCU, key, QStringLiteral("Flag")));
}

TEST_F(SettingsStoreTest, MissingValuesReadAsEmptyAndCreateTheKey) {
    TSettingsStore store(path());
    const QString key = QStringLiteral("SoftWare\\Sorabi\\Nothing\\Here");
    EXPECT_FALSE(store.KeyExists(HKCU, key));
    // Reading a missing value creates the key path as a side effect and returns false.
    EXPECT_FALSE(store.ReadRegBool(HKCU, key, QStringLiteral("a")));
    EXPECT_TRUE(store.KeyExists(HKCU, key));
    EXPECT_TRUE(store.KeyExists(HKCU, QStringLiteral("SoftWare\\Sorabi"))); // parents too
    // The read created the key but stored no value in it.
    EXPECT_TRUE(store.ValueNames(HKCU, key).isEmpty());
    EXPECT_EQ(store.ReadRegInteger(HKCU, key, QStringLiteral("b")), 0);
    EXPECT_EQ(store.ReadRegFloat(HKCU, key, QStringLiteral("c")), 0.0f);
    EXPECT_EQ(store.ReadRegDate(HKCU, key, QStringLiteral("d")), 0.0);
    EXPECT_TRUE(store.ReadRegString(HKCU, key, QStringLiteral("e")).isEmpty());
}

TEST_F(SettingsStoreTest, KeyPathsAndValueNamesIgnoreCase) {
    TSettingsStore store(path());
    store.WriteRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\User"),
                          QStringLiteral("ControlShowMode"), 1);
    // Same key and name in other spellings, so this write replaces the 1.
    store.WriteRegInteger(HKCU, QStringLiteral("Software\\Sorabi\\User"),
                          QStringLiteral("CONTROLSHOWMODE"), 2);
    EXPECT_EQ(store.ReadRegInteger(HKCU, QStringLiteral("SOFTWARE\\SORABI\\USER"),
                                   QStringLiteral("controlshowmode")),
              2);
    store.WriteRegBool(HKCU, QStringLiteral("SoftWare\\Sorabi\\Option\\Common"),
                       QStringLiteral("AddCDList"), true);
    EXPECT_TRUE(store.ReadRegBool(HKCU, QStringLiteral("SoftWare\\Sorabi\\Option\\Common"),
                                  QStringLiteral("ADDCDList")));
    // Non-ASCII names (paths handed over by the shell) fold too, and keep their spelling.
    const QString list = QStringLiteral("SoftWare\\Sorabi\\AddMusicList");
    store.WriteRegString(HKCU, list, QStringLiteral("/home/Ä/Ünïcode.mp3"), QString());
    store.WriteRegString(HKCU, list, QStringLiteral("/HOME/ä/ünÏCODE.MP3"), QString());
    EXPECT_EQ(store.ValueNames(HKCU, list), QStringList{QStringLiteral("/home/Ä/Ünïcode.mp3")});
}

TEST_F(SettingsStoreTest, ValueNamesKeepFirstWrittenOrder) {
    TSettingsStore store(path());
    const QString key = QStringLiteral("SoftWare\\Sorabi\\AddMusicList");
    for (const char* name : {"z.mp3", "a.mp3", "m.mp3"})
        store.WriteRegString(HKCU, key, QString::fromLatin1(name), QString());
    // A.MP3 matches a.mp3, so no fourth name appears and a.mp3 keeps both its place and its
    // spelling.
    store.WriteRegString(HKCU, key, QStringLiteral("A.MP3"), QStringLiteral("again"));
    EXPECT_EQ(
        store.ValueNames(HKCU, key),
        (QStringList{QStringLiteral("z.mp3"), QStringLiteral("a.mp3"), QStringLiteral("m.mp3")}));
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesSubKeysAndValuesOnly) {
    TSettingsStore store(path());
    store.WriteRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\User\\MainControl"),
                          QStringLiteral("Left"), 5);
    store.WriteRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\User"), QStringLiteral("X"), 1);
    store.WriteRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\UserOther"), QStringLiteral("Y"),
                          2);
    // The path is matched ignoring case, as for reads and writes.
    store.DeleteKey(HKCU, QStringLiteral("softWARE\\sorabi\\user"));
    EXPECT_FALSE(store.KeyExists(HKCU, QStringLiteral("SoftWare\\Sorabi\\User")));
    EXPECT_FALSE(store.KeyExists(HKCU, QStringLiteral("SoftWare\\Sorabi\\User\\MainControl")));
    EXPECT_FALSE(store.ValueExists(HKCU, QStringLiteral("SoftWare\\Sorabi\\User\\MainControl"),
                                   QStringLiteral("Left")));
    // A sibling whose name merely starts the same way stays.
    EXPECT_EQ(store.ReadRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\UserOther"),
                                   QStringLiteral("Y")),
              2);
}

TEST_F(SettingsStoreTest, ClassesRootWritesGoBelowTheUsersClasses) {
    TSettingsStore store(path());
    // An empty value name addresses the key's default value; the write lands under
    // Software\Classes of the current user, where it is read back.
    store.WriteRegString(TRegRoot::HKEY_CLASSES_ROOT, QStringLiteral(".mp3"), QString(),
                         QStringLiteral("Sorabi.mp3"));
    EXPECT_EQ(store.ReadRegString(HKCU, QStringLiteral("Software\\Classes\\.mp3"), QString()),
              QStringLiteral("Sorabi.mp3"));
}

TEST_F(SettingsStoreTest, AFileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    {
        QFile junk(path());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // 8192 bytes of x cannot pass as a database file.
        junk.write(QByteArray(8192, 'x'));
    }
    TSettingsStore store(path());
    ASSERT_TRUE(store.isOpen());
    // movedAsideTo reports where the old file now is, under a name beginning with the path and
    // .corrupt-.
    ASSERT_FALSE(store.movedAsideTo().isEmpty());
    EXPECT_TRUE(store.movedAsideTo().startsWith(path() + QStringLiteral(".corrupt-")));
    QFile kept(store.movedAsideTo());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Its bytes are kept unchanged.
    EXPECT_EQ(kept.readAll(), QByteArray(8192, 'x'));
    // The replacement starts empty and takes writes.
    EXPECT_FALSE(store.KeyExists(HKCU, QStringLiteral("SoftWare\\Sorabi")));
    store.WriteRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi"), QStringLiteral("V"), 3);
    EXPECT_EQ(store.ReadRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi"), QStringLiteral("V")),
              3);
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Three copies of this helper run at once on the same file; the checks below require each to
    // leave kValues value names under AddMusicList and its own counter at kValues.
    const QString writer = sorabi::test::buildPath(QStringLiteral("tests/settings_writer"));
    constexpr int kValues = 150;
    QList<QProcess*> processes;
    for (const char* prefix : {"first", "second", "third"}) {
        auto* process = new QProcess;
        process->start(writer, {path(), QString::fromLatin1(prefix), QString::number(kValues)});
        processes << process;
    }
    for (QProcess* process : processes) {
        // Two minutes per writer; on failure its standard error is shown.
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        delete process;
    }
    TSettingsStore store(path());
    const QString key = QStringLiteral("SoftWare\\Sorabi\\AddMusicList");
    // 3 × 150 = 450 names, so no writer's insert was lost.
    EXPECT_EQ(store.ValueNames(HKCU, key).size(), 3 * kValues);
    for (const char* prefix : {"first", "second", "third"})
        EXPECT_EQ(store.ReadRegInteger(HKCU, QStringLiteral("SoftWare\\Sorabi\\Counters"),
                                       QString::fromLatin1(prefix)),
                  kValues);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsReadAndKeepsChangesForTheRunOnly) {
    const QString user = QStringLiteral("SoftWare\\Sorabi\\User");
    {
        TSettingsStore store(path());
        store.WriteRegFloat(HKCU, user, QStringLiteral("Volume"), 0.3);
        EXPECT_TRUE(store.keepsChanges());
    }
    // No write bit anywhere; the execute bits let the folder still be entered.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup));
    // With the folder read-only as well, no side file can be created beside the database.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly));
    {
        // As root the store would write through these modes, and keepsChanges would not be false.
        ObeyFileModes asUser;
        TSettingsStore store(path());
        ASSERT_TRUE(store.isOpen());
        EXPECT_FALSE(store.keepsChanges());
        EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, user, QStringLiteral("Volume")), 0.3f);
        // The write does not reach the file, yet it is visible to this store for as long as the
        // store is open.
        store.WriteRegFloat(HKCU, user, QStringLiteral("Volume"), 0.8);
        EXPECT_FLOAT_EQ(store.ReadRegFloat(HKCU, user, QStringLiteral("Volume")), 0.8f);
    }
    // Write access comes back so the next store can keep changes and the temporary folder can be
    // removed.
    QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    TSettingsStore again(path());
    EXPECT_TRUE(again.keepsChanges());
    // Still 0.3: the 0.8 from the read-only run never reached the file.
    EXPECT_FLOAT_EQ(again.ReadRegFloat(HKCU, user, QStringLiteral("Volume")), 0.3f);
    // A file that merely could not be written was not treated as corrupt and moved aside.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
}
