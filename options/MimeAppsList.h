#pragma once

#include <QString>
#include <QStringList>

// The user's choice of default applications, $XDG_CONFIG_HOME/mimeapps.list. Only the
// "[Default Applications]" entries that are set are touched; every other line (comments,
// other groups, other types) is written back as it was read.
class TMimeAppsList {
public:
    explicit TMimeAppsList(QString path = UserPath());

    static QString UserPath();

    // The value of a type's default entry as written ("vlc.desktop;"); empty when there is none.
    QString Default(const QString& mimeType) const;
    // Whether the first application named for the type is the given desktop entry.
    bool IsDefault(const QString& mimeType, const QString& desktopId) const;
    // Sets the raw value; an empty value removes the entry.
    void SetDefault(const QString& mimeType, const QString& value);
    // Writes the file atomically; false when it could not be written.
    bool Save() const;

private:
    int FindEntry(const QString& mimeType) const;
    int GroupEnd(int groupLine) const;

    QString m_path;
    QStringList m_lines;
};
