// The station dialog and the add-station dialog against the real data module and the list
// installed in the build tree: both modes of "열기", a typed address, add with its two
// messages, delete, the default list, Esc, and "User.XML" written at each change.
#include "app/DataFolders.h"
#include "app/SRDM.h"
#include "services/UrlListFile.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/SRAddURLForm.h"
#include "windows/SROpenURLForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The fixture starts a real data module through StartDataModule and opens the station dialog on it
// for each test.
class URLForm : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        // Both list files are deleted before the data module starts, so no list written by an
        // earlier test is loaded.
        QFile::remove(UserXml());
        QFile::remove(GetDataFolder(dfUrl) + QStringLiteral("Default.XML"));
        StartDataModule();
        // The expected list is read from the copy in the build tree. The tests select rows 0 to 2,
        // hence the check for at least three entries.
        ASSERT_EQ(UrlListFile::Read(sorabi::test::buildPath(QStringLiteral("data/Default.XML")),
                                    defaults),
                  UrlListFile::TReadResult::Ok);
        ASSERT_GE(defaults.size(), 3);
        form = std::make_unique<TSROpenURLForm>(*dm);
    }
    void TearDown() override {
        // The form is released first because it holds a reference to *dm.
        form.reset();
        dm.reset();
    }
    static QString UserXml() { return GetDataFolder(dfUrl) + QStringLiteral("User.XML"); }
    // The read result is ignored; the tests compare the items with what they expect.
    static TUrlItems UserFile() {
        TUrlItems items;
        UrlListFile::Read(UserXml(), items);
        return items;
    }
    // The selection is cleared first, so only the listed rows end up selected.
    void Select(std::initializer_list<int> rows) {
        form->UrlList()->clearSelection();
        for (int row : rows)
            form->UrlList()->topLevelItem(row)->setSelected(true);
    }
    QStringList PlayList() const {
        QStringList files;
        for (int i = 0; i < dm->GetMusicPlayListCount(); ++i)
            files << dm->GetMusicPlayListFile(i);
        return files;
    }
    static QMessageBox* OpenMessageBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }
    static TSRAddURLForm* AddForm() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* add = qobject_cast<TSRAddURLForm*>(w); add && add->isVisible())
                return add;
        return nullptr;
    }

    std::unique_ptr<TSROpenURLForm> form;
    TUrlItems defaults;
};

TEST_F(URLForm, ShowsTheDefaultListWithCaptionsOfEachMode) {
    EXPECT_EQ(form->Items(), defaults);
    ASSERT_EQ(form->UrlList()->topLevelItemCount(), defaults.size());
    EXPECT_EQ(form->UrlList()->topLevelItem(1)->text(0), defaults[1].Title);
    EXPECT_EQ(form->UrlList()->topLevelItem(1)->text(1), defaults[1].Url);
    // The dialog has a fixed size, 409 x 369.
    EXPECT_EQ(form->size(), QSize(409, 369));
    form->ShowForm(umAdd);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), dm->_T(QStringLiteral("URL 추가")));
    EXPECT_EQ(form->UrlList()->headerItem()->text(0), dm->_T(QStringLiteral("방송국")));
    EXPECT_EQ(form->UrlList()->headerItem()->text(1), dm->_T(QStringLiteral("주소")));
    // A second request while it shows changes nothing.
    form->ShowForm(umOpen);
    EXPECT_EQ(form->FormOpenMode(), umAdd);
    form->CloseButton()->click();
    EXPECT_FALSE(form->isVisible());
    form->ShowForm(umOpen);
    EXPECT_EQ(form->windowTitle(), dm->_T(QStringLiteral("URL 열기")));
    // For a look at the dialog: SORABI_SHOT_DIR=folder.
    if (const QString shots = qEnvironmentVariable("SORABI_SHOT_DIR"); !shots.isEmpty())
        form->grab().save(shots + QStringLiteral("/url_form.png"));
    // Selecting a row puts its address into the box.
    form->UrlList()->setCurrentItem(form->UrlList()->topLevelItem(2));
    EXPECT_EQ(form->UrlEdit()->text(), defaults[2].Url);
}

TEST_F(URLForm, OpenModeReplacesThePlaylistAndPlaysTheFirst) {
    dm->AddMusicFile(QStringLiteral("http://127.0.0.1:9/old"));
    form->ShowForm(umOpen);
    Select({2, 0});
    form->OpenButton()->click();
    // The rows are played in list order, not in selection order, and the old entry is gone from
    // the playlist.
    EXPECT_EQ(PlayList(), (QStringList{defaults[0].Url, defaults[2].Url}));
    EXPECT_EQ(dm->GetMusicPlayIndex(), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(URLForm, AddModeAppendsAndLeavesPlaybackAlone) {
    dm->AddMusicFile(QStringLiteral("http://127.0.0.1:9/old"));
    const int index = dm->GetMusicPlayIndex();
    form->ShowForm(umAdd);
    Select({0, 1});
    form->OpenButton()->click();
    EXPECT_EQ(PlayList(), (QStringList{QStringLiteral("http://127.0.0.1:9/old"), defaults[0].Url,
                                       defaults[1].Url}));
    // Add mode only appends: the play index is unchanged and the player stays in standby.
    EXPECT_EQ(dm->GetMusicPlayIndex(), index);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStandby);
}

TEST_F(URLForm, ATypedAddressOpensWhenNoRowIsSelected) {
    form->ShowForm(umAdd);
    form->UrlList()->clearSelection();
    // The surrounding spaces are trimmed, and Return in the box acts like the Open button.
    form->UrlEdit()->setText(QStringLiteral("  http://127.0.0.1:9/typed  "));
    QTest::keyClick(form->UrlEdit(), Qt::Key_Return);
    EXPECT_EQ(PlayList(), QStringList{QStringLiteral("http://127.0.0.1:9/typed")});
    EXPECT_FALSE(form->isVisible());
    // Blank: nothing happens and the dialog stays.
    form->ShowForm(umOpen);
    form->UrlEdit()->setText(QStringLiteral("   "));
    form->OpenButton()->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dm->GetMusicPlayListCount(), 1);
}

TEST_F(URLForm, EscClosesWithoutTouchingThePlaylist) {
    form->ShowForm(umOpen);
    Select({0});
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dm->GetMusicPlayListCount(), 0);
}

TEST_F(URLForm, AddAsksForNameThenAddressAndSavesAtOnce) {
    form->ShowForm(umOpen);
    form->AddButton()->click();
    TSRAddURLForm* add = AddForm();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->windowTitle(), dm->_T(QStringLiteral("추가될 주소를 입력하세요.")));
    EXPECT_EQ(add->size(), QSize(411, 101));
    if (const QString shots = qEnvironmentVariable("SORABI_SHOT_DIR"); !shots.isEmpty())
        add->grab().save(shots + QStringLiteral("/add_url_form.png"));
    // Each refusal shows a message box titled with the program title and leaves the add dialog
    // open with what was typed.
    const struct {
        QString name, url, message;
    } refused[] = {
        {QStringLiteral("   "), QStringLiteral("http://x/"),
         QStringLiteral("추가될 주소의 이름을 입력하여 주시기 바랍니다.")},
        {QStringLiteral("이름"), QStringLiteral(" "),
         QStringLiteral("주소를 입력하여 주시기 바랍니다.")},
    };
    for (const auto& row : refused) {
        add->NameEdit()->setText(row.name);
        add->UrlEdit()->setText(row.url);
        add->OKButton()->click();
        QMessageBox* box = OpenMessageBox();
        ASSERT_TRUE(box) << row.message.toStdString();
        EXPECT_EQ(box->text(), dm->_T(row.message));
        EXPECT_EQ(box->windowTitle(), dm->Title());
        box->accept();
        // The dialog stays with what was typed.
        EXPECT_TRUE(add->isVisible());
        EXPECT_EQ(add->NameEdit()->text(), row.name);
    }
    // The form's item keeps the outer spaces, as the next check shows, while User.XML stores the
    // name trimmed: " 새 & <방송> " becomes "새 & <방송>". The list is saved at once, without closing
    // the station dialog.
    add->NameEdit()->setText(QStringLiteral(" 새 & <방송> "));
    add->UrlEdit()->setText(QStringLiteral("http://127.0.0.1:9/new"));
    add->OKButton()->click();
    EXPECT_EQ(form->Items().size(), defaults.size() + 1);
    EXPECT_EQ(form->Items().last().Title, QStringLiteral(" 새 & <방송> "));
    TUrlItems expected = defaults;
    expected.append({QStringLiteral("새 & <방송>"), QStringLiteral("http://127.0.0.1:9/new")});
    EXPECT_EQ(UserFile(), expected);

    // Cancel and Esc add nothing; fields are empty at each showing.
    form->AddButton()->click();
    add = AddForm();
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->NameEdit()->text().isEmpty());
    add->NameEdit()->setText(QStringLiteral("x"));
    add->UrlEdit()->setText(QStringLiteral("y"));
    // Esc closes the add dialog without adding anything.
    QTest::keyClick(add, Qt::Key_Escape);
    EXPECT_EQ(form->Items().size(), defaults.size() + 1);
}

TEST_F(URLForm, DeleteAndDefaultWriteTheUserList) {
    form->ShowForm(umOpen);
    Select({0, 2});
    form->DeleteButton()->click();
    TUrlItems expected = defaults;
    // Index 2 is removed before index 0, so the second index still points to the same entry.
    expected.removeAt(2);
    expected.removeAt(0);
    EXPECT_EQ(form->Items(), expected);
    EXPECT_EQ(form->UrlList()->topLevelItemCount(), expected.size());
    EXPECT_EQ(UserFile(), expected);
    form->DefaultButton()->click();
    EXPECT_EQ(form->Items(), defaults);
    EXPECT_EQ(UserFile(), defaults);

    // The next start reads the user's list.
    Select({1});
    form->DeleteButton()->click();
    // A new form reads User.XML, which now holds one entry fewer than the defaults.
    form = std::make_unique<TSROpenURLForm>(*dm);
    EXPECT_EQ(form->Items().size(), defaults.size() - 1);
}

TEST_F(URLForm, StationNamesArePlainText) {
    EXPECT_EQ(form->UrlList()->topLevelItem(0)->data(0, Qt::DisplayRole).toString(),
              defaults[0].Title);
    // A name that looks like markup is shown as typed.
    Select({});
    form->ShowForm(umOpen);
    form->AddButton()->click();
    TSRAddURLForm* add = AddForm();
    ASSERT_TRUE(add);
    add->NameEdit()->setText(QStringLiteral("<b>굵게</b>"));
    add->UrlEdit()->setText(QStringLiteral("http://127.0.0.1:9/"));
    add->OKButton()->click();
    // The new station is appended after the defaults, at index defaults.size().
    const QTreeWidgetItem* row = form->UrlList()->topLevelItem(defaults.size());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), QStringLiteral("<b>굵게</b>"));
}

} // namespace
