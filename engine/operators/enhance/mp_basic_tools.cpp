// Brightness, contrast and gamma per channel, weighted by the mask curve at
// the pixel's luminance; the gamma curve is a table.

#include "engine/operators/enhance/mp_enhance.h"
#include "engine/operators/frame/mp_frame.h"

namespace {

// Result of one channel x under mask value m, on the unit scale.
inline float BasicToolsChannel(const MP_OperatorJob& job, float m, float x)
{
    float y = ((m * job.brightness + x - 0.5f) * job.contrast + 0.5f) * m + (1.0f - m) * x;
    y = y > 0.0f ? (y < 1.0f ? y : 1.0f) : 0.0f;
    const float z = MP_OperatorTable[static_cast<int>(y * 65535.0f)];
    return m * z + (1.0f - m) * x;
}

// F of one pixel on the unit scale (the mask value is inside F).
inline void BasicToolsPixel(const MP_OperatorJob& job, const MP_Params* p, const float S[3], float F[3])
{
    const float m = MP_MaskCurveTable[MP_TableIndex((p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2]) * 65535.0f)];
    for (int c = 0; c < 3; ++c)
        F[c] = BasicToolsChannel(job, m, S[c]);
}

// With the mask curve at 1 everywhere a channel's result depends on its own
// value only: the stored result of every 16-bit value, the same bits as the
// per-pixel formula.
unsigned short g_basicToolsCurve[MP_CURVE_TABLE_SIZE];

void BasicToolsCurveTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        g_basicToolsCurve[i] = MP_UnitStore(BasicToolsChannel(job, 1.0f, static_cast<float>(i) * MP_INV65535));
}

void BasicToolsCurveRowsTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width) * 3;
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width) * 3;
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = g_basicToolsCurve[job.source[i]];
}

void BasicToolsTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width) * 3;
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width) * 3;
    for (std::size_t i = first; i < end; i += 3) {
        float S[3], F[3];
        MP_UnitLoad(S, job.source + i);
        BasicToolsPixel(job, t.params, S, F);
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore(F[c]);
    }
}

void BasicToolsBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        BasicToolsPixel(job, t.params, S, F);
        return 1.0f;
    });
}

}  // namespace

// Gamma exponent of the slider: (1 - v) * 1.99 + 0.005, squared when >= 1.
float MP_BasicToolsExponent(float v)
{
    const float e = (1.0f - v) * 1.99f + 0.005f;
    return e >= 1.0f ? e * e : e;
}

int MP_calcPixelBasicTools(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
    MP_OperatorJob& job = g_OperatorJob;
    job.brightness = (MP_SliderValue(params, 0) - 0.5f) * 2.0f;
    job.contrast = MP_SliderValue(params, 1) * 2.0f;
    job.exponent = MP_BasicToolsExponent(MP_SliderValue(params, 2));
    job.maskrow = 3;
    MP_RunTableTask(MP_MT_PowerTableTask, params);
    MP_RunTableTask(MP_MT_SplineTableTask, params);
    TaskFunc task = BasicToolsTask;
    if (MP_OperatorNeedsComposition(job, params)) {
        task = BasicToolsBlendTask;
    } else if (MP_MaskCurveIsOne()) {
        MP_RunTableTask(BasicToolsCurveTask, params);
        task = BasicToolsCurveRowsTask;
    }
    MP_RunOperatorMultiPass(task, params, height);
    return 0;
}
