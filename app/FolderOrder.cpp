#include "app/FolderOrder.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <algorithm>

namespace FolderOrder {

namespace {

const QCollator& collator() {
    // One per thread: a collator is not safe to share between threads.
    thread_local const QCollator instance = [] {
        // The "C" locale's collator knows no numeric mode; file managers sort by English
        // rules there.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return instance;
}

} // namespace

bool NameLess(const QString& A, const QString& B) {
    const int order = collator().compare(A, B);
    // Names equal to the collator ("a.mp3", "A.mp3") still get one fixed order.
    return order != 0 ? order < 0 : A < B;
}

void SortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), NameLess);
}

QFileInfoList Entries(const QString& folder) {
    QFileInfoList list = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(list.begin(), list.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return NameLess(a.fileName(), b.fileName());
    });
    return list;
}

} // namespace FolderOrder
