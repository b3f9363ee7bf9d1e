/*
 * Reads a disc's table of contents through libcdio into TCdToc and derives from it a serial that
 * tells discs apart. ReadCdToc first installs a do-nothing libcdio log handler, once per process.
 * Each track's length is the distance to the next track's start; the last track's length runs to
 * the lead-out.
 */
#include "audio/cd/CdToc.h"

#include <QFile>
#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <mutex>

namespace {

void DropLog(cdio_log_level_t, const char*) {}

} // namespace

void QuietCdioLog() {
    static std::once_flag once;
    // call_once installs the handler exactly once, even when several threads read at the same
    // time.
    std::call_once(once, [] { cdio_log_set_handler(&DropLog); });
}

int TCdToc::AudioTracks() const {
    int n = 0;
    for (const TCdTocTrack& t : Tracks)
        n += t.Audio ? 1 : 0;
    return n;
}

const TCdTocTrack* TCdToc::Track(int number) const {
    for (const TCdTocTrack& t : Tracks)
        if (t.Number == number)
            return &t;
    return nullptr;
}

quint32 TCdToc::Serial() const {
    // FNV-1a over what makes a pressing: its track starts and where the disc ends.
    quint32 h = 2166136261u;
    // Each value goes in low byte first, four bytes per value, so the serial also depends on the
    // order of the starts.
    const auto mix = [&h](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 16777619u;
        }
    };
    mix(quint32(Tracks.size()));
    for (const TCdTocTrack& t : Tracks)
        mix(t.StartSector);
    mix(LeadOut);
    return h;
}

std::optional<TCdToc> ReadCdToc(const QString& device, bool withTitles) {
    QuietCdioLog();
    if (device.isEmpty())
        return std::nullopt;
    CdIo_t* cdio = cdio_open(QFile::encodeName(device).constData(), DRIVER_UNKNOWN);
    if (!cdio)
        return std::nullopt;
    TCdToc toc;
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    const lsn_t leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    // A usable table needs a valid first track, at least one track and a positive lead-out;
    // otherwise the loop never runs and nothing is returned.
    bool ok = first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK && count > 0 &&
              leadOut != CDIO_INVALID_LSN && leadOut > 0;
    cdtext_t* text = ok && withTitles ? cdio_get_cdtext(cdio) : nullptr;
    for (int n = first; ok && n < first + count; ++n) {
        const lsn_t start = cdio_get_track_lsn(cdio, track_t(n));
        // Starts of 0 and 15000 with lead-out 30000 give two tracks of 15000 sectors each.
        const lsn_t next =
            n + 1 < first + count ? cdio_get_track_lsn(cdio, track_t(n + 1)) : leadOut;
        // Starts must be non-negative and strictly rising; one bad entry discards the whole table.
        if (start == CDIO_INVALID_LSN || next == CDIO_INVALID_LSN || start < 0 || next <= start) {
            ok = false;
            break;
        }
        TCdTocTrack t;
        t.Number = n;
        t.StartSector = quint32(start);
        t.Sectors = quint32(next - start);
        t.Audio = cdio_get_track_format(cdio, track_t(n)) == TRACK_FORMAT_AUDIO;
        if (text)
            t.Title =
                QString::fromUtf8(cdtext_get_const(text, CDTEXT_FIELD_TITLE, track_t(n))).trimmed();
        toc.Tracks << t;
    }
    // The lead-out is clamped at zero before it is stored unsigned.
    toc.LeadOut = quint32(std::max<lsn_t>(leadOut, 0));
    // The handle is closed on both outcomes, before the result is chosen.
    cdio_destroy(cdio);
    if (!ok)
        return std::nullopt;
    return toc;
}
