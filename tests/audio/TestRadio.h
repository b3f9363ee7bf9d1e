#pragma once

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace sorabi::test {

// A tiny internet radio on the loopback interface, for the stream tests. Paths:
//   /stream?n=K  MP3 with ICY headers and metadata; station and title from stations[K]
//   /list.pls    a PLS answer naming /stream?n=0
//   /mute        accepts and never answers
//   /slow        answers as /stream?n=0 after 1.5 s
//   /stall       answers, sends a little audio, then goes quiet
class TestRadio {
public:
    struct Station {
        QByteArray name;  // icy-name, as sent
        QByteArray title; // StreamTitle value, as sent
    };
    TestRadio(QByteArray mp3, std::vector<Station> stations);
    ~TestRadio();
    int Port() const { return port_; }
    QByteArray Url(const char* path) const;

private:
    void AcceptLoop();
    void Serve(int fd);
    bool SendAll(int fd, const QByteArray& data);

    QByteArray mp3_;
    std::vector<Station> stations_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::thread> clients_; // guarded by lock_
};

} // namespace sorabi::test
