#pragma once

#include "skin/FormRecord.h"

#include <QRect>
#include <optional>

class QWidget;
class TSRDM;
class TSkinImage;
class TSkinScrollBar;
struct TSkinControl;

// A control of a window's skin table: a button that paints its looks through the data module,
// or a plain picture; named and flagged (auto size, stretch, centre, hidden) as the table says.
// `place` is its place at the window's design size; a window that places its controls itself
// gives none.
TSkinImage* CreateSkinControl(TSRDM& dm, TSRFormRecord form, const TSkinControl& skin,
                              QWidget* window, std::optional<QRect> place = {});

// The playlist skin's scroll bar pictures (background, arrows, thumb) on a bar; the lyrics
// window, whose skin has none, borrows them.
void PaintPlayListScrollBar(TSRDM& dm, TSkinScrollBar* bar);
