/*
 * Keeps the presets document in memory and rewrites the whole file after every change. Loading
 * does one of three things: it parses an existing file, builds the fifteen built-in items when
 * there is no file, or sets a damaged file aside and rebuilds. Every reader walks the root's item
 * children in document order and matches names exactly. Until LoadEQList has set a path, saving
 * does nothing and reports false.
 */
#include "app/EQPresets.h"

#include "services/TextMark.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

namespace {

const QString kRoot = QStringLiteral("SREQLIST");
const QString kItem = QStringLiteral("item");
const QString kName = QStringLiteral("name");
const QString kValue = QStringLiteral("Value");

// Reads the file as a presets document; false for anything else.
bool readDocument(const QString& path, QDomDocument* doc, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    QString message;
    int line = 0;
    if (!doc->setContent(&file, &message, &line)) {
        *why = QStringLiteral("line %1: %2").arg(line).arg(message);
        return false;
    }
    // A well-formed document with another root is refused too, so an unrelated XML file is not
    // taken for presets.
    if (doc->documentElement().tagName() != kRoot) {
        *why = QStringLiteral("the root element is not %1").arg(kRoot);
        return false;
    }
    return true;
}

} // namespace

// The names are Korean message ids, translated once, when the file is made.
const TEQPresets::TBuiltIn TEQPresets::kBuiltIns[kBuiltInCount] = {
    {N_("기본값"), "0/0/0/0/0/0/0/0/0/0/"},       {N_("클래식"), "0/0/0/0/0/0/-3/-3/-3/-5/"},
    {N_("클럽"), "0/4/5/6/5/4/2/0/0/0/"},         {N_("댄스"), "7/5/3/0/0/-3/-5/-5/0/0/"},
    {N_("베이스"), "6/8/7/4/0/-2/-3/-4/-4/-3/"},  {N_("라이브"), "0/2/4/7/6/7/7/5/3/2/"},
    {N_("팝"), "0/3/7/7/5/0/0/0/0/0/"},           {N_("락"), "5/2/-3/-4/-2/2/5/5/5/5/"},
    {N_("테크노"), "8/8/0/-2/0/4/7/7/7/7/"},      {N_("파티"), "5/5/0/0/0/0/0/0/5/5/"},
    {N_("레게"), "-1/0/-2/-7/-1/7/7/0/0/0/"},     {N_("스카"), "-1/-2/-1/0/3/8/10/10/10/10/"},
    {N_("소프트"), "2/1/-1/-2/0/2/4/8/11/10/0/"}, {N_("보컬"), "-7/-4/-2/7/11/11/7/5/4/3/"},
    {N_("재즈"), "3/6/5/-8/-2/5/11/8/-2/4/"},
};

void TEQPresets::LoadEQList(const QString& path, const Translate& translate) {
    m_path = path;
    // Clearing first keeps a second load from adding to the previous document.
    m_doc = QDomDocument();
    if (!QFile::exists(path)) {
        createBuiltIns(translate);
        return;
    }
    QString why;
    if (readDocument(path, &m_doc, &why))
        return;
    const QString aside = path + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // When the rename fails, the damaged file stays under its own name, and the rebuild below
    // overwrites it.
    const bool moved = QFile::rename(path, aside);
    fprintf(stderr, "sorabi: %s is damaged (%s); %s, the built-in presets are written afresh\n",
            qPrintable(path), qPrintable(why),
            moved ? qPrintable(QStringLiteral("kept as ") + aside) : "it could not be moved");
    // readDocument may have filled the document before refusing its root, and the built-ins must
    // not be appended to that content.
    m_doc = QDomDocument();
    createBuiltIns(translate);
}

void TEQPresets::createBuiltIns(const Translate& translate) {
    m_doc.appendChild(m_doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = m_doc.createElement(kRoot);
    m_doc.appendChild(root);
    for (const TBuiltIn& preset : kBuiltIns) {
        QDomElement item = m_doc.createElement(kItem);
        // Without a translator, the message id itself becomes the name.
        item.setAttribute(kName, translate ? translate(preset.name) : preset.name);
        item.setAttribute(kValue, QLatin1String(preset.value));
        root.appendChild(item);
    }
    // If the save fails, the built-ins exist in memory only for this run.
    save();
}

void TEQPresets::GetEQList(QStringList& list) const {
    // Appends without clearing the list, so callers pass an empty one.
    for (QDomElement item = m_doc.documentElement().firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem))
        list.append(item.attribute(kName));
}

// Counts by building the full name list, so each call walks the whole document.
int TEQPresets::Count() const {
    QStringList names;
    GetEQList(names);
    return int(names.size());
}

QStringList TEQPresets::SplitValue(const QString& value) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList entries;
    // "5/-3 2/" splits into "5", "-3 2" and "", which gives the entries "5", "-3", "2" and an
    // empty one. A part holding only spaces also gives one empty entry.
    for (const QString& part : value.split(QLatin1Char('/'))) {
        const QStringList words = part.split(space, Qt::SkipEmptyParts);
        if (words.isEmpty())
            entries.append(QString());
        else
            entries.append(words);
    }
    return entries;
}

void TEQPresets::GetEQValueList(const QString& name, QStringList& list) const {
    for (QDomElement item = m_doc.documentElement().firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem))
        if (item.attribute(kName) == name) {
            list = SplitValue(item.attribute(kValue));
            return;
        }
}

bool TEQPresets::AddEQValue(const QString& name, const QString& value) {
    QDomElement item = m_doc.createElement(kItem);
    item.setAttribute(kName, name);
    item.setAttribute(kValue, value);
    // The item joins the document before saving, so it stays in memory even when save() returns
    // false.
    m_doc.documentElement().appendChild(item);
    return save();
}

bool TEQPresets::DelEQValue(const QString& name) {
    QDomElement root = m_doc.documentElement();
    for (QDomElement item = root.firstChildElement(kItem); !item.isNull();
         item = item.nextSiblingElement(kItem))
        if (item.attribute(kName) == name) {
            // Only the first match is removed; later items with the same name remain.
            root.removeChild(item);
            return save();
        }
    return false;
}

bool TEQPresets::save() {
    if (m_path.isEmpty())
        return false;
    // QSaveFile writes beside the file and renames over it only when everything was written.
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(m_doc.toByteArray(2));
        if (file.commit())
            return true;
    }
    // Reached when either open or commit fails; the message comes from the save file.
    fprintf(stderr, "sorabi: the equalizer presets could not be saved to %s: %s\n",
            qPrintable(m_path), qPrintable(file.errorString()));
    return false;
}
