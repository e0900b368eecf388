// Journey: two exposure brackets of two different scenes, each in a subfolder
// of one folder, without EXIF and with file times hours apart. Each set is
// first fused in the main window with a preset; the batch run then asks
// before it closes that work, finds the two sets as two series, ends with a
// message, and writes two results, each as close to its scene as the main
// window's result of the same set.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/raw/raw_module_widgets.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_batch_run.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_batch_series_row.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>
#include <cstdio>

namespace {

using Journey::CJourneyScript;

// Fixture for the cases that drive the real main window on an X11 display. Its helpers run a
// Python script that makes test pictures and measures them, and load one such bracket into the
// window.
class JourneyToolWindowsX11 : public Journey::CJourneyWindowTest
{
protected:
    // journey_scenes.py's answer; fails the test on an error.
    QJsonObject Scenes(const QStringList& arguments)
    {
        // The script may print other lines first: after trimming, the last line alone is parsed,
        // so "note\n{...}\n" gives the object in braces. With no output at all, split still
        // returns one empty element, last() stays valid and the result is an empty object.
        QProcess run;
        run.start(QStringLiteral("/usr/bin/python3"), QStringList{ QStringLiteral(JOURNEY_SCENES) } + arguments);
        // EXPECT and not ASSERT, because googletest's ASSERT macros need a function that returns
        // void. After a failure the method goes on, so callers must cope with an empty object.
        EXPECT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(run.readAllStandardOutput().trimmed().split('\n').last()).object();
    }
    double Psnr(const QString& image, const QString& reference)
    {
        // An answer without the value becomes -1.0, which the callers can tell from a measured
        // figure.
        return Scenes({ QStringLiteral("psnr"), image, reference }).value(QStringLiteral("psnr")).toDouble(-1.0);
    }
    // One bracket of a scene of its own, loaded with the load command.
    bool LoadScene(CJourneyScript& script, const char* seed, int w, int h)
    {
        // The seed is both the script's argument and the key of the set in its answer; each set
        // carries its folder and its files as paths.
        const QJsonObject made = Scenes({ QStringLiteral("brackets"), DataPath(QStringLiteral("scene")),
                                          QString::number(w), QString::number(h), QLatin1String(seed) });
        const QJsonObject set = made.value(QStringLiteral("sets")).toObject().value(QLatin1String(seed)).toObject();
        QStringList names;
        for (const QJsonValue& v : set.value(QStringLiteral("files")).toArray())
            names << QFileInfo(v.toString()).fileName();
        // The script wants the folder and the bare file names apart, hence the loop above. This
        // must be set before the load command is triggered, since that command is what asks for
        // the files.
        script.Files(set.value(QStringLiteral("folder")).toString(), names);
        // Keeps the program's own output out of the test log. googletest allows one open capture
        // at a time, so the matching Get call has to come before the next capture starts.
        testing::internal::CaptureStdout();
        window().loadExposureLatitudeAct->trigger();
        testing::internal::GetCapturedStdout();
        // A failed load can leave the pointer null, so it is tested before the size. Five is the
        // number of exposures in one generated bracket.
        return window().m_pExposureSeries && window().m_pExposureSeries->m_vExposures.size() == 5;
    }
};

// Painted pixels of the painter's selected mask (non-zero values).
qint64 PaintedPixels(CSelectivePainter* painter)
{
    // Without a selected mask the count is 0, the same as for an empty mask. A caller that takes 0
    // as proof of an undo must therefore check separately that a mask was chosen.
    CSePa_MaskBuffer* mask = painter->GetMaskContainer()->GetSelectedMaskBuffer();
    if (!mask)
        return 0;
    const unsigned short* p = mask->HandleClearPolicy();
    // Widened before the multiplication, so the pixel count of a large mask cannot overflow int.
    const qint64 n = qint64(mask->GetWidth()) * mask->GetHeight();
    qint64 painted = 0;
    // The null test sits in the loop condition: without data the loop ends at once and 0 is
    // returned. Each comparison adds 0 or 1, so the strength of the paint does not matter.
    for (qint64 i = 0; p && i < n; ++i)
        painted += p[i] != 0;
    return painted;
}

// One stroke across the middle third of the painter's view.
void PaintStroke(CSelectivePainter* painter, int row)
{
    // Positions are taken from the rectangle the picture is shown in, not from the whole widget,
    // so the stroke lands on the picture when there are margins around it.
    CSePa_Image* view = painter->GetCentralControls()->Image();
    const QRect r = view->GetDisplayRect();
    // The row counts eighths of the shown height. With a 480 x 360 rectangle at the origin, row 2
    // gives y = 90, and the stroke runs from x = 160 to x = 320.
    const int y = r.top() + r.height() * row / 8;
    const int x0 = r.left() + r.width() / 3, x1 = r.left() + r.width() * 2 / 3;
    QTest::mouseMove(view, QPoint(x0, y));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x0, y));
    // Moves in steps of 20 pixels, so the stroke arrives as a series of points and not as one
    // jump. If the width is no multiple of 20, the last move falls short of x1 and the release
    // below supplies the end point.
    for (int x = x0; x <= x1; x += 20)
        QTest::mouseMove(view, QPoint(x, y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x1, y));
    // Lets the event loop run, so that work the painter has queued for the stroke can be done
    // before the caller counts pixels.
    QTest::qWait(50);
}

// These strings are used as arguments to the scene script, as keys in its answer, as the names of
// the subfolders and as part of the saved file names, so they have to stay distinct and valid in
// file names.
const char* const kSeeds[2] = { "4113", "8271" };

} // namespace

// One run under Xvfb per case, each within the test time limit.
class JourneyToolWindows : public testing::TestWithParam<const char*>
{
};

// The parameter is the name of a case of the X11 fixture; joined to the fixture's name it forms
// the test filter for the run under Xvfb. If an X11 display is there already, the case is skipped
// instead of starting another run.
TEST_P(JourneyToolWindows, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyToolWindowsX11.") + QLatin1String(GetParam()), 1);
}

// Each string must match the name of a TEST_F case below letter for letter, because it becomes
// part of a test filter. A new case needs its name added here to be run by this suite.
INSTANTIATE_TEST_SUITE_P(Cases, JourneyToolWindows,
                         testing::Values("TwoSetsInSubfoldersGiveTwoResultsLikeTheMainWindow",
                                         "PainterUndoByButtonAndKeyAndAnUndoPointAfterReopening",
                                         "PlayerStepsThroughTheFramesWithPlay",
                                         "RawAdjustOpenedAndClosedWithoutAChangeAsksNothing",
                                         "AstroLightsStackedWithTheMastersOfEarlierRuns"));

TEST_F(JourneyToolWindowsX11, TwoSetsInSubfoldersGiveTwoResultsLikeTheMainWindow)
{
    const QString root = DataPath(QStringLiteral("sets"));
    const QJsonObject made = Scenes({ QStringLiteral("brackets"), root, QStringLiteral("720"), QStringLiteral("540"),
                                      QString::fromLatin1(kSeeds[0]), QString::fromLatin1(kSeeds[1]) });
    const QJsonObject sets = made.value(QStringLiteral("sets")).toObject();
    // Both brackets must be there before the program is involved, so a failure of the generator is
    // not mistaken for one of the window.
    ASSERT_EQ(sets.size(), 2);

    HDRMainWindow& w = window();
    CJourneyScript script;
    // Answers are registered before any action is triggered, because the dialogs come up while
    // trigger() runs and the checks follow directly after it.
    script.Answer(QStringLiteral("Preview-Modus! Neu berechnen?"), QStringLiteral("Ja"));
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
    script.OnDialog([](QDialog* dialog) { return qobject_cast<HDRProgressWindow*>(dialog) != nullptr; });
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    const QString mainOut = DataPath(QStringLiteral("main"));
    ASSERT_TRUE(QDir().mkpath(mainOut));

    // Each set fused in the main window with the first preset, saved as a
    // 16-bit TIFF.
    HDRPresetGroupBox* tile = nullptr;
    // The tile is declared outside this loop on purpose: it is found for the first set and kept
    // for the second, so both are fused with the same preset and the batch run can be given that
    // one too.
    for (const char* seed : kSeeds) {
        SCOPED_TRACE(seed);
        const QJsonObject set = sets.value(QLatin1String(seed)).toObject();
        QStringList names;
        for (const QJsonValue& v : set.value(QStringLiteral("files")).toArray())
            names << QFileInfo(v.toString()).fileName();
        script.Files(set.value(QStringLiteral("folder")).toString(), names);
        testing::internal::CaptureStdout();
        w.loadExposureLatitudeAct->trigger();
        testing::internal::GetCapturedStdout();
        ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
        ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 5);
        // The tool bar button is clicked only while the dock is hidden. On the second pass the
        // dock is normally still open from the first and needs no click.
        if (!w.m_pPresetsDockWidget->isVisible()) {
            testing::internal::CaptureStdout();
            ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
            testing::internal::GetCapturedStdout();
        }
        HDRPresetsDockWidget& presets = *w.m_pPresetsDockWidget;
        // Stops at the first tile that holds a post-processing; tiles without one are passed over.
        // In the second pass the tile is set already, so the body does not run.
        for (int i = 0; i < presets.presetCount() && !tile; ++i)
            if (presets.getPresetGroupBox(i)->m_pPostProcessing)
                tile = presets.getPresetGroupBox(i);
        ASSERT_NE(tile, nullptr);
        // The tile can lie outside the visible part of the scroll area, so it is brought into view
        // before the click.
        presets.m_pPresetScrollArea->ensureWidgetVisible(tile);
        testing::internal::CaptureStdout();
        QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
        testing::internal::GetCapturedStdout();
        // Compares pointers: the window must now work with this very preset, otherwise the saved
        // picture would be no fair reference for the batch result.
        ASSERT_EQ(w.m_pCurrentPostProcessing, tile->m_pPostProcessing);
        script.Files(mainOut, { QStringLiteral("main_%1.tiff").arg(QLatin1String(seed)) });
        testing::internal::CaptureStdout();
        w.saveResultImageAct->trigger();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(QFileInfo::exists(mainOut + QStringLiteral("/main_%1.tiff").arg(QLatin1String(seed))))
            << script.m_lstSeen.join('|').toStdString();
    }
    // The position of the tile in the dock, because the batch window's preset list stores that
    // index as item data and is searched for it further down.
    const int tileIndex = [&]() {
        for (int i = 0; i < w.m_pPresetsDockWidget->presetCount(); ++i)
            if (w.m_pPresetsDockWidget->getPresetGroupBox(i) == tile)
                return i;
        return -1;
    }();

    // The batch entry with work loaded: the user is asked first, and
    // cancelling keeps the work.
    const QString question = QStringLiteral("Die Stapelverarbeitung schließt die geladenen Bilder.");
    bool batchShown = false;
    // Progress windows are reported as handled. A batch window is noted but not driven, and the
    // flag keeps its value once set, so a later dialog cannot wipe out the sighting.
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        batchShown = batchShown || qobject_cast<HDRBatchWindow*>(dialog) != nullptr;
        return false;
    });
    script.Answer(question, QStringLiteral("Abbrechen"));
    // Cleared so that the check below sees only what this one trigger brought up.
    script.m_lstSeen.clear();
    w.batchProcessingAct->trigger();
    EXPECT_TRUE(script.m_lstSeen.contains(question)) << script.m_lstSeen.join('|').toStdString();
    EXPECT_FALSE(batchShown);
    ASSERT_NE(w.m_pExposureSeries, nullptr) << "the loaded work was closed without the user's agreement";

    // Agreed: the two subfolders searched and run.
    script.Answer(question, QStringLiteral("Weiter"));
    // Two file dialogs follow in this order: the source button asks first and gets the folder with
    // the sets, the target button asks second and gets the results folder. The clicks in the
    // handler must keep to that order.
    script.Files(m_Data.path(), { QStringLiteral("sets") });
    script.ThenFiles(m_Data.path(), { QStringLiteral("results") });
    const QString results = DataPath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(results));
    QMap<QString, QString> titleOf;   // subfolder -> row title
    // Subfolder of a series' first exposure -> exposures counted over the rows that start there.
    // One row holding all ten pictures would give a single entry of 10 and fail the size check
    // below.
    QMap<QString, int> countOf;
    // The handler returns bool, so it cannot use ASSERT macros. It leaves its message here, and
    // the test body checks it once the window is closed.
    std::string failure;
    bool driven = false;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* batch = qobject_cast<HDRBatchWindow*>(dialog);
        if (!batch)
            return false;
        // Both conditions are needed: the search can be over while previews are still being
        // computed. The same test serves again after the preset is changed.
        const auto ready = [batch]() { return !batch->isSearchRunning() && batch->m_bPreviewsDone; };
        // A click toggles the box, so it is made only when the box is off. The pictures lie one
        // level below the chosen folder and need the recursive search.
        if (!batch->m_pRecursiveCheckBox->isChecked())
            QTest::mouseClick(batch->m_pRecursiveCheckBox, Qt::LeftButton);
        QTest::mouseClick(batch->m_pSourcePathButton, Qt::LeftButton);
        if (!QTest::qWaitFor(ready, 90000)) {
            failure = "the search did not end: " + batch->statusText().toStdString();
            // Closes the window on failure, so the triggered action can return and the test does
            // not hang in it.
            batch->reject();
            return true;
        }
        for (int i = 0; i < batch->seriesRowCount(); ++i)
            if (HDRBatchExposureWidget* row = batch->seriesRow(i); row && row->series()) {
                // Finds a bracket torn into several rows. If files of folder 4113 appear under the
                // titles A and B, its entry turns into "<split>"; no later row title equals that
                // mark, so it stays. The counts alone would miss this, as rows of 3 and 2 still
                // add up to 5.
                for (CExposure* e : row->series()->m_vExposures) {
                    const QString folder = QFileInfo(e->GetFilePath()).dir().dirName();
                    titleOf[folder] = titleOf.contains(folder) && titleOf[folder] != row->title()
                                          ? QStringLiteral("<split>")
                                          : row->title();
                }
                countOf[QFileInfo(row->series()->m_vExposures.first()->GetFilePath()).dir().dirName()] +=
                    row->exposureCount();
            }
        // The preset used in the main window, and 16-bit TIFF results.
        const int preset = batch->m_pPresetComboBox->findData(tileIndex);
        const int format = batch->m_pTargetFormatComboBox->findData(QStringLiteral(".tiff"));
        // findData gives -1 for an entry that is not in the list; setting that index would leave
        // the box without a selection.
        if (preset < 0 || format < 0) {
            failure = "no such preset or format in the batch window";
            batch->reject();
            return true;
        }
        batch->m_pPresetComboBox->setCurrentIndex(preset);
        batch->m_pTargetFormatComboBox->setCurrentIndex(format);
        // The choice of preset affects the previews, so the run is started only after they are
        // finished once more.
        if (!QTest::qWaitFor(ready, 60000))
            failure = "the previews with the preset did not end";
        QTest::mouseClick(batch->m_pTargetPathButton, Qt::LeftButton);
        // Read before the click. Waiting for "not running" alone could succeed before the run has
        // begun; a raised counter together with an idle process proves that a run started and
        // ended.
        const int runs = batch->m_iRunsStarted;
        QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton);
        if (!QTest::qWaitFor([&]() { return batch->m_iRunsStarted > runs && !batch->isProcessRunning(); }, 180000))
            failure = "the run did not end";
        // The user reads the message at the end before closing the window.
        (void)QTest::qWaitFor([&]() { return script.m_lstSeen.contains(QStringLiteral("Stapelverarbeitung beendet")); },
                              5000);
        // Set only when the whole course was gone through, so a window that never opened, or was
        // left early, cannot pass for a finished run.
        driven = true;
        QTest::mouseClick(batch->m_pCancelButton, Qt::LeftButton);
        return true;
    });
    script.m_lstSeen.clear();
    testing::internal::CaptureStdout();
    w.batchProcessingAct->trigger();
    testing::internal::GetCapturedStdout();
    const std::string seen = script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(driven) << seen;
    ASSERT_TRUE(failure.empty()) << failure << "\n" << seen;
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("Stapelverarbeitung beendet"))) << seen;

    // Two series, one per subfolder, each whole.
    QStringList found;
    // Only builds the text for the failure message, such as "4113: 5".
    for (auto it = countOf.cbegin(); it != countOf.cend(); ++it)
        found << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    ASSERT_EQ(countOf.size(), 2) << found.join(", ").toStdString() << "\n" << seen;
    for (const char* seed : kSeeds) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(countOf.value(QLatin1String(seed)), 5);
        ASSERT_TRUE(titleOf.contains(QLatin1String(seed)));
        EXPECT_NE(titleOf.value(QLatin1String(seed)), QStringLiteral("<split>"));
    }
    const QStringList written = QDir(results).entryList(QDir::Files, QDir::Name);
    // Exactly two files: a stray extra picture in the target folder fails here as well as a
    // missing one.
    ASSERT_EQ(written.size(), 2) << written.join(' ').toStdString();

    // Each result as close to its scene as the main window's (within 1 dB),
    // and nothing like the other scene.
    for (int k = 0; k < 2; ++k) {
        const QLatin1String seed(kSeeds[k]);
        SCOPED_TRACE(kSeeds[k]);
        // The expected name comes from the row title through the program's own
        // BatchOutputComponent, so the test follows its rules for file names and does not repeat
        // them.
        const QString path = results + QLatin1Char('/') + BatchOutputComponent(titleOf.value(seed)) +
                             QStringLiteral(".tiff");
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString() << " among " << written.join(' ').toStdString();
        const QString truth = sets.value(seed).toObject().value(QStringLiteral("truth")).toString();
        // The index 1 - k picks the opposite set: 8271 for k = 0 and 4113 for k = 1.
        const QString other = sets.value(QLatin1String(kSeeds[1 - k])).toObject().value(QStringLiteral("truth")).toString();
        const QString main = mainOut + QStringLiteral("/main_%1.tiff").arg(seed);
        const double batchDb = Psnr(path, truth), mainDb = Psnr(main, truth), otherDb = Psnr(path, other);
        // Printed for information only; no check depends on it.
        const double besideDb = Psnr(path, main);
        std::printf("set %s: batch %.2f dB, main window %.2f dB against the scene; batch against the main "
                    "window %.2f dB; against the other scene %.2f dB\n",
                    kSeeds[k], batchDb, mainDb, besideDb, otherDb);
        // Rules out the -1.0 that stands for a missing value. It also protects the next check: if
        // both figures were missing, their difference would be 0 and would pass.
        EXPECT_GT(batchDb, 0.0);
        // Works in both directions: 30.4 dB against 29.8 dB differs by 0.6 and passes, while a
        // batch result 2 dB better than the main window's fails too, since both should come from
        // the same processing.
        EXPECT_LE(std::abs(batchDb - mainDb), 1.0);
        // Catches swapped results: a picture of the wrong scene would match the other truth at
        // least as well as its own.
        EXPECT_GT(batchDb, otherDb + 1.0);
    }
}

// The selective painter: a stroke taken back with the undo button and
// another with the undo key; a stroke kept, an undo point set, the project
// saved, closed and opened again; taking the point back loads the painter's
// compressed side files without an error box.
TEST_F(JourneyToolWindowsX11, PainterUndoByButtonAndKeyAndAnUndoPointAfterReopening)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
    // Filled by the dialog handler and checked after the painter is closed. The two counts after
    // an undo start at -1, so a handler that never got that far is not taken for a stroke undone
    // to 0.
    struct SSeen
    {
        bool opened = false, chosen = false;
        qint64 first = 0, afterButton = -1, second = 0, afterKey = -1, kept = 0;
        bool buttonEnabled = false;
    } seen;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* painter = qobject_cast<CSelectivePainter*>(dialog);
        if (!painter)
            return false;
        seen.opened = true;
        QTest::qWait(200);
        CSePa_MaskControls* masks = painter->GetMaskControls();
        QTest::mouseClick(masks->TypeButton(0), Qt::LeftButton);
        masks->SubTypeSelector()->setFocus();
        // Steps down with the keyboard until entry 3 is reached. The limit of ten presses ends the
        // loop if the list does not move.
        for (int i = 0; i < 10 && masks->SubTypeSelector()->currentIndex() < 3; ++i)
            QTest::keyClick(masks->SubTypeSelector(), Qt::Key_Down);
        QTest::qWait(100);
        // Without a valid mask the pixel counts would be 0 for the wrong reason, so this is
        // asserted before them.
        seen.chosen = painter->GetMaskContainer()->GetSelectedMask().isValid();
        QTest::mouseClick(painter->GetPaintControls()->PaintModeButton(0), Qt::LeftButton);
        // Stroke, then the undo button.
        PaintStroke(painter, 2);
        seen.first = PaintedPixels(painter);
        // Read before the click, because a disabled button ignores clicks and the two failures
        // should be told apart.
        seen.buttonEnabled = masks->UndoButton()->isEnabled();
        QTest::mouseClick(masks->UndoButton(), Qt::LeftButton);
        QTest::qWait(50);
        seen.afterButton = PaintedPixels(painter);
        // Stroke, then the undo key on the painter's view.
        PaintStroke(painter, 4);
        seen.second = PaintedPixels(painter);
        // The key goes to the view and not to the dialog, so this takes another path than the
        // button: the view has to receive Ctrl+Z and act on it.
        QTest::keyClick(painter->GetCentralControls()->Image(), Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(50);
        seen.afterKey = PaintedPixels(painter);
        // A stroke kept.
        PaintStroke(painter, 6);
        seen.kept = PaintedPixels(painter);
        QTest::qWait(200);
        QTest::mouseClick(painter->GetPageControls()->CloseButton(), Qt::LeftButton);
        dialog->setProperty("journeyAnswered", false);
        return true;
    });
    ASSERT_TRUE(LoadScene(script, "3307", 480, 360)) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.postProcessingAct));
    testing::internal::GetCapturedStdout();
    QPushButton* open = w.m_pPostProcessingDockWidget->m_pSelectivePainterOpenButton;
    ASSERT_NE(open, nullptr);
    // Climbs from the button to the nearest enclosing scroll area and scrolls it there; the break
    // keeps outer scroll areas untouched.
    for (QWidget* up = open->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(open);
            break;
        }
    ASSERT_TRUE(QTest::qWaitFor([open]() { return open->isVisible() && open->isEnabled(); }, 5000));
    // Taken before the painter opens. Both later comparisons, after painting and after the undo
    // point is restored, are made against this picture.
    const QImage plain = w.m_pImagePreview->image().toImage();
    testing::internal::CaptureStdout();
    QTest::mouseClick(open, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(seen.opened) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(seen.chosen);
    EXPECT_GT(seen.first, 100);
    EXPECT_TRUE(seen.buttonEnabled) << "the undo button stayed disabled after a stroke";
    EXPECT_EQ(seen.afterButton, 0) << "the undo button did not take the stroke back";
    EXPECT_GT(seen.second, 100);
    EXPECT_EQ(seen.afterKey, 0) << "the undo key did not take the stroke back";
    EXPECT_GT(seen.kept, 100);
    QTest::qWait(100);
    const QImage painted = w.m_pImagePreview->image().toImage();
    ASSERT_GT(Journey::PreviewChange(painted, plain), 0.05) << "the kept stroke did not reach the preview";

    // An undo point with the painted mask, the project saved and opened again.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.setUndoAct));
    testing::internal::GetCapturedStdout();
    // The action becomes available only once there is a point to go back to, which may take a
    // moment after the click.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return w.getUndoAct->isEnabled(); }, 10000));
    const QString folder = DataPath(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    script.Files(folder, { QStringLiteral("painted.tarvoProject") });
    testing::internal::CaptureStdout();
    w.saveProjectAsAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/painted.tarvoProject")))
        << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    w.newProjectAct->trigger();
    testing::internal::GetCapturedStdout();
    // The series must be gone before the project is opened, so that what is seen afterwards comes
    // from the file and not from the old session.
    ASSERT_EQ(w.m_pExposureSeries, nullptr);
    script.Files(folder, { QStringLiteral("painted.tarvoProject") });
    // From here on only messages of the opening and the undo are collected, which are the ones
    // searched for errors below.
    script.m_lstSeen.clear();
    testing::internal::CaptureStdout();
    w.openProjectAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.setUndoAct));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return w.getUndoAct->isEnabled(); }, 10000));
    testing::internal::CaptureStdout();
    w.getUndoAct->trigger();
    testing::internal::GetCapturedStdout();
    QTest::qWait(200);
    // Any message that names a .dat file or contains "error" in any case fails the test. as_const
    // keeps the loop from detaching the Qt list.
    for (const QString& text : std::as_const(script.m_lstSeen))
        EXPECT_FALSE(text.contains(QStringLiteral(".dat")) || text.contains(QStringLiteral("error"), Qt::CaseInsensitive))
            << text.toStdString();
    // The painted state came back with the point: not the plain preview.
    const QImage restored = w.m_pImagePreview->image().toImage();
    EXPECT_GT(Journey::PreviewChange(restored, plain), 0.05) << script.m_lstSeen.join('|').toStdString();
}

// The sequence player from the tool bar: Play moves through the series'
// frames within three seconds, and a second click stops it.
TEST_F(JourneyToolWindowsX11, PlayerStepsThroughTheFramesWithPlay)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    QList<unsigned> framesSeen;
    bool opened = false, stopped = false;
    // Two different starting values, so the equality check at the end fails if the handler never
    // ran.
    float positionAfterStop = -1.0f, positionLater = -2.0f;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* player = qobject_cast<CSequencePlayer*>(dialog);
        if (!player)
            return false;
        opened = true;
        QTest::qWait(100);
        QTest::mouseClick(player->m_pPlayButton, Qt::LeftButton);
        // The first entry is made before the wait, so last() in the condition below never meets an
        // empty list.
        framesSeen << player->m_Frames.uiFrameA;
        (void)QTest::qWaitFor([&]() {
            // Notes a frame only when it differs from the one before: 0, 0, 1, 1, 2 is kept as 0,
            // 1, 2, and the wait ends at the third entry.
            if (framesSeen.last() != player->m_Frames.uiFrameA)
                framesSeen << player->m_Frames.uiFrameA;
            return framesSeen.size() >= 3;
        }, 3000);
        QTest::mouseClick(player->m_pPlayButton, Qt::LeftButton);
        stopped = !player->m_bPlaying;
        // Read twice, 300 ms apart. The flag alone would not show a timer that still moves the
        // position after the stop.
        positionAfterStop = player->GetState().fSequencePosRel;
        QTest::qWait(300);
        positionLater = player->GetState().fSequencePosRel;
        QTest::mouseClick(player->m_pBottomControls->m_pCloseButton, Qt::LeftButton);
        dialog->setProperty("journeyAnswered", false);
        return true;
    });
    ASSERT_TRUE(LoadScene(script, "5521", 480, 360)) << script.m_lstSeen.join('|').toStdString();
    // The action may become available only some time after loading, so it is waited for before its
    // button is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return w.sequencePlayerAct->isEnabled(); }, 10000));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.sequencePlayerAct));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened) << script.m_lstSeen.join('|').toStdString();
    QStringList shown;
    for (unsigned f : framesSeen)
        shown << QString::number(f);
    EXPECT_GE(framesSeen.size(), 3) << "frames shown while playing: " << shown.join(' ').toStdString();
    EXPECT_TRUE(stopped);
    EXPECT_FLOAT_EQ(positionLater, positionAfterStop);
}

// The RAW adjust window opened on a loaded series and closed without a
// change: its preview is the exposure's picture from the top row down, and
// no question about saving the profile comes.
TEST_F(JourneyToolWindowsX11, RawAdjustOpenedAndClosedWithoutAChangeAsksNothing)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    bool opened = false, drained = false;
    // Stays -1 if the window never opened or shows no exposure; the range check below then fails
    // before the value is used as an index.
    int exposure = -1;
    QSize size;
    std::vector<uint16_t> preview;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* d = qobject_cast<CRawModule*>(dialog);
        if (!d)
            return false;
        opened = true;
        QElapsedTimer clock;
        clock.start();
        // Handles events until no computation is left or 20 seconds have passed. Events have to be
        // pumped here because the previews are finished through the event loop.
        while (clock.elapsed() < 20000 && !drained) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Waiting means that a calculation thread exists, that the large picture is pending
            // with a real exposure chosen, or that the window still holds the input.
            bool waiting = g_pRawModuleCalcThread != nullptr ||
                           (d->m_pImage->m_bCalcPending && d->m_pImage->m_iExposureIndex >= 0) || d->m_bInputCaptured;
            // A pending thumbnail counts only while part of it is visible. One scrolled out of
            // view may stay pending and must not hold up the loop until the time limit.
            for (CRawModuleExposure* box : d->m_pExposureStrip->m_Exposures)
                waiting = waiting || (box->m_pLabel->m_bCalcPending && !box->m_pLabel->visibleRegion().isEmpty());
            drained = !waiting;
        }
        exposure = d->m_pImage->m_iExposureIndex;
        size = d->m_pImage->m_ResultImage.m_Size;
        // Copied out because the comparison takes place after the window is closed. The buffer has
        // three 16-bit values per pixel, so 480 x 360 would be 518400 values.
        if (const uint16_t* p = d->m_pImage->m_ResultImage.m_pData)
            preview.assign(p, p + size_t(size.width()) * size_t(size.height()) * 3);
        QTest::mouseClick(d->m_pLowerControls->m_pCloseButton, Qt::LeftButton);
        dialog->setProperty("journeyAnswered", false);
        return true;
    });
    ASSERT_TRUE(LoadScene(script, "6619", 480, 360)) << script.m_lstSeen.join('|').toStdString();
    script.m_lstSeen.clear();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Journey::ClickToolBarAction(w, w.rawModuleAct));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(drained);
    EXPECT_FALSE(script.m_lstSeen.contains(QStringLiteral("Profil speichern")) ||
                 script.m_lstSeen.contains(QStringLiteral("Soll das Profil gespeichert werden?")))
        << script.m_lstSeen.join('|').toStdString();
    const CExposureSeries& series = *w.m_pExposureSeries;
    ASSERT_GE(exposure, 0);
    ASSERT_LT(exposure, int(series.m_vExposures.size()));
    // Both buffers are read with the same index below, which is right only if their dimensions
    // agree.
    ASSERT_EQ(size, QSize(series.m_iPreviewWidth, series.m_iPreviewHeight));
    const uint16_t* source = series.m_vExposures[size_t(exposure)]->m_pPreview;
    ASSERT_NE(source, nullptr);
    // Mean difference per band of 8 rows: the top band like the rest.
    const int rowValues = size.width() * 3;
    // Looks at the picture in bands, since a damaged strip at the top would vanish in a mean over
    // the whole picture. At 360 rows there are 45 bands; fewer than 8 rows left over at the bottom
    // would not be looked at.
    for (int band = 0; band + 8 <= size.height(); band += 8) {
        double sum = 0.0;
        for (int i = band * rowValues; i < (band + 8) * rowValues; ++i)
            sum += std::abs(double(preview[size_t(i)]) - double(source[i]));
        // The mean difference per value. The limit of 1500 is about 2.3 percent of the 16-bit
        // range, which leaves room for small rendering differences but not for a black or shifted
        // band.
        EXPECT_LT(sum / (8.0 * rowValues), 1500.0) << "rows " << band << " to " << band + 7;
    }
}

// Frame stacking as an astrophotographer takes it: bias, dark and flat frames
// stacked into masters, then the light frames, with the masters applied when
// the run offers them. The light master's flat residual and hot pixels come
// within 1.5 times those of siril-cli's stack of the same frames and of a
// plain floating-point calibration with the same masters (averaged without
// alignment), and well below the light master stacked without them.
TEST_F(JourneyToolWindowsX11, AstroLightsStackedWithTheMastersOfEarlierRuns)
{
    constexpr int kFrames = 8, kWidth = 480, kHeight = 360;
    const QJsonObject made = Tool({ QStringLiteral("astro"), QStringLiteral(JOURNEY_MAKE_DATA),
                                    DataPath(QStringLiteral("set")), QString::number(kWidth),
                                    QString::number(kHeight), QString::number(kFrames) });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    const QJsonObject files = made.value(QStringLiteral("files")).toObject();
    const auto names = [&files](const char* kind) {
        QStringList out;
        for (const QJsonValue& v : files.value(QLatin1String(kind)).toArray())
            out << v.toString();
        return out;
    };
    ASSERT_EQ(names("bias").size(), kFrames);
    const QString out = DataPath(QStringLiteral("masters"));
    ASSERT_TRUE(QDir().mkpath(out));
    QStringList seen;
    // One stacking run through the dialogs, which returns the path of the master it was told to
    // write. The path comes back whether or not the file exists, so callers check the file. Each
    // run has a script of its own, so no answers carry over.
    const auto stack = [&](const QString& kind, const QStringList& frames, const QString& master, bool apply) {
        CJourneyScript script;
        // Declines the settings of the previous run; otherwise the kind of frame chosen there
        // could be taken over for this one.
        script.Answer(QStringLiteral("Letzte Einstellungen verwenden"), QStringLiteral("Neue Einstellungen"));
        script.Answer(QStringLiteral("Bildsequenz stapeln"), kind);
        script.Answer(QStringLiteral("Schärfe-Prüfung berechnen?"), QStringLiteral("keine Prüfung"));
        script.Answer(QStringLiteral("Master-Bilder auf die Lightframes anwenden?"),
                      apply ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        script.Answer(QStringLiteral("Wollen Sie das gestapelte Ergebnisbild einladen?"), QStringLiteral("Nein"));
        // The first file dialog gets the frames, the second the name to save under.
        script.Files(folder, frames);
        script.ThenFiles(out, { master });
        testing::internal::CaptureStdout();
        window().stackImagesAct->trigger();
        testing::internal::GetCapturedStdout();
        // Holds the messages of the latest run only, so the check for the question about the
        // masters must come directly after the run it concerns.
        seen = script.m_lstSeen;
        return out + QLatin1Char('/') + master;
    };
    // The three masters must be stacked before the light frames, because the light run is handed
    // no master files and relies on the program offering those of earlier runs.
    const QString bias = stack(QStringLiteral("Biasframes"), names("bias"), QStringLiteral("bias.tiff"), false);
    const QString dark = stack(QStringLiteral("Darkframes"), names("dark"), QStringLiteral("dark.tiff"), false);
    const QString flat = stack(QStringLiteral("Flatframes"), names("flat"), QStringLiteral("flat.tiff"), false);
    for (const QString& m : { bias, dark, flat })
        ASSERT_TRUE(QFileInfo(m).isFile()) << m.toStdString() << " " << seen.join('|').toStdString();
    // The same light frames with the masters declined: the comparison that shows whether applying
    // them changes anything for the better.
    const QString plain = stack(QStringLiteral("Lightframes"), names("light"), QStringLiteral("plain.tiff"), false);
    ASSERT_TRUE(QFileInfo(plain).isFile()) << seen.join('|').toStdString();
    const QString light = stack(QStringLiteral("Lightframes"), names("light"), QStringLiteral("light.tiff"), true);
    ASSERT_TRUE(QFileInfo(light).isFile()) << seen.join('|').toStdString();
    // If the question never came, the masters would not have been applied and this run would
    // merely repeat the plain one.
    EXPECT_TRUE(seen.contains(QStringLiteral("Master-Bilder auf die Lightframes anwenden?"))) << seen.join('|').toStdString();

    // The plain reference from the same frames and masters.
    QStringList lights;
    for (const QString& n : names("light"))
        lights << folder + QLatin1Char('/') + n;
    const QString reference = DataPath(QStringLiteral("reference.tif"));
    // The order of the arguments matters: output first, then bias, dark and flat, then the light
    // frames. The answer is not used; the written file is what counts.
    Scenes(QStringList{ QStringLiteral("calibrated_average"), reference, bias, dark, flat } + lights);
    ASSERT_TRUE(QFileInfo(reference).isFile());
    const auto measure = [&](const QString& path) {
        QProcess run;
        run.start(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral(JOURNEY_METRICS), QStringLiteral("astro"), path, folder });
        EXPECT_TRUE(run.waitForFinished(120000));
        const QJsonObject o = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
        // Returns the flat residual and the number of hot pixels left, or -1 for a figure that is
        // missing.
        return std::make_pair(o.value(QStringLiteral("flat_residual_rms_pct_of_sky")).toDouble(-1.0),
                              o.value(QStringLiteral("hot_pixels_left")).toInt(-1));
    };
    // siril-cli on the same frames: its own masters, calibration, registration
    // and rejection stack (a missing siril-cli fails here).
    const QJsonObject sirilRun = Tool({ QStringLiteral("siril"), folder, DataPath(QStringLiteral("siril")) });
    const QString sirilStack = sirilRun.value(QStringLiteral("result")).toString();
    ASSERT_TRUE(QFileInfo(sirilStack).isFile()) << "siril-cli gave no stack";
    // All light frames must have been registered, so that both stacks rest on the same number of
    // frames.
    EXPECT_EQ(sirilRun.value(QStringLiteral("registered")).toInt(), kFrames);

    const auto ours = measure(light), siril = measure(sirilStack), peer = measure(reference),
               without = measure(plain);
    std::printf("figures: astro stack %d x %d, %d frames each    flat residual %%   hot pixels\n"
                "figures:   ours, masters applied            %8.2f        %6d\n"
                "figures:   siril-cli, same frames           %8.2f        %6d\n"
                "figures:   plain calibration, no alignment  %8.2f        %6d\n"
                "figures:   ours, without the masters        %8.2f        %6d\n",
                kWidth, kHeight, kFrames, ours.first, ours.second, siril.first, siril.second, peer.first, peer.second,
                without.first, without.second);
    // Pushes the figures out before the checks, so they are in the log whatever the outcome.
    std::fflush(stdout);
    // A missing figure is -1 and would slip under any upper limit, so it is excluded before the
    // comparisons.
    ASSERT_GE(ours.first, 0.0);
    ASSERT_GE(siril.first, 0.0);
    ASSERT_GE(siril.second, 0);
    ASSERT_GE(peer.first, 0.0);
    // Hot pixels against at least a few: siril-cli may leave none at all.
    constexpr int kHotFloor = 5;
    EXPECT_LE(ours.first, 1.5 * siril.first);
    // With the floor, 0 hot pixels in the siril-cli stack allow up to 7 here (1.5 * 5 = 7.5), and
    // 10 allow 15.
    EXPECT_LE(ours.second, 1.5 * std::max(siril.second, kHotFloor));
    // The added 0.2 keeps the limit usable when the reference is close to zero: a residual of 0.4
    // allows 0.8.
    EXPECT_LE(ours.first, 1.5 * peer.first + 0.2);
    // The product is cut to a whole number before 5 is added: 3 hot pixels in the reference give 4
    // + 5 = 9.
    EXPECT_LE(ours.second, int(1.5 * peer.second) + 5);
    EXPECT_LT(ours.first, without.first);
}
