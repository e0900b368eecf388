// Detail recovery: where the working image still shows local luminance
// structure, each pixel is pulled toward its own chromaticity at the luminance
// of the chain's kept input (the driver's source); flat areas stay as they
// are. The result goes to the scratch image and is copied to the working
// image (the driver's destination) at the end.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

MP_Footprint g_Recover{1, 4};

// Restored working pixel W (unit scale) into out; false when the walk visits
// nothing (the pixel is kept).
inline bool RecoverPixel(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, const float W[3],
                         float out[3])
{
    const float F = (p->lumg * W[1] + p->lumr * W[0]) + p->lumb * W[2];
    const int Y = MP_TableIndex(F * 65535.0f);
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    float A = 0.0f, Wt = 0.0f;
    MP_FootprintWalk(x, y, job.width, job.height, g_Recover, p->lx, panorama, [&](int cx, int cy, int kx, int ky) {
        const float s = MP_RadialWeight(kx, ky);
        A += s * static_cast<float>(std::abs(Y - plane[static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx)]));
        Wt += s;
    });
    if (!(Wt > 0.0f))
        return false;
    const float L = MP_ClampF((1.0f / Wt) * MP_INV65535 * A * 4.0f, 0.0f, 1.0f) * job.strength;
    float K[3];
    MP_UnitLoad(K, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
    const float M = (p->lumg * K[1] + p->lumr * K[0]) + p->lumb * K[2];
    const float N = F > 0.0f ? 1.0f / F : 1.0f;
    const float m = MP_MaskCurveTable[Y];
    for (int c = 0; c < 3; ++c) {
        const float v = W[c], lv = L * v;
        const float o = std::min((1.0f - lv) * v + lv * (v * M * N), 1.0f);
        out[c] = o * m + v * (1.0f - m);
    }
    return true;
}

}  // namespace

MP_Footprint MP_DeNoiseRecoverFootprint(int rawRadius)
{
    const int r = rawRadius - rawRadius % 4;
    return {r < 1 ? 1 : r, 4};
}

void MP_MT_RecoverTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    MP_DeNoiseFootprintRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return RecoverPixel(job, x, y, panorama, t.params, S, F);
    });
}

void MP_MT_RecoverBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return RecoverPixel(job, x, y, panorama, t.params, S, F);
    });
}

// source: the chain's kept input; dest: the working image, read and overwritten.
int MP_calcPixelDeNoiseRecover(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_DeNoiseRecoverFootprint(MP_DeNoiseFootprintRadius(params, 0, 50.0f));
    unsigned short* scratch = denoise::ScratchImage(width, height);
    auto* plane = static_cast<unsigned short*>(
        scratch ? MP_Alloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2) : nullptr);
    if (!plane)
        return -1;
    // The working image is the blend chain's S; the kept input rides in effect.
    MP_FrameBeginJob(width, height, dest, scratch, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.effect = source;
    job.lummap16 = plane;
    job.strength = MP_SliderValue(params, 1);
    job.kernelsize = f.radius;
    g_Recover = f;
    MP_RunRadialWeightTable(f.radius, 65535.0f / (static_cast<float>(f.radius) * 2.0f * static_cast<float>(f.radius)),
                            params);
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    job.maskrow = 2;
    job.tablekind = eFT_MASK;
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? MP_MT_RecoverBlendTask : MP_MT_RecoverTask,
                            params, height, 1);
    MP_FrameCopyScratch(scratch, dest, width, height);
    MP_Free(plane);
    return 0;
}
