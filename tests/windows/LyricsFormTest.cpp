// The lyrics window against the real data module, player (null output), tag reader and default
// skin: tag lyrics (USLT written by mutagen) fill it and a track without them clears it, an
// ".lrc" beside the track and a tag's SYLT frame give time-stamped lines whose current line
// follows the position and seeks, and the frame, buttons and place records.
#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/LyricsView.h"
#include "windows/SRAlphaLyricsForm.h"
#include "windows/SRLyRicsForm.h"
#include "windows/SRMainForm.h"
#include "windows/SkinScrollBar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two minutes of tone written by ffmpeg; then the lyrics frames written by mutagen.
QString MakeTrack(const QString& path, const QString& script = QString()) {
    // Writes two minutes of a 440 Hz tone at 22050 Hz and 32 kb/s, with an ID3v2.3 tag whose title
    // is "Tone". A failed ffmpeg run returns an empty path, which PlayOne turns into a test
    // failure.
    if (sorabi::test::runProgram(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:duration=120"), QStringLiteral("-ar"),
             QStringLiteral("22050"), QStringLiteral("-b:a"), QStringLiteral("32k"),
             QStringLiteral("-id3v2_version"), QStringLiteral("3"), QStringLiteral("-metadata"),
             QStringLiteral("title=Tone"), path}) != 0)
        return {};
    // Runs only when a script is given. The script runs between loading the tag as t and saving
    // it, and can use SYLT and USLT. The save asks for version 2.3 again, so the tag keeps the
    // version ffmpeg wrote. A failed run also returns an empty path.
    if (!script.isEmpty() &&
        sorabi::test::runProgram(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys\nfrom mutagen.id3 import ID3, SYLT, USLT\n"
                            "t = ID3(sys.argv[1])\n") +
                 script + QStringLiteral("\nt.save(v2_version=3)"),
             path}) != 0)
        return {};
    return path;
}

class LyricsForm : public sorabi::test::SkinnedWindowTest {
protected:
    // The lyrics window takes the main window as its parent. Resetting main in TearDown therefore
    // destroys it, and the fixture never deletes the raw pointer itself.
    void SetUp() override {
        StartDataModule();
        main = std::make_unique<TSRMainForm>(*dm);
        lyrics = new TSRLyRicsForm(*dm, main.get());
        dm->FormInit();
        // The display timer is stopped so that nothing but the test's own calls changes what the
        // windows show.
        dm->Playback().StopDisplay();
    }
    void TearDown() override {
        // Playback stops while both windows still exist. Then the main window goes, taking the
        // lyrics window with it, and only then the data module both were built on.
        dm->Stop();
        main.reset();
        dm.reset();
    }
    // Each call replaces the whole list with the one track and plays index 0. The play mode check
    // catches a track that failed to open.
    void PlayOne(const QString& path) {
        ASSERT_FALSE(path.isEmpty());
        dm->ClearMusicFileFromList(true);
        dm->AddMusicFile(path);
        dm->PlayIndex(0);
        ASSERT_EQ(dm->GetMusicPlayMode(), pmPlay);
    }
    // The rows exactly as the list view holds them; an empty QString stands for a blank line.
    QStringList Rows() const { return lyrics->ListView().Lines(); }

    std::unique_ptr<TSRMainForm> main;
    TSRLyRicsForm* lyrics = nullptr;
};

} // namespace

TEST_F(LyricsForm, TagLyricsFillTheListAndATrackWithoutThemClearsIt) {
    // The text has CRLF breaks, one blank line, markup and a trailing break. The expected result
    // is four rows: the blank line stays an empty row, the markup stays literal text, and the
    // final break adds no row.
    const QString sung =
        MakeTrack(dir.filePath(QStringLiteral("sung.mp3")),
                  QStringLiteral("t.add(USLT(encoding=1, lang='kor', desc='', "
                                 "text='첫 줄\\r\\n\\r\\n셋째 줄\\r\\n<b>not bold</b>\\r\\n'))"));
    // No script, so this track's tag has a title but no lyrics frame.
    const QString plain = MakeTrack(dir.filePath(QStringLiteral("plain.mp3")));
    PlayOne(sung);
    const QStringList expected = {QStringLiteral("첫 줄"), QString(), QStringLiteral("셋째 줄"),
                                  QStringLiteral("<b>not bold</b>")};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(lyrics->ListView().CurrentRow(), -1) << "plain lyrics have no current line";
    // Switching to the track without lyrics must empty the list, not leave the previous track's
    // rows.
    PlayOne(plain);
    EXPECT_TRUE(Rows().isEmpty());
    PlayOne(sung);
    ASSERT_FALSE(Rows().isEmpty());
    dm->Stop();
    EXPECT_TRUE(Rows().isEmpty()) << "a stop clears the lyrics";
}

// The ".lrc" file has the track's base name and sits in the same folder.
TEST_F(LyricsForm, LrcBesideTheTrackHighlightsTheLineAtTheSeekPosition) {
    const QString track = MakeTrack(dir.filePath(QStringLiteral("timed.mp3")));
    QFile lrc(dir.filePath(QStringLiteral("timed.lrc")));
    ASSERT_TRUE(lrc.open(QIODevice::WriteOnly));
    // The "[ti:]" header yields no row. A stamp that fails to parse keeps its whole line as text,
    // so six rows remain out of seven lines.
    lrc.write("[ti:Timed]\n[00:00.00]zero\n[00:10.00]ten\n[00:2x.00]broken stamp\n"
              "[00:25.50]twenty-five\n[00:31.00]thirty-one\n[01:00.00]sixty\n");
    lrc.close();
    PlayOne(track);
    const QStringList expected = {QStringLiteral("zero"),
                                  QStringLiteral("ten"),
                                  QStringLiteral("[00:2x.00]broken stamp"),
                                  QStringLiteral("twenty-five"),
                                  QStringLiteral("thirty-one"),
                                  QStringLiteral("sixty")};
    EXPECT_EQ(Rows(), expected);
    // Positions here are in milliseconds. At 30000 the last stamp not later than that is 25.50
    // (row 3), because 31.00 is still ahead.
    lyrics->ShowPosition(30000);
    EXPECT_EQ(lyrics->ListView().CurrentRow(), 3) << "stamped at or before 0:30";

    // A real seek reaches the window through the player's position reports.
    dm->NowPlayPosChange(61);
    for (int i = 0; i < 100 && lyrics->ListView().CurrentRow() != 5; ++i)
        QTest::qWait(50);
    EXPECT_EQ(lyrics->ListView().CurrentRow(), 5);
}

TEST_F(LyricsForm, SyltFrameGivesTimedLines) {
    // In a SYLT frame, format 2 means the stamps are absolute milliseconds, so the three lines
    // start at 0, 5 and 9 seconds.
    const QString track =
        MakeTrack(dir.filePath(QStringLiteral("sylt.mp3")),
                  QStringLiteral("t.add(SYLT(encoding=1, lang='kor', format=2, type=1, "
                                 "text=[('하나', 0), ('둘', 5000), ('셋', 9000)]))"));
    PlayOne(track);
    const QStringList expected = {QStringLiteral("하나"), QStringLiteral("둘"),
                                  QStringLiteral("셋")};
    EXPECT_EQ(Rows(), expected);
    // 6000 ms falls between the stamps at 5000 and 9000, so the current row is the one stamped at
    // 5000, row 1.
    lyrics->ShowPosition(6000);
    EXPECT_EQ(lyrics->ListView().CurrentRow(), 1);
}

TEST_F(LyricsForm, FrameLooksPlacesAndScrollBar) {
    lyrics->show();
    // 341 × 167 is the window's design size from the default skin.
    EXPECT_EQ(lyrics->size(), QSize(341, 167));
    EXPECT_EQ(lyrics->Control(QStringLiteral("Image_Button_Close"))->geometry(),
              QRect(319, 6, 9, 15));
    EXPECT_TRUE(lyrics->Control(QStringLiteral("Image_Button_Add"))->isHidden());
    QImage top;
    QString error;
    dm->SkinLoader().cutImage(frLyrics, QStringLiteral("SRSKIN_LYRICS_TOP_LEFT"), &top, &error);
    EXPECT_EQ(lyrics->Control(QStringLiteral("Image_Top_Left"))->picture(), top);
    // Resized, the frame follows by its anchors.
    lyrics->resize(441, 267);
    EXPECT_EQ(lyrics->Control(QStringLiteral("Image_Button_Close"))->pos(), QPoint(419, 6));
    EXPECT_EQ(lyrics->ListView().geometry(), QRect(12, 41, 406, 186));
    EXPECT_EQ(lyrics->HitTest({2, 100}), Qt::LeftEdge);
    // The point (438, 264) lies 3 pixels inside both the right edge (441) and the bottom edge
    // (267), so it hits the corner.
    EXPECT_EQ(lyrics->HitTest({438, 264}), Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(lyrics->HitTest({100, 100}), Qt::Edges());
    // Many lines: the scroll bar shows and moves the list.
    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("line %1\n").arg(i);
    // Forty lines, each ending in a newline, are more than the list shows at once, so the scroll
    // bar has a range to move over.
    lyrics->SetLyrics(many);
    EXPECT_TRUE(lyrics->ScrollBar().isVisibleTo(lyrics));
    lyrics->ScrollBar().SetPosition(5);
    EXPECT_EQ(lyrics->ListView().TopRow(), 5);
    // Shown at its record, and its rectangle recorded on closing.
    lyrics->hide();
    // The record is changed while the window is hidden. The following show must take its rectangle
    // from the record.
    dm->Layout().ChangeFormSize(frLyrics, {120, 130, 400, 200});
    lyrics->show();
    EXPECT_EQ(lyrics->geometry(), QRect(120, 130, 400, 200));
    lyrics->move(150, 160);
    // Closing writes the current left edge, 150, back into the record and clears the form's
    // visible flag.
    lyrics->close();
    EXPECT_EQ(dm->Layout().FormInfos().LyRicForm.Left, 150);
    EXPECT_FALSE(lyrics->IsFormVisible());
}

TEST_F(LyricsForm, DesktopLyricsShowTheCurrentLineAndKeepTheirPlace) {
    TLyricItemList items;
    items.AddItem(0, QStringLiteral("하나"));
    items.AddItem(5000, QStringLiteral("둘"));
    items.AddItem(9000, QStringLiteral("셋"));
    lyrics->SetSyncLyrics(items);
    TSRAlphaLyricsForm& alpha = lyrics->AlphaLyrics();
    // ShowOptionForm toggles the desktop lyrics window: this call shows it, the next one hides it,
    // and a third shows it again.
    dm->ShowOptionForm(frAlphaLyrics);
    ASSERT_TRUE(alpha.isVisible());
    EXPECT_EQ(alpha.size(), QSize(499, 78));
    EXPECT_EQ(alpha.windowTitle(), dm->_T(QStringLiteral("소라비 - 투명가사창")));
    EXPECT_TRUE(alpha.windowFlags() & Qt::WindowStaysOnTopHint);
    lyrics->ShowPosition(6000);
    EXPECT_EQ(alpha.MainText(), QStringLiteral("둘"));
    EXPECT_EQ(alpha.NextText(), QStringLiteral("셋"));

    alpha.move(200, 300);
    dm->ShowOptionForm(frAlphaLyrics);
    EXPECT_FALSE(alpha.isVisible());
    // A move made while the window is hidden must not overwrite the place saved when it was hidden
    // at 200,300.
    alpha.move(0, 0);
    dm->ShowOptionForm(frAlphaLyrics);
    EXPECT_EQ(alpha.pos(), QPoint(200, 300)) << "the place is kept";
    // Turning click-through on changes the window flags, yet the window must stay visible at the
    // same place.
    alpha.SetClickThrough(true);
    EXPECT_TRUE(alpha.windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(alpha.isVisible());
    EXPECT_EQ(alpha.pos(), QPoint(200, 300));

    // Plain lyrics: the playing title instead.
    lyrics->SetLyrics(QStringLiteral("no stamps"));
    EXPECT_EQ(alpha.MainText(), dm->Playback().ScrollText());
}
