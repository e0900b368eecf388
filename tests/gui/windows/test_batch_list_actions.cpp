// The batch window's previews (paced by their thread, shown on the GUI
// thread) and its answers to the list buttons and the rows' context
// actions, on rows found in a real folder.

#include "gui/windows/batch_windows.h"
#include "tests/gui/widgets/modal_helpers.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "model/exposure.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// x counts bytes, not pixels, so the three channels of a pixel get nearly the same value and the
// picture is a grey ramp that wraps at 256. With shade 0, the last byte of the first row in a
// picture 520 pixels wide has x = 1559 and gets 311 % 256 = 55. The folder must exist already.
bool WriteListPhoto(const QString& path, int w, int h, int shade)
{
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b)
        return false;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w * 3; ++x)
            row[x] = BYTE((shade + x / 5 + y / 3) % 256);
    }
    const BOOL ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), JPEG_QUALITYGOOD);
    FreeImage_Unload(b);
    return ok;
}

// Runs this thread's event loop while it waits, because preview results reach the window as events
// here. The last call of done() decides, so a condition that turns true in the final pass still
// counts.
bool WaitListUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class BatchListActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(2, 1920, 1080);
        ASSERT_TRUE(m_Dir.isValid());
        m_pWindow = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the temporary folder, which is deleted with the fixture after
        // TearDown. The match mode is a global that would otherwise carry over into the next test.
        m_pWindow.reset();
        g_iBatchMatchMode = 0;
    }

    // n photographs grouped by perRow (1: single images).
    void Fill(int n, int perRow, int browser = 0)
    {
        // An ASSERT in this helper leaves the helper but not the calling test, so a test that
        // indexes rows has to check the row count itself.
        m_pWindow->setBrowserMode(browser);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(WriteListPhoto(m_Dir.path() + QStringLiteral("/p%1.jpg").arg(i), 520, 500, 20 * i));
        GUI::CComboBox* box = m_pWindow->m_pMatchModeComboBox;
        box->setCurrentIndex(box->findData(perRow));
        m_pWindow->m_pSourcePathLineEdit->setText(m_Dir.path());
        m_pWindow->applyPendingPathChange();
        ASSERT_TRUE(WaitListUntil([&] { return !m_pWindow->isSearchRunning() && m_pWindow->m_bPreviewsDone; }));
    }
    HDRBatchExposureWidget* Row(int i) const { return m_pWindow->seriesRow(i); }

    QTemporaryDir m_Dir;
    std::unique_ptr<HDRBatchWindow> m_pWindow;
};

TEST_F(BatchListActions, FivePreviewsStepTheBarFrom84To100)
{
    QList<int> values;
    // Connected before Fill so that no step is missed. Five rows share the 20 points from 80 to
    // 100, which makes 20 / 5 = 4 points a preview: 84, 88, 92, 96, 100. Values up to 80 come
    // before the previews and are left out below.
    QObject::connect(m_pWindow->m_pProgressBar, &QProgressBar::valueChanged,
                     [&](int v) { values.append(v); });
    Fill(5, 1);
    ASSERT_EQ(m_pWindow->seriesRowCount(), 5);
    QList<int> previews;
    for (int v : values)
        if (v > 80)
            previews.append(v);
    EXPECT_EQ(previews, QList<int>({ 84, 88, 92, 96, 100 }));
    EXPECT_EQ(m_pWindow->m_pProgressBar->value(), 100);
    EXPECT_EQ(m_pWindow->statusText(), "Bildsequenzen anpassen oder Berechnung starten");
    EXPECT_EQ(m_pWindow->m_iPreviewRow1, -1);
    EXPECT_EQ(m_pWindow->m_iPreviewRow2, -1);

    // a request for a row that is not there is ignored
    m_pWindow->m_pProgressBar->setValue(50);
    // Five rows have the indexes 0 to 4, so 5 is the first one past the end. A preview counted for
    // either request would move the bar away from 50.
    m_pWindow->calculatePreview(99);
    m_pWindow->calculatePreview(5);
    EXPECT_EQ(m_pWindow->m_pProgressBar->value(), 50);
    // requests of a stopped thread that arrive after the list was cleared
    m_pWindow->startPreviews(-1, -1, false);
    m_pWindow->m_pSourcePathLineEdit->setText(QString());
    m_pWindow->applyPendingPathChange();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(m_pWindow->seriesRowCount(), 0);
}

TEST_F(BatchListActions, PastingARowsOnlyImageHidesItAndKeepsTheCount)
{
    Fill(3, 1);
    ASSERT_EQ(m_pWindow->seriesRowCount(), 3);
    const QString title = m_pWindow->m_pSeriesGroupBox->title();
    EXPECT_TRUE(title.endsWith(": 3"));
    HDRBatchExposureWidget* from = Row(0);
    HDRBatchExposureWidget* to = Row(2);
    HDRExposureLabel* label = from->thumbnailLabel(0);
    // Cutting just marks the image: the globals hold its row and label, and the label is disabled.
    // The image changes rows when the other row emits the paste.
    emit from->cutExposure(label);
    EXPECT_EQ(g_pBatchCutRow, from);
    EXPECT_FALSE(label->isEnabled());
    emit to->pasteExposure();
    EXPECT_TRUE(from->isHidden());
    EXPECT_FALSE(from->isChecked());
    EXPECT_EQ(from->series(), nullptr);
    EXPECT_EQ(to->exposureCount(), 2);
    // The emptied row stays in the list as a hidden widget without a series, so the title still
    // counts 3 and the row indexes do not shift.
    EXPECT_EQ(m_pWindow->m_pSeriesGroupBox->title(), title);
    EXPECT_EQ(g_pBatchCutRow, nullptr);
    EXPECT_EQ(g_pBatchCutLabel, nullptr);
    // only the two rows are previewed again
    EXPECT_EQ(m_pWindow->m_iPreviewRow1, 0);
    EXPECT_EQ(m_pWindow->m_iPreviewRow2, 2);
    ASSERT_TRUE(WaitListUntil([&] { return m_pWindow->m_bPreviewsDone; }));
}

TEST_F(BatchListActions, MovingAnImageMakesOneNewTopRowAndPreviewsOnlyIt)
{
    Fill(4, 2);
    ASSERT_EQ(m_pWindow->seriesRowCount(), 2);
    HDRBatchExposureWidget* row = Row(1);
    ASSERT_EQ(row->exposureCount(), 2);
    // The new row is appended, so it has the highest index, 2, which is the top row of the window.
    // The old row keeps its other image and is not previewed again: the second preview slot stays
    // -1.
    emit row->createNewSeries(row->thumbnailLabel(1));
    ASSERT_EQ(m_pWindow->seriesRowCount(), 3);
    EXPECT_EQ(row->exposureCount(), 1);
    EXPECT_EQ(Row(2)->exposureCount(), 1);
    EXPECT_TRUE(Row(2)->isConnected());
    EXPECT_EQ(m_pWindow->m_iPreviewRow1, 2);
    EXPECT_EQ(m_pWindow->m_iPreviewRow2, -1);
    EXPECT_TRUE(m_pWindow->m_pSeriesGroupBox->title().endsWith(": 3"));
    ASSERT_TRUE(WaitListUntil([&] { return m_pWindow->m_bPreviewsDone; }));
}

TEST_F(BatchListActions, RemovingImagesAndSeries)
{
    Fill(4, 2);
    HDRBatchExposureWidget* row = Row(0);
    emit row->removeExposure(row->thumbnailLabel(0));
    EXPECT_EQ(row->exposureCount(), 1);
    EXPECT_EQ(m_pWindow->m_iPreviewRow1, 0);
    // Label 0 is asked for anew, since it now belongs to the image that was left. Removing that
    // one hides the row but does not take it out of the count.
    emit row->removeExposure(row->thumbnailLabel(0));
    EXPECT_TRUE(row->isHidden());
    emit Row(1)->removeSeries();
    EXPECT_TRUE(Row(1)->isHidden());
    EXPECT_TRUE(m_pWindow->m_pSeriesGroupBox->title().endsWith(": 2"));
    // a deleted row leaves an empty slot
    m_pWindow->removeBatchExposure(1);
    EXPECT_EQ(m_pWindow->seriesRow(1), nullptr);
    EXPECT_EQ(m_pWindow->seriesRowCount(), 2);
    EXPECT_TRUE(m_pWindow->m_pSeriesGroupBox->title().endsWith(": 1"));
    // Slot 1 is already empty and 7 is past the end; the two button handlers then walk over the
    // empty slot. Nothing is compared here: the calls pass by returning.
    m_pWindow->removeBatchExposure(1);
    m_pWindow->removeBatchExposure(7);
    m_pWindow->disableBatchExposure(1);
    m_pWindow->allActiveClicked();
    m_pWindow->onepicSeriesClicked();
}

TEST_F(BatchListActions, OnePictureSeriesAreHiddenAndAllActiveChecksHiddenRows)
{
    Fill(3, 2);
    ASSERT_EQ(m_pWindow->seriesRowCount(), 2);
    // Three photographs in pairs give one full row and one with a single image; which index has
    // the single one is looked up, not assumed.
    const int single = Row(0)->exposureCount() == 1 ? 0 : 1;
    m_pWindow->onepicSeriesClicked();
    EXPECT_TRUE(Row(single)->isHidden());
    EXPECT_FALSE(Row(1 - single)->isHidden());
    m_pWindow->allInactiveClicked();
    EXPECT_FALSE(Row(0)->isChecked());
    EXPECT_FALSE(Row(1)->isChecked());
    m_pWindow->allActiveClicked();
    EXPECT_TRUE(Row(single)->isChecked());
    EXPECT_TRUE(Row(1 - single)->isChecked());
}

TEST_F(BatchListActions, LoadingWithoutASelectionWarns)
{
    Fill(2, 1, 1);
    QString text;
    // Set up before the click because the message box blocks inside loadSelectedClicked. Another
    // kind of modal is closed as well but leaves text empty, which fails the comparison.
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        modal->close();
    });
    TestSupport::CModalWatchdog watchdog(5000);
    m_pWindow->loadSelectedClicked();
    EXPECT_EQ(text, "Bitte wählen Sie eine oder mehrere Dateien aus.");
    EXPECT_TRUE(m_pWindow->m_lstSelectedFiles.isEmpty());
    EXPECT_FALSE(watchdog.Fired());

    // with a highlighted thumbnail the files are handed back
    HDRExposureLabel* label = Row(1)->thumbnailLabel(0);
    label->m_bHighlighted = true;
    m_pWindow->loadSelectedClicked();
    ASSERT_EQ(m_pWindow->m_lstSelectedFiles.size(), 1);
    EXPECT_EQ(m_pWindow->m_lstSelectedFiles[0], Row(1)->series()->m_vExposures[0]->GetFilePath());
}

TEST_F(BatchListActions, OpeningAsProjectHandsBackTheSortedList)
{
    Fill(3, 3);
    ASSERT_EQ(m_pWindow->seriesRowCount(), 1);
    emit Row(0)->openSeriesAsProject();
    ASSERT_EQ(m_pWindow->m_vecOpenSeries.size(), 3);
    QStringList paths;
    for (const SExp& e : m_pWindow->m_vecOpenSeries)
        paths << e.strFilePath;
    QStringList sorted = paths;
    sorted.sort();
    EXPECT_EQ(paths, sorted);
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "p0.jpg");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace
