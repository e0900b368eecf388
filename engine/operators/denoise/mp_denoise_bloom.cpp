// Image glow: each pixel gets a glow from the mean luminance of a wide
// footprint, shaped by its own colour where it is bright and tinted by a
// colour temperature, squared and mixed in by the strength. Neighbours come
// from the luminance plane only, so the destination is written directly.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

MP_Footprint g_Bloom{1, 1};

// sqrt(i / 65535), built once.
const float* SqrtTable()
{
    static const float* table = [] {
        static float t[MP_CURVE_TABLE_SIZE];
        for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
            t[i] = std::sqrt(static_cast<float>(i) * MP_INV65535);
        return t;
    }();
    return table;
}

// Glow result of pixel (x, y) of source S into F (mask curve applied); false
// when the walk visits nothing (the pixel is kept).
inline bool BloomPixel(const MP_OperatorJob& job, const float* root, int x, int y, bool panorama, const MP_Params* p,
                       const float S[3], float F[3])
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const int Yc = plane[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
    float A = 0.0f, Wt = 0.0f;
    MP_FootprintWalk(x, y, job.width, job.height, g_Bloom, p->lx, panorama, [&](int cx, int cy, int kx, int ky) {
        const float s = MP_RadialWeight(kx, ky);
        A += s * static_cast<float>(plane[static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx)]);
        Wt += s;
    });
    if (!(Wt > 0.0f))
        return false;
    const float mu = A * ((1.0f / Wt) * MP_INV65535);
    const float y0 = static_cast<float>(Yc) * MP_INV65535;
    const float K = root[Yc];
    const float q = 1.0f / (y0 + 0.001f);
    const float e = job.strength, m = MP_MaskCurveTable[Yc];
    for (int c = 0; c < 3; ++c) {
        const float G = (mu * S[c] * q * K + (1.0f - K) * mu) * job.tonecolor[c];
        const float v = G * 1.7f * G * e + (1.0f - e) * S[c];
        F[c] = v * m + S[c] * (1.0f - m);
    }
    return true;
}

}  // namespace

void MP_ImageBloomTint(float kelvin, float weights[3])
{
    float t[3];
    GetRGBFromTemperatur(kelvin, &t[0], &t[1], &t[2]);
    const float v = (t[1] + t[0] + t[2]) * 0.33333f + 1.0f;
    for (int c = 0; c < 3; ++c)
        weights[c] = v - t[c];
}

void MP_MT_ImageBloomTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float* root = SqrtTable();
    MP_DeNoiseFootprintRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return BloomPixel(job, root, x, y, panorama, t.params, S, F);
    });
}

void MP_MT_ImageBloomBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const bool panorama = MP_GetPanoramaMode() != 0;
    const float* root = SqrtTable();
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return BloomPixel(job, root, x, y, panorama, t.params, S, F);
    });
}

int MP_calcPixelImageBloom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(params, 0, 500.0f), params);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    unsigned short* plane = MP_GetBuffer(pixels * 2);
    // Without its colour map the plane takes the fixed luminance weights.
    auto* colmap = static_cast<unsigned short*>(MP_GetLuminancePerPixelFlags() > 0 ? MP_Alloc(pixels * 6) : nullptr);
    if (!plane) {
        MP_Free(colmap);
        return -1;
    }
    if (colmap)
        MP_TMcalcColmap(params->p[0][0], source, colmap, width, height);
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.colmap = colmap;
    job.kernelsize = f.radius;
    g_Bloom = f;
    job.strength = MP_SliderValue(params, 1) * 0.5f;
    MP_RunRadialWeightTable(f.radius, 1.0f / (static_cast<float>(f.radius) * static_cast<float>(f.radius)), params);
    job.maskrow = 3;
    job.tablekind = eFT_MASK;
    MP_RunTableTask(MP_MT_SplineTableTask, params);
    MP_RunLuminancePlane(MP_MT_BloomLuminancePlaneTask, params, height);
    MP_ImageBloomTint(MP_SliderValue(params, 2) * 15500.0f + 1000.0f, job.tonecolor);
    SqrtTable();
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? MP_MT_ImageBloomBlendTask : MP_MT_ImageBloomTask,
                            params, height, 1);
    MP_Free(colmap);
    return 0;
}
