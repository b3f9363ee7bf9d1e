#include "windows/LanguageSwitch.h"

#include "app/SRDM.h"
#include "windows/MainMenus.h"

#include <QApplication>
#include <QWidget>

TLanguageSwitch::TLanguageSwitch(TSRDM& dm, TMainMenus& menus) : m_dm(dm), m_menus(menus) {
    m_menus.SetLanguageHandler([this](const QString& code) { SwitchTo(code); });
}

void TLanguageSwitch::SwitchTo(const QString& code) {
    m_dm.SwitchLanguage(code);
    m_menus.Retranslate();
    // Only trees that were translated carry the marker; the others are left alone.
    for (QWidget* window : QApplication::topLevelWidgets())
        m_dm.RetranslateComponent(window);
}
