/*
 * Checks what the main window hands out and displays in its different states: image buffers,
 * preview pictures, title, dock modes, undo and timeline actions, and pixmaps requested by worker
 * threads. One window serves all tests of the suite, so SetUp() resets the window members and
 * global settings the tests depend on, and a test puts back other options it changes. LoadSeries()
 * gives the window a series with filled result images, and SetChainResult() fills the global
 * post-processing buffers from it. The tests then compare buffers by address and pictures by
 * content. TearDown() frees the series and the buffers again.
 */
#include "model/system_info.h"
#include "gui/docks/hdr_exposure_groupbox.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"
#include "model/project.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/undo_fixture.h"
#include "tests/model/support/test_bitmaps.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <QToolBar>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using CTestHome = TestSupport::CMainWindowHome;

// 0.3 megapixels, three times the preview budget set in SetUp(), so the preview images are smaller
// than the full ones and a mix-up shows in the size.
constexpr int kW = 600, kH = 500;

// Compares pointer and size of a getter with what is expected.
struct SGot
{
    // Borrowed from the window or the chain and not freed here; valid as long as the series or the
    // buffer behind it lives.
    const unsigned short* pixels;
    int w, h;
};

// Calls an image getter through its member pointer, so that one check can run over several
// getters.
template <typename Getter>
SGot Get(HDRMainWindow& window, Getter getter)
{
    // Start values no getter would return: one that leaves its outputs unset gives -7 and not the
    // 0 expected for "no image".
    int w = -7, h = -7;
    const unsigned short* p = (window.*getter)(&w, &h);
    return {p, w, h};
}

// Compares the address, not the pixels, so the getter has to hand out the very buffer and not a
// copy with equal content.
void ExpectImage(const SGot& got, const void* pixels, int w, int h)
{
    EXPECT_EQ(static_cast<const void*>(got.pixels), pixels);
    EXPECT_EQ(got.w, w);
    EXPECT_EQ(got.h, h);
}

// Fixture around one main window for the whole suite. State that a test changes stays for the next
// one unless SetUp(), TearDown() or the test itself resets it.
class MainWindowView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FreeImage_Initialise(FALSE);
        // The home is made before the window and deleted after it, so the window lives entirely
        // within it.
        s_pHome = new CTestHome();
        s_pWindow = new HDRMainWindow(0, QString(), GetSystemName());
        // Docks report isVisible() only inside a shown window, and many checks rely on that.
        s_pWindow->show();
    }
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        FreeImage_DeInitialise();
    }
    void SetUp() override
    {
        // Set again for each test, as the timeline test changes the screen width.
        MP_InitSettings(4, 1920, 1080);
        // previews of a tenth of a megapixel: smaller than the photographs
        MP_UI_SetPreviewMegapixels(0.1f);
        MP_UI_SetBatchMode(0);
        ExposureServices::SetPreviewMode(false);
        ExposureServices::SetFilterPluginMode(false);
        HDRMainWindow& w = window();
        // Tests point this at a setting on their own stack, so it is cleared before
        // updateDockWidgets() below works with the window.
        w.m_pCurrentPostProcessing = nullptr;
        w.m_pShownExposure = nullptr;
        w.m_strProjectPath.clear();
        w.m_strCaptionText.clear();
        w.m_bVideoLoaded = false;
        w.toolBarPaint->hide();   // weight painting off
        // Mode 1 brings the exposure dock to the front, the state from which the tests start.
        w.updateDockWidgets(1);
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        // Points at an exposure of the series, so it is cleared before the series is deleted.
        w.m_pShownExposure = nullptr;
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
        // These buffers are global and do not go away with the series; left alone, they would
        // reach the next test as a result.
        ReleasePostProcessingImages();
        ExposureServices::SetPreviewMode(true);
    }

    static HDRMainWindow& window() { return *s_pWindow; }

    // A series of n generated photographs, the middle one the master, with
    // its result images allocated and filled.
    CExposureSeries* LoadSeries(int n)
    {
        // The window holds the series from the end of this function on, and TearDown() deletes it.
        // A series already there is not freed here, so a test that loads twice deletes the first
        // one itself.
        auto* series = new CExposureSeries();
        for (int i = 0; i < n; ++i) {
            SExp e;
            e.strFilePath = QStringLiteral("/photos/shot_%1.tif").arg(i + 1);
            // Offsets of 0, 3000, 6000 and so on make the photographs differ, so a view of the
            // wrong exposure is noticed.
            e.pBitmap = TestBitmaps::Gradient(kW, kH, i * 3000);
            series->AddExposure(e);
        }
        series->SelectMiddleMaster();
        EXPECT_TRUE(series->Allocate());
        // Three 16-bit channels per pixel. The values wrap at 60000 to fit, while the preview
        // below wraps at 50000, so the two images do not have the same content.
        for (size_t k = 0; k < size_t(series->m_iWidth) * series->m_iHeight * 3; ++k)
            series->m_pImage[k] = uint16_t(k % 60000);
        for (size_t k = 0; k < size_t(series->m_iPreviewWidth) * series->m_iPreviewHeight * 3; ++k)
            series->m_pPreview[k] = uint16_t(k % 50000);
        window().m_pExposureSeries = series;
        return series;
    }

    // The chain's result of the mode, from the series' result of that mode
    // fitted into w x h.
    static void SetChainResult(const CExposureSeries& series, int w, int h, bool preview)
    {
        // The last argument of SetPostProcessingImage() selects the slot: true fills the preview
        // slot, false the main slot g_pPostProcessingImage. The source image changes with it.
        if (preview)
            ASSERT_TRUE(SetPostProcessingImage(series.m_pPreview, series.m_iPreviewWidth, series.m_iPreviewHeight, w,
                                               h, true));
        else
            ASSERT_TRUE(SetPostProcessingImage(series.m_pImage, series.m_iWidth, series.m_iHeight, w, h, false));
    }

    static CTestHome* s_pHome;
    static HDRMainWindow* s_pWindow;
};

CTestHome* MainWindowView::s_pHome = nullptr;
HDRMainWindow* MainWindowView::s_pWindow = nullptr;

TEST_F(MainWindowView, GettersWithoutASeriesHandOutNothing)
{
    // The sizes have to be set to 0 together with the null pointer, so that a caller does not use
    // an old size.
    for (auto getter : {&HDRMainWindow::getFusionResult, &HDRMainWindow::getDisplayedImage,
                        &HDRMainWindow::getPostProcessedImage, &HDRMainWindow::getMasterImage,
                        &HDRMainWindow::getScratchImageA, &HDRMainWindow::getScratchImageB})
        ExpectImage(Get(window(), getter), nullptr, 0, 0);
    EXPECT_EQ(window().getProgressDelay(), 0);
    EXPECT_TRUE(window().getResultCompareView().isNull());
}

TEST_F(MainWindowView, GettersFollowTheDockAndTheMode)
{
    CExposureSeries* s = LoadSeries(3);
    ASSERT_EQ(s->m_iWidth, kW);
    const int pw = s->m_iPreviewWidth, ph = s->m_iPreviewHeight;
    ASSERT_LT(pw, kW);
    CPostProcessing setting;
    window().m_pCurrentPostProcessing = &setting;
    SetChainResult(*s, kW, kH, false);
    // The preview slot gets a third of the preview size, so a getter that handed it out by mistake
    // would show a wrong size as well as a wrong address.
    SetChainResult(*s, pw / 3, ph / 3, true);  // a preset tile's picture
    HDRMainWindow& w = window();

    // exposure dock in front: the fusion result, no post-processed image
    ASSERT_TRUE(w.m_pExposureSeriesDock->isVisible());
    ExpectImage(Get(w, &HDRMainWindow::getFusionResult), s->m_pImage, kW, kH);
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), s->m_pImage, kW, kH);
    ExpectImage(Get(w, &HDRMainWindow::getPostProcessedImage), nullptr, 0, 0);
    ExpectImage(Get(w, &HDRMainWindow::getMasterImage), s->m_pMaster->m_pImage, kW, kH);

    // post-processing docks in front: the chain's buffer at the series' size
    w.updateDockWidgets(4);
    ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), g_pPostProcessingImage.pPixels, kW, kH);
    ExpectImage(Get(w, &HDRMainWindow::getPostProcessedImage), g_pPostProcessingImage.pPixels, kW, kH);

    // preview mode: the run writes the main slot at the preview size; the
    // preview slot (a preset tile's picture) is never handed out
    ExposureServices::SetPreviewMode(true);
    // The main slot still holds 600 x 500 while the series now counts with its preview size.
    // Because the two differ, no image is given.
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), nullptr, 0, 0);  // still the full-size result
    SetChainResult(*s, pw, ph, true);
    // Writes the main slot at the preview size, as a run in preview mode does. From here on the
    // displayed image and the series agree again.
    ASSERT_TRUE(SetPostProcessingImage(s->m_pPreview, pw, ph, pw, ph, false));
    ExpectImage(Get(w, &HDRMainWindow::getFusionResult), s->m_pPreview, pw, ph);
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), g_pPostProcessingImage.pPixels, pw, ph);
    ExpectImage(Get(w, &HDRMainWindow::getPostProcessedImage), g_pPostProcessingImage.pPixels, pw, ph);
    ExpectImage(Get(w, &HDRMainWindow::getMasterImage), s->m_pMaster->m_pPreview, pw, ph);

    // a chain result of another size is never paired with the series' size
    ASSERT_TRUE(SetPostProcessingImage(s->m_pPreview, pw, ph, pw / 2, ph / 2, false));
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), nullptr, 0, 0);
    ASSERT_LT(g_pPostProcessingImage.iWidth, pw);
    // This getter reports the size of the chain's own buffer, so unlike getDisplayedImage() it
    // also gives an image whose size differs from the series. The expected size is read from the
    // buffer, as the picture is fitted into the requested box.
    ExpectImage(Get(w, &HDRMainWindow::getPostProcessedImage), g_pPostProcessingImage.pPixels,
                g_pPostProcessingImage.iWidth, g_pPostProcessingImage.iHeight);
    ExposureServices::SetPreviewMode(false);
    ReleasePostProcessingImages();
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), nullptr, 0, 0);

    // without a current setting there is no post-processed image
    SetChainResult(*s, kW, kH, false);
    w.m_pCurrentPostProcessing = nullptr;
    ExpectImage(Get(w, &HDRMainWindow::getPostProcessedImage), nullptr, 0, 0);
    // The displayed image depends on the dock in front and on matching sizes, not on the current
    // setting.
    ExpectImage(Get(w, &HDRMainWindow::getDisplayedImage), g_pPostProcessingImage.pPixels, kW, kH);
}

TEST_F(MainWindowView, ProgressDelayByThePreviewBudget)
{
    LoadSeries(1);
    struct SCase
    {
        float budget;
        bool preview;
        int delay;
    };
    const double fullMp = double(kW) * kH / 1000000.0;
    // The picture has 0.3 megapixels. A budget of 0.3 or 1.0 covers it and gives 500, while 0.27
    // does not and gives 0. In preview mode the delay is 500 even with 0.27.
    const SCase cases[] = {{float(fullMp), false, 500}, {float(fullMp) * 0.9f, false, 0}, {1.0f, false, 500},
                           {float(fullMp) * 0.9f, true, 500}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.budget);
        MP_UI_SetPreviewMegapixels(c.budget);
        ExposureServices::SetPreviewMode(c.preview);
        EXPECT_EQ(window().getProgressDelay(), c.delay);
    }
}

TEST_F(MainWindowView, WindowTitlePathPart)
{
    HDRMainWindow& w = window();
    w.refreshWindowTitle();
    // The title without a series is the base for the comparisons below, so the test does not
    // depend on the program's name or version text.
    const QString base = w.windowTitle();
    ASSERT_FALSE(base.isEmpty());
    EXPECT_FALSE(base.contains(QStringLiteral("  ")));

    LoadSeries(1);
    w.refreshWindowTitle();
    EXPECT_EQ(w.windowTitle(), base + QStringLiteral(" - /photos/shot_1.tif"));
    // LoadSeries() only replaces the pointer, so the first series is freed here.
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;

    LoadSeries(3);
    w.refreshWindowTitle();
    // With several exposures the title names the master, here the middle one, and counts the
    // others: three photographs give "(+2)".
    EXPECT_EQ(w.windowTitle(), base + QStringLiteral(" - /photos/shot_2.tif (+2)"));

    // a saved project with unsaved changes, then without
    w.m_strProjectPath = QStringLiteral("/projects/bridge.tarvoProject");
    // The enabled save action stands for unsaved changes and puts the star before the path. The
    // project path takes the place of the photograph's path.
    w.saveProjectAct->setEnabled(true);
    w.refreshWindowTitle();
    EXPECT_EQ(w.windowTitle(), base + QStringLiteral(" - */projects/bridge.tarvoProject"));
    w.saveProjectAct->setEnabled(false);
    w.refreshWindowTitle();
    EXPECT_EQ(w.windowTitle(), base + QStringLiteral(" - /projects/bridge.tarvoProject"));

    // filter-plug-in mode shows no path; batch mode leaves the title alone
    ExposureServices::SetFilterPluginMode(true);
    w.refreshWindowTitle();
    EXPECT_EQ(w.windowTitle(), base);
    ExposureServices::SetFilterPluginMode(false);
    MP_UI_SetBatchMode(1);
    // Without a project path a refresh would now show the photograph's path, so the unchanged base
    // title proves that batch mode skips the refresh.
    w.m_strProjectPath.clear();
    w.refreshWindowTitle();
    EXPECT_EQ(w.windowTitle(), base);
    MP_UI_SetBatchMode(0);

    // blanks are collapsed, also runs of several
    w.m_strCaptionText = QStringLiteral(" -      Partner  ");
    w.refreshWindowTitle();
    // The blanks inside and around the caption shrink to single ones, and the caption stands
    // between the base title and the path.
    EXPECT_TRUE(w.windowTitle().startsWith(base + QStringLiteral(" - Partner - /photos/")));
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("  ")));
}

TEST_F(MainWindowView, UndoIndicator)
{
    HDRMainWindow& w = window();
    struct SCase
    {
        int level;
        const char* icon;
        bool enabled;
    };
    // The level counts from 0 and the icon from 1, so level 4 shows icon 05. Above level 9 the
    // icon stays at "10p", and a negative level is stored as -1 with the action disabled.
    const SCase cases[] = {{0, "UndoLaden01", true},  {4, "UndoLaden05", true},  {9, "UndoLaden10", true},
                           {10, "UndoLaden10p", true}, {37, "UndoLaden10p", true}, {-1, "UndoLaden", false},
                           {-5, "UndoLaden", false},   {2, "UndoLaden03", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.level);
        w.setUndoLevel(c.level);
        EXPECT_EQ(w.getUndoAct->icon().name(), QString::fromLatin1(c.icon));
        EXPECT_FALSE(w.getUndoAct->icon().isNull());
        EXPECT_EQ(w.getUndoAct->isEnabled(), c.enabled);
        EXPECT_EQ(w.m_iUndoLevel, c.level < 0 ? -1 : c.level);
    }
    // The highest level seen is kept, although lower levels were set after 37.
    EXPECT_EQ(w.m_iMaxUndoLevel, 37);
}

TEST_F(MainWindowView, ExposureViewsToggleBackToTheResult)
{
    CExposureSeries* s = LoadSeries(3);
    HDRMainWindow& w = window();
    CExposure* e = s->m_vExposures[0];
    HDRExposureGroupBox* box = w.m_pExposureSeriesDock->groupBox(0);
    // Emptied so that a pixmap found after the call must come from a redraw.
    box->m_pImageLabel->clear();

    w.displayExposureColour(e);
    EXPECT_EQ(w.m_pShownExposure, e);
    EXPECT_TRUE(w.m_bShowExposureColour);
    EXPECT_EQ(w.m_pImagePreview->image().toImage(), e->GetPixmap(-1, -1).toImage());
    EXPECT_FALSE(w.m_pHistogramDock->histogramPixmap().isNull());
    // the list's pictures are redrawn
    EXPECT_FALSE(box->m_pImageLabel->pixmap().isNull());

    // the same colour view again: back to the result
    w.displayExposureColour(e);
    // The second call with the same exposure and the same kind of view works as a toggle and
    // leaves no exposure shown.
    EXPECT_EQ(w.m_pShownExposure, nullptr);
    QPixmap result;
    // The expected picture is made from the series' pixels, so this also checks that the full-size
    // result is shown.
    SetPixmapFromRGB48(result, s->m_pImage, kW, kH);
    EXPECT_EQ(w.m_pImagePreview->image().toImage(), result.toImage());

    // its weight map then shows the map
    w.displayExposureWeightmap(e);
    EXPECT_EQ(w.m_pShownExposure, e);
    EXPECT_FALSE(w.m_bShowExposureColour);
    EXPECT_EQ(w.m_pImagePreview->image().toImage(), e->GetWeightMapPixmap(-1, -1).toImage());
    EXPECT_EQ(w.getCurrentViewPixmap().toImage(), e->GetWeightMapPixmap(-1, -1).toImage());
    w.displayExposureWeightmap(e);
    EXPECT_EQ(w.m_pShownExposure, nullptr);

    // the result view clears the dock's highlights; the selection is cleared
    // only with a series
    box->setLabelHighlights(true, true);
    // Both highlights were set by hand just before, so finding them off shows that this call
    // clears them.
    w.showResultImage();
    EXPECT_FALSE(box->m_pImageLabel->m_bHighlighted);
    EXPECT_FALSE(box->m_pWeightMapLabel->m_bHighlighted);
    box->m_bSelected = true;
    w.clearAllSelectedExposureStates();
    EXPECT_FALSE(box->m_bSelected);

    // a null exposure changes nothing
    const QImage shown = w.m_pImagePreview->image().toImage();
    w.displayExposureColour(nullptr);
    w.displayExposureWeightmap(nullptr);
    EXPECT_EQ(w.m_pImagePreview->image().toImage(), shown);
    // The series is taken away for a moment to test the call without one, and put back below so
    // that TearDown() can delete it.
    CExposureSeries* series = w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    box->m_bSelected = true;
    w.clearAllSelectedExposureStates();
    EXPECT_TRUE(box->m_bSelected);
    // Without a series the call left the selection as it was, so it is reset by hand.
    box->m_bSelected = false;
    w.m_pExposureSeries = series;
}

TEST_F(MainWindowView, DockModes)
{
    HDRMainWindow& w = window();
    // The order follows the modes: docks[i] is the active one in mode i + 1, which the loop below
    // uses.
    QDockWidget* docks[4] = {w.m_pExposureSeriesDock, w.m_pHDROperatorDock, w.m_pPresetsDockWidget,
                             w.m_pPostProcessingDockWidget};
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        w.updateDockWidgets(mode);
        for (int i = 0; i < 4; ++i) {
            // The docks show up in pairs: modes 1 and 2 show the first two, modes 3 and 4 the last
            // two, and mode 0 hides all four. Only the active dock of a pair has the ">> " mark.
            EXPECT_EQ(docks[i]->isVisible(), i < 2 ? (mode == 1 || mode == 2) : (mode == 3 || mode == 4));
            EXPECT_EQ(docks[i]->windowTitle().startsWith(QStringLiteral(">> ")), mode == i + 1);
        }
        EXPECT_EQ(w.editExposureLatitudeAct->isChecked(), mode == 1);
        EXPECT_EQ(w.postProcessingAct->isChecked(), mode == 3 || mode == 4);
    }
    // becoming hidden changes nothing; becoming visible selects the dock's mode
    w.updateDockWidgets(4);
    // The signals are emitted by hand, so the docks' real visibility has not changed and only the
    // window's reaction is tested.
    emit w.m_pPresetsDockWidget->visibilityChanged(false);
    EXPECT_TRUE(w.m_pPostProcessingDockWidget->windowTitle().startsWith(QStringLiteral(">> ")));
    EXPECT_TRUE(w.postProcessingAct->isChecked());
    emit w.m_pHDROperatorDock->visibilityChanged(false);
    EXPECT_FALSE(w.m_pHDROperatorDock->isVisible());
    // Leads from mode 4 to mode 2, so the whole pair changes: the exposure dock appears as well
    // and the post-processing action is unchecked.
    emit w.m_pHDROperatorDock->visibilityChanged(true);
    EXPECT_TRUE(w.m_pHDROperatorDock->windowTitle().startsWith(QStringLiteral(">> ")));
    EXPECT_TRUE(w.m_pExposureSeriesDock->isVisible());
    EXPECT_FALSE(w.postProcessingAct->isChecked());

    // the status bar follows the options
    w.m_pOptionsWindow->m_pStatusbarCheckBox->setChecked(false);
    w.updateDockWidgets(1);
    EXPECT_FALSE(w.m_pImagePreview->isStatusBarVisible());
    // The window is shared with later tests, so the status bar is turned on again.
    w.m_pOptionsWindow->m_pStatusbarCheckBox->setChecked(true);
    w.updateDockWidgets(1);
    EXPECT_TRUE(w.m_pImagePreview->isStatusBarVisible());
}

TEST_F(MainWindowView, HistogramAndFitToScreen)
{
    HDRMainWindow& w = window();
    w.showHistogram();   // no series: nothing
    LoadSeries(2);
    // The preview is emptied first, so a picture found afterwards is the histogram and not an
    // earlier view.
    w.m_pImagePreview->setImage(QPixmap());
    w.showHistogram();
    const QPixmap histogram = w.m_pImagePreview->image();
    EXPECT_FALSE(histogram.isNull());
    EXPECT_TRUE(w.m_pImagePreview->isHistogramView());
    // a fit for this picture only: the fit button stays unchecked
    EXPECT_FALSE(w.m_pImagePreview->isFitChecked());
    EXPECT_FALSE(w.showHistogramAct->icon().isNull());

    // In batch mode the request stays pending and is not lost; the next call outside batch mode
    // carries it out and clears the flag.
    w.m_bFitToScreenPending = true;
    MP_UI_SetBatchMode(1);
    w.applyPendingFitToScreen();
    EXPECT_TRUE(w.m_bFitToScreenPending);
    MP_UI_SetBatchMode(0);
    w.applyPendingFitToScreen();
    EXPECT_FALSE(w.m_bFitToScreenPending);
    EXPECT_TRUE(w.m_pImagePreview->isFitChecked());
}

TEST_F(MainWindowView, TimelinePreviewSizeAndInfoAction)
{
    struct SCase
    {
        int screen, w, h;
    };
    // The width is a third of the screen and the height three quarters of that, both rounded down:
    // 1366 gives 455, and 455 * 3 / 4 gives 341.
    for (const SCase& c : {SCase{3840, 1280, 960}, SCase{1920, 640, 480}, SCase{1366, 455, 341}}) {
        MP_InitSettings(4, c.screen, 1080);
        int w = 0, h = 0;
        GetTimelinePreviewSize(&w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }

    HDRMainWindow& w = window();
    w.showInfoAct->setEnabled(true);
    // Counts toggled signals to show that the window changes the check mark silently. Otherwise
    // the action's own handler would react to a change that came from the dock or the dialog.
    int toggled = 0;
    const auto connection = QObject::connect(w.showInfoAct, &QAction::toggled, [&toggled] { ++toggled; });
    w.syncInfoAction(true);
    EXPECT_TRUE(w.showInfoAct->isChecked());
    EXPECT_TRUE(w.m_pInfoDockWidget->isVisible());
    w.setHelpFromDialog(false);
    EXPECT_FALSE(w.showInfoAct->isChecked());
    EXPECT_FALSE(w.m_pInfoDockWidget->isVisible());
    // With the action disabled, the request to show the dock has no effect.
    w.showInfoAct->setEnabled(false);
    w.syncInfoAction(true);
    EXPECT_FALSE(w.m_pInfoDockWidget->isVisible());
    EXPECT_EQ(toggled, 0);
    // The action outlives this test, while the handler refers to a local counter.
    QObject::disconnect(connection);
}

TEST_F(MainWindowView, UndoStorageCleansOnlyWhenAskedYes)
{
    HDRMainWindow& w = window();
    using TestSupport::MakeListedUndoFolders;
    w.m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(1);   // 5 points
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    ASSERT_TRUE(MakeListedUndoFolders(w, 3));
    // Three entries are below the maximum of five, and no answer is prepared, as no box should
    // open.
    w.checkUndoStorage(true);   // below the maximum: no question
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 3);

    for (const bool yes : {false, true}) {
        // Six entries, one above the maximum, are built anew for both answers. "No" keeps all six,
        // "yes" removes one and leaves five.
        ASSERT_TRUE(MakeListedUndoFolders(w, 6));
        int questions = 0;
        TestSupport::CModalWatchdog watchdog(4000);
        // Prepared before the call, because checkUndoStorage() does not return until its box has
        // been answered.
        TestSupport::AnswerNextModal([&](QWidget* modal) {
            auto* box = dynamic_cast<HDRMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            ++questions;
            EXPECT_EQ(box->defaultButton(), box->yesButton());
            (yes ? box->yesButton() : box->noButton())->click();
        });
        w.checkUndoStorage(true);
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), yes ? 5 : 6);
    }
    // no question while the safety questions are off
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    ASSERT_TRUE(MakeListedUndoFolders(w, 6));
    // With the safety questions off, the cleaning goes ahead as if the answer had been yes, though
    // asking was requested.
    w.checkUndoStorage(true);
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 5);
    w.m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);

    // without asking
    ASSERT_TRUE(MakeListedUndoFolders(w, 7));
    // Passing false leaves out the question even though the safety questions are on again; 7
    // entries shrink to 5.
    w.checkUndoStorage(false);
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 5);

    // the timeline action follows the entries
    w.timelineWindowAct->setEnabled(true);
    w.timelineWindowAct->setChecked(false);
    w.syncTimelineAction();
    EXPECT_TRUE(w.timelineWindowAct->isChecked());
    w.clearUndo();
    w.setUndoLevel(-1);
    w.syncTimelineAction();
    EXPECT_FALSE(w.timelineWindowAct->isChecked());
    // The second call with no entries checks that the action is set from the entries and not
    // switched over each time.
    w.syncTimelineAction();
    EXPECT_FALSE(w.timelineWindowAct->isChecked());
    w.m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(5);
}

TEST_F(MainWindowView, SwapViewsAndTheWeightColourBlend)
{
    CExposureSeries* s = LoadSeries(3);
    HDRMainWindow& w = window();
    // A null pixmap on the left never counts as equal, so two missing pictures cannot pass as a
    // match.
    auto same = [](const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); };
    QPixmap master, result;
    SetPixmapFromRGB48(master, s->m_pMaster->m_pImage, kW, kH);
    SetPixmapFromRGB48(result, s->m_pImage, kW, kH);

    // fusion view: the compare view is the master, the current view the result
    EXPECT_TRUE(same(w.getResultCompareView(), master));
    EXPECT_TRUE(same(w.getCurrentViewPixmap(), result));

    // weight painting: the weight-colour blend of the coloured exposures
    for (int c = 0; c < 3; ++c)
        w.m_pExposureSeriesDock->setWeightColorExposure(c, s->m_vExposures[c]);
    w.m_pImagePreview->setWeightBlending(0.25f);
    // The blocker lasts to the end of the test, so hiding the bar further down is silent too.
    const QSignalBlocker paintBar(w.toolBarPaint);   // shown without entering paint mode
    w.toolBarPaint->show();
    // Uses the same blend value and the same three exposures in the same order as the window was
    // given above.
    const QPixmap blend = s->GetWeightColorPixmap(-1, -1, 0.25f, s->m_vExposures[0], s->m_vExposures[1],
                                                  s->m_vExposures[2]);
    EXPECT_TRUE(same(w.getCurrentViewPixmap(), blend));
    w.showResultImage();
    EXPECT_TRUE(same(w.m_pImagePreview->image(), blend));
    w.toolBarPaint->hide();

    // post-processing view: the result to compare with, the chain's result shown
    w.updateDockWidgets(4);
    CPostProcessing setting;
    w.m_pCurrentPostProcessing = &setting;
    EXPECT_TRUE(same(w.getResultCompareView(), result));
    // There is no chain result yet, and the view stays empty; it does not fall back to the fusion
    // result.
    EXPECT_TRUE(w.getCurrentViewPixmap().isNull());
    // Half the size of the series: the current view shows the chain's picture at its own size,
    // where getDisplayedImage() would refuse it.
    SetChainResult(*s, kW / 2, kH / 2, false);
    QPixmap chain;
    SetPixmapFromRGB48(chain, g_pPostProcessingImage.pPixels, kW / 2, kH / 2);
    EXPECT_TRUE(same(w.getCurrentViewPixmap(), chain));

    // a pixmap is only replaced by existing pixels
    QPixmap kept = chain;
    SetPixmapFromRGB48(kept, nullptr, 10, 10);
    // A width of 0 counts as "no pixels", just like the null pointer before, and the old pixmap
    // stays.
    SetPixmapFromRGB48(kept, s->m_pImage, 0, kH);
    EXPECT_TRUE(same(kept, chain));
}

TEST_F(MainWindowView, HighlightsWaitForProjectLoading)
{
    HDRMainWindow& w = window();
    auto active = [](const QDockWidget* d) { return d->windowTitle().startsWith(QStringLiteral(">> ")); };
    w.updateDockWidgets(4);
    // While this global is set, a request to highlight a dock is ignored, so loading a project
    // does not change the active dock.
    g_bProjectLoading = true;
    w.highlightPresetsDockWidget();
    EXPECT_TRUE(active(w.m_pPostProcessingDockWidget));
    g_bProjectLoading = false;
    w.highlightPresetsDockWidget();
    EXPECT_TRUE(active(w.m_pPresetsDockWidget));
    w.highlightPostProcessingDockWidget();
    EXPECT_TRUE(active(w.m_pPostProcessingDockWidget));
    w.updateDockWidgets(1);
    // From the exposure docks these calls do nothing; they switch between the two post-processing
    // docks but do not open them.
    w.highlightPresetsDockWidget();
    w.highlightPostProcessingDockWidget();
    EXPECT_TRUE(active(w.m_pExposureSeriesDock));

    // resetting the window state is counted and shows the welcome window again
    QStringList events;
    // The sink is static and refers to the local list, so it is removed again directly after the
    // call.
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events.append(key); });
    w.resetWindowState();
    HDRMainWindow::setUsageEventSink(nullptr);
    EXPECT_TRUE(events.contains(QStringLiteral("0511_ResetWindowPosition")));
    EXPECT_TRUE(QSettings(w.getUserDataPath() + QStringLiteral("welcome.ini"), QSettings::IniFormat)
                    .value(QStringLiteral("ShowAlways"))
                    .toBool());
}

// While the main window exists, a worker's request goes through its signal
// and slot.
TEST_F(MainWindowView, WorkerPixmapsGoThroughTheMainWindow)
{
    HDRMainWindow& w = window();
    EXPECT_EQ(CPixmapRequestHost::Current(), static_cast<CPixmapRequestHost*>(&w));
    std::atomic<int> emitted{0};
    // A direct connection runs the counter in the thread that emits, here the worker, which is why
    // it is atomic.
    const auto connection = QObject::connect(&w, &HDRMainWindow::CreatePixmapThreadSafeSignal, &w,
                                             [&emitted] { ++emitted; }, Qt::DirectConnection);
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    QPixmap got;
    std::unique_ptr<QThread> worker(QThread::create([&] { got = CreatePixmapThreadSafe(&image).m_Pixmap; }));
    worker->start();
    // The GUI thread has to handle events here: the worker's request is served by a slot of the
    // window, and waiting without events would block both threads.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Makes sure that the thread has ended before its object is deleted and before its result is
    // read.
    worker->wait();
    QObject::disconnect(connection);
    EXPECT_EQ(emitted.load(), 1);
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.toImage().pixel(2, 2), qRgb(200, 100, 50));

    // on the GUI thread: no signal
    EXPECT_FALSE(CreatePixmapThreadSafe(&image).m_Pixmap.isNull());
    EXPECT_EQ(emitted.load(), 1);
}

} // namespace
