#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// Vector icons of the default skin, designed on a 16 x 16 grid and scaled into a box.
enum class TIcon {
    Prev,
    Play,
    Pause,
    Stop,
    Next,
    Eject,
    Folder,
    Radio,
    List,
    Equalizer,
    Lyrics,
    Convert,
    Gear,
    Minimise,
    MiniMode,
    Unroll,
    Close,
    Shuffle,
    RepeatAll,
    RepeatOne,
    RepeatOff,
    Speaker,
    SpeakerMute,
    Plus,
    Minus,
    Sort,
    Down,
    Up,
    Note,
    Desktop,
    Pencil,
    Record,
    Flag,
    Power,
};

// Draws the icon centred in the box at the largest square that fits, or at `size` pixels.
void drawIcon(QPainter& p, TIcon icon, QRectF box, QColor color, qreal size = 0);
