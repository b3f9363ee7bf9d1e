#pragma once

#include <QObject>

class TSRDM;
class TSkinImage;

// The main window's position bar: the track is the click area, the filled part and the thumb
// show where the track stands. A press on the track seeks at once; the thumb can be dragged,
// and the seek happens where it is let go. While the user holds the thumb the display tick
// leaves it alone.
class TMainPositionBar : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TSkinImage* bottom = nullptr; // Image_Sync_Bottom
        TSkinImage* top = nullptr;    // Image_Sync_Top
        TSkinImage* thumb = nullptr;  // Image_Sync_Thumb
    };

    TMainPositionBar(TSRDM& dm, Parts parts, QObject* parent = nullptr);

    // The display tick: fill width p, thumb centred on the fill's end while it stays on the
    // track; nothing while the thumb is held or when p is already shown.
    void SetProgress(int p);
    // Thumb at the left end, no fill.
    void Reset();
    // The fill can reach this many pixels (track width minus thumb width).
    int Range() const;
    // The track's width: the seek offsets of the data module are pixels of it.
    int TrackWidth() const;
    // Seeks to window x if something seekable plays; ends tracking.
    void SeekAt(int windowX);

    bool FSyncNowTracking = false;

private:
    bool seekable() const;

    TSRDM& m_dm;
    Parts m_parts;
};
