// FFmpeg's own log lines go through Qt's message handler under "sorabi.ffmpeg": a damaged
// cover (an ID3 picture that is no JPEG) gives a debug message when asked for, and nothing
// at all by default, where FFmpeg alone would print "[mjpeg] No JPEG data found in image".
#include "audio/MyMPlayer.h"
#include "tests/audio/AudioFixtures.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <mutex>

using namespace sorabi::test;

namespace {

struct Seen {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex seenLock;
QList<Seen> seen; // guarded by seenLock

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::lock_guard guard(seenLock);
    seen.append({type, QByteArray(context.category), text});
}

// An ID3v2.3 tag whose only frame is a "JPEG" picture of plain text, before an MP3.
QString DamagedCover(const QTemporaryDir& dir) {
    const QString mp3 = MakeTone(dir.path(), QStringLiteral("plain.mp3"),
                                 {"-c:a", "libmp3lame", "-id3v2_version", "0"}, 440, 1);
    QFile in(mp3);
    if (mp3.isEmpty() || !in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray body = QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(600, 'x');
    QByteArray frame = "APIC" + QByteArray(4, '\0') + QByteArray(2, '\0') + body;
    qToBigEndian<quint32>(quint32(body.size()), frame.data() + 4);
    QByteArray tag = QByteArray("ID3\x03\x00\x00", 6) + QByteArray(4, '\0');
    const int size = int(frame.size());
    for (int i = 0; i < 4; ++i)
        tag[6 + i] = char((size >> (7 * (3 - i))) & 0x7F); // sync-safe
    const QString path = dir.filePath(QStringLiteral("cover.mp3"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(tag + frame + in.readAll());
    return path;
}

TEST(FfmpegLog, LibraryLinesBecomeDebugMessagesOfTheirOwnCategory) {
    QTemporaryDir dir;
    const QString file = DamagedCover(dir);
    ASSERT_FALSE(file.isEmpty());
    const QtMessageHandler previous = qInstallMessageHandler(Record);
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        QLoggingCategory::setFilterRules(asked ? QStringLiteral("sorabi.ffmpeg.debug=true")
                                               : QString());
        {
            std::lock_guard guard(seenLock);
            seen.clear();
        }
        TMyMPlayer player;
        player.SetMusicFile(file);
        EXPECT_NE(player.Channel(), 0u); // the music plays all the same
        player.Stop();
        std::lock_guard guard(seenLock);
        bool jpeg = false;
        for (const Seen& s : seen) {
            EXPECT_EQ(s.category, "sorabi.ffmpeg") << s.text.toStdString();
            EXPECT_EQ(s.type, QtDebugMsg) << s.text.toStdString();
            jpeg = jpeg || s.text.contains(QLatin1String("JPEG"), Qt::CaseInsensitive);
        }
        EXPECT_EQ(jpeg, asked);
        if (!asked) {
            EXPECT_TRUE(seen.isEmpty());
        }
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
}

} // namespace
