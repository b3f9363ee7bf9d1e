#pragma once

#include <QString>

class TSRDM;
class TMainMenus;

// What choosing a language in either menu does: the data module switches, then every open
// window that was translated, and both menus, are translated again at once.
class TLanguageSwitch {
public:
    TLanguageSwitch(TSRDM& dm, TMainMenus& menus);

    // "" is the system's language.
    void SwitchTo(const QString& code);

private:
    TSRDM& m_dm;
    TMainMenus& m_menus;
};
