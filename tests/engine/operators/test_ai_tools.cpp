// Networks inside other tools: the AI tone-mapping step, micro-detail
// sharpening, the fusion weight maps and the depth map and sky mask, with
// networks written by the program's network-file writer and loaded into the
// model store: zero weights (every output 0.5), a large last-layer bias
// (every output 1) and a seeded network over 3 x 3 patches.
#include "engine/nn/mp_nn_infer.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/tonemapping/mp_tm_iter.h"
#include "model/network_file.h"
#include "model/network_install.h"
#include "tests/engine/operators/operator_test_util.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace {

using optest::Image;

// Zero and One give an output that does not depend on the source pixels, so the tests can work out
// expected values by hand. Seeded reacts to the picture, and serves where runs are compared with
// each other rather than with a number.
enum class EAIToolNet
{
    Zero,    // every output 0.5
    One,     // every output 1
    Seeded,  // a fixed pattern of weights over 3 x 3 patches
};

// Builds the smallest useful network description in memory; InstallAIToolNet writes it to a file
// and loads it. The layer sizes must be filled in before the weight loop, because matrixCount
// reads them from d.
SNetworkFileData MakeAIToolNetData(EAIToolNet kind, int destchannel)
{
    SNetworkFileData d;
    const int patch = kind == EAIToolNet::Seeded ? 3 : 1;
    d.sx = d.sy = patch;
    d.dx = d.dy = 1;
    d.sourcechannel = 3;
    d.destchannel = destchannel;
    // The input layer takes one patch of three channels: 3 x 3 x 3 = 27 values for Seeded, 1 x 1 x
    // 3 = 3 for the other two.
    d.s1 = patch * patch * 3;
    d.s2 = 6;
    d.s3 = 5;
    d.s4 = 4;
    d.se = destchannel;
    for (int k = 0; k < 4; ++k) {
        d.weights[k].assign(size_t(NetworkFile::matrixCount(d, k)), 0.0f);
        // The sine keeps the weights between -1.5 and 1.5 and makes them depend on both the index
        // and the matrix, so each run gets the same uneven pattern without a random generator.
        if (kind == EAIToolNet::Seeded)
            for (size_t i = 0; i < d.weights[k].size(); ++i)
                d.weights[k][i] = std::sin(float(i * 5 + k * 7 + 2)) * 1.5f;
    }
    // The bias entries of the last matrix follow its s4 * se ordinary weights. With s4 = 4 that is
    // index 4 for one output channel, and 12, 13 and 14 for three. All other weights stay zero, so
    // the bias alone decides the output.
    if (kind == EAIToolNet::One)
        for (int c = 0; c < d.se; ++c)
            d.weights[3][size_t(d.s4 * d.se + c)] = 100.0f;
    return d;
}

// Fixture for the tests that need the model store. The store's slots outlive a single test, so
// they are emptied on both sides of each one; a network left behind would turn an expected
// MP_MODELMISSING into a success.
class AIToolTest : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        OperatorTest::SetUp();
        ClearAIToolSlots();
    }
    void TearDown() override
    {
        ClearAIToolSlots();
        OperatorTest::TearDown();
    }
    // Walks over the whole slot range instead of tracking what a test installed, so a test that
    // stops early at a failed ASSERT still leaves no network behind.
    static void ClearAIToolSlots()
    {
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            MP_NN_FreeAIBuffer(i);
    }
    // Takes the same route as a real model: write the file, load it into the slot, then ask the
    // store whether the slot is filled. The file name carries the slot number, so installing into
    // a slot again rewrites that slot's file, as the mask test does when it goes from One to Zero.
    // A failed ASSERT in here ends this helper only, not the calling test.
    void InstallAIToolNet(int slot, EAIToolNet kind, int destchannel = 3)
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("tool_%1.ai").arg(slot));
        QString error;
        ASSERT_TRUE(NetworkFile::write(path, MakeAIToolNetData(kind, destchannel), &error)) << qPrintable(error);
        ASSERT_TRUE(NetworkInstall::loadIntoSlot(path, slot, &error)) << qPrintable(error);
        ASSERT_EQ(MP_NN_IsAIBufferDefined(slot), 1);
    }

    // A new fixture object is made for each test, so each test has its own directory, which Qt
    // removes with the object.
    QTemporaryDir m_dir;
};

// A colourful reproducible image.
Image AIToolColours(int w, int h, std::uint32_t seed = 77)
{
    Image img(size_t(w) * size_t(h) * 3);
    std::uint32_t s = seed;
    for (auto& v : img) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so one seed gives the same picture
        // on each platform.
        s = s * 1664525u + 1013904223u;
        // Uses the upper 16 bits of the state. The result lies between 1000 and 63999, which keeps
        // pure black and pure white out of the picture.
        v = std::uint16_t(1000 + (s >> 16) % 63000);
    }
    return img;
}

// Record of a tone step as the iterative operator hands it over: strength,
// tone amount, a flat row-5 curve at C, layer mode 0 at 100, no shapes.
MP_Params AIToolStepParams(int w, int h, float strength, float tone, float C = 1.0f)
{
    MP_Params p;
    // Must come before the row assignments, which put the test's values over the initialised
    // record.
    MP_InitParams(&p, w, h, w, h);
    p.p[1][0] = strength;
    p.p[2][0] = tone;
    optest::SetCurve(&p, 5, C, C);
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    return p;
}

// Row values that the factors of a model call turn into 1 at every point.
void AIToolCompensatedCurve(MP_Params* p, int row, const float f[4])
{
    // The four factors belong to the outer points 0, 1, 4 and 5, while the two middle points stay
    // at 1. For 0.7, 0.93, 0.93, 0.7 the row values are about 1.429, 1.075, 1, 1, 1.075, 1.429,
    // and each product with its factor is 1.
    const float y[6] = {1.0f / f[0], 1.0f / f[1], 1.0f, 1.0f, 1.0f / f[2], 1.0f / f[3]};
    for (int i = 0; i < 6; ++i) {
        // A curve row holds x and y in turn: x = 0, 0.2 ... 1.0 at the even places, y at the odd
        // ones.
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}

// The record comes by value, so whatever the step writes into it stays out of the caller's copy.
// The two sixes are the bytes per pixel of source and destination, three 16-bit channels each.
int RunAIToolStep(int w, int h, const Image& src, Image& dst, MP_Params p, int slot)
{
    return MP_CalcAITMStep(w, h, src.data(), dst.data(), 6, 6, &p, slot);
}

// ---- Tone-mapping step ------------------------------------------------------------------

TEST(AIToolStepArithmetic, ToneCurvePointsAndBandCounts)
{
    float y[6];
    // A tone amount of 0.25 is the neutral setting: the six points lie on the diagonal.
    MP_AITMStepCurve(0.25f, y);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(y[i], 0.2f * float(i)) << i;
    MP_AITMStepCurve(1.0f, y);
    // At full amount the inner points are scaled by 0.85, for instance 0.4 to 0.34, while the end
    // point stays at 1 so that white is kept.
    const float full[6] = {0.0f, 0.17f, 0.34f, 0.51f, 0.68f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(y[i], full[i], 1e-6f) << i;

    struct SBands
    {
        int threads;
        std::int64_t pixels;
        int bands;
    };
    // Up to four threads, each case gets one band per thread. Beyond that the pixel count holds
    // the number down: 16 threads get 8, 12 and 16 bands at 200000, 400000 and 600000 pixels. The
    // pair 124999 and 125000 pins the exact place where 8 threads go from 4 bands to 8.
    const SBands cases[] = {
        {2, 100000, 2},    {3, 100000, 3},    {4, 100000, 4},     {8, 100000, 4},    {8, 124999, 4},    {8, 125000, 8},
        {8, 200000, 8},    {16, 200000, 8},    {16, 400000, 12},  {16, 600000, 16},  {20, 800000, 16},
        {40, 1200000, 32}, {40, 2000000, 40},  {1, 10, 1},        {3, 5000000, 3},   {64, 1400000, 32},
    };
    for (const SBands& c : cases)
        EXPECT_EQ(MP_AITMStepBandCount(c.threads, c.pixels), c.bands) << c.threads << " " << c.pixels;
}

// Starts from the one combination that the plain worker may handle, then changes a single
// condition at a time and puts it back before the next, so each condition is shown to call for the
// full worker by itself.
TEST(AIToolStepArithmetic, PlainWorkerOnlyForNormalModeFullOpacityNoShapes)
{
    MP_Params p;
    MP_InitParams(&p, 4, 4, 4, 4);
    SAIOperatorJob job{};
    job.layermode = 0;
    job.opacity = 1.0f;
    p.geometry_needed = 0;
    EXPECT_FALSE(MP_AITMStepNeedsFull(job, &p));
    job.layermode = 3;
    EXPECT_TRUE(MP_AITMStepNeedsFull(job, &p));
    job.layermode = 0;
    job.opacity = 0.5f;
    EXPECT_TRUE(MP_AITMStepNeedsFull(job, &p));
    job.opacity = 1.0f;
    p.geometry_needed = 1;
    EXPECT_TRUE(MP_AITMStepNeedsFull(job, &p));
}

// Slot -1 asks for no network at all and is a success, unlike a numbered slot that is empty, which
// gives MP_MODELMISSING. Strength is 1 here and still has no effect.
TEST_F(AIToolTest, StepWithoutNetworkIsTheToneCurve)
{
    const int w = 11, h = 7;
    // Grey 0.4: the curve at p[2][0] = 1 takes it to 0.34; at 0.25 it stays.
    const Image src(size_t(w) * h * 3, 26214);
    for (float tone : {0.25f, 1.0f}) {
        // The fill value 7 is far from both expected results, so a pixel the step did not write
        // fails the check.
        Image dst(src.size(), 7);
        ASSERT_EQ(RunAIToolStep(w, h, src, dst, AIToolStepParams(w, h, 1.0f, tone), -1), MP_SUCCESS);
        // 0.4 x 65535 = 26214 is the grey itself, and 0.34 x 65535 = 22281.9 is the same grey
        // after the full tone curve.
        const int expect = tone > 0.5f ? 22282 : 26214;
        for (unsigned short v : dst)
            ASSERT_NEAR(int(v), expect, 2) << tone;
    }
}

TEST_F(AIToolTest, StepMixesTheWhiteNetworkIntoTheTonedImage)
{
    InstallAIToolNet(60, EAIToolNet::One);
    const int w = 13, h = 9;
    const Image src(size_t(w) * h * 3, 26214);
    // The toned image alone (strength 0), then half of white over it.
    Image toned(src.size(), 7), mixed(src.size(), 7);
    MP_Params p = AIToolStepParams(w, h, 0.0f, 1.0f);
    // The factors the model call applies along the curve. Row 5 is given their reciprocals, so the
    // curve drops out and only strength and tone shape the result.
    const float factors[4] = {0.7f, 0.93f, 0.93f, 0.7f};
    AIToolCompensatedCurve(&p, 5, factors);
    ASSERT_EQ(RunAIToolStep(w, h, src, toned, p, 60), MP_SUCCESS);
    p.p[1][0] = 0.5f;
    ASSERT_EQ(RunAIToolStep(w, h, src, mixed, p, 60), MP_SUCCESS);
    for (size_t i = 0; i < src.size(); ++i) {
        ASSERT_NEAR(int(toned[i]), 22282, 2);
        // The expectation starts from the toned pixel actually measured, so the rounding of the
        // first run is not counted twice and a tolerance of 1 is enough. For 22282 the
        // half-and-half mix with white is (65535 + 22282) / 2, truncated to 43908.
        const float T = float(toned[i]) * MP_INV65535;
        const int expect = int((0.5f * 1.0f + 0.5f * T) * 65535.0f);
        ASSERT_NEAR(int(mixed[i]), expect, 1) << i;
    }
}

TEST_F(AIToolTest, StepKeepsTheSourceAndGivesTheSameBytesInPlaceAndOnAnyThreadCount)
{
    InstallAIToolNet(61, EAIToolNet::Seeded);
    const int w = 37, h = 29;
    const Image src = AIToolColours(w, h);
    struct SStepCase
    {
        float mode, opacity;
        bool shapes;
    };
    // The first case meets the conditions for the plain worker. The second leaves them through
    // layer mode and opacity, the third through shapes alone, so both workers go through the
    // comparison.
    for (const SStepCase& c : {SStepCase{0, 100, false}, SStepCase{2, 60, false}, SStepCase{0, 100, true}}) {
        MP_Params p = AIToolStepParams(w, h, 0.7f, 0.8f, 0.9f);
        p.p[6][0] = c.mode;
        p.p[6][1] = c.opacity;
        if (c.shapes) {
            optest::AddCentreShape(&p, 7);
            // The step is called directly here, so the test raises the flag itself next to adding
            // the shape; MP_AITMStepNeedsFull looks at this flag.
            p.geometry_needed = 1;
        }
        // Declared inside the case loop, so each case has its own reference: the result of its
        // single-threaded run.
        Image first;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            // (shape preparation rewrites the record's shape row: a fresh copy per call)
            Image in = src, out(src.size(), 7);
            MP_Params q = p;
            ASSERT_EQ(MP_CalcAITMStep(w, h, in.data(), out.data(), 6, 6, &q, 61), MP_SUCCESS);
            EXPECT_EQ(in, src) << "the caller's source changed";
            Image inplace = src;
            q = p;
            // Source and destination are the same buffer. A worker that read a neighbour already
            // overwritten would differ from the run with separate buffers, because the seeded
            // network looks at 3 x 3 patches.
            ASSERT_EQ(MP_CalcAITMStep(w, h, inplace.data(), inplace.data(), 6, 6, &q, 61), MP_SUCCESS);
            EXPECT_EQ(inplace, out) << threads << " mode " << c.mode << " shapes " << c.shapes;
            if (first.empty())
                first = out;
            EXPECT_EQ(out, first) << threads << " mode " << c.mode << " shapes " << c.shapes;
            // Keeps the equalities above from passing trivially with a step that merely copies its
            // source.
            EXPECT_NE(out, src);
        }
    }
}

TEST_F(AIToolTest, EveryStepEntryUsesItsSlotAndAnEmptySlotLeavesTheDestination)
{
    using Entry = int (*)(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
    // Ties together the step entry, the slot it must read and the iterative driver built on the
    // same network.
    struct SEntry
    {
        Entry fn;
        int slot;
        MP_KernelDriverFn* iterative;
    };
    const SEntry entries[] = {
        {MP_CalcAITMStepAI01, 60, MP_calcPixelTMiterAI01},   {MP_CalcAITMStepAI02, 61, MP_calcPixelTMiterAI02},
        {MP_CalcAITMStepAI03, 62, MP_calcPixelTMiterAI03},   {MP_CalcAITMStepAI04, 63, MP_calcPixelTMiterAI04},
        {MP_CalcAITMStepAIU01, 70, MP_calcPixelTMiterAIU01}, {MP_CalcAITMStepAIU02, 71, MP_calcPixelTMiterAIU02},
        {MP_CalcAITMStepAIU03, 72, MP_calcPixelTMiterAIU03}, {MP_CalcAITMStepAIU04, 73, MP_calcPixelTMiterAIU04},
    };
    const int w = 12, h = 10;
    const Image src = AIToolColours(w, h);
    MP_Params p = AIToolStepParams(w, h, 0.8f, 0.6f);
    for (const SEntry& e : entries) {
        Image dst(src.size(), 7);
        MP_Params q = p;
        // The slot is still empty at this point. The error code alone is not enough: the
        // destination must also keep its fill, so a caller can go on using what it had.
        EXPECT_EQ(e.fn(w, h, src.data(), dst.data(), 6, 6, &q), MP_MODELMISSING) << e.slot;
        EXPECT_EQ(dst, Image(src.size(), 7)) << e.slot;
        // The iterative operator reports it and leaves its destination too.
        Image in = src, iter(src.size(), 7);
        q = p;
        EXPECT_EQ(e.iterative(w, h, in.data(), iter.data(), 6, 6, &q), MP_MODELMISSING) << e.slot;
        EXPECT_EQ(iter, Image(src.size(), 7)) << e.slot;

        // Filling the slot turns the same calls into successes. The entry must then match
        // MP_TMiterAIStep given the slot number explicitly, byte for byte, which shows that it
        // adds nothing but the slot.
        InstallAIToolNet(e.slot, EAIToolNet::Seeded);
        Image viaEntry(src.size(), 7), viaStep(src.size(), 7);
        q = p;
        EXPECT_EQ(e.fn(w, h, src.data(), viaEntry.data(), 6, 6, &q), MP_SUCCESS) << e.slot;
        q = p;
        Image in2 = src;
        EXPECT_EQ(MP_TMiterAIStep(w, h, in2.data(), viaStep.data(), 6, 6, &q, e.slot), MP_SUCCESS);
        EXPECT_EQ(viaEntry, viaStep) << e.slot;
        // The iterative driver takes a writable source and record, and has already been called
        // once with them, so both are renewed before the second call.
        q = p;
        in = src;
        EXPECT_EQ(e.iterative(w, h, in.data(), iter.data(), 6, 6, &q), MP_SUCCESS) << e.slot;
        EXPECT_NE(iter, Image(src.size(), 7));
        // Only one slot is filled at a time. An entry that read a neighbour's slot would find it
        // empty and fail, instead of passing with another network of the same weights.
        MP_NN_FreeAIBuffer(e.slot);
    }
}

// ---- Micro-detail sharpening ---------------------------------------------------------------

TEST(AIToolSharpenArithmetic, SliderChoosesTheSlot)
{
    struct SSlot
    {
        float slider;
        int slot;
    };
    // The slider range is split in thirds, with each change slightly below the round value: 0.33
    // already selects 51 and 0.997 already 53, while 0.32 and 0.99 stay one slot lower. Values
    // outside 0 to 1 end at the nearest slot, and NaN goes to 50.
    const SSlot cases[] = {{0.33f, 51}, {1.0f, 53}, {0.2f, 50}, {-0.5f, 50}, {0.0f, 50}, {0.32f, 50},
                           {0.67f, 52}, {0.99f, 52}, {0.997f, 53}, {7.0f, 53},
                           {std::numeric_limits<float>::quiet_NaN(), 50}};
    for (const SSlot& c : cases)
        EXPECT_EQ(MP_AIMDSharpenSlot(c.slider), c.slot) << c.slider;
}

MP_Params AIToolSharpenParams(int w, int h, float selector, float strength)
{
    MP_Params p;
    MP_InitParams(&p, w, h, w, h);
    p.p[0][0] = selector;
    p.p[1][0] = strength;
    // Sharpening has other factors than the tone step, and its curve sits in row 2: the
    // compensating values are 2, 1.111, 1, 1, 1.111, 2.
    const float factors[4] = {0.5f, 0.9f, 0.9f, 0.5f};
    AIToolCompensatedCurve(&p, 2, factors);
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

TEST_F(AIToolTest, SharpenRunsTheChosenNetworkThroughTheDispatcher)
{
    // Only slot 51 is filled, so the selector decides between success and MP_MODELMISSING.
    InstallAIToolNet(51, EAIToolNet::One);
    const int w = 15, h = 11;
    const Image src = AIToolColours(w, h);
    // Slot 50 is empty: the selector 0.2 finds no network, nothing written.
    optest::RunOp("MP_calcPixelAIMDSharpen", w, h, src, AIToolSharpenParams(w, h, 0.2f, 0.5f), MP_MODELMISSING);
    Image out = optest::RunOp("MP_calcPixelAIMDSharpen", w, h, src, AIToolSharpenParams(w, h, 0.33f, 0.5f));
    for (size_t i = 0; i < src.size(); ++i) {
        // No tone curve comes in between here, so white is mixed straight over the source. At
        // strength 0.5 a value of 20000 becomes (65535 + 20000) / 2, truncated to 42767.
        const float S = float(src[i]) * MP_INV65535;
        const int expect = int((0.5f * 1.0f + 0.5f * S) * 65535.0f);
        ASSERT_NEAR(int(out[i]), expect, 1) << i;
    }
}

TEST_F(AIToolTest, SharpenGivesTheSameBytesInPlaceAndOnAnyThreadCount)
{
    InstallAIToolNet(53, EAIToolNet::Seeded);
    const int w = 33, h = 21;
    const Image src = AIToolColours(w, h, 5);
    MP_Params p = AIToolSharpenParams(w, h, 1.0f, 0.8f);
    // Layer mode 2, an opacity of 70 and a shape together take the run away from the simple
    // normal-mode case.
    p.p[3][0] = 2.0f;
    p.p[3][1] = 70.0f;
    optest::AddCentreShape(&p, 4);
    Image first;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        const Image out = optest::RunOp("MP_calcPixelAIMDSharpen", w, h, src, p);
        Image inplace = src;
        MP_Params q = p;
        // The in-place run calls the dispatcher itself, since RunOp returns its result in an image
        // of its own. It gets a fresh copy of the record.
        ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelAIMDSharpen", w, h, inplace.data(), inplace.data(), 6, 6, &q, -1,
                                      0.0f, 0.0f),
                  MP_SUCCESS);
        EXPECT_EQ(inplace, out) << threads;
        if (first.empty())
            first = out;
        EXPECT_EQ(out, first) << threads;
        EXPECT_NE(out, src);
    }
}

// ---- Fusion weights ---------------------------------------------------------------------------

std::vector<std::int32_t> AIToolWeightTable(float g, float x)
{
    // Filled with -1, which no valid weight can be, so an entry the worker skipped is noticed by
    // the range check.
    std::vector<std::int32_t> table(65536, -1);
    SAIOperatorJob job{};
    job.weightgain = g;
    job.weightexponent = x;
    job.table = table.data();
    TaskFuncParams t{};
    t.job = &job;
    // The task's range counts table entries, not image rows, and its end is exclusive: 0 to 65536
    // covers each 16-bit value. Called directly, the worker fills the table in one piece on this
    // thread.
    t.y0 = 0;
    t.y1 = 65536;
    MP_AIHDRWeightTable(t);
    return table;
}

TEST(AIToolWeightArithmetic, WeightCurve)
{
    // With gain 0 the weight is 1 and not 0, so a pixel keeps a minimal weight even then.
    for (std::int32_t v : AIToolWeightTable(0.0f, 0.7f))
        ASSERT_EQ(v, 1);
    // Gain 0.5 gives a factor of 2 x 0.5 = 1, and the exponent setting 0.25 stands for a power of
    // 1, so the table returns its index to within 1.
    const std::vector<std::int32_t> identity = AIToolWeightTable(0.5f, 0.25f);
    for (int i = 0; i < 65536; ++i)
        ASSERT_NEAR(identity[size_t(i)], i, 1) << i;
    // g 0.3, x 0.5 at 32767: 0.6 (32767 / 65535)^1.5 65534 + 1.
    EXPECT_NEAR(AIToolWeightTable(0.3f, 0.5f)[32767], 13903, 1);
    // Gains and exponents outside the normal range, negative ones included, must still give
    // weights from 1 to 65535, which fit the 16-bit map.
    for (float g : {0.0f, 0.2f, 1.0f, 3.0f, -1.0f})
        for (float x : {0.0f, 0.5f, 2.0f, -1.0f})
            for (std::int32_t v : AIToolWeightTable(g, x))
                ASSERT_TRUE(v >= 1 && v <= 65535) << g << " " << x << " " << v;
}

MP_Params AIToolWeightParams(int w, int h, float g, float x)
{
    MP_Params p;
    MP_InitParams(&p, w, h, w, h);
    p.p[2][0] = g;
    p.p[3][0] = x;
    return p;
}

// The destination stride is 2 bytes per pixel, one weight, against 6 for the source. The function
// returns a value, so it can use EXPECT but not ASSERT for the check that the source is unchanged;
// the return code is left to the caller.
int RunAIToolWeights(const char* kernel, int w, int h, const Image& src, std::vector<unsigned short>& map,
                     float g, float x)
{
    Image in = src;
    MP_Params p = AIToolWeightParams(w, h, g, x);
    const int rc = MP_ExecuteKernelCPU(kernel, w, h, in.data(), map.data(), 6, 2, &p, -1, 0.0f, 0.0f);
    EXPECT_EQ(in, src);
    return rc;
}

TEST_F(AIToolTest, WeightMapsFollowTheNetworkThroughTheCurve)
{
    const int w = 17, h = 12;
    const Image src = AIToolColours(w, h);
    struct SWeightCase
    {
        const char* kernel;
        int slot;
        EAIToolNet net;
        int destchannel;
        float g, x;
        int expect;  // every value; -1: see below
    };
    // The network output is turned into an index of the weight table, so the expected values
    // follow from the curve. At index 65535 the power has no influence: gain 0.2 gives 0.4 x 65534
    // + 1 = 26214.6, stored as 26214.
    const SWeightCase cases[] = {
        // zero weights: output 0.5, index 32767
        {"MP_calcPixelAIHDR01", 80, EAIToolNet::Zero, 1, 0.3f, 0.5f, 13903},
        {"MP_calcPixelAIHDR02", 81, EAIToolNet::Zero, 1, 0.5f, 0.25f, 32767},
        {"MP_calcPixelAIHDR01", 80, EAIToolNet::Zero, 1, 0.0f, 0.5f, 1},
        // white: index 65535 (one channel), the curve's top
        {"MP_calcPixelAIHDR02", 81, EAIToolNet::One, 1, 0.5f, 0.25f, 65535},
        {"MP_calcPixelAIHDR01", 80, EAIToolNet::One, 1, 0.2f, 0.9f, 26214},
        // three channels: index trunc(1.5 0.33333 65535) = 32767
        {"MP_calcPixelAIHDR01", 80, EAIToolNet::Zero, 3, 0.3f, 0.5f, 13903},
    };
    for (const SWeightCase& c : cases) {
        InstallAIToolNet(c.slot, c.net, c.destchannel);
        std::vector<unsigned short> map(size_t(w) * h, 7);
        ASSERT_EQ(RunAIToolWeights(c.kernel, w, h, src, map, c.g, c.x), MP_SUCCESS) << c.kernel;
        for (unsigned short v : map)
            ASSERT_NEAR(int(v), c.expect, 1) << c.kernel << " g " << c.g << " x " << c.x;
        MP_NN_FreeAIBuffer(c.slot);
    }
}

TEST_F(AIToolTest, WeightMapWithoutNetworkOrWithAnRGBDestinationIsLeftAsGiven)
{
    const int w = 9, h = 6;
    const Image src = AIToolColours(w, h);
    for (const char* kernel : {"MP_calcPixelAIHDR01", "MP_calcPixelAIHDR02"}) {
        std::vector<unsigned short> map(size_t(w) * h);
        // A pattern that changes from pixel to pixel shows up a constant fill as well as a partial
        // write.
        for (size_t i = 0; i < map.size(); ++i)
            map[i] = std::uint16_t(i * 977);
        const std::vector<unsigned short> before = map;
        EXPECT_EQ(RunAIToolWeights(kernel, w, h, src, map, 0.4f, 0.5f), MP_MODELMISSING) << kernel;
        EXPECT_EQ(map, before) << kernel;
    }
    // A destination that is not a 16-bit map is refused, not overrun.
    InstallAIToolNet(80, EAIToolNet::Zero);
    // The network is loaded by now, so the refusal comes from the 6-byte destination and not from
    // a missing model. The kernel is called directly, without the dispatcher.
    Image in = src, rgb(src.size(), 7);
    MP_Params p = AIToolWeightParams(w, h, 0.4f, 0.5f);
    EXPECT_EQ(MP_calcPixelAIHDR01(w, h, in.data(), rgb.data(), 6, 6, &p), MP_BADSIZE);
    EXPECT_EQ(rgb, Image(src.size(), 7));
}

TEST_F(AIToolTest, WeightMapsAreTheSameOnAnyThreadCountAndBesideAnotherThread)
{
    InstallAIToolNet(80, EAIToolNet::Seeded, 3);
    const int w = 41, h = 27;
    const Image src = AIToolColours(w, h, 9);
    const Image other = AIToolColours(w, h, 31);
    std::vector<unsigned short> first;
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        std::vector<unsigned short> map(size_t(w) * h, 7);
        ASSERT_EQ(RunAIToolWeights("MP_calcPixelAIHDR01", w, h, src, map, 0.4f, 0.3f), MP_SUCCESS);
        if (first.empty())
            first = map;
        EXPECT_EQ(map, first) << threads;
    }
    MP_InitThreadCount(8);
    // Two fusion threads with different gains at once give the serial maps.
    std::vector<unsigned short> serialA(size_t(w) * h, 7), serialB(size_t(w) * h, 7);
    ASSERT_EQ(RunAIToolWeights("MP_calcPixelAIHDR01", w, h, src, serialA, 0.4f, 0.3f), MP_SUCCESS);
    ASSERT_EQ(RunAIToolWeights("MP_calcPixelAIHDR01", w, h, other, serialB, 0.9f, 0.6f), MP_SUCCESS);
    // If the two maps were equal, a mix-up between the threads could not be seen in the
    // comparisons below.
    ASSERT_NE(serialA, serialB);
    // Both threads use the network in slot 80 at once, with different sources and gains. Weights
    // or buffers shared between two calls would spoil one of the maps; repeating the calls gives
    // the runs more chance to overlap.
    for (int round = 0; round < 5; ++round) {
        std::vector<unsigned short> a(size_t(w) * h, 7), b(size_t(w) * h, 7);
        // Start values that differ from MP_SUCCESS, so a thread that never stored a result fails.
        // Each code and map is written by one thread only and read after the joins.
        int rcA = -100, rcB = -100;
        std::thread ta([&] {
            for (int k = 0; k < 4; ++k)
                rcA = RunAIToolWeights("MP_calcPixelAIHDR01", w, h, src, a, 0.4f, 0.3f);
        });
        std::thread tb([&] {
            for (int k = 0; k < 4; ++k)
                rcB = RunAIToolWeights("MP_calcPixelAIHDR01", w, h, other, b, 0.9f, 0.6f);
        });
        ta.join();
        tb.join();
        EXPECT_EQ(rcA, MP_SUCCESS);
        EXPECT_EQ(rcB, MP_SUCCESS);
        EXPECT_EQ(a, serialA) << round;
        EXPECT_EQ(b, serialB) << round;
    }
}

// ---- Depth map and sky mask ------------------------------------------------------------------

std::vector<std::int32_t> AIToolGammaTable(float e)
{
    std::vector<std::int32_t> table(65536, -1);
    SAIOperatorJob job{};
    job.gammaexponent = e;
    job.table = table.data();
    TaskFuncParams t{};
    t.job = &job;
    t.y0 = 0;
    t.y1 = 65536;
    MP_AIMaskGammaTable(t);
    return table;
}

TEST(AIToolMaskArithmetic, GammaCurveAndExponents)
{
    // The exponents lie on falling lines through 1 at gamma 0.5: 1.95 - 1.9 gamma for depth and
    // 1.98 - 1.96 gamma for sky. Depth at 0.2 gives 1.95 - 0.38 = 1.57, sky at 0.95 gives 1.98 -
    // 1.862 = 0.118.
    EXPECT_FLOAT_EQ(MP_AIDepthGammaExponent(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(MP_AISkyGammaExponent(0.5f), 1.0f);
    EXPECT_NEAR(MP_AIDepthGammaExponent(0.2f), 1.57f, 1e-6f);
    EXPECT_NEAR(MP_AISkyGammaExponent(0.95f), 0.118f, 1e-6f);
    EXPECT_NEAR(MP_AIDepthGammaExponent(0.0f), 1.95f, 1e-6f);
    EXPECT_NEAR(MP_AIDepthGammaExponent(1.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(MP_AISkyGammaExponent(1.0f), 0.02f, 1e-6f);
    // NaN is handled like gamma 0 and does not reach the power function.
    EXPECT_NEAR(MP_AISkyGammaExponent(std::numeric_limits<float>::quiet_NaN()), 1.98f, 1e-6f);
    const std::vector<std::int32_t> identity = AIToolGammaTable(1.0f);
    // Even with exponent 1 an entry may come out one too low, since a floating-point result
    // slightly under the whole number is truncated.
    for (int i = 0; i < 65536; ++i)
        ASSERT_TRUE(identity[size_t(i)] == i || identity[size_t(i)] == i - 1) << i;
    // e 1.57 darkens the mid-tones, e 0.118 lifts them towards white.
    EXPECT_NEAR(AIToolGammaTable(1.57f)[32768], int(std::pow(32768.0 / 65535.0, 1.57) * 65535.0), 2);
    EXPECT_LT(AIToolGammaTable(1.57f)[32768], 23000);
    EXPECT_GT(AIToolGammaTable(0.118f)[32768], 60000);
    // 1 to any power is 1, so white survives each exponent; the white-network mask test relies on
    // this when it asks for exactly 65535.
    for (float e : {0.02f, 0.05f, 0.118f, 1.0f, 1.57f, 1.98f})
        EXPECT_EQ(AIToolGammaTable(e)[65535], 65535) << e;
}

using AIToolMaskFn = int (*)(float gamma, int w, int h, const unsigned short* src, unsigned short* dst);

// Fixes the extra second setting of the depth map at 0.05, so that depth and sky share one
// signature and the tests can run both from a table.
int RunAIToolDepth(float gamma, int w, int h, const unsigned short* src, unsigned short* dst)
{
    return MP_CalcAIDepthMap(gamma, 0.05f, w, h, src, dst, nullptr, 0, 0.0f, 0.0f);
}

int RunAIToolSky(float gamma, int w, int h, const unsigned short* src, unsigned short* dst)
{
    return MP_CalcAISkyMask(gamma, w, h, src, dst, nullptr, 0, 0.0f, 0.0f);
}

struct SAIToolMask
{
    const char* name;
    int slot;
    AIToolMaskFn run;
    // Turns the gamma setting into the power for this mask, which lets a test compute the expected
    // value for either kind.
    float (*exponent)(float);
};

const SAIToolMask kAIToolMasks[] = {
    {"depth", MP_AI_SLOT_DEPTHMAP, RunAIToolDepth, MP_AIDepthGammaExponent},
    {"sky", MP_AI_SLOT_SKY, RunAIToolSky, MP_AISkyGammaExponent},
};

TEST_F(AIToolTest, MasksAreTheGammaOfTheNetworkMean)
{
    const int w = 14, h = 9;
    const Image src = AIToolColours(w, h);
    for (const SAIToolMask& m : kAIToolMasks) {
        // White output: 65535 for every exponent.
        InstallAIToolNet(m.slot, EAIToolNet::One);
        for (float gamma : {0.0f, 0.2f, 0.5f, 0.95f, 1.0f}) {
            std::vector<unsigned short> mask(size_t(w) * h, 7);
            ASSERT_EQ(m.run(gamma, w, h, src.data(), mask.data()), MP_SUCCESS) << m.name;
            for (unsigned short v : mask)
                ASSERT_EQ(v, 65535) << m.name << " " << gamma;
        }
        // Zero weights: every channel 32767, the mean too.
        InstallAIToolNet(m.slot, EAIToolNet::Zero);
        for (float gamma : {0.2f, 0.5f, 0.95f}) {
            std::vector<unsigned short> mask(size_t(w) * h, 7);
            ASSERT_EQ(m.run(gamma, w, h, src.data(), mask.data()), MP_SUCCESS) << m.name;
            // The same gamma setting gives each mask its own power: at 0.2, depth uses 1.57 and
            // lands near 22070, sky uses 1.588 and lands near 21800.
            const int expect = int(std::pow(32767.0f / 65535.0f, m.exponent(gamma)) * 65535.0f);
            for (unsigned short v : mask) {
                ASSERT_NEAR(int(v), expect, 1) << m.name << " " << gamma;
            }
            if (gamma == 0.5f) {
                EXPECT_TRUE(mask[0] == 32767 || mask[0] == 32766) << m.name;
            }
        }
        MP_NN_FreeAIBuffer(m.slot);
    }
}

TEST_F(AIToolTest, MaskWithoutNetworkOrWithBadArgumentsIsLeftAlone)
{
    const int w = 10, h = 8;
    const Image src = AIToolColours(w, h);
    for (const SAIToolMask& m : kAIToolMasks) {
        std::vector<unsigned short> mask(size_t(w) * h);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = std::uint16_t(i * 313);
        const std::vector<unsigned short> before = mask;
        EXPECT_EQ(m.run(0.5f, w, h, src.data(), mask.data()), MP_MODELMISSING) << m.name;
        EXPECT_EQ(mask, before) << m.name;
        // With a network in place, the next calls get past the missing-model answer and meet the
        // pointer, size and memory checks.
        InstallAIToolNet(m.slot, EAIToolNet::Zero);
        EXPECT_EQ(m.run(0.5f, w, h, nullptr, mask.data()), MP_ZEROPOINTER) << m.name;
        EXPECT_EQ(m.run(0.5f, 0, h, src.data(), mask.data()), MP_BADSIZE) << m.name;
        // Makes an allocation fail on purpose. It is set back to 0 right after the call, so the
        // failure does not spread to later calls.
        MP_SetAllocFailAt(1);
        EXPECT_EQ(m.run(0.5f, w, h, src.data(), mask.data()), MP_OUTOFMEMORY) << m.name;
        MP_SetAllocFailAt(0);
        // One comparison covers all the refused calls since the copy was taken, including the one
        // that ran out of memory.
        EXPECT_EQ(mask, before) << m.name;
        MP_NN_FreeAIBuffer(m.slot);
    }
}

TEST_F(AIToolTest, MasksAreTheSameOnAnyThreadCount)
{
    const int w = 45, h = 31;
    const Image src = AIToolColours(w, h, 12);
    for (const SAIToolMask& m : kAIToolMasks) {
        InstallAIToolNet(m.slot, EAIToolNet::Seeded);
        std::vector<unsigned short> first;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            std::vector<unsigned short> mask(size_t(w) * h, 7);
            ASSERT_EQ(m.run(0.3f, w, h, src.data(), mask.data()), MP_SUCCESS) << m.name;
            if (first.empty())
                first = mask;
            EXPECT_EQ(mask, first) << m.name << " " << threads;
        }
        MP_NN_FreeAIBuffer(m.slot);
    }
}

TEST_F(AIToolTest, DepthMapRunsItsNetworkOnTheSmoothedImage)
{
    // The seeded network sees 3 x 3 patches: on the smoothed copy its mean
    // differs from the sky mask's, which sees the image itself.
    const int w = 40, h = 30;
    const Image src = AIToolColours(w, h, 3);
    InstallAIToolNet(MP_AI_SLOT_DEPTHMAP, EAIToolNet::Seeded);
    InstallAIToolNet(MP_AI_SLOT_SKY, EAIToolNet::Seeded);
    // Both slots hold the same weights and both gammas give exponent 1, so the smoothing before
    // the depth network is what is left to tell the maps apart.
    std::vector<unsigned short> depth(size_t(w) * h, 7), sky(size_t(w) * h, 7), smoother(size_t(w) * h, 7);
    // Gamma inputs with e = 1 in both.
    ASSERT_EQ(MP_CalcAIDepthMap(0.5f, 0.05f, w, h, src.data(), depth.data(), nullptr, 0, 0.0f, 0.0f), MP_SUCCESS);
    ASSERT_EQ(MP_CalcAISkyMask(0.5f, w, h, src.data(), sky.data(), nullptr, 0, 0.0f, 0.0f), MP_SUCCESS);
    // Only the second setting changes, from 0.05 to 0.95. The result must differ from the first
    // depth map, which shows that the setting reaches the smoothing.
    ASSERT_EQ(MP_CalcAIDepthMap(0.5f, 0.95f, w, h, src.data(), smoother.data(), nullptr, 0, 0.0f, 0.0f),
              MP_SUCCESS);
    EXPECT_NE(depth, sky);
    EXPECT_NE(depth, smoother);
}

}  // namespace
