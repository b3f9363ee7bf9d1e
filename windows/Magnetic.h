#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;

// Makes the player's windows behave as one group: while a registered window is dragged or
// resized its edges snap to the work area of its screen and to the other visible registered
// windows; a child window touching its parent, directly or through a chain of touching
// siblings, is glued and moves with the parent. The windows move themselves and hand every
// proposed rectangle to Moving() or Sizing() before applying it.
class TMagnetic : public QObject {
    Q_OBJECT
public:
    explicit TMagnetic(QObject* parent = nullptr);
    ~TMagnetic() override;

    int SnapWidth() const { return FSnapWidth; }
    void SetSnapWidth(int width) { FSnapWidth = width; }

    // A parent must be nullptr, the window itself or a window registered earlier. False for a
    // window already registered or missing.
    bool AddWindow(QWidget* window, QWidget* parentWindow);
    bool RemoveWindow(QWidget* window);
    bool RemoveAllWindow();
    // Every window that has a parent gets this one instead.
    bool ChangeParentWindow(QWidget* window);
    // Recomputes which windows are glued to their parent's group.
    void CheckGlueing();

    bool IsRegistered(QWidget* window) const { return indexOf(window) >= 0; }
    bool Glued(QWidget* window) const;
    QWidget* ParentOf(QWidget* window) const;

    // The four steps of a drag: it begins (cursor in global coordinates), a move step with the
    // rectangle the window would take, a resize step with the dragged edges, and its end. The
    // steps return the rectangle to apply; a move step also places the glued windows.
    void BeginMoveSize(QWidget* window, QPoint cursor);
    QRect Moving(QWidget* window, const QRect& proposed, QPoint cursor);
    QRect Sizing(QWidget* window, const QRect& proposed, Qt::Edges edges);
    void EndMoveSize(QWidget* window);

    // The available area of the screen the window is on; tests may give another.
    void SetWorkAreaFunction(std::function<QRect(const QWidget*)> workArea) {
        m_workArea = std::move(workArea);
    }

private:
    struct TWND_INFO {
        QPointer<QWidget> h_wnd;
        QPointer<QWidget> hWndParent;
        bool Glue = false;
    };
    // Rectangles with the right and bottom edges outside the window, as the snapping compares.
    struct TEdges {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    int indexOf(const QWidget* window) const;
    bool visible(int index) const;
    TEdges windowEdges(int index) const;
    void snapTo(const TEdges& moving, const TEdges& other, int& a, int& b) const;
    static bool touches(const TEdges& a, const TEdges& b);
    static TEdges edgesOf(const QRect& rect);
    static QRect rectOf(const TEdges& edges);

    int FSnapWidth = 10;
    QList<TWND_INFO> m_uWndInfo;
    QList<TEdges> m_rcWnd; // captured when a drag begins and when glue is computed
    TEdges m_rcWork;       // the work area, captured when a drag begins
    QPoint m_ptAnchor;
    QPoint m_ptOffset;
    QPoint m_ptLast;
    std::function<QRect(const QWidget*)> m_workArea;
    bool m_gluePending = false;
};
