/*
 * Checks three helpers used for drawing views: brightness normalising of colours, the Qt meta type
 * of Helper::CRectF, and the checkerboard painter. The tests share no state and compare results
 * with values worked out by hand.
 */
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/helper_rectf.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QVariant>

namespace {

TEST(ViewHelpersBrightness, RaisesTheLargestChannelToFull)
{
    // The channels are scaled by 255 over the largest one. For (60, 30, 15) the factor is 4.25,
    // giving 255, 127.5 and 63.75. Black has no largest channel to divide by and stays black.
    struct
    {
        QColor in;
        QColor out;
    } cases[] = {
        {QColor(128, 0, 0), QColor(255, 0, 0)},
        {QColor(0, 0, 255), QColor(0, 0, 255)},
        {QColor(60, 30, 15), QColor(255, 128, 64)},
        {QColor(10, 10, 10), QColor(255, 255, 255)},
        {QColor(0, 0, 0), QColor(0, 0, 0)},   // nothing to raise
        {QColor(1, 0, 2, 77), QColor(128, 0, 255, 77)},   // alpha kept
    };
    for (const auto& c : cases) {
        const QColor r = Helper::NormalizeColorBrightness(c.in);
        // The tolerance of 1 leaves the rounding of values such as 127.5 open.
        EXPECT_NEAR(r.red(), c.out.red(), 1) << c.in.name().toStdString();
        EXPECT_NEAR(r.green(), c.out.green(), 1) << c.in.name().toStdString();
        EXPECT_NEAR(r.blue(), c.out.blue(), 1) << c.in.name().toStdString();
        EXPECT_EQ(r.alpha(), c.out.alpha());
    }
    // other specifications are left as they are
    const QColor hsv = QColor::fromHsv(10, 100, 100);
    EXPECT_EQ(Helper::NormalizeColorBrightness(hsv), hsv);
    EXPECT_FALSE(Helper::NormalizeColorBrightness(QColor()).isValid());
}

TEST(ViewHelpersRectF, IsARegisteredMetaTypeThatSurvivesAVariant)
{
    const int id = Helper::RegisterRectFMetaType();
    EXPECT_EQ(id, QMetaType::fromName("Helper::CRectF").id());
    // Registering again must return the same id, so callers may repeat it.
    EXPECT_EQ(Helper::RegisterRectFMetaType(), id);
    const Helper::CRectF r(0.25, 0.5, 0.125, 1.0);
    const QVariant v = QVariant::fromValue(r);
    EXPECT_EQ(v.value<Helper::CRectF>(), r);
    // QVariant::value gives a default object when the conversion fails, so the result must differ
    // from an empty rectangle.
    EXPECT_NE(v.value<Helper::CRectF>(), Helper::CRectF());
    EXPECT_EQ(Helper::CRectF(), Helper::CRectF(0, 0, 0, 0));
}

TEST(ViewHelpersCheckerboard, CellsOfAtLeastSixteenPixelsAlternate)
{
    // The width of 100 divided by 4 gives the 25 pixel cells; the second row is cut off at height
    // 40.
    QImage image(100, 40, QImage::Format_ARGB32);
    ASSERT_TRUE(GUI::DrawCheckerboard(image, 4, QColor(10, 20, 30), QColor(200, 210, 220)));
    // cells of 25 pixels: (0, 0) base, (1, 0) and (0, 1) cell colour
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(30, 5), qRgb(200, 210, 220));
    EXPECT_EQ(image.pixel(5, 30), qRgb(200, 210, 220));
    EXPECT_EQ(image.pixel(30, 30), qRgb(10, 20, 30));
    // many cells on a small image: still 16 pixels each
    QImage small(40, 40, QImage::Format_ARGB32);
    ASSERT_TRUE(GUI::DrawCheckerboard(small, 100, QColor(0, 0, 0), QColor(255, 255, 255)));
    // Pixel 15 is the last of the first cell and 16 the first of the next, which pins the minimum
    // exactly.
    EXPECT_EQ(small.pixel(15, 0), qRgb(0, 0, 0));
    EXPECT_EQ(small.pixel(16, 0), qRgb(255, 255, 255));
    QImage none;
    // A null image, a cell count of zero and an invalid colour are each refused with false.
    EXPECT_FALSE(GUI::DrawCheckerboard(none, 4, Qt::black, Qt::white));
    EXPECT_FALSE(GUI::DrawCheckerboard(image, 0, Qt::black, Qt::white));
    EXPECT_FALSE(GUI::DrawCheckerboard(image, 4, QColor(), Qt::white));
}

} // namespace
