#include "audio/GenericTags.h"

#include <QFile>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

QString fromTag(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString()).trimmed();
}

QString numberText(unsigned value) {
    return value == 0 ? QString() : QString::number(value);
}

} // namespace

bool ReadGenericTags(const QString& AFileName, TGenericTags* ATags) {
    if (AFileName.isEmpty() || AFileName.contains(QChar(0)))
        return false;
    const QByteArray name = QFile::encodeName(AFileName);
    // Only the tag: the audio properties would cost a scan of some formats.
    const TagLib::FileRef file(name.constData(), false);
    const TagLib::Tag* tag = file.isNull() ? nullptr : file.tag();
    if (!tag || tag->isEmpty())
        return false;
    ATags->Title = fromTag(tag->title());
    ATags->Artist = fromTag(tag->artist());
    ATags->Album = fromTag(tag->album());
    ATags->Comment = fromTag(tag->comment());
    ATags->Genre = fromTag(tag->genre());
    ATags->Year = numberText(tag->year());
    ATags->Track = numberText(tag->track());
    return true;
}
