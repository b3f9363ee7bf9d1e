#pragma once

#include <QObject>
#include <QTimer>

class TPlaylistModel;

// Fills titles and times of the rows a view shows without holding up the window: rows are
// read in short slices from the event loop, so paints, scrolling and clicks run between
// them. Arming again replaces the range still pending, so rows scrolled past quickly are
// never read.
class TPlaylistRefreshPass : public QObject {
    Q_OBJECT
public:
    explicit TPlaylistRefreshPass(TPlaylistModel& model, QObject* parent = nullptr);

    // Rows [AFirst, ALast); with ATitleUpdate every row's title and time are read again.
    // A title update still pending is kept when a plain range replaces it.
    void Arm(int AFirst, int ALast, bool ATitleUpdate);
    bool IsPending() const { return m_timer.isActive(); }
    // How many rows were read since creation (for tests and benchmarks).
    qint64 RowsRead() const { return m_rowsRead; }

Q_SIGNALS:
    // The range is done.
    void finished();

private:
    void slice();

    TPlaylistModel& m_model;
    QTimer m_timer;
    int m_next = 0;
    int m_end = 0;
    bool m_titleUpdate = false;
    qint64 m_rowsRead = 0;
};
