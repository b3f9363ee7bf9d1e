// The mini window is built from the skin's control table in its stacking order: backgrounds
// first, the title and its arrow last, the message label over everything. The right-hand
// buttons follow a width change; the title's picture widens with the window.
#include "windows/SRMiniForm.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/ButtonMessage.h"
#include "windows/ControlWindowFrame.h"
#include "windows/DroppedPaths.h"
#include "windows/ScrollTitle.h"
#include "windows/SkinControls.h"
#include "windows/WindowLayout.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QShowEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// Widths in the skin control table are laid out for this width, and showEvent never restores a
// narrower one; the height never changes.
constexpr int kDesignWidth = 341;
constexpr int kHeight = 44;
constexpr int kEdgeZone = 4;

// These controls move or widen the window when dragged: each one whose name starts with
// Image_Mini_BG, and the scrolling title.
bool isBackground(const QString& name) {
    return name.startsWith(QLatin1String("Image_Mini_BG")) ||
           name == QLatin1String("Image_ScrollTitle");
}

} // namespace

// The controls must exist before translation and button wiring, since both look them up by name.
// Once the skin is loaded, the play, type and volume images are redrawn from the data module's
// current state. The volume is rounded to a percent, so 0.456 draws as 46, and mute draws an empty
// bar.
TSRMiniForm::TSRMiniForm(TSRDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_drag(this, &dm.Layout().Magnetic()) {
    setObjectName(QStringLiteral("SRMiniForm"));
    setWindowTitle(N_("소라비-미니플레이어"));
    SetUpControlWindowFrame(this, m_drag, {kDesignWidth, kHeight});
    // The controls start out placed for the design width. resizeEvent shifts them by the
    // difference from this value.
    m_layoutWidth = kDesignWidth;

    createControls();
    m_dm.TranslateComponent(this);
    connectButtons();

    m_dm.Layout().Register(frMini, this);
    m_dm.LoadSkins(frMini);
    MakeRoundForm(width(), height(), this);
    Image_Btn_PlayMouseLeave();
    Image_Btn_PlayTypeMouseLeave();
    Image_Btn_RepeatTypeMouseLeave();
    const bool off = m_dm.SoundOff();
    applyVolSync(off, off ? 0 : int(std::lround(m_dm.Volume() * 100)));
    connectPlayback();
}

// Unregisters only while the layout still points at this window, so a mini window registered later
// is not cleared.
TSRMiniForm::~TSRMiniForm() {
    if (m_dm.Layout().Window(frMini) == this)
        m_dm.Layout().Register(frMini, nullptr);
}

// Each control is placed at design size and stored under its object name. With a duplicate name,
// the later control replaces the earlier one in the map.
void TSRMiniForm::createControls() {
    const QSize design(kDesignWidth, kHeight);
    for (const TSkinControl& skin : skinControls(frMini)) {
        TSkinImage* image =
            CreateSkinControl(m_dm, frMini, skin, this, placeSkinControl(skin, design, design));
        m_controls.insert(skin.object, image);
        if (isBackground(skin.object))
            connectBackground(image);
    }
    // The title's arrow and the title stack over the volume bar's neighbours.
    Control(QStringLiteral("Image_ScrollTitle"))->raise();
    // The message is a child of the title control, so it shows over the title.
    QFont msgFont(QStringLiteral("Tahoma"));
    msgFont.setPixelSize(11);
    m_message =
        new TButtonMessage(Control(QStringLiteral("Image_ScrollTitle")), {130, 12}, msgFont);

    // These hints are also the texts the buttons flash as messages after a click.
    const std::pair<const char*, QString> hints[] = {
        {"Image_Btn_Prev", N_("뒤로")},         {"Image_Btn_Play", N_("재생")},
        {"Image_Btn_Stop", N_("멈춤")},         {"Image_Btn_Next", N_("앞으로")},
        {"Image_Btn_Open", N_("파일열기")},     {"Image_Btn_Dir", N_("폴더 열기")},
        {"Image_Btn_URL", N_("음악방송 열기")}, {"Image_SoundOff", N_("음소거")},
        {"Image_Btn_Convert", N_("음원 변환")}, {"Image_Btn_Min", N_("최소화")},
        {"Image_Btn_UnRoll", N_("분리모드 ")},
    };
    for (const auto& [name, hint] : hints)
        Control(QLatin1String(name))->setToolTip(hint);
    // These two hints are set from the current play and repeat type when clicked, so they are
    // marked to stay untranslated.
    for (const char* name : {"Image_Btn_PlayType", "Image_Btn_RepeatType"})
        ComponentTranslator::MarkUntranslated(Control(QLatin1String(name)), "toolTip");
    // Both the empty bar and its fill take the pointer, so a press works anywhere along the bar.
    for (const char* name : {"Image_Vol_Bottom", "Image_Vol_Top"})
        connectVolume(Control(QLatin1String(name)));
}

// Null when no control has the name or the control is not a skin button.
TSkinButton* TSRMiniForm::Button(const QString& name) const {
    return qobject_cast<TSkinButton*>(m_controls.value(name));
}

// Follows the main window's background rules, except that the cursor shape comes from the drag
// class and a double click opens the control window.
void TSRMiniForm::connectBackground(TSkinImage* image) {
    image->setMouseTracking(true);
    connect(image, &TSkinImage::mousePressed, this, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton && !isMaximized())
            m_drag.Begin(HitTest(QCursor::pos()));
    });
    connect(image, &TSkinImage::mouseMoved, this, [this, image](Qt::MouseButtons buttons, QPoint) {
        if (m_drag.Active() && (buttons & Qt::LeftButton))
            m_drag.Step();
        else
            image->setCursor(TWindowDrag::Cursor(HitTest(QCursor::pos())));
    });
    connect(image, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_drag.End(); });
    connect(image, &TSkinImage::doubleClicked, this, [this](Qt::MouseButton button, QPoint) {
        m_drag.End();
        if (button == Qt::LeftButton)
            m_dm.ShowOptionForm(frControl);
    });
}

// The same rule as the main window: the right side wins when a narrow window puts x in both zones.
Qt::Edges TSRMiniForm::HitTest(QPoint global) const {
    const QPoint p = mapFromGlobal(global);
    Qt::Edges edges;
    if (p.x() <= kEdgeZone)
        edges = Qt::LeftEdge;
    if (p.x() >= width() - kEdgeZone)
        edges = Qt::RightEdge;
    return edges;
}

// Returns -1 when the skin has no title; otherwise it returns the drawn picture's width. The text
// and offset are kept so that resizeEvent can redraw them.
int TSRMiniForm::DrawScrollTitle(const QString& text, int offset, int skinType) {
    TSkinImage* title = Control(QStringLiteral("Image_ScrollTitle"));
    if (!title)
        return -1;
    ScrollTitle::Draw(title, skinType, text, offset);
    m_titleText = text;
    m_titleOffset = offset;
    return title->picture().width();
}

void TSRMiniForm::showEvent(QShowEvent* event) {
    // Show events from the window system, such as restoring from minimized, keep the current
    // place. A show the program asks for restores the saved place, at least 341 wide and always 44
    // high.
    if (!event->spontaneous()) {
        m_visible = true;
        const TMyFormInfo& info = m_dm.Layout().FormInfos().MiniForm;
        setGeometry(info.Left, info.Top, std::max(info.Width, kDesignWidth), kHeight);
    }
    QWidget::showEvent(event);
}

void TSRMiniForm::closeEvent(QCloseEvent* event) {
    m_visible = false;
    // The place and size are stored on every close, so the next non-spontaneous show restores
    // them.
    m_dm.Layout().ChangeFormSize(frMini, {x(), y(), width(), height()});
    QWidget::closeEvent(event);
}

// The rounded outline is remade on every resize, even when the width has not changed.
void TSRMiniForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MakeRoundForm(width(), height(), this);
    const int dx = width() - m_layoutWidth;
    if (dx == 0)
        return;
    // Updated before the loop, so one width change shifts the controls only once. For example,
    // going from 341 to 400 gives dx = 59: a right-hand button at x 300 moves to 359, and a
    // widening control grows by 59. A control flagged both ways only widens.
    m_layoutWidth = width();
    for (const TSkinControl& skin : skinControls(frMini)) {
        TSkinImage* control = Control(skin.object);
        if (skin.flags & scWiden)
            control->resize(control->width() + dx, control->height());
        else if (skin.flags & scRight)
            control->move(control->x() + dx, control->y());
    }
    // The title's picture follows the width with the text it showed: the display ticks redraw
    // only when the text or offset moves, and none come at rest.
    TSkinImage* title = Control(QStringLiteral("Image_ScrollTitle"));
    title->setPicture(ScrollTitle::Render({title->width() + dx, title->height()}, m_dm.SkinType(),
                                          m_titleText, m_titleOffset));
}

// Each notch moves one pixel along the bar: up aims just past the fill's right end, and down aims
// one pixel short of it but not left of the fill's start. For example, a fill at x 250 and 40 wide
// aims at 291 up or 289 down; SetMiniVolume then clamps the result.
void TSRMiniForm::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    const TSkinImage* top = Control(QStringLiteral("Image_Vol_Top"));
    // One step of the bar, as the louder and softer commands move it.
    if (delta > 0)
        SetMiniVolume(top->x() + top->width() + 1, true, false);
    else if (delta < 0)
        SetMiniVolume(std::max(top->x(), top->x() + top->width() - 1), true, false);
    // The volume is synced even when the delta was zero.
    m_dm.SetVolSync();
    event->accept();
}

void TSRMiniForm::dragEnterEvent(QDragEnterEvent* event) {
    AcceptLocalPathDrag(event);
}

void TSRMiniForm::dropEvent(QDropEvent* event) {
    if (const QStringList paths = TakeDroppedLocalPaths(event); !paths.isEmpty())
        DropPaths(paths);
}

void TSRMiniForm::DropPaths(const QStringList& paths) {
    PlayDroppedPaths(m_dm, paths);
}
