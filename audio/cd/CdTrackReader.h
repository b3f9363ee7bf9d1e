#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

typedef struct _CdIo CdIo_t;
typedef struct cdrom_drive_s cdrom_drive_t;
typedef struct cdrom_paranoia_s cdrom_paranoia_t;

// Reads one audio track as a byte stream of 16-bit stereo samples at 44100 Hz, through
// paranoia (jitter and error correction). Opening checks the track against the disc's table
// of contents only; the drive is set up for reading (which may spin it up) at the first read,
// on whatever thread reads. Used by one thread at a time.
class CdTrackReader {
public:
    static constexpr int kSectorBytes = 2352;

    // Nothing when the .cda is unreadable, names no drive, or its track is not on the disc
    // now in that drive.
    static std::unique_ptr<CdTrackReader> Open(const QString& cdaPath);
    ~CdTrackReader();
    CdTrackReader(const CdTrackReader&) = delete;
    CdTrackReader& operator=(const CdTrackReader&) = delete;

    int64_t SizeBytes() const { return int64_t(sectors_) * kSectorBytes; }
    // Bytes read; 0 at the end of the track; -1 when the disc cannot be read.
    int Read(uint8_t* buffer, int size);
    // Absolute byte position in the track; false outside it.
    bool SeekTo(int64_t position);
    int64_t Position() const { return position_; }

private:
    CdTrackReader() = default;
    bool StartReading();
    bool FillSector(int32_t sector);

    CdIo_t* cdio_ = nullptr;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    int32_t first_ = 0;   // first sector of the track on the disc
    int32_t sectors_ = 0; // its length
    int64_t position_ = 0;
    int32_t nextRead_ = -1;   // the sector paranoia delivers next; -1: seek first
    int32_t heldSector_ = -1; // which sector `held_` holds
    int badSectors_ = 0;      // read with errors, in a row
    bool failed_ = false;
    std::array<uint8_t, kSectorBytes> held_{};
};
