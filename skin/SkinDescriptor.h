#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QXmlStreamAttributes>
#include <optional>

// A skin number: decimal, or hexadecimal after "$" (or "0x"), with an optional sign and
// surrounding blanks. False when the text is not such a number or does not fit 32 bits.
bool parseSkinNumber(const QString& text, qint32* out);

// A colour written as 0x00BBGGRR (red in the low byte).
struct TSkinColor {
    quint32 value = 0;
    int red() const { return int(value & 0xFF); }
    int green() const { return int((value >> 8) & 0xFF); }
    int blue() const { return int((value >> 16) & 0xFF); }
};

// What one font group of the main window gets from the font block; unset parts stay.
struct TSkinFontStyle {
    std::optional<int> size;
    std::optional<TSkinColor> backColor;
    std::optional<TSkinColor> fontColor;
    bool isEmpty() const { return !size && !backColor && !fontColor; }
};

// One parsed descriptor: "SRSKIN"/"IMAGE"/"file"/"item" rectangles, and in the main window's
// descriptor the "SkinInfo" and "FontInfo" blocks. Element and attribute names are matched
// exactly; the first element of each kind at each level is the one read.
class TSkinDescriptor {
public:
    enum class Lookup { Found, Missing, Malformed };

    // Parses and checks the required structure: SRSKIN, IMAGE, file and at least one item.
    bool parse(const QByteArray& xml, const QString& resourceName, QString* error);
    bool isLoaded() const { return !m_items.isEmpty(); }
    QString resourceName() const { return m_name; }

    // The rectangle of the first item with this exact name. Missing when no item carries the
    // name; Malformed (with *error) when the item lacks a rectangle attribute or one is not
    // an integer, or the size is negative.
    Lookup imageRect(const QString& name, QRect* rect, QString* error) const;

    // An attribute of the first "SkinInfo"/"Item"; empty when that Item or the attribute is
    // missing. False with *error when there is no "SkinInfo".
    bool skinInfo(const QString& attribute, QString* value, QString* error) const;

    // The font block for one skin type, later items overriding earlier ones. False with
    // *error when "FontInfo" is missing, an item lacks "Skin_Type" or a number is bad.
    bool fontStyles(int skinType, TSkinFontStyle* font1, TSkinFontStyle* font2,
                    QString* error) const;

    // Names of all items, in document order (duplicates included).
    QStringList itemNames() const;

private:
    // Only what is read later is kept: one pass of a stream reader costs a fraction of a
    // document tree, and every window's descriptor is read at start.
    QString m_name;
    QList<QXmlStreamAttributes> m_items; // "file"/"item", in document order
    QHash<QString, qsizetype> m_first;   // first item of each name -> index in m_items
    bool m_hasSkinInfo = false;
    QXmlStreamAttributes m_skinInfoItem; // the first "SkinInfo"/"Item"
    bool m_hasFontInfo = false;
    QList<QXmlStreamAttributes> m_fontItems; // "FontInfo"/"item"
};
