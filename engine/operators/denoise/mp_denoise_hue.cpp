// Hue and sky smoothing: an edge-preserving (bilateral) smoothing applied to
// the degree that the direction of a pixel's neighbourhood colour matches a
// target colour. Neighbour colours are read from the source, so the result
// goes to the scratch image and is copied to the destination at the end.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_lanes.h"
#include "engine/operators/denoise/mp_denoise_window.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

MP_Footprint g_Hue{1, 1};

// Offset c of the range weights 1 / (|d| / 65535 + c).
constexpr float kReciprocalOffset = 0.05f;

enum class EHueIndex
{
    Colour,  // (1 - delta / 3) * 65535
    Sky,     // (3 - delta) * 21845
};

// Bilateral sums of a pixel's footprint: weighted colour, weight and
// weighted power of the luminance differences.
struct SHueSums
{
    float sum[3];
    float sw;
    float st;
};

void HueSumsPixel(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, SHueSums& s)
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const int Yc = plane[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
    s = SHueSums{{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f};
    MP_FootprintWalk(x, y, job.width, job.height, g_Hue, p->lx, panorama, [&](int cx, int cy, int kx, int ky) {
        const std::size_t i = static_cast<std::size_t>(cy) * w + static_cast<std::size_t>(cx);
        const int d = plane[i] - Yc;
        const float wt = MP_RadialWeight(kx, ky) * MP_DifferenceReciprocalTable[d];
        const unsigned short* n = job.source + i * 3;
        s.sum[0] += wt * static_cast<float>(n[0]);
        s.sum[1] += wt * static_cast<float>(n[1]);
        s.sum[2] += wt * static_cast<float>(n[2]);
        s.sw += wt;
        s.st += wt * MP_DifferencePowerTable[d];
    });
}

// The luminance and RGB48 pixels of lanes at columns cols of the row that
// starts at pixel index row.
template <int N>
inline void GatherHueLanes(const MP_OperatorJob& job, std::size_t row, const int* cols, unsigned short* lum,
                           unsigned short* rgb)
{
    for (int j = 0; j < N; ++j) {
        const std::size_t i = row + static_cast<std::size_t>(cols[j]);
        lum[j] = job.lummap16[i];
        rgb[3 * j] = job.source[3 * i];
        rgb[3 * j + 1] = job.source[3 * i + 1];
        rgb[3 * j + 2] = job.source[3 * i + 2];
    }
}

// The walk of N pixels x .. x + N - 1 side by side: tap(lum, rgb, radial,
// keep) for every offset on the grid that some lane's walk visits, with the
// N lanes' luminance and RGB48 pixels and keep null, or, where a lane's
// column is cut or wrapped, copies and keep -1 / 0 per lane.
template <int N, class Tap>
__attribute__((always_inline)) inline void WalkLanes(const MP_OperatorJob& job, int x, int y, bool panorama,
                                                     const MP_Params* p, Tap&& tap)
{
    auto load = [&](std::size_t row, int c, float radial, const int* cols, const int* keep)
                    __attribute__((always_inline)) {
        if (!keep) {
            tap(job.lummap16 + row + c, job.source + (row + c) * 3, radial, nullptr);
            return;
        }
        unsigned short lum[N], rgb[3 * N];
        GatherHueLanes<N>(job, row, cols, lum, rgb);
        tap(lum, rgb, radial, keep);
    };
    denoise::WalkLanes<N>(x, y, job.width, job.height, g_Hue, p->lx, panorama, load);
}

// Sums of lane j from the planes v (colour, weight, power).
template <int N>
void StoreLaneSums(const float (&v)[5][N], SHueSums* s)
{
    for (int j = 0; j < N; ++j)
        s[j] = SHueSums{{v[0][j], v[1][j], v[2][j]}, v[3][j], v[4][j]};
}

// HueSumsPixel of pixels x .. x + 3 (x + 3 < width) side by side, each lane
// in the per-pixel walk's order (same bytes). The four share the rows and
// the column grid of the walk; a column a lane's walk cuts off (outside the
// image) adds the weight 0 there, which leaves its sums as they are.
void HueSumsQuad(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, SHueSums s[4])
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const __m128i zero = _mm_setzero_si128();
    const __m128i Yc = _mm_unpacklo_epi16(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane + static_cast<std::size_t>(y) * w + x)), zero);
    __m128 sum0 = _mm_setzero_ps(), sum1 = _mm_setzero_ps(), sum2 = _mm_setzero_ps();
    __m128 sw = _mm_setzero_ps(), st = _mm_setzero_ps();
    const __m128 inv = _mm_set1_ps(MP_INV65535), one = _mm_set1_ps(1.0f), offset = _mm_set1_ps(kReciprocalOffset);
    // One column of the four: luminance lum[0..3], pixels rgb[0..11], the
    // weights of the lanes `keep` marks (all when null).
    auto tap = [&](const unsigned short* lum, const unsigned short* rgb, float radial, const int* keep) {
        // |d|: both tables are even. The reciprocal is worked out as the
        // table task does (same bytes), the power read from the table's
        // upper half, which stays in cache where the whole table would not.
        const __m128i d =
            _mm_sub_epi32(_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lum)), zero), Yc);
        const __m128i sign = _mm_srai_epi32(d, 31);
        const __m128i ad = _mm_sub_epi32(_mm_xor_si128(d, sign), sign);
        const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(ad), inv);
        __m128 wt = _mm_mul_ps(_mm_set1_ps(radial), _mm_div_ps(one, _mm_add_ps(v, offset)));
        if (keep)
            wt = _mm_and_ps(wt, _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(keep))));
        alignas(16) int a4[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(a4), ad);
        const __m128 pw = _mm_setr_ps(MP_DifferencePowerTable[a4[0]], MP_DifferencePowerTable[a4[1]],
                                      MP_DifferencePowerTable[a4[2]], MP_DifferencePowerTable[a4[3]]);
        // Four RGB48 pixels: R0 G0 B0 R1 | G1 B1 R2 G2 | B2 R3 G3 B3.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rgb + 8));
        const __m128 f0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(a, zero));
        const __m128 f1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(a, zero));
        const __m128 f2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(b, zero));
        const __m128 R = _mm_shuffle_ps(f0, _mm_shuffle_ps(f1, f2, _MM_SHUFFLE(1, 0, 2, 1)), _MM_SHUFFLE(3, 1, 3, 0));
        const __m128 G = _mm_shuffle_ps(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(0, 0, 1, 1)),
                                        _mm_shuffle_ps(f1, f2, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 B = _mm_shuffle_ps(_mm_shuffle_ps(f0, f1, _MM_SHUFFLE(1, 1, 2, 2)), f2, _MM_SHUFFLE(3, 0, 2, 0));
        sum0 = _mm_add_ps(sum0, _mm_mul_ps(wt, R));
        sum1 = _mm_add_ps(sum1, _mm_mul_ps(wt, G));
        sum2 = _mm_add_ps(sum2, _mm_mul_ps(wt, B));
        sw = _mm_add_ps(sw, wt);
        st = _mm_add_ps(st, _mm_mul_ps(wt, pw));
    };
    WalkLanes<4>(job, x, y, panorama, p, tap);
    alignas(16) float v[5][4];
    _mm_store_ps(v[0], sum0);
    _mm_store_ps(v[1], sum1);
    _mm_store_ps(v[2], sum2);
    _mm_store_ps(v[3], sw);
    _mm_store_ps(v[4], st);
    StoreLaneSums(v, s);
}

// Sums of N lanes from the colour sums in the pixels' own order (R0 G0 B0
// R1 ...) and the planes of weights and powers.
template <int N>
void StorePixelOrderSums(const float* rgb, const float* sw, const float* st, SHueSums* s)
{
    for (int j = 0; j < N; ++j)
        s[j] = SHueSums{{rgb[3 * j], rgb[3 * j + 1], rgb[3 * j + 2]}, sw[j], st[j]};
}

#if defined(__x86_64__) || defined(__i386__)
// HueSumsQuad with eight pixels x .. x + 7 (x + 7 < width) in AVX2 lanes.
__attribute__((target("avx2"))) void HueSumsOct(const MP_OperatorJob& job, int x, int y, bool panorama,
                                                const MP_Params* p, SHueSums s[8])
{
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const __m256i Yc = _mm256_cvtepu16_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + static_cast<std::size_t>(y) * w + x)));
    // The colour sums stay in the pixels' own order (R0 G0 B0 R1 ... B7 in
    // three registers): each tap spreads the eight weights over the 24
    // values instead of sorting the values into channels. Every lane and
    // channel adds the same products in the same order.
    __m256 acc0 = _mm256_setzero_ps(), acc1 = _mm256_setzero_ps(), acc2 = _mm256_setzero_ps();
    __m256 sw = _mm256_setzero_ps(), st = _mm256_setzero_ps();
    const __m256 inv = _mm256_set1_ps(MP_INV65535), one = _mm256_set1_ps(1.0f);
    const __m256 offset = _mm256_set1_ps(kReciprocalOffset);
    // Lane of value 3 j + c of the 24, chunk by chunk.
    const __m256i s0 = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2), s1 = _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
    const __m256i s2 = _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
    auto tap = [&](const unsigned short* lum, const unsigned short* rgb, float radial,
                   const int* keep) __attribute__((target("avx2"))) {
        const __m256i d =
            _mm256_sub_epi32(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lum))), Yc);
        const __m256i ad = _mm256_abs_epi32(d);
        const __m256 v = _mm256_mul_ps(_mm256_cvtepi32_ps(ad), inv);
        __m256 wt = _mm256_mul_ps(_mm256_set1_ps(radial), _mm256_div_ps(one, _mm256_add_ps(v, offset)));
        if (keep)
            wt = _mm256_and_ps(wt, _mm256_castsi256_ps(_mm256_load_si256(reinterpret_cast<const __m256i*>(keep))));
        const __m256 pw = _mm256_i32gather_ps(MP_DifferencePowerTable, ad, 4);
        const __m256 c0 = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb))));
        const __m256 c1 =
            _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 8))));
        const __m256 c2 =
            _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 16))));
        acc0 = _mm256_add_ps(acc0, _mm256_mul_ps(_mm256_permutevar8x32_ps(wt, s0), c0));
        acc1 = _mm256_add_ps(acc1, _mm256_mul_ps(_mm256_permutevar8x32_ps(wt, s1), c1));
        acc2 = _mm256_add_ps(acc2, _mm256_mul_ps(_mm256_permutevar8x32_ps(wt, s2), c2));
        sw = _mm256_add_ps(sw, wt);
        st = _mm256_add_ps(st, _mm256_mul_ps(wt, pw));
    };
    WalkLanes<8>(job, x, y, panorama, p, tap);
    alignas(32) float rgb[24];
    _mm256_store_ps(rgb, acc0);
    _mm256_store_ps(rgb + 8, acc1);
    _mm256_store_ps(rgb + 16, acc2);
    alignas(32) float weights[8], powers[8];
    _mm256_store_ps(weights, sw);
    _mm256_store_ps(powers, st);
    StorePixelOrderSums<8>(rgb, weights, powers, s);
}

// Full-mask forms of the AVX-512 intrinsics: the plain ones trip GCC 12's
// uninitialised-value warning inside their header.
constexpr __mmask16 kAll16 = 0xFFFF;

// Sixteen 16-bit values as 32-bit integers.
__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl"), always_inline)) inline __m512i
Widen16(const unsigned short* q)
{
    return _mm512_maskz_cvtepu16_epi32(kAll16, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)));
}

// HueSumsOct with sixteen pixels x .. x + 15 (x + 15 < width) in AVX-512 lanes.
__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl"))) void
HueSumsHex(const MP_OperatorJob& job, int x, int y, bool panorama, const MP_Params* p, SHueSums s[16])
{
    constexpr __mmask16 kAll = kAll16;
    const unsigned short* plane = job.lummap16;
    const std::size_t w = static_cast<std::size_t>(job.width);
    const __m512i Yc = Widen16(plane + static_cast<std::size_t>(y) * w + x);
    // Colour sums in the pixels' own order (R0 G0 B0 R1 ... B15 in three
    // registers), as in HueSumsOct.
    __m512 acc0 = _mm512_setzero_ps(), acc1 = _mm512_setzero_ps(), acc2 = _mm512_setzero_ps();
    __m512 sw = _mm512_setzero_ps(), st = _mm512_setzero_ps();
    const __m512 inv = _mm512_set1_ps(MP_INV65535), one = _mm512_set1_ps(1.0f);
    const __m512 offset = _mm512_set1_ps(kReciprocalOffset);
    const __m512i s0 = _mm512_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m512i s1 = _mm512_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m512i s2 = _mm512_setr_epi32(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    auto tap = [&](const unsigned short* lum, const unsigned short* rgb, float radial, const int* keep)
                   __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl"))) {
        const __m512i d = _mm512_sub_epi32(Widen16(lum), Yc);
        const __m512i ad = _mm512_maskz_abs_epi32(kAll, d);
        const __m512 v = _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(kAll, ad), inv);
        __m512 wt = _mm512_mul_ps(_mm512_set1_ps(radial), _mm512_div_ps(one, _mm512_add_ps(v, offset)));
        if (keep)
            wt = _mm512_and_ps(wt, _mm512_castsi512_ps(_mm512_loadu_si512(keep)));
        const __m512 pw = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), kAll, ad, MP_DifferencePowerTable, 4);
        const __m512 c0 = _mm512_maskz_cvtepi32_ps(kAll, Widen16(rgb));
        const __m512 c1 = _mm512_maskz_cvtepi32_ps(kAll, Widen16(rgb + 16));
        const __m512 c2 = _mm512_maskz_cvtepi32_ps(kAll, Widen16(rgb + 32));
        acc0 = _mm512_add_ps(acc0, _mm512_mul_ps(_mm512_maskz_permutexvar_ps(kAll, s0, wt), c0));
        acc1 = _mm512_add_ps(acc1, _mm512_mul_ps(_mm512_maskz_permutexvar_ps(kAll, s1, wt), c1));
        acc2 = _mm512_add_ps(acc2, _mm512_mul_ps(_mm512_maskz_permutexvar_ps(kAll, s2, wt), c2));
        sw = _mm512_add_ps(sw, wt);
        st = _mm512_add_ps(st, _mm512_mul_ps(wt, pw));
    };
    WalkLanes<16>(job, x, y, panorama, p, tap);
    alignas(64) float rgb[48];
    _mm512_store_ps(rgb, acc0);
    _mm512_store_ps(rgb + 16, acc1);
    _mm512_store_ps(rgb + 32, acc2);
    alignas(64) float weights[16], powers[16];
    _mm512_store_ps(weights, sw);
    _mm512_store_ps(powers, st);
    StorePixelOrderSums<16>(rgb, weights, powers, s);
}

#else
void HueSumsOct(const MP_OperatorJob&, int, int, bool, const MP_Params*, SHueSums*) {}
void HueSumsHex(const MP_OperatorJob&, int, int, bool, const MP_Params*, SHueSums*) {}
#endif

// Sums of the pixels of a row as the band's workers ask for them (x rising),
// g_HueSmoothLanes at a time (16 where the processor has AVX-512, 8 with
// AVX2); the pixels at the row's end that fill no group one by one.
auto HueRowSums(const MP_OperatorJob& job, const MP_Params* p, bool panorama)
{
    const int want = g_HueSmoothLanes.load(std::memory_order_relaxed);
    const int lanes = want >= 16 && MP_CpuHasAVX512() ? 16 : (want >= 8 && MP_CpuHasAVX2() ? 8 : (want >= 4 ? 4 : 1));
    auto group = [&job, p, panorama, lanes](int x, int y, SHueSums* s) {
        if (lanes == 16)
            HueSumsHex(job, x, y, panorama, p, s);
        else if (lanes == 8)
            HueSumsOct(job, x, y, panorama, p, s);
        else
            HueSumsQuad(job, x, y, panorama, p, s);
    };
    auto one = [&job, p, panorama](int x, int y, SHueSums& s) { HueSumsPixel(job, x, y, panorama, p, s); };
    return denoise::CLaneRowSums<SHueSums, 16, decltype(group), decltype(one)>(job.width, lanes, group, one);
}

// Result of pixel (x, y) of source S (unit scale) into F from its sums;
// false when the walk visited nothing (the pixel is kept).
template <EHueIndex Index>
inline bool HuePixel(const MP_OperatorJob& job, const SHueSums& s, const float S[3], float F[3])
{
    const float sw = s.sw;
    if (!(sw > 0.0f))
        return false;
    const float t = s.st / sw;
    const float a0 = s.sum[0] + 0.001f, a1 = s.sum[1] + 0.001f, a2 = s.sum[2] + 0.001f;
    const float scale = 1.0f / std::sqrt(a0 * a0 + a1 * a1 + a2 * a2);
    const float* tgt = job.tonecolor;
    const float delta = (std::fabs(tgt[0] - a0 * scale) + std::fabs(tgt[1] - a1 * scale)) + std::fabs(tgt[2] - a2 * scale);
    const int i = Index == EHueIndex::Sky ? static_cast<int>((3.0f - delta) * 21845.0f)
                                          : static_cast<int>((1.0f - delta * 0.33333f) * 65535.0f);
    const float h = MP_MaskCurveTable[i & 0xFFFF];
    for (int c = 0; c < 3; ++c) {
        const float sm = (1.0f - t) * (s.sum[c] / sw) / 65535.0f + t * S[c];
        F[c] = h * sm + (1.0f - h) * S[c];
    }
    return true;
}

template <EHueIndex Index>
void HueSmoothRows(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    auto sums = HueRowSums(job, t.params, MP_GetPanoramaMode() != 0);
    MP_DeNoiseFootprintRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return HuePixel<Index>(job, sums.At(x, y), S, F);
    });
}

// Each pass of the operator driver cut into kBandsPerThread bands per thread
// that the threads take as they come free (progress after each pass). A pixel within the radius of the top or bottom edge walks fewer
// rows: at radius 120 on 768 rows the middle eighth of the rows visits 1.04x
// the mean taps (at radius 12, 1.005x), so with one band per thread the
// others would wait on it.
constexpr int kBandsPerThread = 4;

int HueSmooth(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, TaskFunc plain)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const MP_Footprint f = MP_calcFootprint(MP_DeNoiseFootprintRadius(params, 0, 500.0f), params);
    unsigned short* scratch = denoise::ScratchImage(width, height);
    auto* plane = static_cast<unsigned short*>(
        scratch ? MP_Alloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2) : nullptr);
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, scratch, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    job.kernelsize = f.radius;
    g_Hue = f;
    job.exponent = (MP_SliderValue(params, 1) * 0.999f + 0.001f) * 2.0f;
    float target[3] = {params->p[2][2] + 0.001f, params->p[2][3] + 0.001f, params->p[2][4] + 0.001f};
    MP_Normalize3(target);
    for (int c = 0; c < 3; ++c)
        job.tonecolor[c] = target[c];
    MP_RunRadialWeightTable(f.radius, 65535.0f / (static_cast<float>(f.radius) * 2.0f * static_cast<float>(f.radius)),
                            params);
    MP_RunTableTask(MP_MT_HueSmoothTablesTask, params, MP_GetThreadCount());
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(MP_OperatorNeedsComposition(job, params) ? MP_MT_HueSmoothBlendTask : plain, &t, height,
                            nullptr, nullptr, kBandsPerThread);
    MP_FrameCopyScratch(scratch, dest, width, height);
    MP_Free(plane);
    return 0;
}

}  // namespace

void MP_MT_HueSmoothTablesTask(TaskFuncParams t)
{
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        MP_DifferencePowerTable[i] = MP_DifferencePowerTable[-i] = std::pow(v, e);
        MP_MaskCurveTable[i] = std::pow(v, 24.0f);
        MP_DifferenceReciprocalTable[i] = MP_DifferenceReciprocalTable[-i] = 1.0f / (v + kReciprocalOffset);
    }
}

void MP_MT_ColorSmoothTask(TaskFuncParams t)
{
    HueSmoothRows<EHueIndex::Colour>(t);
}

void MP_MT_SkySmoothTask(TaskFuncParams t)
{
    HueSmoothRows<EHueIndex::Sky>(t);
}

void MP_MT_HueSmoothBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    auto sums = HueRowSums(job, t.params, MP_GetPanoramaMode() != 0);
    // The hue weight takes the mask curve's place.
    MP_DeNoiseFootprintBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        return HuePixel<EHueIndex::Colour>(job, sums.At(x, y), S, F);
    });
}

int MP_calcPixelColorSmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return HueSmooth(width, height, source, dest, params, MP_MT_ColorSmoothTask);
}

int MP_calcPixelSkySmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                          MP_Params* params)
{
    return HueSmooth(width, height, source, dest, params, MP_MT_SkySmoothTask);
}
