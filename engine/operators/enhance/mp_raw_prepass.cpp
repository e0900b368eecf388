// Combined pre-pass of a freshly decoded RAW photograph: flattening of
// low-contrast 3 x 3 neighbourhoods, shadow desaturation, white-balance gains
// and two colour matrices in one pass. The result goes to the scratch buffer
// and is copied to the destination when the call runs in place; two images
// take it directly.

#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>


namespace {

struct SPrePassJob
{
    int width;
    int height;
    float s;       // flattening strength, < 0 off
    float s4;      // s^4
    float sq;      // s^0.25
    float d;       // shadow desaturation
    float gain[3]; // white-balance gains
    float m1[9];
    float m2[9];
    float lum[3];
    int k[3];      // 14-bit luminance weights (of 16383)
    bool panorama;
    const unsigned short* source;
    unsigned short* work;
    int* rings;    // per band of a pass: luminance of three rows, then column statistics
};

// Weights beyond 0..1 come from records, not from the program: 64-bit sums.
inline int Lum14(const SPrePassJob& job, const unsigned short* px)
{
    return static_cast<int>((std::int64_t(job.k[0]) * px[0] + std::int64_t(job.k[1]) * px[1] +
                             std::int64_t(job.k[2]) * px[2]) >> 14);
}

// Luminance extremes and sum of one column of the 3-row window.
struct SColumn
{
    int lo;
    int hi;
    int sum;
};

constexpr int kSpan = 64;

// Ints of one band's rings: three luminance rows and a row of SColumn.
inline std::size_t RingInts(int width)
{
    static_assert(sizeof(SColumn) == 3 * sizeof(int));
    return static_cast<std::size_t>(width) * 6;
}

// Pixels of a row span as planes, their window statistics (range 0: no
// flattening) and the results; padded to a multiple of four.
struct SSpan
{
    alignas(16) float R[kSpan + 4], G[kSpan + 4], B[kSpan + 4];
    alignas(16) int range[kSpan + 4], sum[kSpan + 4], n[kSpan + 4];
    alignas(16) int out[3][kSpan + 4];
};

// std::trunc: values of 2^23 and more (and NaN, infinities) are integral.
inline __m128 Trunc(__m128 v)
{
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 small = _mm_cmplt_ps(_mm_andnot_ps(sign, v), _mm_set1_ps(8388608.0f));
    const __m128 t = _mm_or_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(v)), _mm_and_ps(v, sign));
    return MP_RAWSelect(small, t, v);
}

// v > 0 ? (v < 65535 ? (int)v : 65535) : 0.
inline __m128i Store16(__m128 v)
{
    const __m128 top = _mm_set1_ps(65535.0f);
    const __m128 below = _mm_cmplt_ps(v, top);
    const __m128i t = _mm_cvttps_epi32(_mm_and_ps(below, v));
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_castps_si128(below), t),
                                   _mm_andnot_si128(_mm_castps_si128(below), _mm_set1_epi32(65535)));
    return _mm_and_si128(r, _mm_castps_si128(_mm_cmpgt_ps(v, _mm_setzero_ps())));
}

inline __m128 Row3(const float* a, __m128 R, __m128 G, __m128 B)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(a[0]), R), _mm_mul_ps(_mm_set1_ps(a[1]), G)),
                      _mm_mul_ps(_mm_set1_ps(a[2]), B));
}

// Flattening, desaturation, gains and matrices of the span, four pixels at a
// time in the per-pixel operations' order (same bytes).
void ColourSpan(const SPrePassJob& job, SSpan& sp, int n)
{
    const __m128 lr = _mm_set1_ps(job.lum[0]), lg = _mm_set1_ps(job.lum[1]), lb = _mm_set1_ps(job.lum[2]);
    const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f), two = _mm_set1_ps(2.0f);
    const __m128 full = _mm_set1_ps(65535.0f), inv = _mm_set1_ps(MP_INV65535);
    const __m128 rangeScale = _mm_set1_ps((1.0f - job.s4) * 10.0f + 1.0f), eps = _mm_set1_ps(0.001f);
    const __m128 q = _mm_set1_ps(job.sq), q1 = _mm_set1_ps(1.0f - job.sq);
    const __m128 d = _mm_set1_ps(job.d), d1 = _mm_set1_ps(1.0f - job.d);
    const __m128 gain[3] = {_mm_set1_ps(job.gain[0]), _mm_set1_ps(job.gain[1]), _mm_set1_ps(job.gain[2])};
    for (int i = 0; i < n; i += 4) {
        __m128 C[3] = {_mm_load_ps(sp.R + i), _mm_load_ps(sp.G + i), _mm_load_ps(sp.B + i)};
        const __m128i range = _mm_load_si128(reinterpret_cast<const __m128i*>(sp.range + i));
        const __m128 flat = _mm_castsi128_ps(_mm_cmpgt_epi32(range, _mm_setzero_si128()));
        if (_mm_movemask_ps(flat) != 0) {
            const __m128 Z = Trunc(_mm_mul_ps(
                _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(C[1], lg), _mm_mul_ps(C[0], lr)), _mm_mul_ps(C[2], lb)),
                           inv),
                full));
            const __m128 mean = _mm_div_ps(_mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(sp.sum + i))),
                                           _mm_cvtepi32_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(sp.n + i))));
            // std::min(v, 1) is 1 < v ? 1 : v, as _mm_min_ps(1, v).
            const __m128 J = _mm_sub_ps(
                one, _mm_min_ps(one, _mm_div_ps(_mm_mul_ps(rangeScale, _mm_cvtepi32_ps(range)), full)));
            const __m128 K = _mm_div_ps(_mm_div_ps(mean, full), _mm_add_ps(_mm_div_ps(Z, full), eps));
            const __m128 J1 = _mm_sub_ps(one, J);
            for (__m128& c : C) {
                const __m128 f = _mm_add_ps(
                    _mm_mul_ps(q1, c), _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(K, c), J), _mm_mul_ps(J1, c)), q));
                c = MP_RAWSelect(flat, f, c);
            }
        }
        const __m128 Y =
            _mm_div_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(C[1], lg), _mm_mul_ps(C[0], lr)), _mm_mul_ps(C[2], lb)), full);
        const __m128 dark = _mm_cmplt_ps(Y, half);
        if (_mm_movemask_ps(dark) != 0) {
            const __m128 E = _mm_mul_ps(_mm_sub_ps(half, Y), two);
            const __m128 E2 = _mm_mul_ps(E, E);
            const __m128 grey = _mm_mul_ps(_mm_mul_ps(Y, E2), full);
            const __m128 E21 = _mm_sub_ps(one, E2);
            for (__m128& c : C) {
                const __m128 f = _mm_add_ps(_mm_mul_ps(d1, c), _mm_mul_ps(_mm_add_ps(_mm_mul_ps(E21, c), grey), d));
                c = MP_RAWSelect(dark, f, c);
            }
        }
        for (int c = 0; c < 3; ++c)
            C[c] = _mm_mul_ps(C[c], gain[c]);
        const __m128 R1 = Row3(job.m1, C[0], C[1], C[2]), G1 = Row3(job.m1 + 3, C[0], C[1], C[2]),
                     B1 = Row3(job.m1 + 6, C[0], C[1], C[2]);
        for (int c = 0; c < 3; ++c)
            _mm_store_si128(reinterpret_cast<__m128i*>(sp.out[c] + i), Store16(Row3(job.m2 + 3 * c, R1, G1, B1)));
    }
}

void CombinedPrePassTask(TaskFuncParams t)
{
    const SPrePassJob& job = *static_cast<const SPrePassJob*>(t.job);
    const int w = job.width, h = job.height;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    const bool flatten = job.s >= 0.0f;
    // Luminance of the window rows (a ring of three: rows y - 1, y and y + 1
    // have different remainders) and the column statistics of a row.
    int* ring = job.rings + static_cast<std::size_t>(t.task_index) * RingInts(w);
    auto* cols = reinterpret_cast<SColumn*>(ring + static_cast<std::size_t>(w) * 3);
    auto lumRow = [&](int yy) { return ring + static_cast<std::size_t>(yy % 3) * static_cast<std::size_t>(w); };
    auto fillRow = [&](int yy) {
        const unsigned short* r = job.source + static_cast<std::size_t>(yy) * pitch;
        int* l = lumRow(yy);
        for (int x = 0; x < w; ++x)
            l[x] = Lum14(job, r + 3 * static_cast<std::size_t>(x));
    };
    if (flatten) {
        for (int yy = std::max(0, t.y0 - 1); yy <= std::min(h - 1, t.y0); ++yy)
            fillRow(yy);
    }
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* in = job.source + static_cast<std::size_t>(y) * pitch;
        unsigned short* out = job.work + static_cast<std::size_t>(y) * pitch;
        int nrows = 0;
        if (flatten) {
            if (y + 1 < h)
                fillRow(y + 1);
            const int* rows[3];
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                rows[nrows++] = lumRow(yy);
            for (int x = 0; x < w; ++x) {
                SColumn c{rows[0][x], rows[0][x], rows[0][x]};
                for (int k = 1; k < nrows; ++k) {
                    const int v = rows[k][x];
                    c.lo = std::min(c.lo, v);
                    c.hi = std::max(c.hi, v);
                    c.sum += v;
                }
                cols[static_cast<std::size_t>(x)] = c;
            }
        }
        for (int x0 = 0; x0 < w; x0 += kSpan) {
            const int n = std::min(kSpan, w - x0);
            SSpan sp;
            for (int i = 0; i < n; ++i) {
                const int x = x0 + i;
                const unsigned short* px = in + 3 * static_cast<std::size_t>(x);
                sp.R[i] = px[0];
                sp.G[i] = px[1];
                sp.B[i] = px[2];
                sp.range[i] = 0;
                sp.sum[i] = 0;
                sp.n[i] = 1;
                if (!flatten)
                    continue;
                int lo = cols[static_cast<std::size_t>(x)].lo, hi = cols[static_cast<std::size_t>(x)].hi;
                int sum = cols[static_cast<std::size_t>(x)].sum, cnt = nrows;
                auto add = [&](int xx) {
                    const SColumn& c = cols[static_cast<std::size_t>(xx)];
                    lo = std::min(lo, c.lo);
                    hi = std::max(hi, c.hi);
                    sum += c.sum;
                    cnt += nrows;
                };
                if (x > 0)
                    add(x - 1);
                else if (job.panorama && w > 1)
                    add(w - 1);
                if (x + 1 < w)
                    add(x + 1);
                else if (job.panorama && w > 1)
                    add(0);
                sp.range[i] = hi - lo;
                sp.sum[i] = sum;
                sp.n[i] = cnt;
            }
            for (int i = n; i < ((n + 3) & ~3); ++i) {
                sp.R[i] = sp.G[i] = sp.B[i] = 0.0f;
                sp.range[i] = sp.sum[i] = 0;
                sp.n[i] = 1;
            }
            ColourSpan(job, sp, n);
            unsigned short* o = out + 3 * static_cast<std::size_t>(x0);
            for (int i = 0; i < n; ++i, o += 3) {
                o[0] = static_cast<unsigned short>(sp.out[0][i]);
                o[1] = static_cast<unsigned short>(sp.out[1][i]);
                o[2] = static_cast<unsigned short>(sp.out[2][i]);
            }
        }
    }
}

}  // namespace

int MP_calcPixelCombinedPrePass(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // Rows y - 1 and y + 1 are read after other bands may have written
    // theirs: in place the result goes to the scratch buffer first.
    const bool inPlace = source == dest;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    const int bands = MP_MT_GetBandCount();
    auto* rings = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(bands) * RingInts(width) * sizeof(int)));
    unsigned short* work = rings ? (inPlace ? MP_GetBuffer(bytes) : dest) : nullptr;
    if (!work) {
        MP_Free(rings);
        return -1;
    }
    SPrePassJob job{};
    job.width = width;
    job.height = height;
    job.s = params->p[0][0];
    job.s4 = std::pow(job.s, 4.0f);
    job.sq = std::pow(job.s, 0.25f);
    job.d = params->p[1][0];
    const float* wv = params->p[2];
    // The mean of three equal white values is that value exactly: white
    // (1, 1, 1) gives the gains 1.
    const float m = (wv[0] + wv[1] + wv[2]) / 3.0f + 1.0f;
    for (int c = 0; c < 3; ++c)
        job.gain[c] = m - wv[c];
    for (int i = 0; i < 9; ++i) {
        job.m1[i] = params->p[3][i];
        job.m2[i] = params->p[4][i];
    }
    job.lum[0] = params->lumr;
    job.lum[1] = params->lumg;
    job.lum[2] = params->lumb;
    // Weights from a record are limited (NaN included) before they turn into integers.
    auto k14 = [](float f) { return static_cast<int>((f > -4.0f ? (f < 4.0f ? f : 4.0f) : -4.0f) * 16383.0f); };
    job.k[0] = k14(params->lumr);
    job.k[1] = k14(params->lumg);
    job.k[2] = k14(params->lumb);
    job.panorama = MP_GetPanoramaMode() != 0;
    job.source = source;
    job.work = work;
    job.rings = rings;
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    MP_MT_RunOperatorPasses(CombinedPrePassTask, &t, height, [](float, void*) {}, nullptr);
    if (inPlace)
        MP_FrameCopyScratch(work, dest, width, height);
    MP_Free(rings);
    return 0;
}
