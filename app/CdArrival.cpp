/*
 * Turns disc-watcher reports and explicit requests into playlist rows. An arrival (only while
 * ADDCDList is on) or an AddDisc call goes through Read, which reads the table of contents and
 * writes the per-track files on the one-thread pool. Read then queues Add back onto this object's
 * thread with the file list. Add inserts the tracks or replays a disc already listed, then emits
 * discHandled. Removal only drops the drive's written files, and nothing arrives and the drive
 * queries stay empty until Watch has been called.
 */
#include "app/CdArrival.h"

#include "app/SRDM.h"
#include "audio/cd/CdFolders.h"
#include "audio/cd/CdToc.h"
#include "services/DiscWatcher.h"

#include <QFileInfo>
#include <QUrl>

TCdArrival::TCdArrival(TSRDM& dm, QObject* parent) : QObject(parent), dm_(dm) {
    pool_.setMaxThreadCount(1);
}

TCdArrival::~TCdArrival() {
    // The watcher goes first so no new arrival can start a read; waitForDone then lets a running
    // read finish, since its task captures this.
    watcher_.reset();
    pool_.waitForDone();
}

void TCdArrival::Watch(const QDBusConnection& bus) {
    watcher_ = std::make_unique<TDiscWatcher>(bus);
    connect(watcher_.get(), &TDiscWatcher::audioDiscArrived, this,
            [this](const QString& drive, const QString& device) {
                // The settings are read at each arrival, so a change to ADDCDList or CDPlay
                // affects only later discs; asked is false, so a disc already listed is not
                // replayed.
                if (dm_.Env().ADDCDList())
                    Read(drive, device, dm_.Env().CDPlay(), false);
            });
    connect(watcher_.get(), &TDiscWatcher::audioDiscRemoved, this, &TCdArrival::Removed);
}

QHash<QString, QString> TCdArrival::AudioDiscs() const {
    return watcher_ ? watcher_->AudioDiscs() : QHash<QString, QString>();
}

QStringList TCdArrival::Drives() const {
    return watcher_ ? watcher_->Drives() : QStringList();
}

QString TCdArrival::DeviceFromAddress(const QString& address) {
    const QUrl url(address.trimmed());
    if (url.scheme() == QLatin1String("cdda")) {
        const QString name = url.host().isEmpty() ? url.path().section(QLatin1Char('/'), 0, 0,
                                                                       QString::SectionSkipEmpty)
                                                  : url.host();
        return CdFolders::DriveName(name).isEmpty() ? QString() : QStringLiteral("/dev/") + name;
    }
    // The text after the five-character "/dev/" prefix.
    const QString rest = address.mid(5);
    if (address.startsWith(QLatin1String("/dev/")) && !rest.contains(QLatin1Char('/')) &&
        !CdFolders::DriveName(address).isEmpty())
        return address;
    return {};
}

void TCdArrival::AddDisc(const QString& device, bool play) {
    const QString path = DeviceFromAddress(device);
    if (!path.isEmpty())
        Read(CdFolders::DriveName(path), path, play, true);
}

void TCdArrival::Read(const QString& drive, const QString& device, bool play, bool asked) {
    pool_.start([this, drive, device, play, asked] {
        // An unreadable disc gives no table, so files stays empty and Add only reports 0 added.
        const std::optional<TCdToc> toc = ReadCdToc(device, true);
        const QStringList files = toc ? CdFolders::WriteDisc(drive, device, *toc) : QStringList();
        QMetaObject::invokeMethod(
            this, [this, drive, files, play, asked] { Add(drive, files, play, asked); },
            Qt::QueuedConnection);
    });
}

void TCdArrival::Add(const QString& drive, const QStringList& files, bool play, bool asked) {
    int already = -1;
    // Any one file of this disc already in the list marks the whole disc as present; the loop
    // stops at the first such row.
    for (int i = 0; i < dm_.GetMusicPlayListCount() && already < 0; ++i)
        if (files.contains(dm_.GetMusicPlayListFile(i)))
            already = i;
    int added = 0;
    if (already < 0 && !files.isEmpty()) {
        const int before = dm_.GetMusicPlayListCount();
        for (const QString& file : files)
            dm_.AddMusicFile(file, -1, true);
        // The count difference is what the list accepted, which can be fewer than the files
        // offered; playing starts at the first new row, old index before.
        added = dm_.GetMusicPlayListCount() - before;
        if (added > 0 && play)
            dm_.PlayIndex(before);
    } else if (already >= 0 && play && asked &&
               !(dm_.GetMusicPlayMode() == pmPlay && dm_.GetMusicPlayIndex() == already)) {
        dm_.PlayIndex(already); // asked for this disc: its tracks are there already
    }
    Q_EMIT discHandled(drive, added);
}

void TCdArrival::Removed(const QString& drive) {
    CdFolders::RemoveDrive(drive);
}
