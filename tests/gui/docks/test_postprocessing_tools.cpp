// The post-processing dock's local editing tools inside the real main window
// with a real fused series: opening the retouch tool, the selective painter
// and the colour module (engine flags, working resolution, switching the
// tool on), the transfers into the painter's transfer window, and the
// ambient light of the local adjustments.

#include "tests/gui/docks/postprocessing_tools_fixture.h"

#include "engine/editing/mp_painter_data.h"
#include "engine/runtime/mp_memory.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using TestSupport::PostProcessingTools;
using TestSupport::EngineFlags;
using TestSupport::SetEngineFlags;
using TestSupport::SFlags;
using TestSupport::CPainterRuns;
using TestSupport::CToolWindowRuns;
using TestSupport::CTransferAnswer;
using SelectivePainterTransfer::CElement;
using SelectivePainterTransfer::CTransfer;

// ---- opening the tools ----

struct SToolCase
{
    const char* name;
    void (HDRPostProcessingDockWidget::*open)();
    // Also the index into toolRuns() and into the array of active buttons, so all three must keep
    // the same order.
    int tool;  // 0 retouch, 1 painter, 2 colour module
};
const SToolCase kTools[] = {
    {"retouch", &HDRPostProcessingDockWidget::stencilOpenButtonClicked, 0},
    {"painter", &HDRPostProcessingDockWidget::selectivePainterOpenButtonClicked, 1},
    {"colour module", &HDRPostProcessingDockWidget::colorModuleOpenButtonClicked, 2},
};

// Runs each tool without and with an image, cancelled and accepted, from three flag states: 36
// openings. Each must leave the engine flags as they were, except that the opened tool's own flag
// is on.
TEST_F(PostProcessingTools, AfterAWindowTheEngineFlagsAreAsBeforeButTheOpenedToolIsOnAcceptedOrNot)
{
    HDRPostProcessingDockWidget& d = dock();
    GUI::CPushButton* const active[3] = {d.m_pStencilActiveButton, d.m_pSelectivePainterActiveButton,
                                         d.m_pColorModuleActiveButton};
    TestSupport::CMessageBoxAnswers boxes;
    // first without an image, then with a post-processed series
    for (bool image : {false, true}) {
        // The series is loaded once, after all cases without an image. The order of the outer loop
        // matters, because the image stays for the rest of the test.
        if (image)
            PostProcessingView(false);
        for (const SToolCase& t : kTools)
            for (int answer : {0, 1})
                for (const SFlags& before :
                     {SFlags{0, 0, 0, 0, 0}, SFlags{1, 1, 1, 1, 1}, SFlags{1, 0, 1, 0, 0}}) {
                    SCOPED_TRACE(std::string(t.name) + (answer ? " accepted" : " cancelled") +
                                 (image ? " with an image" : " without an image"));
                    CToolWindowRuns* runs = toolRuns()[t.tool];
                    runs->setAnswer(answer);
                    // Stays all zero unless the window really opens, since it is filled from the
                    // callback that runs while the window is up.
                    SFlags inside{};
                    runs->setOnShow([&] { inside = EngineFlags(); });
                    // The buttons are cleared before the flags are set, so whatever unchecking a
                    // button does to the engine is overwritten and before is the true starting
                    // state.
                    for (GUI::CPushButton* b : active)
                        b->setChecked(false);
                    SetEngineFlags(before);
                    boxes.clear();
                    const int shows = runs->showCount();
                    (d.*t.open)();
                    // Without an image the retouch window does not open, and the
                    // painter's window cannot be set up: it says so instead.
                    const bool opens = image || t.tool == 2;
                    EXPECT_EQ(runs->showCount(), shows + (opens ? 1 : 0));
                    // Only the painter without an image reports with a message box. Retouch stays
                    // closed without a word, and the colour module opens either way.
                    EXPECT_EQ(boxes.texts().size(), !image && t.tool == 1 ? 1 : 0)
                        << boxes.texts().join(u'|').toStdString();
                    // Holds for a cancelled window and for one that never opened as well: asking
                    // for the tool is enough to switch it on.
                    SFlags expected = before;
                    (t.tool == 0 ? expected.stencil : t.tool == 1 ? expected.painter : expected.colour) = 1;
                    EXPECT_EQ(EngineFlags(), expected);
                    // Exactly the opened tool's button is checked; the other two keep the
                    // unchecked state set above.
                    for (int i = 0; i < 3; ++i)
                        EXPECT_EQ(active[i]->isChecked(), i == t.tool) << i;
                    // Only the painter keeps its window's own flags suspended while it is open.
                    SFlags seen = before;
                    // The one value carried over is before.painter, so the window must not yet see
                    // a painter flag that opening switches on. The rest is fixed, whatever the
                    // flags were before.
                    if (t.tool == 1)
                        seen = {0, before.painter, 0, 1, 1};
                    EXPECT_EQ(inside, opens ? seen : SFlags{});
                    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                }
    }
}

TEST_F(PostProcessingTools, RetouchAtFullSizeWorksInPreviewModeAndReturnsOnlyAfterAccept)
{
    // The view starts at full size, so a preview mode seen inside the window can only come from
    // opening the tool.
    const CExposureSeries* series = PostProcessingView(false);
    HDRMainWindow& w = window();
    CStencilPainter* painter = w.m_pStencilPainter;
    TestSupport::CStencilRuns& stencil = TestSupport::CStencilRuns::For(painter);
    bool previewInside = false;
    const unsigned short* postProcessed = nullptr;
    const unsigned short* shown = nullptr;
    QSize shownSize;
    int width = -1, height = -1;
    // Everything is read while the window is open, because the working resolution and the
    // painter's image last only that long.
    stencil.setOnShow([&] {
        previewInside = g_Options.m_bPreviewMode;
        postProcessed = window().getPostProcessedImage(&width, &height);
        shown = painter->Image().m_pData;
        shownSize = painter->Image().m_Size;
    });

    stencil.setAnswer(1);
    dock().stencilOpenButtonClicked();
    EXPECT_TRUE(previewInside);
    EXPECT_FALSE(g_Options.m_bPreviewMode);
    // the window got the post-processed image of the preview mode
    ASSERT_NE(postProcessed, nullptr);
    EXPECT_EQ(width, series->m_iPreviewWidth);
    EXPECT_EQ(height, series->m_iPreviewHeight);
    // Compares addresses: the window works on the very buffer the main window returned, not on a
    // copy of it.
    EXPECT_EQ(shown, postProcessed);
    EXPECT_EQ(shownSize, QSize(width, height));
    // the image is the window's only while it is open
    EXPECT_EQ(painter->Image().m_pData, nullptr);

    // The accepted run put the view back to full size, so this run starts there again. Preview
    // mode being on afterwards therefore shows that cancelling does not switch back.
    stencil.setAnswer(0);
    dock().stencilOpenButtonClicked();
    EXPECT_TRUE(previewInside);
    EXPECT_TRUE(g_Options.m_bPreviewMode);  // a cancelled window keeps the tool's resolution
}

// The reverse of the retouch case: the view starts in preview mode and the painter switches to
// full size. Accepting returns to preview mode; cancelling stays at full size.
TEST_F(PostProcessingTools, ThePainterInPreviewModeWorksAtFullSize)
{
    PostProcessingView(true);
    CPainterRuns& painter = CPainterRuns::For(window().m_pSelectivePainter);
    // Starts as true, the opposite of what is expected, so a callback that never ran would fail
    // the check.
    bool previewInside = true;
    painter.setOnShow([&] { previewInside = g_Options.m_bPreviewMode; });
    painter.setAnswer(1);
    dock().selectivePainterOpenButtonClicked();
    EXPECT_FALSE(previewInside);
    // Opened by its own button the painter gets mode -1; opened out of a transfer window it gets
    // 55, as the transfer test checks.
    EXPECT_EQ(painter.lastMode(), -1);
    EXPECT_TRUE(g_Options.m_bPreviewMode);

    painter.setAnswer(0);
    dock().selectivePainterOpenButtonClicked();
    EXPECT_FALSE(previewInside);
    EXPECT_FALSE(g_Options.m_bPreviewMode);
}

// ---- transfers ----

TEST_F(PostProcessingTools, TransfersFillThePaintBufferAtFullSizeAndOpenTheTransferWindow)
{
    // One transfer with what it must leave behind: bpp is the depth of the paint buffer, 48 for
    // three 16-bit channels and 16 for a single one, and kind is the mode the transfer window must
    // report.
    struct SCase
    {
        const char* name;
        void (HDRPostProcessingDockWidget::*transfer)();
        int bpp;
        int kind;
    };
    const SCase cases[] = {
        {"fusion", &HDRPostProcessingDockWidget::selectivePainterOpenTransferFusion, 48, 1},
        {"image", &HDRPostProcessingDockWidget::selectivePainterOpenTransferImage, 48, 1},
        {"mask", &HDRPostProcessingDockWidget::selectivePainterOpenTransferMask, 16, 2},
    };
    // The view is in preview mode on purpose: the buffers must still have the full size m_iWidth x
    // m_iHeight.
    CExposureSeries* series = PostProcessingView(true);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    CPainterRuns& runs = CPainterRuns::For(painter);
    runs.setAnswer(1);
    // Names the same mask as the element used in the callback below, composite number 2, so the
    // painter must open with exactly the mask that was picked.
    const CSePa_MaskDescription chosen(CSePa_MaskDescription::eCOMPOSITE,
                                       CSePa_MaskDescription::sSubTypeAt(CSePa_MaskDescription::eCOMPOSITE, 2));
    const int n = series->m_iWidth * series->m_iHeight;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int shows = runs.showCount();
        // the painter is set up first without a mask (its window stays
        // closed), then the transfer window, which is left by an element's
        // open-painter button
        struct SSeen
        {
            int kind = -1, mode = -1, painterShows = -1;
            QSize size;
            bool openPainter = false;
            CSePa_MaskDescription painterMask{CSePa_MaskDescription::eSTANDARD, 0};
        } seen;
        // Registered before the transfer is called, since that call returns only after the window
        // has closed. The values are copied into seen first, because OnOpenPainter() leaves the
        // window.
        AnswerTransfer([&](CTransfer* t) {
            seen = {t->TransferMode(), t->PainterMode(), runs.showCount(), t->SourceSize(), t->OpenPainterShown(),
                    painter->lastDescription()};
            CElement* element = t->MainControls()->Element(CSePa_MaskDescription::eCOMPOSITE, 2);
            ASSERT_NE(element, nullptr);
            element->OnOpenPainter();
        });
        (dock().*c.transfer)();
        EXPECT_TRUE(g_Options.m_bPreviewMode);
        const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
        ASSERT_NE(buffer.data, nullptr);
        EXPECT_EQ(buffer.bpp, c.bpp);
        EXPECT_EQ(buffer.width, series->m_iWidth);
        EXPECT_EQ(buffer.height, series->m_iHeight);
        EXPECT_EQ(seen.kind, c.kind);
        EXPECT_EQ(seen.size, QSize(series->m_iWidth, series->m_iHeight));
        EXPECT_EQ(seen.mode, 55);
        EXPECT_TRUE(seen.openPainter);
        // No painter window had been opened by the time the transfer window appeared, and the
        // painter had been set up with an empty description. The opening counted further down
        // comes afterwards.
        EXPECT_EQ(seen.painterShows, shows);
        EXPECT_EQ(seen.painterMask, CSePa_MaskDescription());
        // the chosen mask is opened in the painter's window
        EXPECT_EQ(runs.showCount(), shows + 1);
        EXPECT_EQ(runs.lastMode(), 55);
        EXPECT_EQ(painter->lastDescription(), chosen);
        // the source is let go after the window
        EXPECT_EQ(painter->GetTransfer()->Source(), nullptr);
        // Only the fusion transfer is compared byte for byte: it must equal the fused image, n
        // pixels of three 16-bit channels, so 6 bytes each.
        if (c.kind == 1 && c.name[0] == 'f')
            EXPECT_EQ(std::memcmp(buffer.data, series->m_pImage, size_t(n) * 6), 0);
        if (c.bpp == 16) {
            // the grey of the full-size displayed image, not of the fusion result
            const auto* grey = reinterpret_cast<const uint16_t*>(buffer.data);
            const uint16_t* rgb = series->m_pImage;
            int differing = 0;
            // The grey a fusion pixel would give is the integer mean of its channels: 100, 200 and
            // 301 give 601 / 3 = 200. The sum is formed as int, as it can exceed 16 bits.
            for (int i = 0; i < n; ++i)
                differing += grey[i] != uint16_t((int(rgb[3 * i]) + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
            // The values themselves are not checked. More than half of the pixels differing is
            // enough to tell the displayed image from the fusion result.
            EXPECT_GT(differing, n / 2);
        }
    }
    // the window closed without a mask: the painter's window is not opened
    bool transferShown = false;
    AnswerTransfer([&](CTransfer* t) {
        transferShown = true;
        t->PageControls()->CloseButton()->click();
    });
    const int shows = runs.showCount();
    dock().selectivePainterOpenTransferImage();
    EXPECT_TRUE(transferShown);
    EXPECT_EQ(runs.showCount(), shows);
    // a painter that cannot be set up (its masks are not there) says so and
    // opens no transfer window
    transferShown = false;
    // Kept so that the masks can be put back after the failing set-up.
    CSePa_MaskContainer* const masks = painter->GetMaskContainer();
    {
        TestSupport::CMessageBoxAnswers boxes;
        painter->SetMaskContainer(nullptr);
        dock().selectivePainterOpenTransferImage();
        // Put back before the ASSERT below, so a failed check cannot leave the painter without its
        // masks.
        painter->SetMaskContainer(masks);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("A system error has occurred")))
            << boxes.texts()[0].toStdString();
    }
    // The callback from the previous step is still registered and would have set this to true, had
    // the window opened.
    EXPECT_FALSE(transferShown);
    EXPECT_EQ(runs.showCount(), shows);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The callback refers to local variables of this test and has to be removed before they go out
    // of scope.
    CTransferAnswer::Instance().m_fnAction = nullptr;
}

TEST_F(PostProcessingTools, AMaskPastedInTheTransferWindowReachesThePaintersEngineBlock)
{
    PostProcessingView(true);
    CSelectivePainter* painter = window().m_pSelectivePainter;
    // Points at the painter's live block, not at a snapshot, so reading it before and after the
    // paste shows the change.
    const SSePa_PainterData* data = painter->GetPainterData();
    // Both start at the opposite of what is expected, so the test also fails if the transfer
    // window never opens.
    bool before = true, after = false;
    AnswerTransfer([&](CTransfer* t) {
        before = data->pStdMask[0] != nullptr;
        t->OnPaste(CSePa_MaskDescription::eSTANDARD, 0);
        CSePa_MaskBuffer* mask = painter->GetMaskContainer()->GetMask(CSePa_MaskDescription::eSTANDARD, 0);
        // The null test has to come first, as the rest reads the mask. Equal addresses mean that
        // the block refers to the mask's own memory, so the engine sees the pasted data without a
        // further copy.
        after = mask != nullptr && mask->GetParam()->bActive && data->pStdMask[0] == mask->HandleClearPolicy()
                && data->iStdActive[0] == 1;
        t->PageControls()->CloseButton()->click();
    });
    dock().selectivePainterOpenTransferMask();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    painter->Clear();
}

TEST_F(PostProcessingTools, WithoutAnImageNoTransferOpensAnything)
{
    // an older buffer is left from before
    MP_UI_AllocPaintBuffer(8, 8, 48);
    // With the older buffer in place, finding a paint buffer is not enough for a transfer to go
    // ahead: without an image the painter's window must stay closed.
    const int shows = CPainterRuns::For(window().m_pSelectivePainter).showCount();
    for (auto transfer : {&HDRPostProcessingDockWidget::selectivePainterOpenTransferFusion,
                          &HDRPostProcessingDockWidget::selectivePainterOpenTransferImage,
                          &HDRPostProcessingDockWidget::selectivePainterOpenTransferMask})
        (dock().*transfer)();
    EXPECT_EQ(CPainterRuns::For(window().m_pSelectivePainter).showCount(), shows);
}

// ---- ambient light ----

TEST_F(PostProcessingTools, AmbientLightParametersFollowTheModeAndSliders)
{
    HDRPostProcessingDockWidget& d = dock();
    QComboBox* combo = d.m_pSelectivePainterAmbientLightComboBox;
    struct SMode
    {
        const char* text;
        int kind, contour;
    };
    // Found by text and not by row, so separators do not matter here. The inactive mode has to
    // stay first, because its intensity becomes the base for the others.
    const SMode modes[] = {{"Ambient Light: Inaktiv", 0, 0},        {"Ambient Light: Layer Homogen", 3, 3},
                           {"Ambient Light: Layer Konturiert", 3, 8}, {"Ambient Light: Homogen", 1, 2},
                           {"Ambient Light: Konturiert", 1, 6}};
    d.m_pSelectivePainterAmbientLightIntensitySlider->setValueRel(0.4f);
    float base = 0.0f;
    for (const SMode& m : modes) {
        SCOPED_TRACE(m.text);
        const int index = combo->findText(QString::fromUtf8(m.text));
        ASSERT_GE(index, 0);
        GUI::SetCurrentIndex(combo, index, true);
        int active = -1, kind = -1, contour = -1;
        float intensity = 0, softness = 0, colour = 0, shadows = 0, midtones = 0, lights = 0;
        d.getAmbientLightParameters(&active, &kind, &contour, &intensity, &softness, &colour, &shadows, &midtones,
                                    &lights);
        EXPECT_EQ(active, 1);
        EXPECT_EQ(kind, m.kind);
        EXPECT_EQ(contour, m.contour);
        if (m.contour == 0)
            base = intensity;
        // Each contour step adds 5 percent to the intensity: contour 2 gives 1.1 times the base, 3
        // gives 1.15, 6 gives 1.3 and 8 gives 1.4.
        EXPECT_NEAR(intensity, base * (1.0f + 0.05f * float(m.contour)), 1e-5f);
        // softness runs from 1 to 100 with the default 50
        EXPECT_NEAR(softness, std::pow(49.0f / 99.0f, 1.5f) * 0.92f + 0.08f, 1e-6f);
        EXPECT_NEAR(colour, 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(shadows, 1.0f);
        EXPECT_FLOAT_EQ(midtones, 1.0f);
        EXPECT_FLOAT_EQ(lights, 1.0f);
    }
    // With the slider at 0.4 the product is 0.7, whose power of 2.15 is about 0.464, and times 1.1
    // the base comes to about 0.51.
    EXPECT_NEAR(base, std::pow(1.75f * 0.4f, 2.15f) * 1.1f, 1e-6f);
    // "Layer Konturiert" is 1.4 times the intensity of contour 0
    GUI::SetCurrentIndex(combo, combo->findText(QStringLiteral("Ambient Light: Layer Konturiert")), true);
    float contoured = 0;
    d.getAmbientLightParameters(nullptr, nullptr, nullptr, &contoured, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(contoured / base, 1.4f, 1e-5f);
    // the active button and the colour slider
    d.m_pSelectivePainterAmbientLightActiveButton->setChecked(false);
    // The far end of the colour slider gives 1, while its middle gave 0 above, so the relative
    // position is stretched to both sides of zero. The value is still delivered with the active
    // button off.
    d.m_pSelectivePainterAmbientLightColorSlider->setValueRel(1.0f);
    int active = -1;
    float colour = 0;
    d.getAmbientLightParameters(&active, nullptr, nullptr, nullptr, nullptr, &colour, nullptr, nullptr, nullptr);
    EXPECT_EQ(active, 0);
    EXPECT_FLOAT_EQ(colour, 1.0f);
    d.selectivePainterAmbientLightResetButtonClicked();
}

TEST_F(PostProcessingTools, AModeWithoutAPainterLayerShowsTheNoticeKeepsTheModeAndRuns)
{
    PostProcessingView(true);
    HDRPostProcessingDockWidget& d = dock();
    QComboBox* combo = d.m_pSelectivePainterAmbientLightComboBox;
    SSePa_PainterData* layers = window().m_pSelectivePainter->painterData();
    // A mask of one pixel on the stack. The layer block keeps its address, so layers->Reset() must
    // run before this test returns.
    unsigned short mask[1] = {65535};
    layers->pTxtMask[4] = mask;
    layers->fTxtIntensity[4] = 1.0f;
    layers->iTxtTextureIdx[4] = 800;
    for (bool layerOn : {false, true}) {
        SCOPED_TRACE(layerOn);
        // The layer is otherwise fully set in both passes; its active flag alone decides whether
        // the notice appears.
        layers->iTxtActive[4] = layerOn ? 1 : 0;
        // Back to row 0, because choosing row 3 again without a change of row would emit no
        // signal. The counts are cleared after that, so they cover the choice alone.
        GUI::SetCurrentIndex(combo, 0, true);
        TestSupport::DispatchCounts().clear();
        QString title;
        int notices = 0;
        // Must be registered before the row changes, since the notice blocks until it is answered.
        // When one is due it may take up to 5000 ms; when none is expected the watch ends after
        // 300.
        TestSupport::AnswerNextModal(
            [&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    title = box->windowTitle();
                    ++notices;
                    box->done(0);
                }
            },
            layerOn ? 300 : 5000);
        // Set directly on the combo box, so its signal runs the dock's slot as a user's choice
        // would.
        combo->setCurrentIndex(3);
        EXPECT_EQ(notices, layerOn ? 0 : 1);
        if (!layerOn)
            EXPECT_EQ(title, QStringLiteral("Ambient Light Aktivierung"));
        EXPECT_EQ(combo->currentIndex(), 3);
        // The notice does not hold the mode back: with or without it the row stays chosen and the
        // chain runs once.
        EXPECT_EQ(Calls(kChain), 1);
        // Longer than the 300 ms watch, so it has run out before title and notices, which its
        // callback refers to, go out of scope.
        QTest::qWait(350);
    }
    layers->Reset();
    d.selectivePainterAmbientLightResetButtonClicked();
}

TEST_F(PostProcessingTools, TheResetIsEnabledExactlyAwayFromTheDefaults)
{
    PostProcessingView(true);
    HDRPostProcessingDockWidget& d = dock();
    SSePa_PainterData* layers = window().m_pSelectivePainter->painterData();
    unsigned short mask[1] = {65535};
    // An active layer whose mask is a local variable; the Reset() at the end removes the pointer
    // before the variable is gone.
    layers->pStdMask[0] = mask;
    layers->iStdActive[0] = 1;
    layers->fStdIntensity[0] = 0.5f;
    HDRSlider* sliders[6] = {d.m_pSelectivePainterAmbientLightIntensitySlider,
                             d.m_pSelectivePainterAmbientLightSoftnessSlider,
                             d.m_pSelectivePainterAmbientLightColorSlider,
                             d.m_pSelectivePainterAmbientLightShadowSlider,
                             d.m_pSelectivePainterAmbientLightMidtoneSlider,
                             d.m_pSelectivePainterAmbientLightLightSlider};
    // Checks on each call that the six sliders are shown exactly while the reset is enabled, and
    // returns that state.
    auto state = [&] {
        const bool enabled = d.m_pSelectivePainterAmbientLightResetButton->isEnabled();
        for (HDRSlider* s : sliders)
            EXPECT_EQ(s->isHidden(), !enabled);
        return enabled;
    };
    EXPECT_FALSE(state());
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // One step is enough to count as changed. The first three sliders go up, softness from 50
        // to 51, the other three down, shadow from 100 to 99.
        sliders[k]->setValue(sliders[k]->value() + (k < 3 ? 1 : -1));
        d.UpdateSelectivePainterAmbientLightArea();
        EXPECT_TRUE(state());
        sliders[k]->resetToDefault();
        d.UpdateSelectivePainterAmbientLightArea();
        EXPECT_FALSE(state());
    }
    // The sliders are back at their defaults, so the mode alone has to enable the reset here.
    GUI::SetCurrentIndex(d.m_pSelectivePainterAmbientLightComboBox, 5, true);
    d.UpdateSelectivePainterAmbientLightArea();
    EXPECT_TRUE(state());

    // the reset: mode 0, active, sliders at their defaults, one run
    sliders[2]->setValueRel(0.9f);
    d.m_pSelectivePainterAmbientLightActiveButton->setChecked(false);
    // Cleared right before the click, so the run counted next is the reset's own: one for the
    // whole reset, although mode, button and slider all change.
    TestSupport::DispatchCounts().clear();
    d.m_pSelectivePainterAmbientLightResetButton->click();
    EXPECT_EQ(Calls(kChain), 1);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightComboBox->currentIndex(), 0);
    EXPECT_TRUE(d.m_pSelectivePainterAmbientLightActiveButton->isChecked());
    // The middle of the range from -100 to 100, which is the colour slider's default 0.
    EXPECT_FLOAT_EQ(sliders[2]->valueRel(), 0.5f);
    EXPECT_FALSE(state());
    layers->Reset();
}

TEST_F(PostProcessingTools, AmbientLightAndFocusPeakingComeBackFromAProject)
{
    HDRPostProcessingDockWidget& d = dock();
    QTemporaryDir folder;
    QSettings project(folder.filePath(QStringLiteral("p.tarvoProject")), QSettings::IniFormat);
    GUI::SetCurrentIndex(d.m_pSelectivePainterAmbientLightComboBox, 6, true);
    d.m_pSelectivePainterAmbientLightActiveButton->setChecked(false);
    d.m_pSelectivePainterAmbientLightMidtoneSlider->setValueRel(0.3f);
    d.m_pFocusPeakingButton->setChecked(true);
    d.m_pFocusPeakingValueSlider->setValueRel(0.7f);
    d.SaveProject(&project, folder.path());

    // Both tools go back to their defaults between saving and loading, so the values checked below
    // can only come from the project.
    d.selectivePainterAmbientLightResetButtonClicked();
    d.resetFocusPeaking();
    // Attached after the reset, whose own changes would otherwise be counted. Loading must set the
    // slider without emitting valueUpdated.
    QSignalSpy runs(d.m_pFocusPeakingValueSlider, &HDRSlider::valueUpdated);
    d.LoadProject(&project, folder.path());
    EXPECT_EQ(runs.count(), 0);
    EXPECT_EQ(d.m_pSelectivePainterAmbientLightComboBox->currentIndex(), 6);
    EXPECT_FALSE(d.m_pSelectivePainterAmbientLightActiveButton->isChecked());
    EXPECT_FLOAT_EQ(d.m_pSelectivePainterAmbientLightMidtoneSlider->valueRel(), 0.3f);
    // The row, button and slider values are not all that loading restores: the buttons that depend
    // on them, this reset and the mask's save button, must be enabled too.
    EXPECT_TRUE(d.m_pSelectivePainterAmbientLightResetButton->isEnabled());
    EXPECT_TRUE(d.isFocusPeakingActive());
    EXPECT_FLOAT_EQ(d.getFocusPeakingValue(), 0.7f);
    EXPECT_TRUE(d.m_pFocusPeakingSaveMaskButton->isEnabled());

    // a separator or an index past the list reads as inactive
    for (int bad : {1, 4, 99}) {
        // Overwrites the saved row 6 in the project. Rows 1 and 4 are the separators and 99 lies
        // past the seven rows; the last good mode must not stay in place, row 0 takes over.
        project.setValue(QStringLiteral("PostProcessingDock/m_pSelectivePainterAmbientLightComboBox"), bad);
        d.LoadProject(&project, folder.path());
        EXPECT_EQ(d.m_pSelectivePainterAmbientLightComboBox->currentIndex(), 0) << bad;
    }
    d.selectivePainterAmbientLightResetButtonClicked();
    d.resetFocusPeaking();
}

} // namespace
