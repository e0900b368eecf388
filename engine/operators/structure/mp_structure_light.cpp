// Light overlays: the shared band tasks (tables, placement, the four light
// mixes with their two colour adjustments) and the drivers that run the
// light-and-aura schedule: light border, bokeh glow, neon lights, light
// leaks, structure glow and structure laser.

#include "engine/operators/structure/mp_structure_light.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Puts a light texture over an image in two passes: a light pass with the glow layer sharp, then
// an aura pass with the same layer blurred. The exported operators each turn sliders into a
// recipe, and LightAuraDriver carries it out: texture preparation, tables, placement, mix, blur,
// second mix. The band tasks take their inputs from this record and the job record, so both must
// be filled before tasks are queued and left alone until they finish. The mix tasks turn the glow
// colour in hue and saturation, then add it with a weight looked up from the image colour.
SLightRun g_LightRun;

// ---- Colour adjustments ----------------------------------------------------------------

namespace {

// Back from hue Hd (degrees), S and V; sector values outside 0..5 (a hue a
// hair below 360) give the fallback colour.
inline void LightHueBack(float Hd, float S, float V, const float fallback[3], float out[3])
{
    // Hue in sixths of a turn: the whole part picks the sector, the rest f places the colour
    // inside it. Hd = 90 gives t = 1.5, sector 1 and f = 0.5, so with S = V = 1 the result is
    // (0.5, 1, 0).
    const float t = Hd * 0.016666666f;
    const float fi = std::floor(t);
    const float f = t - fi;
    const float p = (1.0f - S) * V;
    const float q = (1.0f - f * S) * V;
    const float u = (1.0f - (1.0f - f) * S) * V;
    // The range is tested before the cast because converting a NaN or an out-of-range float to int
    // is undefined; such values become -1 and reach the default case.
    const int i = fi >= 0.0f && fi < 6.0f ? static_cast<int>(fi) : -1;
    switch (i) {
    case 0: out[0] = V; out[1] = u; out[2] = p; break;
    case 1: out[0] = q; out[1] = V; out[2] = p; break;
    case 2: out[0] = p; out[1] = V; out[2] = u; break;
    case 3: out[0] = p; out[1] = q; out[2] = V; break;
    case 4: out[0] = u; out[1] = p; out[2] = V; break;
    case 5: out[0] = V; out[1] = p; out[2] = q; break;
    default: out[0] = fallback[0]; out[1] = fallback[1]; out[2] = fallback[2]; break;
    }
}

inline float LightSaturation(float S)
{
    // The offset can push S out of range: 0.6 with an offset of -1 gives -0.4, which becomes
    // 0.001, almost grey.
    return S > 1.0f ? 1.0f : (S < 0.001f ? 0.001f : S);
}

inline float LightWrapHue(float H)
{
    // One correction each way is enough for hues from -360 to just under 720. The order matters: a
    // tiny negative hue plus 360 can round to 360 itself, which the second test brings back to 0.
    if (H < 0.0f)
        H += 360.0f;
    if (H >= 360.0f)
        H -= 360.0f;
    return H;
}

// A raised saturation pulls the converted colour back towards the glow's own
// in proportion to its mean brightness.
inline void LightPullBack(float r, float g, float b, float sigma, float out[3])
{
    if (!(sigma > 0.0f))
        return;
    // A glow of (0.9, 0.6, 0.3) has mu of about 0.6, so the result keeps 40 percent of the
    // converted colour and takes 60 percent of the glow's own. Dark glows stay almost fully
    // converted.
    const float mu = ((g + r) + b) * 0.33333f;
    out[0] = (1.0f - mu) * out[0] + r * mu;
    out[1] = (1.0f - mu) * out[1] + g * mu;
    out[2] = (1.0f - mu) * out[2] + b * mu;
}

}  // namespace

// Sorts the channels with two swaps while K collects the matching hue offset, so a single formula
// gives the hue. For (0.2, 0.4, 0.8) both swaps happen: K = 0.667, V = 0.8, a = 0.2, c = 0.4, C =
// 0.6, hence H0 = 0.667 - 0.2 / 3.6 = 0.611 or 220 degrees, and S = 0.75 before the offset.
void MP_LightCompactHSV(float r, float g, float b, float h, float sigma, float out[3])
{
    float K = 0.0f, a = g, c = b;
    if (b > g) {
        K = -1.0f;
        a = b;
        c = g;
    }
    float V = r;
    if (a > r) {
        K = -0.33333334f - K;
        V = a;
        a = r;
    }
    const float m = c >= a ? a : c;
    const float C = V - m;
    // The 1e-20 keeps a grey from dividing by zero: C and a - c are both 0 there, so the quotient
    // is 0.
    const float H0 = std::fabs(K + (a - c) / (6.0f * C + 1e-20f));
    const float S = LightSaturation(C / (V + 1e-20f) + sigma);
    const float Hd = LightWrapHue(H0 * 360.0f + h * 360.0f);
    const float fallback[3] = {V, a, c};
    LightHueBack(Hd, S, V, fallback, out);
    LightPullBack(r, g, b, sigma, out);
}

void MP_LightSectorHSV(float r, float g, float b, float h, float sigma, float out[3], bool pullBack)
{
    float mx = r;
    if (g > mx)
        mx = g;
    if (b > mx)
        mx = b;
    float mn = r;
    if (r > g)
        mn = g;
    if (mn > b)
        mn = b;
    float d = mx - mn;
    // A grey has no spread, and the hue below divides by d. With 0.001 in its place the hue is 0
    // and the saturation nearly 0.
    if (d <= 0.0f)
        d = 0.001f;
    float H = 0.0f, S = 0.0f, V = 0.0f;
    // Black skips the division by mx and keeps V = 0, so whatever the hue and offset become, every
    // channel of the result is 0.
    if (mx != 0.0f) {
        S = d / mx;
        if (r == mx)
            H = (g - b) / d;
        else if (g == mx)
            H = (b - r) / d + 2.0f;
        else
            H = (r - g) / d + 4.0f;
        H *= 60.0f;
        if (H < 0.0f)
            H += 360.0f;
        V = mx > 1.0f ? 1.0f : mx;
    }
    S = LightSaturation(S + sigma);
    H = LightWrapHue(H + h * 360.0f);
    const float fallback[3] = {r, g, b};
    LightHueBack(H, S, V, fallback, out);
    if (pullBack)
        LightPullBack(r, g, b, sigma, out);
}

// Branches spelled out as selects of values all computed (the lanes that do
// not take a value may hold infinities; no traps), the switch of LightHueBack
// as a select per channel.
MP_VECTOR_LOOP void MP_LightSectorTurnValues(float* __restrict r, float* __restrict g, float* __restrict b, int n,
                                             float h, float sigma)
{
    for (int j = 0; j < n; ++j) {
        // All three values are read before any is written, which lets the planes be turned in
        // place. The planes themselves must not overlap, as the restrict qualifiers promise.
        const float R = r[j], G = g[j], B = b[j];
        float mx = R;
        mx = G > mx ? G : mx;
        mx = B > mx ? B : mx;
        float mn = R > G ? G : R;
        mn = mn > B ? B : mn;
        float d = mx - mn;
        d = d <= 0.0f ? 0.001f : d;
        // Marks the lanes where d / mx is usable. For black that quotient is infinite, so the
        // selects below replace S, H and V with 0.
        const bool some = mx != 0.0f;
        const float Ha = (G - B) / d;
        const float Hb = (B - R) / d + 2.0f;
        const float Hc = (R - G) / d + 4.0f;
        // Red is tested first and green second, so ties resolve as in the if chain of
        // MP_LightSectorHSV.
        float H = R == mx ? Ha : (G == mx ? Hb : Hc);
        H *= 60.0f;
        H = H < 0.0f ? H + 360.0f : H;
        const float Sd = d / mx;
        float S = some ? Sd : 0.0f;
        H = some ? H : 0.0f;
        const float V = some ? (mx > 1.0f ? 1.0f : mx) : 0.0f;
        S = S + sigma;
        S = S > 1.0f ? 1.0f : (S < 0.001f ? 0.001f : S);
        H = H + h * 360.0f;
        H = H < 0.0f ? H + 360.0f : H;
        H = H >= 360.0f ? H - 360.0f : H;
        const float t = H * 0.016666666f;
        // floor(t) without a call or a conversion: adding and taking away
        // 2^23 rounds to a whole number, exact below 2^22; further out (and
        // for NaN) the sector is the fallback either way.
        const float y = (t + 8388608.0f) - 8388608.0f;
        // The rounding above goes to the nearest whole number, so a result above t is one too
        // high: 1.7 rounds to 2 and becomes 1, while 1.3 rounds to 1 and stays. This needs the
        // addition and subtraction carried out as written, not simplified to t.
        const float fi = y > t ? y - 1.0f : y;
        const float f = t - fi;
        const float p = (1.0f - S) * V;
        const float q = (1.0f - f * S) * V;
        const float u = (1.0f - (1.0f - f) * S) * V;
        // The sector fi (0..5, whole) picks the values; any other the fallback.
        float o0 = R, o1 = G, o2 = B;
        // At most one sector matches a lane, so the order of these selects does not affect the
        // result.
        o0 = fi == 5.0f ? V : o0;
        o1 = fi == 5.0f ? p : o1;
        o2 = fi == 5.0f ? q : o2;
        o0 = fi == 4.0f ? u : o0;
        o1 = fi == 4.0f ? p : o1;
        o2 = fi == 4.0f ? V : o2;
        o0 = fi == 3.0f ? p : o0;
        o1 = fi == 3.0f ? q : o1;
        o2 = fi == 3.0f ? V : o2;
        o0 = fi == 2.0f ? p : o0;
        o1 = fi == 2.0f ? V : o1;
        o2 = fi == 2.0f ? u : o2;
        o0 = fi == 1.0f ? q : o0;
        o1 = fi == 1.0f ? V : o1;
        o2 = fi == 1.0f ? p : o2;
        o0 = fi == 0.0f ? V : o0;
        o1 = fi == 0.0f ? u : o1;
        o2 = fi == 0.0f ? p : o2;
        r[j] = o0;
        g[j] = o1;
        b[j] = o2;
    }
}

// ---- Band tasks ----------------------------------------------------------------------

void MP_calcLightTableBand(TaskFuncParams t)
{
    // y0 and y1 count table entries here, not image rows. Each band writes its own range of both
    // tables, so bands need no locking among themselves.
    const float* row = t.params->p[g_LightRun.maskrow];
    MP_cubicSplineFillTable(t.y0, t.y1, MP_LightMaskTable, row[0], row[2], row[4], row[6], row[8], row[10], row[1],
                            row[3], row[5], row[7], row[9], row[11]);
    const float e = g_LightRun.e;
    // The last entry is 1 for any exponent, and an exponent of 1 makes the table a straight line.
    // With e = 2, entry 32768 holds about 0.25.
    for (int i = t.y0; i < t.y1; ++i)
        MP_LightPowerTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e);
}

// Walks the image pixels and maps each back into the texture, so the stretched result has no
// holes. Bands write separate rows of the glow layer.
void MP_calcLightPlaceBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLightRun& r = g_LightRun;
    // The record holds the layer as const for the mix tasks, which only read it; placement is the
    // step that writes it.
    unsigned short* glow = const_cast<unsigned short*>(r.glow);
    const float fth = static_cast<float>(r.th), ftw = static_cast<float>(r.tw);
    // The scale uses the unclamped edges, so a rectangle reaching outside the image is cropped
    // rather than squeezed. With x0 = -100, x1 = 1100 and a texture 600 wide, sx = 0.5 and image
    // column 0 reads texture column 50. MP_LightPlace queues nothing for an empty rectangle, so
    // the divisor is above 0.
    const float sx = (1.0f / static_cast<float>(r.x1 - r.x0)) * ftw;
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = static_cast<float>(y - r.y0) / static_cast<float>(r.y1 - r.y0) * fth;
        // Below th - 1 there is still a texture row underneath to interpolate with. The negated
        // form also skips a NaN, and skipped rows keep what the layer held, which the driver has
        // set to 0.
        if (!(ty >= 0.0f && ty < fth - 1.0f))
            continue;
        unsigned short* out = glow + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        for (int x = r.x0c; x < r.x1c; ++x) {
            const float tx = static_cast<float>(x - r.x0) * sx;
            // The strict test also leaves out the column at x0 itself, where tx is 0.
            if (!(tx > 0.0f && tx < ftw - 1.0f))
                continue;
            unsigned short* px = out + static_cast<std::size_t>(x) * 3;
            MP_BilinearRGB16ClampShort(tx, ty, r.tw, r.th, r.texture, px, px + 1, px + 2);
        }
    }
}

namespace {

// The light of one channel X with glow component q, weighed by the mask w.
inline float LightAdd(float X, float q, float w)
{
    // Equals X + q * (1 + P - X), P being the power table's value, so for X in 0..1 and q of 0 or
    // more it never falls below X, and q = 0 returns X. With X = 0.5, q = 0.4 and exponent 2 it is
    // 0.1 + 0.3 + 0.4 = 0.8.
    const float E = q * MP_LightPowerTable[MP_TableIndex(X * 65535.0f)] + (1.0f - q) * X + q;
    const float v = (1.0f - w) * X + E * w;
    // Strong light can pass 1, so the sum is cut there; a NaN fails the comparison and also gives
    // 1.
    return v < 1.0f ? v : 1.0f;
}

// Effect F of a source colour S (0..1) at glow pixel gl.
template <bool Sector>
inline void LightEffect(const MP_Params* params, const float S[3], const unsigned short* gl, float F[3])
{
    const SLightRun& r = g_LightRun;
    float q[3] = {static_cast<float>(gl[0]) * MP_INV65535, static_cast<float>(gl[1]) * MP_INV65535,
                  static_cast<float>(gl[2]) * MP_INV65535};
    // Black would convert to black in either form, so pixels without light skip the conversion
    // with no change in the result.
    if (q[0] > 0.0f || q[1] > 0.0f || q[2] > 0.0f) {
        float a[3];
        if (Sector)
            MP_LightSectorHSV(q[0], q[1], q[2], r.hue, r.sigma, a);
        else
            MP_LightCompactHSV(q[0], q[1], q[2], r.hue, r.sigma, a);
        q[0] = a[0];
        q[1] = a[1];
        q[2] = a[2];
    }
    // The weight follows the colour being lit, not the glow. In the aura pass that colour is
    // already the result of the light pass.
    const float w = MP_LightMaskTable[MP_LightMaskIndex(params, S[0], S[1], S[2])];
    for (int c = 0; c < 3; ++c)
        F[c] = LightAdd(S[c], q[c] * r.k, w);
}

template <bool Sector>
void LightMixPlain(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    // The glow layer has the size and channel order of the image, so one index serves source, glow
    // and destination.
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        LightEffect<Sector>(t.params, S, g_LightRun.glow + i, F);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(F[c]);
    }
}

template <bool Sector>
void LightMixLayered(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    // The callback returns a constant 1 for each pixel because mask and intensity are already
    // worked into F.
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        LightEffect<Sector>(t.params, S, g_LightRun.glow + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, F);
        return 1.0f;
    });
}

}  // namespace

// This and the next three functions give the templates plain TaskFunc signatures. The adjustment
// is fixed at compile time, so the pixel loop does not test for it.
void MP_calcLightMixBand(TaskFuncParams t)
{
    LightMixPlain<false>(t);
}

void MP_calcLightMixLayerBand(TaskFuncParams t)
{
    LightMixLayered<false>(t);
}

void MP_calcLightSectorMixBand(TaskFuncParams t)
{
    LightMixPlain<true>(t);
}

void MP_calcLightSectorMixLayerBand(TaskFuncParams t)
{
    LightMixLayered<true>(t);
}

// ---- Driver helpers --------------------------------------------------------------------

void MP_LightPrepareTexture(const unsigned char* tex8, int tw, int th, unsigned short* tex16, float rotation)
{
    const std::size_t n = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 3;
    // A full 255 becomes 65280, not 65535, so the brightest texture value gives a glow of about
    // 0.996.
    for (std::size_t i = 0; i < n; ++i)
        tex16[i] = static_cast<unsigned short>(tex8[i] << 8);
    // Must stay in scope across the warp; its destructor puts the progress scale back on return.
    MP_LightProgressHold hold;
    MP_MT_WarpRGB48(tw, th, tex16, tex16, rotation, 0.5f, 0.0f, 0.5f, 0.5f, 0);
}

void MP_LightClear(unsigned short* image, int width, int height)
{
    // Six bytes a pixel, three 16-bit channels. The factors are widened before multiplying so that
    // large images do not overflow int.
    std::memset(image, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u);
}

void MP_LightCentredRect(int width, int height, float S)
{
    SLightRun& r = g_LightRun;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // The texture width cancels out, leaving half of width * S, so the texture takes on the
    // image's proportions. A width of 1000 with S = 1.5 gives edges -250 and 1250. The texture
    // size must be set beforehand, as it is a divisor.
    const float hw = static_cast<float>(r.tw) * 0.5f * (fw * S / static_cast<float>(r.tw));
    r.x0 = MP_LightEdge(fw * 0.5f - hw);
    r.x1 = MP_LightEdge(hw + fw * 0.5f);
    const float hh = static_cast<float>(r.th) * 0.5f * (fh * S / static_cast<float>(r.th));
    r.y0 = MP_LightEdge(fh * 0.5f - hh);
    r.y1 = MP_LightEdge(hh + fh * 0.5f);
}

void MP_LightPlace(MP_Params* params, int width, int height, TaskFunc task)
{
    SLightRun& r = g_LightRun;
    // The clamped edges go into fields of their own because the placement tasks still need the
    // full rectangle for their mapping.
    r.x0c = MP_Clamp(r.x0, 0, width);
    r.x1c = MP_Clamp(r.x1, 0, width);
    r.y0c = MP_Clamp(r.y0, 0, height);
    r.y1c = MP_Clamp(r.y1, 0, height);
    // Nothing of the rectangle lies in the image, so the glow layer stays as it was.
    if (r.y1c <= r.y0c || r.x1c <= r.x0c)
        return;
    const int n = MP_Max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
    const float D = static_cast<float>(r.y1c - r.y0c);
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_StructureJob;
    t.task_count = n;
    t.x0 = r.x0c;
    t.x1 = r.x1c;
    int start = r.y0c;
    for (int j = 1; j <= n; ++j) {
        // Ten rows in four tasks end at 2, 5, 7 and 10. The last task takes y1c directly, so
        // rounding cannot drop the final rows.
        int end = j == n ? r.y1c : r.y0c + static_cast<int>(static_cast<float>(j) * D / static_cast<float>(n));
        end = MP_Min(end, r.y1c);
        // With more tasks than rows some bands are empty; start does not move then, and the next
        // band picks the rows up.
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        t.task_index = j - 1;
        MP_MT_RunTask(task ? task : MP_calcLightPlaceBand, &t);
        start = end;
    }
    // The mix and the blur read the glow layer next, so every placement band has to be finished
    // first.
    MP_MT_WaitForTasks();
}

// ---- The light-and-aura drivers ------------------------------------------------------

namespace {

enum class ELightRect
{
    Centred,   // stretched to S times the image, centred
    Uniform,   // glow: uniform scale at a position (row 6)
};

// What distinguishes the drivers of the light-and-aura schedule.
struct SLightRecipe
{
    int slot;
    float rotation;      // warp rotation parameter
    ELightRect rect;
    float S;             // centred: size factor
    int tableTasks;
    // The driver picks one of the two by MP_StructureLayered; both have to read the same run
    // record.
    TaskFunc plain, layered;
    int hueRow, satRow;
    float k0, k1;        // intensities of the light and the aura pass
    bool auraOpacity1;   // the aura pass mixes at opacity 1 (else the combo's)
    int blurRadius, blurPasses;
    bool singleSweep;    // light leaks: one sweep over all rows a pass
    bool leakPlace;      // light leaks: the placement fills every column
};

// Light leaks' placement: every column of [x0, x1) of the task's rows, edge
// columns through the clamped sampler.
void LeakPlaceBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SLightRun& r = g_LightRun;
    unsigned short* glow = const_cast<unsigned short*>(r.glow);
    const float fth = static_cast<float>(r.th), ftw = static_cast<float>(r.tw);
    const float sx = (1.0f / static_cast<float>(r.x1 - r.x0)) * ftw;
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = static_cast<float>(y - r.y0) / static_cast<float>(r.y1 - r.y0) * fth;
        if (!(ty >= 0.0f && ty < fth - 1.0f))
            continue;
        unsigned short* out = glow + static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) * 3;
        // Has no column test, so the edge columns are filled as well. With a 500 wide texture
        // stretched to 1000, the last column reads 499.5, which MP_calcLightPlaceBand would skip.
        for (int x = t.x0; x < t.x1; ++x) {
            unsigned short* px = out + static_cast<std::size_t>(x) * 3;
            MP_BilinearRGB16ClampShort(static_cast<float>(x - r.x0) * sx, ty, r.tw, r.th, r.texture, px, px + 1,
                                       px + 2);
        }
    }
}

// Buffers of a light run, freed by the destructor (never the scratch buffer).
struct SLightBlocks
{
    unsigned short* texture = nullptr;
    ~SLightBlocks() { MP_Free(texture); }
};

// Keeps a copy of the geometry row; Restore puts it back (the preparation
// converts the row in place).
struct SLightGeometryRow
{
    MP_Params* params;
    int row;
    float saved[MP_MAX_PARAMETERSETS];
    SLightGeometryRow(MP_Params* p, int r) : params(p), row(r) { std::memcpy(saved, p->p[r], sizeof saved); }
    void Restore() { std::memcpy(params->p[row], saved, sizeof saved); }
    void Prepare(int width, int height)
    {
        // The conversion works in place, so without this the second pass would convert values that
        // are already converted.
        Restore();
        MP_calcGeometryPrepare(width, height, row, params);
    }
    // Gives the caller its parameter row back on every exit, aborts included.
    ~SLightGeometryRow() { Restore(); }
};

int LightAuraDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                    const SLightRecipe& recipe)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // The run record, the job record and the tables are shared, so the lock is held until the
    // driver returns.
    MP_OperatorLock lock;
    MP_StructureTexture tex;
    if (!tex.Acquire(recipe.slot))
        return -1;
    // Counts 16-bit values, not bytes. A 4000 x 3000 image has 36 million, so the three layers
    // below take 216 million bytes, and 64-bit arithmetic keeps that from overflowing.
    const std::uint64_t image = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3u;
    unsigned short* scratch = MP_GetBuffer(image * 3u * 2u);
    if (!scratch)
        return -1;
    SLightBlocks blocks;
    blocks.texture = static_cast<unsigned short*>(
        MP_Alloc(static_cast<std::uint64_t>(tex.width) * static_cast<std::uint64_t>(tex.height) * 6u));
    if (!blocks.texture)
        return -1;
    // Three image-sized parts: the result of the light pass, the glow layer and the blur's
    // temporary space.
    unsigned short* first = scratch;
    unsigned short* glow = scratch + image;
    unsigned short* work = scratch + 2u * image;
    SLightGeometryRow geometry(params, 9);

    SLightRun& r = g_LightRun;
    // Clears what an earlier run left, so this has to come before the fields are set.
    std::memset(&r, 0, sizeof r);
    r.texture = blocks.texture;
    r.tw = tex.width;
    r.th = tex.height;
    r.glow = glow;
    r.maskrow = 7;
    // Slider values 0 to 1 give exponents 1 to 2.2.
    r.e = MP_SliderValue(params, 3) * 1.2f + 1.0f;
    // The middle of the slider means no shift; 0.75 gives a quarter turn, or 90 degrees.
    r.hue = MP_SliderValue(params, recipe.hueRow) - 0.5f;
    // The middle leaves saturation alone. Above it the offset is positive, which also switches on
    // the pull back towards the glow's own colour.
    r.sigma = MP_SliderValue(params, recipe.satRow) * 2.0f - 1.0f;

    MP_LightPrepareTexture(tex.data, r.tw, r.th, blocks.texture, recipe.rotation);
    MP_StructureBeginJob(width, height, source, first, params, 8, 9);
    SOperatorJob& job = g_StructureJob;
    MP_StructureRunTablePass(MP_calcLightTableBand, params, &job, recipe.tableTasks);
    // Placement writes only inside the rectangle, and the rest of the layer has to read as no
    // light.
    MP_LightClear(glow, width, height);
    if (recipe.rect == ELightRect::Centred) {
        MP_LightCentredRect(width, height, recipe.S);
    } else {
        const float fw = static_cast<float>(width), fh = static_cast<float>(height);
        // The texture's width becomes 0.01 to 2.5 times the longer image side, and one factor for
        // both directions keeps its proportions. With a longer side of 3000 and the slider at 0.2
        // it is 0.508 * 3000 = 1524 pixels wide.
        const float ks = static_cast<float>(MP_Max(width, height)) * (MP_SliderValue(params, 1) * 2.49f + 0.01f) /
                         static_cast<float>(r.tw);
        const float px = MP_ClampF(params->p[6][0], -1.0e6f, 1.0e6f), py = MP_ClampF(params->p[6][1], -1.0e6f, 1.0e6f);
        r.x0 = MP_LightEdge(fw * px - static_cast<float>(r.tw) * 0.5f * ks);
        r.x1 = MP_LightEdge(static_cast<float>(r.tw) * 0.5f * ks + fw * px);
        r.y0 = MP_LightEdge(fh * py - static_cast<float>(r.th) * 0.5f * ks);
        r.y1 = MP_LightEdge(static_cast<float>(r.th) * 0.5f * ks + fh * py);
    }
    MP_LightPlace(params, width, height, recipe.leakPlace ? LeakPlaceBand : nullptr);
    MP_ReportKernelProgress(0.25f);

    // Kept aside because the aura pass overwrites both fields of the job.
    const float opacity = job.layeropa;
    const int method = job.layertype;
    for (int pass = 0; pass < 2; ++pass) {
        if (MP_FrameAbortCode() != MP_SUCCESS)
            return MP_FrameAbortCode();
        geometry.Prepare(width, height);
        // The choice follows the combo and the shapes, the same in both passes.
        job.layeropa = opacity;
        job.layertype = method;
        // Has to be asked before the aura settings below replace the layer type and perhaps the
        // opacity.
        const bool layered = MP_StructureLayered(job, params);
        // The passes are chained through the scratch image; dest is first written by the aura
        // pass, so an abort before it leaves dest without a half-lit picture.
        job.source = pass == 0 ? source : first;
        job.dest = pass == 0 ? first : dest;
        r.k = pass == 0 ? recipe.k0 : recipe.k1;
        if (pass == 1) {
            job.layertype = 0;
            if (recipe.auraOpacity1)
                job.layeropa = 1.0f;
        }
        const TaskFunc task = layered ? recipe.layered : recipe.plain;
        if (recipe.singleSweep)
            MP_StructureRunSinglePass(task, params, &job, height, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
        else
            MP_StructureRunPasses(task, params, &job, height, eSC_NONE);
        if (pass == 0) {
            MP_ReportKernelProgress(0.5f);
            // Blurs the layer in place once the light pass has used it sharp, so only the aura
            // pass sees the soft version.
            MP_MT_BlurRGB48BufferWithTemp(recipe.blurRadius, recipe.blurPasses, width, height, glow, glow, 6, 6, work);
            MP_ReportKernelProgress(0.75f);
        }
    }
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}

// The frame-of-light drivers: centred texture stretched by S, aura a = p[4] * 3.
SLightRecipe LightBorderRecipe(const MP_Params* params, int first, float S)
{
    // Serves twice: as the intensity of the aura pass and, through AuraRadius, as the factor of
    // its blur radius.
    const float a = MP_SliderValue(params, 4) * 3.0f;
    SLightRecipe s{};
    s.slot = MP_LightSlot(first, 24, MP_SliderValue(params, 0));
    s.rotation = 0.5f - MP_SliderValue(params, 2);
    s.rect = ELightRect::Centred;
    s.S = S;
    s.tableTasks = MP_StructureTableTasks();
    s.plain = MP_calcLightMixBand;
    s.layered = MP_calcLightMixLayerBand;
    s.hueRow = 5;
    s.satRow = 6;
    s.k0 = MP_SliderValue(params, 3);
    s.k1 = a;
    s.auraOpacity1 = true;
    s.blurRadius = 0;  // set by the caller
    s.blurPasses = 4;
    return s;
}

int AuraRadius(int width, int height, float a)
{
    // 15 percent of the shorter side times a: a 4000 x 3000 image with a = 1 gives about 450
    // pixels. At a = 0 the aura intensity is 0 too, so that pass adds no light.
    return static_cast<int>(MP_MinF(static_cast<float>(width), static_cast<float>(height)) * 0.3f * 0.5f * a);
}

int LightBorderFamily(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                      int first, float sizeScale)
{
    // Checked here because the recipe reads sliders before the driver makes its own checks.
    if (!params)
        return MP_ZEROPOINTER;
    SLightRecipe s = LightBorderRecipe(params, first, 1.0f + MP_SliderValue(params, 1) * sizeScale);
    s.blurRadius = AuraRadius(width, height, s.k1);
    return LightAuraDriver(width, height, source, dest, params, s);
}

}  // namespace

int MP_calcPixelLightBorder(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    // The slider stretches the texture from 1 to 1.5 times the image; the two operators below go
    // up to 2 times.
    return LightBorderFamily(width, height, source, dest, params, 630, 0.5f);
}

int MP_calcPixelBokehGlow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return LightBorderFamily(width, height, source, dest, params, 1200, 1.0f);
}

int MP_calcPixelNeonLights(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return LightBorderFamily(width, height, source, dest, params, 1230, 1.0f);
}

int MP_calcPixelFaultExposure(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    // The slider is limited to 0..1, so S stays within 1..1.5.
    SLightRecipe s = LightBorderRecipe(params, 630, MP_ClampF(1.0f + MP_SliderValue(params, 1) * 0.5f, 1.0f, 1.5f));
    // Replaces the slot the shared recipe chose: ten textures from 680, so a slider at 0.5 gives
    // (int)(4.5 + 0.05) = 4, slot 684.
    s.slot = MP_LightSlot(680, 10, MP_SliderValue(params, 0));
    s.blurRadius = AuraRadius(width, height, s.k1);
    s.singleSweep = true;
    s.leakPlace = true;
    return LightAuraDriver(width, height, source, dest, params, s);
}

int MP_calcPixelStructureLaser(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    SLightRecipe s = LightBorderRecipe(params, 630, 1.0f + MP_SliderValue(params, 1) * 0.999f);
    s.slot = MP_LightSlot(930, 12, MP_SliderValue(params, 0));
    s.tableTasks = MP_Max(1, MP_GetThreadCount());
    // Both paths use the sector adjustment here, in place of the compact one set by the shared
    // recipe.
    s.plain = MP_calcLightSectorMixBand;
    s.layered = MP_calcLightSectorMixLayerBand;
    s.blurRadius = AuraRadius(width, height, s.k1);
    return LightAuraDriver(width, height, source, dest, params, s);
}

int MP_calcPixelStructureGlow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    // Zeroed fields keep the normal placement and the banded passes; S is not read for a uniform
    // rectangle.
    SLightRecipe s{};
    s.slot = MP_LightSlot(600, 24, MP_SliderValue(params, 0));
    s.rotation = 1.0f - MP_SliderValue(params, 2);
    s.rect = ELightRect::Uniform;
    s.tableTasks = MP_StructureTableTasks();
    // The plain path adjusts with the compact form, the layered one with the sector form.
    s.plain = MP_calcLightMixBand;
    s.layered = MP_calcLightSectorMixLayerBand;
    s.hueRow = 4;
    s.satRow = 5;
    // Light and aura share one strength, and the aura keeps the chosen opacity instead of being
    // forced to 1.
    s.k0 = s.k1 = MP_SliderValue(params, 3);
    s.auraOpacity1 = false;
    // Depends on the image size alone, not on the strength as in AuraRadius: a shorter side of
    // 3000 gives about 1440.
    s.blurRadius = static_cast<int>(MP_MinF(static_cast<float>(width), static_cast<float>(height)) * 0.48f);
    s.blurPasses = 3;
    return LightAuraDriver(width, height, source, dest, params, s);
}
