/*
 * Reads a skin descriptor XML in one streaming pass and keeps only the attribute sets that later
 * queries use; it also reads the numbers the skin format allows. parse must run first: it fills
 * the item list, the first-name index and the SkinInfo and FontInfo attributes. imageRect,
 * skinInfo, fontStyles and itemNames read nothing else. Every parse failure resets the object, so
 * isLoaded is false afterwards. All number attributes go through parseSkinNumber.
 */
#include "skin/SkinDescriptor.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <utility>

namespace {

// Lower-case "item" is used both under "file" and under "FontInfo"; the SkinInfo child is matched
// as "Item" instead.
const QString kItem = QStringLiteral("item");

// Lets an error path set *error and return false in a single statement.
bool fail(QString* error, const QString& text) {
    *error = text;
    return false;
}

// An optional attribute: unset when absent or blank, else it must be a number.
bool optionalNumber(const QXmlStreamAttributes& item, const QString& attribute,
                    std::optional<int>* out, QString* error) {
    const QString text = item.value(attribute).toString();
    if (text.trimmed().isEmpty())
        return true;
    qint32 value = 0;
    if (!parseSkinNumber(text, &value))
        return fail(
            error,
            QStringLiteral("FontInfo item: %1=\"%2\" is not an integer").arg(attribute, text));
    *out = value;
    return true;
}

} // namespace

// Trims the text, takes one sign, then one "$" or "0x" prefix, and parses the rest. Examples:
// "-$10" gives -16; "$FFFFFFFF" gives 4294967295, which is stored in 32 bits as -1; decimal
// "4294967295" fails the range check and returns false.
bool parseSkinNumber(const QString& text, qint32* out) {
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    // A second sign after the first sign or the prefix is refused here, so text like "--5" or
    // "$-5" fails. Inner blanks such as "1 2" fail here too.
    if (s.isEmpty() || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) ||
        s.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
    // toLongLong fails on bad digits and on overflow of 64 bits, so the magnitude is never
    // negative when ok is true.
    const qint64 magnitude = s.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qint64 value = negative ? -magnitude : magnitude;
    // Hexadecimal colours up to $FFFFFFFF wrap into 32 bits as the original numbers did.
    if (base == 16 && !negative && value <= 0xFFFFFFFFLL) {
        *out = qint32(quint32(value));
        return true;
    }
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    *out = qint32(value);
    return true;
}

// Clears everything first, so nothing from an earlier parse survives. The open stack mirrors
// element nesting: its size is the depth of the element being read, and its last value is the
// block of the parent. An element that is not read gets Block::None, so its children are skipped
// even when their names match.
bool TSkinDescriptor::parse(const QByteArray& xml, const QString& resourceName, QString* error) {
    *this = TSkinDescriptor();
    // The first element of each kind at each level is the one read:
    // SRSKIN / IMAGE / file / item, SRSKIN / SkinInfo / Item and SRSKIN / FontInfo / item.
    enum class Block { None, Image, File, SkinInfo, FontInfo };
    bool isSkin = false, imageSeen = false, fileSeen = false, skinInfoItemSeen = false;
    QList<Block> open; // the block each open element is in (None: one not read)
    QXmlStreamReader reader(xml);
    // Names are matched as written, prefix and all, as the document tree read them.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        // Each end element pops the entry its start element pushed at the bottom of the loop.
        if (reader.readNext() == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QStringView tag = reader.qualifiedName();
        const Block parent = open.isEmpty() ? Block::None : open.last();
        Block block = Block::None;
        if (open.isEmpty()) {
            // A root other than SRSKIN leaves isSkin false, so its children are not read and the
            // check after the loop fails.
            isSkin = tag == u"SRSKIN";
        } else if (open.size() == 1 && isSkin) {
            // std::exchange sets the flag and returns its old value, so only the first IMAGE,
            // SkinInfo or FontInfo becomes a block. Later siblings get None, and their contents
            // are ignored. m_hasSkinInfo and m_hasFontInfo are set right here.
            if (tag == u"IMAGE" && !std::exchange(imageSeen, true))
                block = Block::Image;
            else if (tag == u"SkinInfo" && !std::exchange(m_hasSkinInfo, true))
                block = Block::SkinInfo;
            else if (tag == u"FontInfo" && !std::exchange(m_hasFontInfo, true))
                block = Block::FontInfo;
        } else if (open.size() == 2) {
            // At depth two, only the first "file" of the first IMAGE opens a block. Only the first
            // SkinInfo "Item" is kept. Every FontInfo "item" is appended. These items stay None,
            // so anything nested inside them is not read.
            if (parent == Block::Image && tag == u"file" && !std::exchange(fileSeen, true))
                block = Block::File;
            else if (parent == Block::SkinInfo && tag == u"Item" &&
                     !std::exchange(skinInfoItemSeen, true))
                m_skinInfoItem = reader.attributes();
            else if (parent == Block::FontInfo && tag == kItem)
                m_fontItems.append(reader.attributes());
        } else if (open.size() == 3 && parent == Block::File && tag == kItem) {
            m_items.append(reader.attributes());
        }
        // Pushed for every start element, including those that are not read, so that depth stays
        // matched with end elements.
        open.append(block);
    }
    // Reader errors also discard the partial results, and the message gives the line where reading
    // stopped.
    if (reader.hasError()) {
        *this = TSkinDescriptor();
        return fail(error, QStringLiteral("%1 does not parse: %2 (line %3)")
                               .arg(resourceName, reader.errorString())
                               .arg(reader.lineNumber()));
    }
    // Fills %1 with the resource name and resets the object before it reports the error.
    const auto refuse = [&](const QString& text) {
        *this = TSkinDescriptor();
        return fail(error, text.arg(resourceName));
    };
    if (!isSkin)
        return refuse(QStringLiteral("%1 has no SRSKIN element"));
    if (!imageSeen)
        return refuse(QStringLiteral("%1 has no IMAGE element"));
    if (!fileSeen)
        return refuse(QStringLiteral("%1 has no file element"));
    // SkinInfo and FontInfo are optional here; their own queries report when they are missing.
    if (m_items.isEmpty())
        return refuse(QStringLiteral("%1 has no item"));
    m_name = resourceName;
    // Walking backward lets an earlier index overwrite a later one. With "A" at 0 and at 3, the
    // loop inserts 3 first and then 0, so "A" maps to 0. Items with no name attribute are all
    // filed under the empty string.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) // the first of a name wins
        m_first.insert(m_items[i].value(QStringLiteral("name")).toString(), i);
    return true;
}

// Missing leaves *rect and *error untouched. All four attributes are required; left and top may be
// negative, but width and height may not.
TSkinDescriptor::Lookup TSkinDescriptor::imageRect(const QString& name, QRect* rect,
                                                   QString* error) const {
    const auto found = m_first.constFind(name);
    if (found == m_first.cend())
        return Lookup::Missing;
    const QXmlStreamAttributes& item = m_items[*found];
    qint32 values[4] = {};
    const char* attributes[4] = {"left", "top", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QString attribute = QLatin1String(attributes[i]);
        if (!item.hasAttribute(attribute)) {
            *error = QStringLiteral("%1: item %2 has no %3").arg(m_name, name, attribute);
            return Lookup::Malformed;
        }
        const QString text = item.value(attribute).toString();
        if (!parseSkinNumber(text, &values[i])) {
            *error = QStringLiteral("%1: item %2 has %3=\"%4\", not an integer")
                         .arg(m_name, name, attribute, text);
            return Lookup::Malformed;
        }
    }
    if (values[2] < 0 || values[3] < 0) {
        *error = QStringLiteral("%1: item %2 has a negative size").arg(m_name, name);
        return Lookup::Malformed;
    }
    *rect = QRect(values[0], values[1], values[2], values[3]);
    return Lookup::Found;
}

// When SkinInfo has no Item, the stored attribute set is empty, so this returns true with an empty
// value.
bool TSkinDescriptor::skinInfo(const QString& attribute, QString* value, QString* error) const {
    if (!m_hasSkinInfo)
        return fail(error, QStringLiteral("%1 has no SkinInfo element").arg(m_name));
    *value = m_skinInfoItem.value(attribute).toString();
    return true;
}

// Skin_Type is checked on every item, so a bad Skin_Type on an item of another type fails the
// whole call. Names are trimmed and upper-cased, so " font_1 " matches FONT_1. The optional
// numbers are checked before the name test, even on items with other names. Later items change
// only what they set: FONT_1 Size=9 followed by FONT_1 Font_Color=$FF gives size 9 and colour
// 0xFF. On failure *font1 and *font2 are left untouched.
bool TSkinDescriptor::fontStyles(int skinType, TSkinFontStyle* font1, TSkinFontStyle* font2,
                                 QString* error) const {
    if (!m_hasFontInfo)
        return fail(error, QStringLiteral("%1 has no FontInfo element").arg(m_name));
    TSkinFontStyle styles[2];
    for (const QXmlStreamAttributes& item : m_fontItems) {
        const QString name = item.value(QStringLiteral("name")).trimmed().toString().toUpper();
        if (!item.hasAttribute(QStringLiteral("Skin_Type")))
            return fail(error, QStringLiteral("FontInfo item %1 has no Skin_Type").arg(name));
        qint32 type = 0;
        if (!parseSkinNumber(item.value(QStringLiteral("Skin_Type")).toString(), &type))
            return fail(error,
                        QStringLiteral("FontInfo item %1: Skin_Type is not an integer").arg(name));
        if (type != skinType)
            continue;
        std::optional<int> size, back, fore;
        if (!optionalNumber(item, QStringLiteral("Size"), &size, error) ||
            !optionalNumber(item, QStringLiteral("Back_Color"), &back, error) ||
            !optionalNumber(item, QStringLiteral("Font_Color"), &fore, error))
            return false;
        TSkinFontStyle* style = nullptr;
        if (name == QLatin1String("FONT_1"))
            style = &styles[0];
        else if (name == QLatin1String("FONT_2"))
            style = &styles[1];
        else
            continue;
        if (size)
            style->size = *size;
        if (back)
            style->backColor = TSkinColor{quint32(*back)};
        if (fore)
            style->fontColor = TSkinColor{quint32(*fore)};
    }
    *font1 = styles[0];
    *font2 = styles[1];
    return true;
}

// An item with no name attribute adds an empty string to the list.
QStringList TSkinDescriptor::itemNames() const {
    QStringList names;
    names.reserve(m_items.size());
    for (const QXmlStreamAttributes& item : m_items)
        names.append(item.value(QStringLiteral("name")).toString());
    return names;
}
