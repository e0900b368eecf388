#include "engine/runtime/mp_init_neighbours.h"

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/runtime/mp_vector_loop.h"
#include "engine/operators/mp_params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define MP_WEAK __attribute__((weak))

// ---- Alignment and stack fusion ----------------------------------------------

MP_WEAK MP_StencilMatchParams g_StencilMatchParams = {0, 0.0f, 0.0f, 0.0f};
MP_WEAK int g_iAlignScrollFlag = 0;
MP_WEAK float g_fMergeValue = 0.0f;

// ---- Editing-tool engine -----------------------------------------------------------

namespace {
constexpr size_t kHSVEntries = size_t(MP_CM_HSV_STEPS) * MP_CM_HSV_STEPS * MP_CM_HSV_STEPS;
unsigned short g_hsvTable[kHSVEntries * 3];
} // namespace

MP_WEAK void MP_CM_CreateHSVTable()
{
    const float step = 1.0f / 127.0f;
    unsigned short* out = g_hsvTable;
    for (int ri = 0; ri < MP_CM_HSV_STEPS; ++ri)
        for (int gi = 0; gi < MP_CM_HSV_STEPS; ++gi)
            for (int bi = 0; bi < MP_CM_HSV_STEPS; ++bi, out += 3) {
                float h, s, v;
                MP_RGBtoHSV(float(ri) * step, float(gi) * step, float(bi) * step, &h, &s, &v);
                out[0] = (unsigned short)(int(h * 65535.0f));
                out[1] = (unsigned short)(int(s * 65535.0f));
                out[2] = (unsigned short)(int(v * 65535.0f));
            }
}

MP_WEAK const unsigned short* MP_CM_GetHSVTable()
{
    return g_hsvTable;
}

namespace {

struct SLutImageJob
{
    int width;
    int n;
    int layerMode;
    const float* lut;
    unsigned short* image;
};

// One pixel: the trilinear value at its colour, the layer mode, clamp, store.
void LutPixel(const SLutImageJob& job, unsigned short* px)
{
    const int n = job.n, top = n - 1;
    const size_t stride[3] = {1, size_t(n), size_t(n) * size_t(n)};
    const float scale = float(top);
    size_t base = 0;
    float f[3];
    size_t up[3];
    float in[3];
    for (int c = 0; c < 3; ++c) {
        in[c] = float(px[c]) * MP_INV65535;
        const float g = scale * in[c];
        int lo = int(g);
        lo = lo < top ? lo : top;
        f[c] = g - float(lo);
        up[c] = lo + 1 <= top ? stride[c] : 0;
        base += size_t(lo) * stride[c];
    }
    float out[3];
    for (int c = 0; c < 3; ++c) {
        const float* l = job.lut + c;
        auto at = [&](size_t o) { return l[(base + o) * 3]; };
        const float c00 = at(0) + f[0] * (at(up[0]) - at(0));
        const float c10 = at(up[1]) + f[0] * (at(up[1] + up[0]) - at(up[1]));
        const float c01 = at(up[2]) + f[0] * (at(up[2] + up[0]) - at(up[2]));
        const float c11 = at(up[2] + up[1]) + f[0] * (at(up[2] + up[1] + up[0]) - at(up[2] + up[1]));
        const float c0 = c00 + f[1] * (c10 - c00);
        const float c1 = c01 + f[1] * (c11 - c01);
        out[c] = c0 + f[2] * (c1 - c0);
    }
    if (job.layerMode > 0)
        MP_calcLayerMethod(out, in, out, job.layerMode);
    for (int c = 0; c < 3; ++c) {
        const float v = out[c] > 0.0f ? (out[c] < 1.0f ? out[c] : 1.0f) : 0.0f;
        px[c] = (unsigned short)(int(v * 65535.0f));
    }
}

// LutPixel on up to 64 pixels at once without a layer mode: indices and
// weights, then the interpolation and store, written for the vectoriser
// (the same operations per lane), the eight corners read in between.
constexpr int kLutBlock = 64;

struct SLutBlock
{
    alignas(32) float f[3][kLutBlock];
    alignas(32) int up[3][kLutBlock];
    alignas(32) int base[kLutBlock];
    alignas(32) float v[8][3][kLutBlock];  // corner k: + up[0] for bit 0, up[1] bit 1, up[2] bit 2
    alignas(32) int q[3][kLutBlock];
};

MP_VECTOR_LOOP void LutBlockIndices(const unsigned short* px, int count, int n, SLutBlock& b)
{
    const int top = n - 1;
    const int stride[3] = {1, n, n * n};
    const float scale = float(top);
    for (int j = 0; j < count; ++j)
        b.base[j] = 0;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < count; ++j) {
            const float g = scale * (float(px[3 * j + c]) * MP_INV65535);
            int lo = int(g);
            lo = lo < top ? lo : top;
            b.f[c][j] = g - float(lo);
            b.up[c][j] = lo + 1 <= top ? stride[c] : 0;
            b.base[j] += lo * stride[c];
        }
}

MP_VECTOR_LOOP void LutBlockInterpolate(int count, SLutBlock& b)
{
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < count; ++j) {
            const float f0 = b.f[0][j], f1 = b.f[1][j], f2 = b.f[2][j];
            const float c00 = b.v[0][c][j] + f0 * (b.v[1][c][j] - b.v[0][c][j]);
            const float c10 = b.v[2][c][j] + f0 * (b.v[3][c][j] - b.v[2][c][j]);
            const float c01 = b.v[4][c][j] + f0 * (b.v[5][c][j] - b.v[4][c][j]);
            const float c11 = b.v[6][c][j] + f0 * (b.v[7][c][j] - b.v[6][c][j]);
            const float c0 = c00 + f1 * (c10 - c00);
            const float c1 = c01 + f1 * (c11 - c01);
            const float out = c0 + f2 * (c1 - c0);
            float v = out > 0.0f ? out : 0.0f;
            v = v < 1.0f ? v : 1.0f;
            b.q[c][j] = int(v * 65535.0f);
        }
}

void LutBlock(const SLutImageJob& job, unsigned short* px, int count, SLutBlock& b)
{
    LutBlockIndices(px, count, job.n, b);
    for (int j = 0; j < count; ++j) {
        const float* l = job.lut + size_t(b.base[j]) * 3;
        const size_t o[3] = {size_t(b.up[0][j]) * 3, size_t(b.up[1][j]) * 3, size_t(b.up[2][j]) * 3};
        for (int k = 0; k < 8; ++k) {
            const float* e = l + (k & 1 ? o[0] : 0) + (k & 2 ? o[1] : 0) + (k & 4 ? o[2] : 0);
            b.v[k][0][j] = e[0];
            b.v[k][1][j] = e[1];
            b.v[k][2][j] = e[2];
        }
    }
    LutBlockInterpolate(count, b);
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < 3; ++c)
            px[3 * j + c] = (unsigned short)b.q[c][j];
}

void LutImageRows(TaskFuncParams t)
{
    const SLutImageJob& job = *static_cast<const SLutImageJob*>(t.job);
    unsigned short* px = job.image + size_t(t.y0) * size_t(job.width) * 3;
    unsigned short* end = job.image + size_t(t.y1) * size_t(job.width) * 3;
    // Blocks index the LUT in int: up to 1024 points a side.
    if (job.layerMode <= 0 && job.n <= 1024) {
        SLutBlock b;
        for (; px < end; px += 3 * kLutBlock)
            LutBlock(job, px, int(std::min<size_t>(kLutBlock, size_t(end - px) / 3)), b);
        return;
    }
    for (; px < end; px += 3)
        LutPixel(job, px);
}

}  // namespace

MP_WEAK int MP_UI_CalcCMEffects(SCMEffectsParams* params)
{
    return params && params->source && params->destination ? 0 : -2;
}

MP_WEAK void MP_calcLUTtoImage(int width, int height, int n, const float* lut, int layerMode, unsigned short* image)
{
    if (width <= 0 || height <= 0 || n < 2 || !lut || !image)
        return;
    SLutImageJob job{width, n, layerMode, lut, image};
    TaskFuncParams t{};
    t.job = &job;
    MP_MT_RunBands(LutImageRows, &t, height);
}

MP_WEAK void MP_calcLUTtoLUTCalc(int n, const float* in, float* out, float intensity, float, float, float,
                                 float, float, float, float, float, float, float, float, float, float, float,
                                 float, float, float, float, float, float, float, float, float, float, float,
                                 float, int, float, float, float, float, float, float, float, float, float,
                                 float, float, float, float, float, float, float, float, float, float, float,
                                 float, float, float, float, float, float, float, float, float, float, float)
{
    if (n < 2 || !in || !out)
        return;
    const float step = 1.0f / float(n - 1);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const size_t e = (size_t(i) + size_t(n) * (size_t(j) + size_t(n) * size_t(k))) * 3;
                const float grid[3] = {float(i) * step, float(j) * step, float(k) * step};
                for (int c = 0; c < 3; ++c) {
                    const float v = grid[c] + intensity * (in[e + c] - grid[c]);
                    out[e + c] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
                }
            }
}

// ---- Creative operators --------------------------------------------------------------

namespace {

struct MandelbrotJob
{
    unsigned short* dst;
    int width;
    int maxiter;
    int alias;
    float cxMin, cyMin, pixelWidth, pixelHeight;
    float offset, spread, twirl;
    float cb[3];
};

void MandelbrotTask(TaskFuncParams t)
{
    const MandelbrotJob* job = static_cast<const MandelbrotJob*>(t.job);
    const int alias = job->alias;
    const float inv = 1.0f / float(alias);
    const float d[3] = {job->spread * job->twirl, job->spread, job->spread * (2.0f - job->twirl)};
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job->dst + size_t(y) * size_t(job->width) * 3;
        for (int x = 0; x < job->width; ++x, out += 3) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int yy = 0; yy < alias; ++yy) {
                float cy = job->cyMin + (float(y) + float(yy) * inv) * job->pixelHeight;
                if (std::fabs(cy) < job->pixelHeight * 0.5f)
                    cy = 0.0f;
                for (int xx = 0; xx < alias; ++xx) {
                    const float cx = job->cxMin + (float(x) + float(xx) * inv) * job->pixelWidth;
                    float zx = 0.0f, zy = 0.0f, cycx = 1.0f, cycy = 1.0f;
                    int cycleAdd = 1, cycleCount = 0, iter = 0;
                    while (iter < job->maxiter && zx * zx + zy * zy < 4.0f) {
                        const float nzy = 2.0f * zx * zy + cy;
                        const float nzx = zx * zx - zy * zy + cx;
                        zx = nzx;
                        zy = nzy;
                        if (std::fabs(zx - cycx) < 0.00000001f && std::fabs(zy - cycy) < 0.00000001f) {
                            iter = job->maxiter + 1;
                            break;
                        }
                        if (++cycleCount == cycleAdd) {
                            cycleCount = 0;
                            ++cycleAdd;
                            cycx = zx;
                            cycy = zy;
                        }
                        ++iter;
                    }
                    if (iter < job->maxiter) {
                        for (int c = 0; c < 3; ++c) {
                            float w = fmodf(float(iter) / d[c] + job->offset, 2.0f);
                            if (w > 1.0f)
                                w = 2.0f - w;
                            sum[c] += job->cb[c] * (1.0f - w);
                        }
                    }
                }
            }
            const float n = float(alias * alias);
            for (int c = 0; c < 3; ++c)
                out[c] = (unsigned short)(int(std::clamp(sum[c] / n, 0.0f, 1.0f) * 65535.0f));
        }
    }
}

} // namespace

MP_WEAK int MP_calcPixelMandelbrot(int width, int height, unsigned short* /*src*/, unsigned short* dst,
                                   int /*srcBytesPerPixel*/, int /*dstBytesPerPixel*/, MP_Params* params)
{
    if (!dst || !params || width <= 0 || height <= 0)
        return 0;
    const float(*p)[MP_MAX_PARAMETERSETS] = params->p;
    MandelbrotJob job{};
    job.dst = dst;
    job.width = width;
    job.maxiter = int(p[0][0] * 9984.0f + 16.0f);
    const float s1 = p[1][0];
    const float zoom = (s1 * s1 * s1 * 649900.0f + 100.0f) / 100.0f;
    job.offset = p[2][0] * 2.0f;
    job.spread = powf(p[3][0], 1.5f) * 1024.0f + 64.0f;
    job.twirl = p[4][0] * 1.6f + 0.2f;
    job.alias = std::max(1, int(p[5][0] * 9.0f + 1.0f + 0.001f));
    const float a = float(width) / float(height);
    const float px = p[6][0] * 3.3f - 2.3f;
    const float py = p[6][1] * 3.3f / a - 1.65f / a;
    const float colr = p[7][2] + 0.001f, colg = p[7][3] + 0.001f, colb = p[7][4] + 0.001f;
    job.cxMin = px - 1.65f / zoom;
    const float cxMax = px + 1.65f / zoom;
    job.cyMin = py - 1.65f / a / zoom;
    const float cyMax = py + 1.65f / a / zoom;
    job.pixelWidth = (cxMax - job.cxMin) / float(width);
    job.pixelHeight = (cyMax - job.cyMin) / float(height);
    float v = std::max(colr, std::max(colg, colb));
    if (!(v > 0.0f))
        v = 0.001f;
    job.cb[0] = colr / v;
    job.cb[1] = colg / v;
    job.cb[2] = colb / v;

    TaskFuncParams tmpl{};
    tmpl.job = &job;
    tmpl.params = params;
    for (int pass = 0; pass < 8; ++pass)
        MP_MT_RunRowRange(MandelbrotTask, &tmpl, MP_BandEnd(pass, height, 8), MP_BandEnd(pass + 1, height, 8));
    params->geometry_needed = 0;
    return 0;
}

