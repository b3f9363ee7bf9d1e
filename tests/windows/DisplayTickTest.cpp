// What the display tick leaves alone: at rest it writes the title once and stops; while
// playing it rewrites the title only when the text or its offset moved; a control given the
// same picture again schedules no repaint.
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/DisplayRefresh.h"
#include "windows/SRMainForm.h"
#include "windows/ScrollTitle.h"
#include "windows/Spectrum.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DisplayTick : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        StartDataModule();
        form = std::make_unique<TSRMainForm>(*dm);
        display = std::make_unique<TDisplayRefresh>(*dm);
        dm->FormInit();
        form->show();
    }
    TSkinImage* Title() const { return form->Control(QStringLiteral("Image_ScrollTitle")); }

    std::unique_ptr<TSRMainForm> form;
    std::unique_ptr<TDisplayRefresh> display;
};

TEST_F(DisplayTick, AtRestOneTickWritesTheTitleAndStopsTheTick) {
    TPlaybackController& p = dm->Playback();
    ASSERT_EQ(dm->GetMusicPlayMode(), pmStandby);
    EXPECT_TRUE(p.DisplayRunning()); // started by the start-up, as always
    display->Timer_DisplayTimer();
    EXPECT_FALSE(p.DisplayRunning());
    EXPECT_FALSE(p.PictureAnimationRunning());
    EXPECT_EQ(Title()->picture(),
              ScrollTitle::Render(Title()->size(), dm->SkinType(), p.ScrollText(), 0));
    // A window switch starts it again; nothing plays, so its first tick stops it.
    dm->ShowOptionForm(frControl);
    EXPECT_TRUE(p.DisplayRunning());
    display->Timer_DisplayTimer();
    EXPECT_FALSE(p.DisplayRunning());
}

TEST_F(DisplayTick, TitleIsRewrittenOnlyWhenTextOrOffsetChanged) {
    dm->Playback().StopDisplay();
    dm->Env().SetTitleScroll(false);
    display->DrawTitle();
    const int draws = display->TitleDraws();
    const qint64 picture = Title()->picture().cacheKey();
    for (int tick = 0; tick < 5; ++tick)
        display->Timer_DisplayTimer();
    EXPECT_EQ(display->TitleDraws(), draws);
    EXPECT_EQ(Title()->picture().cacheKey(), picture);
    // Scrolling: a new offset at every tick, so a new picture at every tick after the first.
    dm->Env().SetTitleScroll(true);
    for (int tick = 0; tick < 3; ++tick)
        display->Timer_DisplayTimer();
    EXPECT_EQ(display->TitleDraws(), draws + 2);
    // A new text is drawn at the next tick even at the same offset.
    dm->Env().SetTitleScroll(false);
    display->Timer_DisplayTimer();
    const int before = display->TitleDraws();
    dm->Playback().SetIdleText(QStringLiteral("Another title"));
    display->Timer_DisplayTimer();
    EXPECT_GE(display->TitleDraws(), before + 1);
    EXPECT_EQ(Title()->picture(), ScrollTitle::Render(Title()->size(), dm->SkinType(),
                                                      QStringLiteral("Another title"), 0));
}

TEST(DisplayControls, TheSamePictureAgainKeepsTheShownOne) {
    QImage frame(89, 39, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    TSpectrumBox box;
    box.CopyPicture(frame);
    const qint64 shown = box.Picture().cacheKey();
    box.CopyPicture(frame.copy()); // equal pixels, another image
    EXPECT_EQ(box.Picture().cacheKey(), shown);
    frame.setPixel(3, 3, qRgb(255, 0, 0));
    box.CopyPicture(frame);
    EXPECT_NE(box.Picture().cacheKey(), shown);

    TSkinImage image;
    image.updatePicture(frame);
    const qint64 first = image.picture().cacheKey();
    image.updatePicture(frame.copy());
    EXPECT_EQ(image.picture().cacheKey(), first);
}

} // namespace

// The title at any offset is the title at 0 moved by that many pixels, the title colour where
// the text is not: left of the box, partly out on either side, and wholly out.
TEST(ScrollTitleRender, AnOffsetMovesTheTextAndFillsTheRest) {
    const QString text = QStringLiteral("Scrolling title 스크롤");
    const int skinType = 1;
    const QSize box(131, 16);
    const QImage whole =
        ScrollTitle::Render(QSize(ScrollTitle::TextWidth(text) + 300, 16), skinType, text, 0);
    const QRgb back = ScrollTitle::BackColor(skinType).rgb();
    for (int x : {-100000, -500, -37, -1, 0, 1, 45, 130, 131, 5000}) {
        const QImage moved = ScrollTitle::Render(box, skinType, text, x);
        ASSERT_EQ(moved.size(), box);
        for (int py = 0; py < box.height(); ++py)
            for (int px = 0; px < box.width(); ++px) {
                const int sx = px - x;
                const QRgb want = sx >= 0 && sx < whole.width() ? whole.pixel(sx, py) : back;
                ASSERT_EQ(moved.pixel(px, py), want) << "offset " << x << " at " << px << "," << py;
            }
    }
}
