// Rainbow (a spectral arc around a centre below the marked position) and
// polar light (vertical rays strung along a line, waving with seeded sine
// frequencies), both added to the image.

#include "engine/operators/structure/mp_scene.h"

#include "engine/operators/structure/mp_structure_overlays.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr float kPi = 3.1415927f;

// First index is the channel. The 23 entries bound 22 intervals, which is why the position U runs
// from 0 to 22.
constexpr unsigned char kRainbow[3][23] = {
    {0, 135, 125, 69, 18, 8, 4, 5, 9, 27, 70, 135, 196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0},
    {0, 2, 6, 21, 57, 118, 183, 229, 248, 253, 254, 254, 252, 247, 234, 209, 172, 126, 83, 49, 26, 12, 0},
    {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10, 5, 4, 4, 4, 5, 11, 19, 25, 21, 12, 0},
};

// A reference to the shared spline table, not storage of its own, so every rainbow run fills it
// again before its pixel pass reads it.
inline float (&RainbowTable)[MP_CURVE_TABLE_SIZE] = MP_SharedSplineTable;

struct SRainbowRun
{
    // Intensity, radius factor, inner radius ratio k, left and right angular cuts in half turns,
    // and the marked position as fractions of the image.
    float I, Rf, k, cl, cr, px, py;
};
SRainbowRun g_RainbowRun;

// Here y0 and y1 are table indices, not image rows. Entry i holds (i / 65535)^0.85, so an index
// near 32768 gives about 0.555.
void RainbowTableBand(TaskFuncParams t)
{
    for (int i = t.y0; i < t.y1; ++i)
        RainbowTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, 0.85f);
}

// Geometry of the arc for an image of width x height.
struct SRainbowArc
{
    float cx, cy, Ri2, Ro2, invRo2, invB, k;
};

// The ring lies evenly about the radius Rb = Rf * max(W, H), from k * Rb to (2 - k) * Rb. With k =
// 0.75 and Rb = 1000 it reaches from 750 to 1250. Radii are kept squared so that most pixels can
// be rejected without a root.
SRainbowArc RainbowArc(int width, int height)
{
    const SRainbowRun& run = g_RainbowRun;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float m = MP_MaxF(W, H) * 0.5f;
    SRainbowArc a{};
    a.cx = W * run.px;
    a.cy = H * (run.py + 0.3f);
    const float Rb = m * (2.0f * run.Rf);
    const float Ri = run.k * Rb, Ro = (2.0f - run.k) * Rb;
    a.Ri2 = Ri * Ri;
    a.Ro2 = Ro * Ro;
    // A zero radius leaves the ring empty, because the strict test in RainbowLight then fails
    // everywhere. The fallback 1 merely avoids the division by zero.
    a.invRo2 = a.Ro2 > 0.0f ? 1.0f / a.Ro2 : 1.0f;
    const float b = 2.0f - 2.0f * run.k;
    a.invB = b > 0.0f ? 1.0f / b : 1.0f;
    a.k = run.k;
    return a;
}

// Light of pixel (x, y): false outside the arc or its cut; else the amount
// to add per channel (0..1 scale, before the intensity) in add.
inline bool RainbowLight(const SRainbowArc& arc, int x, int y, float add[3])
{
    const SRainbowRun& run = g_RainbowRun;
    const float dx = arc.cx - static_cast<float>(x), dy = arc.cy - static_cast<float>(y);
    const float d2 = dx * dx + dy * dy;
    if (!(arc.Ri2 < d2 && d2 < arc.Ro2))
        return false;
    // Both differences are centre minus pixel, so a is 0 level to the left of the centre, 0.5
    // straight above and 1 level to the right. Pixels below the centre get negative values, which
    // a cut of 0 or more rejects.
    const float a = std::atan2(dy, dx) / kPi;
    if (!(run.cl <= a && a <= 1.0f - run.cr))
        return false;
    const float k = arc.k;
    // Position across the ring, 0 at the inner and 1 at the outer edge. It equals (d / Rb - k) /
    // (2 - 2k): for k = 0.75 and d = Rb that is 0.25 / 0.5 = 0.5.
    const float N = (std::sqrt(d2 * arc.invRo2) * (2.0f - k) - k) * arc.invB;
    // The exponent stays within about 0.06 of 1 and varies with the angle, so the colour bands
    // waver slightly along the arc. The curve S leaves 0, 0.5 and 1 in place, and treating the
    // halves separately keeps the base of pow from going negative.
    const float ex = (std::sin(a * 6.35f * kPi) + std::cos(a * 5.39f * kPi)) * 0.03f + 1.0f;
    const float S = N - 0.5f > 0.0f ? std::pow((N - 0.5f) * 2.0f, ex) * 0.5f + 0.5f
                                    : 0.5f - std::pow((0.5f - N) * 2.0f, ex) * 0.5f;
    const float U = S * 22.0f;
    // Brightness is a triangle over the band, full at U = 11 and zero at both edges; U = 5.5 gives
    // index 32767. The range test keeps the conversion to int defined and sends NaN to entry 0.
    const double vi = (1.0 - std::fabs(static_cast<double>(U) - 11.0) * 0.0909091) * 65535.0;
    float V = RainbowTable[static_cast<unsigned short>(static_cast<int>(vi > -2e9 && vi < 2e9 ? vi : 0.0))];
    float c[3];
    MP_SceneRainbowColour(U, c);
    // Fades the left end in over a tenth of a half turn, from 0 at the cut to full at cl + 0.1.
    // The next test does the same towards the right cut.
    if (run.cl + 0.1f > a)
        V = V * std::pow((a - run.cl) * 10.0f, 0.75f);
    if (a > 0.9f - run.cr)
        V = V * std::pow(1.0f - (a - (0.9f - run.cr)) * 10.0f, 0.75f);
    // Z, at most about 0.59 * V, mixes the colour with mid grey by an amount that changes along
    // the arc. With V = 1, Z = 0.3 and a channel of 0.9 the result is 0.63 + 0.15 = 0.78.
    const float Z = ((std::sin(a * 7.31f * kPi) + std::cos(a * 5.73f * kPi)) * 0.5f * 0.29f + 0.3f) * V;
    for (int ch = 0; ch < 3; ++ch)
        add[ch] = ((1.0f - Z) * c[ch] + Z * 0.5f) * V;
    return true;
}

// A pixel depends only on its own source value, so source and dest may be the same buffer here.
// Pixels without light are still copied, since dest may be a separate one.
void RainbowPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SRainbowArc arc = RainbowArc(job.width, job.height);
    const float scale = g_RainbowRun.I * 65535.0f;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x) * 3;
            float add[3];
            if (!RainbowLight(arc, x, y, add)) {
                for (int c = 0; c < 3; ++c)
                    job.dest[i + c] = job.source[i + c];
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const float q = add[c] * scale;
                // The light is limited before the conversion to int, and a negative or NaN amount
                // adds nothing. The sum then stays below 131071 and is capped at white.
                const int v = job.source[i + c] + (q > 0.0f ? (q < 65535.0f ? static_cast<int>(q) : 65535) : 0);
                job.dest[i + c] = static_cast<unsigned short>(v < 65535 ? v : 65535);
            }
        }
    }
}

// Same light as the plain pass, but worked out in 0..1 as the effect colour F for the layer blend.
// Outside the arc the effect is the source colour itself.
void RainbowLayerBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SRainbowArc arc = RainbowArc(job.width, job.height);
    const float I = g_RainbowRun.I;
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float F[3]) {
        float add[3];
        if (!RainbowLight(arc, x, y, add)) {
            for (int c = 0; c < 3; ++c)
                F[c] = S[c];
            return 1.0f;
        }
        for (int c = 0; c < 3; ++c)
            F[c] = MP_MinF(1.0f, S[c] + add[c] * I);
        return 1.0f;
    });
}

}  // namespace

void MP_SceneRainbowColour(float U, float out[3])
{
    // The outer edge (U = 22) takes entry 22 with f = 1 instead of reading
    // past the table.
    int i = static_cast<int>(U > 0.0f ? (U < 22.0f ? U : 22.0f) : 0.0f);
    i = i < 21 ? i : 21;
    // The fraction uses U as passed, so callers must keep U within 0..22 or the colour is
    // extrapolated. U = 3.25 mixes 0.75 of entry 3 with 0.25 of entry 4.
    const float f = U - static_cast<float>(i);
    for (int c = 0; c < 3; ++c)
        out[c] = (f * static_cast<float>(kRainbow[c][i + 1]) + (1.0f - f) * static_cast<float>(kRainbow[c][i])) / 256.0f;
}

int MP_calcPixelRegenbogen(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Taken before the run record, the job record and the shared table are written, as all three
    // are common to the module.
    MP_OperatorLock lock;
    SRainbowRun run{};
    run.I = MP_SliderValue(params, 0);
    run.Rf = MP_SliderValue(params, 1);
    // A slider at 0 gives k = 0.99, a ring 0.02 * Rb wide; at 1 it gives k = 0.75 and a width of
    // 0.5 * Rb.
    run.k = 1.0f - (MP_SliderValue(params, 2) * 0.24f + 0.01f);
    run.cl = MP_SliderValue(params, 3) * 0.4f;
    // Runs opposite to the left cut: a slider value of 1 gives cr = 0, an arc down to the level of
    // the centre, and 0 gives 0.4, so the arc ends at a = 0.6.
    run.cr = 0.5f - (MP_SliderValue(params, 4) * 0.4f + 0.1f);
    const float px = params->p[5][0], py = params->p[5][1];
    // A position beyond 100 image sizes, or NaN, falls back to the middle of the image.
    run.px = px >= -100.0f && px <= 100.0f ? px : 0.5f;
    run.py = py >= -100.0f && py <= 100.0f ? py : 0.5f;
    g_RainbowRun = run;
    MP_calcGeometryPrepare(width, height, 7, params);
    MP_SceneBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_SceneJob;
    // The table has to be complete before the pixel bands look up their brightness in it.
    MP_StructureRunTablePass(RainbowTableBand, params, &job, MP_Max(1, MP_GetThreadCount()));
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? RainbowLayerBand : RainbowPlainBand, params, &job,
                          height, eSC_EIGHTH);
    return MP_FrameAbortCode();
}

// ---- Polar light --------------------------------------------------------------------------

namespace {

// Brightness along a ray from its top row to its last, 13 points for 12 equal segments.
constexpr int kProfile[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};
constexpr float kPolarBase[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};

// Line ends, dx and dy are in pixels, h0 is a fraction of the image height and L is the number of
// ray steps. Of the frequencies, f[0] and f[1] move the column, f[2] and f[3] the height, f[4] to
// f[6] the brightness, f[7] and f[8] the row.
struct SPolarRun
{
    float I, h0, phi;
    float x1, y1, x2, y2, dx, dy, L;
    float colour[3];
    float f[9];
};
SPolarRun g_PolarRun;

struct SRay
{
    float xc;
    // A ray covers h rows starting at yb - (h >> 1), so yb is its middle: yb = 100 and h = 5 give
    // rows 98 to 102.
    int yb, h;
};

// Turns the position 0..1 along the line into the angle shared by all the sines. With phi = 0
// every sine is 0 and the rays stand on a straight line.
inline float RayPhase(const SPolarRun& run, float t)
{
    return t * kPi * run.phi;
}

// The two sines shift the column by at most 8 percent of dx, so neighbouring rays can run
// backwards for a stretch; PolarRayBand filters those.
inline float RayColumn(const SPolarRun& run, float phi, float along)
{
    return std::sin(phi * run.f[0]) * run.dx * 0.05f + std::sin(phi * run.f[1]) * run.dx * 0.03f + (along + run.x1);
}

// Base row and height of a ray (after its vertical wiggle).
inline void RayRows(const SPolarRun& run, int height, float t, float phi, SRay& r)
{
    const float H = static_cast<float>(height);
    int yb = static_cast<int>(t * run.dy + run.y1);
    // Rays get shorter further down: the last factor is 1 at row 0 and 0.2 at the bottom edge.
    // With H = 1000, h0 = 0.5, yb = 500 and sines of 0 the height is 0.7 * 500 * 0.6 = 210. It
    // uses the row before the wiggle is added.
    const float hf = (std::sin(phi * run.f[3]) * 0.05f + std::sin(phi * run.f[2]) * 0.1f + 0.7f) * (H * run.h0) *
                     (1.0f - static_cast<float>(yb) / H * 0.8f);
    // The limits keep the conversion to int defined. Negative heights, reached far below the
    // image, and NaN end up as one row.
    r.h = MP_Max(1, static_cast<int>(hf > -1e9f ? (hf < 1e9f ? hf : 1e9f) : -1e9f));
    yb += static_cast<int>((std::sin(phi * run.f[7]) * run.dy * 0.05f + std::sin(phi * run.f[8]) * run.dy * 0.03f) *
                           0.5f * run.phi);
    r.yb = yb;
}

// Every band walks the whole line and makes the same choices for each ray, but adds only the rows
// from y0 to y1. Bands therefore never write the same pixel and rays join without a seam. The
// light is added onto dest, which must already hold the image.
void PolarRayBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SPolarRun& run = g_PolarRun;
    const int width = job.width, height = job.height;
    const int first = t.y0, end = t.y1;
    // Start value that lets the first ray through. After that a column must advance in the
    // direction of dx, so stretches where the wiggle turns back are not lit twice. A vertical line
    // (dx = 0) has no such test and its rays pile up.
    float prev = run.dx < 0.0f ? 1e9f : (run.dx > 0.0f ? -1e9f : 0.0f);
    const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
    for (int k = 0; static_cast<float>(k) < run.L; ++k) {
        const float tt = static_cast<float>(k) / run.L;
        const float phi = RayPhase(run, tt);
        const float xc = RayColumn(run, phi, tt * run.dx);
        if (run.dx > 0.0f && !(xc > prev))
            continue;
        if (run.dx < 0.0f && !(xc < prev))
            continue;
        // The upper limit leaves room for the right neighbour xi + 1, which is written too. NaN
        // also fails this test.
        if (!(xc >= 1.0f && xc < static_cast<float>(width - 1)))
            continue;
        prev = xc;
        const double half = static_cast<double>(run.L) * 0.5;
        // Distance from the middle of the line, 1 at the start and 0 in the middle. The factor 1 -
        // a * a fades both ends; a quarter of the way along it is 0.75.
        const float a = static_cast<float>(std::fabs(half - k) / half);
        const float b = (std::sin(phi * run.f[4]) * 0.15f + std::sin(phi * run.f[5]) * 0.1f +
                         std::sin(phi * run.f[6]) * 0.05f + 0.4f) * (1.0f - a * a);
        if (!(b * run.I > 0.05f))
            continue;
        SRay ray;
        RayRows(run, height, tt, phi, ray);
        const int xi = static_cast<int>(xc);
        const float fr = xc - static_cast<float>(xi);
        int Lc[3], Rc[3];
        for (int c = 0; c < 3; ++c) {
            // The light is split between two columns by the fraction of xc, in steps of 1/256: at
            // 10.25 column 10 gets three quarters and column 11 one quarter.
            const float A = run.colour[c] * run.I * b * 256.0f;
            Lc[c] = static_cast<int>((1.0f - fr) * A);
            Rc[c] = static_cast<int>(fr * A);
        }
        const int h = ray.h;
        const long long top = static_cast<long long>(ray.yb) - (h >> 1);
        // Cuts the ray to the band's rows. A ray wholly above or below the band ends with i0 >= hc
        // and the loop does not run.
        const long long i0 = top <= first ? first - top : 0;
        long long hc = h;
        if (static_cast<long long>(h - (h >> 1)) + ray.yb >= end)
            hc = end - top;
        const float step = 12.0f / static_cast<float>(h);
        for (long long i = i0; i < hc; ++i) {
            const long long y = top + i;
            if (y < 0 || y >= height)
                continue;
            const float q = static_cast<float>(i) * step;
            int j = static_cast<int>(q);
            // Keeps j + 1 inside the profile should rounding bring q up to 12.
            j = j < 11 ? j : 11;
            const int w8 = static_cast<int>((q - static_cast<float>(j)) * 256.0f);
            const std::int64_t P = kProfile[j] * (256 - w8) + kProfile[j + 1] * w8;
            unsigned short* px = job.dest + static_cast<std::size_t>(y) * rowValues + static_cast<std::size_t>(xi) * 3;
            for (int c = 0; c < 3; ++c) {
                // P and the column weight each carry a factor of 256, removed by the shift.
                // Profile 100 with a weight of 2560 adds 25600 * 2560 / 65536 = 1000. The 64-bit
                // product leaves room for strong light, and the sum is capped at white.
                const std::int64_t l = px[c] + ((P * Lc[c]) >> 16);
                const std::int64_t r = px[3 + c] + ((P * Rc[c]) >> 16);
                px[c] = static_cast<unsigned short>(l < 65535 ? l : 65535);
                px[3 + c] = static_cast<unsigned short>(r < 65535 ? r : 65535);
            }
        }
    }
}

}  // namespace

// Counts up to variant * 100, rounding a fraction up: 0.5 gives 50 steps. Negative values and NaN
// give none.
int MP_ScenePolarSteps(float variant)
{
    const float limit = variant * 100.0f;
    int n = 0;
    // Presets may hold anything: at most the slider's 100 steps.
    while (n < 100 && static_cast<float>(n) < limit)
        ++n;
    return n;
}

// The fixed seed makes a variant look the same on every run. Each step draws two numbers and seeds
// from them, so variants form a chain and the order of the draws matters. Each base frequency is
// finally scaled by a factor between 1 and about 2.24.
void MP_ScenePolarFrequencies(float variant, float f[9])
{
    MP_SetRandomSeed(0x12345678);
    const int steps = MP_ScenePolarSteps(variant);
    for (int i = 0; i < steps; ++i) {
        const int a = MP_Random(), b = MP_Random();
        MP_SetRandomSeed(a * 32768 + b);
    }
    for (int i = 0; i < 9; ++i)
        f[i] = (static_cast<float>(MP_Random() & 32767) / 26384.0f + 1.0f) * kPolarBase[i];
}

int MP_calcPixelPolarLight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
    unsigned short* scratch = MP_GetBuffer(bytes);
    if (!scratch)
        return -1;
    SPolarRun run{};
    run.I = MP_SliderValue(params, 0) * 25.0f;
    run.h0 = MP_SliderValue(params, 1);
    run.phi = MP_SliderValue(params, 2) * 0.7f;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Line ends far outside the image are held at +-100 image sizes.
    auto clampEnd = [](float v) { return v >= -100.0f && v <= 100.0f ? v : (v > 100.0f ? 100.0f : -100.0f); };
    run.x1 = W * clampEnd(params->p[4][0]);
    run.y1 = H * clampEnd(params->p[4][1]);
    run.x2 = W * clampEnd(params->p[4][2]);
    run.y2 = H * clampEnd(params->p[4][3]);
    run.dx = run.x2 - run.x1;
    run.dy = run.y2 - run.y1;
    // Ten rays per pixel of line length, whose light adds up in dest. The minimum of 1 keeps the
    // divisions by L valid when both ends coincide.
    run.L = MP_MaxF(1.0f, std::sqrt(run.dx * run.dx + run.dy * run.dy) * 10.0f);
    for (int c = 0; c < 3; ++c)
        run.colour[c] = MP_SliderValue(params, 5, 2 + c);

    MP_calcGeometryPrepare(width, height, 7, params);
    // The original is saved before any light is added, because dest may be the source buffer and
    // the layer blend still needs the unaltered image.
    std::memcpy(scratch, source, bytes);
    if (dest != source)
        std::memcpy(dest, source, bytes);
    MP_ScenePolarFrequencies(params->p[3][0], run.f);
    g_PolarRun = run;

    // First walk along the line, without drawing, to find the rows the rays reach. Its column test
    // is wider than the one in PolarRayBand and brightness is ignored, so the range may be too
    // large. If no ray qualifies, top stays at height and no band is started.
    int top = height, bottom = 0;
    for (int k = 0; static_cast<float>(k) < run.L; ++k) {
        const float tt = static_cast<float>(k) / run.L;
        const float phi = RayPhase(run, tt);
        const float xc = RayColumn(run, phi, static_cast<float>(k) * run.dx / run.L);
        if (!(xc >= 0.0f && xc < W))
            continue;
        SRay ray;
        RayRows(run, height, tt, phi, ray);
        const long long t0 = static_cast<long long>(ray.yb) - (ray.h >> 1);
        const long long b0 = static_cast<long long>(ray.h - (ray.h >> 1)) + ray.yb;
        // Limited to just outside the image before narrowing to int, as a ray may reach far beyond
        // it.
        if (t0 < top)
            top = static_cast<int>(t0 > -1 ? t0 : -1);
        if (b0 > bottom)
            bottom = static_cast<int>(b0 < height + 1 ? b0 : height + 1);
    }
    top = MP_Max(top, 0);
    bottom = MP_Min(bottom, height);

    MP_SceneBeginJob(width, height, source, dest, params, 6, 7);
    SOperatorJob& job = g_SceneJob;
    if (bottom > top) {
        const int n = MP_Max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        t.task_count = n;
        int start = top;
        for (int j = 1; j <= n; ++j) {
            // Rows 100 to 110 in four bands end at 102, 105, 107 and 110. The last band takes
            // bottom itself so that rounding loses no row, and empty bands are skipped.
            const int end = MP_Min(bottom, top + static_cast<int>(static_cast<float>(j) / static_cast<float>(n) *
                                                                    static_cast<float>(bottom - top)));
            const int e = j == n ? bottom : end;
            if (e <= start)
                continue;
            t.y0 = start;
            t.y1 = e;
            t.task_index = j - 1;
            MP_MT_RunTask(PolarRayBand, &t);
            start = e;
        }
        // The blend below reads the finished rays from dest, and the run record is cleared at the
        // end, so no band may still be working.
        MP_MT_WaitForTasks();
    }
    if (MP_StructureLayered(job, params)) {
        // The saved copy becomes the original, and dest serves both as the effect and as the
        // target of the blend.
        job.source = scratch;
        job.effect = dest;
        job.dest = dest;
        MP_StructureRunPasses(MP_calcDustLayerBand, params, &job, height, eSC_NONE);
    }
    g_PolarRun = SPolarRun{};
    return MP_FrameAbortCode();
}
