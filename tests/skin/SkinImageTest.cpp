// The image control's four display modes, the image button's four states and the rounded
// window outline.
#include "skin/SkinImage.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A flat image with no marked rectangle, unlike skinfixture::sheet.
QImage solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

} // namespace

TEST(SkinImage, DisplayModes) {
    QWidget window;
    window.resize(100, 100);
    QImage picture = solid(10, 6, Qt::red);
    // The single blue corner pixel is the marker each mode's drawing is checked against.
    picture.setPixelColor(0, 0, Qt::blue);

    auto* autoSized = new TSkinImage(&window);
    autoSized->setAutoSize(true);
    autoSized->setPicture(picture);
    // With auto-size, the control takes the picture's size in place of any geometry it had.
    EXPECT_EQ(autoSized->size(), QSize(10, 6));

    auto* stretched = new TSkinImage(&window);
    stretched->setGeometry(0, 0, 40, 12);
    stretched->setStretch(true);
    stretched->setPicture(picture);
    // Stretching 10 x 6 into 40 x 12 scales by 4 horizontally and 2 vertically, so source (0, 0)
    // covers widget pixels 0..3 by 0..1.
    const QImage s = stretched->grab().toImage();
    EXPECT_EQ(s.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(s.pixelColor(3, 1), QColor(Qt::blue)); // one source pixel is 4 x 2 here
    // Widget pixel (39, 11) maps back to source (9, 5), which is red.
    EXPECT_EQ(s.pixelColor(39, 11), QColor(Qt::red));

    auto* centred = new TSkinImage(&window);
    centred->setGeometry(0, 0, 20, 10);
    centred->setCenter(true);
    centred->setPicture(picture);
    const QImage c = centred->grab().toImage();
    // Centring 10 x 6 in 20 x 10 offsets the picture by (5, 2), so the blue corner lands there.
    EXPECT_EQ(c.pixelColor(5, 2), QColor(Qt::blue));

    auto* plain = new TSkinImage(&window);
    plain->setGeometry(0, 0, 4, 4);
    plain->setPicture(picture);
    // Without auto-size, stretch or centre, the picture is drawn from the top-left and cut off at
    // the widget's edge.
    EXPECT_EQ(plain->size(), QSize(4, 4)); // clipped, not resized
    EXPECT_EQ(plain->grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST(SkinButton, FourStates) {
    QWidget window;
    window.resize(100, 100);
    auto* button = new TSkinButton(&window);
    button->setGeometry(10, 10, 20, 20);
    QStringList drawn;
    button->setBaseName(QStringLiteral("SRSKIN_BUTTON_PLAY"));
    // The drawer only records each requested picture name, so the test follows state changes
    // without any skin loaded.
    button->setDrawer([&drawn](TSkinImage*, const QString& name) { drawn.append(name); });
    int clicks = 0;
    QObject::connect(button, &TSkinButton::clicked, [&clicks] { ++clicks; });
    window.show();

    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(button, &enter);
    // value() is used because drawn may still be empty if entering drew nothing.
    EXPECT_EQ(drawn.value(drawn.size() - 1), QStringLiteral("SRSKIN_BUTTON_PLAY_OVER"));
    // A right-button press must not move the button to its down look.
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(drawn.last(), QStringLiteral("SRSKIN_BUTTON_PLAY_OVER")); // other buttons are ignored
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(drawn.last(), QStringLiteral("SRSKIN_BUTTON_PLAY_DOWN"));
    // A left press and release both inside the button count as exactly one click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(drawn.last(), QStringLiteral("SRSKIN_BUTTON_PLAY"));

    // A press dragged off the button and released outside does not act.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The release lands at (50, 50), outside the 20 x 20 button, so no click is counted and the
    // resting look returns.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drawn.last(), QStringLiteral("SRSKIN_BUTTON_PLAY"));

    // Names from a function follow a state, and an empty name leaves the picture.
    bool playing = true;
    // The names function is queried on every state change, so toggling `playing` changes the
    // resting picture with no other call.
    button->setNames([&playing](TSkinButton::Look look) -> QString {
        if (look == TSkinButton::Look::Over)
            return {};
        return playing ? QStringLiteral("PAUSE") : QStringLiteral("PLAY");
    });
    button->showResting();
    EXPECT_EQ(drawn.last(), QStringLiteral("PAUSE"));
    playing = false;
    button->showResting();
    EXPECT_EQ(drawn.last(), QStringLiteral("PLAY"));
    const qsizetype count = drawn.size();
    // Over maps to an empty name here, so no drawer call happens and the count stays the same.
    button->showOver();
    EXPECT_EQ(drawn.size(), count);
}

TEST(MakeRoundForm, CutsTheFourCornersWithA23PixelEllipse) {
    QWidget window;
    // Sets a rounded-rectangle mask on a window of 341 x 167.
    MakeRoundForm(341, 167, &window);
    const QRegion mask = window.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 341, 167));
    // The four extreme corners and the points two pixels in from the top-left and bottom-right
    // corners must be cut away.
    for (QPoint corner : {QPoint(0, 0), QPoint(340, 0), QPoint(0, 166), QPoint(340, 166),
                          QPoint(2, 2), QPoint(339, 165)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // Edge midpoints and points just past the corner curves must stay inside.
    for (QPoint inside : {QPoint(11, 0), QPoint(0, 11), QPoint(170, 0), QPoint(340, 83),
                          QPoint(170, 166), QPoint(5, 5), QPoint(335, 161)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
    // The rounded rectangle spans (0, 0) to (342, 168) with its right and bottom edges
    // exclusive, so it is symmetric about x = 170.5 and y = 83.5.
    for (int y = 1; y < 167; ++y)
        for (int x = 1; x < 20; ++x) {
            // Mirroring x to 341 − x maps 1 to 340 and 19 to 322, comparing the left curve column
            // by column with the right one.
            EXPECT_EQ(mask.contains(QPoint(x, y)), mask.contains(QPoint(341 - x, y)))
                << x << "," << y;
            // Mirroring y to 167 − y maps 1 to 166, comparing the top curves with the bottom ones.
            EXPECT_EQ(mask.contains(QPoint(x, y)), mask.contains(QPoint(x, 167 - y)))
                << x << "," << y;
        }
}
