// Titles of files without an ID3 tag come from the format's own tag; ID3 stays first.
#include "audio/GenericTags.h"

#include "app/MusicInfo.h"
#include "tests/support/TestEnv.h"
#include "tests/tags/TagFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A one-second tone in the given container and codec, tagged by ffmpeg.
QString makeTagged(const QString& dir, const QString& name, const QString& codec,
                   const QString& title, const QString& artist) {
    // ffmpeg chooses the container from this file name's extension.
    const QString path = dir + QLatin1Char('/') + name;
    const QStringList args{QStringLiteral("-hide_banner"),
                           QStringLiteral("-loglevel"),
                           QStringLiteral("error"),
                           QStringLiteral("-y"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("sine=f=440:d=1"),
                           QStringLiteral("-c:a"),
                           codec,
                           QStringLiteral("-metadata"),
                           QStringLiteral("title=") + title,
                           QStringLiteral("-metadata"),
                           QStringLiteral("artist=") + artist,
                           path};
    // An empty path means ffmpeg failed or is missing; callers assert on it.
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

QString titleOf(const QString& path, bool* loaded = nullptr) {
    TMusicInfo info(nullptr);
    QString title;
    // GetMusicTitle writes the title through its second argument and reports success separately.
    const bool ok = info.GetMusicTitle(path, title, trNo1);
    if (loaded)
        *loaded = ok;
    return title;
}

} // namespace

TEST(GenericTags, OggFlacOpusAndWmaShowTheirTitles) {
    QTemporaryDir dir;
    const QString korean = QStringLiteral("봄날");
    const struct {
        const char* name;
        const char* codec;
    } cases[] = {
        {"vorbis.ogg", "libvorbis"},
        {"lossless.flac", "flac"},
        {"voice.opus", "libopus"},
        {"windows.wma", "wmav2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeTagged(dir.path(), QLatin1String(c.name), QLatin1String(c.codec),
                                        korean, QStringLiteral("Band"));
        ASSERT_FALSE(path.isEmpty());
        bool loaded = false;
        // The expected display form is title and artist joined by "-".
        EXPECT_EQ(titleOf(path, &loaded), korean + QStringLiteral("-Band"));
        EXPECT_TRUE(loaded);
    }
}

TEST(GenericTags, Mp3KeepsItsId3TitleAndUntaggedFilesTheirNames) {
    QTemporaryDir dir;
    const QString mp3 = sorabi::test::MakeTaggedMp3(
        dir.path(), QStringLiteral("a.mp3"),
        {QStringLiteral("-metadata"), QStringLiteral("title=From ID3")});
    ASSERT_FALSE(mp3.isEmpty());
    // The ID3 title is taken as it is, with no artist appended, since none was tagged.
    EXPECT_EQ(titleOf(mp3), QStringLiteral("From ID3"));
    // No tag at all, and bytes no reader knows: the file name, no crash.
    const QString bare =
        makeTagged(dir.path(), QStringLiteral("bare.flac"), QStringLiteral("flac"), {}, {});
    ASSERT_FALSE(bare.isEmpty());
    EXPECT_EQ(titleOf(bare), QStringLiteral("bare.flac"));
    QFile junk(dir.filePath(QStringLiteral("junk.ogg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 copies of 'O' form no known container, so every reader must reject the file.
    junk.write(QByteArray(4096, 'O'));
    junk.close();
    TGenericTags tags;
    // Both unreadable bytes and a missing file make ReadGenericTags return false rather than fail.
    EXPECT_FALSE(ReadGenericTags(junk.fileName(), &tags));
    EXPECT_FALSE(ReadGenericTags(dir.filePath(QStringLiteral("missing.ogg")), &tags));
    // Even when no reader succeeds, the title falls back to the file name.
    EXPECT_EQ(titleOf(junk.fileName()), QStringLiteral("junk.ogg"));
}
