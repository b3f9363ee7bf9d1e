/*
 * Takes paths from single files, folder trees, list files and the hand-off values in the settings
 * store, and turns them into playlist entries. Every path passes through AddChecked, which accepts
 * it by extension or address prefix and expands the three playlist types through the PlaylistFiles
 * readers. Bulk loads wrap their appends in one TPlaylistModel::TAppendBatch scope. A playlist at
 * an address is first only named by the reader; the download callback then reads it and appends
 * its entries later. Each method returns the count of entries it added.
 */
#include "app/PlaylistEditor.h"

#include "app/FolderOrder.h"
#include "app/RegKeys.h"
#include "app/SettingsStore.h"

#include <QFileInfo>

// The model is held by reference and must outlive the editor; the extension list is compared
// verbatim, so it must hold upper-case names with their dot.
TPlaylistEditor::TPlaylistEditor(TPlaylistModel& model, QStringList AExtList)
    : m_model(model), m_extList(std::move(AExtList)) {}

// IsLocalFile on the trimmed path decides whether it is checked as a file or as an address.
int TPlaylistEditor::AddMusicFile(const QString& AFilePath, int AAddIndex) {
    const QString s = AFilePath.trimmed();
    return AddChecked(s, IsLocalFile(s), AAddIndex);
}

int TPlaylistEditor::AddChecked(const QString& s, bool isFile, int AAddIndex) {
    const QString ext = UpperFileExt(s);
    if (isFile ? !m_extList.contains(ext) : !IsURLHeader(s))
        return 0;
    if (ext == QLatin1String(".PLS") || ext == QLatin1String(".M3U") ||
        ext == QLatin1String(".SRL")) {
        if (!isFile) {
            FetchPlaylist(s, ext);
            return 0;
        }
        return AddPlaylistEntries(PlaylistFiles::ReadPlaylist(s, ext, {}, {}));
    }
    m_model.AddEntry(s, AAddIndex, isFile);
    return 1;
}

void TPlaylistEditor::FetchPlaylist(const QString& address, const QString& ext) {
    // The reader names the local copy; asked with a fetch that declines, it only tells it.
    QString local;
    PlaylistFiles::ReadPlaylist(address, ext, m_downloadFolder,
                                [&local](const QString&, const QString& file) {
                                    local = file;
                                    return false;
                                });
    // Without a local name or a download function, the address adds nothing.
    if (local.isEmpty() || !m_download)
        return;
    // The callback captures this, so the editor must outlive any pending fetch. The entries it
    // adds are appended at the end and counted nowhere.
    m_download(address, local, [this, address, ext](bool ok) {
        if (!ok)
            return;
        // Read as the list at its address (relative entries resolve against it); the copy is
        // there already.
        AddPlaylistEntries(PlaylistFiles::ReadPlaylist(
            address, ext, m_downloadFolder, [](const QString&, const QString&) { return true; }));
    });
}

// Every entry given is added, so the return value is simply the list's size.
int TPlaylistEditor::AddPlaylistEntries(const QStringList& entries) {
    // The readers' entries go in unchecked; whether each file is there is shown all the same.
    TPlaylistModel::TAppendBatch batch(m_model);
    for (const QString& entry : entries)
        m_model.AddEntry(entry, -1, IsLocalFile(entry));
    return int(entries.size());
}

// A trailing slash is added so that Search can join names by plain concatenation. One visited set
// is shared by the whole walk.
int TPlaylistEditor::SearchDirectory(const QString& APath) {
    QString folder = APath.trimmed();
    if (folder.isEmpty())
        return 0;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    TPlaylistModel::TAppendBatch batch(m_model);
    QSet<QString> visited;
    return Search(folder, visited);
}

int TPlaylistEditor::Search(const QString& folder, QSet<QString>& visited) {
    // A link back to a folder above would otherwise be searched for ever.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist has an empty canonical path and adds nothing.
    if (canonical.isEmpty() || visited.contains(canonical))
        return 0;
    visited.insert(canonical);
    int added = 0;
    for (const QFileInfo& info : FolderOrder::Entries(folder)) {
        const QString path = folder + info.fileName();
        if (info.isDir()) {
            added += Search(path + QLatin1Char('/'), visited);
            continue;
        }
        // A name with surrounding blanks, such as "a.mp3 ", goes through AddMusicFile, which trims
        // it and asks again whether it is a file. Other names reuse the QFileInfo answer.
        const QString s = path.trimmed();
        added += s == path ? AddChecked(s, info.isFile(), -1) : AddMusicFile(s);
    }
    return added;
}

int TPlaylistEditor::AddMusicListFromReg(TSettingsStore& AStore) {
    constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
    // With no key there is nothing to hand off.
    if (!AStore.KeyExists(HKCU, RegKeys::AddMusicList))
        return 0;
    const QStringList names = AStore.ValueNames(HKCU, RegKeys::AddMusicList);
    int added = 0;
    {
        TPlaylistModel::TAppendBatch batch(m_model);
        for (const QString& name : names)
            added += AddMusicFile(name);
    }
    // Another process may have added paths meanwhile: remove only what was read.
    for (const QString& name : names)
        AStore.DeleteValue(HKCU, RegKeys::AddMusicList, name);
    // The key is dropped only when no value is left, so paths written in between survive.
    if (AStore.ValueNames(HKCU, RegKeys::AddMusicList).isEmpty())
        AStore.DeleteKey(HKCU, RegKeys::AddMusicList);
    return added;
}

// The return value reports only whether the file could be read; AAdded, when given, receives the
// count. Only M3U lines are resolved against the list's folder, and lines starting with "#" are
// passed on unresolved.
bool TPlaylistEditor::AddLinesOfFile(const QString& APath, int* AAdded) {
    int added = 0;
    bool readable = false;
    const QString ext = UpperFileExt(APath);
    if (ext == QLatin1String(".PLS")) {
        added = AddPlaylistEntries(PlaylistFiles::ReadPlaylist(APath, ext, {}, {}, &readable));
    } else {
        QStringList lines;
        readable = PlaylistFiles::LoadLines(APath, &lines);
        const QString folder = QFileInfo(APath).absolutePath() + QLatin1Char('/');
        const bool m3u = ext == QLatin1String(".M3U");
        TPlaylistModel::TAppendBatch batch(m_model);
        for (const QString& line : lines) {
            QString path = line.trimmed();
            // M3U lists are mostly written with paths relative to their own folder.
            if (m3u && !path.isEmpty() && !path.startsWith(QLatin1Char('#')))
                path = PlaylistFiles::ResolveEntry(path, folder);
            added += AddMusicFile(path);
        }
    }
    if (AAdded)
        *AAdded = added;
    return readable;
}

int TPlaylistEditor::ReloadSavedList(const QString& APath) {
    QStringList lines;
    // An address or an unreadable file adds nothing. Lines are taken as written, unresolved.
    if (!IsLocalFile(APath) || !PlaylistFiles::LoadLines(APath, &lines))
        return 0;
    int added = 0;
    TPlaylistModel::TAppendBatch batch(m_model);
    for (const QString& line : lines)
        added += AddMusicFile(line);
    return added;
}
