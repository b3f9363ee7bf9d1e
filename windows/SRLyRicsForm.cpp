// The lyrics window's frame comes from the skin's lyrics pictures, placed by their anchors;
// the title rows move the window, every frame picture resizes it near the window's edges. The
// list is filled from the controller's lyrics signals; time-stamped lyrics found for the track
// replace the plain ones when the track has started.
#include "windows/SRLyRicsForm.h"

#include "app/LyricsSource.h"
#include "app/SRDM.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/LyricsView.h"
#include "windows/SRAlphaLyricsForm.h"
#include "windows/SkinControls.h"
#include "windows/SkinScrollBar.h"

#include <QCloseEvent>
#include <QCursor>
#include <QShowEvent>
#include <cmath>

namespace {

// The minimum size is also the starting size and the smallest the resize drag allows.
constexpr int kMinWidth = 341;
constexpr int kMinHeight = 167;
// kEdge is the width of the resize band along each side; kCorner is the larger square at each
// corner that resizes two edges at once.
constexpr int kEdge = 4;
constexpr int kCorner = 8;

// Every picture whose name starts with Image_Top is title bar and moves the window when pressed
// away from the edges.
bool isTitle(const QString& name) {
    return name.startsWith(QLatin1String("Image_Top"));
}

} // namespace

TSRLyRicsForm::TSRLyRicsForm(TSRDM& dm, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_dm(dm),
      m_drag(this, &dm.Layout().Magnetic()) {
    setObjectName(QStringLiteral("SRLyRicsForm"));
    setWindowTitle(N_("가사 창"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    // The resize drag is limited to the same minimum, with no practical maximum.
    m_drag.SetLimits({kMinWidth, kMinHeight}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
    createControls();
    m_dm.TranslateComponent(this);
    // Registered with the layout under frLyrics. The destructor clears that slot only while it
    // still holds this window, so a window registered later is kept.
    m_dm.Layout().Register(frLyrics, this);
    paintSkin();
    placeControls();
    connectPlayback();
}

TSRLyRicsForm::~TSRLyRicsForm() {
    if (m_dm.Layout().Window(frLyrics) == this)
        m_dm.Layout().Register(frLyrics, nullptr);
}

void TSRLyRicsForm::createControls() {
    ListView_LyRic = new TLyricsView(this);
    for (const TSkinControl& skin : skinControls(frLyrics)) {
        TSkinImage* image = CreateSkinControl(m_dm, frLyrics, skin, this);
        // Buttons get no frame handlers; every other skin picture can move or resize the window.
        if (!(skin.flags & scButton))
            connectFrame(image);
        m_controls.insert(skin.object, image);
    }
    SkinScrollBar2 = new TSkinScrollBar(this);
    SkinScrollBar2->setObjectName(QStringLiteral("SkinScrollBar2"));
    SkinScrollBar2->SetKind(TSkinScrollBar::sbVertical);
    SkinScrollBar2->SetMinValue(0);
    // The range stays 0..0 and the bar stays hidden until refreshScrollBar sees more rows than
    // fit.
    SkinScrollBar2->SetMaxValue(0);
    SkinScrollBar2->SetBtnSpace(1);
    SkinScrollBar2->hide();
    // The bar and the list follow each other: moving the bar sets the list's top row, and a new
    // top row moves the bar.
    connect(SkinScrollBar2, &TSkinScrollBar::OnChange, this,
            [this] { ListView_LyRic->SetTopRow(SkinScrollBar2->Position()); });
    connect(ListView_LyRic, &TLyricsView::topRowChanged, this,
            [this](int row) { SkinScrollBar2->SetPosition(row); });

    auto* close = qobject_cast<TSkinButton*>(Control(QStringLiteral("Image_Button_Close")));
    connect(close, &TSkinButton::clicked, this, [this, close] {
        close->showOver();
        this->close();
    });
    auto* alpha = qobject_cast<TSkinButton*>(Control(QStringLiteral("Image_Button_Alpha")));
    // The desktop lyrics: opened and closed by this button, or made movable again when
    // they let clicks through.
    m_alpha = new TSRAlphaLyricsForm(m_dm, parentWidget());
    connect(this, &TSRLyRicsForm::linesChanged, m_alpha, &TSRAlphaLyricsForm::SetLines);
    connect(this, &TSRLyRicsForm::currentLineChanged, m_alpha, &TSRAlphaLyricsForm::SetCurrentLine);
    connect(alpha, &TSkinButton::clicked, this, [this, alpha] {
        alpha->showOver();
        // While the desktop lyrics are shown and letting clicks through, the button only turns
        // that off. Otherwise it opens the option form for frAlphaLyrics.
        if (m_alpha->isVisible() && m_alpha->ClickThrough())
            m_alpha->SetClickThrough(false);
        else
            m_dm.ShowOptionForm(frAlphaLyrics);
    });
}

void TSRLyRicsForm::paintSkin() {
    for (const TSkinControl& skin : skinControls(frLyrics))
        m_dm.DrawSkinData(frLyrics, Control(skin.object), skin.restingImage({}));
    // The lyrics skin has no scroll bar pictures of its own: the playlist's are used.
    PaintPlayListScrollBar(m_dm, SkinScrollBar2);
    QPalette pal = palette();
    // Skin type 1 gets a dark blue background; every other type gets black.
    pal.setColor(QPalette::Window, m_dm.SkinType() == 1 ? QColor(0, 16, 77) : Qt::black);
    setPalette(pal);
}

void TSRLyRicsForm::placeControls() {
    const QSize design = skinDesignSize(frLyrics);
    for (const TSkinControl& skin : skinControls(frLyrics))
        Control(skin.object)->setGeometry(placeSkinControl(skin, design, size()));
    ListView_LyRic->setGeometry(12, 41, width() - 35, height() - 81);
    SkinScrollBar2->setGeometry(width() - 23, 42, 12, height() - 82);
    refreshScrollBar();
    // The window's round shape is rebuilt on every placement, since the size may have changed.
    MakeRoundForm(width(), height(), this);
}

void TSRLyRicsForm::refreshScrollBar() {
    const int max = ListView_LyRic->MaxTopRow();
    SkinScrollBar2->SetMaxValue(max);
    SkinScrollBar2->SetPosition(ListView_LyRic->TopRow());
    // The bar shows only when the list has more rows than fit, that is, when MaxTopRow is above 0.
    SkinScrollBar2->setVisible(max > 0);
}

void TSRLyRicsForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

Qt::Edges TSRLyRicsForm::HitTest(QPoint p) const {
    // Later tests override earlier ones, then a point inside a corner square becomes both edges.
    // In 341 x 167, (2, 100) stays LeftEdge. (6, 3) is first TopEdge, then falls in the top-left
    // square and becomes LeftEdge | TopEdge.
    Qt::Edges edges;
    const int w = width(), h = height();
    if (p.x() < kEdge)
        edges = Qt::LeftEdge;
    if (p.x() >= w - kEdge)
        edges = Qt::RightEdge;
    if (p.y() >= h - kEdge)
        edges = Qt::BottomEdge;
    if (p.y() < kEdge)
        edges = Qt::TopEdge;
    const bool left = p.x() < kCorner, right = p.x() >= w - kCorner;
    const bool top = p.y() < kCorner, bottom = p.y() >= h - kCorner;
    if ((left || right) && (top || bottom))
        edges = (left ? Qt::LeftEdge : Qt::RightEdge) | (top ? Qt::TopEdge : Qt::BottomEdge);
    return edges;
}

void TSRLyRicsForm::connectFrame(TSkinImage* image) {
    image->setMouseTracking(true);
    connect(image, &TSkinImage::mousePressed, this, [this, image](Qt::MouseButton b, QPoint p) {
        if (b != Qt::LeftButton)
            return;
        // The press is mapped into window coordinates for the hit test. A press on a title picture
        // away from the edges begins a drag with no edges.
        const Qt::Edges edges = HitTest(image->mapTo(this, p));
        if (edges || isTitle(image->objectName()))
            m_drag.Begin(edges);
    });
    connect(image, &TSkinImage::mouseMoved, this,
            [this, image](Qt::MouseButtons buttons, QPoint p) {
                // While a drag is active and the left button is held, each move steps it.
                // Otherwise the cursor shows the resize shape for that spot.
                if (m_drag.Active() && (buttons & Qt::LeftButton))
                    m_drag.Step();
                else
                    image->setCursor(TWindowDrag::Cursor(HitTest(image->mapTo(this, p))));
            });
    connect(image, &TSkinImage::mouseReleased, this,
            [this](Qt::MouseButton, QPoint) { m_drag.End(); });
    connect(image, &TSkinImage::doubleClicked, this, [this, image](Qt::MouseButton b, QPoint) {
        // A double click ends any drag its first press began. A left double click on a picture
        // named Image_Top_… closes the window.
        m_drag.End();
        const QString name = image->objectName();
        if (b == Qt::LeftButton && name.startsWith(QLatin1String("Image_Top_")))
            close();
    });
}

void TSRLyRicsForm::connectPlayback() {
    TPlaybackController& p = m_dm.Playback();
    connect(&p, &TPlaybackController::lyricsChanged, this, &TSRLyRicsForm::SetLyrics);
    connect(&p, &TPlaybackController::lyricsCleared, this, &TSRLyRicsForm::ClearLyrics);
    connect(&p, &TPlaybackController::playStarted, this, &TSRLyRicsForm::loadSyncLyrics);
    connect(&p, &TPlaybackController::positionChanged, this,
            [this](double seconds) { ShowPosition(std::llround(seconds * 1000.0)); });
    connect(&m_dm, &TSRDM::skinChanged, this, [this] {
        paintSkin();
        placeControls();
    });
}

void TSRLyRicsForm::loadSyncLyrics() {
    // Streams are skipped. For files, the list is replaced only when timed items were found;
    // otherwise the plain lyrics already shown stay.
    if (m_dm.GetNowPlayExtType() == etUrl)
        return;
    const TLyricItemList items = LoadSyncLyrics(m_dm.GetNowPlayFile());
    if (items.Timed())
        SetSyncLyrics(items);
}

void TSRLyRicsForm::SetLyrics(const QString& ALyrics) {
    // Plain lyrics drop the timed items, so ShowPosition stops moving the current row. The flag
    // sent with the lines tells the desktop lyrics whether they are timed.
    m_items = {};
    ListView_LyRic->SetLines(SplitLyricLines(ALyrics));
    refreshScrollBar();
    Q_EMIT linesChanged(ListView_LyRic->Lines(), false);
}

void TSRLyRicsForm::SetSyncLyrics(const TLyricItemList& items) {
    m_items = items;
    ListView_LyRic->SetLines(items.Texts());
    refreshScrollBar();
    Q_EMIT linesChanged(ListView_LyRic->Lines(), true);
    // Jumps to the current play position at once instead of waiting for the next positionChanged.
    ShowPosition(std::llround(m_dm.Playback().NowMusicPos() * 1000.0));
}

void TSRLyRicsForm::ClearLyrics() {
    m_items = {};
    ListView_LyRic->Clear();
    refreshScrollBar();
    Q_EMIT linesChanged({}, false);
}

void TSRLyRicsForm::ShowPosition(qint64 ms) {
    if (!m_items.Timed())
        return;
    const int row = m_items.IndexAt(ms);
    // The signal goes out only when the row changes, so positions inside one line send nothing.
    if (row == ListView_LyRic->CurrentRow())
        return;
    ListView_LyRic->SetCurrentRow(row);
    Q_EMIT currentLineChanged(row);
}

void TSRLyRicsForm::showEvent(QShowEvent* event) {
    // Only a show the program asks for restores the stored geometry, never smaller than the
    // minimum. A spontaneous show from the window system keeps the current geometry.
    if (!event->spontaneous()) {
        FVisible = true;
        const TMyFormInfo& info = m_dm.Layout().FormInfos().LyRicForm;
        setGeometry(info.Left, info.Top, std::max(info.Width, kMinWidth),
                    std::max(info.Height, kMinHeight));
    }
    QWidget::showEvent(event);
}

void TSRLyRicsForm::closeEvent(QCloseEvent* event) {
    FVisible = false;
    // The geometry is stored on every close, so the next show restores it.
    m_dm.Layout().ChangeFormSize(frLyrics, {x(), y(), width(), height()});
    QWidget::closeEvent(event);
}
