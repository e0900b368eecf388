// The colour module's views: the colour wheel's pictures (shared background
// and base ring, the layer's shading by the engine's selection weight, the
// handles, the greyed look of an inactive layer, a view without area) and
// the histogram of the result and the overview (radar).

#include "tests/gui/tools/color_module_fixture.h"

#include "engine/display/mp_plots.h"
#include "engine/editing/mp_color_layers.h"
#include "foundation/helper_math.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_histogramm_image.h"
#include "gui/tools/colormodule/cm_radar_image.h"
#include "gui/tools/colormodule/cm_sections.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <string>

using namespace ColorModuleTest;
using ColorModule::CColorImage;
using ColorModule::CColorLayer;
using ColorModule::SColorLayerSettings;

namespace {

// Gives the tests one layer with known selection limits and a wheel of known size, so that pixel
// positions can be written as plain numbers. The histogram and radar tests share the fixture
// without using either helper.
class ColorWheelView : public ColorModuleFixture
{
protected:
    // Adds a layer and writes its settings directly, bypassing the controls. No picture is made
    // here: a test has to call OnUpdate(eUPDATE_COLOR_IMAGES) before it reads or grabs the wheel.
    CColorLayer* Layer()
    {
        list().OnAddLayer();
        CColorLayer* l = list().Layer(0);
        SColorLayerSettings& s = l->m_sSettings;
        s.m_bActive = true;
        s.m_fSrcHueMin = 0.0f;
        s.m_fSrcHueMax = 0.25f;
        s.m_fSrcSatMin = 0.3f;
        s.m_fSrcSatMax = 0.8f;
        s.m_fSrcSoftness = 0.0f;
        s.m_fSrcVal = 1.0f;
        // Comes after the hue and saturation limits are written, so that it works on the final
        // values.
        s.UpdateSrcCenter();
        // The literal coordinates and WheelPoint() count on this size; another size would move the
        // centre away from (100, 100).
        l->m_pColorImage->setFixedSize(200, 200);
        return l;
    }
    // Turns a hue and a distance from the centre into a pixel. HueToAngle() gives degrees, and the
    // sine is subtracted because y grows downwards: radius 92 at 0 degrees gives (192, 100), at 90
    // degrees (100, 8).
    static QPoint WheelPoint(float hue, float radius)
    {
        const float a = CColorImage::HueToAngle(hue) * 3.14159265f / 180.0f;
        return QPoint(qRound(100 + radius * std::cos(a)), qRound(100 - radius * std::sin(a)));
    }
};

} // namespace

// Runs four settings through the module's update and checks each picture twice: 15 sampled points
// with a tolerance of one rounding step, then each pixel exactly. The expected weight comes from
// the same engine function with the same limits that Layer() sets.
TEST_F(ColorWheelView, TheColourImageUpdateShadesTheRingByTheEngineWeight)
{
    CColorLayer* l = Layer();
    SColorLayerSettings& s = l->m_sSettings;
    CColorImage& wheel = *l->m_pColorImage;
    struct
    {
        float value;
        bool inverted;
        // The factor expected for the value setting, in step with 0.25 + 0.75 * value: 0 gives
        // 0.25, 0.5 gives 0.625 and 1 gives 1. The last case repeats the first with softness to
        // get weights between 0 and 1.
        float brightness;
        float softness;
    } const cases[] = {{1.0f, false, 1.0f, 0.0f}, {0.0f, false, 0.25f, 0.0f}, {0.5f, true, 0.625f, 0.0f},
                       {1.0f, false, 1.0f, 0.8f}};
    // Counted over all the cases, since hard limits alone need not give a weight strictly between
    // the two ends.
    int partial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        s.m_fSrcVal = c.value;
        s.m_bInverted = c.inverted;
        s.m_fSrcSoftness = c.softness;
        m_pModule->OnUpdate(ColorModule::eUPDATE_COLOR_IMAGES);
        // The sizes are asserted because the loops below read these pictures at fixed coordinates
        // up to 199.
        ASSERT_EQ(CColorImage::s_BaseCircleImage.size(), QSize(200, 200));
        ASSERT_EQ(CColorImage::s_BackgroundImage.size(), QSize(200, 200));
        ASSERT_EQ(wheel.m_Image.size(), QSize(200, 200));
        // The picture has no pixels of its own but lies over the shared static buffer, so an
        // update of another wheel can change or replace what it points to.
        EXPECT_EQ(wheel.m_Image.constBits(), reinterpret_cast<const uchar*>(CColorImage::s_bufImage.GetRawData()));
        int selected = 0, other = 0;
        // Hues 0.1 and 0.2 lie within the layer's range of 0 to 0.25, the other three outside it.
        // Each case therefore meets both selected and unselected points, and inverting merely
        // swaps the two groups.
        for (const float hue : {0.1f, 0.2f, 0.4f, 0.6f, 0.9f})
            for (const float radius : {60.0f, 75.0f, 90.0f}) {
                const QPoint p = WheelPoint(hue, radius);
                const QRgb base = CColorImage::s_BaseCircleImage.pixel(p);
                ASSERT_GT(qAlpha(base), 0);
                const float r = qRed(base) / 255.0f, g = qGreen(base) / 255.0f, b = qBlue(base) / 255.0f;
                const float w = MP_CM_CalcColorSelectionWeight(r, g, b, 0.0f, 0.25f, 0.3f, 0.8f, std::max({r, g, b}),
                                                               c.softness, c.inverted, 0);
                (w > 0.5f ? selected : other)++;
                partial += w > 0.05f && w < 0.95f ? 1 : 0;
                // Weight 0 halves the base colour and weight 1 keeps it, before brightness is
                // applied. In the third case an unselected 255 becomes 255 * 0.5 * 0.625 = 79.7,
                // stored as 80.
                const float f = (0.5f + 0.5f * w) * c.brightness;
                const QRgb got = wheel.m_Image.pixel(p);
                // Rounding to a whole number can be off by 0.5; the extra 0.01 absorbs float
                // error.
                EXPECT_NEAR(qRed(got), qRed(base) * f, 0.51f);
                EXPECT_NEAR(qGreen(got), qGreen(base) * f, 0.51f);
                EXPECT_NEAR(qBlue(got), qBlue(base) * f, 0.51f);
                EXPECT_EQ(qAlpha(got), 255);
            }
        EXPECT_GT(selected, 0);
        EXPECT_GT(other, 0);
        // every pixel (the picture is shaded in row bands): the ring between
        // radius 48 and R + 2 about (99, 99) shaded, the rest as the base
        int shaded = 0, mismatches = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb base = CColorImage::s_BaseCircleImage.pixel(x, y);
                // Fully transparent base pixels are left out of the exact comparison; the hole is
                // checked by its alpha further down.
                if (qAlpha(base) == 0)
                    continue;
                // The shading is centred on (99, 99), not on the (100, 100) of WheelPoint().
                // Squared distances keep the test in whole numbers, so pixels exactly on either
                // limit count as shaded.
                const int d2 = (x - 99) * (x - 99) + (y - 99) * (y - 99);
                QRgb want = base;
                if (d2 >= 48 * 48 && d2 <= 96 * 96) {
                    const float r = float(qRed(base)) / 255.0f, g = float(qGreen(base)) / 255.0f,
                                b = float(qBlue(base)) / 255.0f;
                    const float w = MP_CM_CalcColorSelectionWeight(r, g, b, 0.0f, 0.25f, 0.3f, 0.8f,
                                                                   std::max({r, g, b}), c.softness, c.inverted, 0);
                    const float f = std::clamp(0.5f + 0.5f * w, 0.5f, 1.0f) * c.brightness;
                    // Must round the way the picture does, because the comparison below allows no
                    // tolerance.
                    auto scaled = [f](int v) { return std::clamp(Helper::Round(float(v) * f), 0, 255); };
                    want = qRgba(scaled(qRed(base)), scaled(qGreen(base)), scaled(qBlue(base)), 255);
                    ++shaded;
                }
                // Mismatches are counted instead of expected one by one, so a broken picture gives
                // one failure and not up to 40000.
                mismatches += wheel.m_Image.pixel(x, y) != want ? 1 : 0;
            }
        // The area is about 20500 pixels. Without this lower bound, a ring that was skipped
        // entirely could still pass with no mismatches.
        EXPECT_GT(shaded, 19000);  // the ring: about pi (94^2 - 48^2)
        EXPECT_EQ(mismatches, 0);
        // the hole in the middle stays as the base ring has it
        EXPECT_EQ(qAlpha(wheel.m_Image.pixel(100, 100)), 0);
    }
    EXPECT_GT(partial, 0);
    // the base ring is plain: saturated red at the top edge, paler inside
    const QColor top = CColorImage::s_BaseCircleImage.pixelColor(WheelPoint(0.0f, 92));
    // Radius 52 is just outside the hole and 92 near the rim. Saturation grows outwards, so for
    // red the green channel is high inside and close to zero at the rim.
    const QColor inner = CColorImage::s_BaseCircleImage.pixelColor(WheelPoint(0.0f, 52));
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.green(), 20);
    EXPECT_GT(inner.green(), 200);
    // the background is dark behind the ring and lighter in the middle spot
    const QColor ring = CColorImage::s_BackgroundImage.pixelColor(WheelPoint(0.3f, 96));
    EXPECT_EQ(ring, QColor(23, 23, 23));
}

// Covers two ways a wheel can be left without a fresh picture: its own area is empty, or another
// wheel has taken over the shared buffer.
TEST_F(ColorWheelView, AViewWithoutAreaKeepsItsPicturesAndRaisesNothing)
{
    CColorLayer* l = Layer();
    CColorImage& wheel = *l->m_pColorImage;
    m_pModule->OnUpdate(ColorModule::eUPDATE_COLOR_IMAGES);
    // A deep copy is needed, since a plain QImage assignment would share the same pixels and the
    // later comparison would compare the picture with itself.
    const QImage before = wheel.m_Image.copy();
    wheel.setFixedSize(0, 0);
    EXPECT_NO_THROW(m_pModule->OnUpdate(ColorModule::eUPDATE_COLOR_IMAGES));
    // Called directly as well, because OnUpdate() does not show the return value: false means
    // nothing was made.
    EXPECT_FALSE(wheel.UpdateImage());
    EXPECT_FALSE(wheel.UpdateBackgroundImage());
    EXPECT_EQ(CColorImage::s_BackgroundImage.size(), QSize(200, 200));
    EXPECT_EQ(wheel.m_Image, before);
    wheel.grab();  // paints nothing

    // A second wheel of another size makes the buffer anew; the first no
    // longer draws from it until its own update.
    wheel.setFixedSize(200, 200);
    list().OnAddLayer();
    CColorImage& second = *list().Layer(1)->m_pColorImage;
    second.setFixedSize(300, 300);
    m_pModule->OnUpdate(ColorModule::eUPDATE_COLOR_IMAGES);
    // Both wheels were updated, and the buffer ends with the size of the second one.
    EXPECT_EQ(CColorImage::s_bufImage.GetSize(), QSize(300, 300));
    wheel.grab();  // the buffer is the other wheel's: only the background is drawn
    // The background is renewed before the picture. Afterwards the buffer is back at 200 by 200,
    // so its size follows the wheel that updated last.
    EXPECT_TRUE(wheel.UpdateBackgroundImage());
    EXPECT_TRUE(wheel.UpdateImage());
    EXPECT_EQ(CColorImage::s_bufImage.GetSize(), QSize(200, 200));
}

// Reads the handle colours from grabbed pixels, first idle, then with the pointer near, and then
// checks the grey look that painting itself produces once the layer is inactive.
TEST_F(ColorWheelView, HandlesLightUpUnderThePointerAndAnInactiveWheelIsGrey)
{
    CColorLayer* l = Layer();
    CColorImage& wheel = *l->m_pColorImage;
    m_pModule->OnUpdate(ColorModule::eUPDATE_COLOR_IMAGES);
    // the maximum hue line points right along the middle row
    const QPoint outerPiece(189, 100);
    // Both points lie on the row of the centre, 70 and 89 pixels to the right, on two pieces of
    // the handle that have different idle greys.
    const QPoint middlePiece(70 + 100, 100);
    QImage shot = wheel.grab().toImage();
    EXPECT_EQ(shot.pixelColor(outerPiece), QColor(111, 111, 111));
    EXPECT_EQ(shot.pixelColor(middlePiece), QColor(159, 159, 159));
    // the corner shows the background
    EXPECT_EQ(shot.pixelColor(100, 3), CColorImage::s_BackgroundImage.pixelColor(100, 3));

    // A hover without buttons, between the two pieces and one row below the line, so a near hit is
    // enough. sendEvent() delivers it at once and needs no real cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(180, 101), QPointF(wheel.mapToGlobal(QPoint(180, 101))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&wheel, &move);
    ASSERT_EQ(wheel.ActiveHandle(), int(CColorImage::eHANDLE_HUE_MAX));
    shot = wheel.grab().toImage();
    EXPECT_EQ(shot.pixelColor(outerPiece), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(middlePiece), QColor(255, 255, 255));

    // Only the flag changes and no OnUpdate() follows, so the grey picture has to be made during
    // painting.
    l->m_sSettings.m_bActive = false;
    testing::internal::CaptureStdout();
    shot = wheel.grab().toImage();
    // The second grab has to reuse the grey picture: the log line must appear exactly once for the
    // two paints, and both shots must be equal.
    const QImage again = wheel.grab().toImage();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(wheel.m_bGreyValid);
    const std::string line = "ColorModule::CColorImage::paintEvent(): Greyscale image generated.";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + line.size()), std::string::npos);
    EXPECT_EQ(shot, again);
    for (const QPoint& p : {WheelPoint(0.1f, 75), WheelPoint(0.6f, 90), outerPiece}) {
        const QColor c = shot.pixelColor(p);
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.green(), c.blue());
    }
    const QColor red = wheel.m_Image.pixelColor(WheelPoint(0.05f, 90));
    // The weights add up to 32, so the shift by 5 divides by their sum and white stays 255; pure
    // red 255 gives 2805 >> 5 = 87. The source is wheel.m_Image, which keeps its colours while the
    // layer is inactive.
    EXPECT_EQ(shot.pixelColor(WheelPoint(0.05f, 90)).red(), (11 * red.red() + 16 * red.green() + 5 * red.blue()) >> 5);
}

// Follows the view from no result, through a result drawn at 120 by 60, to an empty area and the
// release of its memory.
TEST_F(ColorWheelView, TheHistogramDrawsTheResultAndKeepsItsPictureWithoutAreaOrResult)
{
    ColorModule::CHistogrammImage& view = *m_pModule->m_pHistogrammControls->m_pHistogrammImage;
    const int side = ColorModule::GetViewWidth();
    // Half the width, rounded up: a side of 5 would give a height of 3.
    EXPECT_EQ(view.size(), QSize(side, (side + 1) / 2));
    m_pModule->OnUpdate(ColorModule::eUPDATE_HISTOGRAM);
    EXPECT_TRUE(view.m_Image.isNull());  // no result yet

    Helper::CRGB48Buffer& result = m_pModule->m_bufResult;
    // The test fills the module's result itself. The buffer must be created at the picture's size
    // before the copy, which writes as many values as m_vecPixels holds.
    result.Create(QSize(m_iWidth, m_iHeight), Helper::eCP_ON_CREATE);
    std::copy(m_vecPixels.begin(), m_vecPixels.end(), result.HandleClearPolicy());
    view.setFixedSize(120, 60);
    m_pModule->OnUpdate(ColorModule::eUPDATE_HISTOGRAM);
    ASSERT_EQ(view.m_Image.size(), QSize(120, 60));
    EXPECT_EQ(view.m_Image.format(), QImage::Format_RGB32);
    std::vector<unsigned int> expected(120 * 60, 0);
    // The engine draws the reference from the same result at the same size; a return value other
    // than 0 would leave nothing to compare with.
    ASSERT_EQ(MP_UI_RenderHistogram(result.GetRawData(), expected.data(), 120, result.GetWidth(), result.GetHeight(),
                                    120, 60, 1, 1, 1, 1, 0, 1),
              0);
    // Samples 9 rows of 24 points. The mask drops the top byte, which is no colour in Format_RGB32
    // and may differ between the two buffers.
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 120; x += 5)
            ASSERT_EQ(view.m_Image.pixel(x, y) & 0xffffff, expected[size_t(y) * 120 + size_t(x)] & 0xffffff) << x << "," << y;
    // Converted first because QImage treats pictures of different formats as unequal. Equality
    // also shows that the view paints its picture unscaled and without a border.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), view.m_Image);

    // a view without area keeps the picture it has
    const QImage before = view.m_Image.copy();
    view.setFixedSize(0, 0);
    EXPECT_NO_THROW(m_pModule->OnUpdate(ColorModule::eUPDATE_HISTOGRAM));
    EXPECT_EQ(view.m_Image, before);
    view.grab();

    testing::internal::CaptureStdout();
    // Must release both the picture and the buffer; the two checks after the log line cover one
    // each.
    view.CleanUp();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ColorModule::CHistogrammImage::CleanUp()"), std::string::npos);
    EXPECT_TRUE(view.m_Image.isNull());
    EXPECT_EQ(view.m_bufImage.GetRawData(), nullptr);
}

TEST_F(ColorWheelView, TheRadarFitsTheImageFramesTheShownPartAndForwardsPointerAndWheel)
{
    ColorModule::CRadarImage& radar = *m_pModule->m_pRadarControls->m_pRadarImage;
    const int side = ColorModule::GetViewWidth();
    // Three quarters of the width, rounded to the nearest whole number: a side of 5 gives 17 / 4 =
    // 4.
    EXPECT_EQ(radar.size(), QSize(side, (3 * side + 2) / 4));
    SetPicture(3000, 2000);
    radar.setFixedSize(200, 150);
    m_pModule->OnUpdate(ColorModule::eUPDATE_RADAR);
    // The width limits the fit: 3000 to 200 is a factor of 15, and 2000 / 15 = 133.3 becomes 133
    // rows.
    ASSERT_EQ(radar.m_Image.size(), QSize(200, 133));
    // drawn fitted into the 194 x 144 drawing area, centred vertically
    EXPECT_NEAR(radar.m_rectImage.left(), 3.0, 1e-9);
    EXPECT_NEAR(radar.m_rectImage.width(), 194.0, 1e-9);
    EXPECT_NEAR(radar.m_rectImage.height(), 194.0 * 133.0 / 200.0, 0.01);
    EXPECT_NEAR(radar.m_rectImage.center().y(), 75.0, 0.01);
    for (const QPoint& p : {QPoint(10, 10), QPoint(100, 66), QPoint(190, 120)}) {
        // Each thumbnail pixel stands for about 15 by 15 source pixels, and + 7 picks the middle
        // one. Point (10, 10) maps to row and column 157, so the index is (157 * 3000 + 157) * 3 =
        // 1413471.
        const size_t i = (size_t(p.y() * 15 + 7) * 3000 + size_t(p.x() * 15 + 7)) * 3;
        const QColor c = radar.m_Image.pixelColor(p);
        // Dividing by 257 maps 16 bits to 8, with 65535 giving 255. The tolerance of 8 leaves room
        // for the way the thumbnail is scaled.
        EXPECT_NEAR(c.red(), m_vecPixels[i] / 257, 8) << p.x();
        EXPECT_NEAR(c.green(), m_vecPixels[i + 1] / 257, 8) << p.x();
        EXPECT_NEAR(c.blue(), m_vecPixels[i + 2] / 257, 8) << p.x();
    }
    // at zoom 1 the frame is the thumbnail less one pixel
    const QRectF whole = radar.ZoomFrame();
    EXPECT_NEAR(whole.width(), radar.m_rectImage.width() - 1.0, 1e-9);
    EXPECT_NEAR(whole.height(), radar.m_rectImage.height() - 1.0, 1e-9);
    QImage shot = radar.grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, qRound(whole.top())), QColor(Qt::white));
    const QPoint middle(100, 75);
    // The frame is an outline only; its middle still shows the thumbnail.
    EXPECT_NE(shot.pixelColor(middle), QColor(Qt::white));
    // a tiny shown part is marked by a cross about its middle
    radar.OnSetZoomArea(QRectF(100.0 / 194.0 - 0.001, (75.0 - radar.m_rectImage.top()) / radar.m_rectImage.height() - 0.001,
                               0.002, 0.002));
    shot = radar.grab().toImage();
    const QPointF c = radar.ZoomFrame().center();
    EXPECT_LT(radar.ZoomFrame().width(), 5.0);
    // The cross is diagonal: two right and two down is white, straight down is not.
    EXPECT_EQ(shot.pixelColor(qRound(c.x()) + 2, qRound(c.y()) + 2), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(qRound(c.x()), qRound(c.y()) + 2), QColor(Qt::white));

    QSignalSpy centres(&radar, &ColorModule::CRadarImage::SigSetZoomCenter);
    QSignalSpy wheels(&radar, &ColorModule::CRadarImage::SigWheel);
    auto send = [&](QEvent::Type type, QPointF p) {
        QMouseEvent e(type, p, radar.mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&radar, &e);
    };
    // This move reports the left button as held and still must send nothing, so a drag starts with
    // a press, not with the button state of a move. The last move checks the same after the
    // release.
    send(QEvent::MouseMove, QPointF(50, 50));  // not dragging: nothing
    send(QEvent::MouseButtonPress, radar.m_rectImage.center());
    send(QEvent::MouseMove, QPointF(500, -20));  // limited to the view
    send(QEvent::MouseButtonRelease, QPointF(500, -20));
    send(QEvent::MouseMove, QPointF(60, 60));
    // One signal comes from the press and one from the move during the drag; the release adds
    // none.
    ASSERT_EQ(centres.size(), 2);
    const QPointF first = centres.at(0).at(0).toPointF();
    EXPECT_NEAR(first.x(), 0.5, 1e-9);
    EXPECT_NEAR(first.y(), 0.5, 1e-9);
    const QPointF second = centres.at(1).at(0).toPointF();
    // The point is limited to the view at (200, 0), not to the thumbnail, so the relative centre
    // may leave 0 to 1: here x is about 1.015 and y about -0.08.
    EXPECT_NEAR(second.x(), (200.0 - 3.0) / 194.0, 1e-9);
    EXPECT_NEAR(second.y(), -radar.m_rectImage.top() / radar.m_rectImage.height(), 1e-9);
    // The delta is passed on unchanged, with its sign, and a delta of 0 still sends a signal.
    for (const int delta : {120, 0, -240}) {
        QWheelEvent w(QPointF(100, 75), radar.mapToGlobal(QPointF(100, 75)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&radar, &w);
    }
    ASSERT_EQ(wheels.size(), 3);
    EXPECT_EQ(wheels.at(0).at(0).toInt(), 120);
    EXPECT_EQ(wheels.at(1).at(0).toInt(), 0);
    EXPECT_EQ(wheels.at(2).at(0).toInt(), -240);

    // a strip too thin for one thumbnail pixel keeps the previous picture
    const QImage before = radar.m_Image.copy();
    // Fitted to a width of 200, two rows out of 10000 columns shrink to 0.04 of a row.
    SetPicture(10000, 2);
    {
        CBoxCloser closer;
        EXPECT_NO_THROW(m_pModule->OnUpdate(ColorModule::eUPDATE_RADAR));
        EXPECT_TRUE(closer.texts().isEmpty());
    }
    EXPECT_EQ(radar.m_Image, before);
    // With no pixels at all, UpdateImage() has to report false.
    m_vecPixels.clear();
    EXPECT_FALSE(radar.UpdateImage());

    testing::internal::CaptureStdout();
    m_pModule->m_pRadarControls->CleanUp();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ColorModule::CRadarImage::CleanUp()"), std::string::npos);
    EXPECT_TRUE(radar.m_Image.isNull());
    // Init() brings back the whole image as the shown part, replacing the tiny area set earlier,
    // and leaves the thumbnail's place empty.
    radar.Init();
    EXPECT_EQ(radar.m_rectZoomAreaRel, QRectF(0, 0, 1, 1));
    EXPECT_TRUE(radar.m_rectImage.isNull());
}
