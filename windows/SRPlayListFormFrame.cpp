// Where the playlist window is: moving and resizing it from its frame images (each image has
// sizing zones along the window's edges and moves the window elsewhere), the place it takes
// when shown (beside the main window when it was closed there), and the geometry saved.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "windows/SRPlayListForm.h"

#include <QCloseEvent>
#include <QCursor>
#include <QShowEvent>

namespace {

// The same as the design size: drags never shrink the window below this, and showEvent enlarges
// smaller saved sizes to it.
constexpr int kMinWidth = 341;
constexpr int kMinHeight = 167;

// Where the window sat beside the main window when it was last closed.
struct TAttached {
    bool attached = false;
    QPoint offset;
};
// A function-local static, so one state is shared by every playlist window for the life of the
// process.
TAttached& attachedState() {
    static TAttached state;
    return state;
}

} // namespace

void TSRPlayListForm::connectFrame(TSkinImage* image) {
    // Tracking lets moves with no button pressed reach frameMoved, which uses them to update the
    // cursor.
    image->setMouseTracking(true);
    connect(image, &TSkinImage::mousePressed, this,
            [this, image](Qt::MouseButton button, QPoint p) {
                if (button == Qt::LeftButton)
                    framePressed(image, p);
            });
    connect(image, &TSkinImage::mouseMoved, this,
            [this, image](Qt::MouseButtons buttons, QPoint p) { frameMoved(image, buttons, p); });
    connect(image, &TSkinImage::mouseReleased, this,
            [this, image](Qt::MouseButton, QPoint) { frameReleased(image); });
    connect(image, &TSkinImage::doubleClicked, this, [this, image](Qt::MouseButton button, QPoint) {
        // A double-click ends any drag in progress; only the top images open the option form.
        m_drag.End();
        if (button == Qt::LeftButton && image->objectName().startsWith(QLatin1String("Image_Top")))
            m_dm.ShowOptionForm(frPL);
    });
}

// Returns the edges to size from: bands about 10 pixels wide along the outer sides, with corners
// combining two edges. Empty edges mean the drag moves the whole window. On Image_Top_Left, (5, 5)
// gives the top-left corner, but (5, 10) matches no case and moves the window.
Qt::Edges TSRPlayListForm::frameZone(const TSkinImage* image, QPoint p) const {
    const QString name = image->objectName();
    const int x = p.x(), y = p.y(), W = image->width(), H = image->height();
    if (name == QLatin1String("Image_Top_Left")) {
        if (x <= 9 && y <= 9)
            return Qt::TopEdge | Qt::LeftEdge;
        if (x <= 9 && y > 10)
            return Qt::LeftEdge;
        if (y <= 9 && x > 10)
            return Qt::TopEdge;
    } else if (name == QLatin1String("Image_Top_Center")) {
        if (y < 10)
            return Qt::TopEdge;
    } else if (name == QLatin1String("Image_Top_Right")) {
        if (x > W - 10 && y < 10)
            return Qt::TopEdge | Qt::RightEdge;
        if (x > W - 10 && y > 10)
            return Qt::RightEdge;
        if (y < 10 && x < W - 10)
            return Qt::TopEdge;
    } else if (name == QLatin1String("Image_Center_Left")) {
        if (x <= 9)
            return Qt::LeftEdge;
    } else if (name == QLatin1String("Image_Center_Right")) {
        if (x > W - 10)
            return Qt::RightEdge;
    } else if (name == QLatin1String("Image_Bottom_Left")) {
        if (x <= 9 && y > H - 10)
            return Qt::BottomEdge | Qt::LeftEdge;
        if (x < 10 && y < H - 10)
            return Qt::LeftEdge;
        if (y > H - 10 && x > 10)
            return Qt::BottomEdge;
    } else if (name == QLatin1String("Image_Bottom_Center")) {
        if (y > H - 10)
            return Qt::BottomEdge;
    } else if (name == QLatin1String("Image_Bottom_Right")) {
        if (x > W - 10 && y > H - 10)
            return Qt::BottomEdge | Qt::RightEdge;
        if (x > W - 10 && y < H - 10)
            return Qt::RightEdge;
        if (y > H - 10 && x < W - 10)
            return Qt::BottomEdge;
    }
    return {};
}

void TSRPlayListForm::framePressed(TSkinImage* image, QPoint p) {
    // The limits are set before Begin so the first step of the drag already keeps the 341×167
    // minimum.
    m_drag.SetLimits({kMinWidth, kMinHeight}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
    m_drag.Begin(frameZone(image, p));
}

void TSRPlayListForm::frameMoved(TSkinImage* image, Qt::MouseButtons buttons, QPoint p) {
    // With no left button held or no drag active, only the cursor is updated to match the zone
    // under the mouse.
    if (!(buttons & Qt::LeftButton) || !m_drag.Active()) {
        image->setCursor(TWindowDrag::Cursor(frameZone(image, p)));
        return;
    }
    m_drag.Step();
}

void TSRPlayListForm::frameReleased(TSkinImage* image) {
    if (!m_drag.Active())
        return;
    m_drag.End();
    const QString name = image->objectName();
    // Only releases on top or bottom images recount the list; releases on the side images do not.
    if (name.startsWith(QLatin1String("Image_Top")) ||
        name.startsWith(QLatin1String("Image_Bottom")))
        RefreshMusicListView(false);
}

void TSRPlayListForm::showEvent(QShowEvent* event) {
    const TAttached& state = attachedState();
    TMyFormInfo& info = m_dm.Layout().FormInfos().PlayListForm;
    // Only shows asked for by the program place the window; spontaneous ones, coming from the
    // system, just refresh the list.
    if (!event->spontaneous()) {
        // When the window was closed beside the main window, the stored place is set to the main
        // window's current position plus the saved offset, so it follows the main window.
        if (QWidget* main = m_dm.Layout().MainForm(); state.attached && main)
            m_dm.Layout().ChangeFormSize(frPL, {main->x() + state.offset.x(),
                                                main->y() + state.offset.y(), width(), height()});
        FVisible = true;
        // The saved size is enlarged to the minimum, so an old 200×100 record opens at 341×167.
        setGeometry(info.Left, info.Top, std::max(info.Width, kMinWidth),
                    std::max(info.Height, kMinHeight));
    }
    QWidget::showEvent(event);
    RefreshMusicListView(false);
}

void TSRPlayListForm::closeEvent(QCloseEvent* event) {
    FVisible = false;
    TAttached& state = attachedState();
    QWidget* main = m_dm.Layout().MainForm();
    // Counts as attached when it is within one window size of the main window in both axes: a
    // 341-wide list at x = 400 with the main window at x = 100 is 300 away, so it is attached.
    // Otherwise its place is stored at once.
    if (main && std::abs(x() - main->x()) <= width() && std::abs(y() - main->y()) <= height()) {
        state.offset = pos() - main->pos();
        state.attached = true;
    } else {
        m_dm.Layout().ChangeFormSize(frPL, {x(), y(), width(), height()});
        state.attached = false;
    }
    QWidget::closeEvent(event);
}

void TSRPlayListForm::SaveFormInfo() {
    // A window closed next to the main window keeps the place it would reopen at.
    const TAttached& state = attachedState();
    QWidget* main = m_dm.Layout().MainForm();
    // Shown or detached windows keep their record; only a closed, attached one gets the main
    // window's current position plus its offset, with the stored size kept.
    if (isVisible() || !state.attached || !main)
        return;
    const TMyFormInfo& info = m_dm.Layout().FormInfos().PlayListForm;
    const QPoint place = main->pos() + state.offset;
    m_dm.Layout().ChangeFormSize(frPL, {place.x(), place.y(), info.Width, info.Height});
}
