// The colour module's image view: geometry and zoom, the pickable and the
// modified mask, picking from the photo and from the colour wheel, the
// forbidden cursor and the magnifier.

#include "tests/gui/tools/color_module_fixture.h"

#include "engine/editing/mp_color_layers.h"
#include "engine/editing/mp_mask_ops.h"
#include "foundation/cursors.h"
#include "foundation/screen.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/tools/colormodule/cm_radar_image.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

using namespace ColorModuleTest;
using ColorModule::CImage;

namespace {

// One zoom request and the geometry it has to give. drawn is the whole scaled image in widget
// pixels and may reach far outside the view; area is the visible part in shares of the image, 0 to
// 1.
struct SGeometryCase
{
    QSize image;
    QSize view;
    float zoom;
    QPointF centre;
    QRectF drawn;
    QRectF area;
    QPointF clampedCentre;
};

// Sends the event straight to the view, so its handlers have run when this returns. A release
// reports no button as held, as Qt itself does.
void ImageViewSend(CImage& view, QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, p, view.mapToGlobal(p), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
}

// Runs the view inside the module on a picture with known pixels. SetGreyRed puts the same pixels
// into m_vecPixels and into both buffers of the module, so a test can compute its expected mask
// from m_vecPixels.
class ColorModuleImageView : public ColorModuleFixture
{
protected:
    // Left half mid grey, right half pure red.
    void SetGreyRed(int w, int h)
    {
        m_iWidth = w;
        m_iHeight = h;
        // All channels start at 0, so a red pixel needs only its first one set.
        m_vecPixels.assign(size_t(w) * size_t(h) * 3, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned short* p = &m_vecPixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
                if (x < w / 2)
                    p[0] = p[1] = p[2] = 32768;
                else
                    p[0] = 65535;
            }
        for (Helper::CRGB48Buffer* b : {&m_pModule->m_bufResult, &m_pModule->m_bufMaskSource}) {
            // The buffer gets its size before the copy, which writes w * h * 3 values through the
            // pointer it hands out.
            b->Create(QSize(w, h), Helper::eCP_ON_CREATE);
            std::copy(m_vecPixels.begin(), m_vecPixels.end(), b->HandleClearPolicy());
        }
    }
    CImage& View() { return *m_pModule->m_pImageControls->m_pImage; }
    void TearDown() override
    {
        // Override cursors form a stack owned by the application, not the widget; what a failed
        // test leaves there would reach the next test.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
        ColorModuleFixture::TearDown();
    }
};

} // namespace

TEST(ColorModuleImageGeometry, FitsZoomsAndClampsTheCentre)
{
    // Third case: 1000 x 500 fits the 500 x 500 view at scale 0.5, and zoom 4 makes 2000 x 1000.
    // The view then shows 500 / 2000 = 0.25 of the width and 0.5 of the height, so the centre may
    // go no further than 1 - 0.125 = 0.875 and 1 - 0.25 = 0.75. The left edge lies at 250 - 0.875
    // * 2000 = -1500.
    const SGeometryCase cases[] = {
        {{1000, 500}, {500, 500}, 1.0f, {0.5, 0.5}, {0, 125, 500, 250}, {0, 0, 1, 1}, {0.5, 0.5}},
        {{1000, 500}, {500, 500}, 4.0f, {0.0, 0.0}, {0, 0, 2000, 1000}, {0, 0, 0.25, 0.5}, {0.125, 0.25}},
        {{1000, 500}, {500, 500}, 4.0f, {1.0, 0.9}, {-1500, -500, 2000, 1000}, {0.75, 0.5, 0.25, 0.5}, {0.875, 0.75}},
        {{200, 400}, {300, 200}, 1.0f, {0.2, 0.2}, {100, 0, 100, 200}, {0, 0, 1, 1}, {0.5, 0.5}},
    };
    for (const SGeometryCase& c : cases) {
        // Both pointers are null: the geometry needs only m_Image and the widget's size.
        CImage view(nullptr, nullptr);
        view.resize(c.view);
        view.m_Image = QImage(c.image, QImage::Format_ARGB32);
        view.m_Image.fill(Qt::gray);
        QSignalSpy areas(&view, &CImage::SigSetZoomArea);
        view.SetZoom(c.centre, c.zoom);
        ASSERT_EQ(areas.size(), 1);
        EXPECT_EQ(areas.at(0).at(0).toRectF(), view.m_rectZoomAreaRel);
        EXPECT_FLOAT_EQ(view.m_fZoom, c.zoom);
        for (const auto& [got, want] : {std::pair{view.m_rectImage, c.drawn}, std::pair{view.m_rectZoomAreaRel, c.area}}) {
            EXPECT_NEAR(got.x(), want.x(), 1e-6) << c.zoom;
            EXPECT_NEAR(got.y(), want.y(), 1e-6) << c.zoom;
            EXPECT_NEAR(got.width(), want.width(), 1e-6) << c.zoom;
            EXPECT_NEAR(got.height(), want.height(), 1e-6) << c.zoom;
        }
        EXPECT_NEAR(view.m_pntZoomCenterRel.x(), c.clampedCentre.x(), 1e-6);
        EXPECT_NEAR(view.m_pntZoomCenterRel.y(), c.clampedCentre.y(), 1e-6);
    }
}

TEST(ColorModuleImageGeometry, ZoomLimitsRelativeZoomAndCoordinates)
{
    CImage view(nullptr, nullptr);
    view.resize(500, 500);
    // Without an image there is no scale to work from; the two getters answer 0 and 1.
    EXPECT_EQ(view.GetMaxZoom(), 0.0f);
    EXPECT_EQ(view.GetZoomForPixelScale(1.0f), 1.0f);
    view.m_Image = QImage(1000, 500, QImage::Format_ARGB32);
    view.CalcGeometry();
    // Fitted, the image is drawn at 0.5 screen pixels per image pixel, so zoom 2 shows it one to
    // one.
    EXPECT_FLOAT_EQ(view.GetZoomForPixelScale(1.0f), 2.0f);
    // The limit is a pixel scale, not a fixed zoom: at a fit of 0.5, zoom 40, 30 or 20 means 20,
    // 15 or 10 screen pixels per image pixel.
    const float expectedMax = GUI::GetScreenClass() == GUI::eSCREEN_LARGE    ? 40.0f
                              : GUI::GetScreenClass() == GUI::eSCREEN_MEDIUM ? 30.0f
                                                                             : 20.0f;
    EXPECT_FLOAT_EQ(view.GetMaxZoom(), expectedMax);
    view.SetZoom(QPointF(0.5, 0.5), 1000.0f);
    EXPECT_FLOAT_EQ(view.m_fZoom, expectedMax);
    EXPECT_FLOAT_EQ(view.GetZoomRel(), 1.0f);
    QSignalSpy updates(&view, &CImage::SigUpdate);
    view.SetZoomRel(0.5f);
    // The relative zoom is logarithmic: 0.5 stands for the limit to the power 0.5, about 6.32 for
    // a limit of 40.
    EXPECT_NEAR(view.m_fZoom, std::sqrt(expectedMax), 1e-3);
    EXPECT_NEAR(view.GetZoomRel(), 0.5f, 1e-5);
    ASSERT_EQ(updates.size(), 1);
    view.SetZoom(QPointF(0.5, 0.5), 0.1f);
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.0f);
    // 500 x 250 at y 125: the middle pixel and points beside the image
    EXPECT_EQ(view.ToImagePixel(view.ToImagePosRel(QPointF(250.0, 250.0))), QPoint(500, 250));
    // Points beside the image keep their true position: (10 - 125) / 250 = -0.46. ToImagePixel is
    // what clamps, so 7.0 becomes column 999 and -3.0 row 0.
    EXPECT_LT(view.ToImagePosRel(QPointF(10, 10)).y(), 0.0);
    EXPECT_FALSE(view.IsOnImage(QPointF(10, 10)));
    EXPECT_TRUE(view.IsOnImage(QPointF(10, 200)));
    EXPECT_EQ(view.ToImagePixel(QPointF(7.0, -3.0)), QPoint(999, 0));

    // so small that the deepest zoom is 1: the slider stays at 0
    view.m_Image = QImage(10, 10, QImage::Format_ARGB32);
    view.SetZoom(QPointF(0.5, 0.5), 5.0f);
    EXPECT_FLOAT_EQ(view.GetMaxZoom(), 1.0f);
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.0f);
    // The limit of 1 has logarithm 0, so the relative zoom cannot be found by dividing by it and
    // is 0 by rule.
    EXPECT_EQ(view.GetZoomRel(), 0.0f);
}

TEST(ColorModuleImageGeometry, WheelStepsIgnoreHorizontalOnlyEvents)
{
    CImage view(nullptr, nullptr);
    view.resize(200, 200);
    view.m_Image = QImage(800, 800, QImage::Format_ARGB32);
    view.CalcGeometry();
    view.show();
    QSignalSpy updates(&view, &CImage::SigUpdate);
    auto wheel = [&](QPoint delta) {
        QWheelEvent w(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &w);
    };
    wheel(QPoint(0, 120));
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f);
    wheel(QPoint(120, 0));  // tilt: nothing
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f);
    wheel(QPoint(0, -120));
    // A step out multiplies by about 1 / 1.1, so one step in and one out come back to zoom 1 up to
    // rounding.
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f * 0.90909088f);
    EXPECT_EQ(updates.size(), 2);
    view.OnWheel(0);  // the radar's delta 0 zooms in
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f * 0.90909088f * 1.1f);
    view.m_bColorWheelMode = true;
    // While the colour wheel is shown, the same event leaves the zoom alone.
    wheel(QPoint(0, 120));
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.1f * 0.90909088f * 1.1f);
}

TEST_F(ColorModuleImageView, MasksFollowTheEngineAndTheChosenColours)
{
    SetGreyRed(20, 10);
    CImage& view = View();
    view.resize(100, 100);
    // no layer picks or shows its mask: no overlay
    EXPECT_FALSE(view.UpdateMaskImage());

    AddLayers({true});
    list().Layer(0)->m_bPickSrc = true;
    ASSERT_TRUE(view.GeneratePickableMask());
    ASSERT_EQ(view.m_bufMask.GetSize(), QSize(20, 10));
    // 65535 marks what cannot be picked: the grey half is covered and the red half stays 0. Row 5
    // is read at index 5 * 20 + x.
    for (int x : {0, 9, 10, 19})
        EXPECT_EQ(view.m_bufMask.GetRawData()[5 * 20 + x], x < 10 ? 65535 : 0) << x;
    m_pModule->m_pDisplayControls->m_iPMColor = 1;
    ASSERT_TRUE(view.UpdateMaskImage());
    EXPECT_EQ(qAlpha(view.m_MaskImage.pixel(2, 2)), 255);
    EXPECT_GE(qRed(view.m_MaskImage.pixel(2, 2)), 254);
    EXPECT_EQ(qAlpha(view.m_MaskImage.pixel(15, 2)), 0);
    // With the pick flag down, the overlay made below can only come from the modified mask.
    list().Layer(0)->m_bPickSrc = false;

    // the open layer's selection of the image as it enters that layer
    ColorModule::SColorLayerSettings& s = layer(0);
    s.SetSrcColor(QColor(255, 0, 0), QPointF(0.75, 0.5));
    s.m_bShowModifiedMask = true;
    list().Layer(0)->m_bOpen = true;
    m_pModule->m_pDisplayControls->m_iMMColor = 1;
    ASSERT_TRUE(view.UpdateMaskImage());
    std::vector<unsigned short> expected(200, 0);
    // The engine builds the expected mask from the same pixels and settings, so the view has to
    // pass on each selection value unchanged.
    ASSERT_EQ(MP_CM_CreateGrey16MaskBySelection(s.m_fSrcHueMin, s.m_fSrcHueMax, s.m_fSrcSatMin, s.m_fSrcSatMax,
                                                s.m_fSrcVal, s.m_fSrcSoftness, s.m_bInverted ? 1 : 0,
                                                m_vecPixels.data(), expected.data(), 20, 10),
              0);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), view.m_bufMask.GetRawData()));
    // Guards the comparison above: two empty masks would also be equal.
    EXPECT_EQ(expected[5 * 20 + 15], 65535);
    std::vector<unsigned int> tinted(200, 0);
    MP_MT_DrawGrey16MaskARGB32(20, 10, 0, 0, 20, 10, 20, 10, expected.data(), tinted.data(), 1, 1.0f, 255, 32, 32);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(view.m_MaskImage.pixel(i % 20, i / 20), tinted[size_t(i)]) << i;
    const QRgb full = view.m_MaskImage.pixel(15, 5);
    EXPECT_EQ(qAlpha(full), 255);
    EXPECT_NEAR(qRed(full), 255, 1);
    EXPECT_NEAR(qGreen(full), 32, 1);
    EXPECT_NEAR(qBlue(full), 32, 1);
    EXPECT_EQ(qAlpha(view.m_MaskImage.pixel(2, 5)), 0);
    // an inactive open layer shows no modified mask
    s.m_bActive = false;
    EXPECT_FALSE(view.GenerateModifiedMask());
}

TEST_F(ColorModuleImageView, PickingNeedsPressAndReleaseAtOnePointOnAPickablePixel)
{
    SetGreyRed(20, 10);
    CImage& view = View();
    view.resize(100, 100);  // 5 screen pixels per image pixel, image at y 25..75
    AddLayers({true});
    list().Layer(0)->m_bPickSrc = true;
    // The mask has to exist before the pointer moves, as it decides which pixels may be picked.
    view.Update(ColorModule::eUPDATE_DISPLAY | ColorModule::eUPDATE_MASK);
    ASSERT_FALSE(view.m_MaskImage.isNull());
    QSignalSpy picks(&view, &CImage::SigSetSrcColor);
    // red lies at 80 / 100 = 0.8 and (50 - 25) / 50 = 0.5 of the image, in column 16; grey lies in
    // column 4.
    const QPointF red(80, 50), grey(20, 50);

    ImageViewSend(view, QEvent::MouseMove, red);
    ImageViewSend(view, QEvent::MouseButtonPress, red);
    ImageViewSend(view, QEvent::MouseMove, red + QPointF(1, 0));
    // 80 and 81 both fall on image column 16, so it is the pointer's own movement that cancels the
    // pick.
    ImageViewSend(view, QEvent::MouseButtonRelease, red + QPointF(1, 0));
    EXPECT_EQ(picks.size(), 0);  // moved in between

    ImageViewSend(view, QEvent::MouseMove, red);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), g_CursorPipette.shape());
    ImageViewSend(view, QEvent::MouseButtonPress, red);
    ImageViewSend(view, QEvent::MouseButtonRelease, red);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<QColor>(), QColor(255, 0, 0));
    EXPECT_NEAR(picks.at(0).at(1).toPointF().x(), 0.8, 1e-9);
    EXPECT_NEAR(picks.at(0).at(1).toPointF().y(), 0.5, 1e-9);
    // the window hands the pick to the picking layer, which then stops
    EXPECT_NEAR(layer(0).m_pntSrcImagePosRel.x(), 0.8, 1e-9);
    EXPECT_FALSE(list().Layer(0)->m_bPickSrc);
    // The pick has cleared the flag, so the grey case sets it again.
    list().Layer(0)->m_bPickSrc = true;

    // grey: forbidden cursor, nothing picked
    ImageViewSend(view, QEvent::MouseMove, grey);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    ImageViewSend(view, QEvent::MouseButtonPress, grey);
    ImageViewSend(view, QEvent::MouseButtonRelease, grey);
    EXPECT_EQ(picks.size(), 1);

    // the magnifier shows at 5 screen pixels per image pixel, hides above
    view.show();
    ImageViewSend(view, QEvent::MouseMove, red);
    EXPECT_TRUE(view.m_pCursorZoomLabel->isVisible());
    EXPECT_EQ(view.m_pCursorZoomLabel->size(), QSize(141, 141));
    EXPECT_EQ(view.m_pCursorZoomLabel->m_ZoomImage.pixel(3, 3), qRgb(255, 0, 0));
    view.SetZoom(QPointF(0.8, 0.5), 2.0f);
    ImageViewSend(view, QEvent::MouseMove, QPointF(50, 50));
    // Zoom 2 doubles the 5 screen pixels per image pixel to 10.
    EXPECT_GT(view.m_fPixelScale, 5.0f);
    EXPECT_FALSE(view.m_pCursorZoomLabel->isVisible());
    // leaving ends the pipette and the forbidden cursor
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    // A null cursor means that each override set by the view has been taken back, not just the
    // last one.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    view.hide();
}

TEST_F(ColorModuleImageView, TheDestinationIsPickedFromTheWheelDisc)
{
    SetGreyRed(20, 10);
    CImage& view = View();
    view.resize(100, 120);
    AddLayers({true});
    list().Layer(0)->m_bPickDst = true;
    view.m_bColorWheelMode = true;
    view.m_fZoom = 3.0f;
    view.Update(ColorModule::eUPDATE_WHEEL | ColorModule::eUPDATE_DISPLAY);
    // The wheel is a square with the shorter side of the 100 x 120 view.
    ASSERT_EQ(view.m_ColorWheelImage.size(), QSize(100, 100));
    // The wheel is shown at zoom 1; the photo's 3 is put aside, and -1 later says that nothing is
    // kept.
    EXPECT_EQ(view.m_fZoom, 1.0f);
    EXPECT_EQ(view.m_fKeptZoom, 3.0f);
    // leaving wheel mode brings the kept zoom back
    view.m_bColorWheelMode = false;
    ASSERT_TRUE(view.UpdateImage());
    EXPECT_EQ(view.m_Image.size(), QSize(20, 10));
    EXPECT_EQ(view.m_fZoom, 3.0f);
    EXPECT_EQ(view.m_fKeptZoom, -1.0f);
    QSignalSpy picks(&view, &CImage::SigSetDstColor);
    // the wheel is drawn at y 10..110, its disc of radius 40 about (50, 60)
    for (const QPointF p : {QPointF(2, 12), QPointF(70.5, 60.5), QPointF(50.5, 80.5)}) {
        list().Layer(0)->m_bPickDst = true;  // each pick ends the picking
        view.m_bColorWheelMode = true;
        ASSERT_TRUE(view.UpdateImage());
        ImageViewSend(view, QEvent::MouseMove, p);
        ImageViewSend(view, QEvent::MouseButtonPress, p);
        ImageViewSend(view, QEvent::MouseButtonRelease, p);
    }
    ASSERT_EQ(picks.size(), 2);  // the black surround gives nothing
    const QColor right = picks.at(0).at(0).value<QColor>();
    // 20.5 pixels right of the centre on a disc of radius 40 gives a saturation of about 0.5.
    // Right is hue 0.25 and down is 0.5, so a quarter turn clockwise adds 0.25.
    EXPECT_NEAR(right.hsvHueF(), 0.25, 0.02);
    EXPECT_NEAR(right.hsvSaturationF(), 0.5, 0.05);
    EXPECT_EQ(right.value(), 255);
    const QColor down = picks.at(1).at(0).value<QColor>();
    EXPECT_NEAR(down.hsvHueF(), 0.5, 0.02);
    EXPECT_NEAR(down.hsvSaturationF(), 0.5, 0.05);

    // a view without area keeps the wheel and raises nothing
    const QImage before = view.m_ColorWheelImage.copy();
    // No wheel can be drawn for an empty view, so the last one stays.
    view.resize(0, 0);
    EXPECT_NO_THROW(view.Update(ColorModule::eUPDATE_WHEEL));
    EXPECT_EQ(view.m_ColorWheelImage, before);
}

TEST_F(ColorModuleImageView, TheRadarPanelDrivesTheZoomAndFollowsIt)
{
    SetGreyRed(400, 200);
    CImage& view = View();
    view.resize(100, 100);
    ASSERT_TRUE(view.UpdateImage());
    m_pModule->show();
    // Showing the window may lay out the view anew, so the size is set again before numbers are
    // taken from it.
    view.resize(100, 100);
    view.CalcGeometry();
    ColorModule::CRadarControls& radar = *m_pModule->m_pRadarControls;
    EXPECT_FALSE(radar.Collapsible()->IsOpened());
    const float oneToOne = view.GetZoomForPixelScale(1.0f);
    ASSERT_FLOAT_EQ(oneToOne, 4.0f);

    m_pModule->OnUpdate(0);
    EXPECT_TRUE(radar.m_p1To1Button->isEnabled());
    EXPECT_EQ(radar.m_pZoomSlider->GetValueRel(), 0.0f);
    QTest::mousePress(radar.m_p1To1Button, Qt::LeftButton);
    QTest::mouseRelease(radar.m_p1To1Button, Qt::LeftButton);
    EXPECT_FLOAT_EQ(view.m_fZoom, oneToOne);
    EXPECT_FALSE(radar.m_p1To1Button->isEnabled());  // the view's update refreshed the panel
    EXPECT_NEAR(radar.m_pZoomSlider->GetValueRel(), view.GetZoomRel(), 0.01);
    EXPECT_NEAR(radar.m_pRadarImage->m_rectZoomAreaRel.width(), view.m_rectZoomAreaRel.width(), 1e-9);
    // At one to one the 100 pixels of the view show a quarter of the 400 columns.
    EXPECT_NEAR(radar.m_pRadarImage->m_rectZoomAreaRel.width(), 0.25, 1e-6);

    // the slider's relative position through the view's logarithmic scale
    radar.m_pZoomSlider->SetValueRel(1.0f, false);
    // Position 1 is the limit to the power 1, the deepest zoom.
    EXPECT_FLOAT_EQ(view.m_fZoom, view.GetMaxZoom());
    // the radar's wheel and centre reach the view
    const float before = view.m_fZoom;
    emit radar.m_pRadarImage->SigWheel(-120);
    EXPECT_FLOAT_EQ(view.m_fZoom, before * 0.90909088f);
    emit radar.m_pRadarImage->SigSetZoomCenter(QPointF(0.0, 0.0));
    // A centre in the corner is clamped, so the visible area starts at 0 and not at a negative
    // position.
    EXPECT_NEAR(view.m_rectZoomAreaRel.x(), 0.0, 1e-9);
    EXPECT_NEAR(radar.m_pRadarImage->m_rectZoomAreaRel.x(), 0.0, 1e-9);
    m_pModule->hide();
}

TEST_F(ColorModuleImageView, LeavingTheImageBlackensAndDisablesThePointerColour)
{
    SetGreyRed(20, 10);
    CImage& view = View();
    view.resize(100, 100);
    ASSERT_TRUE(view.UpdateImage());
    ColorModule::CHistogrammControls& h = *m_pModule->m_pHistogrammControls;
    QSignalSpy colours(&view, &CImage::SigMouseColor);
    // Switched on first, so that the elements have something to lose when the pointer leaves.
    h.OnSetMouseColor(true, QColor(200, 10, 10));
    EXPECT_TRUE(h.m_pSwatch->isEnabled());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    ASSERT_FALSE(colours.isEmpty());
    EXPECT_FALSE(colours.last().at(0).toBool());
    EXPECT_EQ(colours.last().at(1).value<QColor>(), QColor(0, 0, 0));
    // The panel has to act on both parts of the signal: an element that was only disabled would
    // still show the old colour.
    for (GUI::CColorElement* e : {h.m_pSwatch, h.m_pRgbElement, h.m_pHslElement}) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(e->GetColor(), QColor(0, 0, 0));
    }
}
