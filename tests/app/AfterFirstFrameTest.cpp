// Work queued behind the first frame: it runs after the window's first paint, once; a window
// that is never painted lets it run after the fallback; a context that is gone runs nothing.
#include "app/AfterFirstFrame.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TPaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::darkBlue);
    }
};

TEST(AfterFirstFrame, RunsOnceAfterTheFirstPaint) {
    QObject context;
    TPaintCounter window;
    window.resize(120, 80);
    int runs = 0;
    int paintsSeen = -1;
    RunAfterFirstFrame(
        &window, &context,
        [&] {
            ++runs;
            paintsSeen = window.paints;
        },
        60000);
    EXPECT_EQ(runs, 0);
    window.show();
    EXPECT_EQ(runs, 0); // not from within the show
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 30000);
    EXPECT_GE(paintsSeen, 1);
    window.update();
    QTest::qWait(100);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstFrame, AWindowNeverPaintedLetsTheTaskRunAfterTheFallback) {
    QObject context;
    TPaintCounter hidden;
    int runs = 0;
    RunAfterFirstFrame(
        &hidden, &context, [&] { ++runs; }, 10);
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 30000);
    EXPECT_EQ(hidden.paints, 0);
    int withoutWindow = 0;
    RunAfterFirstFrame(nullptr, &context, [&] { ++withoutWindow; });
    QTRY_COMPARE_WITH_TIMEOUT(withoutWindow, 1, 30000);
}

TEST(AfterFirstFrame, NothingRunsOnceTheContextIsGone) {
    auto context = std::make_unique<QObject>();
    TPaintCounter window;
    int runs = 0;
    RunAfterFirstFrame(
        &window, context.get(), [&] { ++runs; }, 10);
    context.reset();
    window.show();
    QTest::qWait(200);
    EXPECT_EQ(runs, 0);
}

} // namespace
