// Every change UDisks2 announces (a property of a drive, an object added or removed) makes
// the watcher read the whole object tree again and compare the drives with what it knew:
// a few objects, read rarely, and no change can slip between two partial updates.
#include "services/DiscWatcher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kPartition = QStringLiteral("org.freedesktop.UDisks2.Partition");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// UDisks2 sends Device as a byte array. Depending on how it was demarshalled, the QVariant holds
// either the bytes or a QDBusArgument still to be read. Everything from the first NUL on is cut,
// e.g. "/dev/sr0\0" gives "/dev/sr0".
QString DevicePath(const QVariant& value) {
    // "ay", NUL-terminated.
    QByteArray bytes = value.toByteArray();
    if (value.canConvert<QDBusArgument>())
        qvariant_cast<QDBusArgument>(value) >> bytes;
    const qsizetype nul = bytes.indexOf('\0');
    return QString::fromLocal8Bit(nul >= 0 ? bytes.left(nul) : bytes);
}

// The Drive property of a block object normally arrives as an object path; a plain string is
// accepted as well.
QString ObjectPath(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>())
        return qvariant_cast<QDBusObjectPath>(value).path();
    return value.toString();
}

} // namespace

TDiscWatcher::TDiscWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // The nested map types must be registered before a reply of signature a{oa{sa{sv}}} can be
    // read into Objects.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<Objects>();
    // Without a bus connection no signal is connected and no read is made, so drives_ stays empty.
    if (!bus_.isConnected())
        return;
    // An owner change covers UDisks2 starting or stopping; either way the whole tree is read
    // again.
    owner_ =
        new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner_, &QDBusServiceWatcher::serviceOwnerChanged, this, &TDiscWatcher::onChanged);
    // Only a drive's own properties tell of discs; block devices and jobs change far more often.
    bus_.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), {kDrive},
                 QString(), this, SLOT(onChanged()));
    bus_.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                 SLOT(onChanged()));
    bus_.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                 SLOT(onChanged()));
    // The first successful read only seeds drives_: Apply gets seed = true and emits nothing.
    Refresh();
}

TDiscWatcher::~TDiscWatcher() = default;

QHash<QString, QString> TDiscWatcher::AudioDiscs() const {
    QHash<QString, QString> out;
    for (const Drive& d : drives_)
        if (d.audio && !d.name.isEmpty())
            out.insert(d.name, d.device);
    return out;
}

QStringList TDiscWatcher::Drives() const {
    QStringList out;
    for (const Drive& d : drives_)
        if (!d.name.isEmpty())
            out << d.name;
    out.sort();
    return out;
}

void TDiscWatcher::onChanged() {
    Refresh();
}

void TDiscWatcher::Refresh() {
    // At most one call is in flight. Changes that arrive meanwhile collapse into a single further
    // read.
    if (asking_) {
        askAgain_ = true; // one more read once the answer under way is in
        return;
    }
    asking_ = true;
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kRoot, kObjectManager,
                                                            QStringLiteral("GetManagedObjects"));
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    // seed is fixed when the call is made, so only a reply requested before the first successful
    // one is treated as seeding.
    const bool seed = !seeded_;
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, seed](QDBusPendingCallWatcher* c) { Apply(c, seed); });
}

void TDiscWatcher::Apply(QDBusPendingCallWatcher* call, bool seed) {
    call->deleteLater();
    asking_ = false;
    const QDBusPendingReply<Objects> reply = *call;
    // No UDisks2 (yet): every drive is gone as far as we know.
    const Objects objects = reply.isError() ? Objects() : reply.value();
    // Once a read has succeeded, a later error reply empties drives_ and, outside seeding, reports
    // each known audio disc as removed.
    seeded_ = seeded_ || !reply.isError();

    QHash<QString, Drive> now;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto drive = it->constFind(kDrive);
        if (drive == it->cend())
            continue;
        // A drive counts as optical when UDisks2 sets Optical or lists optical_cd among its media
        // compatibilities.
        if (!drive->value(QStringLiteral("Optical")).toBool() &&
            !drive->value(QStringLiteral("MediaCompatibility"))
                 .toStringList()
                 .contains(QStringLiteral("optical_cd")))
            continue;
        Drive d;
        // A drive counts as audio only when a medium is present and it has at least one audio
        // track.
        d.audio = drive->value(QStringLiteral("Optical")).toBool() &&
                  drive->value(QStringLiteral("MediaAvailable")).toBool() &&
                  drive->value(QStringLiteral("OpticalNumAudioTracks")).toUInt() > 0;
        now.insert(it.key().path(), d);
    }
    // Second pass: the whole-disk block object of a drive (partitions are skipped) supplies the
    // device path, and the first match wins.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto block = it->constFind(kBlock);
        if (block == it->cend() || it->contains(kPartition))
            continue;
        const auto d = now.find(ObjectPath(block->value(QStringLiteral("Drive"))));
        if (d == now.end() || !d->device.isEmpty())
            continue;
        d->device = DevicePath(block->value(QStringLiteral("Device")));
        d->name = QFileInfo(d->device).fileName();
    }

    // A missing key yields a default Drive with audio false. Example: ejecting the CD from sr0
    // makes audio false, so audioDiscRemoved("sr0") is emitted; inserting a new audio CD emits
    // audioDiscArrived("sr0", "/dev/sr0").
    const QHash<QString, Drive> before = std::exchange(drives_, now);
    if (!seed) {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const Drive after = now.value(it.key());
            if (it->audio && !it->name.isEmpty() && (!after.audio || after.name != it->name))
                Q_EMIT audioDiscRemoved(it->name);
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const Drive was = before.value(it.key());
            if (it->audio && !it->name.isEmpty() && (!was.audio || was.name != it->name))
                Q_EMIT audioDiscArrived(it->name, it->device);
        }
    }
    // A change seen while this call was pending starts exactly one more read now.
    if (std::exchange(askAgain_, false))
        Refresh();
}
