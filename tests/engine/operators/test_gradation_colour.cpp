#include "engine/operators/color/mp_operator_job.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace gradation_colour_test {

namespace {

using Image = std::vector<unsigned short>;
using fusiontest::Flat;
using fusiontest::Noise;

// Zeroed record with luminance .299/.587/.114 and full opacity in layerRow.
std::unique_ptr<MP_Params> GradationColourParams(int layerRow)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->p[layerRow][1] = 100.0f;
    return p;
}

// Six points at x = 0, 0.2 .. 1 with the given y values.
void GradationColourSetCurve(MP_Params* p, int row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}

void SetFlatCurve(MP_Params* p, int row, float y)
{
    const float ys[6] = {y, y, y, y, y, y};
    GradationColourSetCurve(p, row, ys);
}

void SetIdentityCurve(MP_Params* p, int row)
{
    const float ys[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    GradationColourSetCurve(p, row, ys);
}

Image GradationColourRunOp(MP_KernelDriverFn* fn, int w, int h, const Image& src, MP_Params* p, int expect = 0)
{
    Image in = src;
    Image out(src.size(), 7);
    EXPECT_EQ(fn(w, h, in.data(), out.data(), 0, 0, p), expect);
    EXPECT_EQ(in, src);
    return out;
}

// Greys 0, 16384, 16385 .. 65535 in steps of 97, one per pixel of a row.
Image Greys(int* w)
{
    Image img;
    for (int v = 16384; v <= 65535; v += 97)
        img.insert(img.end(), {(unsigned short)v, (unsigned short)v, (unsigned short)v});
    *w = int(img.size() / 3);
    return img;
}

struct OpCase
{
    MP_KernelDriverFn* fn;
    int layerRow;
};

// Every operator of the family with its layer row.
const OpCase kGradationColourOperators[] = {{MP_calcPixelGradationLagrange, 1},  {MP_calcPixelLogGradationLagrange, 1},
                             {MP_calcPixelGradationHSLLagrange, 1}, {MP_calcPixelGradationHSVLagrange, 1},
                             {MP_calcPixelAdjustLuminance, 8},     {MP_calcPixelColorGradation, 3},
                             {MP_calcPixelLogColorGradation, 3},   {MP_calcPixelNegative, 0},
                             {MP_calcPixelSepia, 2},               {MP_calcPixelGammaColor, 3},
                             {MP_calcPixelSigmoidColor, 6},        {MP_calcPixelColorBalance, 3},
                             {MP_calcPixelColorExchange, 3}};

// A record with a visible effect for the operator: curves in the rows below the
// layer row (at most 3), sliders 0.1, 0.2 .. where the rows are sliders, and
// sepia's tone colour.
std::unique_ptr<MP_Params> EffectParams(const OpCase& c)
{
    auto p = GradationColourParams(c.layerRow);
    const float ys[6] = {0.02f, 0.3f, 0.45f, 0.7f, 0.85f, 0.97f};
    for (int r = 0; r < c.layerRow && r < 3; ++r)
        GradationColourSetCurve(p.get(), r, ys);
    if (c.fn == MP_calcPixelSepia)
        p->p[1][2] = 0.9f, p->p[1][3] = 0.8f, p->p[1][4] = 0.6f;
    if (c.fn == MP_calcPixelAdjustLuminance || c.fn == MP_calcPixelSigmoidColor || c.fn == MP_calcPixelColorBalance ||
        c.fn == MP_calcPixelColorExchange || c.fn == MP_calcPixelGammaColor)
        for (int r = 0; r < c.layerRow; ++r)
            p->p[r][0] = 0.1f + 0.1f * float(r);
    return p;
}

// Layer method 48 keeps the effect: the composing task with an unchanged result.
constexpr int kKeepMethod = 48;

class GradationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override { MP_InitThreadCount(8); }
    void TearDown() override
    {
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_InitThreadCount(8);
    }
};

}  // namespace

TEST_F(GradationTest, FlatCurveMapsGreysToItsLevelInBothTasks)
{
    int w = 0;
    const Image img = Greys(&w);
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(1);
        SetFlatCurve(p.get(), 0, 0.25f);
        p->p[1][0] = float(method);
        const Image out = GradationColourRunOp(MP_calcPixelGradationLagrange, w, 1, img, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], 16383, 1) << "grey " << img[i] << " method " << method;
    }
}

TEST_F(GradationTest, BlackStaysBlackAndIdentityIsNearIdentity)
{
    const int w = 23, h = 19;
    Image img = Noise(w, h, 5);
    img[0] = img[1] = img[2] = 0;
    for (MP_KernelDriverFn* fn : {MP_calcPixelGradationLagrange, MP_calcPixelLogGradationLagrange}) {
        for (int method : {0, kKeepMethod}) {
            auto p = GradationColourParams(1);
            SetIdentityCurve(p.get(), 0);
            p->p[1][0] = float(method);
            const Image out = GradationColourRunOp(fn, w, h, img, p.get());
            EXPECT_EQ(out[0], 0);
            EXPECT_EQ(out[1], 0);
            EXPECT_EQ(out[2], 0);
            if (fn != MP_calcPixelGradationLagrange)
                continue;
            int worst = 0, changed = 0;
            for (size_t i = 3; i < out.size(); ++i) {
                worst = std::max(worst, std::abs(int(out[i]) - int(img[i])));
                changed += out[i] != img[i];
            }
            EXPECT_LT(worst, 2500);
            EXPECT_GT(changed, 0);
        }
    }
}

TEST_F(GradationTest, GainAboveOneSaturatesEachChannelAlone)
{
    const Image img = {60000, 10000, 5000};
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(1);
        SetFlatCurve(p.get(), 0, 1.0f);
        p->p[1][0] = float(method);
        const Image out = GradationColourRunOp(MP_calcPixelGradationLagrange, 1, 1, img, p.get());
        const float l = (60000 * 0.299f + 10000 * 0.587f + 5000 * 0.114f) / 65535.0f;
        EXPECT_EQ(out[0], 65535);
        EXPECT_NEAR(out[1], 10000 / l, 40);
        EXPECT_NEAR(out[2], 5000 / l, 20);
    }
}

TEST_F(GradationTest, OpacityZeroReturnsTheSourceThroughTheConversion)
{
    const int w = 17, h = 9;
    const Image img = Noise(w, h, 8);
    const OpCase cases[] = {{MP_calcPixelGradationLagrange, 1}, {MP_calcPixelGradationHSLLagrange, 1},
                          {MP_calcPixelColorGradation, 3},    {MP_calcPixelNegative, 0},
                          {MP_calcPixelGammaColor, 3},        {MP_calcPixelColorExchange, 3}};
    for (const OpCase& c : cases) {
        auto p = GradationColourParams(c.layerRow);
        SetFlatCurve(p.get(), 0, 0.9f);
        p->p[0][0] = 1.0f;
        p->p[c.layerRow][1] = 0.0f;
        const Image out = GradationColourRunOp(c.fn, w, h, img, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE(out[i] == img[i] || out[i] + 1 == img[i]) << i << ": " << out[i] << " vs " << img[i];
    }
}

// Shapes in the row after the layer control: where no shape reaches (opacity
// 0) the destination holds the source through the conversion (a value may be
// 1 lower); elsewhere the effect without shapes blended by the shape opacity.
TEST_F(GradationTest, OutsideEveryShapeGivesTheSource)
{
    const int w = 41, h = 29;
    const Image img = Noise(w, h, 63);
    // direction, x and y radius, hardness, shape, strength, centre x and y
    const float adding[8] = {1.0f, 0.3f, 0.3f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
    const float subtracting[8] = {2.0f, 0.3f, 0.3f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
    for (const OpCase& c : kGradationColourOperators)
        for (const float* shape : {adding, subtracting}) {
            auto p = EffectParams(c);
            p->p[c.layerRow][0] = float(kKeepMethod);  // both runs in the composing task
            const Image plain = GradationColourRunOp(c.fn, w, h, img, p.get());
            const int row = c.layerRow + 1;
            std::memcpy(p->p[row], shape, sizeof adding);
            const Image out = GradationColourRunOp(c.fn, w, h, img, p.get());
            ASSERT_GT(p->geometry_needed, 0);
            int outside = 0, full = 0;  // pixels outside, and mostly inside with an effect
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float m = MP_calcGeometryMethodOpacity(x, y, w, h, row, p.get());
                    const size_t i = (size_t(y) * w + x) * 3;
                    for (int k = 0; k < 3; ++k) {
                        if (m <= 0.0f)
                            ASSERT_TRUE(out[i + k] == img[i + k] || out[i + k] + 1 == img[i + k])
                                << x << "," << y << ": " << out[i + k] << " vs " << img[i + k];
                        else
                            ASSERT_NEAR(out[i + k], m * plain[i + k] + (1.0f - m) * img[i + k], 2)
                                << int(&c - kGradationColourOperators) << " " << x << "," << y << " m " << m;
                    }
                    outside += m <= 0.0f;
                    full += m > 0.5f && plain[i] != img[i];
                }
            EXPECT_GT(outside, 0);
            EXPECT_GT(full, 0);
        }
}

// Missing buffers, a missing record or an empty size: 0, nothing written.
TEST_F(GradationTest, BadArgumentsDoNothing)
{
    const int w = 5, h = 4;
    Image src = Noise(w, h, 2);
    for (const OpCase& c : kGradationColourOperators) {
        auto p = EffectParams(c);
        Image dst(src.size(), 7);
        EXPECT_EQ(c.fn(w, h, nullptr, dst.data(), 0, 0, p.get()), 0);
        EXPECT_EQ(c.fn(w, h, src.data(), nullptr, 0, 0, p.get()), 0);
        EXPECT_EQ(c.fn(w, h, src.data(), dst.data(), 0, 0, nullptr), 0);
        EXPECT_EQ(c.fn(0, h, src.data(), dst.data(), 0, 0, p.get()), 0);
        EXPECT_EQ(c.fn(w, -1, src.data(), dst.data(), 0, 0, p.get()), 0);
        EXPECT_EQ(dst, Image(src.size(), 7)) << int(&c - kGradationColourOperators);
    }
}

// Operators that need a table or weight buffer of their own: every refused
// request gives -1 and leaves the destination as it was.
TEST_F(GradationTest, NoBufferMemoryLeavesTheDestination)
{
    const int w = 6, h = 5;
    const Image src = Noise(w, h, 3);
    for (const OpCase& c : kGradationColourOperators) {
        if (c.fn != MP_calcPixelLogGradationLagrange && c.fn != MP_calcPixelAdjustLuminance &&
            c.fn != MP_calcPixelColorGradation && c.fn != MP_calcPixelLogColorGradation)
            continue;
        auto p = EffectParams(c);
        const Image done = GradationColourRunOp(c.fn, w, h, src, p.get());
        ASSERT_NE(done, Image(src.size(), 7));
        const int requests = (c.fn == MP_calcPixelLogGradationLagrange || c.fn == MP_calcPixelAdjustLuminance) ? 2 : 1;
        for (int n = 1; n <= requests; ++n) {
            MP_SetAllocFailAt(n);
            EXPECT_EQ(GradationColourRunOp(c.fn, w, h, src, p.get(), -1), Image(src.size(), 7)) << int(&c - kGradationColourOperators) << " " << n;
            MP_SetAllocFailAt(0);
        }
        EXPECT_EQ(GradationColourRunOp(c.fn, w, h, src, p.get()), done) << int(&c - kGradationColourOperators);
    }
}

// Weights summing above 1 must not wrap a bright pixel onto a dark gain.
TEST_F(GradationTest, LuminanceIndexIsClampedNotWrapped)
{
    const Image img = {65535, 65535, 65535};
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(1);
        p->lumr = p->lumg = p->lumb = 0.6f;
        SetFlatCurve(p.get(), 0, 0.5f);
        p->p[1][0] = float(method);
        const Image out = GradationColourRunOp(MP_calcPixelGradationLagrange, 1, 1, img, p.get());
        EXPECT_NEAR(out[0], 32767, 1) << method;
    }
}

TEST_F(GradationTest, LightnessVariantsIgnoreTheColourMap)
{
    const int w = 31, h = 12;
    const Image img = Noise(w, h, 21);
    const float ys[6] = {0.0f, 0.35f, 0.6f, 0.7f, 0.9f, 1.0f};
    for (MP_KernelDriverFn* fn : {MP_calcPixelGradationHSLLagrange, MP_calcPixelGradationHSVLagrange,
                                  MP_calcPixelGradationLagrange}) {
        auto p = GradationColourParams(1);
        GradationColourSetCurve(p.get(), 0, ys);
        MP_UI_SetLuminancePerPixelFlags(0);
        const Image global = GradationColourRunOp(fn, w, h, img, p.get());
        EXPECT_NE(global, img);
        MP_UI_SetLuminancePerPixelFlags(1);
        const Image perPixel = GradationColourRunOp(fn, w, h, img, p.get());
        if (fn == MP_calcPixelGradationLagrange)
            EXPECT_NE(perPixel, global);
        else
            EXPECT_EQ(perPixel, global);
    }
}

TEST_F(GradationTest, CallingContractsKeepRowsAndRunInPlace)
{
    const int w = 29, h = 21;
    const Image img = Noise(w, h, 3);
    struct Case { MP_KernelDriverFn* fn; int layerRow; int keptRows; };
    const Case cases[] = {{MP_calcPixelGradationLagrange, 1, 2},    {MP_calcPixelLogGradationLagrange, 1, 2},
                          {MP_calcPixelGradationHSVLagrange, 1, 2}, {MP_calcPixelColorGradation, 3, 4},
                          {MP_calcPixelLogColorGradation, 3, 4},    {MP_calcPixelSepia, 2, 3},
                          {MP_calcPixelGammaColor, 3, 4},           {MP_calcPixelAdjustLuminance, 8, 8},
                          {MP_calcPixelSigmoidColor, 6, 6},         {MP_calcPixelColorBalance, 3, 3}};
    const float ys[6] = {0.1f, 0.3f, 0.5f, 0.55f, 0.7f, 0.95f};
    for (const Case& c : cases) {
        auto p = GradationColourParams(c.layerRow);
        for (int r = 0; r < c.layerRow && r < 3; ++r)
            GradationColourSetCurve(p.get(), r, ys);
        if (c.fn == MP_calcPixelSepia) {
            p->p[1][2] = 0.9f, p->p[1][3] = 0.8f, p->p[1][4] = 0.6f;
        }
        if (c.fn == MP_calcPixelAdjustLuminance)
            for (int r = 0; r < 8; ++r)
                p->p[r][0] = 0.1f * float(r + 1);
        MP_Params before;
        std::memcpy(&before, p.get(), sizeof before);
        const Image first = GradationColourRunOp(c.fn, w, h, img, p.get());
        EXPECT_EQ(std::memcmp(before.p, p->p, sizeof(float) * MP_MAX_PARAMETERSETS * c.keptRows), 0);
        // A second run on the same record (logarithmic variants included) and
        // an in-place run give the same bytes.
        EXPECT_EQ(GradationColourRunOp(c.fn, w, h, img, p.get()), first);
        Image inPlace = img;
        ASSERT_EQ(c.fn(w, h, inPlace.data(), inPlace.data(), 0, 0, p.get()), 0);
        EXPECT_EQ(inPlace, first);
    }
}

TEST_F(GradationTest, AdjustLuminanceZones)
{
    const int w = 40, h = 30;
    Image img = Noise(w, h, 17);
    img[0] = img[1] = img[2] = 0;
    const float defaults[8] = {0.112f, 0.223f, 0.334f, 0.445f, 0.556f, 0.667f, 0.778f, 0.889f};
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(8);
        p->p[8][0] = float(method);
        for (int r = 0; r < 8; ++r)
            p->p[r][0] = defaults[r];
        const Image out = GradationColourRunOp(MP_calcPixelAdjustLuminance, w, h, img, p.get());
        EXPECT_EQ(out[0] + out[1] + out[2], 0);
        int worst = 0;
        for (size_t i = 0; i < out.size(); ++i)
            worst = std::max(worst, std::abs(int(out[i]) - int(img[i])));
        EXPECT_GT(worst, 0);
        EXPECT_LT(worst, 1000);
    }
    // "helle Mitteltöne" (x = 5/9) at 0: a pixel of that luminance goes to
    // black, a darker one keeps its hue.
    auto p = GradationColourParams(8);
    for (int r = 0; r < 8; ++r)
        p->p[r][0] = defaults[r];
    p->p[4][0] = 0.0f;
    const Image zone = {40000, 36000, 29800, 20000, 12000, 8000};
    const Image out = GradationColourRunOp(MP_calcPixelAdjustLuminance, 2, 1, zone, p.get());
    EXPECT_LT(out[0], 1500);
    EXPECT_LT(out[1], 1500);
    EXPECT_NEAR(double(out[3]) / out[4], 20000.0 / 12000.0, 0.01);
    EXPECT_NEAR(double(out[5]) / out[4], 8000.0 / 12000.0, 0.01);
}

TEST_F(GradationTest, EqualChannelCurvesGiveTheLuminanceGradation)
{
    const int w = 33, h = 17;
    const Image img = Noise(w, h, 44);
    const float ys[6] = {0.05f, 0.3f, 0.45f, 0.7f, 0.8f, 0.98f};
    auto lum = GradationColourParams(1);
    GradationColourSetCurve(lum.get(), 0, ys);
    auto chan = GradationColourParams(3);
    for (int r = 0; r < 3; ++r)
        GradationColourSetCurve(chan.get(), r, ys);
    const Image a = GradationColourRunOp(MP_calcPixelGradationLagrange, w, h, img, lum.get());
    const Image b = GradationColourRunOp(MP_calcPixelColorGradation, w, h, img, chan.get());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1) << i;
    // A raised red curve alone changes red only.
    chan->p[0][5] = 0.8f;
    const Image red = GradationColourRunOp(MP_calcPixelColorGradation, w, h, img, chan.get());
    bool redChanged = false;
    for (size_t i = 0; i < a.size(); i += 3) {
        redChanged |= red[i] != b[i];
        ASSERT_EQ(red[i + 1], b[i + 1]);
        ASSERT_EQ(red[i + 2], b[i + 2]);
    }
    EXPECT_TRUE(redChanged);
}

TEST_F(GradationTest, Negative)
{
    const Image img = {0, 12345, 65535, 1, 40000, 32768};
    auto p = GradationColourParams(0);
    const Image out = GradationColourRunOp(MP_calcPixelNegative, 2, 1, img, p.get());
    EXPECT_EQ(out, (Image{65535, 53190, 0, 65534, 25535, 32767}));
    EXPECT_EQ(GradationColourRunOp(MP_calcPixelNegative, 2, 1, out, p.get()), img);
    p->p[0][1] = 50.0f;
    for (unsigned short v : GradationColourRunOp(MP_calcPixelNegative, 2, 1, img, p.get()))
        EXPECT_NEAR(v, 32767, 1);
}

TEST_F(GradationTest, Sepia)
{
    const int w = 25, h = 14;
    const Image img = Noise(w, h, 9);
    auto p = GradationColourParams(2);
    SetFlatCurve(p.get(), 0, 0.0f);
    p->p[1][2] = p->p[1][3] = p->p[1][4] = 0.4f;
    EXPECT_EQ(GradationColourRunOp(MP_calcPixelSepia, w, h, img, p.get()), img);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(g_OperatorJob.tonecolor[c], 1.0f);
    // Full weight with a grey tone: every pixel becomes its luminance grey.
    SetFlatCurve(p.get(), 0, 1.0f);
    for (int method : {0, kKeepMethod}) {
        p->p[2][0] = float(method);
        const Image out = GradationColourRunOp(MP_calcPixelSepia, w, h, img, p.get());
        for (size_t i = 0; i < out.size(); i += 3) {
            const float y = 0.299f * img[i] + 0.587f * img[i + 1] + 0.114f * img[i + 2];
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(out[i + c], y, 16) << i;
        }
    }
    p->p[1][2] = 0.9f, p->p[1][3] = 0.8f, p->p[1][4] = 0.6f;
    GradationColourRunOp(MP_calcPixelSepia, w, h, img, p.get());
    EXPECT_FLOAT_EQ(g_OperatorJob.tonecolor[0], 0.9f - 2.3f / 3.0f + 1.0f);
    EXPECT_FLOAT_EQ(g_OperatorJob.tonecolor[2], 0.6f - 2.3f / 3.0f + 1.0f);
}

TEST_F(GradationTest, ChannelGamma)
{
    const int w = 37, h = 11;
    const Image img = Noise(w, h, 31);
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(3);
        p->p[3][0] = float(method);
        p->p[0][0] = p->p[1][0] = p->p[2][0] = 0.5f;
        const Image out = GradationColourRunOp(MP_calcPixelGammaColor, w, h, img, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], img[i], 1);
    }
    auto p = GradationColourParams(3);
    p->p[0][0] = 1.0f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = 0.5f;
    const Image out = GradationColourRunOp(MP_calcPixelGammaColor, w, h, img, p.get());
    EXPECT_FLOAT_EQ(g_OperatorJob.channelexponent[0], 0.005f);
    EXPECT_FLOAT_EQ(g_OperatorJob.channelexponent[1], 1.995f);
    for (size_t i = 0; i < out.size(); i += 3) {
        EXPECT_GE(out[i], img[i]);
        EXPECT_LE(out[i + 1], img[i + 1]);
    }
}

TEST_F(GradationTest, ChannelSigmoid)
{
    const Image ends = {0, 65535, 0, 65535, 0, 65535};
    for (float a : {0.0f, 0.3f, 0.5f, 1.0f})
        for (float b : {0.0f, 0.6f, 1.0f}) {
            auto p = GradationColourParams(6);
            for (int c = 0; c < 3; ++c) {
                p->p[2 * c][0] = a;
                p->p[2 * c + 1][0] = b;
            }
            EXPECT_EQ(GradationColourRunOp(MP_calcPixelSigmoidColor, 2, 1, ends, p.get()), ends) << a << " " << b;
        }
    Image ramp;
    for (int v = 0; v <= 65535; v += 257)
        ramp.insert(ramp.end(), {(unsigned short)v, (unsigned short)(65535 - v), (unsigned short)v});
    auto p = GradationColourParams(6);
    for (int c = 0; c < 3; ++c) {
        p->p[2 * c][0] = 0.5f;
        p->p[2 * c + 1][0] = 0.7f;
    }
    const Image out = GradationColourRunOp(MP_calcPixelSigmoidColor, int(ramp.size() / 3), 1, ramp, p.get());
    for (size_t i = 0; i < out.size(); i += 3)
        ASSERT_NEAR(int(out[i]) + int(out[i + 1]), 65535, 1) << ramp[i];
    EXPECT_LT(out[3 * 40], ramp[3 * 40]);  // an S-curve: darker below the middle
}

TEST_F(GradationTest, ColourBalance)
{
    const int w = 21, h = 13;
    Image img = Noise(w, h, 12);
    img[0] = img[1] = img[2] = 0;
    for (int method : {0, kKeepMethod}) {
        auto p = GradationColourParams(3);
        p->p[3][0] = float(method);
        p->p[0][0] = p->p[1][0] = p->p[2][0] = 0.5f;
        const Image out = GradationColourRunOp(MP_calcPixelColorBalance, w, h, img, p.get());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], img[i], 1);
        p->p[0][0] = p->p[1][0] = p->p[2][0] = 1.0f;
        for (unsigned short v : GradationColourRunOp(MP_calcPixelColorBalance, w, h, img, p.get()))
            ASSERT_EQ(v, 65535);
    }
    auto p = GradationColourParams(3);
    p->p[0][0] = 0.0f;
    p->p[1][0] = p->p[2][0] = 0.5f;
    GradationColourRunOp(MP_calcPixelColorBalance, w, h, img, p.get());
    EXPECT_FLOAT_EQ(g_OperatorJob.channelexponent[0], 1.995f);
    EXPECT_NEAR(g_OperatorJob.channelexponent[1], 0.5025f, 1e-6);
    EXPECT_NEAR(g_OperatorJob.channelexponent[2], 0.5025f, 1e-6);
}

TEST_F(GradationTest, ChannelMixer)
{
    const int w = 27, h = 15;
    const Image img = Noise(w, h, 77);
    auto p = GradationColourParams(3);
    EXPECT_EQ(GradationColourRunOp(MP_calcPixelColorExchange, w, h, img, p.get()), img);
    p->p[0][0] = 1.0f;
    const Image swapped = GradationColourRunOp(MP_calcPixelColorExchange, w, h, img, p.get());
    for (size_t i = 0; i < img.size(); i += 3) {
        ASSERT_EQ(swapped[i], img[i + 1]);
        ASSERT_EQ(swapped[i + 1], img[i]);
        ASSERT_EQ(swapped[i + 2], img[i + 2]);
    }
    p->p[1][0] = p->p[2][0] = 1.0f;
    const Image all = GradationColourRunOp(MP_calcPixelColorExchange, w, h, img, p.get());
    for (size_t i = 0; i < img.size(); i += 3)
        ASSERT_EQ(all[i], img[i + 2]);
    for (int method : {0, kKeepMethod}) {
        p->p[0][0] = 0.3f, p->p[1][0] = 0.65f, p->p[2][0] = 0.2f;
        p->p[3][0] = float(method);
        const Image mixed = GradationColourRunOp(MP_calcPixelColorExchange, w, h, img, p.get());
        EXPECT_NE(mixed, img);
        for (size_t i = 0; i < img.size(); i += 3)
            ASSERT_NEAR(int(mixed[i]) + mixed[i + 1] + mixed[i + 2], int(img[i]) + img[i + 1] + img[i + 2], 3);
    }
}

TEST_F(GradationTest, ComposeEffectTask)
{
    const int w = 19, h = 7;
    const Image src = Flat(w, h, 10000, 20000, 30000);
    const Image eff = Flat(w, h, 50000, 40000, 0);
    auto p = GradationColourParams(1);
    for (float opacity : {1.0f, 0.5f}) {
        Image out(src.size(), 0);
        std::memset(&g_OperatorJob, 0, sizeof g_OperatorJob);
        g_OperatorJob.width = w;
        g_OperatorJob.height = h;
        g_OperatorJob.source = src.data();
        g_OperatorJob.effect = eff.data();
        g_OperatorJob.dest = out.data();
        g_OperatorJob.layeropa = opacity;
        MP_RunOperatorMultiPass(MP_ComposeEffectTask, p.get(), h);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], opacity * eff[i] + (1 - opacity) * src[i], 1.5) << i;
    }
}

TEST_F(GradationTest, SchedulesAndThreadCounts)
{
    for (int px : {1000, 124999})
        EXPECT_LE(MP_OperatorSinglePassBands(px, 1), 2);
    EXPECT_LE(MP_OperatorSinglePassBands(1000, 249), 4);
    EXPECT_LE(MP_OperatorSinglePassBands(1000, 499), 8);
    MP_InitThreadCount(1);
    EXPECT_EQ(MP_OperatorSinglePassBands(1000, 1000), 1);

    const int w = 53, h = 47;
    const Image img = Noise(w, h, 101);
    for (const OpCase& c : kGradationColourOperators)
        for (float opacity : {100.0f, 70.0f}) {
            auto p = EffectParams(c);
            p->p[c.layerRow][1] = opacity;
            MP_InitThreadCount(8);
            const Image ref = GradationColourRunOp(c.fn, w, h, img, p.get());
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(GradationColourRunOp(c.fn, w, h, img, p.get()), ref) << threads;
            }
        }
}

}  // namespace gradation_colour_test
