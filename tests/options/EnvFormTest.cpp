// The options dialog against the real data module and settings store (offscreen): the page
// switching, every control reading its setting on show and writing it on OK, Cancel writing
// nothing, which pages OK applies, the page resets and the full reset.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "options/EnvPage.h"
#include "options/Env_File_Form.h"
#include "options/FileLinks.h"
#include "options/FileTypes.h"
#include "options/SREnvForm.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every setting these tests read back lives under the current-user root, so Stored reads only from
// there.
constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

// One control of a page: the stored value it stands for and how to set it in the settings.
struct Control {
    // The page that must be chosen before the control can be found, since pages other than the
    // first are made on first use.
    TEnvFormType page;
    // Object name looked up with findChild; its first five characters also decide, through
    // combo(), whether the control is a combo box or a check box.
    const char* name;
    // Settings section and value name that Stored reads back from the store.
    QString key;
    const char* value;
    // Other takes count modulo for a combo box; for a check box only the 0/1 flip is used.
    int count; // 2 for a check box, else the number of items
    // Writes a value through TEnvSettings so a test can preset a setting before the form shows it.
    std::function<void(TEnvSettings&, int)> set;
    // Only names starting with "Combo" count as combo boxes, so "CB_UpdateInform" is handled as a
    // check box.
    bool combo() const { return qstrncmp(name, "Combo", 5) == 0; }
};

// Built once on first call; CancelWritesNothing pairs its saved values with this list by index, so
// the order must stay fixed within a run.
const QList<Control>& Controls() {
    using namespace RegKeys;
    static const QList<Control> table = {
        {ftBasic, "CheckBox_AlwaysOnTop", Common, "AlwaysOnTop", 2,
         [](TEnvSettings& e, int v) { e.SetAlwaysOnTop(v); }},
        {ftBasic, "CheckBox_PlayOnTop", Common, "PlayOnTop", 2,
         [](TEnvSettings& e, int v) { e.SetPlayOnTop(v); }},
        {ftBasic, "CheckBox_OnEQ", Common, "OnEQ", 2, [](TEnvSettings& e, int v) { e.SetOnEQ(v); }},
        {ftBasic, "CheckBox_GoTray", Common, "GoTray", 2,
         [](TEnvSettings& e, int v) { e.SetMinimizedGoTray(v); }},
        {ftBasic, "CheckBox_RunWinLogin", Common, "RunWinLogin", 2,
         [](TEnvSettings& e, int v) { e.SetRunWinLogin(v); }},
        {ftBasic, "CheckBox_AutoPlay", Common, "AutoPlay", 2,
         [](TEnvSettings& e, int v) { e.SetAutoPlay(v); }},
        {ftBasic, "CheckBox_MinMode", Common, "MinMode", 2,
         [](TEnvSettings& e, int v) { e.SetMinMode(v); }},
        {ftBasic, "CheckBox_OpenDialogPos", Common, "OpenDialogPos", 2,
         [](TEnvSettings& e, int v) { e.SetOpenDialogPos(v); }},
        {ftBasic, "ComboBox_PosChange", Common, "PosChangeValue", 5,
         [](TEnvSettings& e, int v) { e.SetPosChangeValue(v); }},
        {ftBasic, "ComboBox_BigPosChange", Common, "BigPosChangeValue", 5,
         [](TEnvSettings& e, int v) { e.SetBigPosChangeValue(v); }},
        {ftTitle, "ComboBox_MusicTitle", Title, "TitleRecord", 5,
         [](TEnvSettings& e, int v) { e.SetTitleRecord(TTitleRecord(v)); }},
        {ftTitle, "CheckBox_ScrollTitle", Title, "TitleScroll", 2,
         [](TEnvSettings& e, int v) { e.SetTitleScroll(v); }},
        {ftUpdate, "CB_UpdateInform", RegKeys::Update, "UpdateInform", 2,
         [](TEnvSettings& e, int v) { e.SetUpdateInform(v); }},
        {ftEtc, "ComboBox_DoubleClickPlayType", Etc, "DoublcClickPlayType", 3,
         [](TEnvSettings& e, int v) { e.SetDoubleClickPlayType(TDoubleClickPlayType(v)); }},
        {ftEtc, "ComboBox_SavePlayListRecord", Etc, "SavePlayListRecord", 3,
         [](TEnvSettings& e, int v) { e.SetSavePlayListRecord(TSavePlayListRecord(v)); }},
    };
    return table;
}

class EnvForm : public ::testing::Test {
protected:
    // Each test starts from an empty settings.db in its own temporary folder. The form is
    // registered under frEnv so that dm->ShowOptionForm(frEnv) finds this form.
    void SetUp() override {
        TSRDM::Options options;
        options.settingsPath = dir.filePath(QStringLiteral("settings.db"));
        options.programFolder = sorabi::test::buildPath(QString());
        dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        form = std::make_unique<TSREnvForm>(*dm);
        dm->Layout().Register(frEnv, form.get());
    }
    // The form was made from *dm, so it is destroyed first.
    void TearDown() override {
        form.reset();
        dm.reset();
    }
    // Returns nullptr when the control's page has not been made yet, so callers choose the page
    // first.
    template <typename T> T* Find(const char* name) const {
        return form->findChild<T*>(QLatin1String(name));
    }
    // Assumes the button exists and dereferences the result of Find directly.
    void Click(const char* button) const { Find<QPushButton>(button)->click(); }
    // Reads the raw stored integer rather than going through TEnvSettings, so it checks what OK
    // actually wrote.
    int Stored(const Control& c) const {
        return dm->Store().ReadRegInteger(HKCU, c.key, QLatin1String(c.value));
    }
    // What the control shows, as the stored number.
    int Shown(const Control& c) const {
        // A combo box reports its index and a check box 0 or 1, the same numbering the store uses.
        if (c.combo())
            return Find<QComboBox>(c.name)->currentIndex();
        return Find<QCheckBox>(c.name)->isChecked() ? 1 : 0;
    }
    void Change(const Control& c, int value) const {
        if (c.combo())
            Find<QComboBox>(c.name)->setCurrentIndex(value);
        else
            Find<QCheckBox>(c.name)->setChecked(value != 0);
    }
    // A value unlike the default for the control.
    static int Other(const Control& c, int current) {
        // For a combo box this adds 2 modulo the count, e.g. 4 of 5 gives 1 and 2 of 3 gives 1;
        // since every combo count here is at least 3, the result always differs from current.
        return c.combo() ? (current + 2) % c.count : !current;
    }

    // Declared before dm and form, so it is destroyed after them and settings.db outlives the data
    // module.
    QTemporaryDir dir;
    std::unique_ptr<TSRDM> dm;
    std::unique_ptr<TSREnvForm> form;
};

TEST_F(EnvForm, OpensOnGeneralAndSwitchesPages) {
    // ShowOptionForm toggles the form: this call shows it, the next hides it and the third shows
    // it again.
    dm->ShowOptionForm(frEnv);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(513, 411));
    EXPECT_EQ(form->EnvNowForm(), ftBasic);
    ASSERT_NE(form->Page(ftBasic), nullptr);
    EXPECT_TRUE(form->Page(ftBasic)->isVisible());
    EXPECT_EQ(form->Page(ftTitle), nullptr); // made on first use
    EXPECT_TRUE(Find<QWidget>("Image_SelBar")->isVisible());

    // A press and release on "제목표시" opens it on top; the label shows white on black.
    QLabel* label = Find<QLabel>("Label2");
    QTest::mousePress(label, Qt::LeftButton);
    QTest::mouseRelease(label, Qt::LeftButton);
    EXPECT_EQ(form->EnvNowForm(), ftTitle);
    ASSERT_NE(form->Page(ftTitle), nullptr);
    EXPECT_TRUE(form->Page(ftTitle)->isVisible());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(Find<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The selection bar follows the chosen label, at x 13 and two pixels above the label.
    EXPECT_EQ(Find<QWidget>("Image_SelBar")->pos(), QPoint(13, label->y() - 2));

    // Closing hides the pages; the next opening starts on "일반" again.
    dm->ShowOptionForm(frEnv);
    EXPECT_FALSE(form->isVisible());
    // isVisibleTo(form) is used because the form itself is hidden, which would make isVisible
    // false for every page anyway.
    EXPECT_FALSE(form->Page(ftTitle)->isVisibleTo(form.get()));
    dm->ShowOptionForm(frEnv);
    EXPECT_EQ(form->EnvNowForm(), ftBasic);
    EXPECT_FALSE(form->Page(ftTitle)->isVisibleTo(form.get()));
}

TEST_F(EnvForm, ControlsReadOnShowAndWriteOnOK) {
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        // What the store holds shows on the control...
        for (int value : {0, 1, c.count - 1}) {
            // The value is set before show because controls read their settings when the form is
            // shown.
            c.set(dm->Env(), value);
            form->show();
            form->ChoosePage(c.page);
            EXPECT_EQ(Shown(c), value);
            // reject closes without writing, so the next round starts again from the store.
            form->reject();
        }
        // ...and a change reaches the store on OK.
        form->show();
        form->ChoosePage(c.page);
        const int before = Shown(c);
        Change(c, Other(c, before));
        Click("Button_OK");
        EXPECT_FALSE(form->isVisible());
        // For example, a five-item combo box showing 4 is changed to 1, and 1 must be stored.
        EXPECT_EQ(Stored(c), Other(c, before));
    }
}

TEST_F(EnvForm, CancelWritesNothing) {
    form->show();
    // Every page is visited first so that all controls exist before Find is called; the loop ends
    // on the basic page.
    for (TEnvFormType page : {ftTitle, ftUpdate, ftEtc, ftBasic})
        form->ChoosePage(page);
    QList<int> before;
    for (const Control& c : Controls()) {
        // The stored value is read before the control changes, so the comparison after Cancel
        // holds the values from before the dialog was touched.
        before << Stored(c);
        Change(c, Other(c, Shown(c)));
    }
    Click("Button_Cancel");
    EXPECT_FALSE(form->isVisible());
    for (int i = 0; i < Controls().size(); ++i)
        EXPECT_EQ(Stored(Controls()[i]), before[i]) << Controls()[i].name;
}

TEST_F(EnvForm, OKAppliesOnlyThePagesVisitedSinceOpening) {
    // Visited, then cancelled: not applied at the next OK.
    form->show();
    // The title page is visited and changed, then reject discards the visit; after the form is
    // shown again, OK leaves TitleRecord at the fresh store's trNo1.
    form->ChoosePage(ftTitle);
    Find<QComboBox>("ComboBox_MusicTitle")->setCurrentIndex(4);
    form->reject();
    form->show();
    Click("Button_OK");
    EXPECT_EQ(dm->Env().TitleRecord(), trNo1);
}

TEST_F(EnvForm, PageResetsPutTheDefaultsBack) {
    // Moves each control away from its reset value (combo boxes to the last index, check boxes to
    // 0, then the five below to 1). ComboBox_SavePlayListRecord is the exception: its last index,
    // 2, is also its reset value.
    for (const Control& c : Controls())
        c.set(dm->Env(), c.combo() ? c.count - 1 : 0);
    dm->Env().SetAlwaysOnTop(true);
    dm->Env().SetPlayOnTop(true);
    dm->Env().SetRunWinLogin(true);
    dm->Env().SetOpenDialogPos(true);
    dm->Env().SetUpdateInform(true);
    // Page reset values, in the stored form.
    const QList<QPair<const char*, int>> defaults = {{"CheckBox_AlwaysOnTop", 0},
                                                     {"CheckBox_PlayOnTop", 0},
                                                     {"CheckBox_OnEQ", 1},
                                                     {"CheckBox_GoTray", 1},
                                                     {"CheckBox_RunWinLogin", 0},
                                                     {"CheckBox_AutoPlay", 1},
                                                     {"CheckBox_MinMode", 1},
                                                     {"CheckBox_OpenDialogPos", 0},
                                                     {"ComboBox_PosChange", 1},
                                                     {"ComboBox_BigPosChange", 1},
                                                     {"ComboBox_MusicTitle", 0},
                                                     {"CheckBox_ScrollTitle", 1},
                                                     {"CB_UpdateInform", 0},
                                                     {"ComboBox_DoubleClickPlayType", 0},
                                                     {"ComboBox_SavePlayListRecord", 2}};
    form->show();
    for (TEnvFormType page : {ftBasic, ftTitle, ftUpdate, ftEtc}) {
        form->ChoosePage(page);
        // Each page is reset in turn while the form stays open, as checked at the end of the test.
        Click("Button_InitPage");
    }
    for (const auto& [name, value] : defaults) {
        const Control* c = nullptr;
        // A linear search by name; the names in the table are unique, so at most one control
        // matches.
        for (const Control& each : Controls())
            if (qstrcmp(each.name, name) == 0)
                c = &each;
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(Stored(*c), value) << name;
        // The page shows them at once, except the update page, which waits for its next show.
        if (c->page != ftUpdate) {
            EXPECT_EQ(Shown(*c), value) << name;
        }
    }
    // The update check box still shows the true set before the reset while the store already holds
    // 0.
    EXPECT_TRUE(Find<QCheckBox>("CB_UpdateInform")->isChecked());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EnvForm, FilePageReadsAndWritesTheDefaults) {
    TFileLinks links(dm->Store());
    QList<bool> marks(FileTypes::All().size(), false);
    marks[5] = true; // mp3 (and mpga, which shares its type)
    ASSERT_TRUE(links.WriteLinks(marks));
    dm->Env().SetADDCDList(false);
    dm->Env().SetCDPlay(true);
    form->show();
    form->ChoosePage(ftFile);
    auto* page = static_cast<TEnv_File_Form*>(form->Page(ftFile));
    ASSERT_NE(page, nullptr);
    QList<bool> shown(FileTypes::All().size(), false);
    // One stored mark on index 5 shows on both 5 and 6.
    shown[5] = shown[6] = true;
    EXPECT_EQ(page->Marks(), shown);
    EXPECT_FALSE(Find<QCheckBox>("CB_CDAddList")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CB_CDPlay")->isChecked());

    // A click on a row's description flips it; a click on its box flips it once.
    QTreeWidget* list = page->List();
    // Row 2's rectangle; clicking 20 pixels past column 0's width lands on the description, not
    // the check box.
    const QRect flac = list->visualItemRect(list->topLevelItem(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->columnWidth(0) + 20, flac.center().y()));
    EXPECT_TRUE(page->Marks()[2]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->columnWidth(0) + 20, flac.center().y()));
    EXPECT_FALSE(page->Marks()[2]);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = flac;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // The check indicator's rectangle comes from the list's own style, so the click hits the box
    // whatever style is in use.
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(page->Marks()[2]);

    // Cancel writes nothing; OK writes the marks and the two CD options.
    page->SetMark(5, false);
    Click("Button_Cancel");
    EXPECT_EQ(links.LinkState(), shown);
    form->show();
    form->ChoosePage(ftFile);
    page->SetMark(5, false);
    page->SetMark(2, true);
    Find<QCheckBox>("CB_CDAddList")->setChecked(true);
    Click("Button_OK");
    // Clearing 5 also clears 6, which shares its type, so only row 2 remains written.
    QList<bool> written(FileTypes::All().size(), false);
    written[2] = true;
    EXPECT_EQ(links.LinkState(), written);
    EXPECT_TRUE(dm->Env().ADDCDList());

    // The page reset registers every type, and the page shows it at once.
    form->show();
    form->ChoosePage(ftFile);
    // The reset writes to the store at once, without OK.
    Click("Button_InitPage");
    EXPECT_EQ(links.LinkState(), QList<bool>(FileTypes::All().size(), true));
    EXPECT_EQ(page->Marks(), QList<bool>(FileTypes::All().size(), true));
}

// These choices are checked on dm->SleepTimer() rather than the store; Cancel must leave the timer
// unarmed.
TEST_F(EnvForm, SleepTimerChoicesLastOnlyInMemory) {
    form->show();
    form->ChoosePage(ftEtc);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox_PowerOff")->isChecked());
    EXPECT_EQ(Find<QComboBox>("ComboBox_PowerOffTime")->currentIndex(), 0);
    Find<QCheckBox>("CheckBox_PowerOff")->setChecked(true);
    Find<QComboBox>("ComboBox_PowerOffTime")->setCurrentIndex(6);   // 2 hours
    Find<QComboBox>("ComboBox_PowerOffRecord")->setCurrentIndex(3); // quit Sorabi
    Click("Button_Cancel");
    EXPECT_FALSE(dm->SleepTimer().PowerOff());
    form->show();
    form->ChoosePage(ftEtc);
    Find<QCheckBox>("CheckBox_PowerOff")->setChecked(true);
    Find<QComboBox>("ComboBox_PowerOffTime")->setCurrentIndex(6);
    Find<QComboBox>("ComboBox_PowerOffRecord")->setCurrentIndex(3);
    Click("Button_OK");
    EXPECT_TRUE(dm->SleepTimer().PowerOff());
    EXPECT_EQ(dm->SleepTimer().PowerOffTime(), ntNo7);
    EXPECT_EQ(dm->SleepTimer().PowerOffRecord(), ofClose);
    // Index 6 of the time combo box arms the timer for 120 minutes.
    EXPECT_EQ(dm->SleepTimer().MinutesLeft(), 120);
    // Shown again as set; the page reset disarms and puts the choices back.
    form->show();
    form->ChoosePage(ftEtc);
    EXPECT_TRUE(Find<QCheckBox>("CheckBox_PowerOff")->isChecked());
    EXPECT_EQ(Find<QComboBox>("ComboBox_PowerOffRecord")->currentIndex(), 3);
    Click("Button_InitPage");
    EXPECT_FALSE(dm->SleepTimer().PowerOff());
    EXPECT_EQ(dm->SleepTimer().PowerOffTime(), otNo1);
    EXPECT_EQ(dm->SleepTimer().PowerOffRecord(), ofSystemOff);
    EXPECT_FALSE(Find<QCheckBox>("CheckBox_PowerOff")->isChecked());
}

// Cancel keeps the old address, while OK stores the edited one with its surrounding spaces
// trimmed.
TEST_F(EnvForm, UpdatePageKeepsTheServerAddress) {
    dm->Env().SetServerURL(QStringLiteral("https://updates.invalid/sorabi"));
    form->show();
    form->ChoosePage(ftUpdate);
    auto* edit = Find<QLineEdit>("Edit_ServerURL");
    EXPECT_EQ(edit->text(), QStringLiteral("https://updates.invalid/sorabi"));
    edit->setText(QStringLiteral("  https://other.invalid/ "));
    Click("Button_Cancel");
    EXPECT_EQ(dm->Env().ServerURL(), QStringLiteral("https://updates.invalid/sorabi"));
    form->show();
    form->ChoosePage(ftUpdate);
    edit->setText(QStringLiteral("  https://other.invalid/ "));
    Click("Button_OK");
    EXPECT_EQ(dm->Env().ServerURL(), QStringLiteral("https://other.invalid/"));
}

TEST_F(EnvForm, SkinPageShowsTheSkinDescription) {
    form->show();
    form->ChoosePage(ftSkinInfo);
    auto* page = form->Page(ftSkinInfo);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Find<QLabel>("Label_FileName")->text(), QStringLiteral("SRSkin_No1.dll"));
    EXPECT_EQ(Find<QLabel>("Label_Name")->text(), dm->GetSkinInfo(QStringLiteral("Name")));
    EXPECT_FALSE(Find<QLabel>("Label_Name")->text().isEmpty());
    // Plain text, so markup in the skin's name is shown as it stands rather than rendered.
    EXPECT_EQ(Find<QLabel>("Label_Name")->textFormat(), Qt::PlainText);
}

TEST_F(EnvForm, ResetAllWritesDefaultsAndCloses) {
    dm->Env().SetAutoPlay(false);
    dm->Env().SetTitleRecord(trNo3);
    form->show();
    // The full reset finishes asynchronously and reports it with resetAllFinished, so the spy
    // waits up to 20 seconds.
    QSignalSpy done(form.get(), &TSREnvForm::resetAllFinished);
    form->ResetAllClick();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dm->Env().AutoPlay());
    EXPECT_EQ(dm->Env().TitleRecord(), trNo1);
    // The default reaches both TEnvSettings and the store.
    EXPECT_TRUE(dm->Store().ReadRegBool(HKCU, RegKeys::Common, QStringLiteral("AutoPlay")));
}

} // namespace

namespace {

// Every offered page drawn in both languages; with SORABI_SHOT_DIR set the pictures are kept
// there to be looked at.
TEST_F(EnvForm, PagesDrawInKoreanAndEnglish) {
    // An empty value means the pictures are only checked, not saved.
    const QString shots = qEnvironmentVariable("SORABI_SHOT_DIR");
    for (const QString& language : {QStringLiteral("ko-KR"), QStringLiteral("en-US")}) {
        // The old form is destroyed and a new one built after SetLanguage, so the captions are
        // created in the new language.
        form.reset();
        dm->SetLanguage(language);
        form = std::make_unique<TSREnvForm>(*dm);
        form->show();
        for (TEnvFormType page :
             {ftBasic, ftTitle, ftUpdate, ftFile, ftHotkey, ftEtc, ftSkinInfo}) {
            form->ChoosePage(page);
            const QImage picture = form->grab().toImage();
            // The size stays fixed in both languages, so longer captions must fit the same layout.
            EXPECT_EQ(picture.size(), QSize(513, 411));
            if (!shots.isEmpty())
                picture.save(
                    QStringLiteral("%1/env-%2-%3.png").arg(shots, language).arg(int(page)));
        }
        form->reject();
    }
}

} // namespace
