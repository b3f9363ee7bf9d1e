#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Watches UDisks2 on the system bus for audio CDs. An arrival is a drive whose medium turns
// into one with audio tracks; the disc that is in a drive when watching starts is known but
// did not arrive. Without a system bus or UDisks2 nothing is reported, ever; a UDisks2 that
// starts later is picked up. Every answer of the bus is asynchronous: nothing here waits.
class TDiscWatcher : public QObject {
    Q_OBJECT
public:
    explicit TDiscWatcher(QDBusConnection bus, QObject* parent = nullptr);
    ~TDiscWatcher() override;

    // The drives that hold an audio disc now, by kernel name ("sr0") -> device ("/dev/sr0").
    QHash<QString, QString> AudioDiscs() const;
    // Every optical drive known, with or without a disc, by kernel name.
    QStringList Drives() const;

Q_SIGNALS:
    // `drive` names the drive ("sr0"), `device` is its block device ("/dev/sr0").
    void audioDiscArrived(const QString& drive, const QString& device);
    void audioDiscRemoved(const QString& drive);

private Q_SLOTS:
    void onChanged();

private:
    struct Drive {
        QString name;
        QString device;
        bool audio = false;
    };
    void Refresh();
    void Apply(QDBusPendingCallWatcher* call, bool seed);

    QDBusConnection bus_;
    QDBusServiceWatcher* owner_ = nullptr;
    QHash<QString, Drive> drives_; // by UDisks2 drive object path
    bool seeded_ = false;
    bool asking_ = false;
    bool askAgain_ = false;
};
