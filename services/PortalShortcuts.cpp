/*
 * Drives the portal's GlobalShortcuts interface asynchronously. Bind stores the wanted set, closes
 * any session and, unless a creation is already under way, calls CreateSession. The Response
 * signal on that request path hands over a session handle, and bindWanted then sends the whole set
 * with BindShortcuts and waits for its own Response on a second request path. Activated signals
 * are subscribed once in the constructor and passed on only when they name the current session.
 * Any call error or nonzero response ends in failed().
 */
#include "services/PortalShortcuts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kDesktop = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// One entry of the portal's shortcut list: the id and its properties, marshalled as a (string,
// map) structure by the operators below.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The static's initializer runs only on the first call, so each constructor may call this and the
// types are registered once per process.
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// A session handle comes as a string in the answer; some portals send an object path.
QString handleOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

TPortalShortcuts::TPortalShortcuts(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    registerTypes();
    m_bus.connect(kPortal, kDesktop, kShortcuts, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusMessage)));
}

TPortalShortcuts::~TPortalShortcuts() {
    closeSession();
}

// Reading the interface's version property either answers or errors; any result other than a plain
// reply, a timeout after one second included, counts as not offered.
bool TPortalShortcuts::Offered(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortal, kDesktop, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kShortcuts << QStringLiteral("version");
    return bus.call(get, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
}

void TPortalShortcuts::Bind(const QList<QPair<QString, QString>>& shortcuts) {
    m_wanted = shortcuts;
    // Closing first drops the old session and any unanswered bind, so no shortcut of the previous
    // set stays bound.
    closeSession();
    // While a creation is in flight, the new set just waits in m_wanted: sessionCreated binds
    // whatever it holds then, or closes the session if the set became empty.
    if (!m_wanted.isEmpty() && !m_creating)
        createSession();
}

QString TPortalShortcuts::requestPath(const QString& token) const {
    // The portal names the request after our unique bus name and the token we chose.
    QString sender = m_bus.baseService().mid(1);
    // A unique name such as ":1.42" loses its colon and becomes "1_42", so the path ends in
    // /request/1_42/sorabi3.
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kDesktop + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// Tokens count up from sorabi1 over this object's life, so no two requests or session handles
// share one.
QString TPortalShortcuts::nextToken() {
    return QStringLiteral("sorabi%1").arg(++m_tokens);
}

// An unanswered bind is dropped by unsubscribing from its request path, then the session, if any,
// is closed without waiting for the reply; with neither, nothing happens.
void TPortalShortcuts::closeSession() {
    if (!m_pendingRequest.isEmpty()) {
        m_bus.disconnect(kPortal, m_pendingRequest, kRequest, QStringLiteral("Response"), this,
                         SLOT(shortcutsBound(uint, QVariantMap)));
        m_pendingRequest.clear();
    }
    if (m_session.isEmpty())
        return;
    m_bus.asyncCall(QDBusMessage::createMethodCall(kPortal, m_session,
                                                   QStringLiteral("org.freedesktop.portal.Session"),
                                                   QStringLiteral("Close")));
    m_session.clear();
}

void TPortalShortcuts::createSession() {
    m_creating = true;
    // Two tokens are used per creation: this one names the request, the next one the session
    // handle.
    const QString token = nextToken();
    const QString path = requestPath(token);
    // Kept so sessionCreated can unsubscribe from the same path it listened on.
    m_createRequest = path;
    // Listening before asking: the answer may come before the call returns.
    m_bus.connect(kPortal, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage create = QDBusMessage::createMethodCall(kPortal, kDesktop, kShortcuts,
                                                         QStringLiteral("CreateSession"));
    create << QVariantMap{{QStringLiteral("handle_token"), token},
                          {QStringLiteral("session_handle_token"), nextToken()}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(create), this);
    // Only a failing call is handled here; a successful one is answered later through the Response
    // signal that sessionCreated receives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        if (!watcher->isError())
            return;
        m_bus.disconnect(kPortal, path, kRequest, QStringLiteral("Response"), this,
                         SLOT(sessionCreated(uint, QVariantMap)));
        m_creating = false;
        Q_EMIT failed();
    });
}

void TPortalShortcuts::sessionCreated(uint response, const QVariantMap& results) {
    m_bus.disconnect(kPortal, m_createRequest, kRequest, QStringLiteral("Response"), this,
                     SLOT(sessionCreated(uint, QVariantMap)));
    m_creating = false;
    // Response 0 means success; any other code, or a reply without a session handle, leaves
    // m_session empty and reports failure.
    m_session =
        response == 0 ? handleOf(results.value(QStringLiteral("session_handle"))) : QString();
    if (m_session.isEmpty()) {
        Q_EMIT failed();
        return;
    }
    bindWanted();
}

void TPortalShortcuts::bindWanted() {
    // Bind may have emptied the set while the session was being created; the fresh session is then
    // closed at once.
    if (m_wanted.isEmpty()) {
        closeSession();
        return;
    }
    QList<PortalShortcut> shortcuts;
    // Each shortcut gets a description built from its trigger, such as "Sorabi: CTRL+ALT+Right",
    // and the same trigger as its preferred one.
    for (const auto& [id, trigger] : std::as_const(m_wanted)) {
        QVariantMap properties;
        properties.insert(QStringLiteral("description"),
                          QVariant(QStringLiteral("Sorabi: ") + trigger));
        properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts << PortalShortcut{id, properties};
    }
    const QString token = nextToken();
    m_pendingRequest = requestPath(token);
    m_bus.connect(kPortal, m_pendingRequest, kRequest, QStringLiteral("Response"), this,
                  SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage bind = QDBusMessage::createMethodCall(kPortal, kDesktop, kShortcuts,
                                                       QStringLiteral("BindShortcuts"));
    // The session as an object path, the shortcut list, an empty parent window and the options
    // carrying this request's token.
    bind << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(bind), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->isError())
            Q_EMIT failed();
    });
}

void TPortalShortcuts::shortcutsBound(uint response, const QVariantMap&) {
    m_bus.disconnect(kPortal, m_pendingRequest, kRequest, QStringLiteral("Response"), this,
                     SLOT(shortcutsBound(uint, QVariantMap)));
    // Clearing the path marks the bind as answered, so a later closeSession has no request left to
    // unsubscribe from.
    m_pendingRequest.clear();
    if (response != 0)
        Q_EMIT failed();
}

void TPortalShortcuts::shortcutActivated(const QDBusMessage& signal) {
    // (session handle, shortcut id, timestamp, options)
    const QVariantList arguments = signal.arguments();
    // Signals that come before a session exists, or with too few arguments, are dropped; a handle
    // of another session fails the comparison below.
    if (arguments.size() < 2 || m_session.isEmpty())
        return;
    if (handleOf(arguments.at(0)) == m_session)
        Q_EMIT activated(arguments.at(1).toString());
}
