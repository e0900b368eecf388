// Tilt effects: a blur and colour curve (tilt shift), a colour gradient and a
// brightness gradient whose strength grows with the distance of a pixel from
// a line the user draws.

#include "engine/operators/structure/mp_structure_blur.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// What the band tasks read beside the job block; written by the driver
// before it queues them.
struct STiltRun
{
    // One record serves all three tilt effects, and each driver fills only the fields its own
    // bands and table tasks read.
    STiltLine line;
    MP_Footprint win;
    // Borrowed from params, so the parameter block must stay alive until the passes have ended.
    const int16_t* lx;
    float q, ct;          // TiltShift: sharpness and colour exponents
    float wb, keep;       // TiltColor: band factor, luminance keeping
    float tint[3];
    float gamma, sigma;   // TiltGamma
};
// Shared by the driver and its band tasks. The bands only read it, so it must be complete before
// the first table pass is queued.
STiltRun s_tilt;

// ---- Tilt shift ------------------------------------------------------------------------

float (&ColourCurve)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;
float (&BlurCurve)[MP_CURVE_TABLE_SIZE] = MP_SharedSplineTable;

// Here y0..y1 are table indices, not image rows. ColourCurve becomes log2(1 + x) to the power ct,
// which keeps 1 at 1; with ct = 1 the entry for x = 0.5 is ln 1.5 / ln 2 = 0.585. With ct = 0
// every entry is 1, and TiltShiftPixel then turns each colour into the grey of its channel mean.
void TiltShiftTableTask(TaskFuncParams t)
{
    const STiltRun& r = s_tilt;
    const float ln2 = std::pow(std::log(2.0f), r.ct);
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        ColourCurve[i] = std::pow(std::log(1.0f + x), r.ct) / ln2;
        // The driver keeps q at 0.001 or more for a slider that is not negative, so entry 0 stays
        // 0 and a pixel on the line is not blurred; with q = 0, pow(0, 0) would give 1.
        BlurCurve[i] = std::pow(x, r.q);
    }
}

// Unweighted mean (0..1) of the window around (x, y); false when no sample
// lies inside the image.
inline bool TiltWindowMean(const SOperatorJob& job, const STiltRun& r, int x, int y, float mean[3])
{
    const int w = job.width;
    const int s = r.win.step;
    int ky0, ky1;
    MP_FootprintRows(y, job.height, r.win, false, ky0, ky1);
    // 64-bit sums, because more than 32768 full-scale samples of 65535 would overflow a 32-bit
    // int.
    int64_t sr = 0, sg = 0, sb = 0;
    int count = 0;
    for (int ky = ky0; ky <= ky1; ky += s) {
        const int n = MP_BlurRowHalfWidth(r.lx, ky);
        int kx0 = -n;
        // Moves the start right by whole steps to the first column inside the image, so the
        // samples stay on the same grid as elsewhere. With x = 2, n = 7 and s = 3 the start -7
        // lies at column -5; (5 + 2) / 3 * 3 = 6 makes it -1, which is column 1.
        if (x + kx0 < 0)
            kx0 += (-(x + kx0) + s - 1) / s * s;
        // The right side needs no rounding to the step, since the loop just stops at the last grid
        // column that fits.
        const int kx1 = n < w - 1 - x ? n : w - 1 - x;
        const unsigned short* srow =
            job.source + (static_cast<std::size_t>(y + ky) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        for (int kx = kx0; kx <= kx1; kx += s) {
            const unsigned short* px = srow + 3 * kx;
            sr += px[0];
            sg += px[1];
            sb += px[2];
            ++count;
        }
    }
    // A step wider than the part of the window inside the image can leave no samples. The mean is
    // then not written and the caller keeps the unblurred colour, which also avoids dividing by
    // zero.
    if (count == 0)
        return false;
    // Averages and scales to 0..1 in a single factor.
    const float f = MP_INV65535 / static_cast<float>(count);
    mean[0] = static_cast<float>(sr) * f;
    mean[1] = static_cast<float>(sg) * f;
    mean[2] = static_cast<float>(sb) * f;
    return true;
}

// TiltShift effect of pixel (x, y) with source colour c (0..1) into e.
inline void TiltShiftPixel(const SOperatorJob& job, const STiltRun& r, int x, int y, float u, float v, const float c0[3],
                           float e[3])
{
    float c[3] = {c0[0], c0[1], c0[2]};
    // The line distance counts double, so the blur reaches its full strength at a distance of 0.5
    // and is held there by the limit below.
    const float d = std::sqrt(MP_TiltDistance2(r.line, u, v, true)) * 2.0f;
    const float ae = d < 1.0f ? d : 1.0f;
    const float L = BlurCurve[MP_TableIndex(ae * 65535.0f)];
    float mean[3];
    // At 0.025 or less the costly window loop is skipped. The order of the two conditions matters,
    // as mean holds values only after TiltWindowMean has returned true.
    if (L > 0.025f && TiltWindowMean(job, r, x, y, mean)) {
        // The same mean is mixed in three times, so (1 - L)^3 of the pixel's own colour remains:
        // at L = 0.5 that is 0.125, with 0.875 coming from the mean.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                c[k] = (1.0f - L) * c[k] + L * mean[k];
    }
    // The curve bends each channel, then P restores the sum of the three, so the curve changes
    // saturation more than brightness. With ct = 2, (0.5, 0.25, 0.25) bends to (0.342, 0.104,
    // 0.104), P is 1.82 and the result is about (0.623, 0.189, 0.189), again with sum 1.
    float nc[3];
    for (int k = 0; k < 3; ++k)
        nc[k] = ColourCurve[MP_TableIndex(c[k] * 65535.0f)];
    const float den = nc[0] + nc[1] + nc[2];
    // Black gives den = 0 when ct is above 0; P = 1 then leaves it black instead of dividing by
    // zero.
    const float P = den > 0.0f ? (c[0] + c[1] + c[2]) / den : 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float o = nc[k] * P;
        e[k] = o < 1.0f ? o : 1.0f;
    }
}

// Reads a window of neighbours from job.source while writing job.dest, so the two must be
// different images; the driver passes the scratch image as destination.
void TiltShiftPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const STiltRun& r = s_tilt;
    const int w = job.width;
    const float fw = static_cast<float>(w), fh = static_cast<float>(job.height);
    for (int y = t.y0; y < t.y1; ++y) {
        const float v = static_cast<float>(y) / fh;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            float c[3], e[3];
            MP_UnitLoad(c, in);
            TiltShiftPixel(job, r, x, y, static_cast<float>(x) / fw, v, c, e);
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(e[k] > 0.0f ? e[k] : 0.0f);
        }
    }
}

// Uses the same TiltShiftPixel as the plain band, with S as the source colour, and leaves mixing
// with the layer method and opacity to MP_FrameBlendRows. The window mean is still read from
// job.source.
void TiltShiftLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const STiltRun& r = s_tilt;
    const float fw = static_cast<float>(job.width), fh = static_cast<float>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        TiltShiftPixel(job, r, x, y, static_cast<float>(x) / fw, static_cast<float>(y) / fh, S, F);
        return 1.0f;
    });
}

// ---- Colour gradient -------------------------------------------------------------------

inline float TiltColourBand(const STiltRun& r, float u, float v)
{
    // The driver sets wb to twice the slider, so the slope is four times the slider: at 0.5 the
    // tint reaches full strength at a distance of 0.5 from the line.
    const float L = r.wb * 2.0f * std::sqrt(MP_TiltDistance2(r.line, u, v, false));
    return L < 1.0f ? L : 1.0f;
}

void TiltColorPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const STiltRun& r = s_tilt;
    const int w = job.width;
    const float iw = 1.0f / static_cast<float>(w), ih = 1.0f / static_cast<float>(job.height);
    // Dividing the weights by 65535 gives lum and lt in units although the pixels stay 16-bit, and
    // the tint is scaled up by the same number. With weights that sum to 1, a grey of 32768 has
    // lum 0.5, and a tint of 1 brings it back to about 32768.
    const float wr = p->lumr / 65535.0f, wg = p->lumg / 65535.0f, wbl = p->lumb / 65535.0f;
    const float tint[3] = {r.tint[0] * 65535.0f, r.tint[1] * 65535.0f, r.tint[2] * 65535.0f};
    for (int y = t.y0; y < t.y1; ++y) {
        const float v = static_cast<float>(y) * ih;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        // u is summed along the row, so it has to restart at 0 on each one.
        float u = 0.0f;
        for (int x = 0; x < w; ++x, in += 3, out += 3, u += iw) {
            const float L = TiltColourBand(r, u, v);
            const float c[3] = {static_cast<float>(in[0]), static_cast<float>(in[1]), static_cast<float>(in[2])};
            const float lum = wr * c[0] + wg * c[1] + wbl * c[2];
            float tc[3];
            for (int k = 0; k < 3; ++k)
                tc[k] = lum * tint[k] * L + (1.0f - L) * c[k];
            const float lt = wr * tc[0] + wg * tc[1] + wbl * tc[2];
            // keep = 0 gives f = 1; keep = 1 scales the tinted colour back to the luminance of the
            // source. With lum = 0.5, lt = 0.25 and keep = 1, f is 0.5 / 0.251 = 1.99. The 0.001
            // prevents a division by zero on black.
            const float f = 1.0f - r.keep + r.keep * lum / (lt + 0.001f);
            for (int k = 0; k < 3; ++k) {
                const float o = tc[k] * f;
                // The limits come before the cast, because converting a float outside the range of
                // int is undefined. The fraction is cut off, not rounded.
                out[k] = static_cast<unsigned short>(o > 0.0f ? (o < 65535.0f ? static_cast<int>(o) : 65535) : 0);
            }
        }
    }
}

// The formulas of TiltColorPlainBand on 0..1 colours: weights and tint go in unscaled, and since
// lum is in units in both bands, the 0.001 has the same effect.
void TiltColorLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const STiltRun& r = s_tilt;
    const float iw = 1.0f / static_cast<float>(job.width), ih = 1.0f / static_cast<float>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float L = TiltColourBand(r, static_cast<float>(x) * iw, static_cast<float>(y) * ih);
        const float lum = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
        float tc[3];
        for (int k = 0; k < 3; ++k)
            tc[k] = lum * r.tint[k] * L + (1.0f - L) * S[k];
        const float lt = p->lumr * tc[0] + p->lumg * tc[1] + p->lumb * tc[2];
        const float f = 1.0f - r.keep + r.keep * lum / (lt + 0.001f);
        for (int k = 0; k < 3; ++k) {
            const float o = tc[k] * f;
            F[k] = o < 1.0f ? o : 1.0f;
        }
        return 1.0f;
    });
}

// ---- Brightness gradient ------------------------------------------------------------------

int (&GammaIntTable)[MP_CURVE_TABLE_SIZE] = MP_SharedIntTable;

// Entry 0 takes the value of entry 1, so pow never gets a base of 0. With a small exponent this
// lifts black: at g = 0.1 it becomes about a third of full scale.
void TiltGammaIntTableTask(TaskFuncParams t)
{
    const float g = s_tilt.gamma;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i > 1 ? i : 1) * MP_INV65535;
        GammaIntTable[i] = static_cast<int>(std::pow(x, g) * 65535.0f);
    }
}

inline float TiltGammaWeight(const STiltRun& r, float u, float v)
{
    const float w = std::pow(MP_TiltDistance2(r.line, u, v, false), r.sigma);
    return w < 1.0f ? w : 1.0f;
}

void TiltGammaPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const STiltRun& r = s_tilt;
    const int w = job.width;
    const float iw = 1.0f / static_cast<float>(w), ih = 1.0f / static_cast<float>(job.height);
    for (int y = t.y0; y < t.y1; ++y) {
        const float v = static_cast<float>(y) * ih;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        float u = 0.0f;
        for (int x = 0; x < w; ++x, in += 3, out += 3, u += iw) {
            // Weight in 14-bit fixed point, 0..16384. The largest product, 65535 * 16384, still
            // fits a 32-bit int, and as the two weights add up to 16384 the result needs no limit.
            // C = 10000 with a table value of 20000 and B = 4096 gives 12500.
            const int B = static_cast<int>(TiltGammaWeight(r, u, v) * 16384.0f);
            for (int k = 0; k < 3; ++k) {
                const int C = in[k];
                out[k] = static_cast<unsigned short>((GammaIntTable[C] * B + C * (16384 - B)) >> 14);
            }
        }
    }
}

// Takes the curve from MP_PowerTable and mixes in float, where the plain band uses GammaIntTable
// and integers.
void TiltGammaLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const STiltRun& r = s_tilt;
    const float iw = 1.0f / static_cast<float>(job.width), ih = 1.0f / static_cast<float>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float w = TiltGammaWeight(r, static_cast<float>(x) * iw, static_cast<float>(y) * ih);
        for (int k = 0; k < 3; ++k)
            F[k] = w * MP_PowerTable[MP_TableIndex(S[k] * 65535.0f)] + (1.0f - w) * S[k];
        return 1.0f;
    });
}

}  // namespace

// Two straight pieces that meet at 1.25 for g = 0.5: below it 0..1.25, above it up to 6.25 at g =
// 1. The exponent is 1 at g = 0.4.
float MP_TiltShiftColourExponent(float g)
{
    if (g < 0.5f)
        return g * 0.25f * 10.0f;
    return (g - 0.375f) * 10.0f;
}

// v = 0.5 gives an exponent of about 1, which leaves the tones alone. Above that the exponent
// falls to 0.1 and brightens; below, the cube strengthens the darkening up to 1.9^3 = 6.859 at v =
// 0. Cubing keeps 1 at 1, so there is no jump.
float MP_TiltGammaExponent(float v)
{
    const float g = (1.0f - v) * 1.8f + 0.1f;
    return g > 1.0f ? g * g * g : g;
}

// The row holds the two end points as x1, y1, x2, y2; the record keeps the start, the direction,
// the squared length and its inverse.
STiltLine MP_TiltLine(const float* row)
{
    STiltLine L;
    L.x1 = row[0];
    L.y1 = row[1];
    L.ex = row[2] - row[0];
    L.ey = row[3] - row[1];
    L.l = L.ex * L.ex + L.ey * L.ey;
    // Written as a negated test so that NaN is caught along with zero. A line whose ends coincide
    // gets l = 0.001 and so invl = 1000, not infinity.
    if (!(L.l > 0.0f))
        L.l = 0.001f;
    L.invl = 1.0f / L.l;
    return L;
}

// Returns the code of the failed check, -1 without a scratch image, or the abort code of the run.
// The lock is taken before s_tilt and the shared tables are written and is held until the copy is
// done.
int MP_calcPixelTiltShift(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* scratch = MP_StructureScratch(width, height);
    if (!scratch)
        return -1;
    STiltRun& r = s_tilt;
    r.win = MP_BlurWindow(MP_SliderValue(params, 0), params);
    r.lx = params->lx;
    r.q = MP_SliderValue(params, 1) * 3.99f + 0.001f;
    r.ct = MP_TiltShiftColourExponent(MP_SliderValue(params, 2));
    r.line = MP_TiltLine(params->p[3]);

    MP_FrameBeginJob(width, height, source, scratch, params, 4, 5);
    SOperatorJob& job = g_OperatorJob;
    // The table task reads q and ct from s_tilt, and the bands read its tables, so it runs after
    // the fields are set and before the image passes.
    MP_StructureRunTablePass(TiltShiftTableTask, params, &job, MP_GetThreadCount());
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? TiltShiftLayeredBand : TiltShiftPlainBand, params, &job,
                          height, eSC_EVERY);
    MP_FrameCopyScratch(scratch, dest, width, height);
    return MP_FrameAbortCode();
}

// The lambda fills s_tilt before it queues the bands. No table is needed here, since the strength
// is a plain multiple of the distance.
int MP_calcPixelTiltColor(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 4, 5, [&](SOperatorJob& job) {
        STiltRun& r = s_tilt;
        r.wb = MP_SliderValue(params, 0) * 2.0f;
        r.keep = MP_SliderValue(params, 1);
        r.line = MP_TiltLine(params->p[2]);
        // The colour sits in columns 2 to 4 of row 3.
        for (int k = 0; k < 3; ++k)
            r.tint[k] = MP_SliderValue(params, 3, 2 + k);
        MP_StructureRunPasses(MP_StructureLayered(job, params) ? TiltColorLayeredBand : TiltColorPlainBand, params,
                              &job, height, eSC_EIGHTH);
        return 0;
    });
}

// Chooses the band first and then fills only the table for that band. The exponent reaches the
// layered path through job.exponent and the plain path through s_tilt.gamma.
int MP_calcPixelTiltGamma(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return MP_MainModuleDriver(width, height, source, dest, params, 3, 4, [&](SOperatorJob& job) {
        STiltRun& r = s_tilt;
        r.gamma = MP_TiltGammaExponent(MP_SliderValue(params, 0));
        r.sigma = (MP_SliderValue(params, 1) * 2.0f + 1.0f) * 0.5f;
        r.line = MP_TiltLine(params->p[2]);
        const bool layered = MP_StructureLayered(job, params);
        if (layered) {
            job.exponent = r.gamma;
            MP_StructureRunTablePass(MP_calcFireworkGammaTableBand, params, &job, MP_GetThreadCount());
        } else {
            MP_StructureRunTablePass(TiltGammaIntTableTask, params, &job, MP_GetThreadCount());
        }
        MP_StructureRunPasses(layered ? TiltGammaLayeredBand : TiltGammaPlainBand, params, &job, height, eSC_EIGHTH);
        return 0;
    });
}
