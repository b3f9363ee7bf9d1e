#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QVariantMap>

// System-wide shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts),
// the way a Wayland session offers them: X key grabs there only see keys while one of our
// windows has the focus. Every change of the set opens a fresh session and binds the whole
// set in it, so no shortcut of an earlier set stays behind. The desktop may ask the user to
// confirm or change the keys; which key ends up bound is its choice.
class TPortalShortcuts : public QObject {
    Q_OBJECT
public:
    explicit TPortalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);
    ~TPortalShortcuts() override;

    // Whether the portal on `bus` has the shortcuts interface (asks it, up to a second).
    static bool Offered(const QDBusConnection& bus);

    // The shortcut ids and their preferred triggers in the portal's form ("CTRL+ALT+Right");
    // an empty list releases every shortcut.
    void Bind(const QList<QPair<QString, QString>>& shortcuts);

Q_SIGNALS:
    void activated(const QString& id);
    // The portal refused or could not bind the set (the user said no, or no session).
    void failed();

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void shortcutActivated(const QDBusMessage& signal);

private:
    QString requestPath(const QString& token) const;
    QString nextToken();
    void closeSession();
    void createSession();
    void bindWanted();

    QDBusConnection m_bus;
    QList<QPair<QString, QString>> m_wanted;
    QString m_session;
    QString m_createRequest;
    QString m_pendingRequest;
    bool m_creating = false;
    int m_tokens = 0;
};
