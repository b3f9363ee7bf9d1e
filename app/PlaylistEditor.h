#pragma once

#include "app/PlaylistFiles.h"
#include "app/PlaylistModel.h"

#include <QSet>
#include <QStringList>
#include <functional>

class TSettingsStore;

// What may enter the playlist and how: single files and addresses, playlist files (expanded
// by their readers), whole folder trees and the hand-off list other processes leave in the
// settings store. The data module forwards its playlist operations here. A playlist at an
// internet address is fetched asynchronously: its entries are appended when it arrives.
class TPlaylistEditor {
public:
    // AExtList: the accepted extensions, upper case with their dot.
    TPlaylistEditor(TPlaylistModel& model, QStringList AExtList);

    void SetExtList(const QStringList& AExtList) { m_extList = AExtList; }
    // Starts fetching `address` into `file`; `done` runs later on this thread (false: failed).
    using TStartDownload = std::function<void(const QString& address, const QString& file,
                                              std::function<void(bool ok)> done)>;
    // Where network playlists are fetched to, and how.
    void SetDownload(QString AFolder, TStartDownload ADownload) {
        m_downloadFolder = std::move(AFolder);
        m_download = std::move(ADownload);
    }

    // Adds one file, address or playlist file; AAddIndex -1 appends, otherwise inserts there
    // (playlist files always append). Returns the number of entries added now (a playlist at
    // an address adds its entries when it has arrived).
    int AddMusicFile(const QString& AFilePath, int AAddIndex = -1);
    // Every accepted file below a folder, depth first, each folder in file-manager order.
    int SearchDirectory(const QString& APath);
    // The paths left under "SoftWare\Sorabi\AddMusicList" by another process; each value
    // read is removed, and the key once it is empty.
    int AddMusicListFromReg(TSettingsStore& AStore);
    // The lines of a list file, each added as if given to AddMusicFile (checked, playlist
    // files expanded); a ".pls" file goes through the PLS reader. False when unreadable.
    bool AddLinesOfFile(const QString& APath, int* AAdded = nullptr);
    // The saved list at start-up: each line of APath through AddMusicFile. A missing file
    // adds nothing.
    int ReloadSavedList(const QString& APath);

    bool IsAccepted(const QString& AUpperExt) const { return m_extList.contains(AUpperExt); }

private:
    int AddChecked(const QString& s, bool isFile, int AAddIndex);
    int AddPlaylistEntries(const QStringList& entries);
    int Search(const QString& folder, QSet<QString>& visited);
    void FetchPlaylist(const QString& address, const QString& ext);

    TPlaylistModel& m_model;
    QStringList m_extList;
    QString m_downloadFolder;
    TStartDownload m_download;
};
