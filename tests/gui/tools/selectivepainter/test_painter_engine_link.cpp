// The painter's strokes, picks and fills on the selected mask, the brush at
// the cursor, the undo store and the selected mask's picture.

#include "engine/editing/mp_mask_ops.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/shell/hdr_mainwindow.h"
#include "tests/gui/shell/calc_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using LinkDesc = CSePa_MaskDescription;

// A test calls Open first, works on the mask m_Sel names and may call Close between rounds.
// TearDown calls Close again, so CleanUp and Clear also run on a painter that a test has closed
// already.
class SePaEngineLink : public TestSupport::CCalcWindowTest
{
protected:
    // A showing of the painter on the fused series with the exposure mask
    // (Standard 1) selected, active or not, and a brush of sizePx pixels.
    CSelectivePainter* Open(bool active, int sizePx = 40)
    {
        MakeSeries(2);
        CSelectivePainter* p = window().m_pSelectivePainter;
        // GoogleTest allows one stdout capture at a time. Open, Close and Stroke each start their
        // own, so a test must fetch its running capture before it calls one of them.
        testing::internal::CaptureStdout();
        const bool ok = p->Init(-1);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ok);
        CSePa_MaskContainer& masks = *p->GetMaskContainer();
        masks.SelectMask(m_Sel);
        CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
        // Zeros give the tests a known start: later checks count zero pixels to tell whether
        // anything was painted. The casts come before the product, so the pixel count is formed in
        // size_t and not in int.
        std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + size_t(m.GetWidth()) * size_t(m.GetHeight()), 0);
        m.GetParam()->bActive = active;
        m.GetParam()->fIntensityRel = 1.0f;
        SetBrushSize(p, sizePx);
        return p;
    }
    void SetBrushSize(CSelectivePainter* p, int sizePx)
    {
        CSePa_PaintParam* param = p->GetPaintControls()->GetPaintParam(m_Sel);
        // Equal limits leave the brush a single size, so the step and the painted area follow from
        // sizePx alone.
        param->m_iBrushSizeMin = sizePx;
        param->m_iBrushSizeMax = sizePx;
        param->m_Values.m_fOpacityRel = 1.0f;
    }
    void Close()
    {
        CSelectivePainter* p = window().m_pSelectivePainter;
        testing::internal::CaptureStdout();
        p->CleanUp();
        p->Clear();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        Close();
        TestSupport::CCalcWindowTest::TearDown();
    }
    // One gesture in the add mode: a press and moves at the points, then
    // the release; returns the end's result and the log.
    bool Stroke(CSePa_Painter& painter, const std::vector<QPoint>& points, std::string* log)
    {
        // The mode is set before the capture starts, so the log holds what the block itself prints
        // and nothing from SetActive.
        painter.SetActive(CSePa_Painter::eMODE_ADD, 1);
        testing::internal::CaptureStdout();
        painter.BeginDrawBlock();
        for (const QPoint& pt : points) {
            // PrepareBrush has to come before each Draw, because it places the brush that Draw
            // then tries to commit. Points outside the image are passed on too, so the painter has
            // to refuse them.
            painter.PrepareBrush(pt, pt);
            painter.Draw();
        }
        // The result is kept in a variable because EndDrawBlock also prints; its lines must be in
        // the log before the capture is fetched.
        const bool ended = painter.EndDrawBlock();
        *log = testing::internal::GetCapturedStdout();
        return ended;
    }
    static bool Has(const std::string& log, const char* text) { return log.find(text) != std::string::npos; }

    const LinkDesc m_Sel{LinkDesc::eSTANDARD, 1};
};

} // namespace

// One point lies left of the image and one right of it, so the block closes with no committed
// brush. A false result then goes with an unchanged calculation count and an invalid brush area.
TEST_F(SePaEngineLink, ABlockOutsideTheImageEndsFalseWithoutRecompute)
{
    CSelectivePainter* p = Open(true);
    CSePa_Painter& painter = *p->GetPainter();
    // The counter is read after Open, and the tests compare differences, so calculations made
    // while opening do not matter.
    const int calcs = painter.CalcCount();
    std::string log;
    EXPECT_FALSE(Stroke(painter, {QPoint(-5, 10), QPoint(900, 10)}, &log));
    EXPECT_EQ(painter.CalcCount(), calcs);
    EXPECT_TRUE(Has(log, "CSePa_Painter::EndDrawBlock() -> 0 Brush(es) has/have been committed.")) << log;
    EXPECT_FALSE(painter.BrushArea().IsValid());
    // The block state returns to none even when nothing was painted; otherwise the painter would
    // still count as drawing.
    EXPECT_EQ(painter.BlockState(), CSePa_Painter::eBLOCK_NONE);
}

// The smaller recompute needs three things at once: a single committed brush, a layer that was on
// before the stroke, and the 3D layer off. Each further case breaks one of them. In all four the
// stroke costs one calculation, even with two brushes, because the recompute belongs to the end of
// the block and not to each brush.
TEST_F(SePaEngineLink, OneBrushOnAnActiveLayerRecomputesTheBrushAreaOtherwiseTheWholeImage)
{
    const struct
    {
        const char* name;
        bool active;
        bool light;
        std::vector<QPoint> points;
        bool brushOnly;
    } cases[] = {
        {"one brush", true, false, {QPoint(100, 100)}, true},
        {"two brushes", true, false, {QPoint(100, 100), QPoint(200, 150)}, false},
        {"layer was off", false, false, {QPoint(100, 100)}, false},
        {"3D layer on", true, true, {QPoint(100, 100)}, false},
    };
    for (const auto& c : cases) {
        CSelectivePainter* p = Open(c.active);
        CSePa_MaskContainer& masks = *p->GetMaskContainer();
        // The 3D flag is set after Open, directly in the mask's parameters, so it is in place when
        // the stroke decides how much to recompute.
        masks.GetMask(LinkDesc::e3D, 0)->GetParam()->bActive = c.light;
        CSePa_Painter& painter = *p->GetPainter();
        const int calcs = painter.CalcCount();
        std::string log;
        EXPECT_TRUE(Stroke(painter, c.points, &log)) << c.name;
        EXPECT_EQ(painter.CalcCount(), calcs + 1) << c.name;
        EXPECT_EQ(painter.StrokeCount(), int(c.points.size())) << c.name;
        EXPECT_TRUE(Has(log, c.brushOnly ? "Brush area only: Yes" : "Brush area only: No")) << c.name << log;
        // The forced update is reported for the 3D case and must be missing in the other cases,
        // also where the whole image is recomputed for another reason.
        EXPECT_EQ(Has(log, "Full update forced."), c.light) << c.name;
        EXPECT_EQ(Has(log, "Mask needs to be enabled."), !c.active) << c.name;
        // The brush centre is painted and the layer is on and occupied.
        const CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
        // Pixels are stored row by row, so (100, 100) is at 100 * width + 100. Every case has a
        // brush there.
        EXPECT_GT(m.GetRawData()[100 * m.GetWidth() + 100], 0) << c.name;
        EXPECT_TRUE(m.GetParam()->bActive) << c.name;
        EXPECT_TRUE(m.GetParam()->bOccupied) << c.name;
        masks.GetMask(LinkDesc::e3D, 0)->GetParam()->bActive = false;
        Close();
    }
}

// The distance counts from the last committed brush, not from the last move. With size 13 the step
// is 3: the points are x = 300, 302 and 303. 302 is 2 away and is dropped; 303 is only 1 from the
// previous move but 3 from the committed brush, so it is the second stroke.
TEST_F(SePaEngineLink, BrushesCloserThanTheStepAreNotCommitted)
{
    const struct
    {
        int sizePx;
        int step;
    } cases[] = {{3, 1}, {13, 3}, {40, 5}};
    CSelectivePainter* p = Open(true);
    CSePa_Painter& painter = *p->GetPainter();
    for (const auto& c : cases) {
        SetBrushSize(p, c.sizePx);
        EXPECT_EQ(painter.GetBrushStep(), c.step) << c.sizePx;
        // Moves of step - 1 pixels commit only the first brush; the step commits the next.
        std::string log;
        std::vector<QPoint> points{QPoint(300, 200)};
        // With a step of 1 this point would fall on the first one again, so it is left out and the
        // stroke is 300, 301.
        if (c.step > 1)
            points.push_back(QPoint(300 + c.step - 1, 200));
        points.push_back(QPoint(300 + c.step, 200));
        ASSERT_TRUE(Stroke(painter, points, &log));
        // The painter is the same in all rounds, yet 2 is expected each time: the stroke count
        // starts anew with each block.
        EXPECT_EQ(painter.StrokeCount(), 2) << c.sizePx;
    }
}

TEST_F(SePaEngineLink, FillOutsideTheImageLogsAndLeavesTheMaskFillInsideFillsTheArea)
{
    CSelectivePainter* p = Open(true);
    CSePa_Painter& painter = *p->GetPainter();
    CSePa_MaskBuffer& m = p->GetMaskContainer()->GetMask(m_Sel);
    painter.SetActive(CSePa_Painter::eMODE_FILL, 1);
    testing::internal::CaptureStdout();
    painter.BeginFillBlock();
    // This fill is refused but leaves the block open, which is why the fill at (10, 10) below
    // works without another BeginFillBlock.
    painter.Fill(QPoint(700, 10));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Has(log, "CSePa_Painter::Fill() -> Position isn't within image.")) << log;
    const size_t count = size_t(m.GetWidth()) * size_t(m.GetHeight());
    // std::count returns a signed number, so the expected count is cast to compare like with like.
    EXPECT_EQ(std::count(m.GetRawData(), m.GetRawData() + count, 0), std::ptrdiff_t(count));

    const int calcs = painter.CalcCount();
    testing::internal::CaptureStdout();
    painter.Fill(QPoint(10, 10));
    EXPECT_TRUE(painter.EndFillBlock());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(painter.CalcCount(), calcs + 1);
    // The fill reaches the whole mask and writes 65535 - 192 = 65343 to each pixel, a little below
    // full.
    EXPECT_EQ(std::count(m.GetRawData(), m.GetRawData() + count, 65535 - 192), std::ptrdiff_t(count));
    // The first EndFillBlock closed the block, so a second one has nothing to end and returns
    // false.
    EXPECT_FALSE(painter.EndFillBlock());
    // The fill stored an undo point: the empty mask comes back.
    EXPECT_TRUE(p->GetMaskContainer()->UndoRedo(0));
    EXPECT_EQ(std::count(m.GetRawData(), m.GetRawData() + count, 0), std::ptrdiff_t(count));
}

// With true as second argument Pick is a preview: it writes the overlay mask and leaves the
// selected mask at zero. With false it changes the selected mask, but only between BeginPickBlock
// and EndPickBlock.
TEST_F(SePaEngineLink, APickCreatesTheMaskAndAPreviewOnlyTheOverlayMask)
{
    CSelectivePainter* p = Open(true);
    CSePa_Painter& painter = *p->GetPainter();
    CSePa_MaskContainer& masks = *p->GetMaskContainer();
    CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
    const size_t count = size_t(m.GetWidth()) * size_t(m.GetHeight());
    painter.SetActive(CSePa_Painter::eMODE_PICK, 1);
    testing::internal::CaptureStdout();
    painter.Pick(QPoint(50, 50), true);
    EXPECT_TRUE(masks.GetOverlayMask().GetParam()->bOccupied);
    EXPECT_EQ(std::count(m.GetRawData(), m.GetRawData() + count, 0), std::ptrdiff_t(count));
    painter.Pick(QPoint(-1, 50), true);
    // A preview outside the image empties the overlay mask, so the last preview does not stay when
    // the mouse leaves the image.
    EXPECT_FALSE(masks.GetOverlayMask().GetParam()->bOccupied);
    painter.Pick(QPoint(50, 50), false);   // no block: nothing
    EXPECT_EQ(std::count(m.GetRawData(), m.GetRawData() + count, 0), std::ptrdiff_t(count));
    painter.BeginPickBlock();
    painter.Pick(QPoint(50, 50), false);
    EXPECT_TRUE(painter.EndPickBlock());
    testing::internal::GetCapturedStdout();
    EXPECT_GT(m.GetRawData()[50 * m.GetWidth() + 50], 0);
    EXPECT_LT(std::count(m.GetRawData(), m.GetRawData() + count, 0), std::ptrdiff_t(count));
}

// The argument 0 of UndoRedo and CanUndoRedo means undo and 1 means redo. At most four steps are
// kept. After 7 strokes the value is 7000; the undos give 6000, 5000, 4000 and 3000, the fifth
// call returns false, and one redo gives 4000. With 2 strokes the undos give 1000 and 0.
TEST_F(SePaEngineLink, UndoFollowsTheListDepthRedoBringsBackAndNewEditsEmptyTheLists)
{
    const struct
    {
        int strokes;
        int undos;
    } cases[] = {{2, 2}, {3, 3}, {7, 4}};
    for (const auto& c : cases) {
        CSelectivePainter* p = Open(true);
        CSePa_MaskContainer& masks = *p->GetMaskContainer();
        CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
        const size_t count = size_t(m.GetWidth()) * size_t(m.GetHeight());
        // Each stroke fills the whole mask with one value, so a single pixel is enough to identify
        // the state.
        const auto value = [&m] { return m.GetRawData()[17]; };
        // Stroke k leaves the value 1000 * k (the start is 0).
        testing::internal::CaptureStdout();
        for (int k = 1; k <= c.strokes; ++k) {
            // StoreUndo comes before the change, because it keeps the mask as it is now. Called
            // after the fill it would save the new value, and the first undo would change nothing.
            masks.StoreUndo(true);
            std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + count, (unsigned short)(1000 * k));
        }
        int undos = 0;
        while (masks.UndoRedo(0)) {
            ++undos;
            EXPECT_EQ(value(), 1000 * (c.strokes - undos)) << c.strokes;
        }
        EXPECT_EQ(undos, c.undos) << c.strokes;
        EXPECT_FALSE(masks.CanUndoRedo(0));
        // Redo brings back the next state.
        ASSERT_TRUE(masks.UndoRedo(1)) << c.strokes;
        EXPECT_EQ(value(), 1000 * (c.strokes - undos + 1)) << c.strokes;
        // One redo uses up one of the undone steps, so more remain unless there was just one.
        EXPECT_TRUE(masks.CanUndoRedo(1) || undos == 1) << c.strokes;
        // A new stroke empties redo.
        masks.StoreUndo(true);
        EXPECT_FALSE(masks.CanUndoRedo(1)) << c.strokes;
        EXPECT_TRUE(masks.CanUndoRedo(0)) << c.strokes;
        // An edit of another mask empties both: back on the first, no undo.
        const LinkDesc other(LinkDesc::eSTANDARD, 2);
        masks.SelectMask(other);
        // The lists serve one mask at a time. Storing a step for the other mask drops the steps of
        // the first, so undo can never put one mask's pixels into another.
        masks.StoreUndo(true);
        EXPECT_TRUE(masks.HasUndoStep());
        masks.SelectMask(m_Sel);
        EXPECT_FALSE(masks.CanUndoRedo(0)) << c.strokes;
        EXPECT_FALSE(masks.UndoRedo(0)) << c.strokes;
        // The capture is fetched here, before Close starts its own.
        testing::internal::GetCapturedStdout();
        Close();
    }
}

// The stored step holds the pixels from before the mirroring and would no longer fit the mirrored
// state, so both lists are dropped.
TEST_F(SePaEngineLink, AGeometricTaskEmptiesTheUndoLists)
{
    CSelectivePainter* p = Open(true);
    CSePa_MaskContainer& masks = *p->GetMaskContainer();
    testing::internal::CaptureStdout();
    masks.StoreUndo(true);
    ASSERT_TRUE(masks.CanUndoRedo(0));
    // Mirror takes its argument by address, so the value needs a variable.
    const int all = -1;
    masks.Mirror(&all);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(masks.CanUndoRedo(0));
    EXPECT_FALSE(masks.HasUndoStep());
}

TEST(SePaOverlay, ABrushRedrawsExactlyItsGrownSquareAndThe3DMaskIsOpaqueGrey)
{
    CSePa_MaskContainer masks;
    masks.tCreateMasks(QSize(200, 160));
    masks.Prepare();
    const LinkDesc sel(LinkDesc::eSTANDARD, 1);
    masks.SelectMask(sel);
    CSePa_MaskBuffer& m = masks.GetMask(sel);
    const size_t count = 200u * 160u;
    std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + count, 0);
    m.GetParam()->bActive = true;
    masks.RedrawOverlay();
    const QImage& img = masks.GetMaskImage();
    ASSERT_EQ(img.size(), QSize(200, 160));
    // img refers to the container's own picture and shows later redraws. The deep copy keeps the
    // state before the brush for the comparison.
    const QImage before = img.copy();
    // The whole mask changes here, but only the brush area is redrawn. A pixel that differs
    // outside the square would therefore reveal a redraw that went too far.
    std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + count, 65535);
    SSePa_BrushArea area;
    QImage brush(4, 4, QImage::Format_ARGB32);
    area.Set(QPoint(100, 100), QPoint(100, 100), 40, 40.0f / 1414.0f, brush);
    masks.UpdateOverlay(area);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            // A brush of 40 around 100 covers 80 to 119. The redraw adds 2 pixels on each side,
            // which gives 78 to 121, the half-open range tested here.
            const bool inside = x >= 78 && x < 122 && y >= 78 && y < 122;
            EXPECT_EQ(img.pixel(x, y) != before.pixel(x, y), inside) << x << "," << y;
        }

    // The 3D mask: opaque grey whatever its value.
    const LinkDesc light(LinkDesc::e3D, 300);
    masks.SelectMask(light);
    CSePa_MaskBuffer& l = masks.GetMask(light);
    // The cast lets the values wrap at 65536, for example 9363 * 7 = 65541 becomes 5, so the mask
    // holds low and high values throughout.
    for (size_t i = 0; i < count; ++i)
        l.HandleClearPolicy()[i] = (unsigned short)(i * 7);
    l.GetParam()->bActive = true;
    masks.RedrawOverlay();
    const QImage& grey = masks.GetMaskImage();
    for (int y = 0; y < 160; y += 13)
        for (int x = 0; x < 200; x += 11) {
            const QRgb px = grey.pixel(x, y);
            EXPECT_EQ(qAlpha(px), 255);
            EXPECT_EQ(qRed(px), qGreen(px));
            EXPECT_EQ(qGreen(px), qBlue(px));
        }
    // An inactive selection shows an empty picture.
    l.GetParam()->bActive = false;
    masks.RedrawOverlay();
    // The pixel value 0 means that alpha is 0 too: the picture is transparent, not black.
    EXPECT_EQ(masks.GetMaskImage().pixel(5, 5), 0u);
}

namespace {

// A prepared 40 x 30 container with Standard 1 selected and holding a ramp.
struct SSePaOpsRig
{
    SSePaOpsRig()
    {
        // The order matters: the masks are created, then prepared, then one is selected. Prepare
        // comes before SelectMask here as in the paste test, which selects again after its second
        // Prepare.
        testing::internal::CaptureStdout();
        masks.tCreateMasks(QSize(40, 30));
        masks.Prepare();
        masks.SelectMask(sel);
        testing::internal::GetCapturedStdout();
    }
    CSePa_MaskBuffer& Mask() { return masks.GetMask(sel); }
    // The pixels are copied (40 * 30 = 1200), so a result can be kept while the mask is changed
    // again.
    std::vector<unsigned short> Pixels() { return {Mask().GetRawData(), Mask().GetRawData() + 1200}; }
    void Ramp()
    {
        unsigned short* p = Mask().HandleClearPolicy();
        // The products wrap at 65536: 28 gives 64708 and 29 gives 67019 - 65536 = 1483. As 2311 is
        // odd, the 1200 values all differ, so a shifted or swapped pixel is noticed.
        for (int i = 0; i < 1200; ++i)
            p[i] = (unsigned short)((i * 2311) % 65536);
    }
    CSePa_MaskContainer masks;
    const LinkDesc sel{LinkDesc::eSTANDARD, 1};
};

} // namespace

TEST(SePaMaskOperations, GrowAndGammaRunTheEngineAsTheButtonsAsk)
{
    SSePaOpsRig rig;
    rig.Ramp();
    std::vector<unsigned short> expected = rig.Pixels();
    testing::internal::CaptureStdout();
    // Five grows by one step must equal one grow by five, so the second argument is a number of
    // repeated steps. The ramp is written again before the second run so that both start from the
    // same pixels.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(rig.masks.PerformOnSelectedMask(CSePa_MaskContainer::eOP_DILATE, 1));
    expected = rig.Pixels();
    rig.Ramp();
    ASSERT_TRUE(rig.masks.PerformOnSelectedMask(CSePa_MaskContainer::eOP_DILATE, 5));
    EXPECT_EQ(rig.Pixels(), expected);

    rig.Ramp();
    expected = rig.Pixels();
    // The engine runs on a copy of the ramp and the container on the mask itself. The button value
    // is in thousandths: 840 must reach the engine as 0.84.
    ASSERT_EQ(MP_MT_CalcSPGrey16Gamma(0.84f, 40, 30, expected.data()), 0);
    ASSERT_TRUE(rig.masks.PerformOnSelectedMask(CSePa_MaskContainer::eOP_GAMMA, 840));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.Pixels(), expected);
    EXPECT_NE(log.find("fGamma: 0.84"), std::string::npos) << log;
}

TEST(SePaMaskOperations, InvertClearAndPasteSetTheRecordsAndValues)
{
    SSePaOpsRig rig;
    testing::internal::CaptureStdout();
    // An untouched mask (still waiting for its clear) inverts to full.
    ASSERT_TRUE(rig.masks.InvertSelectedMask());
    EXPECT_EQ(rig.Pixels(), std::vector<unsigned short>(1200, 65535));
    EXPECT_TRUE(rig.Mask().GetParam()->bOccupied);
    ASSERT_TRUE(rig.masks.ClearSelectedMask());
    EXPECT_EQ(rig.Pixels(), std::vector<unsigned short>(1200, 0));
    // Clearing also takes back the occupied flag that the inversion set.
    EXPECT_FALSE(rig.Mask().GetParam()->bOccupied);

    // Paste: refused without a copy; mode 3 onto itself empties the mask.
    rig.Ramp();
    EXPECT_FALSE(rig.masks.PasteToSelectedMask(0));
    ASSERT_TRUE(rig.masks.CopySelectedMask());
    ASSERT_TRUE(rig.masks.PasteToSelectedMask(3));
    EXPECT_EQ(rig.Pixels(), std::vector<unsigned short>(1200, 0));
    // The mask is all zero here as after a clear, but a paste leaves it occupied and active.
    EXPECT_TRUE(rig.Mask().GetParam()->bOccupied);
    EXPECT_TRUE(rig.Mask().GetParam()->bActive);
    // Mode 0 brings the copy back; after the next Prepare the copy is gone.
    ASSERT_TRUE(rig.masks.PasteToSelectedMask(0));
    const std::vector<unsigned short> copied = rig.Pixels();
    // The copy was taken from a ramp, so writing the ramp again gives the pixels the paste should
    // have produced. It also shows that the mode 3 paste left the copy intact.
    rig.Ramp();
    EXPECT_EQ(rig.Pixels(), copied);
    rig.masks.Prepare();
    // The mask is selected again so that the refusal below comes from the missing copy and not
    // from a missing selection.
    rig.masks.SelectMask(rig.sel);
    EXPECT_FALSE(rig.masks.PasteToSelectedMask(0));
    testing::internal::GetCapturedStdout();
}

TEST_F(SePaEngineLink, GradientsOneToEightyEightAreAcceptedOthersRefused)
{
    CSelectivePainter* p = Open(false);
    CSePa_MaskContainer& masks = *p->GetMaskContainer();
    testing::internal::CaptureStdout();
    // 0 and 89 are the direct neighbours of the accepted range 1 to 88. A refused number must
    // leave the layer switched off.
    for (int g : {0, 89, -1})
        EXPECT_FALSE(masks.AddGradientToSelectedMask(g)) << g;
    EXPECT_FALSE(masks.GetMask(m_Sel).GetParam()->bActive);
    for (int g : {1, 88}) {
        // The flag is reset in each round; otherwise the success with 1 would hide a failure of 88
        // to switch the layer on.
        masks.GetMask(m_Sel).GetParam()->bActive = false;
        EXPECT_TRUE(masks.AddGradientToSelectedMask(g)) << g;
        EXPECT_TRUE(masks.GetMask(m_Sel).GetParam()->bActive) << g;
        EXPECT_TRUE(masks.GetMask(m_Sel).GetParam()->bOccupied) << g;
    }
    const std::string log = testing::internal::GetCapturedStdout();
    // The refused number is logged as well; the capture covers both loops.
    EXPECT_NE(log.find("AddGradientToSelectedMask() -> Gradient: 89"), std::string::npos);
}

TEST_F(SePaEngineLink, SelectingAMaskDuringAShowingRedrawsRecomputesAndAsksForAnUpdate)
{
    CSelectivePainter* p = Open(true);
    CSePa_MaskContainer& masks = *p->GetMaskContainer();
    CSePa_MaskBuffer& m = masks.GetMask(m_Sel);
    // A full mask on an active layer makes the picture visible, so the alpha check at the end can
    // tell a redrawn picture from an empty one.
    std::fill(m.HandleClearPolicy(), m.HandleClearPolicy() + size_t(m.GetWidth()) * size_t(m.GetHeight()), 65535);
    QSignalSpy updates(&masks, &CSePa_MaskContainer::SigUpdate);
    const int calcs = p->GetPainter()->CalcCount();
    testing::internal::CaptureStdout();
    // Open has already selected this mask. Choosing it again still redraws the picture, runs one
    // calculation and sends one update.
    masks.OnSelectMask(m_Sel);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(masks.GetSelectedMask(), m_Sel);
    EXPECT_EQ(p->GetPainter()->CalcCount(), calcs + 1);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 17u);
    ASSERT_FALSE(masks.GetMaskImage().isNull());
    EXPECT_NE(qAlpha(masks.GetMaskImage().pixel(3, 3)), 0);
}
