#pragma once

#include <QtGlobal>

// The colours that follow the skin type outside the sheets, as 0x00BBGGRR: the playlist's
// list background, the spectrum's pen and peak, and the brush of the scrolling-title picture.
struct TSkinScheme {
    quint32 listColor;
    quint32 spectrumPen;
    quint32 spectrumPeak;
    quint32 titleBrush;
};

inline TSkinScheme skinScheme(int skinType) {
    if (skinType == 1)
        return {0x4D1000, 44240, 0xFF0000, 3939329}; // deep blue, gold, blue, navy
    return {0x000000, 8900546, 0x0000FF, 0x000000};  // black, pale green, red, black
}
