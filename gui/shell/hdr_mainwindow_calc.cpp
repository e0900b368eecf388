// Calculation triggers: how a command or a dock signal becomes a fusion or
// post-processing run and then a redraw. Every fusion recomputation goes
// through CExposureSeries::CalcHDR (compare, clear and compute, or forced);
// every post-processing change re-runs the chain through
// updateCurrentPostProcessing. All of it runs on the GUI thread.

#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/hdr_mainwindow_calc.h"

#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/tool_windows.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// A missing label yields a default QSize, which Qt defines as invalid with width and height -1,
// not 0 x 0.
QSize LabelSize(const QLabel* label)
{
    return label ? label->size() : QSize();
}

// A changed tile offers to reset or save its preset.
void EnablePresetButtons(HDRPresetGroupBox* tile)
{
    // The tile must not be null, and its reset button is taken as present; the save button is
    // optional and is checked.
    tile->m_pResetButton->setEnabled(true);
    if (tile->m_pSaveButton)
        tile->m_pSaveButton->setEnabled(true);
}

} // namespace

// Scales the redraw interval with the pixel count and never goes below 1. For example, 3840 x 2160
// gives 8294400 / 8294400 = 1.0, 7680 x 4320 gives 4.0, and 1920 x 1080 would give 0.25 but is
// raised to 1.0. The conversion to float comes before the multiplication, so large sizes cannot
// overflow an int.
float ResultRedrawFactor(int width, int height)
{
    return std::max(1.0f, float(width) * float(height) / 8294400.0f);
}

// ---- Shared steps ---------------------------------------------------------------------

bool HDRMainWindow::inExposureView() const
{
    return m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible();
}

// The state check runs before CalcHDR and its answer is dropped, so CalcHDR is called either way.
// The series must exist; callers check that first.
bool HDRMainWindow::clearAndCompute(bool forced, bool fullSizeOnly)
{
    m_pExposureSeries->HasCalcStateChanged(true);
    return m_pExposureSeries->CalcHDR(forced, fullSizeOnly);
}

// Number of steps to announce to HDRProgressThread: one for the basic run plus one per active
// extra stage. With the denoise and tone optimizers active and no neurons loaded this gives 1 + 1
// + 1 + 0 + 0 = 3. The conditions must stay the same as in planPostProcessingProgress, or the
// announced count and the planned steps drift apart.
int HDRMainWindow::postProcessingPlanSteps() const
{
    const HDRPostProcessingDockWidget* dock = m_pPostProcessingDockWidget;
    if (!dock)
        return 1;
    return 1 + int(dock->isDenoiseOptimizerActive()) + int(dock->isToneOptimizerActive()) +
           int(dock->isVirtualDetailActive()) + int(MP_NN_GetNeuronCount() > 0 && dock->isNNActive());
}

// Plans one step for the basic run and one per active stage, under the conditions that
// postProcessingPlanSteps counts. Callers create the HDRProgressThread with that count first and
// then call this.
void HDRMainWindow::planPostProcessingProgress()
{
    const HDRPostProcessingDockWidget* dock = m_pPostProcessingDockWidget;
    PlanProgressStep(5);
    if (dock) {
        if (dock->isDenoiseOptimizerActive())
            PlanProgressStep(12);
        if (dock->isToneOptimizerActive())
            PlanProgressStep(13);
        if (dock->isVirtualDetailActive())
            PlanProgressStep(44);
        if (MP_NN_GetNeuronCount() > 0 && dock->isNNActive())
            PlanProgressStep(49);
    }
    AddProgressText(5, tr("Berechne Post Processing"), 0);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Tonemapping"));
}

// Series and source image are handed over before Process is called. Process gets the series
// dimensions even when the source is the smaller preview or the target is a tile label, so source
// size, target size and series size are three separate things here. The series must not be null.
void HDRMainWindow::runPostProcessing(CPostProcessing* setting, const unsigned short* source, int sw, int sh, int tw,
                                      int th, bool preview)
{
    setting->SetExposureSeries(m_pExposureSeries);
    SetPostProcessingImage(source, sw, sh, tw, th, preview);
    setting->Process(m_pExposureSeries->m_iWidth, m_pExposureSeries->m_iHeight, preview);
}

void HDRMainWindow::redrawResultHistogram()
{
    if (!m_pHistogramDock)
        return;
    const QSize box = LabelSize(m_pHistogramDock->pictureLabel());
    updateHistogramDisplay(nullptr, true, box.width(), box.height(), true);
}

void HDRMainWindow::forcedPostProcessingRun()
{
    // The pointer is kept so that the flag is cleared on the same setting it was set on, even if
    // the current setting changes during the update. The flag lets the run go ahead without
    // m_bChanged; it does not get past the real-time check.
    CPostProcessing* const setting = m_pCurrentPostProcessing;
    if (setting)
        setting->m_bForceUpdate = true;
    updateCurrentPostProcessing();
    if (setting)
        setting->m_bForceUpdate = false;
}

void HDRMainWindow::refreshPostProcessing()
{
    forcedPostProcessingRun();
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
    if (m_pImagePreview)
        m_pImagePreview->calculationFinished(false);
}

// Returns true when the caller may calculate at once. Otherwise the preview is told that a
// calculation is pending and the caller is expected to stop.
bool HDRMainWindow::realTimeOrMarkChanged()
{
    if (g_Options.m_bRealTimeMode)
        return true;
    if (m_pImagePreview)
        m_pImagePreview->calculationFinished(true);
    return false;
}

// Replaces the time source of the live redraw limit. The clock must count in the unit of
// MP_GetTimestamp() / 1.0e6, because differences are compared with multiples of 3000; an empty
// function brings that default back.
void HDRMainWindow::setRedrawClock(FRedrawClock clock)
{
    m_fnRedrawClock = std::move(clock);
}

// ---- Series and display -----------------------------------------------------------------

bool HDRMainWindow::prepareExposureSeries()
{
    // Stays true unless the RAW development window was shown and not confirmed. Even then the
    // series is created and filled below, so a caller learns of the refusal from the return value
    // alone, not from a null series.
    bool result = true;
    if (!m_pExposureSeries) {
        HDRRAWDevelopmentWindow* raw = m_pRAWDevelopmentWindow.get();
        if (MP_GetRawDevelopmentAllowed() == 1 && raw && raw->isShowAgain()) {
            rawDevelopment();
            result = raw->isContinueConfirmed();
        }
        // This has to come before getOperatorParameters below, which reads the dock: values taken
        // over from the RAW development then reach the new series too.
        if (m_pHDROperatorDock)
            m_pHDROperatorDock->SetDeGhostValuesFromRAWDevelopment();
        m_pExposureSeries = new CExposureSeries();
    }
    // This part runs for an existing series as well, so each call brings its operator and
    // parameters in line with the dock.
    if (m_pHDROperatorDock) {
        m_pExposureSeries->m_strFusionOperator = m_pHDROperatorDock->getSelectedOperatorName();
        m_pHDROperatorDock->getOperatorParameters(m_pExposureSeries->m_fParams);
    }
    return result;
}

QPixmap HDRMainWindow::ResultPixmap()
{
    QPixmap pixmap;
    int w = 0, h = 0;
    const unsigned short* pixels = getFusionResult(&w, &h);
    SetPixmapFromRGB48(pixmap, pixels, w, h);
    return pixmap;
}

void HDRMainWindow::updateExposureDisplay(bool showSelectedExposure, bool redraw, bool refreshListOnly)
{
    const double stamp = MP_GetTimestamp();
    CExposureSeries* const series = m_pExposureSeries;
    QAction* const resultActions[] = {saveResultImageAct, sendResultImageToKorrelAct, printResultImageAct,
                                      clipboardResultImageAct, sendResultImageToAct};
    QAction* const seriesActions[] = {rawModuleAct,        editExposureLatitudeAct, exportExposureSeriesAct,
                                      createExposureSeriesAct, editWeightMapsAct,    postProcessingAct,
                                      showExifAct,         showHistogramAct,        showHistogramMenuAct,
                                      showFullscreenAct};
    if (series && !series->m_vExposures.isEmpty()) {
        // A request for the selected exposure falls back to the result view when no exposure is
        // shown.
        if (showSelectedExposure && m_pShownExposure) {
            if (redraw && m_pImagePreview) {
                m_pImagePreview->setImage(m_bShowExposureColour ? m_pShownExposure->GetPixmap(-1, -1)
                                                                : m_pShownExposure->GetWeightMapPixmap(-1, -1));
                if (!m_bShowExposureColour && m_pHistogramDock) {
                    const QSize box = LabelSize(m_pHistogramDock->pictureLabel());
                    updateHistogramDisplay(m_pShownExposure, false, box.width(), box.height(), true);
                }
            }
        } else {
            if (redraw && m_pImagePreview) {
                // While the paint toolbar is visible, the blended weight colours of the three
                // chosen exposures take the place of the fusion result.
                if (toolBarPaint && toolBarPaint->isVisible() && m_pExposureSeriesDock)
                    m_pImagePreview->setImage(series->GetWeightColorPixmap(
                        -1, -1, m_pImagePreview->getWeightBlending(), m_pExposureSeriesDock->getWeightColorExposure(0),
                        m_pExposureSeriesDock->getWeightColorExposure(1),
                        m_pExposureSeriesDock->getWeightColorExposure(2)));
                else
                    m_pImagePreview->setImage(ResultPixmap());
                if (m_pHistogramDock) {
                    const QSize box = LabelSize(m_pHistogramDock->pictureLabel());
                    updateHistogramDisplay(nullptr, false, box.width(), box.height(), true);
                }
            }
            // Switching to the result ends the single-exposure view. Later calls that pass
            // m_pShownExposure then pass null, and the label highlights are dropped to match.
            m_pShownExposure = nullptr;
            if (m_pExposureSeriesDock)
                m_pExposureSeriesDock->resetLabelHighlights();
        }
        if (m_pExposureSeriesDock)
            m_pExposureSeriesDock->updateExposureList(series, refreshListOnly);
        for (QAction* action : seriesActions)
            if (action)
                action->setEnabled(true);
        // The result commands read the fusion result: only while it exists.
        int w = 0, h = 0;
        const bool result = getFusionResult(&w, &h) != nullptr;
        for (QAction* action : resultActions)
            if (action)
                action->setEnabled(result);
        if (sequencePlayerAct)
            sequencePlayerAct->setEnabled(m_pSequencePlayer && m_pSequencePlayer->HasSequence());
    } else {
        if (m_pImagePreview)
            m_pImagePreview->clearImage();
        if (m_pExposureSeriesDock) {
            m_pExposureSeriesDock->updateExposureList(nullptr, refreshListOnly);
            m_pExposureSeriesDock->resetLabelHighlights();
        }
        for (QAction* action : resultActions)
            if (action)
                action->setEnabled(false);
        for (QAction* action : seriesActions)
            if (action)
                action->setEnabled(false);
        if (toolBarPaint)
            toolBarPaint->hide();
        if (showHistogramAct)
            showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm")));
    }
    std::cout << "updateExposureDisplay(): " << qint64(MP_GetElapsedMs(stamp)) << " ms" << std::endl;
}

void HDRMainWindow::recalculateSeries(bool redraw, bool fullSizeOnly)
{
    if (!m_pExposureSeries)
        return;
    {
        // The progress object exists only outside live preview. The surrounding block destroys it
        // before the redraw, so it spans the calculation and nothing else.
        std::optional<HDRProgressThread> progress;
        if (MP_GetLivePreviewMode() == 0)
            progress.emplace(1, getProgressDelay());
        m_pExposureSeries->CalcHDR(true, fullSizeOnly);
    }
    if (redraw) {
        updateExposureDisplay(false, true, false);
        updateDockWidgets(1);
    }
}

// ---- Post-processing ------------------------------------------------------------------------

void HDRMainWindow::updateCurrentPostProcessing()
{
    // Declared first so that the hold lasts over every early return below.
    const CPresetsRefreshHoldGuard hold;
    CPostProcessing* const setting = m_pCurrentPostProcessing;
    CExposureSeries* const series = m_pExposureSeries;
    if (!setting || !series)
        return;
    int W = 0, H = 0;
    const unsigned short* const image = getFusionResult(&W, &H);
    if (!image || !m_pImagePreview)
        return;
    const bool live = MP_GetLivePreviewMode() != 0;
    if (!live)
        updateDockWidgets(4);
    HDRPresetGroupBox* const tile = m_pPresetsDockWidget ? m_pPresetsDockWidget->getHighlightedPreset() : nullptr;
    // Without real-time mode nothing is calculated: the preview is marked as out of date and the
    // tile's buttons are enabled. m_bChangedForAllPresets is left as it is, since the reset at the
    // end is not reached.
    if (!g_Options.m_bRealTimeMode) {
        m_pImagePreview->calculationFinished(true);
        if (tile && !setting->m_bChangedForAllPresets)
            EnablePresetButtons(tile);
        return;
    }

    const bool wanted = setting->m_bChanged || setting->m_bForceUpdate;
    // The highlighted tile is rendered at label size before the full image, so it shows the change
    // first. Live preview skips that rendering but still enables the buttons.
    if (MP_GetRealtimePreview() == 0 && tile) {
        if (wanted && !live) {
            const QSize box = LabelSize(tile->m_pPreviewLabel);
            runPostProcessing(setting, image, W, H, box.width(), box.height(), true);
            tile->updatePreviewImage();
        }
        // This tests m_bChanged and not wanted, because a merely forced run has altered nothing
        // that could be reset or saved.
        if (setting->m_bChanged && !setting->m_bChangedForAllPresets)
            EnablePresetButtons(tile);
    }

    if (wanted) {
        {
            std::optional<HDRProgressThread> progress;
            if (!live) {
                progress.emplace(postProcessingPlanSteps(), getProgressDelay());
                planPostProcessingProgress();
            }
            runPostProcessing(setting, image, W, H, W, H, false);
        }
        const double now = m_fnRedrawClock ? m_fnRedrawClock() : MP_GetTimestamp() / 1.0e6;
        // In live preview the processing above still runs on each wanted call; only the display is
        // limited. At 3840 x 2160 the gap is 1.0 * 3000, at 7680 x 4320 it is 4.0 * 3000. Outside
        // live preview the image is always redrawn, which also restarts the interval.
        if (!live || now - m_dLastResultRedrawTime >= double(ResultRedrawFactor(W, H)) * 3000.0) {
            m_dLastResultRedrawTime = now;
            const QPixmap pixmap = CreatePostProcessingPixmap(true, false);
            if (!pixmap.isNull())
                m_pImagePreview->setImage(pixmap);
        }
        if (!live)
            redrawResultHistogram();
    }

    // These displays are left alone in live preview and catch up with the next call outside it.
    if (!live) {
        refreshCompareDock();
        if (m_pPostProcessingDockWidget)
            m_pPostProcessingDockWidget->updateRadarImage(-1, -1);
        if (m_pGeometryPainter)
            m_pGeometryPainter->UpdateIfVisible();
    }
    setting->m_bChangedForAllPresets = false;
}

// Binds or previews a setting. With preview alone, just the tile is rendered from the small
// preview image. Without preview, the setting becomes the current one and the main image is
// processed if needed. With m_bForceUpdate both parts run, whatever preview says. It opens no
// progress of its own, so callers provide one if they want it.
void HDRMainWindow::updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile, bool preview)
{
    const CWorkScope work("post-processing");
    const CPresetsRefreshHoldGuard hold;
    CExposureSeries* const series = m_pExposureSeries;
    if (setting && series) {
        int sw = 0, sh = 0;
        const unsigned short* source = nullptr;
        if (preview) {
            source = series->m_pPreview;
            sw = series->m_iPreviewWidth;
            sh = series->m_iPreviewHeight;
        } else {
            source = getFusionResult(&sw, &sh);
        }
        if (source && sw > 0 && sh > 0) {
            if (preview || setting->m_bForceUpdate) {
                // Without a tile the target is as large as the source.
                const QSize box = tile ? LabelSize(tile->m_pPreviewLabel) : QSize(sw, sh);
                runPostProcessing(setting, source, sw, sh, box.width(), box.height(), true);
                if (tile)
                    tile->updatePreviewImage();
            }
            if (!preview || setting->m_bForceUpdate) {
                if (m_pPostProcessingDockWidget)
                    m_pPostProcessingDockWidget->setPostProcessing(setting);
                // Selecting the setting that is already current skips the expensive full run
                // unless it is forced. The comparison needs the old pointer, so
                // m_pCurrentPostProcessing must not be assigned before this point.
                if (setting != m_pCurrentPostProcessing || setting->m_bForceUpdate) {
                    runPostProcessing(setting, source, sw, sh, sw, sh, preview);
                    if (m_pImagePreview)
                        m_pImagePreview->setImage(CreatePostProcessingPixmap(true, preview));
                    redrawResultHistogram();
                }
                // Reset first, then mark: in the reverse order the reset could take the mark from
                // the tile just calculated.
                if (m_pPresetsDockWidget)
                    m_pPresetsDockWidget->resetCalculatedStates();
                if (tile)
                    tile->m_bCalculated = true;
                m_pCurrentPostProcessing = setting;
            }
            refreshCompareDock();
            if (m_pPostProcessingDockWidget)
                m_pPostProcessingDockWidget->updateRadarImage(-1, -1);
            if (!preview && m_pImagePreview && m_pImagePreview->isHistogramView())
                m_pImagePreview->setImage(CreatePostProcessingPixmap(true, false));
            // The request is used up here. If there was no usable source image this line is not
            // reached, and the flag stays set for the next call.
            setting->m_bForceUpdate = false;
        }
    }
    if (m_pExposureSeriesDock)
        m_pExposureSeriesDock->resetLabelHighlights();
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* setting, HDRPresetGroupBox* tile)
{
    const CPresetsRefreshHoldGuard hold;
    updateDockWidgets(3);
    if (m_pImagePreview)
        m_pImagePreview->calculationFinished(false);
    if (!setting)
        return;
    const HDRProgressThread progress(postProcessingPlanSteps(), getProgressDelay());
    planPostProcessingProgress();
    // Outside real-time mode the run is forced, so choosing a preset calculates it even when it is
    // already the current setting, and its tile is rendered as well. The called overload clears
    // the flag again.
    if (!g_Options.m_bRealTimeMode)
        setting->m_bForceUpdate = true;
    updatePostProcessing(setting, tile, false);
}

void HDRMainWindow::previewModeToggled(bool on)
{
    const CPresetsRefreshHoldGuard hold;
    g_Options.m_bPreviewMode = on;
    CExposureSeries* const series = m_pExposureSeries;
    if (!series || series->m_vExposures.isEmpty())
        return;
    CPostProcessing* const setting = m_pCurrentPostProcessing;
    // Decided once, before the calculation, so that the number of progress steps, the work done
    // and the display afterwards agree.
    const bool pp = setting && !inExposureView();
    {
        // The extra step is the fusion itself: with three post-processing steps planned, 1 + 3 = 4
        // are announced, otherwise just 1.
        const HDRProgressThread progress(pp ? 1 + postProcessingPlanSteps() : 1, getProgressDelay());
        clearAndCompute(false, true);
        if (pp) {
            planPostProcessingProgress();
            int W = 0, H = 0;
            const unsigned short* image = getFusionResult(&W, &H);
            if (image)
                runPostProcessing(setting, image, W, H, W, H, false);
            refreshCompareDock();
            if (m_pPostProcessingDockWidget)
                m_pPostProcessingDockWidget->updateRadarImage(-1, -1);
        }
    }
    // The block above has ended the progress before the display is updated.
    if (pp) {
        if (m_pImagePreview)
            m_pImagePreview->setImage(CreatePostProcessingPixmap(true, false));
        redrawResultHistogram();
    } else {
        updateExposureDisplay(true, true, true);
    }
    if (m_pImagePreview) {
        m_pImagePreview->calculationFinished(false);
        m_pImagePreview->actualSizeClicked();
    }
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->updateDynamicRangeLabel();
}

void HDRMainWindow::realTimeModeToggled(bool on)
{
    g_Options.m_bRealTimeMode = on;
    if (on)
        refreshClicked();
    else if (m_pImagePreview)
        m_pImagePreview->calculationFinished(false);
}

void HDRMainWindow::refreshClicked()
{
    if (!inExposureView()) {
        // updateCurrentPostProcessing returns early without real-time mode, so the option is
        // switched on for this one run and then restored to the user's choice.
        const bool realTime = g_Options.m_bRealTimeMode;
        g_Options.m_bRealTimeMode = true;
        forcedPostProcessingRun();
        g_Options.m_bRealTimeMode = realTime;
    }
    if (m_pImagePreview) {
        m_pImagePreview->setCalculationAborted(false);
        m_pImagePreview->calculationFinished(false);
    }
}

void HDRMainWindow::updateHistogram()
{
    if (!m_pExposureSeries)
        return;
    // In the exposure view the histogram belongs to the shown exposure, or to the fusion result
    // when m_pShownExposure is null. Otherwise it needs a current post-processing setting and is
    // left unchanged without one.
    if (inExposureView()) {
        if (m_pHistogramDock) {
            const QSize box = LabelSize(m_pHistogramDock->pictureLabel());
            updateHistogramDisplay(m_pShownExposure, false, box.width(), box.height(), true);
        }
    } else if (m_pCurrentPostProcessing) {
        redrawResultHistogram();
    }
    if (m_pImagePreview && m_pImagePreview->isHistogramView())
        showHistogram();
}

// ---- View switches ------------------------------------------------------------------------

void HDRMainWindow::editExposureLatitude()
{
    MP_UI_SetExposureEditMode(1);
    if (m_pImagePreview) {
        m_pImagePreview->hideShowLimitsButton();
        m_pImagePreview->showDepthMapButton();
    }
    updateExposureDisplay(false, true, false);
    if (!inExposureView())
        showResultImage();
    // Without a current setting, updateCurrentPostProcessing returns at once, so dock signals
    // start no post-processing while exposures are edited. postProcessing() binds the default
    // setting when it finds this pointer null.
    m_pCurrentPostProcessing = nullptr;
    updateDockWidgets(1);
    refreshCompareDock();
}

void HDRMainWindow::postProcessing()
{
    // Clicking the action while its view is already active unchecks it. The check is put back and
    // the docks are refreshed, without calculating again. Calls that do not come from the action
    // skip this branch.
    if (sender() == postProcessingAct && postProcessingAct && !postProcessingAct->isChecked()) {
        updateDockWidgets(3);
        postProcessingAct->setChecked(true);
        return;
    }
    clearAllSelectedExposureStates();
    // Triggering the checked action switches weight map editing off through its normal path, so
    // whatever is connected to it runs too.
    if (editWeightMapsAct && editWeightMapsAct->isChecked())
        editWeightMapsAct->trigger();
    MP_UI_SetExposureEditMode(0);
    const bool heatmap = MP_GetShowHeatmap() != 0;
    if (m_pImagePreview) {
        m_pImagePreview->showShowLimitsButton();
        m_pImagePreview->hideDepthMapButton();
    }
    if (!g_Options.m_bRealTimeMode && inExposureView())
        refreshClicked();
    // With the heatmap on, the fusion is recomputed by force, and the display follows only if
    // CalcHDR reports success. The inner block ends this progress before the one for
    // post-processing starts.
    if (heatmap && m_pExposureSeries) {
        bool computed = false;
        {
            const HDRProgressThread progress(1, getProgressDelay());
            computed = clearAndCompute(true, false);
        }
        if (computed)
            updateExposureDisplay(false, true, false);
    }
    const HDRProgressThread progress(postProcessingPlanSteps(), getProgressDelay());
    planPostProcessingProgress();
    if (m_pPresetsDockWidget)
        m_pPresetsDockWidget->refreshPresetPreviews(true);
    // A setting that is still current is kept. The binding uses the three-argument
    // updatePostProcessing, so the progress opened above covers its run.
    if (!m_pCurrentPostProcessing)
        BindDefaultPostProcessing(*this);
    if (m_pImagePreview)
        m_pImagePreview->calculationFinished(false);
    if (m_pExifDock && m_pExposureSeries)
        m_pExifDock->setExposure(m_pExposureSeries->m_pMaster);
    updateDockWidgets(3);
    refreshCompareDock();
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->updateRadarImage(-1, -1);
}

namespace {

// Owns the default setting; a child of the window made after its docks, so
// it goes after the dock that may point at it.
class CDefaultPostProcessingHolder : public QObject
{
public:
    explicit CDefaultPostProcessingHolder(QObject* parent) : QObject(parent)
    {
        // This name is the key by which DefaultPostProcessing finds the holder; both strings must
        // match, or a new holder would be made on every creating call.
        setObjectName(QStringLiteral("defaultPostProcessing"));
        m_Setting.SetDisplayName(QCoreApplication::translate("HDRMainWindow", "Standard"));
    }
    CPostProcessing m_Setting;
};

} // namespace

// Keeps one setting per window, made on first demand. Since the setting is a member of the holder,
// its address stays valid for as long as the holder lives. With create false the result is null
// until a holder exists.
CPostProcessing* DefaultPostProcessing(HDRMainWindow& window, bool create)
{
    // The class has no Q_OBJECT macro, so the search goes by name over plain QObjects and the
    // dynamic_cast confirms the type.
    auto* holder = dynamic_cast<CDefaultPostProcessingHolder*>(
        window.findChild<QObject*>(QStringLiteral("defaultPostProcessing"), Qt::FindDirectChildrenOnly));
    if (!holder && create)
        holder = new CDefaultPostProcessingHolder(&window);
    return holder ? &holder->m_Setting : nullptr;
}

void BindDefaultPostProcessing(HDRMainWindow& window)
{
    const CExposureSeries* series = window.m_pExposureSeries;
    if (!series || series->m_vExposures.isEmpty())
        return;
    CPostProcessing* setting = DefaultPostProcessing(window, true);
    // The same setting object is bound again on later calls, so force makes sure it is processed
    // for the present image even if it is already current. updatePostProcessing clears the flag
    // once it had an image to work on.
    setting->m_bForceUpdate = true;
    window.updatePostProcessing(setting, nullptr, false);
}
