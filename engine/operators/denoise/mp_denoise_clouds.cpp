// Colour-cloud and banding removal: the luminance-guided mean colour of a
// large stepped footprint replaces the pixel as far as the footprint is flat
// (the detail gate of the mean luminance difference). Colour-cloud removal
// then gives the pixel its own luminance back; banding removal does not.

#include "engine/operators/denoise/mp_denoise_footprint.h"
#include "engine/operators/denoise/mp_denoise_window.h"

#include "engine/runtime/mp_operator_shared.h"

#include <cmath>

namespace {

using namespace denoise;

// Mask curve of row 2, MP_ReciprocalTable (c = 0.01), then the detail gate
// powf(i / 65535, exponent), squared for colour clouds.
template <bool Clouds>
void GateTableTask(TaskFuncParams t)
{
    MP_MT_SplineTableTask(t);
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float g = std::pow(static_cast<float>(i) * MP_INV65535, e);
        MP_OperatorTable[i] = Clouds ? g * g : g;
    }
}

// Range weight of a difference and its distance as the extra term.
inline float ReciprocalOfDistance(int d, float& extra)
{
    const int a = d < 0 ? -d : d;
    extra = static_cast<float>(a);
    return MP_ReciprocalTable[a];
}

// Detail gate c of the sums: 0 flat (take the mean), 1 detailed (keep the pixel).
inline float Gate(const SFootprintSums& s)
{
    return MP_OperatorTable[MP_TableIndex(s.e / s.w * 32.0f)];
}

template <bool Clouds>
void PlainTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    FootprintPlainRect(t, [&](int x, int y, const unsigned short* S, unsigned short* D, const int* wrap) {
        const int Y0 = PlaneAt(job, x, y);
        SFootprintSums s;
        if (!JobSums<true, ReciprocalOfDistance>(job, wrap, x, y, Y0, s)) {
            D[0] = S[0], D[1] = S[1], D[2] = S[2];
            return;
        }
        const float c = Gate(s), m = MP_MaskCurveTable[Y0];
        float C[3];
        for (int ch = 0; ch < 3; ++ch)
            C[ch] = c * static_cast<float>(S[ch]) + (1.0f - c) * (s.c[ch] / s.w);
        if (Clouds) {
            const float k = static_cast<float>(Y0) / (p->lumr * C[0] + p->lumg * C[1] + p->lumb * C[2] + 0.001f) * m;
            for (int ch = 0; ch < 3; ++ch)
                D[ch] = Store16((1.0f - m) * static_cast<float>(S[ch]) + k * C[ch]);
        } else {
            for (int ch = 0; ch < 3; ++ch)
                D[ch] = Store16(static_cast<float>(S[ch]) * ((1.0f - m) + m * c) + s.c[ch] / s.w * m * (1.0f - c));
        }
    });
}

template <bool Clouds>
void BlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    FootprintBlendRect(t, [&](int x, int y, const float S[3], float F[3], const int* wrap) {
        const float L0 = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
        const int Y0 = MP_TableIndex(L0 * 65535.0f);
        SFootprintSums s;
        if (!JobSums<true, ReciprocalOfDistance>(job, wrap, x, y, Y0, s)) {
            F[0] = S[0], F[1] = S[1], F[2] = S[2];
            return -1.0f;
        }
        const float c = Gate(s);
        for (int ch = 0; ch < 3; ++ch)
            F[ch] = c * S[ch] + (1.0f - c) * (s.c[ch] / s.w * MP_INV65535);
        if (Clouds) {
            const float k = L0 / (p->lumr * F[0] + p->lumg * F[1] + p->lumb * F[2] + 0.001f);
            for (int ch = 0; ch < 3; ++ch)
                F[ch] = F[ch] * k < 1.0f ? F[ch] * k : 1.0f;
        }
        return MP_MaskCurveTable[Y0];
    });
}

template <bool Clouds>
int RunCloudsOrBanding(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    const MP_Footprint f = MP_calcFootprint(MP_FootprintRawRadius(MP_SliderValue(params, 0), 500.0f, 1.0f, params), params);
    const float s = MP_SliderValue(params, 1);
    SFootprintRun run{};
    run.radius = f.radius;
    run.step = f.step;
    run.strength = s;
    run.tables = GateTableTask<Clouds>;
    run.tablekind = eFT_RECIPROCAL;
    run.tableconstant = 0.01f;
    run.exponent = Clouds ? 0.05f + 1.95f * s : 0.05f + 1.45f * s;
    run.plain = PlainTask<Clouds>;
    run.blend = BlendTask<Clouds>;
    return RunFootprintDriver(width, height, source, dest, params, run);
}

}  // namespace

int MP_calcPixelColorClouds(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return RunCloudsOrBanding<true>(width, height, source, dest, params);
}

int MP_calcPixelDeNoiseBanding(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return RunCloudsOrBanding<false>(width, height, source, dest, params);
}
