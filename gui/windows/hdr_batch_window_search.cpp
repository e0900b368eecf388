// The batch window's series search: the source folder is listed and
// filtered, candidate files are decoded at reduced cost on a bounded number
// of load threads, and each loaded image joins a row or starts a new one, by
// a fixed group size or by automatic matching. Finished loads are handled in
// list order, so the grouping does not depend on which decode ends first.

#include "gui/windows/batch_windows.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_batch_filters.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "model/exposure.h"
#include "model/exposure_metadata.h"
#include "model/image_files.h"

#include <FreeImage.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <atomic>

namespace {

// Images larger than this are not decoded by the search.
constexpr qint64 c_iBatchMaxPixels = 250LL * 1000 * 1000;

// Incremented before use, so the first thread gets serial 1. The counter is shared by all windows
// and is not reset between searches, so a number from an earlier search never matches a thread of
// the current one.
std::atomic<quint64> s_BatchLoadSerial{0};
// Counts existing thread objects, not running decodes: the constructor adds one, and the
// destructor takes one off after its wait.
std::atomic<int> s_BatchLoadThreadsAlive{0};

} // namespace

// ---- load thread ----------------------------------------------------------------------------

HDRBatchLoadThread::HDRBatchLoadThread(const QString& path, quint64 serial, QObject* parent)
    : QThread(parent)
    , m_strFilePath(path)
    , m_iSerial(serial)
{
    ++s_BatchLoadThreadsAlive;
}

HDRBatchLoadThread::~HDRBatchLoadThread()
{
    // run() writes m_pBitmap from the other thread, so the thread has to end before the member is
    // tested and unloaded. Destroying a QThread that still runs would also abort the program.
    wait();
    --s_BatchLoadThreadsAlive;
    if (m_pBitmap)
        FreeImage_Unload(m_pBitmap);
}

int HDRBatchLoadThread::liveCount()
{
    return s_BatchLoadThreadsAlive.load();
}

// Hands the decoded image over to the caller, who must unload it. The member is set to null so
// that the destructor does not free the same bitmap again. Call it only after the thread has
// ended, as loadThreadFinished() does with wait().
FIBITMAP* HDRBatchLoadThread::takeBitmap()
{
    FIBITMAP* b = m_pBitmap;
    m_pBitmap = nullptr;
    return b;
}

void HDRBatchLoadThread::run()
{
    // The file's content decides the format first, and the name is asked only when the content is
    // not recognised. FreeImage reports an unknown format as -1, hence the tests for negative
    // values.
    int format = FreeImageGetFileType(m_strFilePath);
    if (format < 0)
        format = FreeImageGetFIFFromFilename(m_strFilePath);
    if (format < 0 || !FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format)))
        return;
    // The declared size first: an image too large for the search is skipped
    // before anything is decoded.
    if (FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(format))) {
        FIBITMAP* header = FreeImageLoad(format, m_strFilePath, FIF_LOAD_NOPIXELS);
        if (!header)
            return;
        // The sides are widened before they are multiplied: 50000 x 50000 is 2.5 billion and would
        // overflow a 32-bit int. The limit itself still passes, so 20000 x 12500 is decoded and
        // 20000 x 12501 is not.
        const qint64 pixels = qint64(FreeImage_GetWidth(header)) * qint64(FreeImage_GetHeight(header));
        FreeImage_Unload(header);
        if (pixels <= 0 || pixels > c_iBatchMaxPixels)
            return;
    }
    // FreeImage defines load flags per format, so the same 1 is a different switch for raw files
    // and for JPEG. Other formats load with 0.
    const int flags = (format == FIF_RAW || format == FIF_JPEG) ? 1 : 0;
    FIBITMAP* bitmap = LoadImageFileChecked(format, m_strFilePath, flags, nullptr);
    if (!bitmap)
        return;
    // Checked again on the decoded image, because some formats offer no header-only load and
    // skipped the test above, and the decoded size need not equal the declared one.
    if (qint64(FreeImage_GetWidth(bitmap)) * qint64(FreeImage_GetHeight(bitmap)) > c_iBatchMaxPixels) {
        FreeImage_Unload(bitmap);
        return;
    }
    // The one place where run() sets the result, as its last step. Every early return leaves
    // m_pBitmap untouched, and a null bitmap is how loadThreadFinished() learns that the file
    // could not be loaded.
    m_pBitmap = RotateByExifOrientation(bitmap);
}

// ---- search ---------------------------------------------------------------------------------

QString HDRBatchWindow::statusText() const
{
    return m_pStatusLabel->text();
}

void HDRBatchWindow::setStatus(const QString& text)
{
    m_pStatusLabel->setText(text);
}

// Gives null for an index outside the list and also for a slot whose row was deleted, so callers
// need a single test.
HDRBatchExposureWidget* HDRBatchWindow::seriesRow(int index) const
{
    return index >= 0 && index < m_vecSeriesWidgets.size() ? m_vecSeriesWidgets[index] : nullptr;
}

// Lists the files and starts the first loads; loadThreadFinished() then keeps the search going.
// Existing rows are not touched here, so applyPendingPathChange() and restartSearch() call
// clearSeries() beforehand, otherwise new images would join old rows.
void HDRBatchWindow::searchSeries()
{
    stopLoadThreads();
    setStatus(tr("Der Quellordner wird nach Dateien durchsucht."));
    repaint();
    // Lets the status text appear before the folder listing blocks the window. User input is held
    // back, so a click cannot start a second search in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    ++m_iSearchGeneration;
    m_lstSearchFiles.clear();
    m_lstStartedFiles.clear();
    // stopLoadThreads() left this index at the end of the old list. It has to return to 0, or the
    // new list would start no loads.
    m_iNextFile = 0;
    m_strListingNote.clear();
    m_lstUnreadableFiles.clear();
    if (!m_strScannedSourcePath.isEmpty()) {
        const QStringList extensions = BatchExtensionsForGroups(m_pExtensionComboBox->currentData().toInt());
        const SBatchListing listing = BatchListFolder(m_strScannedSourcePath, m_pRecursiveCheckBox->isChecked(),
                                                      extensions, m_pFilterTextLineEdit->text());
        m_lstSearchFiles = listing.files;
        // The note is kept in a member because the status line changes during the search;
        // searchComplete() shows it again.
        if (listing.truncated)
            m_strListingNote =
                tr("Der Ordner enthält zu viele Einträge: nur die ersten %1 Bilddateien werden durchsucht.")
                    .arg(m_lstSearchFiles.size());
    }
    if (m_lstSearchFiles.isEmpty()) {
        setStatus(m_strListingNote.isEmpty() ? tr("Der Quellordner enthält keine Bilddateien.")
                                             : m_strListingNote);
        return;
    }
    QString status = tr("Order wird nach Bildsequenzen durchsucht...");
    if (!m_strListingNote.isEmpty())
        status += QLatin1Char(' ') + m_strListingNote;
    setStatus(status);
    // Setting the flag after the threads have started is early enough: their finished signals come
    // from other threads and are queued, so loadThreadFinished() cannot run before this method
    // returns to the event loop.
    m_bLoadRunning = startNextLoadThreads();
    if (m_bLoadRunning) {
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(true);
    }
}

bool HDRBatchWindow::startNextLoadThreads()
{
    // loadThreadFinished() already holds this mutex when it calls here from the same thread, so
    // m_mutex has to be a recursive mutex.
    QMutexLocker lock(&m_mutex);
    const int mode = m_pMatchModeComboBox->currentData().toInt();
    // Mode 0 is automatic matching and takes the engine's thread count. Group size 1 would load
    // one file at a time, so it asks for 32 instead; other modes ask for one whole group. On a
    // machine with 8 logical processors, mode 100 is cut to 8 and mode 3 stays at 3. With a single
    // processor two loads are still allowed.
    int window = mode == 0 ? MP_GetThreadCount() : (mode == 1 ? 32 : mode);
    // Decodes in flight are bounded by the machine as well: a group of 100
    // images must not hold 100 decoded photographs at once.
    window = std::clamp(window, 1, std::max(2, QThread::idealThreadCount()));
    int started = 0;
    // The list also holds threads that have finished but wait for an earlier one, and these count
    // against the window. With a window of 4 and a slow first file, three decoded images wait and
    // no fifth decode starts, which keeps the number of bitmaps in memory bounded.
    while (m_vecLoadThreads.size() < window && m_iNextFile < m_lstSearchFiles.size()) {
        const QString path = m_lstSearchFiles[m_iNextFile++];
        const quint64 serial = ++s_BatchLoadSerial;
        auto* thread = new HDRBatchLoadThread(path, serial);
        // Matched by serial: a late signal of a deleted thread finds nothing.
        connect(thread, &QThread::finished, this, [this, serial] { loadThreadFinished(serial); });
        // Appended in the order of m_lstSearchFiles; loadThreadFinished() takes from the head and
        // relies on this for its fixed order.
        m_vecLoadThreads.append(thread);
        m_lstStartedFiles.append(path);
        thread->m_bStarted = true;
        // Not IdlePriority: on Linux that is SCHED_IDLE, which gets no time
        // at all while other programs keep the processors busy.
        thread->start(QThread::LowPriority);
        ++started;
    }
    m_iRunningLoadThreads += started;
    return started > 0;
}

// Runs in the window's thread once per finished load, but one call may handle several images or
// none. If B ends before A, the call for B finds A unfinished at the head and places nothing; the
// call for A then places A and B. A signal that arrives after its thread was handled finds no
// serial and returns.
void HDRBatchWindow::loadThreadFinished(quint64 serial)
{
    QMutexLocker lock(&m_mutex);
    if (!m_bLoadRunning)
        return;
    bool known = false;
    for (HDRBatchLoadThread* t : m_vecLoadThreads)
        if (t->m_iSerial == serial)
            known = true;
    if (!known)
        return;
    // At least 1, because the progress calculation divides by it.
    const int total = std::max<qsizetype>(1, m_lstSearchFiles.size());
    // Handle every finished load at the head of the list, in list order.
    while (!m_vecLoadThreads.isEmpty() && m_vecLoadThreads.first()->isFinished()) {
        HDRBatchLoadThread* thread = m_vecLoadThreads.takeFirst();
        // isFinished() can already be true while the thread is still winding down, so wait() makes
        // sure it has ended before the bitmap is taken and the object is deleted.
        thread->wait();
        FIBITMAP* bitmap = thread->takeBitmap();
        const QString path = thread->m_strFilePath;
        const float hint = thread->m_fExposureHint;
        delete thread;

        if (!bitmap)
            m_lstUnreadableFiles.append(path);
        auto* exposure = new CExposureBatch();
        bool placed = false;
        // The order matters: the filter reads the width and height of the exposure after
        // SetSource(), and an image that the filter rejects is not prepared at all. If any step
        // fails, placed stays false and the exposure is deleted below.
        if (exposure->SetSource(path, bitmap) &&
            BatchSizeFilterPasses(m_pSizeComboBox->currentData().toInt(), exposure->m_iWidth, exposure->m_iHeight) &&
            exposure->Prepare(bitmap, hint))
            placed = placeExposure(exposure, bitmap);
        if (!placed)
            delete exposure;
        if (CAppState::Instance()->m_bPreviewMode)
            for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
                if (row && row->series())
                    row->series()->ReleaseFullBuffer();
        // takeBitmap() made this method the owner. The bitmap is freed only here because
        // placeExposure() still reads the capture time from it.
        if (bitmap)
            FreeImage_Unload(bitmap);
        ++m_iFinishedLoadThreads;
        // Loading fills the first 80 percent of the bar and the previews fill the rest. With a
        // maximum of 100 and 5 of 20 files done, the bar shows 20.
        m_pProgressBar->setValue(int(m_pProgressBar->maximum() * 0.8 * m_iFinishedLoadThreads / total));
        --m_iRunningLoadThreads;
        if (!m_bLoadRunning)
            return;   // stopped while the image was placed
    }
    // Refills the window before the test for the end. If the list is still empty afterwards, no
    // file is left to start, so the search is complete.
    startNextLoadThreads();
    if (m_iRunningLoadThreads == 0 && m_vecLoadThreads.isEmpty())
        searchComplete();
}

namespace {

// A series never spans two folders: shots the user sorted into folders of
// their own stay apart however alike they look.
bool RowInFolder(HDRBatchExposureWidget* row, const QString& folder)
{
    // Compares the folder of the first exposure only. That is enough for rows built by the search,
    // because each later image had to pass this same test. A missing row, a released series or an
    // empty one matches no folder.
    const CExposureSeries* s = row ? row->series() : nullptr;
    return s && !s->m_vExposures.isEmpty() &&
           QFileInfo(s->m_vExposures.first()->GetFilePath()).absolutePath() == folder;
}

// Seconds since 1980-01-01 of the file's last change (local time, as a
// camera stamps), -1 when unknown.
int64_t FileCaptureTime(const QString& path)
{
    const QDateTime t = QFileInfo(path).lastModified();
    if (!t.isValid())
        return -1;
    const qint64 s = QDateTime(QDate(1980, 1, 1), QTime(0, 0)).secsTo(t);
    // Times before 1980 or from 2055 on count as unknown, which keeps absurd file dates out of the
    // matching. A file changed at midnight on 1980-01-02 gives 86400.
    return s >= 0 && t.date().year() < 2055 ? s : -1;
}

}  // namespace

// Returns true when a row has taken the exposure; on false the caller still owns it and deletes
// it. With a fixed group size of 3, seven images of equal size in one folder give rows of 3, 3 and
// 1. An image of another size in between starts its own row, and the next matching one still joins
// the earlier, unfilled row.
bool HDRBatchWindow::placeExposure(CExposureBatch* exposure, FIBITMAP* bitmap)
{
    const int mode = m_pMatchModeComboBox->currentData().toInt();
    g_iBatchMatchMode = mode;
    const QString folder = QFileInfo(exposure->GetFilePath()).absolutePath();
    if (mode >= 1) {
        for (int i = int(m_vecSeriesWidgets.size()) - 1; i >= 0; --i) {
            HDRBatchExposureWidget* row = m_vecSeriesWidgets[i];
            CExposureSeries* s = row ? row->series() : nullptr;
            if (!s || row->exposureCount() >= mode || s->m_iWidth != exposure->m_iWidth ||
                s->m_iHeight != exposure->m_iHeight || !RowInFolder(row, folder))
                continue;
            // The newest row that fits decides alone: if it refuses the exposure, no other row is
            // tried.
            return row->addExposure(exposure);
        }
        addSeriesRow(exposure);
        return true;
    }
    // Capture times are read only for automatic matching; the fixed groups above have returned by
    // now.
    ReadCaptureTime(exposure, bitmap);
    // Without an EXIF time the file's own time stands in: files written
    // hours apart are no bracket either.
    if (exposure->m_iCaptureTime < 0)
        exposure->m_iCaptureTime = FileCaptureTime(exposure->GetFilePath());
    const float lum = MP_CalcMeanLuminance(float(exposure->m_iPreviewWidth), float(exposure->m_iPreviewHeight),
                                           exposure->m_pPreview);
    float threshold = 0.0f;
    // When no threshold can be given for this brightness, the image is left out of the list
    // instead of getting a row of its own.
    if (!BatchMatchThreshold(lum, MP_GetAlignMTBSize(), &threshold))
        return false;
    HDRBatchExposureWidget* best = nullptr;
    // Newest rows come first, and the threshold rises to the best score so far. Starting from
    // 0.80, scores of 0.85, 0.83 and 0.90 select the third row. On equal scores the newer row
    // stays, since a later one must be strictly better. A score of 0.99 or more ends the search at
    // once, even if an older row would score higher.
    for (int i = int(m_vecSeriesWidgets.size()) - 1; i >= 0; --i) {
        HDRBatchExposureWidget* row = m_vecSeriesWidgets[i];
        if (!row || !row->series() || row->exposureCount() >= kSeriesMaxExposures || !RowInFolder(row, folder))
            continue;
        const float score = row->matchScore(exposure);
        if (score >= 0.99f) {
            best = row;
            break;
        }
        if (score > threshold) {
            best = row;
            threshold = score;
        }
    }
    if (best)
        return best->addExposure(exposure);
    addSeriesRow(exposure);
    return true;
}

// Called with m_mutex held, once the last image has been handled.
void HDRBatchWindow::searchComplete()
{
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        if (row && row->series())
            row->updateThumbnails(true);
    m_pProgressBar->setValue(int(m_pProgressBar->maximum() * 0.8));
    // Must be cleared before startPreviews(), which does nothing while loads are running.
    m_bLoadRunning = false;
    if (!m_strListingNote.isEmpty())
        setStatus(m_strListingNote);
    // Rows get their context actions only now, so the user cannot cut, paste or remove through
    // them while images are still being placed.
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        connectRow(row);
    startPreviews(-1, -1, true);
}

// Ends the search and waits for each decode in flight, so the window can stand still for the
// length of a decode. Rows already found stay. It can be called with no search running, and then
// just resets the counters and the bar.
void HDRBatchWindow::stopLoadThreads()
{
    QMutexLocker lock(&m_mutex);
    for (HDRBatchLoadThread* thread : m_vecLoadThreads) {
        // Disconnected before the wait, so the end of the thread calls nothing here. A signal that
        // was queued earlier is caught by the serial test in loadThreadFinished().
        disconnect(thread, nullptr, this, nullptr);
        // A decode cannot be interrupted; it is bounded by the file checks.
        thread->wait();
        delete thread;   // unloads a bitmap it still holds
    }
    m_vecLoadThreads.clear();
    // Moves the index to the end of the list, so that startNextLoadThreads() finds no more files
    // until searchSeries() fills a new list.
    m_iNextFile = int(m_lstSearchFiles.size());
    m_iFinishedLoadThreads = 0;
    m_iRunningLoadThreads = 0;
    m_bLoadRunning = false;
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

// Keeps what was found so far: the rows are connected and previewed as after a full search, and
// files not yet handled are left out.
void HDRBatchWindow::stopClicked()
{
    stopLoadThreads();
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        connectRow(row);
    startPreviews(-1, -1, true);
}

// Deletes the rows for good, so their indices become invalid. Loads and previews have to be
// stopped first, as both work on this list.
void HDRBatchWindow::clearSeries()
{
    m_bCancelRequested = false;
    for (int i = int(m_vecSeriesWidgets.size()) - 1; i >= 0; --i) {
        HDRBatchExposureWidget* row = m_vecSeriesWidgets[i];
        if (!row)
            continue;
        m_pSeriesLayout->removeWidget(row);
        delete row;
    }
    m_vecSeriesWidgets.clear();
    m_lstUnreadableFiles.clear();
    if (m_pSeriesGroupBox)
        m_pSeriesGroupBox->setTitle(m_strSeriesTitle);
    // These globals point into the rows just deleted; left alone, the next cut, paste or hover
    // would use freed widgets.
    g_pBatchCutRow = nullptr;
    g_pBatchCutLabel = nullptr;
    if (g_pBatchHoverPopup)
        g_pBatchHoverPopup->hide();
    g_pBatchHoverSource = nullptr;
    setListButtonsEnabled(false);
}

void HDRBatchWindow::setListButtonsEnabled(bool on)
{
    for (QPushButton* b : { m_pAllActiveButton, m_pAllInactiveButton, m_pOnepicSeriesButton, m_pLoadSelectedButton })
        if (b)
            b->setEnabled(on);
}

void HDRBatchWindow::updateSeriesTitle()
{
    // Deactivated (hidden) rows still count; deleted ones leave an empty slot.
    int count = 0;
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        if (row)
            ++count;
    m_pSeriesGroupBox->setTitle(m_strSeriesTitle + QStringLiteral(": %1").arg(count));
}

// Appends a row and puts the exposure into it. The context actions are not connected here: during
// a search searchComplete() or stopClicked() does that, and contextCreateNewSeries() does it for
// its own row.
HDRBatchExposureWidget* HDRBatchWindow::addSeriesRow(CExposureBatch* exposure)
{
    auto* row = new HDRBatchExposureWidget(m_iBrowserMode);
    m_pSeriesLayout->addWidget(row);
    m_vecSeriesWidgets.append(row);
    // The window's width before it was first laid out is its size hint's.
    row->setFixedWidth(std::max(width(), sizeHint().width()) - 110);
    row->addExposure(exposure);
    if (CExposureSeries* s = row->series())
        row->setToolTip(QStringLiteral("<H4><p>") +
                        tr("Auflösung: %1 x %2 Pixel<br/>").arg(s->m_iWidth).arg(s->m_iHeight) + row->toolTip() +
                        QStringLiteral("</p></H4><p></p>"));
    updateSeriesTitle();
    if (m_vecSeriesWidgets.size() <= 10)
        m_pSeriesContainer->adjustSize();
    if (g_pBatchHoverPopup)
        g_pBatchHoverPopup->hide();
    g_pBatchHoverSource = nullptr;
    return row;
}

void HDRBatchWindow::connectRow(HDRBatchExposureWidget* row)
{
    // searchComplete() and stopClicked() pass every row again, and a second connection would run
    // each action twice per click.
    if (!row || row->isConnected())
        return;
    connect(row, &HDRBatchExposureWidget::openSeriesAsProject, this, &HDRBatchWindow::contextMenuOpenSeriesAsProject);
    connect(row, &HDRBatchExposureWidget::removeSeries, this, &HDRBatchWindow::contextMenuRemoveSeries);
    connect(row, &HDRBatchExposureWidget::createNewSeries, this, &HDRBatchWindow::contextCreateNewSeries);
    connect(row, &HDRBatchExposureWidget::cutExposure, this, &HDRBatchWindow::contextMenuCutExposure);
    connect(row, &HDRBatchExposureWidget::pasteExposure, this, &HDRBatchWindow::contextMenuPasteExposure);
    connect(row, &HDRBatchExposureWidget::removeExposure, this, &HDRBatchWindow::contextMenuRemoveExposure);
    row->setConnected(true);
}

// ---- previews -------------------------------------------------------------------------------

HDRBatchPreviewsThread::HDRBatchPreviewsThread(int rowCount, QObject* parent)
    : QThread(parent)
    , m_iRowCount(rowCount)
{
}

HDRBatchPreviewsThread::~HDRBatchPreviewsThread()
{
    requestStop();
    wait();
}

// Only sends row numbers; it touches no widget. The previews themselves are calculated in the
// window's thread, through the queued connection made in startPreviews().
void HDRBatchPreviewsThread::run()
{
    for (int i = 0; i < m_iRowCount && !m_bStop.load(); ++i)
        emit calculatePreview(quint32(i));
}

// Two negative numbers ask for all rows, otherwise just the named ones are calculated. It does
// nothing while images load or a batch is processed. recalculateFusion is handed on to each row
// that is calculated.
void HDRBatchWindow::startPreviews(int row1, int row2, bool recalculateFusion)
{
    if (m_bLoadRunning || m_pProcessThread)
        return;
    m_bPreviewWithFusion = recalculateFusion;
    if (!m_vecSeriesWidgets.isEmpty()) {
        setListButtonsEnabled(true);
        // Has to come before the row numbers are set, because stopPreviews() resets both to -1.
        stopPreviews();
        m_iPreviewRow1 = row1;
        m_iPreviewRow2 = row2;
        setStatus(tr("Previews der gefundenen Bildsequenzen werden erzeugt..."));
        m_pPreviewsThread = new HDRBatchPreviewsThread(int(m_vecSeriesWidgets.size()));
        HDRBatchPreviewsThread* thread = m_pPreviewsThread;
        // Requests of a thread that is no longer the current one are dropped.
        const int generation = ++m_iPreviewsGeneration;
        connect(thread, &HDRBatchPreviewsThread::calculatePreview, this,
                [this, generation](quint32 index) {
                    // Both tests are needed: stopPreviews() clears the pointer without a new
                    // generation, while a restart sets the pointer again but raises the
                    // generation.
                    if (generation == m_iPreviewsGeneration && m_pPreviewsThread)
                        calculatePreview(index);
                },
                Qt::QueuedConnection);
        // Queued after all requests of the same thread, so the last preview is done before
        // previewsThreadFinished() runs.
        connect(thread, &QThread::finished, this,
                [this, generation] {
                    if (generation == m_iPreviewsGeneration && m_pPreviewsThread)
                        previewsThreadFinished();
                },
                Qt::QueuedConnection);
        // Not IdlePriority: on Linux that is SCHED_IDLE, which may never run
        // on a busy machine.
        thread->start(QThread::LowPriority);
    } else {
        setStatus(tr("Der Quellordner enthält keine Bilddateien."));
        m_pProgressBar->setValue(0);
        // With no rows there is nothing to wait for, so the previews count as done.
        m_bPreviewsDone = true;
        m_pStartButton->setText(tr("Starten"));
        m_pStartButton->setEnabled(true);
    }
}

void HDRBatchWindow::stopPreviews()
{
    m_bPreviewsDone = false;
    if (m_pPreviewsThread) {
        HDRBatchPreviewsThread* thread = m_pPreviewsThread;
        // Cleared before the wait, so requests still in the event queue are dropped. The wait
        // cannot lock up, since the thread only posts events and never waits for the window.
        m_pPreviewsThread = nullptr;
        thread->requestStop();
        thread->wait();
        delete thread;
    }
    m_iPreviewRow1 = -1;
    m_iPreviewRow2 = -1;
}

void HDRBatchWindow::calculatePreview(quint32 uiPreviewIdx)
{
    const int count = int(m_vecSeriesWidgets.size());
    const int i = int(uiPreviewIdx);
    // A request of an earlier list names no row now.
    if (i < 0 || i >= count || m_pProcessThread)
        return;
    // Skipped rows still move the progress bar below. The slot is tested because a deleted row
    // leaves null behind.
    if ((m_iPreviewRow1 < 0 && m_iPreviewRow2 < 0) || i == m_iPreviewRow1 || i == m_iPreviewRow2)
        if (HDRBatchExposureWidget* row = m_vecSeriesWidgets[i])
            row->calculatePreview(m_bPreviewWithFusion);
    const int max = m_pProgressBar->maximum();
    // Continues from the 80 percent that loading reached: with a maximum of 100 and 5 rows, row
    // index 1 gives 80 + 20 * 2 / 5 = 88.
    m_pProgressBar->setValue(int(std::lround(max * 0.8 + max * 0.2 * double(i + 1) / double(count))));
}

void HDRBatchWindow::previewsThreadFinished()
{
    m_pProgressBar->setValue(m_pProgressBar->maximum());
    m_iPreviewRow1 = -1;
    m_iPreviewRow2 = -1;
    setStatus(m_iBrowserMode ? tr("Bildersuche abgeschlossen") : tr("Bildsequenzen anpassen oder Berechnung starten"));
    QMutexLocker lock(&m_mutex);
    m_bPreviewsDone = true;
    // A start requested while the previews were still running was only noted, and is carried out
    // now.
    if (m_bStartRequested)
        startBatchProcessing();
}

// ---- triggers -------------------------------------------------------------------------------

void HDRBatchWindow::pathChanged(const QString&)
{
    // Typing a path passes through every prefix ("/" included): the search
    // waits until the typing pauses.
    m_PathChangeTimer.start();
}

void HDRBatchWindow::applyPendingPathChange()
{
    m_PathChangeTimer.stop();
    const QString source = m_pSourcePathLineEdit->text();
    const QFileInfo info(source);
    if (source.isEmpty() || !QDir::isAbsolutePath(source) || !info.isDir()) {
        stopLoadThreads();
        stopPreviews();
        // Forgotten on purpose: typing the same folder again after an invalid path must start a
        // new search and not be taken for unchanged.
        m_strScannedSourcePath.clear();
        clearSeries();
        setStatus(tr("Bitte gültigen Quell & Zielordner wählen..."));
        return;
    }
    if (source == m_strScannedSourcePath)
        return;
    // Rows of the previous folder go before the new folder is searched.
    stopPreviews();
    stopLoadThreads();
    clearSeries();
    m_strScannedSourcePath = source;
    searchSeries();
}

// Searches the folder scanned last, not the text now in the path field. Loads and previews stop
// before the rows go, because both reach into them.
void HDRBatchWindow::restartSearch()
{
    stopLoadThreads();
    stopPreviews();
    clearSeries();
    searchSeries();
}

void HDRBatchWindow::recursiveClicked()
{
    restartSearch();
}

void HDRBatchWindow::extensionSelected(int)
{
    restartSearch();
}

void HDRBatchWindow::sizeSelected(int)
{
    restartSearch();
}

void HDRBatchWindow::reloadClicked()
{
    restartSearch();
}

void HDRBatchWindow::filterTextChanged()
{
    const QString text = m_pFilterTextLineEdit->text();
    // Leaving the field without a change must not throw away the rows and search again.
    if (text == m_strFilterText)
        return;
    m_strFilterText = text;
    restartSearch();
}

void HDRBatchWindow::matchModeSelected(int)
{
    g_iBatchMatchMode = m_pMatchModeComboBox->currentData().toInt();
    restartSearch();
}

// ---- row context actions --------------------------------------------------------------------

namespace {

void ClearCutStateIf(HDRExposureLabel* label)
{
    if (label && label == g_pBatchCutLabel) {
        g_pBatchCutLabel = nullptr;
        g_pBatchCutRow = nullptr;
    }
}

} // namespace

// Finds the slot of a signal's sender by pointer comparison. The answer is -1 for null, for an
// object that is no row of this list and for a row already deleted.
int HDRBatchWindow::rowIndex(QObject* row) const
{
    if (!row)
        return -1;
    for (int i = 0; i < m_vecSeriesWidgets.size(); ++i)
        if (m_vecSeriesWidgets[i] && m_vecSeriesWidgets[i] == row)
            return i;
    return -1;
}

void HDRBatchWindow::contextMenuOpenSeriesAsProject()
{
    const int index = rowIndex(sender());
    if (index >= 0) {
        HDRBatchExposureWidget* row = m_vecSeriesWidgets[index];
        row->updateImageList();
        // The list is the result of the dialog here. It closes with reject(), unlike
        // loadSelectedClicked(), which hands over files and uses accept().
        m_vecOpenSeries = row->getImageList();
    }
    QTimer::singleShot(5, this, [this] { reject(); });
}

// Takes a row out of use without deleting it: it is unchecked, hidden and loses its series, but
// keeps its slot. The indices of the other rows stay valid, and the row can be the sender of the
// signal being handled.
void HDRBatchWindow::disableRow(HDRBatchExposureWidget* row)
{
    if (!row)
        return;
    if (g_pBatchCutRow == row) {
        if (g_pBatchCutLabel)
            g_pBatchCutLabel->setEnabled(true);
        g_pBatchCutRow = nullptr;
        g_pBatchCutLabel = nullptr;
    }
    if (g_pBatchHoverPopup)
        g_pBatchHoverPopup->hide();
    g_pBatchHoverSource = nullptr;
    row->setChecked(false);
    row->hide();
    row->releaseSeries();
    updateSeriesTitle();
}

void HDRBatchWindow::disableBatchExposure(quint32 exp)
{
    if (exp < quint32(m_vecSeriesWidgets.size()))
        disableRow(m_vecSeriesWidgets[int(exp)]);
}

void HDRBatchWindow::removeBatchExposure(quint32 exp)
{
    if (exp >= quint32(m_vecSeriesWidgets.size()))
        return;
    HDRBatchExposureWidget* row = m_vecSeriesWidgets[int(exp)];
    if (!row)
        return;
    if (g_pBatchCutRow == row) {
        g_pBatchCutRow = nullptr;
        g_pBatchCutLabel = nullptr;
    }
    if (g_pBatchHoverSource && g_pBatchHoverSource->parent() == row) {
        if (g_pBatchHoverPopup)
            g_pBatchHoverPopup->hide();
        g_pBatchHoverSource = nullptr;
    }
    m_pSeriesLayout->removeWidget(row);
    // The slot is emptied, not removed, so later rows keep the index that previews and other
    // callers use.
    m_vecSeriesWidgets[int(exp)] = nullptr;
    delete row;
    updateSeriesTitle();
}

void HDRBatchWindow::contextMenuRemoveSeries()
{
    const int index = rowIndex(sender());
    if (index >= 0)
        disableRow(m_vecSeriesWidgets[index]);
}

void HDRBatchWindow::contextCreateNewSeries(HDRExposureLabel* label)
{
    const int index = rowIndex(sender());
    if (index < 0 || !label)
        return;
    HDRBatchExposureWidget* row = m_vecSeriesWidgets[index];
    label->setEnabled(true);
    ClearCutStateIf(label);
    // With false the exposure is handed out and belongs to this method until a row takes it.
    // contextMenuRemoveExposure() passes true and gets nothing back to look after.
    CExposure* taken = row->takeExposure(label, false);
    if (!taken)
        return;
    row->updateThumbnails(true);
    auto* exposure = dynamic_cast<CExposureBatch*>(taken);
    if (!exposure) {
        delete taken;
        return;
    }
    HDRBatchExposureWidget* added = addSeriesRow(exposure);
    connectRow(added);
    // New rows stand at the top of the list.
    if (QScrollBar* bar = m_pSeriesScrollArea->verticalScrollBar())
        bar->setValue(bar->minimum());
    startPreviews(int(m_vecSeriesWidgets.size()) - 1, -1, true);
}

// Cutting only marks: the label is greyed out and the exposure stays in its row until it is
// pasted. One cut exists at a time, so the label of an earlier one is enabled again.
void HDRBatchWindow::contextMenuCutExposure(HDRExposureLabel* label)
{
    const int index = rowIndex(sender());
    if (index < 0 || !label)
        return;
    if (g_pBatchCutLabel)
        g_pBatchCutLabel->setEnabled(true);
    label->setEnabled(false);
    g_pBatchCutRow = m_vecSeriesWidgets[index];
    g_pBatchCutLabel = label;
}

void HDRBatchWindow::contextMenuPasteExposure()
{
    const int target = rowIndex(sender());
    if (target < 0)
        return;
    HDRBatchExposureWidget* row = m_vecSeriesWidgets[target];
    HDRBatchExposureWidget* from = g_pBatchCutRow;
    HDRExposureLabel* label = g_pBatchCutLabel;
    // Gives -1 when nothing was cut or the row has left the list, so a stale cut moves nothing.
    const int source = rowIndex(from);
    if (label)
        label->setEnabled(true);
    // Pasting into the row it was cut from just cancels the cut.
    if (source >= 0 && label && from != row) {
        if (CExposure* exposure = from->takeExposure(label, false)) {
            // The exposure has already left its old row, so if the target refuses it nobody owns
            // it and it is freed.
            if (!row->addExposure(exposure))
                delete exposure;
            row->updateThumbnails(true);
            if (from->exposureCount() > 0)
                from->updateThumbnails(true);
            else
                disableRow(from);
            startPreviews(source, target, true);
        }
    }
    g_pBatchCutRow = nullptr;
    g_pBatchCutLabel = nullptr;
}

void HDRBatchWindow::contextMenuRemoveExposure(HDRExposureLabel* label)
{
    const int index = rowIndex(sender());
    if (index < 0 || !label)
        return;
    HDRBatchExposureWidget* row = m_vecSeriesWidgets[index];
    if (row == g_pBatchCutRow && label == g_pBatchCutLabel) {
        label->setEnabled(true);
        ClearCutStateIf(label);
    }
    row->takeExposure(label, true);
    if (row->exposureCount() == 0) {
        disableRow(row);
    } else {
        row->updateThumbnails(true);
        startPreviews(index, -1, true);
    }
}

// ---- list buttons ---------------------------------------------------------------------------

void HDRBatchWindow::allActiveClicked()
{
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        if (row && row->isEnabled() && row->isCheckable())
            row->setChecked(true);
}

void HDRBatchWindow::allInactiveClicked()
{
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        if (row && row->isEnabled() && row->isCheckable())
            row->setChecked(false);
}

void HDRBatchWindow::onepicSeriesClicked()
{
    // disableRow() leaves the slot in place, so the list can be walked while rows are taken out of
    // use.
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets)
        if (row && row->isEnabled() && row->series() && row->exposureCount() == 1)
            disableRow(row);
}

void HDRBatchWindow::loadSelectedClicked()
{
    m_lstSelectedFiles.clear();
    for (HDRBatchExposureWidget* row : m_vecSeriesWidgets) {
        CExposureSeries* s = row ? row->series() : nullptr;
        if (!s)
            continue;
        // Image number i of a row is taken to be exposure i of its series, so both must keep the
        // same order.
        for (int i = 0; i < row->exposureCount(); ++i)
            if (row->isImageSelected(i))
                m_lstSelectedFiles.append(s->m_vExposures[i]->GetFilePath());
    }
    if (!m_lstSelectedFiles.isEmpty()) {
        QTimer::singleShot(0, this, [this] { accept(); });
        return;
    }
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Bitte wählen Sie eine oder mehrere Dateien aus."),
                      QString(), tr("Ok"));
    const bool large = MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
    box.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                            : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}
