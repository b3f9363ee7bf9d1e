// Paints the default skin: every window in each of its variants, packed onto sheets in one
// order so all variants share the descriptor written from the first.
#include "tools/SkinContent.h"
#include "tools/paint/Windows.h"

namespace {

// One sheet of a window: its bitmap resource name and the images painted for it.
struct Variant {
    QString sheet;
    TImageSet images;
};

// Packs each variant at the given width on a dark background and takes the first variant's item
// list, names and rectangles in order, as the reference. Every later variant must match it
// exactly, or the error names both sheets and the call returns false. On failure, sheets already
// appended for this window stay in content. The descriptor is built once, from the shared items
// plus extra, after all sheets are appended.
bool addWindow(TSkinContent* content, const QString& descriptor, const QList<Variant>& variants,
               int width, const QString& extra, QString* error) {
    QList<QPair<QString, QRect>> items;
    for (const Variant& v : variants) {
        const TSheet sheet = packSheet(v.images, width, QColor(0x10, 0x11, 0x13));
        if (items.isEmpty()) {
            items = sheet.items;
        } else if (sheet.items != items) {
            *error = QStringLiteral("%1 does not match the layout of %2")
                         .arg(v.sheet, variants.first().sheet);
            return false;
        }
        content->bitmaps.append({v.sheet, sheet.image});
    }
    content->xml.append({descriptor, descriptorXml(items, extra)});
    return true;
}

// Colours of the font block are 0x00BBGGRR, written the way skin authors write them.
QString infoBlocks() {
    // Passed as extra only for Control_xml, and it holds FONT_1 and FONT_2 for each of Skin_Type 0
    // and 1.
    return QStringLiteral(
        "  <SkinInfo>\n"
        "    <Item Name=\"Sorabi\" Ver=\"1.0\" Maker=\"Sorabi\" LastUpdate=\"2026-12-13\"\n"
        "          Comment=\"The default skin: dark, and deep-blue sea.\" Design=\"Sorabi\"/>\n"
        "  </SkinInfo>\n"
        "  <FontInfo>\n"
        "    <item name=\"FONT_1\" Skin_Type=\"0\" Back_Color=\"$050504\" "
        "Font_Color=\"$85D0C0\"/>\n"
        "    <item name=\"FONT_2\" Skin_Type=\"0\" Font_Color=\"$999999\"/>\n"
        "    <item name=\"FONT_1\" Skin_Type=\"1\" Back_Color=\"$3C1C01\" "
        "Font_Color=\"$46D6F8\"/>\n"
        "    <item name=\"FONT_2\" Skin_Type=\"1\" Font_Color=\"$E8C8B0\"/>\n"
        "  </FontInfo>\n");
}

} // namespace

// Clears content, then adds windows in a fixed order, so resources appear in that order. The &&
// chain stops at the first window whose variants disagree and leaves content partly filled with
// error set. The playlist and equalizer windows get dark Korean, dark English and sea English
// sheets, while Lyrics and AlphaLyrics get a dark sheet only. The final comma expression appends
// the note strip and yields true.
bool paintDefaultSkin(TSkinContent* content, QString* error) {
    // Fonts are loaded before any window is painted.
    loadSkinFonts();
    *content = TSkinContent();
    const TTheme dark = darkTheme(), sea = seaTheme();
    const TLang ko = TLang::Korean, en = TLang::English;
    const QString none;
    return addWindow(content, QStringLiteral("Control_xml"),
                     {{QStringLiteral("Control_bmp"), paintMainWindow(dark)},
                      {QStringLiteral("Control_BLUE_bmp"), paintMainWindow(sea)}},
                     400, infoBlocks(), error) &&
           addWindow(content, QStringLiteral("Mini_xml"),
                     {{QStringLiteral("Mini_bmp"), paintMiniWindow(dark)},
                      {QStringLiteral("Mini_BLUE_bmp"), paintMiniWindow(sea)}},
                     400, none, error) &&
           addWindow(content, QStringLiteral("PL_xml"),
                     {{QStringLiteral("PL_bmp"), paintPlaylistWindow(dark, ko)},
                      {QStringLiteral("PL_en_bmp"), paintPlaylistWindow(dark, en)},
                      {QStringLiteral("PL_BLUE_bmp"), paintPlaylistWindow(sea, en)}},
                     360, none, error) &&
           addWindow(content, QStringLiteral("EQ_xml"),
                     {{QStringLiteral("EQ_bmp"), paintEqualizerWindow(dark, ko)},
                      {QStringLiteral("EQ_en_bmp"), paintEqualizerWindow(dark, en)},
                      {QStringLiteral("EQ_BLUE_bmp"), paintEqualizerWindow(sea, en)}},
                     360, none, error) &&
           addWindow(content, QStringLiteral("Lyrics_xml"),
                     {{QStringLiteral("Lyrics_bmp"), paintLyricsWindow(dark)}}, 360, none, error) &&
           addWindow(content, QStringLiteral("AlphaLyrics_xml"),
                     {{QStringLiteral("AlphaLyrics_bmp"), paintAlphaLyricsWindow(dark)}}, 499, none,
                     error) &&
           (content->bitmaps.append({QStringLiteral("NoteImage_bmp"), paintNoteStrip()}), true);
}
