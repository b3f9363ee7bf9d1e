// Outline: a drag captures every registered window's rectangle and the work area once. Each
// move step puts the window back under the cursor's grip, then looks for the nearest edges:
// the work area's and every other visible window's that is not glued to the dragged one, and
// for each glued window the edges of the windows outside the group. The last match within the
// snap distance wins (registration order, then the order of the eight tests), and the glued
// windows follow the dragged one at the offsets captured when the drag began, so the group
// keeps its shape. Glue is recomputed when a window shows, hides, is minimised or restored,
// after each drag and whenever the registry of windows changes.
#include "windows/Magnetic.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Uses the window's screen, then the primary screen, and gives an empty rectangle when there is no
// screen at all.
QRect screenWorkArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

TMagnetic::TMagnetic(QObject* parent) : QObject(parent), m_workArea(screenWorkArea) {}

TMagnetic::~TMagnetic() {
    // Takes the event filter off every registered window, so none keeps reporting to this object.
    RemoveAllWindow();
}

TMagnetic::TEdges TMagnetic::edgesOf(const QRect& rect) {
    // Right and bottom lie just outside the window: a rectangle 100 wide at x 10 gives right 110,
    // where QRect::right() gives 109.
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect TMagnetic::rectOf(const TEdges& e) {
    return {e.left, e.top, e.right - e.left, e.bottom - e.top};
}

int TMagnetic::indexOf(const QWidget* window) const {
    for (int i = 0; i < m_uWndInfo.size(); ++i)
        if (window && m_uWndInfo[i].h_wnd == window)
            return i;
    return -1;
}

bool TMagnetic::visible(int index) const {
    const QWidget* window = m_uWndInfo[index].h_wnd;
    return window && window->isVisible() && !window->isMinimized();
}

TMagnetic::TEdges TMagnetic::windowEdges(int index) const {
    const QWidget* window = m_uWndInfo[index].h_wnd;
    if (!window)
        return {};
    // A maximised window counts as exactly the work area.
    if (window->isMaximized())
        return edgesOf(m_workArea(window));
    return edgesOf(window->geometry());
}

bool TMagnetic::AddWindow(QWidget* window, QWidget* parentWindow) {
    if (!window || indexOf(window) >= 0)
        return false;
    // A parent must already be registered, so parents always come earlier in the list; a window
    // naming itself is stored without a parent.
    if (parentWindow && parentWindow != window && indexOf(parentWindow) < 0)
        return false;
    m_uWndInfo.append({window, parentWindow == window ? nullptr : parentWindow, false});
    // m_rcWnd stays index-parallel to m_uWndInfo; every append and removal changes both lists.
    m_rcWnd.append(windowEdges(int(m_uWndInfo.size()) - 1));
    // The filter sees show, hide and state changes so that glue can be recomputed.
    window->installEventFilter(this);
    CheckGlueing();
    return true;
}

bool TMagnetic::RemoveWindow(QWidget* window) {
    const int index = indexOf(window);
    if (index < 0)
        return false;
    window->removeEventFilter(this);
    m_uWndInfo.removeAt(index);
    m_rcWnd.removeAt(index);
    // Children of the removed window lose their parent and can no longer be glued.
    for (TWND_INFO& info : m_uWndInfo)
        if (info.hWndParent == window)
            info.hWndParent = nullptr;
    CheckGlueing();
    return true;
}

bool TMagnetic::RemoveAllWindow() {
    for (const TWND_INFO& info : std::as_const(m_uWndInfo))
        if (info.h_wnd)
            info.h_wnd->removeEventFilter(this);
    m_uWndInfo.clear();
    m_rcWnd.clear();
    return true;
}

bool TMagnetic::ChangeParentWindow(QWidget* window) {
    // Only entries that already have a parent are re-pointed; windows without one stay without
    // one.
    for (TWND_INFO& info : m_uWndInfo)
        if (info.hWndParent)
            info.hWndParent = window;
    CheckGlueing();
    return true;
}

bool TMagnetic::Glued(QWidget* window) const {
    const int index = indexOf(window);
    return index >= 0 && m_uWndInfo[index].Glue;
}

QWidget* TMagnetic::ParentOf(QWidget* window) const {
    const int index = indexOf(window);
    return index >= 0 ? m_uWndInfo[index].hWndParent.data() : nullptr;
}

bool TMagnetic::touches(const TEdges& a, const TEdges& b) {
    // Rectangles separated by a gap are rejected: their widths must add up to at least the width
    // of their union. Example: a 0..100 and b 100..150 give a union of 150 = 100 + 50, so they can
    // touch; b 101..150 gives 151 > 150. Any one pair of equal edge lines then counts, so
    // overlapping windows that share an edge line also touch.
    const int unionWidth = std::max(a.right, b.right) - std::min(a.left, b.left);
    const int unionHeight = std::max(a.bottom, b.bottom) - std::min(a.top, b.top);
    if ((a.right - a.left) + (b.right - b.left) < unionWidth ||
        (a.bottom - a.top) + (b.bottom - b.top) < unionHeight)
        return false;
    return a.left == b.left || a.left == b.right || a.right == b.left || a.right == b.right ||
           a.top == b.top || a.top == b.bottom || a.bottom == b.top || a.bottom == b.bottom;
}

void TMagnetic::CheckGlueing() {
    const int count = int(m_uWndInfo.size());
    for (int i = 0; i < count; ++i) {
        // Fresh rectangles for every window come first, since the ones captured for a drag may be
        // out of date.
        m_rcWnd[i] = windowEdges(i);
        m_uWndInfo[i].Glue = false;
    }
    for (int i = 0; i < count; ++i) {
        QWidget* parent = m_uWndInfo[i].hWndParent;
        // Only visible windows with a parent can be glued. The parent's rectangle comes from the
        // list, or from its live geometry when the parent is not registered.
        if (!parent || !visible(i))
            continue;
        const int p = indexOf(parent);
        const TEdges parentEdges = p >= 0 ? m_rcWnd[p] : edgesOf(parent->geometry());
        m_uWndInfo[i].Glue = touches(parentEdges, m_rcWnd[i]);
    }
    // The glue spreads through chains of touching siblings.
    for (int round = 0; round < count; ++round)
        for (int i = 0; i < count; ++i) {
            // Repeating the pass count times reaches the end of any chain, even when the list
            // order lets one pass add only one link. Only siblings with the same parent join, and
            // a window already glued is never unglued here.
            if (!m_uWndInfo[i].Glue || !visible(i))
                continue;
            for (int j = 0; j < count; ++j)
                if (j != i && visible(j) && !m_uWndInfo[j].Glue &&
                    m_uWndInfo[j].hWndParent == m_uWndInfo[i].hWndParent)
                    m_uWndInfo[j].Glue = touches(m_rcWnd[i], m_rcWnd[j]);
        }
}

void TMagnetic::BeginMoveSize(QWidget* window, QPoint cursor) {
    // The work area and all rectangles are captured once here. Moving reads these copies for the
    // whole drag, so windows the drag moves are compared at their starting places.
    m_rcWork = edgesOf(m_workArea(window));
    for (int i = 0; i < m_uWndInfo.size(); ++i) {
        m_rcWnd[i] = windowEdges(i);
        if (m_uWndInfo[i].h_wnd == window) {
            m_ptAnchor = cursor;
            m_ptLast = cursor;
            // Offset from the cursor to the window's top-left: a window at (200,100) grabbed at
            // (230,110) gives (-30,-10).
            m_ptOffset = QPoint(m_rcWnd[i].left - cursor.x(), m_rcWnd[i].top - cursor.y());
        }
    }
}

// The eight tests of one window against another: the later match wins.
void TMagnetic::snapTo(const TEdges& m, const TEdges& w, int& a, int& b) const {
    const int s = FSnapWidth;
    // Horizontal tests apply only when the rectangles overlap vertically, widened by the snap
    // distance; a is the shift for the left and right edges. The vertical tests below mirror this
    // with b.
    if (m.top < w.bottom + s && w.top - s < m.bottom) {
        // The distance must be strictly below s: with s 10, edges 9 apart snap and edges 10 apart
        // do not. Example: m.left 205 against w.right 200 gives a = -5, which puts m flush against
        // w.
        if (std::abs(m.left - w.left) < s)
            a = w.left - m.left;
        if (std::abs(m.left - w.right) < s)
            a = w.right - m.left;
        if (std::abs(m.right - w.left) < s)
            a = w.left - m.right;
        if (std::abs(m.right - w.right) < s)
            a = w.right - m.right;
    }
    if (m.left < w.right + s && w.left - s < m.right) {
        if (std::abs(m.top - w.top) < s)
            b = w.top - m.top;
        if (std::abs(m.top - w.bottom) < s)
            b = w.bottom - m.top;
        if (std::abs(m.bottom - w.top) < s)
            b = w.top - m.bottom;
        if (std::abs(m.bottom - w.bottom) < s)
            b = w.bottom - m.bottom;
    }
}

QRect TMagnetic::Moving(QWidget* window, const QRect& proposed, QPoint cursor) {
    const int p = indexOf(window);
    if (p < 0)
        return proposed;
    // The window keeps its grip under the cursor, whatever was proposed.
    TEdges m = edgesOf(proposed.translated(cursor + m_ptOffset - proposed.topLeft()));
    const auto gluedToP = [&](int i) {
        return m_uWndInfo[i].hWndParent == window && m_uWndInfo[i].Glue;
    };
    // a and b keep only the last match; both start at 0, so with no match the position stays as
    // computed.
    int a = 0, b = 0;
    snapTo(m, m_rcWork, a, b);
    const int count = int(m_uWndInfo.size());
    // Glued children are skipped, because they move with the window and would otherwise snap it to
    // themselves.
    for (int i = 0; i < count; ++i)
        if (i != p && visible(i) && !gluedToP(i))
            snapTo(m, m_rcWnd[i], a, b);
    // Total cursor travel since the drag began, added to each glued window's captured rectangle to
    // tell where it stands now.
    const QPoint moved = cursor - m_ptAnchor;
    for (int g = 0; g < count; ++g) {
        if (!visible(g) || !gluedToP(g))
            continue;
        TEdges glued = m_rcWnd[g];
        glued.left += moved.x();
        glued.right += moved.x();
        glued.top += moved.y();
        glued.bottom += moved.y();
        // A glued window's edges can snap the whole group to outside windows; any window glued to
        // some parent is left out as a target.
        for (int j = 0; j < count; ++j)
            if (j != g && j != p && visible(j) && !m_uWndInfo[j].Glue)
                snapTo(glued, m_rcWnd[j], a, b);
    }
    m.left += a;
    m.right += a;
    m.top += b;
    m.bottom += b;
    // Each glued window keeps its captured offset from the dragged window: its new place is its
    // start plus the dragged window's move from its own start.
    for (int g = 0; g < count; ++g)
        if (visible(g) && gluedToP(g))
            m_uWndInfo[g].h_wnd->move(m_rcWnd[g].left + m.left - m_rcWnd[p].left,
                                      m_rcWnd[g].top + m.top - m_rcWnd[p].top);
    m_ptLast = cursor;
    return rectOf(m);
}

QRect TMagnetic::Sizing(QWidget* window, const QRect& proposed, Qt::Edges edges) {
    const int p = indexOf(window);
    if (p < 0)
        return proposed;
    // The tests measure the proposed edges o, while the overlap checks use r, which earlier
    // targets may already have changed.
    const TEdges o = edgesOf(proposed);
    TEdges r = o;
    const int s = FSnapWidth;
    auto snap = [&](const TEdges& w) {
        if (r.top < w.bottom + s && w.top - s < r.bottom) {
            if (edges & Qt::LeftEdge) {
                // Unlike Moving, the dragged edge is set onto the other edge, so the size changes
                // instead of the rectangle shifting.
                if (std::abs(o.left - w.left) < s)
                    r.left = w.left;
                if (std::abs(o.left - w.right) < s)
                    r.left = w.right;
            }
            if (edges & Qt::RightEdge) {
                if (std::abs(o.right - w.left) < s)
                    r.right = w.left;
                if (std::abs(o.right - w.right) < s)
                    r.right = w.right;
            }
        }
        if (r.left < w.right + s && w.left - s < r.right) {
            if (edges & Qt::TopEdge) {
                if (std::abs(o.top - w.top) < s)
                    r.top = w.top;
                if (std::abs(o.top - w.bottom) < s)
                    r.top = w.bottom;
            }
            if (edges & Qt::BottomEdge) {
                if (std::abs(o.bottom - w.top) < s)
                    r.bottom = w.top;
                if (std::abs(o.bottom - w.bottom) < s)
                    r.bottom = w.bottom;
            }
        }
    };
    // Sizing ignores glue: every visible registered window is a target.
    snap(m_rcWork);
    for (int i = 0; i < m_uWndInfo.size(); ++i)
        if (i != p && visible(i))
            snap(m_rcWnd[i]);
    return rectOf(r);
}

void TMagnetic::EndMoveSize(QWidget*) {
    // A drag can make or break contact, so glue is recomputed when it ends.
    CheckGlueing();
}

bool TMagnetic::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // After the window has taken the place it shows at, once for a burst of changes.
        if (!m_gluePending && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            m_gluePending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_gluePending = false;
                    CheckGlueing();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // Events are never consumed here; the base filter lets them through.
    return QObject::eventFilter(watched, event);
}
