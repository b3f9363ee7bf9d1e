/*
 * Maps each menu command to one call in a single switch. Each call goes to the data module, its
 * playback controller, the environment settings, the control buttons or the main window's volume
 * bar. Button-like commands go through ControlButtons, which picks the control window when it
 * implements TControlButtons and the main form otherwise, so the same command acts on whichever
 * window is in use. Hot keys are turned into commands by number through HotKeyCommand and then run
 * through the same switch.
 */
#include "windows/MenuCommandRunner.h"

#include "app/SRDM.h"
#include "services/TextMark.h"
#include "windows/ControlButtons.h"
#include "windows/MainVolumeBar.h"
#include "windows/SRMainForm.h"

namespace {

// The slider place of the volume reset, in the main window's track coordinates.
constexpr int kResetVolumeX = 50;
// Hot key 12 (the desktop lyrics) is never compared.
constexpr int kComparedHotKeys = 11;

} // namespace

TMenuCommandRunner::TMenuCommandRunner(TSRDM& dm, TSRMainForm& mainForm)
    : m_dm(dm), m_mainForm(mainForm) {}

// The control window is looked up on every call, so a change of control window between commands is
// picked up.
TControlButtons& TMenuCommandRunner::ControlButtons() const {
    // A control window without these buttons leaves them to the main window.
    if (auto* buttons = dynamic_cast<TControlButtons*>(m_dm.Layout().ControlWindow()))
        return *buttons;
    return m_mainForm;
}

void TMenuCommandRunner::Run(TMenuCommand command) {
    using C = TMenuCommand;
    TPlaybackController& playback = m_dm.Playback();
    switch (command) {
    case C::OpenFiles:
        // The first row is played only when AddSelMusicFile reports that something was added.
        if (m_dm.AddSelMusicFile(N_("파일열기"), true))
            m_dm.PlayIndex(0);
        break;
    case C::OpenFolder:
        m_dm.AddDirMusicFile(true, true);
        break;
    case C::OpenURL:
        m_dm.ShowURLForm(umOpen);
        break;
    case C::AddFiles:
        m_dm.AddSelMusicFile(N_("파일추가"), false);
        break;
    case C::AddFolder:
        m_dm.AddDirMusicFile(false, false);
        break;
    case C::AddURL:
        m_dm.ShowURLForm(umAdd);
        break;
    case C::Prev:
        ControlButtons().PrevButtonClick();
        break;
    case C::PlayPause:
        ControlButtons().PlayButtonClick();
        break;
    case C::Stop:
        ControlButtons().StopButtonClick();
        break;
    case C::Next:
        ControlButtons().NextButtonClick();
        break;
    case C::SeekBack:
        // The step is read from the data module on each press and negated for a backward seek.
        m_dm.NowPlayPosChange(-m_dm.PosChangeStep());
        break;
    case C::SeekForward:
        m_dm.NowPlayPosChange(m_dm.PosChangeStep());
        break;
    case C::PlayOrder:
        playback.SetPlayType(mpOrder);
        break;
    case C::PlayBackOrder:
        playback.SetPlayType(mpBackOrder);
        break;
    case C::PlayRandom:
        playback.SetPlayType(mpRandom);
        break;
    case C::RepeatAll:
        playback.SetRepeatType(mrAll);
        break;
    case C::RepeatOne:
        playback.SetRepeatType(mrOne);
        break;
    case C::RepeatOff:
        playback.SetRepeatType(mrEnd);
        break;
    case C::CycleRepeat:
        playback.ChangeRepeatType();
        break;
    case C::CyclePlayType:
        playback.ChangePlayType();
        break;
    case C::Louder:
        ControlButtons().VolumeLouder();
        break;
    case C::Softer:
        ControlButtons().VolumeSofter();
        break;
    case C::Mute:
        // The main window's mute switch and volume bar, in either mode.
        m_mainForm.VolumeBar().SoundSetMouseDown();
        break;
    case C::VolumeReset:
        m_mainForm.VolumeBar().VolMouseDown(kResetVolumeX);
        break;
    case C::BasicMode:
        m_dm.ShowOptionForm(frControl);
        break;
    case C::MiniMode:
        m_dm.ShowOptionForm(frMini);
        break;
    case C::RedSkin:
        m_dm.RedSkinClick();
        break;
    case C::DefaultSkin:
        m_dm.DefaultSkinClick();
        break;
    case C::PlayListWindow:
        m_dm.ShowOptionForm(frPL);
        break;
    case C::EQWindow:
        m_dm.ShowOptionForm(frEQ);
        break;
    case C::LyricsWindow:
        m_dm.ShowOptionForm(frLyrics);
        break;
    case C::AlphaLyrics:
    case C::LyricsService:
        m_dm.ShowOptionForm(frAlphaLyrics); // the service message
        break;
    case C::ConvertWav:
        m_dm.ConvertMusicFile(m_dm.GetNowPlayFile());
        break;
    case C::AlwaysOnTop:
        // Toggles by writing back the negation of the current setting.
        m_dm.Env().SetAlwaysOnTop(!m_dm.Env().AlwaysOnTop());
        break;
    case C::Options:
        m_dm.ShowOptionForm(frEnv);
        break;
    case C::Exit:
        m_dm.Commands().Quit();
        break;
    case C::Restore:
        m_dm.RestoreMainForm();
        break;
    // None ends here without any effect, which covers the hidden menu items and unmapped hot key
    // numbers.
    case C::None:
        break;
    }
}

bool TMenuCommandRunner::HotKeyPressed(int value) {
    const TEnvSettings& env = m_dm.Env();
    // A value of 0 never matches, so an unset hot key cannot fire a command.
    if (!env.UseHotKey() || value == 0)
        return false;
    // Numbers are tried in order, so when two hot keys hold the same value the lower number wins
    // and only its command runs.
    for (int number = 1; number <= kComparedHotKeys; ++number) {
        if (env.HotKeyValue(number) == value) {
            Run(HotKeyCommand(number));
            return true;
        }
    }
    return false;
}
