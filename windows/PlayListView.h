#pragma once

#include <QImage>
#include <QItemSelectionModel>
#include <QWidget>
#include <functional>

class TPlaylistModel;

// The playlist window's list: one owner-drawn row of 18 pixels per playlist entry, drawn
// straight from the model (number, title cut to its column, time, a badge by kind and state
// with the extension over it). It scrolls by whole rows from its top row, keeps a
// multi-selection, and turns the mouse and keys into requests its window carries out: play a
// row, move the selected row next to another, step the scroll position, open the menu.
class TPlayListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;

    // What the rows need to know beyond the model.
    struct Context {
        std::function<int()> playIndex;
        // The scrolling title while an audio-CD track plays, else empty.
        std::function<QString()> playingCdTitle;
    };
    // The six badges: music normal, playing, selected; address normal, playing, selected.
    enum Badge { bMusicNormal, bMusicPlay, bMusicSel, bUrlNormal, bUrlPlay, bUrlSel, kBadges };

    TPlayListView(TPlaylistModel& model, Context context, QWidget* parent = nullptr);

    TPlaylistModel& Model() const { return m_model; }
    QItemSelectionModel& Selection() { return m_selection; }

    void SetBadge(Badge badge, const QImage& image);
    void SetSecondScheme(bool on);
    // Widths of the "Index" and "Title" columns.
    void SetColumnWidths(int index, int title);
    int TitleColumnWidth() const { return m_titleWidth; }
    // The "Index" column as drawn: as set, or wider when the largest row number needs it (the
    // title column gives up the difference).
    int IndexColumnWidth() const;

    int TopRow() const { return m_top; }
    void SetTopRow(int row);
    // Rows that fit whole; the row under a point of the list, or -1.
    int VisibleRows() const { return height() / kRowHeight; }
    int RowAt(int y) const;
    // The selected row: the current row when it is selected, else the first selected, or -1.
    int SelectedRow() const;
    QList<int> SelectedRows() const;
    bool IsSelected(int row) const;
    void SelectRow(int row); // makes it the only selected and current row
    void SelectAll();

    // The title as drawn in a column of AWidth pixels: cut with "..." when it would not fit.
    static QString FitTitle(const QString& title, const QFontMetrics& metrics, int AWidth);

Q_SIGNALS:
    void playRequested(int row);
    // Move the selected row next to ATarget.
    void moveRequested(int ASelected, int ATarget);
    // One wheel step: -1 up, +1 down.
    void wheelStepped(int step);
    void menuRequested(QPoint global);
    // Del (ARemoveAll false) or Alt+Del (true) reached the list itself.
    void removeRequested(bool ARemoveAll);
    // The top row should change so that ARow is in view.
    void scrollToRequested(int ARow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintRow(QPainter& painter, int row, int playIndex, const QString& cdTitle, int extra);
    void moveCurrent(int row, Qt::KeyboardModifiers modifiers);
    bool typeAhead(const QString& text);

    TPlaylistModel& m_model;
    Context m_context;
    QItemSelectionModel m_selection;
    QImage m_badges[kBadges];
    bool m_secondScheme = false;
    int m_indexWidth = 30;
    int m_titleWidth = 215;
    int m_top = 0;
    int m_anchor = -1;     // where a Shift selection starts
    int m_dropTarget = -1; // the row under a drag, shown by the insertion line
    bool m_pressed = false;
    QString m_typed; // letters typed in a row, for jumping by title
    qint64 m_typedAt = 0;
};
