// Switching the interface language from the menus with the main, playlist and equalizer
// windows open: every window, both menus and the count label follow at once, the choice is
// stored, and the check marks agree in both menus. Pictures of the menu in both languages are
// left in the build tree (tests/language-*.png).
#include "windows/LanguageSwitch.h"

#include "app/SRDM.h"
#include "tests/support/DataModuleOptions.h"
#include "tests/support/TestEnv.h"
#include "windows/MainMenus.h"
#include "windows/MenuCommandRunner.h"
#include "windows/SREQForm.h"
#include "windows/SRMainForm.h"
#include "windows/SRPlayListForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int IndexOf(const QStringList& list, const char* code) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SaveMenuPicture(QMenu* menu, const QString& name) {
    menu->popup(QPoint(20, 20));
    QTest::qWait(200);
    // The first sub-menu open beside it, so its items show too.
    QMenu* sub = menu->actions().value(0)->menu();
    menu->setActiveAction(menu->actions().value(0));
    if (sub)
        sub->popup(menu->geometry().topRight());
    QTest::qWait(200);
    QImage picture(menu->width() + (sub ? sub->width() : 0), qMax(menu->height(), 200),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    menu->render(&picture);
    if (sub)
        sub->render(&picture, QPoint(menu->width(), 0));
    picture.save(sorabi::test::buildPath(QStringLiteral("tests/language-%1.png").arg(name)));
    if (sub)
        sub->hide();
    menu->hide();
}

} // namespace

TEST(LanguageSwitch, KoreanToEnglishAndBackWithEveryWindowOpen) {
    QTemporaryDir dir;
    TSRDM dm(sorabi::test::dataModuleOptions(dir.path()));
    dm.DataModuleCreate();
    dm.SetLanguage(QStringLiteral("ko-KR"));
    TSRMainForm form(dm);
    TSREQForm eq(dm, &form);
    auto* playList = new TSRPlayListForm(dm, &form);
    TMenuCommandRunner runner(dm, form);
    TMainMenus menus(dm, runner);
    TLanguageSwitch languageSwitch(dm, menus);
    dm.FormInit();
    form.show();
    eq.show();
    playList->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(playList));

    const int english = IndexOf(dm.LangList(), "en-US");
    const int korean = IndexOf(dm.LangList(), "ko-KR");
    ASSERT_GE(english, 0);
    ASSERT_GE(korean, 0);
    EXPECT_TRUE(menus.LanguageItems(false).at(korean)->isChecked());
    EXPECT_EQ(menus.LanguageItems(false).at(english)->text(), QStringLiteral("English"));
    EXPECT_EQ(menus.LanguageItems(false).at(korean)->text(), QStringLiteral("Korean"));
    SaveMenuPicture(menus.PopupMenu_Main(), QStringLiteral("ko"));

    struct Shown {
        QString openFiles, trayOpen, language, windowTitle, count;
    };
    auto shown = [&] {
        return Shown{menus.MainItem(QStringLiteral("N20"))->text(),
                     menus.TrayItem(QStringLiteral("MenuItem57"))->text(),
                     menus.MainItem(QStringLiteral("mnuLanguage1"))->text(), form.windowTitle(),
                     playList->CountLabel().text()};
    };
    const Shown before = shown();
    EXPECT_EQ(before.openFiles, QStringLiteral("파일 열기"));
    EXPECT_EQ(before.count, QStringLiteral("0 곡"));

    // English from the tray menu: both menus check it.
    menus.LanguageItems(true).at(english)->trigger();
    const Shown after = shown();
    EXPECT_EQ(after.openFiles, QStringLiteral("Open files"));
    EXPECT_EQ(after.trayOpen, QStringLiteral("Open Sorabi"));
    EXPECT_EQ(after.language, QStringLiteral("Language"));
    EXPECT_EQ(after.windowTitle, QStringLiteral("Sorabi"));
    EXPECT_EQ(after.count, QStringLiteral("0 songs"));
    EXPECT_TRUE(menus.LanguageItems(false).at(english)->isChecked());
    EXPECT_TRUE(menus.LanguageItems(true).at(english)->isChecked());
    EXPECT_EQ(dm.Env().StoredLanguage().toLower(), QStringLiteral("en-us"));
    EXPECT_EQ(dm.Playback().ScrollText(), QStringLiteral("Sorabi"));
    SaveMenuPicture(menus.PopupMenu_Main(), QStringLiteral("en"));

    // And back to Korean from the main menu.
    menus.LanguageItems(false).at(korean)->trigger();
    const Shown again = shown();
    EXPECT_EQ(again.openFiles, before.openFiles);
    EXPECT_EQ(again.trayOpen, before.trayOpen);
    EXPECT_EQ(again.windowTitle, before.windowTitle);
    EXPECT_EQ(again.count, before.count);
    EXPECT_TRUE(menus.LanguageItems(true).at(korean)->isChecked());

    // The system's language: stored as empty, its own item checked.
    menus.MainItem(QStringLiteral("mnuLangAuto1"))->trigger();
    EXPECT_TRUE(dm.Env().StoredLanguage().isEmpty());
    EXPECT_TRUE(menus.MainItem(QStringLiteral("mnuLangAuto1"))->isChecked());
}
