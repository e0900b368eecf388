/*
 * Runs the image-based mask drivers on small 16-bit RGB images and compares the buffers they fill
 * with values worked out here from the same pixels. A test sets slider rows in MP_Params,
 * allocates the shared pipeline buffers, calls a driver, then reads back two maps: the work buffer
 * holds that driver's own map, the mask buffer the running minimum of the drivers run so far. The
 * buffers outlive a call, so a resetting allocation gives a full mask, while a plain one lets a
 * second driver combine with the first. The reference path is luminance, raw value, floor and
 * exponent, luminance term, then stretch. Later tests cover missing buffers, failed allocation,
 * in-place use, out-of-range rows and thread counts.
 */
#include "engine/operators/masks/mp_mask_drivers.h"
#include "engine/runtime/mp_grey16_toolkit.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace mask_image_test {

namespace {

using MaskMap = std::vector<unsigned short>;
using MaskRGB = std::vector<unsigned short>;

// Scales a 16-bit value to 0..1 by multiplication. Since 65535 * 65537 is 2^32 - 1, full scale
// rounds to exactly 1.0f in float, which the cases expecting 1 rely on.
constexpr float kMaskImageK = 65537.0f / 4294967296.0f;

class MaskImage : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        // The pipeline buffers are global, so without this a mask left by one test would still be
        // there when the next one starts.
        MP_FreePipelineBuffers(1);
        optest::OperatorTest::TearDown();
    }
};

// 4 x 4 fixtures: flat grey, a step edge, pure red, black.
enum EMaskImageFixture
{
    eFixtureGrey,
    eFixtureStep,
    eFixtureRed,
    eFixtureBlack
};

// The step fixture changes between columns 1 and 2. Its luminances, 9998 and 49993, lie on either
// side of the middle 32768, so both directions of the luminance term have pixels to act on.
MaskRGB MakeMaskImageFixture(EMaskImageFixture kind)
{
    MaskRGB img(4 * 4 * 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            unsigned short* p = &img[size_t(y * 4 + x) * 3];
            switch (kind) {
            case eFixtureGrey:
                p[0] = p[1] = p[2] = 30000;
                break;
            case eFixtureStep:
                p[0] = p[1] = p[2] = x < 2 ? 10000 : 50000;
                break;
            case eFixtureRed:
                p[0] = 65535;
                p[1] = p[2] = 0;
                break;
            case eFixtureBlack:
                p[0] = p[1] = p[2] = 0;
                break;
            }
        }
    return img;
}

// The fixed seed makes a run repeatable. Expected maps are computed from the returned pixels and
// not stored as numbers, so a different but equally random sequence from another standard library
// would serve as well.
MaskRGB MakeMaskImageNoise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    MaskRGB img(size_t(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    return img;
}

MP_Params MakeMaskImageParams(int w, int h)
{
    MP_Params p{};
    MP_InitParams(&p, w, h, w, h);
    // These weights must agree with the integer ones in MaskImageLum: 0.299, 0.587 and 0.114 times
    // 16384, cut to whole numbers, give 4898, 9617 and 1867. Changing one side alone breaks the
    // exact comparisons.
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// The weights sum to 16382, not 16384, so grey comes out slightly darker than its channels: 30000
// gives 29996 and white gives 65527. The largest sum, 65535 * 16382, still fits a 32-bit int.
int MaskImageLum(const unsigned short* s)
{
    return (s[0] * 4898 + s[1] * 9617 + s[2] * 1867) >> 14;
}

// The toolkit's stretch to 0..65532, written out.
void NormaliseMaskImageRef(MaskMap& m)
{
    // Both extremes are taken before the loop because it overwrites the map. A flat map returns
    // early, which also avoids dividing by zero.
    const int lo = *std::min_element(m.begin(), m.end()), hi = *std::max_element(m.begin(), m.end());
    if (lo >= hi)
        return;
    // The lowest value becomes 0 and the highest 16383 * 4 = 65532, so results are multiples of 4
    // and 65535 is not reached. A second pass changes nothing: with lo 0 and hi 65532 the division
    // gives back exactly v / 4.
    for (auto& v : m)
        v = static_cast<unsigned short>(std::clamp(((int(v) - lo) * 16383 / (hi - lo)) * 4, 0, 65535));
}

// Copies the running mask, so the result stays valid after the buffers are reallocated or freed.
// The buffers must exist and hold at least n values.
MaskMap MaskImageMaskCopy(int n)
{
    return MaskMap(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + n);
}
// Copies the map the last driver wrote, before it is combined with the running mask. The same
// precondition on n applies, and the next driver call overwrites the source.
MaskMap MaskImageWorkCopy(int n)
{
    return MaskMap(MP_GetPipelineMaskWorkBuffer(), MP_GetPipelineMaskWorkBuffer() + n);
}

// Raw value of the shaped image masks, worked from the pixel by hand.
struct SMaskImageDriver
{
    const char* name;
    MP_KernelDriverFn* fn;
    // Gives the 0..1 value before floor and exponent. It takes both the pixel and its luminance so
    // that one signature serves colour and brightness masks; each function ignores what it does
    // not need.
    float (*raw)(const unsigned short* s, int l);
};

float MaskImageRawLum(const unsigned short*, int l) { return float(l) * kMaskImageK; }
float MaskImageRawSat(const unsigned short* s, int)
{
    const float r = s[0] * kMaskImageK, g = s[1] * kMaskImageK, b = s[2] * kMaskImageK;
    const float mx = std::max({r, g, b}), d = mx - std::min({r, g, b});
    // Black has no largest channel to divide by, so it counts as unsaturated.
    if (mx == 0.0f)
        return 0.0f;
    // Pure grey is given a chroma of 0.001 in place of zero, so grey 30000 yields about 0.0022.
    // For very dark grey that quotient passes 1, for example 0.001 / 0.00015 at value 10, hence
    // the cap.
    return std::min(1.0f, (d <= 0.0f ? 0.001f : d) / mx);
}
float MaskImageRawColour(const unsigned short* s, int)
{
    // Picked colour 0.25, 0.5, 0.75.
    const float ar = 1.0f - std::fabs(0.25f - s[0] * kMaskImageK), ag = 1.0f - std::fabs(0.5f - s[1] * kMaskImageK),
                ab = 1.0f - std::fabs(0.75f - s[2] * kMaskImageK);
    // Averages the squared closeness of the three channels, then raises it to the fourth power so
    // that the mask falls off quickly. An exact match gives 1; a mean of 0.5 is already down to
    // 0.0625.
    const float q = (ar * ar + ag * ag + ab * ab) / 3.0f;
    return q * q * q * q;
}
// Zero up to mid luminance, then a straight rise to 1 at white; a scaled luminance of 0.75 gives
// 0.5.
float MaskImageRawHigh(const unsigned short*, int l) { return std::max(0.0f, 2.0f * (l * kMaskImageK) - 1.0f); }
// A tent with its peak of 1 at half luminance and 0 at both black and white.
float MaskImageRawMid(const unsigned short*, int l) { return 1.0f - std::fabs(0.5f - l * kMaskImageK) * 2.0f; }
float MaskImageRawShadow(const unsigned short*, int l)
{
    // The mirror of the highlights curve: 1 at black, falling to 0 at half luminance and held
    // there above it.
    return std::max(0.0f, (1.0f - l * kMaskImageK) * 2.0f - 1.0f);
}
template <int C>
float MaskImageRawChannel(const unsigned short* s, int)
{
    // The added 1 keeps black from dividing by zero. It also leaves a pure channel just short of
    // full, at 65535 / 65536, and grey near one third, which squares to about one ninth.
    const float v = float(s[C]) / float(s[0] + s[1] + s[2] + 1);
    return v * v;
}

// Pairs a driver with the independent formula for its raw value. The detail, grid, curve and
// window masks are absent because they do not follow this shaping and have tests of their own.
const SMaskImageDriver kMaskImageShaped[] = {
    {"Luminanz", MP_calcPixelMaskLuminance, MaskImageRawLum},
    {"Saettigung", MP_calcPixelMaskSaturation, MaskImageRawSat},
    {"Farbton", MP_calcPixelMaskColor, MaskImageRawColour},
    {"Lichter", MP_calcPixelMaskHighlights, MaskImageRawHigh},
    {"Mitteltoene", MP_calcPixelMaskMidtones, MaskImageRawMid},
    {"Schatten", MP_calcPixelMaskShadows, MaskImageRawShadow},
    {"Rot", MP_calcPixelMaskChannelR, MaskImageRawChannel<0>},
    {"Gruen", MP_calcPixelMaskChannelG, MaskImageRawChannel<1>},
    {"Blau", MP_calcPixelMaskChannelB, MaskImageRawChannel<2>},
};

// Every driver of the image-based family, for the checks that all share.
const std::pair<const char*, MP_KernelDriverFn*> kMaskImageAll[] = {
    {"Details", MP_calcPixelMaskDetail},       {"NonDetails", MP_calcPixelMaskNonDetail},
    {"Luminanz", MP_calcPixelMaskLuminance},   {"Saettigung", MP_calcPixelMaskSaturation},
    {"Farbton", MP_calcPixelMaskColor},        {"Lichter", MP_calcPixelMaskHighlights},
    {"Mitteltoene", MP_calcPixelMaskMidtones}, {"Schatten", MP_calcPixelMaskShadows},
    {"Rot", MP_calcPixelMaskChannelR},         {"Gruen", MP_calcPixelMaskChannelG},
    {"Blau", MP_calcPixelMaskChannelB},        {"MinMax", MP_calcPixelMaskMinMax},
    {"Gradation", MP_calcPixelMaskGradation},  {"Artefakte", MP_calcPixelMaskArtifacts},
    {"Staerke", MP_CalcMaskDetailWithStrength}, {"DetailLevel", MP_MaskDetailLevel},
};

} // namespace

TEST_F(MaskImage, RawValuesOfTheFixtureColoursAreThoseWorkedByHand)
{
    const float colour[3] = {0.25f, 0.5f, 0.75f};
    const float grey = 30000.0f * kMaskImageK;
    struct SCase
    {
        EMaskRawKind kind;
        // The luminance is given directly and not derived from r, g and b, so a row can place it
        // wherever the formula needs testing.
        int r, g, b, l;
        float expect;
    };
    // The rows favour the edges: black, where divisions need a guard, full scale, where results
    // must reach their end value, and grey, where the 0.001 chroma applies. For instance 32767
    // grey gives 0.001 / 0.5, or 0.002.
    const SCase cases[] = {
        {eMaskRawSaturation, 30000, 30000, 30000, 29996, 0.001f / grey},
        {eMaskRawSaturation, 32767, 32767, 32767, 32763, 0.002f},
        {eMaskRawSaturation, 0, 0, 0, 0, 0.0f},
        {eMaskRawSaturation, 65535, 0, 0, 19590, 1.0f},
        {eMaskRawLuminance, 0, 0, 0, 0, 0.0f},
        {eMaskRawLuminance, 65535, 65535, 65535, 65535, 65535.0f * kMaskImageK},
        {eMaskRawHighlights, 0, 0, 0, 0, 0.0f},
        {eMaskRawHighlights, 65535, 65535, 65535, 65535, 1.0f},
        {eMaskRawMidtones, 0, 0, 0, 0, 0.0f},
        {eMaskRawShadows, 0, 0, 0, 0, 1.0f},
        {eMaskRawShadows, 65535, 0, 0, 19590, std::max(0.0f, (1.0f - 19590 * kMaskImageK) * 2.0f - 1.0f)},
        {eMaskRawChannelR, 65535, 0, 0, 19590, (65535.0f / 65536.0f) * (65535.0f / 65536.0f)},
        {eMaskRawChannelG, 65535, 0, 0, 19590, 0.0f},
        {eMaskRawChannelB, 0, 0, 0, 0, 0.0f},
        {eMaskRawChannelR, 30000, 30000, 30000, 29996, (30000.0f / 90001.0f) * (30000.0f / 90001.0f)},
        // Black against 0.25, 0.5, 0.75: (0.75^2 + 0.5^2 + 0.25^2) / 3 = 0.2916667, to the 4th.
        {eMaskRawColor, 0, 0, 0, 0, 0.29166667f * 0.29166667f * 0.29166667f * 0.29166667f},
    };
    // The tolerance of 2e-7 is under two float steps at 1.0, which allows for a different order of
    // operations but not for a different formula.
    for (const SCase& c : cases)
        EXPECT_NEAR(MP_MaskRawValue(c.kind, c.r, c.g, c.b, c.l, colour), c.expect, 2e-7f)
            << int(c.kind) << " " << c.r << "," << c.g << "," << c.b;
    // The shaping: exponent 4.996 at 0, 1 at 0.5 and 0.0009998 at 1.
    EXPECT_NEAR(MP_MaskShapeExponent(0.0f), 4.996001f, 1e-5f);
    // Exact equality holds here because the distance from the middle is zero, so no rounding
    // enters. The middle slider therefore means no shaping beyond the floor.
    EXPECT_EQ(MP_MaskShapeExponent(0.5f), 1.0f);
    EXPECT_NEAR(MP_MaskShapeExponent(1.0f), 0.0009998f, 1e-6f);
    // The floor is ((1 - s) * 0.99 + 0.01) * 0.0001, so at 0.5 it is 0.505 * 0.0001.
    EXPECT_NEAR(MP_MaskShapeFloor(0.5f), 0.0000505f, 1e-10f);
    EXPECT_EQ(MP_MaskLuminanceWeight(0.5f), 0.0f);
    EXPECT_NEAR(MP_MaskLuminanceWeight(0.0f), -1.0f, 1e-6f);
    // The weight is the signed square of twice the distance from 0.5: 0.75 gives 0.5 squared,
    // 0.25, and 0 gives -1.
    EXPECT_NEAR(MP_MaskLuminanceWeight(0.75f), 0.25f, 1e-6f);
}

// Spells out the whole formula instead of calling the engine's helper functions, so an error in a
// helper cannot cancel itself out. Each fixture runs at four settings that cover both branches of
// the exponent and all three signs of the luminance weight.
TEST_F(MaskImage, EveryShapedDriverMatchesTheWorkedMapOnTheFixtures)
{
    const int w = 4, h = 4, n = w * h;
    const EMaskImageFixture fixtures[] = {eFixtureGrey, eFixtureStep, eFixtureRed, eFixtureBlack};
    // First slider and "Luminanz addieren".
    const std::pair<float, float> settings[] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.8f, 0.9f}, {0.5f, 0.1f}};
    for (const SMaskImageDriver& d : kMaskImageShaped)
        for (EMaskImageFixture fx : fixtures)
            for (auto [s, lumAdd] : settings) {
                const MaskRGB src = MakeMaskImageFixture(fx);
                MP_Params p = MakeMaskImageParams(w, h);
                p.p[0][0] = s;
                p.p[1][0] = 0.0f;
                p.p[2][0] = lumAdd;
                // The picked colour must equal the constants in MaskImageRawColour; the other
                // drivers in the table have no colour in their formulas.
                p.p[5][2] = 0.25f;
                p.p[5][3] = 0.5f;
                p.p[5][4] = 0.75f;
                // Worked map: shaping, luminance term, stretch.
                const float e = s >= 0.5f ? 1.0f - ((s - 0.5f) * 1.999f) * ((s - 0.5f) * 1.999f)
                                          : ((0.5f - s) * 1.999f) * ((0.5f - s) * 1.999f) * 4.0f + 1.0f;
                // The floor lifts a raw value of 0 to f and leaves 1 at 1, so the power is not
                // taken of zero. At slider 0.3 it is 0.703 * 0.0001.
                const float f = ((1.0f - s) * 0.99f + 0.01f) * 0.0001f;
                const float dd = 2.0f * (lumAdd - 0.5f);
                // Keeps the sign that squaring would lose: 0.9 becomes about 0.64 and 0.1 about
                // -0.64, while 0.5 switches the luminance term off.
                const float omega = dd * dd * (lumAdd > 0.5f ? 1.0f : lumAdd < 0.5f ? -1.0f : 0.0f);
                MaskMap expect(n);
                for (int i = 0; i < n; ++i) {
                    const unsigned short* px = &src[size_t(i) * 3];
                    const int l = MaskImageLum(px);
                    const float m = std::pow(d.raw(px, l) * (1.0f - f) + f, e);
                    // The term adds in both directions. A positive weight raises pixels above
                    // 32768: luminance 49152 at 0.64 gains 20971. A negative weight multiplies a
                    // value that is zero or below, so dark pixels rise: black at -0.64 gains
                    // 41941. The cast to int must come before the sum to match the driver's
                    // rounding.
                    int term = 0;
                    if (omega > 0.0f)
                        term = int(float(2 * std::max(0, l - 32768)) * omega);
                    else if (omega < 0.0f)
                        term = int(float(2 * std::min(32767, l) - 65534) * omega);
                    // Shaped value and term can together exceed 65535, so the clamp must come
                    // before the narrowing cast or bright pixels would wrap to dark.
                    expect[size_t(i)] = static_cast<unsigned short>(std::clamp(int(m * 65535.0f) + term, 0, 65535));
                }
                NormaliseMaskImageRef(expect);
                // The last argument 1 resets the running mask to 65535. Without it the minimum
                // from the previous setting would carry over into this one.
                MP_AllocPipelineBuffers(w, h, 1);
                MaskRGB img = src;
                ASSERT_EQ(d.fn(w, h, img.data(), img.data(), 6, 6, &p), 0) << d.name;
                EXPECT_EQ(MaskImageWorkCopy(n), expect) << d.name << " fixture " << fx << " s " << s << " l " << lumAdd;
                // From a fresh mask the running mask is the (stretched) map.
                MaskMap mask = expect;
                // The running mask is stretched after the minimum is taken. This repeats that step
                // for the reference, although an already stretched map and a flat one both come
                // through unchanged.
                NormaliseMaskImageRef(mask);
                EXPECT_EQ(MaskImageMaskCopy(n), mask) << d.name << " fixture " << fx;
                EXPECT_EQ(img, src) << "nothing shown";
            }
}

// Noise covers the value range far more densely than the fixtures: every
// colour-dependent map equals the per-pixel shaping (floor, then the power),
// at the middle slider (exponent 1) and beside it.
TEST_F(MaskImage, ColourMapsOnNoiseEqualTheShapingOfEveryPixel)
{
    const int w = 61, h = 47, n = w * h;
    // Odd dimensions and 2867 random pixels also exercise rows that do not divide evenly.
    const MaskRGB src = MakeMaskImageNoise(w, h, 205u);
    const std::pair<MP_KernelDriverFn*, EMaskRawKind> drivers[] = {
        {MP_calcPixelMaskSaturation, eMaskRawSaturation}, {MP_calcPixelMaskColor, eMaskRawColor},
        {MP_calcPixelMaskChannelR, eMaskRawChannelR},     {MP_calcPixelMaskChannelG, eMaskRawChannelG},
        {MP_calcPixelMaskChannelB, eMaskRawChannelB},
    };
    const float colour[3] = {0.25f, 0.5f, 0.75f};
    for (auto [fn, kind] : drivers)
        for (float s : {0.5f, 0.3f, 0.8f})
            for (float lumAdd : {0.5f, 0.9f, 0.1f}) {
                MP_Params p = MakeMaskImageParams(w, h);
                p.p[0][0] = s;
                p.p[1][0] = 0.0f;
                p.p[2][0] = lumAdd;
                p.p[5][2] = colour[0];
                p.p[5][3] = colour[1];
                p.p[5][4] = colour[2];
                // Here the expectation uses the engine's own helpers, whose values the tests above
                // pin down. What is tested is that a driver gives each pixel the same result as
                // the direct calculation, bit for bit.
                const float f = MP_MaskShapeFloor(s), e = MP_MaskShapeExponent(s);
                const float omega = MP_MaskLuminanceWeight(lumAdd);
                MaskMap expect(n);
                for (int i = 0; i < n; ++i) {
                    const unsigned short* px = &src[size_t(i) * 3];
                    const int l = MaskImageLum(px);
                    const float u = MP_MaskRawValue(kind, px[0], px[1], px[2], l, colour);
                    const float m = std::pow(u * (1.0f - f) + f, e);
                    expect[size_t(i)] = static_cast<unsigned short>(MP_MaskMapValue(m, omega, l));
                }
                NormaliseMaskImageRef(expect);
                MP_AllocPipelineBuffers(w, h, 1);
                MaskRGB img = src;
                ASSERT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &p), 0) << kind;
                EXPECT_EQ(MaskImageWorkCopy(n), expect) << "kind " << kind << " s " << s << " l " << lumAdd;
            }
}

// With the luminance term off and exponent 1, the floor is the one change left to see. Black gives
// int(0.0000505 * 65535) = 3, and 1000, whose luminance is 999, gives 1002.
TEST_F(MaskImage, LuminanceAtHalfUsesExponentOneAndTheSmallFloor)
{
    const int w = 3, h = 2, n = w * h;
    for (unsigned short v : {0, 1000, 30000, 65535}) {
        const MaskRGB src(size_t(n) * 3, v);
        MP_Params p = MakeMaskImageParams(w, h);
        p.p[0][0] = 0.5f;
        p.p[2][0] = 0.5f;
        MP_AllocPipelineBuffers(w, h, 1);
        MaskRGB img = src;
        ASSERT_EQ(MP_calcPixelMaskLuminance(w, h, img.data(), img.data(), 6, 6, &p), 0);
        const int l = MaskImageLum(src.data());
        const int expect = int((float(l) * kMaskImageK * (1.0f - 0.0000505f) + 0.0000505f) * 65535.0f);
        // A flat map is left as it is by the stretch.
        EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, static_cast<unsigned short>(expect))) << v;
    }
}

// With no detail anywhere the map has one value, so neither stretch moves it and the level can be
// checked directly. The fresh mask is 65535, so the minimum passes that level on to the running
// mask.
TEST_F(MaskImage, DetailsOnAFlatImageLeaveAResetMaskAt6406)
{
    const int w = 5, h = 4, n = w * h;
    const MaskRGB src(size_t(n) * 3, 23456);
    MP_Params p = MakeMaskImageParams(w, h);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.5f;
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskDetail(w, h, img.data(), img.data(), 6, 6, &p), 0);
    EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, 6406));
    EXPECT_EQ(MaskImageMaskCopy(n), MaskMap(n, 6406));
    EXPECT_EQ(img, src);
}

// Tests 0.59 and 0.6 to fix the side of the threshold on which 0.6 falls. The image is flat
// because a stretch would hide the plain 65535 - value relation.
TEST_F(MaskImage, InvertActsFromPointSixAndNonDetailsTheOtherWay)
{
    const int w = 4, h = 3, n = w * h;
    const MaskRGB src(size_t(n) * 3, 40000);
    struct SCase
    {
        MP_KernelDriverFn* fn;
        float invert;
        unsigned short expect;
    };
    MP_Params base = MakeMaskImageParams(w, h);
    base.p[0][0] = 0.5f;
    base.p[2][0] = 0.5f;
    const int l = MaskImageLum(src.data());
    // Input 40000 has luminance 39995 and maps to 39996, so the inverted case expects 25539.
    const auto lum = static_cast<unsigned short>(int((float(l) * kMaskImageK * (1.0f - 0.0000505f) + 0.0000505f) * 65535.0f));
    // NonDetails at 0.5 is the detail map at 0.5 (6406 when flat).
    const SCase cases[] = {
        {MP_calcPixelMaskLuminance, 0.59f, lum},
        {MP_calcPixelMaskLuminance, 0.6f, static_cast<unsigned short>(65535 - lum)},
        {MP_calcPixelMaskNonDetail, 0.59f, 65535 - 6406},
        {MP_calcPixelMaskNonDetail, 0.6f, 6406},
    };
    for (const SCase& c : cases) {
        MP_Params p = base;
        p.p[3][0] = c.invert;
        MP_AllocPipelineBuffers(w, h, 1);
        MaskRGB img = src;
        ASSERT_EQ(c.fn(w, h, img.data(), img.data(), 6, 6, &p), 0);
        EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, c.expect)) << c.invert;
        // NonDetails erodes the flat running mask, which keeps it flat.
        EXPECT_EQ(MaskImageMaskCopy(n), MaskMap(n, c.expect)) << c.invert;
    }
}

TEST_F(MaskImage, MinMaxWindowIncludesBothBounds)
{
    // lumr 1 makes the luminance the red value.
    const float lo = 0.8f * 0.999f, hi = lo + 0.001f;
    // The white point, 0.5, lies below the black point, so the upper bound is derived from the
    // lower one and a narrow window of 0.001 remains.
    EXPECT_NEAR(lo, 0.7992f, 1e-6f);
    EXPECT_NEAR(hi, 0.8002f, 1e-6f);
    int first = 0, last = 65535;
    // Walks to the outermost 16-bit values inside the window, using the same float product as the
    // comparison so that rounding cannot shift the edge. The range 0.7992..0.8002 gives 52376 to
    // 52441.
    while (float(first) * kMaskImageK < lo)
        ++first;
    while (float(last) * kMaskImageK > hi)
        --last;
    const int values[] = {first - 1, first, last, last + 1, 0, 65535};
    const int w = 6, h = 1;
    MaskRGB src(size_t(w) * 3, 0);
    for (int i = 0; i < w; ++i)
        src[size_t(i) * 3] = static_cast<unsigned short>(values[i]);
    MP_Params p = MakeMaskImageParams(w, h);
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    p.p[0][0] = 0.8f;  // "Schwarzpunkt"
    p.p[1][0] = 0.5f;  // "Weißpunkt" below it
    p.p[3][0] = 0.5f;
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskMinMax(w, h, img.data(), img.data(), 6, 6, &p), 0);
    // A selected pixel reads 65532 because the stretch tops out there. The neighbours one step
    // outside and both ends of the range stay at 0.
    EXPECT_EQ(MaskImageWorkCopy(w), (MaskMap{0, 65532, 65532, 0, 0, 0}));
}

TEST_F(MaskImage, MinMaxBoundsThatMeetALuminanceExactlyStillSelectIt)
{
    // Row values whose bounds equal l k of some 16-bit luminance exactly.
    int lLo = -1, lHi = -1;
    // Dividing by 0.999 and multiplying back does not always return the same float, so the loops
    // below search for a luminance where it does. Only then does the test tell an inclusive
    // comparison from a strict one.
    float pLo = 0.0f, pHi = 0.0f;
    for (int l = 20000; l < 30000 && lLo < 0; ++l) {
        const float y = float(l) * kMaskImageK, p = y / 0.999f;
        // The second condition makes sure the next lower luminance is a distinct float below the
        // bound and so must be excluded.
        if (p * 0.999f == y && float(l - 1) * kMaskImageK < y) {
            lLo = l;
            pLo = p;
        }
    }
    for (int l = 40000; l < 50000 && lHi < 0; ++l) {
        // Inverts the upper bound, p * 0.999 + 0.001, to find the slider value that lands on y.
        const float y = float(l) * kMaskImageK, p = (y - 0.001f) / 0.999f;
        if (p * 0.999f + 0.001f == y && float(l + 1) * kMaskImageK > y) {
            lHi = l;
            pHi = p;
        }
    }
    // A value of -1 means the search found nothing. Stopping here keeps the rest from running on
    // meaningless bounds.
    ASSERT_GT(lLo, 0);
    ASSERT_GT(lHi, 0);
    const int values[] = {lLo - 1, lLo, lHi, lHi + 1};
    const int w = 4, h = 1;
    MaskRGB src(size_t(w) * 3, 0);
    for (int i = 0; i < w; ++i)
        src[size_t(i) * 3] = static_cast<unsigned short>(values[i]);
    MP_Params p = MakeMaskImageParams(w, h);
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    p.p[0][0] = pLo;
    p.p[1][0] = pHi;
    p.p[3][0] = 0.5f;
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskMinMax(w, h, img.data(), img.data(), 6, 6, &p), 0);
    EXPECT_EQ(MaskImageWorkCopy(w), (MaskMap{0, 65532, 65532, 0}));
}

// Luminance 19997 must come out as int(0.3 * 65535) = 19660, so a driver that passed the luminance
// straight through would fail.
TEST_F(MaskImage, GradationMapsTheLuminanceThroughItsCurve)
{
    const int w = 3, h = 3, n = w * h;
    const MaskRGB src(size_t(n) * 3, 20000);
    MP_Params p = MakeMaskImageParams(w, h);
    p.p[1][0] = 0.5f;
    optest::SetCurve(&p, 4, 0.3f, 0.3f);
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskGradation(w, h, img.data(), img.data(), 6, 6, &p), 0);
    EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, static_cast<unsigned short>(int(0.3f * 65535.0f))));
}

// The image is flat, so any pattern in the map comes from pixel position alone. Four cells of 8 x
// 8 fit, and the first is compared with its diagonal neighbour, a shift of eight in both
// directions.
TEST_F(MaskImage, BlockGridRepeatsEveryEightPixels)
{
    const int w = 16, h = 16, n = w * h;
    const MaskRGB src(size_t(n) * 3, 30000);
    MP_Params p = MakeMaskImageParams(w, h);
    p.p[0][0] = 0.5f;
    p.p[2][0] = 0.5f;
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskArtifacts(w, h, img.data(), img.data(), 6, 6, &p), 0);
    const MaskMap m = MaskImageWorkCopy(n);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(m[size_t(y) * w + x], m[size_t(y + 8) * w + x + 8]);
        }
    // Corners of a cell are farthest from its centre: stretched to the top.
    EXPECT_EQ(m[0], 65532);
    EXPECT_LT(m[size_t(3) * w + 3], 1000);
}

// The flat detail level 6406 is blended half and half with white: 3203 + 32767.5, cut to 35970.
// Both drivers must agree on it.
TEST_F(MaskImage, StrengthPullsTheDetailMapTowardWhiteWithoutStretchingTheMask)
{
    const int w = 4, h = 4, n = w * h;
    const MaskRGB src(size_t(n) * 3, 12345);
    for (MP_KernelDriverFn* fn : {MP_CalcMaskDetailWithStrength, MP_MaskDetailLevel}) {
        MP_Params p = MakeMaskImageParams(w, h);
        p.p[0][0] = 0.5f;
        p.p[2][0] = 0.5f;
        p.p[5][0] = 0.5f;
        MP_AllocPipelineBuffers(w, h, 1);
        MaskRGB img = src;
        ASSERT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &p), 0);
        const auto expect = static_cast<unsigned short>(int(6406.0f * 0.5f + 0.5f * 65535.0f));
        EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, expect));
        EXPECT_EQ(MaskImageMaskCopy(n), MaskMap(n, expect));
    }
}

TEST_F(MaskImage, TwoMasksTakeTheMinimumOfBothMapsThenStretch)
{
    const int w = 9, h = 7, n = w * h;
    const MaskRGB src = MakeMaskImageNoise(w, h, 11);
    MP_Params p = MakeMaskImageParams(w, h);
    p.p[0][0] = 0.6f;
    p.p[2][0] = 0.5f;
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB img = src;
    ASSERT_EQ(MP_calcPixelMaskLuminance(w, h, img.data(), img.data(), 6, 6, &p), 0);
    // Saved now because the second driver overwrites the work buffer.
    const MaskMap first = MaskImageWorkCopy(n);
    // The 0 keeps the running mask from the first driver; a reset here would leave the second map
    // alone in the result.
    MP_AllocPipelineBuffers(w, h, 0);
    ASSERT_EQ(MP_calcPixelMaskSaturation(w, h, img.data(), img.data(), 6, 6, &p), 0);
    const MaskMap second = MaskImageWorkCopy(n);
    MaskMap expect(n);
    for (int i = 0; i < n; ++i)
        expect[size_t(i)] = std::min(first[size_t(i)], second[size_t(i)]);
    NormaliseMaskImageRef(expect);
    // If both maps were equal, the minimum would prove nothing about combining.
    EXPECT_NE(first, second);
    EXPECT_EQ(MaskImageMaskCopy(n), expect);
}

TEST_F(MaskImage, WithoutPipelineBuffersEveryDriverReturnsMinusTwoAndWritesNothing)
{
    const int w = 6, h = 5;
    const MaskRGB src = MakeMaskImageNoise(w, h, 3);
    for (const auto& [name, fn] : kMaskImageAll) {
        MP_FreePipelineBuffers(1);
        MP_Params p = MakeMaskImageParams(w, h);
        // Showing the mask at full strength means a driver that went on regardless would visibly
        // change the output. The fill value 7 marks samples that were never written.
        p.p[4][0] = 1.0f;
        MaskRGB in = src, out(src.size(), 7);
        EXPECT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &p), -2) << name;
        EXPECT_EQ(out, MaskRGB(src.size(), 7)) << name;
        // Buffers smaller than the image count as missing.
        MP_AllocPipelineBuffers(w, h - 1, 1);
        EXPECT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &p), -2) << name;
        EXPECT_EQ(out, MaskRGB(src.size(), 7)) << name;
        // The undersized mask must still hold its reset value, which shows that the size check
        // comes before any write to it. Only h - 1 rows may be read here.
        EXPECT_EQ(MaskImageMaskCopy(w * (h - 1)), MaskMap(size_t(w) * (h - 1), 65535)) << name;
        EXPECT_EQ(in, src) << name;
    }
}

TEST_F(MaskImage, WithoutALuminanceMapNothingIsWritten)
{
    const int w = 6, h = 5, n = w * h;
    const MaskRGB src = MakeMaskImageNoise(w, h, 4);
    for (const auto& [name, fn] : kMaskImageAll) {
        MP_AllocPipelineBuffers(w, h, 1);
        // A marker unlike the reset value, so that even a partly written map shows up.
        std::fill(MP_GetPipelineMaskWorkBuffer(), MP_GetPipelineMaskWorkBuffer() + n, 1234);
        MP_Params p = MakeMaskImageParams(w, h);
        p.p[4][0] = 1.0f;
        p.p[5][0] = 1.0f;
        MaskRGB in = src, out(src.size(), 7);
        // Makes the first allocation after this point fail. It has to follow
        // MP_AllocPipelineBuffers, otherwise the failure would hit the setup and the driver would
        // report -2 instead of -1.
        MP_SetAllocFailAt(1);
        EXPECT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &p), -1) << name;
        // Switched off before the next round, which must be able to allocate its pipeline buffers.
        MP_SetAllocFailAt(0);
        EXPECT_EQ(out, MaskRGB(src.size(), 7)) << name;
        EXPECT_EQ(MaskImageMaskCopy(n), MaskMap(n, 65535)) << name;
        EXPECT_EQ(MaskImageWorkCopy(n), MaskMap(n, 1234)) << name;
    }
}

// In-place calls could read pixels they have already replaced; separate buffers cannot. Equal
// images therefore show that the order of reads and writes does not matter, both with the mask
// hidden and with it blended in.
TEST_F(MaskImage, TwoBuffersGiveTheImageOfOneBufferInPlace)
{
    const int w = 11, h = 9, n = w * h;
    const MaskRGB src = MakeMaskImageNoise(w, h, 5);
    for (float show : {0.0f, 0.7f}) {
        for (const auto& [name, fn] : kMaskImageAll) {
            MP_Params p = MakeMaskImageParams(w, h);
            p.p[0][0] = 0.4f;
            p.p[1][0] = 0.04f;
            p.p[2][0] = 0.6f;
            p.p[3][0] = 0.3f;
            p.p[4][0] = show;
            optest::SetCurve(&p, 4, 0.1f, 0.9f);
            p.p[4][0] = show;  // the curve's first x is not read
            p.p[5][0] = show;  // MinMax shows from row 5
            // The drivers take a pointer to modifiable parameters, so the second run gets its own
            // copy taken before the first.
            MP_Params q = p;
            MP_AllocPipelineBuffers(w, h, 1);
            MaskRGB inPlace = src;
            ASSERT_EQ(fn(w, h, inPlace.data(), inPlace.data(), 6, 6, &p), 0) << name;
            const MaskMap mask = MaskImageMaskCopy(n);
            // Resets the mask again so that both runs start from the same state.
            MP_AllocPipelineBuffers(w, h, 1);
            MaskRGB in = src, out(src.size(), 7);
            ASSERT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &q), 0) << name;
            EXPECT_EQ(out, inPlace) << name << " show " << show;
            EXPECT_EQ(MaskImageMaskCopy(n), mask) << name;
            EXPECT_EQ(in, src) << name;
        }
    }
}

TEST_F(MaskImage, RowsOutsideTheirRangeCountAsTheNearestEnd)
{
    const int w = 8, h = 6, n = w * h;
    const MaskRGB src = MakeMaskImageNoise(w, h, 6);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [name, fn] : kMaskImageAll) {
        // The tame set is copied before the loop, so the two differ in the first column of the
        // rows and nowhere else.
        MP_Params wild = MakeMaskImageParams(w, h), tame = wild;
        // NaN has no nearest end and counts as 0, like the negative values; 7 and 1e30 count as 1.
        // A clamp built on comparisons alone could let NaN through, so it appears in two rows.
        const float wildRows[6] = {nan, 7.0f, -3.0f, 1e30f, -0.5f, nan};
        const float tameRows[6] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        for (int r = 0; r < 6; ++r) {
            wild.p[r][0] = wildRows[r];
            tame.p[r][0] = tameRows[r];
        }
        MP_AllocPipelineBuffers(w, h, 1);
        MaskRGB a = src;
        ASSERT_EQ(fn(w, h, a.data(), a.data(), 6, 6, &wild), 0) << name;
        const MaskMap mask = MaskImageMaskCopy(n);
        MP_AllocPipelineBuffers(w, h, 1);
        MaskRGB b = src;
        ASSERT_EQ(fn(w, h, b.data(), b.data(), 6, 6, &tame), 0) << name;
        EXPECT_EQ(MaskImageMaskCopy(n), mask) << name;
        EXPECT_EQ(a, b) << name;
    }
    // A huge scale factor bounds the blur at the image's longer side.
    MP_Params p = MakeMaskImageParams(w, h);
    p.previewscalingfactor = 1e30f;
    // The image is 8 x 6, so the radius stops at 8. A NaN factor below gives no blur at all.
    EXPECT_EQ(MP_MaskBlurRadius(1.0f, &p, w, h), 8.0f);
    p.previewscalingfactor = nan;
    EXPECT_EQ(MP_MaskBlurRadius(1.0f, &p, w, h), 0.0f);
}

// The single-threaded run comes first and is the reference. Equality is exact because splitting
// rows among threads must not change rounding or let one thread read what another has yet to
// finish.
TEST_F(MaskImage, ResultsAreBitIdenticalOnOneThreeAndEightThreads)
{
    const int w = 37, h = 29, n = w * h;
    const MaskRGB src = MakeMaskImageNoise(w, h, 7);
    for (const auto& [name, fn] : kMaskImageAll) {
        MaskMap firstMask;
        MaskRGB firstImage;
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            MP_Params p = MakeMaskImageParams(w, h);
            p.p[0][0] = 0.35f;
            p.p[1][0] = 0.05f;
            p.p[2][0] = 0.8f;
            p.p[3][0] = 0.2f;
            optest::SetCurve(&p, 4, 0.9f, 0.2f);
            p.p[4][0] = 0.5f;  // the curve's first x is not read
            p.p[5][0] = 0.6f;
            // The reset matters here too: a mask left by the previous thread count would mix into
            // the minimum and could hide a difference.
            MP_AllocPipelineBuffers(w, h, 1);
            MaskRGB img = src;
            ASSERT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &p), 0) << name;
            // An empty reference marks the first pass for this driver; the image is not empty, so
            // later passes take the comparison below.
            if (firstMask.empty()) {
                firstMask = MaskImageMaskCopy(n);
                firstImage = img;
                continue;
            }
            EXPECT_EQ(MaskImageMaskCopy(n), firstMask) << name << " " << threads;
            EXPECT_EQ(img, firstImage) << name << " " << threads;
        }
    }
}

// Runs removal in live preview mode, then checks that the mask and image buffers are gone and that
// the picture was copied through unchanged. The parameters are null because removal works without
// them.
TEST_F(MaskImage, RemovalFreesTheBuffersAndKeepsTheImage)
{
    const int w = 4, h = 4;
    const MaskRGB src = MakeMaskImageFixture(eFixtureStep);
    MP_UI_SetLivePreviewMode(1);
    MP_AllocPipelineBuffers(w, h, 1);
    MaskRGB in = src, out(src.size(), 7);
    EXPECT_EQ(MP_calcPixelMaskRemove(w, h, in.data(), out.data(), 6, 6, nullptr), 0);
    // Preview mode is global, so it is put back to 0 straight after the call.
    MP_UI_SetLivePreviewMode(0);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
    EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr);
    EXPECT_EQ(out, src);
    // Without buffers it still succeeds.
    EXPECT_EQ(MP_calcPixelMaskRemove(w, h, in.data(), in.data(), 6, 6, nullptr), 0);
}

} // namespace mask_image_test
