/*
 * Checks the grey 16-bit map functions against small results worked out by hand, and against the
 * blur services they build on. Most cases call a function on a tiny map and compare every value,
 * including null, NaN and one-column input. Two functions also leave a 65536-entry table in
 * g_aiSharedLUT, which the next such call overwrites, so a test has to read it straight after the
 * call it belongs to. The later tests cover how rows are split into bands, equal bytes for
 * different thread counts, and the pipeline buffers' reported size.
 */
#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grey16_toolkit_test {

namespace {

using Grey16Map = std::vector<unsigned short>;

class Grey16Toolkit : public optest::OperatorTest
{
};

// A fixed seed gives the same noise on every run. Expected values are always derived from the same
// map, so the tests do not depend on the particular numbers.
Grey16Map MakeGrey16ToolkitNoise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    Grey16Map m(static_cast<size_t>(n));
    for (auto& v : m)
        v = static_cast<unsigned short>(d(rng));
    return m;
}

MP_Params* Grey16ToolkitParams()
{
    // Built on the first call and then shared by all callers until the process ends, so a test
    // must not change it. Everything but the three luminance weights is zero.
    static MP_Params* params = [] {
        auto* p = new MP_Params{};
        p->lumr = 0.299f;
        p->lumg = 0.587f;
        p->lumb = 0.114f;
        return p;
    }();
    return params;
}

} // namespace

TEST_F(Grey16Toolkit, BlendByMaskUsesFourteenBitWeights)
{
    struct Case { unsigned short mask, expect; };
    // The mask loses its two low bits to give a weight of 0 to 16383, and the result is 200 +
    // (59800 * weight >> 14). Mask 3 has weight 0; mask 4 has weight 1 and adds 3. A full mask of
    // 65535 has weight 16383, so it stops at 59996 and never quite reaches 60000.
    const Case cases[] = {{0, 200}, {32768, 30100}, {65535, 59996}, {3, 200}, {4, 200 + (59800 >> 14)}};
    for (const Case& c : cases) {
        const Grey16Map previous(3, 200), mask(1, c.mask);
        Grey16Map processed(3, 60000);
        MP_MT_BlendRGB48ByGrey16Mask(1, 1, previous.data(), processed.data(), mask.data());
        EXPECT_EQ(processed, Grey16Map(3, c.expect)) << "mask " << c.mask;
    }
    // Null pointers change nothing.
    const Grey16Map previous(3, 200), mask(1, 0);
    Grey16Map processed(3, 60000);
    MP_MT_BlendRGB48ByGrey16Mask(1, 1, nullptr, processed.data(), mask.data());
    MP_MT_BlendRGB48ByGrey16Mask(1, 1, previous.data(), processed.data(), nullptr);
    MP_MT_BlendRGB48ByGrey16Mask(1, 1, previous.data(), nullptr, mask.data());
    EXPECT_EQ(processed, Grey16Map(3, 60000));
}

TEST_F(Grey16Toolkit, NormalizeStretchesToTopOfRangeThroughSharedTable)
{
    Grey16Map map = {100, 400, 200, 399};
    MP_MT_NormalizeGrey16(map.data(), 4, 1, nullptr);
    // A value becomes (v - min) * 16383 / (max - min) * 4 in whole numbers. For 200 this is 100 *
    // 16383 / 300 = 5461, times 4 = 21844. The maximum lands on 16383 * 4 = 65532, not on 65535.
    EXPECT_EQ(map, (Grey16Map{0, 65532, 21844, 65312}));
    EXPECT_EQ(g_aiSharedLUT[100], 0);
    EXPECT_EQ(g_aiSharedLUT[400], 65532);
    // The table also covers values that the map does not hold: entries below the minimum are held
    // at 0 and those far above the maximum at 65535.
    EXPECT_EQ(g_aiSharedLUT[50], 0);
    EXPECT_EQ(g_aiSharedLUT[65535], 65535);

    Grey16Map two = {1000, 2000, 1500, 1000};
    MP_MT_NormalizeGrey16(two.data(), 2, 2, nullptr);
    EXPECT_EQ(two, (Grey16Map{0, 65532, 32764, 0}));

    // A range of one step: the table's top entries stay at the top.
    Grey16Map step = {7, 8};
    MP_MT_NormalizeGrey16(step.data(), 2, 1, nullptr);
    EXPECT_EQ(step, (Grey16Map{0, 65532}));
    // With a range of 1, entry 40000 works out as 39993 * 16383 * 4 = 2620821276, which is more
    // than a 32-bit int holds. A wrapped product would turn negative and end at 0 instead of the
    // top.
    EXPECT_EQ(g_aiSharedLUT[40000], 65535);
    EXPECT_EQ(g_aiSharedLUT[65535], 65535);

    // The filler 7 proves that the table is rewritten even for a flat map. Minimum and maximum are
    // equal there, so there is no range to divide by: the map stays as it is and every entry
    // becomes 65535.
    std::fill(g_aiSharedLUT, g_aiSharedLUT + 65536, 7);
    Grey16Map flat(12, 4321);
    MP_MT_NormalizeGrey16(flat.data(), 4, 3, nullptr);
    EXPECT_EQ(flat, Grey16Map(12, 4321));
    EXPECT_TRUE(std::all_of(g_aiSharedLUT, g_aiSharedLUT + 65536, [](int v) { return v == 65535; }));
}

TEST_F(Grey16Toolkit, SideBySideSqueezesEachRow)
{
    struct Case { int width, height; Grey16Map in, out; };
    // Each pair of columns is averaged into one, and the half-width row is written twice. In the
    // row of six, (2 + 4) / 2 = 3 opens both halves. With an odd width the last input column is
    // dropped and the last output column repeats its neighbour: five columns give 2 15 2 15 15.
    // The pair of 65535 needs a sum wider than 16 bits.
    const Case cases[] = {
        {6, 1, {2, 4, 12, 20, 30, 60}, {3, 16, 45, 3, 16, 45}},
        {3, 1, {7, 9, 100}, {8, 8, 8}},
        {5, 2, {1, 3, 10, 20, 99, 0, 0, 65535, 65535, 5}, {2, 15, 2, 15, 15, 0, 65535, 0, 65535, 65535}},
        {1, 3, {5, 6, 7}, {5, 6, 7}},  // a single column is left alone
    };
    for (const Case& c : cases) {
        Grey16Map map = c.in;
        MP_MT_Grey16ToSideBySide(map.data(), c.width, c.height, nullptr);
        EXPECT_EQ(map, c.out) << "width " << c.width;
    }
    MP_MT_Grey16ToSideBySide(nullptr, 4, 4, nullptr);
}

TEST_F(Grey16Toolkit, InvertStrengthAndMinimum)
{
    const Grey16Map original = MakeGrey16ToolkitNoise(7 * 5, 3);
    Grey16Map map = original;
    MP_MT_InvertGrey16(map.data(), 7, 5, 0, nullptr);
    EXPECT_EQ(map, original);
    MP_MT_InvertGrey16(map.data(), 7, 5, 1, nullptr);
    EXPECT_EQ(map[0], 65535 - original[0]);
    MP_MT_InvertGrey16(map.data(), 7, 5, 1, nullptr);
    EXPECT_EQ(map, original);

    // Only strengths from 0 up to just below 1 change the mask. NaN fails every ordered
    // comparison, so it needs a test that treats it like the other refused values.
    for (float s : {1.0f, 1.5f, -0.25f, std::numeric_limits<float>::quiet_NaN()}) {
        map = original;
        MP_MT_ScaleGrey16MaskStrength(map.data(), 7, 5, s, nullptr);
        EXPECT_EQ(map, original) << "strength " << s;
    }
    MP_MT_ScaleGrey16MaskStrength(map.data(), 7, 5, 0.0f, nullptr);
    EXPECT_EQ(map, Grey16Map(35, 65535));
    Grey16Map half = {1000, 0, 65535};
    MP_MT_ScaleGrey16MaskStrength(half.data(), 3, 1, 0.5f, nullptr);
    // The mask is pulled toward white, so strength 0 means 65535 everywhere, not black. At 0.5,
    // 1000 becomes 65535 - 64535 * 0.5 = 33267.5, truncated to 33267.
    EXPECT_EQ(half, (Grey16Map{33267, 32767, 65535}));

    Grey16Map acc = {5, 60000, 700, 0};
    const Grey16Map other = {6, 100, 700, 65535};
    MP_MT_CombineGrey16Min(acc.data(), other.data(), 2, 2, nullptr);
    EXPECT_EQ(acc, (Grey16Map{5, 100, 700, 0}));
}

TEST_F(Grey16Toolkit, ShowMixesTowardMaskThroughFloatScaling)
{
    const Grey16Map image = {1000, 30000, 65535, 257, 257, 257};
    const Grey16Map mask = {257, 0};
    // An amount of 2 out of 16384 would pull the 65535 channel toward 257 by about 8. An unchanged
    // image therefore shows that amounts up to 2 are skipped, not merely lost in rounding.
    for (int amount : {0, 1, 2, -5}) {
        Grey16Map rgb = image;
        MP_MT_ShowGrey16MaskOnRGB48(rgb.data(), mask.data(), 2, 1, amount, nullptr);
        EXPECT_EQ(rgb, image) << "amount " << amount;
    }
    Grey16Map rgb = image;
    MP_MT_ShowGrey16MaskOnRGB48(rgb.data(), mask.data(), 2, 1, 16384, nullptr);
    // At full amount the mask replaces the image, but its trip through float scaling ends just
    // under 257 and truncates to 256.
    EXPECT_EQ(rgb, (Grey16Map{256, 256, 256, 0, 0, 0}));
    // An amount beyond full counts as full.
    rgb = image;
    MP_MT_ShowGrey16MaskOnRGB48(rgb.data(), mask.data(), 2, 1, 40000, nullptr);
    EXPECT_EQ(rgb, (Grey16Map{256, 256, 256, 0, 0, 0}));
}

TEST_F(Grey16Toolkit, DetailMapOfConstantAndEdgeColumns)
{
    const int w = 6, h = 4;
    const Grey16Map flat(w * h, 12345);
    Grey16Map out(w * h, 1);
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1.0f, 0.0f, 8, w, h, flat.data(), out.data(), nullptr);
    EXPECT_EQ(out, Grey16Map(w * h, 6406));
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, -1.0f, 0.0f, 8, w, h, flat.data(), out.data(), nullptr);
    // 59129 is 65535 - 6406: the negative third argument inverts the map.
    EXPECT_EQ(out, Grey16Map(w * h, 59129));

    // Width 1: the map is left unchanged; null maps are refused.
    Grey16Map column(3, 77);
    const Grey16Map lum(3, 5000);
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1.0f, 0.0f, 8, 1, 3, lum.data(), column.data(), nullptr);
    MP_MT_CalcGrey16DetailMapRange(0.5f, 0.0f, 1.0f, 0.0f, 8, 1, 3, lum.data(), column.data(), nullptr);
    EXPECT_EQ(column, Grey16Map(3, 77));
    EXPECT_EQ(MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1.0f, 0.0f, 8, 4, 4, nullptr, out.data(), nullptr),
              MP_ZEROPOINTER);

    // Only the last column differs: column 0 sees it only in panorama mode.
    Grey16Map stripe(w * h, 1000);
    for (int y = 0; y < h; ++y)
        stripe[size_t(y * w + w - 1)] = 60000;
    // Column 0 has no left neighbour here, so the bright last column must not reach it and it
    // keeps the flat result. In panorama mode the last column becomes that neighbour. Column 1
    // stays flat in both modes, which shows a reach of one column.
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1.0f, 0.0f, 8, w, h, stripe.data(), out.data(), nullptr);
    EXPECT_EQ(out[0], 6406);
    EXPECT_EQ(out[1], 6406);
    MP_UI_SetPanoramaMode(1);
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1.0f, 0.0f, 8, w, h, stripe.data(), out.data(), nullptr);
    EXPECT_GT(out[0], 6406);
    EXPECT_EQ(out[1], 6406);
    EXPECT_EQ(out[size_t(w)], out[0]);
}

TEST_F(Grey16Toolkit, DetailRangeWritesSharedTable)
{
    const int w = 9, h = 7;
    const Grey16Map lum = MakeGrey16ToolkitNoise(w * h, 11);
    Grey16Map plain(w * h), ranged(w * h);
    MP_MT_CalcGrey16DetailMap(0.3f, 0.0f, 1.0f, 0.0f, 8, w, h, lum.data(), plain.data(), nullptr);
    // No valid entry is -1, so the loop below would find any part of the table that was left
    // unwritten.
    std::fill(g_aiSharedLUT, g_aiSharedLUT + 65536, -1);
    MP_MT_CalcGrey16DetailMapRange(0.3f, 0.0f, 1.0f, 0.0f, 8, w, h, lum.data(), ranged.data(), nullptr);
    EXPECT_EQ(ranged, plain);
    const auto [lo, hi] = std::minmax_element(plain.begin(), plain.end());
    // The expected table divides by the range, so the noise must have given at least two different
    // values.
    ASSERT_LT(*lo, *hi);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(g_aiSharedLUT[i], std::clamp(((i - *lo) * 16383 / (*hi - *lo)) * 4, 0, 65535)) << i;
    EXPECT_EQ(g_aiSharedLUT[*lo], 0);
    EXPECT_EQ(g_aiSharedLUT[*hi], 65532);
}

TEST_F(Grey16Toolkit, BlockArtifactMapAndItsOldName)
{
    // Nine rows are just enough to hold the first row of a second 8 x 8 cell. The luminance is
    // flat, so the differences in the map come from the position in the grid and not from the
    // picture.
    const int w = 16, h = 9;
    const Grey16Map lum(w * h, 100);
    Grey16Map a(w * h), b(w * h);
    MP_MT_CalcGrey16BlockArtifactMap(1.0f, 0.0f, 1.0f, 8, w, h, lum.data(), a.data(), nullptr);
    EXPECT_EQ(a[0], 65535);
    EXPECT_EQ(a[size_t(3 * w + 3)], 9362);
    EXPECT_EQ(a[size_t(8 * w + 8)], 65535);  // the grid restarts at row and column 8
    EXPECT_EQ(a[size_t(7 * w + 7)], 65535);
    MP_MT_CalcGrey16BlockGridMap(1.0f, 0.0f, 1.0f, 8, w, h, lum.data(), b.data(), nullptr);
    EXPECT_EQ(a, b);
    Grey16Map keep(w * h, 5);
    MP_MT_CalcGrey16BlockArtifactMap(1.0f, 0.0f, 1.0f, 8, w, h, nullptr, keep.data(), nullptr);
    EXPECT_EQ(keep, Grey16Map(w * h, 5));
}

TEST_F(Grey16Toolkit, BlurRadiusChoosesPasses)
{
    const int w = 23, h = 17;
    const Grey16Map original = MakeGrey16ToolkitNoise(w * h, 5);
    for (float r : {0.9f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Grey16Map map = original, scratch(w * h);
        MP_MT_BlurGrey16(map.data(), w, h, r);
        EXPECT_EQ(map, original) << "radius " << r;
        MP_MT_BlurGrey16WithBuffer(map.data(), w, h, r, scratch.data());
        EXPECT_EQ(map, original) << "radius " << r;
    }
    struct Case { float radius; int service, passes; };
    // The whole part of the radius goes to the blur service and a fraction adds a second pass: 3.7
    // runs radius 3 twice, while 1.0 runs once.
    for (const Case& c : {Case{1.0f, 1, 1}, Case{1.5f, 1, 2}, Case{3.7f, 3, 2}}) {
        Grey16Map map = original, expect = original;
        MP_MT_BlurGrey16(map.data(), w, h, c.radius);
        MP_MT_BlurUnsignedShortBufferKernelSize(c.service, c.passes, w, h, expect.data(), expect.data(), 2, 2);
        EXPECT_EQ(map, expect) << "radius " << c.radius;
        // Without this check the comparison would also pass if both calls did nothing.
        EXPECT_NE(map, original);
        Grey16Map withBuffer = original, scratch(w * h), temp(w * h);
        // The expected map is built again from the original because this variant is compared with
        // another service, the one that takes a scratch buffer.
        expect = original;
        MP_MT_BlurGrey16WithBuffer(withBuffer.data(), w, h, c.radius, scratch.data());
        MP_MT_BlurUnsignedShortBufferWithTemp(c.service, c.passes, w, h, expect.data(), expect.data(), 2, 2,
                                              temp.data());
        EXPECT_EQ(withBuffer, expect) << "radius " << c.radius;
    }
}

TEST_F(Grey16Toolkit, LuminanceUsesTruncatedFourteenBitWeights)
{
    const Grey16Map rgb = {16384, 0, 0, 0, 16384, 0, 0, 0, 16384, 65535, 65535, 65535};
    Grey16Map out(4);
    MP_MT_CalcGrey16Luminance(rgb.data(), nullptr, out.data(), 4, 1, Grey16ToolkitParams());
    // The weights are the fractions times 16384, truncated: 0.299 gives 4898, 0.587 gives 9617 and
    // 0.114 gives 1867. They add up to 16382, so white comes out as 65527 and not 65535.
    EXPECT_EQ(out, (Grey16Map{4898, 9617, 1867, (65535 * (4898 + 9617 + 1867)) >> 14}));
    // Per-pixel weights count only with positive flags.
    const Grey16Map weights(12, 10000);
    MP_MT_CalcGrey16Luminance(rgb.data(), weights.data(), out.data(), 4, 1, Grey16ToolkitParams());
    EXPECT_EQ(out[0], 4898);
    MP_UI_SetLuminancePerPixelFlags(1);
    MP_MT_CalcGrey16Luminance(rgb.data(), weights.data(), out.data(), 4, 1, Grey16ToolkitParams());
    // The per-pixel weights replace the three fixed ones and are shifted by 15 bits: 16384 * 10000
    // >> 15 = 5000. White sums three weights to 30000 of 32768 and gives 59999.
    EXPECT_EQ(out[0], (16384 * 10000) >> 15);
    EXPECT_EQ(out[3], (65535LL * 30000) >> 15);
}

TEST_F(Grey16Toolkit, BandCountsAndRowCoverage)
{
    struct Cap { int capacity, width, height, bands; };
    // The sizes sit on both sides of 250000, 1000000 and 1500000 pixels, where the band count
    // changes. The capacity caps the count, but at least one band remains. 40000 x 60000 is
    // 2400000000 pixels, beyond a 32-bit int, and must still count as large.
    const Cap caps[] = {{64, 499, 500, 8},     {64, 500, 500, 12},   {64, 999, 1000, 16}, {64, 1000, 1000, 32},
                        {64, 1224, 1225, 32},  {64, 1500, 1000, 64}, {3, 10, 10, 3},      {0, 10, 10, 1},
                        {10, 40000, 60000, 10}};
    for (const Cap& c : caps)
        EXPECT_EQ(MP_MT_Grey16CappedBands(c.capacity, c.width, c.height), c.bands)
            << c.capacity << " " << c.width << "x" << c.height;

    for (int threads : {1, 2, 7, 64})
        for (int h : {1, 63, 64 * threads + 1})
            for (int n : {1, 3, 8, threads}) {
                // One int per row lets bands on different threads write without sharing an
                // element. The heights include a single row for several bands and one row more
                // than an even split. The thread number only shapes h and n here; the pool itself
                // is not resized.
                std::vector<int> seen(static_cast<size_t>(h), 0);
                TaskFuncParams tmpl{};
                tmpl.job = &seen;
                MP_MT_RunGrey16Bands(
                    [](TaskFuncParams t) {
                        auto& rows = *static_cast<std::vector<int>*>(t.job);
                        for (int y = t.y0; y < t.y1; ++y)
                            ++rows[static_cast<size_t>(y)];
                    },
                    &tmpl, h, n);
                // The counts are read right after the call, so it has to wait for all bands before
                // it returns. A 0 would be a missed row, a 2 an overlap.
                EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int v) { return v == 1; }))
                    << "h " << h << " bands " << n;
            }
}

TEST_F(Grey16Toolkit, ThreadCountsGiveIdenticalBytes)
{
    const int w = 131, h = 97;
    const Grey16Map lum = MakeGrey16ToolkitNoise(w * h, 21);
    const Grey16Map other = MakeGrey16ToolkitNoise(w * h, 22);
    const Grey16Map rgb = MakeGrey16ToolkitNoise(w * h * 3, 23);
    const Grey16Map rgb2 = MakeGrey16ToolkitNoise(w * h * 3, 24);
    auto runAll = [&] {
        std::vector<Grey16Map> r;
        Grey16Map m = lum;
        MP_MT_NormalizeGrey16(m.data(), w, h, nullptr);
        r.push_back(m);
        // These steps work in place on the normalized map, so a difference in an early step
        // carries through to the later ones. That is why the map is also stored before them.
        MP_MT_InvertGrey16(m.data(), w, h, 1, nullptr);
        MP_MT_ScaleGrey16MaskStrength(m.data(), w, h, 0.3f, nullptr);
        MP_MT_CombineGrey16Min(m.data(), other.data(), w, h, nullptr);
        MP_MT_Grey16ToSideBySide(m.data(), w, h, nullptr);
        r.push_back(m);
        Grey16Map d(w * h);
        MP_MT_CalcGrey16DetailMapRange(0.7f, 0.4f, -1.0f, 0.0f, MP_GetThreadCount(), w, h, lum.data(), d.data(),
                                       nullptr);
        r.push_back(d);
        // The table is copied at once, while it still belongs to the detail call; its earlier
        // content came from the normalize step.
        r.emplace_back(g_aiSharedLUT, g_aiSharedLUT + 65536);
        MP_MT_CalcGrey16BlockArtifactMap(0.2f, -0.6f, 1.0f, MP_GetThreadCount(), w, h, lum.data(), d.data(),
                                         nullptr);
        r.push_back(d);
        Grey16Map img = rgb2;
        MP_MT_BlendRGB48ByGrey16Mask(w, h, rgb.data(), img.data(), lum.data());
        MP_MT_ShowGrey16MaskOnRGB48(img.data(), other.data(), w, h, 9000, nullptr);
        r.push_back(img);
        MP_MT_CalcGrey16Luminance(img.data(), nullptr, d.data(), w, h, Grey16ToolkitParams());
        r.push_back(d);
        return r;
    };
    // The single-thread run is the reference. 131 x 97 does not divide evenly into 3 or 8 bands,
    // so bands of unequal height are covered too.
    MP_InitThreadCount(1);
    const auto one = runAll();
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        const auto many = runAll();
        ASSERT_EQ(many.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_TRUE(many[i] == one[i]) << "step " << i << " threads " << threads;
    }
}

TEST_F(Grey16Toolkit, SmallerRunAfterLargerKeepsRequestedSize)
{
    // A live preview keeps the larger buffers; a smaller run must still see
    // its own size so that the chain's blend runs.
    MP_UI_SetLivePreviewMode(1);
    MP_AllocPipelineBuffers(64, 48, 1);
    // In live preview this call keeps the 64 x 48 buffers, so the next request fits into them. The
    // getters must then report 20 x 10, not the size of the memory that is held.
    MP_FreePipelineBuffers(0);
    MP_AllocPipelineBuffers(20, 10, 1);
    EXPECT_EQ(MP_GetPipelineBufferWidth(), 20);
    EXPECT_EQ(MP_GetPipelineBufferHeight(), 10);
    unsigned short* pipeImage = MP_GetPipelineImageBuffer();
    ASSERT_NE(pipeImage, nullptr);
    // Live preview is switched off before the final free so that the kept buffers are not carried
    // into the next test.
    MP_UI_SetLivePreviewMode(0);
    MP_FreePipelineBuffers(1);
}

}  // namespace grey16_toolkit_test
