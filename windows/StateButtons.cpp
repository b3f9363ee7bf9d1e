/*
 * Builds the state buttons' picture names and hints from the player's current play order and
 * repeat mode. Each look's picture is the skin entry's picture for the state's integer value plus
 * a look suffix, so the name is worked out anew whenever the button asks for it. The hint is
 * rebuilt each time the pointer enters.
 */
#include "windows/StateButtons.h"

#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinLayout.h"

namespace StateButtons {

// Any look other than Over and Down gives an empty suffix, so the resting look uses the bare
// picture name.
QString LookSuffix(TSkinButton::Look look) {
    switch (look) {
    case TSkinButton::Look::Over:
        return QStringLiteral("_OVER");
    case TSkinButton::Look::Down:
        return QStringLiteral("_DOWN");
    case TSkinButton::Look::Resting:
        break;
    }
    return {};
}

// The ordered mode, and any value the switch does not list, fall through to the ordered hint.
QString PlayTypeHint(const TSRDM& dm) {
    switch (dm.GetMusicPlayType()) {
    case mpBackOrder:
        return dm._T(N_("역순재생"));
    case mpRandom:
        return dm._T(N_("랜덤재생"));
    case mpOrder:
        break;
    }
    return dm._T(N_("순차재생"));
}

QString RepeatTypeHint(const TSRDM& dm) {
    switch (dm.GetMusicRepeatType()) {
    case mrOne:
        return dm._T(TSRDM::RepeatOneCaption());
    case mrEnd:
        return dm._T(N_("반복 안함"));
    case mrAll:
        break;
    }
    return dm._T(N_("전체 반복"));
}

void ConnectTypeButtons(TSRDM& dm, TSRFormRecord form, TSkinButton* playType,
                        TSkinButton* repeatType) {
    const TSkinControl* playSkin = findSkinControl(form, playType->objectName());
    const TSkinControl* repeatSkin = findSkinControl(form, repeatType->objectName());
    // The lambdas keep dm by reference and the skin entries by pointer, so both must outlive the
    // buttons. For example, a random play state picks the picture at index int(mpRandom).
    playType->setNames([&dm, playSkin](TSkinButton::Look look) -> QString {
        return playSkin->images.value(int(dm.GetMusicPlayType())) + LookSuffix(look);
    });
    repeatType->setNames([&dm, repeatSkin](TSkinButton::Look look) -> QString {
        return repeatSkin->images.value(int(dm.GetMusicRepeatType())) + LookSuffix(look);
    });
    QObject::connect(playType, &TSkinImage::mouseEntered, playType,
                     [&dm, playType] { playType->setToolTip(PlayTypeHint(dm)); });
    QObject::connect(repeatType, &TSkinImage::mouseEntered, repeatType,
                     [&dm, repeatType] { repeatType->setToolTip(RepeatTypeHint(dm)); });
}

} // namespace StateButtons
