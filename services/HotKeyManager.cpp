// One X connection of our own carries the grabs: a passive key grab on the root window sends
// the key's press to the grabbing connection whichever window has the focus. The server
// refuses a combination another client grabbed with BadAccess; a refused grab of any of the
// lock variants undoes the others, so a registration is all or nothing.
#include "services/HotKeyManager.h"

#include "services/HotKeyValue.h"
#include "services/PortalShortcuts.h"

#include <QDBusConnection>
#include <QSocketNotifier>
#include <X11/keysym.h>
#include <cstdlib>
#include <system_error>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

// Holds the X connection, the key-symbol table and the notifier on the connection's socket. The
// destructor drops the notifier before disconnecting.
struct THotKeyManager::Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t* symbols = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Display() {
        notifier.reset();
        if (symbols)
            xcb_key_symbols_free(symbols);
        if (connection)
            xcb_disconnect(connection);
    }
};

namespace {

// Only these four modifier bits are compared on a key press; lock bits and any other bits in the
// event state are ignored.
constexpr quint16 kUsedModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Maps the program's hot-key modifier flags to X modifier bits, taking Alt as Mod1 and Win as
// Mod4.
quint16 ModifierMask(int value) {
    quint16 mask = 0;
    if (value & HotKeyValue::kShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (value & HotKeyValue::kCtrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (value & HotKeyValue::kAlt)
        mask |= XCB_MOD_MASK_1;
    if (value & HotKeyValue::kWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The modifier bit Num Lock sets on this server (0 when none is mapped).
quint16 NumLockMask(xcb_connection_t* c, xcb_key_symbols_t* symbols) {
    // Num Lock may be bound to several keycodes; the returned list ends at XCB_NO_SYMBOL and is
    // freed below.
    xcb_keycode_t* numLock = xcb_key_symbols_get_keycode(symbols, XK_Num_Lock);
    if (!numLock)
        return 0;
    quint16 mask = 0;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (reply) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        // The modifier map has eight rows of keycodes_per_modifier entries each. The first row
        // that holds a Num Lock keycode gives the bit, e.g. row 4 gives 1 << 4, which is Mod2.
        for (int modifier = 0; modifier < 8 && !mask; ++modifier)
            for (int i = 0; i < perModifier && !mask; ++i)
                for (const xcb_keycode_t* n = numLock; *n != XCB_NO_SYMBOL; ++n)
                    if (codes[modifier * perModifier + i] == *n)
                        mask = quint16(1u << modifier);
        std::free(reply);
    }
    std::free(numLock);
    return mask;
}

// Either the session type or a set Wayland display variable marks a Wayland session.
bool WaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

THotKeyManager::THotKeyManager(QObject* parent) : QObject(parent) {
    // The portal may have to be started before it answers; the start goes on meanwhile, and
    // the answer is wanted with the first registration or the options' hot key page.
    if (WaylandSession()) {
        try {
            // std::async throws std::system_error when no thread can be started; m_portalOffered
            // then stays invalid.
            m_portalOffered = std::async(std::launch::async, [] {
                return TPortalShortcuts::Offered(QDBusConnection::sessionBus());
            });
        } catch (const std::system_error&) {
            // No thread to spare: Method() asks itself.
        }
    }
}

THotKeyManager::~THotKeyManager() {
    ClearHotKeys();
}

bool THotKeyManager::Available() {
    return connectDisplay();
}

THotKeyMethod THotKeyManager::Method() {
    // The method is chosen once. get() waits for the background query if it is still running, and
    // without that query the portal is asked synchronously, but only in a Wayland session.
    if (!m_methodChosen) {
        m_methodChosen = true;
        const bool offered =
            m_portalOffered.valid()
                ? m_portalOffered.get()
                : WaylandSession() && TPortalShortcuts::Offered(QDBusConnection::sessionBus());
        if (offered)
            UsePortal(QDBusConnection::sessionBus());
    }
    if (m_portal)
        return THotKeyMethod::Portal;
    // Without a portal, X11 is used when a display connection can be made; otherwise there is no
    // method.
    return connectDisplay() ? THotKeyMethod::X11 : THotKeyMethod::None;
}

// Existing registrations are cleared first, so X grabs are not kept alongside the portal.
void THotKeyManager::UsePortal(const QDBusConnection& bus) {
    ClearHotKeys();
    m_methodChosen = true;
    m_portal = std::make_unique<TPortalShortcuts>(bus);
    connect(m_portal.get(), &TPortalShortcuts::activated, this, &THotKeyManager::portalActivated);
}

// Builds the trigger string the portal takes. For example, Ctrl+Shift with a key named "F5" gives
// "CTRL+SHIFT+F5". A zero value or a key without a name gives an empty string.
QString THotKeyManager::PortalTrigger(int value) {
    const std::string key = HotKeyValue::KeySymName(HotKeyValue::KeyCode(value));
    if (value == 0 || key.empty())
        return {};
    QStringList parts;
    if (value & HotKeyValue::kCtrl)
        parts << QStringLiteral("CTRL");
    if (value & HotKeyValue::kAlt)
        parts << QStringLiteral("ALT");
    if (value & HotKeyValue::kShift)
        parts << QStringLiteral("SHIFT");
    if (value & HotKeyValue::kWin)
        parts << QStringLiteral("LOGO");
    parts << QString::fromStdString(key);
    return parts.join(QLatin1Char('+'));
}

// The bind runs later from the event loop and sends the full current list; each shortcut's id is
// its value in decimal.
void THotKeyManager::queuePortalBind() {
    if (m_portalBindQueued)
        return;
    // A whole page of registrations becomes one request, so the desktop asks once.
    m_portalBindQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_portalBindQueued = false;
            QList<QPair<QString, QString>> shortcuts;
            for (int value : std::as_const(m_portalValues))
                shortcuts << qMakePair(QString::number(value), PortalTrigger(value));
            if (m_portal)
                m_portal->Bind(shortcuts);
        },
        Qt::QueuedConnection);
}

// The id is the decimal value set by queuePortalBind; the emitted index is that value's position
// in m_portalValues.
void THotKeyManager::portalActivated(const QString& id) {
    bool ok = false;
    const int value = id.toInt(&ok);
    const int index = ok ? int(m_portalValues.indexOf(value)) : -1;
    if (index >= 0)
        Q_EMIT hotKeyPressed(value, index);
}

// The connection is attempted only once; after a failure, later calls return false without
// retrying.
bool THotKeyManager::connectDisplay() {
    if (m_display)
        return true;
    if (m_triedDisplay)
        return false;
    m_triedDisplay = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    auto display = std::make_unique<Display>();
    int screen = 0;
    display->connection = xcb_connect(nullptr, &screen);
    // On any early return, the Display destructor disconnects the connection that xcb_connect
    // returned.
    if (xcb_connection_has_error(display->connection))
        return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(display->connection));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return false;
    display->root = it.data->root;
    display->notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(display->connection), QSocketNotifier::Read);
    connect(display->notifier.get(), &QSocketNotifier::activated, this,
            &THotKeyManager::readEvents);
    m_display = std::move(display);
    return true;
}

bool THotKeyManager::AddHotKey(int value) {
    // Zero and values already registered are refused.
    if (value == 0 || HotKeys().contains(value))
        return false;
    if (Method() == THotKeyMethod::Portal) {
        if (PortalTrigger(value).isEmpty())
            return false;
        m_portalValues << value;
        queuePortalBind();
        return true;
    }
    if (!connectDisplay())
        return false;
    xcb_connection_t* c = m_display->connection;
    // The keyboard's mapping may have changed since the last registration.
    if (m_display->symbols)
        xcb_key_symbols_free(m_display->symbols);
    m_display->symbols = xcb_key_symbols_alloc(c);
    const std::uint32_t sym = HotKeyValue::KeySym(HotKeyValue::KeyCode(value));
    xcb_keycode_t* codes = sym ? xcb_key_symbols_get_keycode(m_display->symbols, sym) : nullptr;
    if (!codes)
        return false;
    // A keysym can map to several keycodes; each distinct one is grabbed.
    Grab grab;
    grab.value = value;
    grab.modifiers = ModifierMask(value);
    for (const xcb_keycode_t* code = codes; *code != XCB_NO_SYMBOL; ++code)
        if (!grab.keyCodes.contains(*code))
            grab.keyCodes << *code;
    std::free(codes);
    const quint16 numLock = NumLockMask(c, m_display->symbols);
    // X matches the modifier state exactly, so each combination is also grabbed with Caps Lock,
    // Num Lock and both. For example, Ctrl+F5 with Num Lock on Mod2 gives four grabs per keycode.
    grab.lockMasks = {0, XCB_MOD_MASK_LOCK};
    if (numLock)
        grab.lockMasks << numLock << quint16(numLock | XCB_MOD_MASK_LOCK);

    // Checked requests are all sent first and then checked one by one, so each BadAccess can be
    // read back.
    QList<xcb_void_cookie_t> cookies;
    for (quint8 code : std::as_const(grab.keyCodes))
        for (quint16 lock : std::as_const(grab.lockMasks))
            cookies << xcb_grab_key_checked(c, 0, m_display->root, grab.modifiers | lock, code,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // A key with no keycode counts as refused.
    bool refused = grab.keyCodes.isEmpty();
    for (const xcb_void_cookie_t& cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    // The grab is appended first so that a refused one is released through ungrab, which removes
    // it from the list again.
    m_grabs << grab;
    if (refused)
        ungrab(int(m_grabs.size()) - 1);
    // Checking may have queued events the notifier will not announce again.
    QMetaObject::invokeMethod(this, &THotKeyManager::readEvents, Qt::QueuedConnection);
    return !refused;
}

void THotKeyManager::ungrab(int index) {
    const Grab grab = m_grabs.takeAt(index);
    if (!m_display)
        return;
    // Releasing only ever touches our own grabs, so the refused variants are safe to name.
    for (quint8 code : grab.keyCodes)
        for (quint16 lock : grab.lockMasks)
            xcb_ungrab_key(m_display->connection, code, m_display->root, grab.modifiers | lock);
    xcb_flush(m_display->connection);
}

// Portal shortcuts are unbound by queueing a bind of the now empty list; X grabs are released from
// the last one back.
void THotKeyManager::ClearHotKeys() {
    if (!m_portalValues.isEmpty()) {
        m_portalValues.clear();
        queuePortalBind();
    }
    while (!m_grabs.isEmpty())
        ungrab(int(m_grabs.size()) - 1);
}

QList<int> THotKeyManager::HotKeys() const {
    // With a portal, the registered values are the portal list, whatever grabs remain.
    if (m_portal)
        return m_portalValues;
    QList<int> values;
    for (const Grab& grab : m_grabs)
        values << grab.value;
    return values;
}

void THotKeyManager::readEvents() {
    if (!m_display)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_display->connection)) {
        // The low seven bits give the event type; the top bit marks events sent by another client.
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // Masking off the lock bits lets one registration match whatever the state of Caps
            // Lock and Num Lock.
            const quint16 modifiers = press->state & kUsedModifiers;
            for (int i = 0; i < m_grabs.size(); ++i) {
                const Grab& grab = m_grabs.at(i);
                if (grab.modifiers == modifiers && grab.keyCodes.contains(press->detail)) {
                    const int value = grab.value;
                    // The receiver may change the registrations.
                    QMetaObject::invokeMethod(
                        this, [this, value, i] { Q_EMIT hotKeyPressed(value, i); },
                        Qt::QueuedConnection);
                    break;
                }
            }
        }
        std::free(event);
    }
}
