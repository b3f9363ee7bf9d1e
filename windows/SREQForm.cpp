// The equalizer window's construction, skin, placement and moving; the sliders are in
// SREQFormSliders.cpp and the preset box in SREQFormPresets.cpp.
#include "windows/SREQForm.h"

#include "app/EQScale.h"
#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/SRAddEQForm.h"
#include "windows/SkinControls.h"
#include "windows/StateButtons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

namespace {
// The design size of the equalizer window: the window is fixed at this size, and the skin controls
// are placed against it.
constexpr int kWidth = 341;
constexpr int kHeight = 167;
} // namespace

TSREQForm::TSREQForm(TSRDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_drag(this, &dm.Layout().Magnetic()) {
    setObjectName(QStringLiteral("SREQForm"));
    setWindowTitle(N_("이퀄라이저"));
    // A window of its own above its owner, the main window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setFont(QApplication::font("QMessageBox"));
    setFixedSize(kWidth, kHeight);
    createControls();
    // A child of this window, so it is destroyed along with it.
    m_addForm = new TAddEQForm(m_dm, this);
    // Runs after createControls, so the tooltips and texts just set are translated as well.
    m_dm.TranslateComponent(this);
    connectControls();
    m_dm.Layout().Register(frEQ, this);
    m_dm.LoadSkins(frEQ);
    // Also called from resizeEvent, so the window's shape follows any change of size.
    MakeRoundForm(width(), height(), this);
    FormCreate();
    // The window's own visible flag, kept in the data module's record for the exit.
    qApp->installEventFilter(this);
    connect(&m_dm, &TSRDM::languageChanged, this, &TSREQForm::refreshTitle);
    connect(&m_dm, &TSRDM::skinChanged, this, [this] {
        // The skin load put every thumb back at its design place.
        for (int tag = 1; tag <= kMaster; ++tag)
            placeThumb(tag, ThumbTop(tag));
        showUseButton();
    });
}

TSREQForm::~TSREQForm() {
    // Unregisters only when the layout still holds this window under frEQ.
    if (m_dm.Layout().Window(frEQ) == this)
        m_dm.Layout().Register(frEQ, nullptr);
}

void TSREQForm::createControls() {
    const QSize design(kWidth, kHeight);
    for (const TSkinControl& skin : skinControls(frEQ)) {
        // Each control the skin layout lists for frEQ is created at its design place and stored
        // under its object name, which button looks up later.
        m_controls.insert(skin.object, CreateSkinControl(m_dm, frEQ, skin, this,
                                                         placeSkinControl(skin, design, design)));
    }
    // The on/off switch draws the images of the current state.
    button("Image_EQ_Use")->setNames([this](TSkinButton::Look look) -> QString {
        // OnEQ is read each time the function is called, so the image name follows the equalizer's
        // state instead of being fixed here.
        return (m_dm.EQ().OnEQ() ? QStringLiteral("SRSKIN_EQ_BUTTON_ON")
                                 : QStringLiteral("SRSKIN_EQ_BUTTON_OFF")) +
               StateButtons::LookSuffix(look);
    });
    button("Image_EQ_Use")->setToolTip(N_("이퀄라이저 On/Off"));
    button("Image_EQ_Save")->setToolTip(N_("프리셋 저장"));
    button("Image_EQ_Del")->setToolTip(N_("프리셋 삭제"));
    button("Image_EQ_Init")->setToolTip(N_("초기화"));
    button("Image_EQ_Close")->setToolTip(N_("닫기"));

    Edit_EQTitle = new QLineEdit(this);
    Edit_EQTitle->setObjectName(QStringLiteral("Edit_EQTitle"));
    Edit_EQTitle->setGeometry(52, 28, 58, 16);
    Edit_EQTitle->setReadOnly(true);
    Edit_EQTitle->setFrame(false);
    // With no focus and no mouse input, the field only shows the preset name, and clicks fall
    // through to the skin beneath it.
    Edit_EQTitle->setFocusPolicy(Qt::NoFocus);
    Edit_EQTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // White on the skin's dark preset field.
    Edit_EQTitle->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: white; border: none; }"));
    QFont titleFont = font();
    titleFont.setPixelSize(11);
    Edit_EQTitle->setFont(titleFont);
    // Preset names are set translated at run time.
    ComponentTranslator::MarkUntranslated(Edit_EQTitle, "text");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
}

TSkinButton* TSREQForm::button(const char* name) const {
    // Gives null when no control has that name or when the control is not a TSkinButton.
    return qobject_cast<TSkinButton*>(m_controls.value(QLatin1String(name)));
}

void TSREQForm::connectControls() {
    for (int tag = 1; tag <= kMaster; ++tag)
        connectSlider(tag);
    connectPan();
    connectBackground();
    connect(button("Image_EQ_Use"), &TSkinButton::clicked, this, &TSREQForm::Image_EQ_UseMouseUp);
    // Save, Delete and Init share one pattern: the button first shows its hover look, then its
    // handler runs.
    const std::pair<const char*, void (TSREQForm::*)()> actions[] = {
        {"Image_EQ_Save", &TSREQForm::Image_EQ_SaveMouseUp},
        {"Image_EQ_Del", &TSREQForm::Image_EQ_DelMouseUp},
        {"Image_EQ_Init", &TSREQForm::Image_EQ_InitMouseUp},
    };
    for (const auto& [name, action] : actions) {
        TSkinButton* b = button(name);
        // The action is copied by an init-capture because a structured binding cannot be captured
        // directly before C++20.
        connect(b, &TSkinButton::clicked, this, [this, b, action = action] {
            b->showOver();
            (this->*action)();
        });
    }
    // The close button acts on the press.
    connect(button("Image_EQ_Close"), &TSkinImage::mousePressed, this,
            [this](Qt::MouseButton b, QPoint) {
                // Only the left button closes the window; other buttons are ignored.
                if (b == Qt::LeftButton)
                    close();
            });
    TSkinButton* arrow = button("Image_Combo_Arrow");
    connect(arrow, &TSkinImage::mousePressed, this, [this](Qt::MouseButton b, QPoint) {
        // The preset menu is rebuilt on each press, so it lists the presets as they are at that
        // moment, and it pops up at the cursor.
        if (b == Qt::LeftButton)
            BuildPresetMenu()->popup(QCursor::pos());
    });
    // After the click the arrow returns to its resting look instead of keeping its hover look.
    connect(arrow, &TSkinButton::clicked, arrow, &TSkinButton::showResting);
}

void TSREQForm::connectBackground() {
    TSkinImage* main = Control(QStringLiteral("Image_Main"));
    connect(main, &TSkinImage::mousePressed, this, [this](Qt::MouseButton b, QPoint) {
        if (b != Qt::LeftButton)
            return;
        m_drag.Begin({});
    });
    // The window moves itself, step by step, so the snapping manager follows every move.
    connect(main, &TSkinImage::mouseMoved, this, [this](Qt::MouseButtons buttons, QPoint) {
        if (m_drag.Active() && (buttons & Qt::LeftButton))
            m_drag.Step();
    });
    connect(main, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_drag.End(); });
    connect(main, &TSkinImage::doubleClicked, this, [this](Qt::MouseButton b, QPoint) {
        // The first press of a double-click starts a drag, so the drag is ended before the options
        // window opens.
        m_drag.End();
        if (b == Qt::LeftButton)
            m_dm.ShowOptionForm(frEQ);
    });
}

void TSREQForm::setVisible(bool visible) {
    // Only a change from hidden to shown restores the place; showing a window that is already
    // visible moves nothing.
    if (visible && !isVisible()) {
        TMyFormInfo& info = m_dm.Layout().FormInfos().EQForm;
        // When the last close left the window near the main window, ChangeFormSize gets the main
        // window's current position plus the stored offset before the place is read from the
        // record. For example, main at (100, 200) with offset (0, 150) gives (100, 350).
        if (m_attached) {
            if (const QWidget* main = m_dm.Layout().MainForm())
                m_dm.Layout().ChangeFormSize(
                    frEQ, {main->x() + m_offset.x(), main->y() + m_offset.y(), width(), height()});
        }
        // The size is fixed: only the place comes from the record.
        move(info.Left, info.Top);
        info.Visible = true;
    }
    QWidget::setVisible(visible);
}

void TSREQForm::closeEvent(QCloseEvent* event) {
    const QWidget* main = m_dm.Layout().MainForm();
    const int dx = main ? x() - main->x() : 0;
    const int dy = main ? y() - main->y() : 0;
    // Attached means within one window width across and one window height down of the main
    // window's corner. For this 341 x 167 window, dy 150 counts as attached and dy 170 does not.
    m_attached = main && qAbs(dx) <= width() && qAbs(dy) <= height();
    if (m_attached)
        m_offset = QPoint(dx, dy);
    else
        m_dm.Layout().ChangeFormSize(frEQ, {x(), y(), width(), height()});
    // During a quit the Visible flag is left as it was, so the record still shows the window as
    // open; a close by the user marks it hidden.
    if (!m_quitting)
        m_dm.Layout().FormInfos().EQForm.Visible = false;
    QWidget::closeEvent(event);
}

bool TSREQForm::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on; the filter only notes that a quit is under way.
    if (watched == qApp && event->type() == QEvent::Quit)
        m_quitting = true;
    return QWidget::eventFilter(watched, event);
}

void TSREQForm::resizeEvent(QResizeEvent* event) {
    MakeRoundForm(width(), height(), this);
    QWidget::resizeEvent(event);
}
