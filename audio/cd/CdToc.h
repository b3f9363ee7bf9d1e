#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The table of contents of the disc in a drive (or of a CUE/BIN image), read through libcdio.
struct TCdTocTrack {
    int Number = 0;
    quint32 StartSector = 0;
    quint32 Sectors = 0;
    bool Audio = false;
    QString Title; // CD-Text, empty when the disc has none
};

struct TCdToc {
    QList<TCdTocTrack> Tracks;
    quint32 LeadOut = 0;

    int AudioTracks() const;
    const TCdTocTrack* Track(int number) const;
    // Tells discs apart: a hash of the track starts and the lead-out.
    quint32 Serial() const;
};

// `device` is a device node ("/dev/sr0") or an image file (".cue"). Nothing when there is no
// readable disc. Touches only the table of contents (and CD-Text when asked), never the
// audio sectors.
std::optional<TCdToc> ReadCdToc(const QString& device, bool withTitles = false);

// libcdio reports to stderr unless told otherwise; the player keeps it quiet.
void QuietCdioLog();
