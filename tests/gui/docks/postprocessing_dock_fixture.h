#pragma once
// The post-processing dock of the shared calculation window with a fused
// series of three photographs and a bound, brightening setting: a run of the
// chain is one call of the setting's operator.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "engine/runtime/mp_settings.h"

#include <memory>

namespace TestSupport {

class CBoundPostProcessingDockTest : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        HDRMainWindow& w = window();
        MakeSeries(3);
        m_Setting.m_vecOperators.push_back(BrightenOperator());
        w.m_pCurrentPostProcessing = &m_Setting;
        w.updateDockWidgets(3);
        dock().setPostProcessing(&m_Setting);
    }
    void TearDown() override
    {
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }
    static HDRPresetsDockWidget& presets() { return *window().m_pPresetsDockWidget; }
    // Chain runs since the counts were last cleared.
    static int Runs() { return Calls(kChain); }

    CPostProcessing m_Setting;
};

// A fresh quiet main window for each screen size a test builds; the size goes
// back to 1920 x 1080 afterwards.
class CDockAtScreenSizeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pWindow.reset();
        MP_InitSettings(1, 1920, 1080);
    }
    HDRPostProcessingDockWidget& build(int width, int height)
    {
        m_pWindow.reset();
        MP_InitSettings(1, width, height);
        m_pWindow = BuildQuietWindow();
        return *m_pWindow->m_pPostProcessingDockWidget;
    }
    CMainWindowHome m_Home;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

} // namespace TestSupport
