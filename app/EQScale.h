#pragma once

#include <cmath>

// The equalizer window's fixed slider scale, shared by the window and by the code that applies
// presets without it. A thumb's top T runs from 53 to 138 while dragged; T = 95 is 0 dB; a
// click at row Y of a track puts the thumb top at Y + 52. Built-in presets hold decibels,
// presets the user saved hold thumb tops.
namespace EQScale {

constexpr int kBands = 10;
constexpr int kTrackTop = 57;
constexpr int kTrackHeight = 85;
constexpr int kRowToTop = 52;   // thumb top = click row + 52
constexpr int kZeroTop = 95;    // 0 dB
constexpr int kDragTopMin = 53; // a dragged thumb stays within 53..138
constexpr int kDragTopMax = 138;
constexpr int kStripBottom = 142; // the lit strip ends here
constexpr int kZeroRow = 43;      // the click row of 0 dB
constexpr int kMasterFullRow = 1; // the click row of master volume 1.00

// The click row for a gain in dB (integer division truncates towards zero).
constexpr int RowForGain(int gain) {
    return kZeroRow - gain * 43 / 12;
}
constexpr int TopForGain(int gain) {
    return RowForGain(gain) + kRowToTop;
}
// Nearest whole decibel, halves to even; the player limits it to +-9.
inline int GainForTop(int top) {
    return int(std::lrint((kZeroTop - top) * 12.0 / 43.0));
}
// 53 -> 1.00, 95 -> 0.50, 138 -> 0.00.
inline float MasterForTop(int top) {
    return float(((139 - top) * 100 / 85 - 1) / 100.0);
}
// Where the master thumb sits for an output volume; -1 or 0 put it at the bottom.
inline int MasterTopForVolume(float volume) {
    if (volume == 1.0f)
        return kTrackTop - 4;
    if (volume != 0.0f && volume != -1.0f)
        return kStripBottom - int(std::lrint(volume * 85.0)) - 4;
    return kDragTopMax;
}

} // namespace EQScale
