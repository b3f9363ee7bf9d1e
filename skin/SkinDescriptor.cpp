#include "skin/SkinDescriptor.h"

#include <QStringList>

namespace {

const QString kItem = QStringLiteral("item");

bool fail(QString* error, const QString& text) {
    *error = text;
    return false;
}

// An optional attribute: unset when absent or blank, else it must be a number.
bool optionalNumber(const QDomElement& item, const QString& attribute, std::optional<int>* out,
                    QString* error) {
    if (!item.hasAttribute(attribute) || item.attribute(attribute).trimmed().isEmpty())
        return true;
    qint32 value = 0;
    if (!parseSkinNumber(item.attribute(attribute), &value))
        return fail(error, QStringLiteral("FontInfo item: %1=\"%2\" is not an integer")
                               .arg(attribute, item.attribute(attribute)));
    *out = value;
    return true;
}

} // namespace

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
    if (s.isEmpty() || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) ||
        s.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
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

bool TSkinDescriptor::parse(const QByteArray& xml, const QString& resourceName, QString* error) {
    *this = TSkinDescriptor();
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(xml, &message, &line, &column))
        return fail(
            error,
            QStringLiteral("%1 does not parse: %2 (line %3)").arg(resourceName, message).arg(line));
    const QDomElement root = document.firstChildElement(QStringLiteral("SRSKIN"));
    if (root.isNull())
        return fail(error, QStringLiteral("%1 has no SRSKIN element").arg(resourceName));
    const QDomElement image = root.firstChildElement(QStringLiteral("IMAGE"));
    if (image.isNull())
        return fail(error, QStringLiteral("%1 has no IMAGE element").arg(resourceName));
    const QDomElement file = image.firstChildElement(QStringLiteral("file"));
    if (file.isNull())
        return fail(error, QStringLiteral("%1 has no file element").arg(resourceName));
    if (file.firstChildElement(kItem).isNull())
        return fail(error, QStringLiteral("%1 has no item").arg(resourceName));
    m_document = document;
    m_root = root;
    m_file = file;
    m_name = resourceName;
    for (QDomElement item = file.firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem)) {
        const QString name = item.attribute(QStringLiteral("name"));
        if (!m_first.contains(name))
            m_first.insert(name, item);
    }
    return true;
}

TSkinDescriptor::Lookup TSkinDescriptor::imageRect(const QString& name, QRect* rect,
                                                   QString* error) const {
    const auto it = m_first.constFind(name);
    if (it == m_first.cend())
        return Lookup::Missing;
    qint32 values[4] = {};
    const char* attributes[4] = {"left", "top", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QString attribute = QLatin1String(attributes[i]);
        if (!it->hasAttribute(attribute)) {
            *error = QStringLiteral("%1: item %2 has no %3").arg(m_name, name, attribute);
            return Lookup::Malformed;
        }
        if (!parseSkinNumber(it->attribute(attribute), &values[i])) {
            *error = QStringLiteral("%1: item %2 has %3=\"%4\", not an integer")
                         .arg(m_name, name, attribute, it->attribute(attribute));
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

bool TSkinDescriptor::skinInfo(const QString& attribute, QString* value, QString* error) const {
    const QDomElement info = m_root.firstChildElement(QStringLiteral("SkinInfo"));
    if (info.isNull())
        return fail(error, QStringLiteral("%1 has no SkinInfo element").arg(m_name));
    *value = info.firstChildElement(QStringLiteral("Item")).attribute(attribute);
    return true;
}

bool TSkinDescriptor::fontStyles(int skinType, TSkinFontStyle* font1, TSkinFontStyle* font2,
                                 QString* error) const {
    const QDomElement block = m_root.firstChildElement(QStringLiteral("FontInfo"));
    if (block.isNull())
        return fail(error, QStringLiteral("%1 has no FontInfo element").arg(m_name));
    TSkinFontStyle styles[2];
    for (QDomElement item = block.firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem)) {
        const QString name = item.attribute(QStringLiteral("name")).trimmed().toUpper();
        if (!item.hasAttribute(QStringLiteral("Skin_Type")))
            return fail(error, QStringLiteral("FontInfo item %1 has no Skin_Type").arg(name));
        qint32 type = 0;
        if (!parseSkinNumber(item.attribute(QStringLiteral("Skin_Type")), &type))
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

QStringList TSkinDescriptor::itemNames() const {
    QStringList names;
    for (QDomElement item = m_file.firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem))
        names.append(item.attribute(QStringLiteral("name")));
    return names;
}
