// The playlist window of the real program, driven as a user would: the program runs under the
// test's X server with the null sound output and on the test's private session bus; xdotool
// clicks, drags and types, playerctl reads what plays, and the list the program saves when it
// is asked to terminate tells the order it ended with. Every step waits for a condition with
// a generous deadline, so a slow, loaded machine only makes it slower.
#include "app/RegKeys.h"
#include "app/SettingsStore.h"
#include "skin/SkinLayout.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr auto HKCU = TRegRoot::HKEY_CURRENT_USER;
constexpr int kFiles = 30;
constexpr int kRowHeight = 18;
constexpr int kListLeft = 11; // the frame's side and top around the list
constexpr int kListTop = 23;

bool pollUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return done();
}

QString run(const QString& program, const QStringList& args) {
    QByteArray out;
    if (sorabi::test::runProgram(program, args, &out, 20000) != 0)
        return {};
    return QString::fromUtf8(out).trimmed();
}
QString xdo(const QStringList& args) {
    return run(QStringLiteral("xdotool"), args);
}

// The visible windows of a process.
QStringList windowsOf(qint64 pid) {
    return xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The place of the visible window with exactly this name, or an empty rectangle.
QRect windowRect(const QString& name) {
    const QString out = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QLatin1Char('^') + name + QLatin1Char('$'),
                             QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    QRect r;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            r.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            r.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            r.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            r.setHeight(value.toInt());
        else if (line.startsWith(QLatin1String("WINDOW=")) && r.isValid())
            break; // the first of several
    }
    return r;
}

// The centre of a skinned control of a window placed at `window`.
QPoint controlCentre(TSRFormRecord form, const char* object, const QRect& window) {
    const TSkinControl* control = findSkinControl(form, QLatin1String(object));
    if (!control)
        return {};
    return window.topLeft() +
           placeSkinControl(*control, skinDesignSize(form), window.size()).center();
}

QString trackName(int n) {
    return QStringLiteral("track %1.mp3").arg(n);
}
// Titles in another order than the files, so the title is told apart from the name.
QString trackTitle(int n) {
    return QStringLiteral("Tune %1").arg((n * 7) % kFiles, 2, 10, QLatin1Char('0'));
}

class PlayListWindowProcessTest : public sorabi::test::PlayerProcessTest {
protected:
    static inline QTemporaryDir* music = nullptr;

    // One short tone, copied into thirty tagged files "track 1.mp3" .. "track 30.mp3".
    static void SetUpTestSuite() {
        music = new QTemporaryDir;
        const QString tone = music->filePath(QStringLiteral("tone.mp3")); // removed below
        const QStringList common = {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                    QStringLiteral("error"), QStringLiteral("-y")};
        if (sorabi::test::runProgram(
                QStringLiteral("ffmpeg"),
                common + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"),
                                     QStringLiteral("-i"),
                                     QStringLiteral("sine=frequency=440:duration=600"),
                                     QStringLiteral("-ac"), QStringLiteral("1"),
                                     QStringLiteral("-ar"), QStringLiteral("8000"),
                                     QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                                     QStringLiteral("-b:a"), QStringLiteral("8k"), tone}) != 0)
            return;
        for (int n = 1; n <= kFiles; ++n)
            sorabi::test::runProgram(
                QStringLiteral("ffmpeg"),
                common + QStringList{QStringLiteral("-i"), tone, QStringLiteral("-c"),
                                     QStringLiteral("copy"), QStringLiteral("-id3v2_version"),
                                     QStringLiteral("3"), QStringLiteral("-metadata"),
                                     QStringLiteral("title=") + trackTitle(n),
                                     music->filePath(trackName(n))});
        QFile::remove(tone);
    }
    static void TearDownTestSuite() {
        delete music;
        music = nullptr;
    }

    void SetUp() override {
        for (int n = 1; n <= kFiles; ++n)
            ASSERT_TRUE(QFile::exists(music->filePath(trackName(n)))) << "ffmpeg made no fixtures";
        PlayerProcessTest::SetUp();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        // A configured player that keeps its whole list, main window at a known place and
        // the playlist window hidden.
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        TSettingsStore store(settingsPath());
        store.WriteRegInteger(HKCU, RegKeys::Etc, QStringLiteral("SavePlayListRecord"), 2);
        const QString main = RegKeys::User + QStringLiteral("\\") + RegKeys::MainControl;
        store.WriteRegInteger(HKCU, main, QStringLiteral("Left"), 100);
        store.WriteRegInteger(HKCU, main, QStringLiteral("Top"), 100);
        store.WriteRegBool(HKCU, main, QStringLiteral("Visible"), true);
        const QString list = RegKeys::User + QStringLiteral("\\") + RegKeys::PlayListControl;
        store.WriteRegInteger(HKCU, list, QStringLiteral("Left"), 100);
        store.WriteRegInteger(HKCU, list, QStringLiteral("Top"), 300);
        store.WriteRegBool(HKCU, list, QStringLiteral("Visible"), false);
    }

    QString playingTitle() {
        return run(QStringLiteral("playerctl"),
                   {QStringLiteral("--player=sorabi"), QStringLiteral("metadata"),
                    QStringLiteral("title")});
    }
    void click(QPoint p, int repeat = 1) {
        xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    }
    // The centre of a row of the list, counted from 0 at the top.
    QPoint row(int index) const {
        return m_list.topLeft() + QPoint(kListLeft + 60, kListTop + index * kRowHeight + 9);
    }
    // Presses a button of the playlist window, waits for its menu, walks down to the item
    // and takes it; true once the menu is gone again.
    bool menuItem(const char* button, int downs) {
        const int before = int(windowsOf(m_pid).size());
        click(controlCentre(frPL, button, m_list));
        if (!pollUntil([&] { return windowsOf(m_pid).size() > before; }))
            return false;
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")};
        for (int i = 0; i < downs; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        xdo(keys);
        return pollUntil([&] { return windowsOf(m_pid).size() <= before; });
    }

    qint64 m_pid = 0;
    QRect m_list; // the playlist window on the screen
};

} // namespace

TEST_F(PlayListWindowProcessTest, PlayRemoveSortAndDragThroughTheWindowThenTheSavedListFollows) {
    QProcess* player = start({music->path()});
    m_pid = player->processId();
    // The folder is listed in file-manager order and its first entry plays.
    ASSERT_TRUE(pollUntil([&] { return playingTitle() == trackTitle(1); }, 120000))
        << "playing: " << playingTitle().toStdString();
    QRect main;
    ASSERT_TRUE(pollUntil([&] { return (main = windowRect(QStringLiteral("Sorabi"))).isValid(); }));
    EXPECT_FALSE(windowRect(QStringLiteral("Sorabi-PlayList")).isValid());

    // The main window's list button opens the playlist window.
    click(controlCentre(frControl, "Image_List", main));
    ASSERT_TRUE(pollUntil(
        [&] { return (m_list = windowRect(QStringLiteral("Sorabi-PlayList"))).isValid(); }));
    ASSERT_GE(m_list.height(), kListTop + 5 * kRowHeight + 39) << "five rows in view";

    // A double-click on the fifth row plays it, and the desktop's media controls follow.
    click(row(4), 2);
    EXPECT_TRUE(pollUntil([&] { return playingTitle() == trackTitle(5); }))
        << "playing: " << playingTitle().toStdString();

    // Remove "track 2" through the Del button's menu ("Remove selected", the second item).
    click(row(1));
    ASSERT_TRUE(menuItem("Image_Button_Del", 2));
    // Sort by file name through the Sort button's menu (the second item), ascending on the
    // first use: names compare character by character, so "track 10" comes before "track 3".
    ASSERT_TRUE(menuItem("Image_Button_Sort", 2));
    // Drag "track 1" (now the top row) below the fourth row; a white line shows the place.
    xdo({QStringLiteral("mousemove"), QString::number(row(0).x()), QString::number(row(0).y()),
         QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 3; ++step)
        xdo({QStringLiteral("mousemove"), QString::number(row(step).x()),
             QString::number(row(step).y() - 4 + step)});
    xdo({QStringLiteral("mousemove"), QString::number(row(3).x()), QString::number(row(3).y()),
         QStringLiteral("mouseup"), QStringLiteral("1")});

    // The track keeps playing through all of it.
    EXPECT_EQ(playingTitle(), trackTitle(5));
    if (const QString folder = qEnvironmentVariable("SORABI_SCREENSHOT_DIR"); !folder.isEmpty())
        sorabi::test::runProgram(QStringLiteral("import"),
                                 {QStringLiteral("-window"), QStringLiteral("root"),
                                  folder + QStringLiteral("/playlist-process.png")});

    QList<int> order{10, 11, 12, 1, 13, 14, 15, 16, 17, 18, 19};
    for (int n = 20; n <= 29; ++n)
        order << n;
    order << 3 << 30 << 4 << 5 << 6 << 7 << 8 << 9;
    QStringList expected;
    for (int n : order)
        expected << music->filePath(trackName(n));
    const QStringList saved = terminate(player, 60000);
    EXPECT_EQ(saved, expected) << saved.join(QLatin1Char('\n')).toStdString();
}
