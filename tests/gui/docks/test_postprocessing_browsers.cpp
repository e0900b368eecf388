// The dock's preview browsers in the real main window over a fused series:
// the real variant browser, answered by the test (close, abort or a tile),
// tiles of the real chain, the pick applied or the value from before given
// back.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_preview_browser_tiles.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/variant_browser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using BrowserDock = HDRPostProcessingDockWidget;
using TestSupport::AnswerPresetModals;
using TestSupport::PresetModalAction;

// What the browser showed while it was open.
struct SBrowserSeen
{
    // Minus one means the browser never opened, so an unanswered run cannot pass for an empty one.
    // The picture count and the tile list are added to, not reset, so a struct used for two
    // browsers holds the tiles of both.
    int count = -1, reference = -1, pictures = 0;
    float progress = 0.0f;
    QStringList names;
    std::vector<std::vector<unsigned char>> tiles;
    // The dock's running total at that moment, not a difference. Tests subtract a count taken
    // before the click to get the runs made for the tiles.
    int runsWhileOpen = -1;
};

// Reads the open browser, then closes it (-1), aborts it (-2) or picks tile.
PresetModalAction BrowserAnswer(SBrowserSeen* seen, int answer)
{
    // Captured by value because the closure outlives this call. The struct behind the pointer must
    // still exist when the modal is answered.
    return [=](QWidget* modal) {
        auto* b = qobject_cast<HDRAlgorithmBrowser*>(modal);
        if (!b) {
            // Another dialog than the browser is rejected, so that its modal loop ends and the
            // test can fail on the unfilled struct instead of hanging.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        seen->count = b->variantCount();
        seen->reference = b->m_iReferenceIndex;
        seen->progress = MP_GetBrowserProgress();
        seen->names = b->variantNames();
        seen->runsWhileOpen = g_pPostProcessingDock ? g_pPostProcessingDock->runRequestCount() : -1;
        for (int i = 0; i < seen->count; ++i) {
            const unsigned char* p = b->variantImage(i);
            seen->pictures += p ? 1 : 0;
            // The first twelve bytes are enough to tell the looks apart. A missing picture adds an
            // empty vector, so that the position in the list stays the tile number.
            seen->tiles.emplace_back(p ? std::vector<unsigned char>(p, p + 3 * 4) : std::vector<unsigned char>());
        }
        // Reading comes before this step, as each of the three answers may end the browser. Zero
        // is a valid answer and picks the first tile.
        if (answer == -2)
            b->abort();
        else if (answer == -1)
            b->close();
        else
            b->chooseVariant(answer);
    };
}

// Writes a cube with two steps per axis, so eight entries of corner colours, with red running
// fastest as the format wants. Returns false if the file cannot be opened.
bool WriteBrowserCube(const QString& path, bool inverse)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("TITLE \"t\"\nLUT_3D_SIZE 2\n");
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) {
                // For r = 1, g = 0, b = 0 the identity writes "1 0 0" and the inverse "0 1 1".
                // This is the second entry of the file, so it lands at floats 3 to 5 of the loaded
                // table.
                const int v[3] = {inverse ? 1 - r : r, inverse ? 1 - g : g, inverse ? 1 - b : b};
                f.write(QByteArray::number(v[0]) + ' ' + QByteArray::number(v[1]) + ' ' + QByteArray::number(v[2]) +
                        '\n');
            }
    return true;
}

class PostProcessingBrowsers : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        BrowserDock& d = dock();
        m_strUser = d.userDataPath();
        // The old path has been read just before, because TearDown must put it back. From here on
        // the dock works in the temporary directory.
        d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(QDir().mkpath(styles()));
        d.setLUTDatabasePath(styles());
        d.clearLUT();
        m_bPreviewMode = g_Options.m_bPreviewMode;
    }
    void TearDown() override
    {
        BrowserDock& d = dock();
        d.clearLUT();
        d.setUserDataPath(m_strUser);
        d.fillLUTComboBox();
        GUI::SetCurrentIndex(d.m_pLUTLayerComboBox, 0, true);
        MP_UI_SetBrowserMode(0);
        // Goes through the window's own handler instead of writing the flag, and just when the
        // mode differs, so that an unchanged mode causes no extra switch.
        if (g_Options.m_bPreviewMode != m_bPreviewMode)
            window().previewModeToggled(m_bPreviewMode);
        CBoundPostProcessingDockTest::TearDown();
    }
    // The slash at the end matters: the callers append the bare file name.
    QString styles() const { return m_Dir.filePath(QStringLiteral("styles")) + QLatin1Char('/'); }
    // Styles A (identity), B (inverse), Bad (unreadable), C (inverse): items 2 to 5.
    void WriteStyles()
    {
        ASSERT_TRUE(WriteBrowserCube(styles() + QStringLiteral("A.cube"), false));
        ASSERT_TRUE(WriteBrowserCube(styles() + QStringLiteral("B.cube"), true));
        QFile bad(styles() + QStringLiteral("Bad.cube"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // The size line is valid and the entries are not, so the file is listed like the others
        // but cannot be loaded.
        bad.write("LUT_3D_SIZE 2\nnot a number\n");
        bad.close();
        ASSERT_TRUE(WriteBrowserCube(styles() + QStringLiteral("C.cube"), true));
        dock().fillLUTComboBox();
        // Two entries stand before the four styles, so the item index is the tile number plus 2:
        // tile 0 is item 2 (A) and tile 3 is item 5 (C).
        ASSERT_EQ(dock().m_pLUTComboBox->count(), 6);
    }
    std::vector<float> LUTTable() const
    {
        const BrowserDock& d = dock();
        // Copies 2 * 2 * 2 entries of three floats. This covers the whole table just for a LUT of
        // size 2; check the size first where another one could be loaded.
        return std::vector<float>(d.m_fLUT, d.m_fLUT + 3 * 8);
    }
    static std::string Captured(const std::function<void()>& f)
    {
        // Googletest allows one capture of stdout at a time, so calls of this helper must not be
        // nested.
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    QTemporaryDir m_Dir;
    QString m_strUser;
    bool m_bPreviewMode = true;
};

TEST_F(PostProcessingBrowsers, LutStylesFromStyle3CloseGivesTheWholeLutBackAndMarksUnreadableStyles)
{
    BrowserDock& d = dock();
    WriteStyles();
    d.m_pLUTComboBox->setCurrentIndex(3);  // loads B
    ASSERT_EQ(d.getLUTSize(), 2);
    const std::vector<float> b = LUTTable();
    // The slider is moved so that a reset left behind by the browser would show at the end. The
    // value is read back in the next step instead of computed, so that the slider may adjust it to
    // its own range.
    d.m_pLUTIntensitySlider->setValueSilently(d.m_pLUTIntensitySlider->defaultValue() / 2 + 7);
    const int intensity = d.m_pLUTIntensitySlider->value();
    window().previewModeToggled(false);
    ASSERT_FALSE(g_Options.m_bPreviewMode);

    SBrowserSeen seen;
    // Taken after the mode switch above, so that a run caused by the switch is not counted as a
    // tile.
    const int before = d.runRequestCount();
    {
        // The answer must be in place before the click, which returns only when the modal browser
        // is gone. One answer in total also proves that no message box came up.
        const auto answers = AnswerPresetModals({BrowserAnswer(&seen, -1)});
        d.m_pLUTBrowserButton->click();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(seen.count, 4);
    EXPECT_EQ(seen.pictures, 4);
    // Item 3 is selected, and 3 - 2 gives tile 1, style B.
    EXPECT_EQ(seen.reference, 1);
    EXPECT_FLOAT_EQ(seen.progress, 1.0f);
    EXPECT_EQ(seen.names[0], QStringLiteral("A"));
    EXPECT_EQ(seen.names[1], QStringLiteral("B"));
    EXPECT_TRUE(seen.names[2].startsWith(QStringLiteral("Bad - "))) << seen.names[2].toStdString();
    EXPECT_EQ(seen.names[3], QStringLiteral("C"));
    // The unreadable style shows no other style's look: not B's, whose tile
    // came just before it, but the plain image as A (identity) shows it.
    EXPECT_NE(seen.tiles[2], seen.tiles[1]);
    EXPECT_EQ(seen.tiles[2], seen.tiles[0]);
    // B and C hold the same inverse table, so equal bytes show that the failed style between them
    // left nothing behind.
    EXPECT_EQ(seen.tiles[3], seen.tiles[1]);
    // A run per tile while open, one more after the close.
    EXPECT_EQ(seen.runsWhileOpen - before, 4);
    EXPECT_EQ(d.runRequestCount() - seen.runsWhileOpen, 0);  // full size came back through the mode toggle
    EXPECT_FALSE(g_Options.m_bPreviewMode);
    EXPECT_EQ(MP_GetBrowserMode(), 0);

    // No pick: style 3 with the user's adjustments, as before.
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 3);
    EXPECT_EQ(d.getLUTSize(), 2);
    EXPECT_EQ(LUTTable(), b);
    EXPECT_EQ(d.m_pLUTIntensitySlider->value(), intensity);
}

TEST_F(PostProcessingBrowsers, LutStylesPickAppliesAResetLutAndAbortTouchesNothing)
{
    BrowserDock& d = dock();
    WriteStyles();
    // A LUT that no style holds, with an adjustment.
    d.m_iLUTSize = 2;
    d.m_sLUTTitle = QStringLiteral("own");
    // The cubes written here hold just 0 and 1, so a table full of 0.3 can come back from a saved
    // copy but not from loading a style again.
    std::fill(d.m_fLUT, d.m_fLUT + 3 * 8, 0.3f);
    d.m_pLUTIntensitySlider->setValueSilently(d.m_pLUTIntensitySlider->defaultValue() / 2 + 3);
    d.updateLUTArea();
    const std::vector<float> own = LUTTable();

    // Closed without a pick: the reference is tile 0 and the own LUT comes back.
    SBrowserSeen seen;
    {
        const auto answers = AnswerPresetModals({BrowserAnswer(&seen, -1)});
        d.lutBrowserButtonClicked();
    }
    EXPECT_EQ(seen.reference, 0);
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_EQ(LUTTable(), own);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("own"));

    // A pick: that style, loaded after a reset of the adjustments.
    {
        // Reuses the struct of the first browser; its tiles are now appended to the old ones, so
        // they are not checked here.
        const auto answers = AnswerPresetModals({BrowserAnswer(&seen, 0)});
        d.lutBrowserButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 2);
    EXPECT_EQ(d.m_pLUTIntensitySlider->value(), d.m_pLUTIntensitySlider->defaultValue());
    // Entry 1 starts at float 3 with its red value. The own LUT would give 0.3 here and an inverse
    // style 0, so 1 stands for A.
    EXPECT_EQ(d.m_fLUT[3], 1.0f);  // A's entry (1, 0, 0)

    // Aborted (-2): left as the run left it, no run, no mode change back.
    window().previewModeToggled(false);
    // Preview mode was just switched off, so finding it on at the end shows that the abort skipped
    // the way back. A fresh struct keeps the run count apart from the earlier browsers.
    SBrowserSeen aborted;
    {
        const auto answers = AnswerPresetModals({BrowserAnswer(&aborted, -2)});
        d.lutBrowserButtonClicked();
    }
    // The total is still the one read while the browser was open, so nothing was requested after
    // the abort.
    EXPECT_EQ(d.runRequestCount(), aborted.runsWhileOpen);
    // The last tile, 3, belongs to item 5, and the box stays there.
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 5);
    EXPECT_TRUE(g_Options.m_bPreviewMode);
}

TEST_F(PostProcessingBrowsers, WithoutStylesOrWhenTheUserSaysNoNothingRuns)
{
    BrowserDock& d = dock();
    // No cube has been written yet, so the list is filled from an empty styles directory.
    d.fillLUTComboBox();
    QString text;
    {
        const auto answers = AnswerPresetModals({TestSupport::ReadPresetMessage(&text)});
        d.lutBrowserButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    // The expected text goes through the same translation lookup, so that the check also holds
    // with a translator installed.
    EXPECT_EQ(text, QCoreApplication::translate("HDRPostProcessingDockWidget", "Es sind keine LUT Stile gespeichert."));

    WriteStyles();
    d.m_pLUTComboBox->setCurrentIndex(2);
    QCheckBox* safety = window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox;
    safety->setChecked(true);
    // Counted after the style has been selected, since loading it may request a run of its own.
    const int before = d.runRequestCount();
    const auto answers = AnswerPresetModals({TestSupport::ReadPresetMessage(&text)});
    d.lutBrowserButtonClicked();
    // Unticked before the checks, so that the option does not stay on for tests that follow.
    safety->setChecked(false);
    EXPECT_EQ(answers->iAnswered, 1);
    EXPECT_EQ(d.runRequestCount(), before);
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 2);
    EXPECT_EQ(d.getLUTSize(), 2);
}

TEST_F(PostProcessingBrowsers, SeparatorsGetNoTileButCountInTheProgressAndThePickIsApplied)
{
    BrowserDock& d = dock();
    GUI::CComboBox* box = d.m_pLUTLayerComboBox;
    int named = 0, separators = 0;
    // Both branches are int variables, so the conditional yields the chosen counter itself and the
    // addition changes that one. An empty text marks a separator.
    for (int i = 0; i < box->count(); ++i)
        (box->itemText(i).isEmpty() ? separators : named) += 1;
    // Without a separator in the box the tile numbers would equal the item indices and the test
    // would show nothing.
    ASSERT_GT(separators, 0);
    GUI::SetCurrentIndex(box, 0, true);
    window().previewModeToggled(true);
    std::vector<int> entries;
    // Maps tile numbers to item indices. With the texts "x", "", "y", "z" it holds 0, 2, 3, so
    // tile 2 would be item 3.
    for (int i = 0; i < box->count(); ++i)
        if (!box->itemText(i).isEmpty())
            entries.push_back(i);

    SBrowserSeen seen;
    const int before = d.runRequestCount();
    const std::string out = Captured([&] {
        const auto answers = AnswerPresetModals({BrowserAnswer(&seen, 2)});
        d.m_pLUTLayerBrowserButton->click();
    });
    EXPECT_EQ(seen.count, named);
    EXPECT_EQ(seen.reference, 0);
    EXPECT_FLOAT_EQ(seen.progress, 1.0f);
    EXPECT_EQ(seen.names[2], box->itemText(entries[2]));
    EXPECT_NE(out.find("Create Images: "), std::string::npos);
    EXPECT_EQ(seen.runsWhileOpen - before, named);
    // The pick arrives as tile 2 and has to be turned back into an item index, past the separators
    // in front of it.
    EXPECT_EQ(box->currentIndex(), entries[2]);
    EXPECT_EQ(d.runRequestCount() - seen.runsWhileOpen, 1);
}

TEST_F(PostProcessingBrowsers, MoreThan512CandidatesGive512Tiles)
{
    BrowserDock& d = dock();
    GUI::CComboBox* box = d.m_pLUTLayerComboBox;
    QStringList saved;
    for (int i = 0; i < box->count(); ++i)
        saved << box->itemText(i);
    {
        // With its signals blocked the box does not tell the dock about the added entries.
        const QSignalBlocker block(box);
        // These 520 exceed the limit of 512 alone, whatever the box held before.
        for (int i = 0; i < 520; ++i)
            box->addItem(QStringLiteral("mode %1").arg(i), 0);
    }
    // Tiles without chain runs, to keep this quick.
    d.setPostProcessing(nullptr);
    SBrowserSeen seen;
    Captured([&] {
        const auto answers = AnswerPresetModals({BrowserAnswer(&seen, -2)});
        d.lutLayerBrowserButtonClicked();
    });
    d.setPostProcessing(&m_Setting);
    EXPECT_EQ(seen.count, 512);
    EXPECT_EQ(seen.names.size(), 512);
    // The named entries from before come first and take tiles. With ten saved items, two of them
    // separators, eight tiles go to them and tile 511 shows "mode 503".
    EXPECT_EQ(seen.names.back(), QStringLiteral("mode %1").arg(511 - (int(saved.size()) - int(saved.count(QString())))));
    {
        const QSignalBlocker block(box);
        // Removes from the end down to the old count, so the entries from before are never
        // touched.
        while (box->count() > saved.size())
            box->removeItem(box->count() - 1);
    }
}

TEST_F(PostProcessingBrowsers, TheOptimiserBrowserSwitchesBothOptimisationsOnWhenAsked)
{
    BrowserDock& d = dock();
    GUI::CPushButton* gamma = d.m_pOptimizeGammaButton;
    GUI::CPushButton* contrast = d.m_pOptimizeContrastButton;
    const bool savedGamma = gamma->isChecked(), savedContrast = contrast->isChecked();
    // One button off and the other on: the question must come up although one optimisation is
    // already active.
    gamma->setChecked(false);
    contrast->setChecked(true);

    // "Nein": nothing opens.
    {
        const auto answers = AnswerPresetModals({[](QWidget* modal) {
            if (auto* box = dynamic_cast<HDRMessageBox*>(modal))
                box->reject();
        }});
        d.optimizeTypBrowserButtonClicked();
        // A single modal was answered, the question, so the browser did not follow it.
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_FALSE(gamma->isChecked());

    const int current = d.m_pOptimizeTypComboBox->currentIndex();
    SBrowserSeen seen;
    {
        // The answers are used in order: the question gets a yes, then the browser is closed
        // without a pick.
        const auto answers = AnswerPresetModals({[](QWidget* modal) {
                                                     if (auto* box = dynamic_cast<HDRMessageBox*>(modal))
                                                         box->yesButton()->click();
                                                 },
                                                 BrowserAnswer(&seen, -1)});
        d.optimizeTypBrowserButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    EXPECT_EQ(seen.count, d.m_pOptimizeTypComboBox->count());
    EXPECT_EQ(seen.reference, current);
    EXPECT_TRUE(gamma->isChecked());
    EXPECT_TRUE(contrast->isChecked());
    // Closing brings back the chosen entry but does not undo the yes: both buttons stay on.
    EXPECT_EQ(d.m_pOptimizeTypComboBox->currentIndex(), current);
    gamma->setChecked(savedGamma);
    contrast->setChecked(savedContrast);
}

TEST(PreviewBrowserTiles, EachByteIsTheHighByteOfItsChannel)
{
    const unsigned short source[] = {0, 255, 256, 511, 65280, 65535, 32768, 1};
    unsigned char target[8] = {};
    // The count is in channel values, not in pixels.
    PreviewBrowserTileBytes(source, target, 8);
    // The low byte is dropped, not rounded: 255 gives 0, 511 gives 1, and 32768 is 128 * 256.
    const unsigned char expected[] = {0, 0, 1, 1, 255, 255, 128, 0};
    EXPECT_TRUE(std::equal(target, target + 8, expected));
}

} // namespace
