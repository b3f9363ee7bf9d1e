#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running player per user: a lock file held for the life of the process, and a local
// socket the running player listens on once its main window exists. Both live in a folder of
// the user's runtime directory that only the user can enter.
//
// A message on the socket is one byte of kind, a 32-bit big-endian byte count, then a
// NUL-terminated UTF-16LE string; the receiver answers each handled message with one byte,
// so the sender waits until the message has been acted on.
namespace HandOff {

enum Kind : quint8 { CopyData = 1, ShellCommand = 2, Restore = 3 };

// The private folder for the lock and socket, created with mode 0700; empty when no safe
// folder can be had.
QString runtimeFolder();
QString socketPath(const QString& instanceName);

// Sends one message and waits for its answer; false when nobody listens or answers in time.
bool send(const QString& instanceName, Kind kind, const QString& text, int timeoutMs = 10000);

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

class THandOffServer : public QObject {
    Q_OBJECT
public:
    explicit THandOffServer(QString instanceName, QObject* parent = nullptr);
    bool listen();

Q_SIGNALS:
    void copyDataReceived(const QString& text);
    void shellCommandReceived(const QString& text);
    void restoreRequested();

private:
    void readFrom(class QLocalSocket* socket);

    QString m_name;
    QLocalServer m_server;
};
