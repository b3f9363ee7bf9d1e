// The context menus' tree as data: both menus are built from it, so their items, captions and
// shortcuts cannot drift apart.
#include "windows/MenuTable.h"

#include "services/TextMark.h"

namespace {

using C = TMenuCommand;
using E = TMenuEntry;

// Builds a plain command row; the default key is an empty sequence, so the row has no shortcut.
E item(const char* name, const QString& caption, C command, QKeySequence key = {}) {
    E e;
    e.name = QLatin1String(name);
    e.caption = caption;
    e.command = command;
    e.key = key;
    return e;
}

// Takes the row by value and returns a changed copy, so it can wrap any other builder, as
// hidden(tray(...)) does.
E hidden(E e) {
    e.hidden = true;
    return e;
}

E separator(const char* name) {
    E e;
    e.kind = E::Separator;
    e.name = QLatin1String(name);
    return e;
}

E sub(const char* name, const QString& caption) {
    E e;
    e.kind = E::SubMenu;
    e.name = QLatin1String(name);
    e.caption = caption;
    return e;
}

// An end row has no name or caption and only closes the nearest open SubMenu row. The list below
// has nine sub() rows and nine end() rows, each end closing the sub-menu opened most recently.
E end() {
    E e;
    e.kind = E::EndSubMenu;
    return e;
}

// Used for rows whose object name in the tray menu differs from their name in the main menu.
E tray(E e, const char* trayName) {
    e.trayName = QLatin1String(trayName);
    return e;
}

QList<TMenuEntry> buildTable() {
    // The two seek rows are built outside the list because they need noTrayCommand, which no
    // builder sets; they still carry their arrow-key shortcuts.
    E seekBack = item("N29", N_("뒤로"), C::SeekBack, QKeySequence(Qt::Key_Left));
    seekBack.noTrayCommand = true;
    E seekForward = item("N30", N_("앞으로"), C::SeekForward, QKeySequence(Qt::Key_Right));
    seekForward.noTrayCommand = true;
    // The language row has no command; its items come from the installed catalogues, and its two
    // object names are set directly.
    E language;
    language.kind = E::LanguageMenu;
    language.name = QStringLiteral("mnuLanguage1");
    language.trayName = QStringLiteral("mnuLanguage2");
    language.caption = N_("언어");
    // Restore is shown only in the tray menu and keeps its main object name there too.
    E restore = item("MenuItem57", N_("소라비 열기"), C::Restore);
    restore.trayName = QStringLiteral("MenuItem57");
    restore.trayOnly = true;
    // The list order is the menu order, and nesting follows only from sub and end rows. For
    // example, between sub("N3") and its end() lie the nested N32 and N33 sub-menus and the hidden
    // N35 and N36 rows.
    return {
        sub("N1", N_("열기")),
        item("N20", N_("파일 열기"), C::OpenFiles, QKeySequence(Qt::Key_L)),
        item("N21", N_("폴더 열기"), C::OpenFolder, QKeySequence(Qt::SHIFT | Qt::Key_L)),
        item("URL1", N_("URL 열기"), C::OpenURL, QKeySequence(Qt::CTRL | Qt::Key_L)),
        end(),
        sub("N2", N_("추가")),
        item("N22", N_("파일 추가"), C::AddFiles, QKeySequence(Qt::Key_N)),
        item("N23", N_("폴더 추가"), C::AddFolder, QKeySequence(Qt::SHIFT | Qt::Key_N)),
        item("URL2", N_("URL 추가"), C::AddURL, QKeySequence(Qt::CTRL | Qt::Key_N)),
        end(),
        sub("N3", N_("재생")),
        item("N24", N_("이전 곡"), C::Prev, QKeySequence(Qt::Key_Z)),
        item("N25", N_("재생/ 일시 정지"), C::PlayPause, QKeySequence(Qt::Key_X)),
        item("N26", N_("정지"), C::Stop, QKeySequence(Qt::Key_V)),
        item("N27", N_("다음 곡"), C::Next, QKeySequence(Qt::Key_B)),
        separator("N28"),
        seekBack,
        seekForward,
        separator("N31"),
        sub("N32", N_("재생 설정")),
        item("N45", N_("순차 재생"), C::PlayOrder),
        item("N46", N_("역순 재생"), C::PlayBackOrder),
        item("N47", N_("무작위 재생"), C::PlayRandom),
        end(),
        sub("N33", N_("반복 설정")),
        item("N48", N_("전체 반복"), C::RepeatAll),
        item("N49", N_("한곡 반복"), C::RepeatOne),
        item("N50", N_("반복 끄기"), C::RepeatOff),
        end(),
        separator("N34"),
        hidden(item("N35", N_("속도 조절"), C::None)),
        hidden(item("N36", N_("구간 반복"), C::None)),
        end(),
        sub("N4", N_("소리")),
        item("N37", N_("소리 키움"), C::Louder, QKeySequence(Qt::Key_Up)),
        item("N38", N_("소리 줄임"), C::Softer, QKeySequence(Qt::Key_Down)),
        item("N39", N_("소리 없음"), C::Mute, QKeySequence(Qt::Key_M)),
        item("N40", N_("소리 초기화"), C::VolumeReset),
        end(),
        separator("N5"),
        item("N6", N_("분리모드"), C::BasicMode),
        item("N7", N_("미니모드"), C::MiniMode),
        hidden(tray(separator("N56"), "N55")),
        hidden(tray(sub("N57", N_("스킨")), "N58")),
        tray(item("skinRed", N_("소라비바다스킨"), C::RedSkin), "RED1"),
        tray(item("skinDefault", N_("기본스킨"), C::DefaultSkin), "N60"),
        end(),
        tray(separator("N59"), "N53"),
        language,
        separator("N8"),
        item("PlayList1", N_("Play List 창"), C::PlayListWindow,
             QKeySequence(Qt::CTRL | Qt::Key_P)),
        item("N9", N_("이퀄라이저 창"), C::EQWindow, QKeySequence(Qt::CTRL | Qt::Key_E)),
        hidden(item("N19", N_("싱크 가사 창"), C::LyricsWindow)),
        hidden(item("N10", N_("투명 가사 창"), C::AlphaLyrics)),
        hidden(separator("N11")),
        hidden(sub("N12", N_("싱크가사"))),
        item("N41", N_("등록하기"), C::LyricsService),
        item("N42", N_("수정하기"), C::LyricsService),
        item("N43", N_("추천하기"), C::LyricsService),
        item("N44", N_("신고하기"), C::LyricsService),
        end(),
        separator("N13"),
        sub("N52", N_("음원 변환")),
        item("MP3WAV1", N_("MP3 -> WAV"), C::ConvertWav),
        end(),
        separator("N51"),
        hidden(item("N14", N_("스킨 설정"), C::None)),
        item("N15", N_("항상 위에"), C::AlwaysOnTop),
        separator("N54"),
        item("N16", N_("환경 설정"), C::Options, QKeySequence(Qt::Key_F4)),
        separator("N17"),
        restore,
        item("N18", N_("종료"), C::Exit, QKeySequence(Qt::ALT | Qt::Key_F4)),
    };
}

} // namespace

const QList<TMenuEntry>& MenuTable() {
    // Built on the first call in a function-local static, which C++ initialises once even with
    // concurrent callers; later calls return the same list.
    static const QList<TMenuEntry> table = buildTable();
    return table;
}

TMenuCommand HotKeyCommand(int number) {
    // The index is the hot key number minus one, so hot key 1 is Prev and hot key 11 is Softer.
    // The eleven entries match the eleven numbers the command runner compares.
    static const TMenuCommand commands[] = {
        C::Prev,        C::PlayPause,     C::Stop, C::Next,   C::SeekBack, C::SeekForward,
        C::CycleRepeat, C::CyclePlayType, C::Mute, C::Louder, C::Softer,
    };
    // Zero, negatives and 12 or more get None, so hot key 12 has no command here.
    if (number < 1 || number > int(std::size(commands)))
        return C::None;
    return commands[number - 1];
}
