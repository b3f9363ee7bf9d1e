// The data module's playlist operations: thin forwards to the playlist model and editor, the
// file and folder dialogs, and the saved list's reload and exit save.
#include "app/DataFolders.h"
#include "app/PlaylistFiles.h"
#include "app/SRDM.h"
#include "services/TextMark.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Dialog filters name the extensions in both cases: some desktops' dialogs match case.
QString patterns(const QStringList& upperExts) {
    // Each extension appears in upper and then lower case, in list order: {"MP3", "WAV"} gives
    // "*.MP3 *.mp3 *.WAV *.wav".
    QStringList all;
    for (const QString& ext : upperExts)
        all << QStringLiteral("*.") + ext << QStringLiteral("*.") + ext.toLower();
    return all.join(QLatin1Char(' '));
}

QString listFilter(const char* name, const QString& ext) {
    return QLatin1String(name) + QStringLiteral(" (") + patterns({ext}) + QLatin1Char(')');
}

} // namespace

// The titles the menus and the playlist window give the open dialog.
const QStringList TSRDM::kAddMusicTitles = {N_("파일열기"), N_("파일추가"), N_("음악추가")};

// The third argument is ignored; AddIndex goes to the editor as given, and AddSelMusicFile passes
// -1 to append.
void TSRDM::AddMusicFile(const QString& FilePath, int AddIndex, bool) {
    m_playListEditor.AddMusicFile(FilePath, AddIndex);
}

void TSRDM::SearchDirectory(const QString& APath) {
    m_playListEditor.SearchDirectory(APath);
}

void TSRDM::AddMusicListFromReg() {
    m_playListEditor.AddMusicListFromReg(m_store);
}

void TSRDM::DelMusicFileFromList(int Index) {
    // An index outside 0 to count-1 leaves both the list and the current index untouched.
    if (Index < 0 || Index >= GetMusicPlayListCount())
        return;
    // The current index keeps pointing at the same entry; deleting that entry forgets it,
    // and whatever plays sounds on.
    const int current = MyMPlayer1.MusicPlayIndex();
    // With current at 5, deleting 2 makes it 4, deleting 5 makes it -1 and deleting 7 leaves it at
    // 5; the entry itself is removed only after this.
    if (Index == current)
        MyMPlayer1.SetMusicPlayIndex(-1);
    else if (Index < current)
        MyMPlayer1.SetMusicPlayIndex(current - 1);
    MyMPlayer1.DelMusicPlayList(Index);
}

// True empties the player's list; false keeps every entry and only drops the current index to -1.
void TSRDM::ClearMusicFileFromList(bool AClearListView) {
    if (AClearListView)
        MyMPlayer1.ClearMusicPlayList();
    else
        MyMPlayer1.SetMusicPlayIndex(-1);
}

// A refused order returns false with nothing changed. On success the current index is dropped,
// then set to the row the model reports for the playback's selected index; a negative answer
// leaves it at -1.
bool TSRDM::ReorderMusicList(const QList<int>& AOrder) {
    if (!m_playList.ApplyOrder(AOrder))
        return false;
    ClearMusicFileFromList(false);
    const int row = m_playList.LastRowWithIndexNumber(m_playback.SelectedIndex());
    if (row >= 0)
        MyMPlayer1.SetMusicPlayIndex(row);
    return true;
}

bool TSRDM::AddSelMusicFile(const QString& TitleName, bool ClearList) {
    static const QStringList kExts = {
        QStringLiteral("MP3"), QStringLiteral("WAV"), QStringLiteral("FLAC"),
        QStringLiteral("MOD"), QStringLiteral("APE"), QStringLiteral("CDA"),
        QStringLiteral("SRL"), QStringLiteral("M3U"), QStringLiteral("PLS"),
        QStringLiteral("S3M"), QStringLiteral("OGG"), QStringLiteral("WMA")};
    QFileDialog dialog(m_layout.MainForm());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QStringLiteral("mp3"));
    dialog.setNameFilter(_T(N_("소라비음악 파일")) + QStringLiteral(" (") + patterns(kExts) +
                         QLatin1Char(')'));
    // A non-empty title is kept in m_openDialogTitle. Later calls with an empty title reuse it,
    // and OpenPlayListFile titles its dialog with it.
    if (!TitleName.isEmpty())
        m_openDialogTitle = _T(TitleName);
    dialog.setWindowTitle(m_openDialogTitle);
    // With the open-dialog option on and a file playing, the dialog starts in that file's folder.
    if (m_env.OpenDialogPos() && !GetNowPlayFile().isEmpty())
        dialog.setDirectory(QFileInfo(GetNowPlayFile()).absolutePath());
    // Cancelling returns false before anything is cleared, so ClearList takes effect only once
    // files were chosen.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    if (ClearList)
        ClearMusicFileFromList(true);
    // Every append below runs while this batch on m_playList is alive; the batch ends at return.
    TPlaylistModel::TAppendBatch batch(m_playList);
    for (const QString& file : files)
        AddMusicFile(file, -1, true);
    return true;
}

// Unlike AddSelMusicFile, this returns true on every path, a cancelled dialog included.
bool TSRDM::AddDirMusicFile(bool ClearList, bool NowPlay) {
    QFileDialog dialog(m_layout.MainForm(), _T(N_("폴더 찾아보기")), QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return true;
    if (ClearList)
        ClearMusicFileFromList(true);
    SearchDirectory(dialog.selectedFiles().constFirst());
    Q_EMIT refreshMusicListView(ClearList);
    // Playback starts at the first entry only when asked and the list is not empty after the
    // search.
    if (NowPlay && GetMusicPlayListCount() > 0)
        PlayIndex(0);
    return true;
}

void TSRDM::OpenPlayListFile() {
    QFileDialog dialog(m_layout.MainForm(), m_openDialogTitle);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("SRL"));
    dialog.setNameFilters({listFilter("Sorabi List File", QStringLiteral("SRL")),
                           listFilter("M3U List File", QStringLiteral("M3U")),
                           listFilter("PLS List File", QStringLiteral("PLS"))});
    if (m_env.OpenDialogPos() && !GetNowPlayFile().isEmpty())
        dialog.setDirectory(QFileInfo(GetNowPlayFile()).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A list that cannot be read gives a warning, yet the view is still told to refresh.
    if (!m_playListEditor.AddLinesOfFile(dialog.selectedFiles().constFirst()))
        QMessageBox::warning(m_layout.MainForm(), Title(),
                             _T(N_("재생 목록 파일을 읽을 수 없습니다.")));
    Q_EMIT refreshMusicListView(false);
}

void TSRDM::SavePlayListFile() {
    QFileDialog dialog(m_layout.MainForm(), _T(N_("소라비 - 저장하기")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = {listFilter("Sorabi List File", QStringLiteral("SRL")),
                                 listFilter("PLS List File", QStringLiteral("PLS")),
                                 listFilter("M3U List File", QStringLiteral("M3U"))};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("SRL"));
    // The type chosen is the type written.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
        // The table follows this function's filter order (SRL, PLS, M3U), not OpenPlayListFile's.
        // Picking "PLS List File (*.PLS *.pls)" finds index 1 and sets "PLS"; an unmatched filter
        // leaves the suffix alone.
        static const char* const suffixes[] = {"SRL", "PLS", "M3U"};
        const qsizetype i = filters.indexOf(f);
        if (i >= 0)
            dialog.setDefaultSuffix(QLatin1String(suffixes[i]));
    });
    if (m_env.OpenDialogPos() && !GetNowPlayFile().isEmpty())
        dialog.setDirectory(QFileInfo(GetNowPlayFile()).absolutePath());
    // Preselects a default name; the default suffix supplies the extension when the name has none.
    dialog.selectFile(_T(N_("소라비리스트파일")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().constFirst();
    const QString ext = UpperFileExt(target);
    bool saved;
    // Only a .PLS or .M3U name goes through PlaylistFiles with the list's paths. Every other name,
    // SRL included, is written by the player's own SavePlayList.
    if (ext == QLatin1String(".PLS") || ext == QLatin1String(".M3U")) {
        QStringList entries;
        for (int i = 0; i < GetMusicPlayListCount(); ++i)
            entries << MyMPlayer1.GetMusicPlayListFile(i);
        saved = PlaylistFiles::SavePlaylistAs(target, entries);
    } else {
        saved = MyMPlayer1.SavePlayList(target);
    }
    if (!saved)
        QMessageBox::warning(m_layout.MainForm(), Title(),
                             _T(N_("재생 목록을 저장하지 못했습니다.")));
}

// Reads the same file that SavePlayListAtExit writes.
void TSRDM::ReloadSavedPlayList() {
    m_playListEditor.ReloadSavedList(PlaylistFiles::SavedListPath(GetDataFolder(dfPlayList)));
}

void TSRDM::SavePlayListAtExit() {
    // plrNo1 saves an empty list, plrNo2 only the file playing (read before the clear) and plrNo3
    // the whole list. Unlike SavePlayListCopy, this changes the running list itself.
    switch (m_env.SavePlayListRecord()) {
    case plrNo1:
        MyMPlayer1.ClearMusicPlayList();
        break;
    case plrNo2: {
        const QString current = GetNowPlayFile();
        MyMPlayer1.ClearMusicPlayList();
        MyMPlayer1.AddMusicPlayList(current, -1);
        break;
    }
    case plrNo3:
        break;
    }
    // Every rule ends with the list written to the saved-list path in the playlist data folder.
    MyMPlayer1.SavePlayList(PlaylistFiles::SavedListPath(GetDataFolder(dfPlayList)));
}
