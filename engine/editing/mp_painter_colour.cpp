#include "engine/editing/mp_painter_colour.h"

#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kFilterHue[MP_SP_CFL_LAYERS] = {0, 30, 60, 90, 120, 180, 210, 240, 300, 330};
constexpr float kFilterStrength[MP_SP_CFL_LAYERS] = {0.45f, 0.55f, 0.6f, 0.55f, 0.45f,
                                                     0.6f,  0.5f,  0.45f, 0.6f, 0.5f};

// Filter wheel: one value per 60-degree sector (0 = red) and channel.
constexpr float kFilterWheel[3][6] = {
    {1.0f, 1.0f, 0.1f, 0.1f, 0.1f, 1.0f},
    {0.1f, 1.0f, 1.0f, 1.0f, 0.1f, 0.1f},
    {0.1f, 0.1f, 0.1f, 1.0f, 1.0f, 1.0f},
};

// The colorize curve; rebuilt by every colorize call under the operator lock.
// The layer methods read it in units (each entry / 65535).
float g_ColorizeCurve[65536];
float g_ColorizeUnitCurve[65536];

// Common part of a colour layer: the region, mask and weight factor.
struct SColourLayerJob
{
    unsigned short* image;
    const unsigned short* mask;
    const int* colMap;
    const int* rowMap;
    size_t width;
    size_t maskWidth;
    int x0, x1;
    int k;  // trunc(16384 x intensity)
    // colour filter
    float weight[3];
    float weightSum;
    // colorize
    const float* curve;
    float dst[3];
    float luminance;
    float contrast;  // E
    int method;
};

// Clips the region to the image; false when nothing is left.
bool ColourLayerRegion(const SSePa_PainterData* d, const unsigned short* mask, const int* colMap,
                       const int* rowMap, int& x0, int& y0, int& x1, int& y1)
{
    if (!d || !d->pResult || !mask || !colMap || !rowMap || d->uiMaskWidth == 0)
        return false;
    const int W = int(std::min<unsigned>(d->uiWidth, INT_MAX)), H = int(std::min<unsigned>(d->uiHeight, INT_MAX));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    return x1 > x0 && y1 > y0;
}

int ColourLayerK(float intensity)
{
    return intensity > 0.0f ? (intensity < 1.0f ? int(16384.0f * intensity) : 16384) : 0;
}

inline float Unit01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;  // NaN -> 0
}

// Up to kFilterBlock pixels of a row: px interleaved RGB48, a the weights.
// A weight of 0 gives A = 1 and so the pixel unchanged, as if skipped.
constexpr int kFilterBlock = 64;

MP_VECTOR_LOOP void ColorFilterBlock(unsigned short* px, const float* a, int count, float wR, float wG, float wB,
                                     float sum, bool divide)
{
    for (int j = 0; j < count; ++j) {
        const float R = float(px[3 * j]), G = float(px[3 * j + 1]), B = float(px[3 * j + 2]);
        float F = R * wR + G * wG + B * wB;
        F = divide ? F / sum : F;
        const float M = (R + G + B) * 0.33333f;
        const float Fc = F < 65535.0f ? F : 65535.0f;
        const float Mc = M > 0.001f ? M : 0.001f;
        float A = 1.0f - a[j] + Fc * a[j] / Mc;
        A = A < 0.0f ? 0.0f : A;
        const float v0 = A * R, v1 = A * G, v2 = A * B;
        px[3 * j] = (unsigned short)int(v0 < 65535.0f ? v0 : 65535.0f);
        px[3 * j + 1] = (unsigned short)int(v1 < 65535.0f ? v1 : 65535.0f);
        px[3 * j + 2] = (unsigned short)int(v2 < 65535.0f ? v2 : 65535.0f);
    }
}

// The layer weights a = ((m k) >> 14) / 65535 of the mask values m; whether
// any is not 0.
MP_VECTOR_LOOP bool ColourLayerWeights(const int* __restrict m, int count, int k, float* __restrict a)
{
    int any = 0;
    for (int j = 0; j < count; ++j) {
        const int w = (m[j] * k) >> 14;
        a[j] = float(w) / 65535.0f;
        any |= w;
    }
    return any != 0;
}

// The rows of a band a block of kFilterBlock pixels at a time: the block's
// layer weights from the mask, then block(pixels, weights, count) where any
// weight is not 0.
template <class Block>
void ColourLayerBlocks(const TaskFuncParams& t, const SColourLayerJob& job, Block block)
{
    float a[kFilterBlock];
    int m[kFilterBlock];
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * job.maskWidth;
        unsigned short* c = job.image + (size_t(y) * job.width + size_t(job.x0)) * 3;
        for (int x = job.x0; x < job.x1; x += kFilterBlock, c += 3 * kFilterBlock) {
            const int count = std::min(kFilterBlock, job.x1 - x);
            for (int j = 0; j < count; ++j)
                m[j] = maskRow[job.colMap[x + j]];
            if (ColourLayerWeights(m, count, job.k, a))
                block(c, a, count);
        }
    }
}

void ColorFilterRows(TaskFuncParams t)
{
    const SColourLayerJob& job = *static_cast<const SColourLayerJob*>(t.job);
    const bool divide = job.weightSum > 0.0f;
    ColourLayerBlocks(t, job, [&](unsigned short* c, const float* a, int count) {
        ColorFilterBlock(c, a, count, job.weight[0], job.weight[1], job.weight[2], job.weightSum, divide);
    });
}

struct SCurveJob
{
    float* curve;
    float exponent;
};

void ColorizeCurveRows(TaskFuncParams t)
{
    const SCurveJob& job = *static_cast<const SCurveJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        job.curve[i] = 65535.0f * std::pow(float(i) / 65535.0f, job.exponent);
}

// Up to kFilterBlock pixels of a row with their weights a (a = 0 keeps the
// pixel): the curve of the brightness times the colour, its contrast around
// the middle faded towards black and white, mixed in by a.
MP_VECTOR_LOOP void ColorizeBlock(unsigned short* px, const float* a, int count, const float* Tc, float Lc, float E,
                                  float d0, float d1, float d2)
{
    for (int j = 0; j < count; ++j) {
        const int c0 = px[3 * j], c1 = px[3 * j + 1], c2 = px[3 * j + 2];
        const float M = float(c0 + c1 + c2) * 0.33333f;
        const float Y = (1.0f - Lc) * 65535.0f + M * Lc;
        const float h = 0.5f - M / 65535.0f;
        const float q = 2.0f * (h < 0.0f ? -h : h);
        const float wm = 1.0f - q * q;
        const int c[3] = {c0, c1, c2};
        const float d[3] = {d0, d1, d2};
        for (int n = 0; n < 3; ++n) {
            int i = int(Y * d[n]);
            i = i < 0 ? 0 : (i > 65535 ? 65535 : i);
            const float xv = Tc[i];
            const float z = ((xv - 32767.5f) * E + xv) * wm + (1.0f - wm) * xv;
            float v = (1.0f - a[j]) * float(c[n]) + z * a[j];
            v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
            px[3 * j + n] = (unsigned short)(a[j] == 0.0f ? c[n] : int(v));
        }
    }
}

void ColorizeRows(TaskFuncParams t)
{
    const SColourLayerJob& job = *static_cast<const SColourLayerJob*>(t.job);
    ColourLayerBlocks(t, job, [&](unsigned short* c, const float* a, int count) {
        ColorizeBlock(c, a, count, job.curve, job.luminance, job.contrast, job.dst[0], job.dst[1], job.dst[2]);
    });
}

// The pixels of a block in 0..1 (planes c) and their colorize colour z, as
// the layer method takes them (Tu the curve in units).
MP_VECTOR_LOOP void ColorizeMethodInputs(const unsigned short* __restrict px, int count,
                                         const float* __restrict Tu, float Lc, float E, float d0, float d1,
                                         float d2, float (*__restrict c)[kFilterBlock],
                                         float (*__restrict z)[kFilterBlock])
{
    for (int j = 0; j < count; ++j) {
        const float c0 = float(px[3 * j]) / 65535.0f, c1 = float(px[3 * j + 1]) / 65535.0f,
                    c2 = float(px[3 * j + 2]) / 65535.0f;
        const float M = (c0 + c1 + c2) * 0.33333f;
        const float Y = (1.0f - Lc + M * Lc) * 65535.0f;
        const float h = 0.5f - M;
        const float q = 2.0f * (h < 0.0f ? -h : h);
        const float wm = 1.0f - q * q;
        c[0][j] = c0;
        c[1][j] = c1;
        c[2][j] = c2;
        const float d[3] = {d0, d1, d2};
        for (int n = 0; n < 3; ++n) {
            int i = int(Y * d[n]);
            i = i < 0 ? 0 : (i > 65535 ? 65535 : i);
            const float xv = Tu[i];
            const float v = ((xv - 0.5f) * E + xv) * wm + (1.0f - wm) * xv;
            z[n][j] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
    }
}

// The common per-channel layer methods over the planes (z becomes the
// method's result, as MP_calcLayerMethod writes it); false for the others.
MP_VECTOR_LOOP bool ColorizeMethodPlanes(int method, int count, const float (*__restrict c)[kFilterBlock],
                                         float (*__restrict z)[kFilterBlock])
{
    switch (method) {
    case 1:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = c[n][j] >= z[n][j] ? c[n][j] : z[n][j];
        return true;
    case 2:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = c[n][j] <= z[n][j] ? c[n][j] : z[n][j];
        return true;
    case 3:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = c[n][j] * z[n][j];
        return true;
    case 4:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = (c[n][j] + z[n][j]) / 2.0f;
        return true;
    case 9:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = 1.0f - (1.0f - c[n][j]) * (1.0f - z[n][j]);
        return true;
    case 16:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = c[n][j] + z[n][j];
        return true;
    case 17:
        for (int n = 0; n < 3; ++n)
            for (int j = 0; j < count; ++j)
                z[n][j] = c[n][j] + z[n][j] - 1.0f;
        return true;
    default:
        return false;
    }
}

// The method's result P mixed in by the weights a (a = 0 keeps the pixel).
MP_VECTOR_LOOP void ColorizeMethodMix(unsigned short* __restrict px, const float* __restrict a, int count,
                                      const float (*__restrict c)[kFilterBlock],
                                      const float (*__restrict P)[kFilterBlock])
{
    for (int j = 0; j < count; ++j) {
        const float w = a[j], k = 1.0f - w;
        float v0 = k * c[0][j] + w * P[0][j], v1 = k * c[1][j] + w * P[1][j], v2 = k * c[2][j] + w * P[2][j];
        v0 = v0 > 0.0f ? (v0 < 1.0f ? v0 : 1.0f) : 0.0f;
        v1 = v1 > 0.0f ? (v1 < 1.0f ? v1 : 1.0f) : 0.0f;
        v2 = v2 > 0.0f ? (v2 < 1.0f ? v2 : 1.0f) : 0.0f;
        // A kept pixel's value goes through the float unchanged (16 bits are exact).
        const bool keep = w == 0.0f;
        const float o0 = keep ? float(px[3 * j]) : v0 * 65535.0f, o1 = keep ? float(px[3 * j + 1]) : v1 * 65535.0f,
                    o2 = keep ? float(px[3 * j + 2]) : v2 * 65535.0f;
        px[3 * j] = (unsigned short)int(o0);
        px[3 * j + 1] = (unsigned short)int(o1);
        px[3 * j + 2] = (unsigned short)int(o2);
    }
}

// Colorize with a layer method, a block of pixels at a time: inputs, the
// method (per pixel where it has no block form), the weighted mix.
void ColorizeMethodRows(TaskFuncParams t)
{
    const SColourLayerJob& job = *static_cast<const SColourLayerJob*>(t.job);
    ColourLayerBlocks(t, job, [&](unsigned short* px, const float* a, int count) {
        float c[3][kFilterBlock], z[3][kFilterBlock];
        ColorizeMethodInputs(px, count, g_ColorizeUnitCurve, job.luminance, job.contrast, job.dst[0], job.dst[1],
                             job.dst[2], c, z);
        if (!ColorizeMethodPlanes(job.method, count, c, z))
            for (int j = 0; j < count; ++j) {
                const float b[3] = {c[0][j], c[1][j], c[2][j]};
                float e[3] = {z[0][j], z[1][j], z[2][j]}, P[3];
                MP_calcLayerMethod(P, b, e, job.method);
                for (int n = 0; n < 3; ++n)
                    z[n][j] = P[n];
            }
        ColorizeMethodMix(px, a, count, c, z);
    });
}

} // namespace

bool MP_GetSPColorFilterSubType(int subType, float* hue, float* strength)
{
    if (subType < 0 || subType >= MP_SP_CFL_LAYERS)
        return false;
    if (hue)
        *hue = kFilterHue[subType];
    if (strength)
        *strength = kFilterStrength[subType];
    return true;
}

void MP_CalcSPColorFilterWeights(float hue, float strength, float weights[3])
{
    const float h = hue / 360.0f * 6.0f;
    const float k = std::floor(h);
    const float f = h - k;
    // Sector index modulo 6, also for hues outside 0..360.
    const float kk = k - 6.0f * std::floor(k / 6.0f);
    int s0 = std::isfinite(kk) ? int(kk) : 0;
    s0 = s0 < 0 ? 0 : (s0 > 5 ? 5 : s0);
    const int s1 = (s0 + 1) % 6;
    for (int c = 0; c < 3; ++c) {
        const float v = (1.0f - f) * kFilterWheel[c][s0] + f * kFilterWheel[c][s1];
        weights[c] = v * 4.0f * strength + (1.0f - 4.0f * strength) / 2.0f;
    }
}

void MP_CalcSPEffects_ColorFilter(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1,
                                  const int* colMap, const int* rowMap, float hue, float strength)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_CFL_LAYERS)
        return;
    if (!ColourLayerRegion(d, d->pCflMask[layer], colMap, rowMap, x0, y0, x1, y1))
        return;
    SColourLayerJob job{};
    job.image = d->pResult;
    job.mask = d->pCflMask[layer];
    job.colMap = colMap;
    job.rowMap = rowMap;
    job.width = d->uiWidth;
    job.maskWidth = d->uiMaskWidth;
    job.x0 = x0;
    job.x1 = x1;
    job.k = ColourLayerK(d->fCflIntensity[layer]);
    MP_CalcSPColorFilterWeights(hue, strength, job.weight);
    job.weightSum = job.weight[0] + job.weight[1] + job.weight[2];
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(ColorFilterRows, &tmpl, y0, y1, 3 * std::max(1, MP_GetThreadCount()));
}

void MP_CalcSPColorizeCurve(float brightness, float* curve)
{
    if (!curve)
        return;
    const float b = (1.0f - brightness) * 2.0f;
    float g = b > 1.0f ? std::pow(b, 2.5f) : 0.85f * b + 0.15f;
    if (!std::isfinite(g))
        g = 1.0f;
    SCurveJob job{curve, g};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ColorizeCurveRows, &tmpl, 65536, std::max(1, MP_GetThreadCount()));
}

void MP_CalcSPEffects_Colorize(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1,
                               const int* colMap, const int* rowMap)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_CLZ_LAYERS)
        return;
    if (!ColourLayerRegion(d, d->pClzMask[layer], colMap, rowMap, x0, y0, x1, y1))
        return;
    MP_CalcSPColorizeCurve(d->fClzBrightness[layer], g_ColorizeCurve);
    const float Cc = d->fClzContrast[layer];
    const float Cp = Cc < 0.5f ? 0.5f * Cc + 0.25f : Cc;
    SColourLayerJob job{};
    job.image = d->pResult;
    job.mask = d->pClzMask[layer];
    job.colMap = colMap;
    job.rowMap = rowMap;
    job.width = d->uiWidth;
    job.maskWidth = d->uiMaskWidth;
    job.x0 = x0;
    job.x1 = x1;
    job.k = ColourLayerK(d->fClzIntensity[layer]);
    job.curve = g_ColorizeCurve;
    // Out-of-range colours or luminance from an edited project would index
    // past the curve.
    job.dst[0] = Unit01(d->fClzColorR[layer]);
    job.dst[1] = Unit01(d->fClzColorG[layer]);
    job.dst[2] = Unit01(d->fClzColorB[layer]);
    job.luminance = Unit01(d->fClzLuminance[layer]);
    job.contrast = std::isfinite(Cp) ? 2.0f * Cp - 1.0f : 0.0f;
    job.method = d->iClzLayerFX[layer];
    if (job.method >= 1)
        for (int i = 0; i < 65536; ++i)
            g_ColorizeUnitCurve[i] = g_ColorizeCurve[i] / 65535.0f;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(job.method < 1 ? ColorizeRows : ColorizeMethodRows, &tmpl, y0, y1,
                      3 * std::max(1, MP_GetThreadCount()));
}
