#include "app/StartQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString ticketFor(quint64 key, qint64 pid) {
    return QStringLiteral("%1.%2").arg(key, 16, 16, QLatin1Char('0')).arg(pid);
}

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(StartQueue, StartKeysOrderProcessesByStart) {
    const quint64 own = ProcessStartKey(::getpid());
    ASSERT_NE(own, 0u);
    EXPECT_LT(ProcessStartKey(1), own); // the first process started long before us
    EXPECT_EQ(ProcessStartKey(-5), 0u);
}

// Only an older start that still runs holds us back; what a crashed start left is cleared.
TEST(StartQueue, OnlyOlderRunningStartsAreWaitedFor) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/starts");
    TStartTicket ticket(folder);
    ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    // Younger than us, and an older one whose process has gone: no wait, the stale one goes.
    const QString younger = folder + QLatin1Char('/') + ticketFor(~quint64(0) >> 4, ::getpid());
    const QString stale = folder + QLatin1Char('/') + ticketFor(1, 999999999);
    touch(younger);
    touch(stale);
    EXPECT_TRUE(ticket.WaitForOlderStarts(5000));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(younger));

    // An older start still running (pid 1 stands in for it): the wait runs out.
    const QString older = folder + QLatin1Char('/') + ticketFor(ProcessStartKey(1), 1);
    touch(older);
    EXPECT_FALSE(ticket.WaitForOlderStarts(50));
    QFile::remove(older);
    EXPECT_TRUE(ticket.WaitForOlderStarts(50));

    ticket.Release();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(younger).fileName()});
}
