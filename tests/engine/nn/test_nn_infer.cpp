/*
 * Checks the network engine from input vector to written image. Small networks are described by a
 * helper that computes the input count, filled with constant or reproducible random weights, and
 * run through the RGB or the grey-16 driver; results are compared with hand-worked values or with
 * a double-precision reference. Lower-level functions read the global description, so tests set it
 * first, then build feature images and means, then build inputs. The drivers take the description
 * as arguments and must put the global one back on success, refusal, failed allocation and abort.
 * The fixture restores the global state after each test.
 */
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/nn/nn_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using nntest::Image;

// ---- Fixture and helpers ---------------------------------------------------------------

std::vector<std::pair<int, float>> g_inferProgress;

// The step number 4711 is what RunRGB and RunGrey pass on; reports with another number are
// dropped. The list is a global because the hook is a plain function without a context argument.
void RecordInferProgress(int step, float fraction)
{
    if (step == 4711)
        g_inferProgress.emplace_back(step, fraction);
}

// Many tests overwrite the global network description directly, so it is saved whole and put back
// last. The progress list outlives a test and is emptied before each one.
class Infer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_threads = MP_GetThreadCount();
        m_saved = g_NNNetwork.d;
        g_inferProgress.clear();
    }
    void TearDown() override
    {
        // The failure countdown and the abort flag are cleared before the rest of the clean-up, so
        // that neither can influence the calls that follow.
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_SetProgressHook(nullptr);
        MP_InitThreadCount(m_threads);
        MP_NN_SetGrey16FastLoops(true);
        MP_NN_FreeFeatureImages();
        MP_NN_ClearBuffer();
        // These are the eight slots that FillTextureSlots fills; tests that never filled them pass
        // through here too.
        for (int s = 870; s < 878; ++s)
            MP_FreeImageSlot(s);
        g_NNNetwork.d = m_saved;
    }
    int m_threads = 1;
    SNetworkDescription m_saved{};
};

// A description with computed s1 and the given hidden sizes.
SNetworkDescription Desc(int sx, int sy, int sc, int dx, int dy, int dc, int s2, int s3, int s4, int se,
                         int position = 0, int fourier = 0, int grid = 0, int averages = 0,
                         std::uint64_t blur = 0, int blurchannel = 1)
{
    // Fields without a parameter, such as extended, stay 0.
    SNetworkDescription d{};
    d.sx = sx, d.sy = sy, d.sourcechannel = sc, d.dx = dx, d.dy = dy, d.destchannel = dc;
    d.s2 = s2, d.s3 = s3, d.s4 = s4, d.se = se;
    d.position = position, d.fourier = fourier, d.gridsize = grid, d.averages = averages;
    d.convolutionblur = blur, d.convolutionblurchannel = blurchannel;
    // The count depends on the fields set above, so it comes last. Example: position inputs and a
    // 4 x 4 x 3 patch give 3 + 48 = 51.
    d.s1 = MP_NN_CalcFeatureCount(position, fourier, grid, averages, blur, blurchannel) + sx * sy * sc;
    return d;
}

// Four weight matrices for a description: zero weights with the given bias,
// or reproducible random values in -r..r.
struct SWeights
{
    // Matrix k leads from layer k to layer k + 1. It holds the weights of one output after the
    // other, then one bias per output at the end. With 3 inputs and 2 outputs that is (3 + 1) x 2
    // = 8 values, the biases at index 6 and 7.
    std::vector<float> m[4];
    float* p(int k) { return m[k].data(); }
};
// A positive random range takes precedence: then weights and biases are both random and the bias
// argument is ignored.
SWeights Weights(const SNetworkDescription& d, float bias, float random = 0.0f, std::uint32_t seed = 7)
{
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    SWeights w;
    std::uint32_t s = seed;
    for (int k = 0; k < 4; ++k) {
        const size_t nIn = size_t(sizes[k]), n = size_t(sizes[k + 1]);
        w.m[k].assign((nIn + 1) * n, 0.0f);
        for (size_t i = 0; i < w.m[k].size(); ++i) {
            if (random > 0.0f) {
                s = s * 1664525u + 1013904223u;
                // The upper 24 bits fit a float exactly; divided by 2^24 they lie in 0..1 with 1
                // excluded, and are then stretched to the range around 0.
                w.m[k][i] = (float(s >> 8) / 16777216.0f * 2.0f - 1.0f) * random;
            } else if (i >= nIn * n) {
                w.m[k][i] = bias;
            }
        }
    }
    return w;
}

Image NnInferUniform(int w, int h, std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    Image img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}

// With all six curve values at 1 the strength argument alone decides how far the output replaces
// the source.
const float kFlatX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
const float kFlatY[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// The description goes in as arguments, so the global one need not be set beforehand. Progress
// runs from 0 over a span of 1, so the last report is expected at 1.
int RunRGB(const Image& src, Image& dst, int w, int h, float strength, const SNetworkDescription& d, SWeights& wt,
           const float* cy = kFlatY)
{
    return MP_NN_ApplyNetworkRGB(src.data(), dst.data(), w, h, strength, kFlatX, cy, wt.p(0), wt.p(1), wt.p(2),
                                 wt.p(3), d.sx, d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3,
                                 d.s4, d.se, d.position, d.fourier, d.gridsize, d.averages, d.extended,
                                 d.convolutionblur, d.convolutionblurchannel, 4711, 0.0f, 1.0f);
}

// Bands and strips are chosen by the test here, and progress starts at 0.25 with a span of 0.5.
// There is no curve argument: the outputs are mapped through the shared curve table, which tests
// that look at the values must fill first.
int RunGrey(const Image& src, std::vector<std::uint16_t>& dst, int w, int h, float strength,
            const SNetworkDescription& d, SWeights& wt, int bands, int strips)
{
    return MP_NN_ApplyNetworkGrey16(src.data(), dst.data(), w, h, strength, wt.p(0), wt.p(1), wt.p(2), wt.p(3), d.sx,
                                    d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se,
                                    d.position, d.fourier, d.gridsize, d.averages, d.extended, d.convolutionblur,
                                    d.convolutionblurchannel, 4711, 0.25f, 0.5f, bands, strips);
}

// Compares field by field, since padding bytes inside the structure have no defined value and
// would make memcmp unreliable.
bool SameDescription(const SNetworkDescription& a, const SNetworkDescription& b)
{
    return a.sx == b.sx && a.sy == b.sy && a.sourcechannel == b.sourcechannel && a.dx == b.dx && a.dy == b.dy &&
           a.destchannel == b.destchannel && a.s1 == b.s1 && a.s2 == b.s2 && a.s3 == b.s3 && a.s4 == b.s4 &&
           a.se == b.se && a.position == b.position && a.fourier == b.fourier && a.gridsize == b.gridsize &&
           a.averages == b.averages && a.extended == b.extended && a.convolutionblur == b.convolutionblur &&
           a.convolutionblurchannel == b.convolutionblurchannel;
}

// After a run armed with MP_SetAllocFailAt(n): whether the run made request
// n (the countdown has run out), else the hook is disarmed here.
bool FailedRequestReached()
{
    // The loop makes further requests in place of the run. If one fails, the countdown was still
    // armed: with n = 5 and a run of three requests, the second one here fails and the answer is
    // false. If none fails, the run itself used up the countdown. The limit only has to exceed the
    // largest n in use, 399. Call this before disarming, or the answer is true regardless.
    for (int i = 0; i < 1000000; ++i)
        if (MP_AllocRequestFails())
            return false;
    return true;
}

// Eight generated 64 x 48 textures in slots 870..877.
void FillTextureSlots()
{
    for (int s = 0; s < 8; ++s) {
        const int slot = 870 + s;
        MP_UI_AllocImageSlot(slot, 64, 48, 3, 9000 + s);
        auto* data = static_cast<unsigned char*>(MP_GetImageSlotData(slot));
        // A failed ASSERT leaves only this helper, which has to return void for it.
        ASSERT_NE(data, nullptr);
        // 37 is odd, so 256 successive bytes take 256 different values, and the offset of 101 per
        // slot makes the eight textures differ. A mixed-up slot therefore shows in the result.
        for (int i = 0; i < 64 * 48 * 3; ++i)
            data[i] = static_cast<unsigned char>((i * 37 + s * 101) & 0xFF);
    }
}

// ---- Input vector --------------------------------------------------------------------------

TEST_F(Infer, PositionFourierAndGridBlocks)
{
    g_NNNetwork.d.fourier = 1;
    g_NNNetwork.d.gridsize = 2;
    float v[64];
    // The block functions write from the given index on and return the next free one: 5 + 3 values
    // = 8. The third value is 1 in the image corner and 0 in the centre.
    EXPECT_EQ(MP_NN_AddPositionInputs(5, v, 0, 0, 100, 100), 8);
    EXPECT_FLOAT_EQ(v[5], 0.0f);
    EXPECT_FLOAT_EQ(v[6], 0.0f);
    EXPECT_FLOAT_EQ(v[7], 1.0f);
    MP_NN_AddPositionInputs(0, v, 50, 50, 100, 100);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);

    // Several expected values are 0, where a comparison in float steps would allow practically no
    // error, hence the absolute tolerance.
    ASSERT_EQ(MP_NN_AddFourierInputs(0, v, 50, 50, 100, 100), 8);
    const float fourier[8] = {0, 1, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(v[i], fourier[i], 1e-6f) << i;
    g_NNNetwork.d.fourier = 2;
    // Level 1 adds 8 values and level 2 brings the block to 24, while level 0 returns the start
    // index unchanged.
    EXPECT_EQ(MP_NN_AddFourierInputs(3, v, 10, 70, 100, 100), 3 + 24);
    g_NNNetwork.d.fourier = 0;
    EXPECT_EQ(MP_NN_AddFourierInputs(3, v, 10, 70, 100, 100), 3);

    // A grid size of 2 writes 2 x 2 values; a negative size must add nothing, not be squared into
    // a positive count.
    ASSERT_EQ(MP_NN_AddGridInputs(0, v, 25, 25, 100, 100), 4);
    const float grid[4] = {0.0f, 0.125f, 0.125f, 0.25f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(v[i], grid[i]) << i;
    g_NNNetwork.d.gridsize = -1;
    EXPECT_EQ(MP_NN_AddGridInputs(0, v, 25, 25, 100, 100), 0);
}

TEST_F(Infer, SourcePatchReadsClampedRowsAndColumns)
{
    // Pixel (x, y) holds R = x, G = y.
    const int W = 9, H = 7;
    // Coordinates stored as pixel values let an input tell which pixel it was read from. Channel 2
    // stays 0.
    Image img(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            img[(size_t(y) * W + x) * 3] = std::uint16_t(x);
            img[(size_t(y) * W + x) * 3 + 1] = std::uint16_t(y);
        }
    g_NNNetwork.d = Desc(4, 4, 3, 1, 1, 3, 1, 1, 1, 3, 1);
    float v[64];
    // Three position values come first, so the patch starts at v[3] with twelve values per row of
    // four pixels: 3 + 48 = 51.
    ASSERT_EQ(MP_NN_BuildInputs(0, 0, W, H, v, img.data()), 51);
    EXPECT_EQ(g_NNNetwork.d.s1, 51);
    // The patch covers x - 2 to x + 1. At x = 0 these are columns -2 to 1, which clamp to 0, 0, 0,
    // 1; the rows behave alike.
    const int expect[4] = {0, 0, 0, 1};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(std::lround(v[3 + (r * 4 + c) * 3] * 65535.0f), expect[c]) << r << "," << c;
            EXPECT_EQ(std::lround(v[3 + (r * 4 + c) * 3 + 1] * 65535.0f), expect[r]) << r << "," << c;
        }
    // sx = 4 at x = 5 reaches columns 3..6.
    ASSERT_EQ(MP_NN_BuildInputs(5, 3, W, H, v, img.data()), 51);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(std::lround(v[3 + c * 3] * 65535.0f), 3 + c);
    // Row r starts at 3 + 12r and the added 1 selects the channel that holds y. At y = 3 the patch
    // lies fully inside and reads rows 1 to 4.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::lround(v[3 + r * 12 + 1] * 65535.0f), 1 + r);
}

TEST_F(Infer, WhiteIsBelowOneInAGreyPatchAndOneInAGreyFeature)
{
    const int W = 8, H = 6;
    const Image white = NnInferUniform(W, H, 65535, 65535, 65535);
    g_NNNetwork.d = Desc(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1);
    // The images have to exist before the inputs are built, because the single feature value is
    // read from them. It precedes the one patch value, which makes two inputs.
    ASSERT_EQ(MP_NN_CreateFeatureImages(white.data(), W, H), 1);
    float v[4];
    ASSERT_EQ(MP_NN_BuildInputs(3, 2, W, H, v, white.data()), 2);
    EXPECT_EQ(v[0], 1.0f);
    // The two grey values do not come out alike for white: the patch ends about a millionth below
    // 1, the feature at exactly 1. A change that unifies them would alter the inputs of existing
    // weights.
    EXPECT_FLOAT_EQ(v[1], 0.99999899f);
    EXPECT_LT(v[1], 1.0f);
}

TEST_F(Infer, MeanDifferencesAreHalfAtTheMean)
{
    const int W = 6, H = 4;
    const Image img = NnInferUniform(W, H, 1000, 30000, 50000);
    // The means must be computed before the differences, and for the same bits that the
    // description names. 0x7F has seven bits set, hence seven inputs.
    MP_NN_CalcReferenceMeans(img.data(), W, H, 0x7F);
    g_NNNetwork.d.averages = 0x7F;
    float v[8];
    ASSERT_EQ(MP_NN_AddMeanDifferenceInputs(2, 1, W, 0, v, img.data()), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(v[i], 0.5f, 1e-6f) << i;
    // Bit 1 alone: (R - mean R) / 2 + 1 / 2 at a brighter pixel.
    Image two = img;
    two[0] = 3000;
    MP_NN_CalcReferenceMeans(two.data(), W, H, 2);
    g_NNNetwork.d.averages = 2;
    ASSERT_EQ(MP_NN_AddMeanDifferenceInputs(0, 0, W, 0, v, two.data()), 1);
    // 23 pixels of 1000 and one of 3000 average 1083.33. The difference 1916.67 is 0.0292 of full
    // range, so the input becomes about 0.5146.
    const float mean = (1000.0f * 23 + 3000.0f) / 24 / 65535.0f;
    EXPECT_NEAR(v[0], (3000.0f / 65535.0f - mean) * 0.5f + 0.5f, 1e-6f);
}

TEST_F(Infer, DownscaledSamplesClampAtTheLeftEdgeAndTinyImagesGetOnePixel)
{
    const int W = 40, H = 30;
    const Image img = nntest::Noise(W, H, 99);
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, std::uint64_t(1) << 40);
    ASSERT_EQ(MP_NN_CreateFeatureImages(img.data(), W, H), 1);
    float v[16];
    // Four samples one pixel to each side of the scaled position, three channels each. v[0] starts
    // the upper left sample and v[9] the lower right one.
    ASSERT_EQ(MP_NN_AddFeatureImageInputs(0, 10, W, H, 0, v), 12);
    const unsigned short* half = MP_NN_GetFeatureImage(25);
    // Row 10 of 30 maps to row 5 of the 15 rows in the half-size image.
    const float Y = 10.0f / 30.0f * 15.0f;
    float r, g, b;
    // x = 0: X - 1 = -1 reads the first column, as X = 0 does.
    MP_BilinearRGB16ClampFloat3(0.0f, Y - 1.0f, 20, 15, half, &r, &g, &b);
    EXPECT_EQ(v[0], r);
    EXPECT_EQ(v[1], g);
    EXPECT_EQ(v[2], b);
    MP_BilinearRGB16ClampFloat3(1.0f, Y + 1.0f, 20, 15, half, &r, &g, &b);
    EXPECT_EQ(v[9], r);

    // Images smaller than 16 pixels still get 1-pixel copies for bits 40..43.
    for (int side : {1, 3, 7}) {
        const Image tiny = nntest::Noise(side, side, 5);
        g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, std::uint64_t(0xF) << 40);
        ASSERT_EQ(MP_NN_CreateFeatureImages(tiny.data(), side, side), 1) << side;
        float t[64];
        // The far corner asks for samples beyond a 1-pixel copy on the lower and right sides, and
        // the four bits give 4 x 12 = 48 values.
        ASSERT_EQ(MP_NN_AddFeatureImageInputs(side - 1, side - 1, side, side, 0, t), 48);
        for (int i = 0; i < 48; ++i)
            ASSERT_TRUE(t[i] >= 0.0f && t[i] <= 1.0f) << side << " " << i;
        // A 1-pixel copy of the whole image is its mean.
        const unsigned short* quarter = MP_NN_GetFeatureImage(28);
        std::uint64_t sum = 0;
        for (int i = 0; i < side * side; ++i)
            sum += tiny[size_t(i) * 3];
        EXPECT_NEAR(double(quarter[0]), double(sum) / (side * side), 1.0) << side;
    }
}

// ---- Feature images ------------------------------------------------------------------------

TEST_F(Infer, BlurAndGradientRadiiFollowTheImageSide)
{
    const int W = 300, H = 200;
    const Image img = nntest::Noise(W, H, 3);
    struct SCase
    {
        int bit, radius;
        bool gradient;
    };
    // The radii hold for this image size. Cases with the gradient flag use the radius twice, once
    // for the blur and once as the scale of the gradient.
    const SCase cases[] = {{0, 2, false}, {1, 6, false}, {2, 24, false}, {3, 96, false},
                           {21, 2, true}, {22, 5, true}, {23, 16, true}};
    for (const SCase& c : cases) {
        g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, std::uint64_t(1) << c.bit);
        ASSERT_EQ(MP_NN_CreateFeatureImages(img.data(), W, H), 1) << c.bit;
        // The gradient builder leaves channel 1 alone, and the byte comparison below includes that
        // channel, so the expected image must start at zero.
        Image expect(img.size(), 0);
        if (!c.gradient) {
            ASSERT_EQ(MP_MT_BlurRGB48Buffer(c.radius, 2, W, H, img.data(), expect.data(), 6, 6), 0);
        } else {
            Image blurred(img.size());
            ASSERT_EQ(MP_MT_BlurRGB48Buffer(c.radius, 2, W, H, img.data(), blurred.data(), 6, 6), 0);
            ASSERT_EQ(MP_NN_CreateGradientImage(blurred.data(), expect.data(), W, H, 1, float(c.radius)), 0);
        }
        // Blur bits 0 to 8 have the image index of the same number; gradient bits start at image
        // 17, so bit 21 is found in image 18.
        const int index = c.bit <= 8 ? c.bit : 17 + (c.bit - 20);
        const unsigned short* got = MP_NN_GetFeatureImage(index);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(0, std::memcmp(got, expect.data(), expect.size() * 2)) << "bit " << c.bit;
    }
}

TEST_F(Infer, IgnoredBitsBuildNothing)
{
    const Image img = nntest::Noise(20, 10);
    for (std::uint64_t word : {std::uint64_t(0), std::uint64_t(1) << 10, (std::uint64_t(1) << 63) | (1u << 17)}) {
        g_NNNetwork.d.convolutionblur = word;
        // A word without any usable bit counts as success, not as a failed build.
        EXPECT_EQ(MP_NN_CreateFeatureImages(img.data(), 20, 10), 1);
        for (int i = 0; i < MP_NN_FEATURE_IMAGES; ++i)
            EXPECT_EQ(MP_NN_GetFeatureImage(i), nullptr) << i;
    }
}

TEST_F(Infer, TwoBuildsAreIdenticalAndTheGeneratorContinuesFromTheSeedWord)
{
    FillTextureSlots();
    const int W = 61, H = 47;
    const Image img = nntest::Noise(W, H, 8);
    // Asks for every kind of image at once: nine blurs, four texture bits with two images each,
    // and three groups of four. That is 9 + 8 + 4 + 4 + 4 = 29, so each entry of the table must be
    // filled.
    const std::uint64_t word = 0x1FFull | (0xFull << 12) | (0xFull << 20) | (0xFull << 32) | (0xFull << 40);
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, word, 3);
    g_NNNetwork.seed = 0x00420042u;
    const size_t rgb = size_t(W) * H * 3, grey = size_t(W) * H;
    std::vector<Image> first;
    for (int build = 0; build < 2; ++build) {
        // The two builds start from different generator states. Equal images show that a build
        // does not depend on what was drawn before it.
        MP_SetRandomSeed(build == 0 ? 1 : 777);
        ASSERT_EQ(MP_NN_CreateFeatureImages(img.data(), W, H), 1);
        // The next number after a build must equal the first one after seeding with the network's
        // seed word. Code that runs later may rely on this point in the sequence, so draws added
        // to a build can change it.
        const int next = MP_Random();
        MP_SetRandomSeed(int(0x00420042u));
        EXPECT_EQ(next, MP_Random()) << build;
        for (int i = 0; i < MP_NN_FEATURE_IMAGES; ++i) {
            const unsigned short* p = MP_NN_GetFeatureImage(i);
            ASSERT_NE(p, nullptr) << i;
            const bool texture = i >= 9 && i <= 16;
            size_t n = texture ? grey : rgb;
            if (i >= 25) {
                const int k = i - 24;
                // Images 25 to 28 are downscaled copies, by one to four steps. Their blocks are
                // smaller than the source, so copying the full size would read past the end.
                n = size_t(MP_NN_DownscaledSide(W, k)) * MP_NN_DownscaledSide(H, k) * 3;
            }
            Image copy(p, p + n);
            if (i >= 17 && i <= 20)
                for (size_t e = 1; e < n; e += 3)
                    copy[e] = 0;  // channel 1 of a gradient image is not an input
            if (build == 0)
                first.push_back(copy);
            else
                EXPECT_EQ(copy, first[size_t(i)]) << "image " << i;
        }
    }
}

// Covers the arithmetic of two kinds of generated image: textures scaled by local contrast, and
// the blend of the source with noise.
TEST_F(Infer, FlatImageGivesMidGreyTexturesAndWhiteNoiseSaturates)
{
    FillTextureSlots();
    const int W = 33, H = 21;
    const Image flat = NnInferUniform(W, H, 20000, 20000, 20000);
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, 0xFull << 12);
    ASSERT_EQ(MP_NN_CreateFeatureImages(flat.data(), W, H), 1);
    for (int i = 9; i <= 16; ++i) {
        const unsigned short* t = MP_NN_GetFeatureImage(i);
        ASSERT_NE(t, nullptr);
        // Without contrast the texture has no influence: 524160 >> 4 = 32760.
        for (int p = 0; p < W * H; ++p)
            ASSERT_EQ(t[p], 32760) << i << " " << p;
    }
    // Textures follow their slots on a textured image: slot 870 feeds image 12a.
    const Image img = nntest::Noise(W, H, 4);
    ASSERT_EQ(MP_NN_CreateFeatureImages(img.data(), W, H), 1);
    std::vector<std::uint16_t> amplitude(size_t(W) * H);
    ASSERT_EQ(MP_NN_CreateContrastAmplitudeImage(img.data(), amplitude.data(), W, H, 4095.0f), 0);
    // Slots 870 to 877 feed images 9 to 16 in order, so image 12 takes its pattern from slot 873.
    const auto* tex = static_cast<const unsigned char*>(MP_GetImageSlotData(873));
    const unsigned short* b13 = MP_NN_GetFeatureImage(12);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int t = tex[(size_t(y % 48) * 64 + size_t(x % 64)) * 3 + 1];
            // The offset keeps the sum from going negative: at amplitude 4095, t = 0 gives -524160
            // + 524160 = 0 and t = 255 gives 1044225 >> 4 = 65264, both within 16 bits.
            ASSERT_EQ(b13[size_t(y) * W + x], std::uint16_t(((t - 128) * amplitude[size_t(y) * W + x] + 524160) >> 4));
        }

    // The noise blend of white: (9 x 65535 + 2r + 32768) / 10, at most 65535.
    const Image white = NnInferUniform(W, H, 65535, 65535, 65535);
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, 1u << 8);
    ASSERT_EQ(MP_NN_CreateFeatureImages(white.data(), W, H), 1);
    const unsigned short* noise = MP_NN_GetFeatureImage(8);
    // The sequence starts from a fixed value, so the expected noise can be replayed here step by
    // step, one draw per channel value.
    std::uint32_t seed = 305419896u;
    int saturated = 0;
    for (size_t i = 0; i < size_t(W) * H * 3; ++i) {
        seed = seed * 214013u + 2531011u;
        const std::uint32_t r = (seed >> 16) & 0x7FFF;
        // r = 0 gives 622583 / 10 = 62258, the lower bound checked below. From r = 16384 on the
        // result passes 65535 and must be cut off, not wrapped to a dark value.
        const std::uint32_t v = (9u * 65535u + 2u * r + 32768u) / 10u;
        ASSERT_EQ(noise[i], v > 65535u ? 65535u : v) << i;
        ASSERT_GE(noise[i], 62258) << i;
        saturated += noise[i] == 65535;
    }
    // Makes sure that the cut-off really occurred in this image.
    EXPECT_GT(saturated, 0);
}

TEST_F(Infer, EmptyTextureSlotFailsTheBuildNamingTheSlot)
{
    FillTextureSlots();
    MP_FreeImageSlot(875);
    const Image img = nntest::Noise(16, 16);
    // Bit 14 needs slots 874 and 875. Bit 0 could be built without them, yet its image must be
    // absent as well after the failure: a build gives the complete set or nothing.
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, (1u << 0) | (1u << 14));
    testing::internal::CaptureStderr();
    // The message goes to stderr, which is captured so that the slot number in it can be checked.
    EXPECT_EQ(MP_NN_CreateFeatureImages(img.data(), 16, 16), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("slot 875"), std::string::npos) << err;
    for (int i = 0; i < MP_NN_FEATURE_IMAGES; ++i)
        EXPECT_EQ(MP_NN_GetFeatureImage(i), nullptr) << i;
    // Bit 13 uses slots 872 and 873, which are filled.
    g_NNNetwork.d.convolutionblur = 1u << 13;
    EXPECT_EQ(MP_NN_CreateFeatureImages(img.data(), 16, 16), 1);
}

// Lets request 1 fail, then request 2, and so on, until a build finishes with fewer than n
// requests. Each allocation of a build is thereby the failing one once.
TEST_F(Infer, EveryFailedRequestFailsTheBuildAndFreesEverything)
{
    FillTextureSlots();
    const int W = 40, H = 24;
    const Image img = nntest::Noise(W, H, 12);
    const std::uint64_t word = 0x1FFull | (0x3ull << 12) | (0xFull << 20) | (0x3ull << 32) | (0x3ull << 40);
    g_NNNetwork.d = Desc(1, 1, 3, 1, 1, 3, 1, 1, 1, 3, 0, 0, 0, 0, word);
    int failures = 0;
    for (int n = 1; n < 400; ++n) {
        MP_SetAllocFailAt(n);
        const int rc = MP_NN_CreateFeatureImages(img.data(), W, H);
        // Must come before the countdown is set to 0, as it reads from the countdown whether the
        // failure took place.
        const bool reached = FailedRequestReached();
        MP_SetAllocFailAt(0);
        if (!reached) {
            EXPECT_EQ(rc, 1) << n;
            break;
        }
        ASSERT_EQ(rc, 0) << "request " << n << " failed, yet the build reported success";
        ++failures;
        for (int i = 0; i < MP_NN_FEATURE_IMAGES; ++i)
            ASSERT_EQ(MP_NN_GetFeatureImage(i), nullptr) << "request " << n << " image " << i;
    }
    // The word asks for 21 images, so at least 21 requests must have been hit. Fewer would mean
    // that the loop ended too early to prove anything.
    EXPECT_GT(failures, 20);
    // The same build must succeed after the long row of failures, with no state left over from
    // them.
    EXPECT_EQ(MP_NN_CreateFeatureImages(img.data(), W, H), 1);
}

// ---- Writers and the RGB driver --------------------------------------------------------------

TEST_F(Infer, ZeroWeightsBlendHalfGreyByStrength)
{
    const int W = 7, H = 5;
    const SNetworkDescription d1 = Desc(1, 1, 3, 1, 1, 3, 2, 2, 2, 3);
    // With weights and biases at 0 each neuron gives 1 / (1 + 1) = 0.5 whatever the input, so the
    // network paints 32767.5.
    SWeights zero = Weights(d1, 0.0f);
    const Image noise = nntest::Noise(W, H, 21);
    Image dst(noise.size(), 1);
    ASSERT_EQ(RunRGB(noise, dst, W, H, 0.0f, d1, zero), 0);
    EXPECT_EQ(dst, noise);

    const Image grey = NnInferUniform(W, H, 2000, 2000, 2000);
    dst.assign(grey.size(), 1);
    ASSERT_EQ(RunRGB(grey, dst, W, H, 0.25f, d1, zero), 0);
    for (std::uint16_t v : dst)
        ASSERT_EQ(v, 9691);

    // A curve of 0 leaves src too.
    const float zeroY[6] = {0, 0, 0, 0, 0, 0};
    dst.assign(noise.size(), 1);
    ASSERT_EQ(RunRGB(noise, dst, W, H, 1.0f, d1, zero, zeroY), 0);
    EXPECT_EQ(dst, noise);

    // 3 x 3 patches: 9, 6 or 4 truncated shares of 32767.5.
    const SNetworkDescription d3 = Desc(1, 1, 3, 3, 3, 3, 2, 2, 2, 27);
    SWeights zero3 = Weights(d3, 0.0f);
    dst.assign(grey.size(), 1);
    ASSERT_EQ(RunRGB(noise, dst, W, H, 1.0f, d3, zero3), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int edges = (x == 0 || x == W - 1) + (y == 0 || y == H - 1);
            // Each share is truncated before it is added. Inside, 32767.5 / 9 becomes 3640 and
            // nine of them make 32760; at an edge six times 5461 make 32766; in a corner four
            // times 8191 make 32764. Truncating the finished sum would give 32767 everywhere.
            const int expect = edges == 0 ? 32760 : (edges == 1 ? 32766 : 32764);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(dst[(size_t(y) * W + x) * 3 + c], expect) << x << "," << y;
        }
}

TEST_F(Infer, TwoByTwoOutputsOfOneSumToWhite)
{
    const int W = 6, H = 4;
    for (int dc : {3, 1}) {
        const SNetworkDescription d = Desc(2, 2, 3, 2, 2, dc, 3, 3, 3, 4 * dc);
        // A bias of 100 puts exp(-50) into the denominator, which vanishes beside 1 in a float, so
        // each output is exactly 1.
        SWeights w = Weights(d, 100.0f);
        const Image src = nntest::Noise(W, H, 2);
        Image dst(src.size(), 7);
        ASSERT_EQ(RunRGB(src, dst, W, H, 1.0f, d, w), 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool lastX = x == W - 1, lastY = y == H - 1;
                // A pixel receives shares from its own patch and from those of the next column and
                // row. Inside, four shares of 16383 make 65532. The last column or row has two of
                // 32767, which make 65534, and the last corner a single full one.
                const int expect = lastX && lastY ? 65535 : (lastX || lastY ? 65534 : 65532);
                // With one destination channel the same value must appear in all three channels of
                // the image.
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(dst[(size_t(y) * W + x) * 3 + c], expect) << x << "," << y << " dc " << dc;
            }
    }
}

// The network straight from its definition, in double precision.
std::vector<double> ReferenceForward(const SNetworkDescription& d, SWeights& w, const float* in)
{
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    std::vector<double> v(in, in + d.s1);
    for (int k = 0; k < 4; ++k) {
        std::vector<double> out(static_cast<size_t>(sizes[k + 1]));
        for (int j = 0; j < sizes[k + 1]; ++j) {
            // The biases follow the complete block of weights, at sizes[k] x sizes[k + 1]. This
            // mirrors the layout that Weights fills.
            double z = w.m[k][size_t(sizes[k + 1]) * sizes[k] + j];
            for (int i = 0; i < sizes[k]; ++i)
                z += double(w.m[k][size_t(j) * sizes[k] + i]) * v[size_t(i)];
            // The sum is halved before the logistic function, so z = 2 gives 1 / (1 + exp(-1)) =
            // 0.731. Weights are only valid together with this slope.
            out[size_t(j)] = 1.0 / (1.0 + std::exp(-z / 2.0));
        }
        v = out;
    }
    return v;
}

TEST_F(Infer, OneByOneMatchesTheDefinitionAndAnyThreadCount)
{
    const int W = 37, H = 23;
    const Image src = nntest::Noise(W, H, 31);
    const std::uint64_t word = 1u | (1u << 20) | (std::uint64_t(1) << 40);
    for (int dxy : {1, 3}) {
        // Turns on each kind of input at once: position, Fourier, grid, three mean differences,
        // and one blur, gradient and downscaled image. An error in the order of the blocks would
        // therefore show.
        const SNetworkDescription d = Desc(3, 3, 3, dxy, dxy, 3, 7, 5, 4, 3 * dxy * dxy, 1, 1, 2, 0x45, word, 3);
        SWeights w = Weights(d, 0.0f, 0.8f, 3 + dxy);
        Image first;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            // Confirms that the count was accepted as given; otherwise the comparison could run on
            // the same number of threads each time.
            ASSERT_EQ(MP_GetThreadCount(), threads);
            Image dst(src.size(), 0);
            ASSERT_EQ(RunRGB(src, dst, W, H, 1.0f, d, w), 0);
            if (first.empty())
                first = dst;
            else
                EXPECT_EQ(dst, first) << threads << " threads, patch " << dxy;
        }
        // Larger patches add up truncated shares from several pixels, so only the 1 x 1 case can
        // be compared with a single forward pass.
        if (dxy != 1)
            continue;
        // Each pixel: trunc(65535 o) from the definition (flat curve, strength 1).
        g_NNNetwork.d = d;
        // The driver has put the old description back, so the global state is prepared by hand
        // here: description, then images and means, then inputs.
        ASSERT_EQ(MP_NN_CreateFeatureImages(src.data(), W, H), 1);
        MP_NN_CalcReferenceMeans(src.data(), W, H, d.averages);
        std::vector<float> in(size_t(d.s1));
        int maxDiff = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(MP_NN_BuildInputs(x, y, W, H, in.data(), src.data()), d.s1);
                const std::vector<double> o = ReferenceForward(d, w, in.data());
                for (int c = 0; c < 3; ++c) {
                    const int expect = int(o[size_t(c)] * 65535.0);
                    maxDiff = std::max(maxDiff, std::abs(expect - int(first[(size_t(y) * W + x) * 3 + c])));
                }
            }
        // Float and double can fall on different sides of a whole number before truncation, which
        // costs one level at most.
        EXPECT_LE(maxDiff, 1);
    }
}

TEST_F(Infer, StripsFollowImageSizeTimesWeights)
{
    const SNetworkDescription d = Desc(4, 4, 3, 2, 2, 3, 16, 16, 16, 12, 1);
    ASSERT_EQ(d.s1, 51);
    // Each layer counts its inputs plus a bias: 52 x 16 + 17 x 16 + 17 x 16 + 17 x 12 = 832 + 272
    // + 272 + 204 = 1580.
    EXPECT_EQ(MP_NN_CountWeights(d), 1580);
    struct SCase
    {
        int w, h, strips;
    };
    for (const SCase& c : {SCase{8000, 6000, 3}, SCase{2000, 1000, 1}, SCase{10000, 10000, 5}}) {
        EXPECT_EQ(MP_NN_CalcStrips(c.w, c.h, 1580), c.strips) << c.w << "x" << c.h;
        // The bands of all strips cover the rows once, in order.
        const int bands = 16;
        int start = 0, queued = 0;
        for (int s = 0; s < c.strips; ++s)
            for (int j = 1; j <= bands; ++j) {
                const int end = MP_NN_StripBandEnd(j, bands, s, c.strips, c.h);
                // An end past the height would send a worker to rows outside the image.
                ASSERT_LE(end, c.h);
                // A band whose end does not advance is empty and is not queued; start then stays
                // put, so no row is lost or done twice.
                if (end > start) {
                    start = end;
                    ++queued;
                }
            }
        EXPECT_EQ(start, c.h);
        // Rounding may leave one band empty over the whole image, not more.
        EXPECT_GE(queued, bands * c.strips - 1);
    }
    // One progress report per strip, the last at offset + span.
    MP_SetProgressHook(RecordInferProgress);
    const Image src = nntest::Noise(19, 11);
    SWeights w = Weights(d, 0.0f, 0.5f);
    Image dst(src.size());
    ASSERT_EQ(RunRGB(src, dst, 19, 11, 1.0f, d, w), 0);
    // An image this small is done in one strip, so the single report is also the final one.
    ASSERT_EQ(g_inferProgress.size(), 1u);
    EXPECT_FLOAT_EQ(g_inferProgress[0].second, 1.0f);
    g_inferProgress.clear();
    std::vector<std::uint16_t> grey(size_t(19) * 11);
    const SNetworkDescription g = Desc(2, 2, 3, 1, 1, 3, 3, 3, 3, 3);
    SWeights gw = Weights(g, 0.0f, 0.5f);
    ASSERT_EQ(RunGrey(src, grey, 19, 11, 1.0f, g, gw, 4, 3), 0);
    ASSERT_EQ(g_inferProgress.size(), 3u);
    // Three strips advance by a third of the span each: 0.4167, 0.5833 and 0.75, which is offset
    // plus span.
    for (int s = 0; s < 3; ++s)
        EXPECT_FLOAT_EQ(g_inferProgress[size_t(s)].second, 0.25f + float(s + 1) * 0.5f / 3.0f);
}

TEST_F(Infer, DescriptionIsRestoredAndHostileTablesAreRefused)
{
    // Differs from the description passed to the drivers in many fields, so one left behind in the
    // global would be noticed.
    const SNetworkDescription before = Desc(5, 3, 1, 2, 2, 1, 9, 8, 7, 6, 1, 2, 3, 0x11, 0x3, 1);
    const int W = 12, H = 9;
    const Image src = nntest::Noise(W, H, 40);
    const Image prepared = nntest::Noise(W, H, 41);
    // Three position values, one grey feature and a 2 x 2 x 3 patch make 16 inputs.
    const SNetworkDescription good = Desc(2, 2, 3, 1, 1, 3, 4, 4, 4, 3, 1, 0, 0, 0, 1);

    struct SCase
    {
        const char* what;
        SNetworkDescription d;
        int missing;  // matrix left out, -1 none
    };
    std::vector<SCase> cases;
    // Each case starts from the valid description and changes one aspect, so a refusal can be
    // traced to that aspect.
    auto with = [&](const char* what, auto change, int missing = -1) {
        SNetworkDescription d = good;
        change(d);
        cases.push_back({what, d, missing});
    };
    with("s1 one short", [](SNetworkDescription& d) { d.s1 -= 1; });
    with("s1 one long", [](SNetworkDescription& d) { d.s1 += 1; });
    // 2 x 2 pixels of three channels need 12 outputs, so 11 would make the writer read one past
    // the end.
    with("se too small", [](SNetworkDescription& d) { d.dx = d.dy = 2, d.se = 11; });
    // The input count is adjusted to the changed channel number here and in the feature case
    // below. The sums agree, and only the channel number itself can be the ground for refusal.
    with("source channels 2", [](SNetworkDescription& d) { d.sourcechannel = 2, d.s1 = 2 * 2 * 2 + 4; });
    with("destination channels 2", [](SNetworkDescription& d) { d.destchannel = 2; });
    with("feature channels 2", [](SNetworkDescription& d) { d.convolutionblurchannel = 2, d.s1 = 2 + 12 + 3; });
    with("zero hidden layer", [](SNetworkDescription& d) { d.s3 = 0; });
    with("missing matrix", [](SNetworkDescription&) {}, 2);
    for (const SCase& c : cases) {
        SWeights w = Weights(c.d.s1 > 0 ? c.d : good, 0.0f, 0.5f);
        float* m[4] = {w.p(0), w.p(1), w.p(2), w.p(3)};
        if (c.missing >= 0)
            m[c.missing] = nullptr;
        g_NNNetwork.d = before;
        // The image starts with known noise, since a refused call must leave it exactly as
        // prepared.
        Image dst = prepared;
        const SNetworkDescription& d = c.d;
        testing::internal::CaptureStderr();
        const int rc = MP_NN_ApplyNetworkRGB(src.data(), dst.data(), W, H, 1.0f, kFlatX, kFlatY, m[0], m[1], m[2],
                                             m[3], d.sx, d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1,
                                             d.s2, d.s3, d.s4, d.se, d.position, d.fourier, d.gridsize, d.averages,
                                             d.extended, d.convolutionblur, d.convolutionblurchannel, 1, 0, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, MP_BADSIZE) << c.what;
        EXPECT_NE(err.find("refused"), std::string::npos) << c.what;
        EXPECT_EQ(dst, prepared) << c.what;
        EXPECT_TRUE(SameDescription(g_NNNetwork.d, before)) << c.what;
        std::vector<std::uint16_t> grey(size_t(W) * H, 5);
        testing::internal::CaptureStderr();
        // The grey driver takes the same arguments and has to refuse them by the same rules,
        // before it touches its map.
        EXPECT_EQ(MP_NN_ApplyNetworkGrey16(src.data(), grey.data(), W, H, 1.0f, m[0], m[1], m[2], m[3], d.sx, d.sy,
                                           d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se,
                                           d.position, d.fourier, d.gridsize, d.averages, d.extended,
                                           d.convolutionblur, d.convolutionblurchannel, 1, 0, 1, 4, 1),
                  MP_BADSIZE)
            << c.what;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(grey, std::vector<std::uint16_t>(size_t(W) * H, 5)) << c.what;
        EXPECT_TRUE(SameDescription(g_NNNetwork.d, before)) << c.what;
    }

    // Success, failed feature images, failed band vectors and abort all restore it.
    SWeights w = Weights(good, 0.0f, 0.5f);
    g_NNNetwork.d = before;
    Image dst = prepared;
    ASSERT_EQ(RunRGB(src, dst, W, H, 1.0f, good, w), 0);
    // Guards the check after it: a run that wrote nothing would also keep the description.
    EXPECT_NE(dst, prepared);
    EXPECT_TRUE(SameDescription(g_NNNetwork.d, before));

    int outOfMemory = 0;
    for (int n = 1; n < 20; ++n) {
        Image attempt(prepared);
        MP_SetAllocFailAt(n);
        // Runs with a growing n until no request fails. A failed run must report it, keep the
        // prepared image and restore the description.
        const int rc = RunRGB(src, attempt, W, H, 1.0f, good, w);
        const bool reached = FailedRequestReached();
        MP_SetAllocFailAt(0);
        EXPECT_TRUE(SameDescription(g_NNNetwork.d, before)) << n;
        if (!reached) {
            EXPECT_EQ(rc, 0) << n;
            break;
        }
        ++outOfMemory;
        EXPECT_EQ(rc, MP_OUTOFMEMORY) << n;
        EXPECT_EQ(attempt, prepared) << n;
    }
    EXPECT_GE(outOfMemory, 2);  // the feature image, the band vectors

    MP_UI_SetCalcAbort(1);
    Image aborted(prepared);
    // The abort is tested by its return code and the restored description. What an aborted run has
    // written by then is not fixed here.
    EXPECT_EQ(RunRGB(src, aborted, W, H, 1.0f, good, w), MP_CALCABORTED);
    EXPECT_TRUE(SameDescription(g_NNNetwork.d, before));
    // A 2 x 2 output makes several pixels contribute to one, unlike the 1 x 1 case above; the
    // abort has to work for both, and for the grey driver. The flag is cleared in TearDown.
    const SNetworkDescription d2 = Desc(2, 2, 3, 2, 2, 3, 4, 4, 4, 12);
    SWeights w2 = Weights(d2, 0.0f, 0.5f);
    EXPECT_EQ(RunRGB(src, aborted, W, H, 1.0f, d2, w2), MP_CALCABORTED);
    std::vector<std::uint16_t> grey(size_t(W) * H, 5);
    EXPECT_EQ(RunGrey(src, grey, W, H, 1.0f, d2, w2, 4, 1), MP_CALCABORTED);
    EXPECT_TRUE(SameDescription(g_NNNetwork.d, before));
}

TEST_F(Infer, CurrentNetworkIsAppliedWithItsOwnWeights)
{
    const int W = 10, H = 8;
    const Image src = nntest::Noise(W, H, 50);
    // Creation computes s1 = 3 + 2 x 2 x 3 = 15 and hidden sizes of its scheme.
    MP_NN_CreateNetwork(2, 2, 1, 1, 1, 1, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(MP_NN_HasWeights());
    // A copy, because the hidden sizes are chosen by the creation and the test needs them to build
    // weights of matching size.
    const SNetworkDescription d = g_NNNetwork.d;
    SWeights w = Weights(d, 0.0f, 0.6f);
    float* const own[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    // Writes straight into the network's own memory. The lengths agree because both follow from
    // the same description.
    for (int k = 0; k < 4; ++k)
        std::memcpy(own[k], w.p(k), w.m[k].size() * sizeof(float));
    Image viaCurrent(src.size(), 0), viaArgs(src.size(), 0);
    // The twelve curve values equal kFlatX and kFlatY, so both paths receive the same curve.
    MP_NN_ApplyCurrentNetwork(src.data(), viaCurrent.data(), W, H, 0.7f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f,
                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 49, 0.0f, 1.0f);
    ASSERT_EQ(RunRGB(src, viaArgs, W, H, 0.7f, d, w), 0);
    EXPECT_EQ(viaCurrent, viaArgs);
    // Equality alone would also hold if both calls had simply copied the source.
    EXPECT_NE(viaCurrent, src);
    MP_NN_ReleaseNetwork();
    // Without a network nothing is written.
    Image untouched(src.size(), 3);
    testing::internal::CaptureStderr();
    MP_NN_ApplyCurrentNetwork(src.data(), untouched.data(), W, H, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f,
                              1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 49, 0.0f, 1.0f);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(untouched, Image(src.size(), 3));
}

// ---- Grey-16 driver --------------------------------------------------------------------------

TEST_F(Infer, Grey16FastLoopsEqualTheGeneralLoop)
{
    const int W = 45, H = 29;
    const Image src = nntest::Noise(W, H, 60);
    std::int32_t* table = g_SharedCurveTable.data();
    ASSERT_NE(table, nullptr);
    // 7 x 65535 + 3 is below 2^20, so the extra bit is separate from the value and must vanish
    // when 16 bits are stored. Entry 10000 holds 70003, of which 4467 remains. Steps of 7 make a
    // wrong index easy to tell from a rounding error.
    for (int i = 0; i < 65536; ++i)
        table[i] = (i * 7 + 3) | (1 << 20);  // high bits are not stored
    struct SCase
    {
        const char* what;
        SNetworkDescription d;
    };
    // Twelve inputs are the bare 2 x 2 x 3 patch, thirteen add one grey feature, and the last case
    // adds colour features and unequal layer sizes.
    const SCase cases[] = {
        {"12 inputs", Desc(2, 2, 3, 1, 1, 3, 3, 3, 3, 3)},
        {"13 inputs", Desc(2, 2, 3, 1, 1, 3, 3, 3, 3, 3, 0, 0, 0, 0, 1u << 2, 1)},
        {"features RGB", Desc(2, 2, 3, 1, 1, 3, 5, 4, 3, 3, 0, 0, 0, 0, 1u | (1u << 20), 3)},
    };
    for (const SCase& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SWeights w = Weights(c.d, 0.0f, 2.0f, seed);
            std::vector<std::uint16_t> fast(size_t(W) * H), general(size_t(W) * H);
            MP_NN_SetGrey16FastLoops(true);
            ASSERT_EQ(RunGrey(src, fast, W, H, 1.0f, c.d, w, 6, 1), 0);
            MP_NN_SetGrey16FastLoops(false);
            ASSERT_EQ(RunGrey(src, general, W, H, 1.0f, c.d, w, 6, 1), 0);
            // The fast loops must give the same bits as the general one, not merely close values,
            // so switching them cannot change an image.
            EXPECT_EQ(fast, general) << c.what << " seed " << seed;
            // The general loop against the definition.
            g_NNNetwork.d = c.d;
            ASSERT_EQ(MP_NN_CreateFeatureImages(src.data(), W, H), 1);
            std::vector<float> in(size_t(c.d.s1));
            int maxDiff = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    MP_NN_BuildInputs(x, y, W, H, in.data(), src.data());
                    const std::vector<double> o = ReferenceForward(c.d, w, in.data());
                    // The factor lies slightly below a third: a sum of 1.5 gives index 32767, and
                    // the largest sum of 3 gives 65534.34, so index 65534. The index therefore
                    // stays inside the table.
                    const int index = int(std::min(3.0, o[0] + o[1] + o[2]) * 0.33333 * 65535.0);
                    const int expect = (index * 7 + 3) & 0xFFFF;
                    const int got = general[size_t(y) * W + x];
                    maxDiff = std::max(maxDiff, std::abs(expect - got));
                }
            EXPECT_LE(maxDiff, 7) << c.what;  // one table step
        }
    }
}

TEST_F(Infer, Grey16MapsOutputsThroughTheTable)
{
    const int W = 13, H = 7;
    const Image src = nntest::Noise(W, H, 70);
    std::int32_t* table = g_SharedCurveTable.data();
    for (int i = 0; i < 65536; ++i)
        table[i] = i;
    // One output channel with bias b: trunc(65535 o).
    for (float bias : {-3.0f, 0.0f, 0.7f, 5.0f}) {
        const SNetworkDescription d = Desc(1, 1, 1, 1, 1, 1, 2, 2, 2, 1);
        SWeights w = Weights(d, 0.0f);
        // The last matrix has two weights and one bias for its single output, so the values from
        // index 2 on are the bias alone.
        std::fill(w.m[3].begin() + 2, w.m[3].end(), bias);
        const float o = 1.0f / (1.0f + std::exp(-0.5f * bias));
        std::vector<std::uint16_t> a(size_t(W) * H), b(size_t(W) * H);
        ASSERT_EQ(RunGrey(src, a, W, H, 1.0f, d, w, 3, 1), 0);
        ASSERT_EQ(RunGrey(src, b, W, H, 0.1f, d, w, 3, 1), 0);  // strength has no effect
        EXPECT_EQ(a, b);
        // The table maps each index to itself here, so the stored value is the index: bias 0 gives
        // 32767.5, truncated to 32767.
        for (std::uint16_t v : a)
            ASSERT_EQ(v, std::uint16_t(o * 65535.0f)) << bias;
    }
    // Three outputs of 1 select entry 65534, never the last one.
    table[65535] = 1;
    const SNetworkDescription d3 = Desc(2, 2, 3, 1, 1, 3, 3, 3, 3, 3);
    SWeights w3 = Weights(d3, 100.0f);
    for (bool fast : {true, false}) {
        MP_NN_SetGrey16FastLoops(fast);
        std::vector<std::uint16_t> g(size_t(W) * H);
        ASSERT_EQ(RunGrey(src, g, W, H, 1.0f, d3, w3, 3, 2), 0);
        for (std::uint16_t v : g)
            ASSERT_EQ(v, 65534);
    }
}

// A strip count of zero or less is a success without any work, but the output size decides what
// happens to the map before that.
TEST_F(Infer, Grey16WithoutStripsLeavesThePreparedMap)
{
    const int W = 11, H = 9;
    const Image src = nntest::Noise(W, H, 80);
    MP_SetProgressHook(RecordInferProgress);
    const SNetworkDescription one = Desc(2, 2, 3, 1, 1, 3, 3, 3, 3, 3);
    const SNetworkDescription two = Desc(2, 2, 3, 2, 2, 3, 3, 3, 3, 12);
    SWeights w1 = Weights(one, 0.0f, 0.5f), w2 = Weights(two, 0.0f, 0.5f);
    std::vector<std::uint16_t> map(size_t(W) * H, 1234);
    ASSERT_EQ(RunGrey(src, map, W, H, 1.0f, one, w1, 4, 0), 0);
    // A 1 x 1 output replaces pixels directly, so the map keeps what it held.
    EXPECT_EQ(map, std::vector<std::uint16_t>(size_t(W) * H, 1234));
    ASSERT_EQ(RunGrey(src, map, W, H, 1.0f, two, w2, 4, -2), 0);
    // A larger output adds shares to the map, which has to start at 0. That clearing happens even
    // when no strip follows.
    EXPECT_EQ(map, std::vector<std::uint16_t>(size_t(W) * H, 0));
    // Reports are made per strip, so none may arrive here.
    EXPECT_TRUE(g_inferProgress.empty());
}

}  // namespace
