#include "services/MprisService.h"

#include "app/SRDM.h"
#include "audio/ID3Engine.h"
#include "services/MprisAdaptors.h"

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
// A report of the position this far from where playing would have taken it is a seek.
constexpr double kSeekTolerance = 1.0;
} // namespace

TMprisService::TMprisService(TSRDM& dm, QObject* parent) : QObject(parent), m_dm(dm) {
    m_root = new TMprisRootAdaptor(*this);
    m_player = new TMprisPlayerAdaptor(*this);
    m_notify.setSingleShot(true);
    m_notify.setInterval(0);
    connect(&m_notify, &QTimer::timeout, this, &TMprisService::Notify);

    connect(&dm, &TSRDM::playStarted, this, [this] {
        RebuildMetadata();
        m_lastPos = 0;
        m_posClock.start();
        ScheduleNotify();
    });
    connect(&dm, &TSRDM::playPaused, this, [this](bool paused) {
        if (paused)
            m_posClock.invalidate();
        else
            m_posClock.start();
        ScheduleNotify();
    });
    connect(&dm, &TSRDM::positionChanged, this, &TMprisService::OnPosition);
    for (auto signal : {&TSRDM::playEnded, &TSRDM::playStopped, &TSRDM::playButtonsChanged})
        connect(&dm, signal, this, &TMprisService::ScheduleNotify);
    connect(&dm, &TSRDM::playTypeChanged, this, &TMprisService::ScheduleNotify);
    connect(&dm, &TSRDM::repeatTypeChanged, this, &TMprisService::ScheduleNotify);
    connect(&dm, &TSRDM::volumeSyncRequested, this, &TMprisService::ScheduleNotify);
    connect(&dm.Env(), &TEnvSettings::volumeChanged, this, &TMprisService::ScheduleNotify);
    TPlaylistModel* list = &dm.PlayList();
    connect(list, &QAbstractItemModel::rowsInserted, this, &TMprisService::ScheduleNotify);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &TMprisService::ScheduleNotify);
    connect(list, &QAbstractItemModel::modelReset, this, &TMprisService::ScheduleNotify);
    ClearMetadata();
}

TMprisService::~TMprisService() {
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
    if (!m_bus.registerService(name)) {
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!m_bus.registerService(name)) {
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
    m_dm.RestoreMainForm();
}

void TMprisService::Quit() {
    // After the reply has gone out; the event loop's end runs the normal shutdown.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

QStringList TMprisService::SupportedUriSchemes() const {
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("mms")};
}

QStringList TMprisService::SupportedMimeTypes() const {
    QMimeDatabase db;
    QStringList types;
    for (const QString& ext : m_dm.MusicExtList()) {
        const QMimeType type =
            db.mimeTypeForFile(QStringLiteral("a") + ext.toLower(), QMimeDatabase::MatchExtension);
        if (!type.isDefault() && !types.contains(type.name()))
            types << type.name();
    }
    return types;
}

// Player interface: the play button's rules, then the data module's operations.

bool TMprisService::Playing() const {
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    return mode == pmPlay || mode == pmResume;
}

void TMprisService::Next() {
    m_dm.Next();
}

void TMprisService::Previous() {
    m_dm.Prev();
}

void TMprisService::Pause() {
    if (Playing())
        m_dm.Pause(true);
}

void TMprisService::Play() {
    if (m_dm.GetMusicPlayMode() == pmPause)
        m_dm.Pause(false);
    else if (!Playing())
        PlayPause();
}

void TMprisService::PlayPause() {
    // An empty list would open the file dialog, which is the window's business, not the bus's.
    if (m_dm.GetMusicPlayListCount() == 0)
        return;
    m_dm.PlayOrPause();
}

void TMprisService::Stop() {
    m_dm.Stop();
}

void TMprisService::Seek(qlonglong offsetUs) {
    if (!CanSeek())
        return;
    // The keys seek in whole seconds; so does the bus.
    const int step = int(std::llround(double(offsetUs) / 1e6));
    const double now = m_dm.GetMusicPosition() / 1000.0;
    if (step == 0)
        return;
    if (now + step > double(m_dm.Playback().FMusicLength)) {
        m_dm.Next(); // past the end: as if the track had ended
        return;
    }
    m_dm.NowPlayPosChange(now + step < 0 ? -int(std::floor(now)) : step);
    EmitSeeked();
}

void TMprisService::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    if (!CanSeek() ||
        trackId != m_metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>())
        return;
    const double target = double(positionUs) / 1e6;
    if (target < 0 || target > double(m_dm.Playback().FMusicLength))
        return;
    const int step = int(std::llround(target - m_dm.GetMusicPosition() / 1000.0));
    if (step != 0)
        m_dm.NowPlayPosChange(step);
    EmitSeeked();
}

void TMprisService::OpenUri(const QString& uri) {
    // A local file or folder, or a stream address: what a second start hands over.
    const QUrl url(uri, QUrl::StrictMode);
    QString target;
    if (url.isLocalFile())
        target = url.toLocalFile();
    else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("mms"))
        target = url.toString();
    if (!target.isEmpty())
        m_dm.HandleCopyData(target);
}

QString TMprisService::PlaybackStatus() const {
    switch (m_dm.GetMusicPlayMode()) {
    case pmPlay:
    case pmResume:
        return QStringLiteral("Playing");
    case pmPause:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}

QString TMprisService::LoopStatus() const {
    switch (m_dm.Env().MusicRepeatType()) {
    case mrOne:
        return QStringLiteral("Track");
    case mrEnd:
        return QStringLiteral("None");
    default:
        return QStringLiteral("Playlist");
    }
}

void TMprisService::SetLoopStatus(const QString& status) {
    int target;
    if (status == QLatin1String("None"))
        target = mrEnd;
    else if (status == QLatin1String("Track"))
        target = mrOne;
    else if (status == QLatin1String("Playlist"))
        target = mrAll;
    else
        return;
    // The repeat button's cycle, so both control windows redraw it.
    for (int i = 0; i < 3 && m_dm.Env().MusicRepeatType() != target; ++i)
        m_dm.ChangeRepeatType();
}

bool TMprisService::Shuffle() const {
    return m_dm.Env().MusicPlayType() == mpRandom;
}

void TMprisService::SetShuffle(bool on) {
    // The play-type button's cycle: random follows the two orders, order follows random.
    if (on) {
        for (int i = 0; i < 3 && m_dm.Env().MusicPlayType() != mpRandom; ++i)
            m_dm.ChangePlayType();
    } else if (m_dm.Env().MusicPlayType() == mpRandom) {
        m_dm.ChangePlayType();
    }
}

double TMprisService::Volume() const {
    return m_dm.SoundOff() ? 0.0 : double(m_dm.Volume());
}

void TMprisService::SetVolume(double volume) {
    if (!std::isfinite(volume))
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    // A volume from outside ends muting, or the windows would show it muted while it sounds.
    if (volume > 0 && m_dm.SoundOff())
        m_dm.SetSoundOff(false);
    m_dm.SetVolume(float(volume));
    m_dm.SetVolSync();
    ScheduleNotify();
}

qlonglong TMprisService::Position() const {
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    if (mode != pmPlay && mode != pmResume && mode != pmPause)
        return 0;
    return qlonglong(std::llround(double(m_dm.GetMusicPosition()) * 1000.0));
}

bool TMprisService::CanGoNext() const {
    return m_dm.GetMusicPlayListCount() > 0;
}

bool TMprisService::CanPause() const {
    return Playing();
}

bool TMprisService::CanSeek() const {
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    return (mode == pmPlay || mode == pmResume || mode == pmPause) &&
           m_dm.GetNowPlayExtType() != etUrl && m_dm.Playback().FMusicLength > 0;
}

// Change notification.

void TMprisService::ScheduleNotify() {
    if (!m_notify.isActive())
        m_notify.start();
}

void TMprisService::Notify() {
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    if (mode != pmPlay && mode != pmResume && mode != pmPause &&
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
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (m_sent.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (m_metadataChanged)
        changed.insert(QStringLiteral("Metadata"), m_metadata);
    m_sent = now;
    m_metadataChanged = false;
    if (changed.isEmpty() || m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

void TMprisService::OnPosition(double seconds) {
    if (m_posClock.isValid() && Playing()) {
        const double expected = m_lastPos + double(m_posClock.elapsed()) / 1000.0;
        if (std::fabs(seconds - expected) > kSeekTolerance)
            Q_EMIT m_player->Seeked(qlonglong(std::llround(seconds * 1e6)));
    }
    m_lastPos = seconds;
    if (Playing())
        m_posClock.start();
}

void TMprisService::EmitSeeked() {
    const qlonglong position = Position();
    m_lastPos = double(position) / 1e6;
    if (Playing())
        m_posClock.start();
    Q_EMIT m_player->Seeked(position);
}

// Metadata of the track that started.

void TMprisService::ClearMetadata() {
    m_metadata = {
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    m_metadataChanged = true;
    if (!m_coverPath.isEmpty()) {
        QFile::remove(m_coverPath);
        m_coverPath.clear();
    }
}

void TMprisService::RebuildMetadata() {
    const QString file = m_dm.GetNowPlayFile();
    const bool stream = m_dm.GetNowPlayExtType() == etUrl;
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   QStringLiteral("/org/sorabi/Sorabi/Track/%1").arg(++m_trackSerial))));
    QString title = m_dm.ScrollText();
    if (stream) {
        map.insert(QStringLiteral("xesam:url"), file);
    } else {
        map.insert(QStringLiteral("xesam:url"),
                   QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        const float length = m_dm.Playback().FMusicLength;
        if (length > 0)
            map.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(length * 1e6)));
        TID3Engine id3;
        id3.LoadFromFile(file);
        if (id3.Loaded) {
            if (!id3.Title.trimmed().isEmpty())
                title = id3.Title.trimmed();
            if (!id3.Artist.trimmed().isEmpty())
                map.insert(QStringLiteral("xesam:artist"), QStringList{id3.Artist.trimmed()});
            if (!id3.Album.trimmed().isEmpty())
                map.insert(QStringLiteral("xesam:album"), id3.Album.trimmed());
        }
    }
    map.insert(QStringLiteral("xesam:title"), title);
    const QString cover = WriteCover();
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
QString TMprisService::WriteCover() {
    const TPlaybackController& playback = m_dm.Playback();
    QString path;
    if (playback.FHaveImage && !playback.FPlayImage.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        playback.FPlayImage.save(&buffer, "PNG");
        const QString folder = CoverFolder();
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex().left(16));
        path = folder + QStringLiteral("/cover-") + hash + QStringLiteral(".png");
        if (!QFile::exists(path)) {
            QDir().mkpath(folder);
            QSaveFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit())
                path.clear();
        }
    }
    if (!m_coverPath.isEmpty() && m_coverPath != path)
        QFile::remove(m_coverPath);
    m_coverPath = path;
    return path;
}
