#pragma once

#include <QImage>
#include <QString>

class TSpectrumBox;

// What the display ticks write into a control window (the main or the mini window). The window
// keeps the names and places of its controls; a control the window lacks is simply not drawn.
class TControlDisplay {
public:
    virtual ~TControlDisplay() = default;

    // The analyser's box and the picture behind it; nullptr without a box.
    virtual TSpectrumBox* SpectrumBox() const = 0;
    virtual QImage SpectrumBackground() const = 0;
    // The position bar's fill as a share 0..1 of the track; left alone while the user holds
    // the thumb.
    virtual void ShowProgress(double ratio) = 0;
    virtual void ShowPlayTime(const QString& text) = 0;
    // Writes the title picture with the text at the offset; returns the picture's width, or
    // -1 when the window has no title.
    virtual int DrawScrollTitle(const QString& text, int offset, int skinType) = 0;
    // The note animation's frame in the picture area, and the area hidden at a stop.
    virtual void ShowNoteFrame(const QImage& frame) = 0;
    virtual void HidePictureArea() = 0;

protected:
    TControlDisplay() = default;
    TControlDisplay(const TControlDisplay&) = default;
    TControlDisplay& operator=(const TControlDisplay&) = default;
};
