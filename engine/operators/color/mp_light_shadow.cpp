// Light and shadow: luminance clips, then a highlight curve weighted by the
// squared luminance and a shadow curve weighted by half the distance from
// white; its clip-free step of the iterative tone mapping; and colour light
// and shadow (log-power curves that keep R + G + B).

#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/color/mp_operator_rows.h"
#include "engine/operators/color/mp_planar_rows.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr float kInv32767 = 1.0f / 32767.0f;

// A luminance weight on the scale 32767 = 1, limited to 0..1.
inline unsigned short WeightWord(float w)
{
    return static_cast<unsigned short>(MP_ClampUnit(w) * 32767.0f);
}

// Luminance of c (scale 0..1 or 0..65535) by the pre-filter copy's
// per-pixel weights (32767 = 1).
inline float Luminance(const float c[3], const unsigned short* weights)
{
    return (static_cast<float>(weights[0]) * c[0] + static_cast<float>(weights[1]) * c[1] +
            static_cast<float>(weights[2]) * c[2]) * kInv32767;
}

// Entries i and i + 1 of T: one value, four (one by one) or eight (a pair
// per load).
template <class V, class I>
inline void Entries(const float* T, I i, V& lo, V& hi)
{
    lo = oprows::Lookup(T, i);
    hi = oprows::Lookup(T, i + 1);
}

#if defined(__SSE2__)
// Eight pairs by two gathers of 64 bits (scale 4: T + i, unaligned), split
// into the first and second entries of each pair.
__attribute__((target("avx2"))) inline void Entries(const float* T, oprows::Vec8i i, oprows::Vec8& lo,
                                                    oprows::Vec8& hi)
{
    const auto* pairs = reinterpret_cast<const double*>(T);
    const __m256i idx = __m256i(i);
    const __m256d none = _mm256_setzero_pd(), all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256 a = _mm256_castpd_ps(_mm256_mask_i32gather_pd(none, pairs, _mm256_castsi256_si128(idx), all, 4));
    const __m256 b = _mm256_castpd_ps(_mm256_mask_i32gather_pd(none, pairs, _mm256_extracti128_si256(idx, 1), all, 4));
    // Per 128-bit half: entries 0 1 4 5 | 2 3 6 7, then the 64-bit quarters in order.
    const __m256 l = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 h = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    lo = oprows::Vec8(_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(l), _MM_SHUFFLE(3, 1, 2, 0))));
    hi = oprows::Vec8(_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(h), _MM_SHUFFLE(3, 1, 2, 0))));
}
#endif

// Curve T at v on its index scale 0..65535 (one value or several), read between
// the two entries around v: a truncated index would cost up to a code.
template <class V>
inline V CurveAt(const float* T, V v)
{
    const V zero = V{} + 0.0f, top = zero + 65535.0f;
    const V x = v > zero ? (v < top ? v : top) : zero;
    const auto i0 = oprows::Truncate(x);
    const auto last = decltype(i0){} + 65534;
    const auto i = i0 < last ? i0 : last;
    const V f = x - oprows::ToFloat(i);
#if defined(__SSE2__)
    if constexpr (std::is_same_v<V, oprows::Vec8>) {
        // Whole indices on all eight lanes (the plain path's first curve as a
        // rule): f (hi - lo) is then 0 and the result the entry itself.
        const auto whole = f == V{};
        if (_mm_movemask_ps(__m128(__builtin_shufflevector(whole, whole, 0, 1, 2, 3) &
                                   __builtin_shufflevector(whole, whole, 4, 5, 6, 7))) == 15)
            return oprows::Lookup(T, i);
    }
#endif
    V lo, hi;
    Entries(T, i, lo, hi);
    return lo + f * (hi - lo);
}

// v limited to 0..65535 (NaN 0), as CurveAt limits it.
template <class V>
inline V ClampIndex(V v)
{
    const V zero = V{} + 0.0f, top = zero + 65535.0f;
    return v > zero ? (v < top ? v : top) : zero;
}

// Whether the light curve's table of the run holds T[i] = i (its exponent 1,
// as at the defaults), set by the driver under the operator lock. CurveAt of
// that table is then v limited to 0..65535 with the same bits: i + f (1) with
// f = x - i exact is x.
bool g_LightCurveIdentity = false;

bool LightTableIsIdentity()
{
    for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
        if (MP_OperatorTable[i] != static_cast<float>(i))
            return false;
    return true;
}

// Clips (when Clip) and the two curves on c scaled by `unit` (1 or 65535);
// L is the luminance on the unit scale 0..1. Each curve step is written as
// c + w (T(c) - c), so an identity curve leaves c exactly. Identity: the
// light table holds T[i] = i (unit 65535 only). Branch-free, for one pixel,
// four or eight (V = float, oprows::Vec4 or oprows::Vec8).
template <bool Clip, bool Identity = false, class V>
inline void LightShadowCurves(float white, float black, V L, float unit, const V in[3], V out[3])
{
    V c[3] = {in[0], in[1], in[2]};
    if constexpr (Clip) {
        const V zero = V{} + 0.0f, one = zero + 1.0f, w = zero + white;
        const V k = L > w ? white / L : one;
        const auto drop = L < zero + black;
        for (V& v : c)
            v = drop ? zero : (L > w ? v * k : v);
    }
    const V wh = L * L, ws = (1.0f - L) * 0.5f;
    const float toIndex = 65535.0f / unit;
    for (int k = 0; k < 3; ++k) {
        V t;
        if constexpr (Identity)
            t = ClampIndex(c[k] * toIndex);
        else
            t = CurveAt(MP_OperatorTable, c[k] * toIndex);
        const V c1 = c[k] + wh * (t - c[k]);
        out[k] = c1 + ws * (CurveAt(MP_MaskCurveTable, c1 * toIndex) - c1);
    }
}

// Plain rows on the 0..65535 scale with the per-pixel copy's weights.
template <bool Clip, bool Identity>
inline void LightShadowPerPixel(const unsigned short* in, unsigned short* out, const unsigned short* weights,
                                std::size_t first, std::size_t end, float white, float black)
{
    for (std::size_t i = first; i < end; i += 3) {
        const float c[3] = {static_cast<float>(in[i]), static_cast<float>(in[i + 1]), static_cast<float>(in[i + 2])};
        float r[3];
        LightShadowCurves<Clip, Identity>(white, black, Luminance(c, weights + i) / 65535.0f, 65535.0f, c, r);
        for (int k = 0; k < 3; ++k)
            out[i + k] = oprows::Sat16(r[k]);
    }
}

template <bool Clip, bool Identity>
void LightShadowPlainRows(const TaskFuncParams& t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    if (job.colmap) {
        const auto [first, end] = MP_BandValues(t, job.width);
        LightShadowPerPixel<Clip, Identity>(job.source, job.dest, job.colmap, first, end, job.clipwhite,
                                            job.clipblack);
        return;
    }
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb, white = job.clipwhite, black = job.clipblack;
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using V = std::remove_reference_t<decltype(r)>;
        const V c[3] = {r, g, b};
        V o[3];
        LightShadowCurves<Clip, Identity>(white, black, (lr * r + lg * g + lb * b) / 65535.0f, 65535.0f, c, o);
        r = o[0];
        g = o[1];
        b = o[2];
    });
}

template <bool Clip>
void LightShadowPlainBand(TaskFuncParams t)
{
    if (g_LightCurveIdentity)
        LightShadowPlainRows<Clip, true>(t);
    else
        LightShadowPlainRows<Clip, false>(t);
}

template <bool Clip>
void LightShadowFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    if (job.colmap) {
        const std::size_t w = static_cast<std::size_t>(job.width);
        MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
            const unsigned short* cm = job.colmap + (static_cast<std::size_t>(y) * w + x) * 3;
            LightShadowCurves<Clip>(job.clipwhite, job.clipblack, Luminance(S, cm), 1.0f, S, F);
            return 1.0f;
        });
        return;
    }
    const MP_Params* p = t.params;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb, white = job.clipwhite, black = job.clipblack;
    MP_ToneBlendRows(t, [&](const auto* S, auto* F) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        LightShadowCurves<Clip>(white, black, V(lr * S[0] + lg * S[1] + lb * S[2]), 1.0f, S, F);
        return V{} + 1.0f;
    });
}

template <bool Scaled>
void LightShadowTableRange(const TaskFuncParams& t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float a2 = job.curveexp[0] * job.curveexp[0], s = job.curveexp[1];
    const double scale = Scaled ? 65535.0 : 1.0;
    // Double precision, so that an identity curve holds every entry exactly.
    for (int i = t.y0; i < t.y1; ++i) {
        const double x = static_cast<double>(i) / 65535.0;
        MP_OperatorTable[i] = static_cast<float>(std::clamp(std::pow(x, double(a2)), 0.0, 1.0) * scale);
        MP_MaskCurveTable[i] = static_cast<float>(std::clamp(std::pow(0.999 * x + 0.001, double(s)), 0.0, 1.0) * scale);
    }
}

// Exponents of rows 2 and 3: (1 - p) 1.9 + 0.05.
void StoreLightShadowExponents(MP_OperatorJob& job, const MP_Params* params)
{
    job.curveexp[0] = (1.0f - MP_SliderValue(params, 2)) * 1.9f + 0.05f;
    job.curveexp[1] = (1.0f - MP_SliderValue(params, 3)) * 1.9f + 0.05f;
}

// Rows [y0, y1) of job.dest: the fixed weights on the scale 32767 = 1.
void FixedWeightsBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    const unsigned short w[3] = {WeightWord(p->lumr), WeightWord(p->lumg), WeightWord(p->lumb)};
    const auto [first, end] = MP_BandValues(t, job.width);
    for (std::size_t i = first; i < end; ++i)
        job.dest[i] = w[i % 3];
}

// The pre-filter copy: flags without a colour-map step leave the map as it
// is, so it starts from the fixed weights.
void FillPrefilter(const unsigned short* source, unsigned short* copy, int width, int height, MP_Params* params)
{
    g_OperatorJob.width = width;
    g_OperatorJob.dest = copy;
    MP_RunPointPass(FixedWeightsBand, params, height);
    MP_TMcalcColmap(0.25f, source, copy, width, height);
}

std::uint64_t CopyBytes(int width, int height)
{
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u;
}

}  // namespace

void MP_LightShadowTables(TaskFuncParams t)
{
    LightShadowTableRange<false>(t);
}

void MP_LightShadowTables16(TaskFuncParams t)
{
    LightShadowTableRange<true>(t);
}

int MP_calcPixelLightShadow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        unsigned short* copy = nullptr;
        if (MP_GetLuminancePerPixelFlags() > 0) {
            copy = static_cast<unsigned short*>(MP_Alloc(CopyBytes(width, height)));
            if (!copy)
                return -1;
            FillPrefilter(source, copy, width, height, params);
        }
        MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
        MP_OperatorJob& job = g_OperatorJob;
        const bool full = MP_OperatorNeedsComposition(job, params);
        job.clipwhite = MP_SliderValue(params, 0) * 0.5f + 0.5f;
        job.clipblack = MP_SliderValue(params, 1) * 0.5f;
        StoreLightShadowExponents(job, params);
        job.colmap = copy;
        MP_RunTableTask(full ? MP_LightShadowTables : MP_LightShadowTables16, params);
        g_LightCurveIdentity = !full && LightTableIsIdentity();
        MP_RunOperatorMultiPass(full ? LightShadowFullBand<true> : LightShadowPlainBand<true>, params, height);
        job.colmap = nullptr;
        MP_Free(copy);
        return 0;
    });
}

int MP_calcLightShadowTMStep(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params, unsigned short* auxPlane, unsigned short* filterCopy)
{
    if (!auxPlane || !filterCopy)
        return -1;
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
        if (perPixel)
            FillPrefilter(source, filterCopy, width, height, params);
        MP_FrameBeginJob(width, height, source, dest, params, 4, 5);
        MP_OperatorJob& job = g_OperatorJob;
        const bool full = MP_OperatorNeedsComposition(job, params);
        StoreLightShadowExponents(job, params);
        job.colmap = perPixel ? filterCopy : nullptr;
        MP_RunTableTask(full ? MP_LightShadowTables : MP_LightShadowTables16, params);
        g_LightCurveIdentity = !full && LightTableIsIdentity();
        MP_RunPointPass(full ? LightShadowFullBand<false> : LightShadowPlainBand<false>, params, height);
        MP_ReportKernelProgress(1.0f);
        job.colmap = nullptr;
        return 0;
    });
}

// ---- Colour light and shadow ---------------------------------------------------------

namespace {

// Exponent of a colour light-and-shadow slider, in double precision (the
// curves' rescaling magnifies a rounded exponent to a tenth of a code).
double ColorExponent(float v)
{
    double f = double(v) * 0.99 + 0.01;
    if (f < 0.5)
        f *= 0.25;
    if (f >= 0.5)
        f -= 0.375;
    return f * 10.0;
}

// Curves Th (0) and Ts (1) in double precision: the rescaling to R + G + B
// cancels most of each value, and single precision loses up to a code there.
double g_ColorCurves[2][65536];
// i / 65535 in double: the per-pixel unit values without a division.
double g_ColorUnits[65536];

}  // namespace

void MP_ColorLightShadowTables(TaskFuncParams t)
{
    const double ph = ColorExponent(MP_SliderValue(t.params, 0)), ps = ColorExponent(MP_SliderValue(t.params, 1));
    const double ln2 = std::log(2.0);
    const double nh = std::pow(ln2, ph), ns = std::pow(ln2, ps);
    for (int i = t.y0; i < t.y1; ++i) {
        const double l = std::log(1.0 + static_cast<double>(i) / 65535.0);
        g_ColorCurves[0][i] = std::pow(l, ph) / nh;
        g_ColorCurves[1][i] = std::pow(l, ps) / ns;
        g_ColorUnits[i] = static_cast<double>(i) / 65535.0;
        MP_OperatorTable[i] = static_cast<float>(g_ColorCurves[0][i]);
        MP_MaskCurveTable[i] = static_cast<float>(g_ColorCurves[1][i]);
    }
}

namespace {

// Result F (unclamped, double precision) of the 16-bit pixel px with 14-bit
// luminance weights.
inline void ColorLightShadowPixel(const unsigned short* px, const int64_t wt[3], double F[3])
{
    const int64_t l16 = (px[0] * wt[0] + px[1] * wt[1] + px[2] * wt[2]) >> 14;
    const double l = l16 >= 0 && l16 <= 65535 ? g_ColorUnits[l16] : static_cast<double>(l16) / 65535.0;
    const bool shadow = l16 < 32767;
    const double* T = g_ColorCurves[shadow ? 1 : 0];
    const double w = shadow ? (0.5 - l) * 2.0 : (l - 0.5) * 2.0;
    const double c[3] = {g_ColorUnits[px[0]], g_ColorUnits[px[1]], g_ColorUnits[px[2]]};
    const double sum = c[0] + c[1] + c[2];
    const double tsum = T[px[0]] + T[px[1]] + T[px[2]];
    const double k = (tsum > 0.0 ? sum / tsum : 1.0) * w;
    for (int i = 0; i < 3; ++i)
        F[i] = (1.0 - w) * c[i] + T[px[i]] * k;
}

inline void Weights14(const MP_Params* p, int64_t wt[3])
{
    wt[0] = static_cast<int64_t>(static_cast<int>(MP_ClampF(p->lumr, -4.0f, 4.0f) * 16384.0f));
    wt[1] = static_cast<int64_t>(static_cast<int>(MP_ClampF(p->lumg, -4.0f, 4.0f) * 16384.0f));
    wt[2] = static_cast<int64_t>(static_cast<int>(MP_ClampF(p->lumb, -4.0f, 4.0f) * 16384.0f));
}

#if defined(__SSE2__)
// Four pixels of ColorLightShadowPixel, lane by lane the same operations in
// double precision: the 16-bit values px (ints), the 14-bit weights wt as
// doubles. The luminance sum is exact in double (below 2^53), so its floor
// at 1/16384 is the integer shift; i / 65535 is divided (correctly rounded,
// as the table holds it).
__attribute__((target("avx2"))) inline void ColorLightShadow4(const __m128i px[3], const double wt[3], __m256d F[3])
{
    __m256d d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = _mm256_cvtepi32_pd(px[k]);
    const __m256d sum16 = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(d[0], _mm256_set1_pd(wt[0])),
                                                      _mm256_mul_pd(d[1], _mm256_set1_pd(wt[1]))),
                                        _mm256_mul_pd(d[2], _mm256_set1_pd(wt[2])));
    const __m256d l16 = _mm256_floor_pd(_mm256_mul_pd(sum16, _mm256_set1_pd(1.0 / 16384.0)));
    const __m256d l = _mm256_div_pd(l16, _mm256_set1_pd(65535.0));
    const __m128i shadow = _mm_cmplt_epi32(_mm256_cvtpd_epi32(l16), _mm_set1_epi32(32767));
    const __m256d shadowMask = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(shadow));
    const __m256d half = _mm256_set1_pd(0.5), two = _mm256_set1_pd(2.0), one = _mm256_set1_pd(1.0);
    const __m256d w = _mm256_blendv_pd(_mm256_mul_pd(_mm256_sub_pd(l, half), two),
                                       _mm256_mul_pd(_mm256_sub_pd(half, l), two), shadowMask);
    // The shadow curve follows the highlight curve in g_ColorCurves.
    const __m128i offset = _mm_and_si128(shadow, _mm_set1_epi32(65536));
    __m256d c[3], T[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = _mm256_div_pd(d[k], _mm256_set1_pd(65535.0));
        T[k] = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), &g_ColorCurves[0][0], _mm_add_epi32(px[k], offset),
                                        _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8);
    }
    const __m256d sum = _mm256_add_pd(_mm256_add_pd(c[0], c[1]), c[2]);
    const __m256d tsum = _mm256_add_pd(_mm256_add_pd(T[0], T[1]), T[2]);
    const __m256d ratio = _mm256_blendv_pd(one, _mm256_div_pd(sum, tsum),
                                           _mm256_cmp_pd(tsum, _mm256_setzero_pd(), _CMP_GT_OQ));
    const __m256d k = _mm256_mul_pd(ratio, w), rest = _mm256_sub_pd(one, w);
    for (int i = 0; i < 3; ++i)
        F[i] = _mm256_add_pd(_mm256_mul_pd(rest, c[i]), _mm256_mul_pd(T[i], k));
}

// 16-bit values of eight pixels as floats (the blend rows' planes) into two
// groups of four ints.
__attribute__((target("avx2"))) inline void SplitValues8(const oprows::Vec8 v[3], __m128i lo[3], __m128i hi[3])
{
    for (int k = 0; k < 3; ++k) {
        const __m256i q = _mm256_cvttps_epi32(__m256(v[k]));
        lo[k] = _mm256_castsi256_si128(q);
        hi[k] = _mm256_extracti128_si256(q, 1);
    }
}

// The plain path's store of one value: limited to 0..1 (NaN 0), times 65535, truncated.
__attribute__((target("avx2"))) inline __m128i UnitToWord4(__m256d v)
{
    const __m256d one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
    const __m256d upper = _mm256_blendv_pd(one, v, _mm256_cmp_pd(v, one, _CMP_LT_OQ));
    const __m256d u = _mm256_blendv_pd(zero, upper, _mm256_cmp_pd(v, zero, _CMP_GT_OQ));
    return _mm256_cvttpd_epi32(_mm256_mul_pd(u, _mm256_set1_pd(65535.0)));
}

// Plain rows eight pixels per step; returns the pixels done (n rounded down to 8).
__attribute__((target("avx2"))) std::size_t ColorLightShadowPixelsAVX2(const unsigned short* in, unsigned short* out,
                                                                      std::size_t n, const int64_t wt[3])
{
    const double w[3] = {static_cast<double>(wt[0]), static_cast<double>(wt[1]), static_cast<double>(wt[2])};
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    std::size_t done = 0;
    for (; done + 8 <= n; done += 8) {
        oprows::Vec8 p[3];
        oprows::LoadPlanes8(in + 3 * done, p);
        __m128i half[2][3];
        SplitValues8(p, half[0], half[1]);
        __m128i v[6];
        for (int h = 0; h < 2; ++h) {
            __m256d F[3];
            ColorLightShadow4(half[h], w, F);
            __m128 q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = _mm_castsi128_ps(UnitToWord4(F[k]));
            __m128 rgb[3];
            MP_PlanesToRGB4(q[0], q[1], q[2], rgb);
            for (int i = 0; i < 3; ++i)
                v[3 * h + i] = _mm_castps_si128(rgb[i]);
        }
        // 0..65535 biased into the signed range packs without saturating.
        auto* dst = reinterpret_cast<__m128i*>(out + 3 * done);
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(dst + i, _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(v[2 * i], bias),
                                                                    _mm_sub_epi32(v[2 * i + 1], bias)),
                                                    flip));
    }
    return done;
}

// Effects of eight pixels for the blend rows (each lane's double result as a float).
__attribute__((target("avx2"))) inline void ColorLightShadowBlend8(const oprows::Vec8 v[3], const double w[3],
                                                                   oprows::Vec8 F[3])
{
    __m128i half[2][3];
    SplitValues8(v, half[0], half[1]);
    __m128 f[2][3];
    for (int h = 0; h < 2; ++h) {
        __m256d D[3];
        ColorLightShadow4(half[h], w, D);
        for (int k = 0; k < 3; ++k)
            f[h][k] = _mm256_cvtpd_ps(D[k]);
    }
    for (int k = 0; k < 3; ++k)
        F[k] = __builtin_shufflevector(oprows::Vec4(f[0][k]), oprows::Vec4(f[1][k]), 0, 1, 2, 3, 4, 5, 6, 7);
}

#endif

void ColorLightShadowPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    int64_t wt[3];
    Weights14(t.params, wt);
    const auto [first, end] = MP_BandValues(t, job.width);
    std::size_t i = first;
#if defined(__SSE2__)
    if (MP_ToneRowsAVX2())
        i += 3 * ColorLightShadowPixelsAVX2(job.source + first, job.dest + first, (end - first) / 3, wt);
#endif
    for (; i < end; i += 3) {
        double F[3];
        ColorLightShadowPixel(job.source + i, wt, F);
        for (int k = 0; k < 3; ++k) {
            const double v = F[k] > 0.0 ? (F[k] < 1.0 ? F[k] : 1.0) : 0.0;
            job.dest[i + k] = static_cast<unsigned short>(static_cast<int>(v * 65535.0));
        }
    }
}

void ColorLightShadowFullBand(TaskFuncParams t)
{
    int64_t wt[3];
    Weights14(t.params, wt);
    const double w[3] = {static_cast<double>(wt[0]), static_cast<double>(wt[1]), static_cast<double>(wt[2])};
    // The pixel's 16-bit values (one pixel or eight lanes), in double precision.
    MP_ToneBlendRows16(t, [&](const auto* v, auto* F) {
        using V = std::remove_cv_t<std::remove_pointer_t<decltype(F)>>;
        if constexpr (std::is_same_v<V, float>) {
            const auto lane = [](float x) { return static_cast<unsigned short>(static_cast<int>(x)); };
            const unsigned short px[3] = {lane(v[0]), lane(v[1]), lane(v[2])};
            double D[3];
            ColorLightShadowPixel(px, wt, D);
            for (int k = 0; k < 3; ++k)
                F[k] = static_cast<float>(D[k]);
        } else {
#if defined(__SSE2__)
            ColorLightShadowBlend8(v, w, F);
#endif
        }
        return V{} + 1.0f;
    });
}
}  // namespace

int MP_calcPixelColorLightShadow(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    return MP_RunColorDriver(width, height, source, dest, params, [&]() -> int {
        MP_FrameBeginJob(width, height, source, dest, params, 2, 3);
        MP_OperatorJob& job = g_OperatorJob;
        job.curveexp[0] = static_cast<float>(ColorExponent(MP_SliderValue(params, 0)));
        job.curveexp[1] = static_cast<float>(ColorExponent(MP_SliderValue(params, 1)));
        MP_RunTableTask(MP_ColorLightShadowTables, params);
        const bool full = MP_OperatorNeedsComposition(job, params);
        MP_RunOperatorMultiPass(full ? ColorLightShadowFullBand : ColorLightShadowPlainBand, params, height);
        return 0;
    });
}
