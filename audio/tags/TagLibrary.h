#pragma once

#include "audio/GenericTags.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// The tag reader over TagLib: a library of its own, loaded by the first tag read, so the start
// neither maps TagLib nor resolves its symbols before the first window.
namespace sorabi::audio {

// The texts of one file's ID3 tag: the ID3v2 tag when it has one, else the ID3v1 tag.
struct Id3Texts {
    bool found = false;
    bool v2 = false;
    QString title, artist, album, year, comment, track, genre;
};

// One file opened by the tag reader, kept open so the picture and lyrics are read on request.
class Id3Source {
public:
    virtual ~Id3Source() = default;
    virtual Id3Texts Texts() const = 0;
    // The bytes of the first "APIC" picture of the ID3v2 tag; empty when there is none.
    virtual QByteArray Picture() const = 0;
    virtual bool Lyrics(QString* text) const = 0;
    virtual bool SyncLyrics(QList<QPair<qint64, QString>>* lines) const = 0;
};

struct TagLibrary {
    std::unique_ptr<Id3Source> (*openFile)(const QString& fileName);
    std::unique_ptr<Id3Source> (*openData)(const QByteArray& data);
    bool (*readGenericTags)(const QString& fileName, TGenericTags* tags);
};

// Loaded at the first call; null (with a warning) when the library cannot be loaded.
const TagLibrary* Tags();

} // namespace sorabi::audio

// The one symbol the library exports: its table, owned by the library.
#define SORABI_TAGS_ENTRY "sorabi_tag_library"
