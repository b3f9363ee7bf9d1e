#pragma once

#include <QString>
#include <QStringList>

namespace sorabi::test {

// A one-second MP3 tone written by ffmpeg with `extra` arguments (metadata, ID3 version,
// attached pictures); empty when ffmpeg failed.
QString MakeTaggedMp3(const QString& dir, const QString& name, const QStringList& extra,
                      const QStringList& inputs = {});

// A one-frame picture written by ffmpeg ("png", "jpg", "bmp"); empty on failure.
QString MakePicture(const QString& dir, const QString& name, const QString& colour, int w, int h);

// Runs mid3v2 (mutagen) on `file`; true on success.
bool Mid3v2(const QString& file, const QStringList& args);

} // namespace sorabi::test
