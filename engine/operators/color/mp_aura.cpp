// Aura: the image blurred strongly, screened over a darkened copy of itself,
// then stretched to the full tonal range by the automatic black and white point.

#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The black and white point takes its 65536-entry table from the front of the
// calling thread's scratch block, so the aura's own images start behind it.
constexpr std::uint64_t kTableReserveValues = MP_CURVE_TABLE_SIZE;

inline float Glow(float t, float blur, float c)
{
    return MP_UnitClamp(t + c * (1.0f - (1.0f - blur) * (1.0f - t) - t));
}

}  // namespace

namespace {

// Glow on n values: the power table at the source, screened with the blur.
MP_VECTOR_LOOP void GlowValues(const unsigned short* source, const unsigned short* effect, unsigned short* dest,
                               std::size_t n, const float* table, float c)
{
    for (std::size_t i = 0; i < n; ++i) {
        const float t = table[source[i]];
        const float b = static_cast<float>(effect[i]) * MP_INV65535;
        float v = t + c * (1.0f - (1.0f - b) * (1.0f - t) - t);
        v = v > 0.0f ? v : 0.0f;
        v = v < 1.0f ? v : 1.0f;
        dest[i] = static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
    }
}

}  // namespace

void MP_GaussAuraPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    GlowValues(job.source + first, job.effect + first, job.dest + first, end - first, MP_OperatorTable, job.strength);
}

void MP_GaussAuraFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    const float c = job.strength;
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3;
        for (int k = 0; k < 3; ++k)
            F[k] = Glow(MP_OperatorTable[job.source[i + k]], static_cast<float>(job.effect[i + k]) * MP_INV65535, c);
        return 1.0f;
    });
}

int MP_CalcGaussAuraWithBuffers(int passes, int width, int height, unsigned short* source, unsigned short* dest,
                                int sourceBytesPerPixel, int destBytesPerPixel, MP_Params* params,
                                unsigned short* effect, unsigned short* temporary)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (!effect || !temporary)
        return MP_OUTOFMEMORY;
    MP_OperatorLock lock;
    // The black and white point runs on a record of its own: the caller's
    // record keeps its rows and levels for the next run.
    std::unique_ptr<MP_Params> points(new (std::nothrow) MP_Params);
    if (!points)
        return MP_OUTOFMEMORY;
    // The shapes as the caller gave them, before their preparation.
    std::memcpy(static_cast<void*>(points.get()), params, sizeof(MP_Params));
    const int r = MP_GaussSmoothRadius(width, height, MP_SliderValue(params, 0));
    if (MP_MT_BlurRGB48BufferWithTemp(r, passes, width, height, source, effect, 6, 6, temporary) != MP_SUCCESS)
        return MP_OUTOFMEMORY;

    // The glow is written over the blurred image; the stretch then goes into dest.
    MP_FrameBeginJob(width, height, source, effect, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.effect = effect;
    job.strength = MP_SliderValue(params, 1);
    job.exponent = 3.0f * MP_SliderValue(params, 2) + 1.0f;
    MP_RunTableTask(MP_FillPowerTable, params);
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? MP_GaussAuraFullBand : MP_GaussAuraPlainBand, params, height, 4);
    if (MP_GetCalcAbort() == 1)
        return MP_CALCABORTED;

    float shapes[MP_MAX_PARAMETERSETS];
    std::memcpy(shapes, points->p[4], sizeof shapes);
    std::memset(points->p, 0, sizeof points->p);
    points->p[0][1] = 100.0f;
    std::memcpy(points->p[1], shapes, sizeof shapes);
    MP_MT_CalcLuminanceMinMax(static_cast<float>(width), static_cast<float>(height), effect, &points->lummin,
                              &points->lummax);
    return MP_calcPixelautomaticbwpoint(width, height, effect, dest, sourceBytesPerPixel, destBytesPerPixel,
                                        points.get());
}

int MP_CalcGaussAuraWithBuffersEntry(int passes, int width, int height, unsigned short* source,
                                     unsigned short* dest, int sourceBytesPerPixel, int destBytesPerPixel,
                                     MP_Params* params, unsigned short* effect, unsigned short* temporary)
{
    return MP_CalcGaussAuraWithBuffers(passes, width, height, source, dest, sourceBytesPerPixel, destBytesPerPixel,
                                       params, effect, temporary);
}

int MP_calcPixelGaussAura(int passes, int width, int height, unsigned short* source, unsigned short* dest,
                          int sourceBytesPerPixel, int destBytesPerPixel, MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t values = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
    unsigned short* block = MP_GetBuffer((kTableReserveValues + 2 * values) * sizeof(unsigned short));
    if (!block)
        return MP_OUTOFMEMORY;
    unsigned short* effect = block + kTableReserveValues;
    return MP_CalcGaussAuraWithBuffers(passes, width, height, source, dest, sourceBytesPerPixel, destBytesPerPixel,
                                       params, effect, effect + values);
}

int MP_CalcGaussAuraFourPasses(int width, int height, unsigned short* source, unsigned short* dest,
                               int sourceBytesPerPixel, int destBytesPerPixel, MP_Params* params)
{
    return MP_calcPixelGaussAura(4, width, height, source, dest, sourceBytesPerPixel, destBytesPerPixel, params);
}
