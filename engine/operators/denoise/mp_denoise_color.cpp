// Colour denoise: the luminance-guided mean colour of a small footprint on a
// grid of 4, brought to the pixel's own luminance and mixed in by the
// strength. Passes of rows cut into column bands.

#include "engine/operators/denoise/mp_denoise_footprint.h"
#include "engine/operators/denoise/mp_denoise_window.h"

namespace {

using namespace denoise;

// The table is indexed by the signed difference of two 16-bit luminances, so it must be readable
// from -65535 to 65535. The extra term stays unset because JobSums runs with Extra false.
inline float SignedReciprocal(int d, float&)
{
    return MP_DifferenceReciprocalTable[d];
}

void PlainTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float s = job.strength;
    FootprintPlainRect(t, [&](int x, int y, const unsigned short* S, unsigned short* D, const int* wrap) {
        const int Y0 = PlaneAt(job, x, y);
        SFootprintSums sum;
        if (!JobSums<false, SignedReciprocal>(job, wrap, x, y, Y0, sum)) {
            D[0] = S[0], D[1] = S[1], D[2] = S[2];
            return;
        }
        const float M[3] = {sum.c[0] / sum.w, sum.c[1] / sum.w, sum.c[2] / sum.w};
        const float m = MP_MaskCurveTable[Y0];
        // Factor that lifts the mean colour to luminance Y0, already weighted by strength and
        // mask. With Y0 30000, mean luminance 20000, s 0.5 and m 1 it is 0.75; a channel of 28000
        // with mean 16000 then becomes 14000 + 12000 = 26000.
        const float f = static_cast<float>(Y0) / (p->lumr * M[0] + p->lumg * M[1] + p->lumb * M[2] + 0.001f) * s * m;
        for (int ch = 0; ch < 3; ++ch)
            D[ch] = Store16(static_cast<float>(S[ch]) * (1.0f - s * m) + f * M[ch]);
    });
}

void BlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const float s = job.strength;
    FootprintBlendRect(t, [&](int x, int y, const float S[3], float F[3], const int* wrap) {
        const int Y0 = PlaneAt(job, x, y);
        SFootprintSums sum;
        if (!JobSums<false, SignedReciprocal>(job, wrap, x, y, Y0, sum)) {
            F[0] = S[0], F[1] = S[1], F[2] = S[2];
            return -1.0f;
        }
        float M[3];
        for (int ch = 0; ch < 3; ++ch)
            M[ch] = sum.c[ch] / sum.w * MP_INV65535;
        // The mask is missing here on purpose: it is returned to the blend chain below, and using
        // it in both places would apply it twice.
        const float f =
            static_cast<float>(Y0) * MP_INV65535 / (p->lumr * M[0] + p->lumg * M[1] + p->lumb * M[2] + 0.001f) * s;
        for (int ch = 0; ch < 3; ++ch) {
            const float v = f * M[ch] + (1.0f - s) * S[ch];
            F[ch] = v < 1.0f ? v : 1.0f;
        }
        return MP_MaskCurveTable[Y0];
    });
}

}  // namespace

int MP_calcPixelDeNoiseColor(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    // Needed ahead of the driver's own check because the sliders are read first.
    if (!params)
        return MP_ZEROPOINTER;
    int r = MP_FootprintRawRadius(MP_SliderValue(params, 0), 50.0f, 3.0f, params);
    // Cutting the radius to a multiple of 4 makes the row grid from -r pass through the centre
    // row: 14 becomes 12, with rows -12, -8, ... 12. A radius below 4 drops to 0 and is replaced
    // by radius 1 with step 1.
    r -= r % 4;
    // Zeroing leaves tableRanges at 0, which selects the default number of ranges.
    SFootprintRun run{};
    run.radius = r < 1 ? 1 : r;
    run.step = r < 1 ? 1 : 4;
    run.strength = MP_SliderValue(params, 1);
    run.tables = MP_MT_SplineTableTask;
    run.tablekind = eFT_DIFFERENCE_RECIPROCAL;
    run.tableconstant = 0.001f;
    run.plain = PlainTask;
    run.blend = BlendTask;
    run.columnBands = true;
    return RunFootprintDriver(width, height, source, dest, params, run);
}
