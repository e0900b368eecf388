/*
 * Checks how the radar label shrinks an image to a bordered overview and maps between label pixels
 * and relative image coordinates. The early tests feed pixels in directly, then read back
 * rectangles, painted pixels or emitted signals. Most of them use a 106 x 106 label with a 2:1
 * image, so the overview is 100 x 50 at (3, 28) and the numbers can be worked out by hand. The
 * last test closes the loop: radar input drives the image view, whose zoom area signal comes back
 * to move the radar's outline.
 */
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_radar.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_init.h"
#include "foundation/helper_math.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

// Dark grey 16-bit RGB pixels, so the white outline stands out.
std::vector<unsigned short> MakeRadarPixels(QSize size, unsigned short value = 0x2000)
{
    // Three values per pixel. The factors are widened to size_t before multiplying, so large test
    // images do not depend on int arithmetic.
    return std::vector<unsigned short>(size_t(size.width()) * size_t(size.height()) * 3, value);
}

// All three channels must be exactly 255, so an outline pixel blended with the dark image would
// not count.
bool IsRadarWhite(QRgb p)
{
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}

class SePaRadar : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite creates a radar.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
};

// The expected rectangles follow from a border of 3 pixels on each side. A 106 x 106 radar leaves
// 100 x 100, a 400 x 200 image shrinks to 100 x 50 in it, and centring gives x = (106 - 100) / 2 =
// 3 and y = (106 - 50) / 2 = 28. In the 206 x 56 case the height decides instead: 50 high, 150
// wide, x = (206 - 150) / 2 = 28.
TEST_F(SePaRadar, OverviewIsFittedAndCentredInsideTheBorder)
{
    struct
    {
        QSize radar;
        QSize image;
        QRect expected;
    } cases[] = {
        {{106, 106}, {400, 200}, {3, 28, 100, 50}},
        {{106, 106}, {200, 400}, {28, 3, 50, 100}},
        {{206, 56}, {300, 100}, {28, 3, 150, 50}},
        {{56, 56}, {64, 64}, {3, 3, 50, 50}},
    };
    for (const auto& c : cases) {
        CSePa_Radar radar;
        radar.resize(c.radar);
        std::vector<unsigned short> pixels = MakeRadarPixels(c.image);
        radar.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), c.image));
        ASSERT_FALSE(radar.pixmap().isNull());
        // The pixmap is fitted to the full label size; the border shows up only in the rectangle
        // checked below.
        EXPECT_EQ(radar.pixmap().size(), Helper::ScaleToAspect(c.radar, c.image, 0));
        // The radar is not shown in this test, so the rectangle is computed explicitly before it
        // is read.
        radar.UpdateImageRect();
        EXPECT_EQ(radar.GetImageRectOnRadar(), c.expected);
        // the whole image maps onto the overview, right and bottom one beyond
        const QRect all = radar.RelToRadarRect(Helper::CRectF(0, 0, 1, 1));
        // QRect's bottomRight() is left + width - 1. The first case therefore ends at (102, 77),
        // while the mapped rectangle ends at (103, 78).
        EXPECT_EQ(all.topLeft(), c.expected.topLeft());
        EXPECT_EQ(all.bottomRight(), c.expected.bottomRight() + QPoint(1, 1));
    }
}

// Reads single pixels from a grab of the label. The outline has to lie on the overview's own
// border pixels, with the pixel just outside and the middle left dark. Mapped areas under 5 x 5
// are drawn as a cross instead.
TEST_F(SePaRadar, OutlineAtZoomOneEndsOnTheLastPixelAndACrossWhenTiny)
{
    CSePa_Radar radar;
    radar.resize(106, 106);
    radar.show();
    std::vector<unsigned short> pixels = MakeRadarPixels(QSize(400, 200));
    radar.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), QSize(400, 200)));
    QImage shot = radar.grab().toImage();
    // overview at (3, 28) .. (102, 77)
    EXPECT_TRUE(IsRadarWhite(shot.pixel(3, 50)));
    EXPECT_TRUE(IsRadarWhite(shot.pixel(102, 50)));
    EXPECT_FALSE(IsRadarWhite(shot.pixel(103, 50)));
    EXPECT_TRUE(IsRadarWhite(shot.pixel(50, 28)));
    EXPECT_TRUE(IsRadarWhite(shot.pixel(50, 77)));
    EXPECT_FALSE(IsRadarWhite(shot.pixel(50, 78)));
    EXPECT_FALSE(IsRadarWhite(shot.pixel(50, 50)));

    // the view at its largest zoom: fewer than 5 x 5 radar pixels
    radar.OnSetZoomAera(Helper::CRectF(0.5, 0.5, 0.02, 0.02));
    // 0.02 of 100 pixels is 2, plus the one extra pixel of the mapping: about 3 wide, below the
    // limit of 5.
    const QRect z = radar.RelToRadarRect(radar.GetZoomAeraRel());
    EXPECT_LT(z.width(), 5);
    shot = radar.grab().toImage();
    // The old outline must be gone; the left edge was white in the first grab.
    EXPECT_FALSE(IsRadarWhite(shot.pixel(3, 50)));
    const QPoint centre((z.left() + z.right()) / 2, (z.top() + z.bottom()) / 2);
    EXPECT_TRUE(IsRadarWhite(shot.pixel(centre)));
    // a diagonal cross
    EXPECT_TRUE(IsRadarWhite(shot.pixel(centre + QPoint(2, 2))));
    EXPECT_TRUE(IsRadarWhite(shot.pixel(centre + QPoint(2, -2))));
    // Dark straight to the right of the centre, which tells a diagonal cross from an upright one
    // or a filled block.
    EXPECT_FALSE(IsRadarWhite(shot.pixel(centre + QPoint(2, 0))));

    // 5 x 5 is an outline again
    radar.OnSetZoomAera(Helper::CRectF(0.2, 0.2, 0.04, 0.08));
    // Exactly on the limit: 0.04 * 100 + 1 = 5 wide and 0.08 * 50 + 1 = 5 high.
    const QRect five = radar.RelToRadarRect(radar.GetZoomAeraRel());
    ASSERT_EQ(five.width(), 5);
    ASSERT_EQ(five.height(), 5);
    shot = radar.grab().toImage();
    EXPECT_TRUE(IsRadarWhite(shot.pixel(five.topLeft())));
    // One pixel is taken off because the mapped rectangle reaches one beyond the drawn outline.
    EXPECT_TRUE(IsRadarWhite(shot.pixel(five.bottomRight() - QPoint(1, 1))));
    EXPECT_FALSE(IsRadarWhite(shot.pixel(five.left() + 2, five.top() + 2)));   // only the outline
}

TEST_F(SePaRadar, PressAndDragMoveTheZoomCentre)
{
    CSePa_Radar radar;
    radar.resize(106, 106);
    radar.show();
    std::vector<unsigned short> pixels = MakeRadarPixels(QSize(400, 200));
    radar.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), QSize(400, 200)));
    radar.UpdateImageRect();
    QSignalSpy centres(&radar, &CSePa_Radar::SigSetZoomCenter);

    // (53 - 3) / 100 and (53 - 28) / 50 are both 0.5. The tolerances below are one radar pixel in
    // each direction, 1/100 and 1/50.
    QTest::mousePress(&radar, Qt::LeftButton, Qt::NoModifier, QPoint(53, 53));
    ASSERT_EQ(centres.count(), 1);
    const QPointF c = centres.at(0).at(0).toPointF();
    EXPECT_NEAR(c.x(), 0.5, 1.0 / 100);
    EXPECT_NEAR(c.y(), 0.5, 1.0 / 50);
    EXPECT_TRUE(radar.IsDragging());
    // The overview's top left corner, so the second signal carries about (0, 0).
    QTest::mouseMove(&radar, QPoint(3, 28));
    ASSERT_EQ(centres.count(), 2);
    EXPECT_NEAR(centres.at(1).at(0).toPointF().x(), 0.0, 0.02);
    EXPECT_NEAR(centres.at(1).at(0).toPointF().y(), 0.0, 0.02);
    QTest::mouseRelease(&radar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 28));
    EXPECT_FALSE(radar.IsDragging());
    // After the release a move must not emit, so the count stays at 2.
    QTest::mouseMove(&radar, QPoint(60, 60));
    EXPECT_EQ(centres.count(), 2);

    // beside the overview: outside 0..1, and (-1, -1) without overview
    EXPECT_LT(radar.RadarToRelPos(QPoint(53, 5)).y(), 0.0);
    // Clear() drops the pixmap and sets the zoom area back to the whole image. The rectangle is
    // then updated again, so that the position lookup sees the missing overview.
    radar.Clear();
    EXPECT_TRUE(radar.pixmap().isNull());
    radar.UpdateImageRect();
    EXPECT_EQ(radar.RadarToRelPos(QPoint(53, 53)), QPointF(-1, -1));
    EXPECT_EQ(radar.GetZoomAeraRel(), Helper::CRectF(0, 0, 1, 1));
}

// Scaled to a 100 pixel label, the short side of these images comes to far less than one pixel,
// for example 100 * 1 / 4000 = 0.025. No usable overview can be made, and the update has to leave
// the radar as it was.
TEST_F(SePaRadar, ThinImagesAndEmptyLabelsDrawNothingAndRaiseNothing)
{
    std::vector<unsigned short> normal = MakeRadarPixels(QSize(400, 200));
    const QSize thinSizes[] = {QSize(1, 4000), QSize(4000, 1), QSize(2, 100000)};
    for (const QSize& thin : thinSizes) {
        std::vector<unsigned short> pixels = MakeRadarPixels(thin);
        // nothing shown before: nothing after
        CSePa_Radar fresh;
        fresh.resize(100, 100);
        fresh.show();
        EXPECT_NO_THROW(fresh.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), thin)));
        EXPECT_TRUE(fresh.pixmap().isNull());
        EXPECT_NO_THROW(fresh.grab());
        // an overview shown before stays
        CSePa_Radar shown;
        shown.resize(100, 100);
        shown.UpdateImageFrom(Helper::SImageDataRef(normal.data(), QSize(400, 200)));
        // The cache key identifies the pixmap's contents, so an equal key shows that the old
        // overview was kept and not rebuilt with the same look.
        const qint64 key = shown.pixmap().cacheKey();
        EXPECT_NO_THROW(shown.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), thin)));
        EXPECT_EQ(shown.pixmap().cacheKey(), key);
    }
    // a radar of no size and an invalid image
    QWidget holder;
    holder.resize(50, 50);
    // The radar is a child here because a window system may not grant a top-level window a size of
    // 0 x 0.
    CSePa_Radar empty(&holder);
    empty.setGeometry(0, 0, 0, 0);
    holder.show();
    EXPECT_NO_THROW(empty.UpdateImageFrom(Helper::SImageDataRef(normal.data(), QSize(400, 200))));
    EXPECT_TRUE(empty.pixmap().isNull());
    EXPECT_NO_THROW(empty.grab());
    CSePa_Radar radar;
    radar.resize(100, 100);
    // A null pointer with a plausible size must be refused as well.
    EXPECT_NO_THROW(radar.UpdateImageFrom(Helper::SImageDataRef(nullptr, QSize(400, 200))));
    EXPECT_NO_THROW(radar.UpdateImage());   // no main window: nothing to show
    EXPECT_TRUE(radar.pixmap().isNull());
}

TEST_F(SePaRadar, WiredToTheViewItZoomsAndFollowsTheZoomArea)
{
    CSelectivePainter owner(nullptr, CSelectivePainter::eCONTAINERS_ONLY);
    std::vector<unsigned short> pixels = MakeRadarPixels(QSize(4000, 2000));
    owner.SetResultImage(Helper::SImageDataRef(pixels.data(), QSize(4000, 2000)));
    CSePa_Image view(&owner);
    view.resize(800, 600);
    view.show();
    view.UpdateDisplayImage();
    CSePa_Radar radar;
    radar.resize(106, 106);
    radar.show();
    radar.UpdateImageFrom(Helper::SImageDataRef(pixels.data(), QSize(4000, 2000)));
    // Sender and receivers live in one thread, so these connections run directly: when a sent
    // event returns, the view has changed and the radar already knows the new area. The checks
    // below need no event loop.
    QObject::connect(&radar, &CSePa_Radar::SigSetZoomCenter, &view, &CSePa_Image::OnSetZoomCenter);
    QObject::connect(&radar, &CSePa_Radar::SigWheel, &view, &CSePa_Image::OnWheel);
    QObject::connect(&view, &CSePa_Image::SigSetZoomAera, &radar, &CSePa_Radar::OnSetZoomAera);

    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), radar.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&radar, &e);
    };
    wheel(120);
    // One step multiplies the zoom by 1.1 and a step back divides by it: 1.0, 1.1, 1.21, 1.1.
    EXPECT_NEAR(view.GetZoom(), 1.1f, 1e-5);
    wheel(0);   // the radar's wheel keeps zooming in on a delta of 0
    EXPECT_NEAR(view.GetZoom(), 1.21f, 1e-5);
    wheel(-120);
    EXPECT_NEAR(view.GetZoom(), 1.1f, 1e-5);

    view.SetZoom(QPointF(0.5, 0.5), 2.0f);
    EXPECT_NEAR(radar.GetZoomAeraRel().width, 0.5, 1e-3);
    // a press at the overview's left edge moves the view as far left as it goes
    radar.UpdateImageRect();
    QTest::mousePress(&radar, Qt::LeftButton, Qt::NoModifier, radar.GetImageRectOnRadar().topLeft());
    // At zoom 2 half the width is visible, so the centre cannot go further left than 0.25. The
    // press asks for 0, the view limits it, and the area sent back starts at 0.25 - 0.25 = 0.
    EXPECT_NEAR(view.GetZoomCenterRel().x(), 0.25, 1e-6);
    EXPECT_NEAR(radar.GetZoomAeraRel().x, 0.0, 1e-6);
    QTest::mouseRelease(&radar, Qt::LeftButton);

    // the largest zoom leaves fewer than 5 x 5 radar pixels
    view.SetZoom(QPointF(0.5, 0.5), view.GetMaxZoom());
    const QRect z = radar.RelToRadarRect(radar.GetZoomAeraRel());
    EXPECT_LT(z.width(), 5);
    EXPECT_LT(z.height(), 5);
}

} // namespace
