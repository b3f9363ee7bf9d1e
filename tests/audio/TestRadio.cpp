#include "tests/audio/TestRadio.h"

#include <QList>
#include <QStringBuilder>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sorabi::test {

TestRadio::TestRadio(QByteArray mp3, std::vector<Station> stations)
    : mp3_(std::move(mp3)), stations_(std::move(stations)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero so the kernel picks a free one, which getsockname reads back into
    // port_.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestRadio::~TestRadio() {
    // stop_ is set first and the acceptor joined before clients_ is touched, so no new client
    // thread can be appended while the vector is being joined.
    stop_ = true;
    acceptor_.join();
    ::close(listen_);
    std::lock_guard guard(lock_);
    for (auto& t : clients_)
        t.join();
}

QByteArray TestRadio::Url(const char* path) const {
    return "http://127.0.0.1:" + QByteArray::number(port_) + path;
}

void TestRadio::AcceptLoop() {
    while (!stop_) {
        // The 50 ms poll timeout bounds how long a stop request waits; accept runs only once the
        // socket is readable.
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::lock_guard guard(lock_);
        clients_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

// Sends until every byte is out, resuming after partial sends. MSG_NOSIGNAL turns a closed peer
// into an error return instead of SIGPIPE. Returns false on stop or a send error.
bool TestRadio::SendAll(int fd, const QByteArray& data) {
    qsizetype at = 0;
    while (at < data.size()) {
        if (stop_)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::send(fd, data.constData() + at, size_t(data.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

void TestRadio::Serve(int fd) {
    QByteArray request;
    char buf[1024];
    // Reads until the blank line that ends the headers; a closed or failed connection ends the
    // client.
    while (!request.contains("\r\n\r\n") && !stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, n);
    }
    // The second space-separated token of the request line, e.g. "/stream?n=1" from "GET
    // /stream?n=1 HTTP/1.0".
    QByteArray path = request.split(' ').value(1);
    // Lowercased so that the header name matches in any letter case.
    const bool wantsMeta = request.toLower().contains("icy-metadata: 1");
    auto idle = [this] {
        while (!stop_)
            ::usleep(20000);
    };
    if (path == "/mute")
        return idle();
    if (path == "/slow") {
        // 75 × 20 ms gives 1.5 s of silence before the request is served as station 0.
        for (int i = 0; i < 75 && !stop_; ++i)
            ::usleep(20000);
        path = "/stream?n=0";
    }
    if (path == "/list.pls") {
        const QByteArray body = "[playlist]\nNumberOfEntries=1\nFile1=" + Url("/stream?n=0") +
                                "\nTitle1=Test\nLength1=-1\nVersion=2\n";
        SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: audio/x-scpls\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return;
    }
    if (path == "/stall") {
        SendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + mp3_.left(16384));
        return idle();
    }
    // "/stream?n=" is 10 characters long. The index wraps modulo the station count, so n=5 with
    // four stations serves station 1; any other path serves station 0.
    const int n = path.startsWith("/stream?n=") ? path.mid(10).toInt() : 0;
    const Station& st = stations_.at(size_t(n) % stations_.size());
    constexpr int kMetaInt = 8192;
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n";
    if (!st.name.isEmpty())
        head += "icy-name:" + st.name + "\r\n";
    if (wantsMeta)
        head += "icy-metaint:" + QByteArray::number(kMetaInt) + "\r\n";
    if (!SendAll(fd, head + "\r\n"))
        return;
    QByteArray meta = "StreamTitle='" + st.title + "';StreamUrl='';";
    // The ICY block is padded with zeros to a multiple of 16 and prefixed by its length in 16-byte
    // units. For "Don't Stop - The Band", 13 + 21 + 15 = 49 bytes pads to 64, with a length byte
    // of 4.
    meta = meta.leftJustified((meta.size() + 15) / 16 * 16, '\0');
    meta.prepend(char(meta.size() / 16));
    qsizetype at = 0;
    // Each chunk holds exactly kMetaInt audio bytes, wrapping around mp3_, so a metadata block,
    // when requested, falls every 8192 bytes as icy-metaint announces.
    while (!stop_) {
        QByteArray chunk;
        while (chunk.size() < kMetaInt) {
            const qsizetype take = std::min<qsizetype>(kMetaInt - chunk.size(), mp3_.size() - at);
            chunk += mp3_.mid(at, take);
            at = (at + take) % mp3_.size();
        }
        if (!SendAll(fd, wantsMeta ? chunk + meta : chunk))
            return;
    }
}

} // namespace sorabi::test
