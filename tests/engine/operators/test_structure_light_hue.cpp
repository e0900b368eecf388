// Hue-range shift and exposure, vignette and centre light against values
// worked out by hand on small images.
#include "engine/operators/structure/mp_structure_frame.h"
#include "tests/engine/operators/operator_test_util.h"

#include <cmath>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_light_hue_test {

namespace {

using optest::At;
using optest::Image;

// Adds nothing to the base fixture. It exists to give these tests their own suite name and their
// access to the operator helpers.
class StructureLightHue : public optest::OperatorTest
{
};

// Starts from a fully zeroed record, so each slider, curve and combo entry that a builder below
// doesn't set reads as 0. The luminance weights add up to 1, so a grey has its own value as
// luminance.
MP_Params BaseParams()
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    return p;
}

// Hue rows at 0.5, combo (method, opacity).
MP_Params HueParams(float method = 0, float opacity = 100)
{
    MP_Params p = BaseParams();
    // 0.5 is the neutral position of all six hue sliders, as the hand calculation below maps a
    // slider s to s * 2 - 1, which gives 0 here.
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = 0.5f;
    p.p[6][0] = method;
    p.p[6][1] = opacity;
    return p;
}

// A colour chart: hues all round at several saturations and brightnesses.
Image ColourChart(int& w, int& h)
{
    // The caller gets the size through the references. The 36 columns step the hue by 10 degrees;
    // the 12 rows raise saturation from 0.15 to 0.92 and brightness from 0.05 to 0.93, so no
    // channel passes full scale in the cast further down.
    w = 36;
    h = 12;
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double hue = x * 10.0, sat = 0.15 + 0.07 * (y % 12), val = 0.05 + 0.08 * y;
            // The usual HSV construction: c is the spread between largest and smallest channel, hp
            // the hue in sixths of a turn, xx the middle channel. Hue 30 gives hp = 0.5 and xx = c
            // * (1 - |0.5 - 1|) = c / 2.
            const double c = val * sat, hp = hue / 60.0, xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
            double r = 0, g = 0, b = 0;
            // The largest hue is 350 degrees, so int(hp) runs from 0 to 5 and the default label
            // stands for sector 5 alone.
            switch (int(hp)) {
            case 0: r = c; g = xx; break;
            case 1: r = xx; g = c; break;
            case 2: g = c; b = xx; break;
            case 3: g = xx; b = c; break;
            case 4: r = xx; b = c; break;
            default: r = c; b = xx; break;
            }
            // Lifting all channels by val - c puts the largest at val without changing hue or
            // spread.
            const double m = val - c;
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>((r + m) * 65535),
                             static_cast<unsigned short>((g + m) * 65535), static_cast<unsigned short>((b + m) * 65535));
        }
    return img;
}

TEST_F(StructureLightHue, NeutralSlidersKeepAColourChart)
{
    // Left unset on purpose: ColourChart writes both before anything reads them.
    int w, h;
    const Image chart = ColourChart(w, h);
    for (float method : {0.0f, float(optest::kKeepMethod)}) {
        SCOPED_TRACE(method);
        // The exposure factor is exactly 1: the round trip only.
        EXPECT_EQ(optest::RunOp("MP_calcPixelHueExpose", w, h, chart, HueParams(method)), optest::RoundTrip(chart));
        // The shift reads the squared colour back through the square-root
        // table: between that value and the round trip.
        const Image out = optest::RunOp("MP_calcPixelHueShift", w, h, chart, HueParams(method));
        for (size_t i = 0; i < chart.size(); ++i) {
            // The table index may land one entry either way of the square.
            const double v = chart[i] / 65535.0, k = std::floor(v * v * 65535.0);
            // The clamp matters for black, where k - 1 is -1 and the square root would otherwise
            // be NaN.
            auto via = [](double index) { return int(std::sqrt(std::max(0.0, index) / 65535.0) * 65535.0); };
            const int rt = optest::RoundTrip(chart[i]);
            // Either of the two values can be the smaller one, so both bounds are taken by min and
            // max, with one further step for truncation. The 6553 from above has entry roots 6546
            // and 6556 to either side.
            ASSERT_GE(out[i], std::min(via(k - 1), rt) - 1) << i;
            ASSERT_LE(out[i], std::max(via(k + 1), rt) + 1) << i;
        }
    }
}

// Greys have no hue: at any slider setting they keep their value, and black
// stays black.
TEST_F(StructureLightHue, GreysAndBlackStay)
{
    // The dark rows run from 0 to 2551 in steps of 10, the others up to 65283 in steps of 256, so
    // all values fit 16 bits. Black occurs at pixel (0, 0).
    const int w = 256, h = 4;
    Image ramp(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dense at the dark end, where the squares fall below 0.001.
            const int v = y < 2 ? x * 10 + y : x * 256 + y;
            optest::SetPixel(ramp, w, x, y, v, v, v);
        }
    for (const char* name : {"MP_calcPixelHueShift", "MP_calcPixelHueExpose"})
        for (float s : {0.0f, 1.0f, 0.8f})
            for (float method : {0.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << name << " " << s << " " << method);
                MP_Params p = HueParams(method, 100);
                // All six sliders move together, so the test doesn't depend on which hue range a
                // grey is assigned to.
                for (int k = 0; k < 6; ++k)
                    p.p[k][0] = s;
                EXPECT_EQ(optest::RunOp(name, w, h, ramp, p), optest::RoundTrip(ramp));
            }
}

TEST_F(StructureLightHue, RedTurnsToCyan)
{
    const int w = 3, h = 2;
    const Image red = fusiontest::Flat(w, h, 65535, 0, 0);
    for (float method : {0.0f, float(optest::kKeepMethod)}) {
        MP_Params p = HueParams(method);
        // A slider turns by (s - 0.5) * 360 degrees, so 1.0 is half a turn and takes red at 0
        // degrees to cyan at 180.
        p.p[0][0] = 1.0f;
        const Image out = optest::RunOp("MP_calcPixelHueShift", w, h, red, p);
        for (int i = 0; i < w * h; ++i) {
            // One step of slack at either end absorbs the square-root table; a wrong angle would
            // leave a channel far from 0 or full scale.
            EXPECT_LE(out[3 * i], 1) << method;
            EXPECT_GE(out[3 * i + 1], 65534) << method;
            EXPECT_GE(out[3 * i + 2], 65534) << method;
        }
        // The red slider does not touch pure green.
        const Image green = fusiontest::Flat(w, h, 0, 65535, 0);
        // Compared with the source itself, without tolerance: channels of 0 and 65535 must come
        // back exactly under both methods.
        EXPECT_EQ(optest::RunOp("MP_calcPixelHueShift", w, h, green, p), green);
    }
    // Green turned by +60 degrees on its own slider: cyan as well.
    MP_Params p = HueParams();
    // (240 / 360 - 0.5) * 360 = 60, which moves green from 120 to 180 degrees. Row 2 belongs to
    // the range centred on 120.
    p.p[2][0] = 240.0f / 360.0f;
    const Image out = optest::RunOp("MP_calcPixelHueShift", w, h, fusiontest::Flat(w, h, 0, 65535, 0), p);
    EXPECT_LE(At(out, w, 1, 1, 0), 1);
    EXPECT_GE(At(out, w, 1, 1, 1), 65534);
    EXPECT_GE(At(out, w, 1, 1, 2), 65534);
}

TEST_F(StructureLightHue, RangeWeights)
{
    // Run once so that the curve tables are filled.
    optest::RunOp("MP_calcPixelHueShift", 2, 2, optest::Grey(2, 2, 100), HueParams());
    // 30 degrees is the border between the ranges centred on 0 and 60. The shift weight ends there
    // at exactly 0, while the exposure weight keeps a tiny positive rest, so the two must not be
    // treated as one function.
    EXPECT_EQ(MP_HueShiftWeight(30.0f), 0.0f);
    EXPECT_GT(MP_HueExposeWeight(30.0f), 5e-7f);
    EXPECT_LT(MP_HueExposeWeight(30.0f), 2e-6f);
    struct Case
    {
        float H;
        int range;
        float d;
        float shift;
    };
    // The ranges are 60 degrees wide and wrap: 345 belongs to range 0 at distance 15. At that
    // distance the shift weights equal 0.5 raised to 1, 1, 0.8, 0.6, 0.5 and 0.6 for ranges 0 to
    // 5, so each range has its own falloff.
    const Case cases[] = {
        {0, 0, 0, 1},      {345, 0, 15, 0.5f},   {15, 0, 15, 0.5f},    {60, 1, 0, 1},   {75, 1, 15, 0.5f},
        {120, 2, 0, 1},    {135, 2, 15, 0.5743492f}, {180, 3, 0, 1}, {195, 3, 15, 0.6597540f},
        {240, 4, 0, 1},    {255, 4, 15, 0.7071068f}, {300, 5, 0, 1}, {285, 5, 15, 0.6597540f},
    };
    for (const Case& c : cases) {
        // -1 is no possible distance, so a call that leaves d unwritten shows up in the comparison
        // below.
        float d = -1;
        EXPECT_EQ(MP_HueRange(c.H, d), c.range) << c.H;
        EXPECT_FLOAT_EQ(d, c.d) << c.H;
        EXPECT_NEAR(MP_HueShiftWeight(c.H), c.shift, 2e-5f) << c.H;
        // The exposure weight falls in a straight line and is the same for all ranges: distance 15
        // gives 1 - 15 / 30 = 0.5.
        EXPECT_NEAR(MP_HueExposeWeight(c.H), 1.0f - c.d / 30.0f, 1e-5f) << c.H;
    }
}

// Hue exposure of an orange pixel with the red slider at 1, worked out in
// double precision from the squared channels.
TEST_F(StructureLightHue, ExposureByHand)
{
    const int w = 2, h = 2;
    const unsigned short px[3] = {40000, 20000, 10000};
    const Image img = fusiontest::Flat(w, h, px[0], px[1], px[2]);
    const double c[3] = {px[0] / 65535.0, px[1] / 65535.0, px[2] / 65535.0};
    // Hue and saturation come from squared channels, while the luminance further down uses the
    // plain ones. Here the squares stand as 16 : 4 : 1, so H = 3 / 15 * 60 = 12, S = 15 / 16 and
    // wgt = 0.6.
    const double R2 = c[0] * c[0], G2 = c[1] * c[1], B2 = c[2] * c[2];
    const double delta = R2 - B2, H = (G2 - B2) / delta * 60.0;  // red is largest
    const double S = delta / R2, wgt = 1.0 - H / 30.0;
    const double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    for (float slider : {1.0f, 0.0f, 0.75f}) {
        const double I = slider * 2.0 - 1.0;
        // With the slider at 1 the factor is about 1.724, at 0 about 0.276 and at 0.75 about
        // 1.362. The 0.001 keeps the quotient defined for black and fades the effect out in very
        // dark pixels.
        const double factor = 1.0 + std::sqrt(wgt) * S * I * lum / (lum + 0.001);
        MP_Params p = HueParams();
        p.p[0][0] = slider;
        // Set to the opposite of the red slider, so any influence of the neighbouring range would
        // pull the result away from the expected value.
        p.p[1][0] = 1.0f - slider;  // the yellow range is not this pixel's
        const Image out = optest::RunOp("MP_calcPixelHueExpose", w, h, img, p);
        for (int k = 0; k < 3; ++k) {
            // The clamp is needed at slider 1: red would reach 40000 * 1.724, about 68970, and
            // must stop at 65535.
            const double e = std::min(1.0, std::max(0.0, c[k] * factor)) * 65535.0;
            EXPECT_NEAR(At(out, w, 1, 0, k), e, 1.5) << slider << " " << k;
        }
    }
}

// ---- Vignette ----------------------------------------------------------------------

MP_Params VignetteParams(float intensity, float sharpness, float aspect, float cx, float cy, float tr, float tg,
                         float tb, float method = 0, float opacity = 100)
{
    // The tint sits in columns 2 to 4 of row 4; columns 0 and 1 of that row stay 0. VignetteByHand
    // reads the same layout, so both must change together.
    MP_Params p = BaseParams();
    p.p[0][0] = intensity;
    p.p[1][0] = sharpness;
    p.p[2][0] = aspect;
    p.p[3][0] = cx;
    p.p[3][1] = cy;
    p.p[4][2] = tr;
    p.p[4][3] = tg;
    p.p[4][4] = tb;
    p.p[5][0] = method;
    p.p[5][1] = opacity;
    return p;
}

Image Colourful(int w, int h)
{
    // Red rises with x and green falls with y, so neighbours differ. Blue wraps modulo 65536 in
    // the cast once 300 * x * y passes 56535, which is harmless because the sequence stays the
    // same on each run.
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>(20000 + 900 * x),
                             static_cast<unsigned short>(40000 - 700 * y), static_cast<unsigned short>(9000 + 300 * x * y));
    return img;
}

TEST_F(StructureLightHue, VignetteNeutralCentreAndCorners)
{
    const int w = 41, h = 31;
    const Image img = Colourful(w, h);
    // The operator measures from x / w and y / h, so these fractions put the centre exactly on
    // pixel (20, 15), where both distances vanish.
    const float cx = 20.0f / 41.0f, cy = 15.0f / 31.0f;
    for (float method : {0.0f, float(optest::kKeepMethod)}) {
        SCOPED_TRACE(method);
        // With method 0 a neutral slider must hand back the source bit for bit; with the other
        // method the values pass through the conversion to unit range and back.
        const Image same = method == 0.0f ? img : optest::RoundTrip(img);
        // Intensity 0.5 means strength 0, so the strong tint passed here must not show at all.
        EXPECT_EQ(optest::RunOp("MP_calcPixelVignette", w, h, img,
                                VignetteParams(0.5f, 0.1f, 0.5f, cx, cy, 0.2f, 0.7f, 1.0f, method)),
                  same);
        for (float intensity : {0.0f, 0.2f, 0.8f, 1.0f}) {
            const Image out = optest::RunOp("MP_calcPixelVignette", w, h, img,
                                            VignetteParams(intensity, 0.3f, 0.2f, cx, cy, 0.2f, 0.7f, 1.0f, method));
            // At distance 0 the falloff is 1 and the tint weight vanishes, so source and effect
            // agree for any intensity.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(At(out, w, 20, 15, k), At(img, w, 20, 15, k), 1) << intensity;
            EXPECT_NE(At(out, w, 0, 0, 0), At(img, w, 0, 0, 0));
        }
        // At intensity 0 the falloff in the corners is practically 0, and the weight of the
        // source, 1 - sqrt(3.9), is negative. The sum falls below 0 and is clamped to black.
        const Image dark = optest::RunOp("MP_calcPixelVignette", w, h, img,
                                         VignetteParams(0.0f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 1, 1, method));
        for (int x : {0, w - 1})
            for (int y : {0, h - 1})
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(At(dark, w, x, y, k), 0) << x << " " << y;
    }
}

TEST_F(StructureLightHue, VignetteNeutralTintsNeverTint)
{
    const int w = 30, h = 20;
    const Image img = Colourful(w, h);
    const Image grey = optest::Grey(w, h, 30000);
    for (float intensity : {0.1f, 0.9f})
        for (float method : {0.0f, float(optest::kKeepMethod)}) {
            SCOPED_TRACE(testing::Message() << intensity << " " << method);
            const Image white =
                optest::RunOp("MP_calcPixelVignette", w, h, img, VignetteParams(intensity, 0.2f, 0.5f, 0.5f, 0.5f, 1, 1, 1, method));
            // Three equal tint values count as no tint whatever their size: even 0, 0, 0 must give
            // the same bits as 1, 1, 1 and not darken the picture.
            for (float t : {0.5f, 0.0f})
                EXPECT_EQ(optest::RunOp("MP_calcPixelVignette", w, h, img,
                                        VignetteParams(intensity, 0.2f, 0.5f, 0.5f, 0.5f, t, t, t, method)),
                          white);
            const Image g = optest::RunOp("MP_calcPixelVignette", w, h, grey,
                                          VignetteParams(intensity, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, method));
            for (int i = 0; i < w * h; ++i) {
                ASSERT_EQ(g[3 * i], g[3 * i + 1]) << i;
                ASSERT_EQ(g[3 * i], g[3 * i + 2]) << i;
            }
            const Image red = optest::RunOp("MP_calcPixelVignette", w, h, grey,
                                            VignetteParams(intensity, 0.2f, 0.5f, 0.5f, 0.5f, 1, 0, 0, method));
            // One differing pixel is enough, since around the centre the tint weight is 0 and red
            // keeps equal to green there.
            int tinted = 0;
            for (int i = 0; i < w * h; ++i)
                tinted += red[3 * i] != red[3 * i + 1] ? 1 : 0;
            EXPECT_GT(tinted, 0);
        }
}

// One pixel of the vignette in double precision, the falloff read from the
// table entry the ratio falls on.
double VignetteByHand(const MP_Params& p, int w, int h, int x, int y, const unsigned short px[3], int k, bool plain)
{
    const double I = (p.p[0][0] - 0.5) * 3.9, n = 3.0 * std::pow(5.0 * p.p[1][0] + 1.0, 2.0), a = p.p[2][0];
    const double m = std::min(w, h);
    // The aspect value blends between a circle (a = 0, both axes measured against the shorter
    // side) and an ellipse with the picture's proportions (a = 1). For 9 x 7 and a = 0.25 the x
    // factor is 9 / 7 * 0.75 + 0.25 = 1.214.
    const double dx = (double(x) / w - p.p[3][0]) * (w / m * (1 - a) + a);
    const double dy = (double(y) / h - p.p[3][1]) * (h / m * (1 - a) + a);
    // |I| stays at or below 1.95, so z is at least 0.05 and the length can't be 0, even at the
    // centre.
    const double z = 2 - std::fabs(I), len = std::sqrt(dx * dx + dy * dy + z * z);
    double V = std::pow(std::floor(z / len * 65535.0) / 65535.0, n);
    // The tint weight is taken from the falloff before it is inverted for brightening, so it
    // behaves alike for both signs of I: no source colour below V = 0.25, no tint above 0.75.
    const double Wt = std::clamp((V - 0.25) * 2, 0.0, 1.0);
    if (I > 0)
        V = 1 / V;
    // s passes 1 as soon as |I| exceeds 0.5, and the source then enters with a negative weight.
    // The plain path calculates in 0 to 65535, the layered one in 0 to 1; scale switches between
    // them.
    const double s = std::sqrt(std::fabs(2 * I)), scale = plain ? 1.0 : 1.0 / 65535.0;
    double c[3];
    // In the plain path the effect sees each channel as at least 1, while the share of the source
    // added at the end uses the raw value.
    for (int i = 0; i < 3; ++i)
        c[i] = (plain ? std::max(1.0, double(px[i])) : double(px[i])) * scale;
    const double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    const double t = lum * p.p[4][2 + k] * (1 - Wt) + Wt * c[k];
    const double e = t * s * V + (1 - s) * px[k] * scale;
    return std::clamp(e / scale, 0.0, 65535.0);
}

TEST_F(StructureLightHue, VignetteByHand)
{
    const int w = 9, h = 7;
    const Image img = Colourful(w, h);
    const MP_Params cases[] = {
        VignetteParams(0.2f, 0.3f, 0.25f, 0.4f, 0.6f, 1.0f, 0.5f, 0.25f),
        VignetteParams(0.7f, 0.0f, 0.9f, 0.5f, 0.3f, 0.2f, 0.9f, 0.4f),
        VignetteParams(0.35f, 0.05f, 0.0f, 0.6f, 0.5f, 1.0f, 0.5f, 0.25f, float(optest::kKeepMethod)),
    };
    for (const MP_Params& p : cases) {
        const bool plain = p.p[5][0] == 0.0f;
        const Image out = optest::RunOp("MP_calcPixelVignette", w, h, img, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned short* px = &img[(size_t(y) * w + x) * 3];
                for (int k = 0; k < 3; ++k) {
                    const double e = VignetteByHand(p, w, h, x, y, px, k, plain);
                    // The allowance grows with the value, because the operator works in single
                    // precision and raises to a high power: at 40000 it is 2 + 40 steps.
                    EXPECT_NEAR(At(out, w, x, y, k), e, 2.0 + 1e-3 * std::max(e, double(px[k]))) << x << " " << y << " " << k;
                }
            }
    }
}

// ---- Centre light ------------------------------------------------------------------

MP_Params CentreParams(float middle, float edges, float aspect, float cx, float cy, float method = 0)
{
    // Both strengths are neutral at 0.5. The edge slider works in reverse: a smaller value gives a
    // larger exponent and so darker edges.
    MP_Params p = BaseParams();
    p.p[0][0] = middle;
    p.p[1][0] = edges;
    p.p[2][0] = aspect;
    p.p[3][0] = cx;
    p.p[3][1] = cy;
    p.p[4][0] = method;
    p.p[4][1] = 100;
    return p;
}

TEST_F(StructureLightHue, CentreLightExponents)
{
    for (float c : {-1.0f, -0.3f, 0.0f, 0.6f, 1.0f})
        for (float e : {-1.0f, 0.2f, 1.0f}) {
            // Inner and outer formula meet at r = 0.5 with exponent 1, so no ring shows between
            // them. The two checks beside it approach that radius from either side.
            EXPECT_FLOAT_EQ(MP_CenterLightExponent(0.5f, c, e), 1.0f);
            EXPECT_NEAR(MP_CenterLightExponent(0.4999f, c, e), 1.0f, 1e-3f);
            EXPECT_NEAR(MP_CenterLightExponent(0.5001f, c, e), 1.0f, 1e-3f);
            EXPECT_FLOAT_EQ(MP_CenterLightExponent(0.0f, c, e), 1.0f - c);
        }
    // r = 3 lies beyond the range where the outer term still grows; with both strengths 0 the
    // exponent must stay 1 there too.
    for (float r : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f, 3.0f})
        EXPECT_FLOAT_EQ(MP_CenterLightExponent(r, 0.0f, 0.0f), 1.0f) << r;
    // At r = 1 with full edge strength the outer formula gives (1 * 1 + 1) cubed = 8, the exponent
    // that the edge pixel is checked with further down.
    EXPECT_FLOAT_EQ(MP_CenterLightExponent(1.0f, 0.0f, 1.0f), 8.0f);

    const int w = 16, h = 16;
    const Image img = Colourful(w, h);
    for (float method : {0.0f, float(optest::kKeepMethod)}) {
        EXPECT_EQ(optest::RunOp("MP_calcPixelCenterLight", w, h, img, CentreParams(0.5f, 0.5f, 0.3f, 0.2f, 0.7f, method)),
                  optest::RoundTrip(img));
        // Pixel (0, 0) lies at r = 1 from a centre at (0, 1) in a circle.
        const Image edge = optest::RunOp("MP_calcPixelCenterLight", w, h, img, CentreParams(0.5f, 0.0f, 0.0f, 0.0f, 1.0f, method));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(At(edge, w, 0, 0, k), std::pow(At(img, w, 0, 0, k) / 65535.0, 8.0) * 65535.0, 1.0);
    }
}

TEST_F(StructureLightHue, CentreLightByHand)
{
    const int w = 11, h = 6;
    const Image img = Colourful(w, h);
    const MP_Params cases[] = {
        CentreParams(0.8f, 0.3f, 0.4f, 0.45f, 0.55f),
        CentreParams(0.1f, 0.9f, 1.0f, 0.7f, 0.2f, float(optest::kKeepMethod)),
    };
    for (const MP_Params& p : cases) {
        // The sliders 0.8 and 0.3 become c = 0.6 and e = (1 - 0.3) * 2 - 1 = 0.4.
        const double c = p.p[0][0] * 2.0 - 1.0, e = (1.0 - p.p[1][0]) * 2.0 - 1.0, a = p.p[2][0];
        const Image out = optest::RunOp("MP_calcPixelCenterLight", w, h, img, p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Dividing by h holds only because h is the shorter side of this 11 x 6 picture. A
                // taller picture would need min(w, h) on both axes, as in VignetteByHand.
                const double dx = (double(x) / w - p.p[3][0]) * (double(w) / h * (1 - a) + a);
                const double dy = (double(y) / h - p.p[3][1]) * (1.0 * (1 - a) + a);
                const double r = std::sqrt(dx * dx + dy * dy);
                // The inner part is 1 - (1 - 2r) * c: r = 0.25 with c = 0.6 gives 0.7 and
                // brightens. The outer part at r = 0.75 with e = 0.4 gives 1.2 cubed = 1.728 and
                // darkens.
                const double ex = r < 0.5 ? 1.0 - (0.5 - 2 * r + 0.5) * c
                                          : std::pow(std::clamp(2 * r - 1, 0.0, 1.0) * e + 1.0, 3.0);
                for (int k = 0; k < 3; ++k) {
                    const double v = std::pow(At(img, w, x, y, k) / 65535.0, ex) * 65535.0;
                    EXPECT_NEAR(At(out, w, x, y, k), std::min(v, 65535.0), 1.5) << x << " " << y << " " << k;
                }
            }
    }
}

}  // namespace

}  // namespace structure_light_hue_test
