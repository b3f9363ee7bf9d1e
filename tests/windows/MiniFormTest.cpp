// The mini window and the two control modes against the real data module, player (null
// output) and default skin: the switch both ways by double-click with the geometry rules, the
// "MinMode" closing and reopening, a stored mini mode starting without the main window and with
// the title drawn, both modes' places across a restart, the volume bar's clamps, the width
// rule for the right-hand buttons, and the close button's pictures.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/DisplayRefresh.h"
#include "windows/SREQForm.h"
#include "windows/SRMainForm.h"
#include "windows/SRMiniForm.h"
#include "windows/SRPlayListForm.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;

class MiniForm : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
    // A start of the program as app/Startup.cpp makes it, with what earlier runs stored.
    void Start(const std::function<void(TSRDM&)>& before = {}) {
        StartDataModule(before);
        dm->Layout().ReadFormInfos();
        main = std::make_unique<TSRMainForm>(*dm);
        mini = std::make_unique<TSRMiniForm>(*dm);
        eq = new TSREQForm(*dm, main.get());
        pl = new TSRPlayListForm(*dm, main.get());
        display = std::make_unique<TDisplayRefresh>(*dm);
        QObject::connect(&dm->Layout(), &TWindowLayout::controlWindowShown, dm.get(),
                         &TSRDM::FormInit);
        dm->Layout().ShowAtStart();
        dm->Playback().StopDisplay();
    }
    void Stop() {
        if (dm)
            dm->DataModuleDestroy();
        display.reset();
        mini.reset();
        main.reset();
        dm.reset();
    }
    TSkinImage* MiniControl(const char* name) const { return mini->Control(QLatin1String(name)); }
    QImage SkinPicture(const char* name) const {
        QImage image;
        QString error;
        dm->SkinLoader().cutImage(frMini, QLatin1String(name), &image, &error);
        return image;
    }
    // A double-click on a control, as the user gives it.
    static void DoubleClick(QWidget* control) {
        QTest::mouseDClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(10);
    }
    static bool HasWhitePixel(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 200)
                    return true;
        return false;
    }

    std::unique_ptr<TSRMainForm> main;
    std::unique_ptr<TSRMiniForm> mini;
    TSREQForm* eq = nullptr;
    TSRPlayListForm* pl = nullptr;
    std::unique_ptr<TDisplayRefresh> display;
};

} // namespace

TEST_F(MiniForm, HasTheDesignSizeCaptionAndSkinPictures) {
    EXPECT_EQ(mini->size(), QSize(341, 44));
    EXPECT_EQ(mini->windowTitle(), dm->_T(QStringLiteral("소라비-미니플레이어")));
    EXPECT_FALSE(mini->isVisible());
    EXPECT_EQ(MiniControl("Image_Mini_BG_LEFT")->picture(), SkinPicture("SRSKIN_MINI_BG_LEFT"));
    EXPECT_EQ(MiniControl("Image_Btn_Close")->geometry(), QRect(324, 7, 8, 8));
    EXPECT_FALSE(MiniControl("Image_Btn_Lylic")->isHidden())
        << "the lyrics work, so their key shows";
    EXPECT_EQ(MiniControl("Image_Btn_Play")->picture(), SkinPicture("SRSKIN_MINI_BUTTON_PLAY"));
}

TEST_F(MiniForm, DoubleClicksSwitchBothWaysWithPlaceAndWidth) {
    main->setGeometry(120, 140, 500, 167);
    DoubleClick(main->Control(QStringLiteral("Image_Main_Left")));
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->geometry(), QRect(120, 140, 500, 44));
    EXPECT_EQ(dm->Env().ControlShowMode(), cmMini);
    EXPECT_EQ(dm->Layout().ControlWindow(), mini.get());
    // The right-hand buttons kept their distance from the right edge.
    EXPECT_EQ(MiniControl("Image_Btn_Close")->geometry().topLeft(), QPoint(324 + 159, 7));

    mini->move(200, 300);
    DoubleClick(mini->Control(QStringLiteral("Image_Mini_BG_LEFT")));
    EXPECT_FALSE(mini->isVisible());
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(main->geometry(), QRect(200, 300, 500, 167));
    EXPECT_EQ(dm->Env().ControlShowMode(), cmBasic);
}

TEST_F(MiniForm, MinModeClosesTheOthersAndTheBasicModeReopensThem) {
    dm->Env().SetMinMode(true);
    eq->show();
    pl->show();
    dm->ShowOptionForm(frMini);
    EXPECT_FALSE(eq->isVisible());
    EXPECT_FALSE(pl->isVisible());
    dm->ShowOptionForm(frControl);
    EXPECT_TRUE(eq->isVisible());
    EXPECT_TRUE(pl->isVisible());

    // Without it the playlist stays open and follows the mini window.
    dm->Env().SetMinMode(false);
    dm->ShowOptionForm(frMini);
    EXPECT_TRUE(pl->isVisible());
    EXPECT_EQ(dm->Layout().Magnetic().ParentOf(pl), mini.get());
    dm->ShowOptionForm(frControl);
    EXPECT_EQ(dm->Layout().Magnetic().ParentOf(pl), main.get());
}

TEST_F(MiniForm, StoredMiniModeStartsInTheMiniWindowWithTheTitleDrawnAndPlacesSurvive) {
    main->setGeometry(150, 160, 420, 167);
    dm->ShowOptionForm(frMini);
    mini->setGeometry(300, 310, 460, 44);
    Stop();

    Start();
    EXPECT_EQ(dm->Env().ControlShowMode(), cmMini);
    EXPECT_FALSE(main->isVisible()) << "the other mode's window must not show, not even once";
    // "MinMode" closed the equalizer and playlist; they wait for the main window.
    EXPECT_FALSE(eq->isVisible());
    EXPECT_FALSE(pl->isVisible());
    ASSERT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->geometry(), QRect(300, 310, 460, 44));
    EXPECT_EQ(main->geometry(), QRect(150, 160, 420, 167));
    // A display tick writes the idle title into the mini window.
    display->Timer_DisplayTimer();
    EXPECT_TRUE(HasWhitePixel(MiniControl("Image_ScrollTitle")->picture()));

    // Back in the basic mode the main window takes the mini window's place and width.
    DoubleClick(mini->Control(QStringLiteral("Image_ScrollTitle")));
    EXPECT_EQ(main->geometry(), QRect(300, 310, 460, 167));
    EXPECT_TRUE(eq->isVisible());
    EXPECT_TRUE(pl->isVisible());
    Stop();
    Start();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(mini->isVisible());
    EXPECT_EQ(main->geometry(), QRect(300, 310, 460, 167));
}

TEST_F(MiniForm, VolumeBarClampsAndMuteSwitch) {
    dm->SetVolume(0.5f);
    mini->SetMiniVolume(300, false, false); // right of the bar: full volume
    EXPECT_FLOAT_EQ(dm->Volume(), 1.0f);
    EXPECT_EQ(MiniControl("Image_Vol_Top")->width(), 95);
    mini->SetMiniVolume(100, false, false); // left of the bar: nothing
    EXPECT_FLOAT_EQ(dm->Volume(), 1.0f);
    mini->SetMiniVolume(135 + 38, false, false);
    EXPECT_FLOAT_EQ(dm->Volume(), 0.4f);
    mini->SoundOffMouseDown();
    EXPECT_TRUE(dm->SoundOff());
    EXPECT_EQ(MiniControl("Image_SoundOff")->picture(), SkinPicture("SRSKIN_MINI_SOUND_OFF"));
    mini->SoundOffMouseDown();
    EXPECT_FALSE(dm->SoundOff());
    EXPECT_EQ(MiniControl("Image_Vol_Top")->width(), 38);
    // The main window's bar tells the mini bar through the volume sync.
    dm->SetVolSync();
    EXPECT_EQ(MiniControl("Image_Vol_Top")->width(), 38);
}

TEST_F(MiniForm, WideningMovesTheRightButtonsAndWidensTheTitlePicture) {
    dm->ShowOptionForm(frMini);
    const QPoint eqButton = MiniControl("Image_Btn_EQ")->pos();
    const int titleWidth = MiniControl("Image_ScrollTitle")->picture().width();
    mini->resize(391, 44);
    EXPECT_EQ(MiniControl("Image_Btn_EQ")->pos(), eqButton + QPoint(50, 0));
    EXPECT_EQ(MiniControl("Image_ScrollTitle")->picture().width(), titleWidth + 50);
    EXPECT_EQ(MiniControl("Image_Btn_Prev")->pos(), QPoint(7, 12));
}

TEST_F(MiniForm, TitleKeepsItsTextAcrossWidthChanges) {
    dm->ShowOptionForm(frMini);
    display->Timer_DisplayTimer();
    ASSERT_FALSE(dm->Playback().DisplayRunning()) << "at rest the first tick stops the ticks";
    ASSERT_TRUE(HasWhitePixel(MiniControl("Image_ScrollTitle")->picture()));
    // At rest no tick comes to write the title again.
    mini->resize(391, 44);
    EXPECT_EQ(MiniControl("Image_ScrollTitle")->picture().width(), 150);
    EXPECT_TRUE(HasWhitePixel(MiniControl("Image_ScrollTitle")->picture()))
        << "blank after widening at rest";
    // With scrolling off the offset stays, so a tick finds nothing new to write either.
    dm->Env().SetTitleScroll(false);
    for (int tick = 0; tick < 2; ++tick) // the first puts the offset back to 0
        display->Timer_DisplayTimer();
    mini->resize(341, 44);
    display->Timer_DisplayTimer();
    EXPECT_EQ(MiniControl("Image_ScrollTitle")->picture().width(), 100);
    EXPECT_TRUE(HasWhitePixel(MiniControl("Image_ScrollTitle")->picture()))
        << "blank after narrowing with scrolling off";
}

TEST_F(MiniForm, CloseButtonHoverShowsItsOwnPicture) {
    dm->ShowOptionForm(frMini);
    auto* close = mini->Button(QStringLiteral("Image_Btn_Close"));
    close->showOver();
    EXPECT_EQ(close->picture(), SkinPicture("SRSKIN_MINI_BUTTON_CLOSEL_OVER"));
    close->showResting();
    EXPECT_EQ(close->picture(), SkinPicture("SRSKIN_MINI_BUTTON_CLOSE"));
}
