// Fractal grain against a reference map built level by level from the
// generators' seeds with the engine's bilinear resample: amplitudes, level
// count, skipped small levels, the seeding, and the model variants.
#include "engine/imaging/mp_resample.h"
#include "tests/engine/operators/grain_test_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace grain_fractal_test {

namespace {

using optest::Image;

class FractalGrain : public graintest::GrainTest
{
};

using FractalSeeds = std::array<uint32_t, 8>;

// The eight band generators as the driver seeds them for video frame 0.
FractalSeeds FractalSeedsFor(int reshuffles)
{
    uint32_t g = 305419896u;
    // The main generator runs 17351 steps before the first band draws from it, so the eight seeds
    // depend on the step count as much as on the start value.
    for (int i = 0; i < 17351; ++i)
        g = graintest::Step(g);
    FractalSeeds seeds{};
    for (int t = 0; t < 8; ++t) {
        g = graintest::Step(g);
        const uint32_t a = uint32_t(graintest::Draw(g));
        g = graintest::Step(g);
        const uint32_t b = uint32_t(graintest::Draw(g));
        // Two draws make one seed, the first in the high half, so swapping them gives another map.
        // The main generator moves two steps per band whatever the reshuffle count is, so a band's
        // first seed does not depend on the random parameter.
        uint32_t s = (a << 16) + b;
        // A reshuffle replaces the seed by two draws taken from itself. The tests pass 1000 times
        // the random parameter as the count: 0.5 gives 500 rounds, 13.5 gives 13500.
        for (int z = 0; z < reshuffles; ++z) {
            s = graintest::Step(s);
            const uint32_t x = uint32_t(graintest::Draw(s));
            s = graintest::Step(s);
            s = (x << 16) + uint32_t(graintest::Draw(s));
        }
        seeds[size_t(t)] = s;
    }
    return seeds;
}

// The grain map: N + 1 levels of noise of amplitude A, each resampled up to
// the next size; with skipSmall the levels with a side below 16 are left out.
std::vector<unsigned short> FractalMapReference(int w, int h, int N, int A, const FractalSeeds& seeds,
                                                bool skipSmall = true)
{
    // 32639 is the level of no grain: FractalAdded takes it off again, so a map that no level has
    // touched returns the source unchanged.
    std::vector<unsigned short> acc(size_t(w) * h, 32639), next(size_t(w) * h);
    for (int k = 0; k <= N; ++k) {
        // The level size is the image side over b + 1 and the next size is the side over b. With w
        // = 480 and N = 25 the widths start at 480 / 26 = 18, then 480 / 25 = 19. At b = 1 the map
        // is resampled to full size, and b = 0 adds one last level there.
        const int b = N - k;
        const int lw = w / std::max(1, b + 1), lh = h / std::max(1, b + 1);
        const int nw = w / std::max(1, b), nh = h / std::max(1, b);
        const int smallest = std::min(std::min(lw, lh), std::min(nw, nh));
        // Sizes never shrink as k grows, so the skipped levels all come first. The map is still
        // flat at that point, which is why leaving out their resample as well loses nothing.
        if (smallest < (skipSmall ? 16 : 1))
            continue;
        for (int t = 0; t < 8; ++t) {
            // Neighbouring bands work out their shared border with the same expression, so no row
            // is missed or done twice. With lh = 100, band 0 covers rows 0 to 11 and band 1 rows
            // 12 to 24.
            const int y0 = std::max(0, int(float(t) * 0.125f * float(lh)));
            const int y1 = std::min(lh, int(float(t + 1) * 0.125f * float(lh)));
            // The seed is taken afresh at every level: a band replays the same sequence on each
            // size instead of carrying on from the level before.
            uint32_t s = seeds[size_t(t)];
            for (size_t i = size_t(y0) * lw; i < size_t(y1) * lw; ++i) {
                s = graintest::Step(s);
                const int noise = short(((graintest::Draw(s) * A) >> 14) - A);
                acc[i] = static_cast<unsigned short>(std::clamp(acc[i] + noise, 0, 65535));
            }
        }
        if (k < N) {
            // Both maps are packed, with rows of lw values in acc and nw values in next. Only nw *
            // nh values are copied back, because the rest of next does not belong to this size.
            MP_MT_ResampleRegionBilinear(float(nw), float(nh), float(nw), float(lw), float(lh), 0, 0, float(lw),
                                         float(lh), acc.data(), next.data());
            std::copy(next.begin(), next.begin() + ptrdiff_t(nw) * nh, acc.begin());
        }
    }
    return acc;
}

// The plain RGB result with a flat curve: each channel clamp(c + map - 32639).
Image FractalAdded(const Image& src, const std::vector<unsigned short>& map)
{
    Image out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = static_cast<unsigned short>(std::clamp(int(src[i]) + int(map[i / 3]) - 32639, 0, 65535));
    return out;
}

// The iterations value times 50, truncated, is the N of the reference map, and iso sets the
// amplitude through its power of 0.75. The curve at 1 and the 100 in row 4 let the grain through
// in full, so the output can be compared with a direct add.
MP_Params FractalParams(float iso, float random, float iterations)
{
    MP_Params p = graintest::GrainBaseParams();
    p.p[0][0] = iso;
    p.p[1][0] = random;
    p.p[2][0] = iterations;
    graintest::SetFlatGrainCurve(p, 3, 1.0f);
    p.p[4][1] = 100.0f;
    return p;
}

// Reads the seeds left by the latest run, so it has to be called before another kernel runs. They
// are the values the bands start from, not the state after the noise was drawn.
void ExpectFractalSeeds(const FractalSeeds& seeds)
{
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(uint32_t(MP_GetRandomSeedAt(t)), seeds[size_t(t)]) << t;
}

TEST_F(FractalGrain, DefaultsGiveTwentySixLevelsOfAmplitude1148)
{
    // Large enough that even the first level (a 26th of each side) is 16 pixels.
    const int w = 480, h = 420;
    const Image src = optest::Grey(w, h, 30000);
    // 0.125 to the power 0.75 is about 0.2102; times 32766 plus 1 this truncates to 6889. 0.5125 *
    // 50 = 25.6 truncates to N = 25.
    const Image out = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.125f, 0.5f, 0.5125f));
    const FractalSeeds seeds = FractalSeedsFor(500);
    ExpectFractalSeeds(seeds);
    // A0 = 6889, N = 25, A = trunc(6889 / (5 + 1)).
    EXPECT_EQ(out, FractalAdded(src, FractalMapReference(w, h, 25, 1148, seeds)));
    // One step less in amplitude or level count must already show, which proves that the exact
    // match above is sharp enough to catch rounding errors.
    EXPECT_NE(out, FractalAdded(src, FractalMapReference(w, h, 25, 1147, seeds)));
    EXPECT_NE(out, FractalAdded(src, FractalMapReference(w, h, 24, 1148, seeds)));
}

TEST_F(FractalGrain, FewIterationsGiveOneFullLevelOfTheWholeAmplitude)
{
    const int w = 200, h = 120;
    const Image src = optest::Grey(w, h, 30000);
    // 0.019 * 50 = 0.95 truncates to N = 0. The divisor is then 0 + 1, so the single full-size
    // level keeps all of 6889 and nothing is resampled.
    const Image out = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.125f, 0.3f, 0.019f));
    EXPECT_EQ(out, FractalAdded(src, FractalMapReference(w, h, 0, 6889, FractalSeedsFor(300))));
}

TEST_F(FractalGrain, LevelsNarrowerThanSixteenPixelsAreSkipped)
{
    // 800 wide at N = 50: the first level (800 / 51 = 15 columns) is left out.
    const int w = 800, h = 820;
    const Image src = optest::Grey(w, h, 30000);
    const Image out = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.2f, 0.5f, 1.0f));
    const FractalSeeds seeds = FractalSeedsFor(500);
    // The numbers here are A0 = 9800 and A = trunc(9800 / 8.07) = 1214. The height of 820 still
    // gives 820 / 51 = 16 rows, so the width alone causes the skip.
    const int A0 = int(std::pow(0.2f, 0.75f) * 32766.0f + 1.0f);
    const int A = int(float(A0) / (std::pow(50.0f, 0.5f) + 1.0f));
    const std::vector<unsigned short> map = FractalMapReference(w, h, 50, A, seeds);
    EXPECT_EQ(out, FractalAdded(src, map));
    EXPECT_NE(out, FractalAdded(src, FractalMapReference(w, h, 50, A, seeds, false)));
    // The later levels are there: the map is not flat.
    EXPECT_GT(*std::max_element(map.begin(), map.end()), 32639 + A);
}

TEST_F(FractalGrain, ADifferentRandomValueGivesADifferentMap)
{
    const int w = 160, h = 120;
    const Image src = optest::Grey(w, h, 30000);
    const Image a = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.125f, 0.5f, 0.5125f));
    const Image b = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.125f, 0.6f, 0.5125f));
    // These are the seeds of run b; checking them after run c would compare against the wrong
    // count.
    ExpectFractalSeeds(FractalSeedsFor(600));
    EXPECT_NE(a, b);
    // The chain adds 13 per run: values beyond 1 still choose new sequences.
    const Image c = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, FractalParams(0.125f, 13.5f, 0.5125f));
    ExpectFractalSeeds(FractalSeedsFor(13500));
    EXPECT_NE(c, a);
}

TEST_F(FractalGrain, ModelVariantsKeepAGreyRampGrey)
{
    const int w = 256, h = 64;
    Image ramp(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // 255 * 257 = 65535, so the 256 columns span the full range from black to white.
            const auto v = static_cast<unsigned short>(x * 257);
            optest::SetPixel(ramp, w, x, y, v, v, v);
        }
    for (const char* name : {"MP_calcPixelFractalHSVGrain", "MP_calcPixelFractalHSLGrain",
                             "MP_calcPixelAnalogHSVGrain", "MP_calcPixelAnalogHSLGrain"}) {
        SCOPED_TRACE(name);
        const bool fractal = std::string(name).find("Fractal") != std::string::npos;
        MP_Params p = fractal ? FractalParams(0.5f, 0.5f, 0.5125f)
                              : graintest::GrainDefaults(graintest::GrainKernels()[4]);
        if (!fractal)
            p.p[1][0] = 0.5f;
        const Image out = optest::RunOp(name, w, h, ramp, p);
        EXPECT_NE(out, ramp);
        for (size_t i = 0; i < out.size(); i += 3) {
            // Grey has zero saturation, so a change of value or lightness alone must bring back
            // three equal channels.
            ASSERT_EQ(out[i], out[i + 1]) << i / 3;
            ASSERT_EQ(out[i], out[i + 2]) << i / 3;
        }
        // A flat curve lets black (the first column) brighten.
        int brightest = 0;
        // Grain that darkens leaves a black pixel at 0, so the whole column is searched for one
        // that was raised.
        for (int y = 0; y < h; ++y)
            brightest = std::max(brightest, int(optest::At(out, w, 0, y)));
        EXPECT_GT(brightest, 0);
    }
}

TEST_F(FractalGrain, ModelVariantsMoveOnlyValueOrLightness)
{
    const int w = 120, h = 80;
    const Image src = graintest::GrainPhoto(w, h);
    const MP_Params p = FractalParams(0.3f, 0.5f, 0.3f);
    const Image plain = optest::RunOp("MP_calcPixelFractalGrain", w, h, src, p);
    const FractalSeeds seeds = FractalSeedsFor(500);
    const int A0 = int(std::pow(0.3f, 0.75f) * 32766.0f + 1.0f);
    // N = 15 here and the amplitude is 2725. On 80 rows the levels need b + 1 <= 5 to reach 16
    // rows, so five of the sixteen add noise.
    const int N = int(0.3f * 50.0f);
    const std::vector<unsigned short> map =
        FractalMapReference(w, h, N, int(float(A0) / (std::pow(float(N), 0.5f) + 1.0f)), seeds);
    EXPECT_EQ(plain, FractalAdded(src, map));
    for (const char* name : {"MP_calcPixelFractalHSVGrain", "MP_calcPixelFractalHSLGrain"}) {
        SCOPED_TRACE(name);
        const bool hsv = std::string(name).find("HSV") != std::string::npos;
        const Image out = optest::RunOp(name, w, h, src, p);
        for (size_t i = 0; i < src.size(); i += 3) {
            float c[3], m[3], e[3];
            for (int k = 0; k < 3; ++k)
                c[k] = float(src[i + size_t(k)]) * MP_INV65535;
            if (hsv)
                MP_RGBtoHSV(c[0], c[1], c[2], &m[0], &m[1], &m[2]);
            else
                MP_RGBtoHSL(c[0], c[1], c[2], &m[0], &m[1], &m[2]);
            // A map value 1000 above the middle moves V or L by 500 * 3.0518509e-05 = 0.01526, the
            // same as 1000 / 65535 in the plain add. The result is compared exactly after
            // truncation, so regrouping these float operations can shift a channel by one.
            m[2] = MP_ClampF(m[2] + (float(int(map[i / 3]) - 32639) * 0.5f) * 3.0518509e-05f, 0.0f, 1.0f);
            if (hsv)
                MP_HSVtoRGB(m[0], m[1], m[2], &e[0], &e[1], &e[2]);
            else
                MP_HSLtoRGB(m[0], m[1], m[2], &e[0], &e[1], &e[2]);
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(out[i + size_t(k)], std::clamp(int(e[k] * 65535.0f), 0, 65535)) << i / 3 << " " << k;
        }
    }
}

}  // namespace

}  // namespace grain_fractal_test
