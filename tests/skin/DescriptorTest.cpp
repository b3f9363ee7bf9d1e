// Descriptors: structure checks, the first item of a name wins, rectangle attributes, the
// information block and the font block with its number forms.
#include "skin/SkinDescriptor.h"

#include <gtest/gtest.h>

namespace {

// Fails the calling test, with the parser's message, if parse returns false. The descriptor is
// returned either way.
TSkinDescriptor parsed(const QByteArray& xml) {
    TSkinDescriptor d;
    QString error;
    EXPECT_TRUE(d.parse(xml, QStringLiteral("Control_xml"), &error)) << error.toStdString();
    return d;
}

// A minimal descriptor that parses, with one image item "A". The given items are wrapped in
// FontInfo, and some tests splice in more blocks with replace.
QByteArray withFonts(const QByteArray& fontItems) {
    return "<SRSKIN><IMAGE><file><item name=\"A\" left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>"
           "</file></IMAGE><FontInfo>" +
           fontItems + "</FontInfo></SRSKIN>";
}

} // namespace

// Spaces around the number are allowed; decimal may carry one sign, and hexadecimal takes "$" or
// "0x". "$FFFFFFFF" becomes -1 as a 32-bit value. Units, inner spaces, fractions, double signs,
// signed hex and decimals beyond 32 bits are refused.
TEST(SkinNumber, ReadsDecimalAndDollarHexadecimal) {
    struct Case {
        const char* text;
        bool ok;
        qint32 value;
    };
    const Case cases[] = {
        {"255", true, 255},
        {"$FF", true, 255},
        {" $ff ", true, 255},
        {"0xFF", true, 255},
        {"-12", true, -12},
        {"  42  ", true, 42},
        {"$050504", true, 0x050504},
        {"$FFFFFFFF", true, -1},
        {"", false, 0},
        {"  ", false, 0},
        {"12px", false, 0},
        {"$", false, 0},
        {"1 2", false, 0},
        {"99999999999", false, 0},
        {"--1", false, 0},
        {"$-1", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        qint32 value = 0;
        EXPECT_EQ(parseSkinNumber(QLatin1String(c.text), &value), c.ok) << c.text;
        // The value is compared only for accepted text, since nothing is expected of it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Every case must fail parse, name its reason in the error and leave isLoaded false. The element
// "item" is matched exactly, so "Item" counts as no item.
TEST(SkinDescriptor, RefusesMissingStructure) {
    const struct {
        const char* xml;
        const char* error;
    } cases[] = {
        {"", "does not parse"},
        {"<SRSKIN><IMAGE>", "does not parse"},
        {"<OTHER/>", "no SRSKIN"},
        {"<SRSKIN/>", "no IMAGE"},
        {"<SRSKIN><IMAGE/></SRSKIN>", "no file"},
        {"<SRSKIN><IMAGE><file/></IMAGE></SRSKIN>", "no item"},
        {"<SRSKIN><IMAGE><file><Item name=\"A\"/></file></IMAGE></SRSKIN>", "no item"},
        // Each level is read only directly under the one before, and only its first element.
        {"<SRSKIN><X><IMAGE><file><item name=\"A\"/></file></IMAGE></X></SRSKIN>", "no IMAGE"},
        {"<SRSKIN><IMAGE/><IMAGE><file><item name=\"A\"/></file></IMAGE></SRSKIN>", "no file"},
        {"<SRSKIN><IMAGE><file><g><item name=\"A\"/></g></file></IMAGE></SRSKIN>", "no item"},
        // A prefix is part of the name, declared or not.
        {"<SRSKIN><IMAGE><file><p:item name=\"A\"/></file></IMAGE></SRSKIN>", "no item"},
    };
    for (const auto& c : cases) {
        TSkinDescriptor d;
        QString error;
        EXPECT_FALSE(d.parse(c.xml, QStringLiteral("PL_xml"), &error)) << c.xml;
        EXPECT_TRUE(error.contains(QLatin1String(c.error)))
            << c.xml << " -> " << error.toStdString();
        EXPECT_FALSE(d.isLoaded());
    }
}

// The comment between items is skipped, and the first item named "A" wins over the later one.
TEST(SkinDescriptor, FirstItemOfANameWinsAndCommentsAreSkipped) {
    const TSkinDescriptor d =
        parsed("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SRSKIN><IMAGE><file>"
               "<item name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/><!-- note -->"
               "<item name=\"A\" left=\"10\" top=\"20\" width=\"30\" height=\"40\"/>\n"
               "<item name=\"A\" left=\"99\" top=\"99\" width=\"9\" height=\"9\"/>"
               "</file></IMAGE><IMAGE><file><item name=\"C\" left=\"0\" top=\"0\" width=\"1\" "
               "height=\"1\"/>"
               "</file></IMAGE></SRSKIN>");
    QRect rect;
    QString error;
    EXPECT_EQ(d.imageRect(QStringLiteral("A"), &rect, &error), TSkinDescriptor::Lookup::Found);
    EXPECT_EQ(rect, QRect(10, 20, 30, 40));
    // Names match exactly, and only the first IMAGE is read.
    EXPECT_EQ(d.imageRect(QStringLiteral("a"), &rect, &error), TSkinDescriptor::Lookup::Missing);
    EXPECT_EQ(d.imageRect(QStringLiteral("C"), &rect, &error), TSkinDescriptor::Lookup::Missing);
}

// parse accepts these items. The error comes only when imageRect asks for one, as Malformed with
// the item's name in the message. The causes are a missing height, a non-numeric left and a
// negative width. " 1" with a leading space is still read.
TEST(SkinDescriptor, ItemWithBadRectangleIsMalformedOnlyWhenAskedFor) {
    const TSkinDescriptor d =
        parsed("<SRSKIN><IMAGE><file>"
               "<item name=\"NoHeight\" left=\"1\" top=\"2\" width=\"3\"/>"
               "<item name=\"Text\" left=\"one\" top=\"2\" width=\"3\" height=\"4\"/>"
               "<item name=\"Negative\" left=\"1\" top=\"2\" width=\"-3\" height=\"4\"/>"
               "<item name=\"Good\" left=\" 1\" top=\"2\" width=\"3\" height=\"4\"/>"
               "</file></IMAGE></SRSKIN>");
    QRect rect;
    for (const char* name : {"NoHeight", "Text", "Negative"}) {
        QString error;
        EXPECT_EQ(d.imageRect(QLatin1String(name), &rect, &error),
                  TSkinDescriptor::Lookup::Malformed)
            << name;
        EXPECT_TRUE(error.contains(QLatin1String(name))) << error.toStdString();
    }
    QString error;
    EXPECT_EQ(d.imageRect(QStringLiteral("Good"), &rect, &error), TSkinDescriptor::Lookup::Found);
}

// Values are taken from the first Item of SkinInfo only. A missing attribute gives an empty value
// with success, and so does an empty SkinInfo or a bare first Item, even when a later Item has a
// Name. A descriptor with no SkinInfo fails with "SkinInfo" in the error.
TEST(SkinDescriptor, SkinInfoReadsAttributesAndEmptyForMissingOnes) {
    QString value, error;
    const TSkinDescriptor with = parsed(
        withFonts("").replace("</SRSKIN>", "<SkinInfo><Item Name=\"Sea\" Maker=\"Sorabi\"/><Item "
                                           "Name=\"Second\"/></SkinInfo></SRSKIN>"));
    ASSERT_TRUE(with.skinInfo(QStringLiteral("Name"), &value, &error));
    EXPECT_EQ(value, QStringLiteral("Sea"));
    ASSERT_TRUE(with.skinInfo(QStringLiteral("Comment"), &value, &error));
    EXPECT_TRUE(value.isEmpty());
    for (const char* info :
         {"<SkinInfo/>", "<SkinInfo><Item/><Item Name=\"Second\"/></SkinInfo>"}) {
        const TSkinDescriptor emptyInfo =
            parsed(withFonts("").replace("</SRSKIN>", QByteArray(QByteArray(info) + "</SRSKIN>")));
        ASSERT_TRUE(emptyInfo.skinInfo(QStringLiteral("Name"), &value, &error)) << info;
        EXPECT_TRUE(value.isEmpty()) << info;
    }
    const TSkinDescriptor without = parsed(withFonts(""));
    EXPECT_FALSE(without.skinInfo(QStringLiteral("Name"), &value, &error));
    EXPECT_TRUE(error.contains(QLatin1String("SkinInfo")));
}

// Items are picked by trimmed Skin_Type, and names match after trimming and case folding, so "
// font_1 " and "FONT_1" are one font. A later item overrides only the values it gives, and a blank
// Size leaves 9. FONT_2 of type 0 has only a blank Size, so font2 stays empty.
TEST(SkinDescriptor, FontBlockByTypeWithLaterItemsOverriding) {
    const TSkinDescriptor d =
        parsed(withFonts("<item name=\"  font_1 \" Skin_Type=\" 0 \" Size=\"9\" Back_Color=\"255\" "
                         "Font_Color=\"$FF\"/>"
                         "<item name=\"FONT_1\" Skin_Type=\"0\" Size=\"\" Font_Color=\"$00FF00\"/>"
                         "<item name=\"FONT_2\" Skin_Type=\"1\" Size=\"11\" Font_Color=\"bad\"/>"
                         "<item name=\"FONT_2\" Skin_Type=\"0\" Size=\"  \"/>"
                         "<item name=\"FONT_3\" Skin_Type=\"0\" Size=\"20\"/>"));
    TSkinFontStyle font1, font2;
    QString error;
    ASSERT_TRUE(d.fontStyles(0, &font1, &font2, &error)) << error.toStdString();
    EXPECT_EQ(font1.size, 9); // the empty Size of the later item changes nothing
    ASSERT_TRUE(font1.backColor && font1.fontColor);
    // A value of 255 has red() equal to 255, so the lowest byte holds red.
    EXPECT_EQ(font1.backColor->value, 255u); // decimal 255 and $FF: both pure red
    EXPECT_EQ(font1.backColor->red(), 255);
    EXPECT_EQ(font1.fontColor->value, 0x00FF00u); // overridden by the later item
    EXPECT_TRUE(font2.isEmpty());
    // Items of the other type are skipped before their numbers are read...
    // ...but an item of the chosen type with a bad number is malformed.
    EXPECT_FALSE(d.fontStyles(1, &font1, &font2, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Font_Color")));
}

// Each case parses, but fontStyles fails. The error names FontInfo when the block is missing, and
// Skin_Type when that attribute is absent or not a number.
TEST(SkinDescriptor, FontBlockMalformedCases) {
    const struct {
        QByteArray xml;
        const char* error;
    } cases[] = {
        {"<SRSKIN><IMAGE><file><item name=\"A\"/></file></IMAGE></SRSKIN>", "FontInfo"},
        {withFonts("<item name=\"FONT_1\" Size=\"9\"/>"), "Skin_Type"},
        {withFonts("<item name=\"FONT_1\" Skin_Type=\"zero\"/>"), "Skin_Type"},
    };
    for (const auto& c : cases) {
        const TSkinDescriptor d = parsed(c.xml);
        TSkinFontStyle font1, font2;
        QString error;
        EXPECT_FALSE(d.fontStyles(0, &font1, &font2, &error)) << c.xml.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}
