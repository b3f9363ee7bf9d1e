#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QAction;
class QWidget;
class TSRDM;
class TMainMenus;

// The tray icon: PopupMenu_Tray as its menu with the playing title on top, the tray hint as
// its tooltip (with the sleep countdown on a second line while armed), restore on activation,
// and "GoTray": a control window minimised takes the player's open windows into the tray.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    TTrayIcon(TSRDM& dm, TMainMenus& menus, QObject* parent = nullptr);
    ~TTrayIcon() override;

    QSystemTrayIcon& Icon() { return TrayIcon1; }
    // A control window whose minimising goes to the tray while "GoTray" is on.
    void Watch(QWidget* window);
    // The open windows hidden into the tray; nothing when no tray shows the icon, since the
    // player could not be brought back.
    void GoTray();
    bool InTray() const { return !m_hidden.isEmpty(); }
    // The windows as they were before going to the tray, the control window in front.
    void RestoreFromTray();
    // The tooltip's second line; empty for none.
    void SetSleepText(const QString& text);
    QString ToolTipText() const;
    QAction* TitleItem() const { return m_titleItem; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetHint(const QString& hint);
    void Update();

    TSRDM& m_dm;
    TMainMenus& m_menus;
    QSystemTrayIcon TrayIcon1;
    QAction* m_titleItem = nullptr;
    QAction* m_titleSeparator = nullptr;
    QString m_hint;
    QString m_sleepText;
    QList<QPointer<QWidget>> m_watched;
    QList<QPointer<QWidget>> m_hidden;
};
