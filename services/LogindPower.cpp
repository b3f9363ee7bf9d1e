/*
 * Sends the sleep timer's power requests to systemd-logind as asynchronous method calls. Every
 * request goes through call(), which fails at once when the bus is down and otherwise reports the
 * reply or the error through one of two callbacks. simple() wraps call() for manager methods whose
 * reply carries nothing. PowerSave and LogOff make a second call from the first call's reply.
 */
#include "services/LogindPower.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// A power request may wait for logind's own checks; past this it counts as refused.
constexpr int kCallTimeoutMs = 25000;

} // namespace

TLogindPower::TLogindPower(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

void TLogindPower::call(const QString& path, const QString& interface, const QString& method,
                        const QVariantList& args, std::function<void(const QDBusMessage&)> onReply,
                        Done onError) {
    if (!m_bus.isConnected()) {
        // Here done runs synchronously, before the request returns.
        onError(false, m_bus.lastError().message());
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(args);
    // Not interactive: a sleeping user cannot answer an authentication prompt.
    message.setInteractiveAuthorizationAllowed(false);
    // The watcher is a child of this object, so destroying the object drops pending replies
    // without running their callbacks. The finished handler deletes the watcher afterwards.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply),
             onError = std::move(onError)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                // An error that has no message is reported by its error name.
                if (reply.type() == QDBusMessage::ErrorMessage)
                    onError(false, reply.errorMessage().isEmpty() ? reply.errorName()
                                                                  : reply.errorMessage());
                else
                    onReply(reply);
            });
}

void TLogindPower::simple(const QString& method, const QVariantList& args, Done done) {
    // Both outcomes end in done: success gets an empty reason, and errors are passed through
    // unchanged.
    call(
        kPath, kManager, method, args, [done](const QDBusMessage&) { done(true, {}); }, done);
}

void TLogindPower::PowerOff(Done done) {
    // The false argument is logind's interactive flag, off for the same reason as in call().
    simple(QStringLiteral("PowerOff"), {false}, std::move(done));
}

void TLogindPower::PowerSave(Done done) {
    call(
        kPath, kManager, QStringLiteral("CanHibernate"), {},
        [this, done](const QDBusMessage& reply) {
            // Only the answer "yes" leads to hibernation. Any other answer, or a missing argument,
            // leads to suspend.
            const bool canHibernate = reply.arguments().value(0).toString() == u"yes";
            simple(canHibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"), {false},
                   done);
        },
        done);
}

void TLogindPower::LogOff(Done done) {
    // The session the desktop started us in; without one, the session of this process.
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (!session.isEmpty()) {
        simple(QStringLiteral("TerminateSession"), {session}, std::move(done));
        return;
    }
    call(
        kPath, kManager, QStringLiteral("GetSessionByPID"), {quint32(::getpid())},
        [this, done](const QDBusMessage& reply) {
            // The reply's object path names this process's session, and that session's own
            // Terminate method ends it.
            const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
            call(
                path, kSession, QStringLiteral("Terminate"), {},
                [done](const QDBusMessage&) { done(true, {}); }, done);
        },
        done);
}
