// The playlist window against the real data module, player (null output) and default skin:
// the count and scroll range, the sorts and their direction flag, moving rows and the play
// index, removing, playing, drops, cut titles and the refresh pass that reads only what is
// on screen. With SORABI_SCREENSHOT_DIR set, pictures of the window are written there.
#include "app/PlaylistRefreshPass.h"
#include "app/SRDM.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/PlayListView.h"
#include "windows/SRPlayListForm.h"
#include "windows/SkinScrollBar.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A second of tone with a title, written by ffmpeg.
QString MakeTrack(const QString& path, const QString& title) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QStringList args = {QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=1"),
                              QStringLiteral("-ar"),
                              QStringLiteral("22050"),
                              QStringLiteral("-metadata"),
                              QStringLiteral("title=") + title,
                              path};
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

class PlayListForm : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        qputenv("SORABI_AUDIO_OUTPUT", "null");
        StartDataModule();
        form = std::make_unique<TSRPlayListForm>(*dm, nullptr);
        // Six rows fit: 167 - 23 - 39 = 105 pixels, 5 whole rows; 170 gives 108 = 6 rows.
        dm->Layout().FormInfos().PlayListForm = {false, 50, 50, 341, 170};
        form->show();
    }
    void TearDown() override {
        form.reset();
        dm.reset();
    }
    // Entries that need not exist: their titles are their paths.
    void AddRows(int count) {
        TPlaylistModel::TAppendBatch batch(dm->PlayList());
        for (int i = 0; i < count; ++i)
            dm->PlayList().AddEntry(
                QStringLiteral("/no/such/%1.mp3").arg(i, 3, 10, QLatin1Char('0')), -1, false);
    }
    QStringList Entries() const {
        QStringList list;
        for (int i = 0; i < dm->PlayList().rowCount(); ++i)
            list << dm->PlayList().EntryAt(i);
        return list;
    }
    QString Title(int row) const {
        return dm->PlayList().data(dm->PlayList().index(row, TPlaylistModel::colTitle)).toString();
    }
    void Settle() { QTRY_VERIFY_WITH_TIMEOUT(!form->RefreshPass().IsPending(), 20000); }
    void Shot(const char* name) {
        const QByteArray folder = qgetenv("SORABI_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            form->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                              QLatin1String(name) + QStringLiteral(".png"));
    }

    std::unique_ptr<TSRPlayListForm> form;
};

} // namespace

TEST_F(PlayListForm, EmptyListIgnoresTheWheelAndCountsNothing) {
    EXPECT_EQ(form->CountLabel().text(), QStringLiteral("0 ") + dm->_T(QStringLiteral("곡")));
    TPlayListView& view = form->ListView();
    QSignalSpy steps(&view, &TPlayListView::wheelStepped);
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(steps.count(), 0);
    EXPECT_EQ(form->ScrollBar().Position(), 0);
    dm->SetLanguage(QStringLiteral("en-US"));
    form->RefreshMusicListView(false);
    EXPECT_EQ(form->CountLabel().text(), QStringLiteral("0 songs"));
}

TEST_F(PlayListForm, TwentyRowsWithSixVisibleScrollToFourteen) {
    AddRows(20);
    form->RefreshMusicListView(false);
    EXPECT_EQ(form->ListView().VisibleRows(), 6);
    EXPECT_EQ(form->ScrollBar().MaxValue(), 14);
    EXPECT_TRUE(form->ScrollBar().isVisible());
    EXPECT_EQ(form->ListView().width(), 341 - 22 - form->ScrollBar().width());
    // The wheel moves one row; a press on the track jumps by its height.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form->ListView(), &wheel);
    EXPECT_EQ(form->ScrollBar().Position(), 1);
    EXPECT_EQ(form->ListView().TopRow(), 1);
    const int y = form->ScrollBar().height() * 3 / 4;
    QTest::mousePress(&form->ScrollBar(), Qt::LeftButton, {}, QPoint(5, y));
    QTest::mouseRelease(&form->ScrollBar(), Qt::LeftButton, {}, QPoint(5, y));
    EXPECT_EQ(form->ScrollBar().Position(), qRound(double(y) * 14 / form->ScrollBar().height()));
    Shot("playlist-scrollbar");
    dm->ClearMusicFileFromList(true);
    AddRows(5);
    form->RefreshMusicListView(false);
    EXPECT_FALSE(form->ScrollBar().isVisible());
    EXPECT_EQ(form->ListView().width(), 341 - 22);
}

TEST_F(PlayListForm, SortsFlipTheirDirectionOnEveryCommand) {
    const QString a = MakeTrack(dir.filePath(QStringLiteral("z/1.mp3")), QStringLiteral("Cherry"));
    const QString b = MakeTrack(dir.filePath(QStringLiteral("y/2.mp3")), QStringLiteral("apple"));
    const QString c = MakeTrack(dir.filePath(QStringLiteral("x/3.mp3")), QStringLiteral("Banana"));
    for (const QString& path : {a, b, c})
        dm->AddMusicFile(path, -1, true);
    form->RefreshMusicListView(false);
    Settle();
    form->SortMusicList(1);
    EXPECT_EQ(Entries(), (QStringList{b, c, a})); // apple, Banana, Cherry
    form->SortMusicList(1);
    EXPECT_EQ(Entries(), (QStringList{a, c, b}));
    // In a new window: by title, then the reverse sort gives the paths ascending.
    form = std::make_unique<TSRPlayListForm>(*dm, nullptr);
    form->SortMusicList(1);
    form->SortMusicList(4);
    EXPECT_EQ(Entries(), (QStringList{c, b, a})); // x/, y/, z/
    form->SortMusicList(4);
    EXPECT_EQ(Entries(), (QStringList{a, b, c}));
    // The shuffle keeps every entry once.
    AddRows(40);
    const QStringList before = Entries();
    form->SortMusicList(5);
    QStringList after = Entries(), sortedBefore = before;
    EXPECT_NE(after, before);
    after.sort();
    sortedBefore.sort();
    EXPECT_EQ(after, sortedBefore);
}

TEST_F(PlayListForm, DraggingARowMovesThePlayIndexWithIt) {
    AddRows(6);
    form->RefreshMusicListView(false);
    const QStringList rows = Entries();
    TPlayListView& view = form->ListView();
    auto drag = [&](int from, int to) {
        const QPoint start(40, from * 18 + 9), end(40, to * 18 + 9);
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, end, view.mapToGlobal(end), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, end);
    };
    // The playing row from position 2 to below position 5 plays on at position 5.
    dm->SetMusicPlayIndex(1);
    drag(1, 4);
    EXPECT_EQ(dm->GetMusicPlayIndex(), 4);
    EXPECT_EQ(Entries(), (QStringList{rows[0], rows[2], rows[3], rows[4], rows[1], rows[5]}));
    EXPECT_EQ(view.SelectedRow(), 4); // the moved row stays selected
    // A row from above the playing row to below it: the play index goes down by one.
    drag(0, 5);
    EXPECT_EQ(dm->GetMusicPlayIndex(), 3);
    EXPECT_EQ(dm->PlayList().EntryAt(3), rows[1]);
}

TEST_F(PlayListForm, KeysRemoveSelectAndPlay) {
    const QString a = MakeTrack(dir.filePath(QStringLiteral("a.mp3")), QStringLiteral("A"));
    const QString b = MakeTrack(dir.filePath(QStringLiteral("b.mp3")), QStringLiteral("B"));
    const QString c = MakeTrack(dir.filePath(QStringLiteral("c.mp3")), QStringLiteral("C"));
    for (const QString& path : {a, b, c, a})
        dm->AddMusicFile(path, -1, true);
    form->RefreshMusicListView(false);
    TPlayListView& view = form->ListView();
    form->activateWindow();
    view.setFocus();
    view.SelectRow(1);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(Entries(), (QStringList{a, c, a}));
    // Double-click plays the selected row; Enter too. (The one-second tones may already have
    // ended on the fast null output, so the started row is read from its "Index" number.)
    const QPoint second(40, 18 + 9);
    QTest::mouseClick(&view, Qt::LeftButton, {}, second);
    QMouseEvent dclick(QEvent::MouseButtonDblClick, second, view.mapToGlobal(second),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &dclick);
    EXPECT_EQ(dm->Playback().SelectedIndex(), 3); // c, the third entry added
    view.SelectRow(2);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(dm->Playback().SelectedIndex(), 4);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedRows().size(), 3);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(form->CountLabel().text(), QStringLiteral("0 ") + dm->_T(QStringLiteral("곡")));
}

TEST_F(PlayListForm, DropsAreAddedInSortedOrderAndFoldersSearched) {
    const QString f1 = MakeTrack(dir.filePath(QStringLiteral("drop/b.mp3")), QStringLiteral("b"));
    const QString inner2 =
        MakeTrack(dir.filePath(QStringLiteral("drop/album/track 2.mp3")), QStringLiteral("2"));
    const QString inner10 =
        MakeTrack(dir.filePath(QStringLiteral("drop/album/track 10.mp3")), QStringLiteral("10"));
    const QString f0 = MakeTrack(dir.filePath(QStringLiteral("drop/a.mp3")), QStringLiteral("a"));
    form->DropPaths({f1, QStringLiteral("  ") + dir.filePath(QStringLiteral("drop/album")), f0});
    EXPECT_EQ(Entries(), (QStringList{f0, inner2, inner10, f1}));
}

TEST_F(PlayListForm, LongTitlesAreCutInsideTheirColumn) {
    const QFontMetrics metrics(form->ListView().font());
    const int column = form->ListView().TitleColumnWidth();
    const QString longTitle = QStringLiteral("아주 긴 제목 ").repeated(10);
    const QString cut = TPlayListView::FitTitle(longTitle, metrics, column);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LT(metrics.horizontalAdvance(cut), column - 10);
    EXPECT_EQ(TPlayListView::FitTitle(QStringLiteral("short"), metrics, column),
              QStringLiteral("short"));
}

TEST_F(PlayListForm, TheRefreshPassReadsOnlyWhatIsOnScreen) {
    AddRows(1000);
    QStringList asked;
    dm->PlayList().SetDetailsProvider([&](const QString& path, QString* title, double* seconds) {
        asked << path;
        *title = QStringLiteral("T");
        *seconds = 1;
    });
    form->RefreshMusicListView(false);
    Settle();
    // Missing files are not read; the rows on screen and four more are checked.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(form->RefreshPass().RowsRead(), 5 + 4); // up to the last row on screen + 4
    const qint64 before = form->RefreshPass().RowsRead();
    form->ScrollBar().SetPosition(500);
    Settle();
    EXPECT_EQ(form->ListView().TopRow(), 500);
    EXPECT_EQ(form->RefreshPass().RowsRead() - before, 5 + 4);
    Shot("playlist-missing");
}
