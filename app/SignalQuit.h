#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so a session end or
// a kill still runs the shutdown that saves settings and the playlist.
class TSignalQuit : public QObject {
    Q_OBJECT
public:
    explicit TSignalQuit(QObject* parent = nullptr);
    ~TSignalQuit() override;

    // Whether a signal came: a quit asked outside the main loop (in the start's box) is not
    // remembered by the loop that starts later.
    bool Received() const { return m_received; }

Q_SIGNALS:
    void received();

private:
    bool m_received = false;
    QSocketNotifier* m_notifier = nullptr;
};
