#pragma once

#include "audio/Id3Latin1.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>

namespace sorabi::audio {
class Id3Source;
}

enum TID3Ver : std::uint8_t { v1, v2 };

// The ID3 tag of one file: the ID3v2 tag when the file has one, else the ID3v1 tag, as seven
// texts plus, from an ID3v2 tag, the first cover picture and the first unsynchronised lyrics.
// Texts stay Unicode; 8-bit texts (ID3v1, Latin-1 frames) are read as UTF-8 when valid, else
// as CP949 (what Korean Windows taggers wrote), else as Latin-1.
// Each user creates an engine, loads one file and drops the engine.
class TID3Engine {
public:
    TID3Engine();
    ~TID3Engine();
    TID3Engine(const TID3Engine&) = delete;
    TID3Engine& operator=(const TID3Engine&) = delete;

    void Clear();
    void LoadFromFile(const QString& AFileName);
    // The same for bytes held in memory; FileName becomes AName when a tag was found.
    void LoadFromData(const QByteArray& AData, const QString& AName = QString());

    // The first "APIC" picture of an ID3v2 tag, decoded by its content (JPEG, PNG, BMP, GIF
    // and every other format Qt reads). False, with ABitmap unchanged, when there is none or
    // its bytes do not decode.
    bool GetAPICImage(QImage& ABitmap) const;
    // The text of the first "USLT" frame.
    bool GetLyrics(QString& ALyrics) const;
    // The lines of the first "SYLT" frame of lyrics stamped in milliseconds, each with the
    // millisecond it starts at.
    bool GetSyncLyrics(QList<QPair<qint64, QString>>& ALines) const;

    TID3Ver ID3Ver = v1;
    QString FileName;
    bool Loaded = false;
    QString Title, Artist, Album, Year, Comment, Track, Genre;

private:
    void ReadTags(const QString& AName);

    // Kept open while the engine lives: the picture and lyrics are read on request.
    std::unique_ptr<sorabi::audio::Id3Source> FSource;
};
