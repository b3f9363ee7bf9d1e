/*
 * Tests the data module (TSRDM) over a settings store in a per-test temporary directory: first-run
 * initialisation, the start mode and language taken from arguments and the store, what shutdown
 * stores about the windows, the autostart entry and the skin package. Each module is built by
 * makeModule with the build tree as its program folder and a first-run hook that counts its calls,
 * and every test calls DataModuleCreate before it looks at the module. The store's values are then
 * checked through the module's own readers or through TSettingsStore directly. One plain test
 * checks how AutostartEntry quotes an Exec line.
 */
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "options/AutostartEntry.h"
#include "tests/support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Short name for the root that every stored value in these tests is read from and written to.
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

// Gives each test its own temporary directory, so each starts with no settings.db and therefore
// takes the first-run path.
class DataModuleTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString settings() const { return dir.filePath(QStringLiteral("settings.db")); }

    // A data module over this test's store, with the build tree's catalogues.
    std::unique_ptr<TSRDM> makeModule(QStringList arguments = {}) {
        TSRDM::Options options;
        options.settingsPath = settings();
        options.programFolder = sorabi::test::buildPath(QString());
        options.arguments = std::move(arguments);
        // The hook does not show a dialog: it counts the call in firstRuns and writes the
        // first-run settings straight away with false, so a test can tell whether the module
        // decided this was a first start.
        options.runFirstRunDialog = [this](TSRDM& dm) {
            ++firstRuns;
            dm.WriteFirstRunSettings(false);
        };
        return std::make_unique<TSRDM>(options);
    }
    int firstRuns = 0;
};
} // namespace

// The first module on an empty store runs the hook once and then reads back the values it wrote,
// such as a main form 341 wide and a mini form 44 high; a second module on the same store finds
// them and leaves firstRuns at 1.
TEST_F(DataModuleTest, FirstStartRunsTheInitialisationOnceAndReadsItsValues) {
    {
        auto dm = makeModule();
        dm->DataModuleCreate();
        EXPECT_EQ(firstRuns, 1);
        EXPECT_TRUE(dm->Env().UpdateInform());
        EXPECT_EQ(dm->Layout().FormInfos().MainForm.Width, 341);
        EXPECT_TRUE(dm->Layout().FormInfos().EQForm.Visible);
        EXPECT_EQ(dm->Layout().FormInfos().MiniForm.Height, 44);
        EXPECT_EQ(dm->InitMode(), imGen);
        EXPECT_TRUE(dm->NowInitApp());
        EXPECT_TRUE(dm->MusicExtList().contains(QStringLiteral(".MP3")));
    }
    auto again = makeModule();
    again->DataModuleCreate();
    EXPECT_EQ(firstRuns, 1);
}

// The first argument picks the mode without regard to case or surrounding spaces, so "
// /AddMuscListPlay " still gives imContext2; a path gives imGen, and ParamStr keeps the argument
// exactly as passed, spaces included.
TEST_F(DataModuleTest, StartModesFromTheFirstArgument) {
    const struct {
        QString argument;
        TInitMode mode;
    } cases[] = {{QStringLiteral("/addmusiclist"), imContext1},
                 {QStringLiteral(" /AddMuscListPlay "), imContext2},
                 {QStringLiteral("/tmp/song.mp3"), imGen}};
    for (const auto& c : cases) {
        auto dm = makeModule({c.argument});
        dm->DataModuleCreate();
        EXPECT_EQ(dm->InitMode(), c.mode) << c.argument.toStdString();
        EXPECT_EQ(dm->ParamStr(), c.argument);
    }
}

TEST_F(DataModuleTest, UnknownStoredLanguageFallsBackToEnglishButStaysStored) {
    {
        // The store is closed at the end of this block, before the module opens the same file.
        TSettingsStore store(settings());
        store.WriteRegString(HKCU, RegKeys::Option, QStringLiteral("Language"),
                             QStringLiteral("fr-FR"));
    }
    auto dm = makeModule();
    dm->DataModuleCreate();
    // An unknown stored language is not used: the module falls back to en-US, and both _T and the
    // scrolling text give the English name, while the stored "fr-FR" is left as it was.
    EXPECT_EQ(dm->Language(), QStringLiteral("en-US"));
    EXPECT_EQ(dm->_T(QStringLiteral("소라비")), QStringLiteral("Sorabi"));
    EXPECT_EQ(dm->Playback().ScrollText(), QStringLiteral("Sorabi"));
    EXPECT_EQ(dm->Store().ReadRegString(HKCU, RegKeys::Option, QStringLiteral("Language")),
              QStringLiteral("fr-FR"));
}

TEST_F(DataModuleTest, LanguageArgumentOverridesTheStoredOne) {
    {
        TSettingsStore store(settings());
        store.WriteRegString(HKCU, RegKeys::Option, QStringLiteral("Language"),
                             QStringLiteral("ko-KR"));
    }
    auto korean = makeModule();
    korean->DataModuleCreate();
    EXPECT_EQ(korean->_T(QStringLiteral("소라비")), QStringLiteral("소라비"));
    korean.reset();

    // The "en_US" argument wins over the stored ko-KR; LangList spells the English entry "en-us"
    // and ends with ko-KR.
    auto english = makeModule({QStringLiteral("en_US")});
    english->DataModuleCreate();
    EXPECT_EQ(english->_T(QStringLiteral("소라비")), QStringLiteral("Sorabi"));
    EXPECT_TRUE(english->LangList().contains(QStringLiteral("en-us")));
    EXPECT_EQ(english->LangList().last(), QStringLiteral("ko-KR"));
}

TEST_F(DataModuleTest, ShutdownStoresThePlacesAndWhatWasOnScreen) {
    auto dm = makeModule();
    dm->DataModuleCreate();
    QWidget main, playList, equalizer;
    dm->Layout().Register(frControl, &main);
    dm->Layout().Register(frPL, &playList);
    dm->Layout().Register(frEQ, &equalizer);
    main.setGeometry(120, 80, 400, 167);
    main.show();
    playList.setGeometry(120, 247, 400, 300);
    playList.show();
    playList.hide(); // hidden by a mode switch: still open
    equalizer.show();
    equalizer.close(); // closed by the user
    // Closing the main window ends the program: what showed is noted before it hides.
    dm->Layout().NoteScreenAtQuit();
    main.hide();
    dm->DataModuleDestroy();
    // Reads the Visible flag stored under User\<key> for one window.
    auto visible = [&](const QString& key) {
        return dm->Store().ReadRegBool(HKCU, RegKeys::User + QLatin1Char('\\') + key,
                                       QStringLiteral("Visible"));
    };
    EXPECT_TRUE(visible(RegKeys::MainControl));
    EXPECT_TRUE(visible(RegKeys::PlayListControl));
    EXPECT_FALSE(visible(RegKeys::EQControl));
    EXPECT_FALSE(visible(RegKeys::LyRicControl)); // never made, never on screen
    // The same info is reused for the play list: the second read overwrites the fields checked
    // after it.
    TMyFormInfo info;
    dm->ReadFormInfoFromReg(frControl, info);
    EXPECT_EQ(info.Left, 120);
    EXPECT_EQ(info.Top, 80);
    EXPECT_EQ(info.Width, 400);
    dm->ReadFormInfoFromReg(frPL, info);
    EXPECT_EQ(info.Top, 247);
    EXPECT_EQ(info.Height, 300);
    EXPECT_TRUE(dm->Store().ValueExists(HKCU, RegKeys::User, QStringLiteral("ControlShowMode")));
}

TEST_F(DataModuleTest, RunAtLogInWritesAndRemovesTheAutostartEntry) {
    auto dm = makeModule();
    dm->DataModuleCreate();
    // The entry's path lies under the test's home, so writing and removing it does not touch the
    // real one.
    const QString entry = AutostartEntry::path();
    EXPECT_TRUE(entry.startsWith(sorabi::test::testHome()));
    dm->Env().SetRunWinLogin(true);
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The Exec line starts with the program's own path in double quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath()));
    dm->Env().SetRunWinLogin(false);
    EXPECT_FALSE(QFile::exists(entry));
    // Turning the option off removes the file and also stores false.
    EXPECT_FALSE(dm->Store().ReadRegBool(TRegRoot::HKEY_CURRENT_USER, RegKeys::Common,
                                         QStringLiteral("RunWinLogin")));
}

// Inside the double quotes each $, " and backslash gets a backslash and then every backslash is
// doubled, while % becomes %%; a single backslash thus becomes four.
TEST(AutostartEntryTest, ExecQuotingFollowsTheDesktopEntryRules) {
    EXPECT_EQ(AutostartEntry::quoteExec(QStringLiteral("/opt/so rabi/sorabi")),
              QStringLiteral("\"/opt/so rabi/sorabi\""));
    EXPECT_EQ(AutostartEntry::quoteExec(QStringLiteral("/a$b\"c\\d%e")),
              QStringLiteral("\"/a\\\\$b\\\\\"c\\\\\\\\d%%e\""));
}

TEST_F(DataModuleTest, OpensTheSkinBesideTheProgramAndSwitchesItsType) {
    auto dm = makeModule();
    dm->DataModuleCreate();
    // The package is looked for under Skins/ in the program folder.
    EXPECT_EQ(dm->SkinDataFileName(),
              sorabi::test::buildPath(QStringLiteral("Skins/SRSkin_No1.dll")));
    EXPECT_EQ(dm->GetSkinInfo(QStringLiteral("Maker")), QStringLiteral("Sorabi"));
    // RedSkinClick sets type 1 in the module, in the skin loader and in the store;
    // DefaultSkinClick puts the loader back to 0.
    dm->RedSkinClick();
    EXPECT_EQ(dm->SkinType(), 1);
    EXPECT_EQ(dm->SkinLoader().SkinType(), 1);
    EXPECT_EQ(dm->Store().ReadRegInteger(TRegRoot::HKEY_CURRENT_USER, RegKeys::Common,
                                         QStringLiteral("SkinType")),
              1);
    dm->DefaultSkinClick();
    EXPECT_EQ(dm->SkinLoader().SkinType(), 0);
}

// Startup does not fail without a package: the file name stays empty, LoadSkins returns false and
// skin info reads as empty.
TEST_F(DataModuleTest, WithoutASkinPackageTheProgramStillStarts) {
    TSRDM::Options options;
    options.settingsPath = settings();
    options.programFolder = dir.path(); // no Skins/ here
    TSRDM dm(options);
    dm.DataModuleCreate();
    EXPECT_TRUE(dm.SkinDataFileName().isEmpty());
    EXPECT_FALSE(dm.LoadSkins(frControl));
    EXPECT_TRUE(dm.GetSkinInfo(QStringLiteral("Name")).isEmpty());
}
