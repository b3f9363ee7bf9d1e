/*
 * Keeps the font family names for painted captions and builds the two colour schemes. The names
 * start as fixed family names; loadSkinFonts registers the Nanum font files from a fixed system
 * directory and replaces each name with the family the file reports. captionFont and smallFont
 * read these names when they are called, so fonts made before loadSkinFonts use the starting
 * names. darkTheme and seaTheme each return a TTheme filled with fixed colours.
 */
#include "tools/paint/Theme.h"

#include <QFontDatabase>

namespace {
QString g_caption = QStringLiteral("NanumSquare");
QString g_captionBold = QStringLiteral("NanumSquare");
QString g_small = QStringLiteral("NanumBarunGothic");

// Returns fallback when the file cannot be registered or reports no family, so a missing file
// leaves the current name in place.
QString addFont(const char* file, const QString& fallback) {
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/nanum/") + QLatin1String(file));
    if (id < 0)
        return fallback;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}
} // namespace

void loadSkinFonts() {
    g_caption = addFont("NanumSquareR.ttf", g_caption);
    g_captionBold = addFont("NanumSquareB.ttf", g_captionBold);
    g_small = addFont("NanumBarunGothic.ttf", g_small);
    // The bold file is registered but its family is not stored; smallFont keeps the family name
    // and asks for bold through setBold.
    addFont("NanumBarunGothicBold.ttf", g_small);
}

QFont captionFont(int pixelSize, bool bold) {
    // A bold caption uses the family of the bold file as well as setBold.
    QFont font(bold ? g_captionBold : g_caption);
    // Pixel sizes keep captions the same size in pixels whatever the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont smallFont(int pixelSize, bool bold) {
    QFont font(g_small);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

TTheme darkTheme() {
    TTheme t;
    t.sea = false;
    t.bodyTop = QColor(0x34, 0x37, 0x3e);
    t.bodyBottom = QColor(0x1b, 0x1d, 0x21);
    t.outline = QColor(0x08, 0x09, 0x0b);
    // The bevel is translucent (alpha 34 of 255), so it lightens whatever body colour is under it.
    t.bevel = QColor(255, 255, 255, 34);
    t.screen = QColor(4, 5, 5); // the stream labels' own background
    t.screenEdge = QColor(0, 0, 0);
    t.list = QColor(0, 0, 0);
    t.accent = QColor(194, 207, 135);
    t.accentLight = QColor(222, 236, 160);
    t.accentDark = QColor(150, 163, 92);
    t.icon = QColor(0xc4, 0xc8, 0xcf);
    t.faceTop = QColor(0x43, 0x47, 0x4f);
    t.faceBottom = QColor(0x2b, 0x2e, 0x34);
    t.legend = QColor(0x8a, 0x8f, 0x98);
    t.groove = QColor(0x0b, 0x0c, 0x0e);
    return t;
}

TTheme seaTheme() {
    TTheme t;
    t.sea = true;
    t.bodyTop = QColor(0x1f, 0x4a, 0x86);
    t.bodyBottom = QColor(0x0b, 0x1f, 0x45);
    t.outline = QColor(0x03, 0x0b, 0x1c);
    t.bevel = QColor(200, 225, 255, 50);
    t.screen = QColor(1, 28, 60); // the title picture's own background in this scheme
    t.screenEdge = QColor(0, 10, 26);
    t.list = QColor(0, 16, 77);
    t.accent = QColor(208, 172, 0);
    t.accentLight = QColor(248, 214, 70);
    t.accentDark = QColor(170, 138, 0);
    t.icon = QColor(0xd4, 0xe2, 0xf5);
    t.faceTop = QColor(0x2f, 0x5c, 0x9c);
    t.faceBottom = QColor(0x17, 0x36, 0x68);
    t.legend = QColor(0x8f, 0xae, 0xd6);
    t.groove = QColor(0x02, 0x0c, 0x20);
    return t;
}
