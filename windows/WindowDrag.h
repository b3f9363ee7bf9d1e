#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class TMagnetic;

// A window moving or resizing itself while the left button is held: it begins with the edges
// the press hit (none: the whole window moves), follows the cursor at every step and ends at
// the release. Each step's rectangle goes through the snapping manager when the window is
// registered with it, so the group sees every proposed place before it is taken.
class TWindowDrag {
public:
    TWindowDrag(QWidget* window, TMagnetic* magnetic);

    // The smallest and largest size a resize may give.
    void SetLimits(QSize minimum, QSize maximum);
    void Begin(Qt::Edges edges);
    void Step();
    void End();
    bool Active() const { return m_active; }
    Qt::Edges Edges() const { return m_edges; }

    // The rectangle a resize step gives for the cursor moved by d from where it began.
    // The pointer over a frame zone that resizes by those edges (none: the arrow).
    static Qt::CursorShape Cursor(Qt::Edges edges);
    static QRect Resized(const QRect& start, QPoint d, Qt::Edges edges, QSize minimum,
                         QSize maximum);

private:
    QWidget* m_window;
    TMagnetic* m_magnetic;
    QSize m_minimum{0, 0};
    QSize m_maximum{16777215, 16777215};
    bool m_active = false;
    Qt::Edges m_edges;
    QPoint m_start;
    QRect m_geometry;
};
