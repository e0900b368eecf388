// Highlight recovery (bright surroundings pull each channel towards its
// square, four times, with the colour rebuilt where the result is grey) and
// highlight protection (bright, colourful pixels moved towards a log-power
// curve of themselves, 1 to 10 times).

#include "engine/operators/color/mp_color_tone.h"
#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/imaging/mp_blur.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif


namespace {

// ---- Highlight recovery ----------------------------------------------------------------

// Power table P (exponent job.exponent) and square table Q, 0..65535.
int (&g_recoverPower)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[0];
// Both names refer to shared storage that HighlightRecoverTableTask refills in each call, so they
// may be read only after that task and under the operator lock.
int (&g_recoverSquare)[MP_CURVE_TABLE_SIZE] = g_aiCurveTables[1];

// Entries are truncated, not rounded: with exponent 2, index 32768 gives 16384 in both tables. An
// exponent above 1 lowers the middle of the range and leaves its ends at 0 and 65535.
void HighlightRecoverTableTask(TaskFuncParams t)
{
    const float e = static_cast<const MP_OperatorJob*>(t.job)->exponent;
    for (int i = t.y0; i < t.y1; ++i) {
        const float x = static_cast<float>(i) * MP_INV65535;
        g_recoverPower[i] = static_cast<int>(std::pow(x, e) * 65535.0f);
        g_recoverSquare[i] = static_cast<int>(std::pow(x, 2.0f) * 65535.0f);
    }
}

// The luminance plane through the power table.
void HighlightRecoverPowerTask(TaskFuncParams t)
{
    // Works in place, so it may run once per plane. It belongs between the luminance pass and the
    // blur: the blur has to spread the values already weighted by the power table.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        job.lummap16[i] = static_cast<unsigned short>(g_recoverPower[job.lummap16[i]]);
}

// One iteration: source pixel (R, G, B) under blurred plane value l.
inline void RecoverPixel(int S14, int l, const unsigned short* in, unsigned short* out)
{
    // The channels are copied first, since out may be the same pixel as in. For a strength up to 1
    // all products below fit into an int, the largest being about 16384 * 65535.
    const int R = in[0], G = in[1], B = in[2];
    // Strength times surroundings on a scale of 16384: full strength under a plane value of 65535
    // gives 16383, a black neighbourhood gives 0 and leaves the channels unchanged.
    const int d = (S14 * l) >> 16;
    // The pixel's own brightness, with green counted twice, is the second brake: its square root
    // limits how much of the change a dark pixel takes.
    const int v = static_cast<int>(std::sqrt(static_cast<float>((R + 2 * G + B) >> 2) / 65535.0f) * 16384.0f);
    int n[3];
    for (int c = 0; c < 3; ++c) {
        const int x = in[c];
        // First towards the square by d, then back towards the input by v. Grey 32768 at full
        // strength under a white plane: d = 16383, m = 16385, v = 11585, n = 21183.
        const int m = (g_recoverSquare[x] * d + (16384 - d) * x) >> 14;
        n[c] = (m * v + (16384 - v) * x) >> 14;
    }
    // The lower bound keeps the division by a0 finite for a black pixel, whose result stays 0.
    const float a0 = std::max(0.001f, static_cast<float>(R + G + B) * 0.3333f);
    const int mn = std::min(n[0], std::min(n[1], n[2]));
    const int mx = std::max(n[0], std::max(n[1], n[2]));
    // The saturation of the result, 0 for grey and 1 when a channel is 0 beside a nonzero one. The
    // bound of 1 avoids 0 / 0 for black.
    const float h = std::sqrt(static_cast<float>(mx - mn) / static_cast<float>(std::max(1, mx)));
    const float a1 = static_cast<float>(n[0] + n[1] + n[2]) * 0.3333f;
    for (int c = 0; c < 3; ++c) {
        // At h = 0 the input colour is scaled to the new mean, which brings back its channel
        // ratios; at h = 1 the processed channels stay as they are. Scaling can lift a channel
        // over the range, hence the limit at 65535 before the narrowing cast.
        const float o = static_cast<float>(in[c]) * (1.0f / a0) * (1.0f - h) * a1 + static_cast<float>(n[c]) * h;
        out[c] = static_cast<unsigned short>(static_cast<int>(std::min(65535.0f, o)));
    }
}

// Source and dest are whatever the driver set for this iteration, and they may be one buffer
// because each pixel depends only on itself and the plane. The plane is read only here, so all
// four iterations see the same surroundings.
void HighlightRecoverTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int S14 = static_cast<int>(job.strength * 16384.0f);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        RecoverPixel(S14, job.lummap16[i], job.source + 3 * i, job.dest + 3 * i);
}

// Input image (source) and result image (effect) through the blend chain.
void HighlightRecoverBlendTask(TaskFuncParams t)
{
    // The effect is already complete, so the lambda ignores the source colour, loads the pixel
    // from job.effect and returns a mask of 1.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
        MP_UnitLoad(F, job.effect + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 3);
        return 1.0f;
    });
}

// Box blur of the plane in two passes, wrapping around in panorama mode.
int BlurRecoverPlane(int width, int height, unsigned short* plane, int radius)
{
    // Both branches blur in place with the same radius and two passes. The wrapping variant takes
    // them from a parameter block, which is zeroed first so that nothing undefined reaches it.
    if (MP_GetPanoramaMode() != 0) {
        MP_Params blur;
        std::memset(&blur, 0, sizeof blur);
        blur.p[0][0] = static_cast<float>(radius);
        blur.p[1][0] = 2.0f;
        return MP_BlurGrey16Params(width, height, plane, plane, 2, 2, &blur);
    }
    return MP_MT_BlurUnsignedShortBufferKernelSize(radius, 2, width, height, plane, plane, 2, 2);
}

// ---- Highlight protection --------------------------------------------------------------

void HighlightProtectTableTask(TaskFuncParams t)
{
    // The curve is ln(x + 1)^P, scaled by a constant the driver sets to 1 / ln(2)^P, so that 0
    // maps to 0 and 1 to 1. With P = 1 the input 0.5 gives 0.585.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        MP_OperatorTable[i] =
            std::pow(std::log(static_cast<float>(i) * MP_INV65535 + 1.0f), job.exponent) * job.tableconstant;
}

// F of one pixel on the unit scale.
inline void ProtectPixel(const MP_Params* p, float b, const float S[3], float F[3])
{
    const float R = S[0], G = S[1], B = S[2];
    const float A = p->lumr * R + p->lumg * G + p->lumb * B;
    // These pixels pass unchanged. The negated comparison also catches NaN, and the test for pure
    // white is needed because the luminance weights may add up to slightly less than 1, in which
    // case sum would be 0 and the divisions below would fail.
    if (!(A > 0.0f) || A >= 1.0f || (R == 1.0f && G == 1.0f && B == 1.0f)) {
        F[0] = R;
        F[1] = G;
        F[2] = B;
        return;
    }
    const float h = b * A * A * A;
    const float sum = (1.0f - R) + (1.0f - G) + (1.0f - B);
    // Each channel is weighted by its distance from 1, so a channel at full scale counts for
    // nothing: (1, 0.5, 0.5) has sum 1 and wmean 0.5.
    const float wmean = (1.0f - R) / sum * R + (1.0f - G) / sum * G + (1.0f - B) / sum * B;
    // Moves the luminance from A towards wmean by the share h. With A = 0.6, wmean = 0.5 and h =
    // 0.2 the gain is 0.967, which takes 0.6 to 0.58.
    const float gain = wmean * h / A + (1.0f - h);
    float tc[3];
    for (int c = 0; c < 3; ++c)
        tc[c] = MP_OperatorTable[MP_TableIndex(S[c] * 65535.0f)];
    const float ts = tc[0] + tc[1] + tc[2];
    // Rescales the curve's colour to the channel sum of the input, so the curve changes the
    // balance between channels and not the overall level. If all three table values are 0 there is
    // nothing to scale.
    const float K = ts > 0.0f ? (R + G + B) / ts : 1.0f;
    const float a = A * A * A;
    // The cube of the luminance sets the share of the curve: 0.008 at A = 0.2, 0.512 at A = 0.8.
    // The curve part is capped at 1 before it is mixed in.
    for (int c = 0; c < 3; ++c)
        F[c] = (1.0f - a) * gain * S[c] + a * std::min(tc[c] * K, 1.0f);
}

// ProtectPixel on the n pixels of a block (source planes in S), four at a
// time in the same operations (same bytes); F gets the effect, M 1.
void ProtectBlock(const MP_Params* p, float strength, MP_FrameBlock& blk, int n)
{
    // Rounds up to whole vectors, so the block arrays need room for n4 entries. The padding is set
    // to black, which takes the unchanged path and cannot bring stale values into the table
    // lookup.
    const int n4 = (n + 3) & ~3;
    for (int c = 0; c < 3; ++c)
        for (int j = n; j < n4; ++j)
            blk.S[c][j] = 0.0f;
    // F holds the table values for the moment. Each group of four loads them into tc before the
    // effect is stored over them.
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n4; ++j)
            blk.F[c][j] = MP_OperatorTable[MP_TableIndex(blk.S[c][j] * 65535.0f)];
    const __m128 lumr = _mm_set1_ps(p->lumr), lumg = _mm_set1_ps(p->lumg), lumb = _mm_set1_ps(p->lumb);
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), b = _mm_set1_ps(strength);
    for (int j = 0; j < n4; j += 4) {
        const __m128 S[3] = {_mm_load_ps(blk.S[0] + j), _mm_load_ps(blk.S[1] + j), _mm_load_ps(blk.S[2] + j)};
        const __m128 tc[3] = {_mm_load_ps(blk.F[0] + j), _mm_load_ps(blk.F[1] + j), _mm_load_ps(blk.F[2] + j)};
        const __m128 R = S[0], G = S[1], B = S[2];
        const __m128 A = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lumr, R), _mm_mul_ps(lumg, G)), _mm_mul_ps(lumb, B));
        const __m128 white = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(R, one), _mm_cmpeq_ps(G, one)), _mm_cmpeq_ps(B, one));
        // All lanes go through the full computation, including those where sum or A is 0; the
        // select at the end discards their result. The not-greater comparison is true for NaN,
        // like the negated test in ProtectPixel.
        const __m128 keep = _mm_or_ps(_mm_or_ps(_mm_cmpngt_ps(A, zero), _mm_cmpge_ps(A, one)), white);
        const __m128 AAA = _mm_mul_ps(_mm_mul_ps(A, A), A);
        // Multiplied in the scalar order, ((b A) A) A. Regrouping it around AAA could change the
        // last bit and with it the match with ProtectPixel.
        const __m128 h = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(b, A), A), A);
        const __m128 r1 = _mm_sub_ps(one, R), g1 = _mm_sub_ps(one, G), b1 = _mm_sub_ps(one, B);
        const __m128 sum = _mm_add_ps(_mm_add_ps(r1, g1), b1);
        const __m128 wmean = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(r1, sum), R), _mm_mul_ps(_mm_div_ps(g1, sum), G)),
                                        _mm_mul_ps(_mm_div_ps(b1, sum), B));
        const __m128 gain = _mm_add_ps(_mm_div_ps(_mm_mul_ps(wmean, h), A), _mm_sub_ps(one, h));
        const __m128 ts = _mm_add_ps(_mm_add_ps(tc[0], tc[1]), tc[2]);
        const __m128 K = MP_RAWSelect(_mm_cmpgt_ps(ts, zero), _mm_div_ps(_mm_add_ps(_mm_add_ps(R, G), B), ts), one);
        const __m128 base = _mm_mul_ps(_mm_sub_ps(one, AAA), gain);
        for (int c = 0; c < 3; ++c) {
            // std::min(v, 1) is 1 < v ? 1 : v, as _mm_min_ps(1, v).
            const __m128 F = _mm_add_ps(_mm_mul_ps(base, S[c]), _mm_mul_ps(AAA, _mm_min_ps(one, _mm_mul_ps(tc[c], K))));
            _mm_store_ps(blk.F[c] + j, MP_RAWSelect(keep, S[c], F));
        }
        _mm_store_ps(blk.M + j, one);
    }
}

// Widest vectors highlight protection may take (tests narrow it to compare
// the paths).
std::atomic<int> g_protectBits{512};

// The wide path needs both the limit and the processor: a limit of 256 gives 128, and so does a
// limit of 512 without AVX-512.
int ProtectBits()
{
    return g_protectBits.load(std::memory_order_relaxed) >= 512 && MP_CpuHasAVX512() ? 512 : 128;
}

// The path of the running call (set under the operator lock).
int g_protectRunBits = 128;

#if defined(__x86_64__) || defined(__i386__)
// Lets single functions use these instructions while the rest of the file keeps its build
// settings. Such functions may be reached only after ProtectBits has confirmed the processor.
#define MP_AVX512_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))

using PF16 = float __attribute__((vector_size(64)));
using PI16 = int __attribute__((vector_size(64)));
using PU16 = unsigned short __attribute__((vector_size(32)));
using PU32 = unsigned short __attribute__((vector_size(64)));

// ProtectBlock and the blend chain's tail (mask 1, method that keeps the
// effect) on U groups of 16 RGB48 pixels, in their operations and order (the
// vectors' min and max written as their selects): the rows of a band without
// shapes, straight from the source pixels to the destination. All groups are
// read and their table values gathered before the first is computed, so the
// gathers overlap; in may be out.
template <int U>
MP_AVX512_TARGET inline void ProtectGroups(const MP_Params* p, float strength, float opacity,
                                           const unsigned short* in, unsigned short* out)
{
    // Value j of 48 is channel j % 3 of pixel j / 3: picks of R, G and B from
    // the first 32 and the last 16 values, and the way back from R and G
    // (0..31) and B (32..47).
    alignas(64) static constexpr short kPick[3][32] = {
        {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45},
        {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 46},
        {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41, 44, 47}};
    // Indices 0..15 are R, 16..31 G and 32..47 B. The output begins 0, 16, 32, which is the first
    // pixel, then 1, 17, 33. The second row needs just 16 entries; the others are zero and their
    // output is dropped.
    alignas(64) static constexpr short kPut[2][32] = {
        {0, 16, 32, 1, 17, 33, 2, 18, 34, 3, 19, 35, 4, 20, 36, 5,
         21, 37, 6, 22, 38, 7, 23, 39, 8, 24, 40, 9, 25, 41, 10, 26},
        {42, 11, 27, 43, 12, 28, 44, 13, 29, 45, 14, 30, 46, 15, 31, 47}};
    const PF16 zero = {}, one = zero + 1.0f, scale = zero + 65535.0f;
    PF16 S[U][3], tc[U][3];
    for (int u = 0; u < U; ++u) {
        // The 48 values of a group are read as 32 and 16, so the load ends exactly at the group.
        // The last 16 are then doubled into v1, which makes the permute index equal to the value
        // number: index 33 picks last[1].
        PU32 v0;
        PU16 last;
        std::memcpy(&v0, in + 48 * u, sizeof v0);
        std::memcpy(&last, in + 48 * u + 32, sizeof last);
        const PU32 v1 = __builtin_shufflevector(last, last, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0,
                                                1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        for (int c = 0; c < 3; ++c) {
            const PU32 v = (PU32)_mm512_permutex2var_epi16((__m512i)v0, _mm512_load_si512(kPick[c]), (__m512i)v1);
            const PU16 lo = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            S[u][c] = __builtin_convertvector(__builtin_convertvector(lo, PI16), PF16) * MP_INV65535;
            // MP_TableIndex: truncated inside (0, 65535), 65535 from there
            // on, 0 at 0 and below and for NaN.
            const PF16 x = S[u][c] * 65535.0f;
            const PI16 t = __builtin_convertvector(x, PI16);
            // The index is held within 0..65535 before the gather, since the instruction itself
            // checks no bounds. Comparisons with NaN are false and select 0.
            const PI16 idx = x > zero ? (x < scale ? t : PI16{} + 65535) : PI16{};
            tc[u][c] = (PF16)_mm512_mask_i32gather_ps(_mm512_setzero_ps(), static_cast<__mmask16>(0xFFFF),
                                                      (__m512i)idx, MP_OperatorTable, 4);
        }
    }
    const bool mix = opacity < 1.0f;
    for (int u = 0; u < U; ++u) {
        const PF16 R = S[u][0], G = S[u][1], B = S[u][2];
        const PF16 A = (p->lumr * R + p->lumg * G) + p->lumb * B;
        // The same three cases as in ProtectPixel. Divisions by zero in the kept lanes do no harm,
        // because f is replaced by the source value there.
        const PI16 keep = !(A > zero) || A >= one || (R == one && G == one && B == one);
        const PF16 AAA = A * A * A;
        const PF16 h = strength * A * A * A;
        const PF16 r1 = one - R, g1 = one - G, b1 = one - B;
        const PF16 sum = (r1 + g1) + b1;
        const PF16 wmean = (r1 / sum * R + g1 / sum * G) + b1 / sum * B;
        const PF16 gain = wmean * h / A + (one - h);
        const PF16 ts = (tc[u][0] + tc[u][1]) + tc[u][2];
        const PF16 K = ts > zero ? ((R + G) + B) / ts : one;
        const PF16 base = (one - AAA) * gain;
        PU16 q[3];
        for (int c = 0; c < 3; ++c) {
            // std::min(v, 1) is 1 < v ? 1 : v.
            const PF16 v = tc[u][c] * K;
            PF16 f = base * S[u][c] + AAA * (one < v ? one : v);
            f = keep ? S[u][c] : f;
            // The tail with mask 1: e = 1 f + 0 s, the opacity mix, clamp to 0..1.
            PF16 e = one * f + zero * S[u][c];
            if (mix)
                e = (1.0f - opacity) * S[u][c] + opacity * e;
            // The lower limit comes first and is written so that NaN fails the comparison and
            // becomes 0. After both limits the conversion to 16 bits cannot overflow.
            e = e > zero ? e : zero;
            e = e < one ? e : one;
            q[c] = __builtin_convertvector(__builtin_convertvector(e * scale, PI16), PU16);
        }
        const PU32 rg = __builtin_shufflevector(q[0], q[1], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        const PU32 bb = __builtin_shufflevector(q[2], q[2], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0,
                                                1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        // Puts the planes back into pixel order. Together the two stores below write 48 values,
        // the same span that was read.
        const PU32 o0 = (PU32)_mm512_permutex2var_epi16((__m512i)rg, _mm512_load_si512(kPut[0]), (__m512i)bb);
        const PU32 o1 = (PU32)_mm512_permutex2var_epi16((__m512i)rg, _mm512_load_si512(kPut[1]), (__m512i)bb);
        const PU16 o1lo = __builtin_shufflevector(o1, o1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        std::memcpy(out + 48 * u, &o0, sizeof o0);
        std::memcpy(out + 48 * u + 32, &o1lo, sizeof o1lo);
    }
}

// Groups handled per call in the main loop, here 32 pixels.
constexpr int kProtectGroups = 2;

MP_AVX512_TARGET void ProtectRowsAVX512(const TaskFuncParams& t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * w * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        std::size_t x = 0;
        // Pairs of groups first, then single groups, then the rest: a row of 117 pixels takes
        // three pairs, one group and a tail of 5 pixels.
        for (; x + 16 * kProtectGroups <= w; x += 16 * kProtectGroups)
            ProtectGroups<kProtectGroups>(t.params, job.strength, job.layeropa, in + 3 * x, out + 3 * x);
        for (; x + 16 <= w; x += 16)
            ProtectGroups<1>(t.params, job.strength, job.layeropa, in + 3 * x, out + 3 * x);
        if (x < w) {
            // The tail through a group of 16 (zeros beyond the row).
            alignas(64) unsigned short tail[48] = {};
            // Only the real pixels are copied back. Storing the whole group would run into the
            // next row, or past the end of the image on the last one.
            const std::size_t n = (w - x) * 3;
            std::memcpy(tail, in + 3 * x, n * sizeof(unsigned short));
            ProtectGroups<1>(t.params, job.strength, job.layeropa, tail, tail);
            std::memcpy(out + 3 * x, tail, n * sizeof(unsigned short));
        }
    }
}
#undef MP_AVX512_TARGET
#endif

// Picks the quickest path that fits the layer. Without shapes, and with a method that keeps the
// effect, whole rows or blocks can be processed; otherwise each pixel goes through the blend chain
// with ProtectPixel.
void HighlightProtectTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* p = t.params;
    if (p->geometry_needed == 0 && MP_LayerMethodKeepsEffect(job.layertype)) {
#if defined(__x86_64__) || defined(__i386__)
        // This path writes the destination itself, opacity included, so the task must return here
        // and not run the block loop as well.
        if (g_protectRunBits == 512) {
            ProtectRowsAVX512(t);
            return;
        }
#endif
        // ProtectBlock fills the effect and mask planes of the block; storing the pixels is left
        // to MP_FrameBlendBlocks.
        MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int, int, int n, const unsigned short* in) {
            MP_FrameLoadPlanes(in, n, b.S);
            ProtectBlock(p, job.strength, b, n);
        });
        return;
    }
    MP_FrameBlendRows(t, [&](int, int, const float S[3], float F[3]) {
        ProtectPixel(p, job.strength, S, F);
        return 1.0f;
    });
}

}  // namespace

// Takes effect from the next call on, as a running call has its path fixed in g_protectRunBits.
// The return value is the width that will really be used, which may be smaller than the one asked
// for.
int MP_HighlightProtectLimitVectors(int bits)
{
    g_protectBits.store(bits, std::memory_order_relaxed);
    return ProtectBits();
}

int MP_calcPixelHighlightRecover(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* plane = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    // The scratch buffer is requested only if the plane exists, so one test covers both. Plane and
    // colmap are freed on each way out after this; the scratch buffer is not released here.
    unsigned short* result = plane ? MP_GetBuffer(pixels * 6) : nullptr;
    if (!result) {
        MP_Free(plane);
        return -1;
    }
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    // If this allocation fails, the run goes on with a null colmap instead of returning an error.
    auto* colmap = perPixel ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    // The first iteration and the blend read the source, the last writes the
    // destination: two images give the result of the source, as one does.
    if (colmap)
        MP_TMcalcColmap(params->p[0][0], source, colmap, width, height);
    MP_FrameBeginJob(width, height, source, result, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    // At least 1 for a slider value of 0 or more, and needed by the table task that follows.
    job.exponent = 1.0f + MP_SliderValue(params, 2);
    MP_RunTableTask(HighlightRecoverTableTask, params);
    job.lummap16 = plane;
    job.colmap = colmap;
    MP_RunLuminancePlane(MP_MT_LuminancePlanePerPixelTask, params, height);
    // Order matters for the next steps: luminance, power table, blur. Each one rewrites the same
    // plane.
    MP_RunLuminancePlane(HighlightRecoverPowerTask, params, height);
    const float p1 = MP_SliderValue(params, 1);
    const float M = static_cast<float>(std::max(width, height));
    // The radius grows with the square of the slider and with the longer side, and is always even.
    // At 3000 pixels and a slider value of 0.5: 3000 * 0.0385 * 0.5 = 57.75, cut to 57, so the
    // radius is 114.
    const int radius = 2 * static_cast<int>(M * (p1 * p1 * 0.15f + 0.001f) * 0.5f);
    if (BlurRecoverPlane(width, height, plane, radius) != MP_SUCCESS) {
        MP_Free(colmap);
        MP_Free(plane);
        return -1;
    }

    job.strength = MP_SliderValue(params, 0);
    const bool blend = MP_OperatorNeedsComposition(job, params);
    // The iterations run source to result, result to result twice, then result to dest. If a blend
    // follows, the last one stays in result too, so the source is still intact when the blend
    // reads it, even where source and dest are one image.
    for (int j = 0; j < 4; ++j) {
        job.source = j == 0 ? source : result;
        job.dest = j == 3 && !blend ? dest : result;
        MP_RunOperatorQuietPasses(HighlightRecoverTask, params, height);
        MP_ReportKernelProgress(static_cast<float>(j + 1) * 0.25f);
    }
    if (blend) {
        // The loop left job.source on the scratch buffer, so the original has to be set again
        // before the blend.
        job.source = source;
        job.dest = dest;
        job.effect = result;
        MP_RunOperatorQuietPasses(HighlightRecoverBlendTask, params, height);
    }
    MP_Free(colmap);
    MP_Free(plane);
    return 0;
}

int MP_calcPixelHighlightProtect(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                 MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // One to ten passes for slider values 0 to 1, truncated: 0.5 gives 5.
    const int n = static_cast<int>(MP_SliderValue(params, 0) * 9.0f + 1.0f);
    // Falls as the number of passes grows, so each pass gets a smaller exponent when there are
    // more of them: 0.975 for one pass, 0.707 for ten.
    const float c = std::sqrt(static_cast<float>(20 - n) / 20.0f);
    float g = c * 0.45f * MP_SliderValue(params, 2) + 0.25f;
    if (g < 0.5f)
        g *= 0.25f;
    // The two pieces meet at g = 0.5, where both give P = 1.25; below it the exponent rises at a
    // quarter of the rate. The smallest g of 0.25 is first reduced to 0.0625 and gives P = 0.625.
    // A reduced g is under 0.125, so it takes the second branch here.
    const float P = g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.exponent = P;
    // The inverse of the curve's value at full scale, so the last table entry comes out at 1.
    job.tableconstant = 1.0f / std::pow(std::log(2.0f), P);
    job.strength = MP_SliderValue(params, 1);
    MP_RunTableTask(HighlightProtectTableTask, params, MP_GetThreadCount());
    // Fixed once before the passes, so that all bands and passes take the same path even if the
    // limit is changed meanwhile.
    g_protectRunBits = ProtectBits();
    // With two images every pass computes the same destination from the
    // unchanged source: one pass gives the result.
    const int passes = source == dest ? n : 1;
    // In place, each pass works on the result of the one before, which is how the pass count
    // strengthens the effect.
    for (int i = 0; i < passes; ++i)
        MP_RunOperatorQuietPasses(HighlightProtectTask, params, height);
    return 0;
}
