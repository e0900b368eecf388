// Loading a series by the dialog or from a list: the skip list, the limit of
// 2000 files, the order, the image check, the history entry, and the window
// set up for the loaded series.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/model/support/progress_recorder.h"

#include "engine/runtime/mp_memory.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/windows/hdr_statistic.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CCalcWindowTest;

// Drives the main window through each way a series can come in: the load action with its file
// dialog, a list of paths handed over, and a ready vector of exposures. The tests write small
// files into a temporary folder, load them, then compare the names in the series, the history
// index, the statistic counters and the visible docks. A modal opened by a load blocks the call,
// so its answer is armed before the load starts. The window's options and plugin mode outlast a
// single statement of a test, so the fixture resets them around the test body.
class SeriesLoading : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        window().m_strPluginType.clear();
    }
    // Runs even when an ASSERT has left the test body early, so the two options are back at their
    // defaults whatever the test did. They are reset before the base class tears down, while the
    // window is still used.
    void TearDown() override
    {
        window().m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(0);
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        CCalcWindowTest::TearDown();
    }
    // A 600 x 500 photograph at the brightness, as JPEG or TIFF by the name.
    QString WriteImage(const QString& name, int brightness)
    {
        const QString path = m_Dir.filePath(name);
        // Only a name ending in ".tif" gives a TIFF; every other name, ".JPG" as well as ".jpg",
        // gets JPEG content.
        const bool tif = name.endsWith(QStringLiteral(".tif"), Qt::CaseInsensitive);
        // The ramp adds 0 at the top left and (599 + 499) / 8 = 137 at the bottom right, so
        // brightness 60 spans 60 to 197.
        EXPECT_TRUE(TestSupport::WriteGreyPhoto(path, kW, kH, [=](int x, int y) { return brightness + (x + y) / 8; },
                                                tif ? FIF_TIFF : FIF_JPEG));
        return path;
    }
    // Writes plain text under any name, so the name alone decides how far the file gets in a load.
    // The file is closed when the function returns, and the full path is handed back.
    QString WriteText(const QString& name)
    {
        QFile file(m_Dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture in here");
        return file.fileName();
    }
    // Gives the names in series order, so comparing the list checks the sorting too. No series and
    // an empty series both give an empty list.
    QStringList LoadedNames() const
    {
        QStringList names;
        if (CExposureSeries* series = window().m_pExposureSeries)
            for (const CExposure* e : series->m_vExposures)
                names << QFileInfo(e->m_strFilePath).fileName();
        return names;
    }
    int HistoryIndex() const { return window().readHistoryIndex(); }
    // A counter may already hold earlier loads, so the tests compare the difference before and
    // after instead of the value itself.
    int Statistic(const char* name) const { return window().m_pHDRStatistic->value(QLatin1String(name)); }

    // A new fixture object is made for each test, so each has an empty folder of its own, removed
    // with the object.
    QTemporaryDir m_Dir;
};

TEST_F(SeriesLoading, DialogChoiceSkipsSideFilesAndCountsWhatWasChosen)
{
    HDRMainWindow& w = window();
    WriteImage(QStringLiteral("a.JPG"), 60);
    WriteText(QStringLiteral("notes.TXT"));
    WriteImage(QStringLiteral("b.jpg"), 120);
    // The names typed below carry no folder, so the dialog has to open in the temporary one to
    // find them.
    w.writeLastSetting(m_Dir.filePath(QStringLiteral("x")), QStringLiteral("lastDialogPath"), true);
    // The dialog opens on all files, so the side file is listed when the names are typed.
    w.writeLastFileFilter(QStringLiteral("Alle Dateien (*.*)"));
    const int chosenBefore = Statistic("m_iExposureSeriesImagesLoaded");
    const int seriesBefore = Statistic("m_iExposureSeriesLoaded");
    bool sawDialog = false;
    AnswerNextModal([&sawDialog](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        sawDialog = true;
        // the non-native dialog: the three names typed into its name field
        dialog->selectNameFilter(QStringLiteral("Alle Dateien (*.*)"));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.JPG\" \"notes.TXT\" \"b.jpg\""));
        // Queued, so the dialog closes only after this handler has returned to its event loop.
        // Calling by name also reaches the slot, which QFileDialog declares protected.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(LoadedNames(), (QStringList{ "a.JPG", "b.jpg" }));
    // All three chosen names count here, the skipped notes.TXT included, although only two images
    // were loaded.
    EXPECT_EQ(Statistic("m_iExposureSeriesImagesLoaded") - chosenBefore, 3);
    EXPECT_EQ(Statistic("m_iExposureSeriesLoaded") - seriesBefore, 1);
    // A lower bound only: an earlier, larger series may already have set a higher mark.
    EXPECT_GE(Statistic("m_iSeriesHighestImageAmount"), 3);
    EXPECT_EQ(w.readLastFileFilter(), QStringLiteral("Alle Dateien (*.*)"));
    EXPECT_EQ(QDir(w.readLastSetting(QStringLiteral("lastDialogPath"))), QDir(m_Dir.path()));
}

TEST_F(SeriesLoading, CancelledDialogStoresTheFilterAndKeepsTheSeries)
{
    HDRMainWindow& w = window();
    // Changed work with the save question on: a cancelled dialog asks nothing.
    MP_UI_SetAskToSave(1);
    CExposureSeries* series = MakeSeries(2);
    // Computing the HDR image is what makes the work count as changed; the enabled save action on
    // the next line confirms it.
    ASSERT_TRUE(series->CalcHDR(true, true));
    ASSERT_TRUE(w.saveProjectAct->isEnabled());
    w.writeLastFileFilter(QStringLiteral("PNG (*.png)"));
    AnswerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectNameFilter(QStringLiteral("TIFF (*.tif *.tiff *.tif32)"));
            dialog->reject();
        }
    });
    testing::internal::CaptureStdout();
    // An empty list is the request for the dialog. A list that only becomes empty by skipping side
    // files opens none, as the first row of HandedListsTable shows.
    w.loadExposureLatitude(QStringList(), true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.m_pExposureSeries, series);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(w.readLastFileFilter(), QStringLiteral("TIFF (*.tif *.tiff *.tif32)"));
}

TEST_F(SeriesLoading, HandedListsTable)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        const char* name;
        QStringList images;   // written as photographs
        QStringList others;   // written as text
        QStringList expected; // loaded, in series order
        QString error;        // progress error line expected
    };
    // In the second row "IMG_10" comes before "IMG_9" because '1' sorts below '9', and "img_1"
    // comes last because 'i' sorts above 'I'. Neither numbers nor case get special treatment.
    const SCase cases[] = {
        { "side files only: nothing, no dialog", {}, { "a.xmp", "b.XMP" }, {}, {} },
        { "plain code-unit order", { "IMG_9.jpg", "IMG_10.jpg", "img_1.jpg" }, {},
          { "IMG_10.jpg", "IMG_9.jpg", "img_1.jpg" }, {} },
        { "a non-image is reported and the rest loads", { "a.jpg", "c.tif" }, { "scan.abc" }, { "a.jpg", "c.tif" },
          QStringLiteral("scan.abc: Datei ist kein Bild") },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        int brightness = 40;
        for (const QString& name : c.images)
            paths << WriteImage(name, brightness += 40);
        for (const QString& name : c.others)
            paths << WriteText(name);
        const int history = HistoryIndex();
        bool modal = false;
        // Here the handler is a tripwire: no modal is expected, and closing one that does appear
        // keeps the load from blocking the test.
        AnswerNextModal([&modal](QWidget* widget) {
            modal = true;
            widget->close();
        }, 0);
        CProgressRecorder progress({ 1 });
        testing::internal::CaptureStdout();
        w.loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        // Runs the event loop briefly, so that a modal opened late is noticed before the flag is
        // read.
        QTest::qWait(20);
        EXPECT_FALSE(modal);
        EXPECT_EQ(LoadedNames(), c.expected);
        // A load that yields a series adds exactly one history entry, however many images it has;
        // a list with nothing to load adds none.
        EXPECT_EQ(HistoryIndex() - history, c.expected.isEmpty() ? 0 : 1);
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(progress.Contains(c.error, 2)) << progress.Texts().join('|').toStdString();
        }
        for (const QString& p : paths)
            QFile::remove(p);
    }
}

TEST_F(SeriesLoading, MoreThan2000FilesAreCutInDeliveredOrderBeforeSorting)
{
    HDRMainWindow& w = window();
    // f0000 .. f2499 delivered from the last to the first: the first 2000
    // delivered are f2499 .. f0500. Only three are photographs.
    QStringList paths;
    for (int i = 2499; i >= 0; --i)
        paths << m_Dir.filePath(QStringLiteral("f%1.abc").arg(i, 4, 10, QLatin1Char('0')));
    // The three photographs sit at the edges of the cut: 2499 is delivered first, 500 is the
    // 2000th (2499 - 500 + 1), and 0 comes last, beyond the limit. Sorting before cutting would
    // keep f0000 to f1999 and so lose f2499.
    for (const int i : { 0, 500, 2499 }) {
        const QString name = QStringLiteral("f%1.abc").arg(i, 4, 10, QLatin1Char('0'));
        // Written as ".tif" to get TIFF content, then renamed to ".abc": the image has to be
        // recognised by its content, not its ending.
        QFile::rename(WriteImage(name + QStringLiteral(".tif"), 50 + i / 20), m_Dir.filePath(name));
    }
    int boxes = 0;
    QString text;
    TestSupport::AnswerNextMessageBox(&text, &boxes);
    testing::internal::CaptureStdout();
    w.loadExposureLatitude(paths, true);
    testing::internal::GetCapturedStdout();
    QTest::qWait(20);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, QStringLiteral("Es können maximal 2000 Bilder geladen werden."));
    EXPECT_EQ(LoadedNames(), (QStringList{ "f0500.abc", "f2499.abc" }));
}

TEST_F(SeriesLoading, FilterPluginModeShowsTheNoticeOnly)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    CExposureSeries* const series = w.m_pExposureSeries;
    w.m_strPluginType = QStringLiteral("FILTER");
    int boxes = 0;
    QString text;
    TestSupport::AnswerNextMessageBox(&text, &boxes);
    // The path names a real photograph, so the refusal can come only from the plugin mode and not
    // from the file.
    w.loadExposureLatitudeFromAction(QStringList{ WriteImage(QStringLiteral("x.jpg"), 90) }, true);
    QTest::qWait(20);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text, QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    EXPECT_EQ(w.m_pExposureSeries, series);
    w.m_strPluginType.clear();
}

TEST_F(SeriesLoading, NothingLoadableDeletesTheEmptySeriesWithoutHistory)
{
    HDRMainWindow& w = window();
    // A text file with an image name passes the check and fails in the series.
    QVector<SExp> list(1);
    list[0].strFilePath = WriteText(QStringLiteral("fake.jpg"));
    // Taken before the load, because a failed one must leave the history where it was.
    const int history = HistoryIndex();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(w.loadExposureLatitudeVecSExp(list, true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.m_pExposureSeries, nullptr);
    EXPECT_EQ(HistoryIndex(), history);
}

TEST_F(SeriesLoading, FirstViewOptionAndProjectMode)
{
    HDRMainWindow& w = window();
    const QStringList paths{ WriteImage(QStringLiteral("p1.jpg"), 70), WriteImage(QStringLiteral("p2.jpg"), 140) };
    w.m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(1);
    w.m_lstPendingCalls.clear();
    // Flag and slot are both emptied first, so the checks after the load prove that this load
    // brought the textures.
    w.m_bSystemTexturesLoaded = false;
    MP_FreeImageSlot(900);
    testing::internal::CaptureStdout();
    w.loadExposureLatitude(paths, true);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    // the system textures come with the load (grain slot 900 is always marked)
    EXPECT_TRUE(w.m_bSystemTexturesLoaded);
    EXPECT_EQ(MP_GetImageSlotWidth(900), 64);
    EXPECT_TRUE(w.m_pPostProcessingDockWidget->isVisible());
    EXPECT_TRUE(w.m_pPresetsDockWidget->isVisible());
    EXPECT_FALSE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_EQ(MP_GetExposureEditMode(), 0);
    EXPECT_FALSE(w.m_pInfoDockWidgetStart->isVisible());
    for (QAction* a : { w.saveProjectAsAct, w.frameColorAct, w.setUndoAct, w.timelineWindowAct, w.showInfoAct })
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // A project saved in exposure editing stays there whatever the option says.
    w.setupAfterLoad(true, false, false);
    // The combo box still stands at 1, which would show the post-processing; the first argument of
    // setupAfterLoad overrides it.
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_TRUE(w.m_pHDROperatorDock->isVisible());
    EXPECT_FALSE(w.m_pPostProcessingDockWidget->isVisible());
    EXPECT_EQ(MP_GetExposureEditMode(), 1);

    // An index outside the list (a stored 9) shows the post-processing.
    w.m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(-1);
    // With -1 the combo box has no selection, and the result is the same view as index 1. Index 0,
    // set next, is the one that leads to exposure editing.
    w.setupAfterLoad(false, false, false);
    EXPECT_TRUE(w.m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_EQ(MP_GetExposureEditMode(), 0);
    w.m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(0);
    w.setupAfterLoad(false, false, false);
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_EQ(MP_GetExposureEditMode(), 1);
    w.m_pOptionsWindow->m_pAutoFirstImageComboBox->setCurrentIndex(1);

    // The textures come with the first load only.
    MP_FreeImageSlot(900);
    testing::internal::CaptureStdout();
    w.loadExposureLatitude(paths, true);
    testing::internal::GetCapturedStdout();
    // The flag is still set from the first load, so the slot freed above stays empty.
    EXPECT_EQ(MP_GetImageSlotData(900), nullptr);
    w.rebuildToolBar(false);
}

TEST_F(SeriesLoading, DeleteAndSyntheticExposure)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    // a null image only refreshes the dock group
    w.updateDockWidgets(0);
    w.deleteExposure(nullptr);
    EXPECT_EQ(series->m_vExposures.size(), 3);
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());

    // Picks an exposure that is not the master, so the deletion tested is that of an ordinary
    // image.
    CExposure* const other = series->m_vExposures[0] == series->m_pMaster ? series->m_vExposures[1]
                                                                            : series->m_vExposures[0];
    w.deleteExposure(other);
    EXPECT_EQ(series->m_vExposures.size(), 2);
    // Compares pointer values only, so it holds even if the exposure no longer exists.
    EXPECT_FALSE(series->m_vExposures.contains(other));

    w.syntheticExposure(nullptr);
    // An ASSERT, because last() on the next line needs a list that is not empty.
    ASSERT_EQ(series->m_vExposures.size(), 3);
    EXPECT_TRUE(series->m_vExposures.last()->m_bSynthetic);
}

} // namespace
