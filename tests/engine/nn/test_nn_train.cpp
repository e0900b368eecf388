/*
 * Checks training by weight trials: the error evaluator, the input variants it is fed with, the
 * search loop, the step schedule, the initial weights and finally real learning. Evaluator tests
 * compare with errors worked out by hand or with the inference forward pass. Search tests replace
 * evaluator and clock through hooks, so the recorded calls show which weight change was tried and
 * kept. Everything runs on the process-wide g_NNNetwork, with hooks, abort flag, buffers and
 * thread count as further shared state, which the fixture resets after each test.
 */
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_train.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/nn/nn_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using nntest::Image;

// ---- Fixture and helpers ---------------------------------------------------------------

class NNTrain : public ::testing::Test
{
protected:
    // The thread count is process-wide, so it is kept here for TearDown to put back.
    void SetUp() override { m_threads = MP_GetThreadCount(); }
    void TearDown() override
    {
        // All of this state outlives a test. An abort flag left at 1, for example, would make the
        // next evaluation return 0 without running a task.
        MP_NN_SetTrainHooks(nullptr);
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_InitThreadCount(m_threads);
        MP_NN_ReleaseNetwork();
        MP_NN_ReleaseTrainingImages();
        MP_NN_FreeFeatureImages();
        MP_NN_ClearBuffer();
        const float zero[7] = {};
        MP_NN_SetReferenceMeans(zero);
    }
    int m_threads = 1;
};

struct STrainNetSetup
{
    int sx = 2, sy = 2, sc = 3, dx = 1, dy = 1, dc = 3;
    int step = 100;
    int permutation = 0, contrast = 0;
    // Not below dx * dy * dc = 3, so creation takes them as given; it raises an s3 or s4 that is
    // smaller.
    int s2 = 4, s3 = 4, s4 = 4;
    std::uint64_t blur = 0;
    std::uint32_t seed = 1;
    int subdivide = 1;
};

// Creates the current network with explicit sizes that fit the layout.
void MakeTrainNet(const STrainNetSetup& s)
{
    // s1 and se have to match the layout, because evaluation and training refuse a network whose
    // sizes disagree with it. The defaults give s1 = 0 + 2 * 2 * 3 = 12 and se = 1 * 1 * 3 = 3.
    const int s1 = MP_NN_CalcFeatureCount(0, 0, 0, 0, s.blur, 1) + s.sx * s.sy * s.sc;
    const int se = s.dx * s.dy * s.dc;
    MP_NN_CreateNetwork(s.sx, s.sy, s.dx, s.dy, s.step, s.subdivide, s.sc, s.dc, 1, 1, 0, 0, 0, s.permutation,
                        s.contrast, 0, 0, s.blur, 1, s1, s.s2, s.s3, s.s4, se, s.seed);
    ASSERT_TRUE(MP_NN_HasWeights());
}

void ZeroTrainWeights()
{
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k)
        std::memset(g_NNNetwork.weights[k], 0, size_t(counts[k]) * sizeof(float));
}

// mode picks the positions: 0 takes the even ones, which the search trains on, and 1 the odd ones,
// which are held out. Both sums are divided by the number of all positions, not by their own
// share.
float EvaluateTrainNet(const Image& src, const Image& tgt, int w, int h, int stripes, int mode)
{
    const SCurrentNetwork& n = g_NNNetwork;
    return MP_NN_EvaluateTrainingError(src.data(), tgt.data(), w, h, n.weights[0], n.weights[1], n.weights[2],
                                       n.weights[3], n.step, stripes, mode);
}

std::vector<float> AllTrainWeights()
{
    std::vector<float> all;
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k)
        all.insert(all.end(), g_NNNetwork.weights[k], g_NNNetwork.weights[k] + counts[k]);
    return all;
}

// ---- Evaluator --------------------------------------------------------------------------

TEST_F(NNTrain, EvaluatorSameErrorForEveryStripeCountAndTaskKind)
{
    const int w = 11, h = 9;
    const Image src = nntest::Noise(w, h, 3);
    const Image black(src.size(), 0);
    // Bit 0 of the kind is permutation and bit 1 contrast. Black stays black under rotation and
    // under an exponent, so the target is the same in each variant and all four kinds share one
    // expected error.
    for (int kind = 0; kind < 4; ++kind) {
        STrainNetSetup s;
        s.permutation = kind & 1;
        s.contrast = (kind >> 1) & 1;
        MakeTrainNet(s);
        // With zero weights each output is 0.5 whatever the input, which against black is an error
        // of 0.25 per channel. Of the 35 positions 18 are even and 17 odd, so mode 0 gives 18 *
        // 0.25 / 35 = 0.1286 and mode 1 gives 0.1214.
        ZeroTrainWeights();
        EXPECT_EQ(MP_NN_TrainKind(), kind);
        EXPECT_EQ(MP_NN_CountTrainingPositions(w, h, 100), 35);
        for (int stripes : {1, 2, 5}) {
            EXPECT_NEAR(EvaluateTrainNet(src, black, w, h, stripes, 0), 18 * 0.25f / 35, 1e-6) << kind << " "
                                                                                              << stripes;
            EXPECT_NEAR(EvaluateTrainNet(src, black, w, h, stripes, 1), 17 * 0.25f / 35, 1e-6) << kind << " "
                                                                                              << stripes;
        }
    }
}

TEST_F(NNTrain, EvaluatorRandomNetworkAgreesAcrossStripesAndWithInference)
{
    const int w = 23, h = 17;
    const Image src = nntest::Noise(w, h, 8), tgt = nntest::Noise(w, h, 9);
    STrainNetSetup s;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    const float one = EvaluateTrainNet(src, tgt, w, h, 1, 0);
    // Stripes change the order in which the errors are added, so the results agree to a tolerance
    // and not bit for bit. Forty stripes are more than the 13 rows of positions.
    for (int stripes : {2, 3, 7, 40})
        EXPECT_NEAR(EvaluateTrainNet(src, tgt, w, h, stripes, 0), one, 1e-6) << stripes;

    // The same sum by the inference forward pass, position by position.
    const SNetworkDescription& d = g_NNNetwork.d;
    const float* const wm[4] = {g_NNNetwork.weights[0], g_NNNetwork.weights[1], g_NNNetwork.weights[2],
                                g_NNNetwork.weights[3]};
    std::vector<float> v[5];
    const int sizes[5] = {d.s1, d.s2, d.s3, d.s4, d.se};
    float* vp[5];
    for (int k = 0; k < 5; ++k) {
        v[k].resize(size_t(sizes[k]));
        vp[k] = v[k].data();
    }
    double sum = 0.0;
    int m = 0;
    // Positions leave out one row and column at the top and left and three at the bottom and
    // right: 19 * 13 = 247 here. m numbers them row by row and skips the odd ones as mode 0 does,
    // so 124 positions add to the sum while the divisor stays 247 * 3.
    for (int y = 1; y < h - 3; ++y)
        for (int x = 1; x < w - 3; ++x, ++m) {
            if (m & 1)
                continue;
            MP_NN_BuildInputs(x, y, w, h, vp[0], src.data());
            MP_NN_Forward(d, wm, vp);
            const unsigned short* t = tgt.data() + (size_t(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const double diff = t[c] * double(MP_INV65535) - v[4][c];
                sum += diff * diff;
            }
        }
    EXPECT_EQ(m, MP_NN_CountTrainingPositions(w, h, 100));
    EXPECT_NEAR(one, sum / m / 3, 1e-5);
}

// The expected bounds fit index * count / stripes, truncated: stripe 0 of 2 over 7 ends at 3 and
// stripe 1 starts there, so no position is lost or done twice. Stripe 4 of 5 over 2 runs from 4 *
// 2 / 5 = 1 to 5 * 2 / 5 = 2.
TEST_F(NNTrain, StripeSharesSplitAtTruncatedHalves)
{
    int f = -1, e = -1;
    MP_NN_StripeRange(0, 2, 7, &f, &e);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(e, 3);
    MP_NN_StripeRange(1, 2, 7, &f, &e);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(e, 7);
    MP_NN_StripeRange(4, 5, 2, &f, &e);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(e, 2);
}

// A 5 by 5 picture has one position, number 0. It is even, so mode 1 has nothing to add and
// returns 0, while mode 0 returns the full 0.25. A 4 by 3 picture has no position, and the result
// must be 0 rather than a division by zero.
TEST_F(NNTrain, EvaluatorSinglePositionAndTooSmallPairs)
{
    STrainNetSetup s;
    MakeTrainNet(s);
    ZeroTrainWeights();
    const Image src5 = nntest::Noise(5, 5, 4);
    const Image black5(src5.size(), 0);
    ASSERT_EQ(MP_NN_CountTrainingPositions(5, 5, 100), 1);
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src5, black5, 5, 5, 2, 1), 0.0f);
    EXPECT_NEAR(EvaluateTrainNet(src5, black5, 5, 5, 2, 0), 0.25f, 1e-6);
    const Image src3 = nntest::Noise(4, 3, 4);
    EXPECT_EQ(MP_NN_CountTrainingPositions(4, 3, 100), 0);
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src3, Image(src3.size(), 0), 4, 3, 3, 0), 0.0f);
}

TEST_F(NNTrain, EvaluatorFailuresReportOneAndTouchNothing)
{
    const int w = 11, h = 9;
    const Image src = nntest::Noise(w, h, 3);
    const Image black(src.size(), 0);
    STrainNetSetup s;
    MakeTrainNet(s);
    ZeroTrainWeights();
    // Emptying the buffer forces the evaluator to allocate; with one left from an earlier call,
    // the failure at allocation 1 might not be reached.
    MP_NN_ClearBuffer();
    MP_SetAllocFailAt(1);
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src, black, w, h, 2, 0), 1.0f);
    EXPECT_EQ(MP_NN_GetBufferSize(), 0u);
    MP_SetAllocFailAt(0);

    // The abort flag: no task runs, the sum is 0.
    MP_UI_SetCalcAbort(1);
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src, black, w, h, 2, 0), 0.0f);
    MP_UI_SetCalcAbort(0);

    // Sizes from a file that do not fit the layout: refused before any read.
    MP_NN_CreateNetwork(2, 2, 1, 1, 100, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 40, 4, 4, 4, 3, 1);
    ASSERT_TRUE(MP_NN_HasWeights());
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src, black, w, h, 2, 0), 1.0f);
    MP_NN_CreateNetwork(2, 2, 1, 1, 100, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 12, 4, 4, 4, 9, 1);
    ASSERT_TRUE(MP_NN_HasWeights());
    EXPECT_FLOAT_EQ(EvaluateTrainNet(src, black, w, h, 2, 0), 1.0f);
}

// ---- Variants ---------------------------------------------------------------------------

struct STrainVariants
{
    // The variants lie side by side for each value: value i of variant v is at i * lanes + v.
    std::vector<float> in, dst;
    int lanes;
    float In(int i, int v) const { return in[size_t(i) * lanes + v]; }
    float Dst(int i, int v) const { return dst[size_t(i) * lanes + v]; }
};

STrainVariants BuildTrainVariants(int kind, const Image& src, const Image& tgt, int w, int h, int x, int y)
{
    STrainVariants r;
    r.lanes = MP_NN_TrainVariantCount(kind);
    // Filled with -1, which no scaled pixel can equal, so an entry the builder leaves out fails
    // the comparison.
    r.in.assign(size_t(g_NNNetwork.d.s1) * r.lanes, -1.0f);
    r.dst.assign(size_t(g_NNNetwork.d.se) * r.lanes, -1.0f);
    MP_NN_BuildTrainingVariants(kind, x, y, w, h, src.data(), tgt.data(), r.in.data(), r.dst.data(), r.lanes, 0);
    return r;
}

// Lane 0 is the plain value, lane 1 raises it to 0.8 and lane 2 to 1.25. 16384 / 65535 is about
// 0.25, which gives 0.3299 and 0.1768, while 0 and 1 stay put. Input and target must be bent
// alike, or the pair would no longer show the same operation.
TEST_F(NNTrain, ContrastVariantsKeepZeroAndOneAndBendTheMiddle)
{
    STrainNetSetup s;
    s.sx = s.sy = 1;
    MakeTrainNet(s);
    const Image px = {0, 65535, 16384};
    const STrainVariants r = BuildTrainVariants(2, px, px, 1, 1, 0, 0);
    const float quarter = 16384 * MP_INV65535;
    const float expect[3][3] = {{0.0f, 1.0f, quarter},
                                {0.0f, 1.0f, std::pow(quarter, 0.8f)},
                                {0.0f, 1.0f, std::pow(quarter, 1.25f)}};
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(r.In(c, v), expect[v][c], 1e-6) << v << " " << c;
            EXPECT_NEAR(r.Dst(c, v), expect[v][c], 1e-6) << v << " " << c;
        }
    EXPECT_NEAR(r.In(2, 1), 0.3299f, 1e-4);
    EXPECT_NEAR(r.In(2, 2), 0.1768f, 1e-4);
}

TEST_F(NNTrain, PermutedVariantsRotateChannelsAndWeightGrey)
{
    STrainNetSetup s;
    s.sx = s.sy = 1;
    MakeTrainNet(s);
    const Image px = {10, 20, 30};
    for (int kind : {1, 3}) {
        const STrainVariants r = BuildTrainVariants(kind, px, px, 1, 1, 0, 0);
        // Lane v puts source channel (c + v) % 3 at channel c, so lane 1 starts with 20 and lane 2
        // with 30. Kind 3 has these rotations in its first three lanes.
        const int expect[3][3] = {{10, 20, 30}, {20, 30, 10}, {30, 10, 20}};
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(r.In(c, v), expect[v][c] * MP_INV65535) << kind << " " << v;
                EXPECT_FLOAT_EQ(r.Dst(c, v), expect[v][c] * MP_INV65535) << kind << " " << v;
            }
    }

    // Grey patches: the rotated channel counts double, white stays white.
    s.sc = 1;
    s.dc = 1;
    MakeTrainNet(s);
    const Image white = {65535, 65535, 65535};
    const STrainVariants wr = BuildTrainVariants(3, white, white, 1, 1, 0, 0);
    for (int v = 0; v < 5; ++v) {
        // The gamma variants raise the plain grey (0.333333 a third, a hair below 1).
        const double tol = v < 3 ? 1e-6 : 1e-5;
        EXPECT_NEAR(wr.In(0, v), 1.0f, tol) << v;
        EXPECT_NEAR(wr.Dst(0, v), 1.0f, tol) << v;
    }
    const STrainVariants gr = BuildTrainVariants(1, px, px, 1, 1, 0, 0);
    // Lane 0 counts 10 twice: (2 * 10 + 20 + 30) / 4 = 70 / 4. Lanes 1 and 2 double 20 and 30, for
    // 80 / 4 and 90 / 4. The shares add up to 1, which is why white stays white.
    EXPECT_FLOAT_EQ(gr.In(0, 0), 70 * 0.25f * MP_INV65535);
    EXPECT_FLOAT_EQ(gr.In(0, 1), 80 * 0.25f * MP_INV65535);
    EXPECT_FLOAT_EQ(gr.In(0, 2), 90 * 0.25f * MP_INV65535);
}

TEST_F(NNTrain, PermutedLowResolutionSamplesRotateTheOtherWay)
{
    const int w = 16, h = 16;
    Image img(size_t(w) * h * 3);
    // One flat colour, so a low-resolution sample equals the pixel and its value tells just which
    // channel it came from.
    for (size_t i = 0; i < img.size(); i += 3) {
        img[i] = 1000;
        img[i + 1] = 2000;
        img[i + 2] = 3000;
    }
    STrainNetSetup s;
    s.sx = s.sy = 1;
    s.blur = std::uint64_t(1) << 40;
    MakeTrainNet(s);
    // The feature images have to exist before the variants are built, since the 12 extra inputs of
    // bit 40 come from them.
    ASSERT_EQ(MP_NN_CreateFeatureImages(img.data(), w, h), 1);
    const STrainVariants r = BuildTrainVariants(1, img, img, w, h, 8, 8);
    // Four samples of three values, then the patch.
    const int lowres[3][3] = {{1000, 2000, 3000}, {3000, 1000, 2000}, {2000, 3000, 1000}};
    // The patch holds channel (c + v) % 3 at channel c, the samples above channel (c - v) mod 3:
    // in lane 1 the patch starts with 2000 and the samples with 3000. The two orders must not be
    // unified.
    const int patch[3][3] = {{1000, 2000, 3000}, {2000, 3000, 1000}, {3000, 1000, 2000}};
    for (int v = 0; v < 3; ++v)
        for (int c = 0; c < 3; ++c) {
            for (int smp = 0; smp < 4; ++smp)
                EXPECT_NEAR(r.In(smp * 3 + c, v), lowres[v][c] * MP_INV65535, 1e-6) << v << " " << smp;
            EXPECT_FLOAT_EQ(r.In(12 + c, v), patch[v][c] * MP_INV65535) << v;
        }
}

// ---- Search with a stub evaluator ------------------------------------------------------------

struct SStubCall
{
    int stripes, mode;
    float w0;  // weight 0 while evaluated
    float value;
};
std::vector<SStubCall> g_stubCalls;
std::function<float(int, int)> g_stubValue;
double g_stubClock = 0.0;
std::function<double(int)> g_stubCost;

float StubTrainEvaluate(int stripes, int mode)
{
    // The value is computed before the call is recorded, so inside g_stubValue the size of
    // g_stubCalls is the zero-based index of the current call. Tests that switch on the call
    // number depend on this order.
    const float v = g_stubValue ? g_stubValue(stripes, mode) : 0.5f;
    g_stubCalls.push_back({stripes, mode, g_NNNetwork.weights[0][0], v});
    // The stub clock moves only by this cost, so the choice made by the timing test does not
    // depend on the machine.
    if (g_stubCost)
        g_stubClock += g_stubCost(stripes);
    return v;
}

double StubTrainClock()
{
    return g_stubClock;
}

class NNTrainSearch : public NNTrain
{
protected:
    void SetUp() override
    {
        NNTrain::SetUp();
        g_stubCalls.clear();
        g_stubValue = nullptr;
        g_stubCost = nullptr;
        g_stubClock = 0.0;
        SNNTrainHooks hooks;
        hooks.threads = 1;
        hooks.evaluate = StubTrainEvaluate;
        hooks.clock = StubTrainClock;
        MP_NN_SetTrainHooks(&hooks);
        // Three values in every layer make four matrices of (3 + 1) * 3 = 12 floats, so m_T is 48.
        STrainNetSetup s;
        s.sx = s.sy = 1;
        s.s2 = s.s3 = s.s4 = 3;
        MakeTrainNet(s);
        MP_NN_InitWeights();
        m_T = int(MP_NN_CountWeights(g_NNNetwork.d));
    }
    void TearDown() override
    {
        // The stored functions may hold references to locals of the test body, which has ended by
        // now, so they are dropped before anything else.
        g_stubValue = nullptr;
        g_stubCost = nullptr;
        NNTrain::TearDown();
    }
    void SetThreads(int threads)
    {
        SNNTrainHooks hooks;
        hooks.threads = threads;
        hooks.evaluate = StubTrainEvaluate;
        hooks.clock = StubTrainClock;
        MP_NN_SetTrainHooks(&hooks);
    }
    int Train(int iterations, int slot = 0)
    {
        // Null pictures will do, because the stub never reads them and the 0 after slot requests
        // no feature images.
        return MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, nullptr, nullptr, 8, 8, -1, iterations, slot, 0, 0.0f, 1.0f);
    }
    int TrainingCalls() const
    {
        int n = 0;
        for (const SStubCall& c : g_stubCalls)
            n += c.mode == 0;
        return n;
    }
    int m_T = 0;
};

// The stub returns 0.5, the error already held. A change is kept only for a strictly lower error,
// so both directions fail for each of the 48 weights: 96 calls, and the weights end as they began.
// The iteration still counts.
TEST_F(NNTrainSearch, EqualErrorIsRejected)
{
    MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.3f, 0.0f, 0);
    const std::vector<float> before = AllTrainWeights();
    EXPECT_EQ(Train(1), 0);
    EXPECT_EQ(AllTrainWeights(), before);
    EXPECT_FLOAT_EQ(MP_NN_GetError(), 0.5f);
    EXPECT_EQ(TrainingCalls(), 2 * m_T);
    EXPECT_EQ(MP_NN_GetIter(), 1);
}

TEST_F(NNTrainSearch, ImprovingFirstTrialSkipsTheSecondAndEvenIterationsGoDown)
{
    float e = 0.5f;
    // Each training call returns 0.001 less than the one before, so the first trial of each weight
    // is accepted and the opposite direction is never tried.
    g_stubValue = [&](int, int mode) { return mode == 0 ? (e -= 0.001f) : 0.7f; };
    MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.25f, 0.0f, 0);
    const float w0 = g_NNNetwork.weights[0][0];
    Train(1);
    EXPECT_EQ(TrainingCalls(), m_T);
    EXPECT_FLOAT_EQ(g_stubCalls[0].w0, w0 - 0.25f);
    EXPECT_FLOAT_EQ(g_NNNetwork.weights[0][0], w0 - 0.25f);
    EXPECT_FLOAT_EQ(MP_NN_GetError(), g_stubCalls[size_t(m_T) - 1].value);
    EXPECT_FLOAT_EQ(MP_NN_GetErrorOverfit(), 0.7f);

    // Odd iteration: +eta first.
    g_stubCalls.clear();
    const float w1 = g_NNNetwork.weights[0][0];
    // The schedule runs at the end of an iteration, so eta is read again instead of being taken as
    // 0.25.
    const float eta = MP_NN_GetEta();
    Train(1);
    EXPECT_FLOAT_EQ(g_stubCalls[0].w0, w1 + eta);
    EXPECT_EQ(MP_NN_GetIter(), 2);
}

TEST_F(NNTrainSearch, SecondTrialTriedWhenTheFirstFails)
{
    // The first direction is worse, the second better: two calls per weight, the change kept.
    g_stubValue = [&](int, int mode) {
        if (mode == 1)
            return 0.9f;
        // An even index is the first trial of a weight, and 0.6 is worse than any error held here.
        // The odd one improves by 0.01, so 48 weights bring the error to 0.5 - 0.48 = 0.02. That
        // works only if the held error is updated after each accepted weight.
        return g_stubCalls.size() % 2 == 0 ? 0.6f : MP_NN_GetError() - 0.01f;
    };
    MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.25f, 0.0f, 0);
    const float w0 = g_NNNetwork.weights[0][0];
    Train(1);
    EXPECT_EQ(TrainingCalls(), 2 * m_T);
    EXPECT_FLOAT_EQ(g_stubCalls[0].w0, w0 - 0.25f);
    EXPECT_FLOAT_EQ(g_stubCalls[1].w0, w0 + 0.25f);
    EXPECT_FLOAT_EQ(g_NNNetwork.weights[0][0], w0 + 0.25f);
    EXPECT_NEAR(MP_NN_GetError(), 0.5f - 0.01f * m_T, 1e-4);
}

TEST_F(NNTrainSearch, SubdivideAboveWeightCountTriesNothingThenDecaysAndBoosts)
{
    // 53 groups for 48 weights: iteration 49 meets a group without a weight, so no trial runs, yet
    // the schedule and the iteration count go on.
    MP_NN_SetSubdivide(m_T + 5);
    const int iter = m_T + 1;
    MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.4f, 0.0f, iter);
    const std::vector<float> before = AllTrainWeights();
    Train(1);
    EXPECT_EQ(TrainingCalls(), 0);
    EXPECT_EQ(AllTrainWeights(), before);
    // Without a trial the error change is 0, which brings both the decay and the boost, each
    // divided by K: 0.4 * (1 - 0.05 / 53) + 0.00025 / 53 = 0.399627. The exponent then swings
    // around 1 with a period of 20 * K^0.333 iterations.
    const float K = float(m_T + 5);
    float eta = 0.4f * (1.0f - 0.05f / K);
    eta += 2.5e-4f / K;
    const double ex = 1.0 + 0.05 * std::sin(2.0 * M_PI * iter / (20.0 * std::pow(double(K), 0.333)));
    EXPECT_NEAR(MP_NN_GetEta(), std::pow(double(eta), ex), 1e-6);
    EXPECT_EQ(MP_NN_GetIter(), iter + 1);
}

TEST_F(NNTrainSearch, AbortRestoresTheWeightAndKeepsIter)
{
    // The first call lowers weight 0 and is kept, as 0.1 < 0.5. The second lowers weight 1, only
    // equals the held error and is refused. The third tries weight 1 upwards and raises the abort
    // flag, so that trial is undone. The unfinished iteration leaves iter and eta alone, and no
    // held-out call follows.
    g_stubValue = [&](int, int) {
        if (g_stubCalls.size() == 2)
            MP_UI_SetCalcAbort(1);
        return 0.1f;
    };
    MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.25f, 0.0f, 4);
    const std::vector<float> before = AllTrainWeights();
    Train(3);
    // Weights 0 and 1 accepted (0.1 < 0.5 once; then equal), weight 2 tried and given back.
    ASSERT_EQ(g_stubCalls.size(), 3u);
    std::vector<float> after = AllTrainWeights();
    EXPECT_FLOAT_EQ(after[0], before[0] - 0.25f);
    EXPECT_FLOAT_EQ(after[1], before[1]);
    EXPECT_EQ(after, [&] {
        std::vector<float> v = before;
        v[0] -= 0.25f;
        return v;
    }());
    EXPECT_EQ(MP_NN_GetIter(), 4);
    EXPECT_FLOAT_EQ(MP_NN_GetEta(), 0.25f);
    EXPECT_FLOAT_EQ(MP_NN_GetError(), 0.1f);
}

TEST(NNTrainSchedule, EtaStepOfTheSchedule)
{
    // Change 0 with one group: 0.5 * 0.95 = 0.475, plus the boost of 0.00025 = 0.47525. Iteration
    // 5 is a quarter of the period of 20, so the sine is 1, the exponent 1.05, and 0.47525^1.05 =
    // 0.457897.
    EXPECT_NEAR(MP_NN_ScheduleEta(0.5f, 0.0f, 1, 5, 0.95f, 0.05f, 20.0f), 0.457897, 1e-6);
    // A large change neither decays nor boosts; iteration 0 has no modulation.
    EXPECT_FLOAT_EQ(MP_NN_ScheduleEta(0.5f, 0.1f, 1, 0, 0.95f, 0.05f, 20.0f), 0.5f);
    // Decay only.
    EXPECT_FLOAT_EQ(MP_NN_ScheduleEta(0.5f, 1e-5f, 2, 0, 0.9f, 0.05f, 20.0f), 0.5f * (1.0f - 0.1f / 2.0f));
}

TEST_F(NNTrainSearch, StripeTimingByThreadCount)
{
    struct SCase
    {
        // timed is the number of timing calls, heldOut the stripes of the held-out evaluation, and
        // chosen the returned slot; slot n stands for n + 1 stripes.
        int threads, timed, heldOut, chosen;
    };
    // Cost: 3 stripes (slot 2) fastest for 8 threads, 12 stripes (slot 11) for 64.
    g_stubCost = [](int stripes) { return stripes == 3 || stripes == 12 ? 1.0 : 2.0 + stripes; };
    const SCase cases[] = {{1, 0, 2, 0}, {2, 0, 2, 0}, {3, 0, 2, 0}, {8, 33, 5, 2}, {64, 264, 33, 11}};
    STrainNetSetup s;
    // This network has 784 + 136 + 72 + 27 = 1019 weights, enough for the 264 timing calls of the
    // 64-thread case within one iteration; the fixture's 48 weights would end after 96 calls.
    s.sx = s.sy = 4;
    s.s2 = 16;
    s.s3 = s.s4 = 8;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    for (const SCase& c : cases) {
        SetThreads(c.threads);
        g_stubCalls.clear();
        MP_NN_SetTrainingState(0.5f, 1e9f, 1e9f, 1e9f, 0.3f, 0.0f, 0);
        EXPECT_EQ(Train(1), c.chosen) << c.threads;
        // Candidates run from H + 1 to E stripes with 11 calls each. For 8 threads E = 4 and H =
        // 1, so 2 to 4 stripes take 33 calls; for 64 threads E = 32 and H = 8, so 9 to 32 stripes
        // take 264. Up to 3 threads E equals H and nothing is timed.
        const int E = std::max(1, c.threads / 2), H = std::max(1, c.threads / 8);
        int timed = 0;
        for (size_t i = 0; i < g_stubCalls.size(); ++i) {
            const SStubCall& call = g_stubCalls[i];
            if (call.mode == 1) {
                EXPECT_EQ(call.stripes, c.heldOut) << c.threads;
                continue;
            }
            // The timing calls come first, so the call index divided by 11 tells which candidate
            // is being measured.
            if (int(i) < c.timed) {
                EXPECT_EQ(call.stripes, H + 1 + int(i) / 11) << c.threads << " " << i;
                ++timed;
            } else {
                EXPECT_EQ(call.stripes, c.chosen + 1) << c.threads << " " << i;
            }
        }
        EXPECT_EQ(timed, c.timed) << c.threads;
        EXPECT_LE(c.timed, 11 * (E - H));
        // The chosen slot is carried: no timing on the next call.
        if (c.chosen > 0) {
            g_stubCalls.clear();
            EXPECT_EQ(Train(1, c.chosen), c.chosen);
            ASSERT_FALSE(g_stubCalls.empty());
            EXPECT_EQ(g_stubCalls.front().stripes, c.chosen + 1);
            EXPECT_EQ(g_stubCalls.back().stripes, E + 1);
        }
    }
}

TEST_F(NNTrainSearch, LoopFailuresGiveNegativeCodesAndTrainNothing)
{
    const Image src = nntest::Noise(8, 8, 1);
    const std::vector<float> before = AllTrainWeights();
    SNNTrainHooks hooks;
    hooks.evaluate = StubTrainEvaluate;
    hooks.failFeatures = true;
    MP_NN_SetTrainHooks(&hooks);
    // A failure code is negative because the return value is otherwise a slot of 0 or more; the
    // sign alone tells them apart.
    EXPECT_EQ(MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), src.data(), 8, 8, -1, 1, 3, 1, 0, 1),
              MP_NN_TRAIN_NOFEATURES);
    hooks.failFeatures = false;
    hooks.failTable = true;
    MP_NN_SetTrainHooks(&hooks);
    EXPECT_EQ(MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), src.data(), 8, 8, -1, 1, 3, 1, 0, 1),
              MP_NN_TRAIN_NOTABLE);
    EXPECT_TRUE(g_stubCalls.empty());
    EXPECT_EQ(AllTrainWeights(), before);

    // Slot 1 stays a slot, not a failure.
    hooks.failTable = false;
    hooks.threads = 8;
    MP_NN_SetTrainHooks(&hooks);
    EXPECT_EQ(MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), src.data(), 8, 8, -1, 1, 1, 0, 0, 1), 1);

    // A layout mismatch is refused before any weight moves.
    MP_NN_CreateNetwork(1, 1, 1, 1, 100, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7, 3, 3, 3, 3, 1);
    ASSERT_TRUE(MP_NN_HasWeights());
    MP_NN_InitWeights();
    const std::vector<float> bad = AllTrainWeights();
    g_stubCalls.clear();
    EXPECT_EQ(MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), src.data(), 8, 8, -1, 1, 0, 0, 0, 1),
              MP_NN_TRAIN_BADLAYOUT);
    EXPECT_TRUE(g_stubCalls.empty());
    EXPECT_EQ(AllTrainWeights(), bad);

    // No network: nothing trained, the slot comes back.
    MP_NN_ReleaseNetwork();
    EXPECT_EQ(MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), src.data(), 8, 8, -1, 1, 2, 0, 0, 1), 2);
    EXPECT_DOUBLE_EQ(MP_NN_GetTime(), 0.0);
}

// ---- Initial weights and the training pair ------------------------------------------------

TEST_F(NNTrain, InitialWeightsFollowTheSeed)
{
    STrainNetSetup s;
    s.seed = 77;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    const std::vector<float> a = AllTrainWeights();
    // No creation lies in between: the second call has to restart the generator from the stored
    // seed instead of going on with its sequence.
    MP_NN_InitWeights();
    EXPECT_EQ(AllTrainWeights(), a);
    MakeTrainNet(s);
    MP_NN_InitWeights();
    EXPECT_EQ(AllTrainWeights(), a);
    s.seed = 78;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    EXPECT_NE(AllTrainWeights(), a);

    // Biases as drawn: replay the generator over matrix 1.
    s.seed = 77;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    const SNetworkDescription& d = g_NNNetwork.d;
    // Draws run neuron by neuron, s1 weights and then the bias, so s1 values are passed over
    // before each bias. A draw keeps 15 bits, mapping 0 to 32767 onto -1 to 1. One extra draw or
    // another order in MP_NN_InitWeights would shift all later values.
    MP_SetRandomSeed(int(g_NNNetwork.seed));
    for (int n = 0; n < d.s2; ++n) {
        for (int i = 0; i < d.s1; ++i)
            MP_Random();
        const float bias = float(MP_Random() & 0x7FFF) * (1.0f / 32767.0f) * 2.0f - 1.0f;
        EXPECT_FLOAT_EQ(g_NNNetwork.weights[0][d.s2 * d.s1 + n], bias) << n;
        // Input weights standardised.
        double mean = 0.0;
        for (int i = 0; i < d.s1; ++i)
            mean += g_NNNetwork.weights[0][n * d.s1 + i];
        EXPECT_NEAR(mean / d.s1, 0.0, 1e-5);
    }
}

TEST_F(NNTrain, FailedSecondTrainingImageLeavesNone)
{
    MP_NN_AllocTrainingImages(10, 8);
    ASSERT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 10);
    // The 10 by 8 pair is still in place here. The failed call must leave neither the old pictures
    // nor one of the new ones.
    MP_SetAllocFailAt(2);
    MP_NN_AllocTrainingImages(12, 12);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingTargetImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 0);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), 0);
}

// ---- Learning -----------------------------------------------------------------------------------

// A smooth reproducible picture: gradients and soft blobs.
Image TrainPicture(int w, int h, int seed)
{
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // The waves stay within 0.5 plus or minus 0.45, so clamping never flattens the
                // picture. seed shifts them, which makes the pictures of seeds 1 and 4 differ.
                const double v = 0.5 + 0.35 * std::sin(0.11 * (x + 3 * seed) * (c + 1) + 0.07 * y * (3 - c)) +
                                 0.1 * std::cos(0.05 * (x * y + seed * 17) / 4.0);
                img[(size_t(y) * w + x) * 3 + c] = (unsigned short)std::lround(std::clamp(v, 0.0, 1.0) * 65535);
            }
    return img;
}

Image ColdTemperature(const Image& src, int w, int h)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    for (auto& row : p->p)
        row[1] = 100.0f;
    p->p[0][0] = 0.02f;  // very cold: far from the source
    // Six curve points from (0, 1) to (1, 1) in steps of 0.2: a flat curve at 1. The learning test
    // passes the same points as cx and cy when it applies the network.
    for (int k = 0; k < 6; ++k) {
        p->p[1][2 * k] = 0.2f * float(k);
        p->p[1][2 * k + 1] = 1.0f;
    }
    Image in = src, out(src.size(), 0);
    EXPECT_EQ(MP_calcPixelColorTemperature(w, h, in.data(), out.data(), 6, 6, p.get()), 0);
    return out;
}

double TrainPsnr(const Image& a, const Image& b)
{
    double se = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = (double(a[i]) - double(b[i])) / 65535.0;
        se += d * d;
    }
    // The floor of 1e-12 caps the result at 120 dB and avoids a division by zero for equal
    // pictures.
    return 10.0 * std::log10(1.0 / std::max(se / double(a.size()), 1e-12));
}

TEST_F(NNTrain, TinyNetworkLearnsColourTemperature)
{
    const int w = 48, h = 40;
    const Image src = TrainPicture(w, h, 1);
    const Image tgt = ColdTemperature(src, w, h);
    STrainNetSetup s;
    s.sx = s.sy = 1;
    s.s2 = s.s3 = s.s4 = 8;
    s.step = 30;
    s.seed = 5;
    MakeTrainNet(s);
    MP_NN_InitWeights();
    SNNTrainHooks hooks;
    hooks.threads = 4;
    MP_NN_SetTrainHooks(&hooks);

    int slot = 0;
    float last = 1e9f;
    ASSERT_EQ(MP_NN_CreateFeatureImages(src.data(), w, h), 1);
    const float first = EvaluateTrainNet(src, tgt, w, h, 1, 0);
    for (int i = 0; i < 12; ++i) {
        // One iteration per call, with the feature images requested in the first call only. The
        // returned slot goes back in, so a stripe count chosen by timing is carried on.
        slot = MP_NN_TrainNetwork(0.95f, 0.05f, 20.0f, src.data(), tgt.data(), w, h, -1, 1, slot, i == 0, 0, 1);
        ASSERT_GE(slot, 0);
        EXPECT_LE(MP_NN_GetError(), last) << i;
        last = MP_NN_GetError();
        // Evaluating again with the stored weights checks that the held error belongs to them,
        // which fails if a refused trial was not put back.
        EXPECT_NEAR(MP_NN_GetError(), EvaluateTrainNet(src, tgt, w, h, 1, 0), 1e-6) << i;
    }
    EXPECT_EQ(MP_NN_GetIter(), 12);
    EXPECT_LT(MP_NN_GetError(), 0.25f * first);

    // Applied by inference to another picture, the result comes closer to the operator's.
    const Image held = TrainPicture(w, h, 4);
    const Image want = ColdTemperature(held, w, h);
    Image got(held.size(), 0);
    const float cx[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, cy[6] = {1, 1, 1, 1, 1, 1};
    const SNetworkDescription& d = g_NNNetwork.d;
    ASSERT_EQ(MP_NN_ApplyNetworkRGB(held.data(), got.data(), w, h, 1.0f, cx, cy, g_NNNetwork.weights[0],
                                    g_NNNetwork.weights[1], g_NNNetwork.weights[2], g_NNNetwork.weights[3], d.sx,
                                    d.sy, d.sourcechannel, d.dx, d.dy, d.destchannel, d.s1, d.s2, d.s3, d.s4, d.se,
                                    0, 0, 0, 0, 0, 0, 1, -1, 0.0f, 1.0f),
              0);
    // 3 dB means about half the squared error. The unprocessed picture is the yardstick, and it
    // took no part in training.
    EXPECT_GT(TrainPsnr(got, want), TrainPsnr(held, want) + 3.0);
}

}  // namespace
