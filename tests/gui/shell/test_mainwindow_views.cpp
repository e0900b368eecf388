/*
 * Runs three paths of the main window on a series of three exposures: forced recalculation, the
 * switch to series editing and the use of RAW adjustment data. Results are read from counters such
 * as fusion calls and progress windows, and from the state of the docks and the preview. The
 * counters and the live preview mode are global, so a test resets them before it measures.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "model/raw_module_data.h"
#include "gui/tools/tool_windows.h"

#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using TestSupport::ProgressWindowsMade;

class MainWindowViews : public CCalcWindowTest
{
};

TEST_F(MainWindowViews, RecalculationIsForcedAndRedrawsOnlyWhenAsked)
{
    HDRMainWindow& w = window();
    w.recalculateSeries(true, true);   // without a series: nothing
    EXPECT_EQ(ProgressWindowsMade(), 0);
    MakeSeries(3);
    struct SCase
    {
        bool redraw;
        bool live;
        int windows;
    };
    for (const SCase& c : {SCase{true, false, 1}, SCase{false, false, 1}, SCase{true, true, 0}}) {
        DispatchCounts().clear();
        ProgressWindowsMade() = 0;
        // With live preview on, the same recalculation runs without a progress window, hence the 0
        // in the third case.
        MP_UI_SetLivePreviewMode(c.live ? 1 : 0);
        w.updateDockWidgets(3);
        // QImage gives its data a new cache key when it is changed or replaced, so comparing keys
        // shows a redraw without comparing pixels.
        const qint64 key = w.m_pImagePreview->image().cacheKey();
        w.recalculateSeries(c.redraw, true);
        MP_UI_SetLivePreviewMode(0);
        EXPECT_GT(Calls(kFusion), 0);
        EXPECT_EQ(ProgressWindowsMade(), c.windows);
        EXPECT_EQ(w.m_pImagePreview->image().cacheKey() != key, c.redraw);
        EXPECT_EQ(w.m_pExposureSeriesDock->isVisible(), c.redraw);
    }
}

TEST_F(MainWindowViews, EditingTheSeriesLeavesThePostProcessingView)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    // A local object stands in as the current setting, so the null check below proves that
    // entering the edit mode drops it.
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    MP_UI_SetExposureEditMode(0);
    w.editExposureLatitude();
    EXPECT_EQ(w.m_pCurrentPostProcessing, nullptr);
    EXPECT_EQ(MP_GetExposureEditMode(), 1);
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_TRUE(w.editExposureLatitudeAct->isChecked());
    EXPECT_FALSE(w.m_pImagePreview->isShowLimitsButtonShown());
    EXPECT_TRUE(w.m_pImagePreview->isDepthMapButtonShown());
    EXPECT_FALSE(w.m_pImagePreview->image().isNull());
    EXPECT_EQ(Calls(kFusion), 0);
}

TEST_F(MainWindowViews, ARawAdjustmentChangesTheExposuresAndRecomputesTheGeometry)
{
    HDRMainWindow& w = window();
    w.applyRawModuleData(nullptr);
    CExposureSeries* series = MakeSeries(3);
    CExposure* e = series->m_vExposures[0];
    const std::vector<uint16_t> before(e->m_pImage, e->m_pImage + size_t(kW) * kH * 3);
    SRawModuleData record;   // every value 0: far from neutral
    w.m_pCropWindow->m_Settings.bCropUsed = true;   // cleared by the data reset
    w.applyRawModuleData(&record);
    EXPECT_NE(std::vector<uint16_t>(e->m_pImage, e->m_pImage + size_t(kW) * kH * 3), before);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_FALSE(w.m_pCropWindow->m_Settings.bCropUsed);
    EXPECT_EQ(g_pProgressThread, nullptr);
}

} // namespace
