/*
 * Checks the bitmaps that cut an image into brightness levels, the blur run over them, and the
 * scores that compare two of them. The tests go from single steps to the whole chain: create a
 * bitmap from interleaved 16-bit RGB, blur it, score an image against it. Expected values come
 * from synthetic images whose level shares can be worked out by hand, or from a plain blur written
 * out here. The level count is a global setting, so the fixture puts it back after a test.
 */
#include "engine/align/mp_mtb.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "align_test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<uint16_t> Uniform(int w, int h, uint16_t v)
{
    return std::vector<uint16_t>(size_t(w) * h * 3, v);
}

void SetPixel(std::vector<uint16_t>& img, int w, int x, int y, uint16_t v)
{
    uint16_t* p = &img[(size_t(y) * w + x) * 3];
    p[0] = p[1] = p[2] = v;
}

// Direct box blur: window x - r + 1 .. x + r on each axis, edges repeated.
std::vector<uint8_t> ReferenceBlur(const std::vector<uint8_t>& in, int w, int h, int r)
{
    // The limit comes from the width alone but holds for the vertical pass too: a 1 x 6 map gets r
    // = 0 and comes back unchanged, a 2 x 9 map is blurred with r = 1 on both axes.
    r = std::min(r, w - 1);
    if (r < 1)
        return in;
    // Fixed-point 1 / (2r), rounded down, and the expected bytes depend on that rounding. For r =
    // 3 the scale is 174762, so a window full of 5s gives 30 * 174762 >> 20 = 4, not 5. For r = 1
    // and 2 the division is exact.
    const int scale = (1 << 20) / (2 * r);
    std::vector<uint8_t> t(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int i = x - r + 1; i <= x + r; ++i)
                s += in[size_t(y) * w + std::clamp(i, 0, w - 1)];
            t[size_t(y) * w + x] = uint8_t((s * scale) >> 20);
        }
    // This pass reads the already truncated bytes of t; one 2D sum over both axes would round
    // differently and not match.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int i = y - r + 1; i <= y + r; ++i)
                s += t[size_t(std::clamp(i, 0, h - 1)) * w + x];
            out[size_t(y) * w + x] = uint8_t((s * scale) >> 20);
        }
    return out;
}

class MTBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetDebugOutput(0);
        MP_InitLuminanceWeights();
    }
    void TearDown() override
    {
        MP_UI_SetAlignMTBSize(6);
        MP_UI_SetDebugOutput(1);
    }
};

} // namespace

TEST_F(MTBTest, UniformImageIsTopLevelWithEqualThresholds)
{
    const int w = 40, h = 30;
    const auto img = Uniform(w, h, 30000);
    for (int levels : {2, 4, 6}) {
        SCOPED_TRACE(levels);
        MP_UI_SetAlignMTBSize(levels);
        std::vector<uint8_t> bm(size_t(w) * h, 99);
        float lo = -1, mid = -1, hi = -1;
        MP_CreateMTB(3, img.data(), bm.data(), w, h, &lo, &mid, &hi);
        EXPECT_EQ(lo, mid);
        EXPECT_EQ(mid, hi);
        EXPECT_GT(lo, 0.0f);
        for (uint8_t b : bm) {
            // A value equal to a threshold counts as having reached it, so with all thresholds at
            // the image's own level the pixels land in the top level.
            ASSERT_EQ(b, levels - 1);
        }
    }
}

TEST_F(MTBTest, SixLevelsOnARampCutAtThePercentiles)
{
    const int w = 600, h = 8;
    std::vector<uint16_t> img(size_t(w) * h * 3);
    // Values run from 0 to 59900 and a column holds 1/600 of the pixels, so histogram shares map
    // straight to columns: 17% is 102 columns.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(img, w, x, y, uint16_t(x * 100));
    std::vector<uint8_t> bm(size_t(w) * h);
    float lo, mid, hi;
    MP_CreateMTB6(-1, img.data(), bm.data(), w, h, &lo, &mid, &hi);
    std::vector<int> count(6, 0);
    for (int x = 0; x < w; ++x) {
        if (x > 0) {
            ASSERT_GE(bm[x], bm[x - 1]);
        }
        ++count[bm[x]];
        for (int y = 1; y < h; ++y)
            ASSERT_EQ(bm[size_t(y) * w + x], bm[x]);
    }
    // The shares are the gaps between cuts at 17, 33, 50, 67 and 83%. The tolerance of 0.01 allows
    // 6 columns.
    const double expected[6] = {0.17, 0.16, 0.17, 0.16, 0.17, 0.17};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(count[i] / double(w), expected[i], 0.01) << i;
    EXPECT_NEAR(lo, 0.17f * 60000.0f / 65536.0f, 0.01f);
    EXPECT_NEAR(mid, 0.50f * 60000.0f / 65536.0f, 0.01f);
    EXPECT_NEAR(hi, 0.83f * 60000.0f / 65536.0f, 0.01f);
    EXPECT_LT(lo, mid);
    EXPECT_LT(mid, hi);
}

TEST_F(MTBTest, TwoLevelsMarkOnlyTheBrightestFivePercent)
{
    const int w = 100, h = 100;
    auto img = Uniform(w, h, 10000);
    // 20 rows of 25 pixels are exactly 5% of the image, so the cut has to fall between the two
    // greys.
    for (int y = 10; y < 30; ++y)
        for (int x = 50; x < 75; ++x)
            SetPixel(img, w, x, y, 50000);  // 500 of 10000 pixels
    std::vector<uint8_t> bm(size_t(w) * h);
    MP_UI_SetAlignMTBSize(2);
    MP_CreateMTB(0, img.data(), bm.data(), w, h, nullptr, nullptr, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(bm[size_t(y) * w + x], (y >= 10 && y < 30 && x >= 50 && x < 75) ? 1 : 0) << x << "," << y;
}

TEST_F(MTBTest, LargeImagesAreHistogrammedOnAGrid)
{
    // Even columns dark, odd columns bright: with every 2nd column sampled
    // (width 800) only dark pixels enter the histogram.
    for (int w : {799, 800}) {
        const int h = 10;
        std::vector<uint16_t> img(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(img, w, x, y, (x & 1) ? 40000 : 8000);
        std::vector<uint8_t> bm(size_t(w) * h);
        float lo, hi;
        MP_CreateMTB4(1, img.data(), bm.data(), w, h, &lo, nullptr, &hi);
        // The sampled pixels are all 8000, so the thresholds coincide and both greys reach them,
        // which gives level 3. At width 799 the bright columns are counted too and the thresholds
        // spread apart.
        if (w == 800) {
            EXPECT_EQ(lo, hi);
            EXPECT_EQ(bm[0], 3);
            EXPECT_EQ(bm[1], 3);
        } else {
            EXPECT_LT(lo, hi);
            EXPECT_LT(bm[0], bm[1]);
        }
    }
}

TEST_F(MTBTest, BlurPathsAgreeWithTheDirectBox)
{
    std::mt19937 rng(5);
    // Sides of 1, 2 and 4 are no longer than the 4-wide window of r = 2, so edge repetition and
    // the radius limit decide much of the result there.
    const int sizes[][2] = {{5, 5}, {7, 13}, {64, 33}, {4, 100}, {100, 4}, {2, 9}, {1, 6}, {131, 77}};
    for (const auto& s : sizes) {
        const int w = s[0], h = s[1];
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        std::vector<uint8_t> map(size_t(w) * h);
        for (auto& v : map)
            v = uint8_t(rng() % 6);
        std::vector<uint8_t> temp(map.size());
        for (int r : {1, 2, 3}) {
            std::vector<uint8_t> box = map;
            MP_BlurByteMapBox(r, w, h, box.data(), temp.data());
            EXPECT_EQ(box, ReferenceBlur(map, w, h, r)) << "r " << r;
        }
        std::vector<uint8_t> viaDispatch = map;
        MP_BlurByteMap(2, 2, w, h, viaDispatch.data(), temp.data());
        EXPECT_EQ(viaDispatch, ReferenceBlur(map, w, h, 2));
        if (w > 4 && h > 4) {
            for (int group : {-1, 4}) {
                std::vector<uint8_t> fast = map;
                MP_MT_BlurByteMap2(group, w, h, fast.data(), temp.data());
                EXPECT_EQ(fast, ReferenceBlur(map, w, h, 2)) << "group " << group;
            }
        }
    }
    // radius 0 leaves the map as it is
    std::vector<uint8_t> map = {1, 2, 3, 4, 5, 0}, temp(6);
    const auto copy = map;
    MP_BlurByteMapBox(0, 3, 2, map.data(), temp.data());
    EXPECT_EQ(map, copy);
}

TEST_F(MTBTest, CongruenceMeasures)
{
    const int w = 37, h = 21;
    std::vector<uint8_t> a(size_t(w) * h), ones(a.size(), 1), zeros(a.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = uint8_t((i * 7) % 4);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruence(a.data(), a.data(), w, h), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruenceFull(a.data(), a.data(), w, h), 1.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruence(zeros.data(), ones.data(), w, h), 0.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruenceFull(zeros.data(), ones.data(), w, h), 0.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruence(nullptr, a.data(), w, h), 0.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruenceFull(a.data(), nullptr, w, h), 0.0f);

    // every 4th row and column: ceil(37/4) * ceil(21/4) = 10 * 6 positions
    std::vector<uint8_t> b = a;
    b[0] ^= 1;                      // sampled
    b[size_t(4) * w + 8] ^= 1;      // sampled
    b[size_t(1) * w + 1] ^= 1;      // not sampled
    // XOR with 1 always changes a value. Two of the 60 sampled positions differ, while the full
    // count sees all three: 774 / 777.
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruence(a.data(), b.data(), w, h), 58.0f / 60.0f);
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruenceFull(a.data(), b.data(), w, h), float(w * h - 3) / float(w * h));

    // a 3 x 3 map uses only (0, 0)
    const uint8_t p[9] = {2, 0, 0, 0, 0, 0, 0, 0, 0}, q[9] = {2, 1, 1, 1, 1, 1, 1, 1, 1};
    // p and q differ in the other eight entries, so 1.0 shows that those are not compared.
    EXPECT_FLOAT_EQ(MP_CalcMTBCongruence(p, q, 3, 3), 1.0f);

    // 180 degrees
    std::vector<uint8_t> turned(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            turned[size_t(h - 1 - y) * w + (w - 1 - x)] = a[size_t(y) * w + x];
    float same = -1, rot = -1;
    MP_MT_CalcMTBCongruence180(a.data(), turned.data(), w, h, &same, &rot);
    EXPECT_FLOAT_EQ(rot, 1.0f);
    EXPECT_FLOAT_EQ(same, MP_CalcMTBCongruenceFull(a.data(), turned.data(), w, h));
    // The -1 is a marker: with a null map the call must leave the score unwritten, and it has to
    // accept a null rot pointer as well.
    same = -1;
    MP_MT_CalcMTBCongruence180(a.data(), nullptr, w, h, &same, nullptr);
    EXPECT_EQ(same, -1.0f);
}

TEST_F(MTBTest, SimilarityOfAnImageWithItsOwnBitmap)
{
    const int w = 96, h = 64;
    const auto img = aligntest::GreyImage(w, h, aligntest::Identity);
    std::vector<uint8_t> ref(size_t(w) * h), temp(ref.size()), bm(ref.size());
    MP_CreateMTB(2, img.data(), ref.data(), w, h, nullptr, nullptr, nullptr);
    MP_BlurByteMap(2, 2, w, h, ref.data(), temp.data());
    // ref was cut and blurred under the same level setting that is in force for this call, so the
    // image must match it exactly.
    EXPECT_FLOAT_EQ(MP_CalcMTBSimilarity(2, ref.data(), temp.data(), bm.data(), img.data(), w, h), 1.0f);
    const auto other = aligntest::GreyImage(w, h, aligntest::Identity, 99);
    EXPECT_LT(MP_CalcMTBSimilarity(-1, ref.data(), temp.data(), bm.data(), other.data(), w, h), 0.6f);
}
