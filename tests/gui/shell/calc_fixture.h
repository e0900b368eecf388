#pragma once
// A shown main window with a real series of generated photographs fused by
// the operator dock's operator, the engine's operator calls counted by name
// and the progress windows counted as they are made.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/postprocessing.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/model/support/test_bitmaps.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace TestSupport {

// Operator calls by kernel name.
inline std::map<std::string, int>& DispatchCounts()
{
    static std::map<std::string, int> counts;
    return counts;
}

inline void CountDispatch(const char* name, int, int, const MP_Params*, void*)
{
    ++DispatchCounts()[name];
}

inline int& ProgressWindowsMade()
{
    static int made = 0;
    return made;
}

// Closes the next message box, keeping its text and counting it.
inline void AnswerNextMessageBox(QString* text, int* count = nullptr)
{
    AnswerNextModal([text, count](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *text = box->text();
            if (count)
                ++*count;
            box->done(0);
        }
    });
}

inline IProgressWindow* CountProgressWindow(const QString&, const QString&)
{
    ++ProgressWindowsMade();
    return nullptr;
}

// An operator that brightens the whole image (the chain's cheapest built one).
inline SPostProcessingOperator BrightenOperator()
{
    SPostProcessingOperator op;
    op.strKernel = QStringLiteral("MP_calcPixelBasicTools");
    op.strName = op.strKernel;
    op.bActive = true;
    op.vecParameters.resize(11);
    op.vecParameters[0].pfValues[0] = 0.7f;
    op.vecParameters[1].pfValues[0] = 0.5f;
    op.vecParameters[2].pfValues[0] = 0.5f;
    const float spline[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(op.vecParameters[3].pfValues, spline, sizeof(spline));
    op.vecParameters[4].pfValues[1] = 100.0f;
    return op;
}

class CCalcWindowTest : public ::testing::Test
{
protected:
    static constexpr int kW = 600, kH = 500;
    static constexpr const char* kFusion = "MP_calcPixelHDRfocusstackmce";
    static constexpr const char* kChain = "MP_calcPixelBasicTools";

    static void SetUpTestSuite()
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init(nullptr, 4, 1920, 1080);
        s_pHome = new CMainWindowHome();
        s_pWindow = BuildQuietWindow().release();
        s_pWindow->show();
    }
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        FreeImage_DeInitialise();
    }
    void SetUp() override
    {
        MP_InitSettings(4, 1920, 1080);
        MP_UI_SetPreviewMegapixels(0.1f);
        MP_UI_SetBatchMode(0);
        MP_UI_SetLivePreviewMode(0);
        MP_UI_SetShowHeatmap(0);
        // Every fusion marks the project changed: loading over a fused series
        // would ask to save. The cases about that question turn it on.
        MP_UI_SetAskToSave(0);
        ExposureServices::SetPreviewMode(false);
        ExposureServices::SetFilterPluginMode(false);
        FusionServices::SetWeightPreset(-1);  // a batch window shown earlier may have left its own
        g_Options.m_bRealTimeMode = true;
        HDRMainWindow& w = window();
        // No sharpening of the focus-stacked results: a tenth of these cases'
        // time (the fusion tests and the journeys sharpen).
        if (GUI::CPushButton* sharpen = w.m_pHDROperatorDock->m_pHDRFusionSumButtonSharpen) {
            const QSignalBlocker block(sharpen);
            sharpen->setChecked(false);
        }
        FusionServices::SetFusionSharp(false);
        w.m_pCurrentPostProcessing = nullptr;
        w.m_pShownExposure = nullptr;
        w.m_bShowExposureColour = false;
        w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        w.toolBarPaint->hide();
        w.updateDockWidgets(1);
        DispatchCounts().clear();
        ProgressWindowsMade() = 0;
        MP_SetDispatchObserver(&CountDispatch, nullptr);
        m_PreviousFactory = SetProgressWindowFactory(&CountProgressWindow);
    }
    void TearDown() override
    {
        MP_SetDispatchObserver(nullptr, nullptr);
        SetProgressWindowFactory(m_PreviousFactory);
        MP_UI_SetLivePreviewMode(0);
        HDRMainWindow& w = window();
        w.setRedrawClock(nullptr);
        w.m_pShownExposure = nullptr;
        w.m_pCurrentPostProcessing = nullptr;
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        ReleasePostProcessingImages();
        ExposureServices::SetPreviewMode(true);
        g_Options.m_bPreviewMode = true;
        g_Options.m_bRealTimeMode = true;
    }

    ProgressWindowFactory m_PreviousFactory = nullptr;

    static HDRMainWindow& window() { return *s_pWindow; }
    // A post-processing setting that brightens, current in the
    // post-processing view.
    void EnterPostProcessingView(CPostProcessing& setting)
    {
        setting.m_vecOperators.push_back(TestSupport::BrightenOperator());
        HDRMainWindow& w = window();
        w.m_pCurrentPostProcessing = &setting;
        w.updateDockWidgets(3);
        ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());
    }
    static int Calls(const char* name)
    {
        const auto it = DispatchCounts().find(name);
        return it == DispatchCounts().end() ? 0 : it->second;
    }

    // n generated photographs, the middle one the master, with the operator
    // dock's choice and a first fusion result.
    CExposureSeries* MakeSeries(int n, bool fuse = true)
    {
        HDRMainWindow& w = window();
        EXPECT_TRUE(w.prepareExposureSeries());
        CExposureSeries* series = w.m_pExposureSeries;
        for (int i = 0; i < n; ++i) {
            SExp e;
            e.strFilePath = QStringLiteral("/photos/shot_%1.tif").arg(i + 1);
            e.pBitmap = TestBitmaps::Gradient(kW, kH, i * 3000);
            series->AddExposure(e);
        }
        series->SelectMiddleMaster();
        if (fuse) {
            EXPECT_TRUE(series->CalcHDR(true, true));
        }
        // As a project just opened: the cases that need unsaved work say so.
        w.saveProjectAct->setEnabled(false);
        DispatchCounts().clear();
        return series;
    }

    static CMainWindowHome* s_pHome;
    static HDRMainWindow* s_pWindow;
};

inline CMainWindowHome* CCalcWindowTest::s_pHome = nullptr;
inline HDRMainWindow* CCalcWindowTest::s_pWindow = nullptr;

} // namespace TestSupport
