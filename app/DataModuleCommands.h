#pragma once

#include "services/PlayerCommands.h"

#include <QElapsedTimer>

class TSRDM;

// The player's commands as the data module carries them out: each one is the operation a
// button or menu item runs, so the windows show what a remote did. The changes remotes
// watch come from the parts that own them (playback, settings, playlist, display).
class TDataModuleCommands : public TPlayerCommands {
    Q_OBJECT
public:
    explicit TDataModuleCommands(TSRDM& dm, QObject* parent = nullptr);

    void Play() override;
    void Pause() override;
    void PlayOrPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void SeekBy(double seconds) override;
    void SeekTo(double seconds) override;
    void SetRepeatType(Repeat type) override;
    void SetPlayType(Order type) override;
    void SetVolume(double volume) override;
    void SetMuted(bool muted) override;
    void Open(const QString& target, OpenMode mode) override;
    void Raise() override;
    void Quit() override;

    Status PlaybackStatus() const override;
    double Position() const override;
    double Length() const override;
    bool CanSeek() const override;
    Track CurrentTrack() const override;
    Repeat RepeatType() const override;
    Order PlayType() const override;
    double Volume() const override;
    bool Muted() const override;
    bool CanGoNext() const override;
    bool CanGoPrevious() const override;
    QStringList FileExtensions() const override;

private:
    void connectParts();
    void OnStreamTitle(const QString& title);
    void OnStarted();
    void CheckStatus();
    void CheckVolume();
    void OnPosition(double seconds);
    void Jumped(double seconds);
    void HideProgressIfEnded();

    TSRDM& m_dm;
    Track m_track;
    Status m_status = Status::Stopped;
    double m_toldVolume = -1;
    bool m_toldMuted = false;
    double m_volumeBeforeMute = 0; // 0: none saved, unmuting gives full volume as the window does
    // Where playing should have taken the position since the last report.
    double m_lastPos = 0;
    QElapsedTimer m_posClock;
};
