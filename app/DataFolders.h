#pragma once

#include <QString>

// The per-user data folders below $XDG_DATA_HOME/Tonebay/Sorabi/Data/.
enum TDataFolderKind { dfEQ = 0, dfUrl = 1, dfPlayList = 2 };

// The folder's full path ending in '/'; the folder and its parents are created when missing.
QString GetDataFolder(TDataFolderKind kind);
