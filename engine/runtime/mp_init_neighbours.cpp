#include "engine/runtime/mp_init_neighbours.h"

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

