/*
 * Implements a skinned scroll bar that keeps a clamped position, lays out button and thumb
 * rectangles from the pictures' frame sizes, and paints the frame that fits each part's hover,
 * held and enabled state. Picture, kind, bevel and spacing setters rerun Layout, which places both
 * buttons and then the thumb through updateThumb and placeThumb. Every position change goes
 * through SetPosition, which clamps, moves the thumb, refreshes the buttons' enabled flags and
 * emits OnChange. The mouse handlers share the hover, held and drag flags with paintEvent, and the
 * repeat timer drives stepping while a button is held.
 */
#include "windows/SkinScrollBar.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

namespace {

// Frame i of a strip of frames fw wide.
QRect frameRect(int i, QSize frame) {
    // Frames sit side by side, so frame 3 of a strip with 16-pixel-wide frames starts at x 48.
    return {i * frame.width(), 0, frame.width(), frame.height()};
}

// The nine parts of a w x h area around corners of b: corners, edges (top, bottom, left,
// right), centre.
std::array<QRect, 9> nineParts(int w, int h, int b) {
    auto r = [](int l, int t, int rr, int bb) {
        // Turns exclusive right and bottom edges into QRect's inclusive corners; for w 20, h 100,
        // b 3 the centre becomes x 3..16, y 3..96.
        return QRect(QPoint(l, t), QPoint(rr - 1, bb - 1));
    };
    // paintEvent pairs source and destination parts by this index; an area narrower or shorter
    // than 2b gives invalid rects there, which are skipped.
    return {r(0, 0, b, b),         r(w - b, 0, w, b),     r(0, h - b, b, h),
            r(w - b, h - b, w, h), r(b, 0, w - b, b),     r(b, h - b, w - b, h),
            r(0, b, b, h - b),     r(w - b, b, w, h - b), r(b, b, w - b, h - b)};
}

} // namespace

TSkinScrollBar::TSkinScrollBar(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect black first, so nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    resize(20, 100);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &TSkinScrollBar::repeatTick);
    // Position 0 equals the default minimum, so this leaves the up button disabled and the down
    // button enabled before any picture is set.
    updateButtons();
    Layout();
}

QSize TSkinScrollBar::upFrame() const {
    // Five frames across: an 80-pixel-wide picture gives 16-pixel frames; no picture gives QSize's
    // invalid -1 by -1.
    return m_up.isNull() ? QSize() : QSize(m_up.width() / 5, m_up.height());
}

QSize TSkinScrollBar::dnFrame() const {
    return m_dn.isNull() ? QSize() : QSize(m_dn.width() / 5, m_dn.height());
}

QSize TSkinScrollBar::barFrame() const {
    return m_bar.isNull() ? QSize() : QSize(m_bar.width() / 2, m_bar.height());
}

void TSkinScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    Layout();
    update();
}

void TSkinScrollBar::SetBGBevel(int bevel) {
    if (bevel == m_bgBevel)
        return;
    m_bgBevel = bevel;
    Layout();
    update();
}

void TSkinScrollBar::SetBtnSpace(int space) {
    if (space == m_btnSpace)
        return;
    m_btnSpace = space;
    Layout();
    update();
}

void TSkinScrollBar::SetPosition(int value) {
    // Clamped to the maximum first, then the minimum, so when the minimum exceeds the maximum the
    // minimum wins.
    if (value > m_max)
        value = m_max;
    if (value < m_min)
        value = m_min;
    // An unchanged value returns before OnChange, so the signal fires only when the position
    // really changes.
    if (value == m_position)
        return;
    m_position = value;
    const bool moved = updateThumb();
    if (updateButtons() || moved)
        update();
    Q_EMIT OnChange();
}

void TSkinScrollBar::SetMinValue(int value) {
    if (value == m_min)
        return;
    m_min = value;
    // Re-clamps the position into the new range; when it already fits, SetPosition returns early,
    // so the thumb and buttons are updated below, the bitwise OR running both.
    SetPosition(m_position);
    // The thumb follows the new range at once, not at the next move.
    if (updateThumb() | updateButtons())
        update();
}

void TSkinScrollBar::SetMaxValue(int value) {
    if (value == m_max)
        return;
    m_max = value;
    SetPosition(m_position);
    if (updateThumb() | updateButtons())
        update();
}

QImage TSkinScrollBar::prepared(const QImage& source) const {
    // With transparency off, or no picture, the source is drawn as given.
    if (!m_transparent || source.isNull())
        return source;
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Only the RGB bits are compared, so alpha is ignored; each match becomes 0, fully
    // transparent, and paintEvent's black fill shows through.
    const QRgb key = m_transparentColor.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return image;
}

void TSkinScrollBar::SetTransParent(bool on) {
    if (on == m_transparent)
        return;
    m_transparent = on;
    // Reapplies the current colour so each drawn copy is rebuilt from its kept source under the
    // new setting.
    SetTransParentColor(m_transparentColor);
}

void TSkinScrollBar::SetTransParentColor(const QColor& colour) {
    m_transparentColor = colour;
    // Rebuilt from the kept sources, so a new colour does not add to the previous colour's
    // cut-outs.
    m_up = prepared(m_upSource);
    m_dn = prepared(m_dnSource);
    m_bar = prepared(m_barSource);
    m_bg = prepared(m_bgSource);
    update();
}

void TSkinScrollBar::SetUPBmp(const QImage& image) {
    m_upSource = image;
    m_up = prepared(image);
    // Frame sizes come from the picture, so the button and thumb rects are laid out again.
    Layout();
    update();
}

void TSkinScrollBar::SetDNBmp(const QImage& image) {
    m_dnSource = image;
    m_dn = prepared(image);
    Layout();
    update();
}

void TSkinScrollBar::SetBarBmp(const QImage& image) {
    m_barSource = image;
    m_bar = prepared(image);
    Layout();
    update();
}

void TSkinScrollBar::SetBGBmp(const QImage& image) {
    m_bgSource = image;
    m_bg = prepared(image);
    Layout();
    update();
}

void TSkinScrollBar::Layout() {
    const int w = width(), h = height(), s = m_btnSpace;
    const QSize up = upFrame(), dn = dnFrame();
    if (m_kind == sbVertical) {
        // Vertical: both buttons span the width inset by s and are one frame tall, the up one s
        // from the top, the down one ending s from the bottom.
        m_upRect = QRect(QPoint(s, s), QPoint(w - s - 1, s + up.height() - 1));
        m_dnRect = QRect(QPoint(s, h - s - dn.height()), QPoint(w - s - 1, h - s - 1));
    } else {
        m_upRect = QRect(QPoint(s, s), QPoint(s + up.width() - 1, h - s - 1));
        m_dnRect = QRect(QPoint(w - s - dn.width(), s), QPoint(w - s - 1, h - s - 1));
    }
    // The thumb's place depends on the button sizes, so it comes after them.
    updateThumb();
}

void TSkinScrollBar::placeThumb(int offset) {
    const QSize bar = barFrame();
    const int s = m_btnSpace;
    // offset runs along the bar's axis; across it the thumb fills the width or height inset by s.
    if (m_kind == sbVertical)
        m_thumbRect = QRect(QPoint(s, offset), QPoint(width() - s - 1, offset + bar.height() - 1));
    else
        m_thumbRect = QRect(QPoint(offset, s), QPoint(offset + bar.width() - 1, height() - s - 1));
}

bool TSkinScrollBar::updateThumb() {
    const QRect before = m_thumbRect;
    const QSize up = upFrame(), dn = dnFrame(), bar = barFrame();
    const int range = m_max - m_min, s = m_btnSpace;
    const bool vertical = m_kind == sbVertical;
    // With an empty or inverted range the thumb sits right after the up button, without the s
    // inset added below.
    int offset = vertical ? up.height() : up.width();
    if (range > 0) {
        // Example: height 100, 16-pixel buttons, a 10-pixel thumb and s 0 give track 58; position
        // 50 of 0..100 gives offset 29 + 16 = 45, and position 100 gives 74, ending just above the
        // down button at 84.
        const int track = vertical ? height() - up.height() - dn.height() - bar.height() - 2 * s
                                   : width() - up.width() - dn.width() - bar.width() - 2 * s;
        // 64-bit: a long list times a tall track must not overflow.
        offset = int(qint64(track) * (m_position - m_min) / range) + s +
                 (vertical ? up.height() : up.width());
    }
    placeThumb(offset);
    return m_thumbRect != before;
}

bool TSkinScrollBar::updateButtons() {
    // Up is enabled only above the minimum, down only below the maximum; a zero range disables
    // both.
    const bool up = m_min < m_position, dn = m_position < m_max;
    const bool changed = up != m_upInfo.sbiEnabled || dn != m_dnInfo.sbiEnabled;
    m_upInfo.sbiEnabled = up;
    m_dnInfo.sbiEnabled = dn;
    return changed;
}

int TSkinScrollBar::buttonFrame(const TScrollBtnInfo& info) const {
    // Checked in this order: disabled wins over everything, and pointer-over while held (3) wins
    // over either alone.
    if (!isEnabled() || !info.sbiEnabled)
        return 4;
    if (info.sbiFocused && info.sbiDown)
        return 3;
    if (info.sbiFocused)
        return 2;
    return info.sbiDown ? 1 : 0;
}

void TSkinScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Black under everything: transparent picture pixels and anything the background leaves
    // uncovered show black.
    p.fillRect(rect(), Qt::black);
    if (!m_bg.isNull()) {
        const int b = m_bgBevel;
        if (b < 1) {
            // Without a bevel the whole background is stretched over the bar.
            p.drawImage(rect(), m_bg);
        } else {
            const auto src = nineParts(m_bg.width(), m_bg.height(), b);
            const auto dst = nineParts(width(), height(), b);
            for (size_t i = 0; i < src.size(); ++i)
                if (src[i].isValid() && dst[i].isValid())
                    p.drawImage(dst[i], m_bg, src[i]);
        }
    }
    if (!m_up.isNull())
        p.drawImage(m_upRect, m_up, frameRect(buttonFrame(m_upInfo), upFrame()));
    // The thumb is drawn after the up button and before the down one, and only while enabled;
    // where parts overlap the later one covers the earlier.
    if (isEnabled() && !m_bar.isNull())
        p.drawImage(m_thumbRect, m_bar, frameRect(m_barFocused ? 1 : 0, barFrame()));
    if (!m_dn.isNull())
        p.drawImage(m_dnRect, m_dn, frameRect(buttonFrame(m_dnInfo), dnFrame()));
}

void TSkinScrollBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
    update();
}

void TSkinScrollBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The enabled state selects the disabled frame and hides the thumb, so a change repaints.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TSkinScrollBar::press(QPoint p) {
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    bool changed = false;
    // A button already held is not stepped again.
    if (m_upRect.contains(p) && !m_upInfo.sbiDown) {
        m_upInfo.sbiDown = true;
        // The first step happens at once; the timer's first tick waits m_waitTime, then repeatTick
        // shortens the interval.
        SetPosition(std::max(m_position - m_inc, m_min));
        m_repeat.start(m_waitTime);
        changed = true;
    } else if (m_dnRect.contains(p) && !m_dnInfo.sbiDown) {
        m_dnInfo.sbiDown = true;
        SetPosition(std::min(m_position + m_inc, m_max));
        m_repeat.start(m_waitTime);
        changed = true;
    } else if (m_thumbRect.contains(p) && !m_scrolling) {
        m_scrolling = true;
        // Keeps where inside the thumb the pointer caught it, so dragging does not jump the
        // thumb's corner to the pointer.
        m_grab = p - m_thumbRect.topLeft();
    }
    if (changed)
        update();
    // Emitted for every left press, including one on the track beside the thumb, where nothing
    // else happens.
    Q_EMIT OnMouseDown(p.x(), p.y());
}

void TSkinScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        press(event->position().toPoint());
}

void TSkinScrollBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers a double-click event in place of the second press, so routing it to press keeps
    // fast clicks stepping.
    if (event->button() == Qt::LeftButton)
        press(event->position().toPoint());
}

void TSkinScrollBar::repeatTick() {
    if (m_upInfo.sbiDown)
        SetPosition(m_position - m_inc);
    else if (m_dnInfo.sbiDown)
        SetPosition(m_position + m_inc);
    // Switches from the wait time to the repeat interval; setting the interval on a running timer
    // restarts it with that value.
    m_repeat.setInterval(m_interval);
}

bool TSkinScrollBar::updateHover(QPoint p) {
    const bool up = m_upRect.contains(p), dn = m_dnRect.contains(p), bar = m_thumbRect.contains(p);
    // Reports whether any hover flag changed, so callers repaint only then.
    const bool changed =
        up != m_upInfo.sbiFocused || dn != m_dnInfo.sbiFocused || bar != m_barFocused;
    m_upInfo.sbiFocused = up;
    m_dnInfo.sbiFocused = dn;
    m_barFocused = bar;
    return changed;
}

void TSkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Without a drag only the hover frames can change.
    if (!m_scrolling) {
        if (updateHover(p))
            update();
        return;
    }
    const QSize up = upFrame(), dn = dnFrame(), bar = barFrame();
    const bool vertical = m_kind == sbVertical;
    const int s = m_btnSpace, range = m_max - m_min;
    const int track = vertical ? height() - up.height() - dn.height() - bar.height() - 2 * s
                               : width() - up.width() - dn.width() - bar.width() - 2 * s;
    // A track with no room or an empty range cannot map the pointer, so the move is ignored.
    if (track <= 0 || range <= 0)
        return;
    // The pointer minus the grab offset gives the thumb's leading edge, measured from the track
    // start and clamped to 0..track.
    const int c = std::clamp(vertical ? (p.y() - s - up.height()) - m_grab.y()
                                      : (p.x() - s - up.width()) - m_grab.x(),
                             0, track);
    // Example: track 58, range 100 and c 29 give min + 50.
    SetPosition(m_min + int(qint64(range) * c / track));
    // The thumb stays under the pointer, not on the position's own place.
    placeThumb(s + (vertical ? up.height() : up.width()) + c);
    // SetPosition returns early on an unchanged position, so the buttons and the repaint are
    // handled here as well.
    updateButtons();
    update();
}

void TSkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Any left release ends stepping and dragging together, wherever the pointer is.
    m_upInfo.sbiDown = false;
    m_dnInfo.sbiDown = false;
    m_repeat.stop();
    m_scrolling = false;
    const QPoint p = event->position().toPoint();
    Q_EMIT OnMouseUp(p.x(), p.y());
    update();
}

void TSkinScrollBar::enterEvent(QEnterEvent* event) {
    // During a drag the hover flags stay as they were, as in mouseMoveEvent.
    if (!m_scrolling && updateHover(event->position().toPoint()))
        update();
}

void TSkinScrollBar::leaveEvent(QEvent*) {
    // Clears every hover flag and repaints without checking for a change.
    m_upInfo.sbiFocused = m_dnInfo.sbiFocused = m_barFocused = false;
    update();
}
