/*
 * Checks when the main window recomputes a picture and when it leaves it alone. Two counted
 * operators mark the two stages: kFusion merges the exposures into the series image, kChain
 * processes that image with the current setting. A test builds a series, clears the dispatch
 * counts where earlier steps have already run an operator, fires a slot, then reads the counts,
 * the number of progress windows and the preview's cache key. Options and globals are shared
 * state, so several tests put back what they changed.
 */
#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/raw/hdr_raw_development_window.h"
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include "modal_script.h"
#include "gui/shell/hdr_mainwindow_calc.h"
#include "gui/widgets/hdr_slider.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using TestSupport::ProgressWindowsMade;

class MainWindowCalc : public CCalcWindowTest
{
protected:
    // Qt gives an image a new cache key when its pixels are modified or a separately built one
    // takes its place, so an equal key proves that the preview was not redrawn, without comparing
    // pixels.
    qint64 PreviewKey() const { return window().m_pImagePreview->image().cacheKey(); }
};

// The plain form needs a difference between the dock and what the series was last computed with,
// so an untouched dock costs no fusion and no progress window; the forced form needs none.
TEST_F(MainWindowCalc, OperatorUpdatedComputesOnlyForChangedInputsWhileTheForcedFormAlwaysComputes)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    w.updateExposureDisplay(false, true, false);
    const qint64 shown = PreviewKey();

    w.operatorUpdated();
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_EQ(PreviewKey(), shown);
    EXPECT_EQ(ProgressWindowsMade(), 0);

    // a slider of the operator moved: computed and redrawn in one window
    ASSERT_EQ(w.m_pHDROperatorDock->getSelectedOperatorName(), QString::fromLatin1(kFusion));
    // Slider row 1 of the dock feeds parameter row 0 of the series, and for this slider the
    // relative position equals the value: 0.8 set here is 0.8 in m_fParams[0][0] below.
    w.m_pHDROperatorDock->m_ppParameterSliders[1][0]->setValueRel(0.8f);
    w.operatorUpdated();
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_NE(PreviewKey(), shown);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    EXPECT_FLOAT_EQ(w.m_pExposureSeries->m_fParams[0][0], 0.8f);

    for (int run = 1; run <= 2; ++run) {
        DispatchCounts().clear();
        w.operatorUpdatedForced();
        EXPECT_GT(Calls(kFusion), 0) << run;
    }
    EXPECT_EQ(g_pProgressThread, nullptr);
    w.m_pHDROperatorDock->resetOperatorParameters(1);
}

// A new weight for one exposure normally turns the preset to 0, "custom". A previous weight of -1
// is the exception: the preset survives, and the fusion run that follows writes the preset's
// weight over the new one.
TEST_F(MainWindowCalc, GlobalWeightKeepsThePresetOnlyWhenThePreviousWeightWasExactlyMinusOne)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // A kept preset is applied again by the fusion run: the exposure ends
    // with the preset's weight; "custom" keeps the one given.
    series->CalcGlobalHDRWeights(2);
    // Preset 2 gives this weight to the first exposure. It has to differ from 0.25, or the check
    // in the loop could not tell a reapplied preset from a kept manual weight.
    const float luminance = series->m_vExposures[0]->m_fGlobalWeight;
    ASSERT_NE(luminance, 0.25f);
    struct SCase
    {
        float previous;
        int expectedPreset;
    };
    // -0.999 lies next to -1 but loses the preset, so the comparison is exact and has no
    // tolerance.
    const SCase cases[] = {{-1.0f, 2}, {1.0f, 0}, {-0.999f, 0}, {0.0f, 0}};
    for (const SCase& c : cases) {
        CExposure* e = series->m_vExposures[0];
        e->m_fGlobalWeight = c.previous;
        w.m_pExposureSeriesDock->ResetPresetToIndex(2);
        DispatchCounts().clear();
        w.globalWeightChanged(e, 0.25f);
        EXPECT_EQ(w.m_pExposureSeriesDock->weightPresetIndex(), c.expectedPreset) << c.previous;
        EXPECT_FLOAT_EQ(e->m_fGlobalWeight, c.expectedPreset == 0 ? 0.25f : luminance) << c.previous;
        EXPECT_GT(Calls(kFusion), 0) << c.previous;
        EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    }
    // the same weight again: nothing to compute
    DispatchCounts().clear();
    // Relies on the last case having ended custom with 0.25 in the exposure; after a kept preset
    // the stored weight would be the preset's, and this call would count as a change.
    w.globalWeightChanged(series->m_vExposures[0], 0.25f);
    EXPECT_EQ(Calls(kFusion), 0);
}

TEST_F(MainWindowCalc, SyntheticExposureValueSlot)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // The return value is false here even though the exposure is added; the new one lands at the
    // end of m_vExposures, which the next two lines depend on.
    ASSERT_FALSE(series->ToggleSyntheticExposure(nullptr, 0.7f, true, false));
    CExposure* synthetic = series->m_vExposures.back();
    ASSERT_TRUE(synthetic->m_bSynthetic);
    CExposure* master = series->m_pMaster;
    ASSERT_TRUE(series->CalcHDR(true, true));
    w.updateDockWidgets(2);
    DispatchCounts().clear();

    // the current value: only the docks switch
    w.synExposureValueChanged(master, master->m_fExposureValue);
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());

    // a new value on the master: the synthetic exposure follows before the
    // comparison, then the fusion runs in one progress window that closes
    const std::vector<uint16_t> before(synthetic->m_pImage, synthetic->m_pImage + size_t(kW) * kH * 3);
    w.synExposureValueChanged(master, 0.6f);
    EXPECT_FLOAT_EQ(master->m_fExposureValue, 0.6f);
    // The slot rewrites the synthetic exposure's pixels, so the old ones were copied: three 16-bit
    // values per pixel, kW * kH * 3 in all. m_pImage is read afresh here, which holds even if the
    // buffer was replaced.
    EXPECT_NE(std::vector<uint16_t>(synthetic->m_pImage, synthetic->m_pImage + size_t(kW) * kH * 3), before);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    EXPECT_EQ(g_pProgressThread, nullptr);

    // without real-time mode nothing is computed, the project counts as changed
    g_Options.m_bRealTimeMode = false;
    DispatchCounts().clear();
    w.saveProjectAct->setEnabled(false);
    w.synExposureValueChanged(master, 0.4f);
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(g_pProgressThread, nullptr);
}

TEST_F(MainWindowCalc, RefreshInTheExposureViewLeavesTheResultUnchanged)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // a setting stays current behind the exposure view
    CPostProcessing setting;
    setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
    w.m_pCurrentPostProcessing = &setting;
    ASSERT_TRUE(w.m_pExposureSeriesDock->isVisible());
    const std::vector<uint16_t> before(series->m_pImage, series->m_pImage + size_t(kW) * kH * 3);
    w.m_pImagePreview->setCalculationAborted(true);
    w.refreshClicked();
    EXPECT_EQ(Calls(kFusion) + Calls(kChain), 0);
    EXPECT_EQ(std::vector<uint16_t>(series->m_pImage, series->m_pImage + size_t(kW) * kH * 3), before);
    EXPECT_FALSE(w.m_pImagePreview->isCalculationAborted());

    // in the post-processing view the chain runs once, forced, and the
    // real-time mode is left as it was
    g_Options.m_bRealTimeMode = false;
    // Dock state 3 is the post-processing view. Real-time mode is off by now, so the chain runs
    // because the refresh forces it; the force flag must be down again afterwards, or later
    // updates would recompute without need.
    w.updateDockWidgets(3);
    w.refreshClicked();
    EXPECT_GT(Calls(kChain), 0);
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_FALSE(g_Options.m_bRealTimeMode);
    EXPECT_FALSE(setting.m_bForceUpdate);
}

TEST_F(MainWindowCalc, PostProcessingTriggeredWhileCheckedKeepsTheActionChecked)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    w.updateExposureDisplay(false, true, false);
    ASSERT_TRUE(w.postProcessingAct->isEnabled());
    w.updateDockWidgets(3);
    ASSERT_TRUE(w.postProcessingAct->isChecked());
    w.updateDockWidgets(4);
    const int radar = w.m_pPostProcessingDockWidget->radarUpdateCount();
    // Triggering a checked, checkable action unchecks it in Qt unless an exclusive group holds it,
    // so the check mark has to be set again while the view switches from dock state 4 to the
    // presets.
    w.postProcessingAct->trigger();
    EXPECT_TRUE(w.postProcessingAct->isChecked());
    EXPECT_TRUE(w.m_pPresetsDockWidget->isVisible());
    // nothing else: no progress, no chain, no magnifier redraw
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_EQ(w.m_pPostProcessingDockWidget->radarUpdateCount(), radar);

    // from the exposure view the presets take over in one progress window
    w.updateDockWidgets(1);
    w.postProcessingAct->trigger();
    EXPECT_TRUE(w.postProcessingAct->isChecked());
    EXPECT_TRUE(w.m_pPresetsDockWidget->isVisible());
    EXPECT_EQ(ProgressWindowsMade(), 1);
}

// Without any preset the post-processing view still binds a setting: the
// user adds an operator, the chain runs it, and leaving and re-entering the
// view keeps it; a reset empties it again.
TEST_F(MainWindowCalc, PostProcessingWithoutPresetsBindsAnEmptySettingThatTakesOperators)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    w.updateExposureDisplay(false, true, false);
    ASSERT_EQ(w.m_pPresetsDockWidget->presetCount(), 0);
    HDRPostProcessingDockWidget& dock = *w.m_pPostProcessingDockWidget;
    w.updateDockWidgets(1);
    w.postProcessingAct->trigger();
    // Kept for identity checks: re-entering the view and binding again must give this very object,
    // since a fresh one would lose the user's operator.
    CPostProcessing* bound = w.m_pCurrentPostProcessing;
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(dock.postProcessing(), bound);
    EXPECT_TRUE(bound->m_vecOperators.empty());
    EXPECT_FALSE(w.m_pExposureSeriesDock->isVisible());

    // m_lstKernels and m_vecCatalogueItems run in parallel, so the index found in one picks the
    // item in the other. A missing kernel gives -1, hence the assertion before the lookup.
    const int index = dock.m_lstKernels.indexOf(QString::fromLatin1(kChain));
    ASSERT_GE(index, 0);
    ASSERT_NE(dock.addNewOperator(dock.m_vecCatalogueItems[index]), nullptr);
    ASSERT_EQ(bound->m_vecOperators.size(), 1u);
    EXPECT_EQ(bound->m_vecOperators[0].strKernel, QString::fromLatin1(kChain));
    EXPECT_EQ(dock.m_pChoosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (1/1)"));

    w.editExposureLatitude();
    EXPECT_EQ(w.m_pCurrentPostProcessing, nullptr);
    w.postProcessingAct->trigger();
    EXPECT_EQ(w.m_pCurrentPostProcessing, bound);
    EXPECT_EQ(bound->m_vecOperators.size(), 1u);
    EXPECT_EQ(dock.m_pChoosenFilterList->count(), 1);

    // Without a series there is nothing to bind.
    w.m_pCurrentPostProcessing = nullptr;
    BindDefaultPostProcessing(w);
    EXPECT_EQ(w.m_pCurrentPostProcessing, bound);
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    w.m_pCurrentPostProcessing = nullptr;
    BindDefaultPostProcessing(w);
    EXPECT_EQ(w.m_pCurrentPostProcessing, nullptr);
    dock.setPostProcessing(nullptr);
}

// Saving from the post-processing view while the chain's image is gone (or
// left at another size) runs the chain again and writes the file.
TEST_F(MainWindowCalc, SavingFromThePostProcessingViewWithoutAChainImageComputesItAndWrites)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // With preview mode on, the working size would be the preview size, while the checks below
    // expect the file at the full m_iWidth by m_iHeight.
    g_Options.m_bPreviewMode = false;
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    ReleasePostProcessingImages();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("result.tiff"));
    DispatchCounts().clear();
    EXPECT_TRUE(w.saveResultImage(path));
    EXPECT_GT(Calls(kChain), 0);
    ASSERT_TRUE(QFileInfo::exists(path));
    FIBITMAP* saved = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(saved)), series->m_iWidth);
    EXPECT_EQ(int(FreeImage_GetHeight(saved)), series->m_iHeight);
    FreeImage_Unload(saved);
}

TEST_F(MainWindowCalc, PreviewModeInThePostProcessingViewRecomputesFusionAndChainInOneProgressWindow)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    w.previewModeToggled(true);
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_GT(Calls(kChain), 0);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    // the chain ran at the new working size
    EXPECT_EQ(g_pPostProcessingImage.iWidth, series->m_iPreviewWidth);
    EXPECT_EQ(w.m_pImagePreview->image().width(), series->m_iPreviewWidth);
}

// A series whose fusion result alone exists, of the given size.
CExposureSeries* ResultOnlySeries(int width, int height)
{
    // The caller owns the series and deletes it. A function that returns a value cannot use the
    // ASSERT macros, hence the EXPECT on Allocate.
    auto* series = new CExposureSeries();
    series->m_iWidth = width;
    series->m_iHeight = height;
    series->m_iPreviewWidth = 64;
    series->m_iPreviewHeight = 36;
    EXPECT_TRUE(series->Allocate());
    std::fill(series->m_pImage, series->m_pImage + size_t(width) * height * 3, uint16_t(20000));
    return series;
}

// Time comes from a settable clock in milliseconds, and the wait grows with the pixel count: 3840
// x 2160 waits 3000, while 7680 x 4320 has four times the pixels and waits 12000.
TEST_F(MainWindowCalc, LivePreviewRedrawsThePostProcessedResultAtMostOncePerThreeSecondsPerUhdImage)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        int width, height;
        double interval;
    };
    for (const SCase& c : {SCase{3840, 2160, 3000.0}, SCase{7680, 4320, 12000.0}}) {
        w.m_pExposureSeries = ResultOnlySeries(c.width, c.height);
        CPostProcessing setting;
        setting.m_bChanged = true;
        w.m_pCurrentPostProcessing = &setting;
        double now = 1000.0;
        // The clock reads now by reference, so the loop moves time forward without sleeping.
        w.setRedrawClock([&now] { return now; });
        // Far enough back that the call at offset 0 redraws. It also matters for the second size:
        // the first ends with its last redraw at 4000, while now starts again at 1000.
        w.m_dLastResultRedrawTime = -1.0e300;
        MP_UI_SetLivePreviewMode(1);
        // calls at these times; the ones marked redraw
        const std::vector<std::pair<double, bool>> burst = {
            {0.0, true}, {1.0, false}, {c.interval - 1.0, false}, {c.interval, true}, {c.interval + 5.0, false}};
        // For an interval of 3000: 0 redraws, 1 and 2999 do not, 3000 does because the limit is
        // inclusive, 3005 does not as just 5 have passed. The redraw at 3000, one millisecond
        // after a refused call, shows that refused calls do not restart the wait.
        for (const auto& [offset, redraw] : burst) {
            now = 1000.0 + offset;
            const qint64 key = PreviewKey();
            w.updateCurrentPostProcessing();
            EXPECT_EQ(PreviewKey() != key, redraw) << c.width << " at " << offset;
        }
        EXPECT_EQ(ProgressWindowsMade(), 0);
        MP_UI_SetLivePreviewMode(0);
        w.m_pCurrentPostProcessing = nullptr;
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        ReleasePostProcessingImages();
    }
    EXPECT_FLOAT_EQ(ResultRedrawFactor(1920, 1080), 1.0f);
}

TEST_F(MainWindowCalc, ASettingWithoutChangeOrForceIsNotRecomputed)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    w.updateCurrentPostProcessing();
    EXPECT_EQ(Calls(kChain), 0);
    EXPECT_EQ(ProgressWindowsMade(), 0);
    EXPECT_TRUE(w.m_pPostProcessingDockWidget->isVisible());   // Docks 4 still

    setting.m_bChanged = true;
    w.updateCurrentPostProcessing();
    EXPECT_GT(Calls(kChain), 0);
    EXPECT_EQ(ProgressWindowsMade(), 1);
    EXPECT_FALSE(setting.m_bChangedForAllPresets);
}

TEST_F(MainWindowCalc, TheSamePresetAppliedTwiceInRealTimeModeComputesOnce)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    HDRPresetGroupBox* tile = w.m_pPresetsDockWidget->addPresetGroupBox(QString(), true);
    CPostProcessing& setting = *tile->m_pPostProcessing;
    setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
    w.updatePostProcessing(&setting, tile);
    const int first = Calls(kChain);
    EXPECT_GT(first, 0);
    EXPECT_EQ(w.m_pCurrentPostProcessing, &setting);
    EXPECT_TRUE(tile->m_bCalculated);
    w.updatePostProcessing(&setting, tile);
    EXPECT_EQ(Calls(kChain), first);

    // without real-time mode an applied preset is forced
    g_Options.m_bRealTimeMode = false;
    // With real-time mode off, the unchanged setting that was just skipped is computed: applying a
    // preset raises the force flag, which must be down again when the call returns.
    w.updatePostProcessing(&setting, tile);
    EXPECT_GT(Calls(kChain), first);
    EXPECT_FALSE(setting.m_bForceUpdate);
}

// The preset previews are held back by a count, not a switch, so holds can nest. A trigger that
// released once too often could start the preview timer under an outer hold; once too few would
// keep the previews waiting.
TEST_F(MainWindowCalc, EveryHoldingTriggerLeavesTheHoldCountAtItsEntryValue)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    HDRPresetGroupBox* tile = w.m_pPresetsDockWidget->addPresetGroupBox(QString(), true);
    CPostProcessing& setting = *tile->m_pPostProcessing;
    setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
    setting.m_bChanged = true;
    tile->setHighlighted(true);
    // The order counts: the second entry binds the setting, and the third works with that one.
    const std::vector<std::pair<const char*, std::function<void()>>> triggers = {
        {"updateCurrentPostProcessing without setting", [&] { w.updateCurrentPostProcessing(); }},
        {"updateCurrentPostProcessing", [&] {
             w.m_pCurrentPostProcessing = &setting;
             w.updateCurrentPostProcessing();
         }},
        {"updateCurrentPostProcessing not real time", [&] {
             g_Options.m_bRealTimeMode = false;
             w.updateCurrentPostProcessing();
             g_Options.m_bRealTimeMode = true;
         }},
        {"updatePostProcessing", [&] { w.updatePostProcessing(&setting, tile); }},
        {"updatePostProcessing null", [&] { w.updatePostProcessing(nullptr, nullptr); }},
        {"updatePostProcessing preview", [&] { w.updatePostProcessing(&setting, tile, true); }},
        {"previewModeToggled", [&] { w.previewModeToggled(false); }},
    };
    BeginPresetsRefreshHold();
    for (const auto& [name, trigger] : triggers) {
        trigger();
        EXPECT_EQ(g_iPresetsRefreshHold, 1) << name;
        EXPECT_FALSE(w.m_pPresetsDockWidget->previewTimer()->isActive()) << name;
    }
    ReleasePresetsRefreshHold();
    EXPECT_EQ(g_iPresetsRefreshHold, 0);
    EXPECT_FALSE(tile->m_pPreviewLabel->pixmap().isNull());
}

// Closing the window unconfirmed makes the call return false, yet the new series stays in the main
// window, empty and already carrying the default fusion operator; callers cannot read false as "no
// series".
TEST_F(MainWindowCalc, PrepareWithTheRawWindowClosedUnconfirmedKeepsTheNewEmptySeries)
{
    HDRMainWindow& w = window();
    HDRRAWDevelopmentWindow* raw = w.m_pRAWDevelopmentWindow.get();
    ASSERT_NE(raw, nullptr);
    // the window is closed unconfirmed as soon as it shows
    const TestSupport::CModalScript script;
    int shows = 0;
    const QMetaObject::Connection counting =
        QObject::connect(raw, &HDRRAWDevelopmentWindow::closed, [&shows] { ++shows; });
    struct SCase
    {
        int allowed;
        bool alwaysShown;
        bool result;
        int shown;
    };
    // The window shows just when it is allowed and its box is ticked: 1 with true opens it once, 1
    // with false skips it, and 0 wins over a ticked box.
    for (const SCase& c : {SCase{1, true, false, 1}, SCase{1, false, true, 0}, SCase{0, true, true, 0}}) {
        MP_UI_SetRawDevelopmentAllowed(c.allowed);
        raw->m_pShowAgainCheckBox->setChecked(c.alwaysShown);
        const int shownBefore = shows;
        EXPECT_EQ(w.prepareExposureSeries(), c.result);
        ASSERT_NE(w.m_pExposureSeries, nullptr);
        EXPECT_TRUE(w.m_pExposureSeries->m_vExposures.isEmpty());
        EXPECT_EQ(w.m_pExposureSeries->m_strFusionOperator, QString::fromLatin1(kFusion));
        EXPECT_FLOAT_EQ(w.m_pExposureSeries->m_fParams[4][0], 0.05f);
        EXPECT_EQ(shows - shownBefore, c.shown);
        // an existing series is kept and only takes the operator
        CExposureSeries* kept = w.m_pExposureSeries;
        // True in the first case as well: a second showing would be closed unconfirmed and give
        // false, so the window is not shown for an existing series.
        EXPECT_TRUE(w.prepareExposureSeries());
        EXPECT_EQ(w.m_pExposureSeries, kept);
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
    }
    raw->m_pShowAgainCheckBox->setChecked(false);
    // The lambda refers to the local counter, and the window outlives the test function, so the
    // connection must go before shows does.
    QObject::disconnect(counting);
    QFile::remove(HDRRAWDevelopmentWindow::settingsPath(QStringLiteral("rawdev")));
}

// There are two levels of readiness: saving, printing, copying and sending need the fused image,
// while post-processing and latitude editing need just a series.
TEST_F(MainWindowCalc, ResultCommandsAreEnabledOnlyWhileTheFusionResultExists)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3, false);
    ASSERT_EQ(series->m_pImage, nullptr);
    QAction* const result[] = {w.saveResultImageAct, w.printResultImageAct, w.clipboardResultImageAct,
                               w.sendResultImageToKorrelAct, w.sendResultImageToAct};
    w.updateExposureDisplay(false, true, false);
    for (QAction* a : result)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w.postProcessingAct->isEnabled());
    EXPECT_TRUE(w.editExposureLatitudeAct->isEnabled());

    ASSERT_TRUE(series->CalcHDR(true, true));
    w.updateExposureDisplay(false, true, false);
    for (QAction* a : result)
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.m_pImagePreview->image().isNull());

    // without a series everything goes off and the preview is cleared
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    w.updateExposureDisplay(false, true, false);
    for (QAction* a : result)
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(w.postProcessingAct->isEnabled());
    EXPECT_TRUE(w.m_pImagePreview->image().isNull());
}

} // namespace
