/*
 * Expands a table of base image names into the full list of skin images the program asks for, and
 * maps each window to the name of its descriptor resource. Each table row carries a window, a base
 * name, a bitmask of looks, a size and a frame count. buildCatalogue turns each row into one spec
 * per set bit, adding "_OVER" or "_DOWN" to the name. skinImageCatalogue builds that list once and
 * hands out the same list on every call. The list follows table order, and within a row the order
 * is resting, then over, then down.
 */
#include "skin/SkinCatalogue.h"

namespace {

// Bit flags, so a row can ask for any subset of looks; for example, Rest | Over gives the base and
// base "_OVER" but no "_DOWN" image.
enum States { Rest = 1, Over = 2, Down = 4, All = Rest | Over | Down };

// One table row. Rows with five values leave frames at 1; the scroll-bar rows give a sixth value
// for the number of frames.
struct Base {
    TSRFormRecord form;
    // Points at a string literal, which lives for the whole program, so the rows own nothing.
    const char* name;
    // A mask of States bits: it decides which of the three names this row produces.
    int states;
    // Width, height and frames are copied unchanged into every spec that comes from this row.
    int width;
    int height;
    int frames = 1;
};

// Sizes follow the controls of each window at design size.
const Base kBases[] = {
    // Main window.
    {frControl, "SRSKIN_MAIN_LEFT", Rest, 229, 167},
    {frControl, "SRSKIN_MAIN_MIDDLE", Rest, 0, 167},
    {frControl, "SRSKIN_MAIN_RIGHT", Rest, 111, 167},
    {frControl, "SRSKIN_BUTTON_PREV", All, 29, 34},
    {frControl, "SRSKIN_BUTTON_PLAY", All, 34, 34},
    {frControl, "SRSKIN_BUTTON_PAUSE", All, 34, 34},
    {frControl, "SRSKIN_BUTTON_STOP", All, 29, 34},
    {frControl, "SRSKIN_BUTTON_NEXT", All, 29, 34},
    {frControl, "SRSKIN_BUTTON_OPEN", All, 29, 34},
    {frControl, "SRSKIN_BUTTON_OPENDIR", All, 13, 34},
    {frControl, "SRSKIN_BUTTON_OPENURL", All, 28, 34},
    {frControl, "SRSKIN_BUTTON_LIST", All, 29, 24},
    {frControl, "SRSKIN_BUTTON_EQ", All, 29, 24},
    {frControl, "SRSKIN_BUTTON_LYLIC", All, 29, 24},
    {frControl, "SRSKIN_BUTTON_CONVERT", All, 29, 24},
    {frControl, "SRSKIN_BUTTON_ENV", All, 14, 13},
    {frControl, "SRSKIN_BUTTON_MINIMIZED", All, 9, 18},
    {frControl, "SRSKIN_BUTTON_OPENREMOTE", All, 12, 18},
    {frControl, "SRSKIN_BUTTON_CLOSE", All, 9, 18},
    {frControl, "SRSKIN_BUTTON_123", All, 20, 24},
    {frControl, "SRSKIN_BUTTON_321", All, 20, 24},
    {frControl, "SRSKIN_BUTTON_213", All, 20, 24},
    {frControl, "SRSKIN_BUTTON_ALL", All, 25, 24},
    {frControl, "SRSKIN_BUTTON_ONE", All, 25, 24},
    {frControl, "SRSKIN_BUTTON_X", All, 25, 24},
    {frControl, "SRSKIN_SLIDE_TOP", Rest, 0, 5},
    {frControl, "SRSKIN_SLIDE_THUMB", Rest, 9, 9},
    {frControl, "SRSKIN_VOL_SYNC_NO1", Rest, 100, 7},
    {frControl, "SRSKIN_VOL_SYNC_NO2", Rest, 0, 7},
    {frControl, "SRSKIN_VOL_SYNC_NO3", Rest, 41, 7},
    {frControl, "SRSKIN_TIME_THUMB", Rest, 2, 6},
    {frControl, "SRSKIN_SPECTRUM_BG", Rest, 89, 39},
    {frControl, "SRSKIN_PLAY_BG_BLACK", Rest, 64, 76},
    {frControl, "SRSKIN_PLAY_BG_IMAGES", Rest, 64, 56},
    {frControl, "SRSKIN_SOUND_ON", Rest, 11, 7},
    {frControl, "SRSKIN_SOUND_OFF", Rest, 11, 7},
    {frControl, "SRSKIN_SCROLL_BS", Rest, 0, 16},
    {frControl, "SRSKIN_TITLE_ARROW", Rest, 4, 7},
    // Mini window.
    {frMini, "SRSKIN_MINI_BG_LEFT", Rest, 230, 44},
    {frMini, "SRSKIN_MINI_BG_CENTER", Rest, 0, 44},
    {frMini, "SRSKIN_MINI_BG_RIGHT", Rest, 110, 44},
    {frMini, "SRSKIN_MINI_BUTTON_PREV", All, 16, 22},
    {frMini, "SRSKIN_MINI_BUTTON_PLAY", All, 18, 22},
    {frMini, "SRSKIN_MINI_BUTTON_PAUSE", All, 18, 22},
    {frMini, "SRSKIN_MINI_BUTTON_STOP", All, 16, 22},
    {frMini, "SRSKIN_MINI_BUTTON_NEXT", All, 16, 22},
    {frMini, "SRSKIN_MINI_BUTTON_OPEN", All, 16, 22},
    {frMini, "SRSKIN_MINI_BUTTON_DIR", All, 15, 10},
    {frMini, "SRSKIN_MINI_BUTTON_URL", All, 15, 10},
    {frMini, "SRSKIN_MINI_BUTTON_LIST", All, 29, 16},
    {frMini, "SRSKIN_MINI_BUTTON_EQ", All, 29, 16},
    {frMini, "SRSKIN_MINI_BUTTON_LYLIC", All, 29, 16},
    {frMini, "SRSKIN_MINI_BUTTON_123", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_321", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_213", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_ALL", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_ONE", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_X", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_CON", All, 16, 10},
    {frMini, "SRSKIN_MINI_BUTTON_MIN", All, 8, 8},
    {frMini, "SRSKIN_MINI_BUTTON_UNROLL", All, 8, 8},
    {frMini, "SRSKIN_MINI_BUTTON_CLOSE", Rest, 8, 8},
    {frMini, "SRSKIN_MINI_BUTTON_CLOSEL", Over | Down, 8, 8},
    {frMini, "SRSKIN_MINI_VOL_BOTTOM", Rest, 0, 3},
    {frMini, "SRSKIN_MINI_VOL_TOP", Rest, 0, 3},
    {frMini, "SRSKIN_MINI_SOUND_ON", Rest, 12, 7},
    {frMini, "SRSKIN_MINI_SOUND_OFF", Rest, 12, 7},
    {frMini, "SRSKIN_MINI_SCROLLTITLE_BG", Rest, 0, 16},
    {frMini, "SRSKIN_MINI_TITLE_ARROW", Rest, 3, 6},
    // Playlist window.
    {frPL, "SRSKIN_PL_TOP_LEFT", Rest, 0, 23},
    {frPL, "SRSKIN_PL_TOP_CENTER", Rest, 0, 23},
    {frPL, "SRSKIN_PL_TOP_RIGHT", Rest, 0, 23},
    {frPL, "SRSKIN_PL_CENTER_LEFT", Rest, 11, 0},
    {frPL, "SRSKIN_PL_CENTER_RIGHT", Rest, 11, 0},
    {frPL, "SRSKIN_PL_BOTTOM_LEFT", Rest, 0, 39},
    {frPL, "SRSKIN_PL_BOTTOM_CENTER", Rest, 0, 39},
    {frPL, "SRSKIN_PL_BOTTOM_RIGHT", Rest, 0, 39},
    {frPL, "SRSKIN_PL_BUTTON_ADD", All, 43, 20},
    {frPL, "SRSKIN_PL_BUTTON_DEL", All, 43, 20},
    {frPL, "SRSKIN_PL_BUTTON_LIST", All, 43, 20},
    {frPL, "SRSKIN_PL_BUTTON_CLOSE", All, 9, 13},
    {frPL, "SRSKIN_PL_BUTTON_SORT", Rest | Down, 43, 20},
    {frPL, "SRSKIN_PL_BUTTON_COUNT", Rest | Over, 20, 20},
    {frPL, "SRSKIN_PL_SCROLL_UP", Rest, 0, 0, 5},
    {frPL, "SRSKIN_PL_SCROLL_DOWN", Rest, 0, 0, 5},
    {frPL, "SRSKIN_PL_SCROLL_THUMB", Rest, 0, 0, 2},
    {frPL, "SRSKIN_PL_SCROLL_BG", Rest, 0, 0},
    {frPL, "SRSKIN_PL_MUSIC_NORMAL", Rest, 38, 9},
    {frPL, "SRSKIN_PL_MUSIC_PLAY", Rest, 38, 9},
    {frPL, "SRSKIN_PL_MUSIC_SEL", Rest, 38, 9},
    {frPL, "SRSKIN_PL_URL_NORMAL", Rest, 39, 11},
    {frPL, "SRSKIN_PL_URL_PLAY", Rest, 39, 11},
    {frPL, "SRSKIN_PL_URL_SEL", Rest, 39, 11},
    // Equalizer window; the slider geometry is fixed by the window's scale.
    {frEQ, "SRSKIN_EQ_MAIN", Rest, 341, 167},
    {frEQ, "SRSKIN_EQ_PAN_BOTTOM", Rest, 48, 6},
    {frEQ, "SRSKIN_EQ_PAN_THUMB", Rest, 8, 8},
    {frEQ, "SRSKIN_EQ_SLIDE_BOTTOM", Rest, 6, 85},
    {frEQ, "SRSKIN_EQ_SLIDE_TOP", Rest, 4, 0},
    {frEQ, "SRSKIN_EQ_SLIDE_THUMB", Rest, 10, 8},
    {frEQ, "SRSKIN_EQ_BUTTON_ON", All, 33, 20},
    {frEQ, "SRSKIN_EQ_BUTTON_OFF", All, 33, 20},
    {frEQ, "SRSKIN_EQ_BUTTON_SAVE", All, 33, 20},
    {frEQ, "SRSKIN_EQ_BUTTON_DEL", All, 33, 20},
    {frEQ, "SRSKIN_EQ_BUTTON_INIT", All, 43, 20},
    {frEQ, "SRSKIN_EQ_BUTTON_CLOSE", All, 9, 13},
    {frEQ, "SRSKIN_EQ_BUTTON_DROP", All, 12, 12},
    // Lyrics window.
    {frLyrics, "SRSKIN_LYRICS_TOP_LEFT", Rest, 76, 23},
    {frLyrics, "SRSKIN_LYRICS_TOP_CENTER", Rest, 0, 23},
    {frLyrics, "SRSKIN_LYRICS_TOP_RIGHT", Rest, 23, 23},
    {frLyrics, "SRSKIN_LYRICS_TOP2_LEFT", Rest, 151, 20},
    {frLyrics, "SRSKIN_LYRICS_TOP2_CENTER", Rest, 0, 20},
    {frLyrics, "SRSKIN_LYRICS_TOP2_RIGHT", Rest, 185, 20},
    {frLyrics, "SRSKIN_LYRICS_CENTER_LEFT", Rest, 12, 0},
    {frLyrics, "SRSKIN_LYRICS_CENTER_RIGHT", Rest, 23, 0},
    {frLyrics, "SRSKIN_LYRICS_BOTTOM_LEFT", Rest, 76, 40},
    {frLyrics, "SRSKIN_LYRICS_BOTTOM_CENTER", Rest, 0, 40},
    {frLyrics, "SRSKIN_LYRICS_BOTTOM_RIGHT", Rest, 208, 40},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_ADD_LYRIC", All, 65, 20},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_MOD_LYRIC", All, 43, 20},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_REC_LYRIC", All, 43, 20},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_REP_LYRIC", All, 43, 20},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_ALPHA_LYRIC", All, 65, 20},
    {frLyrics, "SRSKIN_LYRICS_BUTTON_CLOSE", All, 9, 15},
};

// Each row yields up to three specs that differ only in the name suffix. Example:
// "SRSKIN_MINI_BUTTON_CLOSE" with Rest yields only that name, while "SRSKIN_MINI_BUTTON_CLOSEL"
// with Over | Down yields "SRSKIN_MINI_BUTTON_CLOSEL_OVER" and "SRSKIN_MINI_BUTTON_CLOSEL_DOWN".
// So the mini window's close button takes its three looks from two bases.
QList<TSkinImageSpec> buildCatalogue() {
    QList<TSkinImageSpec> list;
    for (const Base& b : kBases) {
        // The table names are plain ASCII literals, so a Latin-1 conversion is enough.
        const QString base = QLatin1String(b.name);
        // The order of these three tests fixes the order of the list: resting, over, down.
        if (b.states & Rest)
            list.append({b.form, base, b.width, b.height, b.frames});
        if (b.states & Over)
            list.append({b.form, base + QLatin1String("_OVER"), b.width, b.height, b.frames});
        if (b.states & Down)
            list.append({b.form, base + QLatin1String("_DOWN"), b.width, b.height, b.frames});
    }
    return list;
}

} // namespace

// A function-local static is built once, on the first call, and C++ makes that first build
// thread-safe; the returned reference stays valid until the program ends.
const QList<TSkinImageSpec>& skinImageCatalogue() {
    static const QList<TSkinImageSpec> catalogue = buildCatalogue();
    return catalogue;
}

// frNone and frEnv break out of the switch, and so does any value not listed, so all of them fall
// through to the empty result.
QString skinDescriptorName(TSRFormRecord form) {
    switch (form) {
    case frControl:
        return QStringLiteral("Control_xml");
    case frPL:
        return QStringLiteral("PL_xml");
    case frEQ:
        return QStringLiteral("EQ_xml");
    case frMini:
        return QStringLiteral("Mini_xml");
    case frLyrics:
        return QStringLiteral("Lyrics_xml");
    case frAlphaLyrics:
        return QStringLiteral("AlphaLyrics_xml");
    case frNone:
    case frEnv:
        break;
    }
    // An empty name tells the caller the window has no descriptor to load.
    return {};
}

// Builds a new list on each call. frAlphaLyrics has a descriptor name here but no rows in kBases,
// so the catalogue asks its descriptor for no images.
QList<TSRFormRecord> skinnedForms() {
    return {frControl, frEQ, frPL, frMini, frLyrics, frAlphaLyrics};
}
