#pragma once

#include <QByteArray>
#include <QString>

namespace sorabi::audio {
// 8-bit tag text: UTF-8 when valid (a sequence cut at the end of a fixed field is dropped),
// else CP949 when it decodes cleanly, else Latin-1.
QString DecodeId3Latin1(const QByteArray& bytes);
} // namespace sorabi::audio
