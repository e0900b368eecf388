/*
 * Checks how the image view fits, centres and zooms a picture, converts between widget, relative
 * and image positions, and reacts to mouse, wheel and cursor. SePaViewRig links an owner with a
 * painter, a brush area and a result image; the view reaches the active mode, the brush and the
 * picture through that owner. A new picture therefore goes to the owner first, and the view takes
 * it over in UpdateDisplayImage. The tests then call the view or send it Qt events, and read the
 * outcome from its getters or from spies on its signals. Most expected numbers follow from the
 * view size and the image size.
 */
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_init.h"
#include "foundation/cursors.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineF>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A view of the given size showing a grey ramp image of the given size.
struct SePaViewRig
{
    // The view is declared last and so destroyed first, while the owner, painter and brush area
    // that it reaches are still alive.
    CSelectivePainter owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter painter;
    SSePa_BrushArea brush;
    std::vector<unsigned short> pixels;
    std::unique_ptr<CSePa_Image> view;

    SePaViewRig(QSize viewSize, QSize imageSize)
    {
        // The owner gets its painter and brush area before the view is created on it, so the view
        // never sees a half-linked owner.
        owner.SetPainter(&painter);
        owner.SetBrushArea(&brush);
        view = std::make_unique<CSePa_Image>(&owner);
        // A default QSize is invalid and leaves the view hidden and without a set size; the
        // degenerate cases use this to place the view themselves.
        if (viewSize.isValid()) {
            view->resize(viewSize);
            view->show();
        }
        if (!imageSize.isEmpty())
            SetViewImage(imageSize);
    }
    void SetViewImage(QSize imageSize)
    {
        pixels.assign(size_t(imageSize.width()) * size_t(imageSize.height()) * 3, 0);
        // Each channel gets its own value, cut to 16 bits. Pixel (3, 1) holds (3 * 37 + 1 * 11) *
        // 97 = 11834 in its first channel, whose high byte is 46.
        for (int y = 0; y < imageSize.height(); ++y)
            for (int x = 0; x < imageSize.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[(size_t(y) * imageSize.width() + x) * 3 + c] = (unsigned short)((x * 37 + y * 11 + c) * 97);
        // The owner receives a reference to the pixel buffer, not to the vector. assign may have
        // moved the buffer, so the reference is handed over again each time, and before the view
        // updates.
        owner.SetResultImage(Helper::SImageDataRef(pixels.data(), imageSize));
        view->UpdateDisplayImage();
    }
};

struct SePaViewCase
{
    QSize viewSize;
    QSize imageSize;
};

// Both sides of every image are longer than one pixel and no view is empty, so each case has a
// display rectangle. The sizes without one are tested separately.
const SePaViewCase kSePaViewCases[] = {
    {{800, 600}, {4000, 2000}},   // fitted image fills the width
    {{800, 600}, {2000, 4000}},   // fills the height
    {{600, 800}, {4000, 2000}},
    {{333, 257}, {1234, 987}},    // odd sizes
    {{1000, 100}, {50, 50}},      // small image, wide view
    {{640, 480}, {640, 480}},     // same aspect and size
    {{300, 1000}, {7, 3}},
};

class SePaImageView : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        // Qt keeps override cursors on a stack for the whole application. All entries are removed,
        // or a cursor left by one test would show up in the next.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }
};

TEST_F(SePaImageView, UnzoomedImageIsCentredAndShowsEverything)
{
    for (const SePaViewCase& c : kSePaViewCases) {
        SCOPED_TRACE(testing::Message() << c.viewSize.width() << "x" << c.viewSize.height() << " view, "
                                        << c.imageSize.width() << "x" << c.imageSize.height() << " image");
        SePaViewRig rig(c.viewSize, c.imageSize);
        CSePa_Image& v = *rig.view;
        // The image is scaled to the largest size that keeps its aspect: 4000 x 2000 in 800 x 600
        // becomes 800 x 400, with 100 free rows above and below.
        const QSize fit = Helper::ScaleToAspect(c.viewSize, c.imageSize, 0);
        EXPECT_EQ(v.GetDisplayRect().size(), fit);
        // half the excess on each side, up to one pixel
        EXPECT_NEAR(v.GetDisplayRect().left(), (c.viewSize.width() - fit.width()) / 2.0, 1.0);
        EXPECT_NEAR(v.GetDisplayRect().top(), (c.viewSize.height() - fit.height()) / 2.0, 1.0);
        const Helper::CRectF a = v.GetZoomAeraRel();
        EXPECT_NEAR(a.x, 0.0, 1e-9);
        EXPECT_NEAR(a.y, 0.0, 1e-9);
        // an odd excess leaves one pixel row or column of rounding
        EXPECT_NEAR(a.width, 1.0, 1.001 / fit.width());
        EXPECT_NEAR(a.height, 1.0, 1.001 / fit.height());
        // the centre cannot move while everything is shown
        v.OnSetZoomCenter(QPointF(0.1, 0.9));
        EXPECT_DOUBLE_EQ(v.GetZoomCenterRel().x(), 0.5);
        EXPECT_DOUBLE_EQ(v.GetZoomCenterRel().y(), 0.5);
        EXPECT_FLOAT_EQ(v.GetFitScale(), v.GetDisplayScale());
    }
}

// At zoom 2 the fitted 800 x 400 image is 1600 x 800. The view shows half its width, so the centre
// must stay between 0.25 and 0.75; beyond that, empty space would appear at the side.
TEST_F(SePaImageView, ZoomedCentreStaysWithinTheRangeThatKeepsEdgesOut)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    QSignalSpy areas(&v, &CSePa_Image::SigSetZoomAera);
    v.SetZoom(QPointF(0.0, 0.0), 2.0f);
    EXPECT_NEAR(v.GetZoomCenterRel().x(), 0.25, 1e-6);
    EXPECT_EQ(v.GetDisplayRect().left(), 0);   // the left edge sits on the view's edge
    v.SetZoom(QPointF(1.0, 0.5), 2.0f);
    EXPECT_NEAR(v.GetZoomCenterRel().x(), 0.75, 1e-6);
    // QRect::right() is the last column inside the rectangle, so 799 is the edge of a view 800
    // wide.
    EXPECT_EQ(v.GetDisplayRect().right(), 799);
    v.SetZoom(QPointF(0.4, 0.5), 2.0f);
    EXPECT_NEAR(v.GetZoomCenterRel().x(), 0.4, 1e-6);
    // Each SetZoom reports its area once, also when the centre was clamped.
    ASSERT_EQ(areas.count(), 3);
    const Helper::CRectF a = areas.last().at(0).value<Helper::CRectF>();
    EXPECT_NEAR(a.width, 0.5, 1e-3);
    // The visible width is 0.5 around the centre 0.4, so the area starts at 0.4 - 0.25 = 0.15.
    EXPECT_NEAR(a.x, 0.15, 1e-3);
    // vertically: 800 zoomed rows in 600 -> [0.375, 0.625]
    v.SetZoom(QPointF(0.5, 0.0), 2.0f);
    EXPECT_NEAR(v.GetZoomCenterRel().y(), 0.375, 1e-6);
    v.SetZoom(QPointF(0.5, 2.0), 2.0f);
    EXPECT_NEAR(v.GetZoomCenterRel().y(), 0.625, 1e-6);
    // (-1, -1) from a radar click beside its overview is clamped too
    v.OnSetZoomCenter(QPointF(-1.0, -1.0));
    EXPECT_NEAR(v.GetZoomCenterRel().x(), 0.25, 1e-6);
    EXPECT_NEAR(v.GetZoomCenterRel().y(), 0.375, 1e-6);
}

// Ten steps in give 1.1 to the tenth, about 2.59. The 100 x 100 image fits at 6 screen pixels per
// image pixel, so it reaches its limit of ten at zoom 10 * 100 / 600, about 1.67, before the steps
// are used up.
TEST_F(SePaImageView, ZoomStepsAndLimits)
{
    struct
    {
        QSize image;
        float expected;
    } cases[] = {
        {{4000, 2000}, std::pow(1.1f, 10.0f)},
        // a small image stops at ten screen pixels per image pixel
        {{100, 100}, 10.0f * 100.0f / 600.0f},
    };
    for (const auto& c : cases) {
        SePaViewRig rig(QSize(800, 600), c.image);
        CSePa_Image& v = *rig.view;
        // The larger of the two axes decides, and the 1.0 keeps the limit from falling below the
        // fitted size when a tiny image is already enlarged more than that.
        EXPECT_FLOAT_EQ(v.GetMaxZoom(), std::max({1.0f, GUI::MaxPixelZoom() * c.image.width() / 800.0f,
                                                  GUI::MaxPixelZoom() * c.image.height() / 600.0f}));
        for (int i = 0; i < 10; ++i)
            v.OnZoomIn();
        EXPECT_NEAR(v.GetZoom(), std::min(c.expected, v.GetMaxZoom()), 1e-4);
        // Forty steps out are more than needed, so the zoom has to stop at 1.0 and not shrink the
        // image further.
        for (int i = 0; i < 40; ++i)
            v.OnZoomOut();
        EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
    }
    // slider mapping: 0 and 1 reach the limits, the middle is the log middle
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    v.SetZoomRel(1.0f);
    EXPECT_NEAR(v.GetZoom(), v.GetMaxZoom(), 1e-3);
    EXPECT_NEAR(v.GetZoomRel(), 1.0f, 1e-5);
    v.SetZoomRel(0.5f);
    // Equal slider distances multiply the zoom by equal factors, so the middle is the square root
    // of the maximum: a maximum of 50 would give about 7.07.
    EXPECT_NEAR(v.GetZoom(), std::sqrt(v.GetMaxZoom()), 1e-3);
    EXPECT_NEAR(v.GetZoomRel(), 0.5f, 1e-5);
    v.SetZoomRel(-3.0f);
    EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
    v.OnZoom1To1();
    EXPECT_FLOAT_EQ(v.GetZoom(), 5.0f);   // 4000 image pixels on 800 screen pixels
    // The fit scale is 800 / 4000 = 0.2, and 0.2 * 5 = 1: one image pixel on one screen pixel.
    EXPECT_NEAR(v.GetDisplayScale(), 1.0f, 1e-3);
    v.OnZoomMin();
    EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
}

TEST_F(SePaImageView, WithoutImageOrAreaNothingZoomsAndNothingRaises)
{
    SePaViewRig noImage(QSize(800, 600), QSize());
    // Without an image the maximum is 0, below the smallest zoom of 1.0. SetZoom must not clamp to
    // it, since a zoom of 0 would make the scale 0.
    EXPECT_FLOAT_EQ(noImage.view->GetMaxZoom(), 0.0f);
    noImage.view->SetZoom(QPointF(0.5, 0.5), 2.0f);
    EXPECT_FLOAT_EQ(noImage.view->GetZoom(), 1.0f);
    EXPECT_TRUE(noImage.view->GetDisplayRect().isNull());
    EXPECT_EQ(noImage.view->WidgetToRelPos(QPoint(5, 5)), QPointF(-1, -1));
    EXPECT_EQ(noImage.view->WidgetToImagePos(QPoint(5, 5)), QPoint(-1, -1));
    // This conversion answers (0, 0) without an image, while the widget conversions answer (-1,
    // -1). A caller cannot treat both results alike.
    EXPECT_EQ(noImage.view->PixelToRel(QPoint(5, 5), true), QPointF(0, 0));
    EXPECT_EQ(noImage.view->LengthRelToPixel(0.5f, true), 0);
    EXPECT_FLOAT_EQ(noImage.view->PixelToLengthRelAtFit(30), 0.0f);
    EXPECT_FLOAT_EQ(noImage.view->GetZoomRel(), 0.0f);

    // a 1 x N image and a view of no size: no display rectangle, a plain grab
    struct
    {
        QSize view;
        QSize image;
    } degenerate[] = {{{800, 600}, {1, 4000}}, {{800, 600}, {4000, 1}}, {{100, 100}, {1, 1}}, {{0, 0}, {400, 300}}};
    for (const auto& d : degenerate) {
        SCOPED_TRACE(testing::Message() << d.view.width() << "x" << d.view.height() << " view, "
                                        << d.image.width() << "x" << d.image.height() << " image");
        // The rig is created after the holder and so destroyed before it. The view then leaves its
        // parent before the holder deletes its children; the other way round it would be deleted
        // twice.
        auto holder = std::make_unique<QWidget>();
        holder->resize(900, 700);
        SePaViewRig rig{QSize(), QSize()};
        // the view is a child here, so it may really have no size
        rig.view->setParent(holder.get());
        rig.view->setGeometry(QRect(QPoint(0, 0), d.view));
        holder->show();
        // The image comes after the geometry, so the view fits it to the size under test.
        rig.SetViewImage(d.image);
        CSePa_Image& v = *rig.view;
        const bool shows = !d.view.isEmpty() && d.image.width() > 1 && d.image.height() > 1;
        EXPECT_NO_THROW(v.OnZoomIn());
        EXPECT_NO_THROW(v.OnZoom1To1());
        EXPECT_NO_THROW(v.OnDoubleClick(QPointF(0.5, 0.5)));
        EXPECT_NO_THROW(v.grab());
        if (d.image == QSize(1, 1)) {
            // a single pixel still fills the view
            EXPECT_EQ(v.GetDisplayRect(), QRect(0, 0, 100, 100));
            continue;
        }
        // Guards the table: a size that would display normally does not belong here and makes the
        // test fail.
        EXPECT_FALSE(shows);
        EXPECT_TRUE(v.GetDisplayRect().isNull());
        EXPECT_TRUE(v.GetVisibleImageRect().isNull());
        // Without a display rectangle the scale is 1.0 and not 0, so code that divides by it still
        // gets a finite result.
        EXPECT_FLOAT_EQ(v.GetDisplayScale(), 1.0f);
        v.SetMousePos(QPoint(3, 3));
        EXPECT_EQ(v.GetMousePos(), QPoint(-1, -1));
        EXPECT_EQ(v.WidgetToImagePos(QPoint(3, 3)), QPoint(-1, -1));
        v.UpdateBrushCursorRect();
        EXPECT_TRUE(v.GetBrushCursorRegion().isEmpty());
    }
}

TEST_F(SePaImageView, RelativeAndPixelPositionsRoundTrip)
{
    for (const SePaViewCase& c : kSePaViewCases) {
        SePaViewRig rig(c.viewSize, c.imageSize);
        CSePa_Image& v = *rig.view;
        // For a small image the maximum can lie below 2.5, so the trace prints the zoom the view
        // holds and not the one requested.
        for (float zoom : {1.0f, 2.5f, v.GetMaxZoom()}) {
            for (QPointF center : {QPointF(0.5, 0.5), QPointF(0.2, 0.7), QPointF(1.0, 0.0)}) {
                v.SetZoom(center, zoom);
                SCOPED_TRACE(testing::Message() << c.viewSize.width() << "x" << c.viewSize.height() << " view, "
                                                << c.imageSize.width() << "x" << c.imageSize.height()
                                                << " image, zoom " << v.GetZoom());
                const double s = v.GetDisplayScale();
                const QRect d = v.GetDisplayRect();
                ASSERT_FALSE(d.isEmpty());
                // relative -> pixel -> relative within half a widget pixel
                for (QPointF rel : {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(0.123, 0.877), QPointF(1, 1)}) {
                    const QPointF back = v.PixelToRel(v.RelToPixel(rel, true), true);
                    // RelToPixel rounds to whole widget pixels, an error of up to half a pixel.
                    // For 4000 image pixels at scale 0.2 that is 0.5 / 800 = 0.000625 of the
                    // width.
                    EXPECT_NEAR(back.x(), rel.x(), 0.5 / (c.imageSize.width() * s) + 1e-6);
                    EXPECT_NEAR(back.y(), rel.y(), 0.5 / (c.imageSize.height() * s) + 1e-6);
                }
                // pixel -> relative -> pixel is exact on the image's pixels (the display rectangle
                // may be a pixel or so longer than image size x scale on one axis)
                const QRect exact(v.RelToPixel(QPointF(0, 0), true), v.RelToPixel(QPointF(1, 1), true) - QPoint(1, 1));
                // The allowance grows with the scale, because one image pixel then covers more of
                // the screen: 2 pixels at scale 0.2, 11 at scale 10.
                EXPECT_LE(std::abs(exact.right() - d.right()), 1 + int(std::ceil(s)));
                EXPECT_LE(std::abs(exact.bottom() - d.bottom()), 1 + int(std::ceil(s)));
                for (QPoint p : {exact.topLeft(), exact.center(), exact.bottomRight(),
                                 QPoint(exact.left() + exact.width() / 3, exact.bottom())}) {
                    EXPECT_EQ(v.RelToPixel(v.PixelToRel(p, true), true), p);
                }
                // widget position -> image pixel agrees with the display mapping
                const QRect visible = v.GetVisibleImageRect();
                for (QPoint p : {visible.topLeft(), visible.center(), visible.bottomRight()}) {
                    const QPoint ip = v.WidgetToImagePos(p);
                    const QPointF rel = v.PixelToRel(p, true);
                    // One widget pixel spans 1 / s image pixels, and one more is allowed for
                    // rounding: at scale 0.2 the two mappings may differ by 6.
                    const double tolerance = 1.0 / s + 1.0;
                    EXPECT_NEAR(ip.x(), rel.x() * c.imageSize.width(), tolerance);
                    EXPECT_NEAR(ip.y(), rel.y() * c.imageSize.height(), tolerance);
                }
            }
        }
    }
}

TEST_F(SePaImageView, WidgetPositionsBesideTheImage)
{
    // a tall image in a wide view leaves room on both sides
    SePaViewRig rig(QSize(800, 600), QSize(2000, 4000));
    CSePa_Image& v = *rig.view;
    const QRect d = v.GetDisplayRect();
    // The fit scale is 600 / 4000 = 0.15, so the image is 300 wide and starts at (800 - 300) / 2 =
    // 250.
    ASSERT_EQ(d, QRect(250, 0, 300, 600));
    // Beside the image the pixel position is clamped: (700 - 250) / 0.15 = 3000 becomes the last
    // column, 1999. A negative widget coordinate is treated differently and gives (-1, -1).
    EXPECT_EQ(v.WidgetToImagePos(QPoint(700, 300)), QPoint(1999, 2000));
    EXPECT_EQ(v.WidgetToImagePos(QPoint(100, 599)).x(), 0);
    EXPECT_EQ(v.WidgetToImagePos(QPoint(-1, 5)), QPoint(-1, -1));
    EXPECT_EQ(v.WidgetToImagePos(QPoint(5, -1)), QPoint(-1, -1));
    // The relative position is not clamped, so a caller can tell that a point lies beside the
    // image: (700 - 250) / 300 = 1.5 on the right and (100 - 250) / 300 = -0.5 on the left.
    EXPECT_GE(v.WidgetToRelPos(QPoint(700, 300)).x(), 1.0);
    EXPECT_LT(v.WidgetToRelPos(QPoint(100, 300)).x(), 0.0);
    EXPECT_EQ(v.WidgetToRelPos(QPoint(-1, 5)), QPointF(-1, -1));

    // lengths relative to 0.4 x the diagonal
    const float reference = 0.4f * std::sqrt(2000.0f * 2000.0f + 4000.0f * 4000.0f);
    EXPECT_FLOAT_EQ(v.GetReferenceLength(), reference);
    // The reference is about 1788.85 pixels. Half of it is cut to 894 image pixels, or to 134
    // screen pixels at scale 0.15.
    EXPECT_EQ(v.LengthRelToPixel(0.5f, false), int(0.5f * reference));
    EXPECT_EQ(v.LengthRelToPixel(0.5f, true), int(0.5f * reference * v.GetDisplayScale()));
    // Cutting to whole pixels loses up to one screen pixel, so the way back may differ by that
    // much: 0.25 becomes 67 pixels and returns as about 0.2497.
    EXPECT_NEAR(v.PixelToLengthRel(v.LengthRelToPixel(0.25f, true), true), 0.25f, 1.0f / (reference * 0.15f));
    // The scale of the fitted image is used, not the current one, so the result does not change
    // with the zoom. 30 pixels give 30 / 1788.85 / 0.3, about 0.056.
    EXPECT_FLOAT_EQ(v.PixelToLengthRelAtFit(30), 30.0f / reference / (2.0f * v.GetFitScale()));
}

TEST_F(SePaImageView, DoubleClickZoomsInOnTheImageOnlyAndBackFromAnyPoint)
{
    SePaViewRig rig(QSize(800, 600), QSize(2000, 4000));
    CSePa_Image& v = *rig.view;
    QSignalSpy areas(&v, &CSePa_Image::SigSetZoomAera);
    // beside the unzoomed image: nothing
    QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    // The image covers the columns 250 to 549, so the click at 100 falls into the empty band.
    EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
    EXPECT_EQ(areas.count(), 0);
    v.OnDoubleClick(QPointF(1.0, 0.5));
    // The range excludes its end: a relative position of exactly 1.0 already counts as beside the
    // image.
    EXPECT_EQ(areas.count(), 0);
    // on the image: 1:1 around the clicked point
    QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(400, 150));
    EXPECT_FLOAT_EQ(v.GetZoom(), v.GetZoomForPixelScale(1.0f));
    EXPECT_EQ(areas.count(), 1);
    // Row 150 of 600 is a quarter of the height. The zoomed view shows only 0.15 of the height, so
    // 0.25 is well inside the allowed range and is not clamped.
    EXPECT_NEAR(v.GetZoomCenterRel().y(), 0.25, 0.01);
    // zoomed: back to 1.0 whatever the point
    v.OnDoubleClick(QPointF(-5.0, 7.0));
    EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
    // a hidden view ignores zoom requests, but OnZoomMin still applies
    v.SetZoom(QPointF(0.5, 0.5), 3.0f);
    v.hide();
    v.OnZoomIn();
    v.OnDoubleClick(QPointF(0.5, 0.5));
    EXPECT_FLOAT_EQ(v.GetZoom(), 3.0f);
    v.OnZoomMin();
    EXPECT_FLOAT_EQ(v.GetZoom(), 1.0f);
}

TEST_F(SePaImageView, MousePositionDuringAStrokeStaysOnTheNearestBorderPixel)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    const QRect visible = v.GetVisibleImageRect();
    // The image is 800 x 400, starting at row 100, so its last visible row is 499 and its last
    // column 799.
    ASSERT_EQ(visible, QRect(0, 100, 800, 400));
    v.SetMousePos(QPoint(300, 50));
    EXPECT_EQ(v.GetMousePos(), QPoint(-1, -1));   // outside, no stroke
    v.SetMousePos(QPoint(300, 200));
    EXPECT_EQ(v.GetMousePos(), QPoint(300, 200));

    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 0);
    // The clamping depends on an open draw block, not on the add mode alone: the same kind of
    // outside point gave (-1, -1) before this call.
    ASSERT_TRUE(rig.painter.BeginDrawBlock());
    const struct
    {
        QPoint in, out;
    } moves[] = {{{300, 50}, {300, 100}}, {{300, 590}, {300, 499}}, {{-20, 10}, {0, 100}}, {{900, 700}, {799, 499}}};
    for (const auto& m : moves) {
        v.SetMousePos(m.in);
        // Each coordinate is clamped on its own: (300, 590) keeps its column and moves to row 499,
        // while (900, 700) ends in the corner (799, 499).
        EXPECT_EQ(v.GetMousePos(), m.out) << m.in.x() << "," << m.in.y();
    }
    rig.painter.EndDrawBlock();
    v.SetMousePos(QPoint(900, 700));
    EXPECT_EQ(v.GetMousePos(), QPoint(-1, -1));
}

TEST_F(SePaImageView, ZoomSignalsCarryTheModesUpdateFlag)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    QSignalSpy updates(&v, &CSePa_Image::SigUpdate);
    const struct
    {
        int mode;
        quint32 flags;
    } cases[] = {{0, 0}, {1, 4}, {3, 4}, {5, 4}, {6, 8}, {7, 0}, {8, 0}};
    for (const auto& c : cases) {
        // The view reads the mode at the moment it zooms, so the mode must be set first.
        rig.painter.SetActive(c.mode, 1);
        v.OnZoomIn();
        ASSERT_FALSE(updates.isEmpty());
        EXPECT_EQ(updates.takeLast().at(0).toUInt(), c.flags) << "mode " << c.mode;
    }
    // a view without owner reads mode 0
    CSePa_Image orphan(nullptr);
    QSignalSpy orphanUpdates(&orphan, &CSePa_Image::SigUpdate);
    orphan.SetZoom(QPointF(0.5, 0.5), 1.0f);
    // Even with no owner, no image and an unchanged zoom the signal is sent once.
    ASSERT_EQ(orphanUpdates.count(), 1);
    EXPECT_EQ(orphanUpdates.at(0).at(0).toUInt(), 0u);
    EXPECT_NO_THROW(orphan.UpdateDisplayImage());
    EXPECT_NO_THROW(orphan.UpdateBrushCursorRect());
}

TEST_F(SePaImageView, WheelZoomsByTheVerticalDeltaOnly)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    const QPointF pos(400, 300);
    auto wheel = [&](QPoint angle) {
        // The third position is the pixel delta and stays empty; the angle delta carries the
        // movement. sendEvent delivers at once, so the zoom can be checked right after the call.
        QWheelEvent e(pos, v.mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(&v, &e);
    };
    wheel(QPoint(0, 120));
    EXPECT_NEAR(v.GetZoom(), 1.1f, 1e-5);
    // A wheel event also updates the mouse position, without a separate move.
    EXPECT_EQ(v.GetMousePos(), QPoint(400, 300));
    wheel(QPoint(0, -120));
    EXPECT_NEAR(v.GetZoom(), 1.0f, 1e-5);
    // tilt and touchpad side scrolls: no zoom
    wheel(QPoint(120, 0));
    wheel(QPoint(-120, 0));
    EXPECT_NEAR(v.GetZoom(), 1.0f, 1e-5);
    // the radar's wheel keeps the rule that a delta of 0 zooms in
    v.OnWheel(0);
    EXPECT_NEAR(v.GetZoom(), 1.1f, 1e-5);
    // The sign alone decides, not the size: -1 undoes a whole step just as -120 does.
    v.OnWheel(-1);
    EXPECT_NEAR(v.GetZoom(), 1.0f, 1e-5);
}

TEST_F(SePaImageView, EnterAndLeaveToggleHandlesAndRestoreTheCursor)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    QSignalSpy entered(&v, &CSePa_Image::SigImageEntered);
    QSignalSpy updates(&v, &CSePa_Image::SigUpdate);
    QEnterEvent enter(QPointF(10, 200), QPointF(10, 200), v.mapToGlobal(QPointF(10, 200)));
    QApplication::sendEvent(&v, &enter);
    EXPECT_EQ(entered.count(), 1);
    for (int i = 0; i < CSePa_Image::kLightCount; ++i)
        EXPECT_TRUE(v.GetLightHandle(i)->m_bVisible);

    rig.painter.SetActive(CSePa_Painter::eMODE_FILL, 0);
    // The cursor is set by hand here, so the test does not depend on where the real pointer is.
    CSePa_Image::SetOverrideCursor(g_CursorFill);
    v.SetMousePos(QPoint(10, 200));
    // sendEvent does not take ownership, so the event can live on the stack and be sent a second
    // time below.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&v, &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(v.GetMousePos(), QPoint(-1, -1));
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.last().at(0).toUInt(), 4u);
    for (int i = 0; i < CSePa_Image::kLightCount; ++i)
        EXPECT_FALSE(v.GetLightHandle(i)->m_bVisible);

    // during a stroke leaving keeps the mouse and asks only for a repaint
    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 0);
    ASSERT_TRUE(rig.painter.BeginDrawBlock());
    v.SetMousePos(QPoint(10, 200));
    QApplication::sendEvent(&v, &leave);
    EXPECT_EQ(v.GetMousePos(), QPoint(10, 200));
    EXPECT_EQ(updates.last().at(0).toUInt(), 0u);
}

TEST_F(SePaImageView, OverrideCursorFollowsTheModeInsideTheImage)
{
    // The shared cursors must be loaded before their pixmaps are compared.
    LoadCursors();
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    QCursor::setPos(v.mapToGlobal(QPoint(400, 300)));
    // Some platforms ignore setPos. UpdateCursor depends on where the pointer is, so the test is
    // skipped there instead of failing.
    if (v.mapFromGlobal(QCursor::pos()) != QPoint(400, 300))
        GTEST_SKIP() << "the platform does not move the cursor";
    rig.painter.SetActive(CSePa_Painter::eMODE_PICK, 0);
    v.UpdateCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Copies of a pixmap share the cache key, so it identifies the cursor without comparing
    // pixels.
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), g_CursorPipette.pixmap().cacheKey());
    v.UpdateCursor();   // the same cursor is not stacked again
    rig.painter.SetActive(CSePa_Painter::eMODE_FILL, 0);
    v.UpdateCursor();
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), g_CursorFill.pixmap().cacheKey());
    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 0);
    v.UpdateCursor();
    // The add mode sets no override cursor. That none is left also shows that the calls before
    // replaced the single entry: a stacked cursor would still be there.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // outside the image (the band above it) no pipette
    rig.painter.SetActive(CSePa_Painter::eMODE_PICK_MASK, 0);
    // The image starts at row 100, so row 50 is inside the widget but above the picture.
    QCursor::setPos(v.mapToGlobal(QPoint(400, 50)));
    v.UpdateCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SePaImageView, BrushCursorRegionCoversOldAndNewBrush)
{
    SePaViewRig rig(QSize(800, 600), QSize(4000, 2000));
    CSePa_Image& v = *rig.view;
    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 0);
    // The first point is the widget position and the second the image position of the same spot:
    // 500 * 0.2 = 100 and 500 * 0.2 + 100 = 200.
    rig.brush.Set(QPoint(100, 200), QPoint(500, 500), 60, 0.1f, QImage(8, 8, QImage::Format_ARGB32));
    ASSERT_TRUE(rig.brush.IsValid());
    v.UpdateBrushCursorRect();
    // (60 + 40) x 0.2 = 20 pixels around the brush position
    EXPECT_EQ(v.GetCursorRect(), QRect(90, 190, 20, 20));
    rig.brush.Set(QPoint(300, 250), QPoint(1500, 750), 60, 0.1f, QImage(8, 8, QImage::Format_ARGB32));
    v.UpdateBrushCursorRect();
    const QRegion region = v.GetBrushCursorRegion();
    // Both rectangles are grown by 2 pixels on each side, so 90 becomes 88 and 20 becomes 24. The
    // old one must stay in the region, or the brush drawn there would not be erased.
    EXPECT_EQ(region, QRegion(QRect(88, 188, 24, 24)) + QRegion(QRect(288, 238, 24, 24)));
    rig.painter.SetActive(CSePa_Painter::eMODE_PICK, 0);
    v.UpdateBrushCursorRect();
    EXPECT_TRUE(v.GetBrushCursorRegion().isEmpty());
}

TEST_F(SePaImageView, LightHandlesHighlightAndBorderIntersection)
{
    SePaViewRig rig(QSize(200, 100), QSize(40, 20));
    CSePa_Image& v = *rig.view;
    EXPECT_FALSE(v.IsAnyLightHandleHighlighted());
    v.OnHighlightLight(3);
    EXPECT_TRUE(v.GetLightHandle(3)->m_bHighlighted);
    EXPECT_TRUE(v.IsAnyLightHandleHighlighted());
    // Highlighting is exclusive, and the number 10 matches no handle, so it serves to switch the
    // highlight off.
    v.OnHighlightLight(10);
    EXPECT_FALSE(v.IsAnyLightHandleHighlighted());
    EXPECT_FALSE(v.IsAnyLightHandleActive());
    v.GetLightHandle(9)->m_iDragMode = 4;
    EXPECT_TRUE(v.IsAnyLightHandleActive());
    v.GetLightHandle(0)->m_bChanged = true;
    EXPECT_TRUE(v.IsAnyLightHandleChanged());

    const QRectF inner(0, 0, 100, 100);
    const QRectF border(20, 20, 60, 60);
    // a light right of the view, line towards the centre, lands on the right border
    EXPECT_EQ(CSePa_Image::GetBorderIntersection(inner, QLineF(150, 50, 50, 50), border), QPointF(80, 50));
    EXPECT_EQ(CSePa_Image::GetBorderIntersection(inner, QLineF(50, -50, 50, 50), border), QPointF(50, 20));
    // This line starts inside the inner rectangle, so the light is visible and needs no marker on
    // the border; (0, 0) stands for no intersection.
    EXPECT_EQ(CSePa_Image::GetBorderIntersection(inner, QLineF(50, 50, 60, 60), border), QPointF(0, 0));
}

TEST_F(SePaImageView, DisplayImageShowsTheResultAndGrabDrawsIt)
{
    SePaViewRig rig(QSize(100, 100), QSize(4, 2));
    CSePa_Image& v = *rig.view;
    ASSERT_EQ(v.GetImageSize(), QSize(4, 2));
    const QImage shown = v.grab().toImage();
    // pixel (3, 1) of the image is drawn at the lower right of the display rectangle
    const QRect d = v.GetDisplayRect();
    ASSERT_EQ(d, QRect(0, 25, 100, 50));
    const QRgb expected = v.GetDisplayImage().pixel(3, 1);
    // Each image pixel covers 25 x 25 screen pixels, so two pixels in from the corner is still
    // inside pixel (3, 1). The mask drops alpha, which the grabbed picture need not share.
    EXPECT_EQ(shown.pixel(d.right() - 2, d.bottom() - 2) & 0xFFFFFF, expected & 0xFFFFFF);
    // the high byte of each 16-bit channel
    const unsigned short* p = rig.pixels.data() + (1 * 4 + 3) * 3;
    EXPECT_EQ(qRed(expected), p[0] >> 8);
    EXPECT_EQ(qBlue(expected), p[2] >> 8);
    // an invalid result keeps the image
    rig.owner.SetResultImage(Helper::SImageDataRef());
    v.UpdateDisplayImage();
    // An invalid result leaves the last picture on show; taking it away needs ClearDisplayImage,
    // which also empties the display rectangle.
    EXPECT_EQ(v.GetImageSize(), QSize(4, 2));
    v.ClearDisplayImage();
    EXPECT_TRUE(v.GetDisplayImage().isNull());
    EXPECT_TRUE(v.GetDisplayRect().isNull());
}

} // namespace
