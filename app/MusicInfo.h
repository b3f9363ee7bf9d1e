#pragma once

#include "app/AppTypes.h"
#include "audio/MPEGaudio.h"

#include <QString>
#include <functional>

class TID3Engine;

// What the player shows about a track besides its sound: the title by the chosen format,
// the length, and the small texts derived from them.
namespace MusicTitle {

// The title of a file by format, joining the tag texts with a plain "-".
QString FormatTitle(TTitleRecord AFormat, const TID3Engine& AID3, const QString& AFileName);
// An empty, "-" or "--" title becomes the file name; otherwise one leading hyphen, or else one
// trailing hyphen, is dropped and the rest trimmed.
QString TidyTitle(const QString& ATitle, const QString& AFileName);
// Minutes and seconds of a length, rounded to whole seconds: "mm:ss", minutes not limited.
QString MinSecText(double ASeconds);
// The seek steps in seconds: 1, 3, 5, 7, 9 for 0..4 (1 otherwise); 10..50 for 0..4 (0
// otherwise).
int PosChangeSeconds(int APosChangeValue);
int BigPosChangeSeconds(int ABigPosChangeValue);
// "http://", "https://" or "mms://" at the start, letter case significant.
bool IsAddress(const QString& AText);

} // namespace MusicTitle

class TMusicInfo {
public:
    // Measures a file by decoding it when its headers tell nothing (the player's
    // GetSongLength: negative when nothing can open it).
    using Measure = std::function<float(const QString& path)>;

    explicit TMusicInfo(Measure measure) : m_measure(std::move(measure)) {}

    // The title of an entry by format; false when the file's tags could not be read (the
    // title is then the tidied caller's value, normally the file name).
    bool GetMusicTitle(const QString& AFileName, QString& ATitleName, TTitleRecord AFormat) const;
    // Seconds; 0 for addresses, missing files and files nothing can measure.
    float GetMusicLength(const QString& AFileName);

    // The header reader, reused for every file (also for the stream information).
    TMPEGaudio FMPEGAudio;

private:
    Measure m_measure;
};
