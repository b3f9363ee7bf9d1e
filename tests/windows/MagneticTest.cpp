// Window snapping under a real X server without a window manager: the pointer is moved by
// xdotool, so every drag goes through the windows' own mouse handling and the snapping
// manager sees each step. Snap distance 20 to the work area and to other windows, the glued
// group moving with the main window, an unglued window staying, glue recomputed when a window
// hides and shows, a resized edge snapping, and the glue rule on its own.
#include "windows/Magnetic.h"

#include "app/SRDM.h"
#include "skin/SkinImage.h"
#include "tests/support/SkinnedWindowTest.h"
#include "tests/support/TestEnv.h"
#include "windows/SREQForm.h"
#include "windows/SRMainForm.h"
#include "windows/SRMiniForm.h"
#include "windows/SRPlayListForm.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Xdo(const QStringList& args) {
    ASSERT_EQ(sorabi::test::runProgram(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
    QTest::qWait(40);
}

void MoveMouse(QPoint p) {
    Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// Press at `from`, move there in a few steps, release.
void Drag(QPoint from, QPoint to) {
    MoveMouse(from);
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        MoveMouse(from + (to - from) * i / kSteps);
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// A point of the named background control, in global coordinates, clear of the window's
// sizing zones and of the controls stacked on it.
QPoint GrabPoint(QWidget* window, const char* name) {
    auto* control = window->findChild<QWidget*>(QLatin1String(name));
    if (!control)
        return {};
    const QRect area = QRect(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect inner = window->rect().adjusted(11, 11, -11, -11);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inner.contains(x, y) && window->childAt(x, y) == control)
                return window->mapToGlobal(QPoint(x, y));
    return {};
}

class Magnetic : public sorabi::test::SkinnedWindowTest {
protected:
    void SetUp() override {
        StartDataModule();
        dm->Env().SetMinMode(false);
        main = std::make_unique<TSRMainForm>(*dm);
        mini = std::make_unique<TSRMiniForm>(*dm);
        eq = new TSREQForm(*dm, main.get());
        pl = new TSRPlayListForm(*dm, main.get());
        QObject::connect(&dm->Layout(), &TWindowLayout::controlWindowShown, dm.get(),
                         &TSRDM::FormInit);
        dm->Layout().ShowAtStart();
        dm->Playback().StopDisplay();
        eq->show();
        pl->show();
        Place(main.get(), {300, 200});
        Place(eq, {300, 367});
        Place(pl, {300, 534});
    }
    void TearDown() override {
        mini.reset();
        main.reset();
        dm.reset();
    }
    void Place(QWidget* window, QPoint at) {
        window->move(at);
        QTest::qWait(30);
        dm->Layout().Magnetic().CheckGlueing();
    }
    TMagnetic& M() { return dm->Layout().Magnetic(); }

    std::unique_ptr<TSRMainForm> main;
    std::unique_ptr<TSRMiniForm> mini;
    QPointer<TSREQForm> eq;
    TSRPlayListForm* pl = nullptr;
};

} // namespace

TEST_F(Magnetic, NineteenPixelsFromTheWorkAreaSnapsTwentyDoNot) {
    ASSERT_EQ(main->screen()->availableGeometry().topLeft(), QPoint(0, 0));
    eq->hide();
    pl->hide();
    for (const auto& [gap, expected] : {std::pair{19, 0}, std::pair{20, 20}}) {
        Place(main.get(), {300, 300});
        const QPoint grab = GrabPoint(main.get(), "Image_Main_Left");
        ASSERT_FALSE(grab.isNull());
        Drag(grab, grab - QPoint(300 - gap, 0));
        EXPECT_EQ(main->pos(), QPoint(expected, 300)) << "left edge dragged to " << gap;
    }
}

TEST_F(Magnetic, EdgeToEdgeAndAlignedCorners) {
    Place(main.get(), {100, 100});
    Place(eq, {700, 300});
    Place(pl, {100, 600});
    // The playlist's right edge 15 pixels short of the equalizer's left edge, its top 12 below.
    const QPoint grab = GrabPoint(pl, "Image_Top_Center");
    ASSERT_FALSE(grab.isNull());
    const QPoint target(700 - 15 - pl->width(), 312);
    Drag(grab, grab + target - pl->pos());
    EXPECT_EQ(pl->geometry().right() + 1, eq->x());
    EXPECT_EQ(pl->y(), eq->y());
}

TEST_F(Magnetic, GluedWindowsMoveWithTheMainWindowAnUngluedOneStays) {
    ASSERT_TRUE(M().Glued(eq));
    ASSERT_TRUE(M().Glued(pl)) << "glued through the equalizer it touches";
    const QPoint grab = GrabPoint(main.get(), "Image_Main_Left");
    Drag(grab, grab + QPoint(100, 50));
    EXPECT_EQ(main->pos(), QPoint(400, 250));
    EXPECT_EQ(eq->pos(), QPoint(400, 417));
    EXPECT_EQ(pl->pos(), QPoint(400, 584));

    // The playlist dragged alone goes alone and comes loose.
    const QPoint plGrab = GrabPoint(pl, "Image_Top_Center");
    Drag(plGrab, plGrab + QPoint(250, 100));
    EXPECT_EQ(pl->pos(), QPoint(650, 684));
    EXPECT_EQ(main->pos(), QPoint(400, 250));
    EXPECT_FALSE(M().Glued(pl));
    const QPoint mainGrab = GrabPoint(main.get(), "Image_Main_Left");
    Drag(mainGrab, mainGrab + QPoint(-100, -50));
    EXPECT_EQ(eq->pos(), QPoint(300, 367));
    EXPECT_EQ(pl->pos(), QPoint(650, 684));
}

TEST_F(Magnetic, HidingAndShowingRecomputesTheGlue) {
    ASSERT_TRUE(M().Glued(pl));
    eq->hide();
    QTest::qWait(30);
    EXPECT_FALSE(M().Glued(pl)) << "the chain to the main window is broken";
    eq->show();
    QTest::qWait(30);
    Place(eq, {300, 367});
    EXPECT_TRUE(M().Glued(eq));
    EXPECT_TRUE(M().Glued(pl));
}

TEST_F(Magnetic, ResizedBottomEdgeSnapsToTheWorkAreaTopStays) {
    eq->hide();
    const int bottom = main->screen()->availableGeometry().bottom() + 1;
    Place(pl, {300, bottom - 250});
    const int top = pl->y();
    const QPoint grip = pl->mapToGlobal(QPoint(pl->width() / 2, pl->height() - 3));
    // Dragged to 15 pixels above the bottom of the work area.
    Drag(grip, grip + QPoint(0, 235 - pl->height()));
    EXPECT_EQ(pl->geometry().bottom() + 1, bottom);
    EXPECT_EQ(pl->y(), top);
}

TEST(MagneticRules, RegistrationAndGlue) {
    TMagnetic m;
    QWidget parent, a, b;
    for (QWidget* w : {&parent, &a, &b})
        w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(m.AddWindow(&parent, nullptr));
    EXPECT_FALSE(m.AddWindow(&parent, nullptr)) << "the same window twice";
    QWidget stranger;
    EXPECT_FALSE(m.AddWindow(&a, &stranger)) << "a parent registered later or never";
    EXPECT_TRUE(m.AddWindow(&a, &parent));
    EXPECT_TRUE(m.AddWindow(&b, &parent));
    parent.setGeometry(100, 100, 200, 100);
    parent.show();
    // Overlapping without any shared edge line: not glued; sharing one: glued.
    a.setGeometry(150, 150, 200, 100);
    a.show();
    QTest::qWait(30);
    m.CheckGlueing();
    EXPECT_FALSE(m.Glued(&a));
    a.setGeometry(100, 200, 200, 100);
    QTest::qWait(30);
    m.CheckGlueing();
    EXPECT_TRUE(m.Glued(&a));
    // A gap of one pixel is not touching.
    b.setGeometry(100, 301, 200, 100);
    b.show();
    QTest::qWait(30);
    m.CheckGlueing();
    EXPECT_FALSE(m.Glued(&b));
    EXPECT_TRUE(m.RemoveWindow(&parent));
    EXPECT_EQ(m.ParentOf(&a), nullptr);
    EXPECT_FALSE(m.RemoveWindow(&parent));
}
