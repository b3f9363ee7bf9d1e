// Rows are drawn as the player always drew them: text cells from a start point 3 pixels in
// and 4 down, the selection as a rounded rectangle that reaches a little into the row below
// (so backgrounds are filled first and rows drawn over them), and colours given as the skin's
// blue-green-red words.
#include "windows/PlayListView.h"

#include "app/PlaylistModel.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Reads a skin colour word with red in the low byte and blue in the high byte: 0x0000FF is pure
// red and 0xFF0000 pure blue.
QColor bgr(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

const QColor kGrey = bgr(0x999999);
const QColor kMissing = bgr(0x0CA98D);

// The list's face: the Korean UI font at 12 pixels (Nanum stands in for Dotum here).
QFont listFont() {
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(12);
    return font;
}

} // namespace

// m_selection is owned by the view but built on the model. Every model or selection change simply
// repaints the whole widget.
TPlayListView::TPlayListView(TPlaylistModel& model, Context context, QWidget* parent)
    : QWidget(parent), m_model(model), m_context(std::move(context)), m_selection(&model) {
    setObjectName(QStringLiteral("ListView_Music"));
    // Opaque painting relies on paintEvent filling the whole rect before it draws any row.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setFont(listFont());
    auto repaint = [this] { update(); };
    connect(&m_model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(&m_model, &QAbstractItemModel::modelReset, this, repaint);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, repaint);
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this, repaint);
}

void TPlayListView::SetBadge(Badge badge, const QImage& image) {
    m_badges[badge] = image;
    update();
}

void TPlayListView::SetSecondScheme(bool on) {
    m_secondScheme = on;
    update();
}

void TPlayListView::SetColumnWidths(int index, int title) {
    m_indexWidth = index;
    m_titleWidth = title;
    update();
}

// The row is clamped to the last row. With an empty model the min gives -1 and the max lifts it to
// 0.
void TPlayListView::SetTopRow(int row) {
    row = std::max(0, std::min(row, m_model.rowCount() - 1));
    if (row == m_top)
        return;
    m_top = row;
    update();
}

int TPlayListView::RowAt(int y) const {
    if (y < 0 || y >= height())
        return -1;
    // y divided by kRowHeight picks the visible slot, counted from m_top; a slot past the last
    // model row gives -1.
    const int row = m_top + y / kRowHeight;
    return row < m_model.rowCount() ? row : -1;
}

bool TPlayListView::IsSelected(int row) const {
    return m_selection.isSelected(m_model.index(row, 0));
}

// The current row wins when it is itself selected; otherwise the lowest selected row does. For
// example, current row 7 unselected with rows 5 and 3 selected gives 3.
int TPlayListView::SelectedRow() const {
    const QModelIndex current = m_selection.currentIndex();
    if (current.isValid() && m_selection.isSelected(current))
        return current.row();
    const QModelIndexList rows = m_selection.selectedRows();
    if (rows.isEmpty())
        return -1;
    int first = rows.first().row();
    for (const QModelIndex& index : rows)
        first = std::min(first, index.row());
    return first;
}

// Expands every selection range into rows, then sorts them and drops duplicates from overlapping
// ranges.
QList<int> TPlayListView::SelectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : m_selection.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TPlayListView::SelectRow(int row) {
    if (row < 0 || row >= m_model.rowCount())
        return;
    m_selection.setCurrentIndex(m_model.index(row, 0),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_anchor = row;
}

void TPlayListView::SelectAll() {
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    m_selection.select(QItemSelection(m_model.index(0, 0), m_model.index(count - 1, 0)),
                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A title narrower than AWidth minus 25 is kept whole. A longer one loses characters until it is
// under AWidth minus 10, then five more, and gets an ellipsis. A title emptied in the loop comes
// back as just the ellipsis.
QString TPlayListView::FitTitle(const QString& title, const QFontMetrics& metrics, int AWidth) {
    if (metrics.horizontalAdvance(title) < AWidth - 25)
        return title;
    QString text = title;
    while (!text.isEmpty() && metrics.horizontalAdvance(text) >= AWidth - 10)
        text.chop(1);
    text.chop(5);
    return text + QStringLiteral("...");
}

int TPlayListView::IndexColumnWidth() const {
    // Numbers from 1,000 on would run into the title otherwise.
    const int number = fontMetrics().horizontalAdvance(QString::number(m_model.rowCount()));
    // The +8 leaves a gap after the widest number, and m_indexWidth is the floor.
    return std::max(m_indexWidth, number + 8);
}

void TPlayListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_secondScheme ? bgr(0x4D1000) : Qt::black);
    // Without these context callbacks no row counts as playing and no CD title is used.
    const int playIndex = m_context.playIndex ? m_context.playIndex() : -1;
    const QString cdTitle = m_context.playingCdTitle ? m_context.playingCdTitle() : QString();
    // Rows are painted up to two past VisibleRows, capped at the row count.
    const int last = std::min(m_model.rowCount(), m_top + VisibleRows() + 2);
    // extra is how far a widened index column pushes the title right; paintRow shrinks the title's
    // width by the same amount.
    const int extra = IndexColumnWidth() - m_indexWidth;
    for (int row = m_top; row < last; ++row)
        paintRow(painter, row, playIndex, cdTitle, extra);
    if (m_dropTarget >= 0) {
        const int selected = SelectedRow();
        const int top = (m_dropTarget - m_top) * kRowHeight;
        // Below the selected row the line marks the target row's bottom edge; above it, the top
        // edge.
        const int y = m_dropTarget > selected ? top + kRowHeight - 1 : top;
        painter.setPen(Qt::white);
        painter.drawLine(0, y, width(), y);
    }
}

void TPlayListView::paintRow(QPainter& painter, int row, int playIndex, const QString& cdTitle,
                             int extra) {
    const TPlaylistRow& entry = m_model.Row(row);
    const bool url = IsURLHeader(entry.path);
    const bool playing = row == playIndex;
    const bool selected = IsSelected(row);
    int x = 3;
    int y = (row - m_top) * kRowHeight + 4;
    QFont font = this->font();
    QColor colour = kGrey;
    QString title = m_model.data(m_model.index(row, TPlaylistModel::colTitle)).toString();
    // A missing file is only made bold when playing and never turns white; a missing stream keeps
    // the grey.
    if (!entry.fileExist) {
        font.setBold(playing);
        if (!url)
            colour = kMissing;
    } else if (playing) {
        font.setBold(true);
        // The playing row can show a CD title in place of the model's title.
        if (!cdTitle.isEmpty())
            title = cdTitle;
        colour = Qt::white;
    }
    painter.setFont(font);
    const QFontMetrics metrics(font);
    if (selected) {
        const int h = metrics.height();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_secondScheme ? bgr(0x00ACD0) : bgr(0x0EA69C));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRoundedRect(QRect(QPoint(0, y - 2), QPoint(width() - 3, y + h + 3)), 1.5, 1.5);
        colour = Qt::white;
    }
    painter.setPen(colour);
    // The text sits one pixel below the box's reference y, and base is its baseline.
    y += 1;
    const int base = y + metrics.ascent();
    painter.drawText(x, base, QString::number(row + 1));
    // The title starts 5 pixels before the end of the index column.
    painter.drawText(x + m_indexWidth + extra - 5, base,
                     FitTitle(title, metrics, m_titleWidth - extra));
    painter.drawText(width() - 80, base,
                     m_model.data(m_model.index(row, TPlaylistModel::colTime)).toString());
    const int badgeX = width() - 40;
    // Selection ranks above playing: a selected playing row gets the selected badge.
    const Badge badge = url ? (selected  ? bUrlSel
                               : playing ? bUrlPlay
                                         : bUrlNormal)
                            : (selected  ? bMusicSel
                               : playing ? bMusicPlay
                                         : bMusicNormal);
    // A missing image just leaves the badge slot empty. Stream badges sit one pixel left and two
    // up from where music badges go.
    if (!m_badges[badge].isNull())
        painter.drawImage(url ? QPoint(badgeX - 3, y + 1) : QPoint(badgeX - 2, y + 3),
                          m_badges[badge]);
    painter.drawText(badgeX + 7, base,
                     m_model.data(m_model.index(row, TPlaylistModel::colExt)).toString());
}

void TPlayListView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const int row = RowAt(int(event->position().y()));
    const Qt::KeyboardModifiers mods = event->modifiers();
    // A left press below the last row clears the selection unless Ctrl or Shift is held; other
    // buttons do nothing there.
    if (row < 0) {
        if (event->button() == Qt::LeftButton &&
            !(mods & (Qt::ControlModifier | Qt::ShiftModifier)))
            m_selection.clearSelection();
        return;
    }
    // A right press keeps an existing selection that contains the row, and otherwise selects just
    // that row.
    if (event->button() == Qt::RightButton) {
        if (!IsSelected(row))
            SelectRow(row);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // m_pressed gates the drop marker in mouseMoveEvent; only left presses over a row set it.
    m_pressed = true;
    if (mods & Qt::ControlModifier) {
        m_selection.setCurrentIndex(m_model.index(row, 0),
                                    QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        m_anchor = row;
    } else if (mods & Qt::ShiftModifier) {
        moveCurrent(row, Qt::ShiftModifier);
    } else if (!IsSelected(row) || SelectedRows().size() == 1) {
        SelectRow(row);
    } else {
        // Pressing inside a multiple selection keeps it; the pressed row leads a move.
        m_selection.setCurrentIndex(m_model.index(row, 0), QItemSelectionModel::NoUpdate);
    }
}

void TPlayListView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::LeftButton || !m_pressed)
        return;
    const int row = RowAt(int(event->position().y()));
    // Hovering over the selected row itself, or over empty space, clears the drop marker.
    const int target = row >= 0 && row != SelectedRow() ? row : -1;
    if (target != m_dropTarget) {
        m_dropTarget = target;
        update();
    }
}

void TPlayListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const int target = m_dropTarget;
    m_dropTarget = -1;
    update();
    // With Ctrl or Shift held at release no move is requested, though the marker is still cleared
    // above.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    const int selected = SelectedRow();
    const int under = RowAt(int(event->position().y()));
    // The row under the release must still be the marked target, and differ from the selected row.
    // For example, row 2 dragged and released on a marked row 6 emits moveRequested(2, 6).
    if (target >= 0 && selected >= 0 && under == target && under != selected)
        Q_EMIT moveRequested(selected, target);
}

void TPlayListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int selected = SelectedRow();
    if (selected >= 0)
        Q_EMIT playRequested(selected);
    update();
}

void TPlayListView::wheelEvent(QWheelEvent* event) {
    // The event is accepted even when nothing happens below, so the wheel does not reach a parent
    // widget.
    event->accept();
    // An empty list ignores the wheel altogether.
    if (m_model.rowCount() == 0)
        return;
    const int delta = event->angleDelta().y();
    if (delta != 0)
        Q_EMIT wheelStepped(delta > 0 ? -1 : 1);
}

void TPlayListView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT menuRequested(event->globalPos());
}

void TPlayListView::moveCurrent(int row, Qt::KeyboardModifiers modifiers) {
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    row = std::max(0, std::min(row, count - 1));
    if (modifiers & Qt::ShiftModifier) {
        // Without an anchor the Shift range starts from the selected row, or from row 0 when
        // nothing is selected.
        if (m_anchor < 0)
            m_anchor = std::max(SelectedRow(), 0);
        m_selection.setCurrentIndex(m_model.index(row, 0), QItemSelectionModel::NoUpdate);
        // The range replaces the selection: with anchor 4, two Shift+Down presses select rows 4 to
        // 6, and going back up to row 2 selects rows 2 to 4.
        m_selection.select(QItemSelection(m_model.index(std::min(m_anchor, row), 0),
                                          m_model.index(std::max(m_anchor, row), 0)),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        SelectRow(row);
    }
    // Scrolling is left to whoever handles scrollToRequested.
    Q_EMIT scrollToRequested(row);
}

bool TPlayListView::typeAhead(const QString& text) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A key within one second of the previous one extends the prefix; a longer pause starts a new
    // prefix.
    m_typed = now - m_typedAt < 1000 ? m_typed + text : text;
    m_typedAt = now;
    const int count = m_model.rowCount();
    const int current =
        m_selection.currentIndex().isValid() ? m_selection.currentIndex().row() : -1;
    // A new search starts below the current row; a longer prefix may stay on it.
    const int start = m_typed.size() == 1 ? current + 1 : std::max(current, 0);
    for (int i = 0; i < count; ++i) {
        // The search wraps around: with 10 rows and start 8, rows 8, 9, 0, 1 and so on are tried,
        // each row once.
        const int row = (start + i) % count;
        const QString title = m_model.data(m_model.index(row, TPlaylistModel::colTitle)).toString();
        if (title.startsWith(m_typed, Qt::CaseInsensitive)) {
            moveCurrent(row, {});
            return true;
        }
    }
    return false;
}

void TPlayListView::keyPressEvent(QKeyEvent* event) {
    // Without a current index, navigation starts from SelectedRow, which may be -1; Down then
    // lands on row 0.
    const int current =
        m_selection.currentIndex().isValid() ? m_selection.currentIndex().row() : SelectedRow();
    // Keypad keys count as plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // A page moves one row fewer than are visible, and at least one row.
    const int page = std::max(1, VisibleRows() - 1);
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(current - 1, mods);
        return;
    case Qt::Key_Down:
        moveCurrent(current + 1, mods);
        return;
    case Qt::Key_PageUp:
        moveCurrent(current - page, mods);
        return;
    case Qt::Key_PageDown:
        moveCurrent(current + page, mods);
        return;
    case Qt::Key_Home:
        moveCurrent(0, mods);
        return;
    case Qt::Key_End:
        // On an empty list End passes -1, and moveCurrent returns early because the count is 0.
        moveCurrent(m_model.rowCount() - 1, mods);
        return;
    case Qt::Key_Delete:
        // Normally the window's shortcut takes it first.
        Q_EMIT removeRequested(mods & Qt::AltModifier);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (SelectedRow() >= 0)
            Q_EMIT playRequested(SelectedRow());
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Printable text without Ctrl or Alt feeds the type-ahead search, and a match consumes the
    // key.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() &&
        text.at(0).isPrint() && typeAhead(text))
        return;
    // Unhandled keys are ignored, so Qt passes them on to the parent widget.
    event->ignore();
}
