/*
 * Checks how the single current network is created, released, standardised and refused, and how
 * the training picture pair is allocated. The tests fill an SArgs, pass it to Create and read the
 * outcome through getters and g_NNNetwork, so they share one process-wide network. The fixture
 * therefore clears the injected allocation failure and releases network and pictures after each
 * test. Heap readings before and after show whether a replaced, failed or refused network left a
 * block behind.
 */
#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_memory.h"
#include "tests/engine/nn/nn_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Arguments of a creation, in a readable form; -1 sizes ask for computed ones.
struct SArgs
{
    // The defaults give a source patch of 4 * 4 * 3 = 48 inputs and an output patch of 2 * 2 * 3 =
    // 12; the expected sizes build on these two.
    int sx = 4, sy = 4, dx = 2, dy = 2, step = 3, subdivide = 1, sourcechannel = 3, destchannel = 3;
    int position = 0, fourier = 0, extended = 0, gridsize = 0, averages = 0;
    std::uint64_t blur = 0;
    int blurchannel = 1;
    int s1 = -1, s2 = -1, s3 = -1, s4 = -1, se = -1;
    std::uint32_t seed = 1;
};

void Create(const SArgs& a)
{
    // The literals 2 and 3 are the training grid's width and height, and the 1, 1 after extended
    // turn permutation and contrast on; a later test reads these four back.
    MP_NN_CreateNetwork(a.sx, a.sy, a.dx, a.dy, a.step, a.subdivide, a.sourcechannel, a.destchannel, 2, 3,
                        a.position, a.fourier, a.extended, 1, 1, a.gridsize, a.averages, a.blur, a.blurchannel, a.s1,
                        a.s2, a.s3, a.s4, a.se, a.seed);
}

class Network : public ::testing::Test
{
protected:
    // The pictures need their own call because MP_NN_ReleaseNetwork keeps them. Clearing the
    // failure also covers a test that stopped early at an ASSERT.
    void TearDown() override
    {
        MP_SetAllocFailAt(0);
        MP_NN_ReleaseNetwork();
        MP_NN_ReleaseTrainingImages();
    }
};

TEST_F(Network, CreationSizesFollowTheSwitchesAndTheHiddenScheme)
{
    SArgs base;
    base.position = 1;
    SArgs b27 = base;  // B 27, C 48
    b27.sx = b27.sy = 3;
    b27.dx = b27.dy = 4;
    b27.position = 0;
    struct SCase
    {
        const char* what;
        SArgs args;
        int sp, s1, s2, s3, s4, se;
    };
    // Takes the arguments by value and hands back the changed copy, so a row names just what
    // differs and base stays as it was for the next one.
    auto with = [](SArgs a, auto change) {
        change(a);
        return a;
    };
    // s1 is sp plus the source patch, and sp adds up the enabled inputs: fourier 2 gives 24 and
    // position 3, hence 27 together and s1 = 27 + 48 = 75. Grid 3 gives 3 * 3 = 9, and two low
    // blur bits with blurchannel 3 give 2 * 3 = 6. The eight bits of averages 0xFF yield just 7. A
    // grey source shrinks the patch to 16, so s1 = 16 + 3 = 19 while se stays 12.
    const SCase cases[] = {
        {"position, extended 0", base, 3, 51, 51, 51, 51, 12},
        {"extended -2", with(base, [](SArgs& a) { a.extended = -2; }), 3, 51, 28, 16, 12, 12},
        {"extended 1", with(base, [](SArgs& a) { a.extended = 1; }), 3, 51, 58, 65, 72, 12},
        {"extended 7", with(base, [](SArgs& a) { a.extended = 7; }), 3, 51, 88, 103, 114, 12},
        {"B 27 C 48, extended -1", with(b27, [](SArgs& a) { a.extended = -1; }), 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended -2", with(b27, [](SArgs& a) { a.extended = -2; }), 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended -3", with(b27, [](SArgs& a) { a.extended = -3; }), 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended -4", with(b27, [](SArgs& a) { a.extended = -4; }), 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended -5", with(b27, [](SArgs& a) { a.extended = -5; }), 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended 0", b27, 0, 27, 48, 48, 48, 48},
        {"B 27 C 48, extended 1", with(b27, [](SArgs& a) { a.extended = 1; }), 0, 27, 48, 55, 69, 48},
        {"B 27 C 48, extended 2", with(b27, [](SArgs& a) { a.extended = 2; }), 0, 27, 56, 72, 89, 48},
        {"explicit sizes, raised to C",
         with(base, [](SArgs& a) { a.s1 = 100, a.s2 = 50, a.s3 = a.s4 = a.se = 5; }), 3, 100, 50, 12, 12, 12},
        {"one explicit size 0: all computed",
         with(base, [](SArgs& a) { a.s1 = 100, a.s2 = 50, a.s3 = a.s4 = 5, a.se = 0; }), 3, 51, 51, 51, 51, 12},
        {"fourier 2", with(base, [](SArgs& a) { a.position = 0, a.fourier = 2; }), 24, 72, 72, 72, 72, 12},
        {"fourier 2 with position", with(base, [](SArgs& a) { a.fourier = 2; }), 27, 75, 75, 75, 75, 12},
        {"grid 3", with(base, [](SArgs& a) { a.position = 0, a.gridsize = 3; }), 9, 57, 57, 57, 57, 12},
        {"bit 40", with(base, [](SArgs& a) { a.position = 0, a.blur = std::uint64_t(1) << 40; }), 12, 60, 60, 60,
         60, 12},
        {"bits 9 to 11 and 16", with(base, [](SArgs& a) { a.position = 0, a.blur = 0xE00u | 0x10000u; }), 0, 48,
         48, 48, 48, 12},
        {"bits 0, 1 with 3 channels",
         with(base, [](SArgs& a) { a.position = 0, a.blur = 3, a.blurchannel = 3; }), 6, 54, 54, 54, 54, 12},
        {"bits 12, 20, 32",
         with(base, [](SArgs& a) { a.position = 0, a.blur = (1u << 12) | (1u << 20) | (std::uint64_t(1) << 32); }),
         7, 55, 55, 55, 55, 12},
        {"averages 0xFF", with(base, [](SArgs& a) { a.position = 0, a.averages = 0xFF; }), 7, 55, 55, 55, 55, 12},
        {"grey source", with(base, [](SArgs& a) { a.sourcechannel = 1; }), 3, 19, 19, 19, 19, 12},
    };
    for (const SCase& c : cases) {
        Create(c.args);
        EXPECT_EQ(MP_NN_GetSP(), c.sp) << c.what;
        EXPECT_EQ(MP_NN_GetS1(), c.s1) << c.what;
        EXPECT_EQ(MP_NN_GetS2(), c.s2) << c.what;
        EXPECT_EQ(MP_NN_GetS3(), c.s3) << c.what;
        EXPECT_EQ(MP_NN_GetS4(), c.s4) << c.what;
        EXPECT_EQ(MP_NN_GetSE(), c.se) << c.what;
        // The s1 inputs are not neurons: the first row gives 51 + 51 + 51 + 12 = 165.
        EXPECT_EQ(MP_NN_GetNeuronCount(), c.s2 + c.s3 + c.s4 + c.se) << c.what;
        EXPECT_TRUE(MP_NN_HasWeights()) << c.what;
    }
}

// A matrix holds one weight per input plus one bias for each neuron, that is (inputs + 1) *
// neurons. Layers of 51, 51, 51, 51 and 12 give 52 * 51 = 2652 three times and 52 * 12 = 624,
// together 8580.
TEST_F(Network, CreationCountsStoresTheValuesAndAllocatesEveryMatrix)
{
    SArgs a;
    a.position = 1;
    a.seed = 65536 + 5;
    a.step = 7;
    a.subdivide = 4;
    a.blur = std::uint64_t(1) << 40;
    Create(a);
    // Bit 40 adds 12 inputs to the 3 of position, so s1 = 12 + 3 + 48 = 63, and s2 follows it.
    EXPECT_EQ(MP_NN_GetWeights1Count(), (63 + 1) * 63);
    a.blur = 0;
    Create(a);
    EXPECT_EQ(MP_NN_GetWeights1Count(), 2652);
    EXPECT_EQ(MP_NN_GetWeights2Count(), 2652);
    EXPECT_EQ(MP_NN_GetWeights3Count(), 2652);
    EXPECT_EQ(MP_NN_GetWeights4Count(), 624);
    EXPECT_EQ(MP_NN_GetTotalWeightCount(), 8580);
    EXPECT_EQ(MP_NN_GetNeuronCount(), 165);
    EXPECT_EQ(g_NNNetwork.seed, 5u * 65537u);
    EXPECT_EQ(MP_NN_GetStep(), 7);
    EXPECT_EQ(MP_NN_GetSubdivide(), 4);
    EXPECT_EQ(MP_NN_GetTrainGridSizeW(), 2);
    EXPECT_EQ(MP_NN_GetTrainGridSizeH(), 3);
    EXPECT_EQ(MP_NN_GetPermutation(), 1);
    EXPECT_EQ(MP_NN_GetContrast(), 1);
    EXPECT_EQ(MP_NN_GetSX(), 4);
    EXPECT_EQ(MP_NN_GetDY(), 2);
    EXPECT_EQ(MP_NN_GetIter(), 0);
    EXPECT_EQ(MP_NN_GetTime(), 0.0);
    EXPECT_EQ(MP_NN_GetError(), 1e9f);
    EXPECT_EQ(MP_NN_GetErrorOverfitLast2(), 1e9f);
    EXPECT_EQ(MP_NN_GetEta(), 0.75f);
    // Every matrix holds its full count (the sanitizer build sees a short one).
    float* w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int n[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                      MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(w[k], nullptr);
        for (int i = 0; i < n[k]; ++i)
            w[k][i] = float(i);
    }
    // The low 16 bits fill both halves.
    const std::uint32_t seeds[][2] = {{0xFFFFFFFFu, 0xFFFFFFFFu}, {65537u + 5u, 6u * 65537u}, {0x12340000u, 0u},
                                      {0xABCD1234u, 0x12341234u}};
    for (const auto& s : seeds) {
        // The low halves here are 0xFFFF, 6, 0 and 0x1234; a low half of 0 gives seed 0 whatever
        // the high half holds.
        a.seed = s[0];
        Create(a);
        EXPECT_EQ(g_NNNetwork.seed, s[1]) << s[0];
    }
    // The 64-bit switch word survives.
    a.blur = (std::uint64_t(1) << 43) | 1u;
    // Bit 43 lies above the low 32 bits, so a switch word narrowed on its way through creation
    // would read back as 1.
    Create(a);
    EXPECT_EQ(MP_NN_GetConvolutionBlur(), (std::uint64_t(1) << 43) | 1u);
}

// 601 * 600 floats take 1,442,400 bytes, so a single first matrix left behind by one of the five
// creations would already pass the 100000 byte allowance.
TEST_F(Network, CreatingAgainFreesTheOldMatrices)
{
    SArgs a;
    a.s1 = a.s2 = 600;  // a 1.4 MB first matrix
    a.s3 = a.s4 = a.se = 12;
    Create(a);
    ASSERT_TRUE(MP_NN_HasWeights());
    const std::size_t before = nntest::HeapInUse();
    for (int i = 0; i < 5; ++i)
        Create(a);
    ASSERT_TRUE(MP_NN_HasWeights());
    EXPECT_LT(nntest::HeapInUse(), before + 100000);
}

// The settings first get values unlike their reset ones, since a check for 0 proves little about a
// field that was 0 all along.
TEST_F(Network, ReleaseResetsTheNetworkAndKeepsTheTrainingSettings)
{
    SArgs a;
    a.position = 1;
    a.fourier = 1;
    a.averages = 3;
    a.blur = 1u << 20;
    a.blurchannel = 3;
    a.step = 6;
    a.subdivide = 9;
    Create(a);
    MP_NN_AllocTrainingImages(8, 5);
    unsigned short* pair = MP_NN_GetTrainingSourceImage();
    MP_NN_SetTrainingState(0.25f, 0.5f, 0.75f, 1.0f, 0.125f, 2.5f, 42);
    const int sp = MP_NN_GetSP();
    MP_NN_ReleaseNetwork();
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(MP_NN_GetTotalWeightCount(), 0);
    // The reset value of the blur channel is 1, not 0, and eta goes to 0.5 where creation sets
    // 0.75.
    EXPECT_EQ(MP_NN_GetConvolutionBlurChannel(), 1);
    EXPECT_EQ(MP_NN_GetConvolutionBlur(), 0u);
    EXPECT_EQ(MP_NN_GetPosition() + MP_NN_GetFourier() + MP_NN_GetAverages() + MP_NN_GetPermutation(), 0);
    EXPECT_EQ(MP_NN_GetSX() + MP_NN_GetSY() + MP_NN_GetDX() + MP_NN_GetDY() + MP_NN_GetS1(), 0);
    EXPECT_EQ(MP_NN_GetWeights1(), nullptr);
    EXPECT_EQ(MP_NN_GetWeights4(), nullptr);
    EXPECT_EQ(MP_NN_GetEta(), 0.5f);
    EXPECT_EQ(MP_NN_GetError(), 1e9f);
    EXPECT_EQ(MP_NN_GetErrorOverfit(), 1e9f);
    EXPECT_EQ(MP_NN_GetIter(), 0);
    EXPECT_EQ(MP_NN_GetTime(), 0.0);
    // Kept: sp, contrast, step, subdivide, channels and the training pair.
    EXPECT_EQ(MP_NN_GetSP(), sp);
    EXPECT_EQ(MP_NN_GetContrast(), 1);
    EXPECT_EQ(MP_NN_GetStep(), 6);
    EXPECT_EQ(MP_NN_GetSubdivide(), 9);
    EXPECT_EQ(MP_NN_GetSourceChannel(), 3);
    EXPECT_EQ(MP_NN_GetTrainingSourceImage(), pair);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 8);
    // Released twice: harmless.
    MP_NN_ReleaseNetwork();
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
}

TEST_F(Network, SubdivideIsAtLeastOneFromEveryPath)
{
    SArgs a;
    // Zero, an ordinary negative and the lowest int all end at 1, through the setter and through
    // creation. The step schedule divides by this number, so 0 must not get in.
    for (int v : {0, -5, INT32_MIN}) {
        MP_NN_SetSubdivide(v);
        EXPECT_EQ(MP_NN_GetSubdivide(), 1) << v;
        a.subdivide = v;
        Create(a);
        EXPECT_EQ(MP_NN_GetSubdivide(), 1) << "creation " << v;
    }
    MP_NN_SetSubdivide(17);
    EXPECT_EQ(MP_NN_GetSubdivide(), 17);
}

TEST_F(Network, TrainingStateReadsBackWithTimeAsDouble)
{
    Create(SArgs());
    MP_NN_SetTrainingState(0.01f, 0.02f, 0.03f, 0.04f, 0.3f, 2.5f, 12);
    EXPECT_EQ(MP_NN_GetError(), 0.01f);
    EXPECT_EQ(MP_NN_GetErrorOverfit(), 0.02f);
    EXPECT_EQ(MP_NN_GetErrorOverfitLast(), 0.03f);
    EXPECT_EQ(MP_NN_GetErrorOverfitLast2(), 0.04f);
    EXPECT_EQ(MP_NN_GetEta(), 0.3f);
    EXPECT_EQ(MP_NN_GetTime(), 2.5);
    EXPECT_EQ(MP_NN_GetIter(), 12);
}

TEST_F(Network, AFailedOrRefusedCreationLeavesNoNetworkAndNoBlock)
{
    SArgs big;
    big.s1 = big.s2 = big.s3 = big.s4 = 700;  // about 2 MB a matrix
    big.se = 12;
    // There are four matrices, so pass n lets n - 1 allocations succeed and each partly built
    // state is undone once. The smallest matrix, 701 * 12 floats, takes 33,648 bytes, so even that
    // one would show against the 4096 byte allowance.
    for (int failAt : {1, 2, 3, 4}) {
        Create(SArgs());  // an earlier network is released by the creation
        const std::size_t before = nntest::HeapInUse();
        MP_SetAllocFailAt(failAt);
        Create(big);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(MP_NN_GetNeuronCount(), 0) << failAt;
        EXPECT_FALSE(MP_NN_HasWeights()) << failAt;
        EXPECT_EQ(MP_NN_GetWeights1(), nullptr) << failAt;
        EXPECT_EQ(MP_NN_GetWeights2(), nullptr) << failAt;
        EXPECT_EQ(MP_NN_GetWeights3(), nullptr) << failAt;
        // Neither the old network nor the new matrices stay behind.
        EXPECT_LT(nntest::HeapInUse(), before + 4096) << failAt;
        EXPECT_EQ(nntest::LeakCheck(), 0) << failAt;
    }
    // Sizes that cannot be a network: layers below 1, a matrix beyond INT_MAX floats.
    SArgs empty;
    empty.sx = empty.sy = 0;
    empty.dx = 0;
    SArgs huge;
    // (50000 + 1) * 50000 = 2,500,050,000 floats, above the INT_MAX of 2,147,483,647.
    huge.s1 = huge.s2 = 50000;
    huge.s3 = huge.s4 = huge.se = 12;
    SArgs negative;
    negative.sx = -4;
    SArgs damaged;  // patch sizes no file should hold
    damaged.sx = damaged.sy = damaged.dx = damaged.dy = INT32_MAX;
    damaged.sourcechannel = damaged.destchannel = INT32_MIN;
    damaged.extended = 2;
    SArgs damaged2 = damaged;
    damaged2.fourier = damaged2.gridsize = INT32_MAX;
    for (const SArgs& a : {empty, huge, negative, damaged, damaged2}) {
        // A working network comes first, so a count of 0 afterwards means the refused creation
        // released it.
        Create(SArgs());
        Create(a);
        EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
        EXPECT_EQ(MP_NN_GetWeights1(), nullptr);
    }
}

TEST_F(Network, WeightStandardisationNormalisesEachNeuronAndKeepsTheBiases)
{
    SArgs a;
    // Brings the output patch down to 1. With the default of 12, creation would raise a size such
    // as s3 = 5 to 12, and the in and out tables below would no longer match the matrices.
    a.dx = a.dy = a.destchannel = 1;
    a.s1 = 9, a.s2 = 7, a.s3 = 5, a.s4 = 13, a.se = 12;
    Create(a);
    const int in[4] = {9, 7, 5, 13}, out[4] = {7, 5, 13, 12};
    float* w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    std::uint32_t s = 99;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < (in[k] + 1) * out[k]; ++i) {
            // The top 24 bits fit a float exactly and give values in [0, 1), scaled to [-1, 2).
            // Their mean lies near 0.5, so the weights are not centred beforehand and the function
            // has something to change.
            s = s * 1664525u + 1013904223u;
            w[k][i] = float(s >> 8) / float(1u << 24) * 3.0f - 1.0f;
        }
    std::vector<float> biases[4];
    // A matrix stores the input weights first, neuron after neuron, then one bias per neuron:
    // matrix 0 has 9 * 7 = 63 weights and its biases at 63 to 69. The copies must compare equal
    // afterwards.
    for (int k = 0; k < 4; ++k)
        biases[k].assign(w[k] + in[k] * out[k], w[k] + (in[k] + 1) * out[k]);
    MP_NN_StandardizeWeights();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < out[k]; ++i) {
            // The variance divides by in[k], not in[k] - 1. Standardising with the other divisor
            // would leave 4 / 5 = 0.8 for the neurons with 5 inputs and fail here.
            double sum = 0.0, sq = 0.0;
            for (int j = 0; j < in[k]; ++j)
                sum += w[k][i * in[k] + j];
            for (int j = 0; j < in[k]; ++j)
                sq += std::pow(w[k][i * in[k] + j] - sum / in[k], 2.0);
            EXPECT_NEAR(sum / in[k], 0.0, 1e-5) << k << " " << i;
            EXPECT_NEAR(sq / in[k], 1.0, 1e-4) << k << " " << i;
        }
        EXPECT_EQ(std::vector<float>(w[k] + in[k] * out[k], w[k] + (in[k] + 1) * out[k]), biases[k]) << k;
    }
    // Without a network: nothing to do, no crash.
    MP_NN_ReleaseNetwork();
    MP_NN_StandardizeWeights();
}

TEST_F(Network, TrainingPairIsAllocatedZeroedAndReleasedWhole)
{
    MP_NN_AllocTrainingImages(7, 3);
    ASSERT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
    ASSERT_NE(MP_NN_GetTrainingTargetImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 7);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), 3);
    for (int i = 0; i < 7 * 3 * 3; ++i)
        ASSERT_EQ(MP_NN_GetTrainingTargetImage()[i], 0) << i;
    // Fails the second picture of the new pair. Neither the old 7 by 3 pair nor a half-made one
    // may remain, and the sizes must drop to 0 with the pointers.
    MP_SetAllocFailAt(2);
    MP_NN_AllocTrainingImages(9, 9);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingTargetImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 0);
    EXPECT_EQ(MP_NN_GetTrainingImageHeight(), 0);
    MP_NN_ReleaseTrainingImages();
    MP_NN_ReleaseTrainingImages();
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 0);
}

}  // namespace
