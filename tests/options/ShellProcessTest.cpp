// The desktop's way into the player, through real processes under the test's X server: a file
// opened with `gio open` through the default the file page set, a launcher's "file://"
// address, and the program installed by `cmake --install` into a fresh prefix.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "options/DesktopEntry.h"
#include "options/FileLinks.h"
#include "options/FileTypes.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Runs the player and the desktop's tools as real processes. The fixture adjusts the environment
// inherited from PlayerProcessTest so that gio and xdg-mime read the test's mimeapps.list. The
// first test writes the desktop entry and an MP3 link, then starts the player. It hands over one
// file through gio open and one as a file URI in a second start, and expects both in the order
// sent. The second test installs the program into a new prefix, checks the files and validators,
// and starts it in English. waitGone polls /proc, and run executes a tool to completion with its
// output merged.
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

class ShellProcessTest : public sorabi::test::PlayerProcessTest {
protected:
    void SetUp() override {
        // The base SetUp fills environment, so these edits come after it. They reach only
        // processes started from here on.
        PlayerProcessTest::SetUp();
        // No desktop environment: gio and xdg-mime read mimeapps.list themselves.
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        // Keeps gio on its local file backend, so no separate VFS daemon is needed.
        environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    }
    // Until no process runs the given program with an argument containing `argument`.
    static bool waitGone(const QString& argument) {
        // Polls every 100 ms for up to 30 s. Each /proc/<pid>/cmdline holds that process's
        // arguments, so a match means a process with that text on its command line is still alive.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            bool running = false;
            // Entries that are not processes, or that exit between the listing and the open, have
            // no readable cmdline and are skipped.
            for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
                if (cmdline.open(QIODevice::ReadOnly) &&
                    QString::fromUtf8(cmdline.readAll()).contains(argument))
                    running = true;
            }
            if (!running)
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    // Waits up to 120 s, since an install can be slow. A timeout returns -1, which no real exit
    // code can equal.
    int run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment);
        // Merged channels mean a validator's complaints on stderr end up in out and show in the
        // failure message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        if (out)
            *out = process.readAll();
        return process.exitCode();
    }
};

} // namespace

TEST_F(ShellProcessTest, FilesOpenedByTheDesktopReachTheRunningPlayer) {
    // The folder name holds Hangul, spaces, a percent sign and a quote. The path has to survive
    // gio and the desktop entry's Exec line intact.
    const QString folder = home.filePath(QStringLiteral("내 음악 100% 'x'"));
    QDir().mkpath(folder);
    const QStringList mp3 = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
    const QString a = sorabi::test::MakeTone(folder, QStringLiteral("첫 노래.mp3"), mp3, 440, 20);
    const QString b = sorabi::test::MakeTone(folder, QStringLiteral("둘째 노래.mp3"), mp3, 550, 20);
    // Only b is checked here. An empty a would make the later gio open and the final comparison
    // fail.
    ASSERT_FALSE(b.isEmpty());
    // The player's entry and the MP3 box ticked on the file page.
    const QString dataHome = home.filePath(QStringLiteral("data"));
    ASSERT_TRUE(DesktopEntry::WriteAll(
        dataHome, DesktopEntry::ExecFor(sorabi::test::buildPath(QStringLiteral("sorabi")))));
    QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
    {
        // Scoped so the store is destroyed, and its settings written, before the player is
        // started.
        TSettingsStore store(settingsPath());
        store.WriteRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord"), 2);
        QList<bool> marks(FileTypes::All().size(), false);
        marks[5] = true;
        // The link list is written to the test home's config folder, where gio looks for defaults
        // in this environment.
        ASSERT_TRUE(TFileLinks(store, home.filePath(QStringLiteral("config/mimeapps.list")))
                        .WriteLinks(marks));
    }
    QProcess* player = start();
    ASSERT_TRUE(waitReady());

    QByteArray out;
    // gio opens the file through the default that was just set. The test expects the instance it
    // starts to pass the file to the running player and exit. waitGone then confirms that instance
    // has gone, so a reaches the player before b is sent.
    ASSERT_EQ(run(QStringLiteral("gio"), {QStringLiteral("open"), a}, &out), 0) << out.constData();
    ASSERT_TRUE(waitGone(QStringLiteral("첫 노래")));
    // A launcher's address for %U, as a second start.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(b).toEncoded());
    ASSERT_TRUE(uri.startsWith(QStringLiteral("file:///")));
    QProcess* second = start({uri});
    // The second start must finish by itself within 15 s with exit code 0, not stay running as a
    // second player.
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitCode(), 0);
    // The list terminate returns must hold both files in the order they were handed over.
    EXPECT_EQ(terminate(player), (QStringList{a, b}));
}

TEST_F(ShellProcessTest, TheInstalledProgramRunsWithItsSkinAndTranslations) {
    const QString prefix = home.filePath(QStringLiteral("prefix"));
    QByteArray out;
    ASSERT_EQ(run(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), sorabi::test::buildPath(QString()),
                   QStringLiteral("--prefix"), prefix},
                  &out),
              0)
        << out.constData();
    // Covers the program, a skin, an English catalogue, the desktop entry, one icon size, the type
    // package and the metainfo file.
    for (const QString& file :
         {QStringLiteral("bin/sorabi"), QStringLiteral("lib/sorabi/Skins/SRSkin_No1.dll"),
          QStringLiteral("lib/sorabi/locale/en-US/sorabi.mo"),
          QStringLiteral("share/applications/sorabi.desktop"),
          QStringLiteral("share/icons/hicolor/48x48/apps/sorabi.png"),
          QStringLiteral("share/mime/packages/sorabi.xml"),
          QStringLiteral("share/metainfo/com.tonebay.Sorabi.metainfo.xml")})
        EXPECT_TRUE(QFileInfo::exists(prefix + QLatin1Char('/') + file)) << file.toStdString();
    // out is reused: each run overwrites it, so every message belongs to its own check.
    EXPECT_EQ(run(QStringLiteral("desktop-file-validate"),
                  {prefix + QStringLiteral("/share/applications/sorabi.desktop")}, &out),
              0)
        << out.constData();
    EXPECT_EQ(run(QStringLiteral("appstreamcli"),
                  {QStringLiteral("validate"), QStringLiteral("--no-net"),
                   prefix + QStringLiteral("/share/metainfo/com.tonebay.Sorabi.metainfo.xml")},
                  &out),
              0)
        << out.constData();

    // Started from its link in bin/, in English: no word about a missing skin or catalogue,
    // and the main window has its English title.
    const QString log = home.filePath(QStringLiteral("messages.log"));
    // Set before the player starts, so it inherits the log path. The test expects the file to stay
    // absent if nothing was reported.
    environment.insert(QStringLiteral("SORABI_MESSAGE_LOG"), log);
    auto* player = new QProcess;
    processes << player;
    player->setProcessEnvironment(environment);
    // Runs the installed binary from the prefix, with en-US as its argument.
    player->start(prefix + QStringLiteral("/bin/sorabi"), {QStringLiteral("en-US")});
    ASSERT_TRUE(waitReady());
    // xdotool exits non-zero when no window matches, so exit code 0 means a window titled exactly
    // "Sorabi" exists.
    EXPECT_EQ(run(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Sorabi$")},
                  &out),
              0)
        << out.constData();
    terminate(player);
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(log)) << log.toStdString();
}
