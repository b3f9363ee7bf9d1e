#pragma once

#include <QByteArray>
#include <QString>

namespace sorabi::audio {

// A radio address often answers with a PLS or M3U list instead of the stream itself.
bool IsPlaylistAnswer(const QByteArray& mimeType, const QString& urlPath);

// The first stream address in a PLS or M3U text, resolved against `base`; empty if none.
QByteArray FirstPlaylistEntry(const QByteArray& text, const QByteArray& base);

} // namespace sorabi::audio
