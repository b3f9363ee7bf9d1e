// The playlist model and what may enter it, without a player or windows.
#include "app/PlaylistEditor.h"
#include "app/PlaylistModel.h"
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "tests/app/PlaylistFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kExts = PlaylistFixture::musicExtensions();

class PlaylistTest : public PlaylistFixture {
protected:
    // Reads a cell through data(), the path a view takes, so the shown text of each column is what
    // gets compared.
    QString cell(int row, int column) const {
        return model.data(model.index(row, column)).toString();
    }
};

} // namespace

// Each case either expects a result of 1 and the given entry at the row that was the end, or a
// result of 0 and an unchanged count. Files must exist and carry a listed extension in any letter
// case, while http, https and mms addresses are taken without a look on disk.
TEST_F(PlaylistTest, WhatAddMusicFileTakesAndWhatItDrops) {
    const QString mp3 = touch(QStringLiteral("a song.mp3"));
    const QString upper = touch(QStringLiteral("LOUD.MP3"));
    const QString mpga = touch(QStringLiteral("x.mpga"));
    const QString text = touch(QStringLiteral("notes.txt"));
    // The only dot here is in the folder name, so the extension must be sought after the last
    // slash, and this file has none.
    const QString noExt = touch(QStringLiteral("dotted.dir/plain"));
    const struct {
        QString input;
        QString entry; // empty: dropped
    } cases[] = {
        {QStringLiteral("  ") + mp3 + QStringLiteral("\t "), mp3}, // blanks trimmed
        {upper, upper},
        {mpga, mpga},
        {text, {}},                                        // wrong extension
        {noExt, {}},                                       // no extension after the "/"
        {dir.filePath(QStringLiteral("missing.mp3")), {}}, // not there
        {dir.path(), {}},                                  // a folder is not a file
        {QStringLiteral("http://radio.example/any thing"),
         QStringLiteral("http://radio.example/any thing")},
        {QStringLiteral("https://radio.example/live"),
         QStringLiteral("https://radio.example/live")},
        {QStringLiteral("mms://radio.example/live"), QStringLiteral("mms://radio.example/live")},
        {QStringLiteral("HTTP://radio.example/live"), {}}, // the scheme is case-sensitive
        {QStringLiteral("ftp://radio.example/a.mp3"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        // Counting first lets a dropped input show as an unchanged count, and lets a taken one be
        // found at row before, where it was appended.
        const int before = model.EntryCount();
        const int added = editor.AddMusicFile(c.input);
        SCOPED_TRACE(c.input.toStdString());
        if (c.entry.isEmpty()) {
            EXPECT_EQ(added, 0);
            EXPECT_EQ(model.EntryCount(), before);
        } else {
            EXPECT_EQ(added, 1);
            EXPECT_EQ(model.EntryAt(before), c.entry);
        }
    }
}

TEST_F(PlaylistTest, RowsCarryTheirColumnsAndInsertAtTheTopNumbersOne) {
    const QString a = touch(QStringLiteral("a.mp3"));
    const QString b = touch(QStringLiteral("b.flac"));
    editor.AddMusicFile(a);
    editor.AddMusicFile(QStringLiteral("http://radio.example/x.pls.stream"));
    // The second argument is the row to insert at; without it the entry goes to the end.
    editor.AddMusicFile(b, 0);
    ASSERT_EQ(entries(), (QStringList{b, a, QStringLiteral("http://radio.example/x.pls.stream")}));
    // The inserted row gets "1" like the former first row, which keeps it.
    EXPECT_EQ(cell(0, TPlaylistModel::colIndex), QStringLiteral("1"));
    // a and the address keep the numbers 1 and 2 they got when appended; inserting renumbers
    // nothing.
    EXPECT_EQ(cell(1, TPlaylistModel::colIndex), QStringLiteral("1"));
    EXPECT_EQ(cell(2, TPlaylistModel::colIndex), QStringLiteral("2"));
    EXPECT_EQ(cell(0, TPlaylistModel::colExt), QStringLiteral("FLAC"));
    // An address reads URL whatever its path ends in, here .stream after .pls.
    EXPECT_EQ(cell(2, TPlaylistModel::colExt), QStringLiteral("URL"));
    // -1 marks a file found on disk; the address row holds 0.
    EXPECT_EQ(cell(0, TPlaylistModel::colFileExist), QStringLiteral("-1"));
    EXPECT_EQ(cell(2, TPlaylistModel::colFileExist), QStringLiteral("0"));
    EXPECT_EQ(cell(0, TPlaylistModel::colComplete), QStringLiteral("0"));
    // Until the refresh fills them: the path as title, no time.
    EXPECT_EQ(cell(0, TPlaylistModel::colTitle), b);
    EXPECT_EQ(cell(0, TPlaylistModel::colTime), QString());
    EXPECT_EQ(model.headerData(TPlaylistModel::colFileExist, Qt::Horizontal).toString(),
              QStringLiteral("FileExist"));
}

TEST_F(PlaylistTest, RefreshFillsTitlesAndTimesOnlyForRowsItVisits) {
    const QString a = touch(QStringLiteral("a.mp3"));
    const QString b = touch(QStringLiteral("b.mp3"));
    const QString c = touch(QStringLiteral("c.mp3"));
    for (const QString& path : {a, b, c})
        editor.AddMusicFile(path);
    QStringList asked;
    // Answers through out-pointers: a gets a title and 6005.4 s, every other path an empty title
    // and -1.
    model.SetDetailsProvider([&](const QString& path, QString* title, double* seconds) {
        asked << path;
        *title = path == a ? QStringLiteral("Song - Artist") : QString();
        *seconds = path == a ? 6005.4 : -1;
    });
    // c is deleted after being added, so its row still claims the file exists until a refresh
    // visits it.
    QFile::remove(c);
    model.RefreshRows(0, 2, false);
    EXPECT_EQ(asked, (QStringList{a, b}));
    EXPECT_EQ(cell(0, TPlaylistModel::colTitle), QStringLiteral("Song - Artist"));
    // 6005.4 s is 100 min 5.4 s: minutes are not folded into hours and the fraction is dropped.
    EXPECT_EQ(cell(0, TPlaylistModel::colTime), QStringLiteral("100:05"));
    // An empty title falls back to the file name without its folder.
    EXPECT_EQ(cell(1, TPlaylistModel::colTitle), QStringLiteral("b.mp3")); // the file name
    EXPECT_EQ(cell(1, TPlaylistModel::colTime), QStringLiteral("00:00"));
    EXPECT_EQ(cell(1, TPlaylistModel::colComplete), QStringLiteral("-1"));
    // A complete row is not read again; a vanished file is marked and not read.
    asked.clear();
    // An end past the last row is accepted; rows 0 and 1 are complete and c is gone, so nothing is
    // asked.
    model.RefreshRows(0, 10, false);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(cell(2, TPlaylistModel::colFileExist), QStringLiteral("0"));
    EXPECT_EQ(cell(2, TPlaylistModel::colComplete), QStringLiteral("0"));
    // A new title format rewrites every visited row.
    model.RefreshRows(0, 1, true);
    // Only a is asked, so (0, 1) visits row 0 alone even though it is complete; read the same way,
    // the first call (0, 2) stopped before c.
    EXPECT_EQ(asked, QStringList{a});
}

TEST_F(PlaylistTest, FolderSearchIsDepthFirstInFileManagerOrder) {
    // Each case is one folder: names created in a scrambled order, and the order a file
    // manager shows (case ignored, numbers by value, Latin before Hangul).
    const struct {
        const char* folder;
        QStringList created;
        QStringList expected;
    } cases[] = {
        {"numbered",
         {"07.mp3", "12.mp3", "01.mp3", "10.mp3", "03.mp3", "09.mp3", "02.mp3", "11.mp3", "05.mp3",
          "04.mp3", "08.mp3", "06.mp3"},
         {"01.mp3", "02.mp3", "03.mp3", "04.mp3", "05.mp3", "06.mp3", "07.mp3", "08.mp3", "09.mp3",
          "10.mp3", "11.mp3", "12.mp3"}},
        {"values",
         {"track 10.mp3", "track 2.mp3", "track 1.mp3", "Track 3.mp3"},
         {"track 1.mp3", "track 2.mp3", "Track 3.mp3", "track 10.mp3"}},
        {"cases", {"b.mp3", "C.mp3", "A.mp3", "a2.mp3"}, {"A.mp3", "a2.mp3", "b.mp3", "C.mp3"}},
        {"korean",
         {QStringLiteral("다.mp3"), QStringLiteral("가.mp3"), QStringLiteral("Zebra.mp3"),
          QStringLiteral("나.mp3"), QStringLiteral("apple.mp3")},
         {QStringLiteral("apple.mp3"), QStringLiteral("Zebra.mp3"), QStringLiteral("가.mp3"),
          QStringLiteral("나.mp3"), QStringLiteral("다.mp3")}},
        // Folders take their place among the names and are searched where they stand.
        {"tree",
         {"CD 10/02.mp3", "CD 10/01.mp3", "b.wav", "CD 2/x.ogg", "notes.txt", "a.flac"},
         {"a.flac", "b.wav", "CD 2/x.ogg", "CD 10/01.mp3", "CD 10/02.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QString::fromUtf8(c.folder) + QLatin1Char('/');
        for (const QString& name : c.created)
            touch(folder + name);
        // Earlier cases' folders stay on disk beside this one; clearing keeps their entries out of
        // the comparison.
        model.ClearEntries();
        // Made after the clear so only this search's inserts are counted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Blanks around the path are trimmed by the search.
        editor.SearchDirectory(QStringLiteral(" ") + dir.filePath(folder) + QStringLiteral(" "));
        QStringList expected;
        for (const QString& name : c.expected)
            expected << dir.filePath(folder + name);
        EXPECT_EQ(entries(), expected);
        EXPECT_EQ(inserted.count(), 1); // one notice for the whole folder
    }
}

TEST_F(PlaylistTest, FolderSearchExpandsPlaylistsAndSurvivesALinkLoop) {
    const QString song = touch(QStringLiteral("music/song.mp3"));
    // The line is relative to the list's own folder and ends in CR LF; .M3U is a listed extension,
    // so the list is expanded in place.
    touch(QStringLiteral("music/list.m3u"), "song.mp3\r\n");
    // music/loop points back at music, so following it unchecked would recurse without end.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("music")),
                            dir.filePath(QStringLiteral("music/loop"))));
    // Ignoring case, list.m3u sorts before loop and loop before song.mp3: the list yields the
    // first song, the loop nothing, the file the second.
    editor.SearchDirectory(dir.filePath(QStringLiteral("music")));
    // The song and the playlist's copy of it; the link back is not searched again.
    EXPECT_EQ(entries(), (QStringList{song, song}));
}

TEST_F(PlaylistTest, HandOffListIsAddedInWrittenOrderAndRemoved) {
    TSettingsStore store(dir.filePath(QStringLiteral("settings.db")));
    const QString b = touch(QStringLiteral("b.mp3"));
    const QString a = touch(QStringLiteral("a.mp3"));
    for (const QString& name : {b, dir.filePath(QStringLiteral("gone.mp3")), a})
        store.WriteRegString(TRegRoot::HKEY_CURRENT_USER, RegKeys::AddMusicList, name, {});
    // gone.mp3 was never created and is dropped; b stays ahead of a because writing order, not
    // name order, decides.
    EXPECT_EQ(editor.AddMusicListFromReg(store), 2);
    EXPECT_EQ(entries(), (QStringList{b, a}));
    EXPECT_FALSE(store.KeyExists(TRegRoot::HKEY_CURRENT_USER, RegKeys::AddMusicList));
    EXPECT_EQ(editor.AddMusicListFromReg(store), 0); // a missing key adds nothing
}

TEST_F(PlaylistTest, ReorderKeepsIndexNumbersAndViewsFollow) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        editor.AddMusicFile(touch(QString::fromLatin1(name)));
    const QPersistentModelIndex held(model.index(0, TPlaylistModel::colTitle));
    // Entry i names the old row that moves to row i, giving c, a, b.
    ASSERT_TRUE(model.ApplyOrder({2, 0, 1}));
    EXPECT_EQ(cell(0, TPlaylistModel::colIndex), QStringLiteral("3"));
    // a went from row 0 to row 1 and the held index followed it.
    EXPECT_EQ(held.row(), 1);
    EXPECT_EQ(model.LastRowWithIndexNumber(1), 1);
    // Refused: a repeated row, a wrong length, a row past the end.
    EXPECT_FALSE(model.ApplyOrder({0, 0, 1}));
    EXPECT_FALSE(model.ApplyOrder({0, 1}));
    EXPECT_FALSE(model.ApplyOrder({0, 1, 3}));
}
