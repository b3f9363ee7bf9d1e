// The context menus against the real data module, main window, player (null output) and
// default skin: the tree with its captions, hidden items and keys; every command through its
// item or its shortcut key, checked on the player, the settings and the windows; the check
// marks by state; the hot-key dispatch; the right button.
#include "windows/MainMenus.h"

#include "app/SRDM.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/DisplayRefresh.h"
#include "windows/MenuCommandRunner.h"
#include "windows/SRMainForm.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Polls the condition every 20 ms until it holds or about `ms` milliseconds have passed, then
// returns a last call to `done()`, so a condition that turns true during the final wait still
// counts; with the default 10000 this makes at most 500 waits.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    for (int waited = 0; waited < ms && !done(); waited += 20)
        QTest::qWait(20);
    return done();
}

// Writes a 30-second sine tone with ffmpeg (`-y` overwrites an older file, and the output format
// follows the file extension). Returns the path, or an empty string when ffmpeg exits with a
// non-zero code, so a failed build shows up later as a mismatch in playlist comparisons.
QString MakeTrack(const QString& dir, const QString& name) {
    const QString path = dir + QLatin1Char('/') + name;
    const QStringList args = {QStringLiteral("-loglevel"),
                              QStringLiteral("error"),
                              QStringLiteral("-y"),
                              QStringLiteral("-f"),
                              QStringLiteral("lavfi"),
                              QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=440:duration=30"),
                              QStringLiteral("-ar"),
                              QStringLiteral("22050"),
                              QStringLiteral("-b:a"),
                              QStringLiteral("32k"),
                              path};
    return sorabi::test::runProgram(QStringLiteral("ffmpeg"), args) == 0 ? path : QString();
}

// Answers the next modal dialog once it is open: a file dialog with a choice (empty: cancel),
// or a message box by noting its text and closing it.
void AnswerFileDialog(const QString& choice) {
    // A zero-delay single shot runs only once the event loop turns, which happens inside the modal
    // loop of the dialog the triggered item opens, so this must be queued before the item is
    // triggered; the ASSERT only leaves the lambda.
    QTimer::singleShot(0, [choice] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (choice.isEmpty()) {
            dialog->reject();
            return;
        }
        // A folder choice is made by moving the dialog into that directory. A file choice is typed
        // into the child named fileNameEdit, which must exist in the dialog shown.
        if (dialog->fileMode() == QFileDialog::Directory)
            dialog->setDirectory(choice);
        else
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(choice);
        // Accepts through the meta-object system, which reaches the dialog's accept slot by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The message text is stored through `text` when the timer fires, so the pointed-to string must
// still be alive until the box has been answered.
void AnswerMessageBox(QString* text) {
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        box->accept();
    });
}

// Builds the real main window with its menus, and registers four plain widgets for the other
// window records so that show and hide commands have something to act on.
class MainMenus : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        StartDataModule();
        // The language is set before the menus are built, which is why every caption the tests
        // compare is Korean.
        dm->SetLanguage(QStringLiteral("ko-KR"));
        form = std::make_unique<TSRMainForm>(*dm);
        display = std::make_unique<TDisplayRefresh>(*dm);
        // Construction order follows the references: the runner takes the data module and the
        // form, and the menus take the runner. TearDown resets them in reverse order.
        runner = std::make_unique<TMenuCommandRunner>(*dm, *form);
        menus = std::make_unique<TMainMenus>(*dm, *runner);
        // Menus are attached before FormInit, and the window must become the active window because
        // the shortcut-key tests send their key presses to it.
        menus->AttachTo(form.get());
        dm->FormInit();
        form->setGeometry(100, 100, 341, 167);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        dm->Playback().StopDisplay();
        // Stand-ins for the windows other parts build.
        for (TSRFormRecord record : {frMini, frPL, frEQ, frEnv}) {
            auto window = std::make_unique<QWidget>();
            window->resize(200, 50);
            dm->Layout().Register(record, window.get());
            windows[record] = std::move(window);
        }
    }
    // Unregisters the four records before the data module goes, then resets owners before the
    // objects they refer to: menus, runner, display, form, and the data module last.
    void TearDown() override {
        for (TSRFormRecord record : {frMini, frPL, frEQ, frEnv})
            dm->Layout().Register(record, nullptr);
        menus.reset();
        runner.reset();
        display.reset();
        form.reset();
        dm.reset();
    }
    // Lists the playlist paths in playlist order, so tests can compare them with a plain list of
    // expected paths.
    QStringList Entries() const {
        QStringList list;
        for (int i = 0; i < dm->GetMusicPlayListCount(); ++i)
            list << dm->GetMusicPlayListFile(i);
        return list;
    }
    // Creates and adds the three tracks in the same order, so `tracks[i]` is the file at playlist
    // index i.
    void LoadThree() {
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            tracks << MakeTrack(dir.path(), QLatin1String(name));
        for (const QString& t : std::as_const(tracks))
            dm->AddMusicFile(t);
    }

    std::unique_ptr<TSRMainForm> form;
    std::unique_ptr<TDisplayRefresh> display;
    std::unique_ptr<TMenuCommandRunner> runner;
    std::unique_ptr<TMainMenus> menus;
    // Keyed by the form record, and holds the widgets registered in SetUp.
    std::map<int, std::unique_ptr<QWidget>> windows;
    QStringList tracks;
};

// Every item of the main menu, in order: name, caption, key and whether it shows.
struct ItemRow {
    const char* name;
    const char* caption;
    const char* key;
    bool visible;
};

// Flattens the tree depth-first, with each submenu's own action placed before its children, so the
// list order matches the order the menu shows.
void CollectItems(QMenu* menu, QList<QAction*>* out) {
    for (QAction* action : menu->actions()) {
        *out << action;
        if (action->menu())
            CollectItems(action->menu(), out);
    }
}

} // namespace

// The expected list is split around the language entries because their number comes from
// `LangList()`. One checkable item per language sits between `rows` and `tail`.
TEST_F(MainMenus, MainMenuHoldsEveryItemWithItsCaptionKeyAndVisibility) {
    const ItemRow rows[] = {
        {"N1", "열기", "", true},
        {"N20", "파일 열기", "L", true},
        {"N21", "폴더 열기", "Shift+L", true},
        {"URL1", "URL 열기", "Ctrl+L", true},
        {"N2", "추가", "", true},
        {"N22", "파일 추가", "N", true},
        {"N23", "폴더 추가", "Shift+N", true},
        {"URL2", "URL 추가", "Ctrl+N", true},
        {"N3", "재생", "", true},
        {"N24", "이전 곡", "Z", true},
        {"N25", "재생/ 일시 정지", "X", true},
        {"N26", "정지", "V", true},
        {"N27", "다음 곡", "B", true},
        {"N28", "", "", true},
        {"N29", "뒤로", "Left", true},
        {"N30", "앞으로", "Right", true},
        {"N31", "", "", true},
        {"N32", "재생 설정", "", true},
        {"N45", "순차 재생", "", true},
        {"N46", "역순 재생", "", true},
        {"N47", "무작위 재생", "", true},
        {"N33", "반복 설정", "", true},
        {"N48", "전체 반복", "", true},
        {"N49", "한곡 반복", "", true},
        {"N50", "반복 끄기", "", true},
        {"N34", "", "", true},
        {"N35", "속도 조절", "", false},
        {"N36", "구간 반복", "", false},
        {"N4", "소리", "", true},
        {"N37", "소리 키움", "Up", true},
        {"N38", "소리 줄임", "Down", true},
        {"N39", "소리 없음", "M", true},
        {"N40", "소리 초기화", "", true},
        {"N5", "", "", true},
        {"N6", "분리모드", "", true},
        {"N7", "미니모드", "", true},
        {"N56", "", "", false},
        {"N57", "스킨", "", false},
        {"skinRed", "소라비바다스킨", "", true},
        {"skinDefault", "기본스킨", "", true},
        {"N59", "", "", true},
        {"mnuLanguage1", "언어", "", true},
        {"mnuLangAuto1", "시스템의 기본 언어", "", true},
    };
    const ItemRow tail[] = {
        {"N8", "", "", true},
        {"PlayList1", "Play List 창", "Ctrl+P", true},
        {"N9", "이퀄라이저 창", "Ctrl+E", true},
        {"N19", "싱크 가사 창", "", false},
        {"N10", "투명 가사 창", "", false},
        {"N11", "", "", false},
        {"N12", "싱크가사", "", false},
        {"N41", "등록하기", "", true},
        {"N42", "수정하기", "", true},
        {"N43", "추천하기", "", true},
        {"N44", "신고하기", "", true},
        {"N13", "", "", true},
        {"N52", "음원 변환", "", true},
        {"MP3WAV1", "MP3 -> WAV", "", true},
        {"N51", "", "", true},
        {"N14", "스킨 설정", "", false},
        {"N15", "항상 위에", "", true},
        {"N54", "", "", true},
        {"N16", "환경 설정", "F4", true},
        {"N17", "", "", true},
        {"N18", "종료", "Alt+F4", true},
    };
    QList<QAction*> items;
    CollectItems(menus->PopupMenu_Main(), &items);
    const int languages = dm->LangList().size();
    ASSERT_GE(languages, 1);
    // The total count is checked first, so the index loops below never read past the end. For
    // example, 43 rows + 2 languages + 21 tail entries = 66 items.
    ASSERT_EQ(items.size(), int(std::size(rows)) + languages + int(std::size(tail)));
    auto check = [](QAction* action, const ItemRow& row) {
        EXPECT_EQ(action->objectName(), QString::fromUtf8(row.name));
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(row.key)) << row.name;
        EXPECT_EQ(action->isVisible(), row.visible) << row.name;
    };
    for (int i = 0; i < int(std::size(rows)); ++i)
        check(items.at(i), rows[i]);
    // Only checkability is compared for the language entries, since their captions depend on the
    // language list.
    for (int i = 0; i < languages; ++i)
        EXPECT_TRUE(items.at(int(std::size(rows)) + i)->isCheckable());
    for (int i = 0; i < int(std::size(tail)); ++i)
        check(items.at(int(std::size(rows)) + languages + i), tail[i]);
}

// The tray tree must equal the main tree except for one extra item, placed just before exit. With
// n main items, tray positions 0 to n−2 match main positions 0 to n−2, position n−1 is the open
// item, and position n is exit.
TEST_F(MainMenus, TrayMenuIsTheSameTreeWithOpenBeforeExit) {
    QList<QAction*> mainItems, trayItems;
    CollectItems(menus->PopupMenu_Main(), &mainItems);
    CollectItems(menus->PopupMenu_Tray(), &trayItems);
    ASSERT_EQ(trayItems.size(), mainItems.size() + 1);
    QAction* open = trayItems.at(trayItems.size() - 2);
    EXPECT_EQ(open->objectName(), QStringLiteral("MenuItem57"));
    EXPECT_EQ(open->text(), QStringLiteral("소라비 열기"));
    // Stops one short of the end because the last main item (exit) sits one place later in the
    // tray.
    for (int i = 0; i < mainItems.size() - 1; ++i) {
        EXPECT_EQ(trayItems.at(i)->text(), mainItems.at(i)->text()) << i;
        EXPECT_EQ(trayItems.at(i)->isVisible(), mainItems.at(i)->isVisible()) << i;
    }
    EXPECT_EQ(trayItems.constLast()->text(), QStringLiteral("종료"));
    EXPECT_EQ(trayItems.constLast()->objectName(), QStringLiteral("MenuItem58"));
    EXPECT_EQ(trayItems.constFirst()->objectName(), QStringLiteral("MenuItem1"));
    // The tray's automatic-language item is not checkable, while the main menu's is.
    EXPECT_FALSE(menus->TrayItem(QStringLiteral("mnuLangAuto2"))->isCheckable());
    EXPECT_TRUE(menus->MainItem(QStringLiteral("mnuLangAuto1"))->isCheckable());
    // These tray items exist under names that differ from their main-menu counterparts.
    for (const char* name : {"N53", "N55", "N58", "RED1", "N60", "mnuLanguage2"})
        EXPECT_NE(menus->TrayItem(QLatin1String(name)), nullptr) << name;
    // The tray's seek items do nothing.
    LoadThree();
    dm->PlayIndex(0);
    const float before = dm->GetMusicPosition();
    // Finds the tray twin of the main forward item by its main-menu index, which is valid because
    // the tray list matches the main list up to the open item.
    QAction* forward = trayItems.at(mainItems.indexOf(menus->MainItem(QStringLiteral("N30"))));
    forward->trigger();
    // While the track plays the position still moves, so the 500 tolerance allows for elapsed time
    // but not for a seek step.
    EXPECT_NEAR(dm->GetMusicPosition(), before, 500);
}

// The rows run in order, and each one relies on the state left by the rows before it. For example,
// the first N25 starts playback, N27 moves to `tracks[1]`, N24 returns to `tracks[0]`, and the
// second N25 pauses. Paired rows such as N39, PlayList1 and N15 toggle a state on and then off.
TEST_F(MainMenus, EveryCommandActsThroughItsItemOrShortcutKey) {
    LoadThree();
    QString message;
    TURLOpenMode urlMode = umAdd;
    int urlCalls = 0;
    // Records the mode of each URL request and counts the calls. Exactly two are expected, one
    // from URL1 and one from URL2.
    dm->SetURLFormHandler([&](TURLOpenMode mode) {
        urlMode = mode;
        ++urlCalls;
    });
    const QString extra = MakeTrack(dir.path(), QStringLiteral("extra.mp3"));
    // A separate temporary folder holding only `x.mp3`, so a folder command adds exactly that one
    // track.
    QTemporaryDir folder;
    const QString inFolder = MakeTrack(folder.path(), QStringLiteral("x.mp3"));

    struct Row {
        const char* item;
        std::function<void()> before;
        std::function<void()> expect;
    };
    const auto playing = [&] { return dm->GetMusicPlayMode() == pmPlay; };
    // Also holds the saved play position for the two seek rows. For a step of 5, seeking forward
    // from 10000 must reach at least 10000 + 5000 − 500 = 14500.
    float volume = 0;
    const Row rows[] = {
        {"N25", [] {}, [&] { EXPECT_TRUE(playing()); }},
        {"N27", [] {}, [&] { EXPECT_EQ(dm->GetNowPlayFile(), tracks[1]); }},
        {"N24", [] {}, [&] { EXPECT_EQ(dm->GetNowPlayFile(), tracks[0]); }},
        {"N30", [&] { volume = dm->GetMusicPosition(); },
         [&] { EXPECT_GE(dm->GetMusicPosition(), volume + 1000 * dm->PosChangeStep() - 500); }},
        {"N29", [&] { volume = dm->GetMusicPosition(); },
         [&] { EXPECT_LE(dm->GetMusicPosition(), volume - 1000 * dm->PosChangeStep() + 500); }},
        {"N25", [] {}, [&] { EXPECT_EQ(dm->GetMusicPlayMode(), pmPause); }},
        {"N26", [] {}, [&] { EXPECT_EQ(dm->GetMusicPlayMode(), pmStop); }},
        {"N46", [] {}, [&] { EXPECT_EQ(dm->Env().MusicPlayType(), int(mpBackOrder)); }},
        {"N47", [] {}, [&] { EXPECT_EQ(dm->Env().MusicPlayType(), int(mpRandom)); }},
        {"N45", [] {}, [&] { EXPECT_EQ(dm->Env().MusicPlayType(), int(mpOrder)); }},
        {"N49", [] {}, [&] { EXPECT_EQ(dm->Env().MusicRepeatType(), int(mrOne)); }},
        {"N50", [] {}, [&] { EXPECT_EQ(dm->Env().MusicRepeatType(), int(mrEnd)); }},
        {"N48", [] {}, [&] { EXPECT_EQ(dm->Env().MusicRepeatType(), int(mrAll)); }},
        {"N40", [] {}, [&] { EXPECT_GT(dm->Env().Volume(), 0.0f); }},
        {"N37", [&] { volume = dm->Env().Volume(); },
         [&] { EXPECT_GT(dm->Env().Volume(), volume); }},
        {"N38", [&] { volume = dm->Env().Volume(); },
         [&] { EXPECT_LT(dm->Env().Volume(), volume); }},
        {"N39", [] {}, [&] { EXPECT_TRUE(dm->SoundOff()); }},
        {"N39", [] {}, [&] { EXPECT_FALSE(dm->SoundOff()); }},
        {"PlayList1", [] {}, [&] { EXPECT_TRUE(windows[frPL]->isVisible()); }},
        {"PlayList1", [] {}, [&] { EXPECT_FALSE(windows[frPL]->isVisible()); }},
        {"N9", [] {}, [&] { EXPECT_TRUE(windows[frEQ]->isVisible()); }},
        {"N16", [] {}, [&] { EXPECT_TRUE(windows[frEnv]->isVisible()); }},
        {"N15", [] {}, [&] { EXPECT_TRUE(dm->Env().AlwaysOnTop()); }},
        {"N15", [] {}, [&] { EXPECT_FALSE(dm->Env().AlwaysOnTop()); }},
        {"N7", [] {},
         [&] {
             EXPECT_EQ(dm->Env().ControlShowMode(), cmMini);
             EXPECT_TRUE(windows[frMini]->isVisible());
             EXPECT_FALSE(form->isVisible());
         }},
        {"N6", [] {},
         [&] {
             EXPECT_EQ(dm->Env().ControlShowMode(), cmBasic);
             EXPECT_TRUE(form->isVisible());
         }},
        {"skinRed", [] {}, [&] { EXPECT_EQ(dm->SkinType(), 1); }},
        {"skinDefault", [] {}, [&] { EXPECT_EQ(dm->SkinType(), 0); }},
        {"URL1", [] {}, [&] { EXPECT_EQ(urlMode, umOpen); }},
        {"URL2", [] {}, [&] { EXPECT_EQ(urlMode, umAdd); }},
        {"N20", [] { AnswerFileDialog({}); },
         [&] { EXPECT_EQ(Entries(), tracks); }}, // cancelled: nothing changes
        {"N22", [&] { AnswerFileDialog(extra); },
         [&] { EXPECT_EQ(Entries(), tracks + QStringList{extra}); }},
        {"N20", [&] { AnswerFileDialog(extra); },
         [&] {
             // Opening a file replaces the whole playlist and starts playing it, whereas adding a
             // file appends to it.
             EXPECT_EQ(Entries(), QStringList{extra});
             EXPECT_TRUE(playing());
         }},
        {"N23", [&] { AnswerFileDialog(folder.path()); },
         [&] {
             EXPECT_EQ(Entries(), (QStringList{extra, inFolder}));
         }},
        {"N21", [&] { AnswerFileDialog(folder.path()); },
         [&] {
             // Opening a folder replaces the list with the folder's single track and plays it.
             EXPECT_EQ(Entries(), QStringList{inFolder});
             EXPECT_EQ(dm->GetNowPlayFile(), inFolder);
         }},
        {"N41", [&] { AnswerMessageBox(&message); },
         [&] { EXPECT_EQ(message, QStringLiteral("서비스 준비 중 입니다.")); }},
        {"N10", [&] { message.clear(), AnswerMessageBox(&message); },
         [&] { EXPECT_EQ(message, QStringLiteral("서비스 준비 중 입니다.")); }},
    };
    // `before()` runs before the command, so any dialog answer is queued ahead of the modal loop
    // the command opens.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        QAction* action = menus->MainItem(QLatin1String(row.item));
        ASSERT_NE(action, nullptr);
        row.before();
        const QKeySequence key = action->shortcut();
        // Items without a shortcut are triggered directly. Items with one are reached only through
        // their key, so each shortcut binding is exercised as well.
        if (key.isEmpty()) {
            action->trigger();
        } else {
            // The shortcut key pressed on the main window, while it is the active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            // Sends only the first key combination of the sequence, with its modifiers.
            QTest::keyClick(form.get(), key[0].key(), key[0].keyboardModifiers());
        }
        row.expect();
    }
    // Two calls confirm that each URL item reached the handler exactly once.
    EXPECT_EQ(urlCalls, 2);
}

TEST_F(MainMenus, ExitClosesTheMainWindow) {
    menus->MainItem(QStringLiteral("N18"))->trigger();
    // Polled rather than checked at once, so a close that completes on a later event-loop turn
    // still passes.
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }));
}

// Sets each state directly (not through the menus), then opens each menu and checks that its marks
// reflect that state. The test takes the play and repeat enum values 0 to 2 to follow the order of
// their items.
TEST_F(MainMenus, CheckMarksFollowTheStateWhenAMenuOpens) {
    struct Case {
        TMusicPlayType play;
        TMusicRepeatType repeat;
        bool muted, onTop;
        TControlMode mode;
    };
    // The second case flips every field of the first, so a mark that never updates fails in one of
    // the two cases.
    for (const Case& c :
         {Case{mpRandom, mrOne, true, true, cmMini}, Case{mpOrder, mrEnd, false, false, cmBasic}}) {
        dm->Playback().SetPlayType(c.play);
        dm->Playback().SetRepeatType(c.repeat);
        dm->SetSoundOff(c.muted);
        dm->Env().SetAlwaysOnTop(c.onTop);
        dm->Env().SetControlMode(c.mode);
        for (bool tray : {false, true}) {
            QMenu* menu = tray ? menus->PopupMenu_Tray() : menus->PopupMenu_Main();
            // Opening the menu is the step expected to refresh the marks before they are read.
            menu->popup(QPoint(10, 10));
            QList<QAction*> items;
            CollectItems(menu, &items);
            QList<QAction*> mainItems;
            CollectItems(menus->PopupMenu_Main(), &mainItems);
            // Looks up a tray item through its main-menu index, which is valid for every item
            // before the tray's extra open item.
            auto item = [&](const char* name) {
                return items.at(mainItems.indexOf(menus->MainItem(QLatin1String(name))));
            };
            const char* plays[] = {"N45", "N46", "N47"};
            const char* repeats[] = {"N48", "N49", "N50"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(item(plays[i])->isChecked(), i == int(c.play)) << tray << i;
                EXPECT_EQ(item(repeats[i])->isChecked(), i == int(c.repeat)) << tray << i;
            }
            EXPECT_EQ(item("N39")->isChecked(), c.muted);
            EXPECT_EQ(item("N15")->isChecked(), c.onTop);
            EXPECT_EQ(item("N7")->isChecked(), c.mode == cmMini);
            EXPECT_EQ(item("N6")->isChecked(), c.mode == cmBasic);
            menu->hide();
        }
    }
    // Clears always-on-top, which the first case switched on.
    dm->Env().SetAlwaysOnTop(false);
}

TEST_F(MainMenus, RightButtonOnTheWindowOpensTheMainMenu) {
    // A real press of the right button, anywhere over the window's controls.
    const QPoint at = form->mapToGlobal(QPoint(170, 40));
    // Uses xdotool to move the pointer to window point (170, 40), inside the 341×167 geometry, and
    // press button 3, so a display that xdotool can drive is required.
    ASSERT_EQ(sorabi::test::runProgram(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QString::number(at.x()),
                                        QString::number(at.y()), QStringLiteral("click"),
                                        QStringLiteral("3")}),
              0);
    // The popup may appear on a later event-loop turn, so the check waits for it.
    EXPECT_TRUE(WaitFor([&] { return menus->PopupMenu_Main()->isVisible(); }));
    menus->PopupMenu_Main()->hide();
}

// Hot keys are matched against the configured numbers in ascending order. Numbers 4 and 6 share
// one key, so only 4 runs: the track moves exactly one step and no seek happens.
TEST_F(MainMenus, HotKeysRunTheCommandOfTheFirstNumberHoldingTheKey) {
    LoadThree();
    dm->Env().SetUseHotKey(true);
    const int ctrlAltRight = 0x4000 | 0x8000 | 0x27;
    const int ctrlAltR = 0x4000 | 0x8000 | 'R';
    dm->Env().SetHotKeyValue(4, ctrlAltRight); // next
    dm->Env().SetHotKeyValue(6, ctrlAltRight); // seek forward, never reached
    dm->Env().SetHotKeyValue(7, ctrlAltR);     // next repeat type
    dm->Env().SetHotKeyValue(12, 0x44);        // desktop lyrics: not compared
    dm->PlayIndex(0);
    EXPECT_TRUE(runner->HotKeyPressed(ctrlAltRight));
    EXPECT_EQ(dm->GetNowPlayFile(), tracks[1]);
    dm->Playback().SetRepeatType(mrAll);
    // Starting from mrAll, each press advances the repeat type one step and wraps around: mrAll →
    // mrOne → mrEnd → mrAll.
    for (TMusicRepeatType expected : {mrOne, mrEnd, mrAll}) {
        EXPECT_TRUE(runner->HotKeyPressed(ctrlAltR));
        EXPECT_EQ(dm->Env().MusicRepeatType(), int(expected));
    }
    // Number 12 holds this key, yet the press is still reported as unhandled.
    EXPECT_FALSE(runner->HotKeyPressed(0x44));
    // A combination held by no number is reported as unhandled.
    EXPECT_FALSE(runner->HotKeyPressed(0x4000 | 'Q'));
    dm->Env().SetUseHotKey(false);
    // With hot keys switched off, even an assigned key is reported as unhandled and leaves the
    // current track at `tracks[1]`.
    EXPECT_FALSE(runner->HotKeyPressed(ctrlAltRight));
    EXPECT_EQ(dm->GetNowPlayFile(), tracks[1]);
}
