#include "services/LauncherEntry.h"

#include "services/PlayerCommands.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <algorithm>

QDBusConnection DesktopSessionBus() {
    // Without an address the bus library would try to launch a bus of its own.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (runtime.isEmpty() || !QFileInfo(runtime + QStringLiteral("/bus")).exists()))
        return QDBusConnection(QString());
    return QDBusConnection::sessionBus();
}

std::unique_ptr<TLauncherEntry>
TLauncherEntry::Create(const QString& appUri, const QDBusConnection& bus, TPlayerCommands& player) {
    if (!bus.isConnected())
        return nullptr;
    std::unique_ptr<TLauncherEntry> entry(new TLauncherEntry(appUri, bus));
    TLauncherEntry* e = entry.get();
    // Seconds are whole: the bus hears a change about once a second.
    connect(&player, &TPlayerCommands::progressChanged, e, [e](double position, double length) {
        e->SetProgressValue(qint64(position), qint64(length));
    });
    connect(&player, &TPlayerCommands::progressVisibleChanged, e,
            &TLauncherEntry::SetProgressVisible);
    // Without the object docks still get the signals; they only cannot ask.
    entry->m_bus.registerObject(QString::fromLatin1(kObjectPath), entry.get(),
                                QDBusConnection::ExportScriptableSlots);
    return entry;
}

TLauncherEntry::TLauncherEntry(const QString& appUri, const QDBusConnection& bus)
    : m_appUri(appUri), m_bus(bus) {}

TLauncherEntry::~TLauncherEntry() {
    // A dock that keeps entries of ended programs must not keep our progress.
    if (m_visible)
        Send({{QStringLiteral("progress-visible"), false}});
    m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

void TLauncherEntry::SetProgressValue(qint64 completed, qint64 total) {
    const double progress =
        total > 0 ? std::clamp(double(completed) / double(total), 0.0, 1.0) : 0.0;
    // The display asks every 40 ms; the bus hears only changes.
    if (progress == m_progress && m_visible)
        return;
    m_progress = progress;
    m_visible = true;
    Send(Properties());
}

void TLauncherEntry::SetProgressVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    Send(Properties());
}

QVariantMap TLauncherEntry::Properties() const {
    return {{QStringLiteral("progress"), m_progress},
            {QStringLiteral("progress-visible"), m_visible}};
}

void TLauncherEntry::Send(const QVariantMap& properties) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                   QString::fromLatin1(kInterface), QStringLiteral("Update"));
    signal << m_appUri << properties;
    m_bus.send(signal);
}

QString TLauncherEntry::Query(QVariantMap& properties) {
    properties = Properties();
    return m_appUri;
}
