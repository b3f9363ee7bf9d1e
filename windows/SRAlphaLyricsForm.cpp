/*
 * Draws the desktop lyrics window and keeps its place. The owner feeds it lines through SetLines
 * and moves the current line with SetCurrentLine. With timed lines, paintEvent draws the current
 * line large and the next non-blank one small; otherwise it draws the playback controller's
 * scrolling text and repaints whenever that text changes. The window registers with the layout
 * manager and saves its place both when the layout writes places and when it closes. A left drag
 * moves it, and a double-click turns on click-through, which keeps the window at the same place.
 */
#include "windows/SRAlphaLyricsForm.h"

#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

constexpr int kWidth = 499;
constexpr int kHeight = 78;
const QString kPlaceKey = QStringLiteral("AlphaLyRicControl");

// White text with a dark outline stays readable over any picture.
void drawOutlined(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                  const QColor& fill) {
    if (text.isEmpty())
        return;
    // A long line gets a smaller font before it is cut.
    QFont fitted = font;
    // Shrinks one pixel at a time down to a floor of 12. For example, 26-pixel text that is too
    // wide is tried at 25, 24 and so on until it fits; whatever still does not fit at 12 is cut
    // with an ellipsis.
    while (fitted.pixelSize() > 12 && QFontMetrics(fitted).horizontalAdvance(text) > box.width())
        fitted.setPixelSize(fitted.pixelSize() - 1);
    const QFontMetrics metrics(fitted);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    QPainterPath path;
    // Centres the cut text across the box; y is the baseline that sets the text's
    // ascent-and-descent block midway down the box.
    const int x = box.left() + (box.width() - metrics.horizontalAdvance(shown)) / 2;
    const int y = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    path.addText(x, y, fitted, shown);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked before the fill, so the fill covers the inner half of the 3-pixel
    // outline and the letters keep their full shape.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 220), 3));
    painter.fillPath(path, fill);
}

} // namespace

TSRAlphaLyricsForm::TSRAlphaLyricsForm(TSRDM& dm, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_dm(dm),
      m_drag(this, nullptr) {
    setObjectName(QStringLiteral("SRAlphaLyricsForm"));
    setWindowTitle(N_("소라비 - 투명가사창"));
    setFixedSize(kWidth, kHeight);
    // 150 out of 255, about 59 percent opaque, over a black background.
    setWindowOpacity(150.0 / 255.0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_dm.TranslateComponent(this);
    m_dm.Layout().Register(frAlphaLyrics, this);
    connect(&m_dm.Layout(), &TWindowLayout::aboutToWritePlaces, this, [this] {
        if (isVisible())
            storePlace();
    });
    connect(&m_dm.Playback(), &TPlaybackController::scrollTextChanged, this, [this] {
        // Timed lyrics are drawn from m_lines and do not depend on the scrolling text, so they
        // need no repaint here.
        if (!m_timed)
            update();
    });
}

TSRAlphaLyricsForm::~TSRAlphaLyricsForm() {
    // Unregisters only when the layout still points at this window, so another window registered
    // under frAlphaLyrics is left alone.
    if (m_dm.Layout().Window(frAlphaLyrics) == this)
        m_dm.Layout().Register(frAlphaLyrics, nullptr);
}

void TSRAlphaLyricsForm::SetLines(const QStringList& lines, bool timed) {
    m_lines = lines;
    m_timed = timed;
    // -1 means before the first stamp: MainText gets an empty string from value, and NextText
    // starts its search at row 0.
    m_current = -1;
    update();
}

void TSRAlphaLyricsForm::SetCurrentLine(int row) {
    m_current = row;
    update();
}

QString TSRAlphaLyricsForm::MainText() const {
    if (!m_timed)
        return m_dm.Playback().ScrollText();
    // value returns an empty string for any row outside the list, so a negative or stale row draws
    // nothing.
    return m_lines.value(m_current);
}

QString TSRAlphaLyricsForm::NextText() const {
    if (!m_timed)
        return {};
    // Before the first stamp the first line waits beneath.
    for (int row = m_current + 1; row < m_lines.size(); ++row)
        if (!m_lines[row].trimmed().isEmpty())
            return m_lines[row];
    return {};
}

void TSRAlphaLyricsForm::SetClickThrough(bool on) {
    if (on == m_clickThrough)
        return;
    m_clickThrough = on;
    // Ends any drag in progress, since with click-through on the window gets no more mouse input
    // to finish it.
    m_drag.End();
    // Changing the flag hides the window; it comes back where it was.
    const bool shown = isVisible();
    const QPoint place = pos();
    // Changing this flag on a shown window hides it, hence the show and the move that follow.
    setWindowFlag(Qt::WindowTransparentForInput, on);
    if (shown) {
        show();
        move(place);
    }
}

void TSRAlphaLyricsForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QFont big = font();
    big.setPixelSize(26);
    big.setBold(true);
    QFont small = font();
    small.setPixelSize(14);
    drawOutlined(painter, QRect(8, 4, width() - 16, 44), MainText(), big, QColor(255, 255, 255));
    drawOutlined(painter, QRect(8, 50, width() - 16, 24), NextText(), small, QColor(170, 170, 170));
}

void TSRAlphaLyricsForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_drag.Begin({});
}

void TSRAlphaLyricsForm::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag.Active() && (event->buttons() & Qt::LeftButton))
        m_drag.Step();
}

void TSRAlphaLyricsForm::mouseReleaseEvent(QMouseEvent*) {
    m_drag.End();
}

void TSRAlphaLyricsForm::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetClickThrough(true);
}

void TSRAlphaLyricsForm::showEvent(QShowEvent* event) {
    // A spontaneous show, such as a restore from the system, keeps the current position; only a
    // show from code reads the stored place.
    if (!event->spontaneous()) {
        TSettingsStore& store = m_dm.Store();
        const QString key = RegKeys::User + QLatin1Char('\\') + kPlaceKey;
        const auto HKCU = TRegRoot::HKEY_CURRENT_USER;
        // A stored Left is taken to mean a place was saved; Top is then read from the same key.
        if (store.ValueExists(HKCU, key, QStringLiteral("Left"))) {
            move(store.ReadRegInteger(HKCU, key, QStringLiteral("Left")),
                 store.ReadRegInteger(HKCU, key, QStringLiteral("Top")));
        } else if (const QScreen* screen = this->screen()) {
            // First time: low in the middle of the screen, where subtitles go.
            const QRect area = screen->availableGeometry();
            // Centred across the screen and placed 60 pixels above the bottom of the available
            // area.
            move(area.center().x() - kWidth / 2, area.bottom() - kHeight - 60);
        }
    }
    QWidget::showEvent(event);
}

void TSRAlphaLyricsForm::closeEvent(QCloseEvent* event) {
    storePlace();
    QWidget::closeEvent(event);
}

void TSRAlphaLyricsForm::storePlace() {
    // Stored under kPlaceKey, the name showEvent looks up when it reads the place back.
    m_dm.Env().WriteSizeToReg(kPlaceKey, {x(), y(), width(), height()});
}
