// The RAW adjust window's image view and its side areas: zoom limits and
// steps, the double click, panning of a narrow image, the display brightness
// and its slider, the grid and its centre cross, both pick modes through the
// controls panel, the colour swatch, the information texts and the histogram
// sizes.

#include "raw_module_fixture.h"

#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_custom.h"
#include "gui/raw/raw_module_widgets.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_slider.h"

#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

using RawModuleTest::CRawModuleTest;

// Collects what is written to std::cout while an object of this type lives, so a test can check a
// logged message. The constructor swaps the stream buffer and keeps the previous one; the
// destructor puts it back before the members are destroyed, so std::cout is not left pointing at a
// dead buffer.
class CImageCoutCapture
{
public:
    CImageCoutCapture() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    ~CImageCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    // Must stay declared before m_pSaved. Members are initialised in declaration order, and the
    // initialiser of m_pSaved already hands out the buffer of m_Text.
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

// Delivers one mouse event synchronously, so its effects can be checked right after the call. The
// position is in widget coordinates.
void SendMouse(QWidget* pWidget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button)
{
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. Moves sent with Qt::NoButton therefore carry no held button at all.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(pWidget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// Sends a vertical wheel turn at the middle of the widget. Qt counts in eighths of a degree, so
// 120 is one notch of a usual wheel, and a negative value turns it towards the user.
void SendWheel(QWidget* pWidget, int iDelta)
{
    const QPointF pos(pWidget->width() / 2.0, pWidget->height() / 2.0);
    QWheelEvent event(pos, pWidget->mapToGlobal(pos), QPoint(), QPoint(0, iDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pWidget, &event);
}

// A horizontal ramp, so every column has its own colour.
QImage Ramp(int w, int h)
{
    // Red runs from 0 in the first column to 255 in the last, green from 40 in the top row to 140
    // in the bottom row. The std::max(1, ...) divisors keep an image of one column or one row from
    // dividing by zero.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), 40 + y * 100 / std::max(1, h - 1), 90));
    return image;
}

// A view without a dialog: 606 x 406 widget, so the image rect is 600 x 400.
class CImageViewTest : public ::testing::Test
{
protected:
    // GoogleTest constructs the fixture, m_View included, before it calls this. The settings are
    // there for Load and the test body, but the constructor of the view cannot count on them.
    void SetUp() override { MP_InitSettings(4, 1920, 1080); }
    // The target rect depends on both the widget size and the pixmap, so it is computed last. The
    // explicit call is needed because Qt holds back the resize event of a widget that is not
    // visible.
    void Load(const QImage& image)
    {
        m_View.resize(606, 406);
        m_View.setPixmap(QPixmap::fromImage(image));
        m_View.UpdateTargetRect();
    }
    CRawModuleImage m_View{nullptr};
};

TEST_F(CImageViewTest, WheelOfZeroZoomsInAndStepsAtTheLimitsStillReport)
{
    Load(Ramp(1200, 800));
    ASSERT_FLOAT_EQ(GUI::MaxPixelZoom(), 10.0f);
    // The limit is given in screen pixels per image pixel, while the zoom is relative to the
    // fitted view. 1200 pixels fitted into 600 are shown at 0.5, so 10 screen pixels per image
    // pixel is reached at zoom 10 / 0.5 = 20.
    EXPECT_FLOAT_EQ(m_View.GetMaxZoom(), 20.0f);
    QSignalSpy updates(&m_View, &CRawModuleLabel::SigUpdate);
    m_View.OnWheel(0);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 1.1f);
    // One step out divides by the 1.1 that the step in multiplied by. The float round trip need
    // not give exactly 1, hence the tolerance.
    SendWheel(&m_View, -120);
    EXPECT_NEAR(m_View.m_fZoom, 1.0f, 1e-6f);
    // At the fitted view a further step out changes nothing but reports.
    m_View.OnZoomOut();
    SendWheel(&m_View, -120);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, GUI::MinZoom());
    // A value beyond the limit is clamped to the maximum, not refused, which puts the view at its
    // upper end for the next two steps.
    m_View.SetZoom(1000.0f);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 20.0f);
    m_View.OnZoomIn();
    SendWheel(&m_View, 120);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 20.0f);
    // One report for each of the six steps: the wheel of zero, one wheel out, two steps out at the
    // lower limit and two steps in at the upper limit. The direct SetZoom call does not add one.
    ASSERT_EQ(updates.count(), 6);
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update.front().toUInt(), 4u);
    // Picking modes leave the zoom alone.
    m_View.m_eMode = CRawModuleImage::eMODE_PICK_COLOR;
    m_View.OnZoomOut();
    SendWheel(&m_View, -120);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 20.0f);
    m_View.m_eMode = CRawModuleImage::eMODE_NORMAL;
}

TEST_F(CImageViewTest, DoubleClickTogglesFittedAndOnePixelPerPixelAroundTheClick)
{
    Load(Ramp(1200, 800));
    QSignalSpy updates(&m_View, &CRawModuleLabel::SigUpdate);
    // The image rect starts 3 pixels inside the widget, so (153, 103) is (150, 100) in the 600 x
    // 400 rect, which is the relative point (0.25, 0.25). One image pixel per screen pixel needs
    // zoom 1200 / 600 = 2.
    SendMouse(&m_View, QEvent::MouseButtonDblClick, QPoint(153, 103), Qt::LeftButton);
    SendMouse(&m_View, QEvent::MouseButtonRelease, QPoint(153, 103), Qt::LeftButton);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, 2.0f);
    // The rect is brought up to date with the new zoom before it is read and before MapToImage is
    // used.
    m_View.UpdateTargetRect();
    EXPECT_DOUBLE_EQ(m_View.m_TargetRect.width(), 1200.0);
    EXPECT_DOUBLE_EQ(m_View.m_TargetRect.height(), 800.0);
    // The clicked image point is now in the middle of the view.
    const QPointF middle = m_View.MapToImage(QPoint(303, 203));
    // The tolerance of 0.001 is about one pixel of the 1200 x 800 image, which leaves room for
    // rounding to whole positions.
    EXPECT_NEAR(middle.x(), 0.25, 1e-3);
    EXPECT_NEAR(middle.y(), 0.25, 1e-3);
    // The view is no longer fitted, so the same gesture now goes back to the fitted zoom instead
    // of zooming further.
    SendMouse(&m_View, QEvent::MouseButtonDblClick, QPoint(303, 203), Qt::LeftButton);
    SendMouse(&m_View, QEvent::MouseButtonRelease, QPoint(303, 203), Qt::LeftButton);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, GUI::MinZoom());
    EXPECT_EQ(m_View.GetMode(), CRawModuleImage::eMODE_NORMAL);
    // The right button does not zoom.
    SendMouse(&m_View, QEvent::MouseButtonDblClick, QPoint(303, 203), Qt::RightButton);
    EXPECT_FLOAT_EQ(m_View.m_fZoom, GUI::MinZoom());
    ASSERT_FALSE(updates.isEmpty());
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update.front().toUInt(), 4u);
}

TEST_F(CImageViewTest, NarrowImageKeepsItsHorizontalCentreWhateverTheDrag)
{
    // Fitted into 600 x 400 this image is 100 x 400, and at zoom 2 it is 200 x 800. It is then
    // still narrower than the view but twice as high, so only the vertical direction has anything
    // to pan.
    Load(Ramp(200, 800));
    m_View.SetZoom(2.0f);
    m_View.UpdateTargetRect();
    SendMouse(&m_View, QEvent::MouseButtonPress, QPoint(303, 203), Qt::LeftButton);
    EXPECT_EQ(m_View.GetMode(), CRawModuleImage::eMODE_MOVE);
    SendMouse(&m_View, QEvent::MouseMove, QPoint(353, 153), Qt::NoButton);
    SendMouse(&m_View, QEvent::MouseButtonRelease, QPoint(353, 153), Qt::LeftButton);
    EXPECT_EQ(m_View.GetMode(), CRawModuleImage::eMODE_NORMAL);
    m_View.UpdateTargetRect();
    EXPECT_DOUBLE_EQ(m_View.m_CenterPos.x(), 0.5);
    // The image is taller than the view: that direction did move.
    EXPECT_NEAR(m_View.m_CenterPos.y(), 0.5 + 50.0 / 406.0 / 2.0, 1e-4);
}

TEST_F(CImageViewTest, ZoomIsUsefulOnlyBelowThreeQuartersOfTheMaximum)
{
    // The quantity compared is the fitted scale against 0.75 * 10 = 7.5 screen pixels per image
    // pixel. 81 x 54 is fitted at 600 / 81 = 7.41 and still counts as useful; 80 x 50 gives
    // min(600 / 80, 400 / 50) = 7.5 exactly and does not, so the limit itself is excluded.
    const struct
    {
        QSize pixmap;
        bool useful;
    } cases[] = {{{600, 400}, true}, {{81, 54}, true}, {{80, 50}, false}, {{60, 40}, false}, {{10, 10}, false}};
    for (const auto& c : cases) {
        Load(Ramp(c.pixmap.width(), c.pixmap.height()));
        EXPECT_EQ(m_View.IsZoomUseful(), c.useful) << c.pixmap.width() << "x" << c.pixmap.height();
    }
    // With no pixmap there is no size to divide by. The maximum zoom is then 0, and MapToImage
    // answers (-1, -1), a point outside the valid range of 0 to 1.
    m_View.setPixmap(QPixmap());
    m_View.UpdateTargetRect();
    EXPECT_FALSE(m_View.IsZoomUseful());
    EXPECT_FLOAT_EQ(m_View.GetMaxZoom(), 0.0f);
    EXPECT_EQ(m_View.MapToImage(QPoint(300, 200)), QPointF(-1.0, -1.0));
}

TEST_F(CImageViewTest, BrightnessChangesOnlyTheShownPixels)
{
    // The image has exactly the size of the image rect, so it is drawn one to one and a grabbed
    // pixel can be compared without any effect of scaling.
    QImage grey(600, 400, QImage::Format_RGB32);
    grey.fill(qRgb(64, 64, 64));
    Load(grey);
    m_View.show();
    m_View.SetBrightness(0.5f);
    // The middle of the brightness range is neutral: gamma 1 leaves the pixels as they are. The
    // tolerance is ten times the float epsilon.
    EXPECT_NEAR(m_View.GetGamma(), 1.0f, 1.1920929e-6f);
    EXPECT_EQ(m_View.grab().toImage().pixel(303, 203), qRgb(64, 64, 64));

    m_View.SetBrightness(1.0f);
    const float gamma = m_View.GetGamma();
    EXPECT_NEAR(gamma, std::pow(1.4f, 4.0f), 1e-5f);
    // Expected value of the gamma curve: 1.4 to the power of 4 is 3.8416, and (64 / 255) ^ (1 /
    // 3.8416) * 255 is about 177.9. The conversion to int cuts this to 177, so rounding in the
    // view instead would break the exact comparison below.
    const int bright = std::min(255, int(std::pow(64.0f / 255.0f, 1.0f / gamma) * 255.0f));
    EXPECT_GT(bright, 64);
    EXPECT_EQ(m_View.grab().toImage().pixel(303, 203), qRgb(bright, bright, bright));
    m_View.SetBrightness(0.0f);
    EXPECT_LT(qRed(m_View.grab().toImage().pixel(303, 203)), 64);
    // The picked colour is the preview's own, not the brightened one.
    QColor picked;
    ASSERT_TRUE(CRawModuleImage::GetPixelColor(&m_View, picked, 0.5, 0.5));
    EXPECT_EQ(picked, QColor(64, 64, 64));
}

TEST(CRawModuleImageRules, RotationOfDrawnLinesAndGridSpacing)
{
    // Values are in sixtieths of a degree, added to the start value of 300. A line is turned to
    // the nearer axis: 10 degrees gives 300 + 10 * 60 = 900, and 80 degrees is 10 short of the
    // vertical and gives 300 - 600 = -300. The tie at 45 degrees goes to the vertical: 300 - 2700
    // = -2400. No slider range is applied here, so results beyond 1200 are expected.
    const struct
    {
        float angle;
        int value;
    } lines[] = {{10.0f, 900}, {80.0f, -300}, {100.0f, 900}, {30.0f, 2100}, {45.0f, -2400}, {60.0f, -1500},
                 {170.0f, -300}, {190.0f, 900}, {350.0f, -300}};
    for (const auto& line : lines)
        EXPECT_EQ(CRawModuleImage::RotationForLine(line.angle, 300, nullptr), line.value) << line.angle;
    // The grid size of 0 to 1 spans a fiftieth to a fifth of the given length: 600 / 50 = 12 and
    // 600 / 5 = 120.
    EXPECT_EQ(CRawModuleImage::GridSpacing(600, 0.0f), 12);
    EXPECT_EQ(CRawModuleImage::GridSpacing(600, 1.0f), 120);
    // A fiftieth of 60 would be little more than one pixel; a lower bound makes it 3, so the lines
    // stay apart.
    EXPECT_EQ(CRawModuleImage::GridSpacing(60, 0.0f), 3);
}

// ---- Inside the dialog ----------------------------------------------------------------------

class CRawModuleImageTest : public CRawModuleTest
{
protected:
    // Opens the dialog on a new series, waits for its jobs and selects everything, so that the
    // controls are filled and the view has a picture. The target rect is computed last, because
    // InImage reads it. The returned controls belong to the dialog and are valid only as long as
    // it is.
    CRawModuleControls& Shown()
    {
        MakeSeries(1, 0);
        CRawModule& d = OpenDialog();
        // EXPECT and not ASSERT, since the fatal GoogleTest macros can only be used in functions
        // that return void.
        EXPECT_TRUE(Drain(d));
        d.m_pControls->PrepareControls();
        d.m_pSelector->SelectAll();
        d.m_pControls->UpdateControls(true);
        d.m_pImage->UpdateTargetRect();
        return *d.m_pControls;
    }
    // Null when control 75 is missing or of another type, so the caller has to check the result
    // before using it.
    CRawModuleSlider* RotateSlider()
    {
        return dynamic_cast<CRawModuleSlider*>(Dialog().m_pControls->FindControl(75));
    }
    // A point of the shown image, from the middle of the target rect.
    QPoint InImage(double dx = 0.0, double dy = 0.0)
    {
        // The rect is read anew on each call and the result is rounded to whole widget pixels. It
        // is only as current as the last UpdateTargetRect.
        const QRectF target = Dialog().m_pImage->m_TargetRect;
        return (target.center() + QPointF(dx, dy)).toPoint();
    }
};

TEST_F(CRawModuleImageTest, DrawnLinesSetTheRotationWithinTheSliderRange)
{
    CRawModuleControls& c = Shown();
    CRawModule& d = Dialog();
    CRawModuleImage* const view = d.m_pImage;
    CRawModuleSlider* const slider = RotateSlider();
    ASSERT_NE(slider, nullptr);
    // The longest line below spans 102 pixels in one direction and is centred in the image, so
    // with more than 120 pixels both of its ends lie inside.
    ASSERT_GT(view->m_TargetRect.width(), 120.0);
    ASSERT_GT(view->m_TargetRect.height(), 120.0);
    // Whole-pixel lines within 0.008 degrees of 10, 80, 100, 30 and 45 degrees
    // (y grows downwards, so upwards is negative).
    const struct
    {
        float angle;
        QPoint delta;
        int value;   // -1 for skipped
    } lines[] = {{10.0f, {102, -18}, 900},
                 {80.0f, {18, -102}, -300},
                 {100.0f, {-18, -102}, 900},
                 {30.0f, {71, -41}, -1},
                 {45.0f, {80, -80}, -1}};
    // The slider moved as by the user, so the record holds 300 as well.
    auto startAt300 = [&] {
        slider->SetValue(300, false);
        // The change starts a recalculation that holds the input capture. A pick is granted only
        // when the capture is free, so the job has to finish first.
        ASSERT_TRUE(Drain(d));
        ASSERT_EQ(slider->GetValue(), 300);
    };
    for (const auto& line : lines) {
        startAt300();
        // Created after the slider was reset and anew for each line, so the count covers this one
        // pick alone.
        QSignalSpy set(view, &CRawModuleImage::SigSetRotate);
        CImageCoutCapture out;
        c.OnPickRotate(true);
        ASSERT_EQ(view->GetMode(), CRawModuleImage::eMODE_PICK_ROTATE);
        EXPECT_EQ(view->m_iRotateStart, 300);
        EXPECT_EQ(view->m_iRotateMax, 1200);
        const QPoint start = InImage(-line.delta.x() / 2.0, -line.delta.y() / 2.0);
        // Derived from the already rounded start. Rounding both ends on their own could change the
        // line by a pixel and with it the angle.
        const QPoint end = start + line.delta;
        SendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, end, Qt::NoButton);
        // Checked before the release, because the validity is already decided while the line is
        // being drawn.
        EXPECT_EQ(view->m_bRotateValid, line.value != -1) << line.angle;
        SendMouse(view, QEvent::MouseButtonRelease, end, Qt::LeftButton);
        EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL) << line.angle;
        // A set rotation recalculates; its job holds the capture until done.
        ASSERT_TRUE(Drain(d));
        EXPECT_FALSE(d.m_bInputCaptured);
        if (line.value == -1) {
            EXPECT_EQ(set.count(), 0) << line.angle;
            EXPECT_EQ(slider->GetValue(), 300) << line.angle;
            EXPECT_NE(out.Text().find("Skipping rotate since angle is out of bounds."), std::string::npos);
        } else {
            ASSERT_EQ(set.count(), 1) << line.angle;
            EXPECT_EQ(set.front().front().toInt(), line.value);
            EXPECT_EQ(slider->GetValue(), line.value) << line.angle;
        }
    }
    // A click without a drag and a right press end the pick unchanged.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        startAt300();
        QSignalSpy set(view, &CRawModuleImage::SigSetRotate);
        c.OnPickRotate(true);
        ASSERT_EQ(view->GetMode(), CRawModuleImage::eMODE_PICK_ROTATE);
        SendMouse(view, QEvent::MouseButtonPress, InImage(), button);
        SendMouse(view, QEvent::MouseButtonRelease, InImage(), button);
        EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL);
        ASSERT_TRUE(Drain(d));
        EXPECT_EQ(set.count(), 0);
        EXPECT_EQ(slider->GetValue(), 300);
    }
    EXPECT_FALSE(d.m_bInputCaptured);
}

TEST_F(CRawModuleImageTest, PickedColourIsThePreviewPixelUnderTheClick)
{
    CRawModuleControls& c = Shown();
    CRawModule& d = Dialog();
    CRawModuleImage* const view = d.m_pImage;
    QSignalSpy colours(view, &CRawModuleImage::SigSetColor);
    c.OnPickColor(true);
    ASSERT_EQ(view->GetMode(), CRawModuleImage::eMODE_PICK_COLOR);
    EXPECT_TRUE(d.m_bInputCaptured);
    // Off the centre by different amounts in x and y, so swapped axes or a wrong sign would lead
    // to another pixel.
    const QPoint at = InImage(37.0, -21.0);
    const QPointF mapped = view->MapToImage(at);
    // The expected colour is read before the click, so nothing the pick sets off can change it.
    // The relative position is multiplied by the pixmap size and cut to an integer, which selects
    // the pixel that contains the point.
    const QImage shown = view->pixmap().toImage();
    const QRgb expected = shown.pixel(int(float(shown.width()) * float(mapped.x())),
                                      int(float(shown.height()) * float(mapped.y())));
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    ASSERT_EQ(colours.count(), 1);
    EXPECT_EQ(colours.front().front().value<QColor>(), QColor(expected));
    EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL);
    ASSERT_TRUE(Drain(d));
    EXPECT_FALSE(d.m_bInputCaptured);
}

TEST_F(CRawModuleImageTest, PicksStartOnlyWhenTheirCaptureIsGranted)
{
    CRawModuleControls& c = Shown();
    CRawModule& d = Dialog();
    CRawModuleImage* const view = d.m_pImage;
    // Another capture (as a running job holds) stays untouched.
    ASSERT_TRUE(d.BeginInputCapture(nullptr));
    QSignalSpy colour(view, &CRawModuleImage::SigPickColor);
    QSignalSpy rotate(view, &CRawModuleImage::SigPickRotate);
    // Both requests meet a capture that is already taken. Each has to be answered with exactly one
    // signal carrying false, and the view must not enter the mode.
    c.OnPickColor(true);
    c.OnPickRotate(true);
    EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL);
    // A refused pick must not release the capture, because it belongs to someone else.
    EXPECT_TRUE(d.m_bInputCaptured);
    ASSERT_EQ(colour.count(), 1);
    EXPECT_FALSE(colour.front().front().toBool());
    ASSERT_EQ(rotate.count(), 1);
    EXPECT_FALSE(rotate.front().front().toBool());
    EXPECT_FALSE(c.m_pAbortShortcut->isEnabled());
    d.EndInputCapture();
    c.OnPickColor(true);
    EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_PICK_COLOR);
    // Aborting has to undo both halves of a started pick: the mode of the view and the capture
    // taken for it.
    view->OnAbort();
    EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL);
    EXPECT_FALSE(d.m_bInputCaptured);
}

TEST_F(CRawModuleImageTest, GridCentreCrossOnlyAtTheFittedZoom)
{
    CRawModuleControls& c = Shown();
    CRawModule& d = Dialog();
    CRawModuleImage* const view = d.m_pImage;
    auto* const grid = dynamic_cast<CRawModuleGridControl*>(c.FindControl(72));
    ASSERT_NE(grid, nullptr);
    // The group of the grid control has to be the selected one; the checks of IsGridDrawn below
    // rely on it.
    c.OnGroupSelected(grid->m_iGroup);
    const QRect contents = view->contentsRect();
    // QRect::right() and bottom() are the last pixels inside, so this is the middle pixel; for 0
    // to 599 it is 299.
    const int cx = (contents.left() + contents.right()) / 2;
    const int cy = (contents.top() + contents.bottom()) / 2;
    const int spacing =
        CRawModuleImage::GridSpacing(std::min(contents.width(), contents.height()), grid->m_fGridSize);
    // Pixels of the column through the centre inside the middle cell.
    auto centreColumn = [&](bool gridOn) {
        grid->m_bGridEnabled = gridOn;
        const QImage shot = view->grab().toImage();
        EXPECT_EQ(view->IsGridDrawn(), gridOn);
        std::vector<QRgb> column;
        // Stays 3 pixels away from the borders of the middle cell, so no ordinary grid line is
        // sampled and only the cross can make a difference. With a spacing of 60 this covers 55
        // pixels. A spacing below 6 would leave the column empty, and the first comparison below
        // would then fail.
        for (int y = cy - spacing / 2 + 3; y <= cy + spacing / 2 - 3; ++y)
            column.push_back(shot.pixel(cx, y));
        return column;
    };
    ASSERT_TRUE(Helper::FuzzyEqual(view->m_fZoom, GUI::MinZoom()));
    // Each call sets the grid flag itself, so the order in which the two arguments are evaluated
    // does not matter.
    EXPECT_NE(centreColumn(true), centreColumn(false));
    view->OnZoomIn();
    // The lambda has also checked that the grid is still drawn here. Equal columns therefore mean
    // that the cross alone is gone, not the whole grid.
    EXPECT_EQ(centreColumn(true), centreColumn(false));
    grid->m_bGridEnabled = false;
}

TEST_F(CRawModuleImageTest, BrightnessSliderFollowsTheView)
{
    Shown();
    CRawModule& d = Dialog();
    // First direction: moving the slider changes the gamma of the view. The loop below tests the
    // way back, where the view is set and UpdateControls has to carry the value to the slider.
    d.m_pOptionsAera->m_pBrightnessSlider->SetValueRel(0.8f, false);
    EXPECT_GT(d.m_pImage->GetGamma(), 1.5f);
    d.m_pOptionsAera->m_pBrightnessSlider->SetValueRel(0.5f, false);
    EXPECT_NEAR(d.m_pImage->GetGamma(), 1.0f, 1.1920929e-6f);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.73f, 0.9f, 1.0f}) {
        d.m_pImage->SetBrightness(t);
        d.m_pOptionsAera->UpdateControls();
        // The tolerance is just over half of a hundredth, which allows for a slider that rounds to
        // steps of 0.01.
        EXPECT_NEAR(d.m_pOptionsAera->m_pBrightnessSlider->GetValueRel(), t, 0.0051f) << t;
    }
    // The zoom slider follows the view as well and is off when zooming adds little.
    d.m_pImage->SetZoomRel(0.5f);
    d.m_pOptionsAera->UpdateControls();
    EXPECT_NEAR(d.m_pOptionsAera->m_pZoomSlider->GetValueRel(), 0.5f, 0.0051f);
    EXPECT_EQ(d.m_pOptionsAera->m_pZoomSlider->IsEnabled(), d.m_pImage->IsZoomUseful());
}

TEST_F(CRawModuleImageTest, LeavingTheViewBlackensAndDisablesTheSwatch)
{
    Shown();
    CRawModule& d = Dialog();
    CRawModuleHistogrammAera* const area = d.m_pHistogrammAera;
    area->OnSetMouseColor(true, QColor(200, 100, 50));
    EXPECT_TRUE(area->m_pColorLabel->isEnabled());
    EXPECT_EQ(area->m_Color, QColor(200, 100, 50));
    EXPECT_EQ(area->m_pColorLabel->pixmap().toImage().pixel(1, 1), qRgb(200, 100, 50));
    // The pointer has to be inside the image first, otherwise the Leave event would have no state
    // to reset.
    SendMouse(d.m_pImage, QEvent::MouseMove, InImage(), Qt::NoButton);
    EXPECT_TRUE(d.m_pImage->IsMouseInImage());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d.m_pImage, &leave);
    EXPECT_FALSE(d.m_pImage->IsMouseInImage());
    EXPECT_EQ(area->m_Color, QColor(0, 0, 0));
    EXPECT_FALSE(area->m_pColorLabel->isEnabled());
    EXPECT_FALSE(area->m_pRGBElement->isEnabled());
    EXPECT_FALSE(area->m_pHSLElement->isEnabled());
    EXPECT_EQ(area->m_pColorLabel->pixmap().toImage().pixel(1, 1), qRgb(0, 0, 0));
}

TEST_F(CRawModuleImageTest, InformationTextsOfTheMaster)
{
    // The text is rounded to two decimals, 640 * 480 = 307200 giving 0.31. Very small images get
    // more decimals, so that 10 x 10 reads 0.0001 and not 0.
    const struct
    {
        int w, h;
        const char* mp;
    } sizes[] = {{6000, 4000, "24"}, {640, 480, "0.31"}, {100, 100, "0.01"}, {10, 10, "0.0001"}};
    for (const auto& s : sizes)
        EXPECT_EQ(CRawModuleInformationAera::MegaPixelText(s.w, s.h).toStdString(), s.mp);
    // Short times are shown as a fraction with a whole denominator: 0.3 gives 1 / 3.33 and so 1/3.
    // Denominators from the thousands on keep two digits, so 1234 becomes 1200 and 12345 becomes
    // 12000. Zero and negative times have no meaningful text and give dashes.
    const struct
    {
        float t;
        const char* text;
    } times[] = {{2.5f, "2.5 sec"},      {1.0f / 250.0f, "1/250 sec"},     {1.0f / 1234.0f, "1/1200 sec"},
                 {1.0f / 12345.0f, "1/12000 sec"}, {1.0f / 123456.0f, "1/120000 sec"}, {0.3f, "1/3 sec"},
                 {0.0f, "---"},          {-1.0f, "---"}};
    for (const auto& t : times)
        EXPECT_EQ(CRawModuleInformationAera::ExposureTimeText(t.t).toStdString(), t.text) << t.t;
    // Only a lone ".0" after a number is removed. In "4.05" and "10.00" another digit follows it,
    // and in ".0 mm" nothing stands before it, so these texts stay unchanged.
    const struct
    {
        const char* in;
        const char* out;
    } focal[] = {{"50.0 mm", "50 mm"}, {"4.05 mm", "4.05 mm"}, {"100.0mm", "100mm"}, {"24 mm", "24 mm"},
                 {"10.00 mm", "10.00 mm"}, {".0 mm", ".0 mm"}};
    for (const auto& f : focal)
        EXPECT_EQ(CRawModuleInformationAera::FocalLengthText(QString::fromLatin1(f.in)).toStdString(), f.out);

    CExposureSeries& series = MakeSeries(2, 1);
    CRawModuleInformationAera* const info = Dialog().m_pInformationAera;
    // Kept so that the pointer can be put back after the part that runs without a master.
    CExposure* const master = series.m_pMaster;
    master->m_strFNumber = QStringLiteral("f/2.8");
    master->m_fExposureTime = 1.0f / 250.0f;
    master->m_strFocalLength = QStringLiteral("50.0 mm");
    // An ISO of 0 stands for an unknown value and has to show as dashes, not as "ISO 0".
    master->m_iISO = 0;
    info->UpdateInfoField();
    // The size comes from the fixture constants, but the 0.33 is fixed text; changing the shot
    // size means adjusting it too.
    EXPECT_EQ(info->m_pResolutionLabel->text(),
              QStringLiteral("Resolution: %1x%2 Pixel (0.33 MP)").arg(RawModuleTest::kShotWidth).arg(RawModuleTest::kShotHeight));
    EXPECT_EQ(info->m_pInfoLabels[0]->text(), QStringLiteral("f/2.8"));
    EXPECT_EQ(info->m_pInfoLabels[1]->text(), QStringLiteral("1/250 sec"));
    EXPECT_EQ(info->m_pInfoLabels[2]->text(), QStringLiteral("50 mm"));
    EXPECT_EQ(info->m_pInfoLabels[3]->text(), QStringLiteral("---"));
    master->m_iISO = 400;
    info->UpdateInfoField();
    EXPECT_EQ(info->m_pInfoLabels[3]->text(), QStringLiteral("ISO 400"));
    // Without a master every field says so instead of reading nothing.
    series.m_pMaster = nullptr;
    info->UpdateInfoField();
    EXPECT_EQ(info->m_pResolutionLabel->text(), QStringLiteral("---"));
    for (QLabel* label : info->m_pInfoLabels)
        EXPECT_EQ(label->text(), QStringLiteral("---"));
    // Restored so that the series is complete again when the fixture is torn down.
    series.m_pMaster = master;
}

TEST(CRawModuleHistogramRules, SizeByScreenClassAndClearedPlot)
{
    // The height is 0.4 of the width, cut to an integer: 426 * 0.4 = 170.4 gives 170 and 494 * 0.4
    // = 197.6 gives 197.
    const struct
    {
        int w, h;
        QSize size;
    } screens[] = {{1920, 1080, {426, 170}}, {2560, 1440, {494, 197}}, {3840, 2160, {590, 236}}};
    for (const auto& s : screens) {
        // Has to come before the area is constructed, since a new area is built for each screen
        // and is expected to have its final size at once.
        MP_InitSettings(4, s.w, s.h);
        CRawModuleHistogrammAera area(nullptr);
        ASSERT_NE(area.GetHistogramm(), nullptr);
        EXPECT_EQ(area.GetHistogramm()->m_Size, s.size) << s.w;
        EXPECT_EQ(area.width(), RawModuleScreenExtra(s.w, s.h) + 370);
    }
    // Back to the smallest of the three screens, which the size of 426 x 170 below depends on.
    MP_InitSettings(4, 1920, 1080);
    CRawModuleHistogrammAera area(nullptr);
    CRawModuleHistogramm* const histogram = area.GetHistogramm();
    histogram->Clear();
    const QImage cleared = histogram->pixmap().toImage();
    ASSERT_EQ(cleared.size(), QSize(426, 170));
    EXPECT_EQ(cleared.pixel(200, 85), qRgb(0x20, 0x20, 0x20));
    // 64 x 32 pixels with three 16-bit samples each. Steps of 977 wrap around at 65536 and spread
    // the samples over the whole range, so the plot is bound to differ from the cleared one.
    std::vector<unsigned short> image(64 * 32 * 3);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (unsigned short)((i * 977) % 65536);
    histogram->Update(Helper::SImageDataRef(image.data(), QSize(64, 32)));
    EXPECT_NE(histogram->pixmap().toImage(), cleared);
    // A null image keeps what is shown.
    const QImage shown = histogram->pixmap().toImage();
    histogram->Update(Helper::SImageDataRef());
    EXPECT_EQ(histogram->pixmap().toImage(), shown);
}

} // namespace
