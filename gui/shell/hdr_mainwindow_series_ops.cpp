// Series-wide image operations: mirror, flip and rotate every image with its
// weight maps and the selective painter's buffers, reorder and (de)activate
// exposures, and redo the automatic de-ghosting.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/progress.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "model/exposure_series.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>

struct HDRMainWindow::SSeriesTransform
{
    bool bRefusedInPlugin;
    int iStep;
    const char* pszTitle;
    const char* pszCounter;
    const char* pszEvent;
    int (CExposureSeries::*pfnSeries)();
    void (CSelectivePainter::*pfnPainter)();
};

void HDRMainWindow::transformSeries(const SSeriesTransform& t)
{
    if (!m_pExposureSeries)
        return;
    if (t.bRefusedInPlugin && isFilterPluginMode()) {
        showFilterPluginRestriction(0);
        return;
    }
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();
    {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(t.iStep);
        SetProgressTitle(QCoreApplication::translate("HDRMainWindow", t.pszTitle));
        SetProgressOfStep(unsigned(t.iStep), 0.01f);
        countStatistic(QString::fromLatin1(t.pszCounter), 1);
        onUsageEvent(QString::fromLatin1(t.pszEvent));
        if (!m_pExposureSeries->m_vExposures.isEmpty())
            (m_pExposureSeries->*t.pfnSeries)();
        SetProgressOfStep(unsigned(t.iStep), 0.5f);
        if (m_pSelectivePainter)
            (m_pSelectivePainter->*t.pfnPainter)();
        SetProgressOfStep(unsigned(t.iStep), 1.0f);
    }
    geometryClicked();
}

void HDRMainWindow::Mirror()
{
    transformSeries({false, 26, QT_TR_NOOP("Bilddaten werden gespiegelt"), "m_iHMirrorClicked", "0412_Mirror",
                     &CExposureSeries::Mirror, &CSelectivePainter::Mirror});
}

void HDRMainWindow::Flip()
{
    transformSeries({false, 26, QT_TR_NOOP("Bilddaten werden gespiegelt"), "m_iVMirrorClicked", "0413_Flip",
                     &CExposureSeries::Flip, &CSelectivePainter::Flip});
}

void HDRMainWindow::RotateLeft()
{
    transformSeries({true, 25, QT_TR_NOOP("Bilddaten werden gedreht"), "m_iRotateLeftClicked", "0415_RotateLeft",
                     &CExposureSeries::RotateLeft, &CSelectivePainter::RotateLeft});
}

void HDRMainWindow::RotateRight()
{
    transformSeries({true, 25, QT_TR_NOOP("Bilddaten werden gedreht"), "m_iRotateRightClicked", "0414_RotateRight",
                     &CExposureSeries::RotateRight, &CSelectivePainter::RotateRight});
}

// ---- Exposure order and selection -------------------------------------------------------

namespace {

void RefreshAfterReorder(HDRMainWindow& window)
{
    window.geometryClicked();
    window.updateExposureDisplay(false, true, false);
    window.updateDockWidgets(1);
}

} // namespace

void HDRMainWindow::invertExposureOrder()
{
    if (!m_pExposureSeries)
        return;
    const int n = int(m_pExposureSeries->m_vExposures.size());
    for (int i = 0; i < n / 2; ++i)
        m_pExposureSeries->SwapExposures(i, n - 1 - i);
    RefreshAfterReorder(*this);
}

void HDRMainWindow::setSkipImages(int n)
{
    if (!m_pExposureSeries)
        return;
    const int step = std::max(1, n);
    const int count = int(m_pExposureSeries->m_vExposures.size());
    for (int i = 0; i < count; ++i)
        m_pExposureSeries->m_vExposures[i]->m_bActive = (i % step == 0);
    RefreshAfterReorder(*this);
}

void HDRMainWindow::activateAllExposures()
{
    if (!m_pExposureSeries)
        return;
    const int count = int(m_pExposureSeries->m_vExposures.size());
    for (int i = 0; i < count; ++i)
        m_pExposureSeries->m_vExposures[i]->m_bActive = true;
    RefreshAfterReorder(*this);
}

// ---- De-ghosting controls ---------------------------------------------------------------

void HDRMainWindow::applyDeGhostSettings(bool update)
{
    if (!m_pExposureSeries)
        return;
    {
        const HDRProgressThread progress(1, 0);
        m_pExposureSeries->ClearWeightMaps();
        if (const HDRRAWDevelopmentWindow* raw = m_pRAWDevelopmentWindow.get())
            m_pExposureSeries->DeGhost(raw->getDeGhostSlider(), raw->getDeGhostGradientSlider(),
                                       raw->getDeGhostGradientMinimumSlider(), 0);
    }
    if (update)
        operatorUpdatedForced();
}

void HDRMainWindow::clearWeightMapsAndUpdate(bool update)
{
    if (!m_pExposureSeries)
        return;
    m_pExposureSeries->ClearWeightMaps();
    if (update)
        operatorUpdatedForced();
}

void HDRMainWindow::updateOperatorIfSeries()
{
    if (m_pExposureSeries)
        operatorUpdatedForced();
}
