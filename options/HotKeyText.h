#pragma once

#include <QString>

// Key codes and names for the hot-key page: the virtual-key code of a pressed key, the name
// shown for a code, and the menu-shortcut text of a stored hot-key value ("Ctrl+Alt+R").
namespace HotKeyText {

// The virtual-key code of a Qt key; 0 when it has none.
int VirtualKeyOf(int qtKey);
// The name of a virtual-key code ("PgUp", "R", "F5"); empty for 0 or an unknown code.
QString KeyName(int virtualKey);
// Modifier names joined with "+" and the key name; empty for 0.
QString ShortCutText(int hotKeyValue);

} // namespace HotKeyText
