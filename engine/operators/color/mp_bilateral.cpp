// Bilateral neighbourhood operators: local white balance, chromatic
// aberration correction, channel and edge-preserving smoothing and veiling
// glare removal. Each
// builds the luminance plane, the radial weight table (out to the widest row
// of the footprint) and its difference tables, then writes its bands into the
// scratch image, which is copied to the destination unless the run was
// aborted; source and destination may be one image.

#include "engine/operators/color/mp_bilateral.h"
#include "engine/operators/color/mp_color.h"
#include "engine/operators/denoise/mp_image_smooth_tables.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>
#include <cstdlib>

using bilateral::ColourSums;
using bilateral::SColourSums;
using bilateral::SWalk;

namespace {

// 0.3333 / 65535: the mean channel difference on the unit scale.
constexpr float kMeanDifference = 0.3333f / 65535.0f;

inline std::size_t PixelIndex(const SWalk& w, int x, int y)
{
    // Widened before the product, so the index cannot overflow an int on large images.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w.width) + static_cast<std::size_t>(x);
}

// 16-bit store of a value on the 16-bit scale: limited, truncated.
inline unsigned short Store16(float v)
{
    return static_cast<unsigned short>(static_cast<int>(v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f));
}

inline float Unit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

inline void CopyPixel(const unsigned short* in, unsigned short* out)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

// Plain rows of an operator on the weighted colour sums (with the structure
// sum when Structure): pixel(sums, in, out, pixel index) for every pixel whose
// footprint holds samples; the others keep the source colour.
template <bool Structure, class Pixel>
void SumPlainRows(const TaskFuncParams& t, Pixel pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // The parameter inner carries its flag in its type, so the variant of the summing loop is
    // chosen at compile time and costs no test per sample.
    bilateral::PlainRows(t, [&](const SWalk& w, int x, int y, auto inner) {
        const std::size_t i = PixelIndex(w, x, y);
        const SColourSums s = ColourSums<decltype(inner)::value, Structure>(
            w, job.lummap16, job.source, MP_DifferenceReciprocalTable, MP_DifferencePowerTable, x, y);
        const unsigned short* in = job.source + 3 * i;
        unsigned short* out = job.dest + 3 * i;
        // Written as a negated test so that a NaN weight is caught together with zero; the pixel
        // functions divide by s.w without checking again.
        if (!(s.w > 0.0f)) {
            CopyPixel(in, out);
            return;
        }
        pixel(s, in, out, i);
    });
}

// The full worker's counterpart: effect(sums, S, F, pixel index) returns the
// mask value; a footprint without samples gives F = S.
template <bool Structure, class Effect>
void SumFullRows(const TaskFuncParams& t, Effect effect)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const SColourSums s = ColourSums<decltype(inner)::value, Structure>(
            w, job.lummap16, job.source, MP_DifferenceReciprocalTable, MP_DifferencePowerTable, x, y);
        if (!(s.w > 0.0f)) {
            F[0] = S[0], F[1] = S[1], F[2] = S[2];
            // Mask value 1 with F equal to S: the pixel still goes through the normal composition,
            // only with an unchanged colour.
            return 1.0f;
        }
        return effect(s, S, F, PixelIndex(w, x, y));
    });
}

// Entries d and -d of the difference table: 1 / (d / 65535 + job.tableconstant).
void FillDifferenceWeights(const TaskFuncParams& t)
{
    // The constant sets how strictly neighbours of other brightness are shut out. With 0.05 an
    // equal neighbour weighs 20 and one at full difference about 0.95; with 0.001 it is 1000
    // against about 1. It must be above 0, or the entry for equal brightness would divide by zero.
    const float k = static_cast<const MP_OperatorJob*>(t.job)->tableconstant;
    MP_FillDifferenceTablesRange(t.y0, t.y1, 0.0f, k, false);
}

// Raw radius of a footprint slider: (int)(p[0][0] * scale * preview * unit),
// limited to the radial table.
int RawRadius(const MP_Params* params, float scale)
{
    return MP_FootprintRawRadius(MP_SliderValue(params, 0), scale, 1.0f, params);
}

// What tells one operator's run from another's, apart from the job values. Those go through
// configure instead, because beginning the job would reset them.
struct SRun
{
    // The radius bounds the neighbourhood and the step is the distance between its samples; both
    // are copied into the job.
    MP_Footprint footprint;
    float scale;       // of the radial weight table
    // Row of the parameter record with the layer settings; it differs because the operators have
    // different numbers of slider rows in front of it.
    int blendRow;
    int geometryRow;
    bool planeInScratch;  // the aberration keeps its plane in the scratch block
    // Runs over ranges of table entries before the first pass and must fill every table that the
    // two band functions read.
    TaskFunc tables;
    TaskFunc plain;
    TaskFunc full;
};

// The common driver: buffers, job, plane, radial and difference tables, the
// passes with progress after each, the scratch copy. configure(job) sets the
// operator's values after the job is reset.
template <class Configure>
int RunBilateral(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                 const SRun& run, Configure configure)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Six bytes per pixel hold the output image; two more make room for the 16-bit luminance plane
    // when it shares the block.
    unsigned short* scratch = MP_GetBuffer(pixels * (run.planeInScratch ? 8 : 6));
    if (!scratch)
        return MP_OUTOFMEMORY;
    // A plane of its own comes from MP_Alloc and is freed at the end; one inside the scratch block
    // must not be freed.
    unsigned short* plane = run.planeInScratch ? scratch : static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    if (!plane)
        return MP_OUTOFMEMORY;
    // The pointer counts 16-bit values, so adding pixels skips exactly the plane of one value per
    // pixel.
    unsigned short* out = run.planeInScratch ? scratch + pixels : scratch;
    // The bands write to out and not to dest: each pixel reads source neighbours, which an
    // in-place run would already have overwritten.
    MP_FrameBeginJob(width, height, source, out, params, run.blendRow, run.geometryRow);
    // The job is one global object, which is why each entry function holds the operator lock
    // around this call.
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.kernelsize = run.footprint.radius;
    job.step = run.footprint.step;
    // Has to come after the job is begun, which resets it, and before the tables, which read the
    // exponent and the constant from it.
    configure(job);
    // The plane is finished before any pass starts, since a pixel's neighbours may lie in rows of
    // another band.
    MP_RunLuminancePlane(MP_LuminancePlaneBand, params, height);
    job.reach = MP_RunRadialWeightTable(run.footprint.radius, run.scale, params);
    MP_RunTableTask(run.tables, params, MP_GetThreadCount());
    // The full worker is taken only when layer settings or shapes ask for it; the plain one writes
    // its result straight to the scratch image.
    MP_RunOperatorMultiPass(MP_OperatorNeedsComposition(job, params) ? run.full : run.plain, params, height, 1);
    MP_FrameCopyScratch(out, dest, width, height);
    if (!run.planeInScratch)
        MP_Free(plane);
    return MP_FrameAbortCode();
}

inline int EntryCheck(int width, int height, const unsigned short* source, const unsigned short* dest,
                      const MP_Params* params)
{
    return MP_FrameCheckRun(width, height, source, dest, params);
}

// ---- Local white balance ---------------------------------------------------------------

// Channel gains of the weighted neighbourhood means: ((H - a_c)^2 s + 1 - s).
inline void WhiteBalanceGains(const SColourSums& s, float strength, float gain[3])
{
    const float* q = MP_OperatorTable;
    const float a[3] = {q[MP_TableIndex(s.r / s.w)], q[MP_TableIndex(s.g / s.w)], q[MP_TableIndex(s.b / s.w)]};
    const float m = a[0] > a[1] ? (a[0] > a[2] ? a[0] : a[2]) : (a[1] > a[2] ? a[1] : a[2]);
    // An all-black neighbourhood would divide by zero. With k = 0 the sum below gives h = 1 and d
    // = 1, so every gain is 1 and the pixel stays as it is.
    const float k = m > 0.0f ? 1.0f / m : 0.0f;
    // After division by the largest channel a neutral neighbourhood is 1, 1, 1, so h is about 2, d
    // about 1 and the gains about 1: grey areas are left alone.
    const float h = (a[1] * k + a[0] * k + a[2] * k) * 0.33333f + 1.0f;
    for (int c = 0; c < 3; ++c) {
        // Channels above the average are reduced and those below raised. For a = 0.4, 0.2, 0.2 the
        // scaled values are 1, 0.5, 0.5 and h is 1.667; with strength 0.45 red gets about 0.75 and
        // green and blue about 1.16.
        const float d = h - a[c] * k;
        gain[c] = d * d * strength + (1.0f - strength);
    }
}

}  // namespace

void MP_LocalWhitebalanceTables(TaskFuncParams t)
{
    // Both tables are filled over the same range of entries in one task: the power table for the
    // channel means and the weights for brightness differences.
    MP_MT_PowerTableTask(t);
    FillDifferenceWeights(t);
}

void MP_LocalWhitebalancePlainBand(TaskFuncParams t)
{
    const float strength = static_cast<const MP_OperatorJob*>(t.job)->strength;
    SumPlainRows<false>(t, [&](const SColourSums& s, const unsigned short* in, unsigned short* out, std::size_t) {
        float gain[3];
        WhiteBalanceGains(s, strength, gain);
        // Gains can exceed 1, so a bright channel may leave the unit range and is limited before
        // the 16-bit store.
        for (int c = 0; c < 3; ++c)
            out[c] = MP_UnitStore(Unit(static_cast<float>(in[c]) * MP_INV65535 * gain[c]));
    });
}

void MP_LocalWhitebalanceFullBand(TaskFuncParams t)
{
    const float strength = static_cast<const MP_OperatorJob*>(t.job)->strength;
    SumFullRows<false>(t, [&](const SColourSums& s, const float S[3], float F[3], std::size_t) {
        float gain[3];
        WhiteBalanceGains(s, strength, gain);
        for (int c = 0; c < 3; ++c)
            F[c] = S[c] * gain[c];
        return 1.0f;
    });
}

int MP_calcPixelLocalWhitebalance(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = EntryCheck(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // With the radius slider at 0.1 the raw radius is 50 times the preview and unit factors;
    // MP_calcFootprint then turns it into a radius and a sampling step.
    const MP_Footprint f = MP_calcFootprint(RawRadius(params, 500.0f), params);
    const float r = static_cast<float>(f.radius);
    // The scale is chosen so that the squared distance of a footprint corner, 2 r * r, times the
    // scale gives 65535. For r = 10 it is about 327.7.
    const SRun run{f,     65535.0f / (r * 2.0f * r),     2, 3, false, MP_LocalWhitebalanceTables,
                   MP_LocalWhitebalancePlainBand, MP_LocalWhitebalanceFullBand};
    // Limits the strength to 0.45 at full slider, so a gain cannot fall below 0.55 and no channel
    // is removed entirely.
    const float strength = MP_SliderValue(params, 1) * 0.45f;
    return RunBilateral(width, height, source, dest, params, run, [&](MP_OperatorJob& job) {
        job.strength = strength;
        job.exponent = 2.0f;
        // A very small constant, so the local mean comes almost wholly from neighbours of nearly
        // the same brightness.
        job.tableconstant = 0.001f;
    });
}

// ---- Chromatic aberration ------------------------------------------------------------

namespace {

// Greying amount of a pixel of colour c0 (16-bit) and plane value l0.
template <bool Inner>
inline float AberrationAmount(const SWalk& w, const MP_OperatorJob& job, int x, int y, const int c0[3], int l0)
{
    float sw = 0.0f, sd = 0.0f;
    bilateral::WalkPixel<Inner>(w, x, y, [&](float radial, std::size_t i) {
        // The difference is signed and serves directly as an index, which is why the table holds
        // entries for both d and -d.
        const float wt = MP_DifferenceReciprocalTable[static_cast<int>(job.lummap16[i]) - l0] * radial;
        const unsigned short* c = job.source + 3 * i;
        // Sum of the three channel differences, at most 196605; kMeanDifference turns it into a
        // mean on the unit scale.
        const int d = std::abs(c0[0] - c[0]) + std::abs(c0[1] - c[1]) + std::abs(c0[2] - c[2]);
        sw += wt;
        sd += wt * static_cast<float>(d);
    });
    // Without samples the amount is 0, which leaves the pixel's colour as it is.
    if (!(sw > 0.0f))
        return 0.0f;
    // Mean differences up to 0.02 are tolerated and give no greying. A weighted sum of 13107 is a
    // mean of about 0.067; less 0.02 and times a strength of 10 this gives about 0.47.
    const float s = (sd * kMeanDifference / sw - 0.02f) * job.strength;
    return s > 0.0f ? (s < 1.0f ? s : 1.0f) : 0.0f;
}

}  // namespace

void MP_ChromaticAberrationWeightTable(TaskFuncParams t)
{
    FillDifferenceWeights(t);
}

void MP_ChromaticAberrationPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::PlainRows(t, [&](const SWalk& w, int x, int y, auto inner) {
        const std::size_t i = PixelIndex(w, x, y);
        const unsigned short* in = job.source + 3 * i;
        const int c0[3] = {in[0], in[1], in[2]};
        const int l0 = job.lummap16[i];
        const float s = AberrationAmount<decltype(inner)::value>(w, job, x, y, c0, l0);
        // The pixel moves towards its own luminance, not towards its neighbours' colour, so no
        // detail is blurred. With s = 0.5, a channel of 50000 and a plane value of 30000 give
        // 40000.
        const float grey = static_cast<float>(l0) * s;
        unsigned short* out = job.dest + 3 * i;
        for (int c = 0; c < 3; ++c)
            out[c] = Store16(static_cast<float>(c0[c]) * (1.0f - s) + grey);
    });
}

void MP_ChromaticAberrationFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        // S is on the unit scale, while the neighbours are read as 16-bit values, so the centre is
        // scaled up before the two are compared.
        const int c0[3] = {static_cast<int>(S[0] * 65535.0f), static_cast<int>(S[1] * 65535.0f),
                           static_cast<int>(S[2] * 65535.0f)};
        const int l0 = job.lummap16[PixelIndex(w, x, y)];
        const float s = AberrationAmount<decltype(inner)::value>(w, job, x, y, c0, l0);
        // The plane value is 16-bit and F is on the unit scale, hence the division.
        const float grey = s * static_cast<float>(l0) / 65535.0f;
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - s) * S[c] + grey;
        return 1.0f;
    });
}

int MP_calcPixelChromaticAberration(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                    MP_Params* params)
{
    const int check = EntryCheck(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int raw = RawRadius(params, 30.0f);
    // The radius is used directly with step 1, so no pixel of the neighbourhood is skipped. The
    // lower limit of 1 also keeps the reciprocal in the next statement from dividing by zero.
    const MP_Footprint f{raw > 1 ? raw : 1, 1};
    const SRun run{f,  1.0f / static_cast<float>(f.radius * f.radius), 2, 3, true, MP_ChromaticAberrationWeightTable,
                   MP_ChromaticAberrationPlainBand, MP_ChromaticAberrationFullBand};
    // The factor 20 makes up for the small differences left after the threshold: at full slider a
    // mean difference of 0.07 already greys the pixel completely.
    const float power = MP_SliderValue(params, 1) * 20.0f;
    return RunBilateral(width, height, source, dest, params, run, [&](MP_OperatorJob& job) {
        job.strength = power;
        job.tableconstant = 0.05f;
    });
}

// ---- Channel smoothing -------------------------------------------------------------

void MP_ChannelSmoothWeightTable(TaskFuncParams t)
{
    FillDifferenceWeights(t);
}

void MP_ChannelSmoothPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    SumPlainRows<false>(t, [&](const SColourSums& s, const unsigned short* in, unsigned short* out, std::size_t) {
        // The division is allowed because SumPlainRows has already dealt with pixels whose weight
        // sum is not above 0.
        const float m[3] = {s.r / s.w, s.g / s.w, s.b / s.w};
        for (int c = 0; c < 3; ++c) {
            const float a = job.amount[c];
            // Each channel is mixed with its own amount, so one can be smoothed while the others
            // stay sharp. With an amount of 0.25, a value of 40000 and a mean of 20000 give 35000.
            out[c] = Store16(static_cast<float>(in[c]) * (1.0f - a) + m[c] * a);
        }
    });
}

void MP_ChannelSmoothFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    SumFullRows<false>(t, [&](const SColourSums& s, const float S[3], float F[3], std::size_t) {
        const float m[3] = {s.r / s.w, s.g / s.w, s.b / s.w};
        // S is on the unit scale and the mean on the 16-bit scale, so only the mean needs the
        // factor MP_INV65535.
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - job.amount[c]) * S[c] + job.amount[c] * m[c] * MP_INV65535;
        return 1.0f;
    });
}

int MP_calcPixelChannelSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    const int check = EntryCheck(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(RawRadius(params, 500.0f), params);
    const float d = static_cast<float>(f.radius);
    const SRun run{f, 65535.0f / (d * 2.0f * d), 4, 5, false, MP_ChannelSmoothWeightTable, MP_ChannelSmoothPlainBand,
                   MP_ChannelSmoothFullBand};
    // Sliders 1 to 3 are the amounts of red, green and blue, which puts the layer settings at row
    // 4 and the shapes at row 5.
    const float amount[3] = {MP_SliderValue(params, 1), MP_SliderValue(params, 2), MP_SliderValue(params, 3)};
    return RunBilateral(width, height, source, dest, params, run, [&](MP_OperatorJob& job) {
        for (int c = 0; c < 3; ++c)
            job.amount[c] = amount[c];
        job.tableconstant = 0.05f;
    });
}

// ---- Edge-preserving smoothing ------------------------------------------------------

void MP_ImageSmoothPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    SumPlainRows<true>(t, [&](const SColourSums& s, const unsigned short* in, unsigned short* out, std::size_t i) {
        // The curve is read at the pixel's own brightness; where it is 0, keep becomes 1 and mean
        // 0, and the source colour stays.
        const float k = MP_MaskCurveTable[job.lummap16[i]];
        const float e = s.q / s.w;
        // keep and mean add up to 1, so flat areas hold their brightness. With k = 1 and e = 0.25
        // a quarter of the source is kept: 40000 with a neighbourhood mean of 20000 gives 25000.
        const float keep = 1.0f - k + k * e;
        const float mean = k * (1.0f - e);
        out[0] = Store16(static_cast<float>(in[0]) * keep + mean * s.r / s.w);
        out[1] = Store16(static_cast<float>(in[1]) * keep + mean * s.g / s.w);
        out[2] = Store16(static_cast<float>(in[2]) * keep + mean * s.b / s.w);
    });
}

void MP_ImageSmoothFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    SumFullRows<true>(t, [&](const SColourSums& s, const float S[3], float F[3], std::size_t i) {
        const float e = s.q / s.w;
        const float m[3] = {s.r / s.w * MP_INV65535, s.g / s.w * MP_INV65535, s.b / s.w * MP_INV65535};
        for (int c = 0; c < 3; ++c)
            F[c] = (1.0f - e) * m[c] + e * S[c];
        // The curve value is returned as the mask and not mixed into F, so the composition applies
        // it together with the layer effect and shapes.
        return MP_MaskCurveTable[job.lummap16[i]];
    });
}

int MP_calcPixelImageSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = EntryCheck(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(RawRadius(params, 500.0f), params);
    const float d = static_cast<float>(f.radius);
    const SRun run{f, 65535.0f / (d * 2.0f * d), 3, 4, false, MP_ImageSmoothTables, MP_ImageSmoothPlainBand,
                   MP_ImageSmoothFullBand};
    // Maps the slider to an exponent from 0.002 to 2. The small offset keeps it above 0, where a
    // power would be 1 for every difference and the slider would lose its effect.
    const float s = (MP_SliderValue(params, 1) * 0.999f + 0.001f) * 2.0f;
    return RunBilateral(width, height, source, dest, params, run, [&](MP_OperatorJob& job) { job.exponent = s; });
}

// ---- Veiling glare -------------------------------------------------------------------

void MP_VeilingGlareTables(TaskFuncParams t)
{
    // Fills the tables for the mask curve and the difference weights, then the power table that
    // shapes the contrast; the bands need all of them.
    MP_MT_SplineTableTask(t);
    MP_MT_PowerTableTask(t);
}

void MP_VeilingGlarePlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float s = job.strength;
    SumPlainRows<false>(t, [&](const SColourSums& sum, const unsigned short* in, unsigned short* out, std::size_t i) {
        const float m[3] = {sum.r / sum.w, sum.g / sum.w, sum.b / sum.w};
        const float l = MP_MaskCurveTable[job.lummap16[i]];
        for (int c = 0; c < 3; ++c) {
            const float f = static_cast<float>(in[c]);
            // Moves the value away from the local mean: darker pixels get darker and brighter ones
            // brighter. The two branches keep the table index from going negative; a value equal
            // to its mean takes the second with index 0.
            const float n = m[c] > f ? f - 65535.0f * MP_OperatorTable[MP_TableIndex(m[c] - f)]
                                     : f + 65535.0f * MP_OperatorTable[MP_TableIndex(f - m[c])];
            float v = (1.0f - s) * f + s * n;
            // Limited before the mask mix, so that an overshoot cannot reach through where the
            // mask is only partly open.
            v = v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f;
            out[c] = Store16(l * v + (1.0f - l) * f);
        }
    });
}

void MP_VeilingGlareFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float s = job.strength;
    SumFullRows<false>(t, [&](const SColourSums& sum, const float S[3], float F[3], std::size_t i) {
        const float m[3] = {sum.r / sum.w * MP_INV65535, sum.g / sum.w * MP_INV65535, sum.b / sum.w * MP_INV65535};
        for (int c = 0; c < 3; ++c) {
            const float f = S[c];
            // Differences are on the unit scale here, so they are scaled by 65535 for the index,
            // while the table value is used as it is.
            const float n = m[c] > f ? f - MP_OperatorTable[MP_TableIndex((m[c] - f) * 65535.0f)]
                                     : f + MP_OperatorTable[MP_TableIndex((f - m[c]) * 65535.0f)];
            F[c] = Unit((1.0f - s) * f + s * n);
        }
        // The brightness curve is left to the composition as the mask value; the plain band has to
        // mix it in itself.
        return MP_MaskCurveTable[job.lummap16[i]];
    });
}

int MP_calcPixelVeilingGlare(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    const int check = EntryCheck(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(RawRadius(params, 500.0f), params);
    const float e = static_cast<float>(f.radius);
    const SRun run{f, 65535.0f / (2.0f * e * e), 3, 4, false, MP_VeilingGlareTables, MP_VeilingGlarePlainBand,
                   MP_VeilingGlareFullBand};
    const float s = MP_SliderValue(params, 1);
    return RunBilateral(width, height, source, dest, params, run, [&](MP_OperatorJob& job) {
        job.strength = s;
        // The exponent falls from 1 to 0.5 as the strength rises, and on the unit scale a smaller
        // exponent lifts small differences more than large ones. The slider therefore acts twice,
        // here and in the mix with the source.
        job.exponent = 1.0f - 0.5f * s;
        // Row 2 holds the brightness curve, so the layer settings follow at row 3 and the shapes
        // at row 4.
        job.maskrow = 2;
        job.tablekind = eFT_DIFFERENCE_RECIPROCAL;
        job.tableconstant = 0.01f;
    });
}
