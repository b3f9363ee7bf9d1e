#pragma once

#include <QString>
#include <QtGlobal>

// When a process started: its start time since boot in clock ticks, then its process id for
// processes started in the same tick. 0 when the process is gone or unknown.
quint64 ProcessStartKey(qint64 pid);

// A file manager opening twenty files starts twenty of us at once. Each start takes a ticket
// (a file named after its start key in our private runtime folder) and hands its file over
// only when every older start still running has handed over, so the files reach the player
// in the order the processes started.
class TStartTicket {
public:
    // folder: where the tickets live; empty means no ticket (nothing to wait for).
    explicit TStartTicket(const QString& folder);
    ~TStartTicket();
    TStartTicket(const TStartTicket&) = delete;
    TStartTicket& operator=(const TStartTicket&) = delete;

    // Waits while an older start holds a ticket, at most maxWaitMs. Tickets of processes that
    // have ended are removed. False when the wait ran out.
    bool WaitForOlderStarts(int maxWaitMs) const;
    // This start is done (handed over, or it is the player now): younger ones go on.
    void Release();

private:
    QString m_folder;
    QString m_path;
    quint64 m_key = 0;
};
