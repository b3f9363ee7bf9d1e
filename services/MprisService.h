#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class TPlayerCommands;
class TMprisRootAdaptor;
class TMprisPlayerAdaptor;

// The media-player interface desktops expect (media keys, panel widgets, playerctl):
// "org.mpris.MediaPlayer2.sorabi" at /org/mpris/MediaPlayer2 with the root and Player
// interfaces. Every request goes to the player's commands; every change they report is
// compared with what the bus last heard and sent once as PropertiesChanged, and a jump of the
// position (a seek from the window, the keys or the bus) as Seeked.
class TMprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.sorabi";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    explicit TMprisService(TPlayerCommands& commands, QObject* parent = nullptr);
    ~TMprisService() override;

    // Takes the object path and the name (a second player on the bus gets a name with its
    // process id, as the interface allows). False when the bus is not there.
    bool Register(const QDBusConnection& bus);
    QString ServiceName() const { return m_serviceName; }

    // Root interface.
    void Raise();
    void Quit();
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

    // Player interface.
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    void OpenUri(const QString& uri);
    QString PlaybackStatus() const;
    QString LoopStatus() const;
    void SetLoopStatus(const QString& status);
    bool Shuffle() const;
    void SetShuffle(bool on);
    QVariantMap Metadata() const { return m_metadata; }
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const { return CanGoNext(); }
    bool CanPause() const;
    bool CanSeek() const;

    // Where the current cover is written for mpris:artUrl.
    static QString CoverFolder();

private:
    void ScheduleNotify();
    void Notify();
    void RebuildMetadata();
    void ClearMetadata();
    QString WriteCover(const QImage& image);
    bool Playing() const;

    TPlayerCommands& m_commands;
    TMprisRootAdaptor* m_root = nullptr;
    TMprisPlayerAdaptor* m_player = nullptr;
    QDBusConnection m_bus{QString()};
    QString m_serviceName;
    QTimer m_notify;
    QVariantMap m_sent; // what PropertiesChanged last told, Metadata aside
    QVariantMap m_metadata;
    bool m_metadataChanged = false;
    quint64 m_trackSerial = 0;
    QString m_coverPath;
};
