/*
 * Finds the user and default station lists in one folder. GetUrlList tries User.XML, moves a
 * damaged one aside, and otherwise falls back to LoadDefault, which rebuilds Default.XML from the
 * installed copy when that file is missing or damaged. m_setAside records where the last damaged
 * file went.
 */
#include "services/UrlLists.h"

#include <QDir>
#include <QFile>

TUrlLists::TUrlLists(QString folder, QString installedDefault)
    : m_folder(std::move(folder)), m_installedDefault(std::move(installedDefault)) {}

QString TUrlLists::DefaultPath() const {
    return QDir(m_folder).filePath(QStringLiteral("Default.XML"));
}

QString TUrlLists::UserPath() const {
    return QDir(m_folder).filePath(QStringLiteral("User.XML"));
}

void TUrlLists::LoadDefault(TUrlItems& list) {
    const QString path = DefaultPath();
    if (UrlListFile::Read(path, list) == UrlListFile::TReadResult::Ok)
        return;
    // Missing or damaged: our copy of the installed list is made again.
    QDir().mkpath(m_folder);
    // QFile::copy does not overwrite, so a damaged old copy must go first.
    QFile::remove(path);
    // The owner gets write access even when the installed file is read-only.
    if (QFile::copy(m_installedDefault, path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
    // Its result is not checked; if the copy failed, Read leaves the list empty.
    UrlListFile::Read(path, list);
}

void TUrlLists::SetAside(const QString& path) {
    // Kept for the user to look at or mend; never overwritten by a later damaged list.
    QString target = path + QStringLiteral(".damaged");
    // Example: with ".damaged" taken the name becomes ".damaged.1", then ".damaged.2".
    for (int n = 1; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged.") + QString::number(n);
    // When the rename fails, the file stays in place and m_setAside keeps its old value.
    if (QFile::rename(path, target))
        m_setAside = target;
}

void TUrlLists::GetUrlList(bool AGetDefault, TUrlItems& list) {
    list.clear();
    if (!AGetDefault) {
        switch (UrlListFile::Read(UserPath(), list)) {
        case UrlListFile::TReadResult::Ok:
            return;
        case UrlListFile::TReadResult::Damaged:
            SetAside(UserPath());
            break;
        case UrlListFile::TReadResult::Missing:
            break;
        }
    }
    LoadDefault(list);
}

bool TUrlLists::SaveUrlList(const TUrlItems& list) {
    // Creates the folder so that a first save works before any list has been loaded.
    QDir().mkpath(m_folder);
    return UrlListFile::Write(UserPath(), list);
}
