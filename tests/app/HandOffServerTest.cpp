#include "app/LocalSocket.h"
#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

namespace {

// The hand-off server with a private runtime folder; senders run on threads of their own
// while this one turns the event loop the server answers from.
class HandOffServerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    // Runs `send` on a thread while the event loop turns, and gives what it returned.
    template <typename Send> auto whileServing(Send send) {
        auto result = std::async(std::launch::async, send);
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.get();
    }

    QTemporaryDir m_runtime;
    QByteArray m_previous;
};

} // namespace

TEST_F(HandOffServerTest, AMessageIsHandledAndAnsweredOnlyOnceReleased) {
    THandOffServer server(QStringLiteral("handoff"));
    ASSERT_TRUE(server.listen());
    QSignalSpy received(&server, &THandOffServer::copyDataReceived);
    const QString text = QStringLiteral("한국어 🎵 /x");

    // Held while the player is not ready: the sender gets no answer in its time.
    EXPECT_EQ(whileServing([&] {
                  return HandOff::deliver(QStringLiteral("handoff"), HandOff::CopyData, text, 300);
              }),
              HandOff::Delivery::NoAnswer);
    server.release();
    // The message of the sender that gave up is handled; its answer goes nowhere.
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), text);

    EXPECT_TRUE(whileServing(
        [&] { return HandOff::send(QStringLiteral("handoff"), HandOff::CopyData, text, 5000); }));
    EXPECT_EQ(received.count(), 2);
}

TEST_F(HandOffServerTest, WhatIsNotAMessageEndsItsConnectionAndTheServerGoesOn) {
    THandOffServer server(QStringLiteral("handoff"));
    ASSERT_TRUE(server.listen());
    server.release();
    QSignalSpy received(&server, &THandOffServer::copyDataReceived);

    const bool answered = whileServing([] {
        LocalSocket::TFd socket =
            LocalSocket::Connect(HandOff::socketPath(QStringLiteral("handoff")), 2000);
        // Kind 1 with an odd byte count: no UTF-16 string.
        return socket.valid() &&
               LocalSocket::WriteAll(socket.get(), QByteArray("\1\0\0\0\3abc", 8), 2000) &&
               LocalSocket::ReadByte(socket.get(), 5000);
    });
    EXPECT_FALSE(answered);
    EXPECT_EQ(received.count(), 0);

    EXPECT_TRUE(whileServing([] {
        return HandOff::send(QStringLiteral("handoff"), HandOff::CopyData, QStringLiteral("a"),
                             5000);
    }));
    EXPECT_EQ(received.count(), 1);
}

TEST_F(HandOffServerTest, NobodyListeningIsToldAtOnceAndTheSocketGoesWithTheServer) {
    EXPECT_EQ(
        HandOff::deliver(QStringLiteral("handoff"), HandOff::CopyData, QStringLiteral("a"), 5000),
        HandOff::Delivery::NoListener);
    const QString path = HandOff::socketPath(QStringLiteral("handoff"));
    {
        THandOffServer server(QStringLiteral("handoff"));
        ASSERT_TRUE(server.listen());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}
