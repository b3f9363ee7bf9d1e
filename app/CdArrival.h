#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <memory>

class TSRDM;
class TDiscWatcher;

// Audio CDs in the playlist. When a disc with audio tracks arrives and "ADDCDList" is on, one
// .cda file per track is written (see CdFolders) and the tracks are added in their order;
// with "CDPlay" the first one starts. A disc with a track already in the list is not added
// again. An ejected disc's files go; its rows stay, missing like any vanished file. The
// table of contents is read on a worker; the playlist changes on the owner's thread.
class TCdArrival : public QObject {
    Q_OBJECT
public:
    explicit TCdArrival(TSRDM& dm, QObject* parent = nullptr);
    ~TCdArrival() override; // waits for a table of contents being read

    // Follows UDisks2 on `bus` (the system bus); nothing happens without one.
    void Watch(const QDBusConnection& bus);
    // The disc in `device` ("/dev/sr0", or "cdda://sr0/" as a launcher passes it), added once
    // whatever "ADDCDList" says (someone asked for it); `play` starts its first track.
    void AddDisc(const QString& device, bool play);
    // The drives holding an audio disc now, by name ("sr0") -> device ("/dev/sr0").
    QHash<QString, QString> AudioDiscs() const;
    // The optical drives UDisks2 reports, by name.
    QStringList Drives() const;
    // "/dev/sr0" for "cdda://sr0/", "cdda://sr0" or "/dev/sr0"; empty for anything else.
    static QString DeviceFromAddress(const QString& address);

Q_SIGNALS:
    // A disc was looked at: `added` tracks entered the list (0 when none or already there).
    void discHandled(const QString& drive, int added);

private:
    // `asked`: someone asked for this disc, so a disc already in the list plays too.
    void Read(const QString& drive, const QString& device, bool play, bool asked);
    void Add(const QString& drive, const QStringList& files, bool play, bool asked);
    void Removed(const QString& drive);

    TSRDM& dm_;
    QThreadPool pool_; // one reader: arrivals are handled in the order they came
    std::unique_ptr<TDiscWatcher> watcher_;
};
