#include "app/StartupWindows.h"

#include "app/SRDM.h"
#include "options/SREnvForm.h"
#include "services/HotKeyManager.h"
#include "windows/LanguageSwitch.h"
#include "windows/MainMenus.h"
#include "windows/MenuCommandRunner.h"
#include "windows/SREQForm.h"
#include "windows/SRLyRicsForm.h"
#include "windows/SRMainForm.h"
#include "windows/SRMiniForm.h"
#include "windows/SROpenURLForm.h"
#include "windows/SRPlayListForm.h"
#include "windows/TrayIcon.h"
#include "windows/VersionCheckForm.h"

TStartupWindows::TStartupWindows(TSRDM& dm, TSRMainForm& mainForm)
    : m_dm(dm), m_mainForm(mainForm) {}

TStartupWindows::~TStartupWindows() = default;

void TStartupWindows::MakeMiniForm() {
    // A window of its own (its own taskbar entry): the main window hides in the mini mode.
    if (!m_miniForm)
        m_miniForm = std::make_unique<TSRMiniForm>(m_dm);
}

void TStartupWindows::MakeRest() {
    if (m_made)
        return;
    m_made = true;
    TSRDM& dm = m_dm;
    MakeMiniForm();
    // Owned by the main window, so it stays above it; it puts the stored equalizer state into
    // its sliders and the player now, shown or not.
    m_eqForm = std::make_unique<TSREQForm>(dm, &m_mainForm);
    // The context menus and their shortcuts on both control windows.
    m_commands = std::make_unique<TMenuCommandRunner>(dm, m_mainForm);
    m_menus = std::make_unique<TMainMenus>(dm, *m_commands);
    m_languageSwitch = std::make_unique<TLanguageSwitch>(dm, *m_menus);
    m_menus->AttachTo(&m_mainForm);
    m_menus->AttachTo(m_miniForm.get());
    QObject::connect(
        &dm.HotKeyManager1(), &THotKeyManager::hotKeyPressed, &m_mainForm,
        [commands = m_commands.get()](int hotKey, int) { commands->HotKeyPressed(hotKey); });
    // The tray icon stays until the end; minimising may take the windows into it.
    m_tray = std::make_unique<TTrayIcon>(dm, *m_menus);
    m_tray->Watch(&m_mainForm);
    m_tray->Watch(m_miniForm.get());
    // The playlist and lyrics windows, hidden, owned by the main window; the start shows them
    // as they were left.
    new TSRPlayListForm(dm, &m_mainForm);
    new TSRLyRicsForm(dm, &m_mainForm);
    // The station dialog, hidden until the radio key or a menu asks for it.
    auto* urlForm = new TSROpenURLForm(dm, &m_mainForm);
    dm.SetURLFormHandler([urlForm](TURLOpenMode mode) { urlForm->ShowForm(mode); });
    QObject::connect(urlForm, &QObject::destroyed, &dm, [&dm] { dm.SetURLFormHandler({}); });
    // The update window, hidden; it starts the check when the notice is on and a server is set.
    m_versionCheck = std::make_unique<TfrmVersionCheck>(
        dm, TfrmVersionCheck::TOptions{[&dm] { dm.Commands().Quit(); }, {}, {}, {}}, &m_mainForm);
    // The options dialog, hidden until asked for (the options key, the menu's F4).
    m_envForm = std::make_unique<TSREnvForm>(dm, &m_mainForm);
    dm.Layout().Register(frEnv, m_envForm.get());
}
