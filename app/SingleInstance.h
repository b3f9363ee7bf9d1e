#pragma once

#include "app/HandOffMessage.h"
#include "app/LocalSocket.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QSocketNotifier;

// One running player per user: a lock file held for the life of the process, and a local
// socket the running player listens on once its main window exists. Both live in a folder of
// the user's runtime directory that only the user can enter.
//
// The receiver answers each handled message (app/HandOffMessage.h) with one byte, so the
// sender waits until the message has been acted on.
//
// The player listens as soon as it holds the lock, so a start racing it (a file manager
// opening twenty files at once) never finds nobody there; what arrives before the player
// is ready waits, and is then handled in the order its senders were started.
class TInstanceLock;

namespace HandOff {

// The private folder for the lock and socket, created with mode 0700; empty when no safe
// folder can be had.
QString runtimeFolder();
QString socketPath(const QString& instanceName);

enum class Delivery { Done, NoListener, NoAnswer, BecameFirst };

// Sends one message and waits for its answer.
Delivery deliver(const QString& instanceName, Kind kind, const QString& text, int timeoutMs);
// The same; false when nobody listens or answers in time.
bool send(const QString& instanceName, Kind kind, const QString& text, int timeoutMs = 10000);

// A second start's send: while the lock's holder is not listening yet it tries again, and
// when the holder has gone it takes the lock itself (BecameFirst). NoListener only after
// waitMs without a listener.
Delivery handOver(TInstanceLock& lock, const QString& instanceName, Kind kind, const QString& text,
                  int waitMs, int answerMs);

} // namespace HandOff

class TInstanceLock {
public:
    explicit TInstanceLock(QString instanceName);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this process now holds the lock; false when another process does.
    bool tryLock();

private:
    QString m_name;
    int m_fd = -1;
};

// One sender's connection: what it has sent so far, and the way back for the answer.
class THandOffConnection;

class THandOffServer : public QObject {
    Q_OBJECT
public:
    explicit THandOffServer(QString instanceName, QObject* parent = nullptr);
    // Stops listening and takes the socket file away.
    ~THandOffServer() override;
    // Listens at once; messages wait until release().
    bool listen();
    // The player is ready: the waiting messages are handled, oldest sender first, and every
    // later one as it comes.
    void release();

Q_SIGNALS:
    void copyDataReceived(const QString& text);
    void shellCommandReceived(const QString& text);
    void restoreRequested();

private:
    struct Pending {
        quint64 senderStart;
        quint8 kind;
        QString text;
        QPointer<THandOffConnection> socket;
    };
    void acceptAll();
    void readFrom(THandOffConnection* socket);
    void handle(quint8 kind, const QString& text, THandOffConnection* socket);

    QString m_name;
    QString m_path;
    LocalSocket::TFd m_listener;
    QSocketNotifier* m_listening = nullptr;
    bool m_released = false;
    QList<Pending> m_pending;
};
