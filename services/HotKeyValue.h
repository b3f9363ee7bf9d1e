#pragma once

#include <cstdint>
#include <string>

// The stored hot-key value: a virtual-key code in the low byte plus $2000 Shift, $4000 Ctrl,
// $8000 Alt and $10000 the Windows key. Settings keep this form, so they move between systems.
namespace HotKeyValue {

inline constexpr int kShift = 0x2000;
inline constexpr int kCtrl = 0x4000;
inline constexpr int kAlt = 0x8000;
inline constexpr int kWin = 0x10000;

// The modifier flags of the options page's choices: Alt 1, Ctrl 2, Shift 4 (Win 8).
inline constexpr int kModAlt = 1;
inline constexpr int kModCtrl = 2;
inline constexpr int kModShift = 4;
inline constexpr int kModWin = 8;

// The value for modifier flags and a virtual-key code.
int GetHotKeyValue(int modifiers, int key);
inline int KeyCode(int value) {
    return value & 0xFF;
}

// The X key symbol of a virtual-key code; 0 when the code has none.
std::uint32_t KeySym(int virtualKey);
// The name of that key symbol ("Right", "a", "F5"); empty when the code has none.
std::string KeySymName(int virtualKey);

} // namespace HotKeyValue
