#pragma once

#include <QObject>
#include <QString>

class TSRDM;
class TSkinImage;

// The main window's volume bar: track, filled part, thumb and the mute switch. The thumb's
// place is the volume: its left end mutes, its right end is full volume. Positions are window
// coordinates, as the window's menus and wheel hand them in.
class TMainVolumeBar : public QObject {
    Q_OBJECT
public:
    struct Parts {
        TSkinImage* bottom = nullptr;   // Image_Vol_Bottom, the track
        TSkinImage* top = nullptr;      // Image_Vol_Top, the filled part
        TSkinImage* thumb = nullptr;    // Image_Vol_Thumb
        TSkinImage* soundSet = nullptr; // Image_SoundSet, the mute switch
    };

    TMainVolumeBar(TSRDM& dm, Parts parts, QObject* parent = nullptr);

    // Places the thumb at window x (after the clamps) and sets the volume from it.
    void SetVolumeThumb(int x, bool showMessage, bool forceSoundOn);
    // A press on the track at x relative to the track: the thumb's centre jumps there.
    void VolMouseDown(int x);
    // The menu's louder and softer steps: one pixel up, one pixel plus half a thumb down.
    void Louder();
    void Softer();
    // The mute switch pressed: mute, or back to the place saved when muting.
    void SoundSetMouseDown();
    // Where the thumb goes for the stored volume and mute, at creation.
    void PlaceFromSettings();
    // Volume and mute redrawn from the data module (SetVolSync).
    void ApplyVolSync(bool soundOff, int percent);

    bool FVolNowTracking = false;
    // The thumb's place saved when muting (0: full volume).
    int PrevVolPos_Basic = 0;

Q_SIGNALS:
    void message(const QString& text);

private:
    int trackLeft() const;
    int trackRange() const; // track width minus thumb width
    int widthDelta() const; // window width minus the design width

    TSRDM& m_dm;
    Parts m_parts;
};
