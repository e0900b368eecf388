// Neon glow: a 15-bit plane of how close each pixel's colour direction is to
// the chosen colour, box-blurred wide, added in that colour over the image
// darkened by a power curve (a table).

#include "engine/operators/enhance/mp_soft.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>

namespace {

// Closeness a = (max(0, 1 - dmax - 0.4) / 0.6)^4 of pixels [first, end) to
// the unit direction n, as (int)(a * 32767).
// Closeness a = (max(0, 1 - dmax - 0.4) / 0.6)^4 of pixels [first, end) to
// the unit direction n, as (int)(a * 32767). The square root vectorises
// because this file is built without errno from maths functions.
MP_VECTOR_LOOP void NeonPlanePixels(const unsigned short* in, short* plane, std::size_t first, std::size_t end,
                                    float n0, float n1, float n2)
{
    for (std::size_t k = first; k < end; ++k) {
        const float c0 = float(in[3 * k]) * MP_INV65535 + 0.001f, c1 = float(in[3 * k + 1]) * MP_INV65535 + 0.001f,
                    c2 = float(in[3 * k + 2]) * MP_INV65535 + 0.001f;
        const float len = __builtin_sqrtf(c0 * c0 + c1 * c1 + c2 * c2);
        const float d0 = __builtin_fabsf(n0 - c0 / len), d1 = __builtin_fabsf(n1 - c1 / len),
                    d2 = __builtin_fabsf(n2 - c2 / len);
        const float m01 = d0 > d1 ? d0 : d1;
        const float dmax = m01 > d2 ? m01 : d2;
        const float r = 1.0f - dmax - 0.4f;
        const float a1 = (r > 0.0f ? r : 0.0f) / 0.6f;
        const float a2 = a1 * a1;
        const float a = a2 * a2;
        plane[k] = static_cast<short>(int((a < 1.0f ? a : 1.0f) * 32767.0f));
    }
}

void NeonPlaneTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    float n[3] = {job.tonecolor[0] + 0.001f, job.tonecolor[1] + 0.001f, job.tonecolor[2] + 0.001f};
    MP_Normalize3(n);
    const auto [first, end] = MP_SoftBandPixels(t);
    NeonPlanePixels(job.source, reinterpret_cast<short*>(job.lummap16), first, end, n[0], n[1], n[2]);
}

// 1 / 32767 as the glow's float constant.
constexpr float kGlowUnit = 3.0518509e-05f;

// The plain worker: min(1, u col + curve[X]) with u = Q k / 32767.
MP_VECTOR_LOOP void NeonPixels(const unsigned short* in, unsigned short* out, const short* plane, std::size_t first,
                               std::size_t end, float k, float col0, float col1, float col2, const float* curve)
{
    const float col[3] = {col0, col1, col2};
    for (std::size_t i = first; i < end; ++i) {
        const float u = float(plane[i]) * k * kGlowUnit;
        for (std::size_t c = 0; c < 3; ++c) {
            const float v = u * col[c] + curve[in[3 * i + c]];
            out[3 * i + c] = static_cast<unsigned short>(int((v < 1.0f ? v : 1.0f) * 65535.0f));
        }
    }
}

}  // namespace

void MP_MT_NeonLightTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    NeonPixels(job.source, job.dest, reinterpret_cast<const short*>(job.lummap16), first, end, job.strength,
               job.tonecolor[0], job.tonecolor[1], job.tonecolor[2], MP_OperatorTable);
}

void MP_MT_NeonLightBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const short* plane = reinterpret_cast<const short*>(job.lummap16);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float u = static_cast<float>(plane[MP_SoftPixel(job, x, y)]) * job.strength * kGlowUnit;
        for (int c = 0; c < 3; ++c)
            F[c] = std::min(1.0f, u * job.tonecolor[c] + MP_OperatorTable[MP_UnitStore(S[c])]);
        return 1.0f;
    });
}

int MP_calcPixelNeonLight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The glow plane and the blur's temporary.
    short* plane = MP_SoftScratch(width, height, 2);
    if (!plane)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    const float darken = MP_SliderValue(params, 2);
    job.exponent = std::pow(darken, 2.0f) * 10.0f + 1.0f;
    MP_RunTableTask(MP_MT_PowerTableTask, params);
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = MP_SliderValue(params, 3, 2 + c);
    job.lummap16 = reinterpret_cast<unsigned short*>(plane);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunBands(NeonPlaneTask, &t, height);
    const float m = static_cast<float>(std::max(width, height));
    const float radius = std::max(m * (MP_SliderValue(params, 1) * 0.1f + 0.025f) * 0.48f - 1.0f, 2.0f);
    if (MP_SoftBlurPlane(plane, plane + pixels, width, height, radius, MP_GetPanoramaMode() != 0) != MP_SUCCESS)
        return -1;
    job.strength = 5.0f * MP_SliderValue(params, 0);
    MP_SoftRunWorker(MP_MT_NeonLightTask, MP_MT_NeonLightBlendTask, params, height);
    return 0;
}
