#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The resource tree of a PE32 or PE32+ image (a Windows module) held in memory.
//
// Only the three standard levels are read: type, name, language; the first language of each
// name is kept. Types and names are either numbers or strings; strings are matched without
// regard to case, as the platform's resource lookup does. Every offset, size and count read
// from the image is checked against the bytes actually there, so a damaged or hostile image
// gives an error, never an over-read; the number of entries walked is capped.
class TPeResources {
public:
    // A resource type or name: a number (id >= 0) or a string.
    struct Key {
        int id = -1;
        QString name;
        static Key number(int value) { return Key{value, {}}; }
        static Key text(const QString& value) { return Key{-1, value}; }
        QString toString() const;
    };
    struct Entry {
        Key type;
        Key name;
        quint32 language = 0;
        qint64 offset = 0; // of the data in the image
        qint64 size = 0;
    };

    static constexpr int kBitmapType = 2; // RT_BITMAP
    static constexpr int kMaxEntries = 65536;

    // Parses the image. On failure returns false, sets *error and leaves the tree empty.
    bool load(const QByteArray& image, QString* error);

    // The data of a resource, or false with *error when the tree has no such resource.
    bool find(const Key& type, const Key& name, QByteArray* out, QString* error) const;
    // The same without a copy: *out points into the image and is valid only while this tree
    // and the bytes it was loaded from live.
    bool view(const Key& type, const Key& name, QByteArray* out, QString* error) const;

    const QList<Entry>& entries() const { return m_entries; }

private:
    static QString indexKey(const Key& type, const Key& name);

    QByteArray m_image;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // first entry of each type and name
};
