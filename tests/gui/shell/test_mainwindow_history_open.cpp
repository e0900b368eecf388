// The history command: the viewer runs modally and the entry double-clicked
// there is opened as a series or a project; nothing else is written.

#include "tests/gui/docks/history_fixture.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/windows/hdr_statistic.h"
#include "model/exposure.h"

#include <QAction>
#include <QMessageBox>
#include <QTimer>

using namespace TestSupport;

namespace {

// Drives the modal viewer from a test: RunHistory() prepares an answer, starts the command and
// lets that answer pick an entry from inside the dialog's event loop. Opened() and SeriesPaths()
// read what the command left behind.
class HistoryOpen : public CHistoryWindowTest
{
protected:
    int Opened() const { return window().m_pHDRStatistic->value(QStringLiteral("m_iHistoryBrowserOpened")); }

    // Runs the history command and double-clicks entry n of the image or
    // project list in the viewer; n < 0 closes it without a choice.
    void RunHistory(int n, bool project = false)
    {
        CModalWatchdog watchdog(8000);
        // Prepared before historyShow(), which does not return until the dialog is closed.
        AnswerNextModal([this, n, project](QWidget* modal) {
            // A modal other than the viewer is closed at once, so an unexpected message box does
            // not block the command.
            if (modal != view()) {
                static_cast<QDialog*>(modal)->done(0);
                return;
            }
            if (n < 0) {
                view()->exitClicked();
                return;
            }
            // The kind is chosen first because n counts within the list on show. Hovering then
            // moves the pointer to the entry, and the double click reuses that position.
            project ? view()->projectButtonClicked() : view()->imageButtonClicked();
            HoverEntry(n);
            Mouse(QEvent::MouseButtonDblClick, view()->m_pScrollArea->currentMousePos());
        });
        window().historyShow();
        EXPECT_FALSE(watchdog.Fired());
    }

    QStringList SeriesPaths() const
    {
        QStringList paths;
        if (window().m_pExposureSeries)
            for (const CExposure* e : window().m_pExposureSeries->m_vExposures)
                paths.append(e->GetFilePath());
        return paths;
    }
};

} // namespace

TEST_F(HistoryOpen, ClosingWithoutAChoiceLoadsNothingAndResumesThePresetPreviews)
{
    RecordSeries({ "n1.tif", "n2.tif" });
    delete window().m_pExposureSeries;
    window().m_pExposureSeries = nullptr;
    QTimer* previews = window().m_pPresetsDockWidget->previewTimer();
    for (bool postProcessing : { true, false }) {
        window().postProcessingAct->setChecked(postProcessing);
        // The interval of 1000 marks the timer. In the post-processing view the command stops it
        // once and restarts it with 20; otherwise the unchanged 1000 shows that it was left alone.
        previews->start(1000);
        const int stops = window().m_pPresetsDockWidget->previewStopCount();
        const int opened = Opened();
        RunHistory(-1);
        EXPECT_EQ(window().m_pExposureSeries, nullptr);
        // Opening the viewer counts even when nothing is chosen, so the value is compared with the
        // one read just before.
        EXPECT_EQ(Opened(), opened + 1);
        EXPECT_EQ(window().m_pPresetsDockWidget->previewStopCount(), stops + (postProcessing ? 1 : 0));
        EXPECT_TRUE(previews->isActive());
        EXPECT_EQ(previews->interval(), postProcessing ? 20 : 1000);
        previews->stop();
    }
    window().postProcessingAct->setChecked(false);
}

TEST_F(HistoryOpen, AnImageEntryLoadsItsImagesWithoutANewEntry)
{
    RecordSeries({ "x1.tif" });
    const QString entry = RecordSeries({ "s1.tif", "s2.tif", "s3.tif" });
    RecordSeries({ "y1.tif", "y2.tif" });
    const QStringList expected = window().readHistoryImagePaths(entry);
    ASSERT_EQ(expected.size(), 3);
    delete window().m_pExposureSeries;
    window().m_pExposureSeries = nullptr;
    const int index = window().readHistoryIndex();

    // Positions count from 0 and the entry was recorded second of three, so 1 picks it.
    RunHistory(1);
    EXPECT_EQ(view()->getSelectedEntry(), entry);
    EXPECT_EQ(SeriesPaths(), expected);
    // Opening from the history must not record the same series again, yet recording has to be
    // switched on once the command is done.
    EXPECT_EQ(window().readHistoryIndex(), index);
    EXPECT_EQ(MP_GetHistoryRecording(), 1);
}

TEST_F(HistoryOpen, AProjectEntryOpensItsProjectFile)
{
    RecordSeries({ "p1.tif" });
    const QString project = m_Photos.filePath(QStringLiteral("trip.tarvoProject"));
    const QString entry = RecordProject(QStringLiteral("trip.tarvoProject"));
    RecordProject(QStringLiteral("other.tarvoProject"));
    // Recording left a path behind. Clearing it means that the check below can only pass if the
    // command opened the project.
    window().m_strProjectPath.clear();
    const int index = window().readHistoryIndex();

    RunHistory(0, true);
    EXPECT_EQ(view()->getSelectedEntry(), entry);
    EXPECT_EQ(window().m_strProjectPath, project);
    EXPECT_EQ(window().readHistoryIndex(), index);
    EXPECT_EQ(MP_GetHistoryRecording(), 1);
}

TEST_F(HistoryOpen, FilterPluginModeShowsNoticeThreeOnly)
{
    RecordSeries({ "f1.tif" });
    delete window().m_pExposureSeries;
    window().m_pExposureSeries = nullptr;
    window().m_strPluginType = QStringLiteral("FILTER");
    const int opened = Opened();
    QString text;
    bool viewerShown = false;
    // Takes whichever dialog comes first, notes whether it was the viewer and closes it, so a
    // wrong dialog fails the checks instead of blocking the test.
    AnswerNextModal([&](QWidget* modal) {
        viewerShown = modal == view();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        static_cast<QDialog*>(modal)->done(0);
    });
    CModalWatchdog watchdog(4000);
    window().historyShow();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(viewerShown);
    EXPECT_EQ(text, QStringLiteral("Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden."));
    // The command is refused before the opening is counted.
    EXPECT_EQ(Opened(), opened);
    EXPECT_EQ(window().m_pExposureSeries, nullptr);
}
