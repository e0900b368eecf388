#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QFile>

HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    g_pPostProcessingDock = this;
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    if (g_pPostProcessingDock == this)
        g_pPostProcessingDock = nullptr;
}

void HDRPostProcessingDockWidget::setPostProcessing(CPostProcessing* setting)
{
    m_pSetting = setting;
    if (setting)
        setWindowTitle(tr("Expertenmodus") + QStringLiteral(": ") + setting->GetDisplayName());
}

void HDRPostProcessingDockWidget::resetOptimizer()
{
    QFile::remove(m_strUserDataPath + QStringLiteral("optimizer.ini"));
    HDRMainWindow* w = g_pMainWindow;
    if (!w || !w->postProcessingAct || !w->postProcessingAct->isChecked())
        return;
    if (CPostProcessing* setting = w->m_pCurrentPostProcessing) {
        setting->m_bChanged = true;
        setting->m_bChangedForAllPresets = true;
    }
    w->updateCurrentPostProcessing();
    if (g_pPresetsDock)
        g_pPresetsDock->refreshPresetPreviews(true);
}

void HDRPostProcessingDockWidget::rawOpenButtonClicked()
{
    if (g_pMainWindow)
        g_pMainWindow->rawModule();
}

void HDRPostProcessingDockWidget::exportToHost()
{
    if (g_pMainWindow)
        g_pMainWindow->exportToImportApplication();
}
