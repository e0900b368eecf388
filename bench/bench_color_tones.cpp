// Greyscale, colour filter, intensity, vibrance and smart vibrance, original
// blend, colour mix, colour temperature, grey ink, red eyes and the colour
// harmony on the benchmark photograph (24 MP RGB48), in one run:
//  - each driver through the dispatcher at its default parameters (the
//    harmony with a generated two-hue palette in slot 950), on the plain path
//    (opacity 100 %) and on the full path (opacity 99 %), beside a
//    single-threaded memcpy of the image;
//  - the harmony's LUT build timed apart;
//  - the plain results against a double-precision reference of every pixel
//    of a sample grid.
// Goals at the engine's thread count: every driver within 3x the memcpy on
// both paths, every plain result within 1 code of its reference. Exits 1 when
// the data is missing or a goal is missed.
//
// TARVO_BENCH_THREADS=n sets the engine's thread count (the goals are judged
// at the default); TARVO_BENCH_ONLY=<labels> runs only the named operators.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/operators/color/mp_color.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

// Shared by the whole benchmark: main fills both images before any operator runs. g_current
// matters to the original blend alone, as its starting image and its reference.
Image g_src, g_current;
int g_w = 0, g_h = 0;

// Used by the references and copied into the driver parameters by MakeParams, so both sides weigh
// the channels alike.
constexpr double kLr = 0.299, kLg = 0.587, kLb = 0.114;
constexpr int kPaletteSlot = 950;
// BuildRefLut also writes the interval count as a literal 16, so changing this value means
// changing those divisors too.
constexpr int kLutPoints = 17;

// ---- Double-precision references of one pixel (values 0..65535) -------------------

void HueSat(double r, double g, double b, double& s, double& h)
{
    // Saturation comes out as 0..1 and hue in degrees. (200, 100, 50) has chroma 150, so s = 0.75
    // and h = 50 / 150 * 60 = 20.
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double chroma = mx - mn;
    // A grey pixel would give 0 / 0 in the hue; the small chroma makes the hue 0 and leaves a tiny
    // saturation, 0.002 for a grey of 0.5 on the 0..1 scale.
    if (!(chroma > 0.0))
        chroma = 0.001;
    // Black has no maximum to divide by, so both results are set to 0.
    if (!(mx > 0.0)) {
        s = h = 0.0;
        return;
    }
    s = chroma / mx;
    h = mx == r ? (g - b) / chroma : (mx == g ? (b - r) / chroma + 2.0 : (r - g) / chroma + 4.0);
    h *= 60.0;
    // With red largest and blue above green the angle is negative: (200, 50, 100) gives -20, which
    // becomes 340.
    if (h < 0.0)
        h += 360.0;
}

// With equal weights the saturation terms add up to 1, leaving the channel sum times 0.3333. That
// factor is not quite a third: a grey of 30000 becomes 29997.
void RefGreyscale(const double in[3], const double*, double out[3])
{
    double s, h;
    HueSat(in[0], in[1], in[2], s, h);
    // All weights 1 at the default sliders.
    const double grey = (60.0 * s / 60.0 + (1.0 - s)) * (in[0] + in[1] + in[2]) * 0.3333;
    out[0] = out[1] = out[2] = grey;
}

void RefColorFilter(const double in[3], const double*, double out[3])
{
    // a = 1.2 gives the factors 1.1, 0.02 and 0.02, sum 1.14. For (20000, 10000, 5000) the
    // filtered grey is about 19561 and the mean about 11667, so every channel is scaled by about
    // 1.677, giving roughly (33534, 16767, 8384).
    const double a = 0.3 * 4.0, table[3] = {1.0, 0.1, 0.1};
    double f[3], sum = 0.0;
    for (int c = 0; c < 3; ++c)
        sum += f[c] = table[c] * a + (1.0 - a) * 0.5;
    const double o = std::min(65535.0, (in[0] * f[0] + in[1] * f[1] + in[2] * f[2]) / sum);
    // The floor avoids dividing by zero for black, which then stays black. Bright results may pass
    // 65535 here; MaxError clamps them.
    const double mean = std::max(0.001, (in[0] + in[1] + in[2]) * 0.33333);
    for (int c = 0; c < 3; ++c)
        out[c] = o / mean * in[c];
}

// Maps 0..65535 to 0.001..1, so black is never exactly 0 and the sums RefIntensity divides by stay
// positive.
double Lifted(double c)
{
    return c / 65535.0 * 0.999 + 0.001;
}

// Intensity at slider v with the mask at 1; the curve read at the table
// index of the lifted value.
void RefIntensity(const double in[3], double v, double s[3], double I[3])
{
    // The two branches meet at v = 0.5, both giving 1.25; the intensity operator's 0.5625 gives
    // 1.875.
    const double kappa = v < 0.5 ? 2.5 * v : 10.0 * v - 3.75;
    double T[3];
    for (int c = 0; c < 3; ++c) {
        s[c] = Lifted(in[c]);
        // Calculated in float on purpose: double could round to the other side of a whole number
        // and pick the neighbouring table index.
        const double x = std::floor(float(float(in[c]) * MP_INV65535 * 0.999f + 0.001f) * 65535.0f) / 65535.0;
        T[c] = std::pow(std::log(x + 1.0), kappa) / std::pow(std::log(2.0), kappa);
    }
    // Scales the curve values so that their sum equals that of the lifted input; only the cap at 1
    // can then lower it.
    const double q = (s[0] + s[1] + s[2]) / (T[0] + T[1] + T[2]);
    for (int c = 0; c < 3; ++c)
        I[c] = std::min(1.0, T[c] * q);
}

void RefIntensityOp(const double in[3], const double*, double out[3])
{
    // The 0.5625 repeats the operator's slider in kOps; the two must change together.
    double s[3], I[3];
    RefIntensity(in, 0.5625, s, I);
    for (int c = 0; c < 3; ++c)
        out[c] = I[c] * 65535.0;
}

template <bool Smart>
void RefVibrance(const double in[3], const double*, double out[3])
{
    double s[3], I[3];
    RefIntensity(in, 0.5, s, I);
    double sat, hue;
    HueSat(s[0], s[1], s[2], sat, hue);
    // Distance from hue 210 as a fraction: 0 at 210, 1 at 30. The second branch covers hues below
    // 30, and both sides of the 0/360 seam give 150 / 180.
    const double h = hue >= 30.0 ? std::fabs(210.0 - hue) / 180.0 : (hue + 150.0) / 180.0;
    // The effect is strongest for weak colours near hue 210 and vanishes for full saturation at
    // hue 30. At hue 210 and saturation 0.5, a is 0.75, and the smart variant halves it to 0.375.
    double a = 1.0 - (std::sqrt(h) + sat) * 0.5;
    if (Smart)
        a *= 1.0 - sat;
    for (int c = 0; c < 3; ++c)
        out[c] = ((1.0 - a) * s[c] + a * I[c]) * 65535.0;
}

void RefOriginalBlend(const double in[3], const double* current, double out[3])
{
    (void)in;
    for (int c = 0; c < 3; ++c)
        out[c] = current[c];  // "Intensität" 0.5: the current image
}

void RefColorMix(const double in[3], const double*, double out[3])
{
    // These values must match the ones MakeParams puts in row 1 for this operator, and a must
    // match its slider.
    const double C[3] = {0.9, 0.7, 0.3}, a = 0.5;
    // Dividing by the mix colour's own luminance roughly keeps the pixel's brightness: C has
    // 0.7142, so g is about 0.699 and a grey of 30000 becomes about (33876, 29681, 21292). The
    // 0.001 prevents division by zero for a black mix colour.
    const double g = a / (kLr * C[0] + kLg * C[1] + kLb * C[2] + 0.001);
    const double m = (kLr * in[0] + kLg * in[1] + kLb * in[2]) * g;
    for (int c = 0; c < 3; ++c)
        out[c] = std::clamp((1.0 - a) * in[c] + m * C[c], 0.0, 65535.0);
}

void RefColorTemperature(const double in[3], const double*, double out[3])
{
    // The expected output is the input, so the reported error is the driver's departure from
    // identity.
    for (int c = 0; c < 3; ++c)
        out[c] = in[c];  // 5777 K: every exponent 1
}

void RefColorTint(const double in[3], const double*, double out[3])
{
    // 20000 becomes 18000 + 6553.5 = 24553.5, while 65535 stays as it is.
    for (int c = 0; c < 3; ++c)
        out[c] = in[c] * 0.9 + 65535.0 * 0.1;  // bleaching 0.1, mask 1
}

void RefRedEyes(const double in[3], const double*, double out[3])
{
    // Red is compared with the mean of green and blue; the floor keeps the ratio finite when both
    // are 0.
    double mean = (in[1] + in[2]) * 0.5;
    if (mean <= 0.0)
        mean = 0.001;
    const double ratio = in[0] / mean, q = 2.5;
    out[0] = in[0];
    // Red fades towards that mean above a ratio of 2.5. (30000, 10000, 10000) has ratio 3, so t =
    // 0.375 and red becomes 22500; at ratio 4 t reaches its cap of 1 and red becomes 10000.
    if (ratio > q) {
        const double t = std::min(1.0, (ratio - q) * 0.75);
        out[0] = (1.0 - t) * in[0] + t * mean;
    }
    out[1] = in[1];
    out[2] = in[2];
}

// Harmony: the palette's LUT in double precision, refined by the LUT
// adjustment the driver asks for, applied trilinearly.
std::vector<double> g_refLut;

// The driver's refinement of its LUT: intensity I, brightness, contrast
// p3^(1 - I/2) and saturation p4^(1 - I/4); with "Himmelblau" and "Hauttöne"
// at 1 nothing is protected, and every other adjustment is neutral.
void RefineRefLut(int n, double I, double brightness, double contrastSlider, double saturationSlider)
{
    // With the sliders in kOps (I = 1, the others 0.5) contrast is 0.7071, sat is 1.189 raised to
    // 2.5, about 1.54, B is 1, C is 0.414 and a is 1.
    const double contrast = std::pow(contrastSlider, 1.0 - 0.5 * I);
    double sat = 2.0 * std::pow(saturationSlider, 1.0 - 0.25 * I);
    if (sat > 1.0)
        sat = std::pow(sat, 2.5);
    const double B = 2.0 * brightness, C = 2.0 * contrast - 1.0, a = std::sqrt(I);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Red runs fastest, then green, then blue; BuildRefLut and RefHarmony use the same
                // index and must stay in step.
                double* e = &g_refLut[(size_t(i) + n * (size_t(j) + n * size_t(k))) * 3];
                const double G[3] = {i / double(n - 1), j / double(n - 1), k / double(n - 1)};
                const double Vg = std::max({G[0], G[1], G[2]});
                double c[3];
                // Starts from a mix of the grid colour and the LUT entry. The same weight a blends
                // the result with the grid colour again at the end, so a = 0 would give the
                // identity.
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] = G[ch] + a * (e[ch] - G[ch]);
                // Above 1 the colour moves towards white, more so for bright grid points;
                // otherwise it is darkened, with bright points spared. B = 1 gives f = 1 and
                // changes nothing, and B = 0.5 at Vg = 0.5 gives f = 0.625.
                if (B > 1.0) {
                    const double u = (B - 1.0) * 0.75 * Vg;
                    for (double& v : c)
                        v = std::clamp((1.0 - u) * v + u, 0.0, 1.0);
                } else {
                    const double f = 1.0 - (1.0 - Vg * Vg) * (1.0 - B);
                    for (double& v : c)
                        v = std::clamp(f * v, 0.0, 1.0);
                }
                // The contrast weight is C at Vg = 0.5 and falls to 0 at Vg = 0 and 1, so the ends
                // of the range are left alone. With C = 0.414 a value of 0.7 at mid-range becomes
                // about 0.783.
                const double u = std::sqrt(1.0 - 2.0 * std::fabs(Vg - 0.5)) * C;
                for (double& v : c)
                    v = std::clamp(v + (v - 0.5) * u, 0.0, 1.0);
                // Saturation scales the distance from the channel mean; it follows contrast, and
                // since each step clamps, the order affects the result.
                const double m = (c[0] + c[1] + c[2]) * 0.333333;
                for (double& v : c)
                    v = std::clamp((v - m) * sat + m, 0.0, 1.0);
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = std::clamp((1.0 - a) * G[ch] + a * c[ch], 0.0, 1.0);
            }
}

void BuildRefLut(const Image& palette, int count, const float sliders[7])
{
    const int n = kLutPoints;
    int q[3][kLutPoints];
    double gamma[3];
    for (int c = 0; c < 3; ++c) {
        // After the running sum, cum[v] is the number of palette pixels with a value of at most v.
        std::vector<long long> cum(65536, 0);
        for (int i = 0; i < count; ++i)
            ++cum[palette[size_t(i) * 3 + c]];
        for (int v = 1; v < 65536; ++v)
            cum[v] += cum[v - 1];
        // Finds 17 quantiles per channel, from the smallest value at t = 0 to the largest at t =
        // 16. The last must use >=, because no count exceeds the total. The benchmark palette's
        // red gives 9000 for t = 0 to 8 and 52000 from t = 9.
        for (int t = 0; t < n; ++t) {
            const long long theta = (long long)t * count / (n - 1);
            int v = 0;
            while (v < 65536 && !(t < n / 2 ? cum[v] > theta : cum[v] >= theta))
                ++v;
            q[c][t] = v;
        }
        // A dark median raises the exponent: red's 9000 gives (0.5 - 0.137) * 1.1 + 1, about 1.40.
        gamma[c] = (0.5 - q[c][n / 2] / 65536.0) * 1.1 + 1.0;
    }
    double raw[360] = {}, smooth[360];
    for (int i = 0; i < count; ++i) {
        float h, s, v;
        const unsigned short* px = &palette[size_t(i) * 3];
        MP_RGBtoHSV(px[0] * MP_INV65535, px[1] * MP_INV65535, px[2] * MP_INV65535, &h, &s, &v);
        // Each pixel adds its saturation to its hue's bin, so pale pixels count for little.
        raw[std::clamp(int(h * 359.0f), 0, 359)] += s;
    }
    for (double& r : raw)
        r = r / count * 30.0;
    // Smooths over 60 bins either side with weights 1 at the centre, 0.25 at 30 and 0 at 60. The
    // index wraps round the hue circle, and the added 360 keeps it from going negative: k = 0, d =
    // -60 reads bin 300.
    for (int k = 0; k < 360; ++k) {
        double sum = 0.0, wsum = 0.0;
        for (int d = -60; d <= 60; ++d) {
            const double w = std::pow((60.0 - std::abs(d)) / 60.0, 2.0);
            sum += w * raw[((k + d) % 360 + 360) % 360];
            wsum += w;
        }
        smooth[k] = std::clamp(sum / wsum, 0.0, 1.0);
    }
    g_refLut.assign(size_t(n) * n * n * 3, 0.0);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int idx[3] = {i, j, k};
                double out[3];
                // Mixes 40 % palette quantile with 60 % grid value before the exponent. At red
                // index 16 that is 0.317 + 0.6 = 0.917, raised to 1.40, about 0.886.
                for (int c = 0; c < 3; ++c)
                    out[c] = std::pow(q[c][idx[c]] * 0.4 / 65536.0 + idx[c] / 16.0 * 0.6, gamma[c]);
                float h, s, v;
                MP_RGBtoHSV(i / 16.0f, j / 16.0f, k / 16.0f, &h, &s, &v);
                // The fourth root lifts weak hues, 0.0625 to 0.5 for instance. Hues the palette
                // lacks altogether get b = 0 and turn to the grey Y.
                const double b = std::pow(smooth[std::clamp(int(h * 359.0f), 0, 359)], 0.25);
                const double Y = 0.299 * out[0] + 0.587 * out[1] + 0.114 * out[2];
                for (int c = 0; c < 3; ++c)
                    g_refLut[(size_t(i) + n * (size_t(j) + n * size_t(k))) * 3 + c] =
                        std::clamp(b * out[c] + (1.0 - b) * Y, 0.0, 1.0);
            }
    // Runs last because it reads the finished entries and changes them in place.
    RefineRefLut(n, sliders[1], sliders[2], sliders[3], sliders[4]);
}

void RefHarmony(const double in[3], const double*, double out[3])
{
    // Reads g_refLut, so BuildRefLut has to run first.
    const int n = kLutPoints;
    int lo[3], hi[3];
    double f[3];
    for (int c = 0; c < 3; ++c) {
        // 10000 lands at about 2.44: lower point 2, upper point 3, fraction 0.44. At the top of
        // the range both points are held at 16, so no index leaves the grid.
        const double g = (n - 1) * (double(float(in[c]) * MP_INV65535));
        lo[c] = std::min(n - 1, int(g));
        hi[c] = std::min(n - 1, lo[c] + 1);
        f[c] = g - lo[c];
    }
    for (int c = 0; c < 3; ++c) {
        double v = 0.0;
        // The bits of corner choose the upper point for red, green and blue; 5 means upper red,
        // lower green, upper blue. The eight weights sum to 1.
        for (int corner = 0; corner < 8; ++corner) {
            const int i = corner & 1 ? hi[0] : lo[0], j = corner & 2 ? hi[1] : lo[1], k = corner & 4 ? hi[2] : lo[2];
            const double w = (corner & 1 ? f[0] : 1.0 - f[0]) * (corner & 2 ? f[1] : 1.0 - f[1]) *
                             (corner & 4 ? f[2] : 1.0 - f[2]);
            v += w * g_refLut[(size_t(i) + n * (size_t(j) + n * size_t(k))) * 3 + c];
        }
        out[c] = std::clamp(v, 0.0, 1.0) * 65535.0;
    }
}

// ---- Operators -------------------------------------------------------------------------

struct SOp
{
    const char* name;
    const char* label;
    // Row that receives the opacity; MakeParams writes it last, over any slider value in the same
    // row.
    int blendRow;
    int maskRow;  // -1: none
    void (*ref)(const double in[3], const double* current, double out[3]);
    // Entries not listed in kOps are 0 and are still written to the parameters.
    float sliders[7];
};

// The sliders repeat constants built into the reference functions, so a change here needs the
// matching change there. The harmony must stay last: main takes the palette LUT's sliders from the
// final entry.
const SOp kOps[] = {
    {"MP_calcPixelGreyscale", "Greyscale", 6, -1, RefGreyscale, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {"MP_calcPixelColorFilter", "ColorFilter", 3, -1, RefColorFilter, {0.0f, 0.3f, 0.0f}},
    {"MP_calcPixelColorIntensity", "Intensity", 2, 1, RefIntensityOp, {0.5625f}},
    {"MP_calcPixelColorVibrance", "Vibrance", 2, 1, RefVibrance<false>, {0.5f}},
    {"MP_calcPixelSmartColorVibrance", "SmartVibrance", 2, 1, RefVibrance<true>, {0.5f}},
    {"MP_calcPixelOriginalBlend", "OriginalBlend", 2, 1, RefOriginalBlend, {0.5f}},
    {"MP_calcPixelColorMix", "ColorMix", 2, -1, RefColorMix, {0.5f}},
    {"MP_calcPixelColorTemperature", "Temperature", 2, 1, RefColorTemperature, {0.353851852f}},
    {"MP_calcPixelColorTint", "GreyInk", 2, 1, RefColorTint, {0.1f}},
    {"MP_calcPixelRedEyes", "RedEyes", 1, -1, RefRedEyes, {0.5f}},
    {"MP_calcPixelColorHarmonic", "Harmony", 7, -1, RefHarmony, {0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f}},
};
constexpr int kOpCount = int(sizeof kOps / sizeof kOps[0]);

std::unique_ptr<MP_Params> MakeParams(const SOp& op, float opacity)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    p->lumr = float(kLr);
    p->lumg = float(kLg);
    p->lumb = float(kLb);
    for (int k = 0; k < 7; ++k)
        p->p[k][0] = op.sliders[k];
    // Six curve points from (0, 1) to (1, 1) make the mask 1 everywhere, as the references assume.
    // They overwrite what the slider loop put in this row.
    if (op.maskRow >= 0)
        for (int k = 0; k < 6; ++k) {
            p->p[op.maskRow][2 * k] = 0.2f * float(k);
            p->p[op.maskRow][2 * k + 1] = 1.0f;
        }
    if (std::strcmp(op.name, "MP_calcPixelColorMix") == 0) {
        p->p[1][2] = 0.9f;
        p->p[1][3] = 0.7f;
        p->p[1][4] = 0.3f;
    }
    p->p[op.blendRow][0] = 0.0f;
    p->p[op.blendRow][1] = opacity;
    return p;
}

// The original blend works on the current image in place: dst starts as it.
double RunMs(const SOp& op, float opacity, Image& dst)
{
    // The copy is repeated for every run, since the previous one changed dst, and is done before
    // the timer starts.
    const bool blend = std::strcmp(op.name, "MP_calcPixelOriginalBlend") == 0;
    if (blend)
        std::memcpy(dst.data(), g_current.data(), dst.size() * 2);
    auto p = MakeParams(op, opacity);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(op.name, g_w, g_h, g_src.data(), dst.data(), 6, 6, p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", op.name, rc);
    return ms;
}

// Largest difference of the plain result from the truncated reference over
// every 7th pixel.
int MaxError(const SOp& op, const Image& out)
{
    int worst = 0;
    // 21 samples are 7 pixels, so i always stands on a red sample. out must come from a run at
    // opacity 100, which is what the references describe.
    for (size_t i = 0; i < g_src.size(); i += 21) {
        const double in[3] = {double(g_src[i]), double(g_src[i + 1]), double(g_src[i + 2])};
        const double cur[3] = {double(g_current[i]), double(g_current[i + 1]), double(g_current[i + 2])};
        double ref[3];
        op.ref(in, cur, ref);
        for (int c = 0; c < 3; ++c) {
            // The reference is clamped and cut to a whole code before comparing, so 24553.5 is
            // expected as 24553.
            const double want = std::floor(std::clamp(ref[c], 0.0, 65535.0));
            worst = std::max(worst, int(std::fabs(double(out[i + c]) - want)));
        }
    }
    return worst;
}

// 50 x 50: warm orange above, teal below.
Image MakePalette()
{
    // 2500 pixels of three samples; main passes the same 50 x 50 size to the slot, the reference
    // and the LUT build.
    Image img;
    for (int i = 0; i < 2500; ++i) {
        if (i < 1250)
            img.insert(img.end(), {52000, 30000, 12000});
        else
            img.insert(img.end(), {9000, 36000, 40000});
    }
    return img;
}

void BM_Operator(benchmark::State& state)
{
    const SOp& op = kOps[state.range(0)];
    const float opacity = state.range(1) ? 99.0f : 100.0f;
    Image dst(g_src.size());
    // RunMs reports its own time, in ms, so preparing the parameters and the blend's copy stays
    // out; the benchmark library expects seconds.
    for (auto _ : state)
        state.SetIterationTime(RunMs(op, opacity, dst) / 1000.0);
    state.SetLabel(std::string(op.label) + (state.range(1) ? " full" : " plain"));
    benchimages::CountNsPerSample(state, g_src.size());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    // TARVO_BENCH_THREADS=n runs the operators on n threads (one-thread CPU figures).
    const int forced = qEnvironmentVariableIntValue("TARVO_BENCH_THREADS");
    // Set before the count is read, so the printed figure is the one in use.
    if (forced > 0)
        MP_InitThreadCount(forced);
    const int threads = MP_GetThreadCount();
    std::printf("Image %d x %d (%.1f MP), %d threads\n\n", g_w, g_h, g_w * double(g_h) / 1e6, threads);
    // The "current" image of the original blend: the photograph darkened.
    g_current.resize(g_src.size());
    // The product is formed in int, where 65535 * 3 fits, and 65535 becomes 49151.
    for (size_t i = 0; i < g_src.size(); ++i)
        g_current[i] = static_cast<unsigned short>(g_src[i] * 3 / 4);
    const Image palette = MakePalette();
    // The palette must be in its slot, and the reference LUT built from the same pixels, before
    // the harmony is run and checked in the loop below.
    MP_UI_AllocImageSlot(kPaletteSlot, 50, 50, 6, kPaletteSlot);
    std::memcpy(MP_GetImageSlotData(kPaletteSlot), palette.data(), palette.size() * 2);
    BuildRefLut(palette, 2500, kOps[kOpCount - 1].sliders);

    Image dst(g_src.size());
    const double copyMs = benchimages::MemcpyMs(g_src, dst, 5);
    std::printf("single-threaded memcpy: %.1f ms\n\n", copyMs);
    std::printf("%-14s %10s %9s %10s %9s %12s\n", "operator", "plain ms", "x memcpy", "full ms", "x memcpy",
                "error codes");
    bool speed = true, accuracy = true;
    for (const SOp& op : kOps) {
        // Operators left out are not judged, and both goals start as met.
        if (!benchimages::BenchCaseSelected(op.label))
            continue;
        const double plain = benchimages::BestMs(3, [&] { return RunMs(op, 100.0f, dst); });
        // Must follow the plain runs directly: the full-path runs below overwrite dst.
        const int error = MaxError(op, dst);
        const double full = benchimages::BestMs(3, [&] { return RunMs(op, 99.0f, dst); });
        speed = speed && plain <= 3.0 * copyMs && full <= 3.0 * copyMs;
        accuracy = accuracy && error <= 1;
        std::printf("%-14s %10.1f %9.2f %10.1f %9.2f %12d\n", op.label, plain, plain / copyMs, full, full / copyMs,
                    error);
    }
    std::vector<float> lut(size_t(kLutPoints) * kLutPoints * kLutPoints * 3);
    // Builds from the palette into a buffer of its own, so this timing leaves the reference LUT
    // untouched.
    const double lutMs = benchimages::BestMs(5, [&] {
        QElapsedTimer t;
        t.start();
        MP_ColorHarmonicBuildLUT(palette.data(), 50, 50, lut.data(), kLutPoints);
        return double(t.nsecsElapsed()) / 1e6;
    });
    std::printf("\nharmony LUT build (17 points, 50 x 50 palette): %.2f ms\n", lutMs);
    std::printf("\nGoal (every driver within 3x the memcpy, plain and full): %s\n", speed ? "met" : "MISSED");
    std::printf("Goal (plain results within 1 code of double precision): %s\n\n", accuracy ? "met" : "MISSED");

    // Registers each operator twice, 0 for the plain and 1 for the full path, matching what
    // BM_Operator reads from its state.
    for (int k = 0; k < kOpCount; ++k)
        for (int full : {0, 1})
            benchmark::RegisterBenchmark("BM_Operator", BM_Operator)->Args({k, full})->UseManualTime()
                ->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Freed only now because the registered harmony runs still need the palette.
    MP_FreeImageSlot(kPaletteSlot);
    // The exit code depends on the table's goals alone; the registered benchmarks only report.
    return speed && accuracy ? 0 : 1;
}
