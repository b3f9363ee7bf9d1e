#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>

// The equalizer presets file "EQ.XML": a root "SREQLIST" with one "item" per preset, each
// with a "name" and a "Value" of numbers each followed by "/". The first fifteen items are
// the built-in presets in dB; later ones were saved by the user as thumb positions. The
// document lives for the whole run and every change is written at once, through a temporary
// file renamed over the old one.
class TEQPresets {
public:
    using Translate = std::function<QString(const QString&)>;

    static constexpr int kBuiltInCount = 15;
    struct TBuiltIn {
        QString name; // Korean message id, translated when the file is created
        const char* value;
    };
    static const TBuiltIn kBuiltIns[kBuiltInCount];

    // Loads the file, or creates it with the built-in presets (names through `translate`).
    // A file that cannot be read or is not a presets document is moved aside as
    // "<file>.corrupt-<date and time>" and rebuilt; that is said once on standard error.
    void LoadEQList(const QString& path, const Translate& translate);
    QString FileName() const { return m_path; }

    // Appends the name of every item, in document order.
    void GetEQList(QStringList& list) const;
    int Count() const;
    // Replaces the list with the first item's "Value" of that name, split at "/" and at
    // spaces (a final "/" gives one more, empty, entry); no such item leaves it unchanged.
    void GetEQValueList(const QString& name, QStringList& list) const;
    // Appends an item and saves; two items may share a name.
    bool AddEQValue(const QString& name, const QString& value);
    // Removes the first item of that name and saves; false when there is none.
    bool DelEQValue(const QString& name);

    // The "Value" text split as GetEQValueList does.
    static QStringList SplitValue(const QString& value);

private:
    void createBuiltIns(const Translate& translate);
    bool save();

    QString m_path;
    QDomDocument m_doc;
};
