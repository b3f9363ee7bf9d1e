#pragma once

#include "app/SRDM.h"
#include "tests/support/TestEnv.h"

#include <QDir>

namespace sorabi::test {

// The options the program's start gives the data module: its settings file in `folder`, the
// build tree (skins, catalogues, data files) as the program folder.
inline TSRDM::Options dataModuleOptions(const QString& folder) {
    TSRDM::Options options;
    options.settingsPath = QDir(folder).filePath(QStringLiteral("settings.db"));
    options.programFolder = buildPath(QString());
    return options;
}

} // namespace sorabi::test
