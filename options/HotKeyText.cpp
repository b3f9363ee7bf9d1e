/*
 * Converts between Qt key codes, virtual-key codes and display names for the hot-key page.
 * VirtualKeyOf maps letters and digits directly and F-keys by offset. It looks every other key up
 * in kKeys. KeyName reverses that from the low byte of a code, and ShortCutText puts the modifier
 * bits of a stored value in front of that name. The table lists several Qt keys for one code, so
 * the mapping is many-to-one.
 */
#include "options/HotKeyText.h"

#include <Qt>

namespace {

// One table entry; shifted and unshifted symbols share a code, e.g. Key_Colon and Key_Semicolon
// are both 0xBA.
struct Key {
    int qt;
    int vk;
    const char* name;
};

// Keys whose code and name do not follow from a range.
const Key kKeys[] = {
    {Qt::Key_Backspace, 0x08, "BkSp"},
    {Qt::Key_Tab, 0x09, "Tab"},
    {Qt::Key_Return, 0x0D, "Enter"},
    {Qt::Key_Enter, 0x0D, "Enter"},
    {Qt::Key_Shift, 0x10, "Shift"},
    {Qt::Key_Control, 0x11, "Ctrl"},
    {Qt::Key_Alt, 0x12, "Alt"},
    {Qt::Key_Pause, 0x13, "Pause"},
    {Qt::Key_CapsLock, 0x14, "Caps Lock"},
    {Qt::Key_Escape, 0x1B, "Esc"},
    {Qt::Key_Space, 0x20, "Space"},
    {Qt::Key_PageUp, 0x21, "PgUp"},
    {Qt::Key_PageDown, 0x22, "PgDn"},
    {Qt::Key_End, 0x23, "End"},
    {Qt::Key_Home, 0x24, "Home"},
    {Qt::Key_Left, 0x25, "Left"},
    {Qt::Key_Up, 0x26, "Up"},
    {Qt::Key_Right, 0x27, "Right"},
    {Qt::Key_Down, 0x28, "Down"},
    {Qt::Key_Print, 0x2C, "Print"},
    {Qt::Key_Insert, 0x2D, "Ins"},
    {Qt::Key_Delete, 0x2E, "Del"},
    {Qt::Key_Help, 0x2F, "Help"},
    {Qt::Key_Super_L, 0x5B, "Win"},
    {Qt::Key_Super_R, 0x5C, "Win"},
    {Qt::Key_Menu, 0x5D, "Menu"},
    {Qt::Key_NumLock, 0x90, "Num Lock"},
    {Qt::Key_ScrollLock, 0x91, "Scroll Lock"},
    {Qt::Key_VolumeMute, 0xAD, "Mute"},
    {Qt::Key_VolumeDown, 0xAE, "Volume Down"},
    {Qt::Key_VolumeUp, 0xAF, "Volume Up"},
    {Qt::Key_MediaNext, 0xB0, "Next Track"},
    {Qt::Key_MediaPrevious, 0xB1, "Previous Track"},
    {Qt::Key_MediaStop, 0xB2, "Stop"},
    {Qt::Key_MediaPlay, 0xB3, "Play/Pause"},
    {Qt::Key_MediaTogglePlayPause, 0xB3, "Play/Pause"},
    {Qt::Key_Semicolon, 0xBA, ";"},
    {Qt::Key_Colon, 0xBA, ";"},
    {Qt::Key_Equal, 0xBB, "="},
    {Qt::Key_Plus, 0xBB, "="},
    {Qt::Key_Comma, 0xBC, ","},
    {Qt::Key_Less, 0xBC, ","},
    {Qt::Key_Minus, 0xBD, "-"},
    {Qt::Key_Underscore, 0xBD, "-"},
    {Qt::Key_Period, 0xBE, "."},
    {Qt::Key_Greater, 0xBE, "."},
    {Qt::Key_Slash, 0xBF, "/"},
    {Qt::Key_Question, 0xBF, "/"},
    {Qt::Key_QuoteLeft, 0xC0, "`"},
    {Qt::Key_AsciiTilde, 0xC0, "`"},
    {Qt::Key_BracketLeft, 0xDB, "["},
    {Qt::Key_BraceLeft, 0xDB, "["},
    {Qt::Key_Backslash, 0xDC, "\\"},
    {Qt::Key_Bar, 0xDC, "\\"},
    {Qt::Key_BracketRight, 0xDD, "]"},
    {Qt::Key_BraceRight, 0xDD, "]"},
    {Qt::Key_Apostrophe, 0xDE, "'"},
    {Qt::Key_QuoteDbl, 0xDE, "'"},
};

// Modifier flags above the low key byte of a stored value, e.g. Ctrl+Alt+R is 0x4000 | 0x8000 |
// 0x52 = 0xC052.
constexpr int kShift = 0x2000;
constexpr int kCtrl = 0x4000;
constexpr int kAlt = 0x8000;

} // namespace

namespace HotKeyText {

int VirtualKeyOf(int qtKey) {
    // Qt's codes for A-Z and 0-9 equal their ASCII values (0x41-0x5A, 0x30-0x39), which are also
    // their virtual-key codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 to F24 map to 0x70 to 0x87, e.g. F5 gives 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    for (const Key& key : kKeys)
        if (key.qt == qtKey)
            return key.vk;
    return 0;
}

QString KeyName(int virtualKey) {
    // Masking to the low byte drops the modifier flags, so a full stored value can be passed.
    const int vk = virtualKey & 0xFF;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F") + QString::number(vk - 0x70 + 1);
    // Codes 0x60 to 0x69 become "Num 0" to "Num 9"; no entry of VirtualKeyOf produces them, so
    // they arrive only in stored values.
    if (vk >= 0x60 && vk <= 0x69)
        return QStringLiteral("Num ") + QString::number(vk - 0x60);
    // The first entry with the code wins, e.g. 0x0D gives "Enter" and 0xBA gives ";".
    for (const Key& key : kKeys)
        if (key.vk == vk)
            return QString::fromLatin1(key.name);
    return {};
}

QString ShortCutText(int hotKeyValue) {
    const QString name = KeyName(hotKeyValue);
    // A value whose key part is unknown yields no text even with modifiers set, e.g. 0x4000 alone.
    if (name.isEmpty())
        return {};
    // Modifiers always appear in the order Shift, Ctrl, Alt, whatever order they were pressed in.
    QString text;
    if (hotKeyValue & kShift)
        text += QStringLiteral("Shift+");
    if (hotKeyValue & kCtrl)
        text += QStringLiteral("Ctrl+");
    if (hotKeyValue & kAlt)
        text += QStringLiteral("Alt+");
    return text + name;
}

} // namespace HotKeyText
