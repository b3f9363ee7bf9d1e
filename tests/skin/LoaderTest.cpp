// The skin loader on the default package and on small folder packages: sheet selection,
// cutting, painting windows, the font block, errors that leave windows as they were.
#include "skin/SkinCatalogue.h"
#include "skin/SkinImage.h"
#include "skin/SkinLoader.h"
#include "skin/SkinScheme.h"
#include "tests/skin/SkinFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString folderOf(const skinfixture::Package& package) {
    // The counter persists across tests, so each call writes a fresh folder (skin1, skin2, ...)
    // and no package overwrites another within a run.
    static int counter = 0;
    const QString dir = sorabi::test::testHome() + QStringLiteral("/skin%1").arg(++counter);
    EXPECT_TRUE(skinfixture::writeFolder(package, dir));
    return dir;
}

QColor pixel(const QImage& image, int x = 0, int y = 0) {
    return image.pixelColor(x, y);
}

} // namespace

TEST(SkinSheets, SelectionBySkinTypeAndLanguage) {
    struct Case {
        TSRFormRecord form;
        int type;
        const char* language;
        const char* sheet;
    };
    const Case cases[] = {
        {frControl, 0, "ko-KR", "Control_bmp"},
        {frControl, 1, "ko-KR", "Control_BLUE_bmp"},
        {frMini, 0, "en-us", "Mini_bmp"},
        {frMini, 1, "en-us", "Mini_BLUE_bmp"},
        {frPL, 0, "ko-KR", "PL_bmp"},
        {frPL, 0, "EN-US", "PL_en_bmp"},
        {frPL, 0, "ko-kr", "PL_bmp"},
        {frPL, 1, "EN-US", "PL_BLUE_bmp"},
        {frEQ, 0, "EN-US", "EQ_en_bmp"},
        {frEQ, 1, "en-us", "EQ_BLUE_bmp"},
        {frEQ, 0, "ko_KR", "EQ_bmp"},
        {frEQ, 0, "de-DE", "EQ_en_bmp"},
        {frLyrics, 1, "ko-KR", "Lyrics_bmp"},
        {frAlphaLyrics, 0, "ko-KR", "AlphaLyrics_bmp"},
        {frControl, 7, "ko-KR", "Control_bmp"},
        {frPL, -1, "en-us", "PL_en_bmp"},
        {frControl, 2, "ko-KR", ""},
        {frPL, 2, "ko-KR", ""},
        {frEQ, 2, "en-us", ""},
        {frMini, 2, "ko-KR", ""},
        {frLyrics, 2, "ko-KR", "Lyrics_bmp"},
        {frNone, 0, "ko-KR", ""},
        {frEnv, 1, "ko-KR", ""},
    };
    // The cases show the rules. Language matching ignores case. A language other than Korean gets
    // the English sheet for PL and EQ. Unknown types such as 7 or -1 fall back to type 0. Type 2
    // empties the Control, Mini, PL and EQ sheets but not Lyrics. frNone and frEnv never have a
    // sheet.
    for (const Case& c : cases)
        EXPECT_EQ(skinSheetName(c.form, c.type, QLatin1String(c.language)), QLatin1String(c.sheet))
            << int(c.form) << " type " << c.type << " " << c.language;
}

TEST(SkinLoader, DefaultPackageHasEveryCatalogueImageAtItsControlsSize) {
    // Three combinations: both languages for type 0, and type 1 in Korean.
    for (const auto& [type, language] : {std::pair{0, "ko-KR"}, {0, "en-us"}, {1, "ko-KR"}}) {
        TSkinLoader loader;
        QString error;
        ASSERT_TRUE(loader.setSkinType(type, &error));
        ASSERT_TRUE(loader.setLanguage(QLatin1String(language), &error));
        ASSERT_TRUE(loader.setSkinDataFileName(skinfixture::defaultSkinPath(), &error))
            << error.toStdString();
        // Guards the count, so an entry added to or dropped from the catalogue shows here.
        ASSERT_EQ(skinImageCatalogue().size(), 244);
        for (const TSkinImageSpec& spec : skinImageCatalogue()) {
            QImage image;
            ASSERT_EQ(loader.cutImage(spec.form, spec.name, &image, &error),
                      TSkinDescriptor::Lookup::Found)
                << spec.name.toStdString() << " " << error.toStdString();
            // A zero width in the spec means "as wide as the sheet allows". The expected width is
            // the image width rounded down to a multiple of the frame count; 100 pixels with 3
            // frames gives 99.
            const int width = spec.width ? spec.width : image.width() - image.width() % spec.frames;
            const int height = spec.height ? spec.height : image.height();
            EXPECT_EQ(image.size(), QSize(width, height)) << spec.name.toStdString();
            EXPECT_FALSE(image.isNull()) << spec.name.toStdString();
        }
        // Lower bounds on the note strip, which is loaded with the package rather than cut from a
        // sheet.
        EXPECT_GE(loader.noteImage().width(), 57 * 64);
        EXPECT_GE(loader.noteImage().height(), 76);
        QString maker;
        // Reads a named value from the package's skin information.
        ASSERT_TRUE(loader.GetSkinInfo(QStringLiteral("Maker"), &maker, &error));
        EXPECT_EQ(maker, QStringLiteral("Sorabi"));
    }
}

TEST(SkinLoader, DefaultStateImagesDiffer) {
    // Hover and pressed pictures must be visibly different from the resting one.
    TSkinLoader loader;
    QString error;
    ASSERT_TRUE(loader.setSkinDataFileName(skinfixture::defaultSkinPath(), &error));
    QSet<QString> names;
    for (const TSkinImageSpec& spec : skinImageCatalogue())
        names.insert(spec.name);
    for (const TSkinImageSpec& spec : skinImageCatalogue()) {
        // Strips a 5-character suffix such as "_OVER" or "_DOWN" to get the resting name. Names
        // without such a suffix are skipped below, so the stripped value only matters for states.
        QString rest = spec.name.left(spec.name.size() - 5);
        // The states of this control are compared against the resting picture of
        // SRSKIN_MINI_BUTTON_CLOSE.
        if (rest == QLatin1String("SRSKIN_MINI_BUTTON_CLOSEL"))
            rest = QStringLiteral("SRSKIN_MINI_BUTTON_CLOSE");
        // A state is a name ending in _OVER or _DOWN whose resting name exists.
        if ((!spec.name.endsWith(QLatin1String("_OVER")) &&
             !spec.name.endsWith(QLatin1String("_DOWN"))) ||
            !names.contains(rest))
            continue;
        QImage a, b;
        ASSERT_EQ(loader.cutImage(spec.form, rest, &a, &error), TSkinDescriptor::Lookup::Found)
            << rest.toStdString();
        ASSERT_EQ(loader.cutImage(spec.form, spec.name, &b, &error),
                  TSkinDescriptor::Lookup::Found);
        // Identical pictures would mean the state was cut from the resting rectangle.
        EXPECT_NE(a, b) << spec.name.toStdString();
    }
}

TEST(SkinLoader, SeaSheetIsCutWithTheSameRectangle) {
    // Two sheets of the same layout, differing only in the colour of one area, so a cut shows
    // which sheet it came from.
    auto package = skinfixture::minimal();
    package.bitmaps[QStringLiteral("Control_bmp")] = skinfixture::sheet(Qt::black, Qt::red);
    package.bitmaps[QStringLiteral("Control_BLUE_bmp")] = skinfixture::sheet(Qt::black, Qt::blue);
    const QString dir = folderOf(package);
    TSkinLoader loader;
    QString error;
    ASSERT_TRUE(loader.setSkinDataFileName(dir, &error)) << error.toStdString();
    QImage image;
    ASSERT_EQ(loader.cutImage(frControl, QStringLiteral("SRSKIN_TEST"), &image, &error),
              TSkinDescriptor::Lookup::Found);
    EXPECT_EQ(image.size(), QSize(30, 40));
    EXPECT_EQ(pixel(image), QColor(Qt::red));
    // Type 1 selects the BLUE sheet; the same 30 x 40 rectangle must come from it, down to its
    // bottom-right pixel.
    ASSERT_TRUE(loader.setSkinType(1, &error));
    loader.cutImage(frControl, QStringLiteral("SRSKIN_TEST"), &image, &error);
    EXPECT_EQ(pixel(image), QColor(Qt::blue));
    EXPECT_EQ(pixel(image, 29, 39), QColor(Qt::blue));
    // And back: the default sheet and the default colours return.
    ASSERT_TRUE(loader.setSkinType(0, &error));
    loader.cutImage(frControl, QStringLiteral("SRSKIN_TEST"), &image, &error);
    EXPECT_EQ(pixel(image), QColor(Qt::red));
    // After switching back, the colour scheme must be type 0's again, not type 1's.
    EXPECT_EQ(skinScheme(loader.SkinType()).listColor, 0u);
    EXPECT_EQ(skinScheme(loader.SkinType()).spectrumPen, 8900546u);
}

TEST(SkinLoader, DrawSkinDataKeepsThePictureForUnknownNamesAndBadRectangles) {
    auto package = skinfixture::minimal();
    package.xml[QStringLiteral("PL_xml")] =
        skinfixture::descriptor({{QStringLiteral("A"), QStringLiteral("10 20 30 40")},
                                 {QStringLiteral("Outside"), QStringLiteral("50 50 30 30")},
                                 {QStringLiteral("Broken"), QStringLiteral("1 2 3")}});
    TSkinLoader loader;
    QString error;
    ASSERT_TRUE(loader.setSkinDataFileName(folderOf(package), &error));
    TSkinImage target;
    QImage before(5, 5, QImage::Format_RGB32);
    before.fill(Qt::green);
    target.setPicture(before);
    // A name with no entry succeeds and leaves the picture untouched.
    EXPECT_TRUE(loader.DrawSkinData(frPL, QStringLiteral("Nothing"), &target, &error));
    EXPECT_EQ(target.picture(), before);
    // A rectangle beyond the sheet fails with an error that says so.
    EXPECT_FALSE(loader.DrawSkinData(frPL, QStringLiteral("Outside"), &target, &error));
    EXPECT_TRUE(error.contains(QLatin1String("outside the sheet")));
    // A rectangle that does not parse fails too, and the picture is still the one set before.
    EXPECT_FALSE(loader.DrawSkinData(frPL, QStringLiteral("Broken"), &target, &error));
    EXPECT_EQ(target.picture(), before);
    // A valid entry replaces the picture with the 30 x 40 cut.
    EXPECT_TRUE(loader.DrawSkinData(frPL, QStringLiteral("A"), &target, &error));
    EXPECT_EQ(target.picture().size(), QSize(30, 40));
    // frNone and frEnv have no descriptor: nothing is cut.
    EXPECT_TRUE(loader.DrawSkinData(frEnv, QStringLiteral("A"), &target, &error));
    EXPECT_EQ(target.picture().size(), QSize(30, 40));
}

TEST(SkinLoader, LoadSkinsPaintsByStateAppliesFontsAndIsAllOrNothing) {
    TSkinLoader loader;
    QString error;
    ASSERT_TRUE(loader.setSkinDataFileName(skinfixture::defaultSkinPath(), &error));
    QWidget window;
    // The loader finds controls by object name among the window's children; the names here are
    // ones the default package describes.
    auto* play = new TSkinImage(&window);
    play->setObjectName(QStringLiteral("Image_Play"));
    auto* left = new TSkinImage(&window);
    left->setObjectName(QStringLiteral("Image_Main_Left"));
    auto* bps = new QLabel(&window);
    bps->setObjectName(QStringLiteral("lbl_bps"));
    auto* time = new QLabel(&window);
    time->setObjectName(QStringLiteral("lbl_PlayTime"));

    // These forms have nothing to paint, so LoadSkins succeeds and the play control stays without
    // a picture.
    for (TSRFormRecord none : {frNone, frEnv, frLyrics, frAlphaLyrics}) {
        ASSERT_TRUE(loader.LoadSkins(none, &window, {}, &error));
        EXPECT_TRUE(play->picture().isNull());
    }
    // With the first state field true, the play control must show the pause picture, not the play
    // picture.
    ASSERT_TRUE(loader.LoadSkins(frControl, &window, TSkinState{true, 0, 0, false, false}, &error));
    QImage pause;
    loader.cutImage(frControl, QStringLiteral("SRSKIN_BUTTON_PAUSE"), &pause, &error);
    EXPECT_EQ(play->picture(), pause);
    EXPECT_EQ(left->picture().size(), QSize(229, 167));
    // The font block of the default package sets the labels' text and background colours.
    EXPECT_EQ(bps->palette().color(QPalette::WindowText), QColor(0xC0, 0xD0, 0x85));
    EXPECT_EQ(bps->palette().color(QPalette::Window), QColor(4, 5, 5));
    EXPECT_EQ(time->palette().color(QPalette::WindowText), QColor(0x99, 0x99, 0x99));

    // A package whose main descriptor has no font block: LoadSkins(frControl) fails and no
    // control changes.
    auto package = skinfixture::minimal();
    package.xml[QStringLiteral("Control_xml")] = skinfixture::descriptor(
        {{QStringLiteral("SRSKIN_BUTTON_PLAY"), QStringLiteral("0 0 5 5")}});
    ASSERT_TRUE(loader.setSkinDataFileName(folderOf(package), &error));
    // Without a FontInfo block the call fails with an error naming it. The play control keeps the
    // pause picture painted above, because nothing is applied on failure.
    EXPECT_FALSE(loader.LoadSkins(frControl, &window, {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("FontInfo")));
    EXPECT_EQ(play->picture(), pause);
    // A bad rectangle late in the table leaves the early controls as they were too.
    package.xml[QStringLiteral("Control_xml")] = skinfixture::descriptor(
        {{QStringLiteral("SRSKIN_MAIN_LEFT"), QStringLiteral("0 0 5 5")},
         {QStringLiteral("SRSKIN_BUTTON_PLAY"), QStringLiteral("0 0 500 5")}},
        QStringLiteral("<FontInfo/>"));
    ASSERT_TRUE(loader.setSkinDataFileName(folderOf(package), &error));
    // Every rectangle is checked before any control is painted, so the left image keeps its
    // earlier 229 x 167 size.
    EXPECT_FALSE(loader.LoadSkins(frControl, &window, {}, &error));
    EXPECT_EQ(left->picture().size(), QSize(229, 167));
}

TEST(SkinLoader, RefusesMalformedPackagesAndKeepsWhatItHad) {
    TSkinLoader loader;
    QString error;
    EXPECT_FALSE(
        loader.setSkinDataFileName(sorabi::test::testHome() + QStringLiteral("/none.dll"), &error));
    EXPECT_FALSE(loader.isOpen());
    TSkinImage target;
    // With no package open, drawing succeeds and paints nothing.
    EXPECT_TRUE(
        loader.DrawSkinData(frControl, QStringLiteral("SRSKIN_MAIN_LEFT"), &target, &error));
    EXPECT_TRUE(target.picture().isNull());

    // The default package is opened first, so each failed switch below can be checked to keep it.
    ASSERT_TRUE(loader.setSkinDataFileName(skinfixture::defaultSkinPath(), &error));
    struct Case {
        const char* what;
        std::function<void(skinfixture::Package*)> damage;
        const char* error;
    };
    const Case cases[] = {
        {"descriptor missing", [](auto* p) { p->xml.remove(QStringLiteral("Mini_xml")); },
         "Mini_xml"},
        {"descriptor not XML", [](auto* p) { p->xml[QStringLiteral("EQ_xml")] = "<SRSKIN"; },
         "does not parse"},
        {"descriptor without items",
         [](auto* p) {
             p->xml[QStringLiteral("PL_xml")] = "<SRSKIN><IMAGE><file/></IMAGE></SRSKIN>";
         },
         "no item"},
        {"sheet missing", [](auto* p) { p->bitmaps.remove(QStringLiteral("Lyrics_bmp")); },
         "Lyrics_bmp"},
        {"note strip missing", [](auto* p) { p->bitmaps.remove(QStringLiteral("NoteImage_bmp")); },
         "NoteImage_bmp"},
    };
    // Each case damages a fresh minimal package. The error must name the missing or bad part, and
    // the previous package must stay loaded.
    for (const Case& c : cases) {
        auto package = skinfixture::minimal();
        c.damage(&package);
        EXPECT_FALSE(loader.setSkinDataFileName(folderOf(package), &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.error)))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(loader.SkinDataFileName(), skinfixture::defaultSkinPath()) << c.what;
    }
    // A sheet file that is not a bitmap.
    const QString dir = folderOf(skinfixture::minimal());
    // In folder form each bitmap is a .bmp file named after its resource, so this overwrites the
    // Control sheet with bytes that begin like a bitmap but are not one.
    QFile bad(QDir(dir).filePath(QStringLiteral("Control_bmp.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not really");
    bad.close();
    EXPECT_FALSE(loader.setSkinDataFileName(dir, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Control_bmp"))) << error.toStdString();
    EXPECT_EQ(loader.SkinDataFileName(), skinfixture::defaultSkinPath());
}

TEST(SkinLoader, SkinTypeTwoLeavesTheControlWindowSheetsEmpty) {
    TSkinLoader loader;
    QString error;
    // The type is set before any package is open, so the package is read with type 2 from the
    // start.
    ASSERT_TRUE(loader.setSkinType(2, &error));
    ASSERT_TRUE(loader.setSkinDataFileName(skinfixture::defaultSkinPath(), &error));
    QImage image;
    // For type 2 the Control window has no sheet. The lookup still finds the entry, but the cut is
    // a null picture, while the Lyrics window keeps its sheet.
    EXPECT_EQ(loader.cutImage(frControl, QStringLiteral("SRSKIN_MAIN_LEFT"), &image, &error),
              TSkinDescriptor::Lookup::Found);
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(loader.cutImage(frLyrics, QStringLiteral("SRSKIN_LYRICS_TOP_LEFT"), &image, &error),
              TSkinDescriptor::Lookup::Found);
    EXPECT_FALSE(image.isNull());
}

// The module's bytes are let go once its sheets are decoded; a later switch reads the file
// again, and a file damaged meanwhile is refused with the sheets kept.
TEST(SkinLoader, SwitchReadsTheModuleAgainAndRefusesItDamaged) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("skin.dll"));
    // Works on a copy, so overwriting it below leaves the shared fixture intact.
    ASSERT_TRUE(QFile::copy(skinfixture::defaultSkinPath(), copy));
    TSkinLoader loader;
    QString error;
    ASSERT_TRUE(loader.setSkinDataFileName(copy, &error)) << error.toStdString();
    const QImage plain = loader.sheet(frControl);
    // Changing the type re-selects the sheets from the same module.
    ASSERT_TRUE(loader.setSkinType(1, &error)) << error.toStdString();
    const QImage sea = loader.sheet(frControl);
    EXPECT_NE(sea, plain);
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("MZ not a module any more");
    }
    error.clear();
    // Switching back to type 0 has to read the module again, finds the damaged bytes, and fails
    // without replacing the sheet in use.
    EXPECT_FALSE(loader.setSkinType(0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(loader.sheet(frControl), sea);
}
