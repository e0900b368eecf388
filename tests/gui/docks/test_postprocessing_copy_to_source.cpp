// Copying the result into the source photographs from the post-processing
// dock, in the real main window with a real fused series: which exposures
// take the image, the re-exposed synthetic frame, the finishing tools turned
// off, the preview mode kept, and the refusal of an image of another size.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/imaging/mp_resample.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QListWidget>

#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;
using Dock = HDRPostProcessingDockWidget;
using Pixels = std::vector<uint16_t>;

// Returns a copy of the full-size pixels, three values each, so that a later change of the
// exposure can be compared with it. The size is widened before the multiplication to keep the
// product out of int.
Pixels Full(const IExposure* e)
{
    return {e->m_pImage, e->m_pImage + size_t(e->m_iWidth) * e->m_iHeight * 3};
}

Pixels Preview(const IExposure* e)
{
    return {e->m_pPreview, e->m_pPreview + size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight * 3};
}

class PostProcessingCopyToSource : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        Dock& d = dock();
        // The groups that own these buttons may not be built: stand-ins then.
        if (!d.m_pStacklistAllInActiveButton) {
            // The dock is the parent and deletes the button with itself, so the test must not.
            d.m_pStacklistAllInActiveButton = new GUI::CPushButton(&d);
            QObject::connect(d.m_pStacklistAllInActiveButton, &QPushButton::clicked, &d, &Dock::choosenFilterButtonClicked);
        }
        // Checkable is needed here: Qt ignores setChecked on a button that is not, and the tools
        // could then not be switched on.
        for (GUI::CPushButton** b : {&d.m_pGrainAnalogButton, &d.m_pGrainFraktalButton})
            if (!*b) {
                *b = new GUI::CPushButton(&d);
                (*b)->setCheckable(true);
            }
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        // The setting is a local of the test body and is already destroyed when this runs. The
        // window and the dock must therefore drop their pointers before the base class tears down.
        w.m_pCurrentPostProcessing = nullptr;
        w.postProcessingAct->setChecked(false);
        // Stopped so that a pending preview does not fire during the rest of the teardown.
        w.m_pPresetsDockWidget->previewTimer()->stop();
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static Dock& dock() { return *window().m_pPostProcessingDockWidget; }
    // Every finishing tool this dock reaches switched on.
    static void SwitchFinishingToolsOn()
    {
        Dock& d = dock();
        d.m_pGrainAnalogButton->setChecked(true);
        d.m_pGrainFraktalButton->setChecked(true);
        d.m_pOptimizeAllActiveButton->setChecked(true);
        g_pOperatorDock->setWeightedBlackWhitePoint(true);
        g_pOperatorDock->m_pSigmoidSlider->setValueRel(0.9f);
        // Makes sure the slider has really moved; otherwise the later check for its default value
        // would pass without a reset.
        ASSERT_NE(g_pOperatorDock->m_pSigmoidSlider->value(), g_pOperatorDock->m_pSigmoidSlider->defaultValue());
    }
    static void ExpectFinishingToolsOff()
    {
        Dock& d = dock();
        EXPECT_FALSE(d.m_pGrainAnalogButton->isChecked());
        EXPECT_FALSE(d.m_pGrainFraktalButton->isChecked());
        EXPECT_FALSE(d.m_pOptimizeAllActiveButton->isChecked());
        EXPECT_FALSE(g_pOperatorDock->m_pBWCheckBox->isChecked());
        EXPECT_EQ(g_pOperatorDock->m_pSigmoidSlider->value(), g_pOperatorDock->m_pSigmoidSlider->defaultValue());
    }
};

TEST_F(PostProcessingCopyToSource, PreviewModeCopiesTheFullSizeResultAndReturnsToPreview)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(5);
    QVector<CExposure*>& e = series->m_vExposures;
    ASSERT_EQ(series->m_pMaster, e[2]);
    // One exposure of each special kind. This leaves 2, the master, and 3, a plain one, as the
    // frames that take the image.
    e[0]->m_bDark = true;
    e[1]->m_bFlat = true;
    e[4]->m_bSynthetic = true;
    e[4]->m_fExposureValue = 0.7f;
    // Brings the synthetic frame in line with the present master first, so that a difference after
    // the copy comes from the new master.
    series->UpdateSyntheticExposures();

    CPostProcessing setting;
    // Two operators, so that switching off just the first or the last one would be noticed.
    setting.m_vecOperators = {TestSupport::BrightenOperator(), TestSupport::BrightenOperator()};
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());
    dock().setPostProcessing(&setting);

    // The post-processed image at full size with the finishing tools on, as
    // the copy must take it (the grain steps change the image).
    SwitchFinishingToolsOn();
    w.previewModeToggled(false);
    int width = 0, height = 0;
    const unsigned short* shown = w.getDisplayedImage(&width, &height);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(width, kW);
    ASSERT_EQ(height, kH);
    // The pixels are copied at once, because switching the mode back may replace the image behind
    // the pointer.
    const Pixels result(shown, shown + size_t(kW) * kH * 3);
    // If the result equalled the master, a copy that did nothing would pass.
    ASSERT_NE(result, Full(e[2]));
    w.previewModeToggled(true);
    ASSERT_TRUE(g_Options.m_bPreviewMode);

    const Pixels dark = Full(e[0]), flat = Full(e[1]), synthetic = Full(e[4]);
    const int undoLevel = w.m_iUndoLevel;
    // Cleared right before the click, so that the fusion calls checked below belong to the copy
    // and not to the setup.
    DispatchCounts().clear();

    dock().m_pCopyToOriginalButton->click();

    for (int i : {2, 3}) {
        EXPECT_EQ(Full(e[i]), result) << i;
        Pixels preview(size_t(e[i]->m_iPreviewWidth) * e[i]->m_iPreviewHeight * 3);
        // The expected preview is the whole result scaled down with the engine's own resampler, so
        // the comparison can be exact. It would fail if the copy updated just the full-size pixels
        // and left the old preview.
        MP_MT_ResampleRegion(float(e[i]->m_iPreviewWidth), float(e[i]->m_iPreviewHeight),
                             float(e[i]->m_iPreviewWidth), float(kW), float(kH), 0.0f, 0.0f, float(kW), float(kH),
                             result.data(), preview.data());
        EXPECT_EQ(Preview(e[i]), preview) << i;
    }
    EXPECT_EQ(Full(e[0]), dark);
    EXPECT_EQ(Full(e[1]), flat);
    // The synthetic frame comes from the new master and is left out.
    EXPECT_NE(Full(e[4]), synthetic);
    EXPECT_FALSE(e[4]->m_bActive);
    const Pixels reexposed = Full(e[4]);
    // Re-exposes the frame once more with the same value of 0.7 from the new master. If the copy
    // did this correctly, nothing changes. The call overwrites the frame, so its pixels were saved
    // before.
    e[4]->Regenerate(series->m_pMaster, 0.7f);
    EXPECT_EQ(Full(e[4]), reexposed);

    EXPECT_TRUE(g_Options.m_bPreviewMode);
    // The whole copy is one undo step, although it changes several exposures.
    EXPECT_EQ(w.m_iUndoLevel, undoLevel + 1);
    EXPECT_GT(Calls(kFusion), 0);
    // The operators stay on the stack, switched off.
    ASSERT_EQ(setting.m_vecOperators.size(), 2u);
    for (const SPostProcessingOperator& op : setting.m_vecOperators)
        EXPECT_FALSE(op.bActive);
    ExpectFinishingToolsOff();
}

TEST_F(PostProcessingCopyToSource, FullSizeModeRunsThePostProcessingOnceMore)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    CPostProcessing setting;
    setting.m_vecOperators = {TestSupport::BrightenOperator()};
    w.m_pCurrentPostProcessing = &setting;
    w.updateDockWidgets(3);
    dock().setPostProcessing(&setting);
    ASSERT_FALSE(g_Options.m_bPreviewMode);
    setting.m_bChanged = true;
    w.updateCurrentPostProcessing();
    int width = 0, height = 0;
    const unsigned short* shown = w.getDisplayedImage(&width, &height);
    ASSERT_NE(shown, nullptr);
    // Kept as a copy, since the same display is read again after the chain has run.
    const Pixels result(shown, shown + size_t(width) * height * 3);
    DispatchCounts().clear();

    dock().copyToOriginalClicked();

    EXPECT_EQ(Full(series->m_vExposures[0]), result);
    EXPECT_FALSE(g_Options.m_bPreviewMode);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_FALSE(setting.m_vecOperators[0].bActive);
    // The chain ran again: with its operator off it shows the new fusion result.
    int fw = 0, fh = 0;
    const unsigned short* fusion = w.getFusionResult(&fw, &fh);
    shown = w.getDisplayedImage(&width, &height);
    ASSERT_TRUE(fusion && shown);
    EXPECT_EQ(Pixels(shown, shown + size_t(width) * height * 3), Pixels(fusion, fusion + size_t(fw) * fh * 3));
    // Rules out a display left over from before the copy, which would still show the old result.
    EXPECT_NE(Pixels(shown, shown + size_t(width) * height * 3), result);
}

TEST_F(PostProcessingCopyToSource, WithoutASeriesOnlyTheFinishingToolsAreReset)
{
    // The precondition of this case: with no series there is nothing to copy into, but the tools
    // are reset all the same.
    ASSERT_EQ(window().m_pExposureSeries, nullptr);
    SwitchFinishingToolsOn();
    dock().copyToOriginalClicked();
    ExpectFinishingToolsOff();
    EXPECT_FALSE(g_Options.m_bPreviewMode);
}

TEST_F(PostProcessingCopyToSource, AnImageOfAnotherSizeIsNotCopied)
{
    CExposureSeries* series = MakeSeries(2, false);
    const Pixels before0 = Full(series->m_vExposures[0]), before1 = Full(series->m_vExposures[1]);
    struct SCase
    {
        int width, height;
        bool copied;
    };
    // The matching size must stay last: it overwrites the sources, and the rejected cases compare
    // them with the pixels from before. The swapped size has as many pixels as the right one, so
    // comparing the pixel count alone would let it through.
    for (const SCase& c : {SCase{kW - 1, kH, false}, SCase{kW, kH + 1, false}, SCase{kH, kW, false},
                           SCase{kW, kH, true}}) {
        const Pixels image(size_t(c.width) * c.height * 3, 12345);
        EXPECT_EQ(Dock::CopyImageToSources(series, image.data(), c.width, c.height), c.copied)
            << c.width << "x" << c.height;
        // One comparison serves both outcomes: a rejected image leaves the pixels equal, a copied
        // one makes them differ.
        EXPECT_EQ(Full(series->m_vExposures[0]) == before0, !c.copied);
        EXPECT_EQ(Full(series->m_vExposures[1]) == before1, !c.copied);
    }
    // No image or no series: nothing is read or written.
    EXPECT_FALSE(Dock::CopyImageToSources(series, nullptr, kW, kH));
    const Pixels image(size_t(kW) * kH * 3, 7);
    EXPECT_FALSE(Dock::CopyImageToSources(nullptr, image.data(), kW, kH));
}

} // namespace
