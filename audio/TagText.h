#pragma once

#include <QByteArray>
#include <QString>

namespace sorabi::audio {

// 8-bit text from a stream (ICY headers and titles): UTF-8 when it is valid UTF-8, else CP949.
QString DecodeTagText(const QByteArray& bytes);

// The station name among ICY header lines ("icy-name:..."), the last such line winning;
// `fallback` when there is none.
QString IcyStationName(const QList<QByteArray>& lines, const QString& fallback);

// The title of an ICY metadata block ("StreamTitle='...';..."), without its quotes; empty
// when the block does not start with StreamTitle.
QString IcyStreamTitle(const QByteArray& meta);

} // namespace sorabi::audio
