#pragma once
// The post-processing dock of the shared calculation window with a fused
// series of three photographs and a bound, brightening setting: a run of the
// chain is one call of the setting's operator.

#include "tests/gui/shell/calc_fixture.h"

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

} // namespace TestSupport
