#pragma once

#include "tools/paint/Sheet.h"
#include "tools/paint/Theme.h"

// The images of each window of the default skin, in the order they go on the sheet. Every
// variant of a window (scheme, language) returns the same names with the same sizes.
TImageSet paintMainWindow(const TTheme& t);
TImageSet paintMiniWindow(const TTheme& t);
TImageSet paintPlaylistWindow(const TTheme& t, TLang lang);
TImageSet paintEqualizerWindow(const TTheme& t, TLang lang);
TImageSet paintLyricsWindow(const TTheme& t);
TImageSet paintAlphaLyricsWindow(const TTheme& t);
// The 57 frames of the note animation, 64 x 76 each, side by side.
QImage paintNoteStrip();
