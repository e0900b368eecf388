// Style looks: for each look the chain seen through the step seam (operator,
// rows written, footprint, progress offset and scale) against the look's
// table written out here, the result against the chain run by hand, the
// skipped steps of Holga and Lomo, the cross curves, the Indian Summer
// foliage pass against a reference, the final blend with shapes, failures
// (W, a failing step) and thread counts and in-place runs.
#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/styles/mp_styles.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_shapes.h"

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace style_looks_test {

namespace {

using optest::Image;

// ---- Expected chains ---------------------------------------------------------------------

enum EStyleRowKind { eSR_VALUE, eSR_COMBO, eSR_CLEAR, eSR_CURVE, eSR_COLOUR, eSR_POSITION };

// What a, b and c stand for depends on kind: a plain value uses only a, a combo row a for method
// and b for opacity, a position a and b for x and y, and a colour all three. Curves use only y.
// StyleCheckRows maps each kind to its columns.
struct SStyleExpRow
{
    int row;
    int kind;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::array<float, 6> y{};
};

struct SStyleExpStep
{
    std::string op;
    // Index of the progress share at which the step starts, not its place in the list. Two steps
    // may use the same share, and a skipped step leaves its share empty.
    int share;
    int radius;  // footprint before the step, 0: none
    std::vector<SStyleExpRow> rows;
};

// Only column 0 of the row is expected; the other columns are not compared.
SStyleExpRow V(int row, float v)
{
    return {row, eSR_VALUE, v};
}
// The defaults, method 0 at opacity 100, are what nearly all chained steps must get, whatever
// combo the look itself was called with.
SStyleExpRow C(int row, float m = 0.0f, float o = 100.0f)
{
    return {row, eSR_COMBO, m, o};
}
// The whole row must be zero. It marks a step's geometry row, where leftovers from the look's own
// record would show up.
SStyleExpRow X(int row)
{
    return {row, eSR_CLEAR};
}
// Gives only the six y values. The x positions are fixed at 0, 0.2, 0.4, 0.6, 0.8 and 1, and
// StyleCheckRows checks them as well.
SStyleExpRow K(int row, std::array<float, 6> y)
{
    SStyleExpRow r{row, eSR_CURVE};
    r.y = y;
    return r;
}
SStyleExpRow Col(int row, float r, float g, float b)
{
    return {row, eSR_COLOUR, r, g, b};
}
SStyleExpRow P(int row, float x, float y)
{
    return {row, eSR_POSITION, x, y};
}

// Curve y values at x = 0 to 1 in steps of 0.2: zero at both ends and full in the middle tones.
const std::array<float, 6> kMidY = {0, 0.8f, 1, 1, 0.8f, 0};
const std::array<float, 6> kFlatY = {1, 1, 1, 1, 1, 1};

// Slider values of the runs.
struct SStyleSliders
{
    // H lies 0.2 from its neutral 0.5 and Kg is well above 0.001, so with these defaults Holga and
    // Lomo run their optional steps too.
    float I = 0.6f, H = 0.7f, Kg = 0.3f, D = 0.4f, F = 0.35f, S = 0.55f, Bl = 0.2f, Vg = 0.45f;
    float R = 0.7f, G = 0.4f, B = 0.55f, L = 0.4f, Sat = 0.6f;
    float colour[3] = {0.63f, 0.4f, 0.45f};
    float pos[2] = {0.3f, 0.6f};
};

// The closing brightness step, equal in all looks but for its share: slider H goes unchanged into
// row 0.
SStyleExpStep Brightness(int share, float H)
{
    return {"MP_calcPixelDynamicLuminance", share, 0, {V(0, H), V(1, 0), C(2), X(3)}};
}
// The closing grain step: slider Kg goes unchanged into row 0, and the curve keeps both ends of
// the range free of grain.
SStyleExpStep Grain(int share, float Kg)
{
    return {"MP_calcPixelAddGrain", share, 0, {V(0, Kg), V(1, 0.1f), K(2, kMidY), C(3), X(4)}};
}

// One look for the parameterised tests. shares divides the progress scale of the whole look, and
// geometryRow is where a caller's shapes go.
struct SStyleCase
{
    const char* name;
    int shares;
    int comboRow, geometryRow;
};

// The shares are written out because they do not follow from the number of steps: Infrared divides
// by 6 though its last step starts at share 4, and Dragan has nine steps on shares 0 to 7 out of
// 9.
const SStyleCase kStyleCases[] = {
    {"MP_calcPixelStyleButtercream", 7, 4, 5}, {"MP_calcPixelStyleHolga", 6, 4, 5},
    {"MP_calcPixelStyleOrton", 6, 3, 4},       {"MP_calcPixelStyleLomo", 7, 4, 5},
    {"MP_calcPixelStyleInfrared", 6, 3, 4},    {"MP_calcPixelStyleCross", 4, 6, 7},
    {"MP_calcPixelStyleDragan", 9, 4, 5},      {"MP_calcPixelStyleLithPrint", 7, 4, 5},
    {"MP_calcPixelStyleHighKey", 11, 5, 6},    {"MP_calcPixelStyleLowKey", 10, 4, 5},
};

// Googletest finds this by argument-dependent lookup and prints the look's name for a failing
// parameter instead of raw bytes, so it must stay in the namespace of SStyleCase.
void PrintTo(const SStyleCase& c, std::ostream* os)
{
    *os << c.name;
}

// High key and low key run the same ten steps and differ only in the detail and tone curves; high
// key then adds a tint as an eleventh step.
std::vector<SStyleExpStep> KeySteps(const SStyleSliders& s, bool high)
{
    // Dp is the contrast value of the three detail steps. With D = 0.4 it is 0.25 + 0.2 = 0.45.
    const float I = s.I, Dp = 0.25f + 0.5f * s.D;
    const std::array<float, 6> detail =
        high ? std::array<float, 6>{0, 0.1f, 0.25f, 0.65f, 1, 0} : std::array<float, 6>{0, 1, 0.35f, 0.1f, 0.05f, 0};
    const std::array<float, 6> tone =
        high ? std::array<float, 6>{0, 0.2f + 0.08f * I, 0.4f + 0.24f * I, 0.6f + 0.22f * I, 0.8f + 0.13f * I, 1}
             : std::array<float, 6>{0, 0.2f - 0.13f * I, 0.4f - 0.22f * I, 0.6f - 0.24f * I, 0.8f - 0.08f * I, 1};
    // Strength and radius belong together: wherever a table sets a radius, row 0 holds radius /
    // 500, such as 25 with 0.05 or 150 with 0.3. Change one and the other must follow.
    auto lc = [](int share, int radius, float strength, float value, std::array<float, 6> curve) {
        return SStyleExpStep{"MP_calcPixelLocalContrast", share, radius,
                             {V(0, strength), V(1, value), K(2, curve), C(3), X(4)}};
    };
    // The same tone curve is applied three times, at shares 3, 5 and 7, so its effect builds up
    // between the contrast steps.
    auto gl = [&](int share) {
        return SStyleExpStep{"MP_calcPixelGradationLagrange", share, 0, {K(0, tone), C(1), X(2)}};
    };
    std::vector<SStyleExpStep> v = {
        {"MP_calcPixelColorIntensity", 0, 0, {V(0, 0.5f * s.F), K(1, kFlatY), C(2), X(3)}},
        lc(1, 25, 0.05f, 0.25f - 0.2f * s.S, kFlatY),
        lc(2, 50, 0.1f, Dp, detail),
        gl(3),
        lc(4, 100, 0.2f, Dp, detail),
        gl(5),
        lc(6, 150, 0.3f, Dp, detail),
        gl(7),
        lc(8, 50, 0.1f, 0.25f - 0.2f * s.S, kFlatY),
        {"MP_calcPixelWeighedBW", 9, 0, {V(0, 0), C(1), X(2)}},
    };
    // The tint takes share 10, which is why high key divides its progress by 11 and low key by 10.
    if (high)
        v.push_back({"MP_calcPixelColorTint", 10, 0, {V(0, 0.5f * s.Bl), K(1, kFlatY), C(2), X(3)}});
    return v;
}

// The tables of the looks, with the slider values s.
std::vector<SStyleExpStep> StyleExpected(const std::string& name, const SStyleSliders& s)
{
    const float I = s.I;
    if (name == "MP_calcPixelStyleButtercream")
        return {
            {"MP_calcPixelLightShadow", 0, 0, {V(0, 1), V(1, 0), V(2, 0.5f - 0.25f * I), V(3, 0.5f + 0.25f * I), C(4), X(5)}},
            {"MP_calcPixelColorMix", 1, 0, {V(0, 0.8f * I), Col(1, s.colour[0], s.colour[1], s.colour[2]), C(2), X(3)}},
            {"MP_calcPixelSepia", 2, 0, {K(0, {1, 0.8f, 0.2f, 0.04f, 0.02f, 0}), Col(1, 0.1f, 0.1f, 0.8f), C(2, 0, 100 * I), X(3)}},
            {"MP_calcPixelLocalContrast", 3, 0, {V(0, 0.1f), V(1, 0.25f - 0.25f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelBasicTools", 4, 0, {V(0, 0.5f), V(1, 0.5f), V(2, 0.5f + 0.25f * I), K(3, kFlatY), C(4), X(5)}},
            Brightness(5, s.H),
            Grain(6, s.Kg),
        };
    // Only Holga and Lomo use these conditions. Both limits are inclusive: a value exactly at the
    // limit still runs the step. The other tables here list their brightness and grain steps
    // unconditionally.
    const bool runH = std::fabs(s.H - 0.5f) >= 0.001f, runK = s.Kg >= 0.001f;
    if (name == "MP_calcPixelStyleHolga") {
        std::vector<SStyleExpStep> v = {
            {"MP_calcPixelChromaticMove", 0, 0, {V(0, 1), V(1, 1), V(2, 0), V(3, 0), P(4, s.pos[0], s.pos[1]), C(5, 1, 100 * I), X(6)}},
            {"MP_calcPixelFocus", 1, 0, {V(0, 0.16f), V(1, 0.7f), P(2, s.pos[0], s.pos[1]), C(3, 6, 100 * I), X(4)}},
            {"MP_calcPixelLightShadow", 2, 0, {V(0, 1), V(1, 0), V(2, 0.5f - 0.3f * I), V(3, 0.5f + 0.25f * I), C(4), X(5)}},
            {"MP_calcPixelCenterLight", 3, 0, {V(0, 0.5f + 0.25f * I), V(1, 0.5f - 0.4f * I), V(2, 1), P(3, s.pos[0], s.pos[1]), C(4), X(5)}},
        };
        // Shares are fixed, not counted: without the brightness step, grain still starts at share
        // 5 and share 4 simply passes unused.
        if (runH)
            v.push_back(Brightness(4, s.H));
        if (runK)
            v.push_back(Grain(5, s.Kg));
        return v;
    }
    if (name == "MP_calcPixelStyleOrton")
        return {
            {"MP_calcPixelBasicTools", 0, 0, {V(0, 0.5f), V(1, 0.5f), V(2, 0.5f + 0.1f * I), K(3, kMidY), C(4), X(5)}},
            {"MP_calcPixelImageSmooth", 1, 0, {V(0, 0.2f), V(1, 0.5f), K(2, kMidY), C(3, 0, 100 * I), X(4)}},
            {"MP_calcPixelLocalContrast", 2, 0, {V(0, 0.2f), V(1, 0.25f + 0.5f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelSoftRGBContrast", 3, 0, {V(0, 0.5f), V(1, I), K(2, {0, 0.8f, 1, 0.9f, 0.5f, 0}), C(3), X(4)}},
            Brightness(4, s.H),
            Grain(5, s.Kg),
        };
    if (name == "MP_calcPixelStyleLomo") {
        std::vector<SStyleExpStep> v = {
            {"MP_calcPixelCenterLight", 0, 0, {V(0, 0.5f + 0.15f * I), V(1, 0.5f - 0.5f * I), V(2, 1), P(3, s.pos[0], s.pos[1]), C(4), X(5)}},
            {"MP_calcPixelBasicTools", 1, 0, {V(0, 0.5f - 0.05f * I), V(1, 0.5f + 0.25f * I), V(2, 0.5f), K(3, kMidY), C(4), X(5)}},
            {"MP_calcPixelFocus", 2, 0, {V(0, 0.2f), V(1, 0.7f), P(2, s.pos[0], s.pos[1]), C(3, 6, 100 * I), X(4)}},
            {"MP_calcPixelGammaColor", 3, 0, {V(0, 0.5f + 0.15f * I), V(1, 0.5f + 0.1f * I), V(2, 0.5f - 0.075f * I), C(3), X(4)}},
            {"MP_calcPixelGradationLagrange", 4, 0, {K(0, {0, 0.2f + 0.04f * I, 0.4f + 0.03f * I, 0.6f, 0.8f, 1}), C(1), X(2)}},
        };
        // Same rule as for Holga, with the two optional steps at shares 5 and 6.
        if (runH)
            v.push_back(Brightness(5, s.H));
        if (runK)
            v.push_back(Grain(6, s.Kg));
        return v;
    }
    // Bloom and grain both start at share 4. Only the first and the bloom step set a footprint;
    // the steps after each must still see the widths it left.
    if (name == "MP_calcPixelStyleInfrared")
        return {
            {"MP_calcPixelLocalContrast", 0, 50, {V(0, 0.1f), V(1, 0.25f - 0.25f * I), K(2, kFlatY), C(3), X(4)}},
            Brightness(1, s.H),
            {"MP_calcPixelColorFilter", 2, 0, {V(0, 0), V(1, 0.5f * I), V(2, 0), C(3), X(4)}},
            {"MP_calcPixelColorFilter", 3, 0, {V(0, 0.291f), V(1, 0.95f * I), V(2, 1), C(3), X(4)}},
            {"MP_calcPixelImageBloom", 4, 50, {V(0, 0.1f), V(1, 0.3f * I), V(2, 0.348148f), K(3, {0, 0.6f, 1, 1, 0.6f, 0}), C(4), X(5)}},
            Grain(4, s.Kg),
        };
    if (name == "MP_calcPixelStyleCross") {
        // Offsets of the three colour sliders from neutral. The defaults 0.7, 0.4 and 0.55 give
        // 0.2, -0.1 and 0.05.
        const float dR = s.R - 0.5f, dG = s.G - 0.5f, dB = s.B - 0.5f;
        // Each channel loses a quarter of the other two offsets. With the defaults, red gets 0.2 -
        // 0.25 * (-0.1 + 0.05) = 0.2125, green -0.1625 and blue 0.025.
        const float e[3] = {dR - 0.25f * (dG + dB), dG - 0.25f * (dR + dB), dB - 0.25f * (dR + dG)};
        // The curve is symmetric about the middle: what the point at 0.2 gains, the point at 0.8
        // loses. For ec = 0.2125 they are about 0.2414 and 0.7586, and the end points stay at 0
        // and 1.
        auto curve = [](float ec) {
            return std::array<float, 6>{0, 0.2f + 0.195f * ec, 0.4f + 0.095f * ec, 0.6f - 0.095f * ec,
                                        0.8f - 0.195f * ec, 1};
        };
        return {
            {"MP_calcPixelColorGradation", 0, 0, {K(0, curve(e[0])), K(1, curve(e[1])), K(2, curve(e[2])), C(3), X(4)}},
            Brightness(1, s.H),
            Grain(2, s.Kg),
            {"MP_calcPixelSoftBorderlight", 3, 0,
             {V(0, 0.75f), V(1, 0.05f), V(2, s.Vg), V(3, s.Vg), V(4, s.Vg), V(5, s.Vg), K(6, kFlatY), C(7), X(8)}},
        };
    }
    // Noise reduction and the second sharpening share index 6, so the nine steps end at share 7.
    // The footprint of 500 set for the fifth step stays in force to the end.
    if (name == "MP_calcPixelStyleDragan")
        return {
            {"MP_calcPixelBleachBypass", 0, 0, {V(0, 0.3f * I), V(1, 1 - s.F), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelLocalContrast", 1, 50, {V(0, 0.1f), V(1, 0.25f - 0.125f * I), K(2, kFlatY), C(3), X(4)}},
            {"MP_calcPixelEnhance", 2, 50, {V(0, 0.1f), V(1, 0.1f * I + 0.5f * s.D), V(2, I), K(3, kFlatY), C(4), X(5)}},
            {"MP_calcPixelLocalContrast", 3, 150, {V(0, 0.3f), V(1, 0.25f + 0.5f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelLocalContrast", 4, 500, {V(0, 1), V(1, 0.25f + 0.5f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelSharpen", 5, 0, {V(0, I), K(1, kFlatY), C(2), X(3)}},
            {"MP_calcPixelDeNoiseAverage", 6, 0, {V(0, I), K(1, kFlatY), C(2), X(3)}},
            {"MP_calcPixelSharpen", 6, 0, {V(0, I), K(1, kFlatY), C(2), X(3)}},
            Brightness(7, s.H),
        };
    // The footprint of 500 stays in place through the sepia step until bloom sets 75. Bloom and
    // brightness both start at share 4.
    if (name == "MP_calcPixelStyleLithPrint")
        return {
            {"MP_calcPixelGradationLagrange", 0, 0, {K(0, {0, 0.2f - 0.18f * I, 0.4f - 0.12f * I, 0.6f + 0.05f * I, 0.8f + 0.1f * I, 1}), C(1), X(2)}},
            {"MP_calcPixelLocalContrast", 1, 50, {V(0, 0.1f), V(1, 0.25f - 0.25f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelLocalContrast", 2, 500, {V(0, 1), V(1, 0.25f + 0.5f * I), K(2, kMidY), C(3), X(4)}},
            {"MP_calcPixelSepia", 3, 0, {K(0, kFlatY), Col(1, s.colour[0], s.colour[1], s.colour[2]), C(2), X(3)}},
            {"MP_calcPixelImageBloom", 4, 75, {V(0, 0.15f), V(1, I), V(2, 0.35385185f), K(3, {0, 0.04f, 0.1f, 0.6f, 0.8f, 1}), C(4), X(5)}},
            Brightness(4, s.H),
            Grain(5, s.Kg),
        };
    if (name == "MP_calcPixelStyleHighKey")
        return KeySteps(s, true);
    if (name == "MP_calcPixelStyleLowKey")
        return KeySteps(s, false);
    // A look without a table must fail loudly, since an empty list would match a look that runs no
    // steps.
    ADD_FAILURE() << "no table for " << name;
    return {};
}

// The caller's record of a look: its sliders in their rows, combo and shapes.
MP_Params StyleRecord(const std::string& name, const SStyleSliders& s, float method = 0.0f, float opacity = 100.0f)
{
    MP_Params p;
    // Every row not filled in below stays zero, the geometry row included, so the record starts
    // without shapes.
    std::memset(&p, 0, sizeof p);
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    // With the multiplier of 1 this halves every footprint, and the result is cut to an integer:
    // 50 becomes 25, while 75 gives 37.5 and becomes 37.
    p.previewscalingfactor = 0.5f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 1.0f;
    p.kernel_exponent = 2.0f;
    // Starting footprint of the caller. Looks whose tables set no radius, such as Holga, must hand
    // exactly these widths to every step.
    MP_calcKernelWidths(7, &p);
    // Colour values sit in columns 2 to 4 of their row, the same columns StyleCheckRows reads for
    // an expected colour.
    auto colour = [&](int row) {
        for (int c = 0; c < 3; ++c)
            p.p[row][2 + c] = s.colour[c];
    };
    auto position = [&](int row) {
        p.p[row][0] = s.pos[0];
        p.p[row][1] = s.pos[1];
    };
    // Row of the look's method and opacity. Four fits the looks with four slider rows; the
    // branches below change it where the layout is longer or shorter.
    int combo = 4;
    if (name == "MP_calcPixelStyleCross") {
        p.p[0][0] = s.R;
        p.p[1][0] = s.G;
        p.p[2][0] = s.B;
        p.p[3][0] = s.H;
        p.p[4][0] = s.Kg;
        p.p[5][0] = s.Vg;
        combo = 6;
    } else if (name == "MP_calcPixelStyleDragan") {
        p.p[0][0] = s.I;
        p.p[1][0] = s.H;
        p.p[2][0] = s.D;
        p.p[3][0] = s.F;
    } else if (name == "MP_calcPixelStyleHighKey" || name == "MP_calcPixelStyleLowKey") {
        p.p[0][0] = s.I;
        p.p[1][0] = s.D;
        p.p[2][0] = s.F;
        p.p[3][0] = s.S;
        if (name == "MP_calcPixelStyleHighKey") {
            p.p[4][0] = s.Bl;
            combo = 5;
        }
    } else if (name == "MP_calcPixelStyleIndianSummer") {
        p.p[0][0] = s.I;
        p.p[1][0] = s.H;
        p.p[2][0] = s.Sat;
        p.p[3][0] = s.Kg;
        p.p[4][0] = s.L;
        combo = 5;
    } else {
        p.p[0][0] = s.I;
        p.p[1][0] = s.H;
        p.p[2][0] = s.Kg;
        if (name == "MP_calcPixelStyleOrton" || name == "MP_calcPixelStyleInfrared")
            combo = 3;
        else if (name == "MP_calcPixelStyleHolga" || name == "MP_calcPixelStyleLomo")
            position(3);
        else
            colour(3);
    }
    // Written last, once the branch has settled the row. The look uses it for its own final blend;
    // the chained steps must not inherit it.
    p.p[combo][0] = method;
    p.p[combo][1] = opacity;
    return p;
}

// A diagonal ramp with noise of up to 5999 on each value, wrapped at 65536 so that hard edges
// occur as well. The raw output of mt19937 is fixed by the standard, so a seed gives the same
// picture on every platform.
Image StyleImage(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = static_cast<unsigned short>(
                    (x * 2300 + y * 1700 + c * 9000 + int(rng() % 6000)) % 65536);
    return img;
}

// What the seam saw.
struct SStyleCall
{
    std::string op;
    // A copy of the record made at the moment of the call. It is held by pointer so that a growing
    // vector does not copy the whole record again.
    std::shared_ptr<MP_Params> params;
    float offset, scale;
};

struct SStyleSeam
{
    std::vector<SStyleCall> calls;
    // Called through a plain function pointer, so it has to be static and get its object back from
    // ctx.
    static void Observe(const char* name, const MP_Params* params, void* ctx)
    {
        // The record and the two progress globals must be read now: the record belongs to the
        // caller and the globals change from step to step.
        static_cast<SStyleSeam*>(ctx)->calls.push_back(
            {name, std::make_shared<MP_Params>(*params), g_fKernelProgressOffset, g_fKernelProgressScale});
    }
};

// Registers the seam around each test, so that every look started through Run leaves the list of
// its steps in m_seam.
class StyleLooks : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        optest::OperatorTest::SetUp();
        MP_SetStyleStepObserver(SStyleSeam::Observe, &m_seam);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture and must be gone before the
        // fixture is destroyed.
        MP_SetStyleStepObserver(nullptr, nullptr);
        optest::OperatorTest::TearDown();
    }

    // Runs the look through the dispatcher at progress offset 0.2 and scale
    // 0.5 into a destination filled with 7; checks the progress state after.
    Image Run(const char* name, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
    {
        // A test may call Run several times; without this the steps of earlier runs would pile up
        // in the list.
        m_seam.calls.clear();
        // The filling of 7 lets the failure tests tell an untouched destination from a written
        // one.
        Image in = src, out(src.size(), 7);
        // The dispatcher takes a pointer to a mutable record. The copy keeps the caller's record
        // as it was, for the comparisons that follow.
        MP_Params p = params;
        EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.2f, 0.5f), expect) << name;
        // These three checks hold for failing runs as well: the source is unchanged, and the
        // progress globals are back at the look's own values after the steps have moved them.
        EXPECT_EQ(in, src);
        EXPECT_EQ(g_fKernelProgressOffset, 0.2f);
        EXPECT_EQ(g_fKernelProgressScale, 0.5f);
        return out;
    }

    SStyleSeam m_seam;
};

// Compares only the rows listed for the step, and in each only the columns its kind defines. A
// value in another row goes unnoticed.
void StyleCheckRows(const MP_Params& got, const SStyleExpStep& e)
{
    for (const SStyleExpRow& r : e.rows) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        const float* row = got.p[r.row];
        switch (r.kind) {
        case eSR_VALUE:
            EXPECT_FLOAT_EQ(row[0], r.a);
            break;
        case eSR_COMBO:
            EXPECT_FLOAT_EQ(row[0], r.a);
            EXPECT_FLOAT_EQ(row[1], r.b);
            break;
        case eSR_CLEAR:
            // All columns count here. The assertion leaves the function at the first leftover
            // value, so one uncleared row does not flood the output.
            for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i)
                ASSERT_EQ(row[i], 0.0f) << i;
            break;
        case eSR_CURVE:
            for (int i = 0; i < 6; ++i) {
                // Points are stored as x, y pairs: point 2 has its x, 0.4, in column 4 and its y
                // in column 5.
                EXPECT_FLOAT_EQ(row[2 * i], 0.2f * float(i));
                EXPECT_FLOAT_EQ(row[2 * i + 1], r.y[size_t(i)]) << "point " << i;
            }
            break;
        case eSR_COLOUR:
            EXPECT_FLOAT_EQ(row[2], r.a);
            EXPECT_FLOAT_EQ(row[3], r.b);
            EXPECT_FLOAT_EQ(row[4], r.c);
            break;
        case eSR_POSITION:
            EXPECT_FLOAT_EQ(row[0], r.a);
            EXPECT_FLOAT_EQ(row[1], r.b);
            break;
        }
    }
}

// The seam's calls against the expected steps: operator, rows, footprint,
// progress offset and scale.
void StyleCheckChain(const std::vector<SStyleCall>& calls, const std::vector<SStyleExpStep>& steps,
                     const MP_Params& caller, int shares)
{
    // Has to stop here on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(calls.size(), steps.size());
    // Run passes a scale of 0.5, which the look divides evenly among its shares; with 7 shares
    // each gets about 0.0714.
    const float share = 0.5f / float(shares);
    // Carries the footprint now in force from step to step, beginning with the caller's widths.
    MP_Params lxRecord = caller;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1) + " " + steps[i].op);
        EXPECT_EQ(calls[i].op, steps[i].op);
        StyleCheckRows(*calls[i].params, steps[i]);
        // A step without a radius leaves lxRecord alone, so it is checked against the widths of
        // the last step that set one, or the caller's own.
        if (steps[i].radius > 0)
            MP_calcKernelWidths(int(caller.previewscalingfactor * float(steps[i].radius) * caller.unit_kernel_multiplier),
                                &lxRecord);
        EXPECT_EQ(std::memcmp(calls[i].params->lx, lxRecord.lx, sizeof lxRecord.lx), 0);
        EXPECT_EQ(calls[i].params->lx_max, lxRecord.lx_max);
        float offset = 0.2f;
        // The offset is added up share by share from Run's 0.2. At share 6 of 7 it comes to 0.2 +
        // 6 * 0.0714, about 0.629.
        for (int k = 0; k < steps[i].share; ++k)
            offset += share;
        EXPECT_FLOAT_EQ(calls[i].offset, offset);
        EXPECT_FLOAT_EQ(calls[i].scale, share);
    }
}

// Looks the operator up by name in the driver table the looks themselves use; the result is null
// for a name not in it.
MP_KernelDriverFn* StyleDriverOf(const std::string& op)
{
    for (const SStyleDriverEntry& e : g_StyleDriverTable)
        if (op == e.name)
            return e.driver;
    return nullptr;
}

// The chain run by hand with the records the seam saw: source to W, then W in place.
Image StyleChainByHand(const std::vector<SStyleCall>& calls, const Image& src, int w, int h)
{
    Image W(src.size());
    Image in = src;
    // Only the first step reads the source; every later one reads and writes W. The records come
    // from the seam, so this proves the order and wiring of the steps, while their contents are
    // checked by StyleCheckChain.
    for (size_t i = 0; i < calls.size(); ++i) {
        MP_KernelDriverFn* fn = StyleDriverOf(calls[i].op);
        // Googletest's ASSERT macros need a function returning void, hence the expectation
        // followed by an early return.
        EXPECT_NE(fn, nullptr) << calls[i].op;
        if (!fn)
            return W;
        // Drivers take a mutable record, and the recorded one should stay as the look passed it.
        MP_Params p = *calls[i].params;
        EXPECT_GE(fn(w, h, i == 0 ? in.data() : W.data(), W.data(), 6, 6, &p), 0) << calls[i].op;
    }
    return W;
}

class StyleLookChain : public StyleLooks, public ::testing::WithParamInterface<SStyleCase>
{
};

TEST_P(StyleLookChain, StepsRowsAndProgressFollowTheTable)
{
    const SStyleCase& c = GetParam();
    const int w = 20, h = 14;
    const SStyleSliders s;
    MP_Params record = StyleRecord(c.name, s);
    // The look's own shapes never reach the chain; a full-opacity normal
    // combo with no shapes gives W itself.
    const Image src = StyleImage(w, h, 5);
    const Image out = Run(c.name, w, h, src, record);
    StyleCheckChain(m_seam.calls, StyleExpected(c.name, s), record, c.shares);
    // The list is copied and the observer taken off, so nothing can be added to the list while the
    // hand run walks through it.
    const std::vector<SStyleCall> calls = m_seam.calls;
    MP_SetStyleStepObserver(nullptr, nullptr);
    EXPECT_EQ(out, StyleChainByHand(calls, src, w, h));
}

TEST_P(StyleLookChain, ShapesStayOutOfTheChainAndBlendOnce)
{
    const SStyleCase& c = GetParam();
    const int w = 20, h = 14;
    const SStyleSliders s;
    MP_Params record = StyleRecord(c.name, s);
    // The shape goes into the look's own geometry row. The chained steps use other layouts, and a
    // shape passed on would restrict them one by one.
    optest::AddCentreShape(&record, c.geometryRow);
    const Image src = StyleImage(w, h, 6);
    const Image out = Run(c.name, w, h, src, record);
    // Every chained step still sees its own geometry row cleared.
    StyleCheckChain(m_seam.calls, StyleExpected(c.name, s), record, c.shares);
    const Image chain = StyleChainByHand(m_seam.calls, src, w, h);
    // Corners lie outside the shape: the source comes back.
    EXPECT_EQ(optest::At(out, w, 0, 0, 1), optest::RoundTrip(optest::At(src, w, 0, 0, 1)));
    EXPECT_EQ(optest::At(out, w, w - 1, h - 1, 2), optest::RoundTrip(optest::At(src, w, w - 1, h - 1, 2)));
    // The centre lies inside the shape and must show the full chain result. RoundTrip is applied
    // to the expected values because the blend with shapes converts the pixels on their way
    // through.
    EXPECT_EQ(optest::At(out, w, w / 2, h / 2, 0), optest::RoundTrip(optest::At(chain, w, w / 2, h / 2, 0)));
}

TEST_P(StyleLookChain, ThreadsAndInPlaceGiveTheSameBytes)
{
    const SStyleCase& c = GetParam();
    const int w = 23, h = 17;
    const SStyleSliders s;
    // Method 1 at opacity 70 makes the final blend do real work, so it is covered by the
    // comparison too.
    const MP_Params record = StyleRecord(c.name, s, 1.0f, 70.0f);
    const Image src = StyleImage(w, h, 8);
    // The 17 rows divide evenly by neither 3 nor 8, so uneven shares of work are tested as well.
    // The single-threaded result is the yardstick.
    MP_InitThreadCount(1);
    const Image one = Run(c.name, w, h, src, record);
    MP_InitThreadCount(3);
    const Image three = Run(c.name, w, h, src, record);
    MP_InitThreadCount(8);
    const Image eight = Run(c.name, w, h, src, record);
    EXPECT_EQ(one, three);
    EXPECT_EQ(one, eight);
    EXPECT_EQ(optest::RunInPlace(c.name, w, h, src, record), eight);
}

TEST_P(StyleLookChain, WorkingImageFailureTouchesNothing)
{
    const SStyleCase& c = GetParam();
    const SStyleSliders s;
    const Image src = StyleImage(9, 7, 2);
    // The first allocation of a look is its working image, so the failure comes before any step is
    // reported to the seam.
    MP_SetAllocFailAt(1);
    const Image out = Run(c.name, 9, 7, src, StyleRecord(c.name, s), -1);
    // Switched off before the checks, so that the setting does not reach later allocations.
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, Image(src.size(), 7));
    EXPECT_TRUE(m_seam.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Looks, StyleLookChain, ::testing::ValuesIn(kStyleCases),
                         [](const ::testing::TestParamInfo<SStyleCase>& info) {
                             // Cuts the common prefix, leaving test names such as Buttercream or
                             // Orton.
                             return std::string(info.param.name).substr(std::strlen("MP_calcPixelStyle"));
                         });

TEST_F(StyleLooks, HolgaAndLomoSkipNeutralBrightnessAndNoGrain)
{
    // In order: neither step runs; neither runs with both values just inside the limits; only
    // grain, as H is 0.0009 below neutral; only brightness; only grain, just past its limit.
    const struct
    {
        float H, Kg;
    } cases[] = {{0.5f, 0.0f}, {0.5009f, 0.0009f}, {0.4991f, 0.3f}, {0.502f, 0.0f}, {0.5f, 0.0011f}};
    for (const char* name : {"MP_calcPixelStyleHolga", "MP_calcPixelStyleLomo"}) {
        // The divisor stays the same when steps are skipped, so the remaining steps keep their
        // offsets and scale.
        const int shares = std::string(name) == "MP_calcPixelStyleHolga" ? 6 : 7;
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(name) + " H " + std::to_string(k.H) + " K " + std::to_string(k.Kg));
            SStyleSliders s;
            s.H = k.H;
            s.Kg = k.Kg;
            const MP_Params record = StyleRecord(name, s);
            Run(name, 16, 12, StyleImage(16, 12, 4), record);
            StyleCheckChain(m_seam.calls, StyleExpected(name, s), record, shares);
        }
    }
}

TEST_F(StyleLooks, CrossCurvesFromTheColourSliders)
{
    // All neutral, all raised, all lowered, and one mixed case. In the mixed one red gets 0.4 -
    // 0.25 * (-0.4 - 0.05) = 0.5125.
    const struct
    {
        float R, G, B;
    } cases[] = {{0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, {0.2f, 0.2f, 0.2f}, {0.9f, 0.1f, 0.45f}};
    for (const auto& k : cases) {
        SStyleSliders s;
        s.R = k.R;
        s.G = k.G;
        s.B = k.B;
        const MP_Params record = StyleRecord("MP_calcPixelStyleCross", s);
        Run("MP_calcPixelStyleCross", 12, 10, StyleImage(12, 10, 1), record);
        // The assertion inside StyleCheckChain leaves only that function, so an empty list has to
        // be caught here before the first entry is used.
        ASSERT_FALSE(m_seam.calls.empty());
        const MP_Params& first = *m_seam.calls[0].params;
        StyleCheckChain(m_seam.calls, StyleExpected("MP_calcPixelStyleCross", s), record, 4);
        if (k.R == k.G && k.G == k.B) {
            // Equal offsets d: e = d - 0.25 * 2d = 0.5 d on every channel.
            const float e = 0.5f * (k.R - 0.5f);
            // Columns 3 and 9 are the y values of points 1 and 4. For sliders at 0.7, e is 0.1,
            // and they become 0.2195 and 0.7805.
            for (int row = 0; row < 3; ++row) {
                EXPECT_FLOAT_EQ(first.p[row][3], 0.2f + 0.195f * e);
                EXPECT_FLOAT_EQ(first.p[row][9], 0.8f - 0.195f * e);
                // At neutral the offsets are exactly zero, so each y must equal its x bit for bit,
                // hence the exact comparison.
                if (k.R == 0.5f) {
                    for (int i = 0; i < 6; ++i)
                        EXPECT_EQ(first.p[row][2 * i + 1], first.p[row][2 * i]) << "identity point " << i;
                }
            }
        }
    }
}

TEST_F(StyleLooks, FailingStepLeavesDestinationAndProgress)
{
    // The second allocation is the first chained step's own memory.
    const SStyleSliders s;
    const Image src = StyleImage(10, 8, 3);
    // The first allocation, the working image, succeeds, so the look gets as far as its first
    // step.
    MP_SetAllocFailAt(2);
    const Image out = Run("MP_calcPixelStyleInfrared", 10, 8, src, StyleRecord("MP_calcPixelStyleInfrared", s), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, Image(src.size(), 7));
    // The seam reports a step before running it, so the failing step is counted and nothing after
    // it.
    EXPECT_EQ(m_seam.calls.size(), 1u);
}

// A step of the looks' driver table that stops as an aborted calculation.
int StyleTestAbortingStep(int, int, unsigned short*, unsigned short*, int, int, MP_Params*)
{
    // Stands in for a driver and returns at once, without touching either image.
    return MP_CALCABORTED;
}

TEST_F(StyleLooks, AFailingStepStopsTheLookWithItsCode)
{
    // A chained operator that fails (here the last step of Orton pointed at a
    // test-only one) stops the look with its code; W is dropped.
    const SStyleSliders s;
    const Image src = StyleImage(12, 9, 1);
    // A reference into the global table, so the change below affects every look that uses the
    // grain step until it is undone.
    SStyleDriverEntry& grain = g_StyleDriverTable[eSO_ADDGRAIN];
    const SStyleDriverEntry saved = grain;
    grain.driver = StyleTestAbortingStep;
    const Image out = Run("MP_calcPixelStyleOrton", 12, 9, src, StyleRecord("MP_calcPixelStyleOrton", s), MP_CALCABORTED);
    // Restored before the checks, because later tests run their looks and hand chains through the
    // same table.
    grain = saved;
    EXPECT_EQ(out, Image(src.size(), 7));
    // Grain is the sixth and last step of Orton: the five before it ran, and their result in W
    // must still not reach the destination.
    EXPECT_EQ(m_seam.calls.size(), 6u);
}

// ---- Indian Summer -------------------------------------------------------------------------

// The foliage pass by hand.
Image IndianReference(const Image& src, float a, float sat, float H)
{
    // Both sliders are neutral at 0.5 and shift by at most 0.2 either way. Sat = 0.65 gives 0.06,
    // H = 0.55 gives 0.02.
    const float ds = 0.4f * (sat - 0.5f), dv = 0.4f * (H - 0.5f);
    Image out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        // 65535 * 65537 is 2^32 - 1, so the factor is 1 / 65535 to within float precision, and the
        // largest value becomes exactly 1.
        const float R = float(src[i]) * (65537.0f / 4294967296.0f);
        const float G = float(src[i + 1]) * (65537.0f / 4294967296.0f);
        const float B = float(src[i + 2]) * (65537.0f / 4294967296.0f);
        const float M = std::max(std::max(R, G), B);
        // Pixels with blue at or tied for the maximum, near black ones (below about 66 of 65535)
        // and near greys are copied as integers, so they come back exactly and not through the
        // lossy conversion.
        if (B >= std::max(R, G) || M < 0.001f ||
            (std::fabs(R - G) < 0.05f && std::fabs(R - B) < 0.05f && std::fabs(G - B) < 0.05f)) {
            out[i] = src[i];
            out[i + 1] = src[i + 1];
            out[i + 2] = src[i + 2];
            continue;
        }
        float V = M;
        float Cc = V - std::min(std::min(R, G), B);
        if (Cc <= 0)
            Cc = 0.001f;
        // Red is tested first, so a tie of red and green takes the red formula: with B = 0 it
        // gives 1, which is 60 degrees.
        float h = V == R ? (G - B) / Cc : (V == G ? (B - R) / Cc + 2.0f : (R - G) / Cc + 4.0f);
        h *= 60.0f;
        // Reds with more blue than green come out negative; -10 becomes 350.
        if (h < 0)
            h += 360.0f;
        float S = Cc / V;
        // The foliage band runs from 50 up to but not including 130 degrees, yellow to green.
        // Pixels outside it, or with hardly any saturation, keep their hue, saturation and value.
        if (S > 0.1f && h >= 50.0f && h < 130.0f) {
            // The effect fades in between 50 and 75 degrees so that no edge shows at the start of
            // the band; hue 60 gets a weight of 0.4.
            const float wgt = h < 75.0f ? (h - 50.0f) / 25.0f : 1.0f;
            // The shift grows with darkness, and a pixel at full value does not move. It has to
            // use V before the brightness change below. With V = 0.61, h = 100 and a = 1, the hue
            // drops by about 62 to 38.
            h = h - std::sqrt(1.0f - V) * h * a * wgt;
            if (h < 0)
                h += 360.0f;
            if (h >= 360.0f)
                h -= 360.0f;
            V = std::min(std::max(V + dv, 0.0f), 1.0f);
            S = S + ds;
            // The lower bound keeps a trace of saturation even when the slider takes away more
            // than the pixel has.
            S = S > 1.0f ? 1.0f : (S < 0.001f ? 0.001f : S);
        }
        const float h6 = h * 0.016666666f;
        // The limit keeps the index within the six rows of rgb should a hue round up to 360.
        const int k = std::min(5, int(std::floor(h6)));
        const float f = h6 - float(k);
        const float p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
        const float rgb[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
        // The value is cut off, not rounded, so even an unshifted pixel can come back slightly
        // lower. The operator must truncate in the same way to match exactly.
        for (int c = 0; c < 3; ++c)
            out[i + size_t(c)] = (unsigned short)int(rgb[k][c] * 65535.0f);
    }
    return out;
}

TEST_F(StyleLooks, IndianSummerFoliagePassMatchesReference)
{
    const char* name = "MP_calcPixelStyleIndianSummer";
    const int w = 31, h = 23;
    const Image src = StyleImage(w, h, 12);
    const struct
    {
        // A mild mix of all three, full hue shift alone with the other two neutral, and the ends
        // of both ranges with ds = -0.2 and dv = 0.2.
        float I, Sat, H;
    } cases[] = {{0.6f, 0.65f, 0.55f}, {1.0f, 0.5f, 0.5f}, {0.3f, 0.0f, 1.0f}};
    for (const auto& k : cases) {
        SStyleSliders s;
        s.I = k.I;
        s.Sat = k.Sat;
        s.H = k.H;
        // Bloom and grain off, so the output is the foliage pass alone and the seam must stay
        // silent.
        s.L = 0.0f;
        s.Kg = 0.0f;
        const MP_Params record = StyleRecord(name, s);
        EXPECT_EQ(Run(name, w, h, src, record), IndianReference(src, k.I, k.Sat, k.H));
        EXPECT_TRUE(m_seam.calls.empty());
        // In place the same; no working image (any allocation would fail).
        MP_SetAllocFailAt(1);
        EXPECT_EQ(optest::RunInPlace(name, w, h, src, record), IndianReference(src, k.I, k.Sat, k.H));
        MP_SetAllocFailAt(0);
    }
    // With a method it needs W: an allocation failure then gives -1, nothing written.
    MP_SetAllocFailAt(1);
    SStyleSliders s;
    const MP_Params blended = StyleRecord(name, s, 1.0f, 100.0f);
    const MP_Params before = blended;
    Image in = src, out(src.size(), 7);
    MP_Params p = blended;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.2f, 0.5f), -1);
    MP_SetAllocFailAt(0);
    EXPECT_EQ(out, Image(src.size(), 7));
    // The failed call must leave the caller's record as it was; the comparison covers the bytes in
    // front of the depthmap member.
    EXPECT_EQ(std::memcmp(&p, &before, offsetof(MP_Params, depthmap)), 0);
    EXPECT_EQ(g_fKernelProgressScale, 0.5f);
}

TEST_F(StyleLooks, IndianSummerKeepsBlueBlackAndGreyPixels)
{
    const char* name = "MP_calcPixelStyleIndianSummer";
    // Hue 50 (ramp starts at 0), hue 130 (outside the band), blue-dominant,
    // near black, near grey, and a green one that moves.
    const int w = 6, h = 1;
    Image src(size_t(w) * 3);
    // Each pixel sits on or near one border of the reference's conditions.
    auto set = [&](int x, unsigned short r, unsigned short g, unsigned short b) { optest::SetPixel(src, w, x, 0, r, g, b); };
    set(0, 60000, 50000, 0);      // h = 50 exactly in single precision
    set(1, 13333, 40000, 0);      // h = 60 * ((0 - 13333) / 40000 + 2) = 100.0005.. in band
    set(2, 20000, 30000, 30000);  // blue ties the maximum
    set(3, 50, 20, 10);           // maximum below 0.001
    set(4, 30000, 31000, 29000);  // all differences below 0.05
    set(5, 0, 36000, 6000);       // h = 130 exactly: outside the band
    // Full hue shift with neutral saturation and brightness, so a change beyond rounding can only
    // come from the hue.
    SStyleSliders s;
    s.I = 1.0f;
    s.Sat = 0.5f;
    s.H = 0.5f;
    s.L = 0.0f;
    s.Kg = 0.0f;
    const Image out = Run(name, w, h, src, StyleRecord(name, s));
    EXPECT_EQ(out, IndianReference(src, 1.0f, 0.5f, 0.5f));
    for (int x : {2, 3, 4})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(optest::At(out, w, x, 0, c), optest::At(src, w, x, 0, c)) << x;
    // Hue 50 (shift 0) and hue 130 (no shift) only go through the conversion.
    for (int x : {0, 5})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(optest::At(out, w, x, 0, c), optest::At(src, w, x, 0, c), 2) << x;
    // The green pixel turns towards red.
    EXPECT_GT(optest::At(out, w, 1, 0, 0), optest::At(src, w, 1, 0, 0) + 5000);
}

TEST_F(StyleLooks, IndianSummerOptionalStepsAreStrict)
{
    const char* name = "MP_calcPixelStyleIndianSummer";
    const struct
    {
        // The limit is exclusive here: at exactly 0.001 the step is left out, unlike in Holga and
        // Lomo, where 0.001 already runs it.
        float L, Kg;
        std::vector<std::string> ops;
    } cases[] = {
        {0.0f, 0.0f, {}},
        {0.001f, 0.001f, {}},
        {0.0011f, 0.0f, {"MP_calcPixelImageBloom"}},
        {0.0f, 0.0011f, {"MP_calcPixelAddGrain"}},
        {0.5f, 0.4f, {"MP_calcPixelImageBloom", "MP_calcPixelAddGrain"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.L) + " " + std::to_string(k.Kg));
        SStyleSliders s;
        s.L = k.L;
        s.Kg = k.Kg;
        const MP_Params record = StyleRecord(name, s);
        Run(name, 14, 10, StyleImage(14, 10, 9), record);
        // An assertion, since the loop reads a call for each expected operator.
        ASSERT_EQ(m_seam.calls.size(), k.ops.size());
        for (size_t i = 0; i < k.ops.size(); ++i) {
            const SStyleCall& call = m_seam.calls[i];
            EXPECT_EQ(call.op, k.ops[i]);
            // The look always counts three shares: the foliage pass has share 0, bloom 1 and grain
            // 2. A lone grain step therefore still starts at share 2.
            EXPECT_FLOAT_EQ(call.scale, 0.5f / 3.0f);
            const bool bloom = k.ops[i] == "MP_calcPixelImageBloom";
            // The grain curve differs from the other looks' in that its ends are 0.3 and not 0, so
            // the darkest and brightest tones get some grain. For L = 0.5 the bloom value is
            // 0.375.
            SStyleExpStep e =
                bloom ? SStyleExpStep{"", 1, 25, {V(0, 0.05f), V(1, 0.75f * k.L), V(2, 0.348148f), K(3, {0, 0.6f, 1, 1, 0.6f, 0}), C(4), X(5)}}
                      : SStyleExpStep{"", 2, 0, {V(0, k.Kg), V(1, 0.1f), K(2, {0.3f, 0.8f, 1, 1, 0.8f, 0.3f}), C(3), X(4)}};
            StyleCheckRows(*call.params, e);
            float offset = 0.2f;
            for (int j = 0; j < e.share; ++j)
                offset += 0.5f / 3.0f;
            EXPECT_FLOAT_EQ(call.offset, offset);
            if (bloom) {
                MP_Params lx = record;
                // 0.5 * 25 is 12.5, which the cast cuts to 12.
                MP_calcKernelWidths(int(0.5f * 25.0f * 1.0f), &lx);
                EXPECT_EQ(std::memcmp(call.params->lx, lx.lx, sizeof lx.lx), 0);
            }
        }
    }
}

TEST_F(StyleLooks, IndianSummerThreadsInPlaceAndShapes)
{
    const char* name = "MP_calcPixelStyleIndianSummer";
    const int w = 25, h = 19;
    const Image src = StyleImage(w, h, 21);
    SStyleSliders s;
    // Both optional steps are on, so the comparison covers the foliage pass, bloom, grain and the
    // final blend together.
    s.L = 0.3f;
    s.Kg = 0.2f;
    for (float method : {0.0f, 1.0f}) {
        const MP_Params record = StyleRecord(name, s, method, 80.0f);
        MP_InitThreadCount(1);
        const Image one = Run(name, w, h, src, record);
        MP_InitThreadCount(3);
        const Image three = Run(name, w, h, src, record);
        MP_InitThreadCount(8);
        const Image eight = Run(name, w, h, src, record);
        EXPECT_EQ(one, three);
        EXPECT_EQ(one, eight);
        EXPECT_EQ(optest::RunInPlace(name, w, h, src, record), eight);
    }
    // A shape: the blend runs at method 0 and opacity 100; corners keep the source.
    MP_Params shaped = StyleRecord(name, s);
    // Combo row 5 is followed by the geometry row, 6.
    optest::AddCentreShape(&shaped, 6);
    const MP_Params before = shaped;
    Image in = src, out(src.size(), 7);
    // Called directly and not through Run, because the record as the look leaves it is needed for
    // the check of row 6 below.
    MP_Params p = shaped;
    ASSERT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.2f, 0.5f), 0);
    EXPECT_EQ(optest::At(out, w, 0, 0, 0), optest::RoundTrip(optest::At(src, w, 0, 0, 0)));
    // The same look without a shape gives the value expected inside the shape.
    const Image plain = Run(name, w, h, src, StyleRecord(name, s));
    EXPECT_EQ(optest::At(out, w, w / 2, h / 2, 1), optest::RoundTrip(optest::At(plain, w, w / 2, h / 2, 1)));
    // Row 6 prepared once more from the backup: the same as a single preparation.
    MP_Params once = before;
    // Preparing rewrites the row in place, so a look that prepared an already prepared row would
    // leave other bytes than this single call.
    MP_calcGeometryPrepare(w, h, 6, &once);
    EXPECT_EQ(std::memcmp(p.p[6], once.p[6], sizeof once.p[6]), 0);
}

}  // namespace

}  // namespace style_looks_test
