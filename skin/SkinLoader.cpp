/*
 * Loads a skin package and paints skinned windows from it. A package switch builds a complete new
 * loader and swaps it in only if the descriptors and all sheets pass, so a failure leaves the
 * current skin in place. Sheets are checked at each switch but decoded either then, for forms
 * already shown, or on the first sheet() call. cutImage takes an item's rectangle from the form's
 * descriptor and copies that region from the sheet; DrawSkinData and LoadSkins hand the cut images
 * to TSkinImage controls. After each decode the package releases the module's bytes, leaving only
 * the decoded images in memory.
 */
#include "skin/SkinLoader.h"

#include "skin/SkinCatalogue.h"
#include "skin/SkinImage.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

namespace {

// Upper-cases the code and turns underscores into dashes before comparing, so ko_kr and Ko-KR both
// match. Codes with further parts, such as ko-KR-x, do not match.
bool isKorean(const QString& language) {
    QString code = language.toUpper();
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    return code == QLatin1String("KO-KR") || code == QLatin1String("KO");
}

// The forms that have a sheet; sheet() returns an empty image for any other form, and loadSheets
// visits these forms in this order.
const QList<TSRFormRecord> kSheetForms = {frControl, frMini, frPL, frEQ, frLyrics, frAlphaLyrics};

} // namespace

// Type 0 with language en-US gives PL_en_bmp for the playlist, while ko-KR gives PL_bmp. Both
// lyrics forms keep the same sheet for every type, including type 2.
QString skinSheetName(TSRFormRecord form, int skinType, const QString& language) {
    if (skinType < 0 || skinType > 2)
        skinType = 0;
    const bool sea = skinType == 1;
    const bool none = skinType == 2;
    const QString lang = isKorean(language) ? QString() : QStringLiteral("_en");
    switch (form) {
    case frControl:
        return none  ? QString()
               : sea ? QStringLiteral("Control_BLUE_bmp")
                     : QStringLiteral("Control_bmp");
    case frMini:
        return none  ? QString()
               : sea ? QStringLiteral("Mini_BLUE_bmp")
                     : QStringLiteral("Mini_bmp");
    case frPL:
        return none  ? QString()
               : sea ? QStringLiteral("PL_BLUE_bmp")
                     : QStringLiteral("PL%1_bmp").arg(lang);
    case frEQ:
        return none  ? QString()
               : sea ? QStringLiteral("EQ_BLUE_bmp")
                     : QStringLiteral("EQ%1_bmp").arg(lang);
    case frLyrics:
        return QStringLiteral("Lyrics_bmp");
    case frAlphaLyrics:
        return QStringLiteral("AlphaLyrics_bmp");
    case frNone:
    case frEnv:
        break;
    }
    return {};
}

// Forms with an empty sheet name get an empty image, so sheet() finds an entry and does not try to
// read the sheet again. Forms already shown are decoded at once, because their windows will need
// the sheet immediately. All other forms are only checked, and stay absent from the hash until
// sheet() decodes them. The first failure stops the loop and returns its error.
bool TSkinLoader::loadSheets(int type, const QString& language, QHash<int, QImage>* sheets,
                             QString* error) const {
    for (TSRFormRecord form : kSheetForms) {
        const QString name = skinSheetName(form, type, language);
        QImage image;
        if (name.isEmpty()) {
            sheets->insert(form, image);
        } else if (m_inUse.contains(form)) {
            if (!m_package.readBitmap(name, &image, error))
                return false;
            sheets->insert(form, image);
        } else if (!m_package.checkBitmap(name, error)) {
            return false;
        }
    }
    return true;
}

// All work happens on a fresh loader, so a failure at any step leaves this one untouched. The
// fresh loader also starts with no note image, which makes noteImage decode the new package's note
// strip. Copying m_inUse makes the windows already shown get their sheets decoded now, not at
// their next paint.
bool TSkinLoader::setSkinDataFileName(const QString& path, QString* error) {
    TSkinLoader next;
    next.m_skinType = m_skinType;
    next.m_language = m_language;
    if (!next.m_package.open(path, error))
        return false;
    for (TSRFormRecord form : skinnedForms()) {
        const QString name = skinDescriptorName(form);
        QByteArray xml;
        TSkinDescriptor descriptor;
        if (!next.m_package.readXml(name, &xml, error) || !descriptor.parse(xml, name, error))
            return false;
        next.m_descriptors.insert(form, descriptor);
    }
    next.m_inUse = m_inUse;
    if (!next.loadSheets(m_skinType, m_language, &next.m_sheets, error) ||
        !next.m_package.checkBitmap(skinNoteSheetName(), error))
        return false;
    // The sheets are decoded: the module's bytes are read again only for a switch.
    next.m_package.unload();
    *this = std::move(next);
    return true;
}

// When the requested file fails, its reason is prefixed with the path unless the reason already
// names it. m_refusal records that reason whether or not the built-in package opens, and the
// built-in package's own error is dropped. A successful open of the requested path returns before
// m_refusal is touched.
bool TSkinLoader::OpenPackageOrBuiltIn(const QString& path) {
    QString error;
    if (!QFileInfo::exists(path))
        error = QStringLiteral("%1: no such file").arg(path);
    else if (setSkinDataFileName(path, &error))
        return true;
    else if (!error.contains(path))
        error = path + QStringLiteral(": ") + error;
    const QString builtIn = BuiltInPackage();
    QString builtInError;
    const bool opened = QFileInfo::exists(builtIn) && setSkinDataFileName(builtIn, &builtInError);
    m_refusal = error;
    return opened;
}

// The sheets for the new type are loaded into a local hash first, so a failure keeps both the old
// type and the old sheets. On success the hash replaces m_sheets entirely, which drops the old
// type's sheets; forms not yet shown are then decoded with the new type when sheet() is first
// called for them.
bool TSkinLoader::setSkinType(int type, QString* error) {
    QHash<int, QImage> sheets;
    if (m_package.isOpen() && !loadSheets(type, m_language, &sheets, error))
        return false;
    m_skinType = type;
    if (m_package.isOpen())
        m_sheets = sheets;
    m_package.unload();
    return true;
}

// Follows the same order as setSkinType: load the sheets into a local hash, store the language,
// then replace the sheets, so a failure keeps the old language.
bool TSkinLoader::setLanguage(const QString& language, QString* error) {
    QHash<int, QImage> sheets;
    if (m_package.isOpen() && !loadSheets(m_skinType, language, &sheets, error))
        return false;
    m_language = language;
    if (m_package.isOpen())
        m_sheets = sheets;
    m_package.unload();
    return true;
}

// Forms without a parsed descriptor get a shared empty descriptor, whose isLoaded() is false for
// cutImage and GetSkinInfo to test.
const TSkinDescriptor& TSkinLoader::descriptor(TSRFormRecord form) const {
    static const TSkinDescriptor empty;
    const auto it = m_descriptors.constFind(form);
    return it == m_descriptors.cend() ? empty : *it;
}

// Records the form in m_inUse even when the sheet is already decoded, so later switches decode it
// eagerly. When decoding fails, the error is discarded and an empty image is stored, so the form
// shows no pictures and is not read again until the next reload.
const QImage& TSkinLoader::sheet(TSRFormRecord form) const {
    static const QImage empty;
    if (!kSheetForms.contains(form))
        return empty;
    m_inUse.insert(form);
    const auto it = m_sheets.constFind(form);
    if (it != m_sheets.cend())
        return *it;
    if (!m_package.isOpen())
        return empty;
    // First use since the package or the type changed; it was checked then.
    QImage image;
    QString error;
    const QString name = skinSheetName(form, m_skinType, m_language);
    if (!name.isEmpty())
        m_package.readBitmap(name, &image, &error);
    m_package.unload();
    return *m_sheets.insert(form, image);
}

// m_noteDecoded is set even when decoding fails, so a broken note strip is attempted only once per
// loaded package.
const QImage& TSkinLoader::noteImage() const {
    if (!m_noteDecoded && m_package.isOpen()) {
        QString error;
        m_package.readBitmap(skinNoteSheetName(), &m_noteImage, &error);
        m_package.unload();
        m_noteDecoded = true;
    }
    return m_noteImage;
}

// A null sheet yields an empty image but still returns Found, so callers clear the picture instead
// of keeping the old one. An empty item rectangle also yields an empty image and skips the bounds
// test. Otherwise the rectangle must lie within the sheet: an item at x 300 and 50 wide on a
// 341-wide sheet reaches x 349 and is reported as Malformed.
TSkinDescriptor::Lookup TSkinLoader::cutImage(TSRFormRecord form, const QString& name, QImage* out,
                                              QString* error) const {
    const TSkinDescriptor& desc = descriptor(form);
    if (!desc.isLoaded())
        return TSkinDescriptor::Lookup::Missing;
    QRect rect;
    const TSkinDescriptor::Lookup found = desc.imageRect(name, &rect, error);
    if (found != TSkinDescriptor::Lookup::Found)
        return found;
    const QImage& source = sheet(form);
    if (source.isNull()) {
        // No sheet for this skin type: the control shows no picture.
        *out = QImage();
        return found;
    }
    if (!source.rect().contains(rect) && !rect.isEmpty()) {
        *error = QStringLiteral("%1: item %2 (%3, %4, %5 x %6) lies outside the sheet")
                     .arg(desc.resourceName(), name)
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height());
        return TSkinDescriptor::Lookup::Malformed;
    }
    *out = rect.isEmpty() ? QImage() : source.copy(rect);
    return found;
}

// A null target counts as success with nothing to paint. Malformed returns false, keeping the
// error set by cutImage; Missing repaints the control with its current picture.
bool TSkinLoader::DrawSkinData(TSRFormRecord form, const QString& name, TSkinImage* target,
                               QString* error) const {
    if (!target)
        return true;
    QImage image;
    switch (cutImage(form, name, &image, error)) {
    case TSkinDescriptor::Lookup::Malformed:
        return false;
    case TSkinDescriptor::Lookup::Found:
        target->setPicture(image);
        return true;
    case TSkinDescriptor::Lookup::Missing:
        target->repaint();
        return true;
    }
    return true;
}

// Works in two phases. The font groups are read and every picture is cut before anything is
// applied, so an early return leaves both the labels and the pictures unchanged. Rows marked not
// to load, controls not found among the window's children and names the descriptor lacks are all
// skipped, and those controls keep their current pictures.
bool TSkinLoader::LoadSkins(TSRFormRecord form, QWidget* window, const TSkinState& state,
                            QString* error) const {
    if (!window || !isOpen())
        return true;
    TSkinFontStyle font1, font2;
    if (form == frControl && !descriptor(frControl).fontStyles(m_skinType, &font1, &font2, error))
        return false;
    struct Paint {
        TSkinImage* target;
        QImage image;
    };
    QList<Paint> paints;
    for (const TSkinControl& control : skinControls(form)) {
        if (!control.loadSkins)
            continue;
        auto* target = window->findChild<TSkinImage*>(control.object);
        if (!target)
            continue;
        QImage image;
        const auto found = cutImage(form, control.restingImage(state), &image, error);
        if (found == TSkinDescriptor::Lookup::Malformed)
            return false;
        if (found == TSkinDescriptor::Lookup::Found)
            paints.append({target, image});
    }
    if (form == frControl) {
        auto labels = [window](std::initializer_list<const char*> names) {
            QList<QLabel*> list;
            for (const char* name : names)
                if (auto* label = window->findChild<QLabel*>(QLatin1String(name)))
                    list.append(label);
            return list;
        };
        applySkinFontStyle(font1, labels({"lbl_bps", "lbl_Khz", "lbl_Ext", "lbl_Mode"}));
        applySkinFontStyle(font2, labels({"lbl_PlayTime", "lbl_MusicTime"}));
    }
    for (const Paint& paint : paints)
        paint.target->setPicture(paint.image);
    return true;
}

// Without a main-window descriptor the value is cleared and the call succeeds, so callers see an
// empty attribute, not an error.
bool TSkinLoader::GetSkinInfo(const QString& attribute, QString* value, QString* error) const {
    const TSkinDescriptor& desc = descriptor(frControl);
    if (!desc.isLoaded()) {
        value->clear();
        return true;
    }
    return desc.skinInfo(attribute, value, error);
}

// A size of zero leaves the font unchanged. The colours are rebuilt from red, green and blue only,
// so they are always opaque. The palette is set even when neither colour is given, in which case
// it is unchanged.
void applySkinFontStyle(const TSkinFontStyle& style, const QList<QLabel*>& labels) {
    for (QLabel* label : labels) {
        if (style.size) {
            QFont font = label->font();
            // Positive sizes are points; negative ones are pixel heights, as the fonts of the
            // windows are given.
            if (*style.size > 0)
                font.setPointSize(*style.size);
            else if (*style.size < 0)
                font.setPixelSize(-*style.size);
            label->setFont(font);
        }
        QPalette palette = label->palette();
        if (style.backColor) {
            const TSkinColor c = *style.backColor;
            // Shown only by labels that fill their background; transparent ones keep none.
            palette.setColor(QPalette::Window, QColor(c.red(), c.green(), c.blue()));
        }
        if (style.fontColor) {
            const TSkinColor c = *style.fontColor;
            palette.setColor(QPalette::WindowText, QColor(c.red(), c.green(), c.blue()));
        }
        label->setPalette(palette);
    }
}
