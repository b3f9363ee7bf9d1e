/*
 * Converts between the options page's modifier flags and the stored hot-key value, and maps a
 * value's virtual-key byte onto an X key symbol and its name. Digits, letters, keypad digits and
 * function keys are computed from contiguous ranges. Every other key comes from one table that
 * holds both the symbol and its name, so KeySym and KeySymName agree on which codes have a key.
 */
#include "services/HotKeyValue.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <string>

namespace HotKeyValue {

int GetHotKeyValue(int modifiers, int key) {
    // Only the low byte of key is kept, so a full stored value may be passed. Example: modifiers 3
    // (Alt and Ctrl) with key 0x27 gives 0x27 | 0x4000 | 0x8000 = 0xC027.
    int value = key & 0xFF;
    if (modifiers & kModShift)
        value |= kShift;
    if (modifiers & kModCtrl)
        value |= kCtrl;
    if (modifiers & kModAlt)
        value |= kAlt;
    if (modifiers & kModWin)
        value |= kWin;
    return value;
}

namespace {

struct Pair {
    int vk;
    std::uint32_t sym;
    const char* name; // the key symbol's name, as xkbcommon spells it
};

// A linear scan that returns null when the code is absent. Each code appears once, though two
// codes may share a symbol: 0x10 and 0xA0 both give Shift_L.
const Pair* NamedKey(int vk) {
    static constexpr Pair pairs[] = {
        {0x08, XK_BackSpace, "BackSpace"},
        {0x09, XK_Tab, "Tab"},
        {0x0C, XK_Clear, "Clear"},
        {0x0D, XK_Return, "Return"},
        {0x10, XK_Shift_L, "Shift_L"},
        {0x11, XK_Control_L, "Control_L"},
        {0x12, XK_Alt_L, "Alt_L"},
        {0x13, XK_Pause, "Pause"},
        {0x14, XK_Caps_Lock, "Caps_Lock"},
        {0x1B, XK_Escape, "Escape"},
        {0x20, XK_space, "space"},
        {0x21, XK_Prior, "Prior"},
        {0x22, XK_Next, "Next"},
        {0x23, XK_End, "End"},
        {0x24, XK_Home, "Home"},
        {0x25, XK_Left, "Left"},
        {0x26, XK_Up, "Up"},
        {0x27, XK_Right, "Right"},
        {0x28, XK_Down, "Down"},
        {0x2C, XK_Print, "Print"},
        {0x2D, XK_Insert, "Insert"},
        {0x2E, XK_Delete, "Delete"},
        {0x2F, XK_Help, "Help"},
        {0x5B, XK_Super_L, "Super_L"},
        {0x5C, XK_Super_R, "Super_R"},
        {0x5D, XK_Menu, "Menu"},
        {0x6A, XK_KP_Multiply, "KP_Multiply"},
        {0x6B, XK_KP_Add, "KP_Add"},
        {0x6C, XK_KP_Separator, "KP_Separator"},
        {0x6D, XK_KP_Subtract, "KP_Subtract"},
        {0x6E, XK_KP_Decimal, "KP_Decimal"},
        {0x6F, XK_KP_Divide, "KP_Divide"},
        {0x90, XK_Num_Lock, "Num_Lock"},
        {0x91, XK_Scroll_Lock, "Scroll_Lock"},
        {0xA0, XK_Shift_L, "Shift_L"},
        {0xA1, XK_Shift_R, "Shift_R"},
        {0xA2, XK_Control_L, "Control_L"},
        {0xA3, XK_Control_R, "Control_R"},
        {0xA4, XK_Alt_L, "Alt_L"},
        {0xA5, XK_Alt_R, "Alt_R"},
        {0xAD, XF86XK_AudioMute, "XF86AudioMute"},
        {0xAE, XF86XK_AudioLowerVolume, "XF86AudioLowerVolume"},
        {0xAF, XF86XK_AudioRaiseVolume, "XF86AudioRaiseVolume"},
        {0xB0, XF86XK_AudioNext, "XF86AudioNext"},
        {0xB1, XF86XK_AudioPrev, "XF86AudioPrev"},
        {0xB2, XF86XK_AudioStop, "XF86AudioStop"},
        {0xB3, XF86XK_AudioPlay, "XF86AudioPlay"},
        {0xBA, XK_semicolon, "semicolon"},
        {0xBB, XK_equal, "equal"},
        {0xBC, XK_comma, "comma"},
        {0xBD, XK_minus, "minus"},
        {0xBE, XK_period, "period"},
        {0xBF, XK_slash, "slash"},
        {0xC0, XK_grave, "grave"},
        {0xDB, XK_bracketleft, "bracketleft"},
        {0xDC, XK_backslash, "backslash"},
        {0xDD, XK_bracketright, "bracketright"},
        {0xDE, XK_apostrophe, "apostrophe"},
    };
    for (const Pair& pair : pairs)
        if (pair.vk == vk)
            return &pair;
    return nullptr;
}

} // namespace

std::uint32_t KeySym(int virtualKey) {
    const int vk = virtualKey & 0xFF;
    if (vk >= '0' && vk <= '9')
        return XK_0 + std::uint32_t(vk - '0');
    // Letters map to the lowercase symbols: 'C' (0x43) gives XK_a + 2, which is XK_c.
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + std::uint32_t(vk - 'A');
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + std::uint32_t(vk - 0x60);
    // Codes 0x70 to 0x87 are 24 codes, mapped in order from F1 to F24.
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + std::uint32_t(vk - 0x70);
    const Pair* key = NamedKey(vk);
    // A result of 0 tells the caller that the code has no key on X.
    return key ? key->sym : 0;
}

std::string KeySymName(int virtualKey) {
    const int vk = virtualKey & 0xFF;
    // Digits keep their character and letters are lowered, matching the symbols KeySym returns.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return std::string(1, char(vk >= 'A' ? vk - 'A' + 'a' : vk));
    if (vk >= 0x60 && vk <= 0x69)
        return "KP_" + std::to_string(vk - 0x60);
    // Names count from 1 while codes count from 0x70, so 0x74 gives "F5".
    if (vk >= 0x70 && vk <= 0x87)
        return "F" + std::to_string(vk - 0x70 + 1);
    const Pair* key = NamedKey(vk);
    // Empty for the same codes where KeySym returns 0, since both use the same ranges and the same
    // table.
    return key ? key->name : std::string();
}

} // namespace HotKeyValue
