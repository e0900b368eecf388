/*
 * Checks size scaling by screen class and the painting helpers built on QPainter and QImage.
 * Screen cases first record a width and height in the engine settings, which the scaling functions
 * then read. Painting cases draw into small images and compare single pixels or the bounding box
 * of what was painted, with coordinates worked out by hand. Refused input and figures without size
 * are covered too.
 */
#include "foundation/color_module_statics.h"
#include "foundation/drawing.h"
#include "foundation/screen.h"
#include "engine/runtime/mp_settings.h"

#include <QPainter>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The size goes into global engine settings and outlasts the test that set it, so a case has to
// set its own size before reading scaled values.
void SetScreen(int width, int height)
{
    MP_InitSettings(1, width, height);
}

} // namespace

TEST(Screen, ClassThresholdsAndScaling)
{
    // Reaching either limit is enough for a class: width 3264 or height 1836 for the largest,
    // width 2176 or height 1224 for the middle one. 3264x1200 qualifies by width alone and
    // 1920x1836 by height alone, while 3263x1835 misses both by one pixel and falls to the middle
    // class.
    const struct { int w, h, scaled26, scaled40x15; float maxZoom; } cases[] = {
        {0, 0, 26, 40, 10.0f},        // before the engine recorded the screen
        {3264, 1200, 33, 55, 20.0f},  {1920, 1836, 33, 55, 20.0f},  {3263, 1835, 28, 45, 15.0f},
        {2176, 1000, 28, 45, 15.0f},  {1920, 1224, 28, 45, 15.0f},  {2175, 1223, 26, 40, 10.0f},
        {1920, 1080, 26, 40, 10.0f},  {2560, 1440, 28, 45, 15.0f},  {3840, 2160, 33, 55, 20.0f},
    };
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        EXPECT_EQ(GUI::ScaleToScreen(26, 1.0f), c.scaled26) << c.w << "x" << c.h;
        // The second argument controls how strongly a value grows. On the largest class 26 with
        // 1.0 becomes 33, about 1.27 times, while 40 with 1.5 becomes 55, or 1.375 times. On the
        // smallest class both stay as they are.
        EXPECT_EQ(GUI::ScaleToScreen(40, 1.5f), c.scaled40x15) << c.w << "x" << c.h;
        EXPECT_EQ(GUI::MaxPixelZoom(), c.maxZoom) << c.w << "x" << c.h;
        // Spacing and minimum zoom are the same in every class, unlike the values above.
        EXPECT_EQ(GUI::LayoutSpacing(7), 7);
        EXPECT_EQ(GUI::MinZoom(), 1.0f);
    }
}

TEST(Screen, ColourModuleSwatchFollowsTheScreenClass)
{
    // The height is 26 scaled to the screen and the width is 1.5 times that. For 33 this gives
    // 49.5, which the integer size cuts to 49; rounding would give 50.
    const struct { int w, h; QSizeF f; QSize s; } cases[] = {
        {1920, 1080, QSizeF(39, 26), QSize(39, 26)},
        {2560, 1440, QSizeF(42, 28), QSize(42, 28)},
        {3840, 2160, QSizeF(49.5, 33), QSize(49, 33)},
    };
    for (const auto& c : cases) {
        SetScreen(c.w, c.h);
        EXPECT_EQ(ColorModule::SwatchSizeF(), c.f);
        EXPECT_EQ(ColorModule::SwatchSize(), c.s);
    }
    // Goes back to the state before a screen was recorded, so later tests do not inherit the
    // largest class.
    SetScreen(0, 0);
}

TEST(Checkerboard, SixteenPixelCellsOnSmallImages)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    const QColor bg(0x58, 0x58, 0x58), alt(0xA8, 0xA8, 0xA8);
    ASSERT_TRUE(GUI::PaintCheckerboard(image, 24, bg, alt));
    // 200 / 24 is below 16: cells of 16 pixels, cell (0, 0) in the background.
    const struct { int x, y; bool alternate; } probes[] = {
        {0, 0, false}, {15, 15, false}, {16, 0, true}, {31, 15, true}, {32, 0, false},
        {0, 16, true}, {16, 16, false}, {199, 99, false}, {192, 96, false}, {176, 96, true},
    };
    // A cell has the alternate colour when x / 16 + y / 16 is odd. (176, 96) gives 11 + 6 = 17, so
    // alternate; (199, 99) gives 12 + 6 = 18, so background. The last column is only 8 pixels wide
    // and the last row 4 high, because the image ends inside those cells.
    for (const auto& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), (p.alternate ? alt : bg).rgba()) << p.x << "," << p.y;
}

TEST(Checkerboard, LargeImageUsesRequestedCellCountAndReplacesAlpha)
{
    QImage image(480, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // 480 / 24 gives cells of 20 pixels, above the minimum of 16, so the colour changes between x
    // = 19 and x = 20. x = 479 lies in cell 23, which is odd. The alternate colour must arrive
    // with its alpha of 100 intact.
    ASSERT_TRUE(GUI::PaintCheckerboard(image, 24, QColor(0, 0, 0, 255), QColor(255, 255, 255, 100)));
    EXPECT_EQ(image.pixel(19, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(20, 0), qRgba(255, 255, 255, 100));
    EXPECT_EQ(image.pixel(479, 0), qRgba(255, 255, 255, 100));
}

TEST(Checkerboard, RejectsBadInput)
{
    QImage null;
    QImage image(8, 8, QImage::Format_RGB32);
    // Refused in turn are an image without pixels, a cell count of zero, by which a width cannot
    // be divided, and an invalid colour.
    EXPECT_FALSE(GUI::PaintCheckerboard(null, 24, Qt::black, Qt::white));
    EXPECT_FALSE(GUI::PaintCheckerboard(image, 0, Qt::black, Qt::white));
    EXPECT_FALSE(GUI::PaintCheckerboard(image, 24, QColor(), Qt::white));
}

TEST(ColorWheel, RingGeometryAndHues)
{
    QImage image(100, 60, QImage::Format_ARGB32);
    // The outer radius is half the shorter side less the margin: 60 / 2 - 10 = 20. The inner
    // radius of 0 closes the ring to a full disc.
    ASSERT_TRUE(GUI::PaintColorWheel(image, 10, 0, {1.0f, 0.0f}, 1.0f, true, true));
    // Outer radius 20 around (50, 30): red straight above, growing clockwise.
    EXPECT_EQ(QColor(image.pixel(50, 11)).hue(), 0);
    EXPECT_NEAR(QColor(image.pixel(50, 11)).saturationF(), 0.95, 0.01);  // t = 19/20
    EXPECT_NEAR(QColor(image.pixel(69, 30)).hue(), 90, 1);
    EXPECT_EQ(QColor(image.pixel(50, 49)).hue(), 180);
    EXPECT_EQ(QColor(image.pixel(31, 30)).hue(), 270);
    EXPECT_EQ(image.pixel(50, 30), qRgba(255, 255, 255, 255));  // saturation 0 at the centre
    // y = 9 is 21 pixels above the centre, one more than the radius. With the last argument true,
    // pixels outside come out opaque black.
    EXPECT_EQ(image.pixel(50, 9), qRgba(0, 0, 0, 255));         // outside the ring: cleared
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 0, 255));

    // An inner radius of 25 exceeds the outer 20 and is refused. Equal radii are still accepted,
    // as the next test shows.
    EXPECT_FALSE(GUI::PaintColorWheel(image, 10, 25, {1.0f, 0.0f}, 1.0f, true, true));
    QImage null;
    EXPECT_FALSE(GUI::PaintColorWheel(null, 0, 0, {1.0f, 0.0f}, 1.0f, true, true));
}

TEST(ColorWheel, ZeroWidthRingPaintsNothing)
{
    QImage image(100, 60, QImage::Format_ARGB32);
    // An odd colour no painting would produce, so the zeros found below prove that the image was
    // cleared.
    image.fill(qRgba(1, 2, 3, 4));
    // Inner and outer radius are both 20, so no pixel belongs to the ring. The last argument is
    // false here, which clears to transparent instead of opaque black.
    ASSERT_TRUE(GUI::PaintColorWheel(image, 10, 20, {1.0f, 0.0f}, 1.0f, true, false));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgba(0, 0, 0, 0)) << x << "," << y;
}

TEST(Drawing, RectOutlineCoversOutermostPixels)
{
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        GUI::DrawRectOutline(p, QRect(2, 3, 6, 5), Qt::red);  // right 7, bottom 7
        GUI::DrawRectOutline(p, QRect(QPoint(10, 0), QPoint(9, 4)), Qt::blue);  // invalid: nothing
    }
    int painted = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The outline must stay inside the rectangle. Plain QPainter::drawRect with a
            // one-pixel pen would reach one pixel further right and down.
            const bool edge = x >= 2 && x <= 7 && y >= 3 && y <= 7 && (x == 2 || x == 7 || y == 3 || y == 7);
            EXPECT_EQ(image.pixel(x, y) == QColor(Qt::red).rgba(), edge) << x << "," << y;
            painted += qAlpha(image.pixel(x, y)) != 0;
        }
    // Two rows of 6 and two columns of 5, less the 4 corners counted twice, make 18. Pixels of any
    // colour count, so a stray blue one would show.
    EXPECT_EQ(painted, 18);
}

TEST(Drawing, BevelAndShadowKeepThePainterState)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The bevel is drawn in white and black, yet the line after it must come out in this green.
    // That works only if the helper puts the pen back.
    p.setPen(QPen(Qt::green, 1));
    GUI::DrawBevelRect(p, QRect(1, 1, 5, 5), Qt::white, Qt::black);
    GUI::DrawShadowedLine(p, QLine(0, 8, 6, 8), 3);
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_EQ(p.pen().width(), 1);
    p.end();
    // The rectangle covers 1 to 5 in both directions: its top left corner takes the first colour,
    // its bottom right corner the second.
    EXPECT_EQ(image.pixel(1, 1), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgba(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(3, 8), QColor(Qt::green).rgba());
    EXPECT_EQ(image.pixel(3, 9), qRgba(46, 46, 46, 255));
}

TEST(Drawing, ConvertImageToGrey)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 10));
    image.setPixel(1, 0, qRgba(0, 255, 255, 255));
    ASSERT_TRUE(GUI::ConvertImageToGrey(image));
    // The channels carry different weights: red alone gives 87, green and blue together 167, where
    // a plain average would give 85 and 170. Alpha passes through unchanged, shown by the 10.
    EXPECT_EQ(image.pixel(0, 0), qRgba(87, 87, 87, 10));
    EXPECT_EQ(image.pixel(1, 0), qRgba(167, 167, 167, 255));
    QImage null;
    EXPECT_FALSE(GUI::ConvertImageToGrey(null));
}

namespace {

// Bounding box of the pixels that differ from transparent (null when none).
QRect PaintedBox(const QImage& image)
{
    // Starts as a null rectangle. Uniting it with the first painted pixel yields just that pixel,
    // so the origin is not drawn into the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0u)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Runs a drawing function on a fresh transparent 40x40 image with a green one-pixel pen. The
// painter is ended before the image is returned, so none is active while the caller reads pixels.
template <typename F>
QImage Draw(F draw)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::green, 1));
    draw(p);
    p.end();
    return image;
}

} // namespace

TEST(Drawing, FiguresWithoutSizeDrawNothing)
{
    const QPoint c(20, 20);
    const QPoint tri[3] = {QPoint(1, 1), QPoint(9, 1), QPoint(5, 9)};
    // Zero and negative sizes are both tried. The polygon gets three valid points but a count of
    // 0, so the count alone decides.
    const std::function<void(QPainter&)> cases[] = {
        [&](QPainter& p) { GUI::DrawCircle(p, c, 0); },
        [&](QPainter& p) { GUI::DrawCircleF(p, QPointF(c), -1.0f); },
        [&](QPainter& p) { GUI::DrawEllipse(p, c, 0, 5); },
        [&](QPainter& p) { GUI::DrawEllipse(p, c, 5, -1); },
        [&](QPainter& p) { GUI::DrawArc(p, c, 0, 0, 360); },
        [&](QPainter& p) { GUI::DrawArcF(p, QPointF(c), 0.0f, 0.0f, 360.0f); },
        [&](QPainter& p) { GUI::DrawPolygon(p, tri, 0); },
        [&](QPainter& p) { GUI::DrawShadowedCircle(p, c, 0, 2); },
        [&](QPainter& p) { GUI::DrawShadowedArc(p, c, -3, 0, 360, 2); },
        [&](QPainter& p) { GUI::DrawRectOutline(p, QRect(QPoint(10, 10), QPoint(5, 20)), Qt::red); },
    };
    int i = 0;
    for (const auto& draw : cases)
        EXPECT_TRUE(PaintedBox(Draw(draw)).isNull()) << "case " << i++;
}

TEST(Drawing, CirclesArcsAndPolygons)
{
    const QPoint c(20, 20);
    // The circle's square starts at (x - r, y - r); the centre stays empty.
    QImage circle = Draw([&](QPainter& p) { GUI::DrawCircle(p, c, 5); });
    // 20 - 5 = 15 in both directions. An unfilled centre shows that only the outline was drawn.
    EXPECT_EQ(PaintedBox(circle).topLeft(), QPoint(15, 15));
    EXPECT_EQ(circle.pixel(20, 20), 0u);

    QImage ellipse = Draw([&](QPainter& p) { GUI::DrawEllipse(p, c, 8, 3); });
    // The radii are separate: 20 - 8 = 12 across and 20 - 3 = 17 down.
    EXPECT_EQ(PaintedBox(ellipse).topLeft(), QPoint(12, 17));

    // A quarter arc from 0 degrees (right) counter-clockwise stays in the
    // upper right quadrant.
    QImage arc = Draw([&](QPainter& p) { GUI::DrawArc(p, c, 6, 0, 90); });
    const QRect arcBox = PaintedBox(arc);
    EXPECT_GE(arcBox.left(), 20);
    EXPECT_LE(arcBox.bottom(), 20);
    EXPECT_FALSE(arcBox.isNull());

    const QPoint tri[3] = {QPoint(2, 2), QPoint(12, 2), QPoint(7, 12)};
    QImage polygon = Draw([&](QPainter& p) { GUI::DrawPolygon(p, tri, 3); });
    EXPECT_EQ(PaintedBox(polygon).topLeft(), QPoint(2, 2));
}

TEST(Drawing, CrossesAndTheirShadows)
{
    const QRgb green = QColor(Qt::green).rgba();
    const QRgb shadow = qRgba(46, 46, 46, 255);
    // The centre is rounded to (20, 20).
    QImage x = Draw([](QPainter& p) { GUI::DrawCross(p, QPointF(20.4, 19.6), 6.0f); });
    EXPECT_EQ(x.pixel(17, 17), green);
    EXPECT_EQ(x.pixel(23, 17), green);
    // Tells the two crosses apart: this point lies on the vertical arm of the upright cross, and
    // (17, 17) lies on the diagonal one only.
    EXPECT_EQ(x.pixel(20, 17), 0u);

    QImage plus = Draw([](QPainter& p) { GUI::DrawUprightCross(p, QPointF(20.4, 19.6), 6.0f); });
    EXPECT_EQ(plus.pixel(17, 20), green);
    EXPECT_EQ(plus.pixel(20, 23), green);
    EXPECT_EQ(plus.pixel(17, 17), 0u);

    QImage sx = Draw([](QPainter& p) { GUI::DrawShadowedDiagonalCross(p, QPointF(20, 20), 6.0f, 1); });
    // The arm ends at (23, 23), and its shadow ends one pixel further right and down. The shadow's
    // diagonal also runs through (23, 23), so green there shows that the cross is painted over its
    // shadow.
    EXPECT_EQ(sx.pixel(24, 24), shadow);
    EXPECT_EQ(sx.pixel(23, 23), green);

    QImage splus = Draw([](QPainter& p) { GUI::DrawShadowedCross(p, QPointF(20, 20), 6.0f, 1); });
    // The right arm ends at (23, 20); moved by (1, 1), its shadow ends at (24, 21).
    EXPECT_EQ(splus.pixel(24, 21), shadow);
    EXPECT_EQ(splus.pixel(23, 20), green);

    QImage scircle = Draw([](QPainter& p) { GUI::DrawShadowedCircle(p, QPoint(20, 20), 5, 1); });
    // The box starts where the plain circle starts, so the shadow adds nothing on the left or at
    // the top.
    EXPECT_EQ(PaintedBox(scircle).topLeft(), QPoint(15, 15));
    EXPECT_EQ(scircle.pixel(15, 20), green);
    // The shadow reaches one pixel further right and down than the circle.
    const QImage plain = Draw([](QPainter& p) { GUI::DrawCircle(p, QPoint(20, 20), 5); });
    EXPECT_EQ(PaintedBox(scircle).bottomRight() - PaintedBox(plain).bottomRight(), QPoint(1, 1));
}

TEST(Drawing, ButtonAndPixmapTests)
{
    EXPECT_TRUE(GUI::IsLeftButton(Qt::LeftButton));
    EXPECT_FALSE(GUI::IsLeftButton(Qt::RightButton));
    EXPECT_TRUE(GUI::IsRightButton(Qt::RightButton));
    // The held tests take a set of buttons and look for one in it, so a second pressed button does
    // not matter. The tests above take the single button of an event.
    EXPECT_TRUE(GUI::IsLeftButtonHeld(Qt::LeftButton | Qt::RightButton));
    EXPECT_FALSE(GUI::IsLeftButtonHeld(Qt::RightButton));
    const QPixmap null;
    // The pixmap is never painted, so its pixels are undefined. Having a size is enough to be
    // valid here.
    const QPixmap filled(4, 4);
    // A null pointer and a pixmap without size both count as invalid, so callers can pass either.
    EXPECT_FALSE(GUI::IsValidPixmap(nullptr));
    EXPECT_FALSE(GUI::IsValidPixmap(&null));
    EXPECT_TRUE(GUI::IsValidPixmap(&filled));
}
