/*
 * Turns outside work into actions on the data module. InitModeOf, ClassifyCopyData and
 * ParseShellCommand only classify trimmed text, matching keywords in any letter case.
 * RunStartMode, HandleCopyData and HandleShellCommand act on the results, adding, clearing and
 * playing list entries through TSRDM. WriteEnqueueList and IsFirstRun work on the settings store
 * under RegKeys::Root.
 */
#include "app/StartModes.h"

#include "app/CdArrival.h"
#include "app/PlaylistModel.h"
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "app/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

namespace StartModes {

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isFile(const QString& path) {
    return IsLocalFile(path);
}

// A stream, or a playlist on a server, is taken like a file: added, then played.
bool isFileOrAddress(const QString& path) {
    return IsLocalFile(path) || IsURLHeader(path);
}

bool isDisc(const QString& path) {
    // Needs both the cdda: scheme and a device that TCdArrival finds in the address; otherwise the
    // text goes on to the file and folder tests.
    return path.startsWith(QLatin1String("cdda:"), Qt::CaseInsensitive) &&
           !TCdArrival::DeviceFromAddress(path).isEmpty();
}

bool isFolder(const QString& path) {
    // A path holding a NUL character is refused before QFileInfo sees it.
    return !path.isEmpty() && !path.contains(QChar(0)) && QFileInfo(path).isDir();
}

void playFirstIfAny(TSRDM& dm) {
    if (dm.GetMusicPlayListCount() > 0)
        dm.PlayIndex(0);
}

} // namespace

TInitMode InitModeOf(const QString& AFirstArgument) {
    const QString first = AFirstArgument.trimmed();
    if (sameText(first, kAddMusicList))
        return imContext1;
    if (sameText(first, kAddMusicListPlay))
        return imContext2;
    return imGen;
}

TCopyData ClassifyCopyData(const QString& text) {
    const QString command = text.trimmed();
    if (sameText(command, kRunEvent))
        return TCopyData::RunEvent;
    if (sameText(command, kAddMusicList))
        return TCopyData::AddMusicList;
    if (sameText(command, kAddMusicListPlay))
        return TCopyData::AddMusicListPlay;
    // A disc address is tested before the file-or-address test, so it never counts as a file.
    if (isDisc(command))
        return TCopyData::Disc;
    if (isFileOrAddress(command))
        return TCopyData::File;
    if (isFolder(command))
        return TCopyData::Folder;
    return TCopyData::Ignore;
}

TShellCommand ParseShellCommand(const QString& text) {
    const QString command = text.trimmed();
    if (sameText(command, QStringLiteral("/CL")))
        return {TShellCommand::Clear, {}};
    // With "/music/a.mp3 /#2" the suffix is "/#2", and left(size - 4) drops it with the blank
    // before it, leaving "/music/a.mp3". Only "/#2" plays; "/#0" and "/#1" just append.
    const QString suffix = command.right(3);
    if (sameText(suffix, QStringLiteral("/#0")) || sameText(suffix, QStringLiteral("/#1")) ||
        sameText(suffix, QStringLiteral("/#2"))) {
        // The suffix follows a separator, which goes with it.
        const QString path = command.left(command.size() - 4).trimmed();
        return {suffix.endsWith(QLatin1Char('2')) ? TShellCommand::AppendPlayFirst
                                                  : TShellCommand::Append,
                path};
    }
    if (isFile(command))
        return {TShellCommand::OpenFile, command};
    return {};
}

bool IsFirstRun(TSettingsStore& AStore) {
    constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
    // A root with no values whose only subkey is the last section of RegKeys::AddMusicList holds
    // just an enqueue list, so it still counts as a first run.
    if (!AStore.KeyExists(HKCU, RegKeys::Root))
        return true;
    const QStringList keys = AStore.SubKeyNames(HKCU, RegKeys::Root);
    return AStore.ValueNames(HKCU, RegKeys::Root).isEmpty() && keys.size() == 1 &&
           sameText(keys.first(), RegKeys::AddMusicList.section(QLatin1Char('\\'), -1));
}

void WriteEnqueueList(TSettingsStore& AStore, const QStringList& AFiles,
                      const QString& ACurrentFolder) {
    const QDir base(ACurrentFolder);
    for (const QString& file : AFiles) {
        const QString entry = file.trimmed();
        if (entry.isEmpty())
            continue;
        // The running player has its own working folder: hand over full paths.
        const QString name =
            IsURLHeader(entry) ? entry : QDir::cleanPath(base.absoluteFilePath(entry));
        AStore.WriteRegString(TRegRoot::HKEY_CURRENT_USER, RegKeys::AddMusicList, name, QString());
    }
}

void RunStartMode(TSRDM& dm) {
    const QString param = dm.ParamStr();
    // The order of the tests sets precedence: a folder argument beats the start mode, the start
    // modes beat a disc, and a disc beats a file. Only the last branch asks AutoPlay.
    if (isFolder(param.trimmed())) {
        // A folder plays at once, whatever "AutoPlay" says.
        dm.SearchDirectory(param);
        playFirstIfAny(dm);
        return;
    }
    switch (dm.InitMode()) {
    // imContext1 only adds the stored list; imContext2 also plays its first entry.
    case imContext1:
        dm.AddMusicListFromReg();
        return;
    case imContext2:
        dm.AddMusicListFromReg();
        playFirstIfAny(dm);
        return;
    default:
        break;
    }
    if (isDisc(param.trimmed())) {
        // The saved list stays; the disc's tracks join it and play once read.
        dm.ReloadSavedPlayList();
        dm.Cd().AddDisc(param.trimmed(), true);
        return;
    }
    if (isFileOrAddress(param.trimmed()))
        dm.AddMusicFile(param.trimmed(), -1, true);
    else
        dm.ReloadSavedPlayList();
    if (dm.Env().AutoPlay())
        playFirstIfAny(dm);
}

void HandleCopyData(TSRDM& dm, const QString& text) {
    switch (ClassifyCopyData(text)) {
    case TCopyData::RunEvent:
        dm.RestoreMainForm();
        return;
    case TCopyData::AddMusicList:
        dm.AddMusicListFromReg();
        return;
    case TCopyData::AddMusicListPlay:
        // Unlike AddMusicList, this empties the list first, so the stored files are what plays.
        dm.ClearMusicFileFromList(true);
        dm.AddMusicListFromReg();
        playFirstIfAny(dm);
        return;
    case TCopyData::File: {
        // A file the list does not take leaves the player as it was.
        const int before = dm.GetMusicPlayListCount();
        dm.AddMusicFile(text.trimmed(), -1, true);
        const int count = dm.GetMusicPlayListCount();
        if (count > before)
            dm.PlayIndex(count - 1);
        return;
    }
    case TCopyData::Folder:
        // A folder replaces the list and plays from its first entry.
        dm.ClearMusicFileFromList(true);
        dm.SearchDirectory(text.trimmed());
        playFirstIfAny(dm);
        return;
    case TCopyData::Disc:
        dm.Cd().AddDisc(text.trimmed(), true);
        return;
    case TCopyData::Ignore:
        return;
    }
}

void HandleShellCommand(TSRDM& dm, const QString& text) {
    const TShellCommand command = ParseShellCommand(text);
    switch (command.kind) {
    case TShellCommand::Ignore:
        return;
    case TShellCommand::Clear:
        dm.ClearMusicFileFromList(true);
        return;
    case TShellCommand::Append:
        dm.AddMusicFile(command.path, -1, true);
        return;
    case TShellCommand::AppendPlayFirst:
        dm.AddMusicFile(command.path, -1, true);
        playFirstIfAny(dm);
        return;
    case TShellCommand::OpenFile:
        break;
    }
    // A file the list would not take must not cost the user the list.
    if (!dm.MusicExtList().contains(UpperFileExt(command.path)))
        return;
    // The double-click setting picks the action. dcpNo1 replaces the list with the file and plays
    // it. dcpNo2 puts the file at index 0 and plays it if the list grew. dcpNo3 appends it without
    // playing.
    switch (dm.Env().DoubleClickPlayType()) {
    case dcpNo1:
        dm.ClearMusicFileFromList(true);
        dm.AddMusicFile(command.path, -1, true);
        playFirstIfAny(dm);
        break;
    case dcpNo2: {
        const int before = dm.GetMusicPlayListCount();
        dm.AddMusicFile(command.path, 0, true);
        if (dm.GetMusicPlayListCount() > before)
            dm.PlayIndex(0);
        break;
    }
    case dcpNo3:
        dm.AddMusicFile(command.path, -1, true);
        break;
    }
}

} // namespace StartModes
