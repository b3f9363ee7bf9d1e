// The main window against the real data module, player (null output) and default skin: the
// volume bar's clamps and mute switch, the play button by state, messages over the title, the
// width hit zones, dropped folders, the position thumb under the user's hand, and the display
// ticks (scrolling, pause, note animation and when it is painted, cover picture, stop).
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/DisplayRefresh.h"
#include "windows/MainVolumeBar.h"
#include "windows/SRMainForm.h"
#include "windows/ScrollTitle.h"
#include "windows/Spectrum.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A minute of tone, tagged, with an optional cover picture, written by ffmpeg.
QString MakeTrack(const QString& dir, const QString& name, const QString& title,
                  bool cover = false) {
    // Writes one minute of tone at 22050 Hz with an ID3v2.3 title. Returns an empty path when
    // ffmpeg fails.
    const QString path = dir + QLatin1Char('/') + name;
    QStringList args = {QStringLiteral("-loglevel"),
                        QStringLiteral("error"),
                        QStringLiteral("-y"),
                        QStringLiteral("-f"),
                        QStringLiteral("lavfi"),
                        QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:duration=60")};
    // The cover option adds a second input: one 32 × 32 red frame encoded as PNG and mapped as a
    // video stream. The MP3 muxer stores such a stream in the tag as an attached picture.
    if (cover)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("color=c=red:s=32x32:d=1") << QStringLiteral("-frames:v")
             << QStringLiteral("1") << QStringLiteral("-map") << QStringLiteral("0:a")
             << QStringLiteral("-map") << QStringLiteral("1:v") << QStringLiteral("-c:v")
             << QStringLiteral("png");
    // The 22050 Hz rate is why the sample-rate label later reads "22".
    args << QStringLiteral("-ar") << QStringLiteral("22050") << QStringLiteral("-b:a")
         << QStringLiteral("32k") << QStringLiteral("-id3v2_version") << QStringLiteral("3")
         << QStringLiteral("-metadata") << (QStringLiteral("title=") + title) << path;
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

class MainForm : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        StartDataModule();
        form = std::make_unique<TSRMainForm>(*dm);
        display = std::make_unique<TDisplayRefresh>(*dm);
        dm->FormInit();
        // 341 × 167 is the design size, so every coordinate the tests expect is measured from an
        // unwidened window.
        form->setGeometry(100, 100, 341, 167);
        form->show();
        // The ticks are driven by the tests.
        dm->Playback().StopDisplay();
    }
    void TearDown() override {
        display.reset();
        form.reset();
        dm.reset();
    }
    // The error text is ignored. Callers compare against the returned image directly or check it
    // for isNull.
    QImage SkinPicture(const char* name) const {
        QImage image;
        QString error;
        dm->SkinLoader().cutImage(frControl, QLatin1String(name), &image, &error);
        return image;
    }
    TSkinImage* Control(const char* name) const { return form->Control(QLatin1String(name)); }
    // A failed write is only a non-fatal expectation here. The empty path then fails in PlayOne,
    // where the play-mode assertion does not hold.
    QString Track(const QString& name, const QString& title, bool cover = false) {
        const QString path = MakeTrack(dir.path(), name, title, cover);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    void PlayOne(const QString& path) {
        // The argument true clears the whole list, so index 0 is always the track just added.
        dm->ClearMusicFileFromList(true);
        dm->AddMusicFile(path);
        dm->PlayIndex(0);
        ASSERT_EQ(dm->GetMusicPlayMode(), pmPlay);
    }
    // Both the display tick and the note animation are stopped, so Timer_DisplayTimer and
    // Timer_PlayBGTimer run only when a test calls them.
    void StopTicks() {
        dm->Playback().StopDisplay();
        dm->Playback().StopPictureAnimation();
    }

    std::unique_ptr<TSRMainForm> form;
    std::unique_ptr<TDisplayRefresh> display;
};

} // namespace

TEST_F(MainForm, HasTheDesignSizeTitleAndSkinPictures) {
    EXPECT_EQ(form->size(), QSize(341, 167));
    EXPECT_EQ(form->windowTitle(), dm->_T(QStringLiteral("소라비")));
    EXPECT_EQ(Control("Image_Main_Left")->picture(), SkinPicture("SRSKIN_MAIN_LEFT"));
    EXPECT_EQ(Control("Image_Main_Right")->geometry(), QRect(230, 0, 111, 167));
    EXPECT_EQ(Control("Image_Close")->geometry().topLeft(), QPoint(319, 6));
    EXPECT_TRUE(Control("Image_Play_BG")->isHidden());
    EXPECT_TRUE(form->Label(QStringLiteral("lbl_bps"))->isHidden());
    // The position bar is 151 pixels wide in the unwidened window.
    EXPECT_EQ(dm->Playback().ProgressBarWidth(), 151);
}

TEST_F(MainForm, SpectrumBoxShowsItsBackgroundBeforeAnythingPlayed) {
    // Nothing has played and no tick has run: the box holds the skin's picture, not black.
    const QImage box = form->SpectrumBox()->Picture();
    ASSERT_FALSE(box.isNull());
    const QImage background = SkinPicture("SRSKIN_SPECTRUM_BG");
    ASSERT_FALSE(background.isNull());
    // The scan ends at the first pixel that is not black; one such pixel shows the skin's
    // background was painted.
    bool notBlack = false;
    for (int y = 0; y < box.height() && !notBlack; ++y)
        for (int x = 0; x < box.width() && !notBlack; ++x)
            notBlack = QColor(box.pixel(x, y)) != QColor(Qt::black);
    EXPECT_TRUE(notBlack);
}

TEST_F(MainForm, VolumeThumbClampsMutesAndReachesFullVolume) {
    TMainVolumeBar& bar = form->VolumeBar();
    TSkinImage* thumb = Control("Image_Vol_Thumb");
    struct Case {
        int x;
        int thumbLeft;
        bool muted;
        float volume;
    };
    // The track spans 253..331 and the 9-pixel thumb 253..322.
    for (const Case& c :
         {Case{251, 253, true, 0.0f}, Case{325, 322, false, 1.0f}, Case{0, 322, false, 1.0f},
          Case{287, 287, false, 0.49f}, Case{253, 253, true, 0.0f}}) {
        bar.SetVolumeThumb(c.x, false, true);
        EXPECT_EQ(thumb->x(), c.thumbLeft) << c.x;
        EXPECT_EQ(dm->SoundOff(), c.muted) << c.x;
        EXPECT_FLOAT_EQ(dm->Volume(), c.volume) << c.x;
        // The filled part reaches the thumb's centre, 4 pixels into the 9-pixel thumb. For a thumb
        // at 287 that is 287 + 4 − 253 = 38 pixels.
        EXPECT_EQ(Control("Image_Vol_Top")->width(), c.thumbLeft + 4 - 253) << c.x;
    }
    // Outside the clamping zones nothing changes.
    bar.SetVolumeThumb(300, false, true);
    // With the last argument false, x values outside the track leave the thumb at 300 rather than
    // clamping it.
    for (int x : {249, 10, 340}) {
        bar.SetVolumeThumb(x, false, false);
        EXPECT_EQ(thumb->x(), 300) << x;
    }
    // Muting shows the switch's "off" picture; the message names the percentage.
    QSignalSpy messages(&bar, &TMainVolumeBar::message);
    // The second argument true makes the bar emit its message. Position 251 clamps to 253, which
    // is muted, so the message is "0%".
    bar.SetVolumeThumb(251, true, false);
    EXPECT_EQ(Control("Image_SoundSet")->picture(), SkinPicture("SRSKIN_SOUND_OFF"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("0%"));
}

TEST_F(MainForm, MuteSwitchRestoresTheSavedPlaceOrFullVolume) {
    TMainVolumeBar& bar = form->VolumeBar();
    TSkinImage* thumb = Control("Image_Vol_Thumb");
    // Muted with no saved place: the switch gives full volume.
    bar.SetVolumeThumb(251, false, false);
    // With no saved place (0), unmuting has nothing to return to and moves the thumb to the right
    // end, 322.
    form->VolumeBar().PrevVolPos_Basic = 0;
    bar.SoundSetMouseDown();
    EXPECT_FALSE(dm->SoundOff());
    EXPECT_EQ(thumb->x(), 322);
    EXPECT_FLOAT_EQ(dm->Volume(), 1.0f);
    EXPECT_EQ(Control("Image_SoundSet")->picture(), SkinPicture("SRSKIN_SOUND_ON"));
    // Mute and back, across a widening of the window in between.
    bar.SetVolumeThumb(290, false, false);
    bar.SoundSetMouseDown();
    EXPECT_TRUE(dm->SoundOff());
    EXPECT_EQ(thumb->x(), 253);
    // Widening by 100 shifts the whole volume track right by 100. The muted thumb moves from 253
    // to 353, and the saved place 290 is restored as 390.
    form->resize(441, 167);
    EXPECT_EQ(thumb->x(), 353);
    bar.SoundSetMouseDown();
    EXPECT_FALSE(dm->SoundOff());
    EXPECT_EQ(thumb->x(), 390);
    // The clamps follow the bar to the right edge.
    bar.SetVolumeThumb(425, false, false);
    // The right clamp moves with the track: 322 + 100 = 422.
    EXPECT_EQ(thumb->x(), 422);
    // The wheel: one pixel up, one pixel and half a thumb down.
    bar.SetVolumeThumb(390, false, false);
    bar.Louder();
    EXPECT_EQ(thumb->x(), 391);
    // Louder moves the thumb one pixel (390 to 391). Softer moves it one pixel plus half the
    // 9-pixel thumb, rounded down, so 391 − 1 − 4 = 386.
    bar.Softer();
    EXPECT_EQ(thumb->x(), 386);
}

TEST_F(MainForm, PlayButtonShowsTheStateAndClicksPauseAndResume) {
    PlayOne(Track(QStringLiteral("a.mp3"), QStringLiteral("Alpha")));
    TSkinButton* play = form->Button(QStringLiteral("Image_Play"));
    EXPECT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PAUSE"));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmPause);
    EXPECT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PLAY"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbl_BtnMsg"))->text(),
              dm->_T(QStringLiteral("일시정지")));
    // A second click on a paused track gives pmResume, not pmPlay, and the button shows "pause"
    // again.
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmResume);
    EXPECT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PAUSE"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbl_BtnMsg"))->text(),
              dm->_T(QStringLiteral("재생")));
    // A right-button release does nothing.
    QTest::mouseClick(play, Qt::RightButton);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmResume);
    // Stop: the play button shows "play" again.
    QTest::mouseClick(form->Button(QStringLiteral("Image_Stop")), Qt::LeftButton);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmStop);
    EXPECT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PLAY"));
    // A stop from outside the window (media keys, the bus) shows "play" as well.
    dm->PlayIndex(0);
    ASSERT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PAUSE"));
    dm->Stop();
    EXPECT_EQ(play->picture(), SkinPicture("SRSKIN_BUTTON_PLAY"));
}

TEST_F(MainForm, SecondMessageReplacesTheTextButNotTheTime) {
    TSkinImage* title = Control("Image_ScrollTitle");
    auto* label = form->findChild<QLabel*>(QStringLiteral("lbl_BtnMsg"));
    // A message takes the title's place: the scrolling title is hidden while the label shows.
    form->ShowButtonMessage(QStringLiteral("first"));
    EXPECT_TRUE(title->isHidden());
    QTest::qWait(100);
    form->ShowButtonMessage(QStringLiteral("second"));
    EXPECT_EQ(label->text(), QStringLiteral("second"));
    // The timer started by the first message keeps running; it was not restarted.
    EXPECT_LE(form->MessageTimer().remainingTime(), 450);
    QSignalSpy fired(&form->MessageTimer(), &QTimer::timeout);
    // When the timer fires, the label hides, the title returns and the timer stays stopped until
    // the next message.
    ASSERT_TRUE(fired.wait(2000));
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(title->isHidden());
    EXPECT_FALSE(form->MessageTimer().isActive());
}

TEST_F(MainForm, OnlyTheSideEdgesResizeAndOnlyTheWidth) {
    // The second place puts most of the window off screen to the left. Hit testing takes global
    // points, so the zones must still map to the window's own columns there.
    for (const QPoint& place : {QPoint(100, 100), QPoint(-700, 40)}) {
        form->move(place);
        const int w = form->width();
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(3, 80))), Qt::LeftEdge) << place.x();
        // Columns 3 and 4 are in the left sizing zone, column 5 is not. On the right, w − 2 and w
        // − 4 are in the zone, the latter near the top (y 10).
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(4, 80))), Qt::LeftEdge);
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(5, 80))), Qt::Edges());
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(w / 2, 80))), Qt::Edges());
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(w - 2, 80))), Qt::RightEdge);
        EXPECT_EQ(form->HitTest(form->mapToGlobal(QPoint(w - 4, 10))), Qt::RightEdge);
    }
    EXPECT_EQ(form->minimumWidth(), 341);
    // Equal minimum and maximum heights mean only the width can change.
    EXPECT_EQ(form->minimumHeight(), form->maximumHeight());
    // Widening moves the right-hand controls and widens the title and the position bar.
    form->resize(500, 167);
    EXPECT_EQ(Control("Image_Close")->x(), 319 + 159);
    EXPECT_EQ(Control("Image_ScrollTitle")->width(), 131 + 159);
    EXPECT_EQ(Control("Image_Sync_Bottom")->width(), 151 + 159);
    EXPECT_EQ(dm->Playback().ProgressBarWidth(), 151 + 159);
    EXPECT_EQ(Control("Image_Prev")->x(), 10);
}

TEST_F(MainForm, DroppedFolderWhilePlayingReplacesTheListAndPlaysItsFirstEntry) {
    PlayOne(Track(QStringLiteral("playing.mp3"), QStringLiteral("Playing")));
    QDir(dir.path()).mkdir(QStringLiteral("drop"));
    const QString one = MakeTrack(dir.filePath(QStringLiteral("drop")), QStringLiteral("1.mp3"),
                                  QStringLiteral("One"));
    const QString two = MakeTrack(dir.filePath(QStringLiteral("drop")), QStringLiteral("2.mp3"),
                                  QStringLiteral("Two"));
    ASSERT_FALSE(two.isEmpty());
    QMimeData mime;
    // The drop carries the folder's URL, not its files, so the window must expand the folder
    // itself.
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("drop")))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    // The drop event is sent only after the enter event has been accepted.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Two entries mean the previously playing track was removed, not kept alongside the dropped
    // ones.
    EXPECT_EQ(dm->GetMusicPlayListCount(), 2);
    EXPECT_EQ(dm->GetMusicPlayIndex(), 0);
    EXPECT_EQ(dm->GetMusicPlayMode(), pmPlay);
    // The folder's entries in name order: "1.mp3" first.
    EXPECT_EQ(dm->GetNowPlayFile(), one);
    EXPECT_EQ(dm->PlayList().EntryAt(1), two);
}

TEST_F(MainForm, TickLeavesTheHeldPositionThumbAlone) {
    PlayOne(Track(QStringLiteral("a.mp3"), QStringLiteral("Alpha")));
    StopTicks();
    TPlaybackController& p = dm->Playback();
    TSkinImage* thumb = Control("Image_Sync_Thumb");
    TSkinImage* fill = Control("Image_Sync_Top");
    // The thumb is 9 pixels wide, so its left edge travels over 151 − 9 = 142 pixels.
    const int range = 151 - 9;
    // A report at half the length gives a fill of 71 pixels. The thumb sits at 9 + 71 − 4 = 76,
    // and 30 of 60 seconds shows as "00:30".
    p.MyMPlayer1PlayNewData(nullptr, 0, dm->Playback().PlayerMusicLength() / 2);
    (*display).Timer_DisplayTimer();
    EXPECT_EQ(fill->width(), range / 2);
    EXPECT_EQ(thumb->x(), 9 + range / 2 - 4);
    EXPECT_EQ(form->Label(QStringLiteral("lbl_PlayTime"))->text(), QStringLiteral("00:30"));

    // Pressing the thumb hands it to the user: later position reports must not move it or change
    // the fill.
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(form->PlaySyncNowTracking());
    p.MyMPlayer1PlayNewData(nullptr, 0, dm->Playback().PlayerMusicLength() / 4);
    (*display).Timer_DisplayTimer();
    EXPECT_EQ(fill->width(), range / 2);
    EXPECT_EQ(thumb->x(), 9 + range / 2 - 4);
    // Letting go seeks to where the thumb is and hands it back to the tick.
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(form->PlaySyncNowTracking());
    // Thumb at 76, pointer 4 pixels in: 71 of 142 pixels, 75.5 of the 151-pixel bar.
    EXPECT_NEAR(p.NowMusicPos(), p.MusicLength() * 76.0 / 151, 0.01);
    // After release the tick owns the bar again. A quarter of 142 is 35.5, and qRound gives a fill
    // of 36.
    p.MyMPlayer1PlayNewData(nullptr, 0, dm->Playback().PlayerMusicLength() / 4);
    (*display).Timer_DisplayTimer();
    EXPECT_EQ(fill->width(), qRound(range / 4.0));
}

TEST(ScrollTitle, MovesLeftWrapsAtTheRightEdgeAndStandsStillWhenOff) {
    // A 20-pixel text in a 131-pixel picture: one pixel per tick until it has left.
    int value = 0;
    // Each tick moves one pixel left. After 21 ticks a 20-pixel text stands at −21, wholly past
    // the left edge, so the next value wraps to the picture's width, 131.
    for (int tick = 0; tick < 21; ++tick)
        value = ScrollTitle::NextScrollValue(value, 20, 131, true);
    EXPECT_EQ(value, -21);
    EXPECT_EQ(ScrollTitle::NextScrollValue(value, 20, 131, true), 131);
    EXPECT_EQ(ScrollTitle::NextScrollValue(131, 20, 131, true), 130);
    // Past the right edge (the picture narrowed): back to the edge.
    EXPECT_EQ(ScrollTitle::NextScrollValue(200, 20, 131, true), 131);
    // Scrolling off.
    EXPECT_EQ(ScrollTitle::NextScrollValue(-7, 20, 131, false), 0);
    // The picture: the title colour of the skin type, white text from x on.
    const QImage sea = ScrollTitle::Render(QSize(131, 16), 1, QStringLiteral("Title"), 40);
    EXPECT_EQ(sea.pixelColor(2, 2), QColor(1, 28, 60));
    bool whiteLeft = false, whiteRight = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 131; ++x)
            if (sea.pixelColor(x, y).lightness() > 200)
                (x < 40 ? whiteLeft : whiteRight) = true;
    EXPECT_FALSE(whiteLeft);
    EXPECT_TRUE(whiteRight);
}

TEST_F(MainForm, TitleScrollsOneStepPerTickOrStaysAtZero) {
    StopTicks();
    dm->Env().SetTitleScroll(true);
    display->Timer_DisplayTimer();
    display->Timer_DisplayTimer();
    // Two ticks with scrolling on move the title from 0 to −2.
    EXPECT_EQ(display->ScrollValue(), -2);
    dm->Env().SetTitleScroll(false);
    display->Timer_DisplayTimer();
    display->Timer_DisplayTimer();
    // With scrolling off each tick puts the value back to 0, not where it stood.
    EXPECT_EQ(display->ScrollValue(), 0);
    // Written at x 0: white pixels in the first columns.
    const QImage picture = Control("Image_ScrollTitle")->picture();
    bool white = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 8; ++x)
            white = white || picture.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(white);
}

TEST_F(MainForm, PauseStopsBothTicksSoTheDisplayStandsStill) {
    PlayOne(Track(QStringLiteral("a.mp3"), QStringLiteral("Alpha")));
    TPlaybackController& p = dm->Playback();
    EXPECT_TRUE(p.DisplayRunning());
    EXPECT_TRUE(p.PictureAnimationRunning());
    // The wait lets both timers tick a few times, so the values captured after the pause are from
    // a running display.
    QTest::qWait(150);
    dm->Pause(true);
    EXPECT_FALSE(p.DisplayRunning());
    EXPECT_FALSE(p.PictureAnimationRunning());
    const int scroll = display->ScrollValue();
    const int frame = (*display).NoteFrame();
    const QImage title = Control("Image_ScrollTitle")->picture();
    const int fill = Control("Image_Sync_Top")->width();
    const QString time = form->Label(QStringLiteral("lbl_PlayTime"))->text();
    // Nothing may change during 300 ms of pause: scroll value, note frame, title picture, fill or
    // time label.
    QTest::qWait(300);
    EXPECT_EQ(display->ScrollValue(), scroll);
    EXPECT_EQ((*display).NoteFrame(), frame);
    EXPECT_EQ(Control("Image_ScrollTitle")->picture(), title);
    EXPECT_EQ(Control("Image_Sync_Top")->width(), fill);
    EXPECT_EQ(form->Label(QStringLiteral("lbl_PlayTime"))->text(), time);
    dm->Pause(false);
    EXPECT_TRUE(p.DisplayRunning());
    EXPECT_TRUE(p.PictureAnimationRunning());
}

TEST_F(MainForm, NotesAnimateWithoutCoverAndTheCoverStopsTheAnimation) {
    PlayOne(Track(QStringLiteral("plain.mp3"), QStringLiteral("Plain")));
    StopTicks();
    TSkinImage* area = Control("Image_Play_BG");
    // Without a cover the note area is 64 × 76 at (13, 26). With a cover it becomes 64 × 56 at
    // (14, 37).
    EXPECT_EQ(area->geometry(), QRect(13, 26, 64, 76));
    EXPECT_FALSE(area->isHidden());
    for (const char* name : {"lbl_bps", "lbl_Khz", "lbl_Ext", "lbl_Mode"})
        EXPECT_FALSE(form->Label(QLatin1String(name))->isHidden()) << name;
    EXPECT_EQ(form->Label(QStringLiteral("lbl_Ext"))->text(), QStringLiteral("MP3"));
    EXPECT_EQ(form->Label(QStringLiteral("lbl_Khz"))->text(), QStringLiteral("22"));
    EXPECT_EQ(form->Label(QStringLiteral("lbl_Mode"))->text(), QStringLiteral("STEREO"));
    const QImage& strip = dm->SkinLoader().noteImage();
    // The note strip holds 57 frames, each 64 pixels wide, side by side.
    ASSERT_EQ(strip.size(), QSize(57 * 64, 76));
    for (int tick = 0; tick < 58; ++tick) {
        const int frame = display->NoteFrame();
        display->Timer_PlayBGTimer();
        // Each tick paints the frame that was current before it, cut from the strip at frame × 64.
        // Starting from 0, 58 ticks wrap past 56 back to 0, leaving 1 current.
        EXPECT_EQ(area->picture(), strip.copy(frame * 64, 0, 64, 76)) << tick;
    }
    EXPECT_EQ(display->NoteFrame(), 1); // 57 frames, then the first again

    PlayOne(Track(QStringLiteral("cover.mp3"), QStringLiteral("Cover"), true));
    EXPECT_TRUE(dm->Playback().HaveImage());
    EXPECT_EQ(area->geometry(), QRect(14, 37, 64, 56));
    EXPECT_FALSE(area->isHidden());
    // The frame's border from the skin, the red cover inside it.
    EXPECT_EQ(area->picture().pixelColor(0, 0),
              SkinPicture("SRSKIN_PLAY_BG_IMAGES").pixelColor(0, 0));
    // A red cover pixel has red above 240 and green and blue below 16. Point (30, 28) lies inside
    // the cover, away from the skin's border.
    auto red = [](QColor c) { return c.red() > 240 && c.green() < 16 && c.blue() < 16; };
    EXPECT_TRUE(red(area->picture().pixelColor(30, 28)));
    dm->Playback().StartPictureAnimation();
    display->Timer_PlayBGTimer();
    // With a cover shown, one animation tick stops the animation and leaves the cover painted.
    EXPECT_FALSE(dm->Playback().PictureAnimationRunning());
    EXPECT_TRUE(red(area->picture().pixelColor(30, 28)));
}

TEST_F(MainForm, WhileTheDisplayTicksTheNoteFrameWaitsToBePaintedWithIt) {
    PlayOne(Track(QStringLiteral("plain.mp3"), QStringLiteral("Plain")));
    TPlaybackController& p = dm->Playback();
    ASSERT_TRUE(p.DisplayRunning());
    ASSERT_TRUE(p.PictureAnimationRunning());
    TSkinImage* area = Control("Image_Play_BG");
    const QImage& strip = dm->SkinLoader().noteImage();
    const QImage shown = area->picture();
    const int frame = display->NoteFrame();
    // While the display timer runs, the animation tick only prepares a frame; the picture stays
    // unchanged until the next display tick paints it.
    display->Timer_PlayBGTimer();
    EXPECT_EQ(area->picture(), shown);
    display->Timer_DisplayTimer();
    EXPECT_EQ(area->picture(), strip.copy(frame * 64, 0, 64, 76));
    // A frame cut before the next track's cover arrived is dropped, not painted over it.
    display->Timer_PlayBGTimer();
    // A frame is prepared for the plain track, then the covered track starts. The next display
    // tick must show the cover, not that frame.
    PlayOne(Track(QStringLiteral("cover.mp3"), QStringLiteral("Cover"), true));
    display->Timer_DisplayTimer();
    const QColor centre = area->picture().pixelColor(30, 28);
    EXPECT_TRUE(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16);
    // So is one cut before a stop.
    PlayOne(Track(QStringLiteral("plain2.mp3"), QStringLiteral("Plain")));
    display->Timer_PlayBGTimer();
    dm->Stop();
    // After a stop, the prepared frame is dropped as well, and the area stays hidden.
    display->Timer_DisplayTimer();
    EXPECT_TRUE(area->isHidden());
}

TEST_F(MainForm, StopHidesThePictureEmptiesTheLabelsAndShowsTheIdleTitle) {
    PlayOne(Track(QStringLiteral("a.mp3"), QStringLiteral("Alpha")));
    StopTicks();
    // A position of 20 seconds is fed and shown first, so the stop has values to reset.
    dm->Playback().MyMPlayer1PlayNewData(nullptr, 0, 20);
    (*display).Timer_DisplayTimer();
    dm->Stop();
    EXPECT_TRUE(Control("Image_Play_BG")->isHidden());
    for (const char* name : {"lbl_bps", "lbl_Khz", "lbl_Ext", "lbl_Mode"})
        EXPECT_TRUE(form->Label(QLatin1String(name))->text().isEmpty()) << name;
    EXPECT_EQ(form->Label(QStringLiteral("lbl_PlayTime"))->text(), QStringLiteral("00:00"));
    EXPECT_EQ(form->Label(QStringLiteral("lbl_MusicTime"))->text(), QStringLiteral("00:00"));
    EXPECT_EQ(Control("Image_Sync_Top")->width(), 0);
    // The thumb's left edge returns to 9, its place at the start of the bar.
    EXPECT_EQ(Control("Image_Sync_Thumb")->x(), 9);
    dm->Playback().StartDisplay();
    (*display).Timer_DisplayTimer();
    // A display tick while stopped turns the display timer off again. It draws the idle title at x
    // 0 in the skin type's colours.
    EXPECT_FALSE(dm->Playback().DisplayRunning());
    EXPECT_EQ(dm->Playback().ScrollText(), QStringLiteral("소라비"));
    EXPECT_EQ(Control("Image_ScrollTitle")->picture(),
              ScrollTitle::Render(Control("Image_ScrollTitle")->size(), dm->SkinType(),
                                  QStringLiteral("소라비"), 0));
}

// A skin folder without the position bar's pictures: the default skin unpacked by the skin
// tool, with those items taken out of the main window's descriptor.
TEST(MainFormSkin, WithoutPositionBarPicturesTheWindowShowsPlaysAndTicks) {
    QTemporaryDir dir;
    const QString skin = dir.filePath(QStringLiteral("skin"));
    // Unpacks the default skin into a folder with the skin tool from the build tree.
    ASSERT_EQ(sorabi::test::runProgram(
                  sorabi::test::buildPath(QStringLiteral("tools/sorabi-skin")),
                  {QStringLiteral("unpack"),
                   sorabi::test::buildPath(QStringLiteral("Skins/SRSkin_No1.dll")), skin}),
              0);
    QFile xml(QDir(skin).filePath(QStringLiteral("CONTROL_XML.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QStringList kept;
    int dropped = 0;
    // Any line mentioning either prefix is dropped; the rest of the descriptor is kept line for
    // line.
    for (const QString& line : QString::fromUtf8(xml.readAll()).split(QLatin1Char('\n'))) {
        const bool bar = line.contains(QLatin1String("SRSKIN_VOL_SYNC_")) ||
                         line.contains(QLatin1String("SRSKIN_SLIDE_"));
        dropped += bar;
        if (!bar)
            kept << line;
    }
    xml.close();
    // At least five dropped lines shows the filter really removed the bar's entries, not just a
    // line or two.
    ASSERT_GE(dropped, 5);
    // The descriptor is rewritten in place with Truncate, so no part of the old text is left after
    // the shorter new one.
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
    xml.write(kept.join(QLatin1Char('\n')).toUtf8());
    xml.close();

    TSRDM::Options options;
    // Settings go into the temporary folder. The program folder is the build tree's root.
    options.settingsPath = dir.filePath(QStringLiteral("settings.db"));
    options.programFolder = sorabi::test::buildPath(QString());
    TSRDM dm(options);
    dm.DataModuleCreate();
    ASSERT_TRUE(dm.SetSkinDataFileName(skin));
    TSRMainForm form(dm);
    TDisplayRefresh display(dm);
    dm.FormInit();
    form.show();
    dm.Playback().StopDisplay();
    // The thumb has no picture, while a picture outside the bar still loads, so only the dropped
    // items are missing.
    EXPECT_TRUE(form.Control(QStringLiteral("Image_Sync_Thumb"))->picture().isNull());
    EXPECT_FALSE(form.Control(QStringLiteral("Image_Main_Left"))->picture().isNull());

    const QString track = MakeTrack(dir.path(), QStringLiteral("a.mp3"), QStringLiteral("A"));
    ASSERT_FALSE(track.isEmpty());
    dm.AddMusicFile(track);
    dm.PlayIndex(0);
    ASSERT_EQ(dm.GetMusicPlayMode(), pmPlay);
    // Position reports at 0, 15, 30 and 60 seconds each run both ticks with the thumb and fill
    // pictures absent. The last report shows as "01:00".
    for (double seconds : {0.0, 15.0, 30.0, 60.0}) {
        dm.Playback().MyMPlayer1PlayNewData(nullptr, 0, seconds);
        display.Timer_DisplayTimer();
        display.Timer_PlayBGTimer();
    }
    EXPECT_EQ(form.Label(QStringLiteral("lbl_PlayTime"))->text(), QStringLiteral("01:00"));
    // The bar still takes a seek.
    QTest::mouseClick(form.Control(QStringLiteral("Image_Sync_Bottom")), Qt::LeftButton, {},
                      QPoint(75, 3));
    // A click on the bar, without its pictures, must leave the track playing.
    EXPECT_EQ(dm.GetMusicPlayMode(), pmPlay);
    dm.Stop();
    display.Timer_DisplayTimer();
    EXPECT_EQ(dm.GetMusicPlayMode(), pmStop);
}
