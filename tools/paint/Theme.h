#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The colours and type of one scheme of the default skin. The dark scheme takes its accent
// from the spectrum's pen (194, 207, 135); the sea scheme is deep blue with the spectrum's
// gold (208, 172, 0).
struct TTheme {
    bool sea = false;
    QColor bodyTop, bodyBottom; // window body gradient
    QColor outline;             // outer edge of every window
    QColor bevel;               // light line just inside the top edge
    QColor screen;              // display panels (title, stream labels)
    QColor screenEdge;          // rim of the display panels
    QColor list;                // playlist and lyrics list background
    QColor accent, accentLight, accentDark;
    QColor icon;                // icons and captions at rest
    QColor faceTop, faceBottom; // key faces at rest
    QColor legend;              // small printed legends on the body
    QColor groove;              // slider tracks
};

enum class TLang { Korean, English };

TTheme darkTheme();
TTheme seaTheme();

// Fonts for painted captions, loaded from the Nanum files so the sheets look the same on
// every machine. Pixel sizes keep small captions crisp.
QFont captionFont(int pixelSize, bool bold = true);
QFont smallFont(int pixelSize, bool bold = false);
void loadSkinFonts();
