#pragma once

#include <QString>

// The tag texts of any format TagLib knows by its generic interface: Vorbis comments (Ogg,
// FLAC, Opus), ASF (WMA), APE and MP4 tags. Used for files without an ID3 tag.
struct TGenericTags {
    QString Title, Artist, Album, Year, Comment, Track, Genre;
};

// False, with ATags untouched, when the file cannot be opened as a known format or its tag
// holds no text at all.
bool ReadGenericTags(const QString& AFileName, TGenericTags* ATags);
