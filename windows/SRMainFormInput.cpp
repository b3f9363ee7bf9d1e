// The main window's mouse, key and drop input outside its buttons and bars: moving the window
// by its background, widening it from either side, the seek and playlist keys, the wheel for
// the volume, and dropped files and folders.
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "windows/DroppedPaths.h"
#include "windows/MainVolumeBar.h"
#include "windows/SRMainForm.h"
#include "windows/Spectrum.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

namespace {
// Half-width of each side's sizing zone in pixels. HitTest uses <= and >=, so each zone is five
// pixels wide: on a 400-pixel window, x 0 to 4 is the left edge and x 396 to 399 is the right
// edge.
constexpr int kEdgeZone = 4;
} // namespace

// Each background image shares one set of handlers. Mouse tracking is on so that moves with no
// button held still arrive and can swap the cursor near the edges. The signals' positions are
// ignored, because the handlers read the global cursor position themselves.
void TSRMainForm::connectBackground(TSkinImage* image) {
    image->setMouseTracking(true);
    connect(image, &TSkinImage::mousePressed, this,
            [this](Qt::MouseButton button, QPoint) { backgroundPressed(button); });
    connect(image, &TSkinImage::mouseMoved, this,
            [this, image](Qt::MouseButtons buttons, QPoint) { backgroundMoved(image, buttons); });
    connect(image, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_drag.End(); });
    connect(image, &TSkinImage::doubleClicked, this,
            [this](Qt::MouseButton button, QPoint) { backgroundDoubleClicked(button); });
}

// Gives the spectrum box the same background behaviour as the skin images. Its press, move,
// release and double-click events are consumed by returning true, so the spectrum never sees them.
// Every other event, and every other watched object, goes to the base filter.
bool TSRMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != PB_Spectrum)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        backgroundPressed(static_cast<QMouseEvent*>(event)->button());
        return true;
    case QEvent::MouseMove:
        backgroundMoved(PB_Spectrum, static_cast<QMouseEvent*>(event)->buttons());
        return true;
    case QEvent::MouseButtonRelease:
        m_drag.End();
        return true;
    case QEvent::MouseButtonDblClick:
        backgroundDoubleClicked(static_cast<QMouseEvent*>(event)->button());
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the left button starts a drag, and never while maximized. The edges under the cursor go to
// the drag: none means a move, and one side means widening from that side.
void TSRMainForm::backgroundPressed(Qt::MouseButton button) {
    if (button != Qt::LeftButton || isMaximized())
        return;
    m_drag.Begin(HitTest(QCursor::pos()));
}

// With no left button held or no drag running, only the cursor changes: a sizing arrow over either
// edge zone and the plain arrow elsewhere.
void TSRMainForm::backgroundMoved(QWidget* control, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton) || !m_drag.Active()) {
        control->setCursor(HitTest(QCursor::pos()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    m_drag.Step();
}

// The drag is ended first, so the press that opened the double click leaves none running. A left
// double click switches to the mini window.
void TSRMainForm::backgroundDoubleClicked(Qt::MouseButton button) {
    m_drag.End();
    if (button == Qt::LeftButton)
        m_dm.ShowOptionForm(frMini);
}

// The right test runs after the left one and overwrites it, so at most one edge is returned. On a
// window only 6 pixels wide, x = 3 passes both tests (3 <= 4 and 3 >= 2) and gives RightEdge.
Qt::Edges TSRMainForm::HitTest(QPoint global) const {
    const QPoint p = mapFromGlobal(global);
    Qt::Edges edges;
    if (p.x() <= kEdgeZone)
        edges = Qt::LeftEdge;
    if (p.x() >= width() - kEdgeZone)
        edges = Qt::RightEdge;
    return edges;
}

void TSRMainForm::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so that Ctrl with a keypad arrow counts the same as Ctrl with a
    // plain arrow.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The options; a menu action that carries F4 takes the key before it comes here.
    if (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) {
        m_dm.ShowOptionForm(frEnv);
        event->accept();
        return;
    }
    // Only Ctrl on its own reaches the shortcuts; Ctrl+Shift and the rest go to the base handler.
    if (modifiers != Qt::ControlModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Ctrl+Left seeks back and Ctrl+Right seeks forward by the data module's large step.
    const int step = m_dm.BigPosChangeStep();
    switch (event->key()) {
    case Qt::Key_Left:
        m_dm.NowPlayPosChange(-step);
        break;
    case Qt::Key_Right:
        m_dm.NowPlayPosChange(step);
        break;
    case Qt::Key_O:
        m_dm.OpenPlayListFile();
        break;
    case Qt::Key_S:
        m_dm.SavePlayListFile();
        break;
    default:
        // Any other Ctrl key returns without accepting, so the event is left to the base handler.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Only the sign of the vertical delta counts: each event makes one Louder or Softer call, however
// far the wheel turned. A horizontal-only scroll (y == 0) changes nothing but is still accepted.
void TSRMainForm::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta > 0)
        m_volume->Louder();
    else if (delta < 0)
        m_volume->Softer();
    event->accept();
}

void TSRMainForm::dragEnterEvent(QDragEnterEvent* event) {
    AcceptLocalPathDrag(event);
}

void TSRMainForm::dropEvent(QDropEvent* event) {
    // A drop that yields no local paths does nothing.
    if (const QStringList paths = TakeDroppedLocalPaths(event); !paths.isEmpty())
        DropPaths(paths);
}

// One entry for paths from drops or elsewhere, handed with the data module to the shared play
// routine.
void TSRMainForm::DropPaths(const QStringList& paths) {
    PlayDroppedPaths(m_dm, paths);
}
