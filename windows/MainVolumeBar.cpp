// The volume bar's clamps: a position a little left of the track mutes, one a little right of
// it (or 0) means full volume. The two window coordinates of those zones follow the right
// edge, as the bar does, so a widened window keeps the same zones.
#include "windows/MainVolumeBar.h"

#include "app/SRDM.h"
#include "skin/SkinImage.h"

#include <cmath>

namespace {
// The window width the two zone coordinates below were laid out for; widthDelta measures a resized
// window against it.
constexpr int kDesignWidth = 341;
constexpr int kMuteZoneLeft = 250;  // window x at design width
constexpr int kFullZoneRight = 326; // window x at design width
} // namespace

TMainVolumeBar::TMainVolumeBar(TSRDM& dm, Parts parts, QObject* parent)
    : QObject(parent), m_dm(dm), m_parts(parts) {
    // Both the track and the filled part send their presses to VolMouseDown with the press x as
    // the image reports it, for any mouse button.
    auto trackPress = [this](TSkinImage* control) {
        connect(control, &TSkinImage::mousePressed, this,
                [this](Qt::MouseButton, QPoint pos) { VolMouseDown(pos.x()); });
    };
    trackPress(m_parts.bottom);
    trackPress(m_parts.top);
    connect(m_parts.thumb, &TSkinImage::mousePressed, this, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton)
            FVolNowTracking = true;
    });
    connect(m_parts.thumb, &TSkinImage::mouseMoved, this, [this](Qt::MouseButtons, QPoint pos) {
        if (FVolNowTracking)
            SetVolumeThumb(m_parts.thumb->x() + pos.x() - m_parts.thumb->width() / 2, true, false);
    });
    connect(m_parts.thumb, &TSkinImage::mouseReleased, this, [this](Qt::MouseButton, QPoint) {
        if (!FVolNowTracking)
            return;
        FVolNowTracking = false;
        // SetVolSync is called only when a tracked drag ends, not at each move.
        m_dm.SetVolSync();
    });
    connect(m_parts.soundSet, &TSkinImage::mousePressed, this,
            [this](Qt::MouseButton, QPoint) { SoundSetMouseDown(); });
    connect(m_parts.soundSet, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_dm.SetVolSync(); });
}

int TMainVolumeBar::trackLeft() const {
    return m_parts.bottom->x();
}

int TMainVolumeBar::trackRange() const {
    return m_parts.bottom->width() - m_parts.thumb->width();
}

int TMainVolumeBar::widthDelta() const {
    const QWidget* window = m_parts.bottom->parentWidget();
    // Without a parent widget no shift is applied, so the zones stay at their design coordinates.
    return window ? window->width() - kDesignWidth : 0;
}

void TMainVolumeBar::SetVolumeThumb(int x, bool showMessage, bool forceSoundOn) {
    const int L = trackLeft();
    const int R = L + trackRange();
    const int dx = widthDelta();
    // Example at design width with L = 260 and R = 310: x = 255 snaps to 260 and mutes, and x =
    // 320 snaps to 310, full volume. x = 240 or 330 falls outside both zones and is rejected
    // below.
    if (kMuteZoneLeft + dx <= x && x < L)
        x = L;
    else if ((R < x && x < kFullZoneRight + dx) || x == 0)
        x = R;
    if (x < L || x > R || trackRange() <= 0)
        return;
    // The left end mutes and draws the off image. Any other place unmutes only when sound is off
    // or forceSoundOn is set, so ordinary moves leave the switch image alone.
    if (x == L) {
        m_dm.SetSoundOff(true);
        m_dm.DrawSkinData(frControl, m_parts.soundSet, QStringLiteral("SRSKIN_SOUND_OFF"));
    } else if (m_dm.SoundOff() || forceSoundOn) {
        m_dm.SetSoundOff(false);
        m_dm.DrawSkinData(frControl, m_parts.soundSet, QStringLiteral("SRSKIN_SOUND_ON"));
    }
    m_parts.thumb->move(x, m_parts.thumb->y());
    m_parts.top->resize(x + m_parts.thumb->width() / 2 - L, m_parts.top->height());
    // The percent is an integer and truncated: with trackRange 50, a thumb 37 pixels in gives 74,
    // sent to SetVolume as 0.74.
    const int p = (x - L) * 100 / trackRange();
    m_dm.SetVolume(float(p) / 100.0f);
    if (showMessage)
        Q_EMIT message(QString::number(p) + QLatin1Char('%'));
}

void TMainVolumeBar::VolMouseDown(int x) {
    SetVolumeThumb(x + trackLeft() - m_parts.thumb->width() / 2, true, false);
}

void TMainVolumeBar::Louder() {
    VolMouseDown(m_parts.top->width() + 1);
}

void TMainVolumeBar::Softer() {
    VolMouseDown(m_parts.thumb->x() - trackLeft() - 1);
}

void TMainVolumeBar::SoundSetMouseDown() {
    if (m_dm.SoundOff()) {
        // The saved place is kept in design coordinates so a resize in between still fits.
        const int saved = PrevVolPos_Basic;
        // 0 is passed through unshifted, and SetVolumeThumb turns x == 0 into the right end; that
        // is why a saved 0 means full volume.
        SetVolumeThumb(saved == 0 ? 0 : saved + widthDelta(), true, true);
    } else {
        PrevVolPos_Basic = m_parts.thumb->x() - widthDelta();
        SetVolumeThumb(trackLeft(), true, false);
    }
}

void TMainVolumeBar::PlaceFromSettings() {
    const int L = trackLeft();
    // The stored volume is rounded to a whole percent and scaled into the track: Volume 0.5 over a
    // range of 50 puts the thumb 25 pixels in. When muted, the thumb goes to the left end, which
    // mutes again.
    const int x =
        m_dm.SoundOff() ? L : L + trackRange() * int(std::lround(m_dm.Volume() * 100)) / 100;
    SetVolumeThumb(x, false, false);
}

void TMainVolumeBar::ApplyVolSync(bool soundOff, int percent) {
    m_dm.DrawSkinData(frControl, m_parts.soundSet,
                      soundOff ? QStringLiteral("SRSKIN_SOUND_OFF")
                               : QStringLiteral("SRSKIN_SOUND_ON"));
    // The thumb and fill come from VolLayout's percent. SetVolume and SetSoundOff are not called
    // here, so only the display changes.
    const TVolLayout layout =
        VolLayout(percent, 0, trackLeft(), m_parts.bottom->width(), m_parts.thumb->width());
    m_parts.thumb->move(layout.thumbLeft, m_parts.thumb->y());
    m_parts.top->resize(layout.fillWidth, m_parts.top->height());
}
