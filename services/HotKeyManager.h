#pragma once

#include <QList>
#include <QObject>
#include <future>
#include <memory>

class QDBusConnection;
class TPortalShortcuts;

enum class THotKeyMethod { None, X11, Portal };

// System-wide hot keys on X11: each value (HotKeyValue.h) is grabbed on the root window of
// the display through a connection of its own, with and without Caps Lock and Num Lock, so it
// works whatever program has the focus. A grab the server refuses (another client holds the
// combination) fails the registration; that is the conflict the options page reports.
// Without an X display (no DISPLAY) every registration fails.
// On a Wayland session whose desktop portal offers global shortcuts, the keys go to the portal
// instead: X grabs through XWayland would only see keys while our own window has the focus.
// The desktop then decides (and may ask the user), so a registration there cannot conflict.
class THotKeyManager : public QObject {
    Q_OBJECT
public:
    explicit THotKeyManager(QObject* parent = nullptr);
    ~THotKeyManager() override;

    // Registers a value. False when it is 0, has no key on this keyboard, is registered
    // already, another client holds it, or there is no display.
    bool AddHotKey(int value);
    // Releases every registration.
    void ClearHotKeys();
    QList<int> HotKeys() const;
    // Whether an X display could be reached (connects on first use).
    bool Available();
    // How the keys are registered; chosen on first use. On a Wayland session the portal is
    // asked from the start, off this thread; this waits for its answer (up to a second).
    THotKeyMethod Method();
    // The desktop portal on `bus` takes the keys from now on.
    void UsePortal(const QDBusConnection& bus);
    // A value as the portal writes a trigger ("CTRL+ALT+Right"); empty when it has no key.
    static QString PortalTrigger(int value);

Q_SIGNALS:
    // A registered combination was pressed; index is its place in HotKeys().
    void hotKeyPressed(int hotKey, int index);

private:
    struct Display;
    bool connectDisplay();
    void readEvents();
    void ungrab(int index);
    void queuePortalBind();
    void portalActivated(const QString& id);

    std::unique_ptr<Display> m_display;
    bool m_triedDisplay = false;
    struct Grab {
        int value = 0;
        QList<quint8> keyCodes;
        quint16 modifiers = 0;
        QList<quint16> lockMasks;
    };
    QList<Grab> m_grabs;
    bool m_methodChosen = false;
    std::future<bool> m_portalOffered; // asked on a Wayland session, until Method() takes it
    std::unique_ptr<TPortalShortcuts> m_portal;
    QList<int> m_portalValues;
    bool m_portalBindQueued = false;
};
