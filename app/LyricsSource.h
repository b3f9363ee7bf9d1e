#pragma once

#include "app/LyricsText.h"

#include <QString>

// The time-stamped lyrics of a local file: an ".lrc" file beside it with the same base name
// (the suffix in any case), else the tag's synchronised lyrics. Empty when neither has a
// stamped line. An ".lrc" larger than 1 MiB is not lyrics and is ignored.
TLyricItemList LoadSyncLyrics(const QString& musicFile);
// The ".lrc" file for a music file, or an empty string.
QString FindLrcFile(const QString& musicFile);
