/*
 * Keeps a tray icon whose tooltip and menu title follow the playback hint and the sleep countdown,
 * and moves the player's windows in and out of the tray. The constructor wires the playback,
 * status and sleep-timer signals to SetHint, Update and SetSleepText, and each of these ends in
 * Update. A watched window that gets minimised queues GoTray, which hides the visible layout
 * windows into m_hidden. Activation or the tray's restore item shows them again through
 * RestoreFromTray.
 */
#include "windows/TrayIcon.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "windows/AppIcon.h"
#include "windows/MainMenus.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace {

// Titles come from tags and streams: never let a tray that renders markup read them as such.
QString PlainToolTip(const QString& text) {
    // Only text that might be rich is escaped. For example, "a<b>" becomes "a&lt;b&gt;", and its
    // newlines become <br> so the sleep line stays on a line of its own.
    if (!Qt::mightBeRichText(text))
        return text;
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

TTrayIcon::TTrayIcon(TSRDM& dm, TMainMenus& menus, QObject* parent)
    : QObject(parent), m_dm(dm), m_menus(menus), m_hint(dm.Title()) {
    TrayIcon1.setIcon(SorabiIcon());
    QMenu* menu = m_menus.PopupMenu_Tray();
    // The title and its separator go before the menu's first action; with an empty menu, value(0)
    // gives null and insertAction appends them.
    QAction* first = menu->actions().value(0);
    m_titleItem = new QAction(menu);
    m_titleItem->setObjectName(QStringLiteral("TrayTitle"));
    m_titleItem->setEnabled(false);
    ComponentTranslator::MarkUntranslated(m_titleItem, "text");
    m_titleSeparator = new QAction(menu);
    m_titleSeparator->setSeparator(true);
    menu->insertAction(first, m_titleItem);
    menu->insertAction(first, m_titleSeparator);
    TrayIcon1.setContextMenu(menu);
    connect(&m_dm.Playback(), &TPlaybackController::trayHintChanged, this, &TTrayIcon::SetHint);
    connect(&m_dm.Commands(), &TPlayerCommands::statusChanged, this, &TTrayIcon::Update);
    connect(&m_dm.SleepTimer(), &TSleepTimer::countdownChanged, this, [this](int minutes) {
        // A positive count fills the tooltip's second line; zero or less clears it.
        SetSleepText(minutes > 0 ? m_dm._T(N_("%1분 후 꺼짐")).arg(minutes) : QString());
    });
    connect(&TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Status-notifier hosts only send a single activation.
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                    RestoreFromTray();
            });
    connect(m_menus.TrayItem(QStringLiteral("MenuItem57")), &QAction::triggered, this,
            &TTrayIcon::RestoreFromTray);
    Update();
    TrayIcon1.show();
}

TTrayIcon::~TTrayIcon() {
    // Both actions are children of the menu, so here they are only taken out of it and are not
    // deleted.
    if (QMenu* menu = m_menus.PopupMenu_Tray()) {
        menu->removeAction(m_titleItem);
        menu->removeAction(m_titleSeparator);
    }
}

void TTrayIcon::Watch(QWidget* window) {
    if (!window || m_watched.contains(window))
        return;
    m_watched << window;
    window->installEventFilter(this);
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        auto* window = static_cast<QWidget*>(watched);
        // Only a visible window being minimised with the tray option on counts. The move is queued
        // to run after this event has been handled, not inside the filter.
        if (window->isMinimized() && window->isVisible() && m_dm.Env().MinimizedGoTray())
            QTimer::singleShot(0, this, &TTrayIcon::GoTray);
    }
    return QObject::eventFilter(watched, event);
}

void TTrayIcon::GoTray() {
    // A non-empty m_hidden means the windows are already in the tray, so a second minimise adds
    // nothing.
    if (InTray() || !QSystemTrayIcon::isSystemTrayAvailable() || !TrayIcon1.isVisible())
        return;
    for (QWidget* window : m_dm.Layout().Windows())
        if (window->isVisible())
            m_hidden << window;
    for (const QPointer<QWidget>& window : std::as_const(m_hidden)) {
        window->hide();
        // Shown again later, it comes back as a normal window.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
}

void TTrayIcon::RestoreFromTray() {
    // m_hidden is emptied before anything is shown, so InTray is already false. Windows destroyed
    // in the meantime are skipped through their null QPointer.
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hidden, {});
    for (const QPointer<QWidget>& window : hidden)
        if (window)
            window->show();
    m_dm.RestoreMainForm();
}

void TTrayIcon::SetHint(const QString& hint) {
    m_hint = hint;
    Update();
}

void TTrayIcon::SetSleepText(const QString& text) {
    m_sleepText = text;
    Update();
}

QString TTrayIcon::ToolTipText() const {
    return m_sleepText.isEmpty() ? m_hint : m_hint + QLatin1Char('\n') + m_sleepText;
}

void TTrayIcon::Update() {
    TrayIcon1.setToolTip(PlainToolTip(ToolTipText()));
    // The playing title heads the menu; the text is shown as given, never as a mnemonic.
    const bool playing = m_dm.Commands().PlaybackStatus() != TPlayerCommands::Status::Stopped;
    QString title = m_hint;
    m_titleItem->setText(title.replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_titleItem->setVisible(playing);
    m_titleSeparator->setVisible(playing);
}
