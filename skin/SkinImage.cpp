/*
 * Shows one picture in a widget and passes its mouse events on as signals. A button class built on
 * it, a widget that listens to its own signals, turns enter, leave, press, move and release into
 * an image name for each look. The button never paints by itself: show takes a name from the name
 * function and gives it, with the widget, to the draw function. A separate function clips a window
 * to a rounded rectangle, one scan line at a time.
 */
#include "skin/SkinImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

TSkinImage::TSkinImage(QWidget* parent) : QWidget(parent) {
    // Not opaque: when the picture is centred or clipped, part of the widget can stay unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// The widget resizes only when auto size is on. repaint() draws at once, unlike the update() used
// by updatePicture.
void TSkinImage::setPicture(const QImage& picture) {
    m_picture = picture;
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
    // Repaint at once: buttons redraw on every hover and press.
    repaint();
}

void TSkinImage::updatePicture(const QImage& picture) {
    // Comparing cacheKey is a cheap check for the same shared image; the equality test then
    // compares the pixels of different images.
    if (picture.cacheKey() == m_picture.cacheKey() || picture == m_picture)
        return;
    m_picture = picture;
    // Resizes only when the size actually differs.
    if (m_autoSize && !m_picture.isNull() && size() != m_picture.size())
        resize(m_picture.size());
    update();
}

// Turning auto size off keeps the current size.
void TSkinImage::setAutoSize(bool on) {
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

void TSkinImage::setStretch(bool on) {
    m_stretch = on;
    update();
}

void TSkinImage::setCenter(bool on) {
    m_center = on;
    update();
}

// Stretch takes priority over centre. Centring uses integer division, and the offset turns
// negative when the picture is larger than the widget, so both sides are cropped. Example: a
// widget 20 wide with a picture 15 wide draws at x = 2.
void TSkinImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (m_stretch) {
        // A plain pixel scale, as the skin's stretched pieces are designed for.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rect(), m_picture);
    } else if (m_center) {
        painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2,
                          m_picture);
    } else {
        painter.drawImage(0, 0, m_picture);
    }
}

void TSkinImage::enterEvent(QEnterEvent*) {
    Q_EMIT mouseEntered();
}

void TSkinImage::leaveEvent(QEvent*) {
    Q_EMIT mouseLeft();
}

void TSkinImage::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mousePressed(event->button(), event->position().toPoint());
}

void TSkinImage::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT mouseReleased(event->button(), event->position().toPoint());
}

void TSkinImage::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMoved(event->buttons(), event->position().toPoint());
}

void TSkinImage::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_EMIT doubleClicked(event->button(), event->position().toPoint());
}

// The button keeps one piece of state, m_held, which is set by a left press and cleared by a left
// release. While it is set, leaving the widget does not reset the look; moves pick the look
// instead. A release inside the widget emits clicked() without redrawing, so the down look stays
// until the next enter, leave or show call.
TSkinButton::TSkinButton(QWidget* parent) : TSkinImage(parent) {
    connect(this, &TSkinImage::mouseEntered, this, [this] { show(Look::Over); });
    connect(this, &TSkinImage::mouseLeft, this, [this] {
        if (!m_held)
            show(Look::Resting);
    });
    connect(this, &TSkinImage::mousePressed, this, [this](Qt::MouseButton button, QPoint) {
        if (button != Qt::LeftButton)
            return;
        m_held = true;
        show(Look::Down);
    });
    connect(this, &TSkinImage::mouseReleased, this, [this](Qt::MouseButton button, QPoint pos) {
        if (button != Qt::LeftButton || !m_held)
            return;
        m_held = false;
        // A press dragged off the button and released elsewhere is a cancel.
        if (!rect().contains(pos)) {
            show(Look::Resting);
            return;
        }
        Q_EMIT clicked();
    });
    connect(this, &TSkinImage::mouseMoved, this, [this](Qt::MouseButtons, QPoint pos) {
        // While the button is held, dragging off it shows the resting look, and dragging back on
        // shows the down look again.
        if (m_held)
            show(rect().contains(pos) ? Look::Down : Look::Resting);
    });
}

// The lambda captures base by copy, so the caller's string need not outlive the button. This
// replaces any function set with setNames.
void TSkinButton::setBaseName(const QString& base) {
    m_names = [base](Look look) -> QString {
        switch (look) {
        case Look::Over:
            return base + QLatin1String("_OVER");
        case Look::Down:
            return base + QLatin1String("_DOWN");
        case Look::Resting:
            break;
        }
        return base;
    };
}

// Does nothing until both a name function and a draw function are set.
void TSkinButton::show(Look look) {
    if (!m_names || !m_draw)
        return;
    const QString name = m_names(look);
    if (!name.isEmpty())
        m_draw(this, name);
}

// Builds the mask from one-pixel rows. Only rows within 11.5 of the top or of height + 1 are
// inset. Example for width 100: at y = 0, dy = 11, and the square root of 132.25 - 121 is about
// 3.35, so the inset is 8 and the row runs from x = 8 for 85 pixels. At y = 11, dy = 0, so the row
// is the full width.
void MakeRoundForm(int width, int height, QWidget* window) {
    if (!window || width <= 0 || height <= 0)
        return;
    // Scan lines of a rounded rectangle whose corner ellipses are 23 x 23 pixels.
    const double radius = 11.5;
    QRegion region;
    for (int y = 0; y < height; ++y) {
        double dy = 0;
        if (y < radius)
            dy = radius - (y + 0.5);
        else if (y >= height + 1 - radius)
            dy = (y + 0.5) - (height + 1 - radius);
        int inset = 0;
        if (dy > 0)
            inset = int(std::lround(radius - std::sqrt(qMax(0.0, radius * radius - dy * dy))));
        // The extra pixel on inset rows follows the outline's extent to width + 1. qMin stops any
        // row from going past width, and rows with no span are left out.
        const int span = width - 2 * inset + (inset > 0 ? 1 : 0);
        if (span > 0)
            region += QRect(inset, y, qMin(span, width - inset), 1);
    }
    window->setMask(region);
}
