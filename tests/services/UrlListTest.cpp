// The station-list files: the encodings a list may declare, what the program writes and reads
// back, and what happens to a damaged or missing list.
#include "services/UrlListFile.h"
#include "services/UrlLists.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Korean names, one with a syllable only CP949 proper has ("똠").
const QString kKoreanList =
    QStringLiteral("<SRUrlList>\n"
                   "  <Item title=\"똠방각하 방송\" url=\"http://a.example:8000/live\"/>\n"
                   "  <Item title=\"국악 FM\" url=\"http://b.example/stream\"/>\n"
                   "</SRUrlList>\n");
// The expected items in file order, each as title and URL. Every encoding row must give exactly
// these.
const TUrlItems kKoreanItems = {
    {QStringLiteral("똠방각하 방송"), QStringLiteral("http://a.example:8000/live")},
    {QStringLiteral("국악 FM"), QStringLiteral("http://b.example/stream")}};

// The text in CP949, as iconv makes it.
QByteArray ToCp949(const QString& text) {
    // If iconv cannot run, the output is empty. ReadsTheDeclaredEncoding catches that with
    // ASSERT_FALSE before any row is checked.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QStringLiteral("CP949")});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The declared names euc-kr, ks_c_5601-1987 and CP949 all read the same CP949 bytes, and a BOM
// before the declaration is accepted. With no declaration, both the UTF-8 bytes and the CP949
// bytes must give the same items, so Parse tells them apart by content alone.
TEST(UrlListFile, ReadsTheDeclaredEncoding) {
    const QByteArray cp949 = ToCp949(kKoreanList);
    ASSERT_FALSE(cp949.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
    } table[] = {
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + kKoreanList.toUtf8()},
        {"utf-8 with BOM",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kKoreanList.toUtf8()},
        {"no declaration, utf-8", kKoreanList.toUtf8()},
        {"euc-kr", "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n" + cp949},
        {"ks_c_5601-1987", "<?xml version='1.0' encoding='ks_c_5601-1987'?>\n" + cp949},
        {"CP949", "<?xml version=\"1.0\" encoding=\"CP949\" standalone=\"yes\"?>\r\n" + cp949},
        {"no declaration, cp949", cp949},
    };
    for (const auto& row : table) {
        TUrlItems items;
        EXPECT_EQ(UrlListFile::Parse(row.bytes, items), UrlListFile::TReadResult::Ok) << row.name;
        EXPECT_EQ(items, kKoreanItems) << row.name;
    }
}

// The rows are an empty input, an unclosed tag, a wrong root element, an unknown encoding name and
// binary data. items is prefilled with "old" to show that Parse clears it even when it returns
// Damaged.
TEST(UrlListFile, RefusesWhatIsNotAStationList) {
    const QByteArray table[] = {
        "",
        "<SRUrlList><Item title=\"a\" url=\"b\"",
        "<EQList><Item title=\"a\" url=\"b\"/></EQList>",
        "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><SRUrlList/>",
        QByteArray("\0\1\2\3garbage", 11),
    };
    for (const QByteArray& bytes : table) {
        TUrlItems items{{QStringLiteral("old"), QStringLiteral("old")}};
        EXPECT_EQ(UrlListFile::Parse(bytes, items), UrlListFile::TReadResult::Damaged)
            << bytes.constData();
        EXPECT_TRUE(items.isEmpty());
    }
}

// A missing title or url becomes an empty string, and the Note element before the first Item is
// skipped.
TEST(UrlListFile, MissingAttributesAndOtherElements) {
    TUrlItems items;
    ASSERT_EQ(UrlListFile::Parse(
                  "<SRUrlList><Note/><Item url=\"u\"/><Item title=\"t\"/></SRUrlList>", items),
              UrlListFile::TReadResult::Ok);
    // Reading starts at the first "Item" and follows its siblings.
    EXPECT_EQ(items,
              (TUrlItems{{QString(), QStringLiteral("u")}, {QStringLiteral("t"), QString()}}));
}

// Markup characters, quotes and ampersands survive the write and read-back. Leading and trailing
// spaces are trimmed. Tab and newline stay inside the title, but the \x01 control character is
// dropped.
TEST(UrlListFile, WritesAndReadsBackMarkupCharacters) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("User.XML"));
    const TUrlItems written = {
        {QStringLiteral("  <b>굵게</b> & \"따옴표\" 'apos'  "),
         QStringLiteral(" http://x.example/?a=1&b=<2> ")},
        {QStringLiteral("탭\t줄\n바꿈\x01제어"), QStringLiteral("mms://y.example/live")},
    };
    ASSERT_TRUE(UrlListFile::Write(path, written));
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"))
        << bytes.constData();
    TUrlItems read;
    ASSERT_EQ(UrlListFile::Read(path, read), UrlListFile::TReadResult::Ok);
    // Trimmed; a control character XML cannot carry is left out rather than spoiling the file.
    EXPECT_EQ(read,
              (TUrlItems{
                  {QStringLiteral("<b>굵게</b> & \"따옴표\" 'apos'"),
                   QStringLiteral("http://x.example/?a=1&b=<2>")},
                  {QStringLiteral("탭\t줄\n바꿈제어"), QStringLiteral("mms://y.example/live")},
              }));
    // Only User.XML remains after writing, with no temporary or backup file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("User.XML")});
}

// The user folder is dir/Url and the installed list is dir/installed/Default.XML; neither exists
// until a test writes it. dir is declared first, because installed and lists are built from its
// path.
class UrlLists : public ::testing::Test {
protected:
    QString Url(const QString& name) const { return dir.filePath(QStringLiteral("Url/") + name); }
    QTemporaryDir dir;
    QString installed = dir.filePath(QStringLiteral("installed/Default.XML"));
    TUrlLists lists{dir.filePath(QStringLiteral("Url")), installed};
    TUrlItems items;
};

// With no user list, GetUrlList(false) copies the installed file byte for byte into
// Url/Default.XML and returns its items. User.XML is not created at that point.
TEST_F(UrlLists, TheInstalledListIsCopiedInAndShownWhileTheUserHasNone) {
    QDir().mkpath(QFileInfo(installed).path());
    WriteFile(installed, "<?xml version=\"1.0\" encoding=\"euc-kr\"?>" + ToCp949(kKoreanList));
    lists.GetUrlList(false, items);
    EXPECT_EQ(items, kKoreanItems);
    EXPECT_EQ(ReadFile(Url(QStringLiteral("Default.XML"))), ReadFile(installed));
    EXPECT_FALSE(QFile::exists(Url(QStringLiteral("User.XML"))));

    // After an added station the user's file holds the default stations and the new one.
    items.append({QStringLiteral("새 방송"), QStringLiteral("http://new.example/")});
    // SaveUrlList writes User.XML. Afterwards false reads the saved list, while true still returns
    // the default stations alone.
    ASSERT_TRUE(lists.SaveUrlList(items));
    TUrlItems again;
    lists.GetUrlList(false, again);
    EXPECT_EQ(again, items);
    lists.GetUrlList(true, again);
    EXPECT_EQ(again, kKoreanItems);
}

// A user list that does not parse is renamed to User.XML.damaged, and SetAsidePath reports that
// path. The default stations are shown in its place.
TEST_F(UrlLists, ADamagedUserListIsKeptAsideAndTheDefaultShows) {
    QDir().mkpath(QFileInfo(installed).path());
    WriteFile(installed, kKoreanList.toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("Url")));
    const QByteArray damaged = "<?xml version=\"1.0\"?><SRUrlList><Item title=\"내 방송\" url=";
    WriteFile(Url(QStringLiteral("User.XML")), damaged);
    lists.GetUrlList(false, items);
    EXPECT_EQ(items, kKoreanItems);
    EXPECT_EQ(lists.SetAsidePath(), Url(QStringLiteral("User.XML.damaged")));
    EXPECT_EQ(ReadFile(Url(QStringLiteral("User.XML.damaged"))), damaged);
    EXPECT_FALSE(QFile::exists(Url(QStringLiteral("User.XML"))));
    // A second damaged list does not replace the first one kept.
    WriteFile(Url(QStringLiteral("User.XML")), "not xml");
    // The next damaged list gets the ".1" suffix, so the first one set aside keeps its bytes.
    lists.GetUrlList(false, items);
    EXPECT_EQ(ReadFile(Url(QStringLiteral("User.XML.damaged"))), damaged);
    EXPECT_EQ(ReadFile(Url(QStringLiteral("User.XML.damaged.1"))), "not xml");
}

// With neither file present, both calls clear the prefilled list.
TEST_F(UrlLists, NoListAnywhereGivesAnEmptyList) {
    items = {{QStringLiteral("x"), QStringLiteral("y")}};
    lists.GetUrlList(false, items);
    EXPECT_TRUE(items.isEmpty());
    lists.GetUrlList(true, items);
    EXPECT_TRUE(items.isEmpty());
}

TEST(InstalledDefaultList, IsAStationList) {
    TUrlItems items;
    ASSERT_EQ(
        UrlListFile::Read(sorabi::test::sourcePath(QStringLiteral("data/Default.XML")), items),
        UrlListFile::TReadResult::Ok);
    EXPECT_GE(items.size(), 3);
    for (const TUrlItem& item : items) {
        EXPECT_FALSE(item.Title.isEmpty());
        EXPECT_TRUE(item.Url.startsWith(QLatin1String("http://"))) << item.Url.toStdString();
    }
}

} // namespace
