// The data module's playlist operations with the real player (null output): the current
// entry on delete, clear and reorder, the saved list, the start modes, the hand-off strings,
// shell commands and the file dialogs.
#include "app/DataFolders.h"
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

// Fixture that makes three tones once for the whole suite and gives each test its own settings
// folder. The saved list, however, sits in the shared data folder from GetDataFolder, not in that
// temporary folder.
class PlaylistDataModuleTest : public ::testing::Test {
protected:
    // Shared by every test and kept until TearDownTestSuite; tests add their own files here too
    // (list.m3u), so what a later test finds in the folder depends on which tests ran before it.
    static inline QTemporaryDir* music = nullptr;
    // Paths returned by MakeTone; SetUp treats an empty c as fixtures that were not made and stops
    // the test.
    static inline QString a, b, c;

    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        // Long enough that nothing ends while a test looks.
        const QStringList mp3 = {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        // Three distinct frequencies, so the three files differ in content as well as in name.
        a = sorabi::test::MakeTone(music->path(), QStringLiteral("a.mp3"), mp3, 440, 20);
        b = sorabi::test::MakeTone(music->path(), QStringLiteral("b.mp3"), mp3, 550, 20);
        c = sorabi::test::MakeTone(music->path(), QStringLiteral("c.mp3"), mp3, 660, 20);
    }
    static void TearDownTestSuite() {
        delete music;
        music = nullptr;
    }
    // The saved list is removed before each test because it lives outside the per-test folder;
    // otherwise a list saved by an earlier test's DataModuleDestroy would be reloaded by FormInit
    // here.
    void SetUp() override {
        ASSERT_FALSE(c.isEmpty());
        QFile::remove(savedList());
    }

    // A fresh folder for each test, so settings.db starts empty and no stored choice (such as the
    // save record) carries over between tests.
    QTemporaryDir dir;
    QString settings() const { return dir.filePath(QStringLiteral("settings.db")); }
    static QString savedList() {
        return GetDataFolder(dfPlayList) + QStringLiteral("PlayList.SRl");
    }

    // DataModuleCreate runs before configure, so the settings callback changes the environment of
    // a module that already exists. FormInit is not called here; tests that need the start logic
    // (saved list, arguments, AutoPlay) call it themselves.
    std::unique_ptr<TSRDM> makeModule(QStringList arguments = {},
                                      const std::function<void(TEnvSettings&)>& configure = {}) {
        TSRDM::Options options;
        options.settingsPath = settings();
        options.programFolder = sorabi::test::buildPath(QString());
        options.arguments = std::move(arguments);
        auto dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        if (configure)
            configure(dm->Env());
        return dm;
    }
    static QStringList entries(TSRDM& dm) {
        QStringList list;
        for (int i = 0; i < dm.GetMusicPlayListCount(); ++i)
            list << dm.GetMusicPlayListFile(i);
        return list;
    }
    // Both checks are needed: after the playing entry is deleted the index is -1, yet the file
    // still sounds in pmPlay.
    static bool playing(TSRDM& dm, const QString& file) {
        return dm.GetMusicPlayMode() == pmPlay && dm.GetNowPlayFile() == file;
    }
    // Returns "<missing>" when the file cannot be opened, so an absent file is told apart from an
    // existing empty one, which the plrNo1 check expects.
    QByteArray savedBytes() const {
        QFile file(savedList());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(PlaylistDataModuleTest, DeletingAndClearingKeepTheCurrentTrackSounding) {
    auto dm = makeModule();
    for (const QString& file : {a, b, c})
        dm->AddMusicFile(file);
    // Indexes are 0-based here, so 2 is c.
    dm->PlayIndex(2);
    ASSERT_TRUE(playing(*dm, c));
    // The entry before the playing one: the index follows the entry.
    dm->DelMusicFileFromList(0);
    // Deleting row 0 shifts the playing entry from 2 to 1.
    EXPECT_EQ(dm->GetMusicPlayIndex(), 1);
    EXPECT_EQ(dm->PlayList().rowCount(), 2);
    // The playing entry: it sounds on with no current index.
    dm->DelMusicFileFromList(1);
    EXPECT_EQ(dm->GetMusicPlayIndex(), -1);
    EXPECT_TRUE(playing(*dm, c));
    EXPECT_EQ(entries(*dm), QStringList{b});
    dm->DelMusicFileFromList(5); // out of range: nothing
    EXPECT_EQ(dm->GetMusicPlayListCount(), 1);
    dm->AddMusicFile(a);
    // The list is now b, a, so index 1 plays a.
    dm->PlayIndex(1);
    // The list and index are emptied while the playback goes on.
    dm->ClearMusicFileFromList(true);
    EXPECT_TRUE(playing(*dm, a));
    EXPECT_EQ(dm->GetMusicPlayListCount(), 0);
    EXPECT_EQ(dm->PlayList().rowCount(), 0);
    EXPECT_EQ(dm->GetMusicPlayIndex(), -1);
}

TEST_F(PlaylistDataModuleTest, ReorderFindsTheEntryLastStartedByItsIndexNumber) {
    auto dm = makeModule();
    for (const QString& file : {a, b, c})
        dm->AddMusicFile(file);
    dm->PlayIndex(1); // b, Index 2
    ASSERT_EQ(dm->Playback().SelectedIndex(), 2);
    // Each element names the old row that goes to that place: {2, 1, 0} on a, b, c gives c, b, a,
    // and b stays at row 1.
    ASSERT_TRUE(dm->ReorderMusicList({2, 1, 0}));
    EXPECT_EQ(entries(*dm), (QStringList{c, b, a}));
    EXPECT_EQ(dm->GetMusicPlayIndex(), 1);
    ASSERT_TRUE(dm->ReorderMusicList({1, 0, 2}));
    // {1, 0, 2} on c, b, a gives b, c, a, so b moves to row 0.
    EXPECT_EQ(dm->GetMusicPlayIndex(), 0);
    // An order whose length differs from the row count is refused.
    EXPECT_FALSE(dm->ReorderMusicList({0, 1}));
    // Two rows numbered 1 after an insert at the top: the last of them wins.
    dm->ClearMusicFileFromList(true);
    dm->AddMusicFile(a);
    // Inserts b at row 0, giving b, a.
    dm->AddMusicFile(b, 0);
    dm->Playback().SetSelectedIndex(1);
    ASSERT_TRUE(dm->ReorderMusicList({0, 1}));
    EXPECT_EQ(dm->GetMusicPlayIndex(), 1);
    // No row with the number: no current entry.
    dm->Playback().SetSelectedIndex(7);
    ASSERT_TRUE(dm->ReorderMusicList({1, 0}));
    EXPECT_EQ(dm->GetMusicPlayIndex(), -1);
}

// Walks the save records across successive starts: plrNo3 writes the whole list, plrNo2 only the
// current file, and plrNo1 leaves the file empty. A stored record stays in effect for later starts
// that do not set it again.
TEST_F(PlaylistDataModuleTest, ExitSaveByRecordAndTheReloadAtTheNextStart) {
    {
        auto dm = makeModule({}, [](TEnvSettings& env) { env.SetSavePlayListRecord(plrNo3); });
        dm->AddMusicFile(a);
        // A network address is stored as it stands, with no check that it exists.
        dm->AddMusicFile(QStringLiteral("http://radio.example/live"));
        dm->AddMusicFile(b);
        dm->DataModuleDestroy();
    }
    // Expected form: a UTF-8 byte-order mark, then one entry per line, each ended by CR LF.
    EXPECT_EQ(savedBytes(), "\xEF\xBB\xBF" + a.toUtf8() + "\r\nhttp://radio.example/live\r\n" +
                                b.toUtf8() + "\r\n");
    // A file gone since: dropped; the address stays. "AutoPlay" plays the first entry.
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    QFile::copy(c, gone);
    {
        QFile saved(savedList());
        ASSERT_TRUE(saved.open(QIODevice::Append));
        // Adds a line naming a file that is removed again before the reload, so the reload must
        // drop it.
        saved.write(gone.toUtf8() + "\r\n");
    }
    QFile::remove(gone);
    {
        auto dm = makeModule({}, [](TEnvSettings& env) {
            env.SetAutoPlay(true);
            env.SetSavePlayListRecord(plrNo2);
        });
        // FormInit does the reload and, with AutoPlay on, starts the first entry.
        dm->FormInit();
        EXPECT_EQ(entries(*dm), (QStringList{a, QStringLiteral("http://radio.example/live"), b}));
        EXPECT_TRUE(playing(*dm, a));
        // PlayIndex(2) plays b, so plrNo2 saves b alone.
        dm->PlayIndex(2);
        dm->DataModuleDestroy();
    }
    EXPECT_EQ(savedBytes(), "\xEF\xBB\xBF" + b.toUtf8() + "\r\n"); // the current file only
    {
        // plrNo2 stays stored; nothing is played.
        auto dm = makeModule({}, [](TEnvSettings& env) { env.SetAutoPlay(false); });
        dm->FormInit();
        dm->DataModuleDestroy();
    }
    // With nothing played, plrNo2 writes the mark and an empty line.
    EXPECT_EQ(savedBytes(), "\xEF\xBB\xBF\r\n");
    {
        auto dm = makeModule({}, [](TEnvSettings& env) { env.SetSavePlayListRecord(plrNo1); });
        dm->FormInit();
        EXPECT_EQ(dm->GetMusicPlayListCount(), 0); // the empty line was ignored
        dm->AddMusicFile(a);
        dm->DataModuleDestroy();
    }
    // The file exists but is empty, which is not the "<missing>" marker.
    EXPECT_EQ(savedBytes(), QByteArray());
    auto dm = makeModule({}, [](TEnvSettings& env) { env.SetAutoPlay(true); });
    dm->FormInit();
    EXPECT_EQ(dm->GetMusicPlayListCount(), 0);
    // The start with AutoPlay on finds an empty list and stays in standby.
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStandby);
}

TEST_F(PlaylistDataModuleTest, TheFirstArgumentDecidesTheStart) {
    // A saved list that must be reloaded only when the argument says nothing else.
    {
        QFile saved(savedList());
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write(c.toUtf8() + "\r\n");
    }
    const QString m3u = music->filePath(QStringLiteral("list.m3u"));
    {
        QFile list(m3u);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("#EXTM3U\r\n#EXTINF:20,B\r\nb.mp3\r\n" + a.toUtf8() + "\r\n");
    }
    // Writes each file as a value under the AddMusicList key before the module starts, as a second
    // start would hand them over.
    const auto handOff = [this](const QStringList& files) {
        TSettingsStore store(settings());
        for (const QString& file : files)
            store.WriteRegString(HKCU, RegKeys::AddMusicList, file, {});
    };
    // An empty plays means the mode must not be pmPlay; "*" marks the folder case, which is
    // checked by count. A missing file or a language tag falls back to the saved list.
    const struct {
        const char* what;
        QString argument;
        bool autoPlay;
        QStringList handOffList;
        QStringList list;
        QString plays; // empty: nothing plays
    } cases[] = {
        {"none, AutoPlay off", {}, false, {}, {c}, {}},
        {"none, AutoPlay on", {}, true, {}, {c}, c},
        {"a file that is not there", QStringLiteral("/nowhere/x.mp3"), true, {}, {c}, c},
        {"a language tag", QStringLiteral("en-US"), false, {}, {c}, {}},
        {"an existing file", b, false, {}, {b}, {}},
        {"a playlist file", m3u, true, {}, {b, a}, b},
        {"a folder plays whatever AutoPlay says",
         music->path(),
         false,
         {},
         {},
         QStringLiteral("*")},
        {"/AddMusicList in lower case", QStringLiteral("/addmusiclist"), true, {b, a}, {b, a}, {}},
        {"/AddMuscListPlay", QStringLiteral(" /AddMuscListPlay "), false, {a, c}, {a, c}, a},
    };
    // Each case starts from a saved list holding only c, with the hand-off written first and the
    // argument passed only when it is non-empty.
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.what);
        handOff(cs.handOffList);
        QStringList args;
        if (!cs.argument.isEmpty())
            args << cs.argument;
        auto dm = makeModule(args, [&](TEnvSettings& env) { env.SetAutoPlay(cs.autoPlay); });
        dm->FormInit();
        if (cs.plays == QLatin1String("*")) {
            // Five because list.m3u, written above into the same folder, adds its two entries to
            // the three tones.
            EXPECT_EQ(dm->GetMusicPlayListCount(), 5); // three songs, the list's two
            EXPECT_TRUE(playing(*dm, dm->GetMusicPlayListFile(0)));
        } else {
            EXPECT_EQ(entries(*dm), cs.list);
            if (cs.plays.isEmpty())
                EXPECT_NE(dm->GetMusicPlayMode(), pmPlay);
            else
                EXPECT_TRUE(playing(*dm, cs.plays));
        }
        // Every start must consume and remove the hand-off key, whether or not it used it.
        EXPECT_FALSE(dm->Store().KeyExists(HKCU, RegKeys::AddMusicList));
        dm->DataModuleDestroy(); // its save must not be the next case's saved list
        // Puts back the list with only c for the next case, after DataModuleDestroy saved this
        // case's list.
        QFile::remove(savedList());
        QFile saved(savedList());
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write(c.toUtf8() + "\r\n");
    }
}

TEST_F(PlaylistDataModuleTest, HandOffStringsOfASecondStart) {
    auto dm = makeModule();
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // Creates an empty file that exists but is not music.
    QFile(text).open(QIODevice::WriteOnly);
    dm->AddMusicFile(a);
    dm->HandleCopyData(b); // appended and played as the last entry
    EXPECT_EQ(entries(*dm), (QStringList{a, b}));
    EXPECT_TRUE(playing(*dm, b));
    EXPECT_EQ(dm->GetMusicPlayIndex(), 1);
    // Each of these leaves the list and the playback unchanged: a text file, an empty string, a
    // missing path, "Sorabi_RunEvent" and "/CL".
    for (const QString& ignored : {text, QString(), QStringLiteral("/nowhere/x.mp3"),
                                   QStringLiteral("Sorabi_RunEvent"), QStringLiteral("/CL")})
        dm->HandleCopyData(ignored);
    EXPECT_EQ(entries(*dm), (QStringList{a, b}));
    EXPECT_TRUE(playing(*dm, b));
    {
        TSettingsStore store(settings());
        store.WriteRegString(HKCU, RegKeys::AddMusicList, c, {});
    }
    // The command matches in any case; it appends c without touching the playback.
    dm->HandleCopyData(QStringLiteral("/ADDMUSICLIST"));
    EXPECT_EQ(entries(*dm), (QStringList{a, b, c}));
    EXPECT_TRUE(playing(*dm, b));
    {
        TSettingsStore store(settings());
        store.WriteRegString(HKCU, RegKeys::AddMusicList, c, {});
        store.WriteRegString(HKCU, RegKeys::AddMusicList, a, {});
    }
    // Unlike the plain command, this one replaces the list with the handed-off entries in their
    // stored order and plays the first.
    dm->HandleCopyData(QStringLiteral("/addmusclistplay"));
    EXPECT_EQ(entries(*dm), (QStringList{c, a}));
    EXPECT_TRUE(playing(*dm, c));
    dm->HandleCopyData(music->path());
    // The folder replaces the list; list.m3u exists only if TheFirstArgumentDecidesTheStart ran
    // earlier, which adds its two entries.
    EXPECT_EQ(dm->GetMusicPlayListCount(),
              3 + (QFileInfo::exists(music->filePath(QStringLiteral("list.m3u"))) ? 2 : 0));
    EXPECT_TRUE(playing(*dm, dm->GetMusicPlayListFile(0)));
}

TEST_F(PlaylistDataModuleTest, ShellCommandTexts) {
    auto dm = makeModule();
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    for (const QString& file : {a, b, c})
        dm->AddMusicFile(file);
    // A path, a blank and "/#2": appended, then the first entry plays.
    dm->HandleShellCommand(QStringLiteral("  ") + a + QStringLiteral(" /#2 "));
    EXPECT_EQ(entries(*dm), (QStringList{a, b, c, a}));
    EXPECT_TRUE(playing(*dm, a));
    EXPECT_EQ(dm->GetMusicPlayIndex(), 0);
    // With "|" as the separator, b is appended.
    dm->HandleShellCommand(b + QStringLiteral("|/#0"));
    dm->HandleShellCommand(c + QStringLiteral("/#1")); // no separator: the path lost its "3"
    EXPECT_EQ(entries(*dm), (QStringList{a, b, c, a, b}));
    // "/cl" in lower case clears the list but does not stop a.
    dm->HandleShellCommand(QStringLiteral("/cl"));
    EXPECT_EQ(dm->GetMusicPlayListCount(), 0);
    EXPECT_TRUE(playing(*dm, a));

    // A bare existing file acts by the double-click setting.
    dm->AddMusicFile(a);
    dm->AddMusicFile(b);
    // dcpNo2 inserts the file at the top and plays it.
    dm->Env().SetDoubleClickPlayType(dcpNo2);
    dm->HandleShellCommand(c);
    EXPECT_EQ(entries(*dm), (QStringList{c, a, b}));
    EXPECT_TRUE(playing(*dm, c));
    // dcpNo3 appends the file and leaves the playback alone.
    dm->Env().SetDoubleClickPlayType(dcpNo3);
    dm->HandleShellCommand(a);
    EXPECT_EQ(entries(*dm), (QStringList{c, a, b, a}));
    EXPECT_TRUE(playing(*dm, c));
    // dcpNo1 replaces the whole list with the file and plays it, but only for an existing music
    // file.
    dm->Env().SetDoubleClickPlayType(dcpNo1);
    dm->HandleShellCommand(text); // not a music file: the list stays
    dm->HandleShellCommand(QStringLiteral("/nowhere/x.mp3"));
    EXPECT_EQ(dm->GetMusicPlayListCount(), 4);
    dm->HandleShellCommand(b);
    EXPECT_EQ(entries(*dm), QStringList{b});
    EXPECT_TRUE(playing(*dm, b));
}

TEST_F(PlaylistDataModuleTest, FileAndFolderDialogs) {
    auto dm = makeModule();
    dm->SetLanguage(QStringLiteral("en-US"));
    // Answers the next modal file dialog: the title it showed, then chooses or cancels.
    QString shownTitle;
    QStringList shownFilters;
    // The dialog is modal, so the zero-delay timer fires inside its event loop. Each timer records
    // the title and filters, then rejects on an empty choice, or sets the folder or types into the
    // dialog's "fileNameEdit" and accepts. An ASSERT_NE here leaves only the lambda.
    const auto answer = [&](const QString& choice) {
        QTimer::singleShot(0, [&, choice] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownTitle = dialog->windowTitle();
            shownFilters = dialog->nameFilters();
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            if (dialog->fileMode() == QFileDialog::Directory)
                dialog->setDirectory(choice);
            else
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(choice);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    dm->AddMusicFile(c);
    answer({});
    // Cancelling returns false and adds nothing; the title shown is the passed key translated
    // through _T.
    EXPECT_FALSE(dm->AddSelMusicFile(QStringLiteral("파일열기"), true));
    EXPECT_EQ(entries(*dm), QStringList{c});
    EXPECT_EQ(shownTitle, dm->_T(QStringLiteral("파일열기")));
    ASSERT_EQ(shownFilters.size(), 1);
    EXPECT_TRUE(shownFilters[0].contains(QLatin1String("*.WMA")));

    // Two quoted names separated by a blank select two files, which are appended after c.
    answer(QStringLiteral("\"") + a + QStringLiteral("\" \"") + b + QStringLiteral("\""));
    EXPECT_TRUE(dm->AddSelMusicFile(QStringLiteral("파일추가"), false));
    EXPECT_EQ(entries(*dm), (QStringList{c, a, b}));

    answer(music->path());
    EXPECT_TRUE(dm->AddDirMusicFile(true, true));
    EXPECT_EQ(shownTitle, dm->_T(QStringLiteral("폴더 찾아보기")));
    // At least 3, since what else the shared folder holds depends on other tests.
    EXPECT_GE(dm->GetMusicPlayListCount(), 3);
    EXPECT_TRUE(playing(*dm, dm->GetMusicPlayListFile(0)));

    // Saved as the type of the name chosen, and opened again.
    const QString m3u = dir.filePath(QStringLiteral("saved.m3u"));
    answer(m3u);
    // The format follows the chosen name's extension, so .m3u is written with the #EXTM3U header.
    dm->SavePlayListFile();
    EXPECT_EQ(shownTitle, dm->_T(QStringLiteral("소라비 - 저장하기")));
    QFile saved(m3u);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("#EXTM3U\r\n"));
    const int count = dm->GetMusicPlayListCount();
    answer(m3u);
    dm->OpenPlayListFile();
    // Opening appends the list's entries to the current ones, so the count doubles.
    EXPECT_EQ(dm->GetMusicPlayListCount(), 2 * count);
}
