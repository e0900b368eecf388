// The painter view's mouse: pans and the before view, strokes that leave the
// image, one pick block per double click, and the 3D light handles' drags,
// bounds, double clicks and arrows.

#include "engine/runtime/mp_init.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "tests/gui/shell/calc_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using MouseDesc = CSePa_MaskDescription;

// Sends one mouse event straight to the widget and returns after it has been handled. Nothing is
// synthesised on the way: a test that needs a hover before a press, or a double click, has to send
// it itself.
void SePaMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Follows Qt's convention for the held buttons: a press includes its button, a release no
    // longer does, and a move reports what is held. For a move the button argument therefore means
    // the held button, and NoButton makes it a hover.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                         ? Qt::MouseButtons(type == QEvent::MouseMove ? button : Qt::NoButton)
                                         : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Returns the flags of the latest update signal. All bits set stands for no signal at all, which
// keeps that case apart from a signal that carried 0.
quint32 SePaLastFlags(const QSignalSpy& spy)
{
    return spy.isEmpty() ? 0xFFFFFFFFu : spy.last().at(0).value<quint32>();
}

// A view of the window's own mask container with the 3D mask selected and
// light 0 on, a grey ramp image and a bare painter (its results are only
// counted).
struct SePaLightRig
{
    // Declared first, so it is destroyed last. The painter and the brush are handed to it by
    // pointer and stay owned by the rig.
    CSelectivePainter owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter painter;
    SSePa_BrushArea brush;
    std::vector<unsigned short> pixels;
    // Held by pointer because the view is built after the masks and the light are set up, and torn
    // down before the masks are cleared.
    std::unique_ptr<CSePa_Image> view;
    MouseDesc desc{MouseDesc::e3D, MouseDesc::sSubTypeAt(MouseDesc::e3D, 0)};

    // The order matters: masks are created, prepared and selected first, then the layer and light
    // 0 are switched on, and then the view is built on that state. The result image comes last,
    // followed by an explicit display update.
    explicit SePaLightRig(int side)
    {
        owner.SetPainter(&painter);
        owner.SetBrushArea(&brush);
        CSePa_MaskContainer& masks = *owner.GetMaskContainer();
        // Captured and discarded to keep the mask log out of the test output. Googletest allows
        // one stdout capture at a time, so a test must end its own capture before it builds or
        // destroys a rig.
        testing::internal::CaptureStdout();
        masks.tCreateMasks(QSize(side, side));
        masks.Prepare();
        masks.SelectMask(desc);
        testing::internal::GetCapturedStdout();
        // Without an active layer the handles are not shown and report a radius of 0.
        masks.GetMask(desc).GetParam()->bActive = true;
        SSePa_MaskEffectParam& e = Effect();
        e.pbLIGHT_Active[0] = true;
        e.pfPntLIGHT_PositionRel[0] = QPointF(0.5, 0.5);
        e.pfLIGHT_RadiusRel[0] = 0.25f;
        // Pure red is what the arrow test looks for in the grabbed view.
        e.pColLIGHT_Color[0] = QColor(255, 0, 0);
        view = std::make_unique<CSePa_Image>(&owner);
        view->resize(side, side);
        view->show();
        pixels.assign(size_t(side) * size_t(side) * 3, 0);
        // The channels lie 9000 apart and rise by 60 per column, so column 10 holds 600, 9600 and
        // 18600. Red is the smallest channel in each pixel, so the image cannot be mistaken for
        // the red arrow or brush. At side 400 the largest value is 23940, well within 16 bits.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (unsigned short)((i % 3) * 9000 + (i / 3 % size_t(side)) * 60);
        // The reference points into the rig's own vector, which must not be resized while the view
        // uses it.
        owner.SetResultImage(Helper::SImageDataRef(pixels.data(), QSize(side, side)));
        view->UpdateDisplayImage();
    }
    // The view goes first because it works on the owner's masks, which are cleared right after.
    ~SePaLightRig()
    {
        view.reset();
        testing::internal::CaptureStdout();
        owner.GetMaskContainer()->Clear(true);
        testing::internal::GetCapturedStdout();
    }
    // Gives the live parameters of the selected 3D mask, so a test can both change the light and
    // read back what a drag stored.
    SSePa_MaskEffectParam& Effect() { return owner.GetMaskContainer()->GetEffectParam(desc); }
    // Hover, press, move along the points and release at the last one.
    void Drag(const QPoint& from, const std::vector<QPoint>& path)
    {
        // The hover comes first because a handle takes its drag mode from the move; the press then
        // acts on the part found under the pointer.
        SePaMouse(view.get(), QEvent::MouseMove, from, Qt::NoButton);
        SePaMouse(view.get(), QEvent::MouseButtonPress, from);
        for (const QPoint& p : path)
            SePaMouse(view.get(), QEvent::MouseMove, p, Qt::LeftButton);
        // An empty path releases at the starting point, which makes a grab without movement.
        SePaMouse(view.get(), QEvent::MouseButtonRelease, path.empty() ? from : path.back());
    }
};

class SePaViewLights : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
};

TEST_F(SePaViewLights, AGrabWithoutMovementRecomputesNothingADragOnceOnRelease)
{
    // 333 pixels: the centre's pixel is not exactly the stored position
    SePaLightRig rig(333);
    CSePa_Image& v = *rig.view;
    QSignalSpy spy(&v, &CSePa_Image::SigUpdate);
    const QPoint center = v.GetLightHandle(0)->GetCenter();
    // The stored 0.5 falls at 166.5 and is shown at pixel 167. Writing that pixel back would store
    // 167 / 333, about 0.5015, so the exact comparison below reveals even a needless write.
    ASSERT_EQ(center, QPoint(167, 167));
    rig.Drag(center, {});
    EXPECT_EQ(rig.painter.CalcCount(), 0);
    // The release still signals, but with flags 0: an update without a recomputed result.
    EXPECT_EQ(SePaLastFlags(spy), 0u);
    EXPECT_EQ(rig.Effect().pfPntLIGHT_PositionRel[0], QPointF(0.5, 0.5));
    EXPECT_FALSE(v.GetLightHandle(0)->m_bChanged);
    // back to hovering the centre after the release
    EXPECT_EQ(v.GetLightHandle(0)->m_iDragMode, CSePa_LightHandle::eDRAG_OVER_CENTER);

    rig.Drag(center, {center + QPoint(20, 0), center + QPoint(40, 10)});
    // Two moves and still one calculation: the position follows the pointer during the drag, and
    // the result is computed at the release.
    EXPECT_EQ(rig.painter.CalcCount(), 1);
    EXPECT_EQ(SePaLastFlags(spy), 1u);
    // The centre ends at pixel (207, 177), which is about (0.6216, 0.5315) of the 333-pixel image.
    EXPECT_NEAR(rig.Effect().pfPntLIGHT_PositionRel[0].x(), (167.0 + 40.0) / 333.0, 1e-6);
    EXPECT_NEAR(rig.Effect().pfPntLIGHT_PositionRel[0].y(), (167.0 + 10.0) / 333.0, 1e-6);
}

TEST_F(SePaViewLights, AHoveredLightDoesNotTakeThePressOfAPaintMode)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    const QPoint center = v.GetLightHandle(0)->GetCenter();
    SePaMouse(&v, QEvent::MouseMove, center, Qt::NoButton);
    // The handle must really be hovered before the mode changes, or the press would go to the
    // painter for a trivial reason.
    ASSERT_EQ(v.GetLightHandle(0)->m_iDragMode, CSePa_LightHandle::eDRAG_OVER_CENTER);
    // a paint mode chosen by key with the pointer still on the light
    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 1);
    testing::internal::CaptureStdout();
    SePaMouse(&v, QEvent::MouseButtonPress, center);
    // The press opened a drawing block, so the painter received it and not the hovered handle.
    EXPECT_EQ(rig.painter.BlockState(), CSePa_Painter::eBLOCK_DRAW);
    SePaMouse(&v, QEvent::MouseMove, center + QPoint(30, 0), Qt::LeftButton);
    SePaMouse(&v, QEvent::MouseButtonRelease, center + QPoint(30, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(v.IsAnyLightHandleActive());
    EXPECT_EQ(rig.Effect().pfPntLIGHT_PositionRel[0], QPointF(0.5, 0.5));
    EXPECT_EQ(rig.painter.BlockState(), CSePa_Painter::eBLOCK_NONE);
    // the same for a right press: it pans
    rig.painter.SetActive(CSePa_Painter::eMODE_INACTIVE, -1);
    // After painting no handle is active, so painting is switched off and the pointer moved again
    // to restore the hover.
    SePaMouse(&v, QEvent::MouseMove, center, Qt::NoButton);
    ASSERT_TRUE(v.IsAnyLightHandleActive());
    rig.painter.SetActive(CSePa_Painter::eMODE_FILL, 1);
    SePaMouse(&v, QEvent::MouseButtonPress, center, Qt::RightButton);
    EXPECT_TRUE(v.IsPanning());
    SePaMouse(&v, QEvent::MouseButtonRelease, center, Qt::RightButton);
}

TEST_F(SePaViewLights, RingAndCentreDragsAreBoundedToTheImageAndTheSmallestRing)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    CSePa_LightHandle& h = *v.GetLightHandle(0);
    const QPoint center = h.GetCenter();
    const int radius = h.GetRadius();
    // The pixel radius is the relative one times the view's reference length, cut off to an
    // integer.
    ASSERT_EQ(radius, int(0.25f * v.GetReferenceLength()));
    const float minimum = v.PixelToLengthRelAtFit(CSePa_LightHandle::kMinRadiusPx);
    ASSERT_GT(minimum, 0.0f);

    // the ring grabbed 3 pixels outside and dragged to 4 pixels from the centre
    rig.Drag(center + QPoint(radius + 3, 0), {center + QPoint(60, 0), center + QPoint(7, 0)});
    EXPECT_EQ(rig.painter.CalcCount(), 1);
    EXPECT_NEAR(rig.Effect().pfLIGHT_RadiusRel[0], v.PixelToLengthRel(4, true), 1e-6);
    // The drag may store less than the smallest ring; the bound is applied by the next Update,
    // which raises the value to the minimum.
    EXPECT_LT(rig.Effect().pfLIGHT_RadiusRel[0], minimum);
    v.Update(0);
    EXPECT_FLOAT_EQ(rig.Effect().pfLIGHT_RadiusRel[0], minimum);

    // the centre dragged past the left and the bottom edge stays on them
    rig.Effect().pfLIGHT_RadiusRel[0] = 0.5f;
    // The target (-80, 500) lies outside the 400-pixel image on both axes, and each axis is
    // bounded on its own, giving (0, 1).
    rig.Drag(h.GetCenter(), {QPoint(-80, 500)});
    EXPECT_EQ(rig.Effect().pfPntLIGHT_PositionRel[0], QPointF(0.0, 1.0));
    // a stored position outside is bounded on the next update
    rig.Effect().pfPntLIGHT_PositionRel[0] = QPointF(1.5, -0.25);
    v.Update(0);
    EXPECT_EQ(rig.Effect().pfPntLIGHT_PositionRel[0], QPointF(1.0, 0.0));
}

TEST_F(SePaViewLights, ADoubleClickOnAnyLightDoesNotZoom)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    // half size: a double click can zoom to one screen pixel per image pixel
    v.resize(200, 200);
    // Brings the geometry up to date with the new size before handle positions are read. At 200
    // pixels light 3 at 0.2 sits at (40, 40), so the click at (40, 42) is 2 pixels from its
    // centre.
    v.UpdateGeometry();
    // light 3 is off and not shown, but its centre still takes the double click
    rig.Effect().pfPntLIGHT_PositionRel[3] = QPointF(0.2, 0.2);
    // Five pixels inside the rim still counts as a hit on the ring.
    const QPoint ring = v.GetLightHandle(0)->GetCenter() + QPoint(v.GetLightHandle(0)->GetRadius() - 5, 0);
    const struct
    {
        const char* what;
        QPoint at;
        bool zooms;
    } cases[] = {
        {"ring of the light", ring, false},
        {"centre of a light that is off", QPoint(40, 42), false},
        {"free image", QPoint(20, 150), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The free-image case leaves the view zoomed, so each case starts again from the smallest
        // zoom, which is 1.
        v.OnZoomMin();
        ASSERT_FLOAT_EQ(v.GetZoom(), 1.0f);
        SePaMouse(&v, QEvent::MouseButtonDblClick, c.at);
        SePaMouse(&v, QEvent::MouseButtonRelease, c.at);
        EXPECT_EQ(v.GetZoom() > 1.0f, c.zooms);
    }
}

TEST_F(SePaViewLights, AHandleIsShownWhenSelectedAndVisibleOrWhenHighlighted)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    rig.Effect().pbLIGHT_Active[4] = true;
    // A highlight takes precedence over the selection: with -1 the selected light 0 shows if the
    // controls are visible, while any other index shows that light alone, even when they are
    // hidden. In the third row light 0 therefore disappears although it is selected and visible.
    const struct
    {
        const char* what;
        bool visible;
        int highlight;
        bool light0, light4;
    } cases[] = {
        {"visible, nothing highlighted", true, -1, true, false},
        {"hidden", false, -1, false, false},
        {"another light highlighted", true, 4, false, true},
        {"hidden, another highlighted", false, 4, false, true},
        {"the selected one highlighted", false, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Visibility and highlight both persist in the view, so each row sets both and does not
        // depend on the one before.
        c.visible ? v.OnShowOnMaskControls() : v.OnHideOnMaskControls();
        testing::internal::CaptureStdout();
        v.OnHighlightLight(c.highlight);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(v.GetLightHandle(0)->IsShown(), c.light0);
        EXPECT_EQ(v.GetLightHandle(4)->IsShown(), c.light4);
        // lights that are off are never shown
        EXPECT_FALSE(v.GetLightHandle(7)->IsShown());
    }
    // a layer that is off takes the handles away
    rig.owner.GetMaskContainer()->GetMask(rig.desc).GetParam()->bActive = false;
    EXPECT_FALSE(v.GetLightHandle(4)->IsShown());
    // Light 0 was highlighted last, so it is the one that would still be shown. A radius of 0 and
    // a missed hit at its own centre mean that it can't be grabbed either.
    EXPECT_EQ(v.GetLightHandle(0)->GetRadius(), 0);
    EXPECT_FALSE(v.GetLightHandle(0)->IsOnCenter(v.GetLightHandle(0)->GetCenter()));
}

TEST_F(SePaViewLights, APanBeyondTheSquareRootOfEightHidesTheBrushCursorUntilTheRelease)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    rig.painter.SetActive(CSePa_Painter::eMODE_ADD, 1);
    // a brush whose picture covers the view in red
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    rig.brush.Set(QPoint(200, 200), QPoint(200, 200), 40, 0.03f, picture);
    // Grabbing renders the widget at once, so the probe shows the current state without waiting
    // for a paint event.
    auto brushShown = [&v] { return v.grab().toImage().pixel(300, 300) == qRgb(255, 0, 0); };
    ASSERT_TRUE(brushShown());
    const struct
    {
        QPoint to;
        // The distance counts from the press point, not from the previous move: (202, 202) and
        // (198, 198) are each at a squared distance of 8 and do not exceed the limit, although
        // they lie further apart from each other. (203, 200) gives 9 and does. Back at the start
        // the flag stays set until the release.
        bool moved;
    } moves[] = {{{202, 202}, false}, {{198, 198}, false}, {{203, 200}, true}, {{200, 200}, true}};
    testing::internal::CaptureStdout();
    SePaMouse(&v, QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton);
    ASSERT_TRUE(v.IsPanning());
    for (const auto& m : moves) {
        SePaMouse(&v, QEvent::MouseMove, m.to, Qt::RightButton);
        EXPECT_EQ(v.IsPanMoved(), m.moved) << m.to.x() << "," << m.to.y();
        EXPECT_EQ(brushShown(), !m.moved);
    }
    SePaMouse(&v, QEvent::MouseButtonRelease, QPoint(200, 200), Qt::RightButton);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(v.IsPanMoved());
    EXPECT_TRUE(brushShown());
}

TEST_F(SePaViewLights, AnArrowPointsToACircleTheViewCannotShow)
{
    SePaLightRig rig(400);
    CSePa_Image& v = *rig.view;
    CSePa_LightHandle& h = *v.GetLightHandle(0);
    // At zoom 4 around the middle the view shows the relative range 0.375 to 0.625. A centre at
    // 0.3 is then at x = 200 - 0.2 * 1600 = -120, outside on the left, and one at 0.0 is at -600.
    const struct
    {
        const char* what;
        float zoom;
        QPointF position;
        float radius;
        bool hidden;
    } cases[] = {
        {"inside", 1.0f, {0.5, 0.5}, 0.2f, false},
        {"crossing the left edge", 1.0f, {0.0, 0.5}, 0.3f, false},
        {"covering, centre out of view", 4.0f, {0.3, 0.5}, 1.0f, true},
        {"outside", 4.0f, {0.0, 0.5}, 0.05f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Zoom, position and radius all carry over between rows, so each row sets the three of
        // them.
        v.SetZoom(QPointF(0.5, 0.5), c.zoom);
        rig.Effect().pfPntLIGHT_PositionRel[0] = c.position;
        rig.Effect().pfLIGHT_RadiusRel[0] = c.radius;
        const QRect visible = v.GetVisibleImageRect();
        ASSERT_EQ(visible, QRect(0, 0, 400, 400));
        EXPECT_EQ(h.IsRimHidden(visible), c.hidden);
        // the arrow lies on the left border, at the centre's height
        const QImage shown = v.grab().toImage();
        const QRgb arrow = shown.pixel(38, 200);
        // An arrow needs both a hidden rim and a centre outside the view. Its colour is the
        // light's own, the red set by the rig.
        EXPECT_EQ(arrow == qRgb(255, 0, 0), c.hidden && !visible.contains(h.GetCenter())) << std::hex << arrow;
    }
}

// ---- strokes, pans and picks on the main window's fused series

class SePaViewMouse : public TestSupport::CCalcWindowTest
{
protected:
    // A showing with the exposure mask selected and active, the view 800 x 500
    // beside the 600 x 500 image (image x = widget x - 100).
    CSePa_Image* Open()
    {
        MakeSeries(2);
        CSelectivePainter* p = window().m_pSelectivePainter;
        testing::internal::CaptureStdout();
        const bool ok = p->Init(-1);
        testing::internal::GetCapturedStdout();
        // A fatal assertion cannot be used in a function that returns a value, so failures are
        // only recorded here, and callers check the returned view for null.
        EXPECT_TRUE(ok);
        CSePa_MaskContainer& masks = *p->GetMaskContainer();
        masks.SelectMask(m_Sel);
        CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
        // Empties the whole mask, so any value above 0 found later comes from the test's own
        // stroke.
        std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + size_t(m.GetWidth()) * size_t(m.GetHeight()), 0);
        m.GetParam()->bActive = true;
        CSePa_PaintParam* param = p->GetPaintControls()->GetPaintParam(m_Sel);
        // Equal bounds fix the brush at size 20, which makes the painted area predictable.
        param->m_iBrushSizeMin = param->m_iBrushSizeMax = 20;
        param->m_Values.m_fOpacityRel = 1.0f;
        if (p->GetCentralControls() == nullptr)
            return nullptr;
        CSePa_Image* view = p->GetCentralControls()->Image();
        view->resize(800, 500);
        view->UpdateDisplayImage();
        return view;
    }
    void TearDown() override
    {
        // Painting is switched off before the painter's data is cleaned up and cleared. The base
        // class comes last because this code still uses its window.
        CSelectivePainter* p = window().m_pSelectivePainter;
        testing::internal::CaptureStdout();
        p->GetPainter()->SetActive(CSePa_Painter::eMODE_INACTIVE, -1);
        p->CleanUp();
        p->Clear();
        testing::internal::GetCapturedStdout();
        TestSupport::CCalcWindowTest::TearDown();
    }
    // Takes image coordinates, not widget ones: widget (690, 100) is image (590, 100). The mask is
    // stored row by row, and the point must lie inside it because no bounds are checked.
    unsigned short MaskAt(const QPoint& image)
    {
        CSePa_MaskBuffer& m = window().m_pSelectivePainter->GetMaskContainer()->GetMask(m_Sel);
        return m.HandleClearPolicy()[size_t(image.y()) * size_t(m.GetWidth()) + size_t(image.x())];
    }

    const MouseDesc m_Sel{MouseDesc::eSTANDARD, 1};
};

TEST_F(SePaViewMouse, AStrokeLeavingTheImagePaintsAlongItsBorder)
{
    CSePa_Image* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetVisibleImageRect(), QRect(100, 0, 600, 500));
    CSePa_Painter& painter = *window().m_pSelectivePainter->GetPainter();
    painter.SetActive(CSePa_Painter::eMODE_ADD, 1);
    testing::internal::CaptureStdout();
    SePaMouse(v, QEvent::MouseMove, QPoint(690, 100), Qt::NoButton);
    SePaMouse(v, QEvent::MouseButtonPress, QPoint(690, 100));
    // Widget x = 760 would be image column 660, beyond the last one, 599. The stroke is held at
    // that column while y runs down in steps of 20.
    for (int y = 120; y <= 400; y += 20)
        SePaMouse(v, QEvent::MouseMove, QPoint(760, y), Qt::LeftButton);
    // Created after the moves, so the flags checked below can only come from the release.
    QSignalSpy spy(v, &CSePa_Image::SigUpdate);
    SePaMouse(v, QEvent::MouseButtonRelease, QPoint(760, 400));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(SePaLastFlags(spy), 1u);
    EXPECT_EQ(painter.BlockState(), CSePa_Painter::eBLOCK_NONE);
    // the press and the border column below it are painted, the far left not
    EXPECT_GT(MaskAt(QPoint(590, 100)), 0);
    EXPECT_GT(MaskAt(QPoint(599, 300)), 0);
    EXPECT_GT(MaskAt(QPoint(599, 400)), 0);
    // This point is 99 pixels from the border column, far beyond a brush of size 20.
    EXPECT_EQ(MaskAt(QPoint(500, 300)), 0);
}

TEST_F(SePaViewMouse, TheRightButtonPansOnlyOnTheImageAndShowsItUnpainted)
{
    CSePa_Image* v = Open();
    ASSERT_NE(v, nullptr);
    // the painter's result is black: the unpainted image is not
    std::vector<unsigned short> black(size_t(kW) * kH * 3, 0);
    // The owner works on a reference into this local vector, so the test sets an empty reference
    // again before the vector goes out of scope.
    window().m_pSelectivePainter->SetResultImage(Helper::SImageDataRef(black.data(), QSize(kW, kH)));
    v->UpdateDisplayImage();
    const QPoint probe(300, 250);
    // The probe must be black first; only then does a different colour during the pan prove that
    // the unpainted image is shown.
    ASSERT_EQ(v->GetDisplayImage().pixel(probe) & 0xFFFFFF, 0u);

    // The point x = 50 lies in the 100-pixel border to the left of the image, so the press starts
    // neither a pan nor the before view.
    SePaMouse(v, QEvent::MouseButtonPress, QPoint(50, 250), Qt::RightButton);
    EXPECT_FALSE(v->IsPanning());
    EXPECT_FALSE(v->IsShowingUnedited());
    SePaMouse(v, QEvent::MouseButtonRelease, QPoint(50, 250), Qt::RightButton);

    SePaMouse(v, QEvent::MouseButtonPress, QPoint(400, 250), Qt::RightButton);
    EXPECT_TRUE(v->IsPanning());
    EXPECT_TRUE(v->IsShowingUnedited());
    EXPECT_NE(v->GetDisplayImage().pixel(probe) & 0xFFFFFF, 0u);
    SePaMouse(v, QEvent::MouseButtonRelease, QPoint(400, 250), Qt::RightButton);
    EXPECT_FALSE(v->IsPanning());
    EXPECT_FALSE(v->IsShowingUnedited());
    EXPECT_EQ(v->GetDisplayImage().pixel(probe) & 0xFFFFFF, 0u);
    window().m_pSelectivePainter->SetResultImage(Helper::SImageDataRef());
}

TEST_F(SePaViewMouse, ADoubleClickStartsOnePickBlock)
{
    CSePa_Image* v = Open();
    ASSERT_NE(v, nullptr);
    CSePa_Painter& painter = *window().m_pSelectivePainter->GetPainter();
    painter.SetActive(CSePa_Painter::eMODE_PICK, 1);
    const QPoint at(400, 250);
    testing::internal::CaptureStdout();
    // The sequence is the one Qt delivers for a double click: press, release, double click,
    // release. The double click at the unchanged position must not open a second block.
    SePaMouse(v, QEvent::MouseMove, at, Qt::NoButton);
    SePaMouse(v, QEvent::MouseButtonPress, at);
    SePaMouse(v, QEvent::MouseButtonRelease, at);
    SePaMouse(v, QEvent::MouseButtonDblClick, at);
    SePaMouse(v, QEvent::MouseButtonRelease, at);
    // after a move the same position starts a block again
    SePaMouse(v, QEvent::MouseMove, at, Qt::NoButton);
    SePaMouse(v, QEvent::MouseButtonPress, at);
    SePaMouse(v, QEvent::MouseButtonRelease, at);
    const std::string log = testing::internal::GetCapturedStdout();
    size_t count = 0;
    // Counts the log entries by continuing the search one character after each hit. Two are
    // expected, one for the double click and one for the press after the move; a block for each
    // press would give three.
    for (size_t p = log.find("CSePa_Painter::BeginPickBlock()"); p != std::string::npos;
         p = log.find("CSePa_Painter::BeginPickBlock()", p + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;
    EXPECT_EQ(painter.BlockState(), CSePa_Painter::eBLOCK_NONE);
    // Widget (400, 250) is image (300, 250), so the pick has marked at least the pixel under the
    // pointer.
    EXPECT_GT(MaskAt(QPoint(300, 250)), 0);
}

} // namespace
