/*
 * Implements TPlayerCommands for the service tests, with plain public state. Each command appends
 * one line to calls: its name, followed by an enum key or a number. Commands that change state set
 * the field and emit the matching signal, while queries only read the fields. Tests clear calls,
 * act through the bus and compare the log. A field the test sets directly emits nothing, so the
 * test raises the signal itself when the service must notice.
 */
#pragma once

// A player for the services' tests: it notes each command and holds the state the test sets.
// Commands that change state do so as a player would and tell it with the signal.

#include "services/PlayerCommands.h"

#include <QMetaEnum>
#include <QStringList>

class TFakePlayerCommands : public TPlayerCommands {
    Q_OBJECT
public:
    QStringList calls; // "Play", "SetRepeatType One", "SeekTo 12", ...

    Status status = Status::Stopped;
    double position = 0;
    double length = 0;
    Track track;
    Repeat repeat = Repeat::All;
    Order order = Order::Forward;
    double volume = 1.0;
    bool muted = false;
    // Only CanGoNext and CanGoPrevious read this count.
    int tracks = 0;
    QStringList extensions{QStringLiteral(".MP3"), QStringLiteral(".OGG")};

    // A track starts: it becomes the current one and plays.
    void Start(const Track& t, double seconds) {
        track = t;
        length = seconds;
        position = 0;
        status = Status::Playing;
        Q_EMIT trackChanged();
        Q_EMIT statusChanged();
    }

    void Play() override {
        Note(QStringLiteral("Play"));
        SetStatus(Status::Playing);
    }
    void Pause() override {
        Note(QStringLiteral("Pause"));
        SetStatus(Status::Paused);
    }
    void PlayOrPause() override {
        Note(QStringLiteral("PlayOrPause"));
        // Any state but Playing, Stopped included, toggles to Playing.
        SetStatus(status == Status::Playing ? Status::Paused : Status::Playing);
    }
    void Stop() override {
        Note(QStringLiteral("Stop"));
        SetStatus(Status::Stopped);
    }
    void Next() override { Note(QStringLiteral("Next")); }
    void Previous() override { Note(QStringLiteral("Previous")); }
    // Seeks are only noted, so position stays where the test put it.
    void SeekBy(double seconds) override { Note(QStringLiteral("SeekBy"), seconds); }
    void SeekTo(double seconds) override { Note(QStringLiteral("SeekTo"), seconds); }
    void SetRepeatType(Repeat type) override {
        Note(QStringLiteral("SetRepeatType ") + Name(type));
        repeat = type;
        Q_EMIT settingsChanged();
    }
    void SetPlayType(Order type) override {
        Note(QStringLiteral("SetPlayType ") + Name(type));
        order = type;
        Q_EMIT settingsChanged();
    }
    void SetVolume(double v) override {
        Note(QStringLiteral("SetVolume"), v);
        volume = v;
        Q_EMIT volumeChanged();
    }
    // Muting is only noted, so muted keeps the value the test set.
    void SetMuted(bool m) override { Note(QStringLiteral("SetMuted"), m); }
    void Open(const QString& target, OpenMode mode) override {
        Note(QStringLiteral("Open ") + Name(mode) + QLatin1Char(' ') + target);
    }
    void Raise() override { Note(QStringLiteral("Raise")); }
    void Quit() override { Note(QStringLiteral("Quit")); }

    Status PlaybackStatus() const override { return status; }
    double Position() const override { return position; }
    double Length() const override { return length; }
    bool CanSeek() const override { return status != Status::Stopped && length > 0; }
    // A stopped player reports an empty Track, whatever track holds.
    Track CurrentTrack() const override { return status == Status::Stopped ? Track{} : track; }
    Repeat RepeatType() const override { return repeat; }
    Order PlayType() const override { return order; }
    // Muted reads as volume 0, without losing the stored volume.
    double Volume() const override { return muted ? 0 : volume; }
    bool Muted() const override { return muted; }
    bool CanGoNext() const override { return tracks > 0; }
    bool CanGoPrevious() const override { return tracks > 0; }
    QStringList FileExtensions() const override { return extensions; }

    template <typename E> static QString Name(E value) {
        // QMetaEnum::fromType needs E registered with Qt's meta-object system. The key comes back
        // as spelled, so Repeat::One gives One.
        return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
    }

private:
    void SetStatus(Status now) {
        status = now;
        Q_EMIT statusChanged();
    }
    void Note(const QString& call) { calls << call; }
    void Note(const QString& call, double value) {
        // QString::number's default format keeps short numbers short: 12 gives 12, -5 gives -5,
        // 1.0 gives 1 and 0.4 gives 0.4.
        calls << call + QLatin1Char(' ') + QString::number(value);
    }
};
