// Soft contrast, soft detail (drivers and caller-buffer variants) and clarity:
// the pixel's luminance against a heavily blurred 15-bit luminance plane
// gives one gain for R, G and B. The shared pieces of the soft-contrast
// family live here too.

#include "engine/operators/enhance/mp_soft.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- Shared pieces --------------------------------------------------------------------

int MP_SoftRadius(int width, int height, float factor)
{
    const float m = static_cast<float>(std::max(width, height));
    const float half = m * factor * 0.5f;
    // Written as a negated comparison so that a NaN also returns 0. A longer side of 150 with
    // factor 0.01 gives a half of 0.75 and therefore no blur; the smallest radius above that is 2.
    if (!(half >= 1.0f))
        return 0;
    // The limit is applied before the cast because converting a float beyond the int range is
    // undefined. Doubling 1000000000 still fits an int.
    return 2 * static_cast<int>(half < 1.0e9f ? half : 1.0e9f);
}

int MP_SoftBlurPlane(short* plane, short* temp, int width, int height, float radius, bool wrap)
{
    if (wrap) {
        // The wrapping blur takes its radius and pass count through a parameter record, and temp
        // is not used on this path. That is why a null temp matters only without wrap.
        MP_Params record{};
        record.p[0][0] = radius;
        record.p[1][0] = 2.0f;
        return MP_BlurGrey16Wrap(width, height, plane, plane, 2, 2, &record);
    }
    // The blur takes an int radius, so the fraction is cut off, a NaN or negative radius becomes
    // 0, and huge values are limited before the cast.
    const int r = radius > 0.0f ? (radius < 2.0e9f ? static_cast<int>(radius) : 2000000000) : 0;
    return MP_MT_BlurShortBufferWithTemp(r, 2, width, height, plane, plane, 2, 2, temp);
}

unsigned short* MP_SoftAllocWeights(float strength, const unsigned short* image, int width, int height)
{
    if (MP_GetLuminancePerPixelFlags() <= 0)
        return nullptr;
    // Six bytes per pixel: three 16-bit weights. The size is computed in 64 bits so that large
    // images do not overflow an int.
    auto* weights = static_cast<unsigned short*>(
        MP_Alloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6));
    if (weights)
        MP_TMcalcColmap(strength, image, weights, width, height);
    return weights;
}

short* MP_SoftScratch(int width, int height, int planes, std::uint64_t extra)
{
    // The planes lie one after another without gaps, so a caller finds the second one width *
    // height values after the first.
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    return reinterpret_cast<short*>(MP_GetBuffer(pixels * 2 * static_cast<std::uint64_t>(planes) + extra));
}

namespace {

void NoProgress(float, void*) {}

}  // namespace

void MP_SoftRunWorker(TaskFunc plain, TaskFunc blend, MP_Params* params, int height, bool progress)
{
    // The choice reads g_OperatorJob, so the job has to be set up before this function is called.
    const TaskFunc func = MP_OperatorNeedsComposition(g_OperatorJob, params) ? blend : plain;
    if (progress) {
        MP_RunOperatorMultiPass(func, params, height);
        return;
    }
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    // The quiet run goes to the pass runner directly with a callback that does nothing, in place
    // of the reporting wrapper used above.
    MP_MT_RunOperatorPasses(func, &t, height, NoProgress, nullptr);
}

// ---- Luminance planes ------------------------------------------------------------------

namespace {

// 14-bit weight of a luminance factor, limited to -4..4 (NaN 0).
inline std::int64_t Weight14(float f)
{
    // A NaN fails both comparisons and ends at 0. The limits keep the product within
    // -65536..65536, so the cast is defined.
    const float v = f > -4.0f ? (f < 4.0f ? f : 4.0f) : (f <= -4.0f ? -4.0f : 0.0f);
    // A factor of 1 becomes 16384. The plane loops later shift by 15 and not 14, which halves the
    // 16-bit input: white at 65535 with a total weight of 16384 becomes 32767.
    return static_cast<std::int64_t>(static_cast<int>(v * 16384.0f));
}

// The plane of pixels [first, end) with weights whose sum stays below
// 32768: the 32-bit sums cannot overflow and stay at most 32767 after the shift.
MP_VECTOR_LOOP void LuminancePlanePixels(const unsigned short* in, short* plane, std::size_t first, std::size_t end,
                                         int kr, int kg, int kb, int invert)
{
    for (std::size_t k = first; k < end; ++k) {
        const int v = (kg * int(in[3 * k + 1]) + kb * int(in[3 * k + 2]) + kr * int(in[3 * k])) >> 15;
        plane[k] = static_cast<short>(invert ? 32767 - v : v);
    }
}

// 15-bit luminance of rows [y0, y1) into the plane, inverted when asked.
void SoftPlaneRows(const TaskFuncParams& t, bool invert)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    short* plane = reinterpret_cast<short*>(job.lummap16);
    const unsigned short* s = job.source + first * 3;
    auto store = [&](std::size_t i, std::int64_t v) {
        // Limited before the inversion: negative weights can give a value below 0, and 32767 minus
        // that would no longer fit a short.
        v = v < 0 ? 0 : (v > 32767 ? 32767 : v);
        plane[i] = static_cast<short>(invert ? 32767 - v : v);
    };
    // Both conditions count: a weight image left in the job is ignored while the per-pixel flags
    // are off.
    if (job.colmap && MP_GetLuminancePerPixelFlags() > 0) {
        const unsigned short* w = job.colmap + first * 3;
        // Per-pixel weights add up to about 32767, twice the scale of the fixed ones, so each
        // product is halved before the common shift. White with a weight of 32767 gives 32766.
        for (std::size_t i = first; i < end; ++i, s += 3, w += 3)
            store(i, (((std::int64_t(s[1]) * w[1]) >> 1) + ((std::int64_t(s[2]) * w[2]) >> 1) +
                      ((std::int64_t(s[0]) * w[0]) >> 1)) >> 15);
        return;
    }
    const std::int64_t kr = Weight14(t.params->lumr), kg = Weight14(t.params->lumg), kb = Weight14(t.params->lumb);
    if (kr >= 0 && kg >= 0 && kb >= 0 && kr + kg + kb <= 32767) {
        LuminancePlanePixels(job.source, plane, first, end, int(kr), int(kg), int(kb), invert ? 1 : 0);
        return;
    }
    // Negative or large weights come here. The sums are 64-bit because a weight of 65536 times a
    // channel of 65535 exceeds 32 bits, and store limits the result.
    for (std::size_t i = first; i < end; ++i, s += 3)
        store(i, (kg * s[1] + kb * s[2] + kr * s[0]) >> 15);
}

}  // namespace

void MP_MT_SoftLuminancePlaneTask(TaskFuncParams t)
{
    // The sign of the strength is spent here, on the plane. The gain functions therefore use its
    // absolute value.
    SoftPlaneRows(t, static_cast<const MP_OperatorJob*>(t.job)->strength < 0.0f);
}

void MP_MT_SoftDetailPlaneTask(TaskFuncParams t)
{
    // Soft detail keeps the sign of its strength in the gain formula, so its plane stays upright
    // even for a negative strength.
    SoftPlaneRows(t, false);
}

// ---- Soft contrast and soft detail workers ---------------------------------------------

namespace {

inline float SoftDetailGain(float L, float B, float s)
{
    // The ratio to the blurred value is damped by the square root: L = 0.36 against B = 0.25 gives
    // about 1.198 at s = 1, and s = -1 turns that into 0.802. The 0.001 avoids a division by zero
    // where the blurred plane is black.
    return (1.0f - s) + s * std::sqrt(L / (B + 0.001f));
}

// Gain and mask value of pixel i with unit colour S.
template <bool Detail>
inline float SoftGain(const MP_OperatorJob& job, const MP_Params* p, std::size_t i, const float S[3], float& A)
{
    const float L = MP_SoftLuminance(job, p, i, S);
    // The mask is read at the pixel's own luminance, not at the blurred value.
    A = MP_MaskCurveTable[MP_SoftMaskIndex(L)];
    const float B = MP_SoftPlaneValue(job, i);
    return Detail ? SoftDetailGain(L, B, job.strength) : MP_SoftContrastGain(L, B, std::fabs(job.strength));
}

// Direct loops of the plain workers with the fixed weights (the forms of
// MP_SoftLuminance, MP_SoftMaskIndex, MP_SoftContrastGain and
// MP_SoftScaleStore spelt out).
}  // namespace

MP_VECTOR_LOOP void MP_SoftScalePixels(const unsigned short* in, unsigned short* out, const short* plane,
                                    std::size_t first, std::size_t end, float lr, float lg, float lb, float third,
                                    float c, const float* mask)
{
    for (std::size_t k = first; k < end; ++k) {
        const float s0 = float(in[3 * k]) * MP_INV65535, s1 = float(in[3 * k + 1]) * MP_INV65535,
                    s2 = float(in[3 * k + 2]) * MP_INV65535;
        // One of the two terms is 0 (an exact + 0); neither is negative.
        const float Y = (lr * s0 + lg * s1 + lb * s2) + third * ((s0 + s1 + s2) * 0.33333f);
        const float B = float(plane[k]) * MP_INV32767;
        // With c = 1 and B = 0.6, Y = 0.4 gives O = 0.48 and a gain of 1.197. For a negative
        // strength the plane holds the inverted value, so B is 0.4, O is 0.32 and the gain 0.798.
        const float O = Y < 0.5f ? 2.0f * Y * B : 1.0f - 2.0f * (1.0f - Y) * (1.0f - B);
        const float q = (1.0f - c) + c * O / (Y + 0.001f);
        // An amount above 1 can push the mix below 0: c = 4, Y = 0.4 and B = 0.1 give about -2.2.
        // The limit turns that into black before the mask is applied.
        const float g = q < 0.0f ? 0.0f : q;
        // The index wraps and does not saturate: Y = 1.5 gives 98302, which reads entry 32766.
        const float A = mask[unsigned(int(Y * 65535.0f)) & 0xFFFFu];
        // Mask and gain merge into one factor for all three channels. A = 0 makes it 1 and leaves
        // the pixel unchanged.
        const float f = (1.0f - A) + A * g;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float v = f * float(in[3 * k + ch]);
            const float hi = v < 65535.0f ? v : 65535.0f;
            out[3 * k + ch] = static_cast<unsigned short>(int(hi > 0.0f ? hi : 0.0f));
        }
    }
}

namespace {

// The square root vectorises because this file is built without errno
// from maths functions (engine/CMakeLists.txt); its results are the same.
MP_VECTOR_LOOP void SoftDetailPixels(const unsigned short* in, unsigned short* out, const short* plane,
                                     std::size_t first, std::size_t end, float lr, float lg, float lb, float s,
                                     const float* mask)
{
    for (std::size_t k = first; k < end; ++k) {
        const float s0 = float(in[3 * k]) * MP_INV65535, s1 = float(in[3 * k + 1]) * MP_INV65535,
                    s2 = float(in[3 * k + 2]) * MP_INV65535;
        // DirectWeights admits no negative weight, so L cannot be negative and the square root
        // below needs no clamp on L.
        const float L = lr * s0 + lg * s1 + lb * s2;
        const float B = float(plane[k]) * MP_INV32767;
        const float g = (1.0f - s) + s * __builtin_sqrtf(L / (B + 0.001f));
        const float A = mask[unsigned(int(L * 65535.0f)) & 0xFFFFu];
        const float f = (1.0f - A) + A * g;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float v = f * float(in[3 * k + ch]);
            const float hi = v < 65535.0f ? v : 65535.0f;
            out[3 * k + ch] = static_cast<unsigned short>(int(hi > 0.0f ? hi : 0.0f));
        }
    }
}

// Whether the fixed weights keep a pixel's luminance within 0..12, where the
// direct loops need neither the clamp at 0 nor a guard of the table index.
bool DirectWeights(const MP_Params* p)
{
    // A NaN weight fails the comparison and sends the band to the general loop. Three weights of
    // at most 4 limit the table index before masking to 12 * 65535 = 786420, well inside an int.
    auto small = [](float w) { return w >= 0.0f && w <= 4.0f; };
    return small(p->lumr) && small(p->lumg) && small(p->lumb);
}

template <bool Detail>
void SoftPlainTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    // The direct loops know the fixed weights only. A weight image or an unusual weight takes the
    // general path below, which uses the guarded helpers for the same formulas.
    if (!job.colmap && DirectWeights(t.params)) {
        const auto [first, end] = MP_SoftBandPixels(t);
        const short* plane = reinterpret_cast<const short*>(job.lummap16);
        const MP_Params* p = t.params;
        if (Detail)
            SoftDetailPixels(job.source, job.dest, plane, first, end, p->lumr, p->lumg, p->lumb, job.strength,
                             MP_MaskCurveTable);
        else
            MP_SoftScalePixels(job.source, job.dest, plane, first, end, p->lumr, p->lumg, p->lumb, 0.0f,
                               std::fabs(job.strength), MP_MaskCurveTable);
        return;
    }
    MP_SoftPlainRows(t, [&](std::size_t i, const unsigned short* in, unsigned short* out) {
        float S[3], A;
        MP_UnitLoad(S, in);
        const float g = SoftGain<Detail>(job, t.params, i, S, A);
        MP_SoftScaleStore((1.0f - A) + A * g, in, out);
    });
}

template <bool Detail>
void SoftBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        float A;
        const float g = SoftGain<Detail>(job, t.params, MP_SoftPixel(job, x, y), S, A);
        for (int c = 0; c < 3; ++c) {
            const float v = g * S[c];
            // Soft contrast gains are already limited at 0, but a detail gain can be negative: s =
            // -1 with L = 0.9 and B = 0.1 gives about -0.98. Only that variant needs the lower
            // limit.
            F[c] = Detail ? (v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) : (v < 1.0f ? v : 1.0f);
        }
        // The mask value is returned beside F and is not mixed into it, unlike in the plain
        // worker, where both form one factor.
        return A;
    });
}

}  // namespace

void MP_MT_SoftContrastTask(TaskFuncParams t)
{
    SoftPlainTask<false>(t);
}

void MP_MT_SoftContrastBlendTask(TaskFuncParams t)
{
    SoftBlendTask<false>(t);
}

void MP_MT_SoftDetailTask(TaskFuncParams t)
{
    SoftPlainTask<true>(t);
}

void MP_MT_SoftDetailBlendTask(TaskFuncParams t)
{
    SoftBlendTask<true>(t);
}

// ---- Soft contrast and soft detail runs ---------------------------------------------------

namespace {

// How a run of soft contrast or soft detail differs by entry point.
struct SSoftRun
{
    bool detail;
    bool variant;  // caller's buffers, in place
};

// Radius of the "Glaettung" row: soft contrast v/4 of the longer side, soft
// detail v/4 + 0.01.
int SoftRunRadius(const SSoftRun& run, int width, int height, const MP_Params* params)
{
    const float v = MP_SoftRadiusSlider(params, 0);
    // At slider 0 soft contrast gets radius 0 and compares with an unblurred plane, while the
    // added 0.01 still gives soft detail about 1 % of the longer side.
    return MP_SoftRadius(width, height, run.detail ? 0.25f * v + 0.01f : v * 0.25f);
}

// Everything after the buffers: tables, plane, blur and workers. The
// weights are filled here (variant) or given filled (driver). -1 when the
// blur cannot run: no worker has run then.
int RunSoft(const SSoftRun& run, int width, int height, const unsigned short* source, unsigned short* dest,
            MP_Params* params, short* plane, short* temp, unsigned short* weights)
{
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    // The variant's weight buffer comes from the caller and has to be filled here, before the
    // plane task reads it through job.colmap.
    if (run.variant && MP_GetLuminancePerPixelFlags() > 0)
        MP_TMcalcColmap(MP_SoftRadiusSlider(params, 0), source, weights, width, height);
    // With the flags off, a caller's buffer has not been filled, so the job gets null and the
    // fixed weights are used. A driver whose allocation failed passes null and ends up the same
    // way.
    job.colmap = MP_GetLuminancePerPixelFlags() > 0 ? weights : nullptr;
    job.maskrow = 2;
    MP_RunTableTask(MP_MT_SplineTableTask, params, run.variant && !run.detail ? MP_GetThreadCount() : 0);

    // A slider range of 0..1 maps to -1..1 for detail and -4..4 for contrast, so 0.5 is neutral:
    // strength 0 makes either gain 1. It must be set before the plane task, which inverts the
    // plane according to its sign.
    job.strength = run.detail ? 2.0f * MP_SliderValue(params, 1) - 1.0f : 8.0f * MP_SliderValue(params, 1) - 4.0f;
    job.lummap16 = reinterpret_cast<unsigned short*>(plane);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    const int bands = run.detail || run.variant ? MP_MT_GetBandCount() : MP_OperatorSinglePassBands(width, height);
    MP_MT_RunBands(run.detail ? MP_MT_SoftDetailPlaneTask : MP_MT_SoftLuminancePlaneTask, &t, height, bands);

    const int radius = SoftRunRadius(run, width, height, params);
    // The blur overwrites the plane in place and must finish before the workers start, since they
    // compare each source pixel with the blurred value. On failure the destination has not been
    // written yet.
    if (MP_SoftBlurPlane(plane, temp, width, height, static_cast<float>(radius), MP_GetPanoramaMode() != 0) !=
        MP_SUCCESS)
        return -1;
    // The in-place detail variant is the one run without progress from its workers; the contrast
    // variant reports like the drivers.
    if (run.detail)
        MP_SoftRunWorker(MP_MT_SoftDetailTask, MP_MT_SoftDetailBlendTask, params, height, !run.variant);
    else
        MP_SoftRunWorker(MP_MT_SoftContrastTask, MP_MT_SoftContrastBlendTask, params, height);
    return 0;
}

// The drivers: both read the source and write the destination (in place when
// they are one image).
int SoftDriver(const SSoftRun& run, int width, int height, unsigned short* source, unsigned short* dest,
               MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // One block holds two planes: the luminance first, then the blur's temporary at planeValues.
    short* plane = MP_SoftScratch(width, height, 2);
    if (!plane) {
        // The final progress report is also sent on this failure, so a caller that waits for 1 is
        // not left hanging.
        MP_ReportKernelProgress(1.0f);
        return -1;
    }
    const std::size_t planeValues = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned short* weights = MP_SoftAllocWeights(MP_SoftRadiusSlider(params, 0), source, width, height);
    const int rc = RunSoft(run, width, height, source, dest, params, plane, plane + planeValues, weights);
    // Released only after RunSoft returns, because the plane task and the workers read the weights
    // through job.colmap.
    MP_Free(weights);
    MP_ReportKernelProgress(1.0f);
    return rc;
}

}  // namespace

int MP_calcPixelSoftContrast(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return SoftDriver({false, false}, width, height, source, dest, params);
}

int MP_calcPixelSoftDetail(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return SoftDriver({true, false}, width, height, source, dest, params);
}

int MP_SoftContrastWithBuffers(int width, int height, const unsigned short*, unsigned short* image, int, int,
                               MP_Params* params, short* plane, unsigned short* weights, short* temp)
{
    // The image is passed as source and destination, which makes the run in place; the separate
    // source argument has no name because it is not used.
    const int check = MP_FrameCheckCall(width, height, image, image, params);
    if (check != MP_SUCCESS)
        return check;
    // A null temp is let through here on purpose of the panorama path, which does not use it;
    // without wrap it is left to the blur to refuse it.
    if (!plane || !weights)
        return -1;
    MP_OperatorLock lock;
    return RunSoft({false, true}, width, height, image, image, params, plane, temp, weights);
}

int MP_SoftDetailWithBuffers(int width, int height, const unsigned short*, unsigned short* image, int, int,
                             MP_Params* params, short* plane, unsigned short* weights, short* temp)
{
    const int check = MP_FrameCheckCall(width, height, image, image, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Unlike the contrast variant, this one also refuses a null temp, even in panorama mode, and
    // reports final progress before it returns.
    if (!plane || !weights || !temp) {
        MP_ReportKernelProgress(1.0f);
        return -1;
    }
    const int rc = RunSoft({true, true}, width, height, image, image, params, plane, temp, weights);
    MP_ReportKernelProgress(1.0f);
    return rc;
}

// ---- Clarity -------------------------------------------------------------------------------

namespace {

// Gain of pixel i against the inverted plane; mix mu in job.weight.
inline float ClarityGain(const MP_OperatorJob& job, const MP_Params* p, std::size_t i, const float S[3])
{
    // The strength of clarity is negative, so the plane is inverted and its absolute value serves
    // as the amount, as in soft contrast.
    return MP_SoftContrastGain(MP_SoftLuminance(job, p, i, S), MP_SoftPlaneValue(job, i), std::fabs(job.strength));
}

// The plain clarity worker with the fixed weights, spelt out.
MP_VECTOR_LOOP void ClarityPixels(const unsigned short* in, unsigned short* out, const short* plane,
                                  std::size_t first, std::size_t end, float lr, float lg, float lb, float c, float mu)
{
    for (std::size_t k = first; k < end; ++k) {
        const float s0 = float(in[3 * k]) * MP_INV65535, s1 = float(in[3 * k + 1]) * MP_INV65535,
                    s2 = float(in[3 * k + 2]) * MP_INV65535;
        const float Y = lr * s0 + lg * s1 + lb * s2;
        const float B = float(plane[k]) * MP_INV32767;
        const float O = Y < 0.5f ? 2.0f * Y * B : 1.0f - 2.0f * (1.0f - Y) * (1.0f - B);
        const float q = (1.0f - c) + c * O / (Y + 0.001f);
        const float g = q < 0.0f ? 0.0f : q;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float X = float(in[3 * k + ch]);
            const float gx = g * X;
            // The channel is multiplied by its own limited result on the unit scale: X = 40000
            // with g = 1.2 and mu = 0.5 gives 20000 + 20000 * 48000 / 65535, stored as 34648. For
            // mu in 0..1 that factor is at most 1, so a channel never rises and needs no further
            // limit.
            out[3 * k + ch] =
                static_cast<unsigned short>(int((1.0f - mu) * X + mu * X * (gx < 65535.0f ? gx : 65535.0f) / 65535.0f));
        }
    }
}

}  // namespace

void MP_MT_SoftAstroDetailTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float mu = job.weight;
    // Clarity reads no mask curve, so the mix mu alone decides how far a pixel moves from its
    // source value.
    if (!job.colmap && DirectWeights(t.params)) {
        const MP_SoftSpan band = MP_SoftBandPixels(t);
        const MP_Params* p = t.params;
        ClarityPixels(job.source, job.dest, reinterpret_cast<const short*>(job.lummap16), band.first, band.end,
                      p->lumr, p->lumg, p->lumb, std::fabs(job.strength), mu);
        return;
    }
    MP_SoftPlainRows(t, [&](std::size_t i, const unsigned short* in, unsigned short* out) {
        float S[3];
        MP_UnitLoad(S, in);
        const float g = ClarityGain(job, t.params, i, S);
        for (int c = 0; c < 3; ++c) {
            const float X = static_cast<float>(in[c]);
            const float gx = g * X;
            out[c] = static_cast<unsigned short>(
                static_cast<int>((1.0f - mu) * X + mu * X * (gx < 65535.0f ? gx : 65535.0f) / 65535.0f));
        }
    });
}

void MP_MT_SoftAstroDetailBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float mu = job.weight;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float g = ClarityGain(job, t.params, MP_SoftPixel(job, x, y), S);
        for (int c = 0; c < 3; ++c) {
            const float gx = g * S[c];
            // The same product as in the plain worker, on the unit scale: limiting gx to 1
            // corresponds to the limit at 65535 there.
            F[c] = S[c] * ((1.0f - mu) + mu * (gx < 1.0f ? gx : 1.0f));
        }
        // A constant mask value of 1, since the driver builds no mask table for clarity.
        return 1.0f;
    });
}

int MP_calcPixelSoftAstroDetail(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float v = MP_SliderValue(params, 0);
    // The first slider drives three things: the mix mu through this power, the strength, and the
    // weight image. At v = 0.5 mu is about 0.595, and at v = 0 it is 0, which leaves the source
    // values as they are.
    const float mu = std::pow(v, 0.75f);
    const float e = std::pow(MP_SliderValue(params, 1), 1.7f);
    // The plane and the blur's temporary in one block.
    short* plane = MP_SoftScratch(width, height, 2);
    const std::size_t planeValues = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!plane) {
        MP_ReportKernelProgress(1.0f);
        return -1;
    }
    MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
    unsigned short* weights = MP_SoftAllocWeights(v, source, width, height);
    MP_OperatorJob& job = g_OperatorJob;
    job.colmap = weights;
    // For v in 0..1 this runs from -6 to -3. It stays negative, so the plane task stores the
    // inverted luminance, and a higher slider lowers the overlay amount from 6 to 3.
    job.strength = 3.0f * v - 6.0f;
    job.lummap16 = reinterpret_cast<unsigned short*>(plane);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunBands(MP_MT_SoftLuminancePlaneTask, &t, height, MP_OperatorSinglePassBands(width, height));
    // For e in 0..1 the factor runs from 0.03 to 0.6 of the longer side, so the lowest slider
    // position still blurs any but very small images.
    const int radius = MP_SoftRadius(width, height, (e * 0.95f + 0.05f) * 0.6f);
    int rc = MP_SoftBlurPlane(plane, plane + planeValues, width, height, static_cast<float>(radius),
                              MP_GetPanoramaMode() != 0) == MP_SUCCESS
                 ? 0
                 : -1;
    // A failed blur skips the workers and leaves the destination unwritten, but still passes
    // through the release and the final report below.
    if (rc == 0) {
        job.weight = mu;
        MP_SoftRunWorker(MP_MT_SoftAstroDetailTask, MP_MT_SoftAstroDetailBlendTask, params, height);
    }
    MP_Free(weights);
    MP_ReportKernelProgress(1.0f);
    return rc;
}
