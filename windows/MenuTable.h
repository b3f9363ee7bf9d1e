#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// What a menu item, a shortcut or a hot key asks the player to do.
enum class TMenuCommand : quint8 {
    None,
    OpenFiles,
    OpenFolder,
    OpenURL,
    AddFiles,
    AddFolder,
    AddURL,
    Prev,
    PlayPause,
    Stop,
    Next,
    SeekBack,
    SeekForward,
    PlayOrder,
    PlayBackOrder,
    PlayRandom,
    RepeatAll,
    RepeatOne,
    RepeatOff,
    Louder,
    Softer,
    Mute,
    VolumeReset,
    BasicMode,
    MiniMode,
    RedSkin,
    DefaultSkin,
    PlayListWindow,
    EQWindow,
    LyricsWindow,
    AlphaLyrics,
    LyricsService,
    ConvertWav,
    AlwaysOnTop,
    Options,
    Exit,
    Restore,     // the tray's "open Sorabi"
    CycleRepeat, // hot keys only
    CyclePlayType,
};

// One row of the context menu's tree. Sub-menus open with a SubMenu row and close with an
// EndSubMenu row; the language sub-menu's items are made from the installed catalogues.
struct TMenuEntry {
    enum Kind : quint8 { Item, Separator, SubMenu, EndSubMenu, LanguageMenu };
    Kind kind = Item;
    QString name;     // object name in the main window's menu
    QString trayName; // object name in the tray menu; empty: the next "MenuItem<n>"
    QString caption;  // untranslated
    QKeySequence key;
    TMenuCommand command = TMenuCommand::None;
    bool hidden = false;
    bool trayOnly = false;
    bool noTrayCommand = false; // the tray's item does nothing
};

// The tree of both context menus, in order.
const QList<TMenuEntry>& MenuTable();

// The command of hot key 1..12 (None for 12 and anything else).
TMenuCommand HotKeyCommand(int number);
