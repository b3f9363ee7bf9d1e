#pragma once

#include <cstdint>

// Names a window in the data module's window operations (ShowOptionForm, ChangeFormSize,
// DrawSkinData, LoadSkins). Ordinals are fixed: they are stored and compared as numbers.
enum TSRFormRecord : std::uint8_t {
    frNone,
    frControl,
    frPL,
    frEQ,
    frMini,
    frLyrics,
    frAlphaLyrics,
    frEnv,
};
