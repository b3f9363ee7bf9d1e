// Both context menus come from one table. The main menu's actions are also added to the
// windows it serves, so their shortcut keys act while those windows are active; the tray's
// items show the same keys but act only through the menu.
#include "windows/MainMenus.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "windows/MenuCommandRunner.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QLocale>
#include <QMenu>
#include <QWidget>

namespace {

// The English name of a language code as the locale tables give it; the code itself when
// they know none.
QString languageName(const QString& code) {
    // Example: "de" gives "German"; a code the tables cannot map is shown exactly as given.
    const QLocale locale(code);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return code;
    return QLocale::languageToString(locale.language());
}

// Check marks are given to play order, repeat modes, mute, the two display modes and staying on
// top; they are refreshed from the player each time a menu opens.
bool isCheckMarked(TMenuCommand command) {
    using C = TMenuCommand;
    switch (command) {
    case C::PlayOrder:
    case C::PlayBackOrder:
    case C::PlayRandom:
    case C::RepeatAll:
    case C::RepeatOne:
    case C::RepeatOff:
    case C::Mute:
    case C::BasicMode:
    case C::MiniMode:
    case C::AlwaysOnTop:
        return true;
    default:
        return false;
    }
}

} // namespace

TMainMenus::TMainMenus(TSRDM& dm, TMenuCommandRunner& runner, QObject* parent)
    : QObject(parent), m_dm(dm), m_runner(runner) {
    m_main = build(false, m_mainItems);
    m_main->setObjectName(QStringLiteral("PopupMenu_Main"));
    // The tray is built second; building it fills m_trayNames, which the mapping below needs.
    m_tray = build(true, m_trayItems);
    // The tray's items by the names of their twins in the main menu.
    for (const TMenuEntry& entry : MenuTable())
        if (!entry.trayOnly && entry.kind != TMenuEntry::EndSubMenu)
            m_trayByMain.insert(entry.name, m_trayItems.value(m_trayNames.value(entry.name)));
    m_tray->setObjectName(QStringLiteral("PopupMenu_Tray"));
    connect(m_main.get(), &QMenu::aboutToShow, this, &TMainMenus::PopupMenu_MainPopup);
    connect(m_tray.get(), &QMenu::aboutToShow, this, &TMainMenus::PopupMenu_TrayPopup);
    // Both trees are translated once here, so later language switches can translate them again.
    m_dm.TranslateComponent(m_main.get());
    m_dm.TranslateComponent(m_tray.get());
}

TMainMenus::~TMainMenus() {
    // Takes back the shortcut actions given to attached windows, skipping windows already
    // destroyed. The menus, held by unique_ptr, are destroyed only after this body.
    for (const QPointer<QWidget>& window : std::as_const(m_attached))
        if (window)
            for (QAction* action : m_main->findChildren<QAction*>())
                window->removeAction(action);
}

std::unique_ptr<QMenu> TMainMenus::build(bool tray, Items& items) {
    auto root = std::make_unique<QMenu>();
    // stack holds the open submenus. SubMenu pushes and EndSubMenu pops, but never the root, so an
    // unbalanced table cannot empty it.
    QList<QMenu*> stack{root.get()};
    int trayNumber = 0;
    QStringList fixedNames; // the tray items named in the table keep their numbers
    for (const TMenuEntry& entry : MenuTable())
        fixedNames << entry.trayName;
    // Example: with MenuItem2 named in the table, unnamed tray entries get MenuItem1, MenuItem3
    // and so on.
    auto nextTrayName = [&] {
        QString name;
        do
            name = QStringLiteral("MenuItem%1").arg(++trayNumber);
        while (fixedNames.contains(name));
        return name;
    };
    auto nameOf = [&](const TMenuEntry& entry) {
        if (!tray)
            return entry.name;
        // Only the tray build records names from main to tray; the main menu uses the table's
        // names unchanged.
        const QString name = entry.trayName.isEmpty() ? nextTrayName() : entry.trayName;
        m_trayNames.insert(entry.name, name);
        return name;
    };
    for (const TMenuEntry& entry : MenuTable()) {
        if (entry.trayOnly && !tray)
            continue;
        QMenu* parent = stack.constLast();
        switch (entry.kind) {
        case TMenuEntry::SubMenu: {
            QMenu* sub = parent->addMenu(entry.caption);
            sub->setObjectName(nameOf(entry));
            // The submenu's action shares the menu's name, so a lookup by name finds the item that
            // opens the submenu.
            sub->menuAction()->setObjectName(sub->objectName());
            sub->menuAction()->setVisible(!entry.hidden);
            items.insert(sub->objectName(), sub->menuAction());
            stack << sub;
            break;
        }
        case TMenuEntry::EndSubMenu:
            if (stack.size() > 1)
                stack.removeLast();
            break;
        case TMenuEntry::LanguageMenu:
            addLanguageMenu(parent, entry, tray, items);
            break;
        case TMenuEntry::Separator: {
            QAction* action = parent->addSeparator();
            action->setObjectName(nameOf(entry));
            action->setVisible(!entry.hidden);
            items.insert(action->objectName(), action);
            break;
        }
        case TMenuEntry::Item: {
            QAction* action = parent->addAction(entry.caption);
            action->setObjectName(nameOf(entry));
            action->setVisible(!entry.hidden);
            action->setShortcut(entry.key);
            // The key acts only while a window holding the action is active, which AttachTo
            // arranges for the main menu.
            action->setShortcutContext(Qt::WindowShortcut);
            action->setCheckable(isCheckMarked(entry.command));
            // In the tray, entries flagged noTrayCommand are still built but run
            // TMenuCommand::None.
            const TMenuCommand command =
                tray && entry.noTrayCommand ? TMenuCommand::None : entry.command;
            connect(action, &QAction::triggered, this, [this, command] { m_runner.Run(command); });
            items.insert(action->objectName(), action);
            break;
        }
        }
    }
    return root;
}

void TMainMenus::addLanguageMenu(QMenu* parent, const TMenuEntry& entry, bool tray, Items& items) {
    QMenu* menu = parent->addMenu(entry.caption);
    // A language menu takes the table's tray name directly, outside nextTrayName's numbering, and
    // is not entered in m_trayNames.
    menu->setObjectName(tray ? entry.trayName : entry.name);
    menu->menuAction()->setObjectName(menu->objectName());
    items.insert(menu->objectName(), menu->menuAction());
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    QAction* automatic = menu->addAction(N_("시스템의 기본 언어"));
    automatic->setObjectName(tray ? QStringLiteral("mnuLangAuto2")
                                  : QStringLiteral("mnuLangAuto1"));
    // Only the main menu's item is a radio item.
    automatic->setCheckable(!tray);
    if (!tray)
        group->addAction(automatic);
    connect(automatic, &QAction::triggered, this, [this] { chooseLanguage(-1); });
    items.insert(automatic->objectName(), automatic);
    QList<QAction*>& languages = tray ? m_trayLanguages : m_mainLanguages;
    const QStringList& codes = m_dm.LangList();
    for (int index = 0; index < codes.size(); ++index) {
        QAction* action = menu->addAction(languageName(codes.at(index)));
        ComponentTranslator::MarkUntranslated(action, "text");
        action->setObjectName(menu->objectName() + QStringLiteral("_") + codes.at(index));
        action->setCheckable(true);
        // The comparison ignores case, so "KO" checks the item for "ko".
        action->setChecked(codes.at(index).compare(m_dm.Language(), Qt::CaseInsensitive) == 0);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, index] { chooseLanguage(index); });
        // Both lists follow LangList order, so one index selects the same language in either menu.
        languages << action;
    }
}

QList<QAction*> TMainMenus::LanguageItems(bool tray) const {
    return tray ? m_trayLanguages : m_mainLanguages;
}

void TMainMenus::chooseLanguage(int index) {
    const QStringList& codes = m_dm.LangList();
    if (index >= 0 && index < codes.size()) {
        // Relies on both lists holding one item per code, as built from the same LangList.
        m_mainLanguages.at(index)->setChecked(true);
        m_trayLanguages.at(index)->setChecked(true);
    } else {
        // The system's language checks its own item only.
        m_mainItems.value(QStringLiteral("mnuLangAuto1"))->setChecked(true);
    }
    if (m_onLanguage)
        m_onLanguage(index >= 0 ? codes.value(index) : QString());
}

void TMainMenus::AttachTo(QWidget* window) {
    // Each window is attached at most once, and null is ignored.
    if (!window || m_attached.contains(window))
        return;
    m_attached << window;
    // Only actions with a key are given to the window; one without a key would do nothing there.
    for (QAction* action : m_mainItems)
        if (!action->shortcut().isEmpty())
            window->addAction(action);
    // The right button then emits customContextMenuRequested, and the menu opens at the cursor's
    // global position.
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window, &QWidget::customContextMenuRequested, this,
            [this] { m_main->popup(QCursor::pos()); });
}

void TMainMenus::setChecks(const Items& byMainName) {
    auto item = [&](const char* name) { return byMainName.value(QLatin1String(name)); };
    // playType and repeatType each pick one of three items; a value outside 0 to 2 leaves all
    // three unchecked.
    const int playType = m_dm.Env().MusicPlayType();
    const int repeatType = m_dm.Env().MusicRepeatType();
    const char* playItems[] = {"N45", "N46", "N47"};
    const char* repeatItems[] = {"N48", "N49", "N50"};
    for (int i = 0; i < 3; ++i) {
        // For the tray, item() looks up m_trayByMain, so the same main-menu names reach the tray's
        // twins.
        item(playItems[i])->setChecked(i == playType);
        item(repeatItems[i])->setChecked(i == repeatType);
    }
    // The two display marks are opposite: any mode other than cmMini checks N6.
    const bool mini = m_dm.Env().ControlShowMode() == cmMini;
    item("N6")->setChecked(!mini);
    item("N7")->setChecked(mini);
    item("N39")->setChecked(m_dm.SoundOff());
    item("N15")->setChecked(m_dm.Env().AlwaysOnTop());
}

void TMainMenus::PopupMenu_MainPopup() {
    setChecks(m_mainItems);
}

void TMainMenus::PopupMenu_TrayPopup() {
    setChecks(m_trayByMain);
}

void TMainMenus::Retranslate() {
    m_dm.RetranslateComponent(m_main.get());
    m_dm.RetranslateComponent(m_tray.get());
}
