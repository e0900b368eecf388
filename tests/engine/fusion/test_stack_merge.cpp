/*
 * Checks the stages that turn a weighted exposure stack into one image: weight normalisation,
 * fusion through the sigmoid curve, fusion statistics and dynamic range, combining passes, the
 * depth map and the manual weight curve. Most tests fill a StackMergeStack through Add, call a row
 * function on its record and compare the buffers the record points to. Statistics gather in the
 * record over several fusion calls, so they are reset before a run whose range is read. Focus mode
 * and painted weight intensity are engine-wide and are put back after use.
 */
#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_shapes.h"

#include "engine/runtime/mp_settings.h"
#include "fusion_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace fusiontest;

namespace {

// A record with its own image, weight and manual weight buffers.
struct StackMergeStack
{
    int w, h;
    std::unique_ptr<SExposureStack> rec = std::make_unique<SExposureStack>();
    std::vector<std::vector<unsigned short>> images, weights;
    std::vector<std::vector<short>> manual;
    std::vector<unsigned short> result, depth;

    StackMergeStack(int width, int height) : w(width), h(height)
    {
        MP_InitExposureStack(rec.get());
        rec->iWidth = w;
        rec->iHeight = h;
        result.assign(size_t(w) * h * 3, 0);
        // The depth map starts at 0x5555, a value that is neither black nor white, so a test can
        // tell untouched pixels from written ones.
        depth.assign(size_t(w) * h, 0x5555);
        rec->pResult = result.data();
        rec->pDepthMap = depth.data();
        images.reserve(16);
        weights.reserve(16);
        manual.reserve(16);
    }

    // Builds a uniform grey image and hands it to the overload below, which does the wiring.
    void Add(unsigned short value, unsigned short weight, short man = 0)
    {
        Add(Flat(w, h, value, value, value), weight, man);
    }

    // Fills the next slot and points the record at the new buffers. Weight and manual weight are
    // constant over the image; a test that needs an incomplete slot clears one pointer afterwards.
    void Add(std::vector<unsigned short> img, unsigned short weight, short man = 0)
    {
        const int i = int(images.size());
        images.push_back(std::move(img));
        weights.emplace_back(size_t(w) * h, weight);
        manual.emplace_back(size_t(w) * h, man);
        rec->apImages[i] = images[i].data();
        rec->apWeightMaps[i] = weights[i].data();
        rec->apManualWeightMaps[i] = manual[i].data();
    }
};

// Saves the focus mode on construction and restores it on destruction, even after a failed ASSERT,
// so it is declared before the mode is set.
struct FocusModeGuard
{
    int saved = MP_GetFocusStackMode();
    ~FocusModeGuard() { MP_UI_SetFocusStackMode(saved); }
};

} // namespace

TEST(StackNormalize, SumsToAbout65536)
{
    FocusModeGuard guard;
    MP_UI_SetFocusStackMode(0);
    // The expected values fit a factor of 2^24 / sum cut to an integer, then weight * factor /
    // 256. For 40000 the factor is 419 and the result 65468; for 1000 and 1000 it is 8388, giving
    // 32765 each. 32768 would reach 65536 and is held at 65535, and a zero sum stays zero.
    const struct { unsigned short a, b, wantA, wantB; } cases[] = {
        {40000, 0, 65468, 0}, {32768, 0, 65535, 0}, {0, 0, 0, 0}, {1024, 1024, 32768, 32768}, {1000, 1000, 32765, 32765}};
    for (const auto& c : cases) {
        StackMergeStack s(3, 2);
        s.Add(100, c.a);
        s.Add(200, c.b);
        ASSERT_EQ(MP_NormalizeWeightRows(s.rec.get(), 0, 2, 0), 0);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(s.weights[0][i], c.wantA) << c.a << "/" << c.b;
            EXPECT_EQ(s.weights[1][i], c.wantB) << c.a << "/" << c.b;
        }
    }
}

TEST(StackNormalize, FocusModeKeepsOnlyTheWinners)
{
    FocusModeGuard guard;
    MP_UI_SetFocusStackMode(1);
    const struct { int flag; unsigned short w[3]; unsigned short want[3]; } cases[] = {
        {0, {100, 200, 200}, {0, 0, 65535}},           // below 255 only the last image keeps weight
        {1, {100, 200, 200}, {0, 0, 0}},              // the first is the fallback and did not win
        {1, {200, 200, 100}, {65535, 0, 0}},
        {0, {300, 1000, 1000}, {0, 65535, 65535}},     // ties above 255 all win
    };
    for (const auto& c : cases) {
        StackMergeStack s(2, 2);
        // The images are alike, so the outcome depends on the weights and the flag alone. The flag
        // picks the fallback image for maxima below 255: the last for 0, the first for 1.
        for (unsigned short w : c.w)
            s.Add(1000, w);
        ASSERT_EQ(MP_NormalizeWeightRows(s.rec.get(), 0, 2, c.flag), 0);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(s.weights[j][3], c.want[j]) << "flag " << c.flag << " image " << j;
    }
}

TEST(StackNormalize, OneMapOrRowsOutsideAreLeftAlone)
{
    FocusModeGuard guard;
    MP_UI_SetFocusStackMode(0);
    StackMergeStack s(2, 3);
    s.Add(100, 40000);
    // With a single map there is nothing to balance, so 40000 stays instead of becoming 65468.
    EXPECT_EQ(MP_NormalizeWeightRows(s.rec.get(), 0, 3, 0), 0);
    EXPECT_EQ(s.weights[0][0], 40000);
    s.Add(100, 0);
    EXPECT_EQ(MP_NormalizeWeightRows(s.rec.get(), 1, 2, 0), 0);   // the middle row only
    // The image is two pixels wide, so indices 0, 2 and 4 are the first pixels of rows 0, 1 and 2.
    // The end row is exclusive: rows 1 to 2 touch index 2 and leave index 4.
    EXPECT_EQ(s.weights[0][0], 40000);
    EXPECT_EQ(s.weights[0][2], 65468);
    EXPECT_EQ(s.weights[0][4], 40000);
    EXPECT_EQ(MP_NormalizeWeightRows(s.rec.get(), -5, 99, 0), 0);   // clamped to the image
    EXPECT_EQ(s.weights[0][5], 65468);
}

TEST(StackFuse, WeightedMeanThroughTheCurve)
{
    StackMergeStack s(4, 3);
    s.Add(16384, 20000);
    s.Add(49152, 20000);
    MP_ResetFusionStatistics(s.rec.get());
    ASSERT_EQ(MP_FuseStackRows(s.rec.get(), 0, 3), 0);
    // Equal weights give a mean of 32768, which the curve at the default sigmoid lifts to about
    // 33320.
    for (unsigned short v : s.result)
        EXPECT_NEAR(v, 33320, 1);
}

TEST(StackFuse, EndsOfTheRangeMapToTheEnds)
{
    for (float sig : {0.0f, 0.25f, 0.5f, 0.9f}) {
        for (auto c : {std::pair<unsigned short, unsigned short>{65535, 65534}, {0, 0}}) {
            StackMergeStack s(2, 2);
            s.rec->fSigmoid = sig;
            // Both images hold the same value, so their unequal weights cannot move the mean and
            // the curve's end points are tested alone. White comes out as 65534, not 65535, at
            // each of these sigmoids.
            s.Add(c.first, 30000);
            s.Add(c.first, 500, 1200);
            ASSERT_EQ(MP_FuseStackRows(s.rec.get(), 0, 2), 0);
            for (unsigned short v : s.result)
                EXPECT_EQ(v, c.second) << "sigmoid " << sig << " value " << c.first;
        }
    }
}

TEST(StackFuse, ManualWeightsShiftTheMeanAndZeroWeightsGiveThePlainMean)
{
    StackMergeStack a(2, 2), b(2, 2);
    a.Add(10000, 0);
    a.Add(50000, 0);
    b.Add(10000, 0);
    b.Add(50000, 0, 20000);   // painted up
    ASSERT_EQ(MP_FuseStackRows(a.rec.get(), 0, 2), 0);
    ASSERT_EQ(MP_FuseStackRows(b.rec.get(), 0, 2), 0);
    StackMergeStack mid(2, 2);
    // A single image of 30000, the plain mean of 10000 and 50000, goes through the same curve, so
    // the comparison needs no curve value written into the test.
    mid.Add(30000, 5);
    ASSERT_EQ(MP_FuseStackRows(mid.rec.get(), 0, 2), 0);
    EXPECT_NEAR(a.result[0], mid.result[0], 1) << "floor weights: plain mean";
    EXPECT_GT(b.result[0], a.result[0] + 1000);
}

TEST(StackFuse, NoCompleteSlotOrNoResultWritesNothing)
{
    StackMergeStack s(3, 3);
    s.Add(100, 100);
    // A slot counts only when image, weight map and manual weight map are all set; with the last
    // one missing, the stack is treated as having no images.
    s.rec->apManualWeightMaps[0] = nullptr;   // slot incomplete
    std::fill(s.result.begin(), s.result.end(), 777);
    EXPECT_EQ(MP_FuseStackRows(s.rec.get(), 0, 3), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 3, 0), MP_ZEROPOINTER);
    for (unsigned short v : s.result)
        EXPECT_EQ(v, 777);
    for (unsigned short v : s.depth)
        EXPECT_EQ(v, 0x5555);
    s.rec->apManualWeightMaps[0] = s.manual[0].data();
    s.rec->pResult = nullptr;
    EXPECT_EQ(MP_FuseStackRows(s.rec.get(), 0, 3), MP_ZEROPOINTER);
    EXPECT_EQ(MP_FuseStackRows(nullptr, 0, 3), MP_ZEROPOINTER);
}

// A sigmoid that is not a number is refused, never fused into a black result.
TEST(StackFuse, NonFiniteSigmoidIsRefused)
{
    for (float sig : {std::nanf(""), INFINITY, -INFINITY}) {
        StackMergeStack s(3, 2);
        s.rec->fSigmoid = sig;
        s.Add(20000, 30000);
        s.Add(40000, 30000);
        // 777 marks the result as untouched. A refusal has to come before the first pixel is
        // written.
        std::fill(s.result.begin(), s.result.end(), 777);
        EXPECT_EQ(MP_FuseStackRows(s.rec.get(), 0, 2), MP_BADSIZE) << sig;
        for (unsigned short v : s.result)
            ASSERT_EQ(v, 777) << sig;
    }
}

TEST(StackFuse, StatisticsOfConcurrentStripesEqualOneStripe)
{
    const int w = 16, h = 64;
    std::vector<unsigned short> imgA = Noise(w, h, 5), imgB = Noise(w, h, 6);
    // Add takes the image by value, so each stack gets its own copy and the two runs share no
    // buffers.
    auto build = [&](StackMergeStack& s) {
        s.Add(imgA, 30000);
        s.Add(imgB, 10000);
        MP_ResetFusionStatistics(s.rec.get());
    };
    StackMergeStack whole(w, h), striped(w, h);
    build(whole);
    build(striped);
    ASSERT_EQ(MP_FuseStackRows(whole.rec.get(), 0, h), 0);
    std::vector<std::thread> threads;
    // Sixteen stripes of four rows cover the 64 rows without overlap, so the threads write
    // separate pixels but update the same statistics in the record. k is captured by value because
    // the loop goes on changing it.
    for (int k = 0; k < 16; ++k)
        threads.emplace_back([&, k] { MP_FuseStackRows(striped.rec.get(), k * 4, k * 4 + 4); });
    for (auto& t : threads)
        t.join();
    // Read after every join. Maximum and minimum do not depend on the order in which the values
    // arrive, so they can be compared exactly.
    EXPECT_EQ(striped.result, whole.result);
    EXPECT_EQ(striped.rec->fFusionMax, whole.rec->fFusionMax);
    EXPECT_EQ(striped.rec->fFusionMin, whole.rec->fFusionMin);
    // The runner-up depends on the order values arrive, but always lies above the minimum.
    EXPECT_GT(striped.rec->fFusionRunnerUp, striped.rec->fFusionMin);
    EXPECT_LE(striped.rec->fFusionRunnerUp, striped.rec->fFusionMax);
    const double range = MP_GetFusionDynamicRange(striped.rec.get(), nullptr, nullptr);
    EXPECT_TRUE(std::isfinite(range));
    EXPECT_GT(range, 1.0);
}

TEST(StackFuse, MarkedStripesMergedInOrderDoNotDependOnWhichEndsFirst)
{
    const int w = 16, h = 64, n = 16;
    std::vector<unsigned short> imgA = Noise(w, h, 7), imgB = Noise(w, h, 8);
    auto build = [&](StackMergeStack& s) {
        s.Add(imgA, 30000);
        s.Add(imgB, 10000);
        MP_ResetFusionStatistics(s.rec.get());
    };
    StackMergeStack serial(w, h), concurrent(w, h);
    build(serial);
    build(concurrent);
    // one after another through the record
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(MP_FuseStackRows(serial.rec.get(), k * 4, k * 4 + 4), 0);
    // at once, in reverse start order, each into its own marks
    std::vector<MP_FusionMarks> marks(n);
    std::vector<std::thread> threads;
    for (int k = n - 1; k >= 0; --k)
        threads.emplace_back([&, k] { MP_FuseStackRowsMarked(concurrent.rec.get(), k * 4, k * 4 + 4, &marks[k]); });
    for (auto& t : threads)
        t.join();
    // the marked stripes leave the record's statistics alone
    EXPECT_EQ(concurrent.rec->fFusionMax, 1e-8f);
    EXPECT_EQ(concurrent.rec->fFusionMin, 1e10f);
    // Merged in stripe order after the joins. The runner-up depends on the order of arrival, so
    // taking stripe 0 first and stripe 15 last is what makes it equal to the serial run.
    for (const MP_FusionMarks& m : marks)
        MP_MergeFusionMarks(concurrent.rec.get(), &m);
    EXPECT_EQ(concurrent.result, serial.result);
    EXPECT_EQ(concurrent.rec->fFusionMax, serial.rec->fFusionMax);
    EXPECT_EQ(concurrent.rec->fFusionMin, serial.rec->fFusionMin);
    EXPECT_EQ(concurrent.rec->fFusionRunnerUp, serial.rec->fFusionRunnerUp);
    EXPECT_EQ(MP_GetFusionDynamicRange(concurrent.rec.get(), nullptr, nullptr),
              MP_GetFusionDynamicRange(serial.rec.get(), nullptr, nullptr));
}

TEST(StackDynamicRange, UniformOrEmptyStatisticsGiveOne)
{
    StackMergeStack s(3, 3);
    s.Add(30000, 100);
    MP_ResetFusionStatistics(s.rec.get());
    float b = -1.0f, c = -1.0f;
    // After a reset the maximum lies below the minimum, and after a uniform result the two are
    // equal. Neither gives a usable range, so the ratio falls back to 1.
    EXPECT_EQ(MP_GetFusionDynamicRange(s.rec.get(), &b, &c), 1.0);   // nothing fused yet
    ASSERT_EQ(MP_FuseStackRows(s.rec.get(), 0, 3), 0);               // a uniform result
    EXPECT_EQ(MP_GetFusionDynamicRange(s.rec.get(), &b, &c), 1.0);
    EXPECT_TRUE(std::isfinite(b) && std::isfinite(c));
    EXPECT_EQ(MP_GetFusionDynamicRange(nullptr, nullptr, nullptr), 1.0);
}

TEST(StackDynamicRange, RatioOfTheStretchedRunnerUp)
{
    SExposureStack rec;
    MP_InitExposureStack(&rec);
    rec.fFusionMax = 0.9f;
    rec.fFusionMin = 0.1f;
    rec.fFusionRunnerUp = 0.3f;
    float b = 0.0f, c = 0.0f;
    // The runner-up is stretched to (0.3 - 0.1) / (0.9 - 0.1) = 0.25, and 0.25 to the power 1.39
    // is about 0.146. The maximum stretches to 1, so the ratio is about 6.87.
    const double r = MP_GetFusionDynamicRange(&rec, &b, &c);
    const double wantB = std::pow((double(0.3f) - double(0.1f)) / (double(0.9f) - double(0.1f)), 1.39);
    EXPECT_NEAR(b, wantB, 1e-6);
    EXPECT_NEAR(c, 1.0, 1e-6);
    EXPECT_NEAR(r, 1.0 / wantB, 1e-4);
}

TEST(StackCombine, IdenticalPassesReturnTheImageAndContrastWins)
{
    const int w = 9, h = 7;
    std::vector<unsigned short> img = Noise(w, h, 8);
    std::vector<unsigned short> p0 = img, p1 = img, p2 = img, out(img.size(), 0);
    unsigned short* passes[3] = {p0.data(), p1.data(), p2.data()};
    // Identical passes must average back to the input whatever their weights are; the tolerance of
    // 1 leaves room for rounding.
    ASSERT_EQ(MP_MT_CombineFusionPasses(passes, out.data(), w, h, 3), 0);
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_NEAR(out[i], img[i], 1);

    // A flat pass against a textured one: the textured one dominates.
    std::vector<unsigned short> flat = Flat(w, h, 30000, 30000, 30000);
    unsigned short* mixed[2] = {flat.data(), p0.data()};
    ASSERT_EQ(MP_MT_CombineFusionPasses(mixed, out.data(), w, h, 2), 0);
    int closer = 0;
    for (size_t i = 0; i < img.size(); ++i)
        closer += std::abs(int(out[i]) - int(img[i])) < std::abs(int(out[i]) - 30000);
    // There are 9 * 7 * 3 = 189 values, so more than 170 must lie nearer the textured pass. A few
    // may miss, since noise close to 30000 can tie or fall nearer the flat value.
    EXPECT_GT(closer, int(img.size() * 9 / 10));

    // The array has two entries, so a count of 17 has to be refused before the pointers are read.
    EXPECT_EQ(MP_MT_CombineFusionPasses(mixed, out.data(), w, h, 17), MP_BADSIZE);
    unsigned short* missing[2] = {flat.data(), nullptr};
    EXPECT_EQ(MP_MT_CombineFusionPasses(missing, out.data(), w, h, 2), MP_ZEROPOINTER);
}

TEST(StackDepthMap, IndexOfTheStrongestImageAsGrey)
{
    {
        StackMergeStack s(3, 2);
        s.Add(100, 500);
        // One image leaves no index range to spread over the greys, so the map is 0, and 65535
        // when inverted.
        ASSERT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 2, 0), 0);
        for (unsigned short v : s.depth)
            EXPECT_EQ(v, 0) << "one image";
        ASSERT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 2, 1), 0);
        for (unsigned short v : s.depth)
            EXPECT_EQ(v, 65535) << "one image, inverted";
    }
    {
        StackMergeStack s(3, 2);
        for (int i = 0; i < 4; ++i)
            s.Add(100, 500);
        ASSERT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 2, 0), 0);
        for (unsigned short v : s.depth)
            EXPECT_EQ(v, 65535) << "ties go to the first image";
    }
    {
        StackMergeStack s(2, 1);
        s.Add(100, 100);
        s.Add(100, 100, 300);    // manual weight counts twice, without the curve
        s.Add(100, 600);
        // Image 1 scores 100 + 2 * 300 = 700 and beats the 600 of image 2. Counted once, the
        // manual weight would give 400 and image 2 would win. The middle of three images is half
        // of 65535, cut to 32767.
        ASSERT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 1, 0), 0);
        EXPECT_EQ(s.depth[0], 32767);   // image 1 of 0..2
        ASSERT_EQ(MP_CreateDepthMapRows(s.rec.get(), 0, 1, 1), 0);
        EXPECT_EQ(s.depth[0], 65535 - 32767);
    }
}

TEST(StackManualCurve, IdentityAtFullIntensityAndShrinksBelow)
{
    MP_UI_SetPaintedWeightIntensity(0.5f);
    // The table is indexed by manual weight + 32768, so entry 32768 belongs to weight 0. The
    // pointer is fetched once and read after each change of intensity, so this relies on the table
    // being rebuilt in place.
    const short* t = MP_GetContrastCurveTable();
    EXPECT_EQ(t[32768], 0);
    EXPECT_EQ(t[32768 + 16384], 16383);
    EXPECT_EQ(t[0], -32767);
    MP_UI_SetPaintedWeightIntensity(0.25f);
    // Here b = 0.5 and p is twice the intensity, 0.5, which gives about 0.595 * 0.5 * 32767 =
    // 9742. Negative weights mirror positive ones.
    EXPECT_NEAR(t[32768 + 16384], std::pow(0.5, 0.75) * 0.5 * 32767, 1);   // |b|^(0.5p+0.5) p
    EXPECT_NEAR(t[32768 - 16384], -std::pow(0.5, 0.75) * 0.5 * 32767, 1);
    MP_UI_SetPaintedWeightIntensity(1.0f);
    // Twice 0.5 is 1, the top of the table. The power formula used for the lower intensity would
    // give about 23170 here, so it does not apply above p = 1.
    EXPECT_EQ(t[32768 + 16384], 32767);   // doubled and clamped
    // The intensity outlives the test, so it goes back to 0.5, where the curve is the identity.
    MP_UI_SetPaintedWeightIntensity(0.5f);
}
