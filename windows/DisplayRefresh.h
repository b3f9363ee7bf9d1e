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
// Both stop themselves once playback has stopped or ended, and the 40 ms tick also at rest
// (nothing loaded, or paused) once it has written the title. A tick writes only what changed:
// the title when its text or offset moved; the window repaints a control only when its
// picture or text differs. While the 40 ms tick runs, the note frame waits for it, so the
// window paints once per tick (title, spectrum, time and notes together) instead of twice.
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
    // How many times a tick or DrawTitle wrote the title picture.
    int TitleDraws() const { return m_titleDraws; }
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
    // The title picture's width, written only when something in it changed or when forced.
    int drawTitle(TControlDisplay& display, bool force);
    void createSpectrum(TControlDisplay& main);
    // Hands the note frame that waits for the display tick to the main window.
    void showPendingNote(TControlDisplay& main);

    TSRDM& m_dm;
    int FScrollValue = 0;
    int m_noteFrame = 0;
    // The note frame the next display tick shows; null when none waits.
    QImage m_pendingNote;
    std::unique_ptr<TSpectrum> m_spectrum;
    // What the title picture shows now.
    struct DrawnTitle {
        const TControlDisplay* display = nullptr;
        QString text;
        int offset = 0;
        int skinType = -1;
        int width = -1;
    } m_drawnTitle;
    int m_titleDraws = 0;
};
