// The main window's buttons: each release becomes a call on the data module, the state
// buttons draw the images of the current state, and short messages replace the title.
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/ButtonMessage.h"
#include "windows/MainVolumeBar.h"
#include "windows/SRMainForm.h"
#include "windows/StateButtons.h"

#include <QLabel>

namespace {

bool isPlaying(TMusicPlayMode mode) {
    // A resumed track counts as playing, so the pause image shows.
    return mode == pmPlay || mode == pmResume;
}

} // namespace

void TSRMainForm::connectButtons() {
    const TSkinControl* play = findSkinControl(frControl, QStringLiteral("Image_Play"));
    // The image name is chosen at each draw: the second skin image while playing, the first
    // otherwise, plus the suffix for the look. The lambda keeps a pointer into the skin table.
    Button(QStringLiteral("Image_Play"))->setNames([this, play](TSkinButton::Look look) -> QString {
        return play->images.value(isPlaying(m_dm.GetMusicPlayMode()) ? 1 : 0) +
               StateButtons::LookSuffix(look);
    });
    StateButtons::ConnectTypeButtons(m_dm, frControl, Button(QStringLiteral("Image_PlayType")),
                                     Button(QStringLiteral("Image_RepeatType")));

    // Ties a button's click to an action that receives the button; being generic, the helper
    // accepts each action lambda's own type.
    auto on = [this](const char* name, auto action) {
        TSkinButton* button = Button(QLatin1String(name));
        connect(button, &TSkinButton::clicked, this, [button, action] { action(button); });
    };
    // The hint is the button's current tool tip, which follows the window's translation.
    auto hint = [](TSkinButton* button) { return button->toolTip(); };
    on("Image_Prev", [this](TSkinButton*) { PrevButtonClick(); });
    on("Image_Play", [this](TSkinButton*) { Image_PlayMouseUp(); });
    on("Image_Stop", [this](TSkinButton*) { StopButtonClick(); });
    on("Image_Next", [this](TSkinButton*) { NextButtonClick(); });
    on("Image_Open", [this, hint](TSkinButton* b) {
        ShowButtonMessage(hint(b));
        // Plays the first playlist entry only when the file dialog added files.
        if (m_dm.AddSelMusicFile(N_("파일열기"), true))
            m_dm.PlayIndex(0);
    });
    on("Image_OpenDir", [this, hint](TSkinButton* b) {
        ShowButtonMessage(hint(b));
        m_dm.AddDirMusicFile(true, true);
        b->showResting();
    });
    on("Image_OpenURL", [this, hint](TSkinButton* b) {
        ShowButtonMessage(hint(b));
        m_dm.ShowURLForm(umOpen);
        b->showResting();
    });
    // These three open a window and leave their button in the over look rather than resting.
    on("Image_List", [this](TSkinButton* b) {
        b->showOver();
        m_dm.ShowOptionForm(frPL);
    });
    on("Image_EQ", [this](TSkinButton* b) {
        b->showOver();
        m_dm.ShowOptionForm(frEQ);
    });
    on("Image_Lylic", [this](TSkinButton* b) {
        b->showOver();
        m_dm.ShowOptionForm(frLyrics);
    });
    on("Image_PlayType", [this](TSkinButton* b) {
        // The type changes first, so the tool tip and message show the new type's hint.
        m_dm.ChangePlayType();
        b->setToolTip(StateButtons::PlayTypeHint(m_dm));
        b->showOver();
        ShowButtonMessage(b->toolTip());
    });
    on("Image_RepeatType", [this](TSkinButton* b) {
        m_dm.ChangeRepeatType();
        b->setToolTip(StateButtons::RepeatTypeHint(m_dm));
        b->showOver();
        ShowButtonMessage(b->toolTip());
    });
    on("Image_Convert", [this, hint](TSkinButton* b) {
        ShowButtonMessage(hint(b));
        m_dm.ConvertMusicFile(m_dm.GetNowPlayFile());
        b->showResting();
    });
    on("Image_Env", [this](TSkinButton* b) {
        m_dm.ShowOptionForm(frEnv);
        b->showResting();
    });
    on("Image_Min", [this](TSkinButton* b) {
        b->showResting();
        // With "GoTray" the tray icon takes the windows in as the window minimises.
        showMinimized();
    });
    on("Image_OpenRemote", [this](TSkinButton* b) {
        b->showResting();
        m_dm.ShowOptionForm(frMini);
    });
    // close() runs closeEvent, which ends the program once the layout has started.
    on("Image_Close", [this](TSkinButton* b) {
        b->showResting();
        close();
    });
}

// The message is shown before the track changes, then the button returns to rest.
void TSRMainForm::PrevButtonClick() {
    TSkinButton* b = Button(QStringLiteral("Image_Prev"));
    ShowButtonMessage(b->toolTip());
    m_dm.Prev();
    b->showResting();
}

void TSRMainForm::StopButtonClick() {
    TSkinButton* b = Button(QStringLiteral("Image_Stop"));
    ShowButtonMessage(b->toolTip());
    m_dm.Stop();
    // Stopping changes the play button's state image, so it is redrawn too.
    Image_PlayMouseLeave();
    b->showResting();
}

void TSRMainForm::NextButtonClick() {
    TSkinButton* b = Button(QStringLiteral("Image_Next"));
    ShowButtonMessage(b->toolTip());
    m_dm.Next();
    b->showResting();
}

void TSRMainForm::VolumeLouder() {
    m_volume->Louder();
}

void TSRMainForm::VolumeSofter() {
    m_volume->Softer();
}

void TSRMainForm::Image_PlayMouseUp() {
    // The result is true when playback ended up paused; it picks the message.
    const bool paused = m_dm.PlayOrPause();
    Image_PlayMouseLeave();
    ShowButtonMessage(paused ? m_dm._T(N_("일시정지")) : m_dm._T(N_("재생")));
}

void TSRMainForm::Image_PlayMouseLeave() {
    Button(QStringLiteral("Image_Play"))->showResting();
}

void TSRMainForm::Image_PlayTypeMouseLeave() {
    Button(QStringLiteral("Image_PlayType"))->showResting();
}

void TSRMainForm::Image_RepeatTypeMouseLeave() {
    Button(QStringLiteral("Image_RepeatType"))->showResting();
}

void TSRMainForm::ShowButtonMessage(const QString& text) {
    // A second message within the 500 ms replaces the text without restarting the timer.
    m_message->Show(text);
}

QTimer& TSRMainForm::MessageTimer() {
    return m_message->Timer();
}
