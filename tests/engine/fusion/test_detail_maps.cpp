/*
 * Checks the detail weight maps: for each pixel of an exposure stack, a member either selects
 * images with 65535 and rejects them with 0, or gives a graded weight by distance from the other
 * images. DetailStack owns the images and maps and hands raw pointers to the engine's record, the
 * members run on that record, and the tests read the maps back. Most stacks are uniform, so one
 * expected value holds for the whole map and a skipped row shows up. Further tests cover the
 * compression curve, threading, lack of memory, progress reports and the sort with companion
 * arrays.
 */
#include "engine/fusion/mp_detail_maps.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Image = std::vector<uint16_t>;
using DetailMapsMap = std::vector<uint16_t>;

// Differs from 0 and 65535, the two selection results, so a pixel that was never written can be
// told from a rejected one.
constexpr uint16_t kUnwritten = 12345;

// A stack record with its own images and maps (maps start at kUnwritten).
struct DetailStack
{
    int w, h;
    std::vector<Image> images;
    std::vector<DetailMapsMap> maps;
    // The record only borrows the buffers of the two vectors above, so they must not be resized
    // while it is in use.
    std::unique_ptr<SExposureStack> rec = std::make_unique<SExposureStack>();

    DetailStack(int width, int height, std::vector<Image> imgs) : w(width), h(height), images(std::move(imgs))
    {
        MP_InitExposureStack(rec.get());
        rec->iWidth = w;
        rec->iHeight = h;
        // The maps get their final size before their addresses go into the record. Assigning them
        // later could move the buffers and leave the record with stale pointers.
        maps.assign(images.size(), DetailMapsMap(size_t(w) * h, kUnwritten));
        for (size_t i = 0; i < images.size(); ++i) {
            rec->apImages[i] = images[i].data();
            rec->apWeightMaps[i] = maps[i].data();
        }
    }
    int N() const { return int(images.size()); }
    uint16_t At(int n, int x, int y) const { return maps[size_t(n)][size_t(y) * w + x]; }
    int Count(int n, uint16_t v) const
    {
        int c = 0;
        for (uint16_t m : maps[size_t(n)])
            c += m == v;
        return c;
    }
    // Every map holds w x h entries, so a full count means that no pixel has another value.
    bool All(int n, uint16_t v) const { return Count(n, v) == w * h; }
};

Image Grey(int w, int h, uint16_t v)
{
    return fusiontest::Flat(w, h, v, v, v);
}

using fusiontest::Flat;

class DetailMapTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(4, 0, 0); }
    // The memory test lowers this global limit. Resetting it here keeps later tests from failing
    // for lack of memory, even if that test stops at an assertion.
    void TearDown() override { MP_UI_SetDetailBandMemoryLimit(0); }
};

TEST_F(DetailMapTest, CurveIsNearlyTheIdentityWithoutCompression)
{
    std::vector<int> t(65536);
    MP_MT_CreateDetailCurveTable(0.0f, t.data());
    // Truncation to int may lose one step, hence the tolerance of 1.
    for (int i = 0; i < 65536; ++i)
        ASSERT_NEAR(t[size_t(i)], i, 1) << i;
    for (float s : {0.5f, 1.0f}) {
        MP_MT_CreateDetailCurveTable(s, t.data());
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[65535], 65535);
        EXPECT_GT(t[8000], 8000);     // darks lifted
        EXPECT_LT(t[57000], 57000);   // brights lowered
        EXPECT_NEAR(t[32768], 32768, 2);
    }
}

// The compression curve worked from its definition in single precision:
// k = -1.7 S, t = i / 65535, s = 0.5 + 0.5 sin((2t - 1) pi / 2),
// T = trunc(65535 clamp(k s + (1 - k) t, 0, 1)).
int CurveEntry(float S, int i)
{
    // k is negative, so a part of the S-shaped sine is subtracted from an enlarged straight line.
    // The two factors add up to 1, which keeps 0, the middle and the top in place. At S = 1 the
    // slope in the middle is 2.7 - 1.7 pi / 2, about 0.03, so the curve is almost flat there but
    // still rises.
    const float k = -1.7f * S;
    const float t = float(i) * (1.0f / 65535.0f);
    const float s = 0.5f + 0.5f * std::sin((2.0f * t - 1.0f) * 3.14159265358979f / 2.0f);
    // For S = 0.5 and i = 16384: k = -0.85, t = 0.25 and s = 0.1464, so the blend is 0.338 and the
    // entry 22152.
    return int(65535.0f * std::clamp(k * s + (1.0f - k) * t, 0.0f, 1.0f));
}

TEST_F(DetailMapTest, CurveEntriesFollowTheCompressionFormula)
{
    struct SCase
    {
        float S;
        int i, expected;
    };
    // A few entries worked by hand (double precision, truncated): they pin
    // the constants independently of the single-precision helper below.
    const SCase cases[] = {
        {0.25f, 8000, 10388},  {0.25f, 32768, 32767}, {0.25f, 57000, 54522},
        {0.5f, 8000, 12776},   {0.5f, 16384, 22152},  {0.5f, 57000, 52044},
        {1.0f, 8000, 17553},   {1.0f, 16384, 27920},  {1.0f, 49151, 37614}, {1.0f, 57000, 47088},
    };
    std::vector<int> t(65536);
    for (const SCase& c : cases) {
        MP_MT_CreateDetailCurveTable(c.S, t.data());
        EXPECT_NEAR(t[size_t(c.i)], c.expected, 1) << "S " << c.S << " i " << c.i;
    }
    // Every entry against the formula in single precision (one step of
    // slack for the last bit of sin and contraction).
    for (const float S : {0.25f, 0.5f, 1.0f}) {
        MP_MT_CreateDetailCurveTable(S, t.data());
        // Counts the entries that are not exactly equal. The tolerance of 1 alone would accept a
        // table shifted by one step throughout; the bound of 64 does not.
        int off = 0;
        for (int i = 0; i < 65536; ++i) {
            const int want = CurveEntry(S, i);
            ASSERT_NEAR(t[size_t(i)], want, 1) << "S " << S << " i " << i;
            off += t[size_t(i)] != want ? 1 : 0;
        }
        EXPECT_LT(off, 64) << S;
        EXPECT_EQ(t[0], 0);
        // The top entry is 65535 x (k s + (1 - k) t) with t one float step
        // below 1: 65534 at S = 0.25, 65535 at 0.5 and 1.
        EXPECT_EQ(t[65535], CurveEntry(S, 65535));
        EXPECT_GE(t[65535], 65534);
    }
}

TEST_F(DetailMapTest, MedianKeepsTheConsensusRun)
{
    struct Case
    {
        // The greys are not always in rising order, so a member that sorts them must map its
        // choice back to the original image numbers.
        std::vector<uint16_t> greys;
        std::vector<bool> selected;
    };
    // V = 2: threshold 416. {0, 300} is a run and 5000 starts its own; runs of
    // equal length go to the smaller spread, then to the lower one.
    const Case cases[] = {
        {{0, 300, 5000}, {true, true, false}},
        {{0, 300, 500}, {true, true, false}},
        {{1000, 0, 1100, 300}, {true, false, true, false}},
        {{2000, 0, 2300, 300}, {false, true, false, true}},
        {{0, 2000, 4000}, {true, false, false}},   // no pair: the darkest alone
        {{700, 700, 700, 700}, {true, true, true, true}},
    };
    // In the second case 500 is within 416 of 300 but not of 0, and it is left out although {300,
    // 500} has the smaller spread. In the third, the runs {0, 300} and {1000, 1100} are equally
    // long and the spread of 100 wins. In the fourth both spreads are 300, so the lower run wins.
    for (const Case& c : cases) {
        std::vector<Image> imgs;
        for (uint16_t g : c.greys)
            imgs.push_back(Grey(12, 9, g));
        DetailStack st(12, 9, imgs);
        // The arguments after the record are V, the window radius, the number of images, a
        // strength, and then the progress step, base and span.
        ASSERT_EQ(MP_MT_CalcDetailMedian(st.rec.get(), 2, 1, st.N(), 0.0f, 3, 0.0f, 0.0f), 0);
        for (int n = 0; n < st.N(); ++n)
            EXPECT_TRUE(st.All(n, c.selected[size_t(n)] ? 65535 : 0)) << "grey " << c.greys[size_t(n)];
    }
}

TEST_F(DetailMapTest, EveryMemberOnOneImage)
{
    // A single image: the selecting members select it, the weighting ones give 0.
    const std::array<std::pair<const char*, uint16_t>, 15> members = {{
        {"MP_calcPixelDetailMultiMedian", 65535}, {"MP_calcPixelDetailMedian", 65535},
        {"MP_calcPixelDetailHSVMedian", 65535}, {"MP_calcPixelDetailHSLMedian", 65535},
        {"MP_calcPixelDetailRGBMedian", 65535}, {"MP_calcPixelDetailLumBubble", 65535},
        {"MP_calcPixelDetailSimpleMedian", 65535}, {"MP_calcPixelDetailSigma", 0},
        {"MP_calcPixelDetailCreateLUM", 0}, {"MP_calcPixelDetailCreateHSVLUM", 0},
        {"MP_calcPixelDetailCreateHSLLUM", 0}, {"MP_calcPixelDetailCreateDistLUM", 0},
        {"MP_calcPixelDetailCreateDark", 65535}, {"MP_calcPixelDetailCreateBright", 65535},
        {"MP_calcPixelDetailCreateSaturationMaximum", 65535},
    }};
    for (const auto& [name, expected] : members) {
        // A fresh stack for each member, so a result left by the previous one cannot pass as its
        // own.
        DetailStack st(10, 7, {Flat(10, 7, 30000, 12000, 5000)});
        EXPECT_TRUE(MP_IsDetailMapName(name));
        ASSERT_EQ(MP_CalcDetailMapByName(name, st.rec.get(), 1, 0.2f, 0.5f, 0.3f, 3, 0.0f, 0.0f), 0)
            << name;
        EXPECT_TRUE(st.All(0, expected)) << name;
    }
    DetailStack st(4, 4, {Grey(4, 4, 1)});
    // An unknown name must be refused before any map is touched.
    EXPECT_EQ(MP_CalcDetailMapByName("MP_calcPixelHDRaverage", st.rec.get(), 1, 0, 0, 0, 3, 0, 0),
              MP_DETAIL_UNKNOWN);
    EXPECT_TRUE(st.All(0, kUnwritten));
}

TEST_F(DetailMapTest, StatisticalMembersOnUniformStacks)
{
    const int w = 8, h = 6;
    {
        // Two groups of equal size: LumBubble selects both.
        DetailStack st(w, h, {Grey(w, h, 0), Grey(w, h, 100), Grey(w, h, 10000), Grey(w, h, 10100)});
        // Both pairs have two images and a spread of 100. The consensus median would keep only the
        // lower pair, while this member keeps both.
        ASSERT_EQ(MP_MT_CalcDetailLumBubble(st.rec.get(), 2, 1, 4, 0.0f, 3, 0, 0), 0);
        for (int n = 0; n < 4; ++n)
            EXPECT_TRUE(st.All(n, 65535));
    }
    {
        // Two images: SimpleMedian takes the larger, CreateDark the smaller, ties go to image 1 / 0.
        DetailStack a(w, h, {Grey(w, h, 9000), Grey(w, h, 3000)});
        ASSERT_EQ(MP_MT_CalcDetailSimpleMedian(a.rec.get(), 0.0f, 1, 2, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(a.All(0, 65535) && a.All(1, 0));
        DetailStack b(w, h, {Grey(w, h, 5000), Grey(w, h, 5000)});
        ASSERT_EQ(MP_MT_CalcDetailSimpleMedian(b.rec.get(), 0.0f, 1, 2, 0.0f, 3, 0, 0), 0);
        // On a tie the later image wins here, whereas CreateDark below gives the same tie to the
        // earlier one. The second run uses the same stack and so must overwrite both maps.
        EXPECT_TRUE(b.All(0, 0) && b.All(1, 65535));
        ASSERT_EQ(MP_MT_CalcDetailCreateDark(b.rec.get(), 0.0f, 1, 2, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(b.All(0, 65535) && b.All(1, 0));
        ASSERT_EQ(MP_MT_CalcDetailCreateBright(a.rec.get(), 0.0f, 1, 2, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(a.All(0, 65535) && a.All(1, 0));
    }
    {
        // CreateLUM: far above the run 65504, far below it 65535 (clamped).
        DetailStack up(w, h, {Grey(w, h, 0), Grey(w, h, 0), Grey(w, h, 65535)});
        // The expected values fit a distance d weighted as (d >> 4) squared, >> 8. For d = 65535
        // that is 4095 squared >> 8 = 65504. For d = -65535 the shift rounds down to -4096, which
        // gives 65536, one more than 16 bits hold, hence the clamp.
        ASSERT_EQ(MP_MT_CalcDetailCreateLUM(up.rec.get(), 2, 0, 3, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(up.All(0, 0) && up.All(1, 0) && up.All(2, 65504));
        DetailStack down(w, h, {Grey(w, h, 0), Grey(w, h, 65535), Grey(w, h, 65535)});
        ASSERT_EQ(MP_MT_CalcDetailCreateLUM(down.rec.get(), 2, 0, 3, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(down.All(0, 65535) && down.All(1, 0) && down.All(2, 0));
    }
    {
        // CreateDistLUM: |f - mean|^(1 + 0.4 S) x 65535 with f = w / 65535 / 3.
        DetailStack st(w, h, {Grey(w, h, 0), Grey(w, h, 65535)});
        ASSERT_EQ(MP_MT_CalcDetailCreateDistLUM(st.rec.get(), 0.0f, 0, 2, 0.0f, 3, 0, 0), 0);
        // f is 0 and 1/3, the mean is 1/6 and the exponent is 1 at S = 0, so both images get 65535
        // / 6 = 10922.5.
        EXPECT_NEAR(st.At(0, 0, 0), 10922, 1);
        EXPECT_NEAR(st.At(1, 3, 3), 10922, 1);
    }
}

TEST_F(DetailMapTest, RGBMedianBreaksRunsOnAnyChannel)
{
    const int w = 6, h = 5;
    // Equal L (R + G + B), but the third image's red lies far from the others.
    DetailStack rgb(w, h, {Flat(w, h, 30000, 30000, 30000), Flat(w, h, 30000, 30000, 30000),
                           Flat(w, h, 40000, 25000, 25000)});
    // The reds 30000 and 40000 are far more than the threshold of 416 apart, so the third image
    // drops out although all three sums are 90000.
    ASSERT_EQ(MP_MT_CalcDetailRGBMedian(rgb.rec.get(), 2, 1, 3, 0.0f, 3, 0, 0), 0);
    EXPECT_TRUE(rgb.All(0, 65535) && rgb.All(1, 65535) && rgb.All(2, 0));
    DetailStack lum(w, h, {Flat(w, h, 30000, 30000, 30000), Flat(w, h, 30000, 30000, 30000),
                           Flat(w, h, 40000, 25000, 25000)});
    ASSERT_EQ(MP_MT_CalcDetailMedian(lum.rec.get(), 2, 1, 3, 0.0f, 3, 0, 0), 0);
    // The plain median looks at the sum alone and therefore keeps the third image.
    EXPECT_TRUE(lum.All(2, 65535));
    // This run reuses the stack and must replace the 65535 that the plain median left in map 2.
    ASSERT_EQ(MP_MT_CalcDetailMultiMedian(lum.rec.get(), 2, 1, 3, 0.0f, 3, 0, 0), 0);
    EXPECT_TRUE(lum.All(0, 65535) && lum.All(1, 65535) && lum.All(2, 0));
}

TEST_F(DetailMapTest, AnOddPassCountCopiesTheMajorityResultBack)
{
    // Image 1 is darker in one pixel only: with U = 1 its window values are lower
    // in the 3 x 3 block around it; one majority pass keeps the plus shape.
    const int w = 11, h = 11;
    Image dip = Grey(w, h, 10000);
    for (int c = 0; c < 3; ++c)
        dip[(size_t(5) * w + 5) * 3 + c] = 0;
    DetailStack st(w, h, {Grey(w, h, 10000), dip});
    // Image 1 is darker in 9 pixels and ties elsewhere, where image 0 wins. In a 3 x 3 majority
    // vote the centre has 9 of 9 votes, an edge pixel 6 and a corner 4, so only the corners drop
    // out and 5 pixels remain.
    ASSERT_EQ(MP_MT_CalcDetailCreateDark(st.rec.get(), 0.0f, 1, 2, 0.0f, 3, 0, 0), 0);
    EXPECT_EQ(st.Count(1, 65535), 5);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{4, 5}, std::pair{6, 5}, std::pair{5, 4}, std::pair{5, 6}})
        EXPECT_EQ(st.At(1, x, y), 65535);
    EXPECT_EQ(st.At(1, 4, 4), 0);
    // Every pixel must go to exactly one of the two images, so the smoothing may leave neither
    // gaps nor overlaps.
    EXPECT_EQ(st.Count(0, 65535) + st.Count(1, 65535), w * h);
}

TEST_F(DetailMapTest, AMovingObjectInOneOfFiveFramesIsExcluded)
{
    const int w = 48, h = 40;
    auto plate = [&] {
        Image img(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    img[(size_t(y) * w + x) * 3 + c] = uint16_t(12000 + x * 200 + y * 100 + c * 500);
        return img;
    };
    std::vector<Image> frames(5, plate());
    // The object covers columns 14 to 33 and rows 10 to 25. At 60000 it is well above the plate,
    // whose highest value is 26300.
    for (int y = 10; y < 26; ++y)
        for (int x = 14; x < 34; ++x)
            for (int c = 0; c < 3; ++c)
                frames[2][(size_t(y) * w + x) * 3 + c] = 60000;
    for (auto run : {MP_MT_CalcDetailMedian, MP_MT_CalcDetailHSLMedian}) {
        DetailStack st(w, h, frames);
        ASSERT_EQ(run(st.rec.get(), 2, 2, 5, 0.0f, 3, 0, 0), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The object itself is never taken from frame 2; beyond the
                // window's reach frame 2 agrees with the rest.
                if (x >= 14 && x < 34 && y >= 10 && y < 26) {
                    ASSERT_EQ(st.At(2, x, y), 0) << x << "," << y;
                } else if (x < 12 || x >= 36 || y < 8 || y >= 28) {
                    // The radius is 2, so windows can touch the object from column 12 to 35 and
                    // from row 8 to 27. In that border frame 2 may go either way and is not
                    // checked.
                    ASSERT_EQ(st.At(2, x, y), 65535) << x << "," << y;
                }
                // The four unchanged frames agree everywhere and stay selected, even where frame 2
                // is rejected.
                for (int n : {0, 1, 3, 4})
                    ASSERT_EQ(st.At(n, x, y), 65535);
            }
    }
}

TEST_F(DetailMapTest, EveryRowIsComputedForAnyThreadCountAndHeight)
{
    fusiontest::ThreadCountGuard guard;
    // The pairs include heights that do not divide evenly among the threads, and three threads for
    // only two rows.
    for (auto [threads, h] : {std::pair{1, 385}, std::pair{8, 61}, std::pair{3, 2}, std::pair{64, 130}}) {
        MP_InitThreadCount(threads);
        DetailStack st(7, h, {Grey(7, h, 4000), Grey(7, h, 4100), Grey(7, h, 30000)});
        ASSERT_EQ(MP_MT_CalcDetailCreateHSVLUM(st.rec.get(), 2, 1, 3, 0.0f, 3, 0, 0), 0);
        EXPECT_TRUE(st.All(0, 0) && st.All(1, 0)) << threads << " " << h;
        // The third image is 30000 - 4100 = 25900 above the upper member of the run. 25900 >> 4 =
        // 1618, and 1618 squared >> 8 = 10226.
        EXPECT_TRUE(st.All(2, uint16_t(((25900 >> 4) * (25900 >> 4)) >> 8))) << threads << " " << h;
    }
}

TEST_F(DetailMapTest, NarrowImagesRepeatTheirEdgeColumns)
{
    // A window of 2 x 4 + 1 columns over a 3-column image reads only clamped columns.
    DetailStack st(3, 10, {Grey(3, 10, 1000), Grey(3, 10, 2000)});
    ASSERT_EQ(MP_MT_CalcDetailCreateBright(st.rec.get(), 0.0f, 4, 2, 0.0f, 3, 0, 0), 0);
    EXPECT_TRUE(st.All(0, 0) && st.All(1, 65535));
    DetailStack one(1, 1, {Grey(1, 1, 7), Grey(1, 1, 9)});
    // With a radius of 9 on a 1 x 1 image, every window position falls on the same pixel, and the
    // small difference between 7 and 9 must still decide.
    ASSERT_EQ(MP_MT_CalcDetailCreateDark(one.rec.get(), 0.0f, 9, 2, 0.0f, 3, 0, 0), 0);
    EXPECT_TRUE(one.All(0, 65535) && one.All(1, 0));
}

TEST_F(DetailMapTest, ABandWithoutMemoryClearsItsRowsAndFails)
{
    DetailStack st(16, 12, {Grey(16, 12, 1000), Grey(16, 12, 1000)});
    // 64 is too little for a band, which forces the failure path. The value 0 set further down
    // lifts the limit.
    MP_UI_SetDetailBandMemoryLimit(64);
    EXPECT_EQ(MP_MT_CalcDetailCreateLUM(st.rec.get(), 2, 1, 2, 0.0f, 3, 0, 0), MP_OUTOFMEMORY);
    // A failed band leaves zeros rather than the fill value, so a caller never reads weights that
    // were not computed.
    EXPECT_TRUE(st.All(0, 0) && st.All(1, 0));
    MP_UI_SetDetailBandMemoryLimit(0);
    // The same record works again once memory is available, so the failure leaves no lasting state
    // behind.
    EXPECT_EQ(MP_MT_CalcDetailMedian(st.rec.get(), 2, 1, 2, 0.0f, 3, 0, 0), 0);
    EXPECT_TRUE(st.All(0, 65535) && st.All(1, 65535));
    EXPECT_EQ(MP_MT_CalcDetailMedian(nullptr, 2, 1, 2, 0.0f, 3, 0, 0), MP_ZEROPOINTER);
    // A missing map is rejected just like a missing record. The stack cannot be used after this,
    // so the check comes last.
    st.rec->apWeightMaps[1] = nullptr;
    EXPECT_EQ(MP_MT_CalcDetailMedian(st.rec.get(), 2, 1, 2, 0.0f, 3, 0, 0), MP_ZEROPOINTER);
}

TEST_F(DetailMapTest, ProgressStaysAtTheBaseWithoutSpan)
{
    fusiontest::ProgressCapture capture;
    DetailStack st(9, 9, {Grey(9, 9, 100), Grey(9, 9, 200)});
    ASSERT_EQ(MP_MT_CalcDetailMedian(st.rec.get(), 2, 1, 2, 0.0f, 3, 0.25f, 0.0f), 0);
    // Without this check the loop below would pass even if nothing had been reported.
    ASSERT_FALSE(capture.Reports().empty());
    for (auto [step, f] : capture.Reports()) {
        EXPECT_EQ(step, 3);
        EXPECT_EQ(f, 0.25f);
    }
    // The report list is static and the hook stays installed, so the first run's entries must be
    // removed before the second.
    capture.Reports().clear();
    ASSERT_EQ(MP_MT_CalcDetailMedian(st.rec.get(), 2, 1, 2, 0.0f, 3, 0.25f, 0.5f), 0);
    // The last report is base plus span, 0.25 + 0.5.
    EXPECT_FLOAT_EQ(capture.Reports().back().second, 0.75f);
}

TEST(DetailSort, SortsKeysWithTheirCompanions)
{
    // 16 and 17 lie on either side of the size up to which insertion sort is used.
    for (int n : {1, 5, 16, 17, 100, 2000}) {
        std::vector<int> keys(static_cast<size_t>(n)), idx(keys.size()), extra(keys.size());
        uint32_t s = uint32_t(n);
        for (int i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            // Only 50 different keys occur, so the longer arrays contain many duplicates.
            keys[size_t(i)] = int(s >> 20) % 50;
            idx[size_t(i)] = i;
            extra[size_t(i)] = keys[size_t(i)] * 3 + 1;
        }
        const std::vector<int> original = keys;
        int* comp[2] = {idx.data(), extra.data()};
        // The last index is inclusive, hence n - 1.
        MP_QuickSortByKey(keys.data(), comp, 2, 0, n - 1);
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                ASSERT_LE(keys[size_t(i - 1)], keys[size_t(i)]);
            }
            // idx must still point to the place each key came from, and extra must still fit its
            // key. Either fails if a swap moves a key without its companions.
            ASSERT_EQ(original[size_t(idx[size_t(i)])], keys[size_t(i)]);
            ASSERT_EQ(extra[size_t(i)], keys[size_t(i)] * 3 + 1);
        }
    }
    // Up to 16 entries: insertion sort keeps equal keys in their order.
    std::vector<int> keys = {5, 3, 5, 3}, idx = {0, 1, 2, 3};
    int* comp[1] = {idx.data()};
    MP_QuickSortByKey(keys.data(), comp, 1, 0, 3);
    // The two 3s came from places 1 and 3 and the two 5s from 0 and 2, each pair in its original
    // order.
    EXPECT_EQ(idx, (std::vector<int>{1, 3, 0, 2}));
}

} // namespace
