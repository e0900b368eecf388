#pragma once
// Tone stages of the local tone-mapping members: for each member its strength,
// spatial scale, gathered statistics, extra table and the stage itself, which
// turns the tone-compressed colour (cb) into colore (ce).

#include "engine/operators/tonemapping/mp_tm_local_internal.h"

#include <cmath>

namespace TMLocal {

// ce = cb * k, one factor for the three channels.
inline void ScaleColour(float ce[3], const float cb[3], float k)
{
    for (int c = 0; c < 3; ++c)
        ce[c] = cb[c] * k;
}

// Strength of the members other than meandiff: never 0.
inline float StrengthPlus(const MP_Params* p)
{
    return p->p[1][0] + 0.001f;
}

// Ratio of the pixel's luminance to the neighbourhood mean, with the
// neighbourhood's normalised mean colour.
struct TMMeanDiff
{
    static constexpr int kGather = eTMG_COLOR;
    static constexpr int kScale = eTMS_FLAT;
    static constexpr int kTable = eTMT_NONE;
    static float Strength(const MP_Params* p) { return p->p[1][0] * 0.99f + 0.01f; }
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int, const STMStats& st, float ce[3])
    {
        const float s = job.strength;
        const float g = 1.0f / std::sqrt(std::sqrt(st.colora[0] * st.colora[1] * st.colora[2] + 0.001f));
        const float k = (lum0 + 0.001f) / (st.lumsum + 0.001f) * s;
        for (int c = 0; c < 3; ++c)
            ce[c] = cb[c] * (1.0f - s) + k * g * st.colora[c];
    }
};

// Log ratio of a strength-dependent reference to the neighbourhood mean.
struct TMMeanLog
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kScale = eTMS_GAUSS;
    static constexpr int kTable = eTMT_LOGRATIO;
    static float Strength(const MP_Params* p) { return StrengthPlus(p); }
    static void Stage(const STMLocalJob& job, const float cb[3], float, int, const STMStats& st, float ce[3])
    {
        const float q = job.memberTable[MP_TMTableIndex(st.lumsum)];
        ScaleColour(ce, cb, q);
    }
};

// The colour's direction scaled by the luminance over a detail-corrected mean.
struct TMMeanLin
{
    static constexpr int kGather = eTMG_DETAIL;
    static constexpr int kScale = eTMS_GAUSS;
    static constexpr int kTable = eTMT_NONE;
    static float Strength(const MP_Params* p) { return StrengthPlus(p); }
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int, const STMStats& st, float ce[3])
    {
        const float s = job.strength;
        float m = st.lumsum - st.lumdet;
        m = m > 0.0f ? (m < 1.0f ? m : 1.0f) : 0.0f;
        const float len = std::sqrt(cb[0] * cb[0] + cb[1] * cb[1] + cb[2] * cb[2] + 0.001f);
        const float q = (lum0 + 1.0f) * s / (len * (m + 1.0f)) + (1.0f - s);
        ScaleColour(ce, cb, q);
    }
};

// A power of the ratio of the luminance to the neighbourhood mean.
struct TMMeanExp
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kScale = eTMS_GAUSS;
    static constexpr int kTable = eTMT_NONE;
    static float Strength(const MP_Params* p) { return StrengthPlus(p); }
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int, const STMStats& st, float ce[3])
    {
        const float v = job.strength * 0.999f;
        const float q = st.lumsum > 0.0f ? std::pow((v + lum0) * 0.75f / st.lumsum, 1.5f * v) : 1.0f;
        ScaleColour(ce, cb, q);
    }
};

// Fattal's attenuation with the neighbourhood mean in place of the gradient.
struct TMFattal
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kScale = eTMS_FLAT;
    static constexpr int kTable = eTMT_NONE;
    static float Strength(const MP_Params* p) { return StrengthPlus(p); }
    static void Stage(const STMLocalJob& job, const float cb[3], float, int, const STMStats& st, float ce[3])
    {
        const float s = job.strength;
        const float g = st.lumsum > 0.0f ? std::pow(st.lumsum / s, st.lumdist + 0.05f) * s / st.lumsum : 0.0f;
        const float q = (1.0f - s) + s * g;
        ScaleColour(ce, cb, q);
    }
};


struct TMGradientBase
{
    static constexpr int kScale = eTMS_FLAT;
    static float Strength(const MP_Params* p) { return p->p[1][0] + 0.001f; }
};

// Brightens by a factor falling with the luminance, raised to a
// luminance-dependent power.
struct TMIntense : TMGradientBase
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kTable = eTMT_NONE;
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int, const STMStats&, float ce[3])
    {
        const float q = lum0 > 0.0f ? (job.strength * 0.4f + 0.1f) / lum0 * 1.5f : 0.0f;
        for (int c = 0; c < 3; ++c)
            ce[c] = std::pow(cb[c] * q, 1.5f - lum0);
    }
};

// Lifts dark pixels; towards the normalised chroma where the neighbourhood is
// brighter and varied.
struct TMGradLum : TMGradientBase
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kTable = eTMT_NONE;
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int, const STMStats& st, float ce[3])
    {
        const float tm = job.strength * 0.99f;
        const float v = st.lumsum / (lum0 + 0.01f) * st.lumdist;
        const float n = std::sqrt(cb[0] * cb[0] + cb[1] * cb[1] + cb[2] * cb[2] + 0.001f);
        const float k = v / n + ((1.0f - tm) + 0.75f * tm / (lum0 + 0.01f)) * (1.0f - v);
        ScaleColour(ce, cb, k);
    }
};

// Divides by the neighbourhood mean, blended by a power of its mean difference.
struct TMConstGradLum : TMGradientBase
{
    static constexpr int kGather = eTMG_PLAIN;
    static constexpr int kTable = eTMT_NONE;
    static void Stage(const STMLocalJob& job, const float cb[3], float, int, const STMStats& st, float ce[3])
    {
        const float s = job.strength;
        const float g = std::sqrt(std::sqrt(st.lumdist));
        const float k = (1.0f - s) + s * (g + (1.0f - g) * 0.75f / (st.lumsum + 0.01f));
        ScaleColour(ce, cb, k);
    }
};

// Luminance over a logistic curve whose midpoint moves with the signed
// difference to the neighbourhood, half towards the normalised chroma.
struct TMSigmoid : TMGradientBase
{
    static constexpr int kGather = eTMG_DIFF;
    static constexpr int kTable = eTMT_NONE;
    static void Stage(const STMLocalJob& job, const float cb[3], float lum0, int L16, const STMStats& st,
                      float ce[3])
    {
        const float s = job.strength;
        const float n = std::sqrt(cb[0] * cb[0] + cb[1] * cb[1] + cb[2] * cb[2] + 0.001f);
        const float x = 16.0f * st.lumdiff - (8.0f * g_fLog2Table[L16] - 4.0f);
        const float k = (1.0f - s) + s * 0.5f * (1.0f + 1.0f / n) * lum0 * (1.0f + std::exp(x));
        ScaleColour(ce, cb, k);
    }
};

// Divides by the neighbourhood mean and adds (or takes away) a power of the
// signed difference to it.
struct TMLumMeanGrad : TMGradientBase
{
    static constexpr int kGather = eTMG_DIFF;
    static constexpr int kTable = eTMT_GRADEXP;
    static void Stage(const STMLocalJob& job, const float cb[3], float, int, const STMStats& st, float ce[3])
    {
        const float s = job.strength;
        const float m = job.memberTable[MP_TMTableIndex(std::fabs(st.lumdiff))];
        const float base = 1.0f / (st.lumsum + 0.01f);
        const float f = st.lumdiff >= 0.0f ? base + m : base - m;
        const float k = (1.0f - s) + s * f;
        ScaleColour(ce, cb, k);
    }
};

}  // namespace TMLocal
