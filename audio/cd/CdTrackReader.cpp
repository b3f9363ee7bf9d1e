#include "audio/cd/CdTrackReader.h"

#include "audio/cd/CdFolders.h"
#include "audio/cd/CdToc.h"
#include "audio/cd/CdaFile.h"

#include <QFile>
#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <cstring>

namespace {

// A scratch costs a few retries, not minutes: past these the sector counts as unreadable.
constexpr int kMaxRetries = 5;
// Sectors in a row that paranoia could only skip before the disc counts as unreadable.
constexpr int kMaxBadSectors = 75;

// Paranoia's callback carries no context; reads of one reader stay on one thread.
thread_local int tReadErrors = 0;

void CountErrors(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_READERR)
        ++tReadErrors;
}

} // namespace

std::unique_ptr<CdTrackReader> CdTrackReader::Open(const QString& cdaPath) {
    const std::optional<TCdaTrack> cda = ReadCdaFile(cdaPath);
    if (!cda)
        return nullptr;
    const QString device = CdFolders::DeviceOfTrackFile(cdaPath);
    if (device.isEmpty())
        return nullptr;
    // The file may outlive its disc: the track must be on the disc now in the drive.
    const std::optional<TCdToc> toc = ReadCdToc(device);
    const TCdTocTrack* track = toc ? toc->Track(cda->Track) : nullptr;
    if (!track || !track->Audio || toc->Serial() != cda->Serial)
        return nullptr;
    std::unique_ptr<CdTrackReader> r(new CdTrackReader);
    r->cdio_ = cdio_open(QFile::encodeName(device).constData(), DRIVER_UNKNOWN);
    if (!r->cdio_)
        return nullptr;
    r->first_ = int32_t(track->StartSector);
    r->sectors_ = int32_t(track->Sectors);
    return r;
}

CdTrackReader::~CdTrackReader() {
    if (paranoia_)
        cdio_paranoia_free(paranoia_);
    if (drive_)
        cdio_cddap_close_no_free_cdio(drive_);
    if (cdio_)
        cdio_destroy(cdio_);
}

bool CdTrackReader::StartReading() {
    if (paranoia_)
        return true;
    if (failed_)
        return false;
    char* messages = nullptr;
    drive_ = cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, &messages);
    if (messages)
        cdio_cddap_free_messages(messages);
    if (drive_ && cdio_cddap_open(drive_) == 0)
        paranoia_ = cdio_paranoia_init(drive_);
    if (!paranoia_) {
        failed_ = true;
        return false;
    }
    cdio_cddap_verbose_set(drive_, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
    cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    return true;
}

bool CdTrackReader::FillSector(int32_t sector) {
    if (sector == heldSector_)
        return true;
    if (!StartReading())
        return false;
    if (sector != nextRead_) {
        cdio_paranoia_seek(paranoia_, first_ + sector, SEEK_SET);
        nextRead_ = sector;
    }
    tReadErrors = 0;
    const int16_t* samples = cdio_paranoia_read_limited(paranoia_, &CountErrors, kMaxRetries);
    badSectors_ = tReadErrors > 0 ? badSectors_ + 1 : 0;
    // A disc taken out reads as errors only; one that changed must not play on as another.
    if (!samples || badSectors_ > kMaxBadSectors ||
        (badSectors_ > 0 && cdio_get_media_changed(cdio_) == 1)) {
        failed_ = true;
        return false;
    }
    std::memcpy(held_.data(), samples, held_.size());
    heldSector_ = sector;
    ++nextRead_;
    return true;
}

int CdTrackReader::Read(uint8_t* buffer, int size) {
    if (failed_)
        return -1;
    int done = 0;
    while (done < size && position_ < SizeBytes()) {
        const int32_t sector = int32_t(position_ / kSectorBytes);
        if (!FillSector(sector))
            return done > 0 ? done : -1;
        const int offset = int(position_ % kSectorBytes);
        const int n = std::min(size - done, kSectorBytes - offset);
        std::memcpy(buffer + done, held_.data() + offset, size_t(n));
        done += n;
        position_ += n;
    }
    return done;
}

bool CdTrackReader::SeekTo(int64_t position) {
    if (position < 0 || position > SizeBytes())
        return false;
    position_ = position;
    return true;
}
