/*
 * Moves or resizes a window from the cursor's offset since Begin, always measured against the
 * geometry saved at Begin rather than against the previous step. Begin, Step and End are meant to
 * come in that order, and Step and End do nothing unless a drag is active. When a snapping manager
 * is given, it is told of the start and the end and asked to adjust each proposed rectangle.
 */
#include "windows/WindowDrag.h"

#include "windows/Magnetic.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>

// The window must be non-null, since every step uses it; a null snapping manager means no
// snapping.
TWindowDrag::TWindowDrag(QWidget* window, TMagnetic* magnetic)
    : m_window(window), m_magnetic(magnetic) {}

void TWindowDrag::SetLimits(QSize minimum, QSize maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void TWindowDrag::Begin(Qt::Edges edges) {
    m_active = true;
    m_edges = edges;
    m_start = QCursor::pos();
    m_geometry = m_window->geometry();
    if (m_magnetic)
        m_magnetic->BeginMoveSize(m_window, m_start);
}

QRect TWindowDrag::Resized(const QRect& start, QPoint d, Qt::Edges edges, QSize minimum,
                           QSize maximum) {
    // Example: a start with left 100 and right 299, a minimum width of 50 and a left-edge offset
    // of 180 gives left 280. That is clamped to 299+1-50 = 250, a width of 50.
    QRect g = start;
    // The opposite edge stays where it was.
    if (edges & Qt::LeftEdge)
        g.setLeft(std::clamp(g.left() + d.x(), g.right() + 1 - maximum.width(),
                             g.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        g.setRight(std::clamp(g.right() + d.x(), g.left() + minimum.width() - 1,
                              g.left() + maximum.width() - 1));
    if (edges & Qt::TopEdge)
        g.setTop(std::clamp(g.top() + d.y(), g.bottom() + 1 - maximum.height(),
                            g.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        g.setBottom(std::clamp(g.bottom() + d.y(), g.top() + minimum.height() - 1,
                               g.top() + maximum.height() - 1));
    return g;
}

void TWindowDrag::Step() {
    if (!m_active)
        return;
    const QPoint cursor = QCursor::pos();
    const QPoint d = cursor - m_start;
    if (!m_edges) {
        const QRect proposed = m_geometry.translated(d);
        const QRect place = m_magnetic ? m_magnetic->Moving(m_window, proposed, cursor) : proposed;
        m_window->move(place.topLeft());
        return;
    }
    QRect place = Resized(m_geometry, d, m_edges, m_minimum, m_maximum);
    if (m_magnetic) {
        // A snapped edge still keeps the size within the limits.
        const QRect snapped = m_magnetic->Sizing(m_window, place, m_edges);
        // A snapped rectangle outside the limits is dropped, and the clamped one is used instead.
        if (snapped.width() >= m_minimum.width() && snapped.width() <= m_maximum.width() &&
            snapped.height() >= m_minimum.height() && snapped.height() <= m_maximum.height())
            place = snapped;
    }
    m_window->setGeometry(place);
}

void TWindowDrag::End() {
    if (!m_active)
        return;
    m_active = false;
    if (m_magnetic)
        m_magnetic->EndMoveSize(m_window);
}

Qt::CursorShape TWindowDrag::Cursor(Qt::Edges edges) {
    // The exact corner pairs are checked first. Any other set with a horizontal edge, such as
    // left, top and right together, gives the horizontal cursor.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}
