/*
 * Turns three skin images into a seek bar over the data module. Presses on the track or on the
 * filled part seek at once through SeekAt. A press on the thumb sets FSyncNowTracking instead;
 * dragging then moves the thumb and resizes the fill directly, and releasing seeks at the thumb's
 * place. SetProgress is the display side and does nothing while FSyncNowTracking is set, so the
 * tick and a drag do not both move the thumb. SeekAt clears the flag on every call, whether or not
 * it seeks.
 */
#include "windows/MainPositionBar.h"

#include "app/SRDM.h"
#include "skin/SkinImage.h"

#include <cmath>

TMainPositionBar::TMainPositionBar(TSRDM& dm, Parts parts, QObject* parent)
    : QObject(parent), m_dm(dm), m_parts(parts) {
    for (TSkinImage* control : {m_parts.bottom, m_parts.top})
        connect(control, &TSkinImage::mousePressed, this,
                [this, control](Qt::MouseButton button, QPoint pos) {
                    // pos is relative to the pressed image, so adding the image's x gives the
                    // window x that SeekAt expects; only the left button seeks.
                    if (button == Qt::LeftButton)
                        SeekAt(control->x() + pos.x());
                });
    TSkinImage* thumb = m_parts.thumb;
    connect(thumb, &TSkinImage::mousePressed, this, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton)
            FSyncNowTracking = true;
    });
    connect(thumb, &TSkinImage::mouseMoved, this, [this, thumb](Qt::MouseButtons, QPoint pos) {
        // The drag follows only while playing, so not while paused and not for a stream; otherwise
        // the thumb stays put until release.
        if (!FSyncNowTracking || m_dm.GetMusicPlayMode() != pmPlay ||
            m_dm.GetNowPlayExtType() == etUrl)
            return;
        const int left = thumb->x() + pos.x() - thumb->width() / 4;
        const int low = m_parts.bottom->x();
        // A place that would push the thumb off either end of the track is dropped rather than
        // clamped, so the thumb stays where it last was.
        if (left < low || left > low + m_parts.bottom->width() - thumb->width())
            return;
        thumb->move(left, thumb->y());
        m_parts.top->resize(left - low, m_parts.top->height());
    });
    connect(thumb, &TSkinImage::mouseReleased, this,
            [this, thumb](Qt::MouseButton button, QPoint pos) {
                if (button != Qt::LeftButton)
                    return;
                if (seekable())
                    SeekAt(thumb->x() + pos.x());
                FSyncNowTracking = false;
            });
}

bool TMainPositionBar::seekable() const {
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    // A stream has no length to seek in.
    return (mode == pmPlay || mode == pmResume) && m_dm.GetNowPlayExtType() != etUrl;
}

int TMainPositionBar::TrackWidth() const {
    return m_parts.bottom->width();
}

int TMainPositionBar::Range() const {
    return m_parts.bottom->width() - m_parts.thumb->width();
}

void TMainPositionBar::SeekAt(int windowX) {
    if (seekable() && Range() > 0) {
        const double x = windowX - m_parts.bottom->x();
        // Example: track at x 100, width 200, thumb width 20, so Range is 180. A window x of 190
        // gives 90 / 180 * 200 = 100, the offset passed to Positon.
        m_dm.Positon(int(std::lround(x / Range() * m_parts.bottom->width())));
    }
    FSyncNowTracking = false;
}

void TMainPositionBar::SetProgress(int p) {
    if (FSyncNowTracking || p == m_parts.top->width())
        return;
    m_parts.top->resize(qMax(p, 0), m_parts.top->height());
    const int low = m_parts.bottom->x();
    const int left = p + low - m_parts.thumb->width() / 2;
    if (left >= low && left <= low + Range())
        m_parts.thumb->move(left, m_parts.thumb->y());
}

void TMainPositionBar::Reset() {
    m_parts.thumb->move(m_parts.bottom->x(), m_parts.thumb->y());
    m_parts.top->resize(0, m_parts.top->height());
}
