/*
 * Draws the lyrics rows from m_top downward and keeps the top row between 0 and MaxTopRow after
 * every change, signalling each new top row. SetCurrentRow recentres the list through SetTopRow.
 * The wheel scrolls three rows at a time. A resize pulls the top row back when the list grows
 * taller than the remaining rows need.
 */
#include "windows/LyricsView.h"

#include <QPainter>
#include <QWheelEvent>

namespace {

QFont lyricsFont() {
    // "돋움" where it exists; otherwise the Korean fall-back of the system.
    QFont font(QStringLiteral("돋움"));
    font.setFamilies(
        {QStringLiteral("돋움"), QStringLiteral("NanumGothic"), QStringLiteral("Nanum Gothic")});
    font.setPointSize(9);
    return font;
}

} // namespace

TLyricsView::TLyricsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListView_LyRic"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFont(lyricsFont());
}

void TLyricsView::SetLines(const QStringList& lines) {
    m_lines = lines;
    m_current = -1;
    m_top = 0;
    update();
    // Signals even when the top row was already 0, because the row count has changed.
    Q_EMIT topRowChanged(m_top);
}

void TLyricsView::SetTopRow(int row) {
    // MaxTopRow is never below 0, so the clamp's range stays valid even for an empty list.
    row = std::clamp(row, 0, MaxTopRow());
    if (row == m_top)
        return;
    m_top = row;
    update();
    Q_EMIT topRowChanged(m_top);
}

void TLyricsView::SetCurrentRow(int row) {
    if (row < -1 || row >= RowCount())
        row = -1;
    if (row == m_current)
        return;
    m_current = row;
    if (row >= 0)
        SetTopRow(row - VisibleRows() / 2);
    update();
}

void TLyricsView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    // One row past the visible ones, so a partly shown last row is drawn too.
    const int last = std::min(RowCount(), m_top + VisibleRows() + 1);
    for (int row = m_top; row < last; ++row) {
        const QString& text = m_lines[row];
        const int y = (row - m_top) * kRowHeight;
        // Centred; a wide line starts left of the list and is cut on both sides.
        const int x = (width() - metrics.horizontalAdvance(text)) / 2;
        painter.setPen(row == m_current ? QColor(Qt::white) : QColor(153, 153, 153));
        painter.drawText(x, y + 4 + metrics.ascent(), text);
    }
}

void TLyricsView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Only the sign counts: any upward turn scrolls up three rows, however large the delta.
    if (delta != 0)
        SetTopRow(m_top + (delta > 0 ? -3 : 3));
    event->accept();
}

void TLyricsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_top > MaxTopRow())
        SetTopRow(MaxTopRow());
}
