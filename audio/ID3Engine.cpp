// The ID3 tag of one file, read through the tag library (audio/tags), which is loaded by the
// first engine that reads.
#include "audio/ID3Engine.h"

#include "audio/tags/TagLibrary.h"

#include <QFileInfo>

using sorabi::audio::Tags;

TID3Engine::TID3Engine() {
    Clear();
}

TID3Engine::~TID3Engine() = default;

void TID3Engine::Clear() {
    FSource.reset();
    FileName.clear();
    Loaded = false;
    ID3Ver = v1;
    Title.clear();
    Artist.clear();
    Album.clear();
    Year.clear();
    Comment.clear();
    Track.clear();
    Genre.clear();
}

void TID3Engine::LoadFromFile(const QString& AFileName) {
    Clear();
    // Only a regular file: a folder reads nothing and a pipe would never answer.
    if (AFileName.isEmpty() || !QFileInfo(AFileName).isFile())
        return;
    if (const sorabi::audio::TagLibrary* tags = Tags())
        FSource = tags->openFile(AFileName);
    ReadTags(AFileName);
}

void TID3Engine::LoadFromData(const QByteArray& AData, const QString& AName) {
    Clear();
    if (const sorabi::audio::TagLibrary* tags = Tags())
        FSource = tags->openData(AData);
    ReadTags(AName);
}

void TID3Engine::ReadTags(const QString& AName) {
    const sorabi::audio::Id3Texts texts = FSource ? FSource->Texts() : sorabi::audio::Id3Texts();
    if (!texts.found) {
        Clear();
        return;
    }
    Loaded = true;
    FileName = AName;
    ID3Ver = texts.v2 ? v2 : v1;
    Title = texts.title;
    Artist = texts.artist;
    Album = texts.album;
    Year = texts.year;
    Comment = texts.comment;
    Track = texts.track;
    Genre = texts.genre;
}

bool TID3Engine::GetAPICImage(QImage& ABitmap) const {
    if (ID3Ver != v2 || !FSource)
        return false;
    const QByteArray data = FSource->Picture();
    if (data.isEmpty())
        return false;
    // The content decides the format: taggers often label PNG covers as JPEG and back.
    QImage image;
    if (!image.loadFromData(data) || image.isNull())
        return false;
    ABitmap = image;
    return true;
}

bool TID3Engine::GetLyrics(QString& ALyrics) const {
    return FSource && FSource->Lyrics(&ALyrics);
}

bool TID3Engine::GetSyncLyrics(QList<QPair<qint64, QString>>& ALines) const {
    return FSource && FSource->SyncLyrics(&ALines);
}
