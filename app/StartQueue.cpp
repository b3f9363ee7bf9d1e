#include "app/StartQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <unistd.h>

quint64 ProcessStartKey(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses; the fields follow its last ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTime = 19; // field 22 of the line, counted from field 3
    if (fields.size() <= kStartTime)
        return 0;
    return (fields[kStartTime].toULongLong() << 22) | quint64(pid & 0x3fffff);
}

namespace {

// "<key as 16 hex digits>.<pid>": names sort by start, and the pid tells whether the
// process that wrote it still runs.
QString ticketName(quint64 key, qint64 pid) {
    return QStringLiteral("%1.%2").arg(key, 16, 16, QLatin1Char('0')).arg(pid);
}

} // namespace

TStartTicket::TStartTicket(const QString& folder) {
    const qint64 pid = ::getpid();
    m_key = ProcessStartKey(pid);
    if (folder.isEmpty() || m_key == 0 || !QDir().mkpath(folder))
        return;
    m_folder = folder;
    m_path = m_folder + QLatin1Char('/') + ticketName(m_key, pid);
    QFile ticket(m_path);
    if (!ticket.open(QIODevice::WriteOnly))
        m_path.clear();
}

TStartTicket::~TStartTicket() {
    Release();
}

void TStartTicket::Release() {
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
}

bool TStartTicket::WaitForOlderStarts(int maxWaitMs) const {
    if (m_path.isEmpty())
        return true;
    const QString own = QFileInfo(m_path).fileName();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool olderRunning = false;
        const QStringList names = QDir(m_folder).entryList(QDir::Files, QDir::Name);
        for (const QString& name : names) {
            if (name >= own)
                break;
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            bool keyOk = false, pidOk = false;
            const quint64 key = name.left(dot).toULongLong(&keyOk, 16);
            const qint64 pid = name.mid(dot + 1).toLongLong(&pidOk);
            // A ticket whose process ended (or whose number now belongs to another) is stale.
            if (dot < 0 || !keyOk || !pidOk || ProcessStartKey(pid) != key) {
                QFile::remove(m_folder + QLatin1Char('/') + name);
                continue;
            }
            olderRunning = true;
            break;
        }
        if (!olderRunning)
            return true;
        if (clock.elapsed() >= maxWaitMs)
            return false;
        QThread::msleep(10);
    }
}
