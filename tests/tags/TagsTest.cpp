// Tags written by independent tools (ffmpeg, mutagen's mid3v2) read back by the tag engine,
// and MPEG durations checked against ffprobe.
#include "audio/ID3Engine.h"
#include "audio/MPEGaudio.h"
#include "audio/TagText.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TestEnv.h"
#include "tests/tags/TagFixtures.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sorabi::test;

namespace {

// A single temporary directory is shared by every test in the suite. It is created before the
// first test and deleted after the last, so each test uses its own file names.
class Tags : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = new QTemporaryDir; }
    static void TearDownTestSuite() { delete dir_; }
    static QString Dir() { return dir_->path(); }
    // This stays null until SetUpTestSuite runs, and Dir() dereferences it, so it is only usable
    // inside the suite's tests.
    static inline QTemporaryDir* dir_ = nullptr;

    // These are seven -metadata pairs in which only the title varies. The artist is non-ASCII, and
    // the track carries a total (3/12), which the ID3v1 test later sees cut to 3.
    static QStringList Metadata(const QString& title) {
        return {QStringLiteral("-metadata"), QStringLiteral("title=") + title,
                QStringLiteral("-metadata"), QStringLiteral("artist=가수"),
                QStringLiteral("-metadata"), QStringLiteral("album=Album"),
                QStringLiteral("-metadata"), QStringLiteral("date=2003"),
                QStringLiteral("-metadata"), QStringLiteral("track=3/12"),
                QStringLiteral("-metadata"), QStringLiteral("genre=Rock"),
                QStringLiteral("-metadata"), QStringLiteral("comment=Nice one")};
    }
};

// Returns an empty array when the file cannot be opened, so to its callers a missing file looks
// the same as an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole buffer was written, so a short write counts as a failure.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST_F(Tags, Id3v2TextsOfBothVersionsStayUnicode) {
    // Both ID3v2.3 and 2.4 are written by ffmpeg through -id3v2_version. SCOPED_TRACE labels any
    // failure with the version that produced it.
    for (const QString& version : {QStringLiteral("3"), QStringLiteral("4")}) {
        SCOPED_TRACE(version.toStdString());
        const QString path = MakeTaggedMp3(Dir(), QStringLiteral("v%1.mp3").arg(version),
                                           Metadata(QStringLiteral("한글 노래 – ünï"))
                                               << QStringLiteral("-id3v2_version") << version);
        ASSERT_FALSE(path.isEmpty());
        // A fresh engine is made in each iteration, so nothing carries over from the previous
        // version's file.
        TID3Engine id3;
        id3.LoadFromFile(path);
        EXPECT_TRUE(id3.Loaded);
        EXPECT_EQ(id3.ID3Ver, v2);
        EXPECT_EQ(id3.FileName, path);
        EXPECT_EQ(id3.Title, QStringLiteral("한글 노래 – ünï"));
        EXPECT_EQ(id3.Artist, QStringLiteral("가수"));
        EXPECT_EQ(id3.Album, QStringLiteral("Album"));
        EXPECT_EQ(id3.Year, QStringLiteral("2003")); // TYER in 2.3, TDRC in 2.4
        EXPECT_EQ(id3.Track, QStringLiteral("3/12"));
        EXPECT_EQ(id3.Genre, QStringLiteral("Rock"));
        // The image is pre-sized and the lyrics are preset. Since no picture or lyrics frame was
        // written, the getters must fail and leave both outputs untouched.
        QImage picture(3, 3, QImage::Format_RGB32);
        EXPECT_FALSE(id3.GetAPICImage(picture));
        EXPECT_EQ(picture.size(), QSize(3, 3));
        QString lyrics = QStringLiteral("kept");
        EXPECT_FALSE(id3.GetLyrics(lyrics));
        EXPECT_EQ(lyrics, QStringLiteral("kept"));
    }
}

TEST_F(Tags, CommentFrameAndGenreAsStored) {
    const QString path = MakeTaggedMp3(Dir(), QStringLiteral("comm.mp3"),
                                       {QStringLiteral("-id3v2_version"), QStringLiteral("3")});
    ASSERT_FALSE(path.isEmpty());
    // mid3v2 adds a COMM frame with an empty description, text and language kor (in desc:text:lang
    // form), and a genre in the numeric-reference form (17)Rock. Only a non-empty genre is
    // required here, not any particular reading of that form.
    ASSERT_TRUE(Mid3v2(
        path, {QStringLiteral("--comment=:첫 설명:kor"), QStringLiteral("--TCON=(17)Rock")}));
    TID3Engine id3;
    id3.LoadFromFile(path);
    EXPECT_EQ(id3.Comment, QStringLiteral("첫 설명"));
    EXPECT_FALSE(id3.Genre.isEmpty());
}

TEST_F(Tags, Id3v1OnlyFilesFillAllSevenTexts) {
    // ffmpeg writes both tags; mid3v2 -d then removes the ID3v2 one.
    QStringList args = Metadata(QStringLiteral("Title1"));
    args << QStringLiteral("-id3v2_version") << QStringLiteral("3")
         << QStringLiteral("-write_id3v1") << QStringLiteral("1");
    const QString path = MakeTaggedMp3(Dir(), QStringLiteral("v1.mp3"), args);
    ASSERT_FALSE(path.isEmpty());
    // Kept with both tags on, so that its last 128 bytes, the ID3v1 block, can be appended to
    // another file at the end of the test.
    const QByteArray both = readAll(path);
    ASSERT_TRUE(Mid3v2(path, {QStringLiteral("-d")}));
    const QByteArray v1only = readAll(path);
    // After -d removes the ID3v2 tag, the file no longer starts with "ID3", and the ID3v1 tag is
    // the final 128 bytes, beginning with "TAG".
    ASSERT_FALSE(v1only.startsWith("ID3"));
    ASSERT_TRUE(v1only.right(128).startsWith("TAG"));

    TID3Engine id3;
    id3.LoadFromFile(path);
    EXPECT_TRUE(id3.Loaded);
    EXPECT_EQ(id3.ID3Ver, v1);
    EXPECT_EQ(id3.Title, QStringLiteral("Title1"));
    EXPECT_EQ(id3.Artist, QStringLiteral("가수")); // ffmpeg writes UTF-8 there
    EXPECT_EQ(id3.Album, QStringLiteral("Album"));
    EXPECT_EQ(id3.Year, QStringLiteral("2003"));
    EXPECT_EQ(id3.Comment, QStringLiteral("Nice one"));
    EXPECT_EQ(id3.Track, QStringLiteral("3"));
    EXPECT_EQ(id3.Genre, QStringLiteral("Rock"));
    QImage picture;
    EXPECT_FALSE(id3.GetAPICImage(picture));

    // Korean titles as Windows taggers wrote them (CP949), and ID3v1.0 without a track.
    QByteArray patched = v1only;
    // Layout of the ID3v1 block: "TAG" at 0, the title at 3 to 32, and the comment at 97 to 126.
    // Byte 125 is therefore comment byte 28, the zero that marks an ID3v1.1 track in byte 126.
    const qsizetype tag = patched.size() - 128;
    // The title is padded with NUL bytes to the full 30-byte field, so no bytes of the old title
    // remain after the replace.
    QByteArray title = QByteArray("\xC7\xD1\xB1\xDB \xB3\xEB\xB7\xA1").leftJustified(30, '\0');
    patched.replace(tag + 3, 30, title);
    patched[tag + 125] = 'x'; // byte 28 of the comment is no longer 0: no track number
    const QString cp949 = Dir() + QStringLiteral("/cp949.mp3");
    ASSERT_TRUE(writeAll(cp949, patched));
    id3.LoadFromFile(cp949);
    EXPECT_EQ(id3.Title, QStringLiteral("한글 노래"));
    EXPECT_EQ(id3.Track, QStringLiteral("0"));

    // A UTF-8 title cut inside a character by the 30-byte field keeps the whole characters.
    patched = v1only;
    // Eleven syllables of three UTF-8 bytes each make 33 bytes. left(30) keeps the first 30 bytes,
    // and the expected title is the first ten syllables.
    patched.replace(tag + 3, 30, QStringLiteral("가나다라마바사아자차카").toUtf8().left(30));
    const QString cut = Dir() + QStringLiteral("/cut.mp3");
    ASSERT_TRUE(writeAll(cut, patched));
    id3.LoadFromFile(cut);
    EXPECT_EQ(id3.Title, QStringLiteral("가나다라마바사아자차"));

    // With both tags every text comes from ID3v2, even one that is empty there.
    const QString v2Title =
        MakeTaggedMp3(Dir(), QStringLiteral("v2title.mp3"),
                      {QStringLiteral("-metadata"), QStringLiteral("title=From v2"),
                       QStringLiteral("-id3v2_version"), QStringLiteral("3")});
    ASSERT_FALSE(v2Title.isEmpty());
    // Appending the saved ID3v1 block gives a file with both tags. The ID3v2 tag holds only a
    // title, so the artist and year must read empty instead of taking the ID3v1 values.
    ASSERT_TRUE(writeAll(v2Title, readAll(v2Title) + both.right(128)));
    id3.LoadFromFile(v2Title);
    EXPECT_EQ(id3.ID3Ver, v2);
    EXPECT_EQ(id3.Title, QStringLiteral("From v2"));
    EXPECT_EQ(id3.Artist, QString());
    EXPECT_EQ(id3.Year, QString());
}

TEST_F(Tags, CoversOfEveryTypeAreDecodedAndBadBytesAreRefused) {
    const QString png =
        MakePicture(Dir(), QStringLiteral("red.png"), QStringLiteral("red"), 40, 30);
    const QString jpg =
        MakePicture(Dir(), QStringLiteral("blue.jpg"), QStringLiteral("blue"), 48, 32);
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(jpg.isEmpty());
    // Each case gives a cover file, the ID3v2 version to write, and the size and fill colour the
    // decoded cover must show. PNG is tried under both versions and JPEG under 2.3.
    struct Case {
        QString picture, version;
        QSize size;
        QRgb colour;
    } cases[] = {{png, QStringLiteral("3"), {40, 30}, qRgb(255, 0, 0)},
                 {png, QStringLiteral("4"), {40, 30}, qRgb(255, 0, 0)},
                 {jpg, QStringLiteral("3"), {48, 32}, qRgb(0, 0, 255)}};
    // n numbers the output files. It is incremented inside the arg call, so the spoilt copy's name
    // uses the value that was already advanced: cover0 pairs with spoilt1.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.toStdString() + " v" + c.version.toStdString());
        const QString path =
            MakeTaggedMp3(Dir(), QStringLiteral("cover%1.mp3").arg(n++),
                          {QStringLiteral("-id3v2_version"), c.version, QStringLiteral("-metadata"),
                           QStringLiteral("title=Covered")},
                          {c.picture});
        ASSERT_FALSE(path.isEmpty());
        TID3Engine id3;
        id3.LoadFromFile(path);
        EXPECT_EQ(id3.Title, QStringLiteral("Covered"));
        QImage picture;
        // ASSERT rather than EXPECT, so the size and pixel checks never run on an empty image.
        ASSERT_TRUE(id3.GetAPICImage(picture));
        EXPECT_EQ(picture.size(), c.size);
        const QColor centre = picture.pixelColor(c.size.width() / 2, c.size.height() / 2);
        // A tolerance of 24 per channel allows for JPEG compression error in the centre pixel.
        // Green is not checked.
        EXPECT_NEAR(centre.red(), qRed(c.colour), 24);
        EXPECT_NEAR(centre.blue(), qBlue(c.colour), 24);

        // The same file with the picture's bytes spoilt: no picture, and no success claimed.
        QByteArray bytes = readAll(path);
        const QByteArray signature = c.picture.endsWith(QLatin1String(".png"))
                                         ? QByteArray("\x89PNG")
                                         : QByteArray("\xFF\xD8\xFF");
        // The embedded image is found by its format signature. It must lie after offset 0, because
        // the tag header comes before the picture data.
        const qsizetype at = bytes.indexOf(signature);
        ASSERT_GT(at, 0);
        // Overwrites up to 64 bytes from the signature onward, stopping at the end of the file,
        // which destroys the image header.
        for (qsizetype i = at; i < at + 64 && i < bytes.size(); ++i)
            bytes[i] = char(0x5A);
        const QString spoilt = Dir() + QStringLiteral("/spoilt%1.mp3").arg(n);
        ASSERT_TRUE(writeAll(spoilt, bytes));
        // The same engine is reused, so loading the spoilt file must drop the cover decoded from
        // the good file.
        id3.LoadFromFile(spoilt);
        // A pre-sized 2x2 image shows that the failed decode did not replace the caller's image.
        QImage kept(2, 2, QImage::Format_RGB32);
        EXPECT_FALSE(id3.GetAPICImage(kept));
        EXPECT_EQ(kept.size(), QSize(2, 2));
    }
}

TEST_F(Tags, PictureAndLyricsAsTheOnlyOrFirstFrames) {
    const QString png =
        MakePicture(Dir(), QStringLiteral("green.png"), QStringLiteral("green"), 16, 16);
    // With -id3v2_version 0, ffmpeg writes no ID3v2 tag. mid3v2 then creates a fresh tag, so the
    // picture or lyrics frame is the only frame in it.
    const QString bare = MakeTaggedMp3(Dir(), QStringLiteral("bare.mp3"),
                                       {QStringLiteral("-id3v2_version"), QStringLiteral("0")});
    ASSERT_FALSE(bare.isEmpty());
    // A PNG labelled as JPEG, as some taggers do: the content decides.
    const QString pictureOnly = Dir() + QStringLiteral("/apic-first.mp3");
    ASSERT_TRUE(QFile::copy(bare, pictureOnly));
    // The --picture value is file:description:type:mime. Type 3 is the ID3v2 front-cover picture
    // type.
    ASSERT_TRUE(Mid3v2(
        pictureOnly, {QStringLiteral("--picture=") + png + QStringLiteral(":front:3:image/jpeg")}));
    const QString lyricsOnly = Dir() + QStringLiteral("/uslt-first.mp3");
    ASSERT_TRUE(QFile::copy(bare, lyricsOnly));
    // -e makes mid3v2 interpret the backslash escape, so the stored lyrics contain a real newline.
    ASSERT_TRUE(Mid3v2(lyricsOnly,
                       {QStringLiteral("-e"), QStringLiteral("--USLT=desc:첫 줄\\n둘째 줄:kor")}));

    TID3Engine id3;
    id3.LoadFromFile(pictureOnly);
    EXPECT_TRUE(id3.Loaded);
    EXPECT_EQ(id3.Title, QString());
    QImage picture;
    ASSERT_TRUE(id3.GetAPICImage(picture));
    EXPECT_EQ(picture.size(), QSize(16, 16));

    id3.LoadFromFile(lyricsOnly);
    QString lyrics;
    ASSERT_TRUE(id3.GetLyrics(lyrics));
    EXPECT_EQ(lyrics, QStringLiteral("첫 줄\n둘째 줄"));
    EXPECT_FALSE(id3.GetAPICImage(picture));

    // No tag at all, a text file, a folder and a missing file: empty and not loaded.
    const QString text = Dir() + QStringLiteral("/notes.mp3");
    ASSERT_TRUE(writeAll(text, "just some words, no tag here\n"));
    // The engine still holds the lyrics file's results. Each of these paths must therefore leave
    // it unloaded and cleared, which shows that LoadFromFile resets earlier state.
    for (const QString& path :
         QStringList{bare, text, Dir(), Dir() + QStringLiteral("/missing.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        id3.LoadFromFile(path);
        EXPECT_FALSE(id3.Loaded);
        EXPECT_TRUE(id3.FileName.isEmpty());
        EXPECT_TRUE(id3.Title.isEmpty() && id3.Artist.isEmpty() && id3.Track.isEmpty());
        EXPECT_FALSE(id3.GetLyrics(lyrics));
        EXPECT_FALSE(id3.GetAPICImage(picture));
    }
}

TEST_F(Tags, MpegDurationRateAndSampleRateAgreeWithFfprobe) {
    struct Case {
        QString name;
        QStringList args;
        int rate;
        int bitRate; // 0: only near the file's average
        QString vbr;
    } cases[] = {
        {QStringLiteral("cbr.mp3"),
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
          QStringLiteral("128k")},
         44100,
         128,
         QStringLiteral("Info")},
        {QStringLiteral("noxing.mp3"),
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
          QStringLiteral("96k"), QStringLiteral("-write_xing"), QStringLiteral("0")},
         44100,
         96,
         QString()},
        {QStringLiteral("vbr.mp3"),
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-q:a"),
          QStringLiteral("6")},
         44100,
         0,
         QStringLiteral("Xing")},
        {QStringLiteral("mpeg2.mp3"),
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-ar"),
          QStringLiteral("22050"), QStringLiteral("-b:a"), QStringLiteral("64k")},
         22050,
         64,
         QStringLiteral("Info")},
        {QStringLiteral("mpeg25.mp3"),
         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-ar"),
          QStringLiteral("8000"), QStringLiteral("-b:a"), QStringLiteral("32k")},
         8000,
         32,
         QStringLiteral("Info")},
        {QStringLiteral("layer2.mp2"),
         {QStringLiteral("-c:a"), QStringLiteral("mp2"), QStringLiteral("-b:a"),
          QStringLiteral("192k")},
         48000,
         192,
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Only the Layer II case asks MakeTone for 48000 Hz. The 22050 and 8000 cases take their
        // rate from the -ar option in their own arguments.
        const QString path =
            MakeTone(Dir(), c.name, c.args, 440, 7.5, c.rate == 48000 ? 48000 : 44100, 2);
        ASSERT_FALSE(path.isEmpty());
        TMPEGaudio mpeg;
        ASSERT_TRUE(mpeg.ReadFromFile(path));
        EXPECT_EQ(mpeg.SampleRate(), c.rate);
        // Expected "Info" for the constant-rate LAME files, "Xing" for the -q:a variable-rate
        // file, and empty for the -write_xing 0 file and the mp2 file.
        EXPECT_EQ(mpeg.VBRHeader(), c.vbr);
        // A variable-rate file has no single bit rate, so for that case only a plausible value
        // above 16 kbps is required.
        if (c.bitRate)
            EXPECT_EQ(mpeg.BitRate(), c.bitRate);
        else
            EXPECT_GT(mpeg.BitRate(), 16);
        // ffprobe counts the encoder's padding frames differently; a frame or two apart.
        EXPECT_NEAR(mpeg.Duration(), FfprobeDuration(path), 0.15);
    }
}

TEST_F(Tags, MpegReaderSkipsLargeTagsAndFindsNothingInOtherData) {
    // A 300 KB cover in the tag: the first frame lies far beyond the first 64 KB.
    QImage noise(400, 400, QImage::Format_RGB32);
    // Pixel values mixed by multiplication and modulo compress poorly, which keeps the PNG above
    // the 100000 bytes checked below.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 253, (x + y) % 255));
    const QString big = Dir() + QStringLiteral("/noise.png");
    ASSERT_TRUE(noise.save(big));
    ASSERT_GT(QFile(big).size(), 100000);
    const QString covered =
        MakeTaggedMp3(Dir(), QStringLiteral("bigcover.mp3"),
                      {QStringLiteral("-id3v2_version"), QStringLiteral("3")}, {big});
    ASSERT_FALSE(covered.isEmpty());
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.ReadFromFile(covered));
    // The picture sits in the tag in front of the audio, so the first frame must start beyond the
    // picture's size.
    EXPECT_GT(mpeg.FirstFrameOffset(), QFile(big).size());
    EXPECT_NEAR(mpeg.Duration(), FfprobeDuration(covered), 0.15);

    // Other formats and junk: no frame, duration 0.
    const QString flac =
        MakeTone(Dir(), QStringLiteral("t.flac"), {QStringLiteral("-c:a"), QStringLiteral("flac")});
    const QString ogg = MakeTone(Dir(), QStringLiteral("t.ogg"),
                                 {QStringLiteral("-c:a"), QStringLiteral("libvorbis")});
    const QString wav = MakeTone(Dir(), QStringLiteral("t.wav"),
                                 {QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    const QString text = Dir() + QStringLiteral("/text.mp3");
    ASSERT_TRUE(writeAll(text, QByteArray(50000, 'a')));
    // FLAC, Ogg Vorbis, WAV, 50000 bytes of 'a', and a missing file. The reader last read a valid
    // file, so each failure must also reset the duration and bit rate to zero.
    for (const QString& path :
         QStringList{flac, ogg, wav, text, Dir() + QStringLiteral("/none.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        // MakeTone returns empty on failure. This is checked inside the loop because the list is
        // built before any assertion runs.
        ASSERT_FALSE(path.isEmpty());
        EXPECT_FALSE(mpeg.ReadFromFile(path));
        EXPECT_EQ(mpeg.Duration(), 0.0);
        EXPECT_EQ(mpeg.BitRate(), 0);
    }
    // One valid-looking header alone in other data is not a frame.
    QByteArray lone(20000, '\0');
    // A single four-byte header at offset 5000, surrounded by zero bytes. Nothing else in the
    // buffer resembles a frame.
    lone.replace(5000, 4, QByteArray("\xFF\xFB\x90\x64", 4));
    EXPECT_FALSE(mpeg.ReadFromData(lone));
}

// Tags and stream titles in the Korean code page keep the syllables EUC-KR lacks ("똠", "똘"):
// the bytes come from glibc's iconv, as a Windows tagger or station would have written them.
TEST(KoreanCodePage, SyllablesOnlyCp949HasSurviveEveryFallBack) {
    const QString text = QStringLiteral("똠방각하 똘똘이 노래");
    QByteArray bytes;
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.txt")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(text.toUtf8());
    in.close();
    // iconv's standard output is captured into bytes. Requiring exit status 0 makes a system
    // without CP949 conversion fail here rather than at the decoding checks.
    ASSERT_EQ(runProgram(QStringLiteral("iconv"),
                         {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                          QStringLiteral("CP949"), in.fileName()},
                         &bytes),
              0);
    // The same bytes go through three paths: the ID3v1 decoder, the generic tag-text decoder, and
    // an ICY metadata string in its StreamTitle='...'; form.
    EXPECT_EQ(sorabi::audio::DecodeId3Latin1(bytes), text);
    EXPECT_EQ(sorabi::audio::DecodeTagText(bytes), text);
    EXPECT_EQ(sorabi::audio::IcyStreamTitle("StreamTitle='" + bytes + "';"), text);
    // A byte that is not CP949 costs that byte only.
    EXPECT_EQ(sorabi::audio::DecodeTagText(bytes + "\xff"), text + QChar::ReplacementCharacter);
}
