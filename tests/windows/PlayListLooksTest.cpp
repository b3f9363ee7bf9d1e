// How the playlist window looks under a real X server, in both colour schemes of the default
// skin and in Korean and English: tagged files, a playing and a selected row, a missing file,
// a radio address and enough rows for the scroll bar. The colours of each case are checked in
// the window's own picture; with SORABI_SCREENSHOT_DIR set the pictures are written there.
#include "app/RegKeys.h"
#include "app/SRDM.h"
#include "app/SettingsStore.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/PlayListView.h"
#include "windows/SRPlayListForm.h"
#include "windows/SkinScrollBar.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString MakeTrack(const QString& path, const QString& title, int seconds) {
    const QStringList args = {QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                              QStringLiteral("-ar"),
                              QStringLiteral("8000"),
                              QStringLiteral("-ac"),
                              QStringLiteral("1"),
                              QStringLiteral("-metadata"),
                              QStringLiteral("title=") + title,
                              path};
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

// Pixels of the picture within `tolerance` of a colour in every channel.
int CountNear(const QImage& image, QColor colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

class PlayListLooks : public sorabi::test::SkinnedWindowTest {
protected:
    static inline QTemporaryDir* music = nullptr;
    static inline QStringList entries;

    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        const QString d = music->path();
        const std::pair<const char*, const char*> tracks[] = {
            {"01.mp3", "봄날의 노래"},
            {"02.mp3", "Morning Light"},
            {"03.mp3", "바람이 불어오는 곳으로 가는 아주 긴 제목의 노래 (Extended Mix)"},
            {"04.mp3", "Blue Hour"},
            {"05.mp3", "밤하늘"},
            {"06.mp3", "Quiet Street"},
            {"07.mp3", "돌아오는 길"},
            {"08.mp3", "Last Train"},
            {"09.mp3", "여름비"},
            {"10.mp3", "Paper Moon"},
            {"11.mp3", "첫눈"}};
        int seconds = 1;
        for (const auto& [name, title] : tracks)
            entries << MakeTrack(d + QLatin1Char('/') + QLatin1String(name),
                                 QString::fromUtf8(title), seconds++ * 7);
        entries.insert(4, d + QStringLiteral("/사라진 노래.mp3")); // never made: missing
        entries.insert(6, QStringLiteral("http://radio.example.invalid:8000/stream"));
    }
    static void TearDownTestSuite() {
        delete music;
        music = nullptr;
    }

    struct Case {
        int skinType;
        const char* language;
        const char* countText;
        const char* shot;
    };

    // The window of one case, filled, shown and with every row on screen read.
    void Open(const Case& c, std::unique_ptr<TSRPlayListForm>& form) {
        // The language as stored by an earlier run: the skin's captions follow it at start.
        TSRDM::Options options;
        options.settingsPath = dir.filePath(QLatin1String(c.shot) + QStringLiteral(".db"));
        TSettingsStore(options.settingsPath)
            .WriteRegString(TRegRoot::HKEY_CURRENT_USER, RegKeys::Option,
                            QStringLiteral("Language"), QLatin1String(c.language));
        options.programFolder = sorabi::test::buildPath(QString());
        dm = std::make_unique<TSRDM>(options);
        dm->DataModuleCreate();
        EXPECT_EQ(dm->Language().toUpper(), QString::fromLatin1(c.language).toUpper());
        c.skinType == 1 ? dm->RedSkinClick() : dm->DefaultSkinClick();
        form = std::make_unique<TSRPlayListForm>(*dm, nullptr);
        {
            TPlaylistModel::TAppendBatch batch(dm->PlayList());
            // The missing file as a saved list brings it back after it was deleted.
            for (const QString& entry : entries)
                if (entry.contains(QStringLiteral("사라진")))
                    dm->PlayList().AddEntry(entry, -1, false);
                else
                    dm->AddMusicFile(entry, -1, true);
        }
        dm->Layout().FormInfos().PlayListForm = {false, 60, 60, 360, 23 + 10 * 18 + 39};
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->RefreshMusicListView(true);
        dm->SetMusicPlayIndex(2);
        form->ListView().SelectRow(5);
        QTRY_VERIFY_WITH_TIMEOUT(!form->RefreshPass().IsPending(), 30000);
    }
};

} // namespace

TEST_F(PlayListLooks, SchemesAndLanguagesWithMissingRadioAndScrollBar) {
    for (const QString& entry : entries)
        ASSERT_FALSE(entry.isEmpty()) << "ffmpeg could not make the fixtures";
    const Case cases[] = {{0, "ko-KR", "13 곡", "playlist-default-ko"},
                          {0, "en-US", "13 songs", "playlist-default-en"},
                          {1, "ko-KR", "13 곡", "playlist-sea-ko"},
                          {1, "en-US", "13 songs", "playlist-sea-en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        std::unique_ptr<TSRPlayListForm> form;
        Open(c, form);
        ASSERT_TRUE(form && !form->RefreshPass().IsPending());
        EXPECT_EQ(form->CountLabel().text(), QString::fromUtf8(c.countText));
        EXPECT_TRUE(form->ScrollBar().isVisible());
        // The list ends where the bar begins (rows were added while the window was hidden).
        EXPECT_EQ(form->ListView().geometry().right() + 1, form->ScrollBar().geometry().left());
        TPlayListView& view = form->ListView();
        EXPECT_EQ(view.VisibleRows(), 10);
        // Titles from the tags; the long one cut with "..." inside its column.
        const auto title = [&](int row) {
            return dm->PlayList()
                .data(dm->PlayList().index(row, TPlaylistModel::colTitle))
                .toString();
        };
        EXPECT_EQ(title(0), QStringLiteral("봄날의 노래"));
        EXPECT_TRUE(TPlayListView::FitTitle(title(2), view.fontMetrics(), view.TitleColumnWidth())
                        .endsWith(QStringLiteral("...")));

        const QImage picture = form->grab().toImage();
        const QImage list = view.grab().toImage();
        if (const QByteArray folder = qgetenv("SORABI_SCREENSHOT_DIR"); !folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(c.shot) +
                         QStringLiteral(".png"));
        // The list's background by scheme, the missing file's green-olive text, the
        // selection's rounded bar.
        const QColor background = c.skinType == 1 ? QColor(0x00, 0x10, 0x4D) : QColor(Qt::black);
        const QColor selection =
            c.skinType == 1 ? QColor(0xD0, 0xAC, 0x00) : QColor(0x9C, 0xA6, 0x0E);
        EXPECT_GT(CountNear(list, background, 2), list.width() * list.height() / 3);
        EXPECT_GT(CountNear(list, QColor(0x8D, 0xA9, 0x0C), 40), 10);
        EXPECT_GT(CountNear(list, selection, 2), 200);
        form.reset();
        dm.reset();
    }
}

// The window filled while hidden and shown at the size it was made with: the list still
// makes room for the bar, so the badges are not drawn under it.
TEST_F(PlayListLooks, AListFilledWhileHiddenLeavesRoomForTheBar) {
    StartDataModule();
    TSRPlayListForm form(*dm, nullptr);
    for (int i = 0; i < 20; ++i)
        dm->PlayList().AddEntry(QStringLiteral("/no/such/%1.mp3").arg(i), -1, false);
    form.RefreshMusicListView(false);
    dm->Layout().FormInfos().PlayListForm = {false, 60, 60, form.width(), form.height()};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.RefreshMusicListView(false);
    EXPECT_TRUE(form.ScrollBar().isVisible());
    EXPECT_EQ(form.ListView().geometry().right() + 1, form.ScrollBar().geometry().left());
}

// Row numbers of a long list keep clear of the titles: the "Index" column grows with them.
TEST_F(PlayListLooks, LongListsWidenTheIndexColumn) {
    StartDataModule();
    TSRPlayListForm form(*dm, nullptr);
    TPlayListView& view = form.ListView();
    const QFontMetrics metrics(view.font());
    EXPECT_EQ(view.IndexColumnWidth(), 30);
    {
        TPlaylistModel::TAppendBatch batch(dm->PlayList());
        for (int i = 0; i < 100000; ++i)
            dm->PlayList().AddEntry(QStringLiteral("/no/such/x.mp3"), -1, false);
    }
    ASSERT_EQ(dm->PlayList().rowCount(), 100000);
    EXPECT_GE(view.IndexColumnWidth() - 5, metrics.horizontalAdvance(QStringLiteral("100000")) + 3);
}
