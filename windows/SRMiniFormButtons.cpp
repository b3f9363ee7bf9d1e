// The mini window's buttons, volume bar and mute switch: each release becomes a call on the
// data module, the state buttons draw the images of the current state, and short messages
// replace the title for a moment.
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/ButtonMessage.h"
#include "windows/SRMiniForm.h"
#include "windows/StateButtons.h"

#include <QLabel>
#include <cmath>

namespace {

// The bar's clamps, in window coordinates as the main window's bar has them.
constexpr int kMuteZoneLeft = 250;
// Presses from x 250 up to the bar's left snap to the bar's left, which mutes. Presses past the
// bar's right and below 326 snap to the right end, which is full volume.
constexpr int kFullZoneRight = 326;

} // namespace

void TSRMiniForm::connectButtons() {
    // The play button's picture name is chosen each time it is drawn: the pause pictures while
    // playing or resumed, the play pictures otherwise. So redrawing it at rest is enough to follow
    // the play state.
    Button(QStringLiteral("Image_Btn_Play"))->setNames([this](TSkinButton::Look look) -> QString {
        const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
        const bool playing = mode == pmPlay || mode == pmResume;
        return (playing ? QStringLiteral("SRSKIN_MINI_BUTTON_PAUSE")
                        : QStringLiteral("SRSKIN_MINI_BUTTON_PLAY")) +
               StateButtons::LookSuffix(look);
    });
    StateButtons::ConnectTypeButtons(m_dm, frMini, Button(QStringLiteral("Image_Btn_PlayType")),
                                     Button(QStringLiteral("Image_Btn_RepeatType")));
    // The close button's hover and pressed pictures carry another name.
    Button(QStringLiteral("Image_Btn_Close"))->setNames([](TSkinButton::Look look) -> QString {
        // Only the resting look uses the plain name; the other looks use the longer name plus the
        // look's suffix.
        return look == TSkinButton::Look::Resting
                   ? QStringLiteral("SRSKIN_MINI_BUTTON_CLOSE")
                   : QStringLiteral("SRSKIN_MINI_BUTTON_CLOSEL") + StateButtons::LookSuffix(look);
    });

    // Connects a button's click to an action that also receives the button, so each action can
    // redraw it and flash its hint.
    auto on = [this](const char* name, auto action) {
        TSkinButton* button = Button(QLatin1String(name));
        connect(button, &TSkinButton::clicked, this, [button, action] { action(button); });
    };
    // Prev, Stop, Next and Convert run their command, put the button back to rest and flash its
    // hint.
    on("Image_Btn_Prev", [this](TSkinButton* b) {
        m_dm.Prev();
        b->showResting();
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Btn_Play", [this](TSkinButton*) { Image_Btn_PlayMouseUp(); });
    on("Image_Btn_Stop", [this](TSkinButton* b) {
        m_dm.Stop();
        // Stopping changes the play button's picture from pause to play, so it is redrawn as well.
        Image_Btn_PlayMouseLeave();
        b->showResting();
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Btn_Next", [this](TSkinButton* b) {
        m_dm.Next();
        b->showResting();
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Btn_Open", [this](TSkinButton* b) {
        // The chosen files are appended, then the play key's action runs.
        if (m_dm.AddSelMusicFile(QString(), false))
            Image_Btn_PlayMouseUp();
        b->showResting();
        ShowButtonMessage(b->toolTip());
    });
    // Dir and URL flash their hint before the call instead of after it.
    on("Image_Btn_Dir", [this](TSkinButton* b) {
        ShowButtonMessage(b->toolTip());
        m_dm.AddDirMusicFile(true, true);
        b->showResting();
    });
    on("Image_Btn_URL", [this](TSkinButton* b) {
        ShowButtonMessage(b->toolTip());
        m_dm.ShowURLForm(umOpen);
        b->showResting();
    });
    // The list, equalizer and lyrics buttons open their window and stay in their hover look.
    for (auto [name, form] : {std::pair{"Image_Btn_List", frPL}, std::pair{"Image_Btn_EQ", frEQ},
                              std::pair{"Image_Btn_Lylic", frLyrics}})
        on(name, [this, form](TSkinButton* b) {
            m_dm.ShowOptionForm(form);
            b->showOver();
        });
    on("Image_Btn_PlayType", [this](TSkinButton* b) {
        // The hint is rebuilt after the type changes, so the flashed message names the new type.
        m_dm.ChangePlayType();
        b->setToolTip(StateButtons::PlayTypeHint(m_dm));
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Btn_RepeatType", [this](TSkinButton* b) {
        m_dm.ChangeRepeatType();
        b->setToolTip(StateButtons::RepeatTypeHint(m_dm));
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Btn_Convert", [this](TSkinButton* b) {
        m_dm.ConvertMusicFile(m_dm.GetNowPlayFile());
        b->showResting();
        ShowButtonMessage(b->toolTip());
    });
    // The button is set to rest before minimizing, so it does not come back still showing its
    // hover look.
    on("Image_Btn_Min", [this](TSkinButton* b) {
        b->showResting();
        showMinimized();
    });
    on("Image_Btn_UnRoll", [this](TSkinButton* b) {
        b->showResting();
        m_dm.ShowOptionForm(frControl);
    });
    on("Image_Btn_Close", [this](TSkinButton* b) {
        b->showResting();
        // Closing the main window ends the program.
        if (QWidget* main = m_dm.Layout().MainForm())
            main->close();
    });
    // A press on the mute switch toggles mute; the release asks the data module to sync the
    // volume.
    TSkinImage* mute = Control(QStringLiteral("Image_SoundOff"));
    connect(mute, &TSkinImage::mousePressed, this,
            [this](Qt::MouseButton, QPoint) { SoundOffMouseDown(); });
    connect(mute, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_dm.SetVolSync(); });
}

void TSRMiniForm::connectVolume(TSkinImage* image) {
    // The event's x plus the fill's x is taken as a window x for SetMiniVolume.
    auto atPointer = [this](QPoint p) {
        SetMiniVolume(p.x() + Control(QStringLiteral("Image_Vol_Top"))->x(), true, false);
    };
    connect(image, &TSkinImage::mousePressed, this,
            [this, atPointer](Qt::MouseButton button, QPoint p) {
                if (button != Qt::LeftButton)
                    return;
                atPointer(p);
                // Set only after a left press on the bar, so moves without a press on the bar
                // leave the volume alone.
                FVolNowTracking = true;
            });
    connect(image, &TSkinImage::mouseMoved, this, [this, atPointer](Qt::MouseButtons, QPoint p) {
        if (FVolNowTracking)
            atPointer(p);
    });
    connect(image, &TSkinImage::mouseReleased, this, [this](Qt::MouseButton button, QPoint) {
        if (button != Qt::LeftButton)
            return;
        // Ending the tracking and syncing happen only on the left button's release.
        FVolNowTracking = false;
        m_dm.SetVolSync();
    });
}

void TSRMiniForm::connectPlayback() {
    TPlaybackController& p = m_dm.Playback();
    // Every play-state change redraws the play button at rest, which picks the play or pause
    // picture again through its name function.
    for (auto signal : {&TPlaybackController::playButtonsChanged, &TPlaybackController::playStopped,
                        &TPlaybackController::playEnded})
        connect(&p, signal, this, &TSRMiniForm::Image_Btn_PlayMouseLeave);
    connect(&p, &TPlaybackController::playPaused, this, &TSRMiniForm::Image_Btn_PlayMouseLeave);
    connect(&p, &TPlaybackController::playTypeChanged, this,
            &TSRMiniForm::Image_Btn_PlayTypeMouseLeave);
    connect(&p, &TPlaybackController::repeatTypeChanged, this,
            &TSRMiniForm::Image_Btn_RepeatTypeMouseLeave);
    // Volume changes made elsewhere redraw this window's mute switch and fill.
    connect(&p, &TPlaybackController::volumeSyncRequested, this, &TSRMiniForm::applyVolSync);
    // A skin load paints the plain play key and "sound on": put the state back.
    connect(&m_dm, &TSRDM::skinChanged, this, [this] {
        Image_Btn_PlayMouseLeave();
        Image_Btn_PlayTypeMouseLeave();
        Image_Btn_RepeatTypeMouseLeave();
        const bool off = m_dm.SoundOff();
        applyVolSync(off, off ? 0 : int(std::lround(m_dm.Volume() * 100)));
    });
}

void TSRMiniForm::applyVolSync(bool soundOff, int percent) {
    m_dm.DrawSkinData(frMini, Control(QStringLiteral("Image_SoundOff")),
                      soundOff ? QStringLiteral("SRSKIN_MINI_SOUND_OFF")
                               : QStringLiteral("SRSKIN_MINI_SOUND_ON"));
    const TSkinImage* bottom = Control(QStringLiteral("Image_Vol_Bottom"));
    TSkinImage* top = Control(QStringLiteral("Image_Vol_Top"));
    // The fill's width is derived from the percent and the bar's width by the shared volume
    // layout.
    top->resize(VolLayout(percent, bottom->width(), 0, 0, 0).miniFillWidth, top->height());
}

// Worked example for a bar at x 260 that is 60 wide (L 260, R 320): x 255 snaps to 260 and mutes;
// x 322 snaps to 320; x 0 also becomes 320, so zero means full. After snapping, any x outside L to
// R is ignored, and so is a bar of zero width.
void TSRMiniForm::SetMiniVolume(int x, bool showMessage, bool forceSoundOn) {
    const TSkinImage* bottom = Control(QStringLiteral("Image_Vol_Bottom"));
    TSkinImage* top = Control(QStringLiteral("Image_Vol_Top"));
    TSkinImage* mute = Control(QStringLiteral("Image_SoundOff"));
    const int L = bottom->x();
    const int R = L + bottom->width();
    if (kMuteZoneLeft <= x && x < L)
        x = L;
    else if ((R < x && x < kFullZoneRight) || x == 0)
        x = R;
    if (x < L || x > R || bottom->width() <= 0)
        return;
    if (x == L) {
        m_dm.SetSoundOff(true);
        m_dm.DrawSkinData(frMini, mute, QStringLiteral("SRSKIN_MINI_SOUND_OFF"));
    } else if (m_dm.SoundOff() || forceSoundOn) {
        m_dm.SetSoundOff(false);
        m_dm.DrawSkinData(frMini, mute, QStringLiteral("SRSKIN_MINI_SOUND_ON"));
    }
    top->resize(x - L, top->height());
    // The percent is truncated: x 290 gives 30 * 100 / 60 = 50, a volume of 0.5. At x == L it is
    // 0.
    const int p = (x - L) * 100 / bottom->width();
    m_dm.SetVolume(float(p) / 100.0f);
    if (showMessage)
        ShowButtonMessage(QString::number(p) + QLatin1Char('%'));
}

void TSRMiniForm::SoundOffMouseDown() {
    const TSkinImage* top = Control(QStringLiteral("Image_Vol_Top"));
    // When muted, the saved right end is restored with sound forced on. If nothing was saved, 0
    // counts as full volume under SetMiniVolume's rule.
    if (m_dm.SoundOff()) {
        SetMiniVolume(PrevVolPos_Min, true, true);
    } else {
        // The fill's right end is saved first, then the volume moves to the fill's left end.
        PrevVolPos_Min = top->x() + top->width();
        SetMiniVolume(top->x(), true, false);
    }
}

void TSRMiniForm::Image_Btn_PlayMouseUp() {
    m_dm.PlayOrPause();
    // Left in the hover look, since the pointer is still over the button after the click.
    Button(QStringLiteral("Image_Btn_Play"))->showOver();
    ShowButtonMessage(Button(QStringLiteral("Image_Btn_Play"))->toolTip());
}

void TSRMiniForm::Image_Btn_PlayMouseLeave() {
    Button(QStringLiteral("Image_Btn_Play"))->showResting();
}

void TSRMiniForm::Image_Btn_PlayTypeMouseLeave() {
    Button(QStringLiteral("Image_Btn_PlayType"))->showResting();
}

void TSRMiniForm::Image_Btn_RepeatTypeMouseLeave() {
    Button(QStringLiteral("Image_Btn_RepeatType"))->showResting();
}

void TSRMiniForm::ShowButtonMessage(const QString& text) {
    m_message->Show(text);
}

QLabel* TSRMiniForm::MessageLabel() const {
    return m_message->Label();
}
