/*
 * Refuses empty names and names holding a NUL, then reads through the shared tag library when one
 * is available.
 */
#include "audio/GenericTags.h"

#include "audio/tags/TagLibrary.h"

bool ReadGenericTags(const QString& AFileName, TGenericTags* ATags) {
    if (AFileName.isEmpty() || AFileName.contains(QChar(0)))
        return false;
    const sorabi::audio::TagLibrary* tags = sorabi::audio::Tags();
    return tags && tags->readGenericTags(AFileName, ATags);
}
