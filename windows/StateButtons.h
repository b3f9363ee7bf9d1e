#pragma once

#include "skin/FormRecord.h"
#include "skin/SkinImage.h"

#include <QString>

class TSRDM;

// What the two control windows' state buttons share: the picture names of a button's looks,
// and the play-order and repeat buttons, which show the current state in picture and hint.
namespace StateButtons {

// The suffix of a look's picture: "_OVER", "_DOWN", nothing at rest.
QString LookSuffix(TSkinButton::Look look);
// The hints naming the current play order and repeat mode, translated.
QString PlayTypeHint(const TSRDM& dm);
QString RepeatTypeHint(const TSRDM& dm);
// The buttons take the state's picture from their skin entry (one picture a state) and name
// the state in their hint whenever the pointer enters.
void ConnectTypeButtons(TSRDM& dm, TSRFormRecord form, TSkinButton* playType,
                        TSkinButton* repeatType);

} // namespace StateButtons
