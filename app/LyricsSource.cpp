/*
 * Finds a music file's time-stamped lyrics. FindLrcFile looks for a sibling ".lrc", first by the
 * two exact suffix spellings, then by a case-insensitive scan of the folder. LoadSyncLyrics parses
 * that file with ParseLrc. Only when the file is missing, too large, unreadable or has no stamped
 * line does it fall back to the tag's synchronised lyrics.
 */
#include "app/LyricsSource.h"

#include "audio/ID3Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 kMaxLrcBytes = 1 << 20;
} // namespace

QString FindLrcFile(const QString& musicFile) {
    const QFileInfo music(musicFile);
    if (musicFile.isEmpty() || !music.isFile())
        return {};
    const QString base = music.completeBaseName();
    for (const char* suffix : {".lrc", ".LRC"})
        if (const QString path = music.dir().filePath(base + QLatin1String(suffix));
            QFileInfo(path).isFile())
            return path;
    // File names compare without case, as on the system these files come from.
    for (const QFileInfo& entry : music.dir().entryInfoList(QDir::Files, QDir::Name))
        if (entry.suffix().compare(QLatin1String("lrc"), Qt::CaseInsensitive) == 0 &&
            entry.completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    return {};
}

TLyricItemList LoadSyncLyrics(const QString& musicFile) {
    if (const QString lrc = FindLrcFile(musicFile); !lrc.isEmpty()) {
        QFile file(lrc);
        // The size is checked before opening, so an oversized file is never read.
        if (file.size() <= kMaxLrcBytes && file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.readAll();
            // The UTF-8 byte-order mark is removed so it does not come before the first line's
            // bracket.
            if (bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            // UTF-8 when valid, else what Korean editors wrote (CP949).
            TLyricItemList items = ParseLrc(sorabi::audio::DecodeId3Latin1(bytes));
            // A file with only unstamped lines falls through to the tag.
            if (items.Timed())
                return items;
        }
    }
    TID3Engine id3;
    id3.LoadFromFile(musicFile);
    QList<QPair<qint64, QString>> lines;
    TLyricItemList items;
    if (id3.GetSyncLyrics(lines)) {
        // One tag entry may hold several lines, and each of them gets that entry's time.
        for (const auto& [ms, text] : std::as_const(lines))
            for (const QString& part : SplitLyricLines(text))
                items.AddItem(ms, part);
        items.SortByTime();
    }
    // Empty when the tag has no synchronised lyrics either.
    return items;
}
