// Luminance contrast: each pixel scaled by the overlay of its luminance with
// the blurred, inverted luminance of its surroundings, put through a
// brightness power, weighted by the mask curve and screened onto itself.

#include "engine/operators/color/mp_color_blur.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Raises local contrast by comparing each pixel's luminance with a blurred, inverted luminance
// plane and rescaling the pixel from the result. The driver allocates the buffers, fills the
// shared job record and two lookup tables, runs a band pass that writes the plane, blurs it in
// place, then runs one band pass that reads it through SContrastPixel. That order is fixed: the
// pixel step needs the finished blur and both tables. The plane holds one signed 16-bit value per
// pixel, while the colour and weight images hold three, so their indexes differ by a factor of 3.
constexpr float kInv32767 = 3.0518509e-05f;

// Weights of the plane and the luminance: the record's, or the pixel's own
// (0..32767 standing for 0..1) when the job has the pre-filter copy.
struct SContrastPixel
{
    const MP_OperatorJob& job;
    const MP_Params* params;
    // With the driver's strength of -2a, a = 0.25 gives g = 0.5 and c = 0.5. The square root needs
    // a strength at or below zero.
    float g;  // gain strength 2a
    float c;  // final mix sqrt(a)

    SContrastPixel(const MP_OperatorJob& j, const MP_Params* p)
        : job(j), params(p), g(-j.strength), c(std::sqrt(-j.strength * 0.5f))
    {
    }

    float Luminance(const float s[3], std::size_t i) const
    {
        if (job.colmap) {
            const unsigned short* m = job.colmap + i;
            return (static_cast<float>(m[0]) * s[0] + static_cast<float>(m[1]) * s[1] +
                    static_cast<float>(m[2]) * s[2]) * kInv32767;
        }
        return params->lumg * s[1] + params->lumr * s[0] + params->lumb * s[2];
    }

    // s normalised input of pixel i (value index), out the result.
    void operator()(const float s[3], std::size_t i, float out[3]) const
    {
        const float L = Luminance(s, i);
        const float Q = static_cast<float>(reinterpret_cast<const short*>(job.lummap16)[i / 3]) * kInv32767;
        // Darker surroundings mean a larger Q and so a brighter pixel: L = 0.25 against Q = 0.75
        // gives O = 0.375, and with g = 1 the factor D is 0.375 / 0.251, about 1.49.
        const float O = L < 0.5f ? 2.0f * L * Q : 1.0f - 2.0f * (1.0f - L) * (1.0f - Q);
        // The 0.001 keeps the division finite for black pixels. Above a = 0.5, g exceeds 1 and 1 -
        // g turns negative, so D can fall below zero and is cut off there.
        float D = (1.0f - g) + g * O / (L + 0.001f);
        D = D > 0.0f ? D : 0.0f;
        const float M = MP_MaskCurveTable[MP_TableIndex(L * 65535.0f)];
        for (int k = 0; k < 3; ++k) {
            const float v = s[k];
            const float P = MP_OperatorTable[static_cast<unsigned short>(static_cast<int>(MP_UnitClamp(D * v) * 65535.0f))];
            const float X = (1.0f - M) * v + M * P;
            out[k] = MP_UnitClamp(c * (1.0f - (1.0f - X) * (1.0f - v)) + (1.0f - c) * v);
        }
    }
};

// Brightness exponent: 0.9 b + 0.1 up to b = 1, b^3 above, b = 2 (1 - p).
float BrightnessExponent(float p)
{
    // p = 0 gives exponent 8, p = 0.5 gives 1 and p = 1 gives 0.1. Both branches yield 1 at b = 1,
    // so the curve has no jump.
    const float b = 2.0f * (1.0f - p);
    return b <= 1.0f ? 0.9f * b + 0.1f : b * b * b;
}

// Blurs the plane in place with 3 passes: wrapping around in panorama mode.
int BlurPlane(short* plane, short* temp, int r, int width, int height)
{
    if (MP_GetPanoramaMode() == 0)
        return MP_MT_BlurShortBufferWithTemp(r, 3, width, height, plane, plane, 2, 2, temp);
    // The wrapping blur takes its settings from a parameter record: a zeroed one carries the
    // radius in row 0 and the pass count in row 1. temp is not used on this path.
    std::unique_ptr<MP_Params> blur(new (std::nothrow) MP_Params);
    if (!blur)
        return MP_OUTOFMEMORY;
    std::memset(static_cast<void*>(blur.get()), 0, sizeof(MP_Params));
    blur->p[0][0] = static_cast<float>(r);
    blur->p[1][0] = 3.0f;
    return MP_BlurGrey16Wrap(width, height, plane, plane, 2, 2, blur.get());
}

}  // namespace

void MP_LuminanceContrastPlaneBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    // 14-bit weights times 16-bit values, shifted by 15, land in 0..32767: a weight sum of 16384
    // on white gives 16384 * 65535 >> 15 = 32767. The 15-bit per-pixel weights need one more
    // halving for the same scale.
    const int64_t wr = static_cast<int>(p->lumr * 16384.0f), wg = static_cast<int>(p->lumg * 16384.0f),
                  wb = static_cast<int>(p->lumb * 16384.0f);
    // At a = 0 the strength is -0.0, which is not below zero, so the plane stays uninverted; the
    // pixel step then has c = 0 and returns the source value anyway.
    const bool invert = job.strength < 0.0f;
    short* plane = reinterpret_cast<short*>(job.lummap16);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    for (std::size_t i = first; i < end; ++i) {
        const unsigned short* s = job.source + i * 3;
        int64_t y;
        if (job.colmap) {
            const unsigned short* m = job.colmap + i * 3;
            y = ((int64_t(m[1]) * s[1]) >> 1) + ((int64_t(m[2]) * s[2]) >> 1) + ((int64_t(m[0]) * s[0]) >> 1);
            y >>= 15;
        } else {
            y = (wg * s[1] + wb * s[2] + wr * s[0]) >> 15;
        }
        // Weights that sum above 1 or are negative would otherwise leave the range of a signed
        // short, here or after the inversion.
        y = y < 0 ? 0 : (y > 32767 ? 32767 : y);
        plane[i] = static_cast<short>(invert ? 32767 - y : y);
    }
}

void MP_LuminanceContrastPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SContrastPixel pixel(job, t.params);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float s[3], r[3];
        MP_UnitLoad(s, job.source + i);
        pixel(s, i, r);
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = MP_UnitStore(r[k]);
    }
}

void MP_LuminanceContrastFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SContrastPixel pixel(job, t.params);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        pixel(S, (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3, F);
        return 1.0f;
    });
}

int MP_calcPixelLuminanceContrast(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float a = MP_SliderValue(params, 0);
    const int side = width > height ? width : height;
    // Half the radius is truncated before doubling, so r is even: side 4000 with slider 0.5 gives
    // 250.5, then 250, then 500. A small image or a slider near 0 can give r = 0.
    const int r = 2 * static_cast<int>(static_cast<float>(side) * (MP_SliderValue(params, 1) + 0.001f) * 0.25f * 0.5f);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The plane and the blur's temporary plane in one block.
    auto* planes = static_cast<short*>(MP_Alloc(pixels * 2 * sizeof(short)));
    if (!planes)
        return MP_OUTOFMEMORY;
    unsigned short* colmap = nullptr;
    if (MP_GetLuminancePerPixelFlags() > 0) {
        colmap = static_cast<unsigned short*>(MP_Alloc(pixels * 3 * sizeof(unsigned short)));
        if (!colmap || MP_TMcalcColmap(a, source, colmap, width, height) != MP_SUCCESS) {
            MP_Free(colmap);
            MP_Free(planes);
            return MP_OUTOFMEMORY;
        }
    }
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.strength = -2.0f * a;
    job.exponent = BrightnessExponent(MP_SliderValue(params, 2));
    job.maskrow = 3;
    job.colmap = colmap;
    job.lummap16 = reinterpret_cast<unsigned short*>(planes);
    // Both tables are built from the job record, so exponent and maskrow have to be set before
    // these two calls.
    MP_RunTableTask(MP_FillPowerTable, params, MP_GetThreadCount());
    MP_RunTableTask(MP_MT_SplineTableTask, params, MP_GetThreadCount());
    MP_RunQuietPasses(MP_LuminanceContrastPlaneBand, params, height);
    if (BlurPlane(planes, planes + pixels, r, width, height) != MP_SUCCESS) {
        MP_Free(colmap);
        MP_Free(planes);
        return MP_OUTOFMEMORY;
    }
    const bool full = MP_OperatorNeedsComposition(job, params);
    MP_RunOperatorMultiPass(full ? MP_LuminanceContrastFullBand : MP_LuminanceContrastPlainBand, params, height, 8);
    MP_Free(colmap);
    MP_Free(planes);
    return MP_FrameAbortCode();
}
