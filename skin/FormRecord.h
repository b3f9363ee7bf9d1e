#pragma once

#include <cstdint>

// Names a window in the window operations of the data module (geometry, skin painting).
enum TSRFormRecord : std::uint8_t {
    frNone,
    frControl,
    frPL,
    frEQ,
    frMini,
    frLyrics,
    frAlphaLyrics,
    frEnv
};
