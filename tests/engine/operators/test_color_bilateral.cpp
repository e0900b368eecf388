// Bilateral neighbourhood operators: local white balance, chromatic aberration,
// channel and edge-preserving smoothing, veiling glare. Plain workers against a per-sample
// reference of their formulas; the operators' own cases; the frame's rules.
#include "engine/operators/color/mp_color.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace color_bilateral_test {

namespace {

using colortest::Image;

// These strings do double duty: they are the names the operators are run by, and the helpers below
// compare against them to pick radius scale, layer row, sliders and formula. A sixth operator
// therefore needs a case in each helper as well as a name here.
constexpr const char* kWhitebalance = "MP_calcPixelLocalWhitebalance";
constexpr const char* kAberration = "MP_calcPixelChromaticAberration";
constexpr const char* kChannelSmooth = "MP_calcPixelChannelSmooth";
constexpr const char* kVeilingGlare = "MP_calcPixelVeilingGlare";
constexpr const char* kImageSmooth = "MP_calcPixelImageSmooth";

// Slider of the radius row for a radius of the operator's kernel (500 px or 30 px).
float RadiusSlider(const char* name, int radius)
{
    const float k = std::string(name) == kAberration ? 30.0f : 500.0f;
    // The half keeps the truncation to int on the wanted radius despite float rounding: radius 12
    // gives slider 0.025, and 0.025 * 500 = 12.5 becomes 12. Radius 0 thus gives a small positive
    // slider, not 0.
    return (float(radius) + 0.5f) / k;
}

// The record as the pipeline prepares it before a driver: loopstep, the
// multiplier from the kernel's loopstep factor and the sample rate (or the
// one given), the footprint half-widths of the kernel's radius.
void Prepare(const char* name, MP_Params* p, float multiplier = 0.0f)
{
    p->loopstep = MP_GetLoopstep();
    p->kernel_exponent = MP_GetKernelExponent();
    p->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    p->cpu_loopstep_mulitplier =
        multiplier > 0.0f ? multiplier : MP_GetKernelLoopstepFactor(name) * MP_GetSampleRate() * 17.5f;
    // The radius comes from the record, so the radius slider must be set before this call, and a
    // test that moves it later has to call Prepare again. Otherwise the half-widths belong to the
    // old radius.
    const int radius = std::max(1, MP_GetKernelRadius(name, p));
    MP_calcKernelWidths(std::max(1, int(float(radius) * p->unit_kernel_multiplier)), p);
}

// Layer row of each operator (opacity in percent at [1]).
int BlendRow(const char* name)
{
    const std::string n = name;
    // The layer row follows the operator's last slider row: channel smoothing uses rows 1 to 3 for
    // its amounts, glare and image smoothing keep the mask curve in row 2, the other two end at
    // row 1.
    return n == kChannelSmooth ? 4 : (n == kVeilingGlare || n == kImageSmooth ? 3 : 2);
}

// Stores six curve points as x, y pairs, x from 0 to 1 in steps of 0.2 and y on the line from y0
// to y1. With y0 equal to y1 the mask is the same at every luminance, which is how the tests
// switch it fully on or off.
void SetMask(MP_Params* p, int row, float y0, float y1)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y0 + (y1 - y0) * 0.2f * float(i);
    }
}

// Default-like record of an operator: radius, its sliders, full opacity, mask 1.
std::unique_ptr<MP_Params> ColorBilateralRecord(const char* name, int radius, float multiplier = 0.0f)
{
    auto p = colortest::Params();
    const std::string n = name;
    p->p[0][0] = RadiusSlider(name, radius);
    p->p[1][0] = 0.8f;
    if (n == kChannelSmooth) {
        p->p[2][0] = 0.6f;
        p->p[3][0] = 0.3f;
    }
    if (n == kVeilingGlare || n == kImageSmooth)
        SetMask(p.get(), 2, 1.0f, 1.0f);
    p->p[BlendRow(name)][1] = 100.0f;
    // Comes after the sliders because it derives the footprint from row 0.
    Prepare(name, p.get(), multiplier);
    return p;
}

// Runs on a copy, since the operator takes a mutable record; the caller's record stays as it was
// for the next run and for Reference. expect is the return code the run must give, 0 for success.
Image RunOp(const char* name, const Image& src, int w, int h, const MP_Params& proto, int expect = 0)
{
    MP_Params p = proto;
    return colortest::RunOp(name, src, w, h, &p, expect);
}

int MaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// ---- Reference: the per-sample rule, written from the formulas ----------------------------

struct SRef
{
    // radius is the cut radius, a multiple of step unless it was raised to 1. The row half-widths
    // are read from p instead and belong to the uncut radius. p is borrowed and must outlive the
    // struct.
    int w, h, radius, step;
    float scale;  // radial exponent scale
    bool panorama;
    const MP_Params* p;
};

int RefPlane(const Image& img, int w, int x, int y)
{
    // The weights sum to 16382, not 16384, so white (65535) lands on 65527. They are fixed here: a
    // record with its own lumr, lumg or lumb does not match this plane.
    const unsigned short* c = &img[(size_t(y) * w + x) * 3];
    return (c[0] * 4898 + c[1] * 9617 + c[2] * 1867) >> 14;
}

// visit(kx, ky, column, row) for every sample of (x, y).
template <class Visit>
void RefWalk(const SRef& r, int x, int y, Visit visit)
{
    // Outside panorama mode the start moves down in whole steps, so the rows stay on the grid
    // through the centre row. In panorama mode it is clipped to row 0 and the grid shifts. With y
    // = 3, radius 10 and step 5 that is rows 3, 8, 13 against 0, 5, 10.
    int ky = -r.radius;
    if (r.panorama) {
        if (y - r.radius < 0)
            ky = -y;
    } else {
        while (y + ky < 0)
            ky += r.step;
    }
    const int last = y + r.radius < r.h - 1 ? r.radius : r.h - 1 - y;
    for (; ky <= last; ky += r.step) {
        // Index 500 is the centre row of the half-width table. A half-width need not be a multiple
        // of the step, so the centre column can be skipped: lx = 12 at step 5 visits offsets -12,
        // -7, -2, 3, 8.
        const int lx = r.p->lx[500 + ky];
        if (r.panorama) {
            // Only columns wrap, rows do not. The second modulo brings negative columns back: x =
            // 2, kx = -5, w = 37 gives -3, then 34. In a picture narrower than the row a column is
            // visited several times and counts each time.
            for (int kx = -lx; kx <= lx; kx += r.step)
                visit(kx, ky, (((x + kx) % r.w) + r.w) % r.w, y + ky);
            continue;
        }
        // Skips in whole steps until inside the picture. In a one-column picture with lx = 12 and
        // step 5 the first offset inside is 3, already past the right edge, so the row gives no
        // sample at all.
        int kx = -lx;
        while (x + kx < 0)
            kx += r.step;
        for (; kx <= std::min(lx, r.w - 1 - x); kx += r.step)
            visit(kx, ky, x + kx, y + ky);
    }
}

float RefRadial(const SRef& r, int kx, int ky)
{
    const float e = float(kx * kx + ky * ky) * r.scale;
    // The cap is needed because rows can reach beyond the cut radius, where the index would run
    // past the last entry used.
    return g_afExpTable[e < 65535.0f ? int(e) : 65535];
}

float RefDifference(int d, float k)
{
    // k keeps the divisor above 0 and sets the largest weight, 1 / k. With k = 0.05 equal
    // luminances weigh 20, and a full-scale difference weighs 1 / 1.05, about 0.95.
    return 1.0f / (float(std::abs(d)) * 1.5259022e-05f + k);
}

unsigned short Trunc16(float v)
{
    // Clamps before the cast, because converting an out-of-range float to an integer is undefined,
    // then cuts the fraction instead of rounding: 123.9 becomes 123.
    return static_cast<unsigned short>(int(std::clamp(v, 0.0f, 65535.0f)));
}

struct SSums
{
    // n tells an empty footprint from a weighted one, so callers can avoid dividing by a weight
    // sum of 0.
    float w = 0, r = 0, g = 0, b = 0;
    int n = 0;
};

SSums RefSums(const SRef& r, const Image& img, int x, int y, float k)
{
    SSums s;
    const int l0 = RefPlane(img, r.w, x, y);
    // The sums are floats added in visiting order, and PlainWorkersFollowThePerSampleRule compares
    // bytes. Another order or type could round differently and break that match.
    RefWalk(r, x, y, [&](int kx, int ky, int cx, int cy) {
        const float wt = RefDifference(RefPlane(img, r.w, cx, cy) - l0, k) * RefRadial(r, kx, ky);
        const unsigned short* c = &img[(size_t(cy) * r.w + cx) * 3];
        s.w += wt;
        s.r += float(c[0]) * wt;
        s.g += float(c[1]) * wt;
        s.b += float(c[2]) * wt;
        ++s.n;
    });
    return s;
}

SRef RefOf(const char* name, int w, int h, const MP_Params& p)
{
    const bool aberration = std::string(name) == kAberration;
    const int raw = int(p.p[0][0] * (aberration ? 30.0f : 500.0f) * p.previewscalingfactor * p.unit_kernel_multiplier);
    // Panorama mode is read here, so it must still be the mode the operator ran with.
    SRef r{w, h, 0, 1, 0.0f, MP_GetPanoramaMode() != 0, &p};
    if (aberration) {
        r.radius = std::max(1, raw);
        r.scale = 1.0f / float(r.radius * r.radius);
        return r;
    }
    // The multiplier is truncated before it divides, so it has to be at least 1 here. With
    // loopstep 1, raw 12 and multiplier 3 the step is 1 + 12 / 3 = 5 and the radius 12 - 12 % 5 =
    // 10. A raw radius below the step would be cut to 0, hence the lower limit of 1.
    r.step = p.loopstep + raw / int(p.cpu_loopstep_mulitplier);
    r.radius = std::max(1, raw - raw % r.step);
    const float d = float(r.radius);
    // Both forms are 65535 / (2 d * d), since doubling a float is exact. At d = 10 the scale is
    // 327.675, so a sample at distance 10 reads table entry 32767.
    r.scale = std::string(name) == kVeilingGlare ? 65535.0f / (2.0f * d * d) : 65535.0f / (d * 2.0f * d);
    return r;
}

Image Reference(const char* name, const Image& img, int w, int h, const MP_Params& p)
{
    const SRef r = RefOf(name, w, h, p);
    const std::string n = name;
    Image out(img.size());
    float mask[65536];
    // One mask value per luminance level. The spline takes the six x values first and then the six
    // y values, while the record stores them as pairs.
    if (n == kVeilingGlare || n == kImageSmooth)
        MP_cubicSplineFillTable(0, 65536, mask, p.p[2][0], p.p[2][2], p.p[2][4], p.p[2][6], p.p[2][8], p.p[2][10],
                                p.p[2][1], p.p[2][3], p.p[2][5], p.p[2][7], p.p[2][9], p.p[2][11]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short* c = &img[(size_t(y) * w + x) * 3];
            unsigned short* o = &out[(size_t(y) * w + x) * 3];
            const int l0 = RefPlane(img, w, x, y);
            if (n == kAberration) {
                float sw = 0, sd = 0;
                // This walk has step 1, so it includes the pixel itself and sw needs no check for
                // an empty footprint.
                RefWalk(r, x, y, [&](int kx, int ky, int cx, int cy) {
                    const unsigned short* s = &img[(size_t(cy) * w + cx) * 3];
                    const float wt = RefDifference(RefPlane(img, w, cx, cy) - l0, 0.05f) * RefRadial(r, kx, ky);
                    sw += wt;
                    sd += wt * float(std::abs(c[0] - s[0]) + std::abs(c[1] - s[1]) + std::abs(c[2] - s[2]));
                });
                // The mean colour difference, as a share of full scale, counts only above 0.02. At
                // strength 0.5 a mean of 0.07 gives (0.07 - 0.02) * 10 = 0.5, so the pixel goes
                // halfway to its luminance. A flat area comes out negative and is clamped to 0,
                // which leaves the source.
                const float a = std::clamp((sd * (0.3333f / 65535.0f) / sw - 0.02f) * (p.p[1][0] * 20.0f), 0.0f, 1.0f);
                for (int k = 0; k < 3; ++k)
                    o[k] = Trunc16(float(c[k]) * (1.0f - a) + float(l0) * a);
                continue;
            }
            const float k = n == kWhitebalance ? 0.001f : (n == kVeilingGlare ? 0.01f : 0.05f);
            const SSums s = RefSums(r, img, x, y, k);
            if (n == kImageSmooth && s.n > 0) {
                // The small offset keeps the exponent above 0: pow(0, 0) is 1 and would make flat
                // areas count as pure detail. Strength 1 gives exponent 2, strength 0 gives 0.002,
                // where nearly any difference counts almost fully.
                const float ex = (p.p[1][0] * 0.999f + 0.001f) * 2.0f;
                float sq = 0;
                // A second walk with the same weights as RefSums, so s.w is the right divisor for
                // sq too.
                RefWalk(r, x, y, [&](int kx, int ky, int cx, int cy) {
                    const int d = RefPlane(img, w, cx, cy) - l0;
                    const float wt = RefRadial(r, kx, ky) * RefDifference(d, 0.05f);
                    sq += wt * std::pow(float(std::abs(d)) * 1.5259022e-05f, ex);
                });
                const float e = sq / s.w, km = mask[l0];
                const float sums[3] = {s.r, s.g, s.b};
                // e is the share of the source that survives at full mask: with mask 1 and e =
                // 0.25 the result is a quarter source and three quarters mean. Mask 0 gives the
                // source.
                for (int i = 0; i < 3; ++i)
                    o[i] = Trunc16(float(c[i]) * (1.0f - km + km * e) + km * (1.0f - e) * sums[i] / s.w);
                continue;
            }
            // Without samples these are 0 / 0; the next branch then copies the source and does not
            // read them.
            const float m[3] = {s.r / s.w, s.g / s.w, s.b / s.w};
            if (s.n == 0) {
                std::copy(c, c + 3, o);
            } else if (n == kWhitebalance) {
                float a[3];
                for (int i = 0; i < 3; ++i)
                    a[i] = std::pow(float(int(m[i])) * 1.5259022e-05f, 2.0f);
                const float big = std::max({a[0], a[1], a[2]});
                // The squared means are scaled so the largest channel is 1. For a black
                // neighbourhood q is 0, which makes hh 1 and the gain 1 without a division by 0.
                const float q = big > 0 ? 1.0f / big : 0.0f;
                const float hh = (a[1] * q + a[0] * q + a[2] * q) * 0.33333f + 1.0f;
                const float st = p.p[1][0] * 0.45f;
                for (int i = 0; i < 3; ++i) {
                    // Each channel's gain mixes a square with 1. A channel above the average of
                    // the scaled means has hh - a * q below 1 and is lowered, one below the
                    // average is raised, which pulls the local cast towards grey.
                    const float v = float(c[i]) * 1.5259022e-05f * ((hh - a[i] * q) * (hh - a[i] * q) * st + (1.0f - st));
                    o[i] = static_cast<unsigned short>(int(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
                }
            } else if (n == kChannelSmooth) {
                for (int i = 0; i < 3; ++i) {
                    const float a = p.p[1 + i][0];
                    // Rows 1, 2 and 3 are separate amounts for red, green and blue: amount 0.3
                    // with source 10000 and mean 20000 gives 13000.
                    o[i] = Trunc16(float(c[i]) * (1.0f - a) + m[i] * a);
                }
            } else {
                const float st = p.p[1][0];
                for (int i = 0; i < 3; ++i) {
                    const float f = float(c[i]);
                    const float d = m[i] > f ? m[i] - f : f - m[i];
                    // The push leads away from the mean and grows as a root of the difference: at
                    // strength 1 a difference of 655, about 1% of full scale, pushes by about
                    // 6550. The difference is cut to an integer first, so anything under one step
                    // pushes by 0.
                    const float push = 65535.0f * std::pow(float(int(d)) * 1.5259022e-05f, 1.0f - 0.5f * st);
                    const float nv = m[i] > f ? f - push : f + push;
                    const float v = std::clamp((1.0f - st) * f + st * nv, 0.0f, 65535.0f);
                    const float l = mask[l0];
                    o[i] = Trunc16(l * v + (1.0f - l) * f);
                }
            }
        }
    return out;
}

// Samples of the footprint of every pixel; the count of pixels with none.
int EmptyFootprints(const char* name, int w, int h, const MP_Params& p)
{
    const SRef r = RefOf(name, w, h, p);
    int empty = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            RefWalk(r, x, y, [&](int, int, int, int) { ++n; });
            // Counts with the reference's walk, so it shows what the reference sees and not what
            // the worker does.
            empty += n == 0;
        }
    return empty;
}

class ColorBilateral : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    // Unit kernel multiplier 1: the radii below are the footprints' radii.
    void SetUp() override
    {
        MP_InitThreadCount(8);
        m_unit = MP_GetUnitKernelMultiplier();
        MP_UI_SetUnitKernelMultiplier(1.0f);
    }
    void TearDown() override
    {
        colortest::ResetEngineState();
        // Put back after the engine reset, so tests that run later in the process find the
        // multiplier SetUp found.
        MP_UI_SetUnitKernelMultiplier(m_unit);
    }
    float m_unit = 0.5f;
};

const char* const kOperators[] = {kWhitebalance, kAberration, kChannelSmooth, kVeilingGlare, kImageSmooth};

}  // namespace

// ---- Plain workers against the reference ------------------------------------------------------

TEST_F(ColorBilateral, PlainWorkersFollowThePerSampleRule)
{
    struct SCase
    {
        int w, h, radius;
        float multiplier;  // 0: the pipeline's
        bool panorama;
    };
    // Multiplier 3 makes step 5 at radius 12: the radius is cut to 10 while the
    // half-widths stay those of 12 (13 columns beyond the cut radius).
    const SCase cases[] = {{37, 23, 1, 0, false}, {37, 23, 1, 0, true},   {37, 23, 12, 0, false},
                           {37, 23, 12, 0, true}, {37, 23, 12, 3, false}, {37, 23, 12, 3, true},
                           {5, 23, 12, 3, true},  {5, 23, 12, 0, true}};
    for (const char* name : kOperators) {
        for (const SCase& c : cases) {
            // Set before both runs: the operator and the reference each read the mode. In the
            // five-column cases a radius of 12 spans 25 columns, so panorama rows wrap round the
            // picture several times.
            MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
            const Image src = fusiontest::Noise(c.w, c.h, uint32_t(c.radius * 7 + c.w));
            auto p = ColorBilateralRecord(name, c.radius, c.multiplier);
            // Stale weights everywhere: every entry the run reads must be its own.
            std::fill(std::begin(g_RadialWeightTable), std::end(g_RadialWeightTable),
                      std::numeric_limits<float>::quiet_NaN());
            const Image out = RunOp(name, src, c.w, c.h, *p);
            EXPECT_EQ(out, Reference(name, src, c.w, c.h, *p))
                << name << " " << c.w << "x" << c.h << " r " << c.radius << " mult " << c.multiplier << " pano "
                << c.panorama;
        }
    }
}

// ---- Local white balance ------------------------------------------------------------------

TEST_F(ColorBilateral, WhiteBalanceStrengthZeroGreyAndCast)
{
    const int w = 24, h = 16;
    auto p = ColorBilateralRecord(kWhitebalance, 20);
    p->p[1][0] = 0.0f;
    const Image noise = fusiontest::Noise(w, h, 5);
    // Even at strength 0 the samples pass through the 0 to 1 scale and back, so the expected
    // picture makes the same round trip instead of being the source.
    Image trip(noise.size());
    for (size_t i = 0; i < noise.size(); ++i)
        trip[i] = MP_UnitStore(float(noise[i]) * MP_INV65535);
    EXPECT_EQ(RunOp(kWhitebalance, noise, w, h, *p), trip);
    p->p[1][0] = 1.0f;
    struct SCase
    {
        unsigned short in[3];
        unsigned short out[3];
    };
    // The cast's scaled squares are 1, 0.64, 0.64, so hh = 1.76. Red's gain is 0.76 squared * 0.45
    // + 0.55 = 0.81, giving 53077; green's is 1.12 squared * 0.45 + 0.55 = 1.1145, giving 58429.
    // White ends one step low because 0.33333 is a little under a third.
    const SCase cases[] = {{{65535, 65535, 65535}, {65534, 65534, 65534}},
                           {{65535, 52428, 52428}, {53077, 58429, 58429}}};
    for (const SCase& c : cases) {
        const Image out = RunOp(kWhitebalance, fusiontest::Flat(w, h, c.in[0], c.in[1], c.in[2]), w, h, *p);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[3 * (5 * w + 7) + k], c.out[k], 2) << c.in[0] << " " << c.in[1] << " channel " << k;
        EXPECT_LE(MaxDiff(out, fusiontest::Flat(w, h, out[0], out[1], out[2])), 1);
    }
}

TEST_F(ColorBilateral, WindowNearTheTopStartsOnTheGridOrAtRowZeroInPanorama)
{
    // Step 5, radius 10: row 2 samples rows 2, 7, 12 on the grid, rows 0, 5, 10 in
    // panorama mode. Row 0 alone carries a cast; rows 3 .. 4 none of either.
    const int w = 30, h = 20;
    Image src = fusiontest::Flat(w, h, 30000, 30000, 30000);
    for (int x = 0; x < w; ++x)
        src[3 * x] = 60000;
    auto p = ColorBilateralRecord(kWhitebalance, 12, 3.0f);
    p->p[1][0] = 1.0f;
    const Image plain = RunOp(kWhitebalance, fusiontest::Flat(w, h, 30000, 30000, 30000), w, h, *p);
    const Image grid = RunOp(kWhitebalance, src, w, h, *p);
    MP_UI_SetPanoramaMode(1);
    const Image pano = RunOp(kWhitebalance, src, w, h, *p);
    const int x = 15;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(optest::At(grid, w, x, 2, c), optest::At(plain, w, x, 2, c)) << c;
    // Seeing row 0 raises the red mean, so red's gain falls while green's rises.
    EXPECT_LT(optest::At(pano, w, x, 2, 0), optest::At(plain, w, x, 2, 0) - 50);
    EXPECT_GT(optest::At(pano, w, x, 2, 1), optest::At(plain, w, x, 2, 1) + 20);
}

// ---- Chromatic aberration ---------------------------------------------------------------

TEST_F(ColorBilateral, AberrationGreysFringesAndKeepsFlatColour)
{
    const int w = 40, h = 16;
    auto p = ColorBilateralRecord(kAberration, 4);
    // Strength 0 and a uniform colour: exactly the source.
    const Image noise = fusiontest::Noise(w, h, 9);
    p->p[1][0] = 0.0f;
    EXPECT_EQ(RunOp(kAberration, noise, w, h, *p), noise);
    p->p[1][0] = 0.5f;
    const Image flat = fusiontest::Flat(w, h, 50000, 20000, 9000);
    EXPECT_EQ(RunOp(kAberration, flat, w, h, *p), flat);
    // A grey edge (dark left, light right) with a red seam on its dark side and a
    // cyan seam on its light side; a saturated patch far from it.
    Image img = fusiontest::Flat(w, h, 12000, 12000, 12000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The order matters: each later test overwrites the grey set here. The seam colours
            // have luminances of about 11978 and 47808, close to the 12000 and 48000 of their own
            // sides, so a seam is weighted with its side and stands out by colour alone.
            if (x >= 12)
                optest::SetPixel(img, w, x, y, 48000, 48000, 48000);
            if (x == 11)
                optest::SetPixel(img, w, x, y, 26000, 6000, 6000);
            if (x == 12)
                optest::SetPixel(img, w, x, y, 38000, 52000, 52000);
            if (x >= 30)
                optest::SetPixel(img, w, x, y, 60000, 10000, 10000);
        }
    const Image out = RunOp(kAberration, img, w, h, *p);
    auto spread = [&](const Image& im, int x) {
        const int r = optest::At(im, w, x, 8, 0), g = optest::At(im, w, x, 8, 1);
        return std::abs(r - g);
    };
    EXPECT_LT(spread(out, 11), spread(img, 11) / 2);
    EXPECT_LT(spread(out, 12), spread(img, 12) / 2);
    // Column 36 is more than the radius of 4 away from the patch's edge at column 30, so its
    // surroundings are one colour and the amount is 0.
    EXPECT_EQ(optest::At(out, w, 36, 8, 0), 60000);
    EXPECT_EQ(optest::At(out, w, 36, 8, 1), 10000);
}

TEST_F(ColorBilateral, AberrationRadiusSliderZeroIsRadiusOne)
{
    const int w = 31, h = 19;
    const Image src = fusiontest::Noise(w, h, 3);
    auto zero = ColorBilateralRecord(kAberration, 0);
    // The record helper gives slider 0.5 / 30 for radius 0, so a true 0 is set by hand and the
    // widths are prepared again.
    zero->p[0][0] = 0.0f;
    Prepare(kAberration, zero.get());
    auto one = ColorBilateralRecord(kAberration, 1);
    auto two = ColorBilateralRecord(kAberration, 2);
    // A low strength gives a gain of 0.4, so the amount stays below 1. At the record's 0.8 the
    // gain is 16, and noise would drive most pixels to full grey at either radius.
    for (MP_Params* p : {zero.get(), one.get(), two.get()})
        p->p[1][0] = 0.02f;
    const Image a = RunOp(kAberration, src, w, h, *zero);
    EXPECT_EQ(a, RunOp(kAberration, src, w, h, *one));
    EXPECT_NE(a, RunOp(kAberration, src, w, h, *two));
}

// ---- Channel smoothing -------------------------------------------------------------------

TEST_F(ColorBilateral, ChannelSmoothAmountsAndConstantLuminance)
{
    const int w = 33, h = 21;
    const Image noise = fusiontest::Noise(w, h, 21);
    auto p = ColorBilateralRecord(kChannelSmooth, 6);
    p->p[1][0] = p->p[2][0] = p->p[3][0] = 0.0f;
    EXPECT_EQ(RunOp(kChannelSmooth, noise, w, h, *p), noise);
    p->p[3][0] = 1.0f;
    const Image blue = RunOp(kChannelSmooth, noise, w, h, *p);
    int changed = 0;
    for (size_t i = 0; i < noise.size(); i += 3) {
        ASSERT_EQ(blue[i], noise[i]);
        ASSERT_EQ(blue[i + 1], noise[i + 1]);
        changed += blue[i + 2] != noise[i + 2];
    }
    // There are three values per pixel, so this asks for a change in more than half of the pixels.
    EXPECT_GT(changed, int(noise.size() / 6));
    // Constant luminance: every difference weight is 20, the mean is the Gaussian of radius d.
    Image flatLum(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(flatLum, w, x, y, 30000, 30000, static_cast<unsigned short>(x * 1500));
    auto g = ColorBilateralRecord(kChannelSmooth, 6);
    g->p[1][0] = g->p[2][0] = 0.0f;
    g->p[3][0] = 1.0f;
    Image lumFixed = flatLum;  // blue weight 0: the plane sees only red and green
    g->lumb = 0.0f;
    const Image out = RunOp(kChannelSmooth, lumFixed, w, h, *g);
    const SRef r = RefOf(kChannelSmooth, w, h, *g);
    const int x = 16, y = 10;
    double sw = 0, sb = 0;
    // Uses only the positions of the walk. RefSums would not do here, as its plane includes blue
    // and would see the ramp as a luminance difference.
    RefWalk(r, x, y, [&](int kx, int ky, int cx, int) {
        const double wt = std::exp(-double(kx * kx + ky * ky) / (2.0 * r.radius * r.radius));
        sw += wt;
        sb += wt * cx * 1500.0;
    });
    EXPECT_NEAR(optest::At(out, w, x, y, 2), sb / sw, 3.0);
}

TEST_F(ColorBilateral, FootprintStepAndRadius)
{
    auto p = colortest::Params();
    p->loopstep = 1;
    p->cpu_loopstep_mulitplier = 11.375f;
    const MP_Footprint f = MP_calcFootprint(250, p.get());
    // The multiplier is cut to 11 first: 250 / 11 = 22, plus loopstep 1 is 23. Dividing by 11.375
    // would give 21 and a step of 22. The radius is 250 - 250 % 23 = 230.
    EXPECT_EQ(f.step, 23);
    EXPECT_EQ(f.radius, 230);
    // A multiplier below 1 divides by 1, not by 0.
    p->cpu_loopstep_mulitplier = 0.5f;
    EXPECT_EQ(MP_calcFootprint(250, p.get()).step, 251);
}

TEST_F(ColorBilateral, FootprintWithoutSamplesKeepsTheSource)
{
    // One column, step 15: most footprints miss the column entirely.
    const int w = 1, h = 40;
    const Image src = fusiontest::Noise(w, h, 17);
    // Chromatic aberration is left out, as its reference walk has step 1 and cannot miss the pixel
    // itself.
    for (const char* name : {kChannelSmooth, kVeilingGlare, kWhitebalance, kImageSmooth}) {
        auto p = ColorBilateralRecord(name, 250);
        p->p[1][0] = 1.0f;
        // Rows 2 and 3 are amounts only for channel smoothing; for the others row 2 holds the mask
        // or the layer settings and must stay.
        if (std::string(name) == kChannelSmooth)
            p->p[2][0] = p->p[3][0] = 1.0f;
        ASSERT_GT(EmptyFootprints(name, w, h, *p), 0) << name;
        const Image out = RunOp(name, src, w, h, *p);
        EXPECT_EQ(out, Reference(name, src, w, h, *p)) << name;
    }
}

// ---- Edge-preserving smoothing -----------------------------------------------------------

TEST_F(ColorBilateral, ImageSmoothFlatImageHardEdgeAndMask)
{
    const int w = 40, h = 20;
    auto p = ColorBilateralRecord(kImageSmooth, 8);
    p->p[1][0] = 1.0f;
    // Flat: the Gaussian mean of the colour itself (float sums: one step at most).
    const Image flat = fusiontest::Flat(w, h, 40000, 30000, 20000);
    EXPECT_LE(MaxDiff(RunOp(kImageSmooth, flat, w, h, *p), flat), 1);
    // A hard vertical edge: the pixels beside it keep most of their colour,
    // against a flat-weighted mean that would take it halfway.
    Image edge = fusiontest::Flat(w, h, 10000, 10000, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = 20; x < w; ++x)
            optest::SetPixel(edge, w, x, y, 50000, 50000, 50000);
    // Across the edge the difference is 0.61 of full scale, weight about 1.5 against 20 on the
    // pixel's own side. The mean beside the dark edge is then near 12800, well inside the limit.
    const Image out = RunOp(kImageSmooth, edge, w, h, *p);
    EXPECT_LT(optest::At(out, w, 19, 10), 10000 + 8000);
    EXPECT_GT(optest::At(out, w, 20, 10), 50000 - 8000);
    // Radius 8 from column 5 does not reach the edge at column 20.
    EXPECT_NEAR(optest::At(out, w, 5, 10), 10000, 1);
    // Mask 0: the source; noise at full mask is smoothed.
    const Image noise = fusiontest::Noise(w, h, 8);
    EXPECT_GT(MaxDiff(RunOp(kImageSmooth, noise, w, h, *p), noise), 1000);
    SetMask(p.get(), 2, 0.0f, 0.0f);
    EXPECT_EQ(RunOp(kImageSmooth, noise, w, h, *p), noise);
}

// ---- Veiling glare -------------------------------------------------------------------------

TEST_F(ColorBilateral, VeilingGlareNeutralCasesAndFullStrengthPush)
{
    const int w = 30, h = 20;
    const Image noise = fusiontest::Noise(w, h, 41);
    auto p = ColorBilateralRecord(kVeilingGlare, 8);
    p->p[1][0] = 0.0f;
    EXPECT_EQ(RunOp(kVeilingGlare, noise, w, h, *p), noise);
    p->p[1][0] = 0.7f;
    const Image flat = fusiontest::Flat(w, h, 40000, 30000, 20000);
    // Exact despite float sums: a mean less than one step off the source is cut to a difference of
    // 0, and the push is 0.
    EXPECT_EQ(RunOp(kVeilingGlare, flat, w, h, *p), flat);
    SetMask(p.get(), 2, 0.0f, 0.0f);
    EXPECT_EQ(RunOp(kVeilingGlare, noise, w, h, *p), noise);
    // Strength 1: a dark dot on grey is pushed down by 65535 sqrt(|m - F| / 65535).
    SetMask(p.get(), 2, 1.0f, 1.0f);
    p->p[1][0] = 1.0f;
    Image dot = optest::Grey(w, h, 30000);
    optest::SetPixel(dot, w, 15, 10, 29000, 29000, 29000);
    const Image out = RunOp(kVeilingGlare, dot, w, h, *p);
    // The dot is part of its own mean, with weight 100 against about 40 for a grey neighbour of
    // equal distance, so the expected push starts from the weighted mean and not from 30000.
    const SSums s = RefSums(RefOf(kVeilingGlare, w, h, *p), dot, 15, 10, 0.01f);
    const float m = s.r / s.w;
    const float push = 65535.0f * std::sqrt(float(int(m - 29000.0f)) / 65535.0f);
    EXPECT_NEAR(optest::At(out, w, 15, 10), 29000.0f - push, 1.0f);
    EXPECT_GT(push, 3000.0f);
}

// ---- All operators: frame rules -------------------------------------------------------------

TEST_F(ColorBilateral, ThreadsInPlaceMissingBuffersAndAbort)
{
    const int w = 45;
    for (int h : {23, 200}) {
        const Image src = fusiontest::Noise(w, h, uint32_t(h));
        for (const char* name : kOperators) {
            for (float opacity : {100.0f, 60.0f}) {
                auto p = ColorBilateralRecord(name, 30);
                p->p[BlendRow(name)][1] = opacity;
                // The single-thread result is the yardstick for the other thread counts and for
                // the in-place run.
                MP_InitThreadCount(1);
                const Image one = RunOp(name, src, w, h, *p);
                EXPECT_GT(MaxDiff(one, src), 100) << name;
                for (int threads : {3, 8}) {
                    MP_InitThreadCount(threads);
                    EXPECT_EQ(RunOp(name, src, w, h, *p), one) << name << " threads " << threads;
                }
                MP_Params q = *p;
                EXPECT_EQ(colortest::RunInPlace(name, src, w, h, &q), one) << name;
                // The number of allocations a run makes, each failed in turn. A new buffer in an
                // operator needs this count raised, or its failure goes untested.
                const int allocations = std::string(name) == kAberration ? 1 : 2;
                for (int n = 1; n <= allocations; ++n) {
                    MP_SetAllocFailAt(n);
                    // A failed run returns -1 and leaves the destination at its fill value of 7,
                    // so no partial result shows.
                    EXPECT_EQ(RunOp(name, src, w, h, *p, -1), Image(src.size(), 7)) << name << " " << n;
                    MP_SetAllocFailAt(0);
                }
                MP_UI_SetCalcAbort(1);
                EXPECT_EQ(RunOp(name, src, w, h, *p, MP_CALCABORTED), Image(src.size(), 7)) << name;
                // Cleared at once, or the next operator's runs would stop as aborted too.
                MP_UI_SetCalcAbort(0);
            }
        }
    }
}

TEST_F(ColorBilateral, FullWorkerWithKeepingLayerMatchesThePlainWorker)
{
    // Layer method 48 keeps the effect: the full worker's result in units, which
    // the plain worker writes on the 16-bit scale; within two steps.
    const int w = 37, h = 23;
    const Image src = fusiontest::Noise(w, h, 77);
    for (const char* name : kOperators) {
        auto p = ColorBilateralRecord(name, 12);
        const Image plain = RunOp(name, src, w, h, *p);
        p->p[BlendRow(name)][0] = float(optest::kKeepMethod);
        const Image full = RunOp(name, src, w, h, *p);
        if (std::string(name) != kVeilingGlare) {
            EXPECT_LE(MaxDiff(full, plain), 2) << name;
        } else {
            // The steep root near 0 turns a one-step index difference into a few steps.
            double sum = 0;
            for (size_t i = 0; i < src.size(); ++i)
                sum += std::abs(int(full[i]) - int(plain[i]));
            EXPECT_LT(sum / double(src.size()), 0.5) << name;
            // At strength 0.8 the exponent is 0.6, so a difference of 1 instead of 0 pushes by
            // 65535^0.4, about 84, and 0.8 of that is about 67 steps. Hence a wide limit per
            // sample and a tight one on the average.
            EXPECT_LE(MaxDiff(full, plain), 400) << name;
        }
        p->p[BlendRow(name)][0] = 0.0f;
        // At opacity 0 the blend keeps the source, but the samples still go to units and back, so
        // the round trip is the expected picture.
        p->p[BlendRow(name)][1] = 0.0f;
        Image trip(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            trip[i] = MP_UnitStore(float(src[i]) * MP_INV65535);
        EXPECT_EQ(RunOp(name, src, w, h, *p), trip) << name;
    }
}

}  // namespace color_bilateral_test
