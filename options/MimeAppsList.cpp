// The file is a desktop-entry style key file: groups in brackets, "key=value" lines, comments
// with '#'. A type may be listed in several groups; only "[Default Applications]" says what
// opens it. The first matching entry in that group wins, as readers take it.
#include "options/MimeAppsList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Matched against trimmed lines, so surrounding spaces on the header still match.
const QString kGroup = QStringLiteral("[Default Applications]");

// Any bracketed line ends the group before it, including another header of the same name.
bool IsGroupLine(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// Comments and lines without '=' give an empty key, which never equals a MIME type; e.g. "
// audio/mpeg = vlc.desktop;" gives "audio/mpeg".
QString KeyOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('#')))
        return {};
    const int equals = trimmed.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : trimmed.left(equals).trimmed();
}

} // namespace

// An unreadable or missing file leaves the list empty, and Save creates it. The empty piece after
// a final newline is dropped, so Save's trailing newline does not add a blank line.
TMimeAppsList::TMimeAppsList(QString path) : m_path(std::move(path)) {
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

QString TMimeAppsList::UserPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

// Index of the next group header, or the line count when the group runs to the end.
int TMimeAppsList::GroupEnd(int groupLine) const {
    int end = groupLine + 1;
    while (end < m_lines.size() && !IsGroupLine(m_lines[end]))
        ++end;
    return end;
}

// Searches every matching group in file order and returns the first hit, the entry readers take.
int TMimeAppsList::FindEntry(const QString& mimeType) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].trimmed() != kGroup)
            continue;
        const int end = GroupEnd(i);
        for (int j = i + 1; j < end; ++j)
            if (KeyOf(m_lines[j]) == mimeType)
                return j;
    }
    return -1;
}

QString TMimeAppsList::Default(const QString& mimeType) const {
    const int line = FindEntry(mimeType);
    if (line < 0)
        return {};
    const QString& text = m_lines[line];
    // Everything after the first '=', trimmed.
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool TMimeAppsList::IsDefault(const QString& mimeType, const QString& desktopId) const {
    // For "sorabi.desktop;vlc.desktop;" the first item is "sorabi.desktop"; a missing entry gives
    // an empty first item.
    return Default(mimeType).split(QLatin1Char(';')).value(0).trimmed() == desktopId;
}

void TMimeAppsList::SetDefault(const QString& mimeType, const QString& value) {
    const int line = FindEntry(mimeType);
    // Removing deletes only the first matching entry.
    if (value.isEmpty()) {
        if (line >= 0)
            m_lines.removeAt(line);
        return;
    }
    const QString entry = mimeType + QLatin1Char('=') + value;
    if (line >= 0) {
        m_lines[line] = entry;
        return;
    }
    // Takes an exact header first; otherwise the loop ends on the last header that matches after
    // trimming.
    int group = m_lines.indexOf(kGroup);
    if (group < 0) {
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].trimmed() == kGroup)
                group = i;
    }
    if (group < 0) {
        // A blank line separates the new group from earlier text.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << kGroup;
        group = m_lines.size() - 1;
    }
    // After the group's last entry, before any blank lines that end it.
    int at = GroupEnd(group);
    // Example: header at 3, entries at 4-5, a blank at 6, next group at 7: GroupEnd gives 7, the
    // loop steps back to 6, and the entry goes in at 6.
    while (at > group + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

bool TMimeAppsList::Save() const {
    // Creates the configuration directory first; QSaveFile writes a temporary file and commit
    // replaces the real one.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = m_lines.join(QLatin1Char('\n'));
    // An empty list writes an empty file, without a lone newline.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    file.write(text.toUtf8());
    return file.commit();
}
