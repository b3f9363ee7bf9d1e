/*
 * Wraps Unix-domain stream sockets in non-blocking descriptors owned by TFd, so each early return
 * closes whatever was opened. Listen and Connect both turn a path into a sockaddr_un through
 * addressOf. WriteAll and ReadByte loop over send and recv, and poll whenever the socket would
 * block. Each poll waits only for the time left on a clock started at entry, so timeoutMs bounds
 * the whole call rather than each wait. Interrupted calls (EINTR) are retried, not treated as
 * failure.
 */
#include "app/LocalSocket.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace LocalSocket {
namespace {

// False when the encoded path is empty or leaves no room for a terminating NUL; the zeroed address
// supplies that NUL, since memcpy copies only the name's bytes.
bool addressOf(const QString& path, sockaddr_un* address) {
    const QByteArray name = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Milliseconds left of timeoutMs, never negative: with 100 given and 130 elapsed it yields 0,
// which makes poll return at once.
int remaining(const QElapsedTimer& clock, int timeoutMs) {
    return qMax(0, timeoutMs - int(clock.elapsed()));
}

// Waits for `events` on `fd`; false on time-out.
bool waitFor(int fd, short events, int timeoutMs) {
    // Both a poll error other than EINTR and a time-out give false.
    pollfd one{fd, events, 0};
    int ready;
    do
        ready = ::poll(&one, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

TFd::~TFd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// The descriptor held so far is closed before the other's is taken; release leaves the other at
// -1, so nothing is closed twice.
TFd& TFd::operator=(TFd&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.release();
    }
    return *this;
}

int TFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

TFd Listen(const QString& path) {
    sockaddr_un address;
    if (!addressOf(path, &address))
        return {};
    TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid())
        return {};
    ::unlink(address.sun_path);
    // bind fails on a path that already exists, hence the unlink of any file left there just
    // before.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // The folder is the user's alone already; the socket says so too.
    ::chmod(address.sun_path, 0600);
    // When listen fails, the bound path is removed so that no dead socket file stays behind.
    if (::listen(fd.get(), SOMAXCONN) != 0) {
        ::unlink(address.sun_path);
        return {};
    }
    return fd;
}

TFd Accept(int listener) {
    int fd;
    // The accepted socket is non-blocking and close-on-exec like the listener; with nobody
    // waiting, accept4 fails with EAGAIN and the returned TFd is invalid.
    do
        fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return TFd(fd);
}

TFd Connect(const QString& path, int timeoutMs) {
    sockaddr_un address;
    if (!addressOf(path, &address))
        return {};
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each attempt opens a new socket; the one from the failed attempt closes when fd leaves
        // scope.
        TFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd.valid())
            return {};
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        // A full backlog: the player is busy accepting others, so try again shortly.
        if (errno != EAGAIN || remaining(clock, timeoutMs) == 0)
            return {};
        QThread::msleep(10);
    }
}

bool WriteAll(int fd, const QByteArray& bytes, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t sent =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent > 0) {
            // A partial send only advances done; the loop sends the rest.
            done += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, remaining(clock, timeoutMs)))
                return false;
        } else {
            // A send of 0 bytes, or any error other than EINTR and EAGAIN, ends the write.
            return false;
        }
    }
    return true;
}

bool ReadByte(int fd, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        char byte;
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        if (got == 1)
            return true;
        // 0 means the peer closed; EINTR falls through and recv is tried again at once without
        // waiting.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        if (errno == EAGAIN && !waitFor(fd, POLLIN, remaining(clock, timeoutMs)))
            return false;
    }
}

} // namespace LocalSocket
