/*
 * Publishes the player on the session bus under the MPRIS interfaces and turns bus requests into
 * player commands. The two adaptors created in the constructor forward every bus call here. The
 * player's signals either rebuild the track metadata or schedule Notify, which compares the
 * current property values with its last snapshot and sends one PropertiesChanged signal holding
 * only the values that differ. Nothing reaches the bus until Register succeeds. The current cover
 * is kept as a PNG in the cache folder and removed when it is replaced or the service is
 * destroyed.
 */
#include "services/MprisService.h"

#include "services/MprisAdaptors.h"
#include "services/PlayerCommands.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// Converts seconds to the bus's microseconds, rounded to the nearest: 1.5 gives 1500000.
qlonglong Microseconds(double seconds) {
    return qlonglong(std::llround(seconds * 1e6));
}
} // namespace

TMprisService::TMprisService(TPlayerCommands& commands, QObject* parent)
    : QObject(parent), m_commands(commands) {
    // The adaptors must exist before Register, which exports them through ExportAdaptors; this
    // object owns them.
    m_root = new TMprisRootAdaptor(*this);
    m_player = new TMprisPlayerAdaptor(*this);
    m_notify.setSingleShot(true);
    // A single-shot, zero-interval timer, so all changes signalled in one pass of the event loop
    // lead to one Notify.
    m_notify.setInterval(0);
    connect(&m_notify, &QTimer::timeout, this, &TMprisService::Notify);

    connect(&commands, &TPlayerCommands::trackChanged, this, [this] {
        RebuildMetadata();
        ScheduleNotify();
    });
    // Jumps are announced through Seeked at once, because Position is never part of what Notify
    // compares.
    connect(&commands, &TPlayerCommands::positionJumped, this,
            [this](double seconds) { Q_EMIT m_player->Seeked(Microseconds(seconds)); });
    // The braced list needs all four signals to share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&TPlayerCommands::statusChanged, &TPlayerCommands::settingsChanged,
                        &TPlayerCommands::volumeChanged, &TPlayerCommands::listChanged})
        connect(&commands, signal, this, &TMprisService::ScheduleNotify);
    RebuildMetadata(); // a track may be playing already
}

TMprisService::~TMprisService() {
    // An empty service name means Register never succeeded, so there is nothing to take back.
    if (!m_serviceName.isEmpty()) {
        m_bus.unregisterService(m_serviceName);
        m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
    }
    if (!m_coverPath.isEmpty())
        QFile::remove(m_coverPath);
}

bool TMprisService::Register(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    m_bus = bus;
    if (!m_bus.registerObject(QString::fromLatin1(kObjectPath), this,
                              QDBusConnection::ExportAdaptors))
        return false;
    QString name = QString::fromLatin1(kServiceName);
    // When the name is taken, for instance by another running copy, a second name is tried: the
    // service name plus ".instance" and this process's id.
    if (!m_bus.registerService(name)) {
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!m_bus.registerService(name)) {
            // The object is taken back, so a failed Register leaves nothing on the bus.
            m_bus.unregisterObject(QString::fromLatin1(kObjectPath));
            return false;
        }
    }
    m_serviceName = name;
    Notify(); // what the bus hears from now on is compared with this
    return true;
}

// Root interface.

void TMprisService::Raise() {
    m_commands.Raise();
}

void TMprisService::Quit() {
    m_commands.Quit();
}

QStringList TMprisService::SupportedUriSchemes() const {
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
            QStringLiteral("mms")};
}

QStringList TMprisService::SupportedMimeTypes() const {
    QMimeDatabase db;
    QStringList types;
    for (const QString& ext : m_commands.FileExtensions()) {
        // Matched by extension alone, so no file is read. Extensions with no known type give the
        // default type and are skipped, and a type shared by several extensions is listed once.
        const QMimeType type =
            db.mimeTypeForFile(QStringLiteral("a") + ext.toLower(), QMimeDatabase::MatchExtension);
        if (!type.isDefault() && !types.contains(type.name()))
            types << type.name();
    }
    return types;
}

// Player interface.

bool TMprisService::Playing() const {
    return m_commands.PlaybackStatus() == TPlayerCommands::Status::Playing;
}

void TMprisService::Next() {
    m_commands.Next();
}

void TMprisService::Previous() {
    m_commands.Previous();
}

void TMprisService::Pause() {
    m_commands.Pause();
}

void TMprisService::Play() {
    m_commands.Play();
}

void TMprisService::PlayPause() {
    // An empty list would open the file dialog, which is the window's business, not the bus's.
    if (!CanPlay())
        return;
    m_commands.PlayOrPause();
}

void TMprisService::Stop() {
    m_commands.Stop();
}

void TMprisService::Seek(qlonglong offsetUs) {
    // The offset is relative and in microseconds: -5000000 seeks back 5 seconds.
    if (CanSeek())
        m_commands.SeekBy(double(offsetUs) / 1e6);
}

// Every rebuild makes a new track id, so a request naming an earlier play of the same file is
// ignored as well.
void TMprisService::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    // A request for a track that has ended meanwhile is stale.
    if (CanSeek() &&
        trackId == m_metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>())
        m_commands.SeekTo(double(positionUs) / 1e6);
}

void TMprisService::OpenUri(const QString& uri) {
    // A local file or folder, or a stream address: what a second start hands over.
    const QUrl url(uri, QUrl::StrictMode);
    QString target;
    if (url.isLocalFile())
        target = url.toLocalFile();
    else if (url.isValid() && SupportedUriSchemes().contains(url.scheme()))
        target = url.toString();
    if (!target.isEmpty())
        m_commands.Open(target, TPlayerCommands::OpenMode::PlayNow);
}

QString TMprisService::PlaybackStatus() const {
    // There is no default case, so an enumerator that is not listed falls through to "Stopped".
    switch (m_commands.PlaybackStatus()) {
    case TPlayerCommands::Status::Playing:
        return QStringLiteral("Playing");
    case TPlayerCommands::Status::Paused:
        return QStringLiteral("Paused");
    case TPlayerCommands::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString TMprisService::LoopStatus() const {
    // Repeat::All, and any enumerator that is not listed, maps to "Playlist".
    switch (m_commands.RepeatType()) {
    case TPlayerCommands::Repeat::One:
        return QStringLiteral("Track");
    case TPlayerCommands::Repeat::Off:
        return QStringLiteral("None");
    case TPlayerCommands::Repeat::All:
        break;
    }
    return QStringLiteral("Playlist");
}

void TMprisService::SetLoopStatus(const QString& status) {
    TPlayerCommands::Repeat target;
    // Any other string is ignored rather than guessed at.
    if (status == QLatin1String("None"))
        target = TPlayerCommands::Repeat::Off;
    else if (status == QLatin1String("Track"))
        target = TPlayerCommands::Repeat::One;
    else if (status == QLatin1String("Playlist"))
        target = TPlayerCommands::Repeat::All;
    else
        return;
    if (m_commands.RepeatType() != target)
        m_commands.SetRepeatType(target);
}

bool TMprisService::Shuffle() const {
    return m_commands.PlayType() == TPlayerCommands::Order::Random;
}

void TMprisService::SetShuffle(bool on) {
    // Off goes back to the order, as the play-type button's step after random does.
    if (on != Shuffle())
        m_commands.SetPlayType(on ? TPlayerCommands::Order::Random
                                  : TPlayerCommands::Order::Forward);
}

double TMprisService::Volume() const {
    return m_commands.Volume();
}

void TMprisService::SetVolume(double volume) {
    // NaN and infinities are dropped. Other values are clamped, so 1.5 becomes 1.0 and -0.2
    // becomes 0.
    if (std::isfinite(volume))
        m_commands.SetVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong TMprisService::Position() const {
    return Microseconds(m_commands.Position());
}

bool TMprisService::CanGoNext() const {
    return m_commands.CanGoNext();
}

bool TMprisService::CanGoPrevious() const {
    return m_commands.CanGoPrevious();
}

bool TMprisService::CanPause() const {
    return Playing();
}

bool TMprisService::CanSeek() const {
    return m_commands.CanSeek();
}

// Change notification.

void TMprisService::ScheduleNotify() {
    if (!m_notify.isActive())
        m_notify.start();
}

void TMprisService::Notify() {
    // While stopped, metadata that still has a URL is replaced by the NoTrack entry, so clients
    // stop showing a finished track.
    if (m_commands.PlaybackStatus() == TPlayerCommands::Status::Stopped &&
        m_metadata.contains(QStringLiteral("xesam:url")))
        ClearMetadata();
    const QVariantMap now{
        {QStringLiteral("PlaybackStatus"), PlaybackStatus()},
        {QStringLiteral("LoopStatus"), LoopStatus()},
        {QStringLiteral("Shuffle"), Shuffle()},
        {QStringLiteral("Volume"), Volume()},
        {QStringLiteral("CanGoNext"), CanGoNext()},
        {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
        {QStringLiteral("CanPlay"), CanPlay()},
        {QStringLiteral("CanPause"), CanPause()},
        {QStringLiteral("CanSeek"), CanSeek()},
    };
    QVariantMap changed;
    // A key missing from m_sent reads as an invalid QVariant, so on the first call every property
    // counts as changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_sent.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (m_metadataChanged)
        changed.insert(QStringLiteral("Metadata"), m_metadata);
    // The snapshot and the flag are updated even when nothing is sent. Before Register, changes
    // are therefore folded into the snapshot rather than queued.
    m_sent = now;
    m_metadataChanged = false;
    if (changed.isEmpty() || m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed properties with their values, and an empty list
    // of invalidated properties.
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

// Metadata of the track that started.

void TMprisService::ClearMetadata() {
    // Only the trackid remains, pointing at the NoTrack path, and the cover file is removed along
    // with the track.
    m_metadata = {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    m_metadataChanged = true;
    if (!m_coverPath.isEmpty()) {
        QFile::remove(m_coverPath);
        m_coverPath.clear();
    }
}

void TMprisService::RebuildMetadata() {
    const TPlayerCommands::Track track = m_commands.CurrentTrack();
    if (track.path.isEmpty()) {
        ClearMetadata();
        return;
    }
    QVariantMap map;
    // The serial grows on every rebuild, so replaying the same file still gives a new id, for
    // example /org/sorabi/Sorabi/Track/7 and then /8.
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   QStringLiteral("/org/sorabi/Sorabi/Track/%1").arg(++m_trackSerial))));
    // Streams keep their address as given; local paths become fully encoded file URLs.
    map.insert(QStringLiteral("xesam:url"),
               track.stream ? track.path
                            : QUrl::fromLocalFile(track.path).toString(QUrl::FullyEncoded));
    // The length is left out for streams and when the player reports none.
    if (const double length = m_commands.Length(); !track.stream && length > 0)
        map.insert(QStringLiteral("mpris:length"), Microseconds(length));
    map.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    // An empty cover path, which means there is no image or writing failed, leaves mpris:artUrl
    // out.
    const QString cover = WriteCover(track.cover);
    if (!cover.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(cover).toString());
    m_metadata = map;
    m_metadataChanged = true;
}

QString TMprisService::CoverFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/sorabi");
}

// The current cover as a PNG named by its content; the previous one is removed.
QString TMprisService::WriteCover(const QImage& image) {
    QString path;
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QString folder = CoverFolder();
        // The first 16 hex digits of the SHA-1 of the PNG bytes name the file, so an unchanged
        // cover keeps its path and is not written again.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex().left(16));
        path = folder + QStringLiteral("/cover-") + hash + QStringLiteral(".png");
        if (!QFile::exists(path)) {
            QDir().mkpath(folder);
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves no partial cover. The path is then cleared.
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit())
                path.clear();
        }
    }
    // This also runs for a null image, so a track without a cover removes the previous cover file.
    if (!m_coverPath.isEmpty() && m_coverPath != path)
        QFile::remove(m_coverPath);
    m_coverPath = path;
    return path;
}
