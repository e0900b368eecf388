// The edge-aware brush: stamp, add, subtract, clip and smooth.
#include "engine/editing/mp_mask_brush.h"
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <vector>

namespace {

// Stamp position (kBrushC, kBrushC) lies under the cursor, so image column x maps to stamp column
// x - cursorX + kBrushC. The tests below use this mapping throughout.
constexpr int kBrushN = MP_BRUSH_STAMP_SIZE;
constexpr int kBrushC = MP_BRUSH_STAMP_CENTER;
using BrushBuffer = std::vector<unsigned short>;

// The brush stamp is one shared buffer that keeps its content between calls and between tests, so
// a test must compute or fill the stamp before it paints. Initialisation runs once for the suite,
// and the thread count goes back to 4 after each test.
class MaskBrush : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void TearDown() override
    {
        MP_InitThreadCount(4);
        MP_SetAllocFailAt(0);
    }
};

// A copy is needed to compare two stamps, because the next MP_UI_CalcBrushStamp overwrites the
// shared buffer.
BrushBuffer BrushStampCopy()
{
    const unsigned short* s = MP_UI_GetBrushStamp();
    return BrushBuffer(s, s + size_t(kBrushN) * kBrushN);
}

unsigned short BrushAt(const BrushBuffer& s, int c, int r)
{
    return s[size_t(r) * kBrushN + c];
}

BrushBuffer BrushGreyImage(int w, int h, unsigned short v)
{
    return BrushBuffer(size_t(w) * h * 3, v);
}

// Left of column edgeX black, from it on white.
BrushBuffer BrushStepImage(int w, int h, int edgeX)
{
    BrushBuffer img(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = edgeX; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                img[(size_t(y) * w + x) * 3 + k] = 60000;
    return img;
}

// The same seed gives the same image within a run, but the values drawn by
// uniform_int_distribution differ between standard libraries. Expected results must therefore be
// computed from the image and not written down as constants.
BrushBuffer BrushNoiseImage(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 65535);
    BrushBuffer img(size_t(w) * h * 3);
    // blocks of 16 x 16 so that there are flat areas and edges
    std::vector<unsigned short> blocks(size_t((w + 15) / 16) * ((h + 15) / 16) * 3);
    // The block grid is rounded up so that a partial block at the right or bottom has a colour
    // too: a width of 900 needs 57 blocks, the last one 4 pixels wide.
    for (unsigned short& b : blocks)
        b = (unsigned short)value(rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                img[(size_t(y) * w + x) * 3 + k] = blocks[(size_t(y / 16) * ((w + 15) / 16) + x / 16) * 3 + k];
    return img;
}

// Relative size 1 is a radius of 705 and size 0 still gives 1. The product is cut to an integer,
// so 300 / 705 may come out as 299 or 300 after float rounding; use this result and not the
// literal 300.
int BrushRadius(float sizeRel)
{
    return std::max(1, int(sizeRel * 705.0f));
}

// Writes straight into the shared stamp, so that the paint tests have known weights without
// depending on MP_UI_CalcBrushStamp.
void BrushFillStamp(unsigned short v)
{
    unsigned short* s = MP_UI_GetBrushStamp();
    std::fill(s, s + size_t(kBrushN) * kBrushN, v);
}

}  // namespace

TEST_F(MaskBrush, RecordFieldsInOrder)
{
    // Checks just the order of the fields, not their offsets, so padding may differ.
    EXPECT_LT(offsetof(SSePa_Brush, m_iMode), offsetof(SSePa_Brush, m_iBrushType));
    EXPECT_LT(offsetof(SSePa_Brush, m_iBrushType), offsetof(SSePa_Brush, m_iSizePx));
    EXPECT_LT(offsetof(SSePa_Brush, m_iSizePx), offsetof(SSePa_Brush, m_fSizeRel));
    EXPECT_LT(offsetof(SSePa_Brush, m_fSizeRel), offsetof(SSePa_Brush, m_fOpacity));
    EXPECT_LT(offsetof(SSePa_Brush, m_fOpacity), offsetof(SSePa_Brush, m_fEdgeDetect));
    EXPECT_LT(offsetof(SSePa_Brush, m_fEdgeDetect), offsetof(SSePa_Brush, m_fSoftness));
    EXPECT_LT(offsetof(SSePa_Brush, m_fSoftness), offsetof(SSePa_Brush, m_fTolerance));
}

TEST_F(MaskBrush, EdgeDetectionZeroReachesTheWholeDisc)
{
    const int w = 900, h = 700;
    const BrushBuffer img = BrushNoiseImage(w, h, 3);
    const float size = 300.0f / 705.0f;
    const int R = BrushRadius(size), R2 = R * R;
    // The first argument picks the brush type: 1 casts rays, 2 fills a disc. The four floats at
    // the end are relative size, opacity, edge detection and softness.
    MP_UI_CalcBrushStamp(2, 450, 350, w, h, img.data(), size, 1.0f, 0.0f, 0.0f);
    const BrushBuffer s = BrushStampCopy();
    // The disc falls off with the squared distance, from full weight at the cursor to 0 at the
    // radius. At half the radius three quarters remain, about 49151. The loop repeats the float
    // arithmetic, including the cut to int, because the comparison is exact.
    const float k = 65535.0f / float(R2);
    for (int r = 0; r < kBrushN; ++r)
        for (int c = 0; c < kBrushN; ++c) {
            const int d2 = (c - kBrushC) * (c - kBrushC) + (r - kBrushC) * (r - kBrushC);
            const unsigned short expect = d2 <= R2 ? (unsigned short)int(float(R2 - d2) * k) : 0;
            ASSERT_EQ(BrushAt(s, c, r), expect) << c << "," << r;
        }
    // every ray runs its full length
    MP_UI_CalcBrushStamp(1, 450, 350, w, h, img.data(), size, 1.0f, 0.0f, 0.0f);
    const BrushBuffer rays = BrushStampCopy();
    // The ray brush is probed in four directions, 3 pixels inside the radius and once 3 pixels
    // outside it, and not against an exact formula.
    for (const auto& p : {std::pair{kBrushC + R - 3, kBrushC}, std::pair{kBrushC - R + 3, kBrushC},
                          std::pair{kBrushC, kBrushC + R - 3}, std::pair{kBrushC, kBrushC - R + 3}})
        EXPECT_GT(BrushAt(rays, p.first, p.second), 0) << p.first << "," << p.second;
    EXPECT_EQ(BrushAt(rays, kBrushC + R + 3, kBrushC), 0);
    // the largest brush: rays run to the stamp's border and stop there
    MP_UI_CalcBrushStamp(1, 450, 350, w, h, img.data(), 1.0f, 1.0f, 0.0f, 0.0f);
    const BrushBuffer full = BrushStampCopy();
    for (const auto& p : {std::pair{kBrushC + 700, kBrushC}, std::pair{kBrushC - 700, kBrushC},
                          std::pair{kBrushC, kBrushC + 700}, std::pair{kBrushC, kBrushC - 700}})
        EXPECT_GT(BrushAt(full, p.first, p.second), 0) << p.first << "," << p.second;
}

TEST_F(MaskBrush, AStepEdgeStopsBothBrushes)
{
    const int w = 1000, h = 800;
    const BrushBuffer img = BrushStepImage(w, h, 500);
    const float size = 300.0f / 705.0f;
    // cursor 50 columns left of the step: stamp column 757 is the step
    MP_UI_CalcBrushStamp(2, 450, 400, w, h, img.data(), size, 1.0f, 1.0f, 0.0f);
    BrushBuffer s = BrushStampCopy();
    // The side away from the edge must still be painted; otherwise an empty stamp would pass the
    // zero checks that follow.
    EXPECT_GT(BrushAt(s, kBrushC - 200, kBrushC), 0);
    for (int r = 0; r < kBrushN; ++r)
        for (int c = kBrushC + 53; c < kBrushN; ++c)
            ASSERT_EQ(BrushAt(s, c, r), 0) << c << "," << r;
    MP_UI_CalcBrushStamp(1, 450, 400, w, h, img.data(), size, 1.0f, 1.0f, 0.0f);
    s = BrushStampCopy();
    EXPECT_GT(BrushAt(s, kBrushC - 200, kBrushC), 0);
    EXPECT_EQ(BrushAt(s, kBrushC + 150, kBrushC), 0);
    // without edge detection both cross it
    MP_UI_CalcBrushStamp(1, 450, 400, w, h, img.data(), size, 1.0f, 0.0f, 0.0f);
    EXPECT_GT(BrushAt(BrushStampCopy(), kBrushC + 150, kBrushC), 0);
    MP_UI_CalcBrushStamp(2, 450, 400, w, h, img.data(), size, 1.0f, 0.0f, 0.0f);
    EXPECT_GT(BrushAt(BrushStampCopy(), kBrushC + 150, kBrushC), 0);
}

TEST_F(MaskBrush, RelativeSizeZeroPaintsTheCentre)
{
    const BrushBuffer img = BrushGreyImage(20, 20, 1000);
    // Size 0 becomes radius 1, so the disc keeps its centre, with opacity 0.5 giving 65535 / 2 cut
    // to 32767. The direct neighbours have a squared distance of 1, equal to the squared radius,
    // and their weight is 0.
    MP_UI_CalcBrushStamp(2, 10, 10, 20, 20, img.data(), 0.0f, 0.5f, 0.0f, 0.0f);
    BrushBuffer s = BrushStampCopy();
    EXPECT_EQ(BrushAt(s, kBrushC, kBrushC), 32767);
    EXPECT_EQ(BrushAt(s, kBrushC + 1, kBrushC), 0);
    EXPECT_EQ(BrushAt(s, kBrushC, kBrushC - 1), 0);
    MP_UI_CalcBrushStamp(1, 10, 10, 20, 20, img.data(), 0.0f, 0.5f, 0.0f, 0.0f);
    s = BrushStampCopy();
    // The ray brush has no falloff at this size: the centre and its four neighbours all get 32767,
    // and the pixel two columns away stays 0.
    for (const auto& p : {std::pair{0, 0}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        EXPECT_EQ(BrushAt(s, kBrushC + p.first, kBrushC + p.second), 32767);
    EXPECT_EQ(BrushAt(s, kBrushC + 2, kBrushC), 0);
}

TEST_F(MaskBrush, RaycastIdenticalOnOneThreeAndEightThreads)
{
    const int w = 1600, h = 1200;
    const BrushBuffer img = BrushNoiseImage(w, h, 9);
    for (float edge : {0.3f, 0.8f}) {
        std::vector<BrushBuffer> stamps;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            // Edge detection and softness are both on, so the comparison covers the ray casting
            // and the blur after it. The stamps must match exactly, whatever share of the work
            // each thread gets.
            MP_UI_CalcBrushStamp(1, 800, 600, w, h, img.data(), 1.0f, 0.8f, edge, 0.3f);
            stamps.push_back(BrushStampCopy());
        }
        EXPECT_EQ(stamps[0], stamps[1]) << edge;
        EXPECT_EQ(stamps[0], stamps[2]) << edge;
    }
}

TEST_F(MaskBrush, SoftnessBlursTheStamp)
{
    const BrushBuffer img = BrushNoiseImage(1500, 1500, 2);
    MP_UI_CalcBrushStamp(2, 750, 750, 1500, 1500, img.data(), 1.0f, 1.0f, 0.5f, 0.0f);
    // Must be copied before the second call, which overwrites the stamp. This copy has softness 0
    // and is then blurred in place, with a scratch buffer as large as the stamp, to give the
    // result expected for softness 1.
    BrushBuffer expect = BrushStampCopy();
    BrushBuffer temp(expect.size());
    MP_MT_BlurUnsignedShortBufferWithTemp(70, 2, kBrushN, kBrushN, expect.data(), expect.data(), 2, 2,
                                          temp.data());
    MP_UI_CalcBrushStamp(2, 750, 750, 1500, 1500, img.data(), 1.0f, 1.0f, 0.5f, 1.0f);
    EXPECT_EQ(BrushStampCopy(), expect);
}

TEST_F(MaskBrush, BadImageLeavesTheStamp)
{
    const BrushBuffer img = BrushGreyImage(30, 30, 500);
    // Relative size 0.01 gives radius 7, so there is a painted stamp whose survival the bad calls
    // can be checked against.
    MP_UI_CalcBrushStamp(2, 15, 15, 30, 30, img.data(), 0.01f, 1.0f, 0.0f, 0.0f);
    const BrushBuffer before = BrushStampCopy();
    MP_UI_CalcBrushStamp(1, 15, 15, 0, 30, img.data(), 0.5f, 1.0f, 0.0f, 0.0f);
    MP_UI_CalcBrushStamp(1, 15, 15, 30, -4, img.data(), 0.5f, 1.0f, 0.0f, 0.0f);
    MP_UI_CalcBrushStamp(1, 15, 15, 30, 30, nullptr, 0.5f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(BrushStampCopy(), before);
    // hostile cursor and values: the patch repeats the nearest pixel
    for (int pos : {INT_MIN, -5000, 29, 30, INT_MAX})
        MP_UI_CalcBrushStamp(2, pos, pos, 30, 30, img.data(), 7.0f, -3.0f, 2.0f, -1.0f);
}

TEST_F(MaskBrush, CursorAtTheCornerTouchesOnlyTheCornerBlock)
{
    const int w = 2000, h = 1500;
    const BrushBuffer img = BrushGreyImage(w, h, 20000);
    MP_UI_CalcBrushStamp(2, 0, 0, w, h, img.data(), 1.0f, 1.0f, 0.0f, 0.0f);
    BrushBuffer mask(size_t(w) * h, 0);
    MP_UI_AddBrushToMask(0, 0, w, h, mask.data());
    EXPECT_GT(mask[0], 0);
    // Near the rim the weight is small but must not vanish: at distance 700 of 705 the stamp holds
    // about 926, which becomes 115 after the shift by 3 and still lifts a zero mask pixel to 459
    // in the first blend.
    EXPECT_GT(mask[700], 0);
    EXPECT_GT(mask[size_t(700) * w], 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With the cursor at (0, 0) the mask gets just the stamp's lower right quarter,
            // columns kBrushC to kBrushC + 706, so nothing beyond 706 may change.
            if (x > 706 || y > 706) {
                ASSERT_EQ(mask[size_t(y) * w + x], 0) << x << "," << y;
            }
        }
}

TEST_F(MaskBrush, PaintModesTable)
{
    // full-weight stamp: one add on 0 gives 49146
    BrushFillStamp(65535);
    BrushBuffer m(9, 0);
    MP_UI_AddBrushToMask(1, 1, 3, 3, m.data());
    // Weight 65535 >> 3 is 8191, about half of 16384. The first blend towards 65535 gives 32763
    // and the second gives 49146, so one call closes about three quarters of the distance.
    EXPECT_EQ(m, BrushBuffer(9, 49146));

    std::mt19937 rng(4);
    std::uniform_int_distribution<int> value(0, 65535);
    const int w = 64, h = 48;
    BrushBuffer start(size_t(w) * h);
    for (unsigned short& v : start)
        v = (unsigned short)value(rng);
    unsigned short* stamp = MP_UI_GetBrushStamp();
    for (size_t i = 0; i < size_t(kBrushN) * kBrushN; ++i)
        stamp[i] = (unsigned short)value(rng);
    const BrushBuffer st = BrushStampCopy();
    struct Case
    {
        const char* name;
        int target;
        int direction;
        // A plain function pointer takes lambdas without captures, so the calls below repeat the
        // cursor (30, 20) and the size 64 x 48 as literals. They must agree with w, h and the
        // offsets in the checking loop.
        void (*call)(unsigned short* mask);
    };
    const Case cases[] = {
        {"add", 65535, 1, [](unsigned short* mk) { MP_UI_AddBrushToMask(30, 20, 64, 48, mk); }},
        {"add-clip", 32768, 1, [](unsigned short* mk) { MP_UI_AddBrushToMaskClip(30, 20, 64, 48, mk, 32768); }},
        {"subtract", 0, -1, [](unsigned short* mk) { MP_UI_SubtractBrushFromMask(30, 20, 64, 48, mk); }},
        {"subtract-clip", 32768, -1,
         [](unsigned short* mk) { MP_UI_SubtractBrushFromMaskClip(30, 20, 64, 48, mk, 32768); }},
    };
    for (const Case& c : cases) {
        BrushBuffer mk = start;
        c.call(mk.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Dropping 3 bits leaves weights from 0 to 8191, at most half of 16384 per blend.
                // The two products then sum to at most 16384 * 65535, which still fits a signed
                // 32-bit int.
                const int w8 = BrushAt(st, x - 30 + kBrushC, y - 20 + kBrushC) >> 3;
                int v = start[size_t(y) * w + x];
                // One call blends twice, and the comparison with the target is made again each
                // time. Values already past the target stay as they are: add-clip to 32768 leaves
                // 40000 alone instead of pulling it down.
                for (int k = 0; k < 2; ++k)
                    if (c.direction > 0 ? v < c.target : v > c.target)
                        v = ((16384 - w8) * v + w8 * c.target) >> 14;
                const int got = mk[size_t(y) * w + x], was = start[size_t(y) * w + x];
                ASSERT_EQ(got, v) << c.name << " " << x << "," << y;
                if (c.direction > 0) {
                    // Adding may not lower a pixel or carry it over the target, unless it was
                    // there before. Subtracting is the mirror image.
                    ASSERT_TRUE(got >= was && (was >= c.target || got <= c.target)) << c.name;
                } else {
                    ASSERT_TRUE(got <= was && (was <= c.target || got >= c.target)) << c.name;
                }
            }
    }
}

TEST_F(MaskBrush, SmoothBlendsTowardsTheLocalMean)
{
    // The radius grows with the picture. The constant d below must equal the radius chosen for the
    // 57 x 41 mask, or the reference mean covers the wrong window.
    EXPECT_EQ(MP_CalcBrushSmoothRadius(600, 400), 4);
    EXPECT_EQ(MP_CalcBrushSmoothRadius(6000, 4000), 5);
    EXPECT_EQ(MP_CalcBrushSmoothRadius(9000, 6000), 6);

    std::mt19937 rng(6);
    std::uniform_int_distribution<int> value(0, 65535);
    const int w = 57, h = 41, d = 4;
    BrushBuffer start(size_t(w) * h);
    for (unsigned short& v : start)
        v = (unsigned short)value(rng);
    unsigned short* stamp = MP_UI_GetBrushStamp();
    for (size_t i = 0; i < size_t(kBrushN) * kBrushN; ++i)
        stamp[i] = (unsigned short)(value(rng) & ~7);  // some weights 0
    // The stored value 5 becomes weight 0 after the shift by 3, which adds pixels that must stay
    // untouched. The index stays in bounds because the random value is at most 65535 and the
    // product is divided by 65536.
    for (int i = 0; i < 3000; ++i)
        stamp[size_t(value(rng)) * size_t(kBrushN) * kBrushN / 65536] = 5;
    const BrushBuffer st = BrushStampCopy();
    // One cursor inside the mask and one at each of two opposite corners, where most of the stamp
    // falls outside.
    for (const auto& pos : {std::pair{20, 15}, std::pair{0, 0}, std::pair{56, 40}}) {
        BrushBuffer m = start;
        MP_UI_SmoothMaskWithBrush(pos.first, pos.second, w, h, m.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int wt = BrushAt(st, x - pos.first + kBrushC, y - pos.second + kBrushC) >> 3;
                int expect = start[size_t(y) * w + x];
                if (wt > 0) {
                    // The mean reads the original mask, so a pixel already smoothed must not
                    // influence its neighbours. The window is clipped at the borders and divided
                    // by the samples it really holds: 81 inside, but 25 at a corner.
                    long sum = 0, count = 0;
                    for (int yy = std::max(0, y - d); yy <= std::min(h - 1, y + d); ++yy)
                        for (int xx = std::max(0, x - d); xx <= std::min(w - 1, x + d); ++xx, ++count)
                            sum += start[size_t(yy) * w + xx];
                    expect = ((16384 - wt) * expect + wt * int(sum / count)) >> 14;
                }
                ASSERT_EQ(m[size_t(y) * w + x], expect) << x << "," << y;
            }
    }
}

TEST_F(MaskBrush, HostilePositionsAndSizesNeverLeaveTheMask)
{
    // A full-weight stamp would alter the value 100 wherever it touches the mask, so an unchanged
    // mask proves that nothing was painted.
    BrushFillStamp(65535);
    const int sizes[][2] = {{1, 1}, {3, 2}, {1500, 1}, {1, 1500}, {800, 900}};
    // The values sit on both sides of the stamp's reach: at -707 it ends just left of column 0 and
    // at -706 it touches it, while for a width of 1500 it still touches at 2206 and misses at
    // 2207.
    const int positions[] = {INT_MIN, -100000, -708, -707, -706, -1, 0, 1, 705, 706, 707, 708, 1499, 1500,
                             2206, 2207, 100000, INT_MAX};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        // The inner loop takes six chosen rows plus the row equal to px, which adds the diagonal
        // without running all pairs.
        for (int px : positions)
            for (int py : {positions[0], positions[3], positions[6], positions[9], positions[13],
                           positions[17], px}) {
                // exactly w x h: ASan reports any write past it
                BrushBuffer m(size_t(w) * h, 100);
                MP_UI_AddBrushToMask(px, py, w, h, m.data());
                MP_UI_SubtractBrushFromMaskClip(px, py, w, h, m.data(), 70000);
                MP_UI_SmoothMaskWithBrush(px, py, w, h, m.data());
                // Computed in 64 bits because INT_MIN - kBrushC and INT_MAX + kBrushC overflow an
                // int. The stamp reaches kBrushC pixels left of the cursor but kBrushC - 1 to the
                // right.
                const bool covers = int64_t(px) - kBrushC < w && int64_t(px) + kBrushC - 1 >= 0 &&
                                    int64_t(py) - kBrushC < h && int64_t(py) + kBrushC - 1 >= 0;
                if (!covers) {
                    ASSERT_EQ(m, BrushBuffer(m.size(), 100)) << w << "x" << h << " at " << px << "," << py;
                }
            }
    }
    // Empty or negative sizes and a null mask must be ignored. The four-pixel buffer is checked at
    // the end to show that none of these calls wrote to it.
    BrushBuffer m(4, 100);
    MP_UI_AddBrushToMask(0, 0, 0, 2, m.data());
    MP_UI_AddBrushToMask(0, 0, 2, -2, m.data());
    MP_UI_SmoothMaskWithBrush(0, 0, -2, 2, m.data());
    MP_UI_AddBrushToMask(0, 0, 2, 2, nullptr);
    MP_UI_SmoothMaskWithBrush(0, 0, 2, 2, nullptr);
    EXPECT_EQ(m, BrushBuffer(4, 100));
}
