#pragma once

#include <QList>
#include <QObject>
#include <memory>

// System-wide hot keys on X11: each value (HotKeyValue.h) is grabbed on the root window of
// the display through a connection of its own, with and without Caps Lock and Num Lock, so it
// works whatever program has the focus. A grab the server refuses (another client holds the
// combination) fails the registration; that is the conflict the options page reports.
// Without an X display (no DISPLAY) every registration fails.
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

Q_SIGNALS:
    // A registered combination was pressed; index is its place in HotKeys().
    void hotKeyPressed(int hotKey, int index);

private:
    struct Display;
    bool connectDisplay();
    void readEvents();
    void ungrab(int index);

    std::unique_ptr<Display> m_display;
    bool m_triedDisplay = false;
    struct Grab {
        int value = 0;
        QList<quint8> keyCodes;
        quint16 modifiers = 0;
        QList<quint16> lockMasks;
    };
    QList<Grab> m_grabs;
};
