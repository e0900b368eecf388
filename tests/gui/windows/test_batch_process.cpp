// The batch run end to end in a main window's batch window: real series in
// a real folder are found, previewed, fused, post-processed and written by
// the process thread, or resorted by a name mask; cancelling and closing
// during a run; the window's modes, what it puts back when left, the save
// formats, the previews and the list actions.

#include "engine/runtime/mp_memory.h"
#include "tests/support/decoded_file.h"
#include "gui/windows/batch_windows.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/fusion_services.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace TestSupport;

namespace {

// A little scene; gain makes an exposure series of it.
bool WriteRunPhoto(const QString& path, int w, int h, int seed, float gain)
{
    // Creates the folder first, so callers may name one that does not exist yet. v runs from 40 to
    // just under 190, and seed changes the stripe pattern. At pixel 0,0 with gain 0.6, red is 24,
    // green 24 * 0.8 + 10 = 29 and blue 215 * 0.6 * 0.5 = 64. At gain 1.4 the brightest red would
    // be near 266, so the clamp is needed to keep it within a byte.
    QDir().mkpath(QFileInfo(path).path());
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b)
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            const float v = 40.0f + 150.0f * float((x * (seed + 1) + y * 3) % w) / float(w);
            row[x * 3 + FI_RGBA_RED] = BYTE(std::clamp(v * gain, 0.0f, 255.0f));
            row[x * 3 + FI_RGBA_GREEN] = BYTE(std::clamp(v * gain * 0.8f + 10.0f, 0.0f, 255.0f));
            row[x * 3 + FI_RGBA_BLUE] = BYTE(std::clamp((255.0f - v) * gain * 0.5f, 0.0f, 255.0f));
        }
    }
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    const BOOL ok = FreeImage_Save(tiff ? FIF_TIFF : FIF_JPEG, b, QFile::encodeName(path).constData(),
                                   tiff ? TIFF_NONE : JPEG_QUALITYGOOD);
    FreeImage_Unload(b);
    return ok;
}

// Processes events on the GUI thread while it waits, since the search, the previews and the run
// report to the window through the event loop. done() is asked once more at the end, so the result
// is the state after the last pass, not the timeout.
bool WaitRunUntil(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The format comes from the file's signature, not its name, so a file with other contents is not
// taken for a picture. On failure the result is an invalid QSize, which differs from the expected
// size, so one comparison covers both an unreadable file and a wrong size.
QSize ReadBackRunSize(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif == FIF_UNKNOWN)
        return QSize();
    FIBITMAP* b = TestSupport::LoadDecoded(fif, name.constData(), 0);
    if (!b)
        return QSize();
    const QSize s(int(FreeImage_GetWidth(b)), int(FreeImage_GetHeight(b)));
    FreeImage_Unload(b);
    return s;
}

// Mean 8-bit level of an image file over all channels; -1 when unreadable.
double MeanRunLevel(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    FIBITMAP* b = TestSupport::LoadDecoded(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
    if (!b)
        return -1.0;
    // Conversion returns a new bitmap, so the decoded one is freed whether or not it worked. With
    // 24 bits there are three bytes a pixel, which the row loop and the divisor rely on.
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    if (!rgb)
        return -1.0;
    double sum = 0.0;
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < 3 * w; ++x)
            sum += row[x];
    }
    FreeImage_Unload(rgb);
    return sum / (3.0 * w * h);
}

// The suite shares one main window, and the batch window is borrowed from it, not owned. Whatever
// a test changes there lasts into the next one unless SetUp, TearDown or the test itself puts it
// back. The temporary folder is new for each test.
class BatchProcessRun : public CSharedMainWindowSuite
{
protected:
    static constexpr int kW = 520;
    static constexpr int kH = 500;

    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_pBatch = w().m_pBatchWindow;
        ASSERT_NE(m_pBatch, nullptr);
        // Deleted before the modes are set, because setting a mode fills the format box from this
        // file; a choice stored by an earlier test would otherwise replace the .jpg that tests
        // expect.
        QFile::remove(s_pHome->userFolder() + "batchsaveformat.ini");
        m_pBatch->setBrowserMode(0);
        m_pBatch->setHDR32Mode(0);
        // Sizes are compared exactly: weights derived per exposure (SCA) can
        // make the alignment crop a few pixels off these synthetic series.
        w().m_pOptionsWindow->setLuminanceAutoFlags(false, false);
        // Showing the window switches batch mode on. Tests therefore begin with the window open,
        // and those about opening it call reject() first.
        m_pBatch->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The box goes first, then the window if the test left it open. Events are run before the
        // controls are reset, so that queued work of the closing does not change them afterwards.
        if (m_pBatch->m_pRunEndBox)
            m_pBatch->m_pRunEndBox->close();
        if (m_pBatch->isVisible())
            m_pBatch->reject();
        QCoreApplication::processEvents();
        m_pBatch->m_pResortMaskLineEdit->setText(QString());
        m_pBatch->m_pDeleteOriginalsCheckBox->setChecked(false);
        m_pBatch->m_pSubfolderCheckBox->setChecked(true);
    }

    QString Source() const { return m_Dir.path() + "/source"; }
    QString Target() const { return m_Dir.path() + "/target"; }

    // rows x perRow photographs named s<row><image>.<ext>; the search starts
    // files in descending name order, so s0.. ends as the top row.
    void WriteSeries(int rows, int perRow, const QString& ext = "jpg")
    {
        // Gains rise by 0.4 per image: 0.6, 1.0, 1.4. The row number is the seed, so each series
        // shows its own pattern. s01 is the second image of row 0.
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < perRow; ++i)
                ASSERT_TRUE(WriteRunPhoto(Source() + QStringLiteral("/s%1%2.%3").arg(r).arg(i).arg(ext), kW, kH, r,
                                          0.6f + 0.4f * float(i)));
        QDir().mkpath(Target());
    }

    // Lists the source folder grouped by perRow and waits for the previews.
    void Search(int perRow)
    {
        GUI::CComboBox* box = m_pBatch->m_pMatchModeComboBox;
        const int index = box->findData(perRow);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        m_pBatch->m_pSourcePathLineEdit->setText(Source());
        m_pBatch->applyPendingPathChange();
        // The end of the search is not enough: previews follow in a thread of their own, and a
        // start made during them is put off until they end.
        ASSERT_TRUE(WaitRunUntil([&] { return !m_pBatch->isSearchRunning() && m_pBatch->m_bPreviewsDone; }));
    }

    int LiveRows() const
    {
        // Slots of removed rows stay in the list as null, so seriesRowCount() can be larger than
        // the number of rows that are there.
        int n = 0;
        for (int i = 0; i < m_pBatch->seriesRowCount(); ++i)
            if (m_pBatch->seriesRow(i))
                ++n;
        return n;
    }

    // Starts with the target folder and waits for the end of the run.
    void RunTo(const QString& target)
    {
        // The counter is read before the click. A start can be put off while previews run, and
        // then isProcessRunning() is still false; waiting for that alone would take this moment
        // for the end of the run.
        const int runs = m_pBatch->m_iRunsStarted;
        m_pBatch->m_pTargetPathLineEdit->setText(target);
        m_pBatch->startClicked();
        ASSERT_TRUE(WaitRunUntil([&] { return m_pBatch->m_iRunsStarted > runs && !m_pBatch->isProcessRunning(); }));
        // A processing run's end is told in a box that does not wait: read,
        // then closed.
        m_strRunEnd.clear();
        if (m_pBatch->m_pRunEndBox) {
            // Text and details are joined with a bar, so a test can compare both at once: a run of
            // three rows begins with "Stapelverarbeitung beendet|3 ".
            m_strRunEnd = m_pBatch->m_pRunEndBox->text() + QLatin1Char('|') + m_pBatch->m_pRunEndBox->informativeText();
            m_pBatch->m_pRunEndBox->close();
        }
    }
    QString m_strRunEnd;

    int LogCount(const QString& text) const
    {
        int n = 0;
        for (const QString& line : m_pBatch->m_lstRunLog)
            if (line.contains(text))
                ++n;
        return n;
    }

    QTemporaryDir m_Dir;
    HDRBatchWindow* m_pBatch = nullptr;
};

TEST_F(BatchProcessRun, EveryActiveRowIsWrittenTopRowFirst)
{
    WriteSeries(3, 2);
    Search(2);
    ASSERT_EQ(m_pBatch->seriesRowCount(), 3);
    // The titles are taken now because the end of the run clears the rows. Rows are worked off
    // from the highest index down, so output file k belongs to titles[2 - k]: the first file to
    // row 2, the last to row 0.
    QStringList titles;
    for (int i = 0; i < 3; ++i)
        titles << m_pBatch->seriesRow(i)->title();
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".jpg");

    RunTo(Target());
    EXPECT_EQ(m_pBatch->m_vecProcessedRows, QVector<int>({ 2, 1, 0 }));
    ASSERT_EQ(m_pBatch->m_lstWrittenFiles.size(), 3) << m_pBatch->m_lstRunLog.join('\n').toStdString();
    for (int k = 0; k < 3; ++k) {
        const QString path = m_pBatch->m_lstWrittenFiles[k];
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(Target()).canonicalFilePath());
        EXPECT_EQ(QFileInfo(path).completeBaseName(), BatchOutputComponent(titles[2 - k]));
        EXPECT_EQ(ReadBackRunSize(path), QSize(kW, kH)) << path.toStdString();
    }
    for (const char* done : { "1/3 abgeschlossen", "2/3 abgeschlossen", "3/3 abgeschlossen" })
        EXPECT_EQ(LogCount(done), 1) << done;
    EXPECT_TRUE(m_strRunEnd.startsWith(QStringLiteral("Stapelverarbeitung beendet|3 "))) << m_strRunEnd.toStdString();
    EXPECT_TRUE(m_strRunEnd.contains(QDir::toNativeSeparators(Target()))) << m_strRunEnd.toStdString();
    // the end resets the window: no rows, ready for a new folder
    EXPECT_EQ(LiveRows(), 0);
    EXPECT_TRUE(m_pBatch->m_pSourcePathLineEdit->text().isEmpty());
    EXPECT_TRUE(m_pBatch->m_pStartButton->isEnabled());
    EXPECT_TRUE(m_pBatch->m_pSourcePathLineEdit->isEnabled());
    EXPECT_EQ(MP_GetAnimCount(), 3.0f);

    // A second run into the same folder never overwrites: every name gets _0.
    Search(2);
    RunTo(Target());
    ASSERT_EQ(m_pBatch->m_lstWrittenFiles.size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(QFileInfo(m_pBatch->m_lstWrittenFiles[k]).completeBaseName(),
                  BatchOutputComponent(titles[2 - k]) + "_0");
    EXPECT_EQ(QDir(Target()).entryList(QDir::Files).size(), 6);
}

TEST_F(BatchProcessRun, AFailingMiddleRowCountsAndTheOthersAreWritten)
{
    WriteSeries(3, 2, "tif");
    Search(2);
    ASSERT_EQ(m_pBatch->seriesRowCount(), 3);
    // the middle row's files vanish before the run
    for (CExposure* e : m_pBatch->seriesRow(1)->series()->m_vExposures)
        ASSERT_TRUE(QFile::remove(e->GetFilePath()));
    // Search and previews still had the files, the run no longer finds them. The row is logged as
    // failed but still moves the counter, so 2/3 appears although just two files are written.
    RunTo(Target());
    for (const char* done : { "1/3 abgeschlossen", "2/3 abgeschlossen", "3/3 abgeschlossen" })
        EXPECT_EQ(LogCount(done), 1) << done;
    EXPECT_EQ(LogCount("Belichtungsreihe konnte nicht geladen werden."), 1);
    EXPECT_EQ(m_pBatch->m_lstWrittenFiles.size(), 2);
    EXPECT_EQ(QDir(Target()).entryList(QDir::Files).size(), 2);
}

TEST_F(BatchProcessRun, AFileTheSearchCouldNotReadIsNamedInTheRunLog)
{
    WriteSeries(2, 2, "tif");
    // A frame cut short on the card, beside the good ones.
    const QString broken = Source() + "/s05.tif";
    {
        // The first 200 bytes of a real TIFF keep its signature but not the whole picture. The
        // block closes both files before the search, which puts the written bytes on disk.
        QFile whole(Source() + "/s00.tif");
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(broken);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(200));
    }
    Search(2);
    // Five files in pairs would make three rows; two rows show that the broken one was left out
    // before the grouping.
    ASSERT_EQ(LiveRows(), 2);
    EXPECT_EQ(m_pBatch->m_lstUnreadableFiles, QStringList{ broken });
    RunTo(Target());
    EXPECT_EQ(LogCount(QDir::toNativeSeparators(broken)), 1) << m_pBatch->m_lstRunLog.join('\n').toStdString();
    EXPECT_EQ(m_pBatch->m_lstWrittenFiles.size(), 2) << m_pBatch->m_lstRunLog.join('\n').toStdString();
    EXPECT_EQ(LogCount("2/2 abgeschlossen"), 1);
    // The run's end empties the list, and a search without the file names none.
    EXPECT_TRUE(m_pBatch->m_lstUnreadableFiles.isEmpty());
    ASSERT_TRUE(QFile::remove(broken));
    Search(2);
    EXPECT_TRUE(m_pBatch->m_lstUnreadableFiles.isEmpty());
    RunTo(Target());
    // The log starts anew with a run, otherwise the name from the first run would still be
    // counted.
    EXPECT_EQ(LogCount(QDir::toNativeSeparators(broken)), 0);
}

TEST_F(BatchProcessRun, ACancelInTheSecondRowStillSavesIt)
{
    WriteSeries(3, 2);
    Search(2);
    // Atomic because the handler below counts on the worker thread while the test reads the value
    // here.
    std::atomic<int> started{0};
    // On the worker, as the second row begins.
    QMetaObject::Connection c = QObject::connect(
        m_pBatch, &HDRBatchWindow::batchRowStarted, m_pBatch,
        [&](quint32) {
            if (++started == 2)
                m_pBatch->m_bCancelRequested = true;
        },
        Qt::DirectConnection);
    RunTo(Target());
    QObject::disconnect(c);
    EXPECT_EQ(started.load(), 2);
    // The flag is raised when row 1 begins, and the run still finishes and saves that row. The
    // cancel takes effect before row 0, which does not start.
    EXPECT_EQ(m_pBatch->m_vecProcessedRows, QVector<int>({ 2, 1 }));
    EXPECT_EQ(m_pBatch->m_lstWrittenFiles.size(), 2);
    EXPECT_EQ(LogCount("3/3"), 0);
}

TEST_F(BatchProcessRun, TheCancelButtonPostsOnceAndStopsBeforeTheNextRow)
{
    WriteSeries(2, 2);
    Search(2);
    // A blocking queued slot runs on the GUI thread while the worker waits for it, so both
    // requests are in before row 1 goes on. The signal has to come from another thread than the
    // receiver's; emitted on the GUI thread, it would deadlock.
    QMetaObject::Connection c = QObject::connect(
        m_pBatch, &HDRBatchWindow::batchRowStarted, m_pBatch,
        [&](quint32) {
            m_pBatch->progressCancelRequested();
            m_pBatch->progressCancelRequested();
        },
        Qt::BlockingQueuedConnection);
    RunTo(Target());
    QObject::disconnect(c);
    // The second request adds no log line. Row 1 had begun and is still written, row 0 is left
    // out.
    EXPECT_EQ(LogCount("Wird abgebrochen"), 1);
    EXPECT_EQ(m_pBatch->m_vecProcessedRows, QVector<int>({ 1 }));
    EXPECT_EQ(m_pBatch->m_lstWrittenFiles.size(), 1);
}

TEST_F(BatchProcessRun, ClosingOrChangingThePresetDuringARunNeverStartsASecondOne)
{
    WriteSeries(3, 2);
    Search(2);
    const int runs = m_pBatch->m_iRunsStarted;
    bool closed = false;
    // Without a connection type, a signal emitted on the worker is queued to the GUI thread, so
    // the worker goes on with its row while this slot acts. The flag limits the slot to the first
    // row that starts.
    QMetaObject::Connection c = QObject::connect(m_pBatch, &HDRBatchWindow::batchRowStarted, m_pBatch, [&](quint32) {
        if (closed)
            return;
        closed = true;
        // what a preset change does, then the close button
        m_pBatch->presetSelected(0);
        m_pBatch->operatorSelected(0);
        m_pBatch->startPreviews(-1, -1, true);
        EXPECT_FALSE(m_pBatch->arePreviewsRunning());
        m_pBatch->cancelClicked();
    });
    m_pBatch->m_pTargetPathLineEdit->setText(Target());
    m_pBatch->startClicked();
    // RunTo does not fit, as the window also has to close here. Asking for closed first rules out
    // the moment before the run has begun, when no process is running either.
    ASSERT_TRUE(WaitRunUntil([&] { return closed && !m_pBatch->isProcessRunning() && !m_pBatch->isVisible(); }));
    QObject::disconnect(c);
    // whatever was still queued arrives now
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(m_pBatch->m_iRunsStarted, runs + 1);
    EXPECT_FALSE(m_pBatch->isProcessRunning());
    EXPECT_EQ(LiveRows(), 0);
    // The cancel may take effect before or after the first row is saved, so no file or one file is
    // right.
    EXPECT_LE(m_pBatch->m_lstWrittenFiles.size(), 1);
    EXPECT_EQ(MP_GetBatchMode(), 0);
}

TEST_F(BatchProcessRun, AStartDuringThePreviewsRunsOnceWhenTheyEnd)
{
    WriteSeries(2, 2);
    // Search() would wait for the previews; here the wait ends with the search, so that the start
    // can fall into them.
    GUI::CComboBox* box = m_pBatch->m_pMatchModeComboBox;
    box->setCurrentIndex(box->findData(2));
    m_pBatch->m_pSourcePathLineEdit->setText(Source());
    m_pBatch->applyPendingPathChange();
    ASSERT_TRUE(WaitRunUntil([&] { return !m_pBatch->isSearchRunning(); }));
    // previews just started: the start waits for them
    m_pBatch->startPreviews(-1, -1, true);
    const int runs = m_pBatch->m_iRunsStarted;
    m_pBatch->m_pTargetPathLineEdit->setText(Target());
    m_pBatch->startClicked();
    // The previews may already be over, and then the click starts the run at once. The waiting
    // state is checked just when the start really was put off.
    if (m_pBatch->m_iRunsStarted == runs) {
        EXPECT_EQ(m_pBatch->m_pStartButton->text(), "starte...");
        EXPECT_FALSE(m_pBatch->m_pStartButton->isEnabled());
    }
    m_pBatch->startClicked();   // a second click changes nothing
    ASSERT_TRUE(WaitRunUntil([&] { return m_pBatch->m_iRunsStarted > runs && !m_pBatch->isProcessRunning(); }));
    // Time for a second start to arrive, had the second click queued one; the counter must have
    // gone up by exactly one.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(m_pBatch->m_iRunsStarted, runs + 1);
    EXPECT_EQ(m_pBatch->m_lstWrittenFiles.size(), 2);
}

TEST_F(BatchProcessRun, ThirtyTwoBitModeNumbersInsteadOfOverwriting)
{
    m_pBatch->setHDR32Mode(1);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->count(), 4);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".hdr");
    WriteSeries(1, 2);
    Search(2);
    ASSERT_EQ(m_pBatch->seriesRowCount(), 1);
    const QString base = BatchOutputComponent(m_pBatch->seriesRow(0)->title());
    const QString existing = Target() + "/" + base + ".hdr";
    {
        // A file already has the name the run would give, so the output must move to the name with
        // _0 and these bytes must stay.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    RunTo(Target());
    ASSERT_EQ(m_pBatch->m_lstWrittenFiles.size(), 1) << m_pBatch->m_lstRunLog.join('\n').toStdString();
    EXPECT_EQ(QFileInfo(m_pBatch->m_lstWrittenFiles[0]).fileName(), base + "_0.hdr");
    EXPECT_EQ(ReadBackRunSize(m_pBatch->m_lstWrittenFiles[0]), QSize(kW, kH));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
}

TEST_F(BatchProcessRun, AFileWhereTheTargetFolderShouldBeWritesNothing)
{
    WriteSeries(1, 2);
    Search(2);
    const QString notAFolder = m_Dir.path() + "/plainfile";
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // the start refuses such a target (the folder dialog would open), the
    // run itself writes nothing there either
    m_pBatch->m_pTargetPathLineEdit->setText(notAFolder);
    const int runs = m_pBatch->m_iRunsStarted;
    // Arranged before the click, since the dialog blocks inside startClicked() until it is closed.
    // RunTo cannot be used: it would wait for a run that is not to begin.
    AnswerNextModal([](QWidget* modal) { modal->close(); });
    CModalWatchdog watchdog(3000);
    m_pBatch->startClicked();
    EXPECT_EQ(m_pBatch->m_iRunsStarted, runs);
    EXPECT_EQ(LiveRows(), 1);
}

// ---- resorting ------------------------------------------------------------------------------

TEST_F(BatchProcessRun, ResortingByAMaskWithoutSubfolders)
{
    WriteSeries(2, 2);
    Search(2);
    ASSERT_EQ(m_pBatch->seriesRowCount(), 2);
    // the top row's images, sorted, as the run sees them
    QStringList top;
    for (CExposure* e : m_pBatch->seriesRow(1)->series()->m_vExposures)
        top << e->GetFilePath();
    top.sort();
    QStringList bottom;
    for (CExposure* e : m_pBatch->seriesRow(0)->series()->m_vExposures)
        bottom << e->GetFilePath();
    bottom.sort();
    // an existing target keeps its own content and its source stays
    {
        // Tour_02_1 is the name for the first image of the second series, so this collides with
        // bottom[0] alone.
        QFile f(Target() + "/Tour_02_1.jpg");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    m_pBatch->m_pResortOnlyCheckBox->setChecked(true);
    m_pBatch->updateResortControls();
    // ## becomes the series number in two digits and # the image number in one. The top row is
    // series 1, so top[0] goes to Tour_01_1.jpg and bottom[1] to Tour_02_2.jpg.
    m_pBatch->m_pResortMaskLineEdit->setText("Tour_##_#");
    m_pBatch->m_pSubfolderCheckBox->setChecked(false);
    // Originals are deleted file by file, and just where a copy was made: bottom[0] finds its name
    // taken, is not copied and so stays, while bottom[1] goes.
    m_pBatch->m_pDeleteOriginalsCheckBox->setChecked(true);
    RunTo(Target());

    const QString t = Target() + "/";
    EXPECT_EQ(ReadBackRunSize(t + "Tour_01_1.jpg"), QSize(kW, kH));
    EXPECT_EQ(ReadBackRunSize(t + "Tour_01_2.jpg"), QSize(kW, kH));
    EXPECT_EQ(ReadBackRunSize(t + "Tour_02_2.jpg"), QSize(kW, kH));
    QFile old(t + "Tour_02_1.jpg");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // only copied sources are gone
    EXPECT_FALSE(QFileInfo::exists(top[0]));
    EXPECT_FALSE(QFileInfo::exists(top[1]));
    EXPECT_TRUE(QFileInfo::exists(bottom[0]));
    EXPECT_FALSE(QFileInfo::exists(bottom[1]));
    EXPECT_EQ(LiveRows(), 0);
    EXPECT_FALSE(m_pBatch->m_pResortOnlyCheckBox->isChecked());
}

TEST_F(BatchProcessRun, ResortingIntoSubfoldersStaysInsideTheTarget)
{
    // file names with backslashes and dots, as a title would carry them
    const QString name = QStringLiteral("x\\..\\..\\esc");
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(WriteRunPhoto(Source() + "/" + name + QString::number(i) + ".jpg", kW, kH, 1, 0.5f + 0.5f * i));
    QDir().mkpath(Target());
    Search(2);
    ASSERT_EQ(m_pBatch->seriesRowCount(), 1);
    const QString title = m_pBatch->seriesRow(0)->title();
    m_pBatch->m_pResortOnlyCheckBox->setChecked(true);
    m_pBatch->m_pResortMaskLineEdit->setText(QString());
    m_pBatch->m_pSubfolderCheckBox->setChecked(true);
    RunTo(Target());
    // BatchOutputComponent turns the title into a single folder name. If the dots were followed as
    // a path, the folder would land elsewhere, and the listing of the parent below is there to
    // show that it holds source and target and nothing more.
    const QString sub = Target() + "/" + BatchOutputComponent(title);
    EXPECT_TRUE(QFileInfo(sub).isDir()) << sub.toStdString();
    EXPECT_EQ(QDir(sub).entryList(QDir::Files).size(), 2);
    // nothing beside the target or the source
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(BatchProcessRun, ResortingWhereAFileBlocksTheSubfolderCopiesNothing)
{
    WriteSeries(1, 2);
    Search(2);
    const QString title = m_pBatch->seriesRow(0)->title();
    // A plain file takes the very name the subfolder needs, so the folder cannot be made. Deleting
    // originals is switched on to show that without a copy no source is removed: both stay, and
    // the target still holds one entry.
    const QString blocked = Target() + "/" + BatchOutputComponent(title);
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("file");
    }
    m_pBatch->m_pResortOnlyCheckBox->setChecked(true);
    m_pBatch->m_pResortMaskLineEdit->setText("Name_###_##");
    m_pBatch->m_pSubfolderCheckBox->setChecked(true);
    m_pBatch->m_pDeleteOriginalsCheckBox->setChecked(true);
    RunTo(Target());
    EXPECT_TRUE(QFileInfo(blocked).isFile());
    EXPECT_EQ(QDir(Target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(QDir(Source()).entryList(QDir::Files).size(), 2);
}

// ---- save formats and modes -----------------------------------------------------------------

TEST_F(BatchProcessRun, SaveFormatsAreRememberedPerMode)
{
    const QString ini = s_pHome->userFolder() + "batchsaveformat.ini";
    m_pBatch->setHDR32Mode(0);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->count(), 10);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".jpg");
    EXPECT_FALSE(QFileInfo::exists(ini));
    testing::internal::CaptureStdout();
    // Index 4 is .png, as the return to mode 0 shows below. The index is stored under a key of
    // this mode, so the visit to the 32-bit mode, which picks .hdr, does not disturb it.
    m_pBatch->m_pTargetFormatComboBox->setCurrentIndex(4);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("saveformat_pp").toInt(), 4);
    m_pBatch->setHDR32Mode(1);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".hdr");
    m_pBatch->setHDR32Mode(0);
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".png");
    // hostile contents give the default
    for (const char* content : { "saveformat_pp=99\n", "saveformat_pp=-5\n", "saveformat_pp=abc\n" }) {
        // 99 and -5 lie outside the ten entries, and abc is no number. The file is closed before
        // the box is filled, so that its contents are on disk when read.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        m_pBatch->fillSaveFormats();
        EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".jpg") << content;
    }
    QFile::remove(ini);
    // A folder in place of the settings file cannot be read as one. It is removed at the end
    // because SetUp deletes with QFile::remove, which does not remove folders.
    ASSERT_TRUE(QDir().mkdir(ini));
    m_pBatch->fillSaveFormats();
    EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->currentData().toString(), ".jpg");
    QDir(ini).removeRecursively();
}

TEST_F(BatchProcessRun, ModesShowTheirControls)
{
    struct SCase
    {
        int browser, hdr32;
    };
    // Browser and 32-bit mode together are not among the cases. isHidden() tells whether a widget
    // itself was hidden, so the checks hold whatever its parents show.
    for (const SCase c : { SCase{ 0, 0 }, SCase{ 0, 1 }, SCase{ 1, 0 } }) {
        SCOPED_TRACE(testing::Message() << "browser " << c.browser << " hdr32 " << c.hdr32);
        m_pBatch->setBrowserMode(c.browser);
        m_pBatch->setHDR32Mode(c.hdr32);
        const bool b = c.browser != 0;
        EXPECT_EQ(m_pBatch->windowTitle(), b ? "Bildsequenz-Browser" : "Stapelverarbeitung");
        EXPECT_EQ(m_pBatch->m_pSourcePathLineEdit->width(), b ? 627 : 200);
        EXPECT_EQ(m_pBatch->m_pProcessingGroupBox->isHidden(), b);
        EXPECT_EQ(m_pBatch->m_pTargetGroupBox->isHidden(), b);
        for (QWidget* x : { (QWidget*)m_pBatch->m_pAllActiveButton, (QWidget*)m_pBatch->m_pAllInactiveButton,
                            (QWidget*)m_pBatch->m_pOnepicSeriesButton, (QWidget*)m_pBatch->m_pDefaultButton,
                            (QWidget*)m_pBatch->m_pCancelButton, (QWidget*)m_pBatch->m_pStartButton })
            EXPECT_EQ(x->isHidden(), b);
        EXPECT_EQ(m_pBatch->m_pLoadSelectedButton->isHidden(), !b);
        EXPECT_EQ(m_pBatch->m_pCloseBrowserButton->isHidden(), !b);
        EXPECT_FALSE(m_pBatch->m_pStatusLabel->isHidden());
        const bool h = c.hdr32 != 0;
        EXPECT_EQ(m_pBatch->m_pTargetFormatComboBox->count(), h ? 4 : 10);
        EXPECT_EQ(m_pBatch->m_pPresetComboBox->isHidden(), h);
        EXPECT_EQ(m_pBatch->m_pResortOnlyCheckBox->isHidden(), h);
        EXPECT_EQ(m_pBatch->m_pOptimizerModeCheckBox->isHidden(), h);
    }
    m_pBatch->setBrowserMode(0);
    m_pBatch->setHDR32Mode(0);
}

TEST_F(BatchProcessRun, LeavingPutsBackWhatShowingChanged)
{
    // SetUp has opened the window, so it is left first; the values below must be set while it is
    // closed to count as the ones to be put back.
    m_pBatch->reject();
    HDRPostProcessingDockWidget* pp = g_pPostProcessingDock;
    ASSERT_NE(pp, nullptr);
    MP_UI_SetPanoramaMode(1);
    MP_UI_SetTonemappingMultipleMode(2);
    pp->setStructureType(2);
    const int structure = pp->getStructureType();
    testing::internal::CaptureStdout();
    MP_UI_SetDebugOutput(1);
    m_pBatch->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(MP_GetBatchMode(), 1);
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_GetDebugOutput(), 0);
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 0);
    EXPECT_EQ(pp->getStructureType(), 0);
    m_pBatch->reject();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MP_GetBatchMode(), 0);
    EXPECT_EQ(MP_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    EXPECT_EQ(MP_GetTonemappingMultipleMode(), 2);
    EXPECT_EQ(pp->getStructureType(), structure);
    // a second leave changes nothing
    MP_UI_SetPanoramaMode(0);
    m_pBatch->DoLeaveBatchWindowActions();
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    MP_UI_SetDebugOutput(0);
    MP_UI_SetTonemappingMultipleMode(0);
    pp->setStructureType(0);
}

TEST_F(BatchProcessRun, ADroppedFolderIsListedWhenShown)
{
    WriteSeries(1, 2);
    m_pBatch->reject();
    // The path is handed over while the window is closed. show() takes it into the field and
    // empties the pending one before it returns, as no events are run between the call and the
    // checks.
    m_pBatch->setPendingSourcePath(Source());
    m_pBatch->setBrowserMode(1);
    m_pBatch->show();
    EXPECT_EQ(m_pBatch->m_pSourcePathLineEdit->text(), Source());
    EXPECT_TRUE(m_pBatch->pendingSourcePath().isEmpty());
    ASSERT_TRUE(WaitRunUntil([&] { return !m_pBatch->isSearchRunning() && m_pBatch->m_bPreviewsDone; }));
    // The grouping is whatever the shared window had last, so the number of rows is not fixed.
    EXPECT_GE(LiveRows(), 1);
    EXPECT_EQ(m_pBatch->statusText(), "Bildersuche abgeschlossen");
    m_pBatch->reject();
    m_pBatch->setBrowserMode(0);
}

TEST_F(BatchProcessRun, TheChosenAlgorithmReachesTheFusionDock)
{
    HDROperatorDockWidget* dock = g_pOperatorDock;
    ASSERT_NE(dock, nullptr);
    GUI::CComboBox* algorithms = m_pBatch->m_pOperatorComboBox;
    ASSERT_GT(algorithms->count(), 4);
    // two presets of different operators: the dock follows each choice
    QStringList operators;
    // Each choice in the window must select the entry of the same text in the fusion dock.
    // Comparing the two operator names afterwards shows that the dock's operator changes too, not
    // just its label.
    for (int i : { 0, 4 }) {
        algorithms->setCurrentIndex(i);
        EXPECT_EQ(dock->m_pHDRPresetComboBox->currentText(), algorithms->itemText(i));
        operators << dock->getSelectedOperatorName();
    }
    EXPECT_FALSE(operators[0].isEmpty());
    EXPECT_NE(operators[0], operators[1]);
    m_pBatch->stopPreviews();
}

TEST_F(BatchProcessRun, SeriesAreaHeightFromTheMainWindow)
{
    w().setGeometry(0, 0, 1200, 1000);
    // QRect's bottom is top + height - 1, so a height of 1000 gives 999. It is read back because
    // the window may not get the size asked for.
    const int d = w().geometry().bottom() - w().geometry().top();
    m_pBatch->setBrowserMode(0);
    EXPECT_EQ(m_pBatch->m_pSeriesScrollArea->maximumHeight(), BatchSeriesAreaHeight(1920, 1080, d, false, false));
    m_pBatch->setBrowserMode(1);
    EXPECT_EQ(m_pBatch->m_pSeriesScrollArea->maximumHeight(), BatchSeriesAreaHeight(1920, 1080, d, true, false));
    m_pBatch->setBrowserMode(0);
    m_pBatch->adjustSeriesAreaHeight(true);
    EXPECT_EQ(m_pBatch->m_pSeriesScrollArea->maximumHeight(), 120);
}

TEST_F(BatchProcessRun, TheSystemTexturesAreLoadedOnceForTheWindow)
{
    m_pBatch->reject();
    // The main window outlives the tests, and SetUp has already shown the batch window, so the
    // textures count as loaded. Clearing the flag makes the next show() read them again.
    w().m_bSystemTexturesLoaded = false;
    // grain slot 900 is always marked: it shows whether the set was read
    MP_FreeImageSlot(900);
    m_pBatch->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w().m_bSystemTexturesLoaded);
    EXPECT_EQ(MP_GetImageSlotWidth(900), 64);
    // loaded: neither a second opening nor a direct call loads again
    MP_FreeImageSlot(900);
    m_pBatch->reject();
    m_pBatch->show();
    QCoreApplication::processEvents();
    w().ensureSystemTextures();
    EXPECT_EQ(MP_GetImageSlotData(900), nullptr);
}

TEST_F(BatchProcessRun, TheBrowserStartsWithTheLastFolderWhenTheOptionsAskForIt)
{
    HDROptionsWindow* options = g_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    QCheckBox* autoLoad = options->m_pBatchAutoLoadCheckBox;
    ASSERT_NE(autoLoad, nullptr);
    EXPECT_FALSE(autoLoad->isChecked());
    QLineEdit* seriesField = options->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_SERIES];
    const QString series = m_Dir.path() + "/series", last = m_Dir.path() + "/last",
                  dropped = m_Dir.path() + "/dropped";
    for (const QString& d : { series, last, dropped })
        ASSERT_TRUE(QDir().mkpath(d));
    w().writeLastSetting(last, QStringLiteral("lastDialogPath"), false);
    struct SCase
    {
        bool autoLoad;
        int browser;
        bool seriesOption;
        bool handedOver;
        QString expected;
    };
    // The order of rank is: a handed-over folder, then, with the option on and in browser mode,
    // the series folder, then the last dialog folder. An empty expectation also shows that the
    // path of the case before is gone from the field.
    const SCase cases[] = {
        { true, 1, true, false, series },   // the series folder first
        { true, 1, false, false, last },    // else the last dialog folder
        { true, 0, true, false, QString() }, // batch processing: no effect
        { false, 1, true, false, QString() },
        { true, 1, true, true, dropped },   // a dropped folder wins
        { false, 1, false, true, dropped },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoLoad << " browser " << c.browser << " series "
                                        << c.seriesOption << " dropped " << c.handedOver);
        m_pBatch->reject();
        autoLoad->setChecked(c.autoLoad);
        seriesField->setText(c.seriesOption ? series : QString());
        if (c.handedOver)
            m_pBatch->setPendingSourcePath(dropped);
        m_pBatch->setBrowserMode(c.browser);
        m_pBatch->show();
        EXPECT_EQ(m_pBatch->m_pSourcePathLineEdit->text(), c.expected);
        EXPECT_TRUE(m_pBatch->pendingSourcePath().isEmpty());
        EXPECT_TRUE(WaitRunUntil([&] { return !m_pBatch->isSearchRunning(); }));
    }
    m_pBatch->reject();
    autoLoad->setChecked(false);
    seriesField->setText(QString());
    m_pBatch->setBrowserMode(0);
}

TEST_F(BatchProcessRun, IncludeSubfoldersFollowsTheOptionOnEveryOpeningAndDefault)
{
    HDROptionsWindow* options = g_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    QCheckBox* recursive = options->m_pBatchRecsursiveCheckBox;
    ASSERT_NE(recursive, nullptr);
    EXPECT_FALSE(recursive->isChecked());
    for (const bool on : { true, false, true }) {
        SCOPED_TRACE(on);
        recursive->setChecked(on);
        // The window's box is set to the opposite first, so a match has to come from the opening;
        // the same is done again before the defaults are asked for.
        m_pBatch->m_pRecursiveCheckBox->setChecked(!on);
        m_pBatch->reject();
        m_pBatch->show();
        EXPECT_EQ(m_pBatch->m_pRecursiveCheckBox->isChecked(), on);
        m_pBatch->m_pRecursiveCheckBox->setChecked(!on);
        m_pBatch->defaultClicked();
        EXPECT_EQ(m_pBatch->m_pRecursiveCheckBox->isChecked(), on);
    }
    recursive->setChecked(false);
    m_pBatch->defaultClicked();
}

TEST_F(BatchProcessRun, TheTargetChooserStartsInTheResultsFolder)
{
    HDROptionsWindow* options = g_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    QLineEdit* resultsField = options->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_RESULTVIDEOS];
    const QString results = m_Dir.path() + "/results", last = m_Dir.path() + "/last",
                  chosen = m_Dir.path() + "/chosen/out";
    for (const QString& d : { results, last, chosen })
        ASSERT_TRUE(QDir().mkpath(d));
    struct SCase
    {
        bool resultsOption;
        QString start;
        bool remembered;
    };
    for (const SCase& c : { SCase{ true, results, false }, SCase{ false, last, true } }) {
        SCOPED_TRACE(c.resultsOption);
        resultsField->setText(c.resultsOption ? results : QString());
        w().writeLastSetting(last, QStringLiteral("lastDialogPath"), false);
        m_pBatch->m_pTargetPathLineEdit->setText(QString());
        QString seen;
        // Set up before selectTarget(), which blocks in the dialog. The line edit is found by the
        // object name it has in Qt's own dialog, so this needs the non-native one. accept is
        // queued and runs after this callback has returned.
        AnswerNextModal([&seen, chosen](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            seen = dialog->directory().absolutePath();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        CModalWatchdog watchdog;
        m_pBatch->selectTarget();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(QDir(seen), QDir(c.start));
        EXPECT_EQ(QDir(m_pBatch->m_pTargetPathLineEdit->text()), QDir(chosen));
        // the last dialog folder is kept only when no results folder is set
        EXPECT_EQ(QDir(w().readLastSetting(QStringLiteral("lastDialogPath"))) == QDir(last), !c.remembered);
    }
    resultsField->setText(QString());
    m_pBatch->m_pTargetPathLineEdit->setText(QString());
}

TEST_F(BatchProcessRun, TheExposureDocksWeightPresetFusesTheRuns)
{
    // The fusion applies the exposure dock's weight preset while the window
    // is shown (the series' fusion reads it; tested with the model); the
    // dock keeps the fusion's preset its own before, during and after.
    HDRExposureDockWidget* dock = w().m_pExposureSeriesDock;
    ASSERT_NE(dock, nullptr);
    GUI::CComboBox* presets = dock->weightPresetComboBox();
    ASSERT_EQ(presets->count(), 9);
    const int before = presets->currentIndex();
    WriteSeries(1, 3);
    for (const int preset : { 6, 8 }) {
        SCOPED_TRACE(preset);
        m_pBatch->reject();
        // -1 is no entry of the box, so the check after show() cannot pass on a value left from
        // the round before.
        FusionServices::SetWeightPreset(-1);
        presets->setCurrentIndex(preset);
        m_pBatch->show();
        EXPECT_EQ(FusionServices::WeightPreset(), preset);
        // "Durchschnitt", which weighs the exposures by their global weights
        m_pBatch->m_pOperatorComboBox->setCurrentIndex(0);
        Search(3);
        ASSERT_EQ(LiveRows(), 1);
        RunTo(Target());
        ASSERT_EQ(m_pBatch->m_lstWrittenFiles.size(), 1) << m_pBatch->m_lstRunLog.join('\n').toStdString();
        // A mean above 10 of 255 rules out a black picture, and also an unreadable file, for which
        // the function returns -1.
        EXPECT_GT(MeanRunLevel(m_pBatch->m_lstWrittenFiles[0]), 10.0);
        EXPECT_EQ(FusionServices::WeightPreset(), preset);
        m_pBatch->reject();
        // leaving leaves the main window's fusion with the dock's preset
        EXPECT_EQ(FusionServices::WeightPreset(), preset);
    }
    presets->setCurrentIndex(before);
    m_pBatch->show();
    // The loop left the window on algorithm 0, and later tests share the window, so it is put on
    // 1. Previews that this choice may start are stopped.
    m_pBatch->m_pOperatorComboBox->setCurrentIndex(1);
    m_pBatch->stopPreviews();
}

} // namespace
