#pragma once

#include <QStringList>
#include <QWidget>

// The lyrics list: one row of 18 pixels per line, each line centred and written in grey on
// black as plain text; a line wider than the list is cut on both sides. It scrolls by whole
// rows; one line may be marked as the current one (time-stamped lyrics), drawn in white.
class TLyricsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;

    explicit TLyricsView(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    void Clear() { SetLines({}); }
    const QStringList& Lines() const { return m_lines; }
    int RowCount() const { return int(m_lines.size()); }
    // Whole rows that fit.
    int VisibleRows() const { return height() / kRowHeight; }
    int TopRow() const { return m_top; }
    void SetTopRow(int row);
    int MaxTopRow() const { return std::max(0, RowCount() - VisibleRows()); }
    // The current line (-1: none); the list keeps it in the middle when it can.
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);

Q_SIGNALS:
    void topRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_lines;
    int m_top = 0;
    int m_current = -1;
};
