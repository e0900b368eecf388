// The network panel's training functions in the real main window: the
// training pair from files and from the result, exchanging and saving it,
// the training run (with the engine's step and with an injected one), its
// stop checks and frame names, the network browser and the comparison of
// the pair.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/variant_browser.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;
using TestSupport::AnswerPresetModals;
using TestSupport::PresetModalAction;

// Channels sit in the order r, g, b, the same order in which the helpers below index a training
// image: pixel i starts at element 3 * i.
struct SNNRgb
{
    unsigned short r, g, b;
};

// A uniform 16-bit PNG.
QString NNTrainWritePng(const QString& folder, const QString& name, int w, int h, SNNRgb c)
{
    // Every pixel gets the same colour, so FreeImage's bottom-up scanline order makes no
    // difference to the file.
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < w; ++x)
            row[x] = FIRGB16{c.r, c.g, c.b};
    }
    const QString path = folder + QStringLiteral("/") + name;
    // A failed save is only recorded here. ASSERT_TRUE needs a function returning void, so the
    // test goes on with the path and its later checks fail too.
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bmp, QFile::encodeName(path).constData(), 0));
    FreeImage_Unload(bmp);
    return path;
}

// Every pixel of a training image has colour c.
bool NNTrainImageIs(const unsigned short* image, SNNRgb c)
{
    // No pair is loaded when the engine hands out no image; that counts as a mismatch instead of a
    // crash.
    if (!image)
        return false;
    // The size is that of the engine's current pair, so the pointer must come from that same pair
    // and not from one released or reallocated since.
    const size_t n = size_t(MP_NN_GetTrainingImageWidth()) * size_t(MP_NN_GetTrainingImageHeight());
    for (size_t i = 0; i < n; ++i)
        if (image[3 * i] != c.r || image[3 * i + 1] != c.g || image[3 * i + 2] != c.b)
            return false;
    // An empty pair would pass the loop without one comparison; demanding n > 0 makes it a
    // mismatch.
    return n > 0;
}

// Writes the pair straight into the engine's buffers, past the dock's load functions. No message
// box appears and no recompute is counted, so a test's counters still stand at zero afterwards.
void NNTrainFillPair(int w, int h, SNNRgb a, SNNRgb b)
{
    // The allocation comes before the two getters, because the pointers must belong to the buffers
    // of the new size.
    MP_NN_AllocTrainingImages(w, h);
    unsigned short* s = MP_NN_GetTrainingSourceImage();
    unsigned short* t = MP_NN_GetTrainingTargetImage();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        s[3 * i] = a.r, s[3 * i + 1] = a.g, s[3 * i + 2] = a.b;
        t[3 * i] = b.r, t[3 * i + 1] = b.g, t[3 * i + 2] = b.b;
    }
}

// A message box: title and text kept, then answered yes (when it has that
// button) or closed.
struct SNNTrainBox
{
    QString title, text;
};
// Builds the action that AnswerPresetModals runs on an open modal. The lambda keeps only the
// pointer, so the SNNTrainBox has to outlive the modal. A dialog of another type leaves it
// untouched, and an empty title in a check then means that the expected box was not the one shown.
PresetModalAction NNTrainAnswer(SNNTrainBox* seen, bool yes)
{
    return [=](QWidget* modal) {
        auto* box = dynamic_cast<HDRMessageBox*>(modal);
        if (box) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            if (yes && box->yesButton()) {
                box->yesButton()->click();
                return;
            }
        }
        // Reached for a wanted "no", for a box without a yes button and for an unexpected dialog.
        // Rejecting ends the dialog's nested event loop, which would otherwise hold up the click
        // that opened it.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

// One call of the training step as the run made it.
struct SNNTrainCall
{
    int rebuild, stripe;
    float offset, span;
};

// The dock, its window and the engine's pair and network outlive a single test. SetUp therefore
// clears them and TearDown puts them back, while the tests read the dock's running counters only
// as differences from the last mark().
class PostProcessingNNTraining : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below already use the dock it prepares.
        CBoundPostProcessingDockTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        dock().m_pNNCheckImprovementButton->setChecked(false);
        dock().m_pNNCheckOverfittingButton->setChecked(false);
        // Kept as found; several tests switch preview mode, and TearDown compares with this value.
        m_bPreviewMode = g_Options.m_bPreviewMode;
        // Last, so that whatever the resets above trigger is not counted for the test.
        mark();
    }
    void TearDown() override
    {
        // The hook is static and the injected lambda holds this fixture's address, so it must be
        // gone before the fixture is destroyed.
        Dock::setNNTrainStep(nullptr);
        MP_UI_SetCalcAbort(0);
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        // Some tests add entries to the network list or replace it entirely; this fills it again
        // for the next one.
        dock().fillNNComboBox();
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        // previewModeToggled is called only on a real difference, so a test that kept the mode
        // causes no extra switch.
        if (g_Options.m_bPreviewMode != m_bPreviewMode)
            window().previewModeToggled(m_bPreviewMode);
        QFile::remove(dock().nnTempImagePath());
        CBoundPostProcessingDockTest::TearDown();
    }
    // Recomputes since the last mark(), or since SetUp when the test never calls it. runs() counts
    // run requests in the same way.
    int recomputes() const { return dock().nnRecomputeCount() - m_iRecomputes; }
    int runs() const { return dock().runRequestCount() - m_iRuns; }
    void mark()
    {
        m_iRecomputes = dock().nnRecomputeCount();
        m_iRuns = dock().runRequestCount();
    }
    // The injected step: records each call, then runs body (when given).
    void injectStep(std::function<void(int pass)> body = nullptr)
    {
        // The pass number is taken from the size of this list, so clearing it makes each injection
        // count from 0 again.
        m_vCalls.clear();
        // Stands in for the engine's step: nothing is trained, and the error values and iteration
        // number stay as they are unless body sets them. The expectations inside hold for each
        // call of the run.
        Dock::setNNTrainStep([this, body](float, float, float, const unsigned short*, const unsigned short*, int, int,
                                          int step, int iterations, int stripe, int rebuild, float offset,
                                          float span) {
            EXPECT_EQ(step, 48);
            EXPECT_EQ(iterations, 1);
            // Read before the push, so the first call is pass 0.
            const int pass = int(m_vCalls.size());
            m_vCalls.push_back({rebuild, stripe, offset, span});
            if (body)
                body(pass);
            // The run hands this value back as the stripe of the following call. Call 0 receives
            // 0, call 1 receives 0 + 7 = 7 and call 2 receives 1 + 7 = 8, which lets a test see
            // that the state is passed on.
            return pass + 7;
        });
    }
    static void setPasses(int n)
    {
        // The minimum is lowered first so that a pass count of 0 lies within the range.
        dock().m_pNNIterSpinBox->setMinimum(0);
        GUI::SetSpinBoxValue(dock().m_pNNIterSpinBox, n, true);
    }
    QString path(const QString& name) const { return m_Dir.filePath(name); }

    // The folder and its contents are deleted together with the fixture.
    QTemporaryDir m_Dir;
    std::vector<SNNTrainCall> m_vCalls;
    bool m_bPreviewMode = true;
    int m_iRecomputes = 0, m_iRuns = 0;
};

// 257 * v spreads an 8-bit value over 16 bits with both bytes equal: 257 * 200 = 51400, and 257 *
// 255 would be 65535. The colours differ in each channel from one another, so a swapped or missing
// image shows up.
const SNNRgb kNNTrainRed{257 * 200, 257 * 10, 257 * 20};
const SNNRgb kNNTrainBlue{257 * 5, 257 * 30, 257 * 220};
const SNNRgb kNNTrainGrey{257 * 90, 257 * 90, 257 * 90};
const SNNRgb kNNTrainBlack{0, 0, 0};

// The cases with message boxes, file dialogs, ESC, the browser and the
// comparison window once more on a real X server.
TEST(PostProcessingNNTrainingUnderXvfb, RunsTheWindowCasesOnAVirtualScreen)
{
    // On the xcb platform the cases already run against an X server, so no second one is started.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "this is the run under Xvfb";
    // Each of the six patterns matches one test, and the expected output names that number. A new
    // test whose name begins like one of the patterns changes the count and needs the text
    // adjusted.
    TestSupport::RunUnderXvfb(
        QStringLiteral("1920x1080x24"),
        QStringLiteral("PostProcessingNNTraining.LoadingWithANetwork*:PostProcessingNNTraining.Exchanging*:"
                       "PostProcessingNNTraining.TheSequence*:PostProcessingNNTraining.Escape*:"
                       "PostProcessingNNTraining.TheComparison*:PostProcessingNNBrowser.Separators*"),
        QStringLiteral("[  PASSED  ] 6 tests"), 240000);
}

// ---- training images ----

TEST_F(PostProcessingNNTraining, ASameSizeLoadKeepsTheOtherImageAnotherSizeMakesItBlack)
{
    Dock& d = dock();
    const QString red = NNTrainWritePng(m_Dir.path(), QStringLiteral("red.png"), 12, 8, kNNTrainRed);
    const QString blue = NNTrainWritePng(m_Dir.path(), QStringLiteral("blue.png"), 12, 8, kNNTrainBlue);
    const QString grey = NNTrainWritePng(m_Dir.path(), QStringLiteral("grey.png"), 12, 9, kNNTrainGrey);

    // With no pair yet, the first load sets the size to 12 x 8 and leaves the other image black.
    d.LoadNNOriginalImageFromFilepath(red);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 12);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), 8);
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainRed));
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), kNNTrainBlack));
    d.LoadNNDestinationImageFromFilepath(blue);
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainRed));
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), kNNTrainBlue));
    // One recompute for each of the two loads.
    EXPECT_EQ(recomputes(), 2);

    // Only the height differs, 9 against 8, and that is enough: both images are allocated anew and
    // the red one is lost.
    d.LoadNNDestinationImageFromFilepath(grey);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 12);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), 9);
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainBlack));
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), kNNTrainGrey));
}

TEST_F(PostProcessingNNTraining, LoadingWithANetworkTellsResetsThePanelAndTheList)
{
    Dock& d = dock();
    const QString red = NNTrainWritePng(m_Dir.path(), QStringLiteral("red.png"), 6, 6, kNNTrainRed);
    // Settings unlike those the reset leaves behind, so that the checks after the load can tell a
    // reset panel from an untouched one.
    d.m_pNNSize5Button->setChecked(true);
    d.m_pNNSize2Button->setChecked(false);
    d.m_pNNAutoSaveImageButton->setChecked(true);
    {
        // With its signals blocked the list changes its selection without the dock reacting to it.
        const QSignalBlocker block(d.m_pNNComboBox);
        d.m_pNNComboBox->addItem(QStringLiteral("net"), 0);
        d.m_pNNComboBox->setCurrentIndex(d.m_pNNComboBox->count() - 1);
    }
    // Created through the engine and not through the panel, so the load has to find the network by
    // asking the engine.
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    ASSERT_GT(MP_NN_GetNeuronCount(), 0);

    SNNTrainBox box;
    const auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.LoadNNOriginalImageFromFilepath(red);
    // The box informs and does not ask: it is closed without a yes, and the network is removed and
    // the image loaded all the same.
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.title, QStringLiteral("NN Bilder laden entfernt das aktuelle neuronale Netzwerk"));
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    EXPECT_TRUE(d.m_pNNSize2Button->isChecked());
    EXPECT_FALSE(d.m_pNNSize5Button->isChecked());
    EXPECT_FALSE(d.m_pNNAutoSaveImageButton->isChecked());
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainRed));
    EXPECT_EQ(recomputes(), 1);
}

TEST_F(PostProcessingNNTraining, ACancelledOrUnreadableLoadStillRefreshesAndRecomputesOnce)
{
    Dock& d = dock();
    NNTrainFillPair(5, 4, kNNTrainRed, kNNTrainBlue);
    {
        // An empty file name stands for a cancelled dialog.
        const auto log = AnswerPresetModals({TestSupport::ChoosePresetFiles(m_Dir.path(), QString())});
        d.m_pNNLoadDestinationImageButton->click();
        EXPECT_EQ(log->iAnswered, 1);
        // A cancelled dialog still costs one recompute.
        EXPECT_EQ(recomputes(), 1);
        EXPECT_EQ(log->iRejectedLate, 0);
    }
    // Not an image: the notice, and the pair stays.
    QFile text(path(QStringLiteral("note.png")));
    // The name ends in .png but the content is text, so the load has to fail on the content.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    SNNTrainBox box;
    const auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.LoadNNOriginalImageFromFilepath(text.fileName());
    EXPECT_EQ(box.title, QStringLiteral("NN keine gültige Bilddatei"));
    EXPECT_EQ(box.text, QStringLiteral("NN message Datei konnte nicht als Bild erkannt werden"));
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainRed));
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), kNNTrainBlue));
    // Counted since SetUp: one from the cancelled dialog and one from the unreadable file.
    EXPECT_EQ(recomputes(), 2);
}

TEST_F(PostProcessingNNTraining, TheResultBecomesATrainingImageOnlyThroughAFreshTemporaryFile)
{
    Dock& d = dock();
    ASSERT_FALSE(window().m_pExposureSeriesDock->isVisible());
    // Forces one run so that a result exists to be taken over; the flag goes off again at once, so
    // later updates are not forced.
    m_Setting.m_bForceUpdate = true;
    window().updateCurrentPostProcessing();
    m_Setting.m_bForceUpdate = false;
    int w = 0, h = 0;
    // The size of the result, which the training pair must take on below.
    ASSERT_NE(window().getPostProcessedImage(&w, &h), nullptr);
    d.m_pNNGetDestinationImageButton->click();
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), w);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), h);
    EXPECT_TRUE(QFileInfo(d.nnTempImagePath()).isFile());
    EXPECT_FALSE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), kNNTrainBlack));
    // The pair was newly allocated for the result, so the side that was not loaded is black.
    EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), kNNTrainBlack));

    // Without a result a stale temporary file is not taken.
    MP_NN_ReleaseTrainingImages();
    // Takes the result away while the temporary file of the first half still lies on disk. The
    // click must report the failure and must not load that old file.
    window().m_pCurrentPostProcessing = nullptr;
    SNNTrainBox box;
    const auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.m_pNNGetOriginalImageButton->click();
    // Put back before the checks, so that the window is bound to the test's setting again whatever
    // they find.
    window().m_pCurrentPostProcessing = &m_Setting;
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.text, QStringLiteral("NN message Ergebnisbild konnte nicht übernommen werden"));
    // The old file is gone as well, so a later click cannot pick it up either.
    EXPECT_FALSE(QFile::exists(d.nnTempImagePath()));
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 0);
}

TEST_F(PostProcessingNNTraining, ExchangingSwapsTwiceRestoresAndAsksOnlyWithANetworkAndTheOption)
{
    Dock& d = dock();
    NNTrainFillPair(6, 3, kNNTrainRed, kNNTrainBlue);
    QCheckBox* safety = window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox;
    const auto network = [] {
        MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    };
    // The question appears only when the option is on and a network exists, as in the last two
    // rows. Row four answers no, and there the images stay where they are.
    const struct
    {
        bool safety, network, yes;
        int questions;
        bool swapped;
    } cases[] = {
        {false, false, false, 0, true}, {true, false, false, 0, true}, {false, true, false, 0, true},
        {true, true, false, 1, false},  {true, true, true, 1, true},
    };
    // Tracks which colour is expected in the source image. Over the five cases it goes false,
    // true, false, false, true.
    bool redFirst = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.safety << c.network << c.yes);
        safety->setChecked(c.safety);
        if (c.network)
            network();
        mark();
        SNNTrainBox box;
        // An answer is prepared even where no question is expected; a stray box would then be
        // answered and counted, and the comparison with 0 would fail.
        const auto log = AnswerPresetModals({NNTrainAnswer(&box, c.yes)}, c.questions ? 20000 : 1000);
        d.m_pNNExchangeImagesButton->click();
        EXPECT_EQ(log->iAnswered, c.questions);
        if (c.questions) {
            EXPECT_EQ(box.title, QStringLiteral("NN Trainingsbilder tauschen"));
        }
        if (c.swapped)
            redFirst = !redFirst;
        EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingSourceImage(), redFirst ? kNNTrainRed : kNNTrainBlue));
        EXPECT_TRUE(NNTrainImageIs(MP_NN_GetTrainingTargetImage(), redFirst ? kNNTrainBlue : kNNTrainRed));
        EXPECT_EQ(recomputes(), c.swapped ? 1 : 0);
        // An exchange removes the network. It survives only the declined question, where the count
        // must not be 0.
        EXPECT_EQ(MP_NN_GetNeuronCount() == 0, c.swapped || !c.network);
        // The declined case leaves its network behind; releasing it here lets each case start from
        // its own row.
        MP_NN_ReleaseNetwork();
    }
    // Four swaps in all: back to the first assignment.
    EXPECT_TRUE(redFirst);
}

TEST_F(PostProcessingNNTraining, SavingWritesTheChosenImageAtThePairSize)
{
    Dock& d = dock();
    // Unequal sides, so a file written with width and height exchanged would fail the size checks.
    NNTrainFillPair(9, 5, kNNTrainRed, kNNTrainBlue);
    QString caption;
    const auto log = AnswerPresetModals(
        {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("after.png"), &caption)});
    d.m_pNNSaveDestinationImageButton->click();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(caption, QStringLiteral("NN Nachher Bild speichern"));
    int w = 0, h = 0;
    window().getImageSize(path(QStringLiteral("after.png")), &w, &h);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 5);
    std::vector<unsigned short> back(size_t(w) * size_t(h) * 3);
    ASSERT_EQ(window().loadImageIntoBuffer(path(QStringLiteral("after.png")), w, h, back.data(), nullptr, nullptr,
                                           false),
              0);
    // Red and blue are far apart in this colour, 257 * 5 against 257 * 220, so the two checks also
    // catch a reversed channel order and a saved source image.
    EXPECT_EQ(back[0], kNNTrainBlue.r);
    EXPECT_EQ(back[2], kNNTrainBlue.b);
    EXPECT_EQ(recomputes(), 0);
}

// ---- the run's rules ----

TEST(PostProcessingNNTrainingRules, StopChecksFloorAndFrameNames)
{
    // The quality is one minus the root of the error: 1 - sqrt(0.25) = 0.5. The overfit case
    // further down builds its errors with the inverse of this.
    EXPECT_FLOAT_EQ(Dock::nnQuality(0.25f), 0.5f);
    // Improvement with S = 4: the bound is 2e-6 / 8 = 2.5e-7.
    const struct
    {
        float q0, q1;
        int subdivide;
        bool stop;
    } gains[] = {{0.0f, 2.4e-7f, 4, true}, {0.0f, 3e-7f, 4, false}, {0.0f, 1.9e-6f, 1, true},
                 {0.0f, 2.1e-6f, 1, false}, {0.5f, 0.4f, 4, true}};
    for (const auto& g : gains)
        EXPECT_EQ(Dock::nnImprovementStop(g.q0, g.q1, g.subdivide), g.stop) << g.q1 << " " << g.subdivide;

    // Overfit at iter 16: K = -2e-5 / 2 = -1e-5.
    const float f = 1.5e-5f;
    // All four numbers are qualities. Row one falls twice by 1.5e-5, more than the 1e-5 allowed,
    // and stops. Row two falls only once, and in row three the training quality of 0.4 lies below
    // the overfit quality, so neither stops. The same falls as in row one are still tolerated at
    // iter 1, while falls of 4.5e-5 stop even at iter 0.
    const struct
    {
        float error, overfit, last, last2;
        int iter;
        bool stop;
    } falls[] = {{0.6f, 0.5f - 2 * f, 0.5f - f, 0.5f, 16, true},   {0.6f, 0.5f - f, 0.5f, 0.5f, 16, false},
                 {0.4f, 0.5f - 2 * f, 0.5f - f, 0.5f, 16, false},  {0.6f, 0.5f - 2 * f, 0.5f - f, 0.5f, 1, false},
                 {0.6f, 0.5f - 6 * f, 0.5f - 3 * f, 0.5f, 0, true}};
    for (const auto& c : falls)
        EXPECT_EQ(Dock::nnOverfitStop(c.error, c.overfit, c.last, c.last2, c.iter), c.stop)
            << c.error << " " << c.overfit << " " << c.iter;

    // The result is total / 100, at least 1, as long as total / 100 is below the subdivide value;
    // otherwise it is 0. So 9999 weights with 100 give 99, 10000 give 0 because 100 is not below
    // 100, and 50 weights give 1.
    const struct
    {
        int total, subdivide, floor;
    } floors[] = {{3000, 100, 30}, {50, 1, 1}, {50, 100, 1}, {20000, 100, 0}, {9999, 100, 99}, {10000, 100, 0}};
    for (const auto& c : floors)
        EXPECT_EQ(Dock::nnSubdivideFloor(c.total, c.subdivide), c.floor) << c.total << " / " << c.subdivide;

    // The number goes in front of a lower-case .tif or .jpg at the very end of the path, so the
    // same letters in a folder name stay as they are. It is padded to five digits and not cut when
    // longer. Other spellings and .png come back unchanged, which gives every frame the same name.
    const struct
    {
        const char* path;
        int iter;
        const char* frame;
    } names[] = {{"/out/seq.tif", 12, "/out/seq_00012.tif"},
                 {"/out/a.tif.d/seq.tif", 3, "/out/a.tif.d/seq_00003.tif"},
                 {"/out/a.jpg.d/seq.jpg", 123456, "/out/a.jpg.d/seq_123456.jpg"},
                 {"/out/SEQ.TIF", 12, "/out/SEQ.TIF"},
                 {"/out/seq.Jpg", 1, "/out/seq.Jpg"},
                 {"/out/seq.png", 1, "/out/seq.png"}};
    for (const auto& c : names)
        EXPECT_EQ(Dock::nnSequenceFrameName(QString::fromLatin1(c.path), c.iter), QString::fromLatin1(c.frame));
}

// ---- the run ----

TEST_F(PostProcessingNNTraining, WithoutAPairTheRunOnlyTells)
{
    // Injected only so that a pass would be recorded; the empty list below then proves that none
    // ran.
    injectStep();
    SNNTrainBox box;
    const auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    dock().m_pNNTrainButton->click();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.title, QStringLiteral("NN keine Bilder geladen"));
    EXPECT_TRUE(m_vCalls.empty());
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNTraining, NoPassStillCreatesInitialisesAndRecomputes)
{
    NNTrainFillPair(16, 16, kNNTrainRed, kNNTrainBlue);
    injectStep();
    setPasses(0);
    dock().TrainNNButtonClicked();
    // The spin box outlives the test, so its lower limit goes back to 1 right after the run.
    dock().m_pNNIterSpinBox->setMinimum(1);
    EXPECT_TRUE(m_vCalls.empty());
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(MP_NN_GetSX(), 2);
    EXPECT_TRUE(MP_NN_HasWeights());
    // No pass ran, so a weight other than 0 can only come from the initialisation.
    EXPECT_NE(MP_NN_GetWeights1()[0], 0.0f);
    EXPECT_EQ(recomputes(), 1);
    EXPECT_EQ(MP_GetCalculationRunning(), 0);
}

TEST_F(PostProcessingNNTraining, OnlyTheFirstPassRebuildsWithLiveImagesOffAndTheFloorSetsSubdivide)
{
    Dock& d = dock();
    NNTrainFillPair(16, 16, kNNTrainRed, kNNTrainBlue);
    injectStep();
    setPasses(3);
    GUI::SetSpinBoxValue(d.m_pNNSubdivideSpinBox, 100, true);
    // An existing network keeps its subdivide value, then gets the floor.
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 100, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    MP_NN_InitWeights();
    const int total = MP_NN_GetTotalWeightCount();
    // Makes sure that the case is a real one: with 10000 weights or more the floor would be 0 and
    // the checks on subdivide would mean nothing.
    ASSERT_GT(Dock::nnSubdivideFloor(total, 100), 0);
    d.TrainNNButtonClicked();
    ASSERT_EQ(m_vCalls.size(), 3u);
    // The three passes divide the range from 0 to 1 evenly: the offsets are 0, 1/3 and 2/3, each
    // with a span of 1/3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_vCalls[size_t(i)].rebuild, i == 0 ? 1 : 0) << i;
        EXPECT_FLOAT_EQ(m_vCalls[size_t(i)].offset, float(i) / 3.0f);
        EXPECT_FLOAT_EQ(m_vCalls[size_t(i)].span, 1.0f / 3.0f);
    }
    // The stripe state goes from step to step.
    EXPECT_EQ(m_vCalls[0].stripe, 0);
    // Pass 1 returned 1 + 7 = 8, and pass 2 receives it.
    EXPECT_EQ(m_vCalls[2].stripe, 8);
    EXPECT_EQ(MP_NN_GetSubdivide(), std::max(1, total / 100));
    // The spin box follows the engine, so the panel shows the lowered value too.
    EXPECT_EQ(int(d.m_pNNSubdivideSpinBox->value()), std::max(1, total / 100));
    // Without live images only the run's end recomputes.
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(recomputes(), 1);

    // With them every pass rebuilds and shows the result.
    d.m_pNNAutoUpdateImageButton->setChecked(true);
    // Injected again to empty the record; otherwise the second run would add its calls to the
    // first three.
    injectStep();
    mark();
    d.TrainNNButtonClicked();
    ASSERT_EQ(m_vCalls.size(), 3u);
    for (const SNNTrainCall& c : m_vCalls)
        EXPECT_EQ(c.rebuild, 1);
    // Three passes and the end of the run make four.
    EXPECT_EQ(runs(), 4);
}

TEST_F(PostProcessingNNTraining, TheSequenceNumbersLowerCaseSuffixesAndLeavesPreviewMode)
{
    Dock& d = dock();
    NNTrainFillPair(16, 16, kNNTrainRed, kNNTrainBlue);
    d.m_pNNAutoUpdateImageButton->setChecked(true);
    d.m_pNNAutoSaveImageButton->setChecked(true);
    setPasses(2);
    // SEQ.TIF gets no number, so both passes write to the same name and one file remains.
    const struct
    {
        const char* name;
        QStringList files;
    } cases[] = {
        {"seq.tif", {QStringLiteral("seq_00012.tif"), QStringLiteral("seq_00013.tif")}},
        {"SEQ.TIF", {QStringLiteral("SEQ.TIF")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder's own name contains the suffix, as in seq.tif.d, and must come through
        // without a number.
        QDir folder(path(QString::fromLatin1(c.name) + QStringLiteral(".d")));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        // The run before has left preview mode, so it is switched on again; otherwise the check at
        // the end of the second case would prove nothing.
        if (!g_Options.m_bPreviewMode)
            window().previewModeToggled(true);
        ASSERT_TRUE(g_Options.m_bPreviewMode);
        // The engine's iteration counter as the frame number.
        injectStep([](int pass) { MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.5f, 0.0f, 12 + pass); });
        QString caption;
        const auto log = AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(folder.path(), QString::fromLatin1(c.name), &caption)});
        d.TrainNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 1);
        EXPECT_EQ(caption, QStringLiteral("NN Bildsequenz speichern"));
        EXPECT_EQ(m_vCalls.size(), 2u);
        EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), c.files);
        EXPECT_FALSE(g_Options.m_bPreviewMode);
    }

    // A cancelled sequence dialog trains nothing.
    MP_NN_ReleaseNetwork();
    injectStep();
    mark();
    const auto log = AnswerPresetModals({TestSupport::ChoosePresetFiles(m_Dir.path(), QString())});
    d.TrainNNButtonClicked();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_TRUE(m_vCalls.empty());
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNTraining, EscapeEndsTheRunAfterThePassAndTheFlagIsCleared)
{
    NNTrainFillPair(16, 16, kNNTrainRed, kNNTrainBlue);
    setPasses(6);
    // The key press is posted during the second pass and waits in the event queue, which takes
    // ownership of the event. The run meets it after that pass, so two of the six passes are made.
    injectStep([](int pass) {
        if (pass == 1)
            QCoreApplication::postEvent(&dock(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    dock().TrainNNButtonClicked();
    EXPECT_EQ(m_vCalls.size(), 2u);
    // A flag left set would still be there for the next calculation.
    EXPECT_EQ(MP_GetCalcAbort(), 0);
    EXPECT_EQ(MP_GetCalculationRunning(), 0);
    EXPECT_EQ(recomputes(), 1);
}

TEST_F(PostProcessingNNTraining, TheChecksEndTheRunWithTheirMessage)
{
    Dock& d = dock();
    NNTrainFillPair(16, 16, kNNTrainRed, kNNTrainBlue);
    setPasses(8);
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    MP_NN_InitWeights();
    // Improvement: the error falls by a lot twice, then hardly at all.
    d.m_pNNCheckImprovementButton->setChecked(true);
    // In qualities the run goes from 0.4 to 0.5, to 0.6 and then to about 0.6000001. The last
    // gain, roughly 1.2e-7, lies under the bound and ends the run after three passes, so the
    // fourth error is not reached.
    injectStep([](int pass) {
        const float errors[] = {0.25f, 0.16f, 0.1599999f, 0.01f};
        MP_NN_SetTrainingState(errors[std::min(pass, 3)], 1e9f, 1e9f, 1e9f, 0.5f, 0.0f, pass + 1);
    });
    // The starting error for the first pass to compare with: 0.36 is a quality of 0.4, and the
    // step to 0.5 is a clear gain.
    MP_NN_SetTrainingState(0.36f, 1e9f, 1e9f, 1e9f, 0.5f, 0.0f, 0);
    SNNTrainBox box;
    auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.TrainNNButtonClicked();
    EXPECT_EQ(m_vCalls.size(), 3u);
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.title, QStringLiteral("NN Improvement check title"));

    // Overfit at iter 16: q of the overfit error falls twice by 4e-5 while
    // q of the error stays above it.
    d.m_pNNCheckImprovementButton->setChecked(false);
    // The improvement check has to be off by now: the error stays at 0.01 in this part, and a gain
    // of 0 would end the run with the wrong message.
    d.m_pNNCheckOverfittingButton->setChecked(true);
    // Pass 0 reports 0.69996 after 0.70 and 0.70, a single fall. Pass 1 reports 0.69992 after
    // 0.69996 and 0.70, two falls in a row, and stops the run. The constant error of 0.01 is a
    // quality of 0.9, well above them.
    injectStep([](int pass) {
        const float q[] = {0.70f, 0.69996f, 0.69992f};
        const auto e = [](float quality) { return (1.0f - quality) * (1.0f - quality); };
        MP_NN_SetTrainingState(0.01f, e(q[std::min(pass + 1, 2)]), e(q[std::min(pass, 2)]),
                               e(q[std::max(0, std::min(pass - 1, 2))]), 0.5f, 0.0f, 16);
    });
    // Emptied so that the title from the first half cannot satisfy the check.
    box = {};
    log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.TrainNNButtonClicked();
    EXPECT_EQ(m_vCalls.size(), 2u);
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.title, QStringLiteral("NN Overfit check title"));
}

TEST_F(PostProcessingNNTraining, TheEngineTrainsASmallPair)
{
    // A left-right ramp to learn.
    MP_NN_AllocTrainingImages(24, 24);
    // No step is injected here, so the engine's own step trains on these values.
    unsigned short* s = MP_NN_GetTrainingSourceImage();
    unsigned short* t = MP_NN_GetTrainingTargetImage();
    for (int i = 0; i < 24 * 24; ++i)
        for (int k = 0; k < 3; ++k) {
            // The column number i % 24 reaches 23, so the ramp ends at 23 * 2700 = 62100 and fits
            // into 16 bits. The target is its mirror image and falls from 65535 to 3435.
            s[3 * i + k] = static_cast<unsigned short>((i % 24) * 2700);
            t[3 * i + k] = static_cast<unsigned short>(65535 - (i % 24) * 2700);
        }
    setPasses(2);
    dock().TrainNNButtonClicked();
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(MP_NN_GetIter(), 2);
    // The checks ask for a finite error after two counted iterations, not for a network that has
    // learned the ramp.
    EXPECT_TRUE(std::isfinite(MP_NN_GetError()));
    EXPECT_LT(MP_NN_GetError(), 1e9f);
    EXPECT_EQ(recomputes(), 1);
}

// ---- the browser ----

class PostProcessingNNBrowser : public PostProcessingNNTraining
{
protected:
    // none, separator, "A", "B", separator: three tiles.
    void list(int current)
    {
        // The list positions are 0 for none, 1 for the separator, 2 for A, 3 for B and 4 for the
        // closing separator. Tiles skip the separators, so positions 0, 2 and 3 become tiles 0, 1
        // and 2.
        GUI::CComboBox* box = dock().m_pNNComboBox;
        // Blocked so that rebuilding the list selects no network and adds nothing to the run
        // counter.
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(QStringLiteral("NN none selected"));
        box->insertSeparator(1);
        box->addItem(QStringLiteral("A"), 0);
        box->addItem(QStringLiteral("B"), 0);
        box->insertSeparator(4);
        box->setCurrentIndex(current);
    }
    static HDRAlgorithmBrowser& browser() { return *window().m_pAlgorithmBrowser; }
    // A count of -1 means that no browser was read. For the reference, -1 is also what the browser
    // itself reports when it has none.
    struct SShown
    {
        int count = -1, reference = -1, images = 0;
        float progress = 0.0f;
    };
    // Everything is read while the browser is still open; afterwards it is left through abort() or
    // close(), whose different effects on the list and the preview mode the tests compare.
    static PresetModalAction readBrowser(SShown* shown, bool abort)
    {
        return [=](QWidget* modal) {
            auto* b = qobject_cast<HDRAlgorithmBrowser*>(modal);
            if (!b) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            shown->count = b->variantCount();
            shown->reference = b->reference();
            shown->progress = MP_GetBrowserProgress();
            for (int i = 0; i < shown->count; ++i)
                shown->images += b->variantImage(i) ? 1 : 0;
            if (abort)
                b->abort();
            else
                b->close();
        };
    }
};

TEST_F(PostProcessingNNBrowser, SeparatorsGetNoTileAndClosingRestoresTheInitialEntry)
{
    Dock& d = dock();
    list(3);
    // Starts in full-size mode, so that the return to it after closing can be told from a browser
    // that stayed in preview mode.
    window().previewModeToggled(false);
    ASSERT_FALSE(g_Options.m_bPreviewMode);
    SShown shown;
    const auto log = AnswerPresetModals({readBrowser(&shown, false)});
    // The rendering writes its progress to standard output, which is captured to look for the
    // text.
    testing::internal::CaptureStdout();
    d.m_pNNDatabaseBrowserButton->click();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(shown.count, 3);
    EXPECT_EQ(shown.images, 3);
    // Position 3 is B, and B is the third tile.
    EXPECT_EQ(shown.reference, 2);
    // The closing separator still advanced the progress.
    EXPECT_FLOAT_EQ(shown.progress, 1.0f);
    EXPECT_NE(out.find("Create Images: "), std::string::npos);
    EXPECT_EQ(MP_GetBrowserMode(), 0);
    // Closed without a choice: the initial entry and the full-size mode again.
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 3);
    EXPECT_FALSE(g_Options.m_bPreviewMode);
    // Three tiles and the restored entry, each one chain run.
    EXPECT_EQ(runs(), 4);
}

TEST_F(PostProcessingNNBrowser, AbortingReturnsAtOnceAndTheQuestionNeedsANetworkAndTheOption)
{
    Dock& d = dock();
    // Position 2 is A, the second tile, hence the reference of 1 below.
    list(2);
    window().previewModeToggled(false);
    SShown shown;
    {
        const auto log = AnswerPresetModals({readBrowser(&shown, true)});
        testing::internal::CaptureStdout();
        d.NNDatabaseBrowserButtonClicked();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(log->iAnswered, 1);
    }
    EXPECT_EQ(shown.reference, 1);
    // Left as the rendering left it: the last named entry, preview mode on.
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 3);
    EXPECT_TRUE(g_Options.m_bPreviewMode);

    // With a network and the option: asked, and no keeps everything.
    window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    // Marked after the first browser, whose renderings would otherwise be in the count.
    mark();
    SNNTrainBox box;
    const auto log = AnswerPresetModals({NNTrainAnswer(&box, false)});
    d.NNDatabaseBrowserButtonClicked();
    // Only the question was shown. After a no, neither the browser opens nor a tile is rendered,
    // which is why the run count stays 0.
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(box.title, QStringLiteral("NN Browser"));
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(runs(), 0);
}

TEST_F(PostProcessingNNBrowser, MoreThan512NamedEntriesGive512Tiles)
{
    Dock& d = dock();
    {
        GUI::CComboBox* box = d.m_pNNComboBox;
        const QSignalBlocker block(box);
        box->clear();
        // There is no "none" entry and no separator here, so position and tile number agree; the
        // 513th entry at position 512 is the selected one.
        for (int i = 0; i < 513; ++i)
            box->addItem(QStringLiteral("net %1").arg(i), 0);
        box->setCurrentIndex(512);
    }
    SShown shown;
    const auto log = AnswerPresetModals({readBrowser(&shown, true)});
    testing::internal::CaptureStdout();
    d.NNDatabaseBrowserButtonClicked();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown.count, 512);
    // The last entry got no tile, so no reference either.
    EXPECT_EQ(shown.reference, -1);
    // Aborting leaves the list on the entry rendered last, and that is tile 512 at position 511.
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 511);
}

// ---- the comparison ----

TEST_F(PostProcessingNNTraining, TheComparisonShowsTheWholePairOrNothing)
{
    Dock& d = dock();
    {
        // No pair: nothing opens.
        const auto log = AnswerPresetModals({}, 500);
        d.m_pNNCompareTrainImagesButton->click();
        // Lets the event loop run for a moment, so that a window opened with a delay would still
        // be noticed.
        QTest::qWait(50);
        EXPECT_EQ(log->iRejectedLate, 0);
    }
    NNTrainFillPair(10, 7, kNNTrainRed, kNNTrainBlue);
    SSRCompareData seen;
    QString title, before, after;
    // The texts are copied into QStrings while the window is open, so they do not depend on its
    // pointers later. If the modal is of another type, seen keeps its initial values and the
    // checks below fail.
    const auto log = AnswerPresetModals({[&](QWidget* modal) {
        auto* w = qobject_cast<CSRCompareWindow*>(modal);
        if (w) {
            seen = w->GetData();
            title = QString::fromUtf16(seen.pTitle);
            before = QString::fromUtf16(seen.pOriginalCaption);
            after = QString::fromUtf16(seen.pProcessedCaption);
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }});
    d.m_pNNCompareTrainImagesButton->click();
    EXPECT_EQ(log->iAnswered, 1);
    // Equal addresses: the window reads the engine's own buffers and not copies, so the pair must
    // stay allocated as long as it is open.
    EXPECT_EQ(seen.pOriginal, MP_NN_GetTrainingSourceImage());
    EXPECT_EQ(seen.pProcessed, MP_NN_GetTrainingTargetImage());
    EXPECT_EQ(seen.iOriginalWidth, 10);
    EXPECT_EQ(seen.iOriginalHeight, 7);
    EXPECT_EQ(seen.iProcessedWidth, 10);
    EXPECT_EQ(seen.iProcessedHeight, 7);
    // (the split, display mode and output fields are the view's own once it draws)
    EXPECT_FLOAT_EQ(seen.fCenterX, 0.5f);
    // Both centre coordinates at 0.5 put the middle of the pair in the middle of the view.
    EXPECT_FLOAT_EQ(seen.fCenterY, 0.5f);
    EXPECT_EQ(title, QStringLiteral("NN Trainingsbilder Vergleichsansicht"));
    EXPECT_EQ(before, QStringLiteral("NN Trainingsbild Vorher"));
    EXPECT_EQ(after, QStringLiteral("NN Trainingsbild Nachher"));
}

} // namespace
