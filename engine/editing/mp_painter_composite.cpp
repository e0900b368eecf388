/*
 * Lays a graded picture over a region of the result image, weighted by a painted mask. A layer
 * runs in two steps. The table step fills the luminance table from the record. The mask step then
 * fills the channel curves, copies the result if distortion is on, works out the picture column
 * for each image column and hands rows to one of three row functions on the task pool. The tables
 * are globals that the next layer overwrites, so a layer's table step must come directly before
 * its mask step, and both take the operator lock while they write.
 */
#include "engine/editing/mp_painter_composite.h"

#include "engine/editing/mp_painter_util.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Refilled from the layer's temperature by each mask step that gets past its checks. Readers
// truncate the float to an int and use it as an index into the luminance table, so values must
// stay within 0..65535.
float MP_SP_CompositeCurve[3][65536];
// The mask step does not fill this table: it uses whatever the last table step left here.
int MP_SP_CompositeLuminance[65536];

namespace {

using painter_util::Range;
using painter_util::Side;
using painter_util::Threads;
using painter_util::Clock;
using painter_util::MsSince;

// Declared ahead because CompositeRows calls it, while its body stands in a later block of the
// unnamed namespace.
inline void PixelColor(int r, int g, int b, int K, int Q, int* outR, int* outG, int* outB);

// ---- tables ------------------------------------------------------------------------

struct SLuminanceJob
{
    float exponent;
};

// The band limits y0..y1 count table entries here, not image rows. Bands write separate entries,
// so they need no locking among themselves.
void LuminanceRows(TaskFuncParams t)
{
    const float e = static_cast<const SLuminanceJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        // An exponent of exactly 1, from luminance 1, is copied directly: the trip through pow and
        // truncation could land one below i.
        if (e == 1.0f) {
            MP_SP_CompositeLuminance[i] = i;
            continue;
        }
        const float v = 65535.0f * std::pow(float(i) / 65535.0f, e);
        MP_SP_CompositeLuminance[i] = v > 0.0f ? (v < 65535.0f ? int(v) : 65535) : 0;
    }
}

struct SCurveJob
{
    float e[3];
};

// Each band fills its own stretch of entries in all three curves. The exponents are the same for
// each band, so they agree on whether the curves are the identity.
void CurveRows(TaskFuncParams t)
{
    const SCurveJob& job = *static_cast<const SCurveJob*>(t.job);
    MP_CalcSPCompositeCurves(job.e[0], job.e[1], job.e[2], t.y0, t.y1);
}

// ---- mask step -----------------------------------------------------------------------

// One picture axis position with its two sample indices and 14-bit weight,
// as the clamped or wrapped bilinear sampler takes them.
struct SAxisTap
{
    // Position in picture pixels before clamping or wrapping. It is kept beside the indices
    // because only it can tell that a position lies outside 0..size - 1.
    float pos;
    int i0, i1, wt;
};

SAxisTap AxisTap(float pos, int size, bool wrap)
{
    SAxisTap t{pos, 0, 0, 0};
    float frac = 0.0f;
    if (wrap)
        MP_SamplerWrapAxis(pos, size, t.i0, t.i1, frac);
    else
        MP_SamplerClampAxis(pos, size, t.i0, t.i1, frac);
    t.wt = MP_SamplerWeight14(frac);
    return t;
}

// Shared by the bands of one layer and only read by them. Everything it points to must outlive the
// run.
struct SCompositeJob
{
    unsigned short* result;
    const unsigned short* copy;     // distortion copy of pResult, or null
    const unsigned short* picture;  // w x h RGB48
    const unsigned short* mask;
    const int* colMap;
    const int* rowMap;
    const SAxisTap* columns;        // picture column of every image column x0..x1-1 (index x - x0)
    int W, H, w, h;
    int x0, x1;
    // trunc(16384 * intensity). With a mask value up to 65535, (k * m) >> 16 stays within 0..16383
    // and the product fits an int: k = 8192 and m = 32768 give 4096.
    int k;
    int K, Q;
    float sy, oy;
    float distortH, distortV;
    int tiling;
    int method;  // < 1: plain blend
};

template <bool Method>
void CompositeRows(TaskFuncParams t)
{
    // Takes the pixels one by one: find the weight, fetch the background (moved if there is a
    // copy), sample and grade the picture, then mix. Method selects at compile time between the
    // plain mix and MP_calcLayerMethod.
    const SCompositeJob& job = *static_cast<const SCompositeJob*>(t.job);
    const float fH = float(job.H), fw = float(job.w), fh = float(job.h);
    const float shiftScale = 0.15f * float(job.W);
    const unsigned short* pic = job.picture;
    for (int y = t.y0; y < t.y1; ++y) {
        // The mask has the picture's size, not the image's, so its rows are job.w wide and are
        // found through the row map.
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * size_t(job.w);
        unsigned short* c = job.result + (size_t(y) * size_t(job.W) + size_t(job.x0)) * 3;
        // Scales about the image centre, then shifts. With H = 100, h = 50, sy = 0.5 and oy = 0,
        // row 0 reads picture row 12.5 and row 50 reads row 25.
        const SAxisTap row = AxisTap(((float(y) / fH - 0.5f) * job.sy + 0.5f - job.oy) * fh, job.h, job.tiling);
        const float v = row.pos;
        const bool rowInside = v >= 0.0f && v <= fh - 1.0f;
        const size_t r0 = size_t(row.i0) * size_t(job.w), r1 = size_t(row.i1) * size_t(job.w);
        const SAxisTap* col = job.columns;
        for (int x = job.x0; x < job.x1; ++x, c += 3, ++col) {
            const int m = maskRow[job.colMap[x]];
            if (m == 0)
                continue;
            // This W is the pixel's 14-bit weight and hides the meaning the name has elsewhere,
            // the image width, which is job.W here.
            const int W = (job.k * m) >> 16;
            const float u = col->pos;
            int base[3] = {c[0], c[1], c[2]};
            if (job.copy) {
                int r, g, b;
                // The ungraded picture steers the shift, and it is read wrapped even without
                // tiling, so pixels beyond the picture's edge are moved as well.
                MP_BilinearRGB16Wrap3x3Int(u, v, job.w, job.h, pic, &r, &g, &b);
                // The factor 0.00006103888 is about 1/16383, which turns the weight into 0..1. At
                // W = 4000 a white picture pixel at full weight gives X = 0.5 * 600 = 300 pixels,
                // mid grey gives about 0 and black -300.
                const float Y = float(r + g + b) / 3.0f / 65535.0f;
                const float X = (Y - 0.5f) * shiftScale * float(W) * 0.00006103888f;
                MP_BilinearRGB16ClampInt(float(x) - X * job.distortH, float(y) - X * job.distortV, job.W, job.H,
                                         job.copy, &base[0], &base[1], &base[2]);
            }
            // Outside an untiled picture there is nothing to blend, but the moved background still
            // has to be written. Without a copy this stores the pixel's own value again.
            if (!job.tiling && !(rowInside && u >= 0.0f && u <= fw - 1.0f)) {
                for (int n = 0; n < 3; ++n)
                    c[n] = (unsigned short)base[n];
                continue;
            }
            // The bilinear sample (wrapped with tiling, else clamped).
            const size_t o00 = (r0 + size_t(col->i0)) * 3, o01 = (r1 + size_t(col->i0)) * 3;
            const size_t o10 = (r0 + size_t(col->i1)) * 3, o11 = (r1 + size_t(col->i1)) * 3;
            int p[3];
            for (int n = 0; n < 3; ++n)
                p[n] = MP_SamplerMix16(pic[o00 + n], pic[o01 + n], pic[o10 + n], pic[o11 + n], col->wt, row.wt);
            // Grading order matters: contrast, saturation and the channel curve come first, and
            // the luminance table is applied to their result.
            int g[3];
            PixelColor(p[0], p[1], p[2], job.K, job.Q, &g[0], &g[1], &g[2]);
            const int P[3] = {MP_SP_CompositeLuminance[g[0]], MP_SP_CompositeLuminance[g[1]],
                              MP_SP_CompositeLuminance[g[2]]};
            if (!Method) {
                for (int n = 0; n < 3; ++n)
                    c[n] = (unsigned short)((base[n] * (16383 - W) + W * P[n]) >> 14);
                continue;
            }
            // The layer method works on 0..1 floats, with b the background and e the graded
            // picture. Its result is then mixed in by the same weight as in the plain case.
            const float b[3] = {float(base[0]) / 65535.0f, float(base[1]) / 65535.0f, float(base[2]) / 65535.0f};
            float e[3] = {float(P[0]) / 65535.0f, float(P[1]) / 65535.0f, float(P[2]) / 65535.0f};
            float R[3];
            MP_calcLayerMethod(R, b, e, job.method);
            for (int n = 0; n < 3; ++n) {
                // R[n] == R[n] fails only for a value that is not a number. Such a value becomes
                // 0, because converting it to int would be undefined.
                const float r = R[n] == R[n] ? (R[n] < 0.0f ? 0.0f : (R[n] > 1.0f ? 1.0f : R[n])) : 0.0f;
                c[n] = (unsigned short)((W * int(65535.0f * r) + (16383 - W) * base[n]) >> 14);
            }
        }
    }
}

// ---- plain layer without distortion, in blocks -------------------------------------------

constexpr int kCompositeBlock = 256;

// The sampler's vertical step for a whole picture row pair: every value of
// the two rows mixed at weight wy (>> 14, as MP_SamplerMix16 does it).
MP_VECTOR_LOOP void CompositeRowMix(const unsigned short* __restrict row0, const unsigned short* __restrict row1,
                                    int n, int wy, int* __restrict mix)
{
    // For weights 0..16384 the two products add up to at most 65535 * 16384 = 1073725440, which an
    // int holds.
    for (int k = 0; k < n; ++k)
        mix[k] = (row0[k] * (16384 - wy) + row1[k] * wy) >> 14;
}

// A block's picture colours: the sampler's horizontal step at the column
// taps, then PixelColor's contrast and saturation up to the curve index.
MP_VECTOR_LOOP void CompositeBlockIndices(const int* __restrict mix, const SAxisTap* __restrict col, int n, int K,
                                          int Q, int (*__restrict idx)[kCompositeBlock])
{
    for (int j = 0; j < n; ++j) {
        // Indices into the mixed row, which holds three interleaved values a pixel.
        const int a = col[j].i0 * 3, b = col[j].i1 * 3, wx = col[j].wt;
        int v[3];
        for (int k = 0; k < 3; ++k) {
            // Contrast fades out towards black and white: wt is 0 at c = 32768 and 1022 at c = 0,
            // and the two factors always add up to 1024. With K = 2048, c = 49152 has wt = 255 and
            // becomes (65536 * 768 + 49152 * 256) >> 10 = 61440. K = 1024 returns c itself.
            // PixelColor does the same arithmetic, so change both together.
            const int c = (mix[a + k] * (16384 - wx) + mix[b + k] * wx) >> 14;
            const int d = c - 32768;
            const int z = 1023 - ((32768 - (d < 0 ? -d : d)) >> 5);
            const int wt = (z * z) >> 10;
            v[k] = ((((K * d) >> 10) + 32768) * (1023 - wt) + c * (wt + 1)) >> 10;
        }
        // Saturation stretches each channel's distance from the mean: Q = -1024 leaves the mean
        // alone, a grey, and Q = 2048 triples the distance. The result can leave 0..65535, hence
        // the clamp before it serves as an index.
        const int mean = (v[0] + v[1] + v[2]) / 3;
        for (int k = 0; k < 3; ++k) {
            const int q = v[k] + ((Q * (v[k] - mean)) >> 10);
            idx[k][j] = q < 0 ? 0 : (q > 65535 ? 65535 : q);
        }
    }
}

// Each channel's curve followed by the luminance table, one table a channel
// (filled for the plain layer's run under the operator lock).
int g_CompositeGraded[3][65536];

// Must run after both the channel curves and the luminance table are complete. It reads nothing
// from the job; y0..y1 are table entries.
void CompositeGradedRows(TaskFuncParams t)
{
    for (int c = 0; c < 3; ++c)
        for (int i = t.y0; i < t.y1; ++i)
            g_CompositeGraded[c][i] = MP_SP_CompositeLuminance[int(MP_SP_CompositeCurve[c][i])];
}

// The graded table of each channel, in place.
MP_VECTOR_LOOP void CompositeBlockTables(int (*__restrict idx)[kCompositeBlock], int n, const int* __restrict g0,
                                         const int* __restrict g1, const int* __restrict g2)
{
    // The block's array holds curve indices on entry and the finished picture values on return.
    for (int j = 0; j < n; ++j) {
        idx[0][j] = g0[idx[0][j]];
        idx[1][j] = g1[idx[1][j]];
        idx[2][j] = g2[idx[2][j]];
    }
}

// The layer's value P mixed over the pixels at weights W (-1 keeps the pixel).
MP_VECTOR_LOOP void CompositeBlockMix(unsigned short* __restrict c, const int* __restrict W,
                                      const int (*__restrict P)[kCompositeBlock], int n)
{
    // With u = 16384 the shift returns a kept value exactly, whereas the 16383 total used for
    // painted pixels would turn 65535 into 65531.
    for (int j = 0; j < n; ++j) {
        // A kept pixel takes weight 0: its value comes back unchanged.
        const int keep = W[j] < 0, w = keep ? 0 : W[j], u = keep ? 16384 : 16383 - w;
        const int b0 = c[3 * j], b1 = c[3 * j + 1], b2 = c[3 * j + 2];
        c[3 * j] = static_cast<unsigned short>((b0 * u + w * P[0][j]) >> 14);
        c[3 * j + 1] = static_cast<unsigned short>((b1 * u + w * P[1][j]) >> 14);
        c[3 * j + 2] = static_cast<unsigned short>((b2 * u + w * P[2][j]) >> 14);
    }
}

// CompositeRows<false> without a distortion copy: the picture rows mixed
// once per image row, then the pixels a block at a time; the same bits.
// Per pixel when the row buffer cannot be had.
void CompositePlainRows(TaskFuncParams t)
{
    // Each band owns one row buffer, allocated here and freed at the end. The fallback reads the
    // separate curve and luminance tables, which are filled in either case.
    const SCompositeJob& job = *static_cast<const SCompositeJob*>(t.job);
    const int rowValues = 3 * job.w;
    int* mix = static_cast<int*>(MP_Alloc(uint64_t(rowValues) * sizeof(int)));
    if (!mix) {
        CompositeRows<false>(t);
        return;
    }
    const float fH = float(job.H), fw = float(job.w), fh = float(job.h);
    int W[kCompositeBlock];
    int P[3][kCompositeBlock];
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * size_t(job.w);
        const SAxisTap row = AxisTap(((float(y) / fH - 0.5f) * job.sy + 0.5f - job.oy) * fh, job.h, job.tiling);
        const bool rowInside = row.pos >= 0.0f && row.pos <= fh - 1.0f;
        // Without a distortion copy a row outside the untiled picture has nothing to change, so it
        // is skipped before its mask is read.
        if (!job.tiling && !rowInside)
            continue;
        // The picture rows are mixed only when a block with a painted pixel turns up, and the
        // later blocks of the row reuse the result.
        bool mixed = false;
        for (int x0 = job.x0; x0 < job.x1; x0 += kCompositeBlock) {
            const int n = std::min(kCompositeBlock, job.x1 - x0);
            const SAxisTap* col = job.columns + (x0 - job.x0);
            bool any = false;
            for (int j = 0; j < n; ++j) {
                const int m = maskRow[job.colMap[x0 + j]];
                const bool inside = job.tiling || (col[j].pos >= 0.0f && col[j].pos <= fw - 1.0f);
                // -1 marks a pixel to keep, which is not the same as weight 0. A faint mask value
                // such as m = 1 gives weight 0 but still goes through the mix, as it does in
                // CompositeRows, so both paths agree.
                W[j] = m == 0 || !inside ? -1 : (job.k * m) >> 16;
                any = any || W[j] >= 0;
            }
            if (!any)
                continue;
            if (!mixed) {
                CompositeRowMix(job.picture + size_t(row.i0) * size_t(rowValues),
                                job.picture + size_t(row.i1) * size_t(rowValues), rowValues, row.wt, mix);
                mixed = true;
            }
            CompositeBlockIndices(mix, col, n, job.K, job.Q, P);
            CompositeBlockTables(P, n, g_CompositeGraded[0], g_CompositeGraded[1], g_CompositeGraded[2]);
            CompositeBlockMix(job.result + (size_t(y) * size_t(job.W) + size_t(x0)) * 3, W, P, n);
        }
    }
    MP_Free(mix);
}

} // namespace

// Does not check the record or the index: callers must have tested both. Switches count as on only
// when exactly 1, and the original size and layer method are passed on unchecked.
SSePa_CompositeValues MP_SPCompositeValues(const SSePa_PainterData* d, int i)
{
    SSePa_CompositeValues v{};
    v.intensity = Range(d->fComIntensity[i], 0.0f, 1.0f, 0.0f);
    v.zoom = Range(d->fComZoom[i], 0.5f, 1.5f, 1.0f);
    v.scrollH = Range(d->fComScrollH[i], -1.0f, 1.0f, 0.0f);
    v.scrollV = Range(d->fComScrollV[i], -1.0f, 1.0f, 0.0f);
    v.distortH = Range(d->fComDistortH[i], -1.0f, 1.0f, 0.0f);
    v.distortV = Range(d->fComDistortV[i], -1.0f, 1.0f, 0.0f);
    v.luminance = Range(d->fComLuminance[i], 0.1f, 1.9f, 1.0f);
    v.contrast = Range(d->fComContrast[i], 0.0f, 1.0f, 0.5f);
    v.saturation = Range(d->fComSaturation[i], 0.0f, 1.0f, 0.5f);
    v.temperature = Range(d->fComTemperature[i], 0.0f, 1.0f, 0.35f);
    v.aspect = Range(d->fComAspect[i], 0.1f, 1.9f, 1.0f);
    v.tiling = d->iComTiling[i] == 1;
    v.autoAspect = d->iComAutoAspect[i] == 1;
    v.originalWidth = d->iComOriginalWidth[i];
    v.originalHeight = d->iComOriginalHeight[i];
    v.layerFX = d->iComLayerFX[i];
    return v;
}

void MP_CalcSPCompositeTable(const SSePa_PainterData* d, int layer)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_COM_LAYERS)
        return;
    // The two branches meet at exponent 1. Luminance 0.1 gives 1.9^4 = 13.03, which darkens
    // strongly, and 1.9 gives -0.9 * 0.98 + 1 = 0.118, which brightens.
    const float b = 2.0f - MP_SPCompositeValues(d, layer).luminance;
    SLuminanceJob job{b > 1.0f ? b * b * b * b : (b - 1.0f) * 0.98f + 1.0f};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(LuminanceRows, &tmpl, 0, 65536, Threads());
}

void MP_CalcSPCompositeCurves(float e0, float e1, float e2, int first, int end)
{
    first = std::max(first, 0);
    end = std::min(end, 65536);
    // The identity needs all three exponents near 1. It stores i exactly, so that the readers'
    // truncation cannot lose a step to pow's rounding.
    const float e[3] = {e0, e1, e2};
    const bool identity =
        std::fabs(e0 - 1.0f) <= 0.001f && std::fabs(e1 - 1.0f) <= 0.001f && std::fabs(e2 - 1.0f) <= 0.001f;
    for (int c = 0; c < 3; ++c) {
        float* curve = MP_SP_CompositeCurve[c];
        for (int i = first; i < end; ++i) {
            if (identity) {
                curve[i] = float(i);
                continue;
            }
            const float p = std::pow(float(i) / 65535.0f, e[c]);
            curve[i] = 65535.0f * (p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p));
        }
    }
}

void MP_CalcSPCompositeExponents(float temperature, float* e0, float* e1, float* e2)
{
    // The split at 0.35 is the neutral point, where g = 0 makes all three exponents 1. Below it
    // red and green darken and blue brightens; above it the signs turn round.
    const float s = Range(temperature, 0.0f, 1.0f, 0.35f);
    float a0, a1, a2;
    if (s < 0.35f) {
        const float g = 0.35f - s;
        a0 = 1.0f + 0.4f * g / 0.35f;
        a1 = 1.0f + 0.05f * g / 0.35f;
        a2 = 1.0f - 0.3f * g / 0.35f;
    } else {
        const float g = s - 0.35f;
        a0 = 1.0f - 0.7f * g / 0.65f;
        a1 = 1.0f - 0.12f * g / 0.65f;
        a2 = 1.0f + 0.6f * g / 0.65f;
    }
    // Each exponent is corrected by half the difference between the other two channels' distances
    // from 1. Temperature 1 starts from 0.3, 0.88, 1.6 and ends at 0.54, 0.83, 1.31; temperature 0
    // ends at about 1.525, 1, 0.525.
    const float d0 = std::fabs(1.0f - a0), d1 = std::fabs(1.0f - a1), d2 = std::fabs(1.0f - a2);
    *e0 = std::clamp(a0 - (d1 - d2) / 2.0f, 0.0f, 4.0f);
    *e1 = std::clamp(a1 - (d0 - d2) / 2.0f, 0.0f, 4.0f);
    *e2 = std::clamp(a2 - (d0 - d1) / 2.0f, 0.0f, 4.0f);
}

int MP_CalcSPCompositeContrastFactor(float contrast)
{
    // Below neutral the range is compressed so that contrast 0 keeps some detail: 0 gives 204,
    // 0.25 gives 512 * 80 / 100 + 204 = 613 and 0.5 gives 1024.
    int K = int(2048.0f * Range(contrast, 0.0f, 1.0f, 0.5f));
    if (K < 1024)
        K = K * 80 / 100 + 204;
    return K;
}

int MP_CalcSPCompositeSaturationFactor(float saturation)
{
    // Raising saturation works twice as strongly as lowering it: 0.25 gives -512, while 0.75 gives
    // 512 * 2 = 1024.
    int Q = int(2048.0f * (Range(saturation, 0.0f, 1.0f, 0.5f) - 0.5f));
    if (Q > 0)
        Q *= 2;
    return Q;
}

void MP_CalcSPCompositePixelColor(int r, int g, int b, int K, int Q, int* outR, int* outG, int* outB)
{
    PixelColor(r, g, b, K, Q, outR, outG, outB);
}

namespace {

// Per-pixel twin of CompositeBlockIndices followed by the curve lookup. The two must stay
// identical in their integer steps, or a layer would look different depending on which row
// function runs.
inline void PixelColor(int r, int g, int b, int K, int Q, int* outR, int* outG, int* outB)
{
    int v[3] = {r, g, b};
    for (int& c : v) {
        const int z = 1023 - ((32768 - std::abs(c - 32768)) >> 5);
        const int wt = (z * z) >> 10;
        c = (((((K * (c - 32768)) >> 10) + 32768) * (1023 - wt) + c * (wt + 1)) >> 10);
    }
    const int mean = (v[0] + v[1] + v[2]) / 3;
    int* out[3] = {outR, outG, outB};
    for (int n = 0; n < 3; ++n) {
        const int s = v[n] + ((Q * (v[n] - mean)) >> 10);
        const int idx = s < 0 ? 0 : (s > 65535 ? 65535 : s);
        *out[n] = int(MP_SP_CompositeCurve[n][idx]);
    }
}

struct SCompositeCopyJob
{
    const unsigned short* src;
    unsigned short* dst;
    size_t width;
    int x0, x1;
};

void CompositeCopyRows(TaskFuncParams t)
{
    const SCompositeCopyJob& job = *static_cast<const SCompositeCopyJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        // Source and copy use the same whole-image offsets, so the sampler can address the copy
        // with image coordinates although only part of it is filled.
        const size_t first = (size_t(y) * job.width + size_t(job.x0)) * 3;
        std::memcpy(job.dst + first, job.src + first, size_t(job.x1 - job.x0) * 6);
    }
}

} // namespace

void MP_CalcSPCompositeMask(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1,
                            const int* colMap, const int* rowMap)
{
    // Held until the bands have finished, since they read the global tables without locking.
    MP_OperatorLock lock;
    if (!d || !d->pResult || !colMap || !rowMap || layer < 0 || layer >= MP_SP_COM_LAYERS ||
        !d->pComMask[layer] || !d->pComImage[layer])
        return;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    const int w = Side(d->uiMaskWidth), h = Side(d->uiMaskHeight);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0 || w <= 0 || h <= 0)
        return;
    const SSePa_CompositeValues val = MP_SPCompositeValues(d, layer);

    // 1-2: the temperature's channel curves, in at most 16 bands.
    SCurveJob curves{};
    MP_CalcSPCompositeExponents(val.temperature, &curves.e[0], &curves.e[1], &curves.e[2]);
    {
        TaskFuncParams tmpl{};
        tmpl.job = &curves;
        MP_MT_RunRowRange(CurveRows, &tmpl, 0, 65536, std::min(Threads(), 16));
    }

    // 3: distortion reads a copy taken before any band writes.
    const unsigned short* copy = nullptr;
    // Shifts too small to matter leave copy null, which also allows the faster block path. A
    // refused buffer ends the same way, without distortion.
    if (std::fabs(val.distortH) > 0.001f || std::fabs(val.distortV) > 0.001f) {
        unsigned short* buffer = MP_GetBuffer(uint64_t(W) * uint64_t(H) * 6);
        if (buffer) {
            // A pixel is moved by less than 0.075 W (|Y - 0.5| <= 0.5, weight
            // below 16384, |distortion| <= 1); the bilinear read takes one
            // more: only the region grown by that much is read.
            const int m = int(0.075f * float(W)) + 3;
            // At W = 4000 the margin is 303, so columns 1000..1199 need columns 697..1502 of the
            // copy.
            const int cx0 = std::max(0, x0 - m), cx1 = int(std::min<long long>(W, (long long)x1 + m));
            const int cy0 = std::max(0, y0 - m), cy1 = int(std::min<long long>(H, (long long)y1 + m));
            if (cx0 == 0 && cy0 == 0 && cx1 == W && cy1 == H) {
                MP_MT_CopyRGB48(d->pResult, buffer, W, H);
            } else {
                SCompositeCopyJob copyJob{d->pResult, buffer, size_t(W), cx0, cx1};
                TaskFuncParams tmpl{};
                tmpl.job = &copyJob;
                MP_MT_RunRowRange(CompositeCopyRows, &tmpl, cy0, cy1, Threads());
            }
            copy = buffer;
        }
    }

    // 4: per-layer constants.
    const float z = std::pow(val.zoom, 5.0f);
    // t widens the picture span in x and narrows it in y: sx = t / z and sy = 1 / (z * t), so it
    // changes the shape but not the area covered. Zoom acts through its fifth power, from 0.03125
    // at 0.5 to about 7.59 at 1.5.
    float t;
    if (val.autoAspect) {
        // Sizes below 2 count as 1, which keeps an unset original size of 0 out of the divisions.
        auto one = [](float s) { return s < 2.0f ? 1.0f : s; };
        const float ow = one(float(val.originalWidth)), oh = one(float(val.originalHeight));
        // Undoes the squeeze of the picture into the mask's shape. A square original stored as
        // 1000 x 500 gives t = sqrt(2) = 1.414.
        t = std::sqrt((one(float(w)) / one(float(h))) / (ow / oh));
    } else {
        t = val.aspect;
        // Moves the aspect further from 1 above it and closer below it: 1.9 becomes 3.61 and 0.25
        // becomes 0.5.
        if (t > 1.0f)
            t = t * t;
        else if (t < 1.0f)
            t = std::sqrt(t);
    }
    // Picture columns of the region's image columns, once per layer.
    const float sx = t / z, ox = val.scrollH * sx / 2.0f;
    // A column's picture position does not depend on the row, so it is worked out once and shared
    // by the bands. If the memory is refused, the layer is left out.
    SAxisTap* columns = static_cast<SAxisTap*>(MP_Alloc(uint64_t(x1 - x0) * sizeof(SAxisTap)));
    if (!columns)
        return;
    for (int x = x0; x < x1; ++x)
        columns[x - x0] = AxisTap(((float(x) / float(W) - 0.5f) * sx + 0.5f - ox) * float(w), w, val.tiling);

    SCompositeJob job{};
    job.columns = columns;
    job.result = d->pResult;
    job.copy = copy;
    job.picture = d->pComImage[layer];
    job.mask = d->pComMask[layer];
    job.colMap = colMap;
    job.rowMap = rowMap;
    job.W = W;
    job.H = H;
    job.w = w;
    job.h = h;
    job.x0 = x0;
    job.x1 = x1;
    job.k = int(16384.0f * val.intensity);
    job.K = MP_CalcSPCompositeContrastFactor(val.contrast);
    job.Q = MP_CalcSPCompositeSaturationFactor(val.saturation);
    job.sy = 1.0f / (z * t);
    job.oy = val.scrollV * job.sy / 2.0f;
    job.distortH = val.distortH;
    job.distortV = val.distortV;
    job.tiling = val.tiling;
    job.method = val.layerFX;

    // 5: rows in 3T bands.
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    // A layer method needs the per-pixel function with or without distortion. The block path
    // serves only a plain layer without a copy, and only it needs the combined table, which must
    // be complete before the rows start.
    const TaskFunc rows = val.layerFX >= 1 ? CompositeRows<true> : copy ? CompositeRows<false> : CompositePlainRows;
    if (rows == CompositePlainRows)
        MP_MT_RunRowRange(CompositeGradedRows, &tmpl, 0, 65536, std::min(Threads(), 16));
    MP_MT_RunRowRange(rows, &tmpl, y0, y1, 3 * Threads());
    // The bands read the columns through the job, so they may be released only after the run has
    // returned.
    MP_Free(columns);
}

void MP_SPRunCompositeLayer(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1,
                            const int* colMap, const int* rowMap)
{
    // Checked here as well because the timing line below reads the record at this layer index.
    if (!d || layer < 0 || layer >= MP_SP_COM_LAYERS)
        return;
    Clock::time_point start = Clock::now();
    MP_CalcSPCompositeTable(d, layer);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - Composite create table \r\n", MsSince(start));
    start = Clock::now();
    MP_CalcSPCompositeMask(d, layer, x0, y0, x1, y1, colMap, rowMap);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - Compositemask: %d - Active: %d - Scale:%f - Scroll H:%f V:%f \r\n", MsSince(start),
                    layer, d->iComActive[layer], double(d->fComZoom[layer]), double(d->fComScrollH[layer]),
                    double(d->fComScrollV[layer]));
}
