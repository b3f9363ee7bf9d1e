// The skinned scroll bar on its own: range and clamping, geometry, held buttons, dragging.
#include "windows/SkinScrollBar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A strip of n frames of w x h, each frame filled with its own grey.
QImage strip(int n, int w, int h) {
    QImage image(n * w, h, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(i * w + x, y, qRgb(40 * i, 40 * i, 40 * i));
    return image;
}

// The vertical bar of the worked example: 12 x 85, 12 x 10 buttons, a 12 x 20 thumb.
void skin(TSkinScrollBar& bar, int w = 12, int h = 85) {
    bar.resize(w, h);
    bar.SetUPBmp(strip(5, 12, 10));
    bar.SetDNBmp(strip(5, 12, 10));
    bar.SetBarBmp(strip(2, 12, 20));
    bar.SetBGBmp(strip(1, 12, 40));
}

} // namespace

TEST(SkinScrollBar, PositionIsClampedAndChangesAreReportedOnce) {
    TSkinScrollBar bar;
    QSignalSpy changes(&bar, &TSkinScrollBar::OnChange);
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(100);
    EXPECT_EQ(changes.count(), 1);
    bar.SetPosition(-5);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.UpBtnInfo().sbiEnabled);
    EXPECT_TRUE(bar.DnBtnInfo().sbiEnabled);
    // A smaller range pulls the position in; a larger one leaves it.
    bar.SetPosition(80);
    bar.SetMaxValue(50);
    EXPECT_EQ(bar.Position(), 50);
    EXPECT_FALSE(bar.DnBtnInfo().sbiEnabled);
    bar.SetMinValue(60);
    EXPECT_EQ(bar.Position(), 60);
    bar.SetMaxValue(200);
    bar.SetMinValue(0);
    EXPECT_EQ(bar.Position(), 60);
    EXPECT_EQ(changes.count(), 5);
    // An empty range: the single value, both buttons off.
    bar.SetMaxValue(0);
    bar.SetMinValue(0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.UpBtnInfo().sbiEnabled);
    EXPECT_FALSE(bar.DnBtnInfo().sbiEnabled);
}

TEST(SkinScrollBar, ThumbAndButtonsSitWhereTheLayoutSays) {
    TSkinScrollBar bar;
    skin(bar);
    bar.SetMaxValue(14);
    bar.SetPosition(7);
    EXPECT_EQ(bar.UpRect(), QRect(0, 0, 12, 10));
    EXPECT_EQ(bar.DownRect(), QRect(0, 75, 12, 10));
    EXPECT_EQ(bar.ThumbRect(), QRect(0, 32, 12, 20)); // 10 + (85-10-10-20)*7 div 14
    bar.SetBtnSpace(1);
    EXPECT_EQ(bar.UpRect(), QRect(1, 1, 10, 10));
    EXPECT_EQ(bar.DownRect(), QRect(1, 74, 10, 10));
    EXPECT_EQ(bar.ThumbRect().top(), 1 + 10 + (85 - 10 - 10 - 20 - 2) * 7 / 14);
    // No range: the thumb right after the up button.
    bar.SetBtnSpace(0);
    bar.SetMaxValue(0);
    EXPECT_EQ(bar.ThumbRect().top(), 10);
}

TEST(SkinScrollBar, HeldButtonStepsThenRepeatsAfterTheWait) {
    TSkinScrollBar bar;
    skin(bar, 12, 100);
    bar.show();
    const QPoint down = bar.DownRect().center();
    QTest::mouseMove(&bar, down);
    QTest::mousePress(&bar, Qt::LeftButton, {}, down);
    EXPECT_EQ(bar.Position(), 1); // one step at the press, nothing before the wait
    EXPECT_EQ(bar.DnFrame(), 3);  // held with the pointer over it
    QTRY_COMPARE_WITH_TIMEOUT(bar.Position(), 100, 10000);
    EXPECT_EQ(bar.DnFrame(), 4); // at the end it is disabled
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, down);
    EXPECT_FALSE(bar.DnBtnInfo().sbiDown);
    const int stopped = bar.Position();
    QTest::qWait(50);
    EXPECT_EQ(bar.Position(), stopped);
    // The up button the same way, released before the wait: a single step.
    const QPoint up = bar.UpRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, up);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, up);
    QTest::qWait(bar.AutoScrollWaitTime() + 100);
    EXPECT_EQ(bar.Position(), 99);
}

TEST(SkinScrollBar, DraggingTheThumbMapsThePointerToPositions) {
    TSkinScrollBar bar;
    bar.SetKind(TSkinScrollBar::sbHorizontal);
    bar.resize(120, 12);
    bar.SetUPBmp(strip(5, 10, 12));
    bar.SetDNBmp(strip(5, 10, 12));
    bar.SetBarBmp(strip(2, 20, 12));
    bar.SetMinValue(10);
    bar.SetMaxValue(90); // track 120 - 10 - 10 - 20 = 80 pixels for 80 steps
    bar.SetPosition(50);
    bar.show();
    const QPoint grab = bar.ThumbRect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(bar.IsDragging());
    QTest::mouseMove(&bar, QPoint(-300, 6));
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_EQ(bar.ThumbRect().left(), 10);
    QTest::mouseMove(&bar, grab + QPoint(13, 0));
    EXPECT_EQ(bar.Position(), 63);
    EXPECT_EQ(bar.ThumbRect().left(), 10 + 53);
    QTest::mouseMove(&bar, QPoint(900, 6));
    EXPECT_EQ(bar.Position(), 90);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(900, 6));
    EXPECT_FALSE(bar.IsDragging());
}

TEST(SkinScrollBar, APressOnTheTrackOnlyReportsThePress) {
    TSkinScrollBar bar;
    skin(bar, 12, 200);
    bar.SetMaxValue(14);
    bar.show();
    QSignalSpy changes(&bar, &TSkinScrollBar::OnChange);
    QSignalSpy downs(&bar, &TSkinScrollBar::OnMouseDown);
    QSignalSpy ups(&bar, &TSkinScrollBar::OnMouseUp);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(5, 150));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(changes.count(), 0);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(1).toInt(), 150);
    EXPECT_EQ(ups.count(), 1);
}
