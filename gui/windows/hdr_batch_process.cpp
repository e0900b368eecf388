// The batch window's runs: the processing run on its own thread (a job list
// taken on the GUI thread, top row first, cancel before each row), the file
// resorting run on the GUI thread, the save-format list and its memory, and
// the resort controls.

#include "gui/windows/batch_windows.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "gui/windows/hdr_batch_run.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "model/exposure_services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cstdio>

// ---- process thread -------------------------------------------------------------------------

HDRBatchProcessThread::HDRBatchProcessThread(HDRBatchWindow* window, QVector<SBatchJob> jobs,
                                             std::shared_ptr<SBatchRunSettings> settings)
    : m_pWindow(window)
    , m_vecJobs(std::move(jobs))
    , m_pSettings(std::move(settings))
{
}

// Blocks until run() has returned. The wait has to be here, because the job list, the settings and
// the result lists that run() uses are destroyed right after this body.
HDRBatchProcessThread::~HDRBatchProcessThread()
{
    wait();
}

// Returns a copy taken under the lock, so it can be called while the worker is still appending.
QStringList HDRBatchProcessThread::writtenFiles() const
{
    QMutexLocker lock(&m_ResultMutex);
    return m_lstWritten;
}

QVector<int> HDRBatchProcessThread::processedRows() const
{
    QMutexLocker lock(&m_ResultMutex);
    return m_vecProcessed;
}

// Worker thread body. It goes through the jobs in the order startBatchProcessing built them,
// leaves the work on a row to BatchRunJob, and reports back through signals, progress calls and
// the two result lists guarded by m_ResultMutex.
void HDRBatchProcessThread::run()
{
    const SBatchRunSettings& settings = *m_pSettings;
    // j counts the active jobs only. It is the total in the "k/j" text and the basis of the
    // remaining time, so unchecked rows do not stretch the estimate.
    int j = 0;
    for (const SBatchJob& job : m_vecJobs)
        if (job.bActive)
            ++j;
    MP_UI_SetAnimCount(0.0f);
    int k = 0;
    double spent = 0.0;
    // The jobs run top row first (the highest index).
    const int rows = std::max(1, int(m_vecJobs.size()));
    for (const SBatchJob& job : m_vecJobs) {
        // The one place where the run itself looks at the cancel flag. A job that has begun goes
        // on until BatchRunJob returns, and its result is still recorded.
        if (m_pWindow->m_bCancelRequested.load())
            break;
        if (job.bActive) {
            emit m_pWindow->batchRowStarted(quint32(job.iRow));
            MP_UI_AdvanceRandomSeed();
            MP_UI_SetAnimCount(MP_GetAnimCount() + 1.0f);
            const double t0 = MP_GetTimestamp();
            {
                // Entered before the job runs, so processedRows also holds rows whose job fails,
                // while writtenFiles holds successful saves only. The lock is released again
                // before the long BatchRunJob call.
                QMutexLocker lock(&m_ResultMutex);
                m_vecProcessed.append(job.iRow);
            }
            const QString written = BatchRunJob(job, settings);
            if (!written.isEmpty()) {
                QMutexLocker lock(&m_ResultMutex);
                m_lstWritten.append(written);
            }
            ++k;
            // Adds up job time alone, so spent divided by k is the average per active row that
            // BatchRemainingTimeText works with.
            spent += MP_GetElapsedMs(t0);
            BatchRunLog(settings, BatchDoneText(k, j, spent), 1);
        }
        // Emitted for inactive rows as well, so the window hears of each row the loop reaches.
        // After a cancel the remaining rows get no signal.
        emit removeBatchExposure(quint32(job.iRow));
        // Inactive rows have jobs too, so rows equals the number of rows in the window. With 4
        // rows, row 3 comes first and gives 0.25, and row 0 comes last and gives 1.0.
        SetProgressOfStep(11, 1.0f - float(job.iRow) / float(rows));
    }
}

// ---- start, cancel and end ------------------------------------------------------------------

void HDRBatchWindow::startBatchProcessing()
{
    // Held to the end of the function, so also during the whole of runResorting when that path is
    // taken.
    QMutexLocker lock(&m_mutex);
    // One run at a time; the request is served now.
    m_bStartRequested = false;
    // m_pProcessThread is the mark of a running batch: it is set at the end of this function and
    // cleared by batchProcessFinished.
    if (m_pProcessThread)
        return;
    stopPreviews();
    m_bPreviewsDone = true;
    ++m_iRunsStarted;
    m_lstRunLog.clear();
    m_lstWrittenFiles.clear();
    m_vecProcessedRows.clear();

    // Created before the resort branch, because both paths report through step 11. The path taken
    // also deletes it: runResorting or batchProcessFinished.
    m_pProgressThread = new HDRProgressThread(1, 0);
    // Must be cleared before the worker starts; a flag left over from a cancelled run would end
    // the new one before its first row.
    m_bCancelRequested = false;
    m_bCancelPosted = false;
    PlanProgressStep(11, true);
    AddProgressText(11, tr("Progress Stapelverarbeitung starten"), 1);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Stapelverarbeitung"));
    // Files the search could not read are left out of their series: the
    // log names each, as an error, so the user sees them before the end.
    for (const QString& path : std::as_const(m_lstUnreadableFiles)) {
        const QString text = tr("Datei konnte nicht gelesen werden und fehlt in ihrer Bildsequenz") +
                             QStringLiteral(": ") + QDir::toNativeSeparators(path);
        AddProgressText(11, text, 2);
        m_lstRunLog.append(text);
    }

    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets) {
        if (!row)
            continue;
        // The list is refreshed while the row still has its series. Both the job loop below and
        // runResorting read getImageList after the series has been released.
        row->updateImageList();
        row->releaseSeries();
    }

    // In HDR32 mode the resort check box has no effect and the normal run follows. Resorting
    // returns before the preview mode, the controls or the presets dock are touched, so it has
    // none of them to restore.
    if (m_pResortOnlyCheckBox->isChecked() && !m_iHDR32Mode) {
        runResorting();
        return;
    }

    // Everything the worker needs, taken here: it touches no widget.
    QVector<SBatchJob> jobs;
    // Highest index first, which is the top row. A null entry still gets a job with its index, so
    // that the job count matches the row count used for the progress fraction.
    for (int i = int(m_vecSeriesWidgets.size()) - 1; i >= 0; --i) {
        HDRBatchExposureWidget* row = m_vecSeriesWidgets[i];
        SBatchJob job;
        job.iRow = i;
        if (row) {
            // A row that cannot be checked counts as active; runResorting applies the same rule.
            job.bActive = row->isCheckable() ? row->isChecked() : true;
            job.strTitle = row->title();
            job.vImages = row->getImageList();
        }
        jobs.append(job);
    }
    auto settings = std::make_shared<SBatchRunSettings>();
    settings->strTargetFolder = m_pTargetPathLineEdit->text();
    settings->strExtension = m_pTargetFormatComboBox->currentData().toString();
    settings->bHDR32 = m_iHDR32Mode != 0;
    if (HDROperatorDockWidget* dock = m_pOperatorDock ? m_pOperatorDock : g_pOperatorDock) {
        settings->strFusionOperator = dock->getSelectedOperatorName();
        // Room for 11 rows of 256 floats. The array type in the cast and the size test in
        // BatchRunJob both rely on these numbers, so they have to change together.
        auto params = std::make_shared<QVector<float>>(11 * 256, 0.0f);
        dock->getOperatorParameters(reinterpret_cast<float(*)[256]>(params->data()));
        settings->pFusionParams = params;
    }
    if (HDRPresetsDockWidget* presets = m_pPresetsDock ? m_pPresetsDock : g_pPresetsDock)
        if (HDRPresetGroupBox* tile = presets->getPresetGroupBox(g_iBatchPresetIndex))
            if (!tile->m_bLoadFailed)
                settings->pChain = tile->m_pPostProcessing;
    if (HDRMainWindow* main = g_pMainWindow) {
        // BatchRunJob calls both writers on the worker thread. Without a main window they stay
        // empty, and BatchRunJob then reports that the file could not be saved.
        settings->write16 = [main](const QString& path, const uint16_t* image, int w, int h, const QString& meta) {
            return main->writeImageFile(path, image, 100, false, nullptr, w, h, meta, nullptr);
        };
        settings->write32 = [main](const QString& path, int w, int h, FIBITMAP* bitmap) {
            return main->writeFloatImageFile(path, w, h, bitmap);
        };
    }
    // The log is read only after the thread ended; it has its own lock.
    auto logMutex = std::make_shared<QMutex>();
    auto log = std::make_shared<QStringList>();
    // Both lambdas share ownership of the list and its mutex, so the text outlives the thread and
    // its settings until batchProcessFinished has collected it and dropped m_pRunLogSource.
    settings->log = [logMutex, log](const QString& text, int) {
        QMutexLocker l(logMutex.get());
        log->append(text);
    };
    m_pRunLogSource = [logMutex, log] {
        QMutexLocker l(logMutex.get());
        return *log;
    };

    // The presets dock's tile previews use the same chains and the shared
    // post-processing image: they pause for the run.
    m_pPausedPresetsDock = nullptr;
    // The dock is remembered only if its timer was running, so the end of the run does not start
    // previews that were idle before.
    if (HDRPresetsDockWidget* presets = m_pPresetsDock ? m_pPresetsDock : g_pPresetsDock)
        if (presets->previewTimer()->isActive()) {
            presets->stopPreviewCalculation();
            m_pPausedPresetsDock = presets;
        }

    // Full size for the run; the previews get their mode back at its end.
    m_bSavedPreviewMode = ExposureServices::PreviewMode();
    ExposureServices::SetPreviewMode(false);
    ExposureServices::ApplyLuminanceWeights();
    setRunControlsEnabled(false);

    // Without a progress window of this type there is no cancel button; cancelAndWaitForRun can
    // still stop the run.
    if (m_pProgressThread->window()) {
        if (auto* progressWindow = dynamic_cast<HDRProgressWindow*>(m_pProgressThread->window()))
            if (GUI::CPushButton* cancel = progressWindow->enableCancel(true))
                connect(cancel, &QPushButton::clicked, this, &HDRBatchWindow::progressCancelRequested);
    }
    m_pProcessThread = new HDRBatchProcessThread(this, jobs, settings);
    // The signals are emitted on the worker thread while the slots change widgets, so both are
    // queued to the GUI thread. They are connected before start(), or a very short run could end
    // unnoticed.
    connect(m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, this,
            &HDRBatchWindow::disableBatchExposure, Qt::QueuedConnection);
    connect(m_pProcessThread, &QThread::finished, this, &HDRBatchWindow::batchProcessFinished,
            Qt::QueuedConnection);
    m_pProcessThread->start(QThread::InheritPriority);
}

// Only asks for the end: it sets the flag and returns while the worker finishes its current row.
// m_bCancelPosted keeps repeated clicks from adding the message again.
void HDRBatchWindow::progressCancelRequested()
{
    if (!m_bCancelPosted) {
        m_bCancelPosted = true;
        AddProgressText(11, tr("Wird abgebrochen"), 1);
        // Goes straight into the window's log. The worker's lines are appended at the end of the
        // run, so this line stands before them, not at the moment of the cancel.
        m_lstRunLog.append(tr("Wird abgebrochen"));
    }
    m_bCancelRequested = true;
}

// Undoes on the GUI thread what startBatchProcessing set up. It can be reached through the queued
// finished signal and directly from cancelAndWaitForRun; whichever call comes second finds the
// pointer null and returns.
void HDRBatchWindow::batchProcessFinished()
{
    HDRBatchProcessThread* thread = m_pProcessThread;
    if (!thread)
        return;
    m_pProcessThread = nullptr;
    // finished() comes just before the thread's very end.
    thread->wait();
    // The results are copied out of the thread object before it is deleted below.
    m_lstWrittenFiles = thread->writtenFiles();
    m_vecProcessedRows = thread->processedRows();
    if (m_pRunLogSource)
        m_lstRunLog += m_pRunLogSource();
    m_pRunLogSource = nullptr;
    delete thread;
    ExposureServices::SetPreviewMode(m_bSavedPreviewMode);
    if (m_pPausedPresetsDock)
        m_pPausedPresetsDock->previewTimer()->start(20);
    m_pPausedPresetsDock = nullptr;
    SetProgressOfStep(11, 1.0f);
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    setRunControlsEnabled(true);
    // Folder and cancel state are read before defaultClicked, so the message describes the
    // finished run whatever that call resets.
    const QString target = m_pTargetPathLineEdit->text();
    const bool cancelled = m_bCancelRequested;
    defaultClicked();
    if (m_bRunEndQuiet)
        return;
    // The progress window is gone: the user is told that the run ended and
    // where its results are. The box does not hold up the window's reset.
    const QString text = (cancelled ? tr("Stapelverarbeitung abgebrochen") : tr("Stapelverarbeitung beendet"));
    if (m_pRunEndBox)
        m_pRunEndBox->close();
    auto* box = new HDRMessageBox(this, QMessageBox::Information, tr("Stapelverarbeitung"), text, QString(), tr("Ok"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The count is filled in first and the folder last, so a "%1" inside the folder name stays
    // plain text.
    box->setInformativeText(tr("%1 Ergebnisse gespeichert in: %2")
                                .arg(m_lstWrittenFiles.size())
                                .arg(QDir::toNativeSeparators(target)));
    // The same limits as the largest screen step in BatchSeriesAreaHeight: a width from 3264 or a
    // height from 1836 on.
    const bool large = MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
    box->setStyleSheet(large ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                             : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    m_pRunEndBox = box;
    box->open();
}

void HDRBatchWindow::cancelAndWaitForRun()
{
    if (!m_pProcessThread)
        return;
    progressCancelRequested();
    // The worker may need the GUI thread for a moment (pixmaps, progress),
    // so the wait keeps serving events; the queued end may run inside it.
    QPointer<HDRBatchProcessThread> thread = m_pProcessThread;
    // Waits in slices of 20 ms and serves events in between, without user input, so no click can
    // start something new meanwhile. If batchProcessFinished runs inside processEvents it deletes
    // the thread, the QPointer turns null and the loop ends.
    while (thread && !thread->wait(20))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Closing the window during a run: no message about its end.
    m_bRunEndQuiet = true;
    // True when the worker has stopped but its queued end has not been handled yet; the clean-up
    // is then done here, before the caller goes on.
    if (thread && thread == m_pProcessThread)
        batchProcessFinished();
    m_bRunEndQuiet = false;
}

void HDRBatchWindow::setRunControlsEnabled(bool on)
{
    // The whole window: nothing may change the rows, the presets or the
    // folders while the worker runs.
    if (!on) {
        m_vecRunDisabled.clear();
        // Direct children are enough, since Qt disables the widgets inside them as well. Child
        // windows such as message boxes stay usable, and widgets that were already disabled are
        // not recorded, so they remain disabled after the run.
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isEnabled()) {
                w->setEnabled(false);
                m_vecRunDisabled.append(w);
            }
        return;
    }
    // Guarded pointers, because a recorded widget may have been deleted during the run.
    for (const QPointer<QWidget>& w : m_vecRunDisabled)
        if (w)
            w->setEnabled(true);
    m_vecRunDisabled.clear();
}

// ---- resorting ------------------------------------------------------------------------------

void HDRBatchWindow::runResorting()
{
    const QString mask = m_pResortMaskLineEdit->text();
    const QString target = m_pTargetPathLineEdit->text();
    const bool subfolders = m_pSubfolderCheckBox->isChecked();
    const bool deleteOriginals = m_pDeleteOriginalsCheckBox->isChecked();
    const QFileInfo targetInfo(target);
    // The canonical form is needed for the sub-folder comparison below, which would fail for a
    // target reached through a link. If the target is no folder, root is empty: no file is copied,
    // but the rows are still removed.
    const QString root = targetInfo.isDir() ? targetInfo.canonicalFilePath() : QString();
    const int n = int(m_vecSeriesWidgets.size());
    for (int i = n - 1; i >= 0; --i) {
        HDRBatchExposureWidget* row = m_vecSeriesWidgets[i];
        const bool active = row && (!row->isCheckable() || row->isChecked());
        if (active && !root.isEmpty()) {
            QString folder = root;
            bool folderOk = true;
            if (subfolders) {
                folder += QLatin1Char('/') + BatchOutputComponent(row->title());
                // The result is ignored, because mkdir also fails when the folder already exists;
                // the check that follows decides. Series with equal titles therefore share one
                // folder.
                QDir().mkdir(folder);
                // Only a real folder directly in the target, never a link or a file.
                const QFileInfo info(folder);
                folderOk = info.isDir() && !info.isSymLink() && info.canonicalFilePath() == folder;
            }
            const VecSExp files = row->getImageList();
            for (int m = 0; folderOk && m < files.size(); ++m) {
                const QString source = files[m].strFilePath;
                const QString name = QFileInfo(source).fileName();
                // The dot must not be the first character: "a.b.jpg" gives ".jpg", while ".hidden"
                // gives no extension.
                const int dot = name.lastIndexOf(QLatin1Char('.'));
                const QString extension = dot > 0 ? name.mid(dot) : QString();
                // Series numbers count from the top row: with 3 rows, row 2 is series 1. Its
                // second image under "Name_###_##" becomes "Name_001_02" plus the extension.
                const QString fileName = mask.isEmpty()
                                             ? name
                                             : BatchMaskFileName(mask, n - i, m + 1) + extension;
                const QString copy = folder + QLatin1Char('/') + BatchOutputComponent(fileName);
                // A name already in use skips the image, and its original stays even when
                // originals are to be deleted.
                if (BatchPathTaken(copy))
                    continue;
                if (!QFile::copy(source, copy))
                    continue;
                const QString sourceCanonical = QFileInfo(source).canonicalFilePath();
                // The original goes only if it still resolves to a real path that differs from
                // that of the copy; otherwise the remove could hit the one remaining file.
                if (deleteOriginals && !sourceCanonical.isEmpty() &&
                    sourceCanonical != QFileInfo(copy).canonicalFilePath())
                    QFile::remove(source);
            }
        }
        if (row) {
            row->updateImageList();
            row->releaseSeries();
        }
        // Rows leave from the highest index down, so a removal cannot shift the indices still to
        // come.
        removeBatchExposure(quint32(i));
        SetProgressOfStep(11, 1.0f - float(i) / float(std::max(1, n)));
    }
    SetProgressOfStep(11, 1.0f);
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    defaultClicked();
}

// ---- save formats ---------------------------------------------------------------------------

void HDRBatchWindow::fillSaveFormats()
{
    GUI::CComboBox* box = m_pTargetFormatComboBox;
    // Filling an empty box makes its first item current. Unblocked, that would reach
    // formatComboBoxIndexChanged and overwrite the stored choice before it is read below.
    const bool blocked = box->blockSignals(true);
    box->clear();
    // The extension travels as item data; startBatchProcessing takes the save format from there,
    // not from the translated label.
    for (const SBatchSaveFormat& f : BatchSaveFormats(m_iHDR32Mode != 0))
        box->addItem(tr(f.label), QString::fromLatin1(f.extension));
    // Selected quietly: showing the stored row does not write it back.
    box->setCurrentIndex(readSaveFormatIndex());
    box->blockSignals(blocked);
}

int HDRBatchWindow::readSaveFormatIndex() const
{
    return BatchReadSaveFormatIndex(BatchSaveFormatFile(), m_iHDR32Mode != 0);
}

void HDRBatchWindow::writeSaveFormatIndex(int index)
{
    BatchWriteSaveFormatIndex(BatchSaveFormatFile(), m_iHDR32Mode != 0, index);
}

void HDRBatchWindow::formatComboBoxIndexChanged(int index)
{
    std::printf("index: %d\n", index);
    // A combo box reports -1 when it has no current item, and that is not stored.
    if (index >= 0)
        writeSaveFormatIndex(index);
}

// ---- resort controls ------------------------------------------------------------------------

void HDRBatchWindow::resortOnlyClicked()
{
    // The modal warning appears only when the box is switched on. The controls are updated in both
    // directions, after the warning has been closed.
    if (m_pResortOnlyCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Batch Dateisortierung wurde aktiviert."),
                          QString(), tr("Ok"));
        const bool large = MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
        box.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    updateResortControls();
}

// Shows either the resort controls or the save format and processing controls. The processing
// group also needs m_iBrowserMode 0, so leaving resort mode alone may not bring it back.
void HDRBatchWindow::updateResortControls()
{
    const bool resort = m_pResortOnlyCheckBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ m_pResortMaskLabel, m_pResortMaskLineEdit,
                                                       m_pResortMaskDefaultButton, m_pDeleteOriginalsLabel,
                                                       m_pDeleteOriginalsCheckBox, m_pSubfolderLabel,
                                                       m_pSubfolderCheckBox })
        w->setVisible(resort);
    m_pTargetFormatLabel->setVisible(!resort);
    m_pTargetFormatComboBox->setVisible(!resort);
    m_pProcessingGroupBox->setVisible(!resort && m_iBrowserMode == 0);
}

void HDRBatchWindow::resortMaskLineEditTextChanged()
{
    const QString filtered = BatchFilterMask(m_pResortMaskLineEdit->text());
    // Leaving early matters while typing: setText moves the cursor to the end, so text that needs
    // no change must not be set again.
    if (filtered == m_pResortMaskLineEdit->text())
        return;
    // Blocked so that setText does not call this slot a second time.
    const bool blocked = m_pResortMaskLineEdit->blockSignals(true);
    m_pResortMaskLineEdit->setText(filtered);
    m_pResortMaskLineEdit->blockSignals(blocked);
}

void HDRBatchWindow::resortMaskDefaultButtonClicked()
{
    // Three digits for the series and two for the image, the same widths BatchExpandMask appends
    // when a mask has no "#".
    m_pResortMaskLineEdit->setText(QStringLiteral("Name_###_##"));
}
