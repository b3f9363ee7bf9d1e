/*
 * Tables of the skinned controls of each window at design size, built once per program run by the
 * row helpers c and s and kept in a static hash keyed by form. Each row's position in its list is
 * the order in which LoadSkins paints. restingImage picks one of a row's images from the player
 * state. placeSkinControl moves or grows a row's rectangle by its anchor flags when the window's
 * size differs from skinDesignSize.
 */
#include "skin/SkinLayout.h"

#include <QHash>

namespace {

using K = TSkinStateKind;

// Short aliases of the TSkinControlFlag bits so that each table row fits on one line; they combine
// with |, as in RT | AS | BT.
constexpr unsigned AS = scAutoSize, ST = scStretch, CE = scCenter, RT = scRight, WI = scWiden,
                   BO = scBottom, HE = scHeighten, HI = scHidden, BT = scButton;

// Builds a control with one image and kind None, so restingImage always returns that image; load
// defaults to true, and only the lyrics table passes false.
TSkinControl c(TSRFormRecord form, const char* object, QRect rect, unsigned flags,
               const char* image, bool load = true) {
    return {form, QLatin1String(object), rect, flags, K::None, {QLatin1String(image)}, load};
}

// Builds a state-dependent control whose images are indexed by restingImage in the order given;
// for K::Play, the first entry is shown when stopped and the second while playing.
TSkinControl s(TSRFormRecord form, const char* object, QRect rect, unsigned flags, K kind,
               std::initializer_list<const char*> images) {
    QStringList list;
    for (const char* image : images)
        list.append(QLatin1String(image));
    return {form, QLatin1String(object), rect, flags, kind, list, true};
}

// Main window rows in its 341 x 167 design size; placeSkinControl maps them to a resized window.
// In a window 100 pixels wider, Image_Main_Middle (x 229, width 1, WI) becomes 101 wide, and
// Image_Main_Right (x 230, RT) moves to x 330, so the three background pieces stay joined.
QList<TSkinControl> mainControls() {
    const TSRFormRecord f = frControl;
    return {
        c(f, "Image_Main_Left", {0, 0, 229, 167}, AS, "SRSKIN_MAIN_LEFT"),
        c(f, "Image_Main_Middle", {229, 0, 1, 167}, WI | ST, "SRSKIN_MAIN_MIDDLE"),
        c(f, "Image_Main_Right", {230, 0, 111, 167}, RT | AS, "SRSKIN_MAIN_RIGHT"),
        c(f, "Image_Prev", {10, 119, 29, 34}, AS | BT, "SRSKIN_BUTTON_PREV"),
        s(f, "Image_Play", {39, 119, 34, 34}, AS | BT, K::Play,
          {"SRSKIN_BUTTON_PLAY", "SRSKIN_BUTTON_PAUSE"}),
        c(f, "Image_Stop", {73, 119, 29, 34}, AS | BT, "SRSKIN_BUTTON_STOP"),
        c(f, "Image_Next", {102, 119, 29, 34}, AS | BT, "SRSKIN_BUTTON_NEXT"),
        c(f, "Image_Open", {131, 119, 29, 34}, AS | BT, "SRSKIN_BUTTON_OPEN"),
        c(f, "Image_OpenDir", {171, 119, 13, 34}, AS | BT, "SRSKIN_BUTTON_OPENDIR"),
        c(f, "Image_OpenURL", {196, 119, 28, 34}, AS | BT, "SRSKIN_BUTTON_OPENURL"),
        c(f, "Image_Lylic", {237, 124, 29, 24}, RT | AS | BT, "SRSKIN_BUTTON_LYLIC"),
        c(f, "Image_EQ", {270, 124, 29, 24}, RT | AS | BT, "SRSKIN_BUTTON_EQ"),
        c(f, "Image_List", {302, 124, 29, 24}, RT | AS | BT, "SRSKIN_BUTTON_LIST"),
        s(f, "Image_PlayType", {237, 26, 20, 24}, RT | BT, K::PlayType,
          {"SRSKIN_BUTTON_123", "SRSKIN_BUTTON_321", "SRSKIN_BUTTON_213"}),
        s(f, "Image_RepeatType", {266, 26, 25, 24}, RT | BT, K::RepeatType,
          {"SRSKIN_BUTTON_ALL", "SRSKIN_BUTTON_ONE", "SRSKIN_BUTTON_X"}),
        c(f, "Image_Convert", {299, 26, 29, 24}, RT | BT, "SRSKIN_BUTTON_CONVERT"),
        c(f, "Image_Env", {266, 8, 14, 13}, RT | AS | BT, "SRSKIN_BUTTON_ENV"),
        c(f, "Image_Min", {286, 6, 9, 18}, RT | BT, "SRSKIN_BUTTON_MINIMIZED"),
        c(f, "Image_OpenRemote", {301, 6, 12, 18}, RT | BT, "SRSKIN_BUTTON_OPENREMOTE"),
        c(f, "Image_Close", {319, 6, 9, 18}, RT | BT, "SRSKIN_BUTTON_CLOSE"),
        s(f, "Image_SoundSet", {237, 108, 11, 7}, RT, K::Mute,
          {"SRSKIN_SOUND_ON", "SRSKIN_SOUND_OFF"}),
        c(f, "Image_Vol_Top", {255, 109, 0, 5}, RT | ST, "SRSKIN_SLIDE_TOP"),
        c(f, "Image_Vol_Thumb", {257, 107, 9, 9}, RT, "SRSKIN_SLIDE_THUMB"),
        c(f, "Image_sync_No1", {9, 108, 100, 7}, 0, "SRSKIN_VOL_SYNC_NO1"),
        c(f, "Image_Sync_No2", {109, 108, 10, 7}, WI | ST, "SRSKIN_VOL_SYNC_NO2"),
        c(f, "Image_Sync_No3", {119, 108, 41, 7}, RT, "SRSKIN_VOL_SYNC_NO3"),
        c(f, "Image_Sync_Top", {11, 109, 0, 5}, ST, "SRSKIN_SLIDE_TOP"),
        c(f, "Image_Sync_Thumb", {9, 107, 9, 9}, 0, "SRSKIN_SLIDE_THUMB"),
        c(f, "Image_Time_Thumb", {194, 109, 2, 6}, RT | AS, "SRSKIN_TIME_THUMB"),
        c(f, "Image_Spectrum_BG", {236, 56, 89, 39}, RT | AS | CE, "SRSKIN_SPECTRUM_BG"),
        c(f, "Image_Play_BG", {13, 26, 64, 76}, CE | ST | HI, "SRSKIN_PLAY_BG_BLACK"),
        c(f, "Image_Title_Arrow", {83, 58, 4, 7}, AS, "SRSKIN_TITLE_ARROW"),
        c(f, "Image_ScrollTitle", {93, 55, 131, 16}, ST, "SRSKIN_SCROLL_BS"),
    };
}

// Mini window rows in its 341 x 44 design size; the left and right backgrounds meet the one-pixel
// centre piece at x 230 and 231, the same way the main window's do.
QList<TSkinControl> miniControls() {
    const TSRFormRecord f = frMini;
    return {
        c(f, "Image_Mini_BG_LEFT", {0, 0, 230, 44}, 0, "SRSKIN_MINI_BG_LEFT"),
        c(f, "Image_Mini_BG_Center", {230, 0, 1, 44}, WI | ST, "SRSKIN_MINI_BG_CENTER"),
        c(f, "Image_Mini_BG_RIGHT", {231, 0, 110, 44}, RT, "SRSKIN_MINI_BG_RIGHT"),
        c(f, "Image_Btn_Prev", {7, 12, 16, 22}, BT, "SRSKIN_MINI_BUTTON_PREV"),
        // LoadSkins always gives the plain play image; the window refreshes it afterwards.
        c(f, "Image_Btn_Play", {24, 12, 18, 22}, BT, "SRSKIN_MINI_BUTTON_PLAY"),
        c(f, "Image_Btn_Stop", {43, 12, 16, 22}, BT, "SRSKIN_MINI_BUTTON_STOP"),
        c(f, "Image_Btn_Next", {60, 12, 16, 22}, BT, "SRSKIN_MINI_BUTTON_NEXT"),
        c(f, "Image_Btn_Open", {77, 12, 16, 22}, BT, "SRSKIN_MINI_BUTTON_OPEN"),
        c(f, "Image_Btn_Dir", {94, 12, 15, 10}, BT, "SRSKIN_MINI_BUTTON_DIR"),
        c(f, "Image_Btn_URL", {94, 24, 15, 10}, BT, "SRSKIN_MINI_BUTTON_URL"),
        c(f, "Image_Btn_List", {302, 20, 29, 16}, RT | BT, "SRSKIN_MINI_BUTTON_LIST"),
        c(f, "Image_Btn_EQ", {270, 20, 29, 16}, RT | BT, "SRSKIN_MINI_BUTTON_EQ"),
        c(f, "Image_Btn_Lylic", {238, 20, 29, 16}, RT | BT, "SRSKIN_MINI_BUTTON_LYLIC"),
        s(f, "Image_Btn_RepeatType", {260, 7, 16, 10}, RT | BT, K::RepeatType,
          {"SRSKIN_MINI_BUTTON_ALL", "SRSKIN_MINI_BUTTON_ONE", "SRSKIN_MINI_BUTTON_X"}),
        s(f, "Image_Btn_PlayType", {239, 7, 16, 10}, RT | BT, K::PlayType,
          {"SRSKIN_MINI_BUTTON_123", "SRSKIN_MINI_BUTTON_321", "SRSKIN_MINI_BUTTON_213"}),
        c(f, "Image_Btn_Convert", {281, 7, 16, 10}, RT | BT, "SRSKIN_MINI_BUTTON_CON"),
        c(f, "Image_Btn_Min", {304, 7, 8, 8}, RT | BT, "SRSKIN_MINI_BUTTON_MIN"),
        c(f, "Image_Btn_UnRoll", {314, 7, 8, 8}, RT | BT, "SRSKIN_MINI_BUTTON_UNROLL"),
        c(f, "Image_Btn_Close", {324, 7, 8, 8}, RT | BT, "SRSKIN_MINI_BUTTON_CLOSE"),
        c(f, "Image_Vol_Bottom", {135, 31, 95, 3}, CE | ST, "SRSKIN_MINI_VOL_BOTTOM"),
        c(f, "Image_Vol_Top", {135, 31, 0, 3}, ST, "SRSKIN_MINI_VOL_TOP"),
        // The mute switch shows "sound on" after a skin load; the window corrects it.
        c(f, "Image_SoundOff", {120, 30, 12, 7}, 0, "SRSKIN_MINI_SOUND_ON"),
        c(f, "Image_ScrollTitle", {129, 12, 100, 16}, AS | ST, "SRSKIN_MINI_SCROLLTITLE_BG"),
        c(f, "Image_Title_Arrow", {120, 14, 3, 6}, 0, "SRSKIN_MINI_TITLE_ARROW"),
    };
}

// The playlist window is laid out at its smallest size; the frame follows every edge.
QList<TSkinControl> playlistControls() {
    const TSRFormRecord f = frPL;
    return {
        c(f, "Image_Top_Left", {0, 0, 140, 23}, AS, "SRSKIN_PL_TOP_LEFT"),
        c(f, "Image_Top_Center", {140, 0, 161, 23}, WI | ST, "SRSKIN_PL_TOP_CENTER"),
        c(f, "Image_Top_Right", {301, 0, 40, 23}, RT | AS, "SRSKIN_PL_TOP_RIGHT"),
        c(f, "Image_Bottom_Left", {0, 128, 140, 39}, BO | AS, "SRSKIN_PL_BOTTOM_LEFT"),
        c(f, "Image_Bottom_Center", {140, 128, 7, 39}, BO | WI | ST, "SRSKIN_PL_BOTTOM_CENTER"),
        c(f, "Image_Bottom_Right", {147, 128, 194, 39}, RT | BO | AS, "SRSKIN_PL_BOTTOM_RIGHT"),
        c(f, "Image_Center_Left", {0, 23, 11, 105}, HE | ST, "SRSKIN_PL_CENTER_LEFT"),
        c(f, "Image_Center_Right", {330, 23, 11, 105}, RT | HE | ST, "SRSKIN_PL_CENTER_RIGHT"),
        c(f, "Image_Button_Add", {153, 138, 43, 20}, RT | BO | BT, "SRSKIN_PL_BUTTON_ADD"),
        c(f, "Image_Button_Del", {198, 138, 43, 20}, RT | BO | BT, "SRSKIN_PL_BUTTON_DEL"),
        c(f, "Image_Button_Sort", {243, 138, 43, 20}, RT | BO | BT, "SRSKIN_PL_BUTTON_SORT"),
        c(f, "Image_Button_List", {288, 138, 43, 20}, RT | BO | BT, "SRSKIN_PL_BUTTON_LIST"),
        c(f, "Image_Button_Close", {320, 5, 9, 13}, RT | BT, "SRSKIN_PL_BUTTON_CLOSE"),
        c(f, "Image_Button_AllCount", {11, 138, 20, 20}, BO | BT, "SRSKIN_PL_BUTTON_COUNT"),
    };
}

// The rows are appended rather than listed, because the eleven sliders are generated from the
// eqscale geometry; the background Image_Main comes first, so it is painted before everything on
// top of it.
QList<TSkinControl> eqControls() {
    const TSRFormRecord f = frEQ;
    QList<TSkinControl> list = {
        c(f, "Image_Main", {0, 0, 341, 167}, 0, "SRSKIN_EQ_MAIN"),
        c(f, "Image_EQ_Pan_Bottom", {270, 40, 48, 6}, 0, "SRSKIN_EQ_PAN_BOTTOM"),
        c(f, "Image_EQ_PAN_Thumb", {290, 39, 8, 8}, 0, "SRSKIN_EQ_PAN_THUMB"),
    };
    // Appends three rows per slider: the track, the lit strip and the thumb. The strip starts at
    // kStripBottom with height 0 and is stretched (ST), so its height can be set at run time
    // without a fixed picture size.
    auto slider = [&](const QString& prefix, int x) {
        using namespace eqscale;
        // Builds the object name as Latin-1 bytes because c takes a const char*; the temporary
        // array lives until the end of each append statement, which is long enough for c to copy
        // it into a QString. For example, prefix Image_EQ3 and part _Thumb give Image_EQ3_Thumb.
        auto name = [&](const char* part) { return (prefix + QLatin1String(part)).toLatin1(); };
        list.append(c(f, name("_Slide_Bottom").constData(), {x, kTrackTop, 6, kTrackHeight}, 0,
                      "SRSKIN_EQ_SLIDE_BOTTOM"));
        // The strip sits one pixel inside the 6-wide track and is 4 wide, so x + 1 to x + 5 leaves
        // a one-pixel track edge on each side.
        list.append(c(f, name("_Slide_Top").constData(), {x + 1, kStripBottom, 4, 0}, ST,
                      "SRSKIN_EQ_SLIDE_TOP"));
        // The 10-wide thumb starts 2 pixels left of the track, so both share the centre x + 3. For
        // band 1 at x 52, the track spans 52 to 58 and the thumb spans 50 to 60.
        list.append(
            c(f, name("_Thumb").constData(), {x - 2, 134, 10, 8}, 0, "SRSKIN_EQ_SLIDE_THUMB"));
    };
    // Ten band sliders, named Image_EQ1 to Image_EQ10, at the x positions of kBandX; band index 0
    // becomes Image_EQ1 at x 52.
    for (int band = 0; band < 10; ++band)
        slider(QStringLiteral("Image_EQ%1").arg(band + 1), eqscale::kBandX[band]);
    // The master slider uses the same three parts and names, with the prefix Image_EQ_Master, at x
    // 291.
    slider(QStringLiteral("Image_EQ_Master"), eqscale::kMasterX);
    // The switch lists its off image first and its on image second, so restingImage shows the on
    // image only when onEQ is set.
    list.append(s(f, "Image_EQ_Use", {12, 26, 33, 20}, BT, K::EQSwitch,
                  {"SRSKIN_EQ_BUTTON_OFF", "SRSKIN_EQ_BUTTON_ON"}));
    list.append(c(f, "Image_EQ_Save", {133, 26, 33, 20}, BT, "SRSKIN_EQ_BUTTON_SAVE"));
    list.append(c(f, "Image_EQ_Del", {169, 26, 33, 20}, BT, "SRSKIN_EQ_BUTTON_DEL"));
    list.append(c(f, "Image_EQ_Init", {205, 26, 43, 20}, BT, "SRSKIN_EQ_BUTTON_INIT"));
    list.append(c(f, "Image_EQ_Close", {319, 6, 9, 13}, BT, "SRSKIN_EQ_BUTTON_CLOSE"));
    list.append(c(f, "Image_Combo_Arrow", {114, 30, 12, 12}, BT, "SRSKIN_EQ_BUTTON_DROP"));
    return list;
}

// The lyrics window paints itself through DrawSkinData; LoadSkins leaves it alone.
QList<TSkinControl> lyricsControls() {
    // Single flag passed as the load argument of every row, so that each lyrics control is skipped
    // by LoadSkins while its rectangle and image name stay available to findSkinControl.
    const TSRFormRecord f = frLyrics;
    const bool no = false;
    return {
        c(f, "Image_Top_Left", {0, 0, 76, 23}, 0, "SRSKIN_LYRICS_TOP_LEFT", no),
        c(f, "Image_Top_Center", {76, 0, 243, 23}, WI | ST, "SRSKIN_LYRICS_TOP_CENTER", no),
        c(f, "Image_Top_Right", {318, 0, 23, 23}, RT, "SRSKIN_LYRICS_TOP_RIGHT", no),
        c(f, "Image_Top2_Left", {0, 21, 151, 20}, 0, "SRSKIN_LYRICS_TOP2_LEFT", no),
        c(f, "Image_Top2_Center", {150, 21, 7, 20}, WI | ST, "SRSKIN_LYRICS_TOP2_CENTER", no),
        c(f, "Image_Top2_Right", {156, 21, 185, 20}, RT, "SRSKIN_LYRICS_TOP2_RIGHT", no),
        c(f, "Image_Center_Left", {0, 41, 12, 86}, HE | ST, "SRSKIN_LYRICS_CENTER_LEFT", no),
        c(f, "Image_Center_Right", {318, 41, 23, 86}, RT | HE | ST, "SRSKIN_LYRICS_CENTER_RIGHT",
          no),
        c(f, "Image_Bottom_Left", {0, 127, 76, 40}, BO, "SRSKIN_LYRICS_BOTTOM_LEFT", no),
        c(f, "Image_Bottom_Center", {76, 127, 59, 40}, BO | WI | ST, "SRSKIN_LYRICS_BOTTOM_CENTER",
          no),
        c(f, "Image_Bottom_Right", {133, 127, 208, 40}, RT | BO, "SRSKIN_LYRICS_BOTTOM_RIGHT", no),
        c(f, "Image_Button_Alpha", {263, 136, 65, 20}, RT | BO | BT,
          "SRSKIN_LYRICS_BUTTON_ALPHA_LYRIC", no),
        c(f, "Image_Button_Add", {116, 136, 65, 20}, RT | BO | HI | BT,
          "SRSKIN_LYRICS_BUTTON_ADD_LYRIC", no),
        c(f, "Image_Button_Mod", {187, 136, 43, 20}, RT | BO | HI | BT,
          "SRSKIN_LYRICS_BUTTON_MOD_LYRIC", no),
        c(f, "Image_Button_Rec", {236, 136, 43, 20}, RT | BO | HI | BT,
          "SRSKIN_LYRICS_BUTTON_REC_LYRIC", no),
        c(f, "Image_Button_Rep", {285, 136, 43, 20}, RT | BO | HI | BT,
          "SRSKIN_LYRICS_BUTTON_REP_LYRIC", no),
        c(f, "Image_Button_Close", {319, 6, 9, 15}, RT | BT, "SRSKIN_LYRICS_BUTTON_CLOSE", no),
    };
}

} // namespace

// Maps the state field that matches kind to an index into images. The index is then clamped, so an
// out-of-range value shows the nearest image instead of failing: a repeatType of 5 with three
// images gives index 2, and -1 gives 0. Kind None always uses index 0.
QString TSkinControl::restingImage(const TSkinState& state) const {
    int index = 0;
    switch (kind) {
    case K::None:
        break;
    case K::Play:
        index = state.playing ? 1 : 0;
        break;
    case K::PlayType:
        index = state.playType;
        break;
    case K::RepeatType:
        index = state.repeatType;
        break;
    case K::Mute:
        index = state.muted ? 1 : 0;
        break;
    case K::EQSwitch:
        index = state.onEQ ? 1 : 0;
        break;
    }
    return images.value(qBound(0, index, int(images.size()) - 1));
}

// These sizes match the table rectangles: every row of the main, playlist, EQ and lyrics tables
// ends at or before 341 x 167, and the mini rows end at or before 341 x 44. frNone and frEnv get
// an empty size.
QSize skinDesignSize(TSRFormRecord form) {
    switch (form) {
    case frMini:
        return {341, 44};
    case frAlphaLyrics:
        return {499, 78};
    case frNone:
    case frEnv:
        return {};
    default:
        return {341, 167};
    }
}

// The hash is built on the first call and never modified afterwards, so the returned references
// stay valid for the rest of the program. Forms without a table, such as frAlphaLyrics, share the
// static empty list.
const QList<TSkinControl>& skinControls(TSRFormRecord form) {
    static const QHash<int, QList<TSkinControl>> tables = {
        {frControl, mainControls()}, {frMini, miniControls()},     {frPL, playlistControls()},
        {frEQ, eqControls()},        {frLyrics, lyricsControls()},
    };
    static const QList<TSkinControl> none;
    const auto it = tables.constFind(form);
    return it == tables.cend() ? none : *it;
}

// Linear search for the first row with exactly that object name (the comparison is
// case-sensitive). The returned pointer points into the static table, so it stays valid; null when
// no row matches.
const TSkinControl* findSkinControl(TSRFormRecord form, const QString& object) {
    for (const TSkinControl& control : skinControls(form))
        if (control.object == object)
            return &control;
    return nullptr;
}

// Applies the size difference to the design rectangle along each axis. Widen takes precedence over
// right, and heighten over bottom; rows with neither flag on an axis keep their design position on
// it. Example: the playlist's Image_Bottom_Right {147, 128, 194, 39}, with RT | BO, in a 441 x 267
// window gives dx = dy = 100 and becomes {247, 228, 194, 39}. A smaller window gives negative
// differences, which shrink or move the rectangle left or up.
QRect placeSkinControl(const TSkinControl& control, QSize design, QSize actual) {
    QRect r = control.rect;
    const int dx = actual.width() - design.width();
    const int dy = actual.height() - design.height();
    if (control.flags & scWiden)
        r.setWidth(r.width() + dx);
    else if (control.flags & scRight)
        r.translate(dx, 0);
    if (control.flags & scHeighten)
        r.setHeight(r.height() + dy);
    else if (control.flags & scBottom)
        r.translate(0, dy);
    return r;
}
