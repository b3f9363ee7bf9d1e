#pragma once

#include "app/AppTypes.h"

#include <QString>
#include <QStringList>

class TSRDM;
class TSettingsStore;

// Work handed to the player from outside: its own first argument (acted on when the main
// window first shows), strings from a second start, shell commands (`sorabi --shell-command`)
// and the hand-off list written by `sorabi --enqueue` / `--enqueue-play`.
namespace StartModes {

inline const QString kAddMusicList = QStringLiteral("/AddMusicList");
inline const QString kAddMusicListPlay = QStringLiteral("/AddMuscListPlay");
inline const QString kRunEvent = QStringLiteral("Sorabi_RunEvent");

// The start mode named by the first argument ("/AddMusicList", "/AddMuscListPlay", in any
// letter case and with blanks around); imGen for anything else.
TInitMode InitModeOf(const QString& AFirstArgument);

// An internet address (http, https, mms) counts as a file wherever a file is taken. A disc
// address ("cdda://sr0/", as a desktop's autoplay passes it) goes to the audio-CD reader.
enum class TCopyData { Ignore, RunEvent, AddMusicList, AddMusicListPlay, File, Folder, Disc };
TCopyData ClassifyCopyData(const QString& text);

// True while the store holds no settings yet. A hand-off list written by `sorabi --enqueue`
// before the very first start does not make a profile.
bool IsFirstRun(TSettingsStore& AStore);

struct TShellCommand {
    enum Kind { Ignore, Clear, Append, AppendPlayFirst, OpenFile } kind = Ignore;
    QString path;
};
// "/CL"; a path, a separator and "/#0", "/#1" or "/#2"; or an existing file.
TShellCommand ParseShellCommand(const QString& text);

// Writes absolute forms of AFiles (addresses as they are) as value names under
// "SoftWare\Sorabi\AddMusicList", relative paths taken from ACurrentFolder.
void WriteEnqueueList(TSettingsStore& AStore, const QStringList& AFiles,
                      const QString& ACurrentFolder);

// What the data module does with them.
void RunStartMode(TSRDM& dm);
void HandleCopyData(TSRDM& dm, const QString& text);
void HandleShellCommand(TSRDM& dm, const QString& text);

} // namespace StartModes
