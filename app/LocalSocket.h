#pragma once

#include <QByteArray>
#include <QString>

// Plain Unix-domain stream sockets for the hand-off between two starts. Each call either
// succeeds or says so; none waits past the time it is given.
namespace LocalSocket {

// An open descriptor, closed when it goes.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd();
    TFd(TFd&& other) noexcept : m_fd(other.release()) {}
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();

private:
    int m_fd = -1;
};

// A non-blocking socket listening at `path` (a file left there is replaced), reachable only by
// this user; invalid when the path is too long or cannot be bound.
TFd Listen(const QString& path);
// The next waiting connection, non-blocking; invalid when none waits.
TFd Accept(int listener);
// Connected to whoever listens at `path`; invalid when nobody does within `timeoutMs`.
TFd Connect(const QString& path, int timeoutMs);
// Writes all of `bytes`; false when the peer goes or `timeoutMs` passes first.
bool WriteAll(int fd, const QByteArray& bytes, int timeoutMs);
// Waits for one byte from the peer; false when it closes or `timeoutMs` passes first.
bool ReadByte(int fd, int timeoutMs);

} // namespace LocalSocket
