// The compare dock on the real main window, comparing the master exposure
// and the fusion result of a generated 16-bit series: the luminance bar's
// thresholds and handles, the mode cycle, the split line's orientation,
// margins, click-to-jump and drag, the flip, a lost picture, locking and the
// dock's size by screen class.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "gui/tools/compare/compare_dock.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace {

using TestSupport::CCalcWindowTest;

// Builds one mouse event at a widget-local point and delivers it before returning, so a test can
// check its effect on the next line. As Qt expects, a move passes NoButton as button, with the
// held ones in buttons; a release names its button but no longer lists it in buttons.
void CompareSend(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Covers the least gap of 0.05 between the handles: the one being set wins and the other gives
// way, with both kept within 0 and 1.
TEST(CompareLuminanceBar, ThresholdsPushEachOtherApart)
{
    CLuminanceLabel bar;
    EXPECT_FLOAT_EQ(bar.Low(), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(bar.High(), 21.0f / 22.0f);
    struct SCase
    {
        int index;
        float value;
        float low;
        float high;
    };
    // The cases run in this order on one bar without a reset, so they build on each other. Setting
    // high to 0.02 would put low at -0.03, which is clamped to 0; setting low to -3 then gives 0
    // and lifts high from 0.02 to 0.05.
    const SCase cases[] = { { 0, 0.95f, 0.95f, 1.0f }, { 1, 0.5f, 0.45f, 0.5f }, { 1, 0.02f, 0.0f, 0.02f },
                            { 0, -3.0f, 0.0f, 0.05f }, { 0, 0.3f, 0.3f, 0.35f } };
    for (const SCase& c : cases) {
        bar.SetThreshold(c.index, c.value);
        EXPECT_NEAR(bar.Low(), c.low, 1e-6) << c.index << " " << c.value;
        EXPECT_NEAR(bar.High(), c.high, 1e-6) << c.index << " " << c.value;
    }
    bar.Reset();
    EXPECT_FLOAT_EQ(bar.Low(), 1.0f / 22.0f);
}

TEST(CompareLuminanceBar, DoubleClickReturnsTheHoveredHandleToItsDefault)
{
    CLuminanceLabel bar;
    // Qt drops a move without a pressed button for a widget that doesn't track the mouse, so
    // without this no handle would become hovered.
    bar.setMouseTracking(true);
    bar.resize(228, 25);
    bar.UpdateImage(1);
    ASSERT_FALSE(bar.pixmap().isNull());
    struct SCase
    {
        int setIndex;
        float setValue;
        // Index of the handle the pointer is put on, which may differ from the one that was set.
        int hovered;
        float lowAfter;
        float highAfter;
    };
    const float low = 1.0f / 22.0f, high = 21.0f / 22.0f;
    // In the second case low at 0.93 first pushes high to 0.98. The double click returns high to
    // 21/22, about 0.955, and low drops to about 0.905. In the third, high at 0.03 forces low to
    // 0; low then returns to about 0.045 and lifts high to about 0.095.
    const SCase cases[] = {
        { 0, 0.5f, 0, low, high },
        // the high handle comes back and pushes the low one down
        { 0, 0.93f, 1, high - 0.05f, high },
        // both handles under the pointer: the low one is reset first
        { 1, 0.03f, 0, low, low + 0.05f },
    };
    for (const SCase& c : cases) {
        bar.Reset();
        bar.SetThreshold(c.setIndex, c.setValue);
        // The position is read back from the handle, since SetThreshold may have pushed the
        // hovered one away from its default.
        const QPoint at(bar.HandleX(bar.m_pHandles[c.hovered]->m_fValue), 12);
        CompareSend(&bar, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(bar.m_pHandles[c.hovered]->m_bHover) << c.setValue;
        CompareSend(&bar, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        EXPECT_NEAR(bar.Low(), c.lowAfter, 1e-6) << c.setValue;
        EXPECT_NEAR(bar.High(), c.highAfter, 1e-6) << c.setValue;
    }
}

TEST(CompareLuminanceBar, DraggedHandleFollowsThePointerWithinItsLimits)
{
    CLuminanceLabel bar;
    bar.setMouseTracking(true);
    bar.resize(208, 25);   // 200 px of bar
    bar.UpdateImage(0);
    const QPoint start(bar.HandleX(bar.Low()), 12);
    CompareSend(&bar, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    CompareSend(&bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(bar.m_pHandles[0]->m_bDragging);
    // 104 is the middle of the 208 px widget, hence a value of 0.5; the tolerance of 0.01 is 2 px
    // on a 200 px bar.
    CompareSend(&bar, QEvent::MouseMove, QPoint(104, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(bar.Low(), 0.5f, 0.01f);
    // Past the right end, low stops at 0.95 rather than 1, because high can't go beyond 1 and the
    // gap of 0.05 must remain.
    CompareSend(&bar, QEvent::MouseMove, QPoint(400, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(bar.Low(), 0.95f);
    EXPECT_FLOAT_EQ(bar.High(), 1.0f);
    CompareSend(&bar, QEvent::MouseButtonRelease, QPoint(400, 12), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(bar.m_pHandles[0]->m_bDragging);
}

// The bar is 8 px narrower than its widget (208 leaves 200), so a width of 8 leaves 0 and one of 3
// leaves -5. The sizes 100 x 15 and 100 x 2 make the height the side that fails.
TEST(CompareLuminanceBar, BarWithoutAreaIsRefused)
{
    CLuminanceLabel bar;
    // a negative side must not reach the growing buffer as a huge count
    for (const QSize size : { QSize(8, 25), QSize(100, 15), QSize(3, 4), QSize(3, 25), QSize(100, 2) }) {
        bar.resize(size);
        bar.UpdateImage(2);
        EXPECT_TRUE(bar.pixmap().isNull()) << size.width() << "x" << size.height();
        // The same bar goes through the whole list, so a buffer allocated for one size would still
        // show up here at the next.
        EXPECT_EQ(bar.m_Buffer.GetRawData(), nullptr) << size.width() << "x" << size.height();
    }
}

// Gives the tests a visible dock with a rendered comparison of a fresh series, and short ways to
// its label, its split state and its mouse input.
class CompareDock : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        MakeSeries(3);
        dock()->Reset();
        // The dock has to be shown, and its pending layout events handled, before UpdateViews: a
        // hidden dock isn't rendered, and the tests take their coordinates from the picture's
        // rectangle.
        dock()->setVisible(true);
        QApplication::processEvents();
        dock()->UpdateViews();
        ASSERT_FALSE(split().IsEmpty());
    }
    void TearDown() override
    {
        dock()->setVisible(false);
        dock()->Reset();
        CCalcWindowTest::TearDown();
    }
    CCompareDockWidget* dock() { return window().m_pCompareDock; }
    CCompareLabel* label() { return dock()->m_pCompareLabel; }
    SCompareSplit& split() { return *label()->m_pSplit; }
    QImage Picture() { return label()->pixmap().toImage(); }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        CompareSend(label(), type, at, button, buttons);
    }
    // Grabs the line at its centre and drags it to 'to'.
    void DragLineTo(QPoint to)
    {
        const QPoint from = split().SplitCenter();
        Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(split().m_bHover);
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(split().m_bDragging);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(CompareDock, ModeButtonCyclesThroughThreeModes)
{
    EXPECT_EQ(dock()->m_iLuminanceMode, 0);
    for (const int expected : { 1, 2, 0 }) {
        dock()->OnLuminanceMode();
        EXPECT_EQ(dock()->m_iLuminanceMode, expected);
    }
    EXPECT_EQ(dock()->m_pLuminanceModeButton->icon().name(), QStringLiteral("CompareLuminanceSelect1"));
    // switching luminance off keeps the mode; the mode button and bar follow the switch
    dock()->OnLuminanceMode();
    // setChecked signals only a change of state. Checking first makes sure that the unchecking
    // below is a real change, whatever the button's state was.
    dock()->m_pLuminanceButton->setChecked(true);
    EXPECT_TRUE(dock()->m_pLuminanceModeButton->isEnabled());
    dock()->m_pLuminanceButton->setChecked(false);
    EXPECT_EQ(dock()->m_iLuminanceMode, 1);
    EXPECT_FALSE(dock()->m_pLuminanceModeButton->isEnabled());
    EXPECT_FALSE(dock()->m_pLuminanceLabel->isEnabled());
    EXPECT_TRUE(dock()->m_pLuminanceButton->isEnabled());
}

TEST_F(CompareDock, NewOrientationCentresTheLine)
{
    const Helper::CClampedRect& r = split().m_ImageRect;
    const int cy = r.Top() + r.Height() / 2;
    // Moves the line to about 0.2, so that the 0.5 found later must come from the change of
    // orientation.
    DragLineTo(QPoint(r.Left() + r.Width() / 5, split().SplitCenter().y()));
    EXPECT_LT(split().m_fPosition.Get(), 0.3f);
    dock()->OnOrientationChanged(1);
    EXPECT_EQ(split().m_eMode, eCS_HORIZONTAL);
    EXPECT_FLOAT_EQ(split().m_fPosition.Get(), 0.5f);
    const QLine line = split().SplitLine();
    EXPECT_EQ(line.y1(), cy);
    EXPECT_EQ(line.y2(), cy);
    EXPECT_EQ(line.x1(), r.Left());
    EXPECT_EQ(line.x2(), r.Right());
}

// The position and the drawn line are separate: the position runs the full way from 0 to 1, while
// the line stays 10 px from a side or 20 px from a corner.
TEST_F(CompareDock, LineStopsInsideThePictureWhilePositionReachesTheEnds)
{
    const Helper::CClampedRect& r = split().m_ImageRect;
    struct SCase
    {
        int orientation;
        float position;
        int margin;
    };
    const SCase cases[] = { { 0, 0.0f, 10 }, { 0, 1.0f, 10 }, { 1, 0.0f, 10 }, { 1, 1.0f, 10 },
                            { 2, 0.0f, 20 }, { 2, 1.0f, 20 }, { 3, 0.0f, 20 }, { 3, 1.0f, 20 } };
    for (const SCase& c : cases) {
        dock()->OnOrientationChanged(c.orientation);
        // far outside the picture in the direction of the wanted end
        const QPoint centre = split().SplitCenter();
        QPoint far = centre;
        // The sign points to the wanted end. As y grows downwards, position 1 is the top for
        // orientation 1, the bottom right corner for 2 and the top right corner for 3.
        const int s = c.position == 0.0f ? -1 : 1;
        switch (c.orientation) {
        case 0: far = centre + QPoint(s * 1000, 0); break;
        case 1: far = centre + QPoint(0, -s * 1000); break;
        case 2: far = centre + QPoint(s * 1000, s * 1000); break;
        default: far = centre + QPoint(s * 1000, -s * 1000); break;
        }
        DragLineTo(far);
        EXPECT_FLOAT_EQ(split().m_fPosition.Get(), c.position) << c.orientation;
        // the line keeps the margin from the side (or corner) it approaches
        QPoint edge;
        // For the straight orientations a corner serves as a point on the side, since the distance
        // to a parallel line is the same all along it.
        switch (c.orientation) {
        case 0: edge = QPoint(s < 0 ? r.Left() : r.Right(), r.Top()); break;
        case 1: edge = QPoint(r.Left(), s < 0 ? r.Bottom() : r.Top()); break;
        case 2: edge = s < 0 ? QPoint(r.Left(), r.Top()) : QPoint(r.Right(), r.Bottom()); break;
        default: edge = s < 0 ? QPoint(r.Left(), r.Bottom()) : QPoint(r.Right(), r.Top()); break;
        }
        EXPECT_NEAR(std::fabs(split().Distance(edge)), float(c.margin), 1.5f) << c.orientation << " " << s;
    }
}

// A press off the line does two things at once: it brings the line to the pointer and starts a
// drag, so the next move carries the line on without a second press.
TEST_F(CompareDock, ClickAwayFromTheLineMovesItThereAndDrags)
{
    const int w = split().m_ImageRect.Width();
    const QPoint centre = split().SplitCenter();
    // Both steps stay clear of the margins. With a picture 300 px wide, the line goes from 150 to
    // 200 and then to 230, short of the limit at 290.
    const QPoint target = centre + QPoint(w / 6, 0);
    const QPoint further = target + QPoint(w / 10, 0);
    Send(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(split().m_bHover);
    Send(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(split().m_bDragging);
    EXPECT_NEAR(split().SplitCenter().x(), target.x(), 1);
    Send(QEvent::MouseMove, further, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(split().SplitCenter().x(), further.x(), 1);
    Send(QEvent::MouseButtonRelease, further, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(split().m_bDragging);
    EXPECT_TRUE(split().m_bHover);
}

TEST_F(CompareDock, FlipExchangesTheImagesAndIcons)
{
    const Helper::CClampedRect& r = split().m_ImageRect;
    const QPoint probe(r.Left() + r.Width() / 4, r.Top() + r.Height() / 2);
    // unflipped with the line far right: the probe shows the master (left image)
    split().m_fPosition.Set(0.9f);
    // Setting m_fPosition directly doesn't redraw the picture, so UpdateViews must run before a
    // pixel is read.
    dock()->UpdateViews();
    const QRgb left = Picture().pixel(probe);
    // flipped with the line far left: the probe is right of it, which now shows the master
    dock()->m_pFlipButton->setChecked(true);
    EXPECT_TRUE(dock()->m_bFlipSide);
    split().m_fPosition.Set(0.1f);
    dock()->UpdateViews();
    EXPECT_EQ(Picture().pixel(probe), left);
    // and with the line far right again it shows the fusion result
    split().m_fPosition.Set(0.9f);
    dock()->UpdateViews();
    // This holds because the master and the fusion result differ in colour at the probe; a series
    // that gave both the same pixel there would break the test.
    EXPECT_NE(Picture().pixel(probe), left);
    EXPECT_EQ(dock()->m_pOrientationButtons[2]->icon().name(), QStringLiteral("CompareDiagonal1Flipped"));
    dock()->m_pFlipButton->setChecked(false);
    EXPECT_EQ(dock()->m_pOrientationButtons[2]->icon().name(), QStringLiteral("CompareDiagonal1"));
}

TEST_F(CompareDock, MissingImagesKeepTheLastPicture)
{
    // A pixmap's cache key changes when its content is replaced or modified, so an equal key shows
    // that the picture was left alone, not redrawn alike.
    const qint64 before = label()->pixmap().cacheKey();
    const QRect rect = split().m_ImageRect.GetRect();
    HDRMainWindow& w = window();
    delete w.m_pExposureSeries;
    // The window is used again by UpdateViews and the teardown, so the pointer must not be left at
    // the deleted series.
    w.m_pExposureSeries = nullptr;
    dock()->UpdateViews();
    EXPECT_EQ(label()->pixmap().cacheKey(), before);
    EXPECT_EQ(split().m_ImageRect.GetRect(), rect);
    EXPECT_TRUE(dock()->m_pFlipButton->isEnabled());
}

TEST_F(CompareDock, LockingSkipsRefreshesAndHiddenDockIsNotRendered)
{
    const qint64 before = label()->pixmap().cacheKey();
    dock()->SetUpdateLocked(true, false);
    EXPECT_TRUE(dock()->isUpdateLocked());
    // Refresh returns true under the lock although it draws nothing, whereas for a hidden dock it
    // returns false. The picture's key tells whether drawing took place.
    EXPECT_TRUE(dock()->Refresh());
    EXPECT_EQ(label()->pixmap().cacheKey(), before);
    // Unlocking with true as the second argument renews the picture by itself, with no call of
    // Refresh.
    dock()->SetUpdateLocked(false, true);
    EXPECT_NE(label()->pixmap().cacheKey(), before);
    dock()->setVisible(false);
    const qint64 hidden = label()->pixmap().cacheKey();
    EXPECT_FALSE(dock()->Refresh());
    EXPECT_EQ(label()->pixmap().cacheKey(), hidden);
}

TEST_F(CompareDock, DockSizeFollowsTheScreenClass)
{
    struct SCase
    {
        int w;
        int h;
        int side;
    };
    const SCase cases[] = { { 1920, 1080, 362 }, { 2560, 1440, 432 }, { 3840, 2160, 532 } };
    const bool wasFloating = dock()->isFloating();
    dock()->setFloating(false);
    for (const SCase& c : cases) {
        // ApplyDefaultSize works from these settings, so they must be set first. Equal minimum and
        // maximum sizes then fix the docked size.
        MP_InitSettings(4, c.w, c.h);
        dock()->ApplyDefaultSize(false);
        EXPECT_EQ(dock()->minimumSize(), QSize(c.side, c.side)) << c.w;
        EXPECT_EQ(dock()->maximumSize(), QSize(c.side, c.side)) << c.w;
    }
    // floating: at least that size, no upper bound
    dock()->setFloating(true);
    dock()->ApplyDefaultSize(true);
    // The settings of the last case, 3840 x 2160, still apply here, hence 532.
    EXPECT_EQ(dock()->minimumSize(), QSize(532, 532));
    // (the window system may cap the unlimited maximum)
    EXPECT_GT(dock()->maximumSize().width(), 100000);
    EXPECT_GT(dock()->maximumSize().height(), 100000);
    EXPECT_GE(dock()->width(), 532);
    // The screen settings outlive this test, so they are put back before the dock is sized again;
    // otherwise later tests would start with the 532 px class.
    MP_InitSettings(4, 1920, 1080);
    dock()->setFloating(wasFloating);
    dock()->ApplyDefaultSize(false);
}

} // namespace
