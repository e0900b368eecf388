/*
 * Runs colour-look operators on small synthetic images and checks their output pixels, and in
 * places the tables they leave behind. A test builds a zeroed parameter record, fills the
 * operator's sliders and curves, runs the driver through a helper that also checks the return code
 * and the source, and compares the result with values computed by hand or by a second formula.
 * Many tests run twice, with layer method 0 and with the composing method, because the two take
 * different tasks. Some read the globals g_OperatorJob and g_afCurveTable, which hold the latest
 * run's values, so those reads must come before another run.
 */
#include "engine/operators/color/mp_operator_job.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace tm_looks_test {

namespace {

using Image = std::vector<unsigned short>;
using fusiontest::Flat;
using fusiontest::Noise;

// Layer method 48 keeps the effect: the composing task with an unchanged result.
constexpr int kTmLooksKeepMethod = 48;

// The caller must pass the operator's own layer row, because its position differs between
// operators: 1 for white balance, 8 for the palette. Column 0 takes the layer method and column 1
// the opacity in percent. Everything not set here is zero, so sliders, curves and shapes start at
// 0 and a test sets only what it needs.
std::unique_ptr<MP_Params> TmLooksParams(int layerRow, int method = 0)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->p[layerRow][0] = float(method);
    p->p[layerRow][1] = 100.0f;
    return p;
}

// Writes the curve as six x, y pairs side by side in one row, with x fixed at 0, 0.2, 0.4, 0.6,
// 0.8 and 1. Point 2, for example, goes to columns 4 and 5 with x = 0.4.
void TmLooksSetCurve(MP_Params* p, int row, const float y[6])
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y[i];
    }
}

// A constant curve makes the result independent of the pixel's luminance, so a test can expect one
// known value or switch a mask fully on or off.
void TmLooksSetFlatCurve(MP_Params* p, int row, float y)
{
    const float ys[6] = {y, y, y, y, y, y};
    TmLooksSetCurve(p, row, ys);
}

// A round shape in the upper left quarter; row `row`.
void SetShape(MP_Params* p, int row)
{
    const float shape[8] = {1.0f, 0.15f, 0.15f, 0.5f, 0.5f, 1.0f, 0.25f, 0.25f};
    std::memcpy(p->p[row], shape, sizeof shape);
}

// The record goes to the driver directly, not as a copy, so whatever the driver writes into it is
// still there for a later run with the same record. The output starts at 7 so that pixels the
// driver skips do not pass for black. The checks are non-fatal: after a failure the image is still
// returned and the caller's own checks run too.
Image TmLooksRunOp(MP_KernelDriverFn* fn, int w, int h, const Image& src, MP_Params* p)
{
    Image in = src;
    Image out(src.size(), 7);
    EXPECT_EQ(fn(w, h, in.data(), out.data(), 0, 0, p), 0);
    EXPECT_EQ(in, src);
    return out;
}

// Channels must lie in 0 to 1, since nothing is clamped here. The cast truncates, so 0.43 becomes
// 28180; tests that need the exact input read it back through Unit instead of reusing the float.
Image Pixel(float r, float g, float b)
{
    return {static_cast<unsigned short>(r * 65535.0f), static_cast<unsigned short>(g * 65535.0f),
            static_cast<unsigned short>(b * 65535.0f)};
}

float Unit(unsigned short v)
{
    return float(v) / 65535.0f;
}

// The spread of the channels relative to the largest one: 52000, 26000, 26000 gives 26000 / 52000
// = 0.5. Black returns 0 to avoid dividing by zero.
float Saturation(const unsigned short* px)
{
    const int ma = std::max({px[0], px[1], px[2]}), mi = std::min({px[0], px[1], px[2]});
    return ma > 0 ? float(ma - mi) / float(ma) : 0.0f;
}

class LooksTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    // The thread count is global state. It is set before and after a test so that one which ends
    // with another count, or stops early at a failed ASSERT, does not affect the next.
    void SetUp() override { MP_InitThreadCount(8); }
    void TearDown() override { MP_InitThreadCount(8); }
};

// Every operator of the file with its layer row and a setting that changes
// the image.
struct TmLooksOpCase
{
    const char* name;
    MP_KernelDriverFn* fn;
    // The shape row is expected directly after this one, at layerRow + 1.
    int layerRow;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*setup)(MP_Params*);
};

// Other tests pick entries by position: index 2 for bleach bypass and index 3 for Sin City. New
// entries therefore belong at the end, or those indices must be changed as well.
const TmLooksOpCase kTmLooksOps[] = {
    {"percentile", MP_calcPixelpercentbwpoint, 3,
     [](MP_Params* p) { p->p[0][0] = 0.6f, p->p[1][0] = 0.4f, p->p[2][0] = 0.9f; }},
    {"white balance", MP_calcPixelWhitebalance, 1,
     [](MP_Params* p) { p->p[0][2] = 0.9f, p->p[0][3] = 0.7f, p->p[0][4] = 0.4f; }},
    {"bleach bypass", MP_calcPixelBleachBypass, 3,
     [](MP_Params* p) {
         p->p[0][0] = 0.25f, p->p[1][0] = 0.5f;
         // The mask varies with luminance so that shared tests cover partly masked pixels as well
         // as fully masked ones.
         const float mask[6] = {0.2f, 0.5f, 1.0f, 1.0f, 0.6f, 0.1f};
         TmLooksSetCurve(p, 2, mask);
     }},
    {"sin city", MP_calcPixelSinCity, 2,
     [](MP_Params* p) {
         const float grey[6] = {0.0f, 0.15f, 0.4f, 0.65f, 0.85f, 1.0f};
         TmLooksSetCurve(p, 0, grey);
         // Columns 2 to 4 of row 1 hold the tone colour that pixels are compared with. It is a
         // muted red, and the keep-colour test below uses the same numbers for its pixel.
         p->p[1][2] = 0.43f, p->p[1][3] = 0.2f, p->p[1][4] = 0.2f;
     }},
    {"inverse sin city", MP_calcPixelInvSinCity, 2,
     [](MP_Params* p) {
         const float grey[6] = {0.0f, 0.15f, 0.4f, 0.65f, 0.85f, 1.0f};
         TmLooksSetCurve(p, 0, grey);
         p->p[1][2] = 0.43f, p->p[1][3] = 0.2f, p->p[1][4] = 0.2f;
     }},
    {"palette", MP_calcPixelColorPalette, 8,
     [](MP_Params* p) {
         // The weights run from 0.1 to 0.8 and so lie on both sides of 0.5, the setting at which
         // colours are kept. Some references raise the saturation while others lower it.
         for (int j = 0; j < 8; ++j)
             p->p[j][0] = 0.1f + 0.1f * float(j);
     }},
    {"spectrum", MP_calcPixelColorSpectrum, 8,
     [](MP_Params* p) {
         for (int j = 0; j < 8; ++j)
             p->p[j][0] = 0.9f - 0.1f * float(j);
     }},
    {"extended spectrum", MP_calcPixelExtendedColorSpectrum, 8,
     [](MP_Params* p) {
         for (int j = 0; j < 8; ++j)
             p->p[j][0] = 0.2f + 0.07f * float(j);
     }},
};

}  // namespace

// ---- Percentile black and white point ---------------------------------------------------------

TEST_F(LooksTest, PercentileUniformImageIsLiftedNearWhite)
{
    const int w = 31, h = 17;
    const Image img = Flat(w, h, 32768, 32768, 32768);
    for (int method : {0, kTmLooksKeepMethod}) {
        auto p = TmLooksParams(3, method);
        p->p[0][0] = 0.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f;
        const Image out = TmLooksRunOp(MP_calcPixelpercentbwpoint, w, h, img, p.get());
        EXPECT_EQ(g_OperatorJob.contrasty[0], 0.0f);
        // The level comes from 14-bit integer weights that are each truncated: 4898 + 9616 + 1867
        // = 16381 instead of 16384. So 32768 * 16381 >> 14 = 32762. With one grey in the image the
        // mid and white points fall on this same level.
        EXPECT_EQ(g_OperatorJob.contrasty[1] * 65536.0f, 32762.0f);
        EXPECT_EQ(g_OperatorJob.contrasty[2] * 65536.0f, 32762.0f);
        for (unsigned short v : out)
            ASSERT_NEAR(v, 65404, 2) << method;
    }
}

TEST_F(LooksTest, PercentileLevelsFollowTheHistogram)
{
    // A ramp of 100 greys in scrambled order: the default mid level is the
    // (lower) median, the 50th level.
    const int w = 100, h = 1;
    Image img;
    for (int k = 0; k < w; ++k) {
        // 37 and 100 have no common factor, so k * 37 % 100 visits each of the 100 levels exactly
        // once. The greys run from 1000 to 60400 in steps of 600 and fit 16 bits.
        const unsigned short v = static_cast<unsigned short>(((k * 37) % w) * 600 + 1000);
        img.insert(img.end(), {v, v, v});
    }
    auto p = TmLooksParams(3);
    p->p[0][0] = 0.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f;
    TmLooksRunOp(MP_calcPixelpercentbwpoint, w, h, img, p.get());
    const int sum = int(0.299f * 16383) + int(0.587f * 16383) + int(0.114f * 16383);
    // Level index 49 is grey 30400, which gives 30394; index 99 is grey 60400, which gives 60388.
    // The largest product, about 989 million, still fits a 32-bit int.
    const int median = ((49 * 600 + 1000) * sum) >> 14, top = ((99 * 600 + 1000) * sum) >> 14;
    EXPECT_EQ(g_OperatorJob.contrasty[1] * 65536.0f, float(median));
    EXPECT_EQ(g_OperatorJob.contrasty[2] * 65536.0f, float(top));

    // The shadow slider at 1 puts the black point at the 33 % level: pixels
    // below it turn black, the others do not.
    for (int method : {0, kTmLooksKeepMethod}) {
        p = TmLooksParams(3, method);
        p->p[0][0] = 1.0f, p->p[1][0] = 0.5f, p->p[2][0] = 1.0f;
        const Image out = TmLooksRunOp(MP_calcPixelpercentbwpoint, w, h, img, p.get());
        // Copied right after the run because the next pass of the loop overwrites the global job.
        // The expected level is index 32, the 33rd grey: 20200 becomes 20196 after the truncated
        // weights.
        const float black = g_OperatorJob.contrasty[0];
        EXPECT_EQ(black * 65536.0f, float(((32 * 600 + 1000) * sum) >> 14));
        for (size_t i = 0; i < out.size(); i += 3) {
            // This luminance uses float weights and a divisor of 65535, while the black point was
            // formed with truncated weights and 65536. Greys 20200 and 20800 fall in the 0.01 band
            // above the black point and are left unchecked; 21400 is the first that must stay
            // above 0.
            const float y = Unit(img[i]) * (0.299f + 0.587f + 0.114f);
            if (y < black) {
                EXPECT_EQ(out[i] + out[i + 1] + out[i + 2], 0) << img[i];
            } else if (y > black + 0.01f) {
                EXPECT_GT(out[i], 0) << img[i];
            }
        }
    }
}

// ---- Manual white balance ---------------------------------------------------------------------------

TEST_F(LooksTest, WhiteBalanceGreyColourKeepsTheImage)
{
    const int w = 23, h = 11;
    const Image img = Noise(w, h, 4);
    // A neutral pick must give equal gains near 1 whatever its brightness. The value 0.0 covers a
    // black pick, where dividing by the picked channel would fail.
    for (float grey : {1.0f, 0.3f, 0.0f})
        for (int method : {0, kTmLooksKeepMethod}) {
            auto p = TmLooksParams(1, method);
            p->p[0][2] = p->p[0][3] = p->p[0][4] = grey;
            const Image out = TmLooksRunOp(MP_calcPixelWhitebalance, w, h, img, p.get());
            // The direct task forms the mean with 0.33333, a gain a hair below 1.
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], img[i], method ? 1 : 2) << grey << " " << i;
        }
}

TEST_F(LooksTest, WhiteBalanceGainsFromThePickedColour)
{
    const Image img = {30000, 20000, 25000};
    // The numbers agree with (1 + mean - channel) squared. The picked colour 1, 1, 0.4 has the
    // mean 0.8, so red and green get 0.8 * 0.8 = 0.64 and blue gets 1.4 * 1.4 = 1.96.
    const float gains[3] = {0.64f, 0.64f, 1.96f};
    for (int method : {0, kTmLooksKeepMethod}) {
        auto p = TmLooksParams(1, method);
        p->p[0][2] = 1.0f, p->p[0][3] = 1.0f, p->p[0][4] = 0.4f;
        const Image out = TmLooksRunOp(MP_calcPixelWhitebalance, 1, 1, img, p.get());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], img[c] * gains[c], 2) << c;
    }
    // A channel pushed above 1 is clamped.
    auto p = TmLooksParams(1);
    p->p[0][2] = 1.0f, p->p[0][3] = 1.0f, p->p[0][4] = 0.4f;
    // Blue would become 50000 * 1.96 = 98000, which does not fit 16 bits and must stop at 65535
    // rather than wrap.
    const Image out = TmLooksRunOp(MP_calcPixelWhitebalance, 1, 1, Image{10000, 10000, 50000}, p.get());
    EXPECT_EQ(out[2], 65535);
}

// Outside every shape the composing tasks keep the source.
TEST_F(LooksTest, OutsideTheShapesTheSourceStays)
{
    const int w = 24, h = 20;
    const Image img = Noise(w, h, 9);
    for (const TmLooksOpCase& c : kTmLooksOps) {
        auto p = TmLooksParams(c.layerRow);
        c.setup(p.get());
        // The shape only has an effect in the row after the layer row; in another row it would
        // overwrite a setting or go unread.
        SetShape(p.get(), c.layerRow + 1);
        const Image out = TmLooksRunOp(c.fn, w, h, img, p.get());
        // Pixel (6, 5) lies inside the shape, and at least one of its channels must change.
        // Without this check an operator that does nothing would pass the comparison with the
        // source below.
        const size_t centre = (size_t(h / 4) * w + w / 4) * 3;
        EXPECT_TRUE(out[centre] != img[centre] || out[centre + 1] != img[centre + 1] ||
                    out[centre + 2] != img[centre + 2])
            << c.name;
        // The checked block starts two pixels past the middle, away from the shape's edge. The
        // tolerance of 1 allows for the conversion to fractions and back.
        for (int y = h / 2 + 2; y < h; ++y)
            for (int x = w / 2 + 2; x < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const size_t i = (size_t(y) * w + x) * 3 + k;
                    ASSERT_NEAR(out[i], img[i], 1) << c.name;
                }
    }
}

// ---- Bleach bypass -------------------------------------------------------------------------------------

TEST_F(LooksTest, BleachBypassContrastPoints)
{
    const Image img = Noise(5, 4, 2);
    struct Case { float s; float a; float b; };
    // At slider 0 the inner points lie on the identity, 0.2 and 0.4. At 1 they are squared, 0.04
    // and 0.16, and the upper half mirrors them as 0.84 and 0.96. The output image is not needed
    // here, only the points left in the job.
    for (const Case& k : {Case{0.0f, 0.2f, 0.4f}, Case{1.0f, 0.04f, 0.16f}}) {
        auto p = TmLooksParams(3);
        p->p[0][0] = k.s;
        TmLooksSetFlatCurve(p.get(), 2, 1.0f);
        TmLooksRunOp(MP_calcPixelBleachBypass, 5, 4, img, p.get());
        const float expect[6] = {0.0f, k.a, k.b, 1.0f - k.b, 1.0f - k.a, 1.0f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(g_OperatorJob.contrasty[i], expect[i], 1e-6f) << k.s << " " << i;
    }
}

TEST_F(LooksTest, BleachBypassContrastCurveThroughItsPoints)
{
    // Greys at the inner x positions, desaturation 0 and a full mask: the
    // contrast curve's own values (end knots at -0.01 and 1.01, so not exact).
    Image img;
    for (float x : {0.2f, 0.4f, 0.6f, 0.8f}) {
        const Image px = Pixel(x, x, x);
        img.insert(img.end(), px.begin(), px.end());
    }
    struct Case { float s; float y[4]; };
    for (const Case& k : {Case{0.0f, {0.2f, 0.4f, 0.6f, 0.8f}}, Case{1.0f, {0.04f, 0.16f, 0.84f, 0.96f}}})
        for (int method : {0, kTmLooksKeepMethod}) {
            auto p = TmLooksParams(3, method);
            p->p[0][0] = k.s;
            // Row 1, the desaturation, stays at 0 from the zeroed record, so with the full mask
            // the output shows the contrast curve alone.
            TmLooksSetFlatCurve(p.get(), 2, 1.0f);
            const Image out = TmLooksRunOp(MP_calcPixelBleachBypass, 4, 1, img, p.get());
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(Unit(out[3 * i]), k.y[i], 0.012f) << k.s << " " << i;
        }
}

TEST_F(LooksTest, BleachBypassMaskAndDesaturation)
{
    const int w = 19, h = 13;
    const Image img = Noise(w, h, 21);
    for (int method : {0, kTmLooksKeepMethod}) {
        // A mask curve at 0 passes the source.
        auto p = TmLooksParams(3, method);
        p->p[0][0] = 0.8f, p->p[1][0] = 1.0f;
        TmLooksSetFlatCurve(p.get(), 2, 0.0f);
        Image out = TmLooksRunOp(MP_calcPixelBleachBypass, w, h, img, p.get());
        // With layer method 0 a zero mask must return the source bit for bit. The composing task
        // converts to fractions and back, which may move a value by one level.
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], img[i], method ? 1 : 0) << i;

        // Desaturation 1 under a full mask: the luminance of the contrasted colour.
        TmLooksSetFlatCurve(p.get(), 2, 1.0f);
        out = TmLooksRunOp(MP_calcPixelBleachBypass, w, h, img, p.get());
        int worst = 0;
        for (size_t i = 0; i < out.size(); i += 3) {
            const float s[3] = {Unit(img[i]), Unit(img[i + 1]), Unit(img[i + 2])};
            const int k = std::min(65535, int((0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2]) * 65535.0f));
            // The table filled by the run just above holds a factor for the pixel's luminance
            // level, not an output value, so it is multiplied onto the channels. Each product is
            // limited to 1 before weighting; limiting only the sum would give a brighter grey for
            // pixels with one clipped channel.
            const float g = g_afCurveTable[k];
            const float y = 0.299f * std::min(g * s[0], 1.0f) + 0.587f * std::min(g * s[1], 1.0f) +
                            0.114f * std::min(g * s[2], 1.0f);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(out[i + c]) - int(y * 65535.0f)));
            ASSERT_EQ(out[i], out[i + 1]);
        }
        EXPECT_LE(worst, 3) << method;
    }
}

TEST_F(LooksTest, BleachBypassAsAStepKeepsRowsZeroToThree)
{
    const int w = 17, h = 9;
    const Image img = Noise(w, h, 5);
    auto p = TmLooksParams(3);
    kTmLooksOps[2].setup(p.get());
    MP_Params before;
    // A snapshot is needed because the driver receives the record itself and may write to it. Only
    // the leading MP_MAX_PARAMETERSETS * 4 floats of the table are compared, so changes elsewhere
    // in the record are not noticed.
    std::memcpy(&before, p.get(), sizeof before);
    Image inPlace = img;
    ASSERT_EQ(MP_calcPixelBleachBypass(w, h, inPlace.data(), inPlace.data(), 0, 0, p.get()), 0);
    EXPECT_EQ(std::memcmp(before.p, p->p, sizeof(float) * MP_MAX_PARAMETERSETS * 4), 0);
    EXPECT_NE(inPlace, img);
}

// ---- Sin City -------------------------------------------------------------------------------------------

// The boosted colour of a normalised pixel, from the channel curve.
void Boosted(const float s[3], float k[3])
{
    // Dividing by the cube of ln 2 scales the curve so that a channel of 1 maps to 1, while darker
    // channels are pushed down strongly: 0.43 becomes about 0.137 and 0.2 about 0.018.
    const double l3 = std::pow(std::log(2.0), 3.0);
    float c[3], sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += c[i] = float(std::pow(std::log(1.0 + s[i]), 3.0) / l3);
    // Restores the channel sum that the curve lowered. For 0.43, 0.2, 0.2 the factor is 0.83 /
    // 0.174, about 4.78, giving roughly 0.656, 0.087, 0.087: the same sum with much stronger
    // colour. Black would divide 0 by 0, so callers must pass a pixel that is not black.
    const float m = (s[0] + s[1] + s[2]) / sum;
    for (int i = 0; i < 3; ++i)
        k[i] = std::min(c[i] * m, 1.0f);
}

TEST_F(LooksTest, SinCityKeepsColoursAlongTheToneDirection)
{
    // The tone colour itself has D = 0: its boosted colour in full.
    const Image img = Pixel(0.43f, 0.2f, 0.2f);
    for (MP_KernelDriverFn* fn : {MP_calcPixelSinCity, MP_calcPixelInvSinCity})
        for (int method : {0, kTmLooksKeepMethod}) {
            auto p = TmLooksParams(2, method);
            // The Sin City entry's setup serves both operators, since the inverse entry uses the
            // same grey curve and tone colour.
            kTmLooksOps[3].setup(p.get());
            const Image out = TmLooksRunOp(fn, 1, 1, img, p.get());
            const float s[3] = {Unit(img[0]), Unit(img[1]), Unit(img[2])};
            float k[3];
            Boosted(s, k);
            if (fn == MP_calcPixelSinCity) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(out[c], k[c] * 65535.0f, 3) << c;
            } else {
                // Inverse: the grey value of its luminance.
                EXPECT_EQ(out[0], out[1]);
                EXPECT_EQ(out[1], out[2]);
                // The boosted red is near 43000. The pixel's luminance is about 0.27, between the
                // grey curve's points at 0.15 and 0.4, so the grey lies far below it and the two
                // results cannot be confused.
                EXPECT_GT(std::abs(out[0] - int(k[0] * 65535.0f)), 1000);
            }
        }
}

TEST_F(LooksTest, InverseSinCityTurnsNearColoursGrey)
{
    // Tone grey: the direction of (0.6, 0.5, 0.5) is within D <= 1/6 of it.
    const Image img = Pixel(0.6f, 0.5f, 0.5f);
    const float u[3] = {0.601f, 0.501f, 0.501f};
    const float n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), t = 1.0f / std::sqrt(3.0f);
    // Checks the test's own premise first. The normalised pixel is about 0.647, 0.539, 0.539
    // against 0.577 for grey, which makes D about 0.049, well under 1/6. If the pixel were changed
    // to one beyond the limit, this would stop the test with a clear cause.
    ASSERT_LE((std::fabs(t - u[0] / n) + 2 * std::fabs(t - u[1] / n)) * 0.333333f, 1.0f / 6.0f);
    for (int method : {0, kTmLooksKeepMethod}) {
        auto p = TmLooksParams(2, method);
        TmLooksSetFlatCurve(p.get(), 0, 0.3f);
        // Only the direction of the tone colour matters for D, so any grey above black would serve
        // as well as 0.7.
        p->p[1][2] = p->p[1][3] = p->p[1][4] = 0.7f;
        const Image out = TmLooksRunOp(MP_calcPixelInvSinCity, 1, 1, img, p.get());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], 0.3f * 65535.0f, 1) << c;
    }
}

TEST_F(LooksTest, SinCityBlackPixelHasNoNaN)
{
    // Black along a grey tone: M = 1 gives the boosted colour 0 (a NaN would
    // have become 1 through the minimum).
    const Image img = {0, 0, 0};
    for (int method : {0, kTmLooksKeepMethod}) {
        auto p = TmLooksParams(2, method);
        // A flat curve at 0.5 makes the grey branch visible: a black pixel sent there would come
        // out at mid grey instead of 0.
        TmLooksSetFlatCurve(p.get(), 0, 0.5f);
        p->p[1][2] = p->p[1][3] = p->p[1][4] = 0.5f;
        const Image out = TmLooksRunOp(MP_calcPixelSinCity, 1, 1, img, p.get());
        EXPECT_EQ(out, (Image{0, 0, 0})) << method;
    }
}

// ---- Colour palette and spectra ----------------------------------------------------------------------

TEST_F(LooksTest, ColourWeightsAtZeroKeepColours)
{
    const int w = 29, h = 11;
    const Image img = Noise(w, h, 31);
    for (MP_KernelDriverFn* fn :
         {MP_calcPixelColorPalette, MP_calcPixelColorSpectrum, MP_calcPixelExtendedColorSpectrum})
        for (int method : {0, kTmLooksKeepMethod}) {
            auto p = TmLooksParams(8, method);
            for (int j = 0; j < 8; ++j)
                p->p[j][0] = 0.5f;
            const Image out = TmLooksRunOp(fn, w, h, img, p.get());
            for (size_t i = 0; i < out.size(); i += 3) {
                // Pixels whose saturation sits below the 0.001 floor are lifted to it.
                if (Saturation(&img[i]) < 0.01f)
                    continue;
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out[i + c], img[i + c], 2) << i;
            }
        }
}

TEST_F(LooksTest, PaletteGreyAndBlack)
{
    const Image img = {32768, 32768, 32768, 0, 0, 0};
    for (int method : {0, kTmLooksKeepMethod}) {
        auto p = TmLooksParams(8, method);
        for (int j = 0; j < 8; ++j)
            p->p[j][0] = 0.5f;
        Image out = TmLooksRunOp(MP_calcPixelColorPalette, 2, 1, img, p.get());
        const float v = Unit(32768);
        EXPECT_NEAR(out[0], v * 65535.0f, 1);
        // A pure grey is lifted to the saturation floor with red as its hue. Red keeps 32768 while
        // green and blue drop by 0.001, about 66 levels, to roughly 32702.
        EXPECT_NEAR(out[1], (v - 0.001f) * 65535.0f, 1);
        EXPECT_NEAR(out[2], (v - 0.001f) * 65535.0f, 1);
        for (int j = 0; j < 8; ++j)
            p->p[j][0] = 1.0f;
        // With all weights at their highest the second pixel must still be 0, because its value is
        // 0 and raising the saturation cannot add light.
        out = TmLooksRunOp(MP_calcPixelColorPalette, 2, 1, img, p.get());
        EXPECT_EQ(out[3] + out[4] + out[5], 0) << method;
    }
}

TEST_F(LooksTest, PaletteRedWeightSaturatesRedsMostly)
{
    const Image img = {52000, 26000, 26000,   // pale red
                       52000, 39000, 26000,   // pale orange
                       52000, 26000, 40000};  // pale magenta-pink
    auto p = TmLooksParams(8);
    for (int j = 0; j < 8; ++j)
        p->p[j][0] = 0.5f;
    p->p[0][0] = 1.0f;
    const Image up = TmLooksRunOp(MP_calcPixelColorPalette, 3, 1, img, p.get());
    float gain[3];
    for (int k = 0; k < 3; ++k) {
        gain[k] = Saturation(&up[3 * k]) - Saturation(&img[3 * k]);
        EXPECT_GT(gain[k], 0.0f) << k;
        // Red is the largest channel in all three pixels, so its staying equal shows that only the
        // saturation moved and not the value.
        EXPECT_EQ(up[3 * k], img[3 * k]) << "value kept";
    }
    EXPECT_GT(gain[0], gain[1]);
    EXPECT_GT(gain[0], gain[2]);
    // The red reference counts with the exponent 4: S' = S + sqrt(S) * a^4.
    float d[3] = {1.0f, 0.01f, 0.01f}, u[3] = {Unit(img[0]) + 0.001f, Unit(img[1]) + 0.001f, Unit(img[2]) + 0.001f};
    const float dn = std::sqrt(d[0] * d[0] + 2 * d[1] * d[1]), un = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    float a = 1.0f;
    // The likeness to red is 1 minus about the mean channel distance of the two normalised
    // colours. For the pale red pixel it is near 0.673, and its fourth power near 0.205. With S =
    // 0.5 the expected saturation is 0.5 + 0.707 * 0.205, about 0.645.
    for (int c = 0; c < 3; ++c)
        a -= std::fabs(u[c] / un - d[c] / dn) * 0.3333f;
    const float s0 = Saturation(&img[0]);
    EXPECT_NEAR(Saturation(&up[0]), s0 + std::sqrt(s0) * a * a * a * a, 0.002f);
    // A negative weight lowers the saturation, never below the floor.
    p->p[0][0] = 0.0f;
    const Image down = TmLooksRunOp(MP_calcPixelColorPalette, 3, 1, img, p.get());
    EXPECT_LT(Saturation(&down[0]), Saturation(&img[0]));
}

TEST_F(LooksTest, SpectraLeaveBlackAndWhiteLightness)
{
    const Image img = {0, 0, 0, 65535, 65535, 65535, 40000, 20000, 10000};
    for (MP_KernelDriverFn* fn : {MP_calcPixelColorSpectrum, MP_calcPixelExtendedColorSpectrum}) {
        Image results[3];
        for (int k = 0; k < 3; ++k) {
            auto p = TmLooksParams(8);
            for (int j = 0; j < 8; ++j)
                p->p[j][0] = 0.5f * float(k);
            // The three runs set all weights to 0, 0.5 and 1: the lowest, the neutral and the
            // highest setting. Results are collected first so that the extremes can be compared
            // with each other.
            results[k] = TmLooksRunOp(fn, 3, 1, img, p.get());
        }
        for (int k = 0; k < 3; ++k) {
            // White stays white; black gets the 0.001 floor whatever the weights.
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(results[k][3 + c], 65535);
                EXPECT_NEAR(results[k][c], 0.001f * 65535.0f, 1);
            }
        }
        // A mid tone does change with the weights.
        EXPECT_NE(results[0][6], results[2][6]);
    }
}

// Luminance weights summing above 1 take a bright pixel past the last level:
// its index is clamped to 65535, not wrapped onto a dark level.
TEST_F(LooksTest, LuminanceIndexIsClampedNotWrapped)
{
    // With weights of 0.6 each, the luminance is 40000 * 1.8 = 72000. Clamped it reads level
    // 65535; wrapped to 16 bits it would read 6464, where the curves below are near 0.
    const Image img = {40000, 40000, 40000};
    const float lastOnly[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int method : {0, kTmLooksKeepMethod}) {
        // Bleach bypass: the mask is 1 only at the last level; desaturation 1
        // gives the (saturated) luminance of the contrasted colour.
        auto p = TmLooksParams(3, method);
        p->lumr = p->lumg = p->lumb = 0.6f;
        p->p[0][0] = 0.25f, p->p[1][0] = 1.0f;
        TmLooksSetCurve(p.get(), 2, lastOnly);
        // White proves the clamp twice: the mask is open only at the last level, and the luminance
        // of the contrasted colour also exceeds 1 and must saturate.
        EXPECT_EQ(TmLooksRunOp(MP_calcPixelBleachBypass, 1, 1, img, p.get()), (Image{65535, 65535, 65535})) << method;

        // Sin City far from its tone: the grey curve at the last level.
        p = TmLooksParams(2, method);
        p->lumr = p->lumg = p->lumb = 0.6f;
        TmLooksSetCurve(p.get(), 0, lastOnly);
        // The tone is pure red while the pixel is grey, so their directions are far apart and the
        // pixel takes the grey curve.
        p->p[1][2] = 1.0f;
        const Image out = TmLooksRunOp(MP_calcPixelSinCity, 1, 1, img, p.get());
        EXPECT_GT(out[0], 50000) << method;  // a wrapped index reads near 0

        // Percentile: the histogram level is clamped too.
        p = TmLooksParams(3, method);
        p->lumr = p->lumg = p->lumb = 0.6f;
        p->p[1][0] = 0.5f, p->p[2][0] = 1.0f;
        TmLooksRunOp(MP_calcPixelpercentbwpoint, 1, 1, img, p.get());
        EXPECT_EQ(g_OperatorJob.contrasty[2] * 65536.0f, 65535.0f);
    }
}

// ---- Shared behaviour ------------------------------------------------------------------------------------

TEST_F(LooksTest, InPlaceAndThreadCounts)
{
    const int w = 53, h = 147;
    const Image img = Noise(w, h, 77);
    for (const TmLooksOpCase& c : kTmLooksOps)
        for (int method : {0, kTmLooksKeepMethod}) {
            auto p = TmLooksParams(c.layerRow, method);
            c.setup(p.get());
            MP_InitThreadCount(8);
            // The reference comes from 8 threads and two buffers. The same record then serves the
            // runs below, so a driver that altered its own settings during a run would show up as
            // a difference.
            const Image ref = TmLooksRunOp(c.fn, w, h, img, p.get());
            // Guards the comparisons that follow, which an operator that only copies its input
            // would pass.
            EXPECT_NE(ref, img) << c.name;
            Image one = img;
            // One buffer serves as source and destination, so a pixel must be read completely
            // before any of its channels is written.
            ASSERT_EQ(c.fn(w, h, one.data(), one.data(), 0, 0, p.get()), 0);
            EXPECT_EQ(one, ref) << c.name;
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(TmLooksRunOp(c.fn, w, h, img, p.get()), ref) << c.name << " " << threads;
            }
        }
}

}  // namespace tm_looks_test
