#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

// The power requests of the sleep timer through systemd-logind on the system bus. Every call
// is asynchronous and answers once: done(true, {}) when logind took the request, done(false,
// reason) when logind is absent or refused.
class TLogindPower : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool ok, const QString& reason)>;

    explicit TLogindPower(QDBusConnection bus = QDBusConnection::systemBus(),
                          QObject* parent = nullptr);

    void PowerOff(Done done);
    // Hibernates where logind says it can, else suspends.
    void PowerSave(Done done);
    // Ends the login session this program runs in.
    void LogOff(Done done);

private:
    void call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& args, std::function<void(const QDBusMessage&)> onReply,
              Done onError);
    void simple(const QString& method, const QVariantList& args, Done done);

    QDBusConnection m_bus;
};
