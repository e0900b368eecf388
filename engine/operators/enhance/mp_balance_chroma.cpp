// Chroma balance: an iterative, luminance-keeping pull of dominant channels
// towards the others, then a logarithmic channel curve renormalised to the
// pixel's channel sum, mixed in by the luminance mask curve. Pointwise, so
// source and destination may be one image.

#include "engine/operators/enhance/mp_local_contrast.h"

#include "engine/runtime/mp_settings.h"

#include <cmath>

namespace {

// ChromaOf fills this by position, so the order of the data members must match its initialiser
// list.
struct SChroma
{
    float lr, lg, lb;
    float strength;
    int iterations;

    float Lum(const float c[3]) const { return lr * c[0] + lg * c[1] + lb * c[2]; }

    // Effect colour of the unit colour S; returns the mask index of its luminance.
    int Effect(const float S[3], float e[3]) const
    {
        const float l0 = Lum(S);
        // Fades the pull out in the dark: full from a luminance of 1/15 upwards, 0.3 at 0.02, and
        // none for black, whose colour then stays 0 through every round.
        const float f = 15.0f * l0 < 1.0f ? 15.0f * l0 : 1.0f;
        float c[3] = {S[0], S[1], S[2]};
        for (int n = 0; n < iterations; ++n) {
            const float t = Lum(c);
            float q[3], u[3];
            // Squaring makes the strongest channel lose the most: 0.8, 0.2, 0.2 give 0.641, 0.041,
            // 0.041. The added 0.001 keeps the divisor of k above 0 for black.
            for (int i = 0; i < 3; ++i)
                q[i] = c[i] * c[i] + 0.001f;
            // 1 - t is below 0 when the luminance weights sum above 1: no pull then.
            const float rest = 1.0f - t > 0.0f ? 1.0f - t : 0.0f;
            // Dividing by the length of q makes the whole step k * q exactly strength * sqrt(rest)
            // long, so bright colours move less.
            const float k = strength * std::sqrt(rest / (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
            for (int i = 0; i < 3; ++i) {
                const float v = c[i] - k * q[i];
                // The floor keeps lu, the divisor below, above 0 for positive luminance weights.
                u[i] = v > 0.001f ? v : 0.001f;
            }
            const float lu = Lum(u);
            for (int i = 0; i < 3; ++i) {
                // Scaling u by t / lu gives it back the luminance t, so the mix with c has it too
                // until the cap at 1 cuts a channel.
                const float v = (1.0f - f) * c[i] + f * u[i] * t / lu;
                c[i] = v < 1.0f ? v : 1.0f;
            }
        }
        float C[3];
        for (int i = 0; i < 3; ++i)
            C[i] = MP_OperatorTable[MP_TableIndex(c[i] * 65535.0f)];
        const float sum = C[0] + C[1] + C[2];
        // Restores the channel sum that the curve changed. For black all curve values are 0, and
        // the factor 1 avoids dividing by 0.
        const float v = sum > 0.0f ? (c[0] + c[1] + c[2]) / sum : 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = C[i] * v;
            e[i] = x < 1.0f ? x : 1.0f;
        }
        return MP_TableIndex(l0 * 65535.0f);
    }
};

SChroma ChromaOf(const TaskFuncParams& t)
{
    const MP_Params* p = t.params;
    return {p->lumr, p->lumg, p->lumb, g_LocalContrastJob.balance, g_LocalContrastJob.iterations};
}

}  // namespace

void BalanceChromaTablesTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // The range t.y0..t.y1 counts table entries here, not image rows.
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[job.maskrow]);
    const float e = job.exponent, norm = job.tableconstant;
    // The factor norm makes the last entry 1, since it is the inverse of log(2) raised to the same
    // exponent.
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = std::pow(std::log(1.0f + static_cast<float>(i) * MP_INV65535), e) * norm;
}

void BalanceChromaFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChroma chroma = ChromaOf(t);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float S[3], e[3];
        MP_UnitLoad(S, job.source + i);
        const float w = MP_MaskCurveTable[chroma.Effect(S, e)];
        for (int c = 0; c < 3; ++c)
            job.dest[i + c] = MP_UnitStore((1.0f - w) * S[c] + w * e[c]);
    }
}

void BalanceChromaBlendTask(TaskFuncParams t)
{
    const SChroma chroma = ChromaOf(t);
    // Hands the mask value back as the weight instead of mixing here, so the mask is applied once.
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) { return MP_MaskCurveTable[chroma.Effect(S, F)]; });
}

int MP_calcPixelBalanceChroma(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // Held to the end, because the job, the balance settings and the tables are globals shared by
    // the operators.
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    // Gives 1 to 20 rounds: 0.5 becomes 9.6, cut to 9, plus 1 is 10. The 0.1 keeps a product just
    // below a whole number from losing a round.
    const int n = static_cast<int>(MP_SliderValue(params, 1) * 19.0f + 0.1f) + 1;
    const float s = MP_SliderValue(params, 0) * 0.1f;
    // Runs from 1.25 at strength 0 to 2.75 at strength 0.1 with 20 rounds. Being above 0, it keeps
    // the first table entry at 0.
    const float e = (s * 1.5f * static_cast<float>(n) / 20.0f + 0.5f - 0.375f) * 10.0f;
    job.maskrow = 2;
    job.exponent = e;
    job.tableconstant = 1.0f / std::pow(std::log(2.0f), e);
    // ChromaOf reads the strength and rounds from here in each band, so this must be set before
    // the passes start.
    g_LocalContrastJob = {nullptr, nullptr, s, n};
    MP_RunTableTask(BalanceChromaTablesTask, params, MP_GetThreadCount());
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(MP_OperatorNeedsComposition(job, params) ? BalanceChromaBlendTask : BalanceChromaFastTask,
                            &t, height);
    return 0;
}
