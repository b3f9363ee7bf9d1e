// The player's own play list and the moves through it (Next, Prev, the random rules).
// An index outside the list is a no-op with a false or empty answer, never an exception.
#include "audio/MyMPlayer.h"

#include <QSaveFile>

void TMyMPlayer::SetMusicPlayListStore(TMusicPlayListStore* AStore) {
    FMusicPlayList = AStore ? AStore : &FOwnPlayList;
}

bool TMyMPlayer::AddMusicPlayList(const QString& AFilePath, int AIndex) {
    const int count = FMusicPlayList->EntryCount();
    if (AIndex == -1) {
        FMusicPlayList->InsertEntry(count, AFilePath);
        return true;
    }
    if (AIndex < 0 || AIndex > count)
        return false;
    FMusicPlayList->InsertEntry(AIndex, AFilePath);
    return true;
}

bool TMyMPlayer::DelMusicPlayList(int AIndex) {
    if (AIndex < 0 || AIndex >= FMusicPlayList->EntryCount())
        return false;
    FMusicPlayList->RemoveEntry(AIndex);
    return true;
}

void TMyMPlayer::ClearMusicPlayList() {
    FMusicPlayList->ClearEntries();
    FMusicPlayIndex = -1;
}

QString TMyMPlayer::GetMusicPlayListFile(int AIndex) const {
    return AIndex >= 0 && AIndex < FMusicPlayList->EntryCount() ? FMusicPlayList->EntryAt(AIndex)
                                                                : QString();
}

int TMyMPlayer::GetMusicPlayFileIndex(const QString&) const {
    return FMusicPlayIndex;
}

bool TMyMPlayer::SavePlayList(const QString& FilePath) const {
    // UTF-8 with a byte-order mark, CR LF after every line; written beside the target and
    // renamed over it, so a crash never leaves half a list.
    QByteArray text;
    const int count = FMusicPlayList->EntryCount();
    if (count > 0)
        text = "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i)
        text += FMusicPlayList->EntryAt(i).toUtf8() + "\r\n";
    QSaveFile file(FilePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

bool TMyMPlayer::CreateChannelMusicPlayList(int AIndex) {
    if (AIndex < 0 || AIndex >= FMusicPlayList->EntryCount())
        return false;
    FMusicPlayIndex = AIndex;
    SetMusicFile(FMusicPlayList->EntryAt(AIndex));
    return FMusicChanner != 0 || OpenPending();
}

bool TMyMPlayer::PlayMusicPlayList(int AIndex) {
    if (FMusicPlayMode >= pmPlay)
        Stop();
    FMusicPlayIndex = AIndex;
    // An address answers later: true here, OnPlayStart or OnPlayOpenFail then.
    if (OpenAndPlay(GetMusicPlayListFile(AIndex)))
        return true;
    FMusicPlayMode = pmStop;
    return false;
}

int TMyMPlayer::NextIndex(bool AForward) {
    const int count = FMusicPlayList->EntryCount();
    const int index = FMusicPlayIndex;
    auto up = [&] { return index + 1 >= count || index + 1 < 0 ? 0 : index + 1; };
    auto down = [&] { return index - 1 < 0 ? count - 1 : std::min(index - 1, count - 1); };
    switch (FMusicPlayType) {
    case mpOrder:
        return AForward ? up() : down();
    case mpBackOrder:
        return AForward ? down() : up();
    case mpRandom:
        break;
    }
    if (count == 1)
        return 0;
    if (count == 2)
        return index == 1 ? 0 : 1;
    int pick;
    do
        pick = int(FRandom.bounded(count));
    while (pick == index);
    return pick;
}

void TMyMPlayer::Next() {
    if (FMusicPlayList->EntryCount() == 0)
        return;
    FMusicPlayIndex = NextIndex(true);
    // A file that does not open leaves nothing playing (an address answers later).
    if (!OpenAndPlay(FMusicPlayList->EntryAt(FMusicPlayIndex)) && FMusicPlayMode >= pmPlay)
        FMusicPlayMode = pmStop;
}

void TMyMPlayer::Prev() {
    if (FMusicPlayList->EntryCount() == 0)
        return;
    FMusicPlayIndex = NextIndex(false);
    // A file that does not open leaves nothing playing (an address answers later).
    if (!OpenAndPlay(FMusicPlayList->EntryAt(FMusicPlayIndex)) && FMusicPlayMode >= pmPlay)
        FMusicPlayMode = pmStop;
}
