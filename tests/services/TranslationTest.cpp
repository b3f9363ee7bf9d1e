/*
 * Checks the MO catalogue reader, the translator that picks a language folder, and the widget
 * translator. Catalogues are built either by GNU msgfmt from a PO text inside a temporary folder
 * per test, or byte by byte for the header and damage cases. The translator looks for
 * <folder>/<code>/sorabi.mo and falls back from a regional code to its two-letter folder. It turns
 * translation off when the catalogue does not declare UTF-8. The widget helpers translate a tree
 * once, and later retranslate it from the texts it held before.
 */
#include "services/ComponentTranslator.h"
#include "services/MoCatalog.h"
#include "services/Translator.h"
#include "tests/support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A header entry with the charset, two translated entries, and one entry whose empty msgstr leaves
// it untranslated.
const char* const kEnglishPo = R"po(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "소라비"
msgstr "Sorabi"

msgid "재생"
msgstr "Play"

msgid "없음"
msgstr ""
)po";

// Builds a catalogue with GNU msgfmt into <locale>/<code>/sorabi.mo.
QString buildCatalogue(const QString& locale, const QString& code, const QByteArray& po,
                       const QString& endianness = QStringLiteral("little")) {
    // The .po file is written beside the language folder, and msgfmt writes the catalogue into
    // that folder in the requested byte order. A non-zero exit fails the test, but the path is
    // still returned.
    QDir(locale).mkpath(code);
    const QString poPath = locale + QLatin1Char('/') + code + QStringLiteral(".po");
    QFile file(poPath);
    file.open(QIODevice::WriteOnly);
    file.write(po);
    file.close();
    const QString mo = locale + QLatin1Char('/') + code + QStringLiteral("/sorabi.mo");
    const int status = sorabi::test::runProgram(
        QStringLiteral("msgfmt"),
        {QStringLiteral("--endianness=") + endianness, QStringLiteral("-o"), mo, poPath});
    EXPECT_EQ(status, 0);
    return mo;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class TranslationTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder, which is removed with the fixture.
    QTemporaryDir dir;
    QString locale() const { return dir.path(); }
};

} // namespace

TEST_F(TranslationTest, ReadsCataloguesOfBothByteOrders) {
    for (const QString& endianness : {QStringLiteral("little"), QStringLiteral("big")}) {
        SCOPED_TRACE(endianness.toStdString());
        const auto catalog = MoCatalog::fromFile(
            buildCatalogue(locale(), QStringLiteral("en-US"), kEnglishPo, endianness));
        ASSERT_TRUE(catalog.has_value());
        EXPECT_EQ(catalog->lookup(QStringLiteral("재생")), QStringLiteral("Play"));
        // An entry with an empty translation reads as null, the same as a text the catalogue does
        // not know.
        EXPECT_TRUE(catalog->lookup(QStringLiteral("없음")).isNull()); // untranslated
        EXPECT_TRUE(catalog->lookup(QStringLiteral("모름")).isNull());
        EXPECT_TRUE(catalog->declaresUtf8Charset());
    }
}

// A little-endian catalogue whose only entry is the header.
QByteArray headerOnlyCatalogue(const QByteArray& header) {
    // Layout traced: a 28-byte header, then the originals table with one length-offset pair at 28
    // and the translations table with one pair at 36. From 44 come the empty original's
    // terminator, the header text from 45 and its terminator. Counts and offsets are written
    // little-endian, and the revision at 4 stays 0.
    QByteArray mo(28 + 16, '\0');
    const auto put = [&mo](int at, quint32 value) { qToLittleEndian(value, mo.data() + at); };
    put(0, 0x950412de);
    put(8, 1);   // one entry
    put(12, 28); // originals table
    put(16, 36); // translations table
    put(28, 0);  // the header's original: empty, at the end
    put(32, 44);
    put(36, quint32(header.size()));
    put(40, 45);
    return mo + QByteArray(1, '\0') + header + QByteArray(1, '\0');
}

TEST(MoCatalogHeader, Utf8IsFoundOnlyInTheContentTypeLine) {
    // The field name and the charset value match regardless of case, spaces may sit around the
    // equals sign, and no trailing newline is needed. Another charset does not count, nor does
    // charset in another field, an X- prefixed field name, or charset without a value.
    const std::pair<const char*, bool> cases[] = {
        {"Content-Type: text/plain; charset=UTF-8\n", true},
        {"Project-Id-Version: x\ncontent-type: text/plain; CHARSET = utf-8\n", true},
        {"Content-Type: text/plain; charset=utf-8", true},
        {"Content-Type: text/plain; charset=EUC-KR\n", false},
        {"Content-Type: text/plain\nX-Note: charset=UTF-8\n", false},
        {"X-Content-Type: text/plain; charset=UTF-8\n", false},
        {"Content-Type: text/plain; charset\n", false},
    };
    for (const auto& [header, utf8] : cases) {
        SCOPED_TRACE(header);
        const auto catalog = MoCatalog::fromData(headerOnlyCatalogue(header));
        ASSERT_TRUE(catalog.has_value());
        EXPECT_EQ(catalog->declaresUtf8Charset(), utf8);
    }
}

TEST_F(TranslationTest, DamagedCataloguesAreRefusedWithoutOverRead) {
    const QByteArray good = readAll(buildCatalogue(locale(), QStringLiteral("en-US"), kEnglishPo));
    // Every truncation of a good file, and the file with its count or a table offset huge.
    for (qsizetype size = 0; size < good.size(); ++size) {
        // Each prefix, from empty to one byte short, must be either refused or read as at most two
        // entries.
        const auto catalog = MoCatalog::fromData(good.left(size));
        if (catalog) { // a cut inside unused padding may still read
            EXPECT_LE(catalog->size(), 2);
        }
    }
    for (int offset = 8; offset <= 16; offset += 4) {
        // Setting all four bytes at 8, 12 or 16 to 0xff makes the entry count or a table offset
        // huge, and each such file must be refused.
        QByteArray hostile = good;
        hostile[offset] = hostile[offset + 1] = hostile[offset + 2] = hostile[offset + 3] =
            char(0xff);
        EXPECT_FALSE(MoCatalog::fromData(hostile).has_value()) << offset;
    }
    // Bytes without the magic number are refused, and so are no bytes at all.
    EXPECT_FALSE(MoCatalog::fromData(QByteArray(4096, 'x')).has_value());
    EXPECT_FALSE(MoCatalog::fromData(QByteArray()).has_value());
}

TEST_F(TranslationTest, ACatalogueWhoseEntriesAllNameTheWholeFileIsRefused) {
    // 1 MiB whose every table entry (both tables at offset 28) is the string of the file's
    // bytes from offset 1 on: read naively, 131,068 entries copy a mebibyte each.
    const qint64 size = 1 << 20;
    // (1048576 − 28) / 8 gives 131,068 pairs, which fill the file after the header.
    const quint32 count = quint32((size - 28) / 8);
    QByteArray hostile(size, '\x01');
    auto put = [&](qint64 at, quint32 value) { qToLittleEndian(value, hostile.data() + at); };
    // Both the originals table and the translations table start at 28, so each pair serves as
    // both.
    for (auto [at, value] : {std::pair{0, 0x950412deu}, {4, 0u}, {8, count}, {12, 28u}, {16, 28u}})
        put(at, value);
    for (quint32 i = 0; i < count; ++i) {
        // A length of 1048575 from offset 1 reaches exactly the end of the file.
        put(28 + i * 8, quint32(size - 1));
        put(28 + i * 8 + 4, 1);
    }
    EXPECT_FALSE(MoCatalog::fromData(hostile).has_value());
}

TEST_F(TranslationTest, CatalogueWithoutUtf8TurnsTranslationOff) {
    QByteArray po = kEnglishPo;
    po.replace("charset=UTF-8", "charset=EUC-KR");
    po.replace("소라비", QByteArray("\xbc\xd2\xb6\xf3\xba\xf1")); // the same text in EUC-KR
    po.replace("재생", QByteArray("\xc0\xe7\xbb\xfd"));
    po.replace("없음", QByteArray("\xbe\xf8\xc0\xbd"));
    const QString mo = buildCatalogue(locale(), QStringLiteral("de-DE"), po);
    TTranslator translator(locale(), QStringLiteral("sorabi"));
    QString title, text;
    // The handler captures the title and message that UseLanguage reports.
    translator.setCharsetProblemHandler([&](const QString& t, const QString& x) {
        title = t;
        text = x;
    });
    translator.UseLanguage(QStringLiteral("de-DE"));
    EXPECT_EQ(title, QStringLiteral("Localization problem"));
    // The message names both the language code and the catalogue's path.
    EXPECT_EQ(text, QStringLiteral("The translation for the language code de-DE (in ") + mo +
                        QStringLiteral(") does not have charset=utf-8 in its Content-Type. "
                                       "Translations are turned off."));
    EXPECT_TRUE(translator.translationsOff());
    // With translations off, texts come back unchanged.
    EXPECT_EQ(translator.translate(QStringLiteral("재생")), QStringLiteral("재생"));
}

TEST_F(TranslationTest, LanguageFoldersAndTheTwoLetterFallBack) {
    buildCatalogue(locale(), QStringLiteral("en-US"), kEnglishPo);
    buildCatalogue(locale(), QStringLiteral("de"),
                   QByteArray(kEnglishPo).replace("Play", "Abspielen"));
    QDir(locale()).mkpath(QStringLiteral("fr-FR")); // a folder without a catalogue
    TTranslator translator(locale(), QStringLiteral("sorabi"));

    // The list holds the folders that contain a catalogue, with en-US given as en-us, plus ko-KR,
    // which has no folder; fr-FR is left out.
    EXPECT_EQ(
        translator.GetListOfLanguages(),
        (QStringList{QStringLiteral("de"), QStringLiteral("en-us"), QStringLiteral("ko-KR")}));
    // Neither the letter case nor an underscore separator stops en-US's catalogue from being
    // found.
    translator.UseLanguage(QStringLiteral("EN_us"));
    EXPECT_EQ(translator.translate(QStringLiteral("재생")), QStringLiteral("Play"));
    translator.UseLanguage(QStringLiteral("de-AT"));
    // Falling back to de keeps the requested de-AT as the current language.
    EXPECT_EQ(translator.GetCurrentLanguage(), QStringLiteral("de-AT"));
    EXPECT_EQ(translator.translate(QStringLiteral("재생")), QStringLiteral("Abspielen"));
    translator.UseLanguage(QStringLiteral("fr-FR"));
    // A folder without a catalogue leaves the originals in place.
    EXPECT_EQ(translator.translate(QStringLiteral("재생")), QStringLiteral("재생"));
}

TEST_F(TranslationTest, StartupChoiceTakesTheFirstArgumentThatNamesALanguage) {
    const QStringList available{QStringLiteral("en-us"), QStringLiteral("ko-KR")};
    struct Case {
        QString stored;
        QStringList arguments;
        QString expected;
    } cases[] = {
        {QStringLiteral("ko-KR"), {QStringLiteral("en_US")}, QStringLiteral("en-US")},
        {QStringLiteral("ko-KR"),
         {QStringLiteral("/tmp/a.mp3"), QStringLiteral("EN-us")},
         QStringLiteral("EN-us")},
        {QStringLiteral("fr-FR"), {QStringLiteral("/tmp/a.mp3")}, QStringLiteral("fr-FR")},
        {QString(), {}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStartupLanguage(c.stored, c.arguments, available), c.expected);
}

TEST_F(TranslationTest, WidgetTreesTranslateAndRetranslateFromTheOriginals) {
    buildCatalogue(locale(), QStringLiteral("en-US"), kEnglishPo);
    buildCatalogue(
        locale(), QStringLiteral("de-DE"),
        QByteArray(kEnglishPo).replace("Play", "Abspielen").replace("\"Sorabi\"", "\"Sorabi DE\""));
    TTranslator translator(locale(), QStringLiteral("sorabi"));
    const auto tr = [&](const QString& text) { return translator.translate(text); };

    QWidget window;
    window.setObjectName(QStringLiteral("소라비"));
    window.setWindowTitle(QStringLiteral("소라비"));
    auto* button = new QPushButton(QStringLiteral("재생"), &window);
    button->setToolTip(QStringLiteral("재생"));
    auto* count = new QLabel(QStringLiteral("재생"), &window);
    // A property marked this way keeps its text through translation.
    ComponentTranslator::MarkUntranslated(count, "text");
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("재생"), QStringLiteral("소라비")});
    auto* menu = new QMenu(QStringLiteral("소라비"), &window);
    QAction* action = menu->addAction(QStringLiteral("재생"));

    translator.UseLanguage(QStringLiteral("en-US"));
    ComponentTranslator::TranslateComponent(&window, tr);
    EXPECT_TRUE(ComponentTranslator::IsTranslated(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sorabi"));
    // objectName is not a shown text, so it stays as it was.
    EXPECT_EQ(window.objectName(), QStringLiteral("소라비"));
    EXPECT_EQ(button->text(), QStringLiteral("Play"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Play"));
    EXPECT_EQ(count->text(), QStringLiteral("재생"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Sorabi"));
    EXPECT_EQ(menu->title(), QStringLiteral("Sorabi"));
    EXPECT_EQ(action->text(), QStringLiteral("Play"));

    // The program changes a text after translation: that text is the new original.
    button->setToolTip(QStringLiteral("소라비"));
    translator.UseLanguage(QStringLiteral("de-DE"));
    // Retranslation starts from the stored originals, except where the program set a new text,
    // which is then translated afresh.
    ComponentTranslator::RetranslateComponent(&window, tr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sorabi DE"));
    EXPECT_EQ(button->text(), QStringLiteral("Abspielen"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Sorabi DE"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Abspielen"));
    EXPECT_EQ(action->text(), QStringLiteral("Abspielen"));

    QWidget unmarked;
    unmarked.setWindowTitle(QStringLiteral("소라비"));
    // A tree that was never passed to TranslateComponent is left alone by RetranslateComponent.
    ComponentTranslator::RetranslateComponent(&unmarked, tr);
    EXPECT_EQ(unmarked.windowTitle(), QStringLiteral("소라비"));
}
