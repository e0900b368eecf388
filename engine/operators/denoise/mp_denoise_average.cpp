// Average denoise: each pixel pulled toward its 3 x 3 mean, less where the
// luminance of its neighbours differs from its own; and the light averaging
// pass that the chain alternates with its light sharpen pass. Run in place,
// both write the scratch image, which the driver copies to the destination;
// with two images they write the destination directly.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_rgb_planes.h"
#include "engine/runtime/mp_settings.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using denoise::LeftColumn;
using denoise::RightColumn;
using denoise::Row;

// 1 / (9 * 65535)
constexpr float kNinthUnit = 1.6954469e-6f;

// Luminance weights of these two operators: the factors times 16383, not
// 16384 (limited to -4..4, so that the 64-bit sums cannot overflow).
struct SWeights
{
    int64_t r, g, b;
};

inline int64_t Weight16383(float f)
{
    const float v = f > -4.0f ? (f < 4.0f ? f : 4.0f) : (f <= -4.0f ? -4.0f : 0.0f);
    return static_cast<int64_t>(static_cast<int>(v * 16383.0f));
}

inline SWeights Weights(const MP_Params* p)
{
    return {Weight16383(p->lumr), Weight16383(p->lumg), Weight16383(p->lumb)};
}

inline int Luminance(const SWeights& w, const unsigned short* px)
{
    return static_cast<int>((w.r * px[0] + w.g * px[1] + w.b * px[2]) >> 14);
}

// One column of the window: the luminance of its three rows and its channel sums.
struct SColumn
{
    int lum[3];
    int sum[3];
};

inline SColumn ColumnAt(const unsigned short* const rows[3], std::size_t offset, const SWeights& w)
{
    SColumn c;
    for (int r = 0; r < 3; ++r)
        c.lum[r] = Luminance(w, rows[r] + offset);
    for (int ch = 0; ch < 3; ++ch)
        c.sum[ch] = rows[0][offset + ch] + rows[1][offset + ch] + rows[2][offset + ch];
    return c;
}

// Result of one pixel on the unit scale from its source S and the three
// window columns l, c, r (the centre is c.lum[1]).
inline void AveragePixel(const MP_Params* p, const float S[3], const SColumn& l, const SColumn& c, const SColumn& r,
                         float F[3])
{
    const int Yc = MP_TableIndex((p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2]) * 65535.0f);
    float a = 0.0f;
    for (int row = 0; row < 3; ++row) {
        a += MP_OperatorTable[std::abs(Yc - l.lum[row]) & 0xFFFF];
        if (row != 1)
            a += MP_OperatorTable[std::abs(Yc - c.lum[row]) & 0xFFFF];
        a += MP_OperatorTable[std::abs(Yc - r.lum[row]) & 0xFFFF];
    }
    const float k = a * 0.11111111f;
    const float m = MP_MaskCurveTable[Yc];
    const float mean = (1.0f - k) * kNinthUnit;
    for (int ch = 0; ch < 3; ++ch) {
        const float A = static_cast<float>(l.sum[ch] + c.sum[ch] + r.sum[ch]) * mean + k * S[ch];
        F[ch] = (1.0f - m) * S[ch] + m * A;
    }
}

void AverageTableTask(TaskFuncParams t)
{
    MP_MT_SplineTableTask(t);
    MP_MT_PowerTableTask(t);
}

void AverageTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SWeights wt = Weights(t.params);
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* const rows[3] = {Row(job.source, y - 1, h, pitch), Row(job.source, y, h, pitch),
                                               Row(job.source, y + 1, h, pitch)};
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * pitch;
        SColumn l = ColumnAt(rows, static_cast<std::size_t>(LeftColumn(0, w, panorama)) * 3, wt);
        SColumn c = ColumnAt(rows, 0, wt);
        for (int x = 0; x < w; ++x) {
            const SColumn r = ColumnAt(rows, static_cast<std::size_t>(RightColumn(x, w, panorama)) * 3, wt);
            const std::size_t i = static_cast<std::size_t>(x) * 3;
            float S[3], F[3];
            MP_UnitLoad(S, rows[1] + i);
            AveragePixel(t.params, S, l, c, r, F);
            for (int ch = 0; ch < 3; ++ch)
                out[i + ch] = MP_UnitStore(F[ch] > 0.0f ? (F[ch] < 1.0f ? F[ch] : 1.0f) : 0.0f);
            l = c;
            c = r;
        }
    }
}

// Rows in loops built for the vectoriser (the table reads become gathers on
// AVX2), with the operations and the order of AveragePixel, so the bytes are
// those of AverageTask. Used when the luminance sums fit 32 bits.
#if defined(__SANITIZE_THREAD__)
#define MP_AVERAGE_VECTOR_LOOP __attribute__((optimize("no-trapping-math")))
#else
#define MP_AVERAGE_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("no-trapping-math")))
#endif

// Luminance of each pixel of a row: entry x + 1 for column x.
MP_AVERAGE_VECTOR_LOOP void RowLuminance(const unsigned short* row, int w, int wr, int wg, int wb, int* lum)
{
    for (int x = 0; x < w; ++x)
        lum[x + 1] = (wr * row[3 * x] + wg * row[3 * x + 1] + wb * row[3 * x + 2]) >> 14;
}

// Centre luminance index of each pixel, from its unit values.
MP_AVERAGE_VECTOR_LOOP void RowCentre(const unsigned short* row, int w, float lr, float lg, float lb, int* Yc)
{
    for (int x = 0; x < w; ++x) {
        const float v = (lr * (static_cast<float>(row[3 * x]) * MP_INV65535) +
                         lg * (static_cast<float>(row[3 * x + 1]) * MP_INV65535) +
                         lb * (static_cast<float>(row[3 * x + 2]) * MP_INV65535)) *
                        65535.0f;
        Yc[x] = v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0;
    }
}

inline int AbsDiff16(int a, int b)
{
    const int d = a - b;
    return (d < 0 ? -d : d) & 0xFFFF;
}

// k = (sum of the eight difference weights) / 9 and the mask value of each pixel.
MP_AVERAGE_VECTOR_LOOP void RowWeights(const int* Yc, const int* l0, const int* l1, const int* l2, int w,
                                       const float* table, const float* mask, float* k, float* m)
{
    for (int x = 0; x < w; ++x) {
        const int c = Yc[x];
        float a = 0.0f;
        a += table[AbsDiff16(c, l0[x])];
        a += table[AbsDiff16(c, l0[x + 1])];
        a += table[AbsDiff16(c, l0[x + 2])];
        a += table[AbsDiff16(c, l1[x])];
        a += table[AbsDiff16(c, l1[x + 2])];
        a += table[AbsDiff16(c, l2[x])];
        a += table[AbsDiff16(c, l2[x + 1])];
        a += table[AbsDiff16(c, l2[x + 2])];
        k[x] = a * 0.11111111f;
        m[x] = mask[c];
    }
}

// Channel sums of the three rows per sample: entry i + 3 for sample i.
MP_AVERAGE_VECTOR_LOOP void ColumnSums(const unsigned short* up, const unsigned short* mid, const unsigned short* down,
                                       std::size_t samples, int* sum)
{
    for (std::size_t i = 0; i < samples; ++i)
        sum[i + 3] = int(up[i]) + int(mid[i]) + int(down[i]);
}

#if defined(__SSE2__)
// Values of four pixels spread over their twelve samples: 0 0 0 1 | 1 1 2 2 | 2 3 3 3.
inline void SpreadToSamples(__m128 v, __m128 out[3])
{
    out[0] = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 0, 0));
    out[1] = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 1, 1));
    out[2] = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 2));
}

// The twelve samples of four RGB48 pixels as three vectors of ints.
inline void LoadSamples12(const unsigned short* px, __m128i out[3])
{
    const __m128i none = _mm_setzero_si128();
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(px + 8));
    out[0] = _mm_unpacklo_epi16(lo, none);
    out[1] = _mm_unpackhi_epi16(lo, none);
    out[2] = _mm_unpacklo_epi16(hi, none);
}

// Three vectors of ints in 0..65535 stored as twelve samples.
inline void StoreSamples12(const __m128i v[3], unsigned short* px)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), MP_PackLow16(v[0], v[1]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 8), MP_PackLow16(v[2], v[2]));
}

// Sums of three neighbouring columns of the samples at s (entry i + 3 for sample i).
inline __m128i ColumnTriple(const int* s)
{
    return _mm_add_epi32(_mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3))),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 6)));
}
#endif

// The row buffers of a band task: a block of ints and one of floats, kept by
// each thread between tasks (a fresh block a task costs page faults), not cleared.
struct SRowBlock
{
    int* ints;
    float* floats;
    SRowBlock(std::size_t intCount, std::size_t floatCount)
    {
        thread_local std::vector<int> t_ints;
        thread_local std::vector<float> t_floats;
        if (t_ints.size() < intCount)
            t_ints.resize(intCount);
        if (t_floats.size() < floatCount)
            t_floats.resize(floatCount);
        ints = t_ints.data();
        floats = t_floats.data();
    }
};

// The result of samples [i, i + 3n) of a row from the centre row, the channel
// sums (entry i + 3 for sample i) and k, m of each pixel: the operations and
// their order of AveragePixel, four pixels a step on SSE2.
void StoreAverageRow(const unsigned short* centre, const int* sum, const float* k, const float* m, std::size_t n,
                     unsigned short* out)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), ninth = _mm_set1_ps(kNinthUnit);
    const __m128 unit = _mm_set1_ps(MP_INV65535), scale = _mm_set1_ps(65535.0f);
    for (; x + 4 <= n; x += 4) {
        const std::size_t i = 3 * x;
        const __m128 k4 = _mm_loadu_ps(k + x);
        __m128 K[3], M[3], A[3];
        SpreadToSamples(k4, K);
        SpreadToSamples(_mm_loadu_ps(m + x), M);
        SpreadToSamples(_mm_mul_ps(_mm_sub_ps(one, k4), ninth), A);
        __m128i src[3], res[3];
        LoadSamples12(centre + i, src);
        for (int j = 0; j < 3; ++j) {
            const __m128 S = _mm_mul_ps(_mm_cvtepi32_ps(src[j]), unit);
            const __m128 a = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(ColumnTriple(sum + i + 4 * j)), A[j]),
                                        _mm_mul_ps(K[j], S));
            const __m128 F = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, M[j]), S), _mm_mul_ps(M[j], a));
            // F is finite: min and max limit it as the selects below do.
            res[j] = _mm_cvttps_epi32(_mm_mul_ps(_mm_min_ps(_mm_max_ps(F, zero), one), scale));
        }
        StoreSamples12(res, out + i);
    }
#endif
    for (; x < n; ++x) {
        const float mean = (1.0f - k[x]) * kNinthUnit;
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const std::size_t i = 3 * x + ch;
            const float S = static_cast<float>(centre[i]) * MP_INV65535;
            const float A = static_cast<float>(sum[i] + sum[i + 3] + sum[i + 6]) * mean + k[x] * S;
            const float F = (1.0f - m[x]) * S + m[x] * A;
            out[i] = MP_UnitStore(F > 0.0f ? (F < 1.0f ? F : 1.0f) : 0.0f);
        }
    }
}

void AverageRowsTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SWeights wt = Weights(t.params);
    const MP_Params* p = t.params;
    const std::size_t n = static_cast<std::size_t>(w), pitch = n * 3;
    // Three luminance rows, centre indices, weights, sums.
    const SRowBlock block(3 * (n + 2) + n + pitch + 6, 2 * n);
    int* lum[3] = {block.ints, block.ints + (n + 2), block.ints + 2 * (n + 2)};
    int* Yc = block.ints + 3 * (n + 2);
    int* sum = Yc + n;
    float* k = block.floats;
    float* m = k + n;
    const std::size_t left = static_cast<std::size_t>(LeftColumn(0, w, panorama));
    const std::size_t right = static_cast<std::size_t>(RightColumn(w - 1, w, panorama));
    auto rowLuminance = [&](const unsigned short* row, int* out) {
        RowLuminance(row, w, int(wt.r), int(wt.g), int(wt.b), out);
        out[0] = out[left + 1];
        out[n + 1] = out[right + 1];
    };
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* const rows[3] = {Row(job.source, y - 1, h, pitch), Row(job.source, y, h, pitch),
                                               Row(job.source, y + 1, h, pitch)};
        if (y == t.y0) {
            for (int r = 0; r < 3; ++r)
                rowLuminance(rows[r], lum[r]);
        } else {
            // Rows y - 1 and y are the previous row's y and y + 1 (clamped).
            int* const first = lum[0];
            lum[0] = lum[1];
            lum[1] = lum[2];
            lum[2] = first;
            rowLuminance(rows[2], lum[2]);
        }
        RowCentre(rows[1], w, p->lumr, p->lumg, p->lumb, Yc);
        RowWeights(Yc, lum[0], lum[1], lum[2], w, MP_OperatorTable, MP_MaskCurveTable, k, m);
        ColumnSums(rows[0], rows[1], rows[2], pitch, sum);
        for (int ch = 0; ch < 3; ++ch) {
            sum[ch] = sum[3 * left + 3 + ch];
            sum[pitch + 3 + ch] = sum[3 * right + 3 + ch];
        }
        StoreAverageRow(rows[1], sum, k, m, n, job.dest + static_cast<std::size_t>(y) * pitch);
    }
}

// ---- Light averaging pass ---------------------------------------------------------

// Result of pixel (x, y), before the store: the samples are the clamped rows
// and the columns inside the image, or in panorama mode the wrapped columns
// and the rows inside the image.
inline void SubAveragePixel(const MP_OperatorJob& job, const SWeights& wt, int u, int x, int y, bool panorama,
                            float out[3])
{
    const int w = job.width, h = job.height;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    const unsigned short* rows[3];
    std::size_t cols[3];
    int nr = 0, nc = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const int yy = y + dy;
        if (panorama && (yy < 0 || yy >= h))
            continue;
        rows[nr++] = Row(job.source, yy, h, pitch);
    }
    for (int dx = -1; dx <= 1; ++dx) {
        int xx = x + dx;
        if (xx < 0 || xx >= w) {
            if (!panorama)
                continue;
            xx = xx < 0 ? w - 1 : 0;
        }
        cols[nc++] = static_cast<std::size_t>(xx) * 3;
    }
    const int n = nr * nc;
    int64_t sum[3] = {0, 0, 0};
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += rows[r][cols[c] + ch];
    const unsigned short* S = job.source + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 3;
    const int64_t Yc = Luminance(wt, S);
    // wr * sum needs 34 bits.
    const int64_t Ym = ((wt.r * sum[0] + wt.g * sum[1] + wt.b * sum[2]) / n) >> 14;
    const int64_t d = Yc - ((((16384 - u) * Yc + u * Ym) >> 14) / n);
    const float rn = 1.0f / static_cast<float>(n);
    const float hd = static_cast<float>(d < 0 ? -d : d) * rn * MP_INV65535;
    const float e = job.weight, f = job.strength;
    const float q = rn * e * (1.0f - hd) * f;
    const float p = 1.0f - f + ((1.0f - e) * (1.0f - hd) + hd) * f;
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = static_cast<float>(sum[ch]) * q + static_cast<float>(S[ch]) * p;
}

template <bool Geometry>
void SubAverageTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SWeights wt = Weights(t.params);
    const int u = static_cast<int>(job.weight * 16384.0f);
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 3;
            const unsigned short* in = job.source + i;
            unsigned short* out = job.dest + i;
            const float g = Geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, job.geometryrow, t.params) : 1.0f;
            if (g <= 0.0f) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            float v[3];
            SubAveragePixel(job, wt, u, x, y, panorama, v);
            for (int c = 0; c < 3; ++c)
                out[c] = denoise::Store16(g < 1.0f ? (1.0f - g) * static_cast<float>(in[c]) + g * v[c] : v[c]);
        }
    }
}

// Rows of the light averaging pass without shapes, for luminance weights
// that are not negative and sum to at most 32767: every luminance product sum
// then fits 31 bits. The window's weighted sum A = sum of t = wr R + wg G + wb B
// over its samples is split into the parts t >> 14 and t & 16383, summed per
// column; (A / n) >> 14 = (sum(t >> 14) + (sum(t & 16383) >> 14)) / n. The
// divisions by n <= 9 of values below 2^21 are exact in float. The rest are
// the operations of SubAveragePixel in its order, so the bytes are its bytes.

// How the pixel is mixed with its window: u, e and f.
struct SSubMix
{
    int u;
    float e, f;
};

// Adds a row's luminance parts and samples to the column sums (entry x + 1, samples 3 x + 3);
// the first row of a window sets them.
MP_AVERAGE_VECTOR_LOOP void SubColumns(const unsigned short* row, int w, int wr, int wg, int wb, bool first, int* hi,
                                       int* lo, int* cs)
{
    for (int x = 0; x < w; ++x) {
        const int t = wr * row[3 * x] + wg * row[3 * x + 1] + wb * row[3 * x + 2];
        hi[x + 1] = (first ? 0 : hi[x + 1]) + (t >> 14);
        lo[x + 1] = (first ? 0 : lo[x + 1]) + (t & 16383);
    }
    for (int i = 0; i < 3 * w; ++i)
        cs[i + 3] = (first ? 0 : cs[i + 3]) + row[i];
}

// q and p of pixels [0, w) with n samples each: out = sum * q + S * p.
MP_AVERAGE_VECTOR_LOOP void SubWeightsRow(const unsigned short* centre, int w, int wr, int wg, int wb, const int* hi,
                                          const int* lo, int n, SSubMix s, float* q, float* p)
{
    const float fn = static_cast<float>(n), rn = 1.0f / fn;
    for (int x = 0; x < w; ++x) {
        const int Yc = (wr * centre[3 * x] + wg * centre[3 * x + 1] + wb * centre[3 * x + 2]) >> 14;
        const int H = hi[x] + hi[x + 1] + hi[x + 2], L = lo[x] + lo[x + 1] + lo[x + 2];
        const int Ym = static_cast<int>(static_cast<float>(H + (L >> 14)) / fn);
        const int d = Yc - static_cast<int>(static_cast<float>(((16384 - s.u) * Yc + s.u * Ym) >> 14) / fn);
        const float hd = static_cast<float>(d < 0 ? -d : d) * rn * MP_INV65535;
        q[x] = rn * s.e * (1.0f - hd) * s.f;
        p[x] = 1.0f - s.f + ((1.0f - s.e) * (1.0f - hd) + hd) * s.f;
    }
}

inline unsigned short SubStore(int sum, unsigned short S, float q, float p)
{
    return denoise::Store16(static_cast<float>(sum) * q + static_cast<float>(S) * p);
}

void SubAverageRowsTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SWeights wt = Weights(t.params);
    const int wr = int(wt.r), wg = int(wt.g), wb = int(wt.b);
    const SSubMix mix{static_cast<int>(job.weight * 16384.0f), job.weight, job.strength};
    const std::size_t n = static_cast<std::size_t>(w), pitch = n * 3;
    // Column sums with one column either side: the wrapped columns in panorama
    // mode, else columns that add nothing (the side pixels count fewer samples).
    const SRowBlock block(2 * (n + 2) + 3 * (n + 2), 2 * n);
    int* hi = block.ints;
    int* lo = hi + (n + 2);
    int* cs = lo + (n + 2);
    float* q = block.floats;
    float* p = q + n;
    hi[0] = hi[n + 1] = lo[0] = lo[n + 1] = 0;
    std::fill_n(cs, 3, 0);
    std::fill_n(cs + pitch + 3, 3, 0);
    for (int y = t.y0; y < t.y1; ++y) {
        int nr = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            const int yy = y + dy;
            if (!panorama || (yy >= 0 && yy < h))
                SubColumns(Row(job.source, yy, h, pitch), w, wr, wg, wb, nr++ == 0, hi, lo, cs);
        }
        if (panorama) {
            hi[0] = hi[n], lo[0] = lo[n], hi[n + 1] = hi[1], lo[n + 1] = lo[1];
            for (int ch = 0; ch < 3; ++ch) {
                cs[ch] = cs[pitch + ch];
                cs[pitch + 3 + ch] = cs[3 + ch];
            }
        }
        const unsigned short* centre = job.source + static_cast<std::size_t>(y) * pitch;
        SubWeightsRow(centre, w, wr, wg, wb, hi, lo, 3 * nr, mix, q, p);
        if (!panorama) {
            // Side pixels: the columns inside the image only.
            for (std::size_t x : {std::size_t(0), n - 1})
                SubWeightsRow(centre + 3 * x, 1, wr, wg, wb, hi + x, lo + x, nr * (w > 1 ? 2 : 1), mix, q + x, p + x);
        }
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * pitch;
        std::size_t x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= n; x += 4) {
            const std::size_t i = 3 * x;
            __m128 Q[3], P[3];
            SpreadToSamples(_mm_loadu_ps(q + x), Q);
            SpreadToSamples(_mm_loadu_ps(p + x), P);
            __m128i src[3], res[3];
            LoadSamples12(centre + i, src);
            const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(65535.0f);
            for (int j = 0; j < 3; ++j) {
                const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(ColumnTriple(cs + i + 4 * j)), Q[j]),
                                            _mm_mul_ps(_mm_cvtepi32_ps(src[j]), P[j]));
                // v is finite: min and max limit it as Store16 does.
                res[j] = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, zero), top));
            }
            StoreSamples12(res, out + i);
        }
#endif
        for (; x < n; ++x)
            for (std::size_t ch = 0; ch < 3; ++ch) {
                const std::size_t i = 3 * x + ch;
                out[i] = SubStore(cs[i] + cs[i + 3] + cs[i + 6], centre[i], q[x], p[x]);
            }
    }
}

// Where the passes write: the scratch image when the run is in place (the
// rows still read the source), else the destination itself, which saves the
// copy. The scratch image is requested either way, so that a run short of
// memory fails alike.
inline unsigned short* ResultImage(const unsigned short* source, unsigned short* dest, unsigned short* scratch)
{
    return dest == source ? scratch : dest;
}

}  // namespace

void DeNoiseAverageBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const bool panorama = MP_GetPanoramaMode() != 0;
    const SWeights wt = Weights(t.params);
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const unsigned short* const rows[3] = {Row(job.source, y - 1, h, pitch), Row(job.source, y, h, pitch),
                                               Row(job.source, y + 1, h, pitch)};
        const SColumn l = ColumnAt(rows, static_cast<std::size_t>(LeftColumn(x, w, panorama)) * 3, wt);
        const SColumn c = ColumnAt(rows, static_cast<std::size_t>(x) * 3, wt);
        const SColumn r = ColumnAt(rows, static_cast<std::size_t>(RightColumn(x, w, panorama)) * 3, wt);
        AveragePixel(t.params, S, l, c, r, F);
        return 1.0f;  // the mask curve is inside F
    });
}

int MP_calcPixelDeNoiseAverage(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* scratch = denoise::ScratchImage(width, height);
    if (!scratch)
        return -1;
    unsigned short* out = ResultImage(source, dest, scratch);
    MP_FrameBeginJob(width, height, source, out, params, 2, 3);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = 1;
    job.exponent = MP_SliderValue(params, 0) + 0.005f;
    MP_RunTableTask(AverageTableTask, params, MP_GetThreadCount());
    // The row loops keep the luminance sums in 32 bits.
    const SWeights wt = Weights(params);
    const bool narrow = std::abs(wt.r) + std::abs(wt.g) + std::abs(wt.b) <= 32767;
    TaskFunc task = narrow ? AverageRowsTask : AverageTask;
    if (MP_OperatorNeedsComposition(job, params))
        task = DeNoiseAverageBlendTask;
    MP_RunOperatorMultiPass(task, params, height, 4);
    MP_FrameCopyScratch(out, dest, width, height);
    return 0;
}

int MP_calcPixelSubDeNoiseAverage(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                  MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_FrameBeginJob(width, height, source, nullptr, params, -1, 2);
    unsigned short* scratch = denoise::ScratchImage(width, height);
    if (!scratch)
        return -1;
    MP_OperatorJob& job = g_OperatorJob;
    job.dest = ResultImage(source, dest, scratch);
    job.strength = MP_SliderValue(params, 0);
    job.weight = MP_SliderValue(params, 1);
    const SWeights wt = Weights(params);
    const bool rows = wt.r >= 0 && wt.g >= 0 && wt.b >= 0 && wt.r + wt.g + wt.b <= 32767;
    TaskFunc task = rows ? SubAverageRowsTask : SubAverageTask<false>;
    if (params->geometry_needed != 0)
        task = SubAverageTask<true>;
    MP_RunOperatorMultiPass(task, params, height);
    MP_FrameCopyScratch(job.dest, dest, width, height);
    return 0;
}
