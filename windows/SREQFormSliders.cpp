// The equalizer window's sliders: ten bands and the master volume on the fixed scale (thumb
// top 95 is 0 dB; see app/EQScale.h), and the pan bar. A click on a track sends at once; a
// dragged thumb sends when it is let go.
#include "app/EQScale.h"
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "windows/SREQForm.h"

namespace {

// Object-name prefix of a slider: tag 11 gives Image_EQ_Master, tag 3 gives Image_EQ3.
QString sliderPrefix(int tag) {
    return tag == TSREQForm::kMaster ? QStringLiteral("Image_EQ_Master")
                                     : QStringLiteral("Image_EQ%1").arg(tag);
}

// The pan thumb is placed by its left edge, while pan values are worked out from its middle, this
// many pixels further right.
constexpr int kThumbHalfWidth = 4;

} // namespace

TSkinImage* TSREQForm::track(int tag) const {
    return Control(sliderPrefix(tag) + QLatin1String("_Slide_Bottom"));
}
TSkinImage* TSREQForm::strip(int tag) const {
    return Control(sliderPrefix(tag) + QLatin1String("_Slide_Top"));
}
TSkinImage* TSREQForm::thumb(int tag) const {
    return Control(sliderPrefix(tag) + QLatin1String("_Thumb"));
}

// The slider's value is held only as the thumb's y; sendThumb converts it when needed.
int TSREQForm::ThumbTop(int tag) const {
    return thumb(tag)->y();
}

QRect TSREQForm::StripRect(int tag) const {
    const TSkinImage* s = strip(tag);
    // A hidden strip reports an empty rect, so callers can tell it apart from a visible one.
    return s->isHidden() ? QRect() : s->geometry();
}

int TSREQForm::PanThumbLeft() const {
    return Control(QStringLiteral("Image_EQ_PAN_Thumb"))->x();
}

void TSREQForm::connectSlider(int tag) {
    // The track and its lit strip both take clicks, at the row within the track.
    for (TSkinImage* part : {track(tag), strip(tag)})
        connect(part, &TSkinImage::mousePressed, this,
                [this, tag, part](Qt::MouseButton b, QPoint pos) {
                    if (b == Qt::LeftButton)
                        ClickTrack(tag, part->y() + pos.y() - EQScale::kTrackTop);
                });
    TSkinImage* t = thumb(tag);
    connect(t, &TSkinImage::mousePressed, this, [this](Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton)
            FNowTracking = true;
    });
    connect(t, &TSkinImage::mouseMoved, this, [this, tag, t](Qt::MouseButtons, QPoint pos) {
        if (!FNowTracking)
            return;
        // The thumb's bottom follows the pointer.
        const int top = t->y() + pos.y() - 8;
        // A top outside kDragTopMin..kDragTopMax is ignored rather than clamped, so a fast drag
        // past an end leaves the thumb at its last accepted place.
        if (top > EQScale::kDragTopMin - 1 && top < EQScale::kDragTopMax + 1)
            placeThumb(tag, top);
    });
    connect(t, &TSkinImage::mouseReleased, this, [this, tag](Qt::MouseButton b, QPoint) {
        if (b != Qt::LeftButton || !FNowTracking)
            return;
        // The gain is sent only here, on release. A release without a left press on the thumb
        // first sends nothing.
        FNowTracking = false;
        sendThumb(tag);
    });
}

void TSREQForm::placeThumb(int tag, int top) {
    TSkinImage* t = thumb(tag);
    t->move(t->x(), top);
    TSkinImage* s = strip(tag);
    // The strip runs from 3 px below the thumb's top down to kStripBottom. With top = kStripBottom
    // - 3 the height is 0, and the strip is hidden instead of getting a negative height.
    const int height = EQScale::kStripBottom - (top + 3);
    s->setGeometry(s->x(), top + 3, s->width(), qMax(0, height));
    s->setVisible(height > 0);
}

void TSREQForm::sendThumb(int tag) {
    const int top = ThumbTop(tag);
    if (tag == kMaster)
        m_dm.SetMasterVolume(EQScale::MasterForTop(top));
    else
        m_dm.EQ().SetEQOne(tag - 1, EQScale::GainForTop(top));
}

void TSREQForm::ClickTrack(int tag, int row) {
    // Drops any drag in progress so a later thumb release sends nothing twice. The row is then
    // turned into a thumb top by adding kRowToTop, and the result is sent at once.
    FNowTracking = false;
    placeThumb(tag, row + EQScale::kRowToTop);
    sendThumb(tag);
}

void TSREQForm::placeMasterFromVolume(float volume) {
    const int top = EQScale::MasterTopForVolume(volume);
    placeThumb(kMaster, top);
    TSkinImage* s = strip(kMaster);
    // After the computed placement, a volume of exactly 1 lights the whole track and 0 or -1 hides
    // the strip. Any other volume keeps what placeThumb set.
    if (volume == 1.0f) {
        s->setGeometry(s->x(), EQScale::kTrackTop, s->width(), EQScale::kTrackHeight);
        s->show();
    } else if (volume == 0.0f || volume == -1.0f) {
        s->hide();
    }
}

void TSREQForm::placePanFromPlayer(float pan) {
    const TSkinImage* bar = Control(QStringLiteral("Image_EQ_Pan_Bottom"));
    // Positive pan is scaled by the right half, which gets the extra pixel of an odd width, and
    // negative pan by the left half. Example: bar at x 100, width 51 gives centre 125 and right
    // 26. Pan 0.5 gives 138, left 134; pan -1 gives 100, left 96.
    const int centre = bar->x() + bar->width() / 2;
    const int right = bar->x() + bar->width() - centre;
    int left = centre - kThumbHalfWidth;
    if (pan > 0)
        left = int(std::lrint(centre + pan * right)) - kThumbHalfWidth;
    else if (pan < 0)
        left = int(std::lrint(centre + pan * (bar->width() / 2))) - kThumbHalfWidth;
    TSkinImage* t = Control(QStringLiteral("Image_EQ_PAN_Thumb"));
    t->move(left, t->y());
}

void TSREQForm::connectPan() {
    TSkinImage* bar = Control(QStringLiteral("Image_EQ_Pan_Bottom"));
    TSkinImage* t = Control(QStringLiteral("Image_EQ_PAN_Thumb"));
    connect(bar, &TSkinImage::mousePressed, this, [this, bar, t](Qt::MouseButton b, QPoint pos) {
        if (b != Qt::LeftButton)
            return;
        const int left = bar->x() + pos.x();
        // The thumb's left edge jumps to the click only strictly inside the bar; the pan is sent
        // on release.
        if (left > bar->x() && left < bar->x() + bar->width())
            t->move(left, t->y());
    });
    connect(t, &TSkinImage::mousePressed, this, [this](Qt::MouseButton b, QPoint) {
        if (b == Qt::LeftButton)
            m_panTracking = true;
    });
    connect(t, &TSkinImage::mouseMoved, this, [this, t](Qt::MouseButtons, QPoint pos) {
        if (m_panTracking)
            panMoved(t->x() + pos.x());
    });
    // A release on either the bar or the thumb, with any button, ends tracking and sends the pan.
    for (TSkinImage* part : {bar, t})
        connect(part, &TSkinImage::mouseReleased, this, [this](Qt::MouseButton, QPoint) {
            m_panTracking = false;
            panReleased();
        });
}

void TSREQForm::panMoved(int left) {
    const TSkinImage* bar = Control(QStringLiteral("Image_EQ_Pan_Bottom"));
    TSkinImage* t = Control(QStringLiteral("Image_EQ_PAN_Thumb"));
    // Only lefts that keep the thumb's middle strictly inside the bar are taken; others are
    // ignored, not clamped.
    if (left > bar->x() - kThumbHalfWidth && left < bar->x() + bar->width() - kThumbHalfWidth)
        t->move(left, t->y());
}

void TSREQForm::panReleased() {
    const TSkinImage* bar = Control(QStringLiteral("Image_EQ_Pan_Bottom"));
    const int centre = bar->x() + bar->width() / 2;
    // This reverses placePanFromPlayer using the thumb's middle. With the bar above, left 134
    // gives middle 138 and pan 13 / 26 = 0.5. Left 96 gives middle 100 and pan -25 / 25 = -1.
    const int t = PanThumbLeft() + kThumbHalfWidth;
    float pan = 0;
    if (t > centre)
        pan = float(t - centre) / float(bar->x() + bar->width() - centre);
    else if (t < centre)
        pan = -float(centre - t) / float(bar->width() / 2);
    m_dm.SetPanPos(pan);
}
