// The batch window in its three modes (batch processing, 32-bit batch
// processing, image-sequence browser) and the series or files it hands back.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_question_sheet.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/batch_windows.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

// Batch processing works without the main window's images: they are closed
// only when the user agrees (a saved or unchanged project too).
bool AgreeToCloseForBatch(HDRMainWindow* w)
{
    HDRMessageBox box(w, QMessageBox::Question, HDRMainWindow::tr("Stapelverarbeitung"),
                      HDRMainWindow::tr("Die Stapelverarbeitung schließt die geladenen Bilder."),
                      HDRMainWindow::tr("Weiter"), HDRMainWindow::tr("Abbrechen"));
    // Dismissing the box with Escape or the title bar counts as the no button, so closing it
    // without an answer keeps the images.
    box.setEscapeButton(box.noButton());
    box.exec();
    return box.isYesClicked();
}

}  // namespace

void HDRMainWindow::batchProcessing()
{
    if (MP_GetDebugOutput())
        std::printf("HDRMainWindow::batchProcessing()\r\n");
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(2);
        return;
    }
    // The flag is cleared before the box opens, so the hint appears once and stays away until
    // something sets the flag again. The 32-bit entry below skips this hint.
    if (s_bBatchInfoBox) {
        s_bBatchInfoBox = false;
        QMessageBox box;
        box.setIcon(QMessageBox::Information);
        box.setText(tr("Stapelverarbeitung Infobox Überschrift"));
        box.setInformativeText(tr("Stapelverarbeitung Infobox Text bei erstem Aufruf"));
        setGreenButtonStyle(box.addButton(tr("Weiter"), QMessageBox::AcceptRole));
        box.setStyleSheet(resolveStyleSheet(QuestionBoxSheet(180), 0x7fffffff));
        box.exec();
    }
    // The order matters: without a series nothing is asked, and newProject runs only after the
    // user has agreed. If either step says no, the window stays closed and the statistic is not
    // counted.
    if (m_pExposureSeries && (!AgreeToCloseForBatch(this) || !newProject()))
        return;
    countStatistic(QStringLiteral("m_iBatchProcessingOpened"), 1);
    runBatchWindow(false, false);
}

void HDRMainWindow::batchProcessingHDR32()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(2);
        return;
    }
    if (MP_GetDebugOutput())
        std::printf("HDRMainWindow::batchProcessingHDR32()\r\n");
    if (m_pExposureSeries && (!AgreeToCloseForBatch(this) || !newProject()))
        return;
    countStatistic(QStringLiteral("m_iBatchProcessingOpened"), 1);
    runBatchWindow(false, true);
}

void HDRMainWindow::exposureSeriesBrowse()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(3);
        return;
    }
    // Unlike the two batch entries, the browser asks no question of its own here; the return value
    // of lockedResetProject decides.
    if (m_pExposureSeries && !lockedResetProject())
        return;
    countStatistic(QStringLiteral("m_iImageBrowserOpened"), 1);
    runBatchWindow(true, false);
}

void HDRMainWindow::runBatchWindow(bool browser, bool hdr32)
{
    HDRBatchWindow* batch = m_pBatchWindow;
    if (!batch)
        return;
    // One window object serves the three modes, so both switches are set on every run; otherwise
    // the mode of the previous run would remain.
    batch->setBrowserMode(browser ? 1 : 0);
    batch->setHDR32Mode(hdr32 ? 1 : 0);
    batch->exec();
    MP_ClearBuffer();
    // An opened series takes precedence over selected files; with neither, the main window ends up
    // with an empty project.
    if (!batch->m_vecOpenSeries.isEmpty()) {
        // Loading works on a local copy, not on the window's own list.
        VecSExp series = batch->m_vecOpenSeries;
        loadExposureLatitudeVecSExp(series, true);
    } else if (batch->m_lstSelectedFiles.isEmpty()) {
        if (saveProjectAct)
            saveProjectAct->setEnabled(false);
        newProject();
    } else {
        loadExposureLatitude(batch->m_lstSelectedFiles, true);
    }
}
