/*
 * Loads a skin package once for each of three pairs of skin type and language, each time with a
 * new loader, and collects human-readable problems. For each pair it cuts every catalogue image
 * and checks its size, then reads the Name info, the control descriptor's font styles for that
 * type and the note strip's size. If a loader cannot be set up, checking stops at once. Duplicate
 * messages are removed after each pair.
 */
#include "tools/SkinCheck.h"

#include "skin/SkinCatalogue.h"
#include "skin/SkinLoader.h"

namespace {

struct Setting {
    int type;
    const char* language;
};
// Skin type 1 is checked only with the Korean language setting.
const Setting kSettings[] = {{0, "ko-KR"}, {0, "en-us"}, {1, "ko-KR"}};

} // namespace

QStringList checkSkinPackage(const QString& path) {
    QStringList problems;
    for (const Setting& s : kSettings) {
        TSkinLoader loader;
        QString error;
        // Type, language and file are set in that order and the first failure stops the check,
        // returning the problems from earlier pairs plus this error.
        if (!loader.setSkinType(s.type, &error) ||
            !loader.setLanguage(QLatin1String(s.language), &error) ||
            !loader.setSkinDataFileName(path, &error)) {
            problems.append(error);
            return problems;
        }
        const QString where =
            QStringLiteral("skin type %1, %2").arg(s.type).arg(QLatin1String(s.language));
        for (const TSkinImageSpec& spec : skinImageCatalogue()) {
            QImage image;
            error.clear();
            const auto found = loader.cutImage(spec.form, spec.name, &image, &error);
            if (found == TSkinDescriptor::Lookup::Missing) {
                problems.append(
                    QStringLiteral("%1: no item %2").arg(skinDescriptorName(spec.form), spec.name));
                continue;
            }
            if (found == TSkinDescriptor::Lookup::Malformed) {
                problems.append(QStringLiteral("%1 (%2)").arg(error, where));
                continue;
            }
            // A nonzero spec size must match exactly; a zero width accepts any positive multiple
            // of the frame count, e.g. with 4 frames 120 passes and 122 fails.
            const bool widthOk = spec.width ? image.width() == spec.width
                                            : image.width() > 0 && image.width() % spec.frames == 0;
            const bool heightOk = spec.height ? image.height() == spec.height : image.height() > 0;
            // For example, an image named Play that is 30 x 20, with spec width 0, height 22 and 3
            // frames, gives "Play is 30 x 20, needs any x 22 (3 frames)".
            if (!widthOk || !heightOk)
                problems.append(
                    QStringLiteral("%1 is %2 x %3, needs %4 x %5%6")
                        .arg(spec.name)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(spec.width ? QString::number(spec.width) : QStringLiteral("any"))
                        .arg(spec.height ? QString::number(spec.height) : QStringLiteral("any"))
                        .arg(spec.frames > 1 ? QStringLiteral(" (%1 frames)").arg(spec.frames)
                                             : QString()));
        }
        QString value;
        if (!loader.GetSkinInfo(QStringLiteral("Name"), &value, &error))
            problems.append(error);
        TSkinFontStyle font1, font2;
        if (!loader.descriptor(frControl).fontStyles(s.type, &font1, &font2, &error))
            problems.append(error);
        const QImage& note = loader.noteImage();
        // 57 frames of 64 pixels give the 3648 in the message.
        if (note.width() < 57 * 64 || note.height() < 76)
            problems.append(QStringLiteral("NoteImage_bmp is %1 x %2, needs at least 3648 x 76")
                                .arg(note.width())
                                .arg(note.height()));
        // Messages without the setting text, such as a missing item, would otherwise repeat once
        // per pair.
        problems.removeDuplicates();
    }
    return problems;
}
