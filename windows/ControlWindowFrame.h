#pragma once

#include <QSize>

class QWidget;
class TWindowDrag;

// The frame both control windows share: borderless, black beneath the controls (a label with
// no skin picture under it never keeps old digits), open to drops, at its design size; the
// height stays, the width may grow from the design width, by hand through `drag` too.
void SetUpControlWindowFrame(QWidget* window, TWindowDrag& drag, QSize design);
