// Minimal stand-ins for the project reset and the window set-up after a
// load: no save question, no tool-window resets.

#include "gui/shell/hdr_mainwindow.h"

#include "model/exposure_series.h"

#include <QAction>

bool HDRMainWindow::resetProject()
{
    if (m_pExposureSeries != nullptr) {
        m_pShownExposure = nullptr;
        m_pCurrentPostProcessing = nullptr;
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
    }
    m_strProjectPath.clear();
    m_bExampleProject = false;
    setUndoLevel(-1);
    saveProjectAct->setEnabled(false);
    refreshWindowTitle();
    return true;
}

bool HDRMainWindow::newProject()
{
    return resetProject();
}

void HDRMainWindow::setupAfterLoad(bool /*bFromProject*/, bool bPostProcessing, bool /*bForceNewProject*/)
{
    enterProjectView();
    if (bPostProcessing)
        updateDockWidgets(4);
}
