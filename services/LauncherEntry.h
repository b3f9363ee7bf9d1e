#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <memory>

class TPlayerCommands;

// The user's session bus when the session has one; otherwise a connection that is not
// connected (nothing is started to make a bus).
QDBusConnection DesktopSessionBus();

// Progress on the program's taskbar button. Docks and task managers (Dash to Dock, Plank,
// KDE's task manager, Latte) listen on the session bus for the launcher-entry "Update" signal
// naming a desktop entry, and ask "Query" when they start after the program. Only a progress
// value and its visibility are carried; a paused or busy look has no counterpart there. The
// player's commands report the progress.
class TLauncherEntry : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.Unity.LauncherEntry")
public:
    static constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* kObjectPath = "/com/canonical/unity/launcherentry/sorabi";

    // Null when the bus is not connected: then there is simply no progress to show.
    static std::unique_ptr<TLauncherEntry> Create(const QString& appUri, const QDBusConnection& bus,
                                                  TPlayerCommands& player);
    ~TLauncherEntry() override;

    // As a taskbar takes it: `completed` of `total`; shows the progress.
    void SetProgressValue(qint64 completed, qint64 total);
    // Hides or shows the progress; the value stays.
    void SetProgressVisible(bool visible);

    QString AppUri() const { return m_appUri; }
    double Progress() const { return m_progress; }
    bool ProgressVisible() const { return m_visible; }

public Q_SLOTS:
    // What a dock that starts later asks: the entry and its current properties.
    Q_SCRIPTABLE QString Query(QVariantMap& properties);

private:
    TLauncherEntry(const QString& appUri, const QDBusConnection& bus);
    QVariantMap Properties() const;
    void Send(const QVariantMap& properties);

    QString m_appUri;
    QDBusConnection m_bus;
    double m_progress = 0;
    bool m_visible = false;
};
