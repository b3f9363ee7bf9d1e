/*
 * Gathers the settings store's key paths and the names of the values kept under them, so every
 * reader and writer uses one spelling. Each key below Root is written out as its full path with
 * backslashes, so none is joined to its parent at run time.
 */
#pragma once

#include <QString>

// Every key of the settings store and the names of its values, in one place.
namespace RegKeys {

inline const QString Root = QStringLiteral("SoftWare\\Sorabi");
inline const QString Option = QStringLiteral("SoftWare\\Sorabi\\Option");
inline const QString Common = QStringLiteral("SoftWare\\Sorabi\\Option\\Common");
inline const QString Title = QStringLiteral("SoftWare\\Sorabi\\Option\\Title");
inline const QString HotKey = QStringLiteral("SoftWare\\Sorabi\\Option\\HotKey");
inline const QString Update = QStringLiteral("SoftWare\\Sorabi\\Option\\Update");
inline const QString Etc = QStringLiteral("SoftWare\\Sorabi\\Option\\Etc");
inline const QString User = QStringLiteral("SoftWare\\Sorabi\\User");
inline const QString AddMusicList = QStringLiteral("SoftWare\\Sorabi\\AddMusicList");

inline const QString MainControl = QStringLiteral("MainControl");
inline const QString PlayListControl = QStringLiteral("PlayListControl");
inline const QString EQControl = QStringLiteral("EQControl");
inline const QString LyRicControl = QStringLiteral("LyRicControl");

} // namespace RegKeys
