#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

// What a remote of the player may ask and read: the media-player bus interface, the launcher
// entry, the tray, hot keys and shell commands. The data module implements it with the
// operations its buttons use, so every window follows what a remote does.
//
// Times are seconds. The player moves in whole seconds, so seeks round to the nearest one.
//
// State signals carry no values: a remote reads what it shows. statusChanged, volumeChanged
// and settingsChanged come once per change; trackChanged comes whenever a track starts,
// the same one again included, and when a playing stream announces another title (the
// station's name is then the album).
class TPlayerCommands : public QObject {
    Q_OBJECT
public:
    enum class Status : quint8 { Stopped, Playing, Paused };
    Q_ENUM(Status)
    // What happens after a track: the list goes on and starts again from the top (All), the
    // same track plays again (One), or the list plays once and stops (Off).
    enum class Repeat : quint8 { All, One, Off };
    Q_ENUM(Repeat)
    enum class Order : quint8 { Forward, Backward, Random };
    Q_ENUM(Order)
    // PlayNow: a file or address joins the end of the list and plays; a folder replaces the
    // list and its first track plays (as when a second start hands one over).
    // Enqueue: files, addresses and folders join the end of the list; nothing else changes.
    enum class OpenMode : quint8 { PlayNow, Enqueue };
    Q_ENUM(OpenMode)

    // The current track; every field empty while nothing is current.
    struct Track {
        QString path; // a file's path or a stream's address
        bool stream = false;
        QString title; // the title tag, else what the player's title line shows
        QString artist;
        QString album;
        QImage cover; // null when the file carries no picture
    };

    using QObject::QObject;

    // Transport.
    virtual void Play() = 0;        // resumes or starts; nothing while playing or on an empty list
    virtual void Pause() = 0;       // only while playing
    virtual void PlayOrPause() = 0; // the play button (on an empty list it asks for files)
    virtual void Stop() = 0;
    virtual void Next() = 0; // both by the play order
    virtual void Previous() = 0;
    // Before the start goes to the start; past the end plays on as if the track had ended.
    virtual void SeekBy(double seconds) = 0;
    virtual void SeekTo(double seconds) = 0; // outside 0..Length() does nothing

    // Settings: each call is one change, told once.
    virtual void SetRepeatType(Repeat type) = 0;
    virtual void SetPlayType(Order type) = 0;
    virtual void SetVolume(double volume) = 0; // clamped to 0..1; above 0 it ends muting
    virtual void SetMuted(bool muted) = 0;     // unmuting brings back the volume before

    // A local file, a folder or a stream address; anything else is ignored.
    virtual void Open(const QString& target, OpenMode mode) = 0;
    virtual void Raise() = 0; // the control window in front
    virtual void Quit() = 0;  // as closing the main window, once the caller has returned

    // State.
    virtual Status PlaybackStatus() const = 0;
    virtual double Position() const = 0; // 0 while stopped
    virtual double Length() const = 0;   // 0 while stopped and for streams
    virtual bool CanSeek() const = 0;
    virtual Track CurrentTrack() const = 0; // empty while stopped
    virtual Repeat RepeatType() const = 0;
    virtual Order PlayType() const = 0;
    virtual double Volume() const = 0; // 0 while muted
    virtual bool Muted() const = 0;
    virtual bool CanGoNext() const = 0;
    virtual bool CanGoPrevious() const = 0;
    // The extensions the list takes, upper case with the dot (".MP3").
    virtual QStringList FileExtensions() const = 0;

Q_SIGNALS:
    void statusChanged();
    void trackChanged();
    // The position moved other than by playing (a seek from anywhere).
    void positionJumped(double seconds);
    void settingsChanged(); // repeat or play type
    void volumeChanged();   // volume or muting
    void listChanged();     // rows came or went: CanGoNext may differ
    // The display's progress for a taskbar button while a track plays, in whole seconds.
    void progressChanged(double position, double length);
    void progressVisibleChanged(bool visible);
};
