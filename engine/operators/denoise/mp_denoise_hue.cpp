// Hue and sky smoothing: an edge-preserving (bilateral) smoothing applied to
// the degree that the direction of a pixel's neighbourhood colour matches a
// target colour. Neighbour colours are read from the source, so the result
// goes to the scratch image and is copied to the destination at the end.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>

namespace {

MP_Footprint g_Hue{1, 1};

enum class EHueIndex
{
    Colour,  // (1 - delta / 3) * 65535
    Sky,     // (3 - delta) * 21845
};

// Result of pixel (x, y) of source S (unit scale) into F; false when the
// walk visits nothing (the pixel is kept).
template <EHueIndex Index>
inline bool HuePixel(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, const float S[3],
                     float F[3])
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const int Yc = plane[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
    float sum[3] = {0.0f, 0.0f, 0.0f}, sw = 0.0f, st = 0.0f;
    MP_FootprintWalk(x, y, job.width, job.height, g_Hue, p->lx, panorama, [&](int cx, int cy, int kx, int ky) {
        const std::size_t i = static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx);
        const int d = plane[i] - Yc;
        const float wt = MP_RadialWeight(kx, ky) * MP_DifferenceReciprocalTable[d];
        const unsigned short* n = job.source + i * 3;
        sum[0] += wt * static_cast<float>(n[0]);
        sum[1] += wt * static_cast<float>(n[1]);
        sum[2] += wt * static_cast<float>(n[2]);
        sw += wt;
        st += wt * MP_DifferencePowerTable[d];
    });
    if (!(sw > 0.0f))
        return false;
    const float t = st / sw;
    const float a0 = sum[0] + 0.001f, a1 = sum[1] + 0.001f, a2 = sum[2] + 0.001f;
    const float scale = 1.0f / std::sqrt(a0 * a0 + a1 * a1 + a2 * a2);
    const float* tgt = job.tonecolor;
    const float delta = (std::fabs(tgt[0] - a0 * scale) + std::fabs(tgt[1] - a1 * scale)) + std::fabs(tgt[2] - a2 * scale);
    const int i = Index == EHueIndex::Sky ? static_cast<int>((3.0f - delta) * 21845.0f)
                                          : static_cast<int>((1.0f - delta * 0.33333f) * 65535.0f);
    const float h = MP_MaskCurveTable[i & 0xFFFF];
    for (int c = 0; c < 3; ++c) {
        const float sm = (1.0f - t) * (sum[c] / sw) / 65535.0f + t * S[c];
        F[c] = h * sm + (1.0f - h) * S[c];
    }
    return true;
}

template <EHueIndex Index>
void HueSmoothRows(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    MP_DeNoiseFootprintRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return HuePixel<Index>(job, x, y, panorama, t.params, S, F);
    });
}

int HueSmooth(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, TaskFunc plain)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(params, 0, 500.0f), params);
    unsigned short* scratch = denoise::ScratchImage(width, height);
    auto* plane = static_cast<unsigned short*>(
        scratch ? MP_Alloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2) : nullptr);
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, scratch, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.kernelsize = f.radius;
    g_Hue = f;
    job.exponent = (MP_SliderValue(params, 1) * 0.999f + 0.001f) * 2.0f;
    float target[3] = {params->p[2][2] + 0.001f, params->p[2][3] + 0.001f, params->p[2][4] + 0.001f};
    MP_Normalize3(target);
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = target[c];
    MP_RunRadialWeightTable(f.radius, 65535.0f / (static_cast<float>(f.radius) * 2.0f * static_cast<float>(f.radius)),
                            params);
    MP_RunTableTask(MP_MT_HueSmoothTablesTask, params, MP_GetThreadCount());
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? MP_MT_HueSmoothBlendTask : plain, params,
                            height, 1);
    MP_FrameCopyScratch(scratch, dest, width, height);
    MP_Free(plane);
    return 0;
}

}  // namespace

void MP_MT_HueSmoothTablesTask(TaskFuncParams t)
{
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        MP_DifferencePowerTable[i] = MP_DifferencePowerTable[-i] = std::pow(v, e);
        MP_MaskCurveTable[i] = std::pow(v, 24.0f);
        MP_DifferenceReciprocalTable[i] = MP_DifferenceReciprocalTable[-i] = 1.0f / (v + 0.05f);
    }
}

void MP_MT_ColorSmoothTask(TaskFuncParams t)
{
    HueSmoothRows<EHueIndex::Colour>(t);
}

void MP_MT_SkySmoothTask(TaskFuncParams t)
{
    HueSmoothRows<EHueIndex::Sky>(t);
}

void MP_MT_HueSmoothBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    // The hue weight takes the mask curve's place.
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return HuePixel<EHueIndex::Colour>(job, x, y, panorama, t.params, S, F);
    });
}

int MP_calcPixelColorSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return HueSmooth(width, height, source, dest, params, MP_MT_ColorSmoothTask);
}

int MP_calcPixelSkySmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return HueSmooth(width, height, source, dest, params, MP_MT_SkySmoothTask);
}
