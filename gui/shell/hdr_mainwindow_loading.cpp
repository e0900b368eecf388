// The loading path of the main window: a list of image files sorted, the
// readable ones handed to the series loader, the project view entered and
// the fusion run through operatorUpdated.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/progress.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/docks/hdr_infodock.h"
#include "model/exposure_series.h"
#include "model/image_files.h"

#include <FreeImage.h>

#include <QAction>
#include <QFileDialog>
#include <QToolBar>

void HDRMainWindow::loadExposureLatitudeFromAction()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Bildsequenz laden"),
                                                            readLastSetting(QStringLiteral("lastDialogPath")),
                                                            m_strImageFileFilter);
    if (files.isEmpty())
        return;
    writeLastSetting(files.first(), QStringLiteral("lastDialogPath"), true);
    loadExposureLatitude(files, true);
}

void HDRMainWindow::loadExposureLatitude(QStringList paths, bool newProject)
{
    if (paths.isEmpty()) {
        loadExposureLatitudeFromAction();
        return;
    }
    paths.sort();
    // Only files whose content the image library recognises and reads: a
    // name alone does not make an image.
    VecSExp list;
    for (const QString& path : paths) {
        const int format = FreeImageGetFileType(path, 0);
        if (format >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format)))
            list.append(SExp{path});
    }
    if (!list.isEmpty())
        loadExposureLatitudeVecSExp(list, newProject);
}

bool HDRMainWindow::loadExposureLatitudeVecSExp(QVector<SExp>& list, bool newProject)
{
    if (newProject && m_pExposureSeries) {
        m_pShownExposure = nullptr;
        m_pCurrentPostProcessing = nullptr;
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
    }
    if (!prepareExposureSeries())
        return false;
    {
        const HDRProgressThread progress(2, getProgressDelay());
        m_pExposureSeries->LoadImages(list);
    }
    if (m_pExposureSeries->m_vExposures.isEmpty()) {
        updateExposureDisplay(false, true, false);
        return false;
    }
    enterProjectView();
    operatorUpdated();
    return true;
}

void HDRMainWindow::enterProjectView()
{
    if (m_pInfoDockWidgetStart)
        m_pInfoDockWidgetStart->hide();
    if (m_pImagePreview)
        m_pImagePreview->show();
    updateExposureDisplay(false, true, false);
    updateDockWidgets(1);
    applyPendingFitToScreen();
    for (QAction* action : {showInfoAct, saveProjectAsAct, frameColorAct, setUndoAct, timelineWindowAct})
        if (action)
            action->setEnabled(true);
    if (sequencePlayerAct)
        sequencePlayerAct->setEnabled(m_pSequencePlayer && m_pSequencePlayer->HasSequence());
    if (toolBarImage)
        toolBarImage->show();
    rebuildToolBar(true);
}
