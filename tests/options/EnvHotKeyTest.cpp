// The hot-key page under a real X server: rows loaded from the stored values, keys captured by
// pressing them, OK registering the checked rows (a combination taken twice is reported and
// keeps the dialog open), switching off, and the page reset.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "options/Env_HotKey_Form.h"
#include "options/SREnvForm.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Modifier bits are ORed above the key code in a stored hot-key value, e.g. kCtrl | kAlt | 82
// stands for Ctrl+Alt with key code 82.
constexpr int kShift = 0x2000;
constexpr int kCtrl = 0x4000;
constexpr int kAlt = 0x8000;

// The same setup as EnvForm except that the form is not registered with the layout; tests show it
// directly.
class EnvHotKey : public ::testing::Test {
protected:
    void SetUp() override {
        TSRDM::Options options;
        options.settingsPath = dir.filePath(QStringLiteral("settings.db"));
        options.programFolder = sorabi::test::buildPath(QString());
        dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        form = std::make_unique<TSREnvForm>(*dm);
    }
    void TearDown() override {
        // A message box left open by the duplicate-key test is deleted before the form and data
        // module go.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        form.reset();
        dm.reset();
    }
    // Page returns the base page type, so the static_cast relies on ftHotkey making a
    // TEnv_HotKey_Form; the result is nullptr if the page was not made.
    TEnv_HotKey_Form* Open() {
        form->show();
        form->ChoosePage(ftHotkey);
        return static_cast<TEnv_HotKey_Form*>(form->Page(ftHotkey));
    }
    void Click(const char* name) const {
        form->findChild<QPushButton*>(QLatin1String(name))->click();
    }
    // Returns the first visible top-level QMessageBox, or nullptr if none is showing.
    static QMessageBox* OpenMessageBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<TSRDM> dm;
    std::unique_ptr<TSREnvForm> form;
};

TEST_F(EnvHotKey, EverythingOnAFreshInstallationRegistersTheDesignKeys) {
    // The test only runs where the hot-key manager is available.
    ASSERT_TRUE(dm->HotKeyManager1().Available());
    TEnv_HotKey_Form* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->CheckBox(1)->isEnabled()); // hot keys off: the rows wait
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_UseHotKey"))->setChecked(true);
    EXPECT_TRUE(page->CheckBox(1)->isEnabled());
    Click("Button1"); // "모두선택"
    Click("Button_OK");
    EXPECT_FALSE(form->isVisible());
    // Row n's expected value is at index n - 1; rows 7 to 11 carry the Ctrl and Alt bits.
    const int expected[12] = {33,
                              45,
                              35,
                              34,
                              37,
                              39,
                              kCtrl | kAlt | 82,
                              kCtrl | kAlt | 83,
                              kCtrl | kAlt | 77,
                              kCtrl | kAlt | 38,
                              kCtrl | kAlt | 40,
                              68};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(dm->Env().HotKeyValue(n), expected[n - 1]) << n;
        EXPECT_EQ(dm->Store().ReadRegInteger(TRegRoot::HKEY_CURRENT_USER, RegKeys::HotKey,
                                             QStringLiteral("HotKey%1").arg(n)),
                  expected[n - 1])
            << n;
        EXPECT_TRUE(dm->HotKeyManager1().HotKeys().contains(expected[n - 1])) << n;
    }
    EXPECT_TRUE(dm->Env().UseHotKey());

    // Off releases every key and keeps the stored values.
    Open();
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_UseHotKey"))->setChecked(false);
    Click("Button_OK");
    EXPECT_TRUE(dm->HotKeyManager1().HotKeys().isEmpty());
    // Row 7 keeps its earlier value even though hot keys are now off.
    EXPECT_EQ(dm->Env().HotKeyValue(7), kCtrl | kAlt | 82);
}

TEST_F(EnvHotKey, TheSameCombinationTwiceIsReportedAndTheDialogStays) {
    TEnv_HotKey_Form* page = Open();
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox_UseHotKey"))->setChecked(true);
    for (int n : {1, 2}) {
        page->CheckBox(n)->setChecked(true);
        page->ComboBox(n)->setCurrentIndex(3); // Ctrl+Alt
        page->KeyNameEdit(n)->setFocus();
        QTest::keyClick(page->KeyNameEdit(n), Qt::Key_F5);
    }
    EXPECT_EQ(page->KeyNameEdit(2)->text(), QStringLiteral("F5"));
    // F5 is captured as key code 116, which is 0x74, the code stored for row 1 below.
    EXPECT_EQ(page->KeyCodeEdit(2)->text(), QStringLiteral("116"));
    Click("Button_OK");
    // OK with a clash leaves the dialog open.
    EXPECT_TRUE(form->isVisible());
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    // Rows are named by their captions in the interface language.
    EXPECT_TRUE(box->text().contains(
        QStringLiteral(" [") + dm->_T(QStringLiteral("재생/일시 정지")) + QStringLiteral("]\n")))
        << box->text().toStdString();
    EXPECT_FALSE(box->text().contains(QStringLiteral("[") + dm->_T(QStringLiteral("이전 곡")) +
                                      QStringLiteral("]")));
    EXPECT_EQ(dm->Env().HotKeyValue(1), kCtrl | kAlt | 0x74);
    // Row 2's value is never written and stays 0.
    EXPECT_EQ(dm->Env().HotKeyValue(2), 0);
}

TEST_F(EnvHotKey, StoredValuesLoadIntoTheRows) {
    // All three modifiers are set on 'X', whose key code is 88.
    dm->Env().SetHotKeyValue(1, kCtrl | kShift | kAlt | 'X');
    dm->Env().SetHotKeyValue(2, kShift | 'Q');
    dm->Env().SetUseHotKey(true); // the rows take keys only while hot keys are on
    TEnv_HotKey_Form* page = Open();
    EXPECT_EQ(page->ComboBox(1)->currentText(), QStringLiteral("Shift+Alt")); // last rule wins
    EXPECT_EQ(page->KeyNameEdit(1)->text(), QStringLiteral("X"));
    EXPECT_EQ(page->KeyCodeEdit(1)->text(), QStringLiteral("88"));
    EXPECT_TRUE(page->CheckBox(1)->isChecked());
    EXPECT_EQ(page->ComboBox(2)->currentText(), QStringLiteral("Shift"));
    // Rows without a value show their design key and stay unchecked.
    EXPECT_EQ(page->KeyNameEdit(4)->text(), QStringLiteral("pgDn"));
    EXPECT_EQ(page->KeyCodeEdit(4)->text(), QStringLiteral("34"));
    EXPECT_EQ(page->ComboBox(9)->currentIndex(), 3); // Ctrl+Alt
    EXPECT_FALSE(page->CheckBox(4)->isChecked());
    // Under an X server the keys are grabbed there, and the page says so.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Label_HotKeyMethod"))->text(),
              dm->_T(QStringLiteral("- X 서버의 키 잡기를 사용합니다.")));
    // Typed text never stays in a key field.
    QTest::keyClicks(page->KeyNameEdit(3), QStringLiteral("ab"));
    EXPECT_EQ(page->KeyNameEdit(3)->text(), QStringLiteral("B"));
}

TEST_F(EnvHotKey, PageResetSwitchesOffAndClearsTheRows) {
    dm->Env().SetUseHotKey(true);
    dm->Env().SetHotKeyValue(3, 35);
    // Both CD options are set to false first so the reset's change back to true can be seen.
    dm->Env().SetADDCDList(false);
    dm->Env().SetCDPlay(false);
    TEnv_HotKey_Form* page = Open();
    EXPECT_TRUE(page->CheckBox(3)->isChecked());
    Click("Button_InitPage");
    EXPECT_FALSE(dm->Env().UseHotKey());
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(dm->Env().HotKeyValue(n), 0) << n;
    EXPECT_TRUE(dm->Env().ADDCDList());
    EXPECT_TRUE(dm->Env().CDPlay());
    // The row's check box and the main switch are both cleared on the page at once.
    EXPECT_FALSE(page->CheckBox(3)->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("CheckBox_UseHotKey"))->isChecked());
}

} // namespace
