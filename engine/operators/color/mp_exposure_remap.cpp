// Synthetic exposure (a luminance-driven power curve with a lift or drop) and
// re-exposure (every channel through one power curve).

#include "engine/operators/color/mp_color.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>

namespace {

// Runs two point operators whose power curves are tabulated before the pixels are visited. Each
// driver checks its arguments, takes the operator lock, fills g_OperatorJob, builds its table and
// then starts the band pass that reads it, so that order must stay. The synthetic exposure looks
// up one gain per pixel by luminance in the shared MP_OperatorTable, while re-exposure looks up
// finished 16-bit results per value in a table it allocates and frees itself.
inline float Clamp01(float v)
{
    // NaN fails the first comparison and gives 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

}  // namespace

void MP_SyntheticExposeTable(TaskFuncParams t)
{
    // The entries are gains l^(e - 1), not curve values: multiplied by a colour of luminance l
    // they bring it to l^e and keep the channel ratios.
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = powf(static_cast<float>(i) * MP_INV65535, e - 1.0f);
}

namespace {

// Brighten adds s/2 after the curve, darken takes s/8 away.
template <bool Brighten>
void SyntheticExposeRows(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float lift = Brighten ? job.strength * 0.5f : -(job.strength * 0.125f);
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; i += 3) {
        float c[3];
        MP_UnitLoad(c, job.source + i);
        // The 0.001 keeps black away from entry 0, which is infinite when brightening because the
        // exponent is negative. At e = 1/3 the gain for black stays near 100.
        const float l = p->lumg * c[1] + p->lumr * c[0] + p->lumb * c[2] + 0.001f;
        const float d = MP_OperatorTable[MP_TableIndex(l * 65535.0f)];
        for (int k = 0; k < 3; ++k)
            job.dest[i + k] = MP_UnitStore(Clamp01(d * c[k] + lift));
    }
}

}  // namespace

void MP_ReExposeTable(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        job.table16[i] = MP_UnitStore(Clamp01(powf(static_cast<float>(i) * MP_INV65535, job.exponent)));
}

void MP_ReExposeBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_BandValues(t, job.width);
    const unsigned short* table = job.table16;
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = table[job.source[i]];
}

void MP_SyntheticExposeBrightenBand(TaskFuncParams t)
{
    SyntheticExposeRows<true>(t);
}

void MP_SyntheticExposeDarkenBand(TaskFuncParams t)
{
    SyntheticExposeRows<false>(t);
}

float MP_ReExposeExponent(float p0, float p1)
{
    // Equal sliders cancel to exponent 1, no change. p0 = 0.5 and p1 = 1 give 0.5^1.3 / 1, about
    // 0.41, which brightens.
    const float a = powf((1.0f - p0) + 0.5f, 1.3f);
    const float b = powf((1.0f - p1) + 0.5f, 1.3f);
    return b * (1.0f / a);
}

int MP_calcPixelSyntheticExposePicture(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                       MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, -1, -1);
    MP_OperatorJob& job = g_OperatorJob;
    const float v = MP_SliderValue(params, 0);
    const bool brighten = v > 0.5f;
    // The slider is neutral at 0.5: strength 0, exponent 1, every gain 1 and no lift. At 0.75 the
    // strength is 0.5, the exponent 1/2 and the lift 0.25; at 0.25 they are 0.5, 2 and -0.0625.
    job.strength = brighten ? (v - 0.5f) * 2.0f : (0.5f - v) * 2.0f;
    job.exponent = brighten ? 1.0f / (job.strength * 2.0f + 1.0f) : job.strength * 2.0f + 1.0f;
    MP_RunTableTask(MP_SyntheticExposeTable, params, MP_GetThreadCount());
    MP_RunPointPass(brighten ? MP_SyntheticExposeBrightenBand : MP_SyntheticExposeDarkenBand, params, height);
    return MP_FrameAbortCode();
}

int MP_calcPixelReExposePicture(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    auto* table = static_cast<unsigned short*>(MP_Alloc(MP_CURVE_TABLE_SIZE * sizeof(unsigned short)));
    if (!table)
        return -1;
    MP_FrameBeginJob(width, height, source, dest, params, -1, -1);
    MP_OperatorJob& job = g_OperatorJob;
    job.exponent = MP_ReExposeExponent(MP_SliderValue(params, 0), MP_SliderValue(params, 1));
    job.table16 = table;
    MP_RunTableTask(MP_ReExposeTable, params, MP_GetThreadCount());
    MP_RunPointPass(MP_ReExposeBand, params, height);
    MP_Free(table);
    return MP_FrameAbortCode();
}
