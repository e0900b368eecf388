// The point-of-interest and magnifier groups of the post-processing dock in
// the real main window: the values handed to the engine, the reset button,
// the run requests, the magnifier's centre, modes, lock and picture sizes.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/display/mp_views.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/docks/hdr_preview_label.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QTest>

#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;

// Changes dock controls by clicks or through the dock's own methods and reads the result back from
// the engine with EnginePOI, so the checks cover what arrived there and not only what the widgets
// show. The fixture resets the point and the magnifier first and then takes the run counter as its
// base, so runs() starts at zero in each test. The main window and the global options outlive a
// single test, so state changed on them has to be put back. Two plain tests set the screen size
// themselves, because the magnifier's picture size depends on it.
struct SPOI
{
    // Starts from values that no check expects, so a field the getter leaves unwritten shows up as
    // a failure.
    int on = -1;
    float x = -1.0f, y = -1.0f, size = -1.0f;
};

SPOI EnginePOI()
{
    SPOI p;
    MP_GetPointOfInterest(&p.on, &p.x, &p.y, &p.size);
    return p;
}

TEST(PointOfInterestStart, ConstructionPushesTheDefaults)
{
    MP_InitSettings(1, 1920, 1080);
    // The engine gets values far from the defaults before the window exists, so the checks pass
    // only if building the dock overwrites them.
    MP_UI_SetPointOfInterest(1, 0.1f, 0.2f, 0.9f);
    TestSupport::CMainWindowHome home;
    auto w = TestSupport::BuildQuietWindow();
    const SPOI p = EnginePOI();
    EXPECT_EQ(p.on, 0);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // Size slider 100 arrives as 90/190, about 0.474, and 200 arrives as 1.0 in the next test;
    // both fit (value - 10) / 190.
    EXPECT_FLOAT_EQ(p.size, 90.0f / 190.0f);
    const Dock& d = *w->m_pPostProcessingDockWidget;
    EXPECT_FALSE(d.m_pPOIResetButton->isEnabled());
    EXPECT_TRUE(d.m_pPOIOnSaveRemoveButton->isChecked());
    EXPECT_TRUE(d.m_pPOISizeSlider->isHidden());
    EXPECT_EQ(d.m_pPOISizeSlider->value(), 100);
    // the magnifier picture by the screen class
    EXPECT_EQ(d.m_pRadarLabel->size(), QSize(310, 232));
}

class PointOfInterest : public TestSupport::CSharedMainWindowSuite
{
protected:
    // The counter is read last, so runs requested by the two resets are not charged to the test.
    void SetUp() override
    {
        d().setPostProcessing(&m_Setting);
        d().resetPointOfInterest();
        d().resetRadarState();
        // With this option on and preview mode active, switching the point on would toggle the
        // preview instead of requesting a run.
        w().m_pOptionsWindow->m_pAutoPOIFullsizeCheckBox->setChecked(false);
        m_iRunBase = d().runRequestCount();
    }
    // m_Setting dies with the test object while the dock lives on, so the dock must not keep
    // pointing at it.
    void TearDown() override { d().setPostProcessing(nullptr); }
    Dock& d() { return *w().m_pPostProcessingDockWidget; }
    int runs() { return d().runRequestCount() - m_iRunBase; }

    CPostProcessing m_Setting;
    int m_iRunBase = 0;
};

TEST_F(PointOfInterest, SwitchingOnPushesThePointAndRequestsOneRun)
{
    d().m_pPOIButton->click();
    EXPECT_EQ(EnginePOI().on, 1);
    EXPECT_FALSE(d().m_pPOISizeSlider->isHidden());
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(m_Setting.m_bChanged && m_Setting.m_bChangedForAllPresets);

    d().m_pPOIPositionPicker->setPoint(0.2f, 0.7f, 0);
    emit d().m_pPOIPositionPicker->valueUpdated();
    SPOI p = EnginePOI();
    EXPECT_FLOAT_EQ(p.x, 0.2f);
    EXPECT_FLOAT_EQ(p.y, 0.7f);
    d().m_pPOISizeSlider->setValue(200);
    emit d().m_pPOISizeSlider->valueUpdated();
    EXPECT_FLOAT_EQ(EnginePOI().size, 1.0f);
    // Switch, position and size add one run each: 1 + 1 + 1 = 3. Setting a control and then
    // emitting its signal must not count twice.
    EXPECT_EQ(runs(), 3);

    // saving switches it off and on again
    d().disablePointOfInterest(false);
    EXPECT_EQ(EnginePOI().on, 0);
    // With false the point leaves the engine without a run, so the count stays at 3; true in the
    // call below adds the fourth.
    EXPECT_EQ(runs(), 3);
    d().enablePointOfInterest(true);
    EXPECT_EQ(EnginePOI().on, 1);
    EXPECT_EQ(runs(), 4);
}

TEST_F(PointOfInterest, ResetRunsOnlyWhenThePointWasOn)
{
    // Both passes must end with the same defaults; the point's state beforehand decides only
    // whether a run is requested.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        d().m_pPOIButton->setChecked(on);
        d().m_pPOIPositionPicker->setPoint(0.9f, 0.1f, 0);
        d().m_pPOISizeSlider->setValue(150);
        d().m_pPOIOnSaveRemoveButton->setChecked(false);
        d().updatePointOfInterest();
        ASSERT_TRUE(d().m_pPOIResetButton->isEnabled());
        const int before = runs();
        d().m_pPOIResetButton->click();
        EXPECT_EQ(runs() - before, on ? 1 : 0);
        const SPOI p = EnginePOI();
        EXPECT_EQ(p.on, 0);
        EXPECT_FLOAT_EQ(p.x, 0.5f);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_FLOAT_EQ(p.size, 90.0f / 190.0f);
        EXPECT_TRUE(d().m_pPOIOnSaveRemoveButton->isChecked());
        EXPECT_FALSE(d().m_pPOIResetButton->isEnabled());
    }
}

TEST_F(PointOfInterest, ResetButtonDisabledWithinAThousandthOfTheDefaults)
{
    struct Case
    {
        float x, y;
        int size;
        bool enabled;
    };
    // A position counts as default within 0.001: 0.5009 is off by 0.0009 and keeps the button
    // disabled, 0.502 is off by 0.002 and enables it. The size has no tolerance, so 99 and 101
    // both enable it.
    const Case cases[] = {
        {0.5f, 0.5f, 100, false},    {0.5009f, 0.4991f, 100, false}, {0.502f, 0.5f, 100, true},
        {0.5f, 0.498f, 100, true},   {0.5f, 0.5f, 101, true},        {0.5f, 0.5f, 99, true},
    };
    for (const Case& c : cases) {
        d().m_pPOIPositionPicker->setPoint(c.x, c.y, 0);
        d().m_pPOISizeSlider->setValue(c.size);
        d().updatePointOfInterest();
        EXPECT_EQ(d().m_pPOIResetButton->isEnabled(), c.enabled) << c.x << " " << c.y << " " << c.size;
    }
}

TEST_F(PointOfInterest, FullSizeOptionInPreviewModeTogglesThePreviewInsteadOfARun)
{
    QPushButton* preview = w().m_pImagePreview->previewModeButton();
    ASSERT_NE(preview, nullptr);
    const bool savedMode = g_Options.m_bPreviewMode;
    const bool savedButton = preview->isChecked();
    g_Options.m_bPreviewMode = true;
    w().m_pOptionsWindow->m_pAutoPOIFullsizeCheckBox->setChecked(true);
    int toggles = 0;
    // The connection is cut before the test ends because the lambda writes to a local counter.
    const auto c = QObject::connect(preview, &QPushButton::toggled, [&toggles] { ++toggles; });
    d().m_pPOIButton->click();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(runs(), 0);

    // off again: a run; on without the option, or at full resolution: a run
    d().m_pPOIButton->click();
    EXPECT_EQ(runs(), 1);
    w().m_pOptionsWindow->m_pAutoPOIFullsizeCheckBox->setChecked(false);
    d().m_pPOIButton->click();
    EXPECT_EQ(runs(), 2);
    // setChecked switches the point off without a run, so the count goes from 2 to 3 by the next
    // click alone.
    d().m_pPOIButton->setChecked(false);
    w().m_pOptionsWindow->m_pAutoPOIFullsizeCheckBox->setChecked(true);
    g_Options.m_bPreviewMode = false;
    d().m_pPOIButton->click();
    EXPECT_EQ(runs(), 3);
    EXPECT_EQ(toggles, 1);
    QObject::disconnect(c);
    // Signals stay blocked while the old state returns, so restoring the button does not set off a
    // preview switch.
    preview->blockSignals(true);
    preview->setChecked(savedButton);
    preview->blockSignals(false);
    g_Options.m_bPreviewMode = savedMode;
}

TEST_F(PointOfInterest, MagnifierCentreFollowsRequestsUnlessNegative)
{
    d().updateRadarImage(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.25f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualY, 0.75f);
    d().updateRadarImage(-1.0f, -1.0f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.25f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualY, 0.75f);
    EXPECT_EQ(d().m_fRadarLastX, -1.0f);
    // Zero is a valid centre at the edge; only a negative value means keep the present one.
    d().updateRadarImage(0.0f, 0.4f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.0f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualY, 0.4f);
    // locked: only the request is kept
    d().m_bRadarLocked = true;
    d().updateRadarImage(0.9f, 0.9f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.0f);
    EXPECT_FLOAT_EQ(d().m_fRadarLastX, 0.9f);
    d().m_bRadarLocked = false;
}

TEST_F(PointOfInterest, TwoClicksOnTheMagnifierReturnToTheFirstMode)
{
    // the project reset's picture is the engine's empty magnifier
    d().resetRadarPicture();
    const QSize size = Dock::radarPictureSize();
    std::vector<unsigned int> empty(size_t(size.width()) * size.height());
    ASSERT_EQ(MP_UI_RenderEmptyMagnifier(empty.data(), size.width(), size.height(), size.width()), 0);
    // QImage wraps the vector's memory without a copy, so empty has to outlive want. A row takes 4
    // bytes per pixel.
    const QImage want(reinterpret_cast<const uchar*>(empty.data()), size.width(), size.height(), 4 * size.width(),
                      QImage::Format_ARGB32);
    // Both sides need the same format, since QImage compares the format as well as the pixels.
    EXPECT_EQ(d().m_pRadarLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), want);

    QTest::mouseClick(d().m_pRadarLabel, Qt::LeftButton);
    EXPECT_EQ(d().m_iRadarMode, 1);
    QTest::mouseClick(d().m_pRadarLabel, Qt::LeftButton);
    EXPECT_EQ(d().m_iRadarMode, 0);
}

TEST_F(PointOfInterest, LockNeedsAVisibleDockAndTheMouseOverThePreview)
{
    _QPreviewLabel* label = w().m_pImagePreview->previewLabel();
    ASSERT_NE(label, nullptr);
    // isVisible is true only when the parent windows are shown too, so the main window comes
    // first.
    w().show();
    d().show();
    ASSERT_TRUE(d().isVisible());
    ASSERT_FALSE(label->mouseInside());
    d().updateRadarImage(0.3f, 0.6f);
    d().OnRadarLock();  // mouse outside the preview
    EXPECT_FALSE(d().m_bRadarLocked);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(label, &enter);
    ASSERT_TRUE(label->mouseInside());
    d().hide();
    d().OnRadarLock();  // dock hidden
    EXPECT_FALSE(d().m_bRadarLocked);
    d().show();
    d().OnRadarLock();
    EXPECT_TRUE(d().m_bRadarLocked);
    d().updateRadarImage(0.9f, 0.1f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.3f);
    // unlocking re-centres on the last request
    d().OnRadarLock();
    EXPECT_FALSE(d().m_bRadarLocked);
    EXPECT_FLOAT_EQ(d().m_fRadarActualX, 0.9f);
    EXPECT_FLOAT_EQ(d().m_fRadarActualY, 0.1f);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    w().hide();
}

TEST_F(PointOfInterest, RadarToolTipCarriesTheShortcutAndTheWindowButtonRefusesAnEmptyComparison)
{
    d().setRadarToolTip(QStringLiteral("Ctrl+L"));
    EXPECT_EQ(d().radarToolTipKey(), QStringLiteral("Ctrl+L"));
    CSRCompareWindow* compare = w().m_pSRCompareWindow;
    ASSERT_NE(compare, nullptr);
    // no series: nothing to compare, the window stays closed (a modal run
    // would block this test)
    bool opened = false;
    // The timer is queued before the click, so it would also fire inside a modal loop and close
    // the window instead of letting the test hang.
    QTimer::singleShot(0, compare, [&] {
        opened = compare->isVisible();
        if (opened)
            compare->OnAccept();
    });
    d().m_pRadarWindowButton->click();
    // Runs the queued check when no dialog opened; otherwise it would fire after opened has gone
    // out of scope.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(compare->GetData().pOriginal, nullptr);
}

TEST(MagnifierPicture, SizeFollowsTheScreenClass)
{
    struct Case
    {
        int screenW, screenH;
        QSize picture;
    };
    // The heights are three quarters of the widths, rounded down: 310 * 3 / 4 = 232.5 gives 232.
    const Case cases[] = {{1920, 1080, {310, 232}}, {2560, 1440, {380, 285}}, {3840, 2160, {480, 360}}};
    for (const Case& c : cases) {
        MP_InitSettings(1, c.screenW, c.screenH);
        EXPECT_EQ(Dock::radarPictureSize(), c.picture) << c.screenW;
    }
    // The engine settings are global, so the last size in the table must not stay behind for other
    // tests.
    MP_InitSettings(1, 1920, 1080);
}

} // namespace
