// Tags through TagLib's MPEG reader, which finds an ID3v2 tag at the start of any file and an
// ID3v1 tag in its last 128 bytes without reading the audio. The two string handlers make
// TagLib hand 8-bit texts to us undecoded, so Korean tags keep their characters.
#include "audio/ID3Engine.h"

#include "audio/CodePage949.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <mutex>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace sorabi::audio {

namespace {

// Length of an incomplete UTF-8 sequence at the end of `bytes` (0 when the end is whole).
qsizetype cutUtf8Tail(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = uchar(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

bool decodeStrict(QStringDecoder& decoder, const QByteArray& bytes, QString* out) {
    if (!decoder.isValid())
        return false;
    *out = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

QString DecodeId3Latin1(const QByteArray& bytes) {
    QString text;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (decodeStrict(utf8, bytes, &text))
        return text;
    const qsizetype tail = cutUtf8Tail(bytes);
    if (tail > 0) {
        QStringDecoder again(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        if (decodeStrict(again, bytes.left(bytes.size() - tail), &text))
            return text;
    }
    bool valid = false;
    text = DecodeCp949(bytes, &valid);
    if (valid)
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace sorabi::audio

namespace {

using sorabi::audio::DecodeId3Latin1;

TagLib::String toTag(const QString& text) {
    return TagLib::String(text.toStdWString());
}

QString fromTag(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

QByteArray bytesOf(const TagLib::ByteVector& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

// ID3v1 fields are fixed-size, padded with NULs or blanks.
class Id3v1Text : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        QByteArray bytes = bytesOf(data);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        return toTag(DecodeId3Latin1(bytes).trimmed());
    }
    TagLib::ByteVector render(const TagLib::String& text) const override {
        return text.data(TagLib::String::UTF8);
    }
};

class Id3v2Latin1Text : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        QByteArray bytes = bytesOf(data);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        return toTag(DecodeId3Latin1(bytes));
    }
};

void installTextHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        static Id3v1Text v1Text;
        static Id3v2Latin1Text v2Text;
        TagLib::ID3v1::Tag::setStringHandler(&v1Text);
        TagLib::ID3v2::Tag::setLatin1StringHandler(&v2Text);
    });
}

// The first frame with this identifier, or none. (A const TagLib map must not be indexed
// with a key it lacks.)
const TagLib::ID3v2::Frame* firstFrame(const TagLib::ID3v2::Tag* tag, const char* id) {
    const TagLib::ID3v2::FrameListMap& map = tag->frameListMap();
    const auto it = map.find(id);
    return it == map.end() || it->second.isEmpty() ? nullptr : it->second.front();
}

QString frameText(const TagLib::ID3v2::Tag* tag, const char* id) {
    const TagLib::ID3v2::Frame* frame = firstFrame(tag, id);
    return frame ? fromTag(frame->toString()) : QString();
}

} // namespace

TID3Engine::TID3Engine() {
    installTextHandlers();
    Clear();
}

TID3Engine::~TID3Engine() = default;

void TID3Engine::Clear() {
    FFile.reset();
    FMemory.reset();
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
    FFile = std::make_unique<TagLib::MPEG::File>(QFile::encodeName(AFileName).constData(), false);
    ReadTags(AFileName);
}

void TID3Engine::LoadFromData(const QByteArray& AData, const QString& AName) {
    Clear();
    FMemory = std::make_unique<TagLib::ByteVectorStream>(
        TagLib::ByteVector(AData.constData(), static_cast<unsigned int>(AData.size())));
    FFile = std::make_unique<TagLib::MPEG::File>(FMemory.get(),
                                                 TagLib::ID3v2::FrameFactory::instance(), false);
    ReadTags(AName);
}

void TID3Engine::ReadTags(const QString& AName) {
    if (!FFile->isValid()) {
        Clear();
        return;
    }
    if (FFile->hasID3v2Tag()) {
        const TagLib::ID3v2::Tag* tag = FFile->ID3v2Tag();
        Loaded = true;
        FileName = AName;
        ID3Ver = v2;
        Title = frameText(tag, "TIT2");
        Artist = frameText(tag, "TPE1");
        Album = frameText(tag, "TALB");
        // TagLib presents an ID3v2.3 "TYER" as "TDRC"; version 2.4 keeps its year there too.
        Year = frameText(tag, "TYER");
        if (Year.isEmpty())
            Year = frameText(tag, "TDRC");
        Track = frameText(tag, "TRCK");
        Genre = frameText(tag, "TCON");
        Comment = fromTag(tag->comment());
        return;
    }
    if (FFile->hasID3v1Tag()) {
        const TagLib::ID3v1::Tag* tag = FFile->ID3v1Tag();
        Loaded = true;
        FileName = AName;
        ID3Ver = v1;
        Title = fromTag(tag->title());
        Artist = fromTag(tag->artist());
        Album = fromTag(tag->album());
        Year = tag->year() ? QString::number(tag->year()) : QString();
        Comment = fromTag(tag->comment());
        Track = QString::number(tag->track());
        Genre = fromTag(tag->genre());
        return;
    }
    Clear();
}

bool TID3Engine::GetAPICImage(QImage& ABitmap) const {
    if (ID3Ver != v2 || !FFile || !FFile->hasID3v2Tag())
        return false;
    const auto* frame = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(
        firstFrame(FFile->ID3v2Tag(), "APIC"));
    if (!frame)
        return false;
    const TagLib::ByteVector data = frame->picture();
    if (data.isEmpty())
        return false;
    // The content decides the format: taggers often label PNG covers as JPEG and back.
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(data.data()), int(data.size())) ||
        image.isNull())
        return false;
    ABitmap = image;
    return true;
}

bool TID3Engine::GetLyrics(QString& ALyrics) const {
    if (!FFile || !FFile->hasID3v2Tag())
        return false;
    const auto* frame = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(
        firstFrame(FFile->ID3v2Tag(), "USLT"));
    if (!frame)
        return false;
    ALyrics = fromTag(frame->text());
    return true;
}

bool TID3Engine::GetSyncLyrics(QList<QPair<qint64, QString>>& ALines) const {
    using TagLib::ID3v2::SynchronizedLyricsFrame;
    if (!FFile || !FFile->hasID3v2Tag())
        return false;
    for (const TagLib::ID3v2::Frame* f : FFile->ID3v2Tag()->frameList("SYLT")) {
        const auto* frame = dynamic_cast<const SynchronizedLyricsFrame*>(f);
        // Stamps counted in MPEG frames would need the stream's frame length; none seen in
        // the wild, so only millisecond stamps are read.
        if (!frame || frame->timestampFormat() != SynchronizedLyricsFrame::AbsoluteMilliseconds ||
            (frame->type() != SynchronizedLyricsFrame::Lyrics &&
             frame->type() != SynchronizedLyricsFrame::Other))
            continue;
        QList<QPair<qint64, QString>> lines;
        for (const SynchronizedLyricsFrame::SynchedText& text : frame->synchedText())
            lines.append({qint64(text.time), fromTag(text.text)});
        if (lines.isEmpty())
            continue;
        ALines = lines;
        return true;
    }
    return false;
}
