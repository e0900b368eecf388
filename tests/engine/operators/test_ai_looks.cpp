// The AI looks through the dispatcher, with networks written by the
// program's network-file writer and loaded into the model store by its
// reader: zero weights (every output 0.5), a large last-layer bias (every
// output 1) and a seeded network over 3 x 3 patches.
#include "engine/nn/mp_nn_store.h"
#include "engine/operators/ai/mp_ai_looks.h"
#include "engine/runtime/mp_shapes.h"
#include "model/network_file.h"
#include "model/network_install.h"
#include "tests/engine/operators/operator_test_util.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace optest;

// The family fixes which rows of MP_Params hold the sliders, curve, layer combo and shapes.
// AILookComboRow and AILookParams switch on it, so a new layout must be entered in both.
enum class EAILookFamily
{
    Single,     // slider 0, curve 1, combo 2, shapes 3
    Composite,  // the same rows
    Landscape,  // sliders 0..3, curve 4, combo 5, shapes 6
    Artwork,    // sliders 0..4, combo 5, shapes 6
    Fairytale,  // sliders 0..3, combo 4, shapes 5
};

// One look: the kernel name for the dispatcher and the model-store slot its network is installed
// in. modelFile is used only to build the expected log text; the tests install networks from files
// they write themselves.
struct SAILookCase
{
    const char* kernel;
    int slot;
    const char* modelFile;
    EAILookFamily family;
};

// The order matters, because tests pick looks by index: 0-11 are single looks, 12-14 composite,
// 15-19 landscape, 20-23 artwork and 24 fairytale. The first twelve must also line up with
// g_AISingleLooks. Inserting a row in the middle shifts those indices without any compile error.
const SAILookCase kAILookCases[] = {
    {"MP_calcPixelAIJpgArtifacts", 30, "FX/JpgArtifacts.ai", EAILookFamily::Single},
    {"MP_calcPixelAIDayToNight", 31, "FX/DayToNight.ai", EAILookFamily::Single},
    {"MP_calcPixelAIOptimize", 32, "FX/Optimize.ai", EAILookFamily::Single},
    {"MP_calcPixelAISunlight", 33, "FX/Sunlight.ai", EAILookFamily::Single},
    {"MP_calcPixelAICompress", 34, "FX/Compress.ai", EAILookFamily::Single},
    {"MP_calcPixelAIMicrodetails", 35, "FX/Microdetails.ai", EAILookFamily::Single},
    {"MP_calcPixelAISharpen", 36, "FX/Sharpen.ai", EAILookFamily::Single},
    {"MP_calcPixelAIDenoise", 37, "FX/Denoise.ai", EAILookFamily::Single},
    {"MP_calcPixelAIGlamour", 38, "FX/Glamour.ai", EAILookFamily::Single},
    {"MP_calcPixelAIDetails", 39, "FX/Details.ai", EAILookFamily::Single},
    {"MP_calcPixelAIColorBalance", 40, "FX/ColorBalance.ai", EAILookFamily::Single},
    {"MP_calcPixelAIColorAge", 41, "FX/ColorAge.ai", EAILookFamily::Single},
    {"MP_calcPixelAIBlueShadow", 42, "FX/BlueShadow.ai", EAILookFamily::Composite},
    {"MP_calcPixelAIDeHaze", 43, "FX/DeHaze.ai", EAILookFamily::Composite},
    {"MP_calcPixelAIHDRContrast", 44, "FX/HDRContrast.ai", EAILookFamily::Composite},
    {"MP_calcPixelAILandscapeAutumn", 90, "FX/Landscape Autumn.ai", EAILookFamily::Landscape},
    {"MP_calcPixelAILandscapeBW2Col", 91, "FX/Landscape BW2Color.ai", EAILookFamily::Landscape},
    {"MP_calcPixelAILandscapeIRPurple", 92, "FX/Landscape Infrared Purple.ai", EAILookFamily::Landscape},
    {"MP_calcPixelAILandscapeSunset", 93, "FX/Landscape Sunset.ai", EAILookFamily::Landscape},
    {"MP_calcPixelAILandscapeWinter", 94, "FX/Landscape Winter.ai", EAILookFamily::Landscape},
    {"MP_calcPixelAIArtwork2", 150, "FX/Artwork2.xai", EAILookFamily::Artwork},
    {"MP_calcPixelAIArtwork5", 151, "FX/Artwork5.xai", EAILookFamily::Artwork},
    {"MP_calcPixelAIArtwork6", 152, "FX/Artwork6.xai", EAILookFamily::Artwork},
    {"MP_calcPixelAIArtwork9", 153, "FX/Artwork9.xai", EAILookFamily::Artwork},
    {"MP_calcPixelAIFairytale", 154, "FX/Fairytale.ai", EAILookFamily::Fairytale},
};

// The default branch serves landscape and artwork, which both keep layer method and opacity in row
// 5.
int AILookComboRow(EAILookFamily f)
{
    switch (f) {
    case EAILookFamily::Single:
    case EAILookFamily::Composite: return 2;
    case EAILookFamily::Fairytale: return 4;
    default: return 5;
    }
}

// In each family the shapes directly follow the combo row: 2 gives 3, 4 gives 5 and 5 gives 6.
int AILookShapeRow(EAILookFamily f)
{
    return AILookComboRow(f) + 1;
}

// The two constant networks allow expected pixels to be worked out by hand. The seeded one makes
// each output depend on neighbouring pixels, which the buffer and thread comparisons need to be
// meaningful.
enum class EAINet
{
    Zero,    // every output 0.5
    One,     // every output 1
    Seeded,  // a fixed pattern of weights over 3 x 3 patches
};

// Builds a small network with layers of s1, 6, 5, 4 and 3 values. The input is one RGB pixel (3
// values) for the constant kinds and 3 x 3 RGB pixels (27 values) for the seeded kind; the output
// is one RGB pixel.
SNetworkFileData MakeAILookNetData(EAINet kind)
{
    SNetworkFileData d;
    const int patch = kind == EAINet::Seeded ? 3 : 1;
    d.sx = d.sy = patch;
    d.dx = d.dy = 1;
    d.sourcechannel = d.destchannel = 3;
    d.s1 = patch * patch * 3;
    d.s2 = 6;
    d.s3 = 5;
    d.s4 = 4;
    d.se = 3;
    for (int k = 0; k < 4; ++k) {
        // matrixCount works from the layer sizes in d, so those have to be set before the weights
        // are allocated.
        d.weights[k].assign(size_t(NetworkFile::matrixCount(d, k)), 0.0f);
        if (kind == EAINet::Seeded)
            for (size_t i = 0; i < d.weights[k].size(); ++i)
                d.weights[k][i] = std::sin(float(i * 7 + k * 3 + 1)) * 1.5f;
    }
    // The biases of the last layer lie behind its s4 * se = 12 weights, at indices 12 to 14. All
    // other weights stay 0, so the sum reaching each output is exactly 100, whatever the input,
    // and saturates to 1.
    if (kind == EAINet::One)
        for (int c = 0; c < d.se; ++c)
            d.weights[3][size_t(d.s4 * d.se + c)] = 100.0f;
    return d;
}

// The engine at 8 threads with an empty model store; networks go through a
// file in a folder of the test.
class AILookTest : public OperatorTest
{
protected:
    // The model store outlives a single test, so it is emptied here as well; the missing-model
    // tests depend on finding no network from elsewhere.
    void SetUp() override
    {
        OperatorTest::SetUp();
        ClearAILookSlots();
    }
    // The observer's context is usually a log on the test's stack. A failed ASSERT leaves the test
    // before its own reset, so the observer is removed here before anything else can call it.
    void TearDown() override
    {
        MP_AISetChainObserver(nullptr, nullptr);
        ClearAILookSlots();
        OperatorTest::TearDown();
    }
    static void ClearAILookSlots()
    {
        for (int i = 0; i < MP_NN_SLOTS; ++i)
            MP_NN_FreeAIBuffer(i);
    }
    // Goes through a real file, so the writer and the reader are exercised too. The ASSERTs leave
    // only this helper, not the calling test: after a failed install the failure is recorded but
    // the test body continues.
    void InstallAILookNet(int slot, EAINet kind)
    {
        ASSERT_TRUE(m_dir.isValid());
        // The slot number in the name keeps the networks of different looks apart within the one
        // folder.
        const QString path = m_dir.filePath(QStringLiteral("net_%1.ai").arg(slot));
        QString error;
        ASSERT_TRUE(NetworkFile::write(path, MakeAILookNetData(kind), &error)) << qPrintable(error);
        ASSERT_TRUE(NetworkInstall::loadIntoSlot(path, slot, &error)) << qPrintable(error);
        ASSERT_EQ(MP_NN_IsAIBufferDefined(slot), 1);
    }
    void InstallAllAILookNets(EAINet kind)
    {
        for (const SAILookCase& c : kAILookCases)
            InstallAILookNet(c.slot, kind);
    }

    // GoogleTest creates a new fixture object for each test, so each test gets its own folder;
    // QTemporaryDir deletes it with its files on destruction.
    QTemporaryDir m_dir;
};

// Record of a look: the strength slider, the others neutral, a flat curve,
// layer mode 0 at opacity 100, no shapes.
MP_Params AILookParams(EAILookFamily f, int w, int h, float strength)
{
    // The record is uninitialised until MP_InitParams has run, so that call has to come before any
    // row is set.
    MP_Params p;
    MP_InitParams(&p, w, h, w, h);
    p.p[0][0] = strength;
    switch (f) {
    case EAILookFamily::Single:
    case EAILookFamily::Composite: SetCurve(&p, 1, 1.0f, 1.0f); break;
    case EAILookFamily::Landscape:
        p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f;
        SetCurve(&p, 4, 1.0f, 1.0f);
        break;
    case EAILookFamily::Artwork:
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.5f;
        p.p[4][0] = 0.5f;
        break;
    // The third slider is neutral at 0 here, while the second and fourth are neutral at 0.5. With
    // these values the fairytale look runs no chained step at all.
    case EAILookFamily::Fairytale:
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.0f;
        p.p[3][0] = 0.5f;
        break;
    }
    p.p[AILookComboRow(f)][0] = 0.0f;
    p.p[AILookComboRow(f)][1] = 100.0f;
    return p;
}

// The record is taken by value, so whatever the dispatcher writes into it stays out of the
// caller's copy. The 5 is the step number that RecordAILookProgress filters on; offset and scale
// give the progress range, for example 0.2 and 0.6 for 0.2 to 0.8.
int DispatchAILook(const char* kernel, int w, int h, unsigned short* src, unsigned short* dst, MP_Params p,
                   float offset = 0.0f, float scale = 1.0f)
{
    return MP_ExecuteKernelCPU(kernel, w, h, src, dst, 6, 6, &p, 5, offset, scale);
}

// A colourful reproducible image.
Image AILookColours(int w, int h)
{
    Image img(size_t(w) * size_t(h) * 3);
    std::uint32_t s = 99;
    for (auto& v : img) {
        // The unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
        // each platform. The upper 16 bits are folded into 2000 to 61999, so no channel is fully
        // black or white.
        s = s * 1664525u + 1013904223u;
        v = std::uint16_t(2000 + (s >> 16) % 60000);
    }
    return img;
}

// The return code is handed back instead of being checked here, because some tests expect an error
// and compare the buffer afterwards.
struct SAILookRun
{
    int rc;
    Image out;
};

// The destination starts filled with 7, so a run that fails without writing can be recognised by
// comparing with an image of sevens. The source is copied first and checked for changes
// afterwards.
SAILookRun RunAILookSeparate(const SAILookCase& c, int w, int h, const Image& src, const MP_Params& p)
{
    Image in = src;
    SAILookRun r{0, Image(src.size(), 7)};
    r.rc = DispatchAILook(c.kernel, w, h, in.data(), r.out.data(), p);
    EXPECT_EQ(in, src) << c.kernel << ": the source changed";
    return r;
}

// Source and destination are the same memory, so out begins as the source and must still equal it
// after a run that failed before writing.
SAILookRun RunAILookInPlace(const SAILookCase& c, int w, int h, const Image& src, const MP_Params& p)
{
    SAILookRun r{0, src};
    r.rc = DispatchAILook(c.kernel, w, h, r.out.data(), r.out.data(), p);
    return r;
}

// The chained steps a look ran, with a copy of each record.
struct SAIChainLog
{
    std::vector<std::string> names;
    std::vector<MP_Params> params;
    std::vector<float> scales;
    std::string failAt;  // step whose first allocation fails
};

// Called before a step does its work. The record is copied because the pointer belongs to the
// look, which may go on to change the record for its next step.
void LogAIChainStep(const char* step, const MP_Params* params, void* ctx)
{
    auto* log = static_cast<SAIChainLog*>(ctx);
    log->names.push_back(step);
    log->params.push_back(*params);
    log->scales.push_back(g_fKernelProgressScale);
    // Arming the failure only now lets the allocations of the network pass and of earlier steps
    // succeed, so the failure falls into the named step.
    if (log->failAt == step)
        MP_SetAllocFailAt(1);
}

// Each name is followed by a blank, the last one too, so expected strings end in a blank and a
// chain without steps gives an empty string.
std::string JoinAIChain(const std::vector<std::string>& names)
{
    std::string s;
    for (const auto& n : names)
        s += n + " ";
    return s;
}

// ---- Frame -----------------------------------------------------------------------------------

TEST_F(AILookTest, ZeroNetworkMixesGreyBySlider)
{
    InstallAILookNet(30, EAINet::Zero);
    const int w = 9, h = 7;
    const Image src = Grey(w, h, 20000);
    const Image half = RunOp("MP_calcPixelAIJpgArtifacts", w, h, src, AILookParams(EAILookFamily::Single, w, h, 0.5f));
    // Half of the network's 32767 and half of 20000 make 26383.5, which is cut to 26383.
    for (unsigned short v : half)
        EXPECT_NEAR(v, 26383, 1);
    // At strength 0 the source comes back, but still through the conversion to unit floats and
    // back; hence the comparison with RoundTrip rather than with src itself.
    EXPECT_EQ(RunOp("MP_calcPixelAIJpgArtifacts", w, h, src, AILookParams(EAILookFamily::Single, w, h, 0.0f)),
              RoundTrip(src));
}

TEST_F(AILookTest, StrengthFollowsEachLooksExponent)
{
    // The zero network makes the output depend on the strength alone, so the mix reveals the
    // exponent each look applies to its slider.
    InstallAllAILookNets(EAINet::Zero);
    const int w = 5, h = 4;
    // Grey at the curve's third knot, where no look scales the curve.
    const Image src = Grey(w, h, 26214);
    // s is the strength expected from the slider. Look 1 gives 0.5 to the power 0.75 = 0.5946 and
    // look 7 gives the square root of 0.25 = 0.5; the others pass the slider through.
    const struct
    {
        int look;
        float slider;
        float s;
    } cases[] = {{0, 0.5f, 0.5f},      {1, 0.5f, 0.59460356f}, {2, 0.3f, 0.3f},  {3, 0.5f, 0.5f},
                 {4, 0.8f, 0.8f},      {5, 0.5f, 0.5f},        {6, 0.5f, 0.5f},  {7, 0.25f, 0.5f},
                 {8, 0.5f, 0.5f},      {9, 0.5f, 0.5f},        {10, 0.5f, 0.5f}, {11, 0.7f, 0.7f}};
    for (const auto& c : cases) {
        const SAILookCase& look = kAILookCases[c.look];
        const MP_Params p = AILookParams(look.family, w, h, c.slider);
        EXPECT_FLOAT_EQ(MP_AISingleLookStrength(g_AISingleLooks[c.look], &p), c.s) << look.kernel;
        const Image out = RunOp(look.kernel, w, h, src, p);
        // The usual mix of network and source. For look 1 that is 0.5946 * 32767 + 0.4054 * 26214,
        // about 30110.
        const float expect = (c.s * (32767.0f / 65535.0f) + (1.0f - c.s) * (26214.0f / 65535.0f)) * 65535.0f;
        for (unsigned short v : out)
            ASSERT_NEAR(v, expect, 1.0f) << look.kernel;
    }
}

TEST_F(AILookTest, CurveFactorsActAtTheirKnots)
{
    InstallAllAILookNets(EAINet::One);
    // Greys at knots 1 and 4 of the curve (the network call's own table does
    // not meet knot 0 exactly at value 0).
    const int w = 2, h = 1;
    Image src(6);
    // Knots lie 0.2 apart, so knot 1 is 0.2 * 65535 = 13107 and knot 4 is 0.8 * 65535 = 52428.
    const unsigned short grey[2] = {13107, 52428};
    for (int x = 0; x < 2; ++x)
        SetPixel(src, w, x, 0, grey[x], grey[x], grey[x]);
    // One row per single look in table order, with the factors at knot 1 and knot 4. Slider and
    // curve are both 1, so the factor is the whole mixing weight. Look 3 at knot 1: 0.8 * 65535 +
    // 0.2 * 13107 = 55049.
    const float factors[12][2] = {{1, 1},       {1, 1},       {0.9f, 0.85f}, {0.8f, 1},    {1, 1},       {0.9f, 0.9f},
                                  {0.9f, 0.8f}, {0.9f, 0.8f}, {0.9f, 0.9f},  {0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, 0.9f}};
    for (int i = 0; i < 12; ++i) {
        const SAILookCase& look = kAILookCases[i];
        const Image out = RunOp(look.kernel, w, h, src, AILookParams(look.family, w, h, 1.0f));
        for (int x = 0; x < 2; ++x) {
            const float f = factors[i][x];
            const float expect = f * 65535.0f + (1.0f - f) * float(grey[x]);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(At(out, w, x, 0, c), expect, 1.0f) << look.kernel << " knot pixel " << x;
        }
    }
}

TEST_F(AILookTest, PixelOutsideEveryShapeKeepsTheSource)
{
    InstallAILookNet(30, EAINet::One);
    const int w = 21, h = 15;
    const Image src = AILookColours(w, h);
    MP_Params p = AILookParams(EAILookFamily::Single, w, h, 1.0f);
    AddCentreShape(&p, 3);
    const Image out = RunOp("MP_calcPixelAIJpgArtifacts", w, h, src, p);
    // The corners have shape opacity 0 and must keep the source although strength is 1. The centre
    // must come close to the network's white, which shows that the shape was in effect at all.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(At(out, w, 0, 0, c), RoundTrip(At(src, w, 0, 0, c)));
        EXPECT_EQ(At(out, w, w - 1, h - 1, c), RoundTrip(At(src, w, w - 1, h - 1, c)));
        EXPECT_GE(At(out, w, w / 2, h / 2, c), 64000);
    }
}

TEST_F(AILookTest, MissingModelLeavesTheImageAndSaysSo)
{
    const int w = 11, h = 6;
    const Image src = AILookColours(w, h);
    for (const SAILookCase& c : kAILookCases) {
        // Layer method 0 and another method are both tried, so the refusal does not depend on how
        // the result would have been blended.
        for (int mode : {0, 3}) {
            MP_Params p = AILookParams(c.family, w, h, 0.8f);
            p.p[AILookComboRow(c.family)][0] = float(mode);
            const SAILookRun sep = RunAILookSeparate(c, w, h, src, p);
            EXPECT_EQ(sep.rc, MP_MODELMISSING) << c.kernel << " mode " << mode;
            EXPECT_EQ(sep.out, Image(src.size(), 7)) << c.kernel << " mode " << mode;
            const SAILookRun inPlace = RunAILookInPlace(c, w, h, src, p);
            EXPECT_EQ(inPlace.rc, MP_MODELMISSING) << c.kernel << " mode " << mode;
            EXPECT_EQ(inPlace.out, src) << c.kernel << " mode " << mode;
        }
        // The log entry is looked up by its exact text, such as "slot 30 (FX/JpgArtifacts.ai)", so
        // the slot and the path in the table both have to agree with the engine's.
        char name[160];
        std::snprintf(name, sizeof name, "slot %d (%s)", c.slot, c.modelFile);
        EXPECT_EQ(MP_KernelLogSeen(MP_LOG_MODELMISSING, name), 1) << name;
    }
}

TEST_F(AILookTest, KernelModelMissingFollowsItsOwnSlot)
{
    for (const SAILookCase& c : kAILookCases)
        EXPECT_EQ(MP_AIKernelModelMissing(c.kernel), 1) << c.kernel;
    // With just this one slot filled, only its own kernel may change its answer. A kernel tied to
    // a neighbour's slot would show up in the loop below.
    const SAILookCase& loaded = kAILookCases[3];
    InstallAILookNet(loaded.slot, EAINet::Zero);
    for (const SAILookCase& c : kAILookCases)
        EXPECT_EQ(MP_AIKernelModelMissing(c.kernel), c.slot == loaded.slot ? 0 : 1) << c.kernel;
    // Operators without a network, and no name, never miss one.
    EXPECT_EQ(MP_AIKernelModelMissing("MP_calcPixelGaussSmooth"), 0);
    EXPECT_EQ(MP_AIKernelModelMissing(nullptr), 0);
}

TEST_F(AILookTest, ShortMemoryWritesNothingAndKeepsTheProgressScale)
{
    InstallAllAILookNets(EAINet::Zero);
    const int w = 8, h = 5;
    const Image src = AILookColours(w, h);
    for (const SAILookCase& c : kAILookCases) {
        // The first engine allocation of the run fails. The failure is switched off again before
        // the next look is tried.
        MP_SetAllocFailAt(1);
        Image in = src, out(src.size(), 7);
        MP_Params p = AILookParams(c.family, w, h, 0.6f);
        EXPECT_EQ(DispatchAILook(c.kernel, w, h, in.data(), out.data(), p, 0.25f, 0.5f), MP_OUTOFMEMORY)
            << c.kernel;
        MP_SetAllocFailAt(0);
        EXPECT_EQ(out, Image(src.size(), 7)) << c.kernel;
        EXPECT_EQ(in, src) << c.kernel;
        // Chained looks change this global while they run, so even a failed call has to leave it
        // at the scale the caller passed in.
        EXPECT_EQ(g_fKernelProgressScale, 0.5f) << c.kernel;
    }
    // 46341 squared is 2147488281, just above the largest 32-bit int, so the size has to be
    // computed in size_t throughout.
    EXPECT_EQ(MP_AIImageValues(46341, 46341), size_t(46341) * size_t(46341) * 3);
}

// ---- Every look: buffers, threads, scratch -------------------------------------------------

// The looks with shapes and a layer method, and plain.
std::vector<MP_Params> AILookVariants(const SAILookCase& c, int w, int h)
{
    std::vector<MP_Params> v;
    v.push_back(AILookParams(c.family, w, h, 0.7f));
    MP_Params shaped = AILookParams(c.family, w, h, 0.9f);
    shaped.p[AILookComboRow(c.family)][0] = 3.0f;
    shaped.p[AILookComboRow(c.family)][1] = 70.0f;
    AddCentreShape(&shaped, AILookShapeRow(c.family));
    if (c.family == EAILookFamily::Landscape) {
        shaped.p[1][0] = 0.7f;
        shaped.p[2][0] = 0.3f;
        shaped.p[3][0] = 0.8f;
    }
    // These values lie away from neutral, so the shaped fairytale variant runs dynamic luminance,
    // basic tools and, as 0.3 is below 0.5, colour intensity. The plain variant runs none of them.
    if (c.family == EAILookFamily::Fairytale) {
        shaped.p[1][0] = 0.6f;
        shaped.p[2][0] = 0.4f;
        shaped.p[3][0] = 0.3f;
    }
    v.push_back(shaped);
    return v;
}

TEST_F(AILookTest, InPlaceEqualsSeparateBuffers)
{
    // The seeded network reads 3 x 3 patches, so a look that overwrote a pixel before its
    // neighbours had been read would give different bytes in place.
    InstallAllAILookNets(EAINet::Seeded);
    const int w = 37, h = 23;
    const Image src = AILookColours(w, h);
    for (const SAILookCase& c : kAILookCases) {
        for (const MP_Params& p : AILookVariants(c, w, h)) {
            const SAILookRun sep = RunAILookSeparate(c, w, h, src, p);
            const SAILookRun inPlace = RunAILookInPlace(c, w, h, src, p);
            EXPECT_EQ(sep.rc, inPlace.rc) << c.kernel;
            EXPECT_EQ(sep.rc, 0) << c.kernel;
            if (sep.rc == 0) {
                EXPECT_EQ(sep.out, inPlace.out) << c.kernel;
                // Two runs that both did nothing would also be equal, so the result must differ
                // from the unchanged source.
                EXPECT_NE(sep.out, RoundTrip(src)) << c.kernel << ": the look did nothing";
            } else {
                EXPECT_EQ(inPlace.out, src) << c.kernel;
            }
        }
    }
}

TEST_F(AILookTest, ThreadCountsGiveTheSameBytes)
{
    InstallAllAILookNets(EAINet::Seeded);
    const int w = 29, h = 150;
    const Image src = AILookColours(w, h);
    for (const SAILookCase& c : kAILookCases) {
        if (c.family == EAILookFamily::Artwork)
            continue;
        for (const MP_Params& p : AILookVariants(c, w, h)) {
            // The single-threaded run is the reference; TearDown sets the count back to 8 even if
            // an ASSERT ends the test early.
            MP_InitThreadCount(1);
            const SAILookRun one = RunAILookSeparate(c, w, h, src, p);
            ASSERT_EQ(one.rc, 0) << c.kernel;
            // The 150 rows divide evenly by 3 but not by 8, so both an even and an uneven share
            // per thread are covered.
            for (int threads : {3, 8}) {
                MP_InitThreadCount(threads);
                const SAILookRun many = RunAILookSeparate(c, w, h, src, p);
                EXPECT_EQ(many.rc, 0) << c.kernel;
                EXPECT_EQ(many.out, one.out) << c.kernel << " at " << threads << " threads";
            }
        }
    }
}

// Grows the calling thread's scratch block and fills it, as any operator
// that takes it mid-call would: past the allocator's mapping threshold on the
// first report of a run, by a page on every later one (the block moves each
// time; growing by a megabyte per report made the fills quadratic).
std::uint64_t g_aiScratchGrowth = std::uint64_t(1) << 20;

// Filling the enlarged block with 0xAB destroys whatever an operator had left there. A look that
// relied on the block's content, or kept a pointer to it across a report, would then give other
// pixels. If the block cannot be had, nothing is filled.
void GrowAIScratch()
{
    const std::uint64_t grow = MP_GetBufferSize() + g_aiScratchGrowth;
    g_aiScratchGrowth = 4096;
    if (unsigned short* scratch = MP_GetBuffer(grow))
        std::memset(scratch, 0xAB, grow);
}

void GrowAIScratchOnProgress(int, float)
{
    GrowAIScratch();
}

void GrowAIScratchOnStep(const char*, const MP_Params*, void*)
{
    GrowAIScratch();
}

TEST_F(AILookTest, GrowingTheScratchBlockMidCallChangesNothing)
{
    InstallAllAILookNets(EAINet::Seeded);
    const int w = 31, h = 19;
    const Image src = AILookColours(w, h);
    for (const SAILookCase& c : kAILookCases) {
        if (c.family == EAILookFamily::Artwork)
            continue;
        for (const MP_Params& p : AILookVariants(c, w, h)) {
            const SAILookRun quiet = RunAILookInPlace(c, w, h, src, p);
            // Progress reports come from the network runner alone in these
            // looks (chained operators may hold the block while they report).
            const bool networkOnly = c.family == EAILookFamily::Single ||
                                     (c.family == EAILookFamily::Composite && c.slot != 43);
            // Starting without a block and with the large first step gives each variant the same
            // conditions; otherwise only the first one would see the megabyte jump.
            MP_ClearBuffer();
            g_aiScratchGrowth = std::uint64_t(1) << 20;
            // Slot 43 is the dehaze look, which chains whole operators of its own. For it and the
            // other chaining looks the block grows only between steps, through the observer.
            if (networkOnly)
                MP_SetProgressHook(GrowAIScratchOnProgress);
            MP_AISetChainObserver(GrowAIScratchOnStep, nullptr);
            const SAILookRun grown = RunAILookInPlace(c, w, h, src, p);
            MP_SetProgressHook(nullptr);
            MP_AISetChainObserver(nullptr, nullptr);
            EXPECT_EQ(quiet.rc, 0) << c.kernel;
            EXPECT_EQ(grown.rc, 0) << c.kernel;
            EXPECT_EQ(grown.out, quiet.out) << c.kernel;
        }
    }
}

// ---- Composite looks ---------------------------------------------------------------------------

// The composite looks' final passes without shapes run the blend a block of
// pixels at a time; the per-pixel tail (shapes on, every pixel at full
// opacity) gives the same bytes, at full and part layer opacity.
TEST_F(AILookTest, CompositeFinalPassesWithoutShapesMatchThePixelTail)
{
    const int w = 150, h = 7;
    Image src(size_t(w) * h * 3), net(src.size());
    unsigned state = 12345u;
    // Takes the upper half of the generator's state, whose low bits repeat after short periods.
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (unsigned short)(state >> 16);
    };
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = next();
        net[i] = next();
    }
    // Greys, black, white and blue pixels beside the noise.
    for (int x = 0; x < w; x += 7)
        SetPixel(src, w, x, 1, x % 2 ? 65535 : 0, x % 3 ? 20000 : 0, 65535);
    // The passes are called directly with noise as the network output, so this test needs no
    // installed network.
    const TaskFunc passes[] = {MP_AIBlueShadowFullBand, MP_AIDeHazeFullBand, MP_AIHDRContrastFullBand};
    for (TaskFunc pass : passes)
        for (float opacity : {100.0f, 60.0f}) {
            SCOPED_TRACE(testing::Message() << "opacity " << opacity);
            Image blocks(src.size(), 7), pixels(src.size(), 7);
            for (int shapes : {0, 1}) {
                MP_Params p = AILookParams(EAILookFamily::Composite, w, h, 0.7f);
                p.p[2][1] = opacity;
                MP_AIClearRow(&p, 3);
                ASSERT_EQ(MP_calcGeometryPrepare(w, h, 3, &p), MP_SUCCESS);
                // Set after the geometry has been prepared, so it overrides the prepared value.
                // The shape row is empty, so switching shapes on changes only the route through
                // the code, not the opacity of a pixel.
                p.geometry_needed = shapes;
                p.geometry_addam = 0;
                SAIOperatorJob job;
                MP_AIBeginJob(&job, w, h, src.data(), shapes ? pixels.data() : blocks.data(), net.data(), 0.7f, &p,
                              2);
                MP_AIRunPasses(pass, &job, &p, h);
            }
            // Guards the comparison below: if neither route wrote anything, both images would
            // still hold 7 and be equal.
            EXPECT_NE(blocks, Image(src.size(), 7));
            EXPECT_EQ(blocks, pixels);
        }
}

TEST_F(AILookTest, BlueShadowWeightByHue)
{
    // Weights are zero at 139 and 261 degrees and peak at 230. Hue 185 is half way from 140 to
    // 230, hue 245 half way from 230 to 260, and saturation 0.5 is half as well; all three expect
    // 0.8705506, which is 0.5 to the power 0.2.
    const struct
    {
        float hueDegrees, saturation, weight;
    } cases[] = {{0, 1, 0},   {100, 1, 0},          {139, 1, 0},   {185, 1, 0.8705506f},       {230, 1, 1},
                 {245, 1, 0.8705506f}, {261, 1, 0}, {300, 1, 0}, {230, 0, 0}, {230, 0.5f, 0.8705506f}};
    for (const auto& c : cases)
        EXPECT_NEAR(MP_AIBlueShadowWeight(c.hueDegrees / 360.0f, c.saturation), c.weight, 1e-3f)
            << c.hueDegrees << " " << c.saturation;
}

TEST_F(AILookTest, BlueShadowKeepsGreyAndRed)
{
    InstallAILookNet(42, EAINet::Seeded);
    const int w = 13, h = 9;
    Image grey = AILookColours(w, h), red = grey;
    // Grey has saturation 0 and pure red has hue 0, so the blue weight is 0 for both and the
    // network must not show even at strength 1.
    for (size_t i = 0; i < grey.size(); i += 3) {
        grey[i + 1] = grey[i + 2] = grey[i];
        red[i + 1] = red[i + 2] = 0;
    }
    const MP_Params p = AILookParams(EAILookFamily::Composite, w, h, 1.0f);
    EXPECT_EQ(RunOp("MP_calcPixelAIBlueShadow", w, h, grey, p), RoundTrip(grey));
    EXPECT_EQ(RunOp("MP_calcPixelAIBlueShadow", w, h, red, p), RoundTrip(red));
}

TEST_F(AILookTest, BlueShadowTakesTheNetworkAt230Degrees)
{
    InstallAILookNet(42, EAINet::Zero);
    const int w = 4, h = 3;
    // Hue is 240 - 60 * 10922 / 65535 = 230 degrees with saturation 1, where the weight is 1, so
    // the network's 0.5 replaces the colour completely.
    const Image blue = fusiontest::Flat(w, h, 0, 10922, 65535);
    const Image out = RunOp("MP_calcPixelAIBlueShadow", w, h, blue, AILookParams(EAILookFamily::Composite, w, h, 1.0f));
    for (unsigned short v : out)
        EXPECT_NEAR(v, 32767, 2);
}

TEST_F(AILookTest, HDRContrastKeepsHueAndSaturation)
{
    InstallAILookNet(44, EAINet::Zero);
    const int w = 17, h = 11;
    Image src = AILookColours(w, h);
    const Image out = RunOp("MP_calcPixelAIHDRContrast", w, h, src, AILookParams(EAILookFamily::Composite, w, h, 1.0f));
    int checked = 0;
    for (size_t i = 0; i < src.size(); i += 3) {
        float hs, ss, vs, ho, so, vo;
        MP_RGBtoHSV(src[i] / 65535.0f, src[i + 1] / 65535.0f, src[i + 2] / 65535.0f, &hs, &ss, &vs);
        MP_RGBtoHSV(out[i] / 65535.0f, out[i + 1] / 65535.0f, out[i + 2] / 65535.0f, &ho, &so, &vo);
        // Near grey, rounding to 16 bits moves hue and saturation too much for the tight limits
        // below.
        if (ss < 0.2f)
            continue;
        ++checked;
        EXPECT_NEAR(so, ss, 1e-3f) << i;
        // Hue is a circle: 0.9998 and 0.0001 differ by 0.9997 directly but only by 0.0003 the
        // other way round.
        const float dh = std::fabs(ho - hs);
        EXPECT_LT(std::min(dh, 1.0f - dh), 1e-3f) << i;
    }
    // Makes sure the saturation filter left enough of the 187 pixels for the test to mean
    // something.
    EXPECT_GT(checked, 50);
}

TEST_F(AILookTest, DeHazeAtStrengthZeroGivesTheSourceAfterItsSteps)
{
    InstallAILookNet(43, EAINet::Seeded);
    const int w = 19, h = 12;
    const Image src = AILookColours(w, h);
    SAIChainLog log;
    MP_AISetChainObserver(LogAIChainStep, &log);
    Image in = src, out(src.size(), 7);
    EXPECT_EQ(DispatchAILook("MP_calcPixelAIDeHaze", w, h, in.data(), out.data(),
                             AILookParams(EAILookFamily::Composite, w, h, 0.0f), 0.1f, 0.8f),
              0);
    EXPECT_EQ(in, src);
    // The pixels pass through more than one conversion on the way, so a difference of 2 is allowed
    // instead of an exact round trip.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(out[i], src[i], 2) << i;
    ASSERT_EQ(JoinAIChain(log.names), "MP_calcPixelColorClouds MP_calcPixelWeighedBW ");
    // Both steps still run at strength 0, but with their amounts at 0. The first runs at progress
    // scale 0, the second at the look's own 0.8, and that scale must also be in place after the
    // call.
    EXPECT_EQ(log.params[0].p[1][0], 0.0f);
    EXPECT_EQ(log.scales[0], 0.0f);
    EXPECT_EQ(log.params[1].p[1][1], 0.0f);
    EXPECT_EQ(log.scales[1], 0.8f);
    EXPECT_EQ(g_fKernelProgressScale, 0.8f);
}

// The progress hook has no context argument, so the values have to go into a global; the test
// clears it before installing the hook.
std::vector<float> g_aiLookProgress;
void RecordAILookProgress(int step, float value)
{
    if (step == 5)
        g_aiLookProgress.push_back(value);
}

TEST_F(AILookTest, CompositeRunsShareTheProgressRange)
{
    InstallAILookNet(42, EAINet::Seeded);
    const int w = 16, h = 10;
    Image img = AILookColours(w, h);
    g_aiLookProgress.clear();
    MP_SetProgressHook(RecordAILookProgress);
    EXPECT_EQ(DispatchAILook("MP_calcPixelAIBlueShadow", w, h, img.data(), img.data(),
                             AILookParams(EAILookFamily::Composite, w, h, 0.5f), 0.2f, 0.6f),
              0);
    MP_SetProgressHook(nullptr);
    // Must stop the test if it fails, because back() is called on the list further down.
    ASSERT_GE(g_aiLookProgress.size(), 2u);
    for (float v : g_aiLookProgress) {
        EXPECT_GE(v, 0.2f - 1e-6f);
        EXPECT_LE(v, 0.8f + 1e-6f);
    }
    // The range runs from 0.2 to 0.2 + 0.6 = 0.8. One report has to fall on its middle, 0.2 + 0.6
    // / 2 = 0.5, and the last one on its end.
    bool half = false;
    for (float v : g_aiLookProgress)
        half = half || std::fabs(v - 0.5f) < 1e-5f;
    EXPECT_TRUE(half);
    EXPECT_NEAR(g_aiLookProgress.back(), 0.8f, 1e-5f);
}

// ---- Landscape, artwork and fairytale -----------------------------------------------------------

TEST_F(AILookTest, BW2ColAtStrengthZeroGivesTheGreyImage)
{
    InstallAILookNet(91, EAINet::Seeded);
    const int w = 14, h = 9;
    const Image src = AILookColours(w, h);
    Image grey(src.size());
    // This look mixes the network with the grey image, not with the colours, so strength 0 gives
    // the truncated mean of the channels: 60000, 30000 and 1 become 30000.
    for (size_t i = 0; i < src.size(); i += 3)
        grey[i] = grey[i + 1] = grey[i + 2] =
            static_cast<unsigned short>((unsigned(src[i]) + src[i + 1] + src[i + 2]) / 3);
    const MP_Params p = AILookParams(EAILookFamily::Landscape, w, h, 0.0f);
    EXPECT_EQ(RunOp("MP_calcPixelAILandscapeBW2Col", w, h, src, p), RoundTrip(grey));
    EXPECT_EQ(RunInPlace("MP_calcPixelAILandscapeBW2Col", w, h, src, p), RoundTrip(grey));
}

TEST_F(AILookTest, LandscapeAlwaysRunsItsThreeSteps)
{
    InstallAllAILookNets(EAINet::Zero);
    const int w = 10, h = 8;
    const Image src = AILookColours(w, h);
    // Indices 15 to 19 are the landscape looks. Their sliders are neutral, yet all three steps
    // must appear, unlike in the fairytale look, which skips neutral steps.
    for (int i = 15; i < 20; ++i) {
        const SAILookCase& c = kAILookCases[i];
        SAIChainLog log;
        MP_AISetChainObserver(LogAIChainStep, &log);
        MP_Params p = AILookParams(c.family, w, h, 1.0f);
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.5f;
        RunOp(c.kernel, w, h, src, p);
        MP_AISetChainObserver(nullptr, nullptr);
        ASSERT_EQ(JoinAIChain(log.names),
                  "MP_calcPixelDynamicLuminance MP_calcPixelBasicTools MP_calcPixelColorVibrance ")
            << c.kernel;
        EXPECT_EQ(log.params[0].p[0][0], 0.5f);
        EXPECT_EQ(log.params[1].p[1][0], 0.5f);
        // Heights of the six curve points that the look itself writes into row 3 of the basic
        // tools step; the odd columns hold y.
        const float mask[6] = {0, 0.8f, 1, 1, 0.8f, 0};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(log.params[1].p[3][2 * k + 1], mask[k]);
        EXPECT_EQ(log.params[2].p[0][0], 0.5f);
    }
}

TEST_F(AILookTest, LandscapeIsTheChainOnTheNetworkOutput)
{
    InstallAILookNet(90, EAINet::Zero);
    const int w = 12, h = 10;
    const Image src = AILookColours(w, h);
    MP_Params p = AILookParams(EAILookFamily::Landscape, w, h, 1.0f);
    // Three different values show which slider feeds which step: row 1 goes to dynamic luminance,
    // row 2 to colour vibrance and row 3 to basic tools, so the last two are crossed.
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.8f;
    const Image out = RunOp("MP_calcPixelAILandscapeAutumn", w, h, src, p);

    // The same steps by hand on the network's flat output.
    Image net = Grey(w, h, 32767);
    MP_Params r = p;
    r.p[0][0] = 0.7f;
    r.p[1][0] = 0.0f;
    r.p[2][0] = 0.0f;
    r.p[2][1] = 100.0f;
    // Row 3 still holds the look's slider 0.8 from the copy, while this step must see it empty.
    // The record is reused for all three steps, so each has to reset the rows the previous one
    // filled.
    std::memset(r.p[3], 0, sizeof r.p[3]);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelDynamicLuminance", w, h, net.data(), net.data(), 6, 6, &r, -1, 0, 0),
              0);
    r.p[0][0] = 0.5f;
    r.p[1][0] = 0.8f;
    r.p[2][0] = 0.5f;
    const float mask[6] = {0, 0.8f, 1, 1, 0.8f, 0};
    for (int k = 0; k < 6; ++k) {
        r.p[3][2 * k] = 0.2f * float(k);
        r.p[3][2 * k + 1] = mask[k];
    }
    r.p[4][0] = 0.0f;
    r.p[4][1] = 100.0f;
    std::memset(r.p[5], 0, sizeof r.p[5]);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelBasicTools", w, h, net.data(), net.data(), 6, 6, &r, -1, 0, 0), 0);
    r.p[0][0] = 0.3f;
    SetCurve(&r, 1, 1.0f, 1.0f);
    r.p[2][0] = 0.0f;
    r.p[2][1] = 100.0f;
    // Clears the mask curve left behind by the basic tools step.
    std::memset(r.p[3], 0, sizeof r.p[3]);
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorVibrance", w, h, net.data(), net.data(), 6, 6, &r, -1, 0, 0),
              0);
    // If the chain left the flat grey unchanged, the final comparison would hold even for a look
    // that skipped its steps.
    EXPECT_NE(net, Grey(w, h, 32767));
    EXPECT_EQ(out, RoundTrip(net));
}

TEST_F(AILookTest, FairytaleRunsOnlyStepsAwayFromNeutral)
{
    InstallAILookNet(154, EAINet::Zero);
    const int w = 9, h = 6;
    const Image src = AILookColours(w, h);
    // The rows probe the neutral band. A slider 0.0005 off 0.5 starts nothing while 0.002 does,
    // and the middle slider starts its step at 0.001 but not at 0.0009. The last slider selects
    // colour intensity below 0.5 and colour vibrance above it.
    const struct
    {
        float e, c, f;
        const char* steps;
    } cases[] = {
        {0.5f, 0.0f, 0.5f, ""},
        {0.4995f, 0.0f, 0.5f, ""},
        {0.5f, 0.0009f, 0.5005f, ""},
        {0.498f, 0.0f, 0.5f, "MP_calcPixelDynamicLuminance "},
        {0.5f, 0.001f, 0.5f, "MP_calcPixelBasicTools "},
        {0.5f, 0.0f, 0.4f, "MP_calcPixelColorIntensity "},
        {0.5f, 0.0f, 0.6f, "MP_calcPixelColorVibrance "},
        {0.7f, 0.5f, 0.2f, "MP_calcPixelDynamicLuminance MP_calcPixelBasicTools MP_calcPixelColorIntensity "},
    };
    for (const auto& c : cases) {
        SAIChainLog log;
        MP_AISetChainObserver(LogAIChainStep, &log);
        MP_Params p = AILookParams(EAILookFamily::Fairytale, w, h, 1.0f);
        p.p[1][0] = c.e;
        p.p[2][0] = c.c;
        p.p[3][0] = c.f;
        const Image out = RunOp("MP_calcPixelAIFairytale", w, h, src, p);
        MP_AISetChainObserver(nullptr, nullptr);
        EXPECT_EQ(JoinAIChain(log.names), c.steps) << c.e << " " << c.c << " " << c.f;
        // Without steps, strength 1 must give the network's flat output unchanged.
        if (c.steps[0] == '\0') {
            EXPECT_EQ(out, RoundTrip(Grey(w, h, 32767)));
        }
    }
}

TEST_F(AILookTest, ArtworkPaintsWithItsBrushAndGoesOnWithoutOne)
{
    InstallAllAILookNets(EAINet::Seeded);
    const int w = 24, h = 18;
    const Image src = AILookColours(w, h);
    // Brush slots in the order of table rows 20 to 23, hence the i - 20 below.
    const int brushSlots[4] = {440, 452, 448, 447};
    for (int i = 20; i < 24; ++i) {
        const SAILookCase& c = kAILookCases[i];
        const MP_Params p = AILookParams(c.family, w, h, 0.8f);
        // Without a brush the painting step changes nothing and the chain goes on.
        SAIChainLog log;
        MP_AISetChainObserver(LogAIChainStep, &log);
        const SAILookRun bare = RunAILookSeparate(c, w, h, src, p);
        MP_AISetChainObserver(nullptr, nullptr);
        EXPECT_EQ(bare.rc, 0) << c.kernel;
        // Stops the test before names[1] is read from a list that is too short, and shows that the
        // chain continued past the painting step.
        ASSERT_GT(log.names.size(), 2u) << c.kernel;
        EXPECT_EQ(log.names[1], "MP_calcPixelPaintbrush") << c.kernel;
        // The look's own brush slot changes the picture.
        const int slot = brushSlots[i - 20];
        // The texture slot takes over this malloc'ed block and MP_FreeImageSlot releases it, so it
        // must not be freed here. Emptying the slot after the run also keeps the brush from
        // reaching the looks that follow.
        auto* texels = static_cast<unsigned short*>(std::malloc(size_t(5) * 5 * 6));
        for (int k = 0; k < 25 * 3; ++k)
            texels[k] = 0xFF00;
        MP_UI_SetImageSlot(slot, 5, 5, texels, 6);
        const SAILookRun painted = RunAILookSeparate(c, w, h, src, p);
        MP_FreeImageSlot(slot);
        EXPECT_EQ(painted.rc, 0) << c.kernel;
        // Artwork5's aura finish gives this small picture the same bytes
        // either way; the other three show the brush.
        if (slot != 452) {
            EXPECT_NE(painted.out, bare.out) << c.kernel << " slot " << slot;
        }
    }
}

TEST_F(AILookTest, FailingChainStepStopsTheLookWithNothingWritten)
{
    InstallAllAILookNets(EAINet::Zero);
    const int w = 10, h = 7;
    const Image src = AILookColours(w, h);
    const struct
    {
        // look indexes kAILookCases. Row 13, the dehaze look, fails at its second step, so there
        // the output must stay untouched even though the network and one step have already
        // succeeded.
        int look;
        const char* failAt;
    } cases[] = {{15, "MP_calcPixelDynamicLuminance"}, {16, "MP_calcPixelDynamicLuminance"},
                 {13, "MP_calcPixelWeighedBW"},        {24, "MP_calcPixelDynamicLuminance"}};
    for (const auto& k : cases) {
        const SAILookCase& c = kAILookCases[k.look];
        MP_Params p = AILookParams(c.family, w, h, 0.9f);
        // At its neutral 0.5 this slider would skip dynamic luminance, the step that is to fail,
        // and the run would succeed.
        if (c.family == EAILookFamily::Fairytale)
            p.p[1][0] = 0.7f;
        for (bool inPlace : {false, true}) {
            SAIChainLog log;
            log.failAt = k.failAt;
            MP_AISetChainObserver(LogAIChainStep, &log);
            Image in = src, out(src.size(), 7);
            EXPECT_EQ(DispatchAILook(c.kernel, w, h, in.data(), inPlace ? in.data() : out.data(), p), MP_OUTOFMEMORY)
                << c.kernel;
            MP_AISetChainObserver(nullptr, nullptr);
            MP_SetAllocFailAt(0);
            // For the in-place run this is the check of the destination as well, since in is then
            // both buffers.
            EXPECT_EQ(in, src) << c.kernel;
            if (!inPlace) {
                EXPECT_EQ(out, Image(src.size(), 7)) << c.kernel;
            }
            // The failing step must be the last one logged; a later name would mean the look went
            // on after the error.
            EXPECT_EQ(log.names.back(), k.failAt) << c.kernel;
        }
    }
}

}  // namespace
