// One image as a new series, the master's pixels replaced by another file,
// and the stacked result of the frame-stacking module opened as one image.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_question_sheet.h"
#include "gui/widgets/gui_filedialog.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/docks/hdr_presets_dock.h"
#include "model/exposure_series.h"
#include "model/shared_services.h"

#include <FreeImage.h>
#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

// Returns an empty string when the dialog is cancelled, and callers take that as "do nothing". The
// start folder is the options' folder for single images, else the folder of the last dialog, else
// the pictures folder.
QString HDRMainWindow::askSingleImagePath(const QString& caption)
{
    const QString single = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
    QString folder = single.isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : single;
    if (folder.isEmpty())
        folder = GetPicturesLocation();
    QFileDialog dialog(this, caption, folder, m_strOpenImageFilter);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString lastFilter = readLastFileFilter();
    if (!lastFilter.isEmpty())
        dialog.selectNameFilter(lastFilter);
    QString chosen;
    // value(0) gives an empty string for an empty selection, where an index would fail.
    if (dialog.exec() == QDialog::Accepted)
        chosen = dialog.selectedFiles().value(0);
    // The filter is remembered after a cancelled dialog too.
    writeLastFileFilter(GUI::SelectedNameFilter(dialog));
    // With a folder set in the options the last dialog path is left alone, as it was not used to
    // open the dialog.
    if (!chosen.isEmpty() && single.isEmpty())
        writeLastSetting(chosen, QStringLiteral("lastDialogPath"), true);
    return chosen;
}

void HDRMainWindow::loadImageFromAction(QString FilePath, bool bForceNewProject)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    loadImage(FilePath, bForceNewProject);
}

void HDRMainWindow::loadImage(QString FilePath, bool bForceNewProject)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    // The open work stays until a file is chosen; a cancelled dialog keeps it.
    if (FilePath.isEmpty())
        FilePath = askSingleImagePath(tr("tarvo korrel Einzelbild laden"));
    if (FilePath.isEmpty())
        return;
    // newProject() returning false stops the load, so the open series stays and nothing is
    // counted.
    if (bForceNewProject && m_pExposureSeries && !newProject())
        return;
    countStatistic(QStringLiteral("m_iSingleImagesLoaded"), 1);
    loadExposureLatitude(QStringList{ FilePath }, bForceNewProject);
}

void HDRMainWindow::loadReplaceImageFromAction()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    // There must be a master image to overwrite.
    if (!m_pExposureSeries)
        return;
    // The flag is passed by address, so the question can switch itself off for later calls.
    if (s_bReplaceWarning && !askFirstUseWarning(QT_TRANSLATE_NOOP("CExposureSeries", "Aktuelles Bild ersetzen"),
                                                 QT_TRANSLATE_NOOP("CExposureSeries", "Aktuelles Bild ersetzen Warnungen"),
                                                 QuestionBoxSheet(220), &s_bReplaceWarning))
        return;
    if (postProcessingAct && postProcessingAct->isChecked() && m_pPresetsDockWidget)
        m_pPresetsDockWidget->stopPreviewCalculation();

    const QString path = askSingleImagePath(tr("Aktuelles Bild ersetzen"));
    // The file dialog runs its own event loop, in which the series may go away, so it is tested a
    // second time.
    if (path.isEmpty() || !m_pExposureSeries)
        return;
    // The undo point has to come before the load, which writes over the master's pixels in place.
    writeUndoPoint();
    checkUndoStorage(true);

    // Preview mode is left before the master's buffer and size are fetched, and entered again
    // after the load.
    const bool previewMode = g_Options.m_bPreviewMode;
    if (previewMode)
        togglePreviewModeButton();
    int width = 0, height = 0;
    unsigned short* target = getMasterImage(&width, &height);
    int fileWidth = 0, fileHeight = 0;
    // This first load only proves that the file can be read and has a size. The bitmap is released
    // at once; the pixels come from the second load below.
    if (FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr)) {
        fileWidth = int(FreeImage_GetWidth(bitmap));
        fileHeight = int(FreeImage_GetHeight(bitmap));
        FreeImage_Unload(bitmap);
    }
    if (target && fileWidth > 0 && fileHeight > 0) {
        int loadedWidth = 0, loadedHeight = 0;
        // The file is loaded for the master's width and height, not its own, since the target
        // buffer has that size. A result of 0 means success, and only then are the previews built
        // again.
        if (loadImageIntoBuffer(path, width, height, target, &loadedWidth, &loadedHeight, true) == 0)
            m_pExposureSeries->ResamplePreviews();
    }
    // Comparing with the remembered state toggles only if the mode really differs, so a toggle
    // that had no effect is not reversed.
    if (g_Options.m_bPreviewMode != previewMode)
        togglePreviewModeButton();
    geometryClicked();
}

void HDRMainWindow::loadAndStackImages()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    if (m_pExposureSeries && !lockedResetProject())
        return;
    // The alignment size is put back right after stacking, before the empty path returns, so a
    // cancelled run restores it as well.
    const int mtbSize = MP_GetAlignMTBSize();
    const QString path = stackImageSequence();
    MP_UI_SetAlignMTBSize(mtbSize);
    if (path.isEmpty())
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Gestapeltes Bild einladen"),
                      tr("Wollen Sie das gestapelte Ergebnisbild einladen?"), tr("Ja"), tr("Nein"));
    box.setYesDefault();
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    // The series was already reset above, so declining leaves the result file unopened and no old
    // work to return to.
    if (box.isYesClicked())
        loadImage(path, true);
}
