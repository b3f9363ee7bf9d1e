#include "app/PlaylistRefreshPass.h"

#include "app/PlaylistModel.h"

#include <QElapsedTimer>

namespace {
// Long enough to read a few tags, short enough that a frame is never missed.
constexpr qint64 kSliceNs = 4'000'000;
} // namespace

TPlaylistRefreshPass::TPlaylistRefreshPass(TPlaylistModel& model, QObject* parent)
    : QObject(parent), m_model(model) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TPlaylistRefreshPass::slice);
}

void TPlaylistRefreshPass::Arm(int AFirst, int ALast, bool ATitleUpdate) {
    m_titleUpdate = ATitleUpdate || (m_titleUpdate && m_timer.isActive());
    m_next = std::max(AFirst, 0);
    m_end = std::max(ALast, m_next);
    m_timer.start();
}

void TPlaylistRefreshPass::slice() {
    QElapsedTimer clock;
    clock.start();
    m_end = std::min(m_end, m_model.rowCount());
    while (m_next < m_end) {
        m_model.RefreshRows(m_next, m_next + 1, m_titleUpdate);
        ++m_next;
        ++m_rowsRead;
        if (clock.nsecsElapsed() > kSliceNs)
            return; // the rest at the next turn of the event loop
    }
    m_timer.stop();
    m_titleUpdate = false;
    Q_EMIT finished();
}
