#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

// The order a file manager shows names in: without regard to case, numbers by their value
// ("track 2" before "track 10"), in the user's locale. Folders are read in this order rather
// than in the file system's own order, which is a hash order on most Linux file systems.
namespace FolderOrder {

// True when A sorts before B.
bool NameLess(const QString& A, const QString& B);
// Sorts names or whole paths in place.
void SortNames(QStringList& names);
// The entries of a folder (hidden ones too, without "." and ".."), sorted by name.
QFileInfoList Entries(const QString& folder);

} // namespace FolderOrder
