// The central preview driven with real events: zoom steps, wheel, drag,
// double click, fit and its one-time form, picture replacement, pointer
// position, the view state and the brush mode's mouse rules.

#include "tests/gui/shell/preview_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {

// Sends mouse and wheel events to the preview and calls its slots, then reads back zoom, scroll
// bars, fit state and emitted signals. The label takes the wheel, pointer reports and brush
// strokes, while the scroll area's viewport takes drags, double clicks and the right button. The
// zoom sets the label's size and with it the scroll ranges, so the tests set picture and zoom
// before any scroll position. The expected fit values depend on the picture sizes used here and on
// an area of 1000 x 500.
class ImagePreview : public CPreviewTest
{
};

} // namespace

TEST_F(ImagePreview, ZoomStepsAndWheelStepsUncheckFit)
{
    preview().setImage(CodedPicture(400, 300));
    struct SCase
    {
        const char* what;
        int from, to;
    };
    // The buttons go to the next multiple of 25 instead of adding 25: from 110, "in" gives 125 and
    // "out" gives 100. The wheel moves by 10 at 100 but still by 1 at 5 and 6, so it cannot get
    // stuck at small values. The range ends at 5 and 1000.
    const SCase cases[] = {{"in", 100, 125},     {"in", 110, 125},      {"out", 100, 75},     {"out", 110, 100},
                           {"out", 5, 5},        {"wheelUp", 5, 6},     {"wheelUp", 100, 110}, {"wheelDown", 100, 90},
                           {"wheelDown", 6, 5},  {"in", 1000, 1000}};
    for (const SCase& c : cases) {
        setZoom(c.from);
        // Checked again for each case, so each one proves the unchecking, including those at the
        // ends where the zoom stays the same. Setting the button does not refit by itself: the
        // steps still start from c.from.
        preview().fitButton()->setChecked(true);
        const std::string what = c.what;
        if (what == "in")
            preview().zoomInClicked();
        else if (what == "out")
            preview().zoomOutClicked();
        else
            SendWheel(label(), QPoint(5, 5), what == "wheelUp" ? 120 : -120);
        EXPECT_EQ(preview().zoom(), c.to) << c.what << " from " << c.from;
        EXPECT_FALSE(preview().isFitChecked()) << c.what << " from " << c.from;
        // The label has the size of the zoomed picture: at 6 percent, 400 x 300 becomes 24 x 18.
        EXPECT_EQ(label()->size(), QSize(400 * c.to / 100, 300 * c.to / 100)) << c.what;
    }
}

TEST_F(ImagePreview, DragScrollsByThePointersWayClampedAtTheEnds)
{
    preview().setImage(CodedPicture(4000, 3000));
    ASSERT_EQ(preview().zoom(), 100);
    // The first case scrolls to 160, so the range has to reach further than that or the end would
    // clamp it.
    ASSERT_GT(hbar()->maximum(), 200);
    struct SCase
    {
        int startX, startY, wantX, wantY;
    };
    const int mx = hbar()->maximum(), my = vbar()->maximum();
    // The pointer moves 60 left and 40 up, so the view moves 60 right and 40 down: 100, 100
    // becomes 160, 140. The second case starts 10 before the right end and at the bottom, so both
    // bars stop at their maximum.
    for (const SCase& c : {SCase{100, 100, 160, 140}, SCase{mx - 10, my, mx, my}}) {
        hbar()->setValue(c.startX);
        vbar()->setValue(c.startY);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
        // The move comes in two halves of 30 and 20, so the steps have to add up. In a move event
        // no button is the cause; the held one is given separately.
        SendMouse(viewport(), QEvent::MouseMove, QPoint(270, 180), Qt::NoButton, Qt::LeftButton);
        SendMouse(viewport(), QEvent::MouseMove, QPoint(240, 160), Qt::NoButton, Qt::LeftButton);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(240, 160));
        EXPECT_EQ(hbar()->value(), c.wantX);
        EXPECT_EQ(vbar()->value(), c.wantY);
    }
    // moves without a button (the label's tracking) do not scroll
    hbar()->setValue(100);
    SendMouse(label(), QEvent::MouseMove, QPoint(500, 500), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hbar()->value(), 100);
}

TEST_F(ImagePreview, DoubleClickTogglesFitAndActualSizeAndResizeRefitsOnlyWhileFitIsOn)
{
    preview().setImage(CodedPicture(4000, 3000));
    // The height limits the fit: 500 / 3000 is smaller than 1000 / 4000. The second double click
    // returns to 100, and the right button does not toggle.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(preview().isFitChecked());
    EXPECT_EQ(preview().zoom(), 16);   // trunc(500 / 3000 x 99): the area is 1000 x 500
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(preview().isFitChecked());
    EXPECT_EQ(preview().zoom(), 100);
    QTest::mouseDClick(viewport(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_FALSE(preview().isFitChecked());
    EXPECT_EQ(preview().zoom(), 100);

    preview().checkFitToScreen();
    area()->setFixedSize(1000, 700);
    // The resize only reaches the preview through the event loop, so the new zoom can be read
    // after this and not before.
    QApplication::processEvents();
    EXPECT_EQ(preview().zoom(), 23);   // trunc(700 / 3000 x 99)
    SendWheel(label(), QPoint(5, 5), 120);
    // The wheel has switched fit off. With fit still on, shrinking the area back to 500 would
    // bring the zoom to 16 again; instead it has to keep this value.
    const int afterWheel = preview().zoom();
    area()->setFixedSize(1000, 500);
    QApplication::processEvents();
    EXPECT_EQ(preview().zoom(), afterWheel);
}

TEST_F(ImagePreview, ReplacedPicturesKeepOrCentreTheViewAndFitOncePerPicture)
{
    const QPixmap first = CodedPicture(4000, 3000);
    preview().setImage(first);
    hbar()->setValue(123);
    vbar()->setValue(456);
    // Another picture of the same size keeps the scroll position, so a recalculated result does
    // not jump. A different size, as in the next step, centres the view.
    preview().setImage(CodedPicture(4000, 3000));
    EXPECT_EQ(hbar()->value(), 123);
    EXPECT_EQ(vbar()->value(), 456);
    preview().setImage(CodedPicture(3000, 2000));
    EXPECT_EQ(hbar()->value(), hbar()->maximum() / 2);
    EXPECT_EQ(vbar()->value(), vbar()->maximum() / 2);

    preview().setImage(first);
    // The one-time form fits the picture without checking the fit button, so isFitToScreen() and
    // isFitChecked() differ here.
    preview().setFitToScreen(true);
    EXPECT_EQ(preview().zoom(), 16);
    EXPECT_TRUE(preview().isFitToScreen());
    EXPECT_FALSE(preview().isFitChecked());
    setZoom(50);
    preview().setFitToScreen(true);   // the same picture: no second fit
    EXPECT_EQ(preview().zoom(), 50);
    // Setting a picture clears the mark of the one-time fit, even when it is the same pixmap
    // again, and the next call fits once more.
    preview().setImage(first);
    EXPECT_FALSE(preview().isFitToScreen());
    preview().setFitToScreen(true);
    EXPECT_EQ(preview().zoom(), 16);

    // a fit before any picture ends at the slider's minimum
    preview().clearImage();
    preview().fitToScreenClicked();
    EXPECT_EQ(preview().zoom(), 5);
}

// A restore needs a save before it (an export that did not leave preview
// mode restores nothing); a fitted view is fitted again; a save is used once.
TEST_F(ImagePreview, RestoreOnlyASavedViewAndFitAFittedOneAgain)
{
    preview().setImage(CodedPicture(4000, 3000));
    // Nothing has been saved yet, so neither call may leave anything behind that changes the zoom
    // of 60 set next.
    preview().restoreViewState();
    preview().restoreViewState();
    setZoom(60);
    preview().restoreViewState();
    EXPECT_EQ(preview().zoom(), 60);

    preview().checkFitToScreen();
    const int fitted = preview().zoom();
    // The fitted zoom must differ from the 30 set below, or the restore could not be told from
    // doing nothing.
    ASSERT_NE(fitted, 30);
    preview().saveViewState();
    setZoom(30);
    preview().restoreViewState();
    // A saved fit is restored as a fit, button included, and not merely as its zoom number.
    EXPECT_TRUE(preview().isFitChecked());
    EXPECT_EQ(preview().zoom(), fitted);

    // The save was used up by the restore before, so this restore leaves the zoom at 40.
    setZoom(40);
    preview().restoreViewState();
    EXPECT_EQ(preview().zoom(), 40);
}

TEST_F(ImagePreview, ViewStateAndRelativeScrollPosition)
{
    preview().setImage(CodedPicture(4000, 3000));
    setZoom(60);
    hbar()->setValue(300);
    vbar()->setValue(200);
    preview().saveViewState();
    // Changes both zoom and scroll range before the restore. At 16 percent the picture is 640 wide
    // and fits the area, so there is nothing to scroll; the zoom has to return to 60 before the
    // bars can hold 300 and 200 again.
    preview().checkFitToScreen();
    preview().restoreViewState();
    EXPECT_EQ(preview().zoom(), 60);
    EXPECT_EQ(hbar()->value(), 300);
    EXPECT_EQ(vbar()->value(), 200);
    EXPECT_FALSE(preview().isFitChecked());

    // centring the picture's centre, and an edge clamps
    preview().scrollToRelativePosition(0.5f, 0.5f);
    EXPECT_NEAR(hbar()->value(), hbar()->maximum() / 2, 1);
    EXPECT_NEAR(vbar()->value(), vbar()->maximum() / 2, 1);
    // The right edge cannot be centred, so the horizontal bar stops at its maximum and the
    // vertical one at 0.
    preview().scrollToRelativePosition(1.0f, 0.0f);
    EXPECT_EQ(hbar()->value(), hbar()->maximum());
    EXPECT_EQ(vbar()->value(), 0);
}

TEST_F(ImagePreview, PointerReportsThePixmapPixelAndItsColour)
{
    const QPixmap picture = CodedPicture(400, 300);
    preview().setImage(picture);
    setZoom(50);
    // Created after picture and zoom are set, so it counts only the event sent below.
    QSignalSpy moves(label(), &_QPreviewLabel::moveSignal);
    SendMouse(label(), QEvent::MouseMove, QPoint(100, 40), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(moves.count(), 1);
    // At 50 percent the label's point (100, 40) stands for the pixmap's pixel (200, 80), and the
    // colour is read from the pixmap, not from the scaled drawing.
    EXPECT_EQ(moves.at(0).at(0).toPoint(), QPoint(200, 80));
    EXPECT_EQ(moves.at(0).at(1).value<QRgb>(), picture.toImage().pixel(200, 80));

    // the wheel reports the same pixmap pixel
    QSignalSpy wheel(label(), &_QPreviewLabel::wheelZoom);
    SendWheel(label(), QPoint(100, 40), 120);
    ASSERT_EQ(wheel.count(), 1);
    // The position belongs to the zoom of 50 at the time of the event, not to the zoom that
    // results from the wheel step.
    EXPECT_EQ(wheel.at(0).at(1).toPoint(), QPoint(200, 80));

    // without a pixmap nothing is reported
    preview().clearImage();
    SendMouse(label(), QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    SendWheel(label(), QPoint(1, 1), 120);
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(wheel.count(), 1);
}

TEST_F(ImagePreview, BrushModeHandsOverStrokesAndKeepsTheViewStill)
{
    preview().setImage(CodedPicture(4000, 3000));
    preview().setBrushMode(true, QCursor(Qt::CrossCursor), 2.0f, 0.5f, 255, 0, 0);
    EXPECT_TRUE(label()->brushMode());
    // Label and scroll area each hold their own flag, and both must be set: one collects the
    // stroke, the other stops the drag from scrolling.
    EXPECT_TRUE(area()->m_bBrushMode);
    QSignalSpy strokes(label(), &_QPreviewLabel::drawEnded);

    // a press without movement is a stroke of one point
    QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(strokes.count(), 1);
    const auto points = strokes.at(0).at(0).value<QVarLengthArray<QPoint>>();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0], QPoint(30, 40));
    // The fourth argument of setBrushMode comes back with the stroke as the signal's third value.
    EXPECT_FLOAT_EQ(strokes.at(0).at(2).toFloat(), 0.5f);
    // The point list is empty after the release, so the next stroke does not begin with old
    // points.
    EXPECT_TRUE(label()->pointList().isEmpty());

    // a drag paints instead of scrolling; a double click keeps the zoom
    const int x0 = hbar()->value(), y0 = vbar()->value();
    QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(300, 200));
    SendMouse(label(), QEvent::MouseMove, QPoint(250, 170), Qt::NoButton, Qt::LeftButton);
    SendMouse(label(), QEvent::MouseMove, QPoint(240, 160), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(240, 160));
    EXPECT_EQ(hbar()->value(), x0);
    EXPECT_EQ(vbar()->value(), y0);
    ASSERT_EQ(strokes.count(), 2);
    // The press and the two moves give three points; the release at the place of the last move
    // adds none.
    EXPECT_EQ(strokes.at(1).at(0).value<QVarLengthArray<QPoint>>().size(), 3);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(preview().isFitChecked());
    EXPECT_EQ(preview().zoom(), 100);
    // the wheel with the left button held does nothing
    SendWheel(label(), QPoint(5, 5), 120, Qt::LeftButton);
    EXPECT_EQ(preview().zoom(), 100);

    // the right button still swaps the pictures
    QSignalSpy swaps(area(), &_QScrollArea::SigSwapImage);
    QTest::mousePress(viewport(), Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, QPoint(50, 50));
    // The press sends true and the release sends false, so the picture is swapped only while the
    // button is held.
    ASSERT_EQ(swaps.count(), 2);
    EXPECT_TRUE(swaps.at(0).at(0).toBool());
    EXPECT_FALSE(swaps.at(1).at(0).toBool());

    // switching the mode off drops an unfinished stroke
    QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(10, 10));
    // When the mode is switched off, the size and colour passed along are ignored: the label goes
    // back to size 1 and black instead of taking 3 and (1, 1, 1).
    preview().setBrushMode(false, QCursor(), 3.0f, 3.0f, 1, 1, 1);
    EXPECT_TRUE(label()->pointList().isEmpty());
    EXPECT_FLOAT_EQ(label()->brushSize(), 1.0f);
    EXPECT_EQ(label()->brushColor(), qRgb(0, 0, 0));
    QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(10, 10));
    // The release after switching off ends no stroke, so the count stays at 2.
    EXPECT_EQ(strokes.count(), 2);
}

TEST_F(ImagePreview, SwitchesAndTheirEngineFlags)
{
    // The quality button starts checked, so the first click turns the engine's flag off and the
    // second turns it on again.
    preview().displayQualityButton()->click();
    EXPECT_EQ(MP_GetDisplayQuality(), 0);
    preview().displayQualityButton()->click();
    EXPECT_EQ(MP_GetDisplayQuality(), 1);

    preview().showShowLimitsButton();
    EXPECT_TRUE(preview().isShowLimitsButtonShown());
    preview().hideShowLimitsButton();
    EXPECT_FALSE(preview().isShowLimitsButtonShown());
    preview().hideDepthMapButton();
    EXPECT_FALSE(preview().isDepthMapButtonShown());
    // Leaves quality off and the depth map button hidden, so that resetControls() has to bring
    // both back, the engine's flag included.
    preview().displayQualityButton()->click();
    preview().resetControls();
    EXPECT_TRUE(preview().isDepthMapButtonShown());
    EXPECT_FALSE(preview().isShowLimitsButtonShown());
    EXPECT_TRUE(preview().displayQualityButton()->isChecked());
    EXPECT_EQ(MP_GetDisplayQuality(), 1);

    // weight blending to the ends, reported once each
    QSignalSpy weight(&preview(), &HDRImagePreview::weightSliderUpdated);
    preview().weightFullClicked();
    EXPECT_FLOAT_EQ(preview().getWeightBlending(), 1.0f);
    preview().weightZeroClicked();
    EXPECT_FLOAT_EQ(preview().getWeightBlending(), 0.0f);
    EXPECT_EQ(weight.count(), 2);

    // the additional functions' placeholder stands in while they are hidden
    preview().additionalButton()->setChecked(true);
    preview().additionalButton()->setChecked(false);
    EXPECT_FALSE(preview().additionalButton()->isChecked());
}
