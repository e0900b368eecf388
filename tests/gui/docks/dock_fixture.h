#pragma once
// The shared quiet main window with FreeImage running, its series deleted
// after each test.

#include "model/exposure_series.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <FreeImage.h>

namespace TestSupport {

class CDockWindowSuite : public CSharedMainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        FreeImage_Initialise(FALSE);
        CSharedMainWindowSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        CSharedMainWindowSuite::TearDownTestSuite();
        FreeImage_DeInitialise();
    }
    void TearDown() override
    {
        delete w().m_pExposureSeries;
        w().m_pExposureSeries = nullptr;
    }
};

} // namespace TestSupport
