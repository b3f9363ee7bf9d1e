// The playlist window is built from the skin's control table (frame images and buttons),
// with the list, its scroll bar and the count label between them. Every place follows the
// window's size: the frame by its anchors, the list fills what the frame leaves.
#include "windows/SRPlayListForm.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/PlayListView.h"
#include "windows/SkinControls.h"
#include "windows/SkinScrollBar.h"

#include <QLabel>

namespace {

// The size the skin control table is laid out for; placeSkinControl maps each control from this
// size to the current one, and it is also the window's minimum and starting size.
constexpr int kDesignWidth = 341;
constexpr int kDesignHeight = 167;
constexpr int kTop = 23;    // top frame height
constexpr int kBottom = 39; // bottom frame height
constexpr int kSide = 11;   // side frame width
// Title column width at the design width; placeControls adds whatever the window is wider than
// 341, so a 441-wide window gets a 315-wide title column.
constexpr int kTitleColumn = 215;

// Reads c as 0xBBGGRR, with red in the low byte; 0x1C1C1C has three equal bytes, so it gives gray
// (28, 28, 28).
QColor bgr(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// The order of steps matters: connectButtons looks controls up by name, so createControls runs
// first; loadSkinImages sets the scroll bar's width before placeControls uses it; connectPlayback
// needs the list and bar. The final call starts the list at the top.
TSRPlayListForm::TSRPlayListForm(TSRDM& dm, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_dm(dm), m_refreshPass(dm.PlayList()),
      m_drag(this, &dm.Layout().Magnetic()) {
    setObjectName(QStringLiteral("SRPlayListForm"));
    setWindowTitle(QStringLiteral("Sorabi-PlayList"));
    ComponentTranslator::MarkUntranslated(this, "windowTitle");
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    createControls();
    createMenus();
    m_dm.TranslateComponent(this);
    connectButtons();
    // The destructor clears this registration only while it still points at this window.
    m_dm.Layout().Register(frPL, this);
    // Lets SaveFormInfo correct the stored place just before the layout writes all places.
    connect(&m_dm.Layout(), &TWindowLayout::aboutToWritePlaces, this,
            &TSRPlayListForm::SaveFormInfo);
    loadSkinImages();
    m_dm.LoadSkins(frPL);
    placeControls();
    // A zero-interval single-shot timer: every model signal in one event-loop turn restarts it, so
    // a burst of changes ends in one recount.
    m_recount.setSingleShot(true);
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, [this] { RefreshMusicListView(false); });
    connectPlayback();
    FNowTitleUpdate = false;
    FVisible = false;
    FPrevScrollPos = 0;
    RefreshMusicListView(true);
}

// Clears frPL only if the layout still holds this window, so a window registered later under frPL
// stays registered.
TSRPlayListForm::~TSRPlayListForm() {
    if (m_dm.Layout().Window(frPL) == this)
        m_dm.Layout().Register(frPL, nullptr);
}

void TSRPlayListForm::createControls() {
    const QSize design(kDesignWidth, kDesignHeight);
    // Each control is created at its design rectangle (design mapped onto design, so unscaled);
    // placeControls later scales it. Frame images, which are not buttons, get the move and resize
    // handlers, and every control is stored by object name for Control() and connectButtons.
    for (const TSkinControl& skin : skinControls(frPL)) {
        TSkinImage* image =
            CreateSkinControl(m_dm, frPL, skin, this, placeSkinControl(skin, design, design));
        if (!(skin.flags & scButton))
            connectFrame(image);
        m_controls.insert(skin.object, image);
    }
    // The skin has no hover picture for Sort (its pressed one serves) and no pressed one for
    // the count button.
    auto* sort = qobject_cast<TSkinButton*>(Control(QStringLiteral("Image_Button_Sort")));
    // The Over look shows the SORT_DOWN image; Resting and Down both show the plain one.
    sort->setNames([](TSkinButton::Look look) {
        return look == TSkinButton::Look::Over ? QStringLiteral("SRSKIN_PL_BUTTON_SORT_DOWN")
                                               : QStringLiteral("SRSKIN_PL_BUTTON_SORT");
    });
    auto* count = qobject_cast<TSkinButton*>(Control(QStringLiteral("Image_Button_AllCount")));
    // Down yields an empty name; Over and Resting have their own images.
    count->setNames([](TSkinButton::Look look) {
        switch (look) {
        case TSkinButton::Look::Over:
            return QStringLiteral("SRSKIN_PL_BUTTON_COUNT_OVER");
        case TSkinButton::Look::Resting:
            return QStringLiteral("SRSKIN_PL_BUTTON_COUNT");
        case TSkinButton::Look::Down:
            break;
        }
        return QString();
    });

    lbl_AllCount = new QLabel(this);
    lbl_AllCount->setObjectName(QStringLiteral("lbl_AllCount"));
    lbl_AllCount->setTextFormat(Qt::PlainText);
    ComponentTranslator::MarkUntranslated(lbl_AllCount, "text");
    QFont countFont(QStringLiteral("Tahoma"));
    countFont.setPixelSize(11);
    lbl_AllCount->setFont(countFont);
    QPalette pal = lbl_AllCount->palette();
    pal.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::Window, bgr(0x1C1C1C));
    lbl_AllCount->setPalette(pal);
    // Needed for the Window color to be painted at all, so the dark background covers the frame
    // image beneath the label.
    lbl_AllCount->setAutoFillBackground(true);

    // The view gets callbacks, not values, so each paint asks for the current play index, and for
    // the scroll text as a title only while a CD track (etCda) is playing.
    TPlayListView::Context context;
    context.playIndex = [this] { return m_dm.GetMusicPlayIndex(); };
    context.playingCdTitle = [this] {
        return m_dm.GetMusicPlayMode() == pmPlay && m_dm.GetNowPlayExtType() == etCda
                   ? m_dm.Playback().ScrollText()
                   : QString();
    };
    ListView_Music = new TPlayListView(m_dm.PlayList(), context, this);

    // The bar starts with a 0..0 range and hidden; RefreshMusicListView sets its range and shows
    // it once the rows no longer fit.
    SkinScrollBar2 = new TSkinScrollBar(this);
    SkinScrollBar2->setObjectName(QStringLiteral("SkinScrollBar2"));
    SkinScrollBar2->SetKind(TSkinScrollBar::sbVertical);
    SkinScrollBar2->SetMinValue(0);
    SkinScrollBar2->SetMaxValue(0);
    SkinScrollBar2->SetIncValue(1);
    SkinScrollBar2->SetBGBevel(0);
    SkinScrollBar2->SetBtnSpace(1);
    SkinScrollBar2->SetAutoScrollWaitTime(500);
    SkinScrollBar2->SetAutoScrollInterval(1);
    SkinScrollBar2->SetTransParent(false);
    SkinScrollBar2->hide();
}

// Runs at construction and again on skinChanged. cut returns a null image when cutting fails; the
// error text is ignored.
void TSRPlayListForm::loadSkinImages() {
    PaintPlayListScrollBar(m_dm, SkinScrollBar2);
    auto cut = [this](const char* name) {
        QImage image;
        QString error;
        m_dm.SkinLoader().cutImage(frPL, QLatin1String(name), &image, &error);
        return image;
    };
    const std::pair<TPlayListView::Badge, const char*> badges[] = {
        {TPlayListView::bMusicNormal, "SRSKIN_PL_MUSIC_NORMAL"},
        {TPlayListView::bMusicPlay, "SRSKIN_PL_MUSIC_PLAY"},
        {TPlayListView::bMusicSel, "SRSKIN_PL_MUSIC_SEL"},
        {TPlayListView::bUrlNormal, "SRSKIN_PL_URL_NORMAL"},
        {TPlayListView::bUrlPlay, "SRSKIN_PL_URL_PLAY"},
        {TPlayListView::bUrlSel, "SRSKIN_PL_URL_SEL"}};
    for (const auto& [badge, name] : badges)
        ListView_Music->SetBadge(badge, cut(name));
    // Skin type 1 turns on the list's second scheme; any other type turns it off.
    ListView_Music->SetSecondScheme(m_dm.SkinType() == 1);
    // The bar is as wide as one frame of its buttons.
    const QImage up = cut("SRSKIN_PL_SCROLL_UP");
    // A 70-pixel-wide up image gives a 16-pixel bar (70 / 5 + 2); a missing image gives 14.
    SkinScrollBar2->resize(up.isNull() ? 14 : up.width() / 5 + 2, SkinScrollBar2->height());
}

// The list area is the window minus the frames: at 341×167 it is 319×105 at (11, 23). A shown bar
// takes its width from the list's right side.
void TSRPlayListForm::placeControls() {
    const QSize design(kDesignWidth, kDesignHeight);
    for (const TSkinControl& skin : skinControls(frPL))
        if (TSkinImage* image = Control(skin.object))
            image->setGeometry(placeSkinControl(skin, design, size()));
    const QRect area(kSide, kTop, width() - 2 * kSide, height() - kTop - kBottom);
    // A hidden bar takes no space, so the list gets the whole area.
    const int bar = SkinScrollBar2->isHidden() ? 0 : SkinScrollBar2->width();
    ListView_Music->setGeometry(area.adjusted(0, 0, -bar, 0));
    // area.right() + 1 is the area's right edge, so the bar's right edge lines up with it.
    SkinScrollBar2->setGeometry(area.right() + 1 - SkinScrollBar2->width(), area.top(),
                                SkinScrollBar2->width(), area.height());
    ListView_Music->SetColumnWidths(30, kTitleColumn + width() - kDesignWidth);
    const QRect count = Control(QStringLiteral("Image_Button_AllCount"))->geometry();
    // The count label sits 4 pixels right of the count button and 3 down, in a fixed 90×14 box.
    lbl_AllCount->setGeometry(count.right() + 4, count.top() + 3, 90, 14);
}

void TSRPlayListForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // After the window is reshaped, controls are placed again and the list recounted, because the
    // number of rows that fit has changed.
    MakeRoundForm(width(), height(), this);
    placeControls();
    RefreshMusicListView(false);
}

// The bar's maximum is the entry count minus the rows that fit: 20 entries with 7 rows fitting
// give 13, and 3 entries give a negative maximum.
void TSRPlayListForm::RefreshMusicListView(bool AInitScroll) {
    const int count = m_dm.PlayList().rowCount();
    lbl_AllCount->setText(QString::number(count) + QLatin1Char(' ') + m_dm._T(N_("곡")));
    const int listHeight = height() - kTop - kBottom;
    const int newMax = count - listHeight / TPlayListView::kRowHeight;
    // Any change of range, such as adding or removing one entry, also scrolls back to the top.
    if (AInitScroll || newMax != SkinScrollBar2->MaxValue()) {
        SkinScrollBar2->SetMaxValue(newMax);
        SkinScrollBar2->SetPosition(0);
        ListView_Music->SetTopRow(0);
        FPrevScrollPos = 0;
    }
    const bool tall = count * TPlayListView::kRowHeight > listHeight;
    // isHidden, not isVisible: the window itself may not be shown yet.
    if (tall == SkinScrollBar2->isHidden()) {
        SkinScrollBar2->setVisible(tall);
        placeControls();
    }
    // The rows on screen and four more.
    const int first = ListView_Music->TopRow();
    // RowAt gives a negative row when no row sits at the list's bottom pixel; the pass then runs
    // to the entry count.
    const int last = ListView_Music->RowAt(ListView_Music->height() - 1);
    // FNowTitleUpdate reaches only this one pass and is then cleared, so a title-record change
    // affects just the next refresh.
    m_refreshPass.Arm(first, last >= 0 ? last + 4 : count, FNowTitleUpdate);
    FNowTitleUpdate = false;
}

// The view's top row follows the bar; the refresh then arms the pass for the rows that just came
// into view. With the range unchanged, it does not scroll back to the top.
void TSRPlayListForm::scrollPositionChanged() {
    const int position = SkinScrollBar2->Position();
    ListView_Music->SetTopRow(position);
    FPrevScrollPos = position;
    RefreshMusicListView(false);
}

// A click on the track, not on a button or the thumb, jumps in proportion: y = 50 on a 100-high
// bar with maximum 20 gives position 10. A bar with no height is skipped to avoid dividing by
// zero.
void TSRPlayListForm::scrollBarPressed(int x, int y) {
    const QPoint p(x, y);
    if (SkinScrollBar2->UpRect().contains(p) || SkinScrollBar2->DownRect().contains(p) ||
        SkinScrollBar2->ThumbRect().contains(p) || SkinScrollBar2->height() <= 0)
        return;
    SkinScrollBar2->SetPosition(
        qRound(double(y) * SkinScrollBar2->MaxValue() / SkinScrollBar2->height()));
}

// Scrolls as little as possible: with top 10 and 7 rows visible, row 20 gives position 14 (the
// last row on screen), row 5 gives position 5, and rows 10 to 16 leave it unchanged. A visible
// count of 0 is treated as 1.
void TSRPlayListForm::ensureRowVisible(int row) {
    const int top = ListView_Music->TopRow();
    const int visible = std::max(1, ListView_Music->VisibleRows());
    if (row < 0)
        return;
    if (row < top)
        SkinScrollBar2->SetPosition(row);
    else if (row >= top + visible)
        SkinScrollBar2->SetPosition(row - visible + 1);
}

// Jumps to an end when the first or last row is playing, then moves one row according to the play
// order. Under mpBackOrder, "prev" goes forward through the list, so the two rules swap. Random
// order puts the playing row fourth from the top.
void TSRPlayListForm::AutoScroll(const QString& btnType) {
    const int p = m_dm.GetMusicPlayIndex();
    const int count = m_dm.PlayList().rowCount();
    const int visible = ListView_Music->VisibleRows();
    TSkinScrollBar& bar = *SkinScrollBar2;
    if (p == 0)
        bar.SetPosition(0);
    else if (count == p + 1)
        bar.SetPosition(bar.MaxValue());
    const bool prev = btnType == QLatin1String("prev");
    // Steps up one row only while the row before the playing one lies short of the last screenful
    // (p - 1 < count - visible).
    auto backRule = [&] {
        if (p - 1 < count - visible)
            bar.SetPosition(bar.Position() - 1);
    };
    // Steps down one row once the playing row lies past the first screenful (p + 1 > visible).
    auto forwardRule = [&] {
        if (visible < p + 1)
            bar.SetPosition(bar.Position() + 1);
    };
    switch (m_dm.Env().MusicPlayType()) {
    case mpOrder:
        prev ? backRule() : forwardRule();
        break;
    case mpBackOrder:
        prev ? forwardRule() : backRule();
        break;
    case mpRandom:
        bar.SetPosition(p - 3);
        break;
    }
    ListView_Music->update();
}

void TSRPlayListForm::connectPlayback() {
    TPlaybackController& playback = m_dm.Playback();
    connect(&playback, &TPlaybackController::playListRefreshRequested, this,
            &TSRPlayListForm::RefreshMusicListView);
    connect(&m_dm, &TSRDM::refreshMusicListView, this, &TSRPlayListForm::RefreshMusicListView);
    connect(&m_dm, &TSRDM::languageChanged, this, [this] { RefreshMusicListView(false); });
    connect(&playback, &TPlaybackController::playListRepaintRequested, ListView_Music,
            qOverload<>(&QWidget::update));
    connect(&playback, &TPlaybackController::autoScrollRequested, this,
            &TSRPlayListForm::AutoScroll);
    // Whatever changed the track (the end of one, a double-click, a key), its row stays in
    // view.
    connect(&playback, &TPlaybackController::playStarted, this, [this] {
        ensureRowVisible(m_dm.GetMusicPlayIndex());
        ListView_Music->update();
    });
    connect(&playback, &TPlaybackController::playStopped, ListView_Music,
            qOverload<>(&QWidget::update));
    connect(&m_dm.Env(), &TEnvSettings::titleRecordChanged, this, [this] {
        FNowTitleUpdate = true;
        RefreshMusicListView(false);
    });
    connect(&m_dm, &TSRDM::skinChanged, this, [this] {
        loadSkinImages();
        placeControls();
    });
    TPlaylistModel& model = m_dm.PlayList();
    // Inserts, removals and resets all restart the recount timer, so filling the list in many
    // steps refreshes once.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, &m_recount, qOverload<>(&QTimer::start));
    connect(&model, &QAbstractItemModel::modelReset, &m_recount, qOverload<>(&QTimer::start));
    connect(SkinScrollBar2, &TSkinScrollBar::OnChange, this,
            &TSRPlayListForm::scrollPositionChanged);
    connect(SkinScrollBar2, &TSkinScrollBar::OnMouseDown, this, &TSRPlayListForm::scrollBarPressed);
    // The wheel moves the bar, not the view; the view's top row follows through the bar's OnChange
    // handler.
    connect(ListView_Music, &TPlayListView::wheelStepped, this,
            [this](int step) { SkinScrollBar2->SetPosition(SkinScrollBar2->Position() + step); });
    connect(ListView_Music, &TPlayListView::scrollToRequested, this,
            &TSRPlayListForm::ensureRowVisible);
    // A play request from the list plays that row and then repaints the list so the playing mark
    // moves.
    connect(ListView_Music, &TPlayListView::playRequested, this, [this](int row) {
        m_dm.PlayIndex(row);
        ListView_Music->update();
    });
    connect(ListView_Music, &TPlayListView::moveRequested, this, &TSRPlayListForm::MoveMusicRow);
    connect(ListView_Music, &TPlayListView::removeRequested, this,
            [this](bool all) { all ? RemoveAll() : RemoveSelected(); });
}
