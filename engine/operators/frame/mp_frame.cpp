/*
 * Gives the pixel operators their common frame: argument checks, the shared job, lookup tables, a
 * luminance plane, the final blend and the loops that split an image into tasks. An operator
 * checks its call, lets MP_FrameBeginJob clear and refill g_OperatorJob, then sets its own fields
 * before it starts tasks that read them through t.job. Tables must be filled before a worker looks
 * values up in them. Pixels go from 16-bit RGB to float planes in 0..1, are mixed there and are
 * truncated back to 16 bits. Job and tables are global, so operators have to run one at a time, as
 * the soft operators do under MP_OperatorLock.
 */
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_spline.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_rgb_planes.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Pointers are tested before the size, so a null buffer with a zero size reports MP_ZEROPOINTER.
// Equal source and dest pass, which in-place operators rely on.
int MP_FrameCheckCall(int width, int height, const unsigned short* source, const unsigned short* dest,
                      const MP_Params* params)
{
    if (!source || !dest || !params)
        return MP_ZEROPOINTER;
    if (MP_PixelCount(width, height) == 0)
        return MP_BADSIZE;
    return MP_SUCCESS;
}

// A bad argument takes precedence over a pending abort; the abort state is read only when the call
// itself is valid.
int MP_FrameCheckRun(int width, int height, const unsigned short* source, const unsigned short* dest,
                     const MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    return check != MP_SUCCESS ? check : MP_FrameAbortCode();
}

void MP_FrameBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                      MP_Params* params, int blendRow, int geometryRow)
{
    MP_OperatorJob& job = g_OperatorJob;
    // Wipes what the previous operator left, including its plane pointers and table kind. Fields
    // such as maskrow, strength and lummap16 must therefore be set after this call, never before
    // it.
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.layeropa = 1.0f;
    // A negative blendRow means the operator has no blend row: the layer type stays 0 and the
    // opacity 1.
    if (blendRow >= 0) {
        const float mode = params->p[blendRow][0];
        // Limited before the cast so that a huge value can't overflow int; negative values and NaN
        // fail the first comparison and give 0.
        job.layertype = mode > 0.0f ? static_cast<int>(mode < 1000.0f ? mode : 1000.0f) : 0;
        const float opacity = params->p[blendRow][1];
        // Percent to fraction: 50 gives 0.5. From 100 upwards the result is exactly 1, which lets
        // the blend skip its opacity mix.
        job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    }
    job.geometryrow = geometryRow;
    MP_calcGeometryPrepare(width, height, geometryRow, params);
}

// ---- Blend chain -------------------------------------------------------------------

namespace {

// One value of the blend tail; what the vector form does per lane.
inline float BlendTailValue(float s, float f, float m, float k, float opacity, bool mix)
{
    // A negative mask marks a finished value: it bypasses mask, opacity and clamp, so f must
    // already lie in 0..1 to fit the 16-bit result.
    if (m < 0.0f)
        return f * 65535.0f;
    float e = m * f + (1.0f - m) * s;
    if (mix)
        e = k * s + opacity * e;
    // The comparison is written so that NaN fails it and turns into 0.
    e = e > 0.0f ? e : 0.0f;
    e = e < 1.0f ? e : 1.0f;
    return e * 65535.0f;
}

}  // namespace

// Mixes effect F over source S by mask M, then by opacity, and writes n interleaved pixels. S, F
// and M need 16-byte alignment for the vector loads; out may have any alignment. The vector loop
// takes eight pixels a turn, since 24 values fill exactly three registers, and the scalar loop
// finishes the remaining pixels by the same formula.
void MP_FrameBlendBlock(const MP_FrameBlock& b, int n, float opacity, unsigned short* out)
{
    const bool mix = opacity < 1.0f;
    const float k = 1.0f - opacity;
    int j = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f), scale = _mm_set1_ps(65535.0f);
    const __m128 vk = _mm_set1_ps(k), vo = _mm_set1_ps(opacity);
    for (; j + 8 <= n; j += 8) {
        __m128i v[6];
        for (int h = 0; h < 2; ++h) {
            const __m128 m = _mm_load_ps(b.M + j + 4 * h);
            const __m128 keep = _mm_cmplt_ps(m, zero);
            const __m128 m1 = _mm_sub_ps(one, m);
            __m128 p[3];
            for (int c = 0; c < 3; ++c) {
                const __m128 s = _mm_load_ps(b.S[c] + j + 4 * h), f = _mm_load_ps(b.F[c] + j + 4 * h);
                __m128 e = _mm_add_ps(_mm_mul_ps(m, f), _mm_mul_ps(m1, s));
                if (mix)
                    e = _mm_add_ps(_mm_mul_ps(vk, s), _mm_mul_ps(vo, e));
                // Operand order matters: _mm_max_ps returns its second operand when one is NaN, so
                // NaN becomes 0 just as in the scalar form.
                e = _mm_min_ps(_mm_max_ps(e, zero), one);
                // Selects per lane without a branch: f unclamped where the mask is negative, the
                // clamped mix elsewhere.
                p[c] = _mm_mul_ps(_mm_or_ps(_mm_and_ps(keep, f), _mm_andnot_ps(keep, e)), scale);
            }
            __m128 o[3];
            MP_PlanesToRGB4(p[0], p[1], p[2], o);
            // Truncates like the scalar cast, so 0.5 gives 32767 and not 32768 in both paths.
            for (int i = 0; i < 3; ++i)
                v[3 * h + i] = _mm_cvttps_epi32(o[i]);
        }
        auto* dst = reinterpret_cast<__m128i*>(out + 3 * j);
        // v[0..2] hold the twelve values of the first four pixels and v[3..5] those of the next
        // four, so packing neighbours keeps the RGB order.
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(dst + i, MP_PackLow16(v[2 * i], v[2 * i + 1]));
    }
#endif
    for (; j < n; ++j)
        for (int c = 0; c < 3; ++c)
            out[3 * j + c] = static_cast<unsigned short>(
                static_cast<int>(BlendTailValue(b.S[c][j], b.F[c][j], b.M[j], k, opacity, mix)));
}

// Here n counts single values, not pixels. With source 65535, effect 0 and a = 0.25, v is 0.75 and
// 49151 is stored.
MP_VECTOR_LOOP void MP_FrameMixValues(const unsigned short* source, const unsigned short* effect,
                                      unsigned short* dest, std::size_t n, float a)
{
    const bool mix = a < 1.0f;
    const float k = 1.0f - a;
    for (std::size_t i = 0; i < n; ++i) {
        const float e = static_cast<float>(effect[i]) * MP_INV65535;
        const float s = static_cast<float>(source[i]) * MP_INV65535;
        float v = mix ? k * s + a * e : e;
        v = v > 0.0f ? v : 0.0f;
        v = v < 1.0f ? v : 1.0f;
        dest[i] = static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
    }
}

// Splits n interleaved pixels into three planes scaled to 0..1, the counterpart of
// MP_FrameBlendBlock. The planes must be 16-byte aligned and n at most MP_FRAME_BLOCK; in may have
// any alignment.
void MP_FrameLoadPlanes(const unsigned short* in, int n, float (*planes)[MP_FRAME_BLOCK])
{
    int j = 0;
#if defined(__SSE2__)
    const __m128 inv = _mm_set1_ps(MP_INV65535);
    const __m128i zero = _mm_setzero_si128();
    for (; j + 8 <= n; j += 8) {
        const auto* src = reinterpret_cast<const __m128i*>(in + 3 * j);
        __m128 f[6];
        for (int i = 0; i < 3; ++i) {
            const __m128i v = _mm_loadu_si128(src + i);
            // Interleaving with zero widens the values unsigned, so those above 32767 stay
            // positive in the signed conversion to float.
            f[2 * i] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)), inv);
            f[2 * i + 1] = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, zero)), inv);
        }
        for (int h = 0; h < 2; ++h) {
            __m128 x, y, z;
            MP_RGBToPlanes4(f[3 * h], f[3 * h + 1], f[3 * h + 2], x, y, z);
            _mm_store_ps(planes[0] + j + 4 * h, x);
            _mm_store_ps(planes[1] + j + 4 * h, y);
            _mm_store_ps(planes[2] + j + 4 * h, z);
        }
    }
#endif
    for (; j < n; ++j)
        for (int c = 0; c < 3; ++c)
            planes[c][j] = static_cast<float>(in[3 * j + c]) * MP_INV65535;
}

// ---- Tables --------------------------------------------------------------------------

int MP_OperatorTableRanges()
{
    return std::clamp(MP_GetThreadCount(), 1, 16);
}

// The bands run over table entries, so t.y0 and t.y1 are table indices here, not image rows. A
// ranges value of 0 or less selects MP_OperatorTableRanges.
void MP_RunTableTask(TaskFunc func, MP_Params* params, int ranges)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(func, &t, MP_CURVE_TABLE_SIZE, ranges > 0 ? ranges : MP_OperatorTableRanges());
}

// c holds six curve points as interleaved pairs; the fill function wants the six even entries
// first, then the six odd ones.
void MP_FillMaskCurveRange(int i0, int i1, const float* c)
{
    MP_cubicSplineFillTable(i0, i1, MP_MaskCurveTable, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                            c[9], c[11]);
}

// Both tables are indexed by a signed difference, so their pointers must allow negative indices:
// entries 100 and -100 hold the same value. Ranges of non-negative i that don't overlap never
// write the same entry, so bands can run in parallel. At i = 0 the reciprocal is 1 / c, which
// needs a nonzero c.
void MP_FillDifferenceTablesRange(int i0, int i1, float e, float c, bool power)
{
    for (int i = i0; i < i1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        MP_DifferenceReciprocalTable[i] = MP_DifferenceReciprocalTable[-i] = 1.0f / (v + c);
        if (power)
            MP_DifferencePowerTable[i] = MP_DifferencePowerTable[-i] = std::pow(v, e);
    }
}

// Fills the mask curve for every table kind, plus the tables that job.tablekind asks for. The
// reciprocal-only difference kind skips the costly pow calls.
void MP_MT_SplineTableTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[job.maskrow]);
    const float e = job.exponent, k = job.tableconstant;
    switch (job.tablekind) {
    case eFT_DIFFERENCE:
    case eFT_DIFFERENCE_RECIPROCAL:
        MP_FillDifferenceTablesRange(t.y0, t.y1, e, k, job.tablekind == eFT_DIFFERENCE);
        break;
    case eFT_RECIPROCAL:
        for (int i = t.y0; i < t.y1; ++i)
            MP_ReciprocalTable[i] = 1.0f / (static_cast<float>(i) * MP_INV65535 + k);
        break;
    default:
        break;
    }
}

void MP_MT_PowerTableTask(TaskFuncParams t)
{
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e);
}

// The comparison is exact and stops at the first other value. True means the mask leaves the
// effect at full weight for every index.
bool MP_MaskCurveIsOne()
{
    for (float m : MP_MaskCurveTable)
        if (m != 1.0f)
            return false;
    return true;
}

// ---- Luminance plane ---------------------------------------------------------------

namespace {

inline unsigned short Clamp16(int64_t v)
{
    return static_cast<unsigned short>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// 14-bit weight of a luminance factor; factors beyond -4..4 (or NaN) are limited.
inline int64_t Weight14(float f)
{
    // NaN fails both comparisons and yields weight 0.
    const float v = f > -4.0f ? (f < 4.0f ? f : 4.0f) : (f <= -4.0f ? -4.0f : 0.0f);
    return static_cast<int64_t>(static_cast<int>(v * 16384.0f));
}

}  // namespace

void MP_MT_LuminancePlaneTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    // The sums need 64 bits: a factor of 4 gives weight 65536, and times 65535 that already
    // exceeds a 32-bit int. Factors 0.25, 0.5, 0.25 give 4096, 8192, 4096, which add up to 16384,
    // so a grey pixel keeps its value.
    const int64_t wr = Weight14(p->lumr), wg = Weight14(p->lumg), wb = Weight14(p->lumb);
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    const unsigned short* s = job.source + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3)
        job.lummap16[i] = Clamp16((wr * s[0] + wg * s[1] + wb * s[2]) >> 14);
}

// Takes three weights per pixel from colmap, laid out like the source, instead of one set for the
// image. These have 15 fraction bits, so 32768 stands for 1: weights 32768, 0, 0 return the first
// channel unchanged. Without a map, or with the flags not positive, the global factors apply.
void MP_MT_LuminancePlanePerPixelTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    if (!job.colmap || MP_GetLuminancePerPixelFlags() <= 0) {
        MP_MT_LuminancePlaneTask(t);
        return;
    }
    const std::size_t first = static_cast<std::size_t>(t.y0) * static_cast<std::size_t>(job.width);
    const std::size_t end = static_cast<std::size_t>(t.y1) * static_cast<std::size_t>(job.width);
    const unsigned short* s = job.source + first * 3;
    const unsigned short* w = job.colmap + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3, w += 3)
        job.lummap16[i] = Clamp16((int64_t(w[0]) * s[0] + int64_t(w[1]) * s[1] + int64_t(w[2]) * s[2]) >> 15);
}

void MP_RunLuminancePlane(TaskFunc func, MP_Params* params, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(func, &t, height);
}

// ---- Passes --------------------------------------------------------------------------

void MP_RunPointPass(TaskFunc func, MP_Params* params, int height)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(func, &t, height, MP_MT_GetBandCount());
}

int MP_FrameAbortCode()
{
    return MP_GetCalcAbort() == 1 ? MP_CALCABORTED : MP_SUCCESS;
}

// Divides the geometric mean of the sides by 64 per thread. For 6000 x 4000 and 8 threads that is
// 4898.9 / 512, truncated to 9 passes; small images get one. The product is formed in double so
// that it can't overflow int.
int MP_CalcHDPassCount(int width, int height, int threads)
{
    const double side = std::sqrt(static_cast<double>(width) * static_cast<double>(height));
    const int p = static_cast<int>(side / (static_cast<double>(std::max(1, threads)) * 64.0));
    return std::max(1, p);
}

void MP_RunOperatorHDPasses(TaskFunc func, MP_Params* params, int width, int height)
{
    MP_RunHDPasses(func, params, &g_OperatorJob, width, height, MP_CalcHDPassCount(width, height, MP_GetThreadCount()));
}

// Cuts the image into row slices and runs up to one task per band on each slice. Tasks of a pass
// share the same rows and x1 and differ only in x0 and task_index, so func must use these with
// task_count to divide the columns among them.
void MP_RunHDPasses(TaskFunc func, MP_Params* params, void* job, int width, int height, int passes)
{
    if (!func || width <= 0 || height <= 0)
        return;
    const int n = MP_MT_GetBandCount();
    passes = std::max(1, passes);
    TaskFuncParams t{};
    t.params = params;
    t.job = job;
    t.x1 = width;
    t.task_count = n;
    for (int k = 0; k < passes; ++k) {
        t.y0 = MP_PassStart(k, passes, height);
        t.y1 = MP_PassStart(k + 1, passes, height);
        // With more passes than rows some slices are empty; they start no task but still advance
        // the progress.
        if (t.y1 > t.y0) {
            // The second condition keeps x0 inside images narrower than the band count.
            for (int l = 0; l < n && l < width; ++l) {
                t.x0 = l;
                t.task_index = l;
                MP_MT_RunTask(func, &t);
            }
            // Each slice is finished before the next begins and before its progress is reported.
            MP_MT_WaitForTasks();
        }
        MP_ReportKernelProgress(static_cast<float>(k + 1) / static_cast<float>(passes));
    }
}

// Returns 1 only when pixels were copied. After an abort dest keeps its contents, and equal
// pointers need no copy.
int MP_FrameCopyScratch(const unsigned short* scratch, unsigned short* dest, int width, int height)
{
    if (MP_GetCalcAbort() == 1 || !scratch || !dest || scratch == dest)
        return 0;
    MP_MT_CopyRGB48(scratch, dest, width, height);
    return 1;
}

// ---- Footprint walk ----------------------------------------------------------------

int MP_FootprintRawRadius(float v, float scale, float divisor, const MP_Params* params)
{
    const float r = v * scale / divisor * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Limited while still a float, so the cast stays in range; negative values and NaN give 0.
    return r > 0.0f ? (r < float(MP_MAX_KERNEL_HEIGHT) ? static_cast<int>(r) : MP_MAX_KERNEL_HEIGHT) : 0;
}

MP_Footprint MP_calcFootprint(int rawRadius, const MP_Params* params)
{
    MP_Footprint f;
    f.step = std::max(1, MP_calcLoopstep(params->loopstep, rawRadius, params));
    // Rounds down to a multiple of the step, so a walk from -radius in these steps lands on the
    // centre: 23 with step 4 becomes 20. A raw radius below the step would give 0 and is raised to
    // 1.
    f.radius = rawRadius - rawRadius % f.step;
    if (f.radius < 1)
        f.radius = 1;
    return f;
}
