// Neon glow: a 15-bit plane of how close each pixel's colour direction is to
// the chosen colour, box-blurred wide, added in that colour over the image
// darkened by a power curve (a table).

#include "engine/operators/enhance/mp_soft.h"

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>

namespace {

// Closeness a = (max(0, 1 - dmax - 0.4) / 0.6)^4 of rows [y0, y1) of the
// source to the direction of job.tonecolor, as (int)(a * 32767).
void NeonPlaneTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    float n[3] = {job.tonecolor[0] + 0.001f, job.tonecolor[1] + 0.001f, job.tonecolor[2] + 0.001f};
    MP_Normalize3(n);
    short* plane = reinterpret_cast<short*>(job.lummap16);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    const unsigned short* s = job.source + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3) {
        float c[3];
        MP_UnitLoad(c, s);
        for (float& v : c)
            v += 0.001f;
        const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        float dmax = 0.0f;
        for (int k = 0; k < 3; ++k)
            dmax = std::max(dmax, std::fabs(n[k] - c[k] / len));
        float a = std::max(0.0f, 1.0f - dmax - 0.4f) / 0.6f;
        a = a * a;
        a = a * a;
        plane[i] = static_cast<short>(static_cast<int>(std::min(a, 1.0f) * 32767.0f));
    }
}

// 1 / 32767 as the glow's float constant.
constexpr float kGlowUnit = 3.0518509e-05f;


}  // namespace

void MP_MT_NeonLightTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const short* plane = reinterpret_cast<const short*>(job.lummap16);
    MP_SoftPlainRows(t, [&](std::size_t i, const unsigned short* in, unsigned short* out) {
        const float u = static_cast<float>(plane[i]) * job.strength * kGlowUnit;
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(std::min(1.0f, u * job.tonecolor[c] + MP_OperatorTable[in[c]]));
    });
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
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The glow plane and the blur's temporary.
    auto* plane = reinterpret_cast<short*>(MP_GetBuffer(pixels * 4));
    if (!plane)
        return -1;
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
