// A full post-processing run in the real main window: the dock's
// point-of-interest picker is redrawn, the painter's early place follows the
// dock's button and the project file, and an aborted run tells the preview.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/docks/hdr_position_picker.h"
#include "model/image_loader.h"

#include <QAbstractButton>
#include <QDialog>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalSpy>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace TestSupport;

namespace {

// Drives the shared main window through full and preview post-processing runs, loads and fusions,
// then reads the result back from the docks, the preview widget and the global MP_ settings.
// FullRun hands the series' fused image to the processing core and runs one brightening operator
// over it; the cases build on that or call the window directly. Window, docks and MP_ settings are
// state that outlives a single step, so the cases put back what they change. Callbacks such as the
// dispatch observer and the memory reader are plain functions, which is why their data sits
// outside the cases.
void AbortOnFirstPass(const char*, int, int, const MP_Params*, void*)
{
    // Raises the abort flag while a run is under way; raising it before the start would not test
    // an abort in the middle.
    MP_UI_SetCalcAbort(1);
}

class MainWindowRunSteps : public CCalcWindowTest
{
protected:
    static HDRPostProcessingDockWidget& dock() { return *window().m_pPostProcessingDockWidget; }

    // A full run of a brightening setting over the series' fusion result.
    void FullRun()
    {
        // The ASSERT_ macros return from this helper alone, so a caller goes on with its next line
        // after a failure here.
        CExposureSeries* series = window().m_pExposureSeries;
        ASSERT_NE(series, nullptr);
        m_Setting.m_vecOperators.assign(1, BrightenOperator());
        m_Setting.m_pExposureSeries = series;
        // Sizes of 0 with a false flag ask for the full image; the picker case passes 200, 200 and
        // true for its preview run.
        ASSERT_TRUE(SetPostProcessingImage(series->m_pImage, series->m_iWidth, series->m_iHeight, 0, 0, false));
        m_Setting.Process(series->m_iWidth, series->m_iHeight, false);
    }

    CPostProcessing m_Setting;
};

}  // namespace

TEST_F(MainWindowRunSteps, FullRunRedrawsThePointOfInterestPicker)
{
    // The label is emptied after the series is made, so a pixmap drawn while loading cannot pass
    // for one drawn by the run. The preview run then has to leave it null and the full run has to
    // fill it to the label's own size.
    MakeSeries(2);
    HDRPositionPickerLabel* label = dock().m_pPOIPositionPicker->previewLabel();
    ASSERT_NE(label, nullptr);
    label->clear();
    m_Setting.m_vecOperators.assign(1, BrightenOperator());
    CExposureSeries* series = window().m_pExposureSeries;
    // a preview run leaves it alone
    ASSERT_TRUE(SetPostProcessingImage(series->m_pImage, series->m_iWidth, series->m_iHeight, 200, 200, true));
    m_Setting.Process(series->m_iWidth, series->m_iHeight, true);
    EXPECT_TRUE(label->pixmap().isNull());
    FullRun();
    EXPECT_FALSE(label->pixmap().isNull());
    EXPECT_EQ(label->pixmap().size(), label->size());
}

TEST_F(MainWindowRunSteps, PainterOptimizeComesFromTheButtonAndTheProject)
{
    // The state is read through the service interface rather than the button, because that is the
    // path by which code outside the dock sees it.
    IPostProcessingDock* seen = PostProcessingServices::Dock();
    ASSERT_EQ(seen, static_cast<IPostProcessingDock*>(&dock()));
    GUI::CPushButton* button = dock().m_pSelectivePainterOptimizerButton;
    ASSERT_NE(button, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (bool on : {true, false}) {
        button->setChecked(on);
        EXPECT_EQ(seen->isSelectivePainterOptimize(), on);
        // A file for each value, state_1.ini and state_0.ini, so the second round cannot read what
        // the first one saved.
        const QString path = dir.filePath(QStringLiteral("state_%1.ini").arg(on));
        {
            // The inner scope ends the writer before the reader opens the file; the QSettings
            // destructor writes out pending changes.
            QSettings out(path, QSettings::IniFormat);
            dock().saveRetouchProjectState(&out);
        }
        // Flipped to the opposite value first, so the load has to change the button. Without this
        // the check below would pass even if nothing were read.
        button->setChecked(!on);
        QSettings in(path, QSettings::IniFormat);
        dock().loadRetouchProjectState(&in);
        EXPECT_EQ(seen->isSelectivePainterOptimize(), on);
    }
    button->setChecked(false);
}

TEST_F(MainWindowRunSteps, AbortedRunTellsThePreview)
{
    MakeSeries(2);
    HDRImagePreview* preview = window().m_pImagePreview;
    // Starts from a known false, and the undisturbed run that follows must keep it there; only
    // then does a true after the second run point to the abort.
    preview->setCalculationAborted(false);
    FullRun();
    EXPECT_FALSE(preview->isCalculationAborted());
    MP_SetDispatchObserver(&AbortOnFirstPass, nullptr);
    FullRun();
    // CountDispatch goes back in before the checks, so no later dispatch raises the abort again.
    // This line is reached even when an assertion inside FullRun fails.
    MP_SetDispatchObserver(&CountDispatch, nullptr);
    EXPECT_TRUE(preview->isCalculationAborted());
    // The flag raised by the observer must be down again when the run returns, or the next run
    // would begin as aborted.
    EXPECT_EQ(MP_GetCalcAbort(), 0);
    preview->setCalculationAborted(false);
}

// ---- the memory question of a load ----

namespace {

// A global, because the memory reader is a bare function pointer and has no argument through which
// a case could pass its value.
float g_fRunStepsFreeMB = 0.0f;
void RunStepsFakeMemory(float* total, float* available)
{
    *total = 64000.0f;
    *available = g_fRunStepsFreeMB;
}

// Writes a 16-bit RGB TIFF whose grey rises by 40 per column and is the same in every row. With
// the brightest level used here, 39000, the last of 520 columns holds 39000 + 40 * 519 = 59760,
// still inside 16 bits. Returns false when allocation or saving fails.
bool WriteGreyTiff(const QString& path, int w, int h, unsigned short level)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < w; ++x)
            line[x].red = line[x].green = line[x].blue = static_cast<WORD>(level + 40 * x);
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    // Released before the result is returned, so a failed save does not leak the bitmap.
    FreeImage_Unload(bmp);
    return ok;
}

}  // namespace

TEST_F(MainWindowRunSteps, MemoryQuestionChoosesWhatALoadTakes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << dir.filePath(QStringLiteral("shot_%1.tif").arg(i));
        ASSERT_TRUE(WriteGreyTiff(paths.back(), 520, 510, static_cast<unsigned short>(9000 + 6000 * i)));
    }
    // Only need is used further down; skip and g are there because the estimate writes to them.
    float need = 0.0f, g = 0.0f;
    int skip = 0;
    EstimateLoadMemory(6, 520, 510, 1e9f, &need, &skip, &g);
    // half the memory the load needs is free
    g_fRunStepsFreeMB = need * 0.5001f;
    LoadServices::SetSystemMemory(&RunStepsFakeMemory);
    struct SCase
    {
        const char* button;
        int loaded;
    };
    // Files and free memory are the same for both cases, so the button alone decides: reducing
    // keeps 3 of the 6 shots, loading anyway takes all 6.
    const SCase cases[] = {{"Reduzieren (empfohlen)", 3}, {"Trotzdem laden?", 6}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.button);
        // a fresh start: no series, nothing changed to ask about
        delete window().m_pExposureSeries;
        // Reset at once, so the window holds no dangling pointer when the load looks for an
        // existing series.
        window().m_pExposureSeries = nullptr;
        window().m_iChangeCount = 0;
        window().saveProjectAct->setEnabled(false);
        QString text, info;
        QStringList buttons, others;
        int asked = 0;
        // Every other modal on the way is recorded and closed; the memory
        // question is answered with the case's button.
        std::function<void(QWidget*)> answer = [&](QWidget* modal) {
            // Null for a modal that is not a message box, which then counts as one of the others.
            auto* box = qobject_cast<QMessageBox*>(modal);
            // The informative text identifies the question; any other box is noted as
            // "text:informative text", any other widget by its class name.
            if (!box || box->informativeText() != QStringLiteral("Nicht genug physikalischer Speicher vorhanden")) {
                others << (box ? box->text() + QLatin1Char(':') + box->informativeText()
                               : QString::fromLatin1(modal->metaObject()->className()));
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(0);
                // One call answers one modal, so the handler has to arm itself again after a
                // foreign one. It captures itself by reference, which holds because answer lives
                // until the end of the loop pass, after the load has returned.
                AnswerNextModal(answer);
                return;
            }
            ++asked;
            // Copied out here because the checks run after the load, when the box may no longer
            // exist.
            text = box->text();
            info = box->informativeText();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            // A second loop, so that all labels are recorded before the click ends the box.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(c.button))
                    b->click();
        };
        AnswerNextModal(answer);
        CModalWatchdog watchdog(20000);
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
        // On a failure the other modals that were met are printed, which shows where the load went
        // instead.
        EXPECT_EQ(asked, 1) << others.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text, QStringLiteral("Warnung"));
        EXPECT_EQ(info, QStringLiteral("Nicht genug physikalischer Speicher vorhanden"));
        EXPECT_EQ(buttons, (QStringList{"Bilder verkleinern?", "Reduzieren (empfohlen)", "Trotzdem laden?"}));
        ASSERT_NE(window().m_pExposureSeries, nullptr);
        EXPECT_EQ(int(window().m_pExposureSeries->m_vExposures.size()), c.loaded);
    }
    LoadServices::SetSystemMemory(nullptr);
}

TEST_F(MainWindowRunSteps, InvertButtonInvertsTheFusedDepthMap)
{
    CExposureSeries* series = MakeSeries(3);
    ASSERT_NE(series->m_pDepthMap, nullptr);
    // Reads pointer and size afresh on each call and returns a copy, so the earlier maps stay
    // comparable after CalcHDR has written new ones. The casts come before the product to keep it
    // out of int range limits.
    auto depth = [series] {
        return std::vector<uint16_t>(series->m_pDepthMap, series->m_pDepthMap + size_t(series->m_iDepthWidth) *
                                                                                  size_t(series->m_iDepthHeight));
    };
    const std::vector<uint16_t> plain = depth();
    GUI::CPushButton* invert = window().m_pHDROperatorDock->m_pDepthMapInvertButton;
    ASSERT_FALSE(invert->isChecked());
    invert->click();
    EXPECT_TRUE(ExposureServices::DepthInverted());
    // The click sets the option; the map is compared after a new fusion, which is therefore
    // repeated after each click.
    ASSERT_TRUE(series->CalcHDR(true, true));
    const std::vector<uint16_t> inverted = depth();
    // Vectors of different length are unequal too, so the size is settled first and the next check
    // speaks for the values.
    ASSERT_EQ(inverted.size(), plain.size());
    EXPECT_NE(inverted, plain);
    // The second click must lead back to the very same map, and it also leaves the button
    // unchecked as it was found.
    invert->click();
    EXPECT_FALSE(ExposureServices::DepthInverted());
    ASSERT_TRUE(series->CalcHDR(true, true));
    EXPECT_EQ(depth(), plain);
}

TEST_F(MainWindowRunSteps, WeightSliderRedrawsTheBlend)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(2);
    // Assigns an exposure to colour slot 0 for the weight calls below; the slot is emptied again
    // at the end.
    w.m_pExposureSeriesDock->setWeightColorExposure(0, series->m_vExposures[0]);
    w.toolBarPaint->show();
    HDRImagePreview* preview = w.m_pImagePreview;
    // Calls the three members in turn through pointers, so full, zero and a plain slider move are
    // held to the same result.
    for (void (HDRImagePreview::*move)() : {&HDRImagePreview::weightFullClicked, &HDRImagePreview::weightZeroClicked,
                                            &HDRImagePreview::weightSliderValueUpdated}) {
        // one exposure in view; moving the slider brings the blend back
        w.displayExposureColour(series->m_vExposures[1]);
        // Confirms that the single exposure is in view, otherwise the null check after the move
        // would prove nothing.
        ASSERT_EQ(w.m_pShownExposure, series->m_vExposures[1]);
        (preview->*move)();
        // Null stands for the blend, no single exposure being shown. The pictures are then
        // compared as QImage, since QPixmap has no equality operator.
        EXPECT_EQ(w.m_pShownExposure, nullptr);
        EXPECT_EQ(preview->image().toImage(), w.getCurrentViewPixmap().toImage());
    }
    w.m_pExposureSeriesDock->setWeightColorExposure(0, nullptr);
    w.toolBarPaint->hide();
}

TEST_F(MainWindowRunSteps, PreviewBudgetFollowsTheSizeModeAndThePreviewArea)
{
    HDRMainWindow& w = window();
    ASSERT_TRUE(w.prepareExposureSeries());
    CExposureSeries* series = w.m_pExposureSeries;
    for (int i = 0; i < 2; ++i) {
        SExp e;
        e.strFilePath = QStringLiteral("/photos/large_%1.tif").arg(i + 1);
        // The pixels are handed over directly, so the path serves as a name and no such file is
        // created here.
        e.pBitmap = TestBitmaps::Gradient(3000, 2400, i * 3000);
        series->AddExposure(e);
    }
    QScrollArea* area = w.m_pImagePreview->scrollArea();
    area->resize(1900, 1500);
    // a hidden area gets its resize events when shown: its own lays out the
    // viewport, whose resize is what the scroll area reports
    QResizeEvent resized(QSize(1900, 1500), QSize());
    QApplication::sendEvent(area, &resized);
    QResizeEvent viewportResized(area->viewport()->size(), QSize());
    QApplication::sendEvent(area->viewport(), &viewportResized);
    int aw = 0, ah = 0;
    ExposureServices::PreviewAreaSize(&aw, &ah);
    ASSERT_EQ(QSize(aw, ah), QSize(1900, 1500));
    // the largest size of the image's aspect inside the area less 10 pixels
    float fw = 3000.0f, fh = 2400.0f;
    // Shrinks both sides by 0.1 percent per step until both fit. For an area of 1900 x 1500 the
    // limits are 1890 and 1490; after 477 steps the size is 1861 x 1489, about 2.77 megapixels. In
    // mode 2 the halves 930 x 744 give about 0.69.
    do {
        fw *= 0.999f;
        fh *= 0.999f;
    } while (int(fw) >= aw - 10 || int(fh) >= ah - 10);
    struct SCase
    {
        int mode;
        float budget;
    };
    const SCase cases[] = {
        {0, 0.1f},
        {1, float(int(fh)) * float(int(fw)) / 1e6f},
        {2, float(int(fh / 2.0f)) * float(int(fw / 2.0f)) / 1e6f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set anew for each mode: mode 0 must leave this value alone, while modes 1 and 2 must
        // replace it.
        MP_UI_SetPreviewMegapixels(0.1f);
        MP_UI_SetPreviewSizeMode(c.mode);
        testing::internal::CaptureStdout();
        series->UpdatePreviews();
        testing::internal::GetCapturedStdout();
        EXPECT_NEAR(MP_GetPreviewMegapixels(), c.budget, 1e-5f);
    }
    // Guards the table itself: the computed budgets lie far from 0.1, so an untouched setting
    // cannot pass for a match.
    EXPECT_GT(cases[1].budget, 1.2f);
    EXPECT_GT(cases[2].budget, 0.3f);
    MP_UI_SetPreviewSizeMode(0);
}

TEST_F(MainWindowRunSteps, GammaViewOptionReachesTheExposurePixmaps)
{
    QCheckBox* box = window().m_pOptionsWindow->m_pGammaViewCheckBox;
    CExposureSeries* series = MakeSeries(2, false);
    CExposure* e = series->m_vExposures[0];
    MP_UI_SetExposureEditMode(1);
    box->setChecked(false);
    EXPECT_FALSE(ExposureServices::DisplayGammaOption());
    // The reference with the option off. The same call must give another picture once it is on and
    // this one again afterwards, so a pixmap kept across the change would fail.
    const QImage plain = e->GetPixmap(-1, -1).toImage();
    box->setChecked(true);
    EXPECT_TRUE(ExposureServices::DisplayGammaOption());
    EXPECT_NE(e->GetPixmap(-1, -1).toImage(), plain);
    box->setChecked(false);
    EXPECT_FALSE(ExposureServices::DisplayGammaOption());
    EXPECT_EQ(e->GetPixmap(-1, -1).toImage(), plain);
    MP_UI_SetExposureEditMode(0);
}

TEST_F(MainWindowRunSteps, StyleChangeReappliesTheHighlightedPresetTile)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    CPostProcessing setting;
    EnterPostProcessingView(setting);
    HDRPresetsDockWidget* presets = w.m_pPresetsDockWidget;
    presets->show();
    ASSERT_TRUE(presets->isVisible());
    // The suite's user folder may hold no presets: a tile of the case's own.
    std::unique_ptr<HDRPresetGroupBox, std::function<void(HDRPresetGroupBox*)>> own(
        nullptr, [presets](HDRPresetGroupBox* t) {
            // Taken out of the dock's list before it is deleted, so the list never holds a dead
            // tile. With an empty pointer the deleter is not run.
            presets->m_vPresetGroupBoxes.removeOne(t);
            delete t;
        });
    // A tile is added only when the list is empty; otherwise the first existing one is used and
    // own stays null, so nothing of the user's is deleted.
    if (presets->m_vPresetGroupBoxes.isEmpty()) {
        own.reset(presets->addPresetGroupBox(QString(), true));
        own->m_pPostProcessing->SetDisplayName(QStringLiteral("Tile"));
        own->m_bVisible = true;
    }
    ASSERT_FALSE(presets->m_vPresetGroupBoxes.isEmpty());
    HDRPresetGroupBox* tile = presets->m_vPresetGroupBoxes.front();
    tile->setHighlighted(true);
    ASSERT_EQ(presets->getHighlightedPreset(), tile);
    // labelClicked is overloaded, so the variant that carries the tile has to be named. Its count
    // stands for how often the preset was applied again.
    QSignalSpy clicks(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked));
    QAction* styles[2] = {w.styleSheet2Act, w.styleSheet3Act};
    // Picks whichever style is not active, because triggering the active one would be no change.
    QAction* other = styles[0]->isChecked() ? styles[1] : styles[0];
    other->trigger();
    ASSERT_TRUE(other->isChecked());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(presets->getHighlightedPreset(), tile);
    // the same style again changes nothing
    other->trigger();
    EXPECT_EQ(clicks.count(), 1);
    // without a current setting the tile is left alone
    w.m_pCurrentPostProcessing = nullptr;
    (other == styles[0] ? styles[1] : styles[0])->trigger();
    // Still 1 although the style did change this time: without a current setting there is nothing
    // to apply the preset to.
    EXPECT_EQ(clicks.count(), 1);
    tile->setHighlighted(false);
}
