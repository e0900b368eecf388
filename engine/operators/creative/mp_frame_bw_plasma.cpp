// A one-colour frame with rounded, softened inner corners ("Rahmen"), black
// and white by a local luminance threshold ("Schwarz-Weiß"), solarisation
// that keeps the hue ("Solarize") and a sine plasma pattern.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Four drivers share one pattern: validate, take the operator lock, set up the shared job and a
// static parameter block where one is needed, fill any lookup table, then run one band function
// over the rows. A fast band writes the effect directly, and a full band hands the same effect to
// MP_FrameBlendRows for composition. The static blocks and tables must be complete before the
// bands start, as the bands only read them. Only the black-and-white threshold looks at
// neighbouring pixels, and it takes them from a separate luminance plane.
inline std::size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

inline float Unit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// ---- Frame ---------------------------------------------------------------------------

struct SBorder
{
    float exponent;    // e = 0.25 "Rundung" + 0.1
    float rowreach;    // a width / min(width, height)
    float colreach;    // a height / min(width, height)
    // Unit range; the fast band scales it to 16 bits itself.
    float colour[3];
    // Read only by BorderOpacityBand; the full band leaves opacity to the frame's blending.
    float opacity;
};

SBorder s_Border;

// Distance of row y from the nearer horizontal edge, as a share of the height, minus the frame's
// reach; negative means inside the frame. For 100 rows, row 0 gives 0.01, row 99 gives 0 and row
// 50 gives 0.49 before the reach is taken off.
inline float BorderRowTerm(const SBorder& b, int y, int height)
{
    const float fy = static_cast<float>(height - 1 - y) / static_cast<float>(height) - 0.5f;
    return 0.5f - std::fabs(fy) - b.rowreach;
}

// The same measure for columns, as a share of the width.
inline float BorderColumnTerm(const SBorder& b, int x, int width)
{
    const float fx = static_cast<float>(width - 1 - x) / static_cast<float>(width) - 0.5f;
    return 0.5f - std::fabs(fx) - b.colreach;
}

// Written as a negated range test so that a NaN counts as outside and gets the frame colour.
inline bool Outside(float t)
{
    return !(t >= 0.0f && t <= 1.0f);
}

// Weight k of the source at a soft inside pixel.
inline float BorderWeight(const SBorder& b, float ty, float tx)
{
    // The row term goes through pow and the column term through the table filled for the same
    // exponent. Adding the two makes the weight low only where both are small, that is in the
    // inner corners, which rounds them. The eighth power steepens the transition: 0.4 + 0.5 = 0.9
    // gives a weight of about 0.43.
    float q = std::pow(ty, b.exponent) + g_afSharedLUT[MP_TableIndex(tx * 65535.0f)];
    q = Unit(q);
    const float q2 = q * q;
    const float q4 = q2 * q2;
    return q4 * q4;
}

// E of pixel (x, y); false for a hard inside pixel (E = S).
inline void BorderEffect(const SBorder& b, int x, int y, int width, int height, const float S[3], float E[3])
{
    // Three cases: frame colour outside, the untouched source for hard corners (rounding slider at
    // 0, which gives exactly 0.1), and otherwise a mix by BorderWeight. The range test has to come
    // first because pow and the table index rely on terms within 0..1.
    const float ty = BorderRowTerm(b, y, height), tx = BorderColumnTerm(b, x, width);
    if (Outside(ty) || Outside(tx)) {
        for (int c = 0; c < 3; ++c)
            E[c] = b.colour[c];
    } else if (b.exponent <= 0.1f) {
        for (int c = 0; c < 3; ++c)
            E[c] = S[c];
    } else {
        const float k = BorderWeight(b, ty, tx);
        for (int c = 0; c < 3; ++c)
            E[c] = k * S[c] + (1.0f - k) * b.colour[c];
    }
}

// Runs when the frame is opaque and needs no composition. It repeats the cases of BorderEffect on
// 16-bit values, so hard inside pixels are copied without a detour through float.
void BorderFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBorder& b = s_Border;
    const int w = job.width, h = job.height;
    unsigned short fill[3];
    for (int c = 0; c < 3; ++c)
        fill[c] = MP_UnitStore(b.colour[c]);
    for (int y = t.y0; y < t.y1; ++y) {
        const float ty = BorderRowTerm(b, y, h);
        const bool frameRow = Outside(ty);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = PixelIndex(x, y, w);
            const unsigned short* in = job.source + i;
            unsigned short* out = job.dest + i;
            // In a frame row the column term is not needed; the 0 is a filler that is never
            // tested, as frameRow decides first.
            const float tx = frameRow ? 0.0f : BorderColumnTerm(b, x, w);
            if (frameRow || Outside(tx)) {
                out[0] = fill[0];
                out[1] = fill[1];
                out[2] = fill[2];
            } else if (b.exponent <= 0.1f) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {
                const float k = BorderWeight(b, ty, tx);
                for (int c = 0; c < 3; ++c) {
                    // The source is already in 16-bit scale, so only the colour is multiplied by
                    // 65535. As k lies in 0..1, the mix stays between the two values.
                    const float v = static_cast<float>(in[c]) * k + (1.0f - k) * b.colour[c] * 65535.0f;
                    out[c] = static_cast<unsigned short>(static_cast<int>(v));
                }
            }
        }
    }
}

// Handles reduced opacity without a layer method or shape, where a straight mix of S and E
// replaces the general composition.
void BorderOpacityBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBorder& b = s_Border;
    const float o = b.opacity;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = PixelIndex(x, y, job.width);
            float S[3], E[3];
            MP_UnitLoad(S, job.source + i);
            BorderEffect(b, x, y, job.width, job.height, S, E);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(Unit((1.0f - o) * S[c] + o * E[c]));
        }
}

void BorderFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SBorder& b = s_Border;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        BorderEffect(b, x, y, job.width, job.height, S, F);
        return 1.0f;
    });
}

// ---- Black and white -----------------------------------------------------------------

struct SBlackWhite
{
    // The neighbourhood that BlackWhiteLevel walks around each pixel.
    MP_Footprint footprint;
    // Share of the neighbourhood that the count must exceed before the threshold is set.
    float whitepoint;
    bool panorama;
    unsigned short* plane;  // 8-bit luminance, one cell per pixel
};

SBlackWhite s_BlackWhite;

// Prepares the luminance plane for the whole image. It has to finish before the threshold pass
// starts, because a footprint reaches into rows of other bands.
void BlackWhitePlaneBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    auto weight = [](float v) {
        const float w = v * 16384.0f;
        return static_cast<std::int64_t>(w > 0.0f ? (w < 16384.0f ? static_cast<int>(w) : 16384) : 0);
    };
    // 64-bit weights keep the sum of three products from overflowing before the shift.
    const std::int64_t wr = weight(p->lumr), wg = weight(p->lumg), wb = weight(p->lumb);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    // The shift by 22 removes the 14 weight bits and the lower 8 of the 16 colour bits: white with
    // weights summing to 16384 gives 255. The mask keeps each cell a valid index for the 256 bins.
    const unsigned short* s = job.source + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3)
        s_BlackWhite.plane[i] = static_cast<unsigned short>(((wr * s[0] + wg * s[1] + wb * s[2]) >> 22) & 255);
}

// Pure black or white of pixel (x, y) with luminance Y: white when Y reaches
// the local threshold bin. At white point 1 no bin can pass the count, so
// the walk ends after all 256 bins.
inline float BlackWhiteLevel(const SOperatorJob& job, const MP_Params* p, int x, int y, float Y)
{
    const SBlackWhite& bw = s_BlackWhite;
    // The histogram is rebuilt for every pixel and lives on the stack, so bands running side by
    // side do not share it.
    unsigned int bins[256];
    std::memset(bins, 0, sizeof bins);
    const unsigned short* plane = bw.plane;
    const int w = job.width;
    const int n = MP_FootprintWalk(x, y, w, job.height, bw.footprint, p->lx, bw.panorama, [&](int cx, int cy) {
        ++bins[plane[static_cast<std::size_t>(cy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(cx)]];
    });
    // Number of cells that must be exceeded, rounded down; at white point 0 the first occupied bin
    // already passes.
    const unsigned int t = static_cast<unsigned int>(static_cast<int>(static_cast<float>(n) * bw.whitepoint));
    unsigned int sum = 0;
    int k = 0;
    // k is raised before the test, so it ends one above the bin that passed. With 100 cells, white
    // point 0.5, 60 cells in bin 40 and the rest in bin 200, the sum 60 exceeds 50 at bin 40; k
    // becomes 41 and the threshold 41 / 256 = 0.16. A luminance of 0.2 then turns white.
    while (k < 256) {
        sum += bins[k++];
        if (sum > t)
            break;
    }
    return Y >= static_cast<float>(k) / 256.0f ? 1.0f : 0.0f;
}

inline void BlackWhiteEffect(const SOperatorJob& job, const MP_Params* p, int x, int y, const float S[3], float E[3])
{
    const float Y = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
    const float I = BlackWhiteLevel(job, p, x, y, Y);
    const float wgt = g_afSharedLUT2[MP_TableIndex(Y * 65535.0f)];
    for (int c = 0; c < 3; ++c)
        E[c] = (1.0f - wgt) * S[c] + wgt * I;
}

void BlackWhiteFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = PixelIndex(x, y, job.width);
            float S[3], E[3];
            MP_UnitLoad(S, job.source + i);
            BlackWhiteEffect(job, t.params, x, y, S, E);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(Unit(E[c]));
        }
}

void BlackWhiteFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        BlackWhiteEffect(job, t.params, x, y, S, F);
        return 1.0f;
    });
}

// ---- Solarize ------------------------------------------------------------------------

inline void SolarizeEffect(const MP_Params* p, float k, const float S[3], float E[3])
{
    // S must be in unit range with weights summing to about 1, so that Y stays within 0..1 for the
    // folding below.
    const float Y = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
    // k is below 6, so t is too, and taking off 2 twice is enough to bring it into 0..2, the
    // period of the triangle.
    float t = Y * k;
    if (t >= 2.0f)
        t -= 2.0f;
    if (t >= 2.0f)
        t -= 2.0f;
    // Black must leave here, because mx would be 0 and the division below undefined. The negated
    // test also sends a NaN this way.
    if (!(t > 0.0f && Y > 0.0f)) {
        E[0] = S[0];
        E[1] = S[1];
        E[2] = S[2];
        return;
    }
    // The 0.001 keeps the root above 0 for very dark colours. The factor g cancels out again in r
    // / mx.
    const float g = 1.0f / std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2] + 0.001f);
    const float r[3] = {g * S[0], g * S[1], g * S[2]};
    // Triangle wave: rises to 1 at t = 1 and falls back to 0 at t = 2, which inverts every second
    // brightness range.
    const float tri = t > 1.0f ? 2.0f - t : t;
    const float mx = r[0] > r[1] ? (r[0] > r[2] ? r[0] : r[2]) : (r[1] > r[2] ? r[1] : r[2]);
    // The brightest channel becomes tri and the others keep their ratio to it, which preserves the
    // hue. For S = (0.4, 0.2, 0.1) with Y = 0.25 and k = 5.999, t is about 1.5 and tri 0.5, so E
    // is about (0.5, 0.25, 0.125).
    for (int c = 0; c < 3; ++c)
        E[c] = r[c] * tri / mx;
}

void SolarizeFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], E[3];
        MP_UnitLoad(S, job.source + i);
        SolarizeEffect(t.params, job.strength, S, E);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(Unit(E[c]));
    }
}

void SolarizeFullBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        SolarizeEffect(t.params, job.strength, S, F);
        return 1.0f;
    });
}

// ---- Sine plasma ---------------------------------------------------------------------

struct SPlasma
{
    // Three values per channel: the amplitude, then two frequency factors that are each used in
    // one sine and one cosine.
    float P[9];
    int halfw, halfh;  // the centre: width / 2 and height / 2, rounded down
    float divw, divh;  // the same as divisors, at least 1
};

SPlasma s_Plasma;

// The channel sums s and their amplitudes of pixel (x, y).
inline void PlasmaSums(const SPlasma& q, int x, int y, float s[3])
{
    // Offsets from the centre, about -1..1, so the pattern scales with the image instead of
    // showing more waves at larger sizes.
    const float cy = static_cast<float>(y - q.halfh) / q.divh;
    const float cx = static_cast<float>(x - q.halfw) / q.divw;
    // Coordinates along the two diagonals, each within about -0.5..0.5.
    const float u = (cy + cx) * 0.25f, v = (cx - cy) * 0.25f;
    const float* P = q.P;
    // Four waves of at most 1 each keep a sum within -4..4, which the callers rely on when they
    // scale by 0.25. At the centre both sines are 0 and both cosines 1, so the sum is 2.
    s[0] = std::sin(17.0f * P[1] * u) + std::cos(29.0f * P[2] * v) + std::sin(27.3f * P[2] * u) +
           std::cos(35.3f * P[1] * v);
    s[1] = std::sin(31.0f * P[4] * u) + std::cos(19.0f * P[5] * v) + std::sin(22.7f * P[5] * u) +
           std::cos(26.8f * P[4] * v);
    s[2] = std::sin(23.0f * P[7] * u) + std::cos(37.0f * P[8] * v) + std::sin(41.4f * P[8] * u) +
           std::cos(26.7f * P[7] * v);
    s[0] *= P[0];
    s[1] *= P[3];
    s[2] *= P[6];
}

// Does not read the source. For amplitudes of 0..1, s * 0.25 + 1 lies in 0..2, so the product
// stays within 0..65534 and needs no clamp. The centre at full amplitude gives 1.5 * 32767 =
// 49150, and amplitude 0 gives an even mid grey.
void PlasmaFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SPlasma& q = s_Plasma;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            float s[3];
            PlasmaSums(q, x, y, s);
            unsigned short* out = job.dest + PixelIndex(x, y, job.width);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned short>(static_cast<int>((s[c] * 0.25f + 1.0f) * 32767.0f));
        }
}

// Same pattern in unit range: the factor 0.5 brings 0..2 down to 0..1.
void PlasmaFullBand(TaskFuncParams t)
{
    const SPlasma& q = s_Plasma;
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        float s[3];
        PlasmaSums(q, x, y, s);
        for (int c = 0; c < 3; ++c)
            F[c] = (s[c] * 0.25f + 1.0f) * 0.5f;
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixelBorder(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                       MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    SBorder& b = s_Border;
    // Ranges from 0.1 to 0.35; the lowest value is the one the bands treat as hard corners.
    b.exponent = 0.25f * MP_SliderValue(params, 0) + 0.1f;
    const float a = 0.32f * MP_SliderValue(params, 1) + 0.001f;
    const float mn = static_cast<float>(width < height ? width : height);
    // Scaling by the opposite side gives the frame the same thickness in pixels all round. For 200
    // x 100 and a = 0.1, rowreach is 0.2 of 100 rows and colreach 0.1 of 200 columns, 20 pixels
    // each.
    b.rowreach = a * static_cast<float>(width) / mn;
    b.colreach = a * static_cast<float>(height) / mn;
    for (int c = 0; c < 3; ++c)
        b.colour[c] = MP_SliderValue(params, 2, 2 + c);
    b.opacity = job.layeropa;
    // The table task takes its exponent from the job, so this has to be set before it runs and has
    // to equal the exponent used by pow in BorderWeight.
    job.exponent = b.exponent;
    MP_RunTableTask(MP_FillPowerTableBand, params);
    // Opacity alone does not call for the full path here, as BorderOpacityBand handles it more
    // simply.
    const bool full = job.layertype > 0 || params->geometry_needed != 0;
    const TaskFunc band = full ? BorderFullBand : (job.layeropa < 1.0f ? BorderOpacityBand : BorderFastBand);
    MP_RunOperatorMultiPass(band, params, height, 8);
    return MP_FrameAbortCode();
}

int MP_calcPixelBlackWhite(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The footprint table ends at radius 500: larger radii are limited to it.
    const int raw = MP_FootprintRawRadius(MP_SliderValue(params, 0), 500.0f, 1.0f, params);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The threshold reads neighbours from the luminance plane only, so the
    // result may go straight into the destination, even when it is the source.
    MP_CreativeOutput plane(pixels * 2, source, dest, pixels * 6);
    // Nothing shared has been changed yet, so a shortage of memory can return at once. The plane
    // needs 2 bytes per pixel, while the overlap test against source and dest uses their 6.
    if (!plane.get())
        return MP_OUTOFMEMORY;
    SBlackWhite& bw = s_BlackWhite;
    bw.footprint = MP_calcFootprint(raw, params);
    bw.whitepoint = MP_SliderValue(params, 1);
    bw.panorama = MP_GetPanoramaMode() != 0;
    // Must be set before the plane pass, which writes through this pointer.
    bw.plane = plane.get();
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;

    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    // Completes the plane while the source is still intact; the later pass may overwrite the
    // source when dest is the same image.
    MP_MT_RunBands(BlackWhitePlaneBand, &t, height, MP_MT_GetBandCount());
    MP_RunTableTask(MP_FillCurveTableBand, params, MP_GetThreadCount());
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? BlackWhiteFullBand : BlackWhiteFastBand, params, height, 4);
    // The plane's memory belongs to the local object and ends with this call, so the static block
    // must not keep the address.
    bw.plane = nullptr;
    return MP_FrameAbortCode();
}

int MP_calcPixelColorSolarize(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 1, 2);
    SOperatorJob& job = g_OperatorJob;
    // 0.999 to 5.999 for a slider of 0..1: the lowest setting stays on the first rising slope, the
    // highest folds the brightness through nearly three full triangles. Going to 6 or beyond would
    // need another subtraction in SolarizeEffect.
    job.strength = 5.0f * MP_SliderValue(params, 0) + 0.999f;
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? SolarizeFullBand : SolarizeFastBand, params, height, 8);
    return MP_FrameAbortCode();
}

int MP_calcPixelSinePlasma(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 9, 10);
    SPlasma& q = s_Plasma;
    // Sliders 0..8 map straight to P, three in a row for each channel.
    for (int k = 0; k < 9; ++k)
        q.P[k] = MP_SliderValue(params, k);
    q.halfw = width / 2;
    q.halfh = height / 2;
    // A side of one pixel has a half of 0: its offsets are divided by 1.
    q.divw = static_cast<float>(q.halfw > 0 ? q.halfw : 1);
    q.divh = static_cast<float>(q.halfh > 0 ? q.halfh : 1);
    const bool full = MP_OperatorNeedsComposition(g_OperatorJob, params);
    MP_RunOperatorMultiPass(full ? PlasmaFullBand : PlasmaFastBand, params, height, 8);
    return MP_FrameAbortCode();
}
