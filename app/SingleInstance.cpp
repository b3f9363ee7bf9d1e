/*
 * Keeps one player per user and passes a later start's work to it. A later start's handOver
 * alternates deliver with tryLock on the flock lock file until the holder answers, the lock comes
 * free or waitMs runs out. The holder's THandOffServer listens on a Unix socket in the private
 * runtime folder and cuts each connection's bytes into framed messages. Before release() it keeps
 * them in m_pending with their sender's start key. handle emits one signal per kind and answers
 * one byte, which deliver waits for.
 */
#include "app/SingleInstance.h"

#include "app/StartQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads what its sender writes into a buffer the server takes messages from; closes itself
// (and is deleted) when the sender goes.
class THandOffConnection : public QObject {
public:
    // m_fd is declared before m_readable, so it is already filled when the notifier is built on
    // its descriptor.
    THandOffConnection(LocalSocket::TFd fd, QObject* parent)
        : QObject(parent), m_fd(std::move(fd)),
          m_readable(m_fd.get(), QSocketNotifier::Read, this) {}

    int descriptor() const { return m_fd.get(); }
    bool connected() const { return m_fd.valid(); }
    QSocketNotifier& readable() { return m_readable; }
    QByteArray& received() { return m_received; }

    // Takes what has arrived; false once the sender has gone (or sent what is not ours).
    bool receive() {
        char chunk[4096];
        // Drains the socket. EAGAIN, which only a non-blocking descriptor returns, means all that
        // arrived is taken and the sender is still there. recv returning 0 means the sender
        // closed, and any other error counts as gone too.
        for (;;) {
            const ssize_t got = ::recv(m_fd.get(), chunk, sizeof chunk, 0);
            if (got > 0) {
                m_received.append(chunk, got);
                // A buffer longer than a header plus the largest message can hold no valid
                // message, so this reports the sender as gone.
                if (m_received.size() > HandOff::kHeaderBytes + HandOff::kMaxMessageBytes)
                    return false;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            return got < 0 && errno == EAGAIN;
        }
    }
    void answer() {
        // MSG_NOSIGNAL keeps a sender that already hung up from raising SIGPIPE in this process.
        if (m_fd.valid())
            ::send(m_fd.get(), "\1", 1, MSG_NOSIGNAL);
    }
    // Deletion is deferred because close runs inside readFrom, which is called from this object's
    // own notifier.
    void close() {
        m_readable.setEnabled(false);
        m_fd = LocalSocket::TFd();
        deleteLater();
    }

private:
    LocalSocket::TFd m_fd;
    QSocketNotifier m_readable;
    QByteArray m_received;
};

namespace {

// The folder is ours only if we own it and nobody else may enter it.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // lstat keeps a symbolic link from passing for the folder; 0077 covers every group and other
    // permission bit.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// When the process at the other end of a socket was started; 0 when unknown.
quint64 senderStart(const THandOffConnection* socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the pid of the connecting process, whose start key orders waiting messages
    // in release().
    if (::getsockopt(socket->descriptor(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return ProcessStartKey(peer.pid);
}

} // namespace

namespace HandOff {

// Falls back to the temp folder when XDG_RUNTIME_DIR is unset or missing. mkdir's result is
// ignored because the folder may exist already; isPrivateFolder then decides.
QString runtimeFolder() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir(base).exists())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/sorabi-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

QString socketPath(const QString& instanceName) {
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString()
                            : folder + QLatin1Char('/') + instanceName + QStringLiteral(".sock");
}

Delivery deliver(const QString& instanceName, Kind kind, const QString& text, int timeoutMs) {
    const QString path = socketPath(instanceName);
    if (path.isEmpty())
        return Delivery::NoListener;
    // Connecting waits at most 2000 ms, and the clock starts after it. With timeoutMs 10000 and a
    // 3000 ms write, the answer gets 7000 ms.
    const LocalSocket::TFd socket = LocalSocket::Connect(path, qMin(timeoutMs, 2000));
    if (!socket.valid())
        return Delivery::NoListener;
    QElapsedTimer clock;
    clock.start();
    if (!LocalSocket::WriteAll(socket.get(), EncodeMessage(kind, text), timeoutMs))
        return Delivery::NoAnswer;
    const int left = timeoutMs - int(clock.elapsed());
    return left > 0 && LocalSocket::ReadByte(socket.get(), left) ? Delivery::Done
                                                                 : Delivery::NoAnswer;
}

bool send(const QString& instanceName, Kind kind, const QString& text, int timeoutMs) {
    return deliver(instanceName, kind, text, timeoutMs) == Delivery::Done;
}

Delivery handOver(TInstanceLock& lock, const QString& instanceName, Kind kind, const QString& text,
                  int waitMs, int answerMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Any result but NoListener means someone is listening and ends the loop. When nobody
        // listens and the lock comes free, the holder has exited and this start becomes the
        // player.
        const Delivery delivery = deliver(instanceName, kind, text, answerMs);
        if (delivery != Delivery::NoListener)
            return delivery;
        // Nobody listens: the holder is still starting, or it has ended.
        if (lock.tryLock())
            return Delivery::BecameFirst;
        if (clock.elapsed() > waitMs)
            return Delivery::NoListener;
        QThread::msleep(20);
    }
}

} // namespace HandOff

TInstanceLock::TInstanceLock(QString instanceName) : m_name(std::move(instanceName)) {}

TInstanceLock::~TInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

// flock with LOCK_NB fails at once while another process holds the lock, and the lock lasts as
// long as m_fd stays open. A second call after success returns true without reopening the file.
bool TInstanceLock::tryLock() {
    if (m_fd >= 0)
        return true;
    const QString folder = HandOff::runtimeFolder();
    if (folder.isEmpty())
        return true; // no safe place for a lock: run rather than refuse to start
    const QByteArray path =
        QFile::encodeName(folder + QLatin1Char('/') + m_name + QStringLiteral(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

THandOffServer::THandOffServer(QString instanceName, QObject* parent)
    : QObject(parent), m_name(std::move(instanceName)) {}

THandOffServer::~THandOffServer() {
    delete m_listening; // before the descriptor it watches closes
    if (m_listener.valid())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool THandOffServer::listen() {
    if (m_listener.valid())
        return true;
    const QString path = HandOff::socketPath(m_name);
    if (path.isEmpty())
        return false;
    // We hold the instance lock, so a socket file left here is a crashed run's.
    m_listener = LocalSocket::Listen(path);
    if (!m_listener.valid())
        return false;
    m_path = path;
    m_listening = new QSocketNotifier(m_listener.get(), QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &THandOffServer::acceptAll);
    return true;
}

void THandOffServer::acceptAll() {
    // Takes every queued connection per activation, and reads each one at once in case its data
    // came with it.
    for (;;) {
        LocalSocket::TFd fd = LocalSocket::Accept(m_listener.get());
        if (!fd.valid())
            return;
        auto* socket = new THandOffConnection(std::move(fd), this);
        connect(&socket->readable(), &QSocketNotifier::activated, this,
                [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void THandOffServer::release() {
    // m_released is set before handling, so anything read while these run is handled at once.
    // stable_sort keeps one sender's messages in arrival order, and unknown senders (key 0) go
    // first. A connection closed meanwhile gives a null QPointer, which handle accepts.
    if (m_released)
        return;
    m_released = true;
    QList<Pending> pending;
    pending.swap(m_pending);
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.senderStart < b.senderStart;
    });
    for (const Pending& message : pending)
        handle(message.kind, message.text, message.socket.data());
}

void THandOffServer::readFrom(THandOffConnection* socket) {
    const bool open = socket->receive();
    QByteArray& buffer = socket->received();
    // The header gives the whole message's size. Every complete message is taken, and a partial
    // one stays in the buffer for the next activation.
    while (buffer.size() >= HandOff::kHeaderBytes) {
        const qsizetype size =
            HandOff::MessageBytes(QByteArrayView(buffer).first(HandOff::kHeaderBytes));
        if (size < 0) {
            socket->close(); // not one of ours
            return;
        }
        if (buffer.size() < size)
            break;
        const auto [kind, text] = HandOff::ReadMessage(QByteArrayView(buffer).first(size));
        buffer.remove(0, size);
        if (m_released)
            handle(kind, text, socket);
        else
            m_pending.append({senderStart(socket), kind, text, socket});
    }
    // Closing only after parsing lets a sender that wrote and then hung up still have its messages
    // handled.
    if (!open)
        socket->close();
}

// Unknown kinds emit nothing but are still answered, so their sender does not wait out its
// timeout.
void THandOffServer::handle(quint8 kind, const QString& text, THandOffConnection* socket) {
    switch (kind) {
    case HandOff::CopyData:
        Q_EMIT copyDataReceived(text);
        break;
    case HandOff::ShellCommand:
        Q_EMIT shellCommandReceived(text);
        break;
    case HandOff::Restore:
        Q_EMIT restoreRequested();
        break;
    default:
        break;
    }
    // The sender may have given up waiting meanwhile.
    if (socket && socket->connected())
        socket->answer();
}
