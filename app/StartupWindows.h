#pragma once

#include <memory>

class TSRDM;
class TSRMainForm;
class TSRMiniForm;
class TSREQForm;
class TMenuCommandRunner;
class TMainMenus;
class TLanguageSwitch;
class TTrayIcon;
class TfrmVersionCheck;
class TSREnvForm;

// The windows and parts the first frame does not need: the mini window (unless the player
// starts in the mini mode), the equalizer, the menus with their shortcuts, the tray icon, and
// the hidden playlist, lyrics, station, update and options windows. The start shows the control
// window first and makes the rest once it has painted, before the stored windows open.
// Destroyed in the reverse order of making, before the main window that owns some of them.
class TStartupWindows {
public:
    TStartupWindows(TSRDM& dm, TSRMainForm& mainForm);
    ~TStartupWindows();

    // The mini window now, for a start in the mini mode; MakeRest makes it otherwise.
    void MakeMiniForm();
    // Everything else, once.
    void MakeRest();

private:
    TSRDM& m_dm;
    TSRMainForm& m_mainForm;
    bool m_made = false;
    std::unique_ptr<TSRMiniForm> m_miniForm;
    std::unique_ptr<TSREQForm> m_eqForm;
    std::unique_ptr<TMenuCommandRunner> m_commands;
    std::unique_ptr<TMainMenus> m_menus;
    std::unique_ptr<TLanguageSwitch> m_languageSwitch;
    std::unique_ptr<TTrayIcon> m_tray;
    std::unique_ptr<TfrmVersionCheck> m_versionCheck;
    std::unique_ptr<TSREnvForm> m_envForm;
};
