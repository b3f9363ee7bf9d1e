// Tags through TagLib: its MPEG reader finds an ID3v2 tag at the start of any file and an ID3v1
// tag in its last 128 bytes without reading the audio; its generic interface reads the tags of
// the other formats. The two string handlers make TagLib hand 8-bit texts to us undecoded, so
// Korean tags keep their characters.
#include "audio/Id3Latin1.h"
#include "audio/tags/TagLibrary.h"

#include <QFile>
#include <mutex>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace sorabi::audio {
namespace {

TagLib::String toTag(const QString& text) {
    return TagLib::String(text.toStdWString());
}

QString fromTag(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

QByteArray bytesOf(const TagLib::ByteVector& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

// An 8-bit text field up to its first NUL, decoded.
QString textBeforeNul(const TagLib::ByteVector& data) {
    QByteArray bytes = bytesOf(data);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return DecodeId3Latin1(bytes);
}

// ID3v1 fields are fixed-size, padded with NULs or blanks.
class Id3v1Text : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return toTag(textBeforeNul(data).trimmed());
    }
    TagLib::ByteVector render(const TagLib::String& text) const override {
        return text.data(TagLib::String::UTF8);
    }
};

class Id3v2Latin1Text : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return toTag(textBeforeNul(data));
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

class TagLibId3Source : public Id3Source {
public:
    // `memory` is what `file` reads from, when it reads from memory.
    TagLibId3Source(std::unique_ptr<TagLib::ByteVectorStream> memory,
                    std::unique_ptr<TagLib::MPEG::File> file)
        : m_memory(std::move(memory)), m_file(std::move(file)) {}

    Id3Texts Texts() const override {
        Id3Texts texts;
        if (!m_file->isValid())
            return texts;
        if (m_file->hasID3v2Tag()) {
            const TagLib::ID3v2::Tag* tag = m_file->ID3v2Tag();
            texts.found = true;
            texts.v2 = true;
            texts.title = frameText(tag, "TIT2");
            texts.artist = frameText(tag, "TPE1");
            texts.album = frameText(tag, "TALB");
            // TagLib presents an ID3v2.3 "TYER" as "TDRC"; version 2.4 keeps its year there.
            texts.year = frameText(tag, "TYER");
            if (texts.year.isEmpty())
                texts.year = frameText(tag, "TDRC");
            texts.track = frameText(tag, "TRCK");
            texts.genre = frameText(tag, "TCON");
            texts.comment = fromTag(tag->comment());
            return texts;
        }
        if (m_file->hasID3v1Tag()) {
            const TagLib::ID3v1::Tag* tag = m_file->ID3v1Tag();
            texts.found = true;
            texts.title = fromTag(tag->title());
            texts.artist = fromTag(tag->artist());
            texts.album = fromTag(tag->album());
            texts.year = tag->year() ? QString::number(tag->year()) : QString();
            texts.comment = fromTag(tag->comment());
            texts.track = QString::number(tag->track());
            texts.genre = fromTag(tag->genre());
        }
        return texts;
    }

    QByteArray Picture() const override {
        if (!m_file->isValid() || !m_file->hasID3v2Tag())
            return {};
        const auto* frame = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(
            firstFrame(m_file->ID3v2Tag(), "APIC"));
        return frame ? bytesOf(frame->picture()) : QByteArray();
    }

    bool Lyrics(QString* text) const override {
        if (!m_file->isValid() || !m_file->hasID3v2Tag())
            return false;
        const auto* frame = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(
            firstFrame(m_file->ID3v2Tag(), "USLT"));
        if (!frame)
            return false;
        *text = fromTag(frame->text());
        return true;
    }

    bool SyncLyrics(QList<QPair<qint64, QString>>* lines) const override {
        using TagLib::ID3v2::SynchronizedLyricsFrame;
        if (!m_file->isValid() || !m_file->hasID3v2Tag())
            return false;
        for (const TagLib::ID3v2::Frame* f : m_file->ID3v2Tag()->frameList("SYLT")) {
            const auto* frame = dynamic_cast<const SynchronizedLyricsFrame*>(f);
            // Stamps counted in MPEG frames would need the stream's frame length; none seen in
            // the wild, so only millisecond stamps are read.
            if (!frame ||
                frame->timestampFormat() != SynchronizedLyricsFrame::AbsoluteMilliseconds ||
                (frame->type() != SynchronizedLyricsFrame::Lyrics &&
                 frame->type() != SynchronizedLyricsFrame::Other))
                continue;
            QList<QPair<qint64, QString>> found;
            for (const SynchronizedLyricsFrame::SynchedText& text : frame->synchedText())
                found.append({qint64(text.time), fromTag(text.text)});
            if (found.isEmpty())
                continue;
            *lines = found;
            return true;
        }
        return false;
    }

private:
    std::unique_ptr<TagLib::ByteVectorStream> m_memory;
    std::unique_ptr<TagLib::MPEG::File> m_file;
};

std::unique_ptr<Id3Source> openFile(const QString& fileName) {
    installTextHandlers();
    return std::make_unique<TagLibId3Source>(
        nullptr,
        std::make_unique<TagLib::MPEG::File>(QFile::encodeName(fileName).constData(), false));
}

std::unique_ptr<Id3Source> openData(const QByteArray& data) {
    installTextHandlers();
    auto memory = std::make_unique<TagLib::ByteVectorStream>(
        TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size())));
    auto file = std::make_unique<TagLib::MPEG::File>(
        memory.get(), TagLib::ID3v2::FrameFactory::instance(), false);
    return std::make_unique<TagLibId3Source>(std::move(memory), std::move(file));
}

QString trimmedText(const TagLib::String& text) {
    return fromTag(text).trimmed();
}

QString numberText(unsigned value) {
    return value == 0 ? QString() : QString::number(value);
}

bool readGenericTags(const QString& fileName, TGenericTags* tags) {
    installTextHandlers();
    const QByteArray name = QFile::encodeName(fileName);
    // Only the tag: the audio properties would cost a scan of some formats.
    const TagLib::FileRef file(name.constData(), false);
    const TagLib::Tag* tag = file.isNull() ? nullptr : file.tag();
    if (!tag || tag->isEmpty())
        return false;
    tags->Title = trimmedText(tag->title());
    tags->Artist = trimmedText(tag->artist());
    tags->Album = trimmedText(tag->album());
    tags->Comment = trimmedText(tag->comment());
    tags->Genre = trimmedText(tag->genre());
    tags->Year = numberText(tag->year());
    tags->Track = numberText(tag->track());
    return true;
}

const TagLibrary kLibrary{openFile, openData, readGenericTags};

} // namespace
} // namespace sorabi::audio

extern "C" __attribute__((visibility("default"))) const sorabi::audio::TagLibrary*
sorabi_tag_library() {
    return &sorabi::audio::kLibrary;
}
