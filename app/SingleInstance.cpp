#include "app/SingleInstance.h"

#include "app/StartQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder is ours only if we own it and nobody else may enter it.
bool isPrivateFolder(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// When the process at the other end of a socket was started; 0 when unknown.
quint64 senderStart(QLocalSocket* socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return ProcessStartKey(peer.pid);
}

} // namespace

namespace HandOff {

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
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(qMin(timeoutMs, 2000)))
        return Delivery::NoListener;
    socket.write(EncodeMessage(kind, text));
    if (!socket.waitForBytesWritten(timeoutMs))
        return Delivery::NoAnswer;
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < 1) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return Delivery::NoAnswer;
    }
    return Delivery::Done;
}

bool send(const QString& instanceName, Kind kind, const QString& text, int timeoutMs) {
    return deliver(instanceName, kind, text, timeoutMs) == Delivery::Done;
}

Delivery handOver(TInstanceLock& lock, const QString& instanceName, Kind kind, const QString& text,
                  int waitMs, int answerMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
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
    : QObject(parent), m_name(std::move(instanceName)) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            readFrom(socket);
        }
    });
}

bool THandOffServer::listen() {
    const QString path = HandOff::socketPath(m_name);
    if (path.isEmpty())
        return false;
    // We hold the instance lock, so a socket file left here is a crashed run's.
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void THandOffServer::release() {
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

void THandOffServer::readFrom(QLocalSocket* socket) {
    while (socket->bytesAvailable() >= HandOff::kHeaderBytes) {
        const qsizetype size = HandOff::MessageBytes(socket->peek(HandOff::kHeaderBytes));
        if (size < 0) {
            socket->abort(); // not one of ours
            return;
        }
        if (socket->bytesAvailable() < size)
            return;
        const auto [kind, text] = HandOff::ReadMessage(socket->read(size));
        if (m_released)
            handle(kind, text, socket);
        else
            m_pending.append({senderStart(socket), kind, text, socket});
    }
}

void THandOffServer::handle(quint8 kind, const QString& text, QLocalSocket* socket) {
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
    if (socket && socket->state() == QLocalSocket::ConnectedState) {
        socket->write("\1", 1);
        socket->flush();
    }
}
