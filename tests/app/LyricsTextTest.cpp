// Lyrics as lines: the line ends of three systems, ".lrc" stamps in their forms, header tags
// and offsets, malformed stamps kept as plain lines, and which line is current at a position.
#include "app/LyricsText.h"

#include "app/LyricsSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the expected line list from UTF-8 literals, so the Korean cases compare as QStrings.
QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}

} // namespace

TEST(LyricsText, SplitsAtEveryKindOfLineEnd) {
    // CRLF, bare LF and bare CR each end a line. A terminator at the very end adds no empty line,
    // two in a row give one empty line, and empty text gives no lines at all.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"one\r\ntwo\r\nthree", Lines({"one", "two", "three"})},
        {"one\ntwo\nthree\n", Lines({"one", "two", "three"})},
        {"one\rtwo\r\rthree\r", Lines({"one", "two", "", "three"})},
        {"one\n\n\ntwo", Lines({"one", "", "", "two"})},
        {"\n", Lines({""})},
        {"", {}},
        {"가사 첫 줄\r\n둘째 줄", Lines({"가사 첫 줄", "둘째 줄"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLyricLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

// Each case is one line and must give one item. Fractions scale by their digit count: .5 is 500
// ms, .34 is 340, .345 is 345. [01:02:50] is 60000 + 2000 + 500 = 62500, and 123 minutes give
// 7380000 ms. A rejected stamp leaves the whole line, stamp included, as text.
TEST(LyricsText, ParsesStampsInEveryFormAndKeepsMalformedLinesAsPlainText) {
    const struct {
        const char* line;
        qint64 pos; // -1: kept as a plain line
        const char* text;
    } cases[] = {
        {"[00:12]twelve", 12000, "twelve"},
        {"[00:12.5]tenths", 12500, "tenths"},
        {"[00:12.34]hundredths", 12340, "hundredths"},
        {"[00:12.345]thousandths", 12345, "thousandths"},
        {"[01:02:50]colon fraction", 62500, "colon fraction"},
        {"[123:00.00]long song", 7380000, "long song"},
        {"[00:7x]bad digits", -1, "[00:7x]bad digits"},
        {"[00:61.00]seconds past 59", -1, "[00:61.00]seconds past 59"},
        {"[0012]no colon", -1, "[0012]no colon"},
        {"[00:12.3456]too many digits", -1, "[00:12.3456]too many digits"},
        {"[00:12", -1, "[00:12"},
        {"plain words", -1, "plain words"},
        {"[00:05]", 5000, ""},
    };
    for (const auto& c : cases) {
        const TLyricItemList list = ParseLrc(QString::fromUtf8(c.line));
        ASSERT_EQ(list.Count(), 1) << c.line;
        EXPECT_EQ(list.GetItem(0).MusicPos, c.pos) << c.line;
        EXPECT_EQ(list.GetItem(0).Text, QString::fromUtf8(c.text)) << c.line;
    }
}

TEST(LyricsText, HeadersOffsetRepeatedStampsAndOrder) {
    // The offset of 500 is taken off every stamp, so [00:10.00] gives 9500. Header tags make no
    // lines, and the double stamp gives chorus twice. Timed lines are ordered by time, while the
    // unstamped "between" stays after "third".
    const TLyricItemList list = ParseLrc(QStringLiteral("[ar:Someone]\r\n"
                                                        "[ti:A Song]\r\n"
                                                        "[offset:500]\r\n"
                                                        "[00:40.00]third\r\n"
                                                        "between\r\n"
                                                        "[00:10.00][00:50.00]chorus\r\n"
                                                        "[00:20.00]second\r\n"));
    const QStringList expected = {QStringLiteral("chorus"), QStringLiteral("second"),
                                  QStringLiteral("third"), QStringLiteral("between"),
                                  QStringLiteral("chorus")};
    EXPECT_EQ(list.Texts(), expected);
    EXPECT_EQ(list.GetItem(0).MusicPos, 9500);
    EXPECT_TRUE(list.Timed());
    // The current line: the last stamped at or before the position.
    const struct {
        qint64 pos;
        int index;
    } at[] = {{0, -1}, {9499, -1}, {9500, 0}, {30000, 1}, {39500, 2}, {45000, 2}, {49500, 4}};
    // Before the first stamp nothing is current (-1). At 45000 the answer is still "third" (2),
    // not "between" (3), because the unstamped line is never current. 49500 is the second chorus.
    for (const auto& c : at)
        EXPECT_EQ(list.IndexAt(c.pos), c.index) << c.pos;
}

// All seven input lines become items, and the stamped "ok" line stays at index 5 and is current at
// position 0. Text with no stamp at all is not Timed.
TEST(LyricsText, GarbageNeverCrashesAndLosesNoLine) {
    const QString garbage =
        QStringLiteral("[[[::]]]\n[99999:00]x\n]\n[\n[:]\n[00:00.00]ok\n\x01\x02");
    const TLyricItemList list = ParseLrc(garbage);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.IndexAt(0), 5);
    EXPECT_FALSE(ParseLrc(QStringLiteral("no stamps\nat all")).Timed());
}

TEST(LyricsSource, FindsTheLrcBesideTheFileWhateverItsCase) {
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("Song [live].mp3"));
    // Creates the music file empty; with no lrc beside it, nothing is found.
    QFile(music).open(QIODevice::WriteOnly);
    EXPECT_TRUE(FindLrcFile(music).isEmpty());
    const QString lrc = dir.filePath(QStringLiteral("song [LIVE].Lrc"));
    QFile file(lrc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The lrc opens with a UTF-8 byte order mark, which must not stop the first stamp from
    // parsing.
    file.write("\xEF\xBB\xBF[00:01.00]\xEC\x95\x88\xEB\x85\x95\n");
    file.close();
    // Case differences in both the base name and the extension still match, and the brackets in
    // the name are taken literally.
    EXPECT_EQ(FindLrcFile(music), lrc);
    const TLyricItemList items = LoadSyncLyrics(music);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetItem(0).Text, QStringLiteral("안녕"));
    EXPECT_EQ(items.GetItem(0).MusicPos, 1000);
}
