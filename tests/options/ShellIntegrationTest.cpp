// The desktop entry and the user's default applications against this test's private
// XDG_DATA_HOME and XDG_CONFIG_HOME, read back with the desktop's own tools
// (desktop-file-validate, xdg-mime, gio).
#include "app/SettingsStore.h"
#include "options/DesktopEntry.h"
#include "options/FileLinks.h"
#include "options/FileTypes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Checks how the player hooks into the desktop, using the files it writes and what xdg-mime then
// reports. SetUp deletes the user's mimeapps.list, adds a competing player's entry, and writes the
// player's own desktop entry, icons and type package. Each test then reads that text back or asks
// xdg-mime which entry opens a type. TFileLinks is driven through WriteLinks or RegisterAll with
// one flag per FileTypes::All() row, and LinkState returns one flag per row. ReadText yields an
// empty string for a file it cannot open.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent folders are created first because a fresh data home has no applications/ folder. A
// failed open ends only this helper, not the calling test, though gtest still records the failure.
void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// What the desktop's own tool says opens a type, with no desktop environment in the way.
std::string QueryDefault(const QString& mimeType) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both variables gone, xdg-mime has no desktop-specific backend to pick and reads
    // mimeapps.list itself.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DESKTOP_SESSION"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Waits at most 30 s. A hung query gives a text that matches no entry name, so the expectation
    // fails instead of blocking.
    if (!process.waitForFinished(30000))
        return "<no answer>";
    // Trimmed so the trailing newline does not spoil exact comparisons with names such as
    // "sorabi.desktop".
    return process.readAllStandardOutput().trimmed().toStdString();
}

class ShellIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        // The per-user data folder as the running environment sets it. The desktop entry, icons
        // and type package are written under it.
        dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        mimeApps = TMimeAppsList::UserPath();
        // Removed so that defaults left by an earlier test never carry over. Tests that need a
        // starting file write their own.
        QFile::remove(mimeApps);
        // The settings database sits in the fixture's temporary folder.
        store = std::make_unique<TSettingsStore>(dir.filePath(QStringLiteral("settings.db")));
        // The entry of the player the user had chosen before.
        WriteText(dataHome + QStringLiteral("/applications/other-player.desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\nExec=true %U\n"
                                 "MimeType=audio/mpeg;audio/flac;\n"));
        // xdg-mime passes over entries whose program it cannot find.
        ASSERT_TRUE(DesktopEntry::WriteAll(
            dataHome, DesktopEntry::ExecFor(sorabi::test::buildPath(QStringLiteral("sorabi")))));
    }

    // Declared before store, so it is destroyed after it and the database is closed before its
    // folder goes away.
    QTemporaryDir dir;
    QString dataHome;
    QString mimeApps;
    std::unique_ptr<TSettingsStore> store;
};

TEST_F(ShellIntegration, TheEntryValidatesForAwkwardProgramPaths) {
    const QStringList paths = {
        QStringLiteral("/usr/bin/sorabi"),
        QStringLiteral("/home/u/내 음악/빌드 폴더/sorabi"),
        QStringLiteral("/tmp/100% \"quoted\" $HOME `x`/sorabi"),
        QStringLiteral("/tmp/back\\slash/sorabi"),
        QStringLiteral("/opt/100%/sorabi"),
    };
    // Each path mixes spaces, non-ASCII text, a percent sign, quotes, a dollar sign, backticks or
    // a backslash. It must still give an entry that desktop-file-validate accepts with exit code
    // 0.
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // One file is reused for every path; WriteText truncates it each round.
        const QString file = dir.filePath("sorabi.desktop");
        WriteText(file, DesktopEntry::Text(DesktopEntry::ExecFor(path)));
        QByteArray out;
        EXPECT_EQ(sorabi::test::runProgram(QStringLiteral("desktop-file-validate"), {file}, &out),
                  0)
            << out.constData();
        const QString text = ReadText(file);
        // Escaping the program path must leave the %U field code intact on the plain line and on
        // the --enqueue and --enqueue-play lines.
        EXPECT_TRUE(text.contains(QStringLiteral(" %U\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("--enqueue %U\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("--enqueue-play %U\n")));
    }
    // An installed program is named by its name.
    EXPECT_TRUE(DesktopEntry::Text(QStringLiteral("sorabi"))
                    .contains(QStringLiteral("\nExec=sorabi %U\n")));
}

// Backslash is doubled, newline and tab become \n and \t, and a leading space becomes \s. Percent
// signs and Hangul pass through unchanged.
TEST_F(ShellIntegration, EscapedValuesReadBack) {
    const QList<QPair<QString, QString>> table = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
        {QStringLiteral("two\nlines"), QStringLiteral("two\\nlines")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\there")},
        {QStringLiteral(" lead"), QStringLiteral("\\slead")},
        {QStringLiteral("소라비 100%"), QStringLiteral("소라비 100%")},
    };
    for (const auto& [value, escaped] : table)
        EXPECT_EQ(DesktopEntry::EscapeValue(value), escaped) << value.toStdString();
}

TEST_F(ShellIntegration, IconsAndTypesAreInstalled) {
    // Every hicolor size from 16 to 256 must be present. A missing or unreadable file gives a null
    // image, whose size cannot match.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(dataHome +
                          QStringLiteral("/icons/hicolor/%1x%1/apps/sorabi.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    // The type package must claim the .srl and .cda glob patterns.
    const QString types = ReadText(dataHome + QStringLiteral("/mime/packages/sorabi.xml"));
    EXPECT_TRUE(types.contains(QStringLiteral("*.srl")));
    EXPECT_TRUE(types.contains(QStringLiteral("*.cda")));
}

TEST_F(ShellIntegration, CheckingAndUncheckingRestoresThePreviousDefault) {
    // The comment line, the Added Associations group, the blank line and the unrelated text/plain
    // default are all there to prove that unchecking gives back exactly this text.
    WriteText(mimeApps,
              QStringLiteral("# mine\n[Added Associations]\naudio/mpeg=other-player.desktop;\n"
                             "\n[Default Applications]\naudio/mpeg=other-player.desktop;\n"
                             "text/plain=editor.desktop;\n"));
    const QString before = ReadText(mimeApps);
    TFileLinks links(*store);
    // One flag per FileTypes::All() row, all cleared to start with.
    QList<bool> marks(FileTypes::All().size(), false);
    const int mp3 = 5;
    const int flac = 2;
    // Only the mp3 index is checked against the table. Index 2 is taken as flac without a check.
    ASSERT_EQ(FileTypes::All()[mp3].ext, QStringLiteral("mp3"));
    marks[mp3] = true;
    marks[flac] = true;
    ASSERT_TRUE(links.WriteLinks(marks));
    EXPECT_EQ(QueryDefault(QStringLiteral("audio/mpeg")), "sorabi.desktop");
    EXPECT_EQ(QueryDefault(QStringLiteral("audio/flac")), "sorabi.desktop");
    // mp3 and mpga share their type: both rows read as set.
    const QList<bool> state = links.LinkState();
    EXPECT_TRUE(state[mp3]);
    // Row 6 was never marked, but it shares audio/mpeg with row 5, so LinkState reports it as set
    // too.
    EXPECT_TRUE(state[6]);
    EXPECT_TRUE(state[flac]);
    EXPECT_FALSE(state[0]);
    // Checking again keeps the first backup, not our own name.
    ASSERT_TRUE(links.WriteLinks(marks));

    // Clearing every mark must hand each type back to whatever was the default before the first
    // write.
    marks.fill(false);
    ASSERT_TRUE(links.WriteLinks(marks));
    EXPECT_EQ(QueryDefault(QStringLiteral("audio/mpeg")), "other-player.desktop");
    // A type that had no default is left without one; everything else as it was.
    EXPECT_EQ(ReadText(mimeApps), before);
    EXPECT_EQ(links.LinkState(), QList<bool>(FileTypes::All().size(), false));
}

TEST_F(ShellIntegration, EntriesWeDidNotWriteStay) {
    // The user chose the player by hand; unchecking does not take that away.
    WriteText(mimeApps, QStringLiteral("[Default Applications]\naudio/x-wav=sorabi.desktop;\n"));
    TFileLinks links(*store);
    // Writing all-false with a hand-made audio/x-wav default present must leave that line alone.
    ASSERT_TRUE(links.WriteLinks(QList<bool>(FileTypes::All().size(), false)));
    EXPECT_EQ(QueryDefault(QStringLiteral("audio/x-wav")), "sorabi.desktop");
    // Taken over and then changed by the user elsewhere: their choice stays on unchecking.
    QList<bool> marks(FileTypes::All().size(), false);
    marks[2] = true; // flac
    ASSERT_TRUE(links.WriteLinks(marks));
    // A second list opened on the same user file stands for another program changing the flac
    // default after the player took it. The trailing ';' follows the file's list format.
    TMimeAppsList list;
    list.SetDefault(QStringLiteral("audio/flac"), QStringLiteral("other-player.desktop;"));
    ASSERT_TRUE(list.Save());
    // The player no longer holds the flac default, so clearing its mark must not undo the user's
    // change.
    ASSERT_TRUE(links.WriteLinks(QList<bool>(FileTypes::All().size(), false)));
    EXPECT_EQ(QueryDefault(QStringLiteral("audio/flac")), "other-player.desktop");
}

TEST_F(ShellIntegration, FullRegistrationTakesEveryTypeAndTheAudioCD) {
    TFileLinks links(*store);
    // Taking every row must also make the player the default for the audio CD content type, not
    // only for file types.
    ASSERT_TRUE(links.RegisterAll());
    EXPECT_EQ(links.LinkState(), QList<bool>(FileTypes::All().size(), true));
    // Every type that FileTypes::AllMimeTypes lists must now resolve to the player's entry.
    for (const QString& mime : FileTypes::AllMimeTypes())
        EXPECT_EQ(QueryDefault(mime), "sorabi.desktop") << mime.toStdString();
    EXPECT_EQ(QueryDefault(QStringLiteral("x-content/audio-cdda")), "sorabi.desktop");
}

} // namespace
