#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class TSRDM;
class TControlDisplay;
class TSpectrum;

// The two display ticks. The 40 ms tick draws the spectrum, moves the position bar, writes the
// elapsed time and scrolls the title of the control window in use; the 50 ms tick plays the
// note animation in the main window's picture area when the track has no picture of its own.
// Both stop themselves once playback has stopped or ended.
class TDisplayRefresh : public QObject {
    Q_OBJECT
public:
    explicit TDisplayRefresh(TSRDM& dm, QObject* parent = nullptr);
    ~TDisplayRefresh() override;

    void Timer_DisplayTimer();
    void Timer_PlayBGTimer();

    // Where the title is written in its picture; one pixel further left at each tick.
    int ScrollValue() const { return FScrollValue; }
    // The note frame the next animation tick copies (0 to 56).
    int NoteFrame() const { return m_noteFrame; }

    // Rewrites the title picture of the control window in use at the current offset.
    void DrawTitle();
    // The spectrum box back to its background, as at a stop.
    void ResetSpectrum();
    // The text the title shows now: a stream's current title before the track's text.
    QString TitleText() const;
    // The analyser, made at the first tick that finds the main window.
    TSpectrum* Spectrum() const { return m_spectrum.get(); }

private:
    TControlDisplay* mainDisplay() const;
    TControlDisplay* controlDisplay() const;
    bool refreshPlaying(TControlDisplay& main);
    void createSpectrum(TControlDisplay& main);

    TSRDM& m_dm;
    int FScrollValue = 0;
    int m_noteFrame = 0;
    std::unique_ptr<TSpectrum> m_spectrum;
};
