#pragma once

#include "skin/FormRecord.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The skinned controls of each window at design size: object name, place, how the control
// follows a resize, how it shows its picture, and its resting image. The windows name their
// image controls by these object names; the loader paints them from this table, in its
// order, and the default skin is painted to fit it.
enum TSkinControlFlag : unsigned {
    scAutoSize = 1u << 0, // takes the size of its picture
    scStretch = 1u << 1,  // scales the picture to its bounds
    scCenter = 1u << 2,   // centres the picture
    scRight = 1u << 3,    // keeps its distance from the right edge
    scWiden = 1u << 4,    // keeps both horizontal distances (grows with the width)
    scBottom = 1u << 5,   // keeps its distance from the bottom edge
    scHeighten = 1u << 6, // keeps both vertical distances (grows with the height)
    scHidden = 1u << 7,   // hidden at rest
    scButton = 1u << 8,   // an image button with hover and pressed images
};

// Which state picks a control's resting image among its alternatives.
enum class TSkinStateKind { None, Play, PlayType, RepeatType, Mute, EQSwitch };

// What the state-dependent controls show when a window is painted.
struct TSkinState {
    bool playing = false; // player state pmPlay or pmResume
    int playType = 0;     // TMusicPlayType: mpOrder, mpBackOrder, mpRandom
    int repeatType = 0;   // TMusicRepeatType: mrAll, mrOne, mrEnd
    bool muted = false;
    bool onEQ = false;
};

struct TSkinControl {
    TSRFormRecord form;
    QString object;
    QRect rect;
    unsigned flags;
    TSkinStateKind kind;
    QStringList images; // alternatives by state; one entry for plain controls
    bool loadSkins;     // painted by LoadSkins (in table order)

    QString restingImage(const TSkinState& state) const;
};

// The client size of a window as designed.
QSize skinDesignSize(TSRFormRecord form);

// The skinned controls of a window, in the order LoadSkins paints them.
const QList<TSkinControl>& skinControls(TSRFormRecord form);
const TSkinControl* findSkinControl(TSRFormRecord form, const QString& object);

// A control's place in a window of another size, by its anchors.
QRect placeSkinControl(const TSkinControl& control, QSize design, QSize actual);

// The EQ slider geometry every skin keeps: track tops, the 0 dB thumb top and the row where
// the lit strip ends.
namespace eqscale {
constexpr int kTrackTop = 57;
constexpr int kTrackHeight = 85;
constexpr int kStripBottom = 142;
constexpr int kZeroThumbTop = 95;
constexpr int kBandX[10] = {52, 73, 94, 115, 136, 156, 177, 198, 219, 240};
constexpr int kMasterX = 291;
} // namespace eqscale
