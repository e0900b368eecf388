// Flatten denoise: a pixel whose luminance differs little from its footprint
// is scaled to the footprint's mean luminance, keeping its colour ratios;
// structure (a large mean deviation) is left alone. Neighbours come from the
// luminance plane only, so the destination is written directly.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Footprint of the running driver (one driver runs at a time).
MP_Footprint g_Flatten{1, 1};

// Flatten factor f of a pixel of centre luminance Y (L0 on the unit scale);
// false when the walk visits nothing (the pixel is kept).
inline bool FlattenFactor(const MP_OperatorJob& job, int x, int y, int Y, float L0, bool panorama,
                          const MP_Params* p, float& f)
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    // 64-bit sums: a step of 1 over the widest footprint passes 2^31.
    std::int64_t C = 0, D = 0;
    const int n = MP_FootprintWalk(x, y, job.width, job.height, g_Flatten, p->lx, panorama, [&](int cx, int cy) {
        const int Yn = plane[static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx)];
        C += std::abs(Y - Yn);
        D += Yn;
    });
    if (n == 0)
        return false;
    const float q = MP_INV65535 / static_cast<float>(n);
    float d = static_cast<float>(C) * q * 1048560.0f;
    if (d > 65535.0f)
        d = 65535.0f;
    const float P = MP_OperatorTable[static_cast<int>(d)];
    const float m = MP_MaskCurveTable[Y];
    f = (static_cast<float>(D) * q / (L0 + 0.001f) * (1.0f - P) + P) * m + (1.0f - m);
    return true;
}

}  // namespace

int MP_DeNoiseFootprintRadius(const MP_Params* params, int row, float scale)
{
    return MP_FootprintRawRadius(params->p[row][0], scale, 1.0f, params);
}

void MP_MT_FlattenTablesTask(TaskFuncParams t)
{
    MP_MT_SplineTableTask(t);
    MP_MT_PowerTableTask(t);
}

void MP_MT_FlattenTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            const int Y = job.lummap16[i];
            float f;
            const unsigned short* s = job.source + i * 3;
            unsigned short* out = job.dest + i * 3;
            if (!FlattenFactor(job, x, y, Y, static_cast<float>(Y) * MP_INV65535, panorama, t.params, f)) {
                out[0] = s[0], out[1] = s[1], out[2] = s[2];
                continue;
            }
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned short>(static_cast<int>(std::min(static_cast<float>(s[c]) * f, 65535.0f)));
        }
    }
}

void MP_MT_FlattenBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const MP_Params* p = t.params;
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float L0 = p->lumg * S[1] + p->lumr * S[0] + p->lumb * S[2];
        float f;
        if (!FlattenFactor(job, x, y, MP_TableIndex(L0 * 65535.0f), L0, panorama, p, f))
            return false;
        for (int c = 0; c < 3; ++c)
            F[c] = std::min(S[c] * f, 1.0f);  // the mask curve is inside f
        return true;
    });
}

int MP_calcPixelDeNoiseFlatten(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(params, 0, 50.0f), params);
    unsigned short* plane =
        MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2);
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    job.strength = MP_SliderValue(params, 1);
    job.exponent = job.strength * 1.49f + 0.01f;
    job.maskrow = 2;
    job.tablekind = eFT_RECIPROCAL;
    job.tableconstant = 0.001f;
    MP_RunTableTask(MP_MT_FlattenTablesTask, params, MP_GetThreadCount());
    job.kernelsize = f.radius;
    g_Flatten = f;
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? MP_MT_FlattenBlendTask : MP_MT_FlattenTask,
                            params, height, 1);
    return 0;
}
