/*
 * Carries out remote player commands through the data module's own operations and turns its parts'
 * signals into the change signals a remote watches. The getters map the module's play mode,
 * settings and list back to Status, Repeat and Order. The constructor wires the playback, settings
 * and playlist signals to handlers that keep what was last reported (status, volume and mute,
 * track) and emit only when it changes. Position is the last reported value plus a clock that runs
 * only while playing. A report far from that estimate, and every seek done here, is announced as a
 * jump.
 */
#include "app/DataModuleCommands.h"

#include "app/SRDM.h"
#include "audio/ID3Engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// A report of the position this far from where playing would have taken it is a seek.
constexpr double kSeekTolerance = 1.0;

// Off maps to the player's mrEnd; All and any value not listed give mrAll.
TMusicRepeatType ToPlayer(TPlayerCommands::Repeat type) {
    switch (type) {
    case TPlayerCommands::Repeat::One:
        return mrOne;
    case TPlayerCommands::Repeat::Off:
        return mrEnd;
    case TPlayerCommands::Repeat::All:
        break;
    }
    return mrAll;
}

// Forward and any value not listed give mpOrder.
TMusicPlayType ToPlayer(TPlayerCommands::Order type) {
    switch (type) {
    case TPlayerCommands::Order::Backward:
        return mpBackOrder;
    case TPlayerCommands::Order::Random:
        return mpRandom;
    case TPlayerCommands::Order::Forward:
        break;
    }
    return mpOrder;
}

} // namespace

TDataModuleCommands::TDataModuleCommands(TSRDM& dm, QObject* parent)
    : TPlayerCommands(parent), m_dm(dm) {
    connectParts();
}

void TDataModuleCommands::connectParts() {
    TPlaybackController* playback = &m_dm.Playback();
    connect(playback, &TPlaybackController::playStarted, this, &TDataModuleCommands::OnStarted);
    connect(playback, &TPlaybackController::streamTitleChanged, this,
            &TDataModuleCommands::OnStreamTitle);
    connect(playback, &TPlaybackController::playPaused, this, [this](bool paused) {
        // What playing added up to the pause stays; paused, the position stands still.
        if (paused && m_posClock.isValid())
            m_lastPos += double(m_posClock.elapsed()) / 1000.0;
        if (paused)
            m_posClock.invalidate();
        else
            m_posClock.start();
        CheckStatus();
    });
    // Each of these may change the status; CheckStatus emits only when it did.
    for (auto signal : {&TPlaybackController::playStopped, &TPlaybackController::playEnded,
                        &TPlaybackController::playButtonsChanged})
        connect(playback, signal, this, &TDataModuleCommands::CheckStatus);
    connect(playback, &TPlaybackController::positionChanged, this,
            &TDataModuleCommands::OnPosition);
    connect(playback, &TPlaybackController::volumeSyncRequested, this,
            &TDataModuleCommands::CheckVolume);

    TEnvSettings* env = &m_dm.Env();
    connect(env, &TEnvSettings::volumeChanged, this, &TDataModuleCommands::CheckVolume);
    connect(env, &TEnvSettings::musicRepeatTypeChanged, this,
            &TDataModuleCommands::settingsChanged);
    connect(env, &TEnvSettings::musicPlayTypeChanged, this, &TDataModuleCommands::settingsChanged);

    TPlaylistModel* list = &m_dm.PlayList();
    connect(list, &QAbstractItemModel::rowsInserted, this, &TDataModuleCommands::listChanged);
    connect(list, &QAbstractItemModel::rowsRemoved, this, &TDataModuleCommands::listChanged);
    connect(list, &QAbstractItemModel::modelReset, this, &TDataModuleCommands::listChanged);

    // The taskbar progress: the display tick's report, hidden after a stop and at the end.
    connect(playback, &TPlaybackController::taskbarProgressChanged, this,
            &TDataModuleCommands::progressChanged);
    connect(playback, &TPlaybackController::taskbarProgressCleared, this,
            [this] { Q_EMIT progressVisibleChanged(false); });
    connect(
        playback, &TPlaybackController::taskbarProgressStateChanged, this,
        [this](TTaskbarProgressState state) { Q_EMIT progressVisibleChanged(state != tpsNone); });
    // Whether the list went on is known once the end has been handled.
    connect(playback, &TPlaybackController::playEnded, this,
            [this] { QTimer::singleShot(0, this, &TDataModuleCommands::HideProgressIfEnded); });
}

// Transport: the play button's rules, then the buttons' operations.

void TDataModuleCommands::Play() {
    // Play resumes a pause and starts from a stop only when the list has entries; it leaves
    // playing alone, so unlike PlayOrPause it never pauses.
    switch (PlaybackStatus()) {
    case Status::Paused:
        m_dm.Pause(false);
        break;
    case Status::Stopped:
        if (m_dm.GetMusicPlayListCount() > 0)
            m_dm.PlayOrPause();
        break;
    case Status::Playing:
        break;
    }
}

void TDataModuleCommands::Pause() {
    if (PlaybackStatus() == Status::Playing)
        m_dm.Pause(true);
}

void TDataModuleCommands::PlayOrPause() {
    m_dm.PlayOrPause();
}

void TDataModuleCommands::Stop() {
    m_dm.Stop();
}

void TDataModuleCommands::Next() {
    m_dm.Next();
}

void TDataModuleCommands::Previous() {
    m_dm.Prev();
}

void TDataModuleCommands::SeekBy(double seconds) {
    // Steps are whole seconds, so a step that rounds to 0 does nothing; at 170 s of 180 s, +15
    // goes to the next track; at 10.4 s, -15 becomes -floor(10.4) = -10 and lands at 0.4 s.
    if (!CanSeek() || !std::isfinite(seconds))
        return;
    const double now = Position();
    const double step = std::round(seconds);
    if (step == 0)
        return;
    if (now + step > Length()) {
        m_dm.Next(); // past the end: as if the track had ended
        return;
    }
    const int whole = now + step < 0 ? -int(std::floor(now)) : int(step);
    // The module takes a relative whole-second change, the same as SeekTo sends.
    m_dm.NowPlayPosChange(whole);
    Jumped(now + whole);
}

void TDataModuleCommands::SeekTo(double seconds) {
    if (!CanSeek() || !std::isfinite(seconds) || seconds < 0 || seconds > Length())
        return;
    const double now = Position();
    // The absolute target becomes a relative whole-second step: at 42.3 s, SeekTo(60) sends
    // lround(17.7) = 18 and announces 60.3 s; a step of 0 still announces the position.
    const int step = int(std::lround(seconds - now));
    if (step != 0)
        m_dm.NowPlayPosChange(step);
    Jumped(now + step);
}

// Settings.

void TDataModuleCommands::SetRepeatType(Repeat type) {
    // An unchanged value is ignored.
    if (type != RepeatType())
        m_dm.Playback().SetRepeatType(ToPlayer(type));
}

void TDataModuleCommands::SetPlayType(Order type) {
    if (type != PlayType())
        m_dm.Playback().SetPlayType(ToPlayer(type));
}

void TDataModuleCommands::SetVolume(double volume) {
    if (!std::isfinite(volume))
        return;
    // Out-of-range values are clamped rather than refused, e.g. 1.5 sets full volume.
    volume = std::clamp(volume, 0.0, 1.0);
    // A volume from outside ends muting, or the windows would show it muted while it sounds.
    if (volume > 0 && m_dm.SoundOff())
        m_dm.SetSoundOff(false);
    m_dm.SetVolume(float(volume));
    m_dm.SetVolSync();
}

void TDataModuleCommands::SetMuted(bool muted) {
    if (muted == m_dm.SoundOff())
        return;
    // As the mute switch does: muted is volume 0 with the switch off.
    if (muted) {
        // The settings' volume is saved before it is zeroed; muting while already at 0 saves 0, so
        // unmuting then gives full volume.
        m_volumeBeforeMute = m_dm.Env().Volume();
        m_dm.SetSoundOff(true);
        m_dm.SetVolume(0);
    } else {
        m_dm.SetSoundOff(false);
        m_dm.SetVolume(m_volumeBeforeMute > 0 ? float(m_volumeBeforeMute) : 1.0f);
    }
    m_dm.SetVolSync();
}

void TDataModuleCommands::Open(const QString& target, OpenMode mode) {
    const QString s = target.trimmed();
    // Empty text, or text holding a NUL character, is ignored.
    if (s.isEmpty() || s.contains(QChar(0)))
        return;
    // An address is never taken as a folder, even when a folder of that name exists.
    const bool folder = !m_dm.IsURLHeader(s) && QFileInfo(s).isDir();
    if (mode == OpenMode::Enqueue) {
        // Enqueue only adds and leaves playback as it was.
        if (folder)
            m_dm.SearchDirectory(s);
        else
            m_dm.AddMusicFile(s);
        return;
    }
    if (folder) {
        // Opening a folder replaces the list with its files and plays the first; a folder with
        // nothing playable leaves the list empty and nothing plays.
        m_dm.ClearMusicFileFromList(true);
        m_dm.SearchDirectory(s);
        if (m_dm.GetMusicPlayListCount() > 0)
            m_dm.PlayIndex(0);
        return;
    }
    // What the list does not take leaves the player as it was.
    const int before = m_dm.GetMusicPlayListCount();
    m_dm.AddMusicFile(s);
    // When the list grew, the new entry sits at the old count, before.
    if (m_dm.GetMusicPlayListCount() > before)
        m_dm.PlayIndex(before);
}

void TDataModuleCommands::Raise() {
    m_dm.RestoreMainForm();
}

void TDataModuleCommands::Quit() {
    // After the caller has answered (a bus reply, a menu closing).
    QTimer::singleShot(0, this, [this] {
        QWidget* form = m_dm.Layout().MainForm();
        // Closing the main window can be refused, and then the program keeps running; with no main
        // window it quits directly.
        if (!form || form->close())
            QCoreApplication::quit();
    });
}

// State.

TPlayerCommands::Status TDataModuleCommands::PlaybackStatus() const {
    // Resume counts as playing; standby, stop and end count as stopped.
    switch (m_dm.GetMusicPlayMode()) {
    case pmPlay:
    case pmResume:
        return Status::Playing;
    case pmPause:
        return Status::Paused;
    case pmStandby:
    case pmStop:
    case pmEnd:
        break;
    }
    return Status::Stopped;
}

double TDataModuleCommands::Position() const {
    if (PlaybackStatus() == Status::Stopped)
        return 0;
    return double(m_dm.GetMusicPosition()) / 1000.0;
}

double TDataModuleCommands::Length() const {
    // A stream reports no length, which also makes it unseekable through CanSeek; MusicLength is
    // already in seconds.
    if (PlaybackStatus() == Status::Stopped || m_dm.GetNowPlayExtType() == etUrl)
        return 0;
    return double(m_dm.Playback().MusicLength());
}

bool TDataModuleCommands::CanSeek() const {
    return Length() > 0;
}

TPlayerCommands::Track TDataModuleCommands::CurrentTrack() const {
    // m_track keeps the last started track; while stopped an empty track is reported.
    return PlaybackStatus() == Status::Stopped ? Track{} : m_track;
}

TPlayerCommands::Repeat TDataModuleCommands::RepeatType() const {
    switch (m_dm.Env().MusicRepeatType()) {
    case mrOne:
        return Repeat::One;
    case mrEnd:
        return Repeat::Off;
    default:
        return Repeat::All;
    }
}

TPlayerCommands::Order TDataModuleCommands::PlayType() const {
    switch (m_dm.Env().MusicPlayType()) {
    case mpBackOrder:
        return Order::Backward;
    case mpRandom:
        return Order::Random;
    default:
        return Order::Forward;
    }
}

double TDataModuleCommands::Volume() const {
    // Muted reports volume 0 while the stored volume is kept.
    return Muted() ? 0.0 : double(m_dm.Env().Volume());
}

bool TDataModuleCommands::Muted() const {
    return m_dm.SoundOff();
}

bool TDataModuleCommands::CanGoNext() const {
    // The list wraps in every order, so any entry is a next one.
    return m_dm.GetMusicPlayListCount() > 0;
}

bool TDataModuleCommands::CanGoPrevious() const {
    return CanGoNext();
}

QStringList TDataModuleCommands::FileExtensions() const {
    return m_dm.MusicExtList();
}

// What the parts report.

void TDataModuleCommands::OnStarted() {
    const TPlaybackController& playback = m_dm.Playback();
    // The track is rebuilt on each start. Tag values are used only when the tags load: a non-empty
    // tag title replaces the scrolling text, and artist and album are taken trimmed, even empty.
    // The cover comes only from a file with a controller image.
    m_track = Track{};
    m_track.path = m_dm.GetNowPlayFile();
    m_track.stream = m_dm.GetNowPlayExtType() == etUrl;
    m_track.title = m_dm.Playback().ScrollText();
    if (m_track.stream)
        m_track.album = m_track.title; // the station's name
    if (!m_track.stream) {
        TID3Engine id3;
        id3.LoadFromFile(m_track.path);
        if (id3.Loaded) {
            if (const QString title = id3.Title.trimmed(); !title.isEmpty())
                m_track.title = title;
            m_track.artist = id3.Artist.trimmed();
            m_track.album = id3.Album.trimmed();
        }
        if (playback.HaveImage())
            m_track.cover = playback.PlayImage();
    }
    // The position estimate restarts at 0 with the clock running; trackChanged goes out before any
    // statusChanged.
    m_lastPos = 0;
    m_posClock.start();
    Q_EMIT trackChanged();
    CheckStatus();
}

// A station's new song: its title, with the station as the album.
void TDataModuleCommands::OnStreamTitle(const QString& title) {
    // A title that arrives for a file, or for a different entry than the one started, is ignored;
    // an empty title falls back to the station name kept in album.
    if (!m_track.stream || m_track.path != m_dm.GetNowPlayFile())
        return;
    m_track.title = title.isEmpty() ? m_track.album : title;
    Q_EMIT trackChanged();
}

void TDataModuleCommands::CheckStatus() {
    const Status now = PlaybackStatus();
    if (now == m_status)
        return;
    m_status = now;
    // Leaving Playing stops the clock, so the estimate stays at its last base.
    if (now != Status::Playing)
        m_posClock.invalidate();
    Q_EMIT statusChanged();
}

void TDataModuleCommands::CheckVolume() {
    const double volume = Volume();
    const bool muted = Muted();
    // m_toldVolume starts at -1, so the first check always emits.
    if (volume == m_toldVolume && muted == m_toldMuted)
        return;
    m_toldVolume = volume;
    m_toldMuted = muted;
    Q_EMIT volumeChanged();
}

void TDataModuleCommands::OnPosition(double seconds) {
    // While not stopped, a report more than kSeekTolerance from base plus elapsed is a jump: base
    // 10 s, 2 s elapsed, a report of 15.5 s is 3.5 s off and emits positionJumped, 12.4 s does
    // not. Either way the report becomes the new base.
    if (PlaybackStatus() != Status::Stopped) {
        const double expected =
            m_lastPos + (m_posClock.isValid() ? double(m_posClock.elapsed()) / 1000.0 : 0.0);
        if (std::fabs(seconds - expected) > kSeekTolerance)
            Q_EMIT positionJumped(seconds);
    }
    m_lastPos = seconds;
    if (PlaybackStatus() == Status::Playing)
        m_posClock.start();
}

// Seeks made here always announce the landing point and restart the estimate from it.
void TDataModuleCommands::Jumped(double seconds) {
    m_lastPos = seconds;
    if (PlaybackStatus() == Status::Playing)
        m_posClock.start();
    Q_EMIT positionJumped(seconds);
}

void TDataModuleCommands::HideProgressIfEnded() {
    // Runs a loop turn after playEnded; if the end handling moved on to another track, the mode is
    // no longer end or stop and the progress stays shown.
    const TMusicPlayMode mode = m_dm.GetMusicPlayMode();
    if (mode == pmEnd || mode == pmStop)
        Q_EMIT progressVisibleChanged(false);
}
