#pragma once

#include "windows/MenuTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TSRDM;
class TMenuCommandRunner;

// The two context menus: PopupMenu_Main (the main and mini windows' right button, whose
// shortcuts act while one of them has the focus) and PopupMenu_Tray (the tray icon's). Both
// are built from the menu table; their check marks follow the player each time one opens.
class TMainMenus : public QObject {
    Q_OBJECT
public:
    TMainMenus(TSRDM& dm, TMenuCommandRunner& runner, QObject* parent = nullptr);
    ~TMainMenus() override;

    QMenu* PopupMenu_Main() const { return m_main.get(); }
    QMenu* PopupMenu_Tray() const { return m_tray.get(); }
    // An item by its object name (nullptr when there is none).
    QAction* MainItem(const QString& name) const { return m_mainItems.value(name); }
    QAction* TrayItem(const QString& name) const { return m_trayItems.value(name); }
    // The language items after "시스템의 기본 언어", in the order of the data module's list.
    QList<QAction*> LanguageItems(bool tray) const;

    // The window's right button opens PopupMenu_Main; its shortcuts act while it has focus.
    void AttachTo(QWidget* window);

    // The check marks before a menu opens.
    void PopupMenu_MainPopup();
    void PopupMenu_TrayPopup();

    // Called with a language code ("" for the system's) when the user chose one; the item is
    // checked in both menus before.
    void SetLanguageHandler(std::function<void(const QString&)> handler) {
        m_onLanguage = std::move(handler);
    }
    // The captions again in the language now in use.
    void Retranslate();

private:
    using Items = QHash<QString, QAction*>;
    std::unique_ptr<QMenu> build(bool tray, Items& items);
    void addLanguageMenu(QMenu* parent, const TMenuEntry& entry, bool tray, Items& items);
    void setChecks(const Items& items);
    void chooseLanguage(int index);

    TSRDM& m_dm;
    TMenuCommandRunner& m_runner;
    Items m_mainItems;
    Items m_trayItems;
    Items m_trayByMain;                  // the tray's items by their main menu twin's name
    QHash<QString, QString> m_trayNames; // main menu name -> tray menu name
    QList<QAction*> m_mainLanguages;
    QList<QAction*> m_trayLanguages;
    std::unique_ptr<QMenu> m_main;
    std::unique_ptr<QMenu> m_tray;
    QList<QPointer<QWidget>> m_attached;
    std::function<void(const QString&)> m_onLanguage;
};
