/*
 * Runs an exposure's rotate, mirror, flip, crop and preview reset on synthetic data and compares
 * the buffers before and after. A helper allocates an exposure and fills its image, preview and
 * manual weights by formula; SBuffers then deep-copies sizes and buffers, so a test keeps a
 * snapshot across the in-place operation. Expected preview sizes come from MP_CalcPreviewSize with
 * the budget the test has just set. That budget and the abort flag are engine-wide state, so they
 * are set before the call that depends on them.
 */
#include "model/exposure.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Exposure of the given sizes whose four buffers hold distinct values.
std::unique_ptr<CExposure> ExposureTransformMakeExposure(int w, int h, int pw, int ph)
{
    // Sizes go in before Allocate, which takes no arguments; a failed allocation gives null. The
    // fills wrap at 16 bits, but the odd factors keep any 65536 consecutive entries distinct:
    // image entry 5958 is 65539, stored as 3, a value no earlier entry has.
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iPreviewWidth = pw;
    e->m_iPreviewHeight = ph;
    if (!e->Allocate())
        return nullptr;
    for (int i = 0; i < w * h * 3; ++i)
        e->m_pImage[i] = uint16_t(i * 11 + 1);
    for (int i = 0; i < w * h; ++i)
        e->m_pManualWeight[i] = int16_t(i * 5 - 20000);
    for (int i = 0; i < pw * ph * 3; ++i)
        e->m_pPreview[i] = uint16_t(60000 - i * 13);
    for (int i = 0; i < pw * ph; ++i)
        e->m_pManualWeightPreview[i] = int16_t(500 - i * 3);
    return e;
}

// Snapshot of the four transformed buffers and the sizes.
struct SBuffers
{
    // The sizes are declared before the vectors because members are initialised in declaration
    // order and the vector ranges are computed from them.
    int w, h, pw, ph;
    std::vector<uint16_t> image, preview;
    std::vector<int16_t> manual, manualPreview;

    explicit SBuffers(const CExposure& e)
        : w(e.m_iWidth), h(e.m_iHeight), pw(e.m_iPreviewWidth), ph(e.m_iPreviewHeight),
          image(e.m_pImage, e.m_pImage + size_t(w) * h * 3),
          preview(e.m_pPreview, e.m_pPreview + size_t(pw) * ph * 3),
          manual(e.m_pManualWeight, e.m_pManualWeight + size_t(w) * h),
          manualPreview(e.m_pManualWeightPreview, e.m_pManualWeightPreview + size_t(pw) * ph)
    {
    }
    // Sizes are compared too, since a 3 x 2 and a 2 x 3 buffer can hold the same values in the
    // same order.
    bool operator==(const SBuffers& o) const
    {
        return w == o.w && h == o.h && pw == o.pw && ph == o.ph && image == o.image &&
               preview == o.preview && manual == o.manual && manualPreview == o.manualPreview;
    }
    // Points at the first of three interleaved channels inside this snapshot, so the pointer is
    // valid only as long as the snapshot. With w = 5, Pixel(4, 1) starts at entry (1 * 5 + 4) * 3
    // = 27.
    const uint16_t* Pixel(int x, int y) const { return &image[(size_t(y) * w + x) * 3]; }
    int16_t Manual(int x, int y) const { return manual[size_t(y) * w + x]; }
};

class ExposureTransform : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(8, 0, 0); }
    // Clears the abort flag that one test raises, even when a check there has failed, so it does
    // not leak into later tests.
    void TearDown() override { MP_UI_SetCalcAbort(0); }
};

TEST_F(ExposureTransform, QuarterTurnsMovePixelsAndSwapSizes)
{
    // 3 x 2 image; left: old (2, 0) -> (0, 0), old (0, 0) -> (0, 2);
    // right: old (0, 0) -> (1, 0), old (2, 0) -> (1, 2), old (0, 1) -> (0, 0).
    struct Move { int ox, oy, nx, ny; };
    // A left turn sends (x, y) to (y, w - 1 - x) and a right turn to (h - 1 - y, x), with the old
    // w and h. For (0, 1) that gives (1, 2) and (0, 0).
    struct Case { bool left; std::vector<Move> moves; };
    const Case cases[] = {
        {true, {{2, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 1, 1}, {0, 1, 1, 2}, {2, 1, 1, 0}}},
        {false, {{0, 0, 1, 0}, {2, 0, 1, 2}, {0, 1, 0, 0}, {2, 1, 0, 2}, {1, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        auto e = ExposureTransformMakeExposure(3, 2, 3, 2);
        const SBuffers old(*e);
        c.left ? e->RotateLeft() : e->RotateRight();
        const SBuffers now(*e);
        EXPECT_EQ(now.w, 2);
        EXPECT_EQ(now.h, 3);
        EXPECT_EQ(now.pw, 2);
        EXPECT_EQ(now.ph, 3);
        for (const Move& m : c.moves) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(now.Pixel(m.nx, m.ny)[k], old.Pixel(m.ox, m.oy)[k])
                    << c.left << " " << m.ox << "," << m.oy;
            EXPECT_EQ(now.Manual(m.nx, m.ny), old.Manual(m.ox, m.oy));
        }
    }
}

TEST_F(ExposureTransform, InversePairsRestoreAllFourBuffers)
{
    using Op = std::function<void(CExposure&)>;
    struct Case { const char* name; std::vector<Op> ops; };
    const Op left = [](CExposure& e) { e.RotateLeft(); };
    const Op right = [](CExposure& e) { e.RotateRight(); };
    const Op mirror = [](CExposure& e) { e.Mirror(); };
    const Op flip = [](CExposure& e) { e.Flip(); };
    // Two lefts make a half turn, and so does a mirror plus a flip, so the last list also ends
    // where it began.
    const Case cases[] = {
        {"left right", {left, right}},
        {"right left", {right, left}},
        {"mirror mirror", {mirror, mirror}},
        {"flip flip", {flip, flip}},
        {"four lefts", {left, left, left, left}},
        {"two lefts = mirror flip", {left, left, mirror, flip}},
    };
    struct Size { int w, h, pw, ph; };
    const Size sizes[] = {{37, 23, 13, 8}, {1, 9, 1, 4}, {200, 130, 71, 46}};
    for (const Size& s : sizes)
        for (const Case& c : cases) {
            auto e = ExposureTransformMakeExposure(s.w, s.h, s.pw, s.ph);
            const SBuffers before(*e);
            // Records whether some step altered the exposure; without it, operations that do
            // nothing would pass as a perfect restore.
            bool changed = false;
            for (size_t i = 0; i < c.ops.size(); ++i) {
                c.ops[i](*e);
                changed |= !(SBuffers(*e) == before);
            }
            EXPECT_TRUE(SBuffers(*e) == before) << c.name << " " << s.w << "x" << s.h;
            // In a single column a mirror has nothing to swap, so the mirror pair on the 1 x 9
            // exposure rightly leaves the flag false.
            if (s.w > 1) {
                EXPECT_TRUE(changed) << c.name;
            }
        }
}

TEST_F(ExposureTransform, MirrorAndFlipMoveEdgesOnEveryBuffer)
{
    auto e = ExposureTransformMakeExposure(5, 4, 3, 2);
    const SBuffers old(*e);
    e->Mirror();
    const SBuffers mirrored(*e);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(mirrored.Pixel(0, 1)[k], old.Pixel(4, 1)[k]);
    EXPECT_EQ(mirrored.Manual(1, 3), old.Manual(3, 3));
    // The preview is three pixels wide, so weight 0 now holds old weight 2, and colour entry 0
    // holds old entry 2 * 3 = 6.
    EXPECT_EQ(mirrored.manualPreview[0], old.manualPreview[2]);
    EXPECT_EQ(mirrored.preview[0], old.preview[6]);

    // The second mirror undoes the first, so the flip alone can be compared with the original
    // snapshot.
    e->Mirror();
    e->Flip();
    const SBuffers flipped(*e);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(flipped.Pixel(2, 0)[k], old.Pixel(2, 3)[k]);
    EXPECT_EQ(flipped.Manual(4, 1), old.Manual(4, 2));
    EXPECT_EQ(flipped.manualPreview[0], old.manualPreview[3]);

    auto column = ExposureTransformMakeExposure(1, 6, 1, 3);
    const SBuffers single(*column);
    column->Mirror();
    EXPECT_TRUE(SBuffers(*column) == single);
}

TEST_F(ExposureTransform, NothingChangesWhileTheEngineAborts)
{
    MP_UI_SetCalcAbort(1);
    auto e = ExposureTransformMakeExposure(9, 5, 4, 2);
    const SBuffers before(*e);
    // The two turns cancel, but the mirror and flip amount to a half turn, so the whole sequence
    // would leave a different image if it were carried out.
    e->RotateLeft();
    e->Mirror();
    e->Flip();
    e->RotateRight();
    EXPECT_TRUE(SBuffers(*e) == before);
}

TEST_F(ExposureTransform, CropKeepsTheRectangleAndClearsThePreviewWeights)
{
    MP_UI_SetPreviewMegapixels(1.0f);
    struct Case { int x0, y0, x1, y1; bool rebuild; };
    const Case cases[] = {
        {0, 0, 60, 40, false},   // whole image
        {7, 3, 50, 31, false},
        {0, 5, 60, 40, true},
        {12, 0, 13, 40, true},   // one column
    };
    for (const Case& c : cases) {
        auto e = ExposureTransformMakeExposure(60, 40, 30, 20);
        const SBuffers old(*e);
        e->Crop(c.x0, c.y0, c.x1, c.y1, c.rebuild);
        const SBuffers now(*e);
        // x1 and y1 are exclusive: the second case keeps columns 7 to 49 and rows 3 to 30, which
        // is 43 x 28 pixels.
        const int W = c.x1 - c.x0, H = c.y1 - c.y0;
        ASSERT_EQ(now.w, W);
        ASSERT_EQ(now.h, H);
        float pw = 0, ph = 0;
        MP_CalcPreviewSize(W, H, 1.0f, &pw, &ph, nullptr);
        EXPECT_EQ(now.pw, int(pw));
        EXPECT_EQ(now.ph, int(ph));
        // Mismatches are counted and checked once, so a bad crop gives one message rather than one
        // per channel.
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                for (int k = 0; k < 3; ++k)
                    wrong += now.Pixel(x, y)[k] != old.Pixel(c.x0 + x, c.y0 + y)[k];
                wrong += now.Manual(x, y) != old.Manual(c.x0 + x, c.y0 + y);
            }
        EXPECT_EQ(wrong, 0) << c.x0 << "," << c.y0;
        // With rebuild set, the preview must equal a fresh resample of the whole cropped image;
        // otherwise the preview weights must be zero throughout the new preview size.
        if (c.rebuild) {
            std::vector<uint16_t> preview(now.preview.size());
            MP_ResampleRegion(now.pw, now.ph, now.pw, W, H, 0, 0, W, H, now.image.data(),
                              preview.data());
            EXPECT_EQ(now.preview, preview);
        } else {
            EXPECT_EQ(now.manualPreview, std::vector<int16_t>(now.manualPreview.size(), 0));
        }
    }
}

TEST_F(ExposureTransform, CropGrowsThePreviewWhenTheBudgetAllows)
{
    MP_UI_SetPreviewMegapixels(0.1f);
    float pw = 0, ph = 0;
    MP_CalcPreviewSize(800, 600, 0.1f, &pw, &ph, nullptr);
    auto e = ExposureTransformMakeExposure(800, 600, int(pw), int(ph));
    ASSERT_TRUE(e);
    // The exposure was allocated with a preview for the smaller budget. The 700 x 500 crop has
    // 0.35 million pixels, which fits the raised budget, so the preview takes the full size and
    // needs larger buffers than before.
    MP_UI_SetPreviewMegapixels(1.0f);
    e->Crop(50, 40, 750, 540, true);
    ASSERT_EQ(e->m_iPreviewWidth, 700);
    ASSERT_EQ(e->m_iPreviewHeight, 500);
    const SBuffers now(*e);
    EXPECT_EQ(now.preview, now.image);   // same size: an exact copy
}

TEST_F(ExposureTransform, ResetPreviewBuffersFollowsTheBudget)
{
    // The 10 x 10 starting preview is unrelated to the budget, so the sizes checked below have to
    // come from the reset.
    auto e = ExposureTransformMakeExposure(400, 300, 10, 10);
    MP_UI_SetPreviewMegapixels(0.1f);
    e->ResetPreviewBuffers();
    float pw = 0, ph = 0;
    MP_CalcPreviewSize(400, 300, 0.1f, &pw, &ph, nullptr);
    EXPECT_EQ(e->m_iPreviewWidth, int(pw));
    EXPECT_EQ(e->m_iPreviewHeight, int(ph));
    const SBuffers now(*e);
    EXPECT_EQ(now.manualPreview, std::vector<int16_t>(now.manualPreview.size(), 0));
}

}  // namespace
