// The main window is built from the skin's control table in the order the controls stack:
// backgrounds first, then buttons, bars, labels, the picture area and the title, the message
// label last. Controls keep their design places; a width change shifts the right-anchored
// ones and widens the stretching ones by the change.
#include "windows/SRMainForm.h"

#include "app/SRDM.h"
#include "services/ComponentTranslator.h"
#include "services/TextMark.h"
#include "skin/SkinImage.h"
#include "skin/SkinLayout.h"
#include "windows/ButtonMessage.h"
#include "windows/ControlWindowFrame.h"
#include "windows/MainPositionBar.h"
#include "windows/MainVolumeBar.h"
#include "windows/ScrollTitle.h"
#include "windows/Spectrum.h"
#include "windows/WindowLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QShowEvent>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

namespace {

// The size the skin table's rectangles are drawn for. Controls are placed with it as both design
// and current size, and the window starts at this width.
constexpr int kDesignWidth = 341;
constexpr int kDesignHeight = 167;

// The skin's small label font is a bitmap face few systems have; DejaVu Sans (fonts-dejavu-core,
// present on every Debian desktop) stays legible at 8 pixels.
QFont smallLabelFont() {
    // A pixel size keeps the glyph height at 8 pixels whatever the screen's point conversion. Full
    // hinting snaps the outlines to whole pixels at this small size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Reads a colour whose low byte is red, the next byte green and bits 16 to 23 blue; any higher
// bits are dropped. Example: 0x123456 gives red 0x56, green 0x34, blue 0x12.
QColor bgr(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Controls without a skin picture of their own, in their stacking place.
struct TPlainControl {
    // Compared by exact text with the names from the stacking order.
    const char* name;
    QRect rect;
    // The sc layout bits: createControls reads them for the control's kind and look, resizeEvent
    // for how it follows a width change.
    unsigned flags;
};

// The stacking order of the window: a name from the skin table, or a plain control.
const QList<QString>& stackingOrder() {
    // Built once, on the first call, by the immediately invoked lambda; as a function-local static
    // its initialisation runs once even across threads. Later names are created later, so as
    // sibling widgets they are drawn above earlier ones.
    static const QList<QString> order = [] {
        QList<QString> list;
        for (const char* name :
             {"Image_Main_Left",   "Image_Main_Middle", "Image_Main_Right", "Image_Prev",
              "Image_Play",        "Image_Stop",        "Image_Next",       "Image_Open",
              "Image_OpenDir",     "Image_OpenURL",     "Image_Lylic",      "Image_EQ",
              "Image_List",        "Image_PlayType",    "Image_RepeatType", "Image_Convert",
              "Image_Env",         "Image_Min",         "Image_OpenRemote", "Image_Close",
              "Image_SoundSet",    "Image_Vol_Bottom",  "Image_Vol_Top",    "Image_Vol_Thumb",
              "Image_sync_No1",    "Image_Sync_No2",    "Image_Sync_No3",   "Image_Sync_Bottom",
              "Image_Sync_Top",    "Image_Sync_Thumb",  "Image_Time_Thumb", "lbl_PlayTime",
              "lbl_MusicTime",     "Image_Spectrum_BG", "PB_Spectrum",      "Image_Play_BG",
              "lbl_bps",           "lbl_Khz",           "lbl_Ext",          "lbl_Mode",
              "Image_Title_Arrow", "Image_ScrollTitle"})
            list.append(QLatin1String(name));
        // Labels and the spectrum box are in this list too, so they take their stacking places
        // among the images.
        return list;
    }();
    return order;
}

// Gives a rectangle and flags to these three names; createControls and resizeEvent use them only
// when the skin table has no entry for the name. The returned pointer points into the static
// array, so it stays valid; any other name gives nullptr.
const TPlainControl* plainControl(const QString& name) {
    static const TPlainControl controls[] = {
        {"Image_Vol_Bottom", {253, 108, 78, 7}, scRight},
        {"Image_Sync_Bottom", {9, 108, 151, 7}, scWiden | scStretch},
        {"PB_Spectrum", {238, 56, 89, 39}, scRight},
    };
    for (const TPlainControl& control : controls)
        if (name == QLatin1String(control.name))
            return &control;
    return nullptr;
}

struct TLabelSpec {
    const char* name;
    QRect rect;
    const char* caption;
    // Stream labels get a filled background and start hidden; SetStreamInfo shows, hides or clears
    // them.
    bool stream; // stream-information label (filled background, hidden at rest)
};

// A linear search over the six labels; nullptr for any other name, which is how createControls
// tells labels from images.
const TLabelSpec* labelSpec(const QString& name) {
    static const TLabelSpec labels[] = {
        {"lbl_PlayTime", {167, 106, 18, 10}, "00:00", false},
        {"lbl_MusicTime", {197, 106, 18, 10}, "00:00", false},
        {"lbl_bps", {83, 85, 12, 10}, "128", true},
        {"lbl_Khz", {132, 85, 12, 10}, "144", true},
        {"lbl_Ext", {165, 85, 10, 10}, "Ext", true},
        {"lbl_Mode", {188, 85, 32, 10}, "STEREO", true},
    };
    for (const TLabelSpec& label : labels)
        if (name == QLatin1String(label.name))
            return &label;
    return nullptr;
}

// The numbers before "kbps" and "kHz" grow to the left, the others to the right: the small
// font is wider than the skin's, and the captions painted on the skin must stay clear.
void fitLabel(QLabel* label) {
    // Labels outside the table are left as they are.
    const TLabelSpec* spec = labelSpec(label->objectName());
    if (!spec)
        return;
    // The width the current text needs plus one pixel. A label never gets narrower than its design
    // width, so shorter texts return it to that width.
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    const int width = qMax(spec->rect.width(), need);
    // Example: lbl_bps at x 83 and width 12 has its right edge at 95; a text needing 18 pixels
    // moves it to x 77 with width 18. The right edge stays at 95 on every later call, because it
    // is measured from the current geometry.
    const bool growLeft = label->objectName() == QLatin1String("lbl_bps") ||
                          label->objectName() == QLatin1String("lbl_Khz");
    const int right = label->x() + label->width();
    // At least tall enough for the font, even when that exceeds the design height of 10.
    const int height = qMax(spec->rect.height(), label->fontMetrics().height());
    if (growLeft)
        label->setGeometry(right - width, label->y(), width, height);
    else
        label->setGeometry(label->x(), label->y(), width, height);
}

} // namespace

TSRMainForm::TSRMainForm(TSRDM& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_drag(this, &dm.Layout().Magnetic()) {
    setObjectName(QStringLiteral("SRMainForm"));
    setWindowTitle(N_("소라비"));
    // Sets up the frame at the design size before any control is made.
    SetUpControlWindowFrame(this, m_drag, {kDesignWidth, kDesignHeight});
    // Equal to the starting width, so the first resizeEvent shifts controls only when the width
    // really differs.
    m_layoutWidth = kDesignWidth;

    // Every control must exist before translation and button wiring, which look controls up by
    // name; an unknown name gives nullptr.
    createControls();
    m_dm.TranslateComponent(this);
    connectButtons();

    // Registered before the skins load, and with frControl, the same kind the skin table and
    // drawing calls use.
    m_dm.Layout().Register(frControl, this);
    m_dm.LoadSkins(frControl);
    // Each label is refitted to its caption after the skin is loaded, as it is again on every
    // skinChanged.
    for (QLabel* label : std::as_const(m_labels))
        fitLabel(label);
    m_volume->FVolNowTracking = false;
    m_volume->PlaceFromSettings();
    // The playback controller learns the position bar's track width; resizeEvent sends it again
    // after each width change.
    m_dm.Playback().SetProgressBarWidth(m_position->TrackWidth());
    MakeRoundForm(width(), height(), this);
    // Draws the three state buttons' resting images for the state they start in.
    Image_PlayMouseLeave();
    Image_PlayTypeMouseLeave();
    Image_RepeatTypeMouseLeave();
    // Connected last, so no playback signal reaches controls that do not exist yet.
    connectPlayback();
}

TSRMainForm::~TSRMainForm() {
    // Unregisters only while the layout still holds this window, so a window registered later is
    // not cleared.
    if (m_dm.Layout().MainForm() == this)
        m_dm.Layout().Register(frControl, nullptr);
}

void TSRMainForm::createControls() {
    const QSize design(kDesignWidth, kDesignHeight);
    // Creation follows the stacking order, so each control is drawn above those created before it.
    for (const QString& name : stackingOrder()) {
        if (const TLabelSpec* spec = labelSpec(name)) {
            auto* label = new QLabel(QLatin1String(spec->caption), this);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            label->setFont(smallLabelFont());
            label->setGeometry(spec->rect);
            // Presses pass through the label to whatever lies beneath it.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPalette pal = label->palette();
            // Stream labels and time labels get different text colours; both share the same
            // background colour, which only stream labels fill.
            pal.setColor(QPalette::WindowText, spec->stream ? bgr(0x85D0C0) : bgr(0x999999));
            pal.setColor(QPalette::Window, bgr(0x050504));
            label->setPalette(pal);
            label->setAutoFillBackground(spec->stream);
            label->setVisible(!spec->stream);
            // Numbers, times and file kinds, not texts to translate.
            ComponentTranslator::MarkUntranslated(label, "text");
            m_labels.insert(name, label);
            continue;
        }
        // A skin table entry wins over a plain one. A name in neither gets flags 0 and an empty
        // rectangle.
        const TSkinControl* skin = findSkinControl(frControl, name);
        const TPlainControl* plain = plainControl(name);
        const unsigned flags = skin ? skin->flags : plain ? plain->flags : 0;
        const QRect rect = skin ? skin->rect : plain ? plain->rect : QRect();
        // The spectrum box is not a skin image and is kept out of m_controls, so Control returns
        // nullptr for its name and resizeEvent moves it on its own.
        if (name == QLatin1String("PB_Spectrum")) {
            PB_Spectrum = new TSpectrumBox(this);
            PB_Spectrum->setObjectName(name);
            // Passing the design size as both sizes places it at its design rectangle.
            PB_Spectrum->setGeometry(placeSkinControl(
                TSkinControl{frControl, name, rect, flags, TSkinStateKind::None, {}, false}, design,
                design));
            PB_Spectrum->setMouseTracking(true);
            // This window filters its events, with mouse tracking on so moves arrive without a
            // pressed button.
            PB_Spectrum->installEventFilter(this);
            continue;
        }
        TSkinImage* image = nullptr;
        if (flags & scButton) {
            auto* button = new TSkinButton(this);
            // The button asks the data module to paint each named image into itself, using the
            // main window's skin kind.
            button->setDrawer([this](TSkinImage* target, const QString& imageName) {
                m_dm.DrawSkinData(frControl, target, imageName);
            });
            // The first image name of the skin entry is the button's base name.
            button->setBaseName(skin->images.value(0));
            image = button;
        } else {
            image = new TSkinImage(this);
        }
        image->setObjectName(name);
        image->setGeometry(placeSkinControl(
            skin ? *skin
                 : TSkinControl{frControl, name, rect, flags, TSkinStateKind::None, {}, false},
            design, design));
        image->setAutoSize(flags & scAutoSize);
        image->setStretch(flags & scStretch);
        image->setCenter(flags & scCenter);
        if (flags & scHidden)
            image->hide();
        // m_controls holds every image and button, but no label and not the spectrum box.
        m_controls.insert(name, image);
    }
    QFont msgFont;
    msgFont.setPixelSize(11);
    // The message is drawn over the scroll-title control, so that control must already exist,
    // which the stacking order ensures.
    m_message = new TButtonMessage(Control(QStringLiteral("Image_ScrollTitle")), {94, 56}, msgFont);

    // The volume bar works on four existing controls in this order; its messages go to the title
    // area like the buttons' messages.
    m_volume = new TMainVolumeBar(
        m_dm,
        {Control(QStringLiteral("Image_Vol_Bottom")), Control(QStringLiteral("Image_Vol_Top")),
         Control(QStringLiteral("Image_Vol_Thumb")), Control(QStringLiteral("Image_SoundSet"))},
        this);
    connect(m_volume, &TMainVolumeBar::message, this, &TSRMainForm::ShowButtonMessage);
    m_position = new TMainPositionBar(m_dm,
                                      {Control(QStringLiteral("Image_Sync_Bottom")),
                                       Control(QStringLiteral("Image_Sync_Top")),
                                       Control(QStringLiteral("Image_Sync_Thumb"))},
                                      this);

    // Hints, translated with the window.
    const std::pair<const char*, QString> hints[] = {
        {"Image_Prev", N_("이전곡")},
        {"Image_Play", N_("재생/일시정지")},
        {"Image_Stop", N_("정지")},
        {"Image_Next", N_("다음곡")},
        {"Image_Open", N_("파일열기")},
        {"Image_OpenDir", N_("폴더 열기")},
        {"Image_OpenURL", N_("음악방송 열기")},
        {"Image_Lylic", N_("가사 창")},
        {"Image_EQ", N_("이퀄라이자 창")},
        {"Image_List", N_("음악재생 목록창")},
        {"Image_Convert", N_("음원 변환하기")},
        {"Image_Env", N_("환경설정")},
        {"Image_Min", N_("최소화")},
        {"Image_OpenRemote", N_("미니모드")},
        {"Image_Close", N_("종료")},
        {"Image_SoundSet", N_("음소거")},
    };
    // Every name here must be a created control, since the result of Control is used without a
    // check.
    for (const auto& [name, hint] : hints)
        Control(QLatin1String(name))->setToolTip(hint);
    // These two get their tool tips from the current state when clicked, so the translator must
    // leave them alone.
    for (const char* name : {"Image_PlayType", "Image_RepeatType"})
        ComponentTranslator::MarkUntranslated(Control(QLatin1String(name)), "toolTip");

    // These six take mouse presses, moves and double clicks on behalf of the window background.
    for (const char* name : {"Image_Main_Left", "Image_Main_Middle", "Image_Main_Right",
                             "Image_Play_BG", "Image_Spectrum_BG", "Image_ScrollTitle"})
        connectBackground(Control(QLatin1String(name)));
}

TSkinButton* TSRMainForm::Button(const QString& name) const {
    // qobject_cast gives nullptr for plain images as well as for unknown names.
    return qobject_cast<TSkinButton*>(m_controls.value(name));
}

bool TSRMainForm::PlaySyncNowTracking() const {
    // True while the position thumb is being dragged; ShowProgress then leaves the bar alone.
    return m_position->FSyncNowTracking;
}

void TSRMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // firstShown is emitted on the first show only, not after hiding and showing again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        Q_EMIT firstShown();
    }
}

void TSRMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rounded shape is rebuilt on every resize, height changes included.
    MakeRoundForm(width(), height(), this);
    // Measured against the width the controls were last placed for. Example: 341 to 400 gives 59,
    // so right-anchored controls move 59 pixels and widening ones grow 59 wide; going back to 341
    // gives -59 and undoes it.
    const int dx = width() - m_layoutWidth;
    if (dx == 0)
        return;
    m_layoutWidth = width();
    // A control flagged both to widen and to stay right only widens.
    auto follow = [dx](QWidget* control, unsigned flags) {
        if (flags & scWiden)
            control->resize(control->width() + dx, control->height());
        else if (flags & scRight)
            control->move(control->x() + dx, control->y());
    };
    // The flags are looked up by name again, with the skin entry winning as in createControls.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const TSkinControl* skin = findSkinControl(frControl, it.key());
        const TPlainControl* plain = plainControl(it.key());
        follow(it.value(), skin ? skin->flags : plain ? plain->flags : 0);
    }
    // The time labels keep to the right; the title widens with the window.
    for (const char* name : {"lbl_PlayTime", "lbl_MusicTime"})
        follow(m_labels.value(QLatin1String(name)), scRight);
    follow(PB_Spectrum, scRight);
    follow(Control(QStringLiteral("Image_ScrollTitle")), scWiden);
    // The track width changes when the position bar widens, so the playback controller is told
    // again.
    m_dm.Playback().SetProgressBarWidth(m_position->TrackWidth());
}

void TSRMainForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; the mini window goes with it.
    QWidget::closeEvent(event);
    // In the mini mode this window may never have shown.
    if (!event->isAccepted() || !m_dm.Layout().Started())
        return;
    m_dm.Layout().NoteScreenAtQuit();
    if (QWidget* mini = m_dm.Layout().Window(frMini))
        mini->close(); // which records its place
    QCoreApplication::quit();
}

void TSRMainForm::setTimeLabel(const char* name, const QString& text) {
    // An unknown name gives nullptr and is skipped. An unchanged text is skipped too, so refitting
    // is not repeated on every tick.
    if (QLabel* label = m_labels.value(QLatin1String(name)); label && label->text() != text) {
        label->setText(text);
        fitLabel(label);
    }
}

void TSRMainForm::connectPlayback() {
    TPlaybackController& p = m_dm.Playback();
    connect(&p, &TPlaybackController::playPictureChanged, this, &TSRMainForm::SetPlayPicture);
    connect(&p, &TPlaybackController::streamInfoChanged, this, &TSRMainForm::SetStreamInfo);
    // The music length and the played time arrive together and are written to their labels.
    connect(&p, &TPlaybackController::timeLabelsChanged, this,
            [this](const QString& musicTime, const QString& playTime) {
                setTimeLabel("lbl_MusicTime", musicTime);
                setTimeLabel("lbl_PlayTime", playTime);
            });
    connect(&p, &TPlaybackController::progressReset, this, [this] { m_position->Reset(); });
    // Each of these three signals redraws the play button's resting image for the new state.
    for (auto signal : {&TPlaybackController::playButtonsChanged, &TPlaybackController::playStopped,
                        &TPlaybackController::playEnded})
        connect(&p, signal, this, &TSRMainForm::Image_PlayMouseLeave);
    connect(&p, &TPlaybackController::playPaused, this, &TSRMainForm::Image_PlayMouseLeave);
    connect(&p, &TPlaybackController::playTypeChanged, this,
            &TSRMainForm::Image_PlayTypeMouseLeave);
    connect(&p, &TPlaybackController::repeatTypeChanged, this,
            &TSRMainForm::Image_RepeatTypeMouseLeave);
    connect(&p, &TPlaybackController::volumeSyncRequested, m_volume, &TMainVolumeBar::ApplyVolSync);
    // Runs after every skin change: the cover is put back over the resting picture, and the labels
    // are refitted.
    connect(&m_dm, &TSRDM::skinChanged, this, [this] {
        // The skin load repainted the picture area with its resting image.
        if (m_dm.Playback().HaveImage())
            SetPlayPicture(ppCover, m_dm.Playback().PlayImage());
        for (QLabel* label : std::as_const(m_labels))
            fitLabel(label);
    });
}

QImage TSRMainForm::SpectrumBackground() const {
    // A null image when the background control is missing.
    const TSkinImage* bg = Control(QStringLiteral("Image_Spectrum_BG"));
    return bg ? bg->picture() : QImage();
}

void TSRMainForm::ShowProgress(double ratio) {
    // While the thumb is dragged the tick does not move it. Example: range 200 and ratio 0.25 give
    // position 50; lround rounds halves away from zero.
    if (!m_position->FSyncNowTracking)
        m_position->SetProgress(int(std::lround(m_position->Range() * ratio)));
}

void TSRMainForm::ShowPlayTime(const QString& text) {
    setTimeLabel("lbl_PlayTime", text);
}

// Returns -1 when the title control is missing, otherwise the width of the picture just drawn.
int TSRMainForm::DrawScrollTitle(const QString& text, int offset, int skinType) {
    TSkinImage* title = Control(QStringLiteral("Image_ScrollTitle"));
    if (!title)
        return -1;
    ScrollTitle::Draw(title, skinType, text, offset);
    return title->picture().width();
}

void TSRMainForm::ShowNoteFrame(const QImage& frame) {
    TSkinImage* area = Control(QStringLiteral("Image_Play_BG"));
    // A frame that covers the area: nothing beneath it is painted 20 times a second.
    area->setAttribute(Qt::WA_OpaquePaintEvent, frame.size() == area->size());
    area->updatePicture(frame);
    if (area->isHidden())
        area->show();
}

void TSRMainForm::HidePictureArea() {
    Control(QStringLiteral("Image_Play_BG"))->hide();
}

// The opaque flag is cleared first, since skin pictures and covers are not promised to fill the
// area.
void TSRMainForm::SetPlayPicture(TPlayPicture picture, const QImage& cover) {
    TSkinImage* area = Control(QStringLiteral("Image_Play_BG"));
    area->setAttribute(Qt::WA_OpaquePaintEvent, false);
    switch (picture) {
    case ppHidden:
        area->hide();
        return;
    // Only the black picture is drawn; the area keeps its geometry and visibility.
    case ppBlack:
        m_dm.DrawSkinData(frControl, area, QStringLiteral("SRSKIN_PLAY_BG_BLACK"));
        return;
    case ppNotes:
        m_dm.DrawSkinData(frControl, area, QStringLiteral("SRSKIN_PLAY_BG_BLACK"));
        // The note animation uses a taller area (64 x 76) than the cover (64 x 56).
        area->setGeometry(13, 26, 64, 76);
        break;
    case ppCover:
        area->setGeometry(14, 37, 64, 56);
        DrawCover(cover);
        break;
    }
    // While the note animation runs it shows the area itself.
    if (!m_dm.Playback().PictureAnimationRunning())
        area->show();
}

// The frame is the skin's cover background converted to 32-bit RGB, or a black 64 x 56 image when
// the skin gives none.
void TSRMainForm::DrawCover(const QImage& cover) {
    TSkinImage* area = Control(QStringLiteral("Image_Play_BG"));
    m_dm.DrawSkinData(frControl, area, QStringLiteral("SRSKIN_PLAY_BG_IMAGES"));
    QImage frame = area->picture().isNull() ? QImage(64, 56, QImage::Format_RGB32)
                                            : area->picture().convertToFormat(QImage::Format_RGB32);
    if (area->picture().isNull())
        frame.fill(Qt::black);
    if (!cover.isNull()) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rectangle from (2,2) to (61,53) is 60 x 52, leaving a two-pixel border on all four
        // sides of a 64 x 56 frame; smooth scaling is used to fit the cover.
        painter.drawImage(QRect(QPoint(2, 2), QPoint(61, 53)), cover);
    }
    area->setPicture(frame);
}

// Every one of the four stream labels gets the same action.
void TSRMainForm::SetStreamInfo(const TStreamInfo& info) {
    const std::pair<const char*, QString> texts[] = {{"lbl_bps", info.bps},
                                                     {"lbl_Khz", info.khz},
                                                     {"lbl_Ext", info.ext},
                                                     {"lbl_Mode", info.mode}};
    for (const auto& [name, text] : texts) {
        QLabel* label = m_labels.value(QLatin1String(name));
        switch (info.action) {
        case TStreamInfo::siShow:
            // Shown labels are refitted, since numbers like the sample rate vary in width.
            label->setText(text);
            fitLabel(label);
            label->show();
            break;
        case TStreamInfo::siHide:
            label->hide();
            break;
        case TStreamInfo::siClear:
            // Clearing empties the text but keeps the label shown or hidden as it was.
            label->clear();
            break;
        }
    }
}
