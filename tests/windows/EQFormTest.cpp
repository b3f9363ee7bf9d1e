// The equalizer window against the real data module, player (null output), presets file and
// default skin: the slider scale, the master formula, presets applied, saved and refused for
// deletion, the state it sets at creation, and attaching to the main window.
#include "app/EQScale.h"
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/SRAddEQForm.h"
#include "windows/SREQForm.h"
#include "windows/SRMainForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EQForm : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
    // A start of the program with what earlier runs stored.
    void Start(const std::function<void(TSRDM&)>& before = {}) {
        StartDataModule(before);
        main = std::make_unique<TSRMainForm>(*dm);
        eq = std::make_unique<TSREQForm>(*dm, main.get());
    }
    void Stop() {
        eq.reset();
        main.reset();
        dm.reset();
    }
    int Gain(int band) const { return dm->EQ().EQGain(band - 1); }
    static QMessageBox* OpenMessageBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    std::unique_ptr<TSRMainForm> main;
    std::unique_ptr<TSREQForm> eq;
};

TEST_F(EQForm, ThumbsAndGainsOnTheScale) {
    // gain, thumb top by 95 - trunc(v * 43 / 12), gain sent (the player limits to +-9)
    const int table[][3] = {{-12, 138, -9}, {-9, 127, -9}, {0, 95, 0}, {9, 63, 9}, {12, 52, 9}};
    for (const auto& [gain, top, sent] : table) {
        eq->ClickTrack(3, EQScale::RowForGain(gain));
        EXPECT_EQ(eq->ThumbTop(3), top) << gain;
        EXPECT_EQ(Gain(3), sent) << gain;
        EXPECT_EQ(eq->StripRect(3).top(), top + 3);
        EXPECT_EQ(eq->StripRect(3).bottom() + 1, 142); // the lit strip ends at 142
    }
}

TEST_F(EQForm, MasterSliderGivesTheVolume) {
    const std::pair<int, float> table[] = {{53, 1.00f}, {95, 0.50f}, {138, 0.00f}};
    for (auto [top, volume] : table) {
        eq->ClickTrack(TSREQForm::kMaster, top - EQScale::kRowToTop);
        EXPECT_FLOAT_EQ(dm->Env().MasterVolume(), volume) << top;
        EXPECT_NEAR(dm->MasterVolume(), volume, 1e-6) << top;
    }
}

TEST_F(EQForm, ClassicPresetPlacesThumbsAndSendsGains) {
    // The names were translated when the file was made.
    const int classic = 1;
    ASSERT_EQ(eq->PresetNames()[classic], dm->_T(QStringLiteral("클래식")));
    eq->ChoosePreset(classic);
    const int tops[] = {95, 95, 95, 95, 95, 95, 105, 105, 105, 112};
    const int gains[] = {0, 0, 0, 0, 0, 0, -3, -3, -3, -5};
    for (int band = 1; band <= 10; ++band) {
        EXPECT_EQ(eq->ThumbTop(band), tops[band - 1]) << band;
        EXPECT_EQ(Gain(band), gains[band - 1]) << band;
    }
    EXPECT_EQ(dm->Env().OnEQIndex(), classic);
    EXPECT_EQ(eq->TitleText(), dm->_T(QStringLiteral("클래식")));
    // The menu marks the chosen preset and offers the import.
    QMenu* menu = eq->BuildPresetMenu();
    ASSERT_EQ(menu->actions().size(), 15 + 2);
    EXPECT_TRUE(menu->actions()[classic]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
}

TEST_F(EQForm, BuiltInPresetsCannotBeDeleted) {
    eq->ChoosePreset(7);
    eq->Image_EQ_DelMouseUp();
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), dm->_T(QStringLiteral("기본 프리셋은 삭제 할 수 없습니다.")));
    box->close();
    EXPECT_EQ(eq->PresetNames().size(), 15);
    EXPECT_EQ(dm->EQ().Presets().Count(), 15);
    EXPECT_EQ(eq->SelectedIndex(), 7);
}

TEST_F(EQForm, SavingStoresThumbTopsAndDeletingRemovesIt) {
    eq->ClickTrack(1, EQScale::RowForGain(9));
    eq->ClickTrack(10, EQScale::RowForGain(-6));
    eq->Image_EQ_SaveMouseUp();
    TAddEQForm& ask = eq->AddEQForm();
    ASSERT_TRUE(ask.isVisible());
    ask.NameEdit()->setText(QStringLiteral("내 설정"));
    QTest::mouseClick(ask.OKButton(), Qt::LeftButton);
    EXPECT_FALSE(ask.isVisible());
    QStringList values;
    dm->EQ().Presets().GetEQValueList(QStringLiteral("내 설정"), values);
    EXPECT_EQ(values.join(QLatin1Char('/')), QStringLiteral("63/95/95/95/95/95/95/95/95/116/"));
    EXPECT_EQ(eq->PresetNames().last(), QStringLiteral("내 설정"));
    EXPECT_EQ(eq->SelectedIndex(), 15);
    EXPECT_EQ(eq->TitleText(), QStringLiteral("내 설정"));
    // Applying it later sends the gains back from the thumb tops.
    eq->ChoosePreset(0);
    EXPECT_EQ(Gain(1), 0);
    eq->ChoosePreset(15);
    EXPECT_EQ(Gain(1), 9);
    EXPECT_EQ(Gain(10), -6);
    // Cancel stores nothing.
    eq->Image_EQ_SaveMouseUp();
    QTest::mouseClick(ask.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dm->EQ().Presets().Count(), 16);
    eq->Image_EQ_DelMouseUp();
    EXPECT_EQ(dm->EQ().Presets().Count(), 15);
    EXPECT_EQ(eq->SelectedIndex(), 0);
    EXPECT_EQ(OpenMessageBox(), nullptr);
}

TEST_F(EQForm, CreationAppliesTheStoredStateOrResets) {
    // On, with "락" stored: the player has it before anything plays.
    Stop();
    Start([](TSRDM& m) {
        m.EQ().SetOnEQ(true);
        m.EQ().SetOnEQIndex(7);
    });
    EXPECT_TRUE(dm->GetMusicSoundEffect().Contains(seEqualizer));
    EXPECT_EQ(Gain(1), 5);
    EXPECT_EQ(Gain(4), -4);
    EXPECT_EQ(eq->ThumbTop(4), 95 + 14);
    EXPECT_EQ(eq->TitleText(), dm->_T(QStringLiteral("락")));
    // An index beyond the list selects nothing and is written back as -1.
    Stop();
    Start([](TSRDM& m) { m.EQ().SetOnEQIndex(40); });
    EXPECT_EQ(eq->SelectedIndex(), -1);
    EXPECT_EQ(dm->Env().OnEQIndex(), -1);
    // Off: pan and master volume are reset and every band is flat.
    Stop();
    Start([](TSRDM& m) {
        m.EQ().SetOnEQ(false);
        m.SetPanPos(0.5f);
        m.SetMasterVolume(0.3f);
    });
    EXPECT_FALSE(dm->GetMusicSoundEffect().Contains(seEqualizer));
    EXPECT_FLOAT_EQ(dm->Env().PanPos(), 0.0f);
    EXPECT_FLOAT_EQ(dm->Env().MasterVolume(), 1.0f);
    EXPECT_EQ(Gain(1), 0);
    EXPECT_EQ(eq->PanThumbLeft(), 290);
    EXPECT_EQ(eq->ThumbTop(TSREQForm::kMaster), 53);
}

TEST_F(EQForm, ImportedPresetsJoinTheListAndTheFirstIsApplied) {
    QByteArray data = QByteArrayLiteral("Winamp EQ library file v1.1\x1A!--");
    QByteArray name("Loud");
    name.resize(257, '\0');
    data += name + QByteArray(10, char(0)) + QByteArray(1, char(31)); // every band +12 dB
    const QString path = dir.filePath(QStringLiteral("loud.eqf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    ASSERT_TRUE(eq->ImportPresetFile(path));
    EXPECT_EQ(eq->PresetNames().last(), QStringLiteral("Loud"));
    EXPECT_EQ(eq->SelectedIndex(), 15);
    EXPECT_EQ(eq->TitleText(), QStringLiteral("Loud"));
    EXPECT_EQ(eq->ThumbTop(1), 52);
    EXPECT_EQ(Gain(1), 9); // limited by the player
    // Anything else is refused with a message and changes nothing.
    EXPECT_FALSE(eq->ImportPresetFile(dir.filePath(QStringLiteral("settings.db"))));
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    box->close();
    EXPECT_EQ(eq->PresetNames().size(), 16);
}

TEST_F(EQForm, OnOffButtonSwitchesTheEffect) {
    const bool before = dm->EQ().OnEQ();
    eq->Image_EQ_UseMouseUp();
    EXPECT_EQ(dm->EQ().OnEQ(), !before);
    EXPECT_EQ(dm->GetMusicSoundEffect().Contains(seEqualizer), !before);
    eq->Image_EQ_UseMouseUp();
    EXPECT_EQ(dm->GetMusicSoundEffect().Contains(seEqualizer), before);
}

TEST_F(EQForm, ClosedBesideTheMainWindowReopensBesideIt) {
    main->move(100, 100);
    main->show();
    dm->Layout().FormInfos().EQForm.Left = 110;
    dm->Layout().FormInfos().EQForm.Top = 267;
    dm->ShowOptionForm(frEQ);
    ASSERT_TRUE(eq->isVisible());
    EXPECT_EQ(eq->pos(), QPoint(110, 267));
    dm->ShowOptionForm(frEQ);
    EXPECT_FALSE(eq->isVisible());
    EXPECT_TRUE(eq->Attached());
    EXPECT_EQ(eq->AttachOffset(), QPoint(10, 167));
    main->move(100, 300);
    dm->ShowOptionForm(frEQ);
    EXPECT_EQ(eq->pos(), QPoint(110, 467));
    // Far away it is detached and keeps its own place.
    eq->move(900, 700);
    eq->close();
    EXPECT_FALSE(eq->Attached());
    main->move(0, 0);
    eq->show();
    EXPECT_EQ(eq->pos(), QPoint(900, 700));
}

} // namespace
