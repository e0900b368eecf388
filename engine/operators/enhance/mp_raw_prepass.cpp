// Combined pre-pass of a freshly decoded RAW photograph: flattening of
// low-contrast 3 x 3 neighbourhoods, shadow desaturation, white-balance gains
// and two colour matrices in one pass. The result goes to the scratch buffer
// and is copied to the destination when the call runs in place; two images
// take it directly.

#include "engine/operators/enhance/mp_enhance_raw.h"
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <atomic>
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
    int bits;      // vector path (PrePassBits)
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
// flattening) and the results; padded to a whole step of the colour loop
// (eight pixels on the baseline path, up to kSpan on the vector paths).
struct SSpan
{
    alignas(64) float R[2 * kSpan], G[2 * kSpan], B[2 * kSpan];
    alignas(64) int range[2 * kSpan], sum[2 * kSpan], n[2 * kSpan];
    alignas(64) int out[3][2 * kSpan];
};

using F8 = float __attribute__((vector_size(32)));
using I8 = int __attribute__((vector_size(32)));

// Whether any lane of a comparison is set (halves folded together).
__attribute__((always_inline)) inline bool AnyLane(I8 m)
{
    m |= __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3);
    m |= __builtin_shufflevector(m, m, 2, 3, 0, 1, 6, 7, 4, 5);
    m |= __builtin_shufflevector(m, m, 1, 0, 3, 2, 5, 4, 7, 6);
    return m[0] != 0;
}

// Flattening, desaturation, gains and matrices of the span, eight pixels at
// a time in the per-pixel operations' order (same bytes); built for AVX2
// beside the baseline (PrePassRows).
__attribute__((always_inline)) inline void ColourSpanBody(const SPrePassJob& job, SSpan& sp, int n)
{
    const F8 zero = {}, one = zero + 1.0f, half = zero + 0.5f, two = zero + 2.0f;
    const F8 full = zero + 65535.0f, inv = zero + MP_INV65535;
    const F8 lr = zero + job.lum[0], lg = zero + job.lum[1], lb = zero + job.lum[2];
    const F8 rangeScale = zero + ((1.0f - job.s4) * 10.0f + 1.0f), eps = zero + 0.001f;
    const F8 q = zero + job.sq, q1 = zero + (1.0f - job.sq);
    const F8 d = zero + job.d, d1 = zero + (1.0f - job.d);
    const I8 sign = I8{} + static_cast<int>(0x80000000u);
    for (int i = 0; i < n; i += 8) {
        F8 C[3] = {*reinterpret_cast<const F8*>(sp.R + i), *reinterpret_cast<const F8*>(sp.G + i),
                   *reinterpret_cast<const F8*>(sp.B + i)};
        const I8 range = *reinterpret_cast<const I8*>(sp.range + i);
        const I8 flat = range > 0;
        if (AnyLane(flat)) {
            // std::trunc of the scaled luminance: values of 2^23 and more (and
            // NaN, infinities) are integral.
            const F8 z = ((C[1] * lg + C[0] * lr) + C[2] * lb) * inv * full;
            const I8 zbits = (I8)z;
            const F8 zt = __builtin_convertvector(__builtin_convertvector(z, I8), F8);
            const I8 small = (F8)(zbits & ~sign) < 8388608.0f;
            const F8 Zs = small ? (F8)((I8)zt | (zbits & sign)) : z;
            const F8 mean = __builtin_convertvector(*reinterpret_cast<const I8*>(sp.sum + i), F8) /
                            __builtin_convertvector(*reinterpret_cast<const I8*>(sp.n + i), F8);
            // std::min(v, 1) is 1 < v ? 1 : v.
            const F8 r = rangeScale * __builtin_convertvector(range, F8) / full;
            const F8 J = one - (one < r ? one : r);
            const F8 K = (mean / full) / (Zs / full + eps);
            const F8 J1 = one - J;
            for (F8& c : C) {
                const F8 f = q1 * c + (K * c * J + J1 * c) * q;
                c = flat ? f : c;
            }
        }
        const F8 Y = ((C[1] * lg + C[0] * lr) + C[2] * lb) / full;
        const I8 dark = Y < half;
        if (AnyLane(dark)) {
            const F8 E = (half - Y) * two;
            const F8 E2 = E * E;
            const F8 grey = Y * E2 * full;
            const F8 E21 = one - E2;
            for (F8& c : C) {
                const F8 f = d1 * c + (E21 * c + grey) * d;
                c = dark ? f : c;
            }
        }
        for (int c = 0; c < 3; ++c)
            C[c] = C[c] * job.gain[c];
        const float* a = job.m1;
        const F8 R1 = (a[0] * C[0] + a[1] * C[1]) + a[2] * C[2];
        const F8 G1 = (a[3] * C[0] + a[4] * C[1]) + a[5] * C[2];
        const F8 B1 = (a[6] * C[0] + a[7] * C[1]) + a[8] * C[2];
        for (int c = 0; c < 3; ++c) {
            const float* m = job.m2 + 3 * c;
            const F8 v = (m[0] * R1 + m[1] * G1) + m[2] * B1;
            // v > 0 ? (v < 65535 ? (int)v : 65535) : 0.
            const I8 below = v < full;
            const I8 t = __builtin_convertvector(below ? v : zero, I8);
            const I8 clamped = below ? t : I8{} + 65535;
            *reinterpret_cast<I8*>(sp.out[c] + i) = v > zero ? clamped : I8{};
        }
    }
}

// The colour step of the vector paths: ColourSpanBody's operations in the
// same order on vectors of L lanes, U of them interleaved per step (their
// division chains overlap), without the branches (flattened and darkened
// values are selected per lane, as there); no flattening at all when it is
// off. Steps of L * U pixels.
template <class F, class I, int U>
__attribute__((always_inline)) inline void ColourSpanWide(const SPrePassJob& job, SSpan& sp, int n, bool flatten)
{
    constexpr int L = static_cast<int>(sizeof(F) / sizeof(float));
    static_assert(L * U <= kSpan);
    const F zero = {}, one = zero + 1.0f, half = zero + 0.5f, two = zero + 2.0f;
    const F full = zero + 65535.0f, inv = zero + MP_INV65535;
    const F lr = zero + job.lum[0], lg = zero + job.lum[1], lb = zero + job.lum[2];
    const F rangeScale = zero + ((1.0f - job.s4) * 10.0f + 1.0f), eps = zero + 0.001f;
    const F q = zero + job.sq, q1 = zero + (1.0f - job.sq);
    const F d = zero + job.d, d1 = zero + (1.0f - job.d);
    const I sign = I{} + static_cast<int>(0x80000000u);
    for (int i0 = 0; i0 < n; i0 += L * U) {
        F C[U][3];
        for (int u = 0; u < U; ++u) {
            const int i = i0 + u * L;
            C[u][0] = *reinterpret_cast<const F*>(sp.R + i);
            C[u][1] = *reinterpret_cast<const F*>(sp.G + i);
            C[u][2] = *reinterpret_cast<const F*>(sp.B + i);
        }
        if (flatten) {
            I flat[U];
            F K[U], J[U], J1[U];
            for (int u = 0; u < U; ++u) {
                const int i = i0 + u * L;
                const I range = *reinterpret_cast<const I*>(sp.range + i);
                flat[u] = range > 0;
                const F z = ((C[u][1] * lg + C[u][0] * lr) + C[u][2] * lb) * inv * full;
                const I zbits = (I)z;
                const F zt = __builtin_convertvector(__builtin_convertvector(z, I), F);
                const I small = (F)(zbits & ~sign) < 8388608.0f;
                const F Zs = small ? (F)((I)zt | (zbits & sign)) : z;
                const F mean = __builtin_convertvector(*reinterpret_cast<const I*>(sp.sum + i), F) /
                               __builtin_convertvector(*reinterpret_cast<const I*>(sp.n + i), F);
                const F r = rangeScale * __builtin_convertvector(range, F) / full;
                J[u] = one - (one < r ? one : r);
                K[u] = (mean / full) / (Zs / full + eps);
                J1[u] = one - J[u];
            }
            for (int u = 0; u < U; ++u)
                for (F& c : C[u]) {
                    const F f = q1 * c + (K[u] * c * J[u] + J1[u] * c) * q;
                    c = flat[u] ? f : c;
                }
        }
        for (int u = 0; u < U; ++u) {
            const F Y = ((C[u][1] * lg + C[u][0] * lr) + C[u][2] * lb) / full;
            const I dark = Y < half;
            const F E = (half - Y) * two;
            const F E2 = E * E;
            const F grey = Y * E2 * full;
            const F E21 = one - E2;
            for (F& c : C[u]) {
                const F f = d1 * c + (E21 * c + grey) * d;
                c = dark ? f : c;
            }
        }
        for (int u = 0; u < U; ++u) {
            const int i = i0 + u * L;
            for (int c = 0; c < 3; ++c)
                C[u][c] = C[u][c] * job.gain[c];
            const float* a = job.m1;
            const F R1 = (a[0] * C[u][0] + a[1] * C[u][1]) + a[2] * C[u][2];
            const F G1 = (a[3] * C[u][0] + a[4] * C[u][1]) + a[5] * C[u][2];
            const F B1 = (a[6] * C[u][0] + a[7] * C[u][1]) + a[8] * C[u][2];
            for (int c = 0; c < 3; ++c) {
                const float* m = job.m2 + 3 * c;
                const F v = (m[0] * R1 + m[1] * G1) + m[2] * B1;
                const I below = v < full;
                const I t = __builtin_convertvector(below ? v : zero, I);
                const I clamped = below ? t : I{} + 65535;
                *reinterpret_cast<I*>(sp.out[c] + i) = v > zero ? clamped : I{};
            }
        }
    }
}

using F16 = float __attribute__((vector_size(64)));
using I16 = int __attribute__((vector_size(64)));

// Widest vectors the pre-pass may take (tests narrow it to compare the paths).
std::atomic<int> g_prePassBits{512};

// 512 (AVX-512), 256 (AVX2) or 128 (the baseline path).
int PrePassBits()
{
    const int limit = g_prePassBits.load(std::memory_order_relaxed);
    if (limit >= 512 && MP_CpuHasAVX512())
        return 512;
    if (limit >= 256 && MP_CpuHasAVX2())
        return 256;
    return 128;
}

// Whether the 14-bit luminance fits unsigned 32-bit sums: weights 0..16384
// give at most 3 * 16384 * 65535 < 2^32, and the same value as the 64-bit sum.
inline bool Lum14Fits32(const SPrePassJob& job)
{
    return std::all_of(job.k, job.k + 3, [](int k) { return k >= 0 && k <= 16384; });
}

// Rows [y0, y1) of the pre-pass on vectors of Bits (128: the baseline path,
// which tests hold the others against). Vector paths: the luminance rows, the
// column statistics of each span and the window of its inner columns written
// so that the compiler vectorises them, the colour step in ColourSpanWide;
// the baseline takes the window statistics per pixel and ColourSpanBody.
template <int Bits>
__attribute__((always_inline)) inline void PrePassRows(const TaskFuncParams& t)
{
    constexpr bool Vector = Bits > 128;
    const SPrePassJob& job = *static_cast<const SPrePassJob*>(t.job);
    const int w = job.width, h = job.height;
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    const std::size_t uw = static_cast<std::size_t>(w);
    const bool flatten = job.s >= 0.0f;
    const bool fits32 = Lum14Fits32(job);
    // Luminance of the window rows (a ring of three: rows y - 1, y and y + 1
    // have different remainders) and, baseline, the column statistics of a
    // row (one SColumn per column; the vector paths keep a span's own).
    int* ring = job.rings + static_cast<std::size_t>(t.task_index) * RingInts(w);
    auto* cols = reinterpret_cast<SColumn*>(ring + uw * 3);
    auto lumRow = [&](int yy) __attribute__((always_inline)) { return ring + static_cast<std::size_t>(yy % 3) * uw; };
    auto fillRow = [&](int yy) __attribute__((always_inline)) {
        const unsigned short* r = job.source + static_cast<std::size_t>(yy) * pitch;
        int* l = lumRow(yy);
        if (Vector && fits32) {
            const unsigned k0 = static_cast<unsigned>(job.k[0]), k1 = static_cast<unsigned>(job.k[1]);
            const unsigned k2 = static_cast<unsigned>(job.k[2]);
            for (std::size_t x = 0; x < uw; ++x)
                l[x] = static_cast<int>((k0 * r[3 * x] + k1 * r[3 * x + 1] + k2 * r[3 * x + 2]) >> 14);
            return;
        }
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
        const int* rows[3] = {};
        if (flatten) {
            if (y + 1 < h)
                fillRow(y + 1);
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                rows[nrows++] = lumRow(yy);
            if (!Vector) {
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
        }
        // Window of column x from its own column statistics and those of its
        // neighbours (cut at the image, wrapped in panorama mode).
        auto window = [&](int x, int& range, int& sum, int& cnt) __attribute__((always_inline)) {
            auto col = [&](int xx, int& lo, int& hi, int& s) __attribute__((always_inline)) {
                if (Vector) {
                    lo = hi = s = rows[0][xx];
                    for (int k = 1; k < nrows; ++k) {
                        lo = std::min(lo, rows[k][xx]);
                        hi = std::max(hi, rows[k][xx]);
                        s += rows[k][xx];
                    }
                } else {
                    const SColumn& c = cols[static_cast<std::size_t>(xx)];
                    lo = c.lo, hi = c.hi, s = c.sum;
                }
            };
            int lo, hi;
            col(x, lo, hi, sum);
            cnt = nrows;
            auto add = [&](int xx) __attribute__((always_inline)) {
                int l, u, s;
                col(xx, l, u, s);
                lo = std::min(lo, l);
                hi = std::max(hi, u);
                sum += s;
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
            range = hi - lo;
        };
        for (int x0 = 0; x0 < w; x0 += kSpan) {
            const int n = std::min(kSpan, w - x0);
            SSpan sp;
            const unsigned short* px = in + 3 * static_cast<std::size_t>(x0);
            for (int i = 0; i < n; ++i) {
                sp.R[i] = px[3 * i];
                sp.G[i] = px[3 * i + 1];
                sp.B[i] = px[3 * i + 2];
            }
            if (!flatten) {
                for (int i = 0; i < n; ++i) {
                    sp.range[i] = sp.sum[i] = 0;
                    sp.n[i] = 1;
                }
            } else if (Vector) {
                // Column statistics of the span's columns and their neighbours
                // inside the image (column x0 + i at i + 1), then the inner
                // columns at once, the first and last column of the image apart.
                alignas(64) int lo[kSpan + 2], hi[kSpan + 2], cs[kSpan + 2];
                const int c0 = std::max(0, x0 - 1), c1 = std::min(w, x0 + n + 1);
                const int* __restrict r0 = rows[0] + c0;
                const int* __restrict r1 = rows[std::min(1, nrows - 1)] + c0;
                const int* __restrict r2 = rows[nrows - 1] + c0;
                int* __restrict clo = lo + (c0 - x0 + 1);
                int* __restrict chi = hi + (c0 - x0 + 1);
                int* __restrict ccs = cs + (c0 - x0 + 1);
                const int nc = c1 - c0;
                if (nrows == 3) {
                    for (int i = 0; i < nc; ++i) {
                        clo[i] = std::min(std::min(r0[i], r1[i]), r2[i]);
                        chi[i] = std::max(std::max(r0[i], r1[i]), r2[i]);
                        ccs[i] = r0[i] + r1[i] + r2[i];
                    }
                } else {
                    // One or two rows (the first or last row of the image).
                    for (int i = 0; i < nc; ++i) {
                        clo[i] = std::min(r0[i], r2[i]);
                        chi[i] = std::max(r0[i], r2[i]);
                        ccs[i] = nrows == 1 ? r0[i] : r0[i] + r2[i];
                    }
                }
                const int i0 = x0 == 0 ? 1 : 0, i1 = std::min(n, w - 1 - x0);
                const int cnt = 3 * nrows;
                for (int i = i0; i < i1; ++i) {
                    // Values, not std::max's references: those would be gathered.
                    const int h0 = hi[i], h1 = hi[i + 1], h2 = hi[i + 2];
                    const int l0 = lo[i], l1 = lo[i + 1], l2 = lo[i + 2];
                    const int h01 = h0 > h1 ? h0 : h1, l01 = l0 < l1 ? l0 : l1;
                    sp.range[i] = (h01 > h2 ? h01 : h2) - (l01 < l2 ? l01 : l2);
                    sp.sum[i] = cs[i] + cs[i + 1] + cs[i + 2];
                    sp.n[i] = cnt;
                }
                if (i0 == 1)
                    window(x0, sp.range[0], sp.sum[0], sp.n[0]);
                for (int i = std::max(i1, i0); i < n; ++i)
                    window(x0 + i, sp.range[i], sp.sum[i], sp.n[i]);
            } else {
                for (int i = 0; i < n; ++i)
                    window(x0 + i, sp.range[i], sp.sum[i], sp.n[i]);
            }
            constexpr int step = Bits == 512 ? 64 : Bits == 256 ? 16 : 8;
            for (int i = n; i < (n + step - 1) / step * step; ++i) {
                sp.R[i] = sp.G[i] = sp.B[i] = 0.0f;
                sp.range[i] = sp.sum[i] = 0;
                sp.n[i] = 1;
            }
            if constexpr (Bits == 512)
                ColourSpanWide<F16, I16, 4>(job, sp, n, flatten);
            else if constexpr (Bits == 256)
                ColourSpanWide<F8, I8, 2>(job, sp, n, flatten);
            else
                ColourSpanBody(job, sp, n);
            unsigned short* o = out + 3 * static_cast<std::size_t>(x0);
            for (int i = 0; i < n; ++i) {
                o[3 * i] = static_cast<unsigned short>(sp.out[0][i]);
                o[3 * i + 1] = static_cast<unsigned short>(sp.out[1][i]);
                o[3 * i + 2] = static_cast<unsigned short>(sp.out[2][i]);
            }
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl"))) void PrePassRowsAVX512(const TaskFuncParams& t)
{
    PrePassRows<512>(t);
}

__attribute__((target("avx2"))) void PrePassRowsAVX2(const TaskFuncParams& t)
{
    PrePassRows<256>(t);
}
#endif

void PrePassRowsBaseline(const TaskFuncParams& t)
{
    PrePassRows<128>(t);
}

void CombinedPrePassTask(TaskFuncParams t)
{
#if defined(__x86_64__) || defined(__i386__)
    switch (static_cast<const SPrePassJob*>(t.job)->bits) {
    case 512:
        PrePassRowsAVX512(t);
        return;
    case 256:
        PrePassRowsAVX2(t);
        return;
    default:
        break;
    }
#endif
    PrePassRowsBaseline(t);
}

}  // namespace

int MP_CombinedPrePassLimitVectors(int bits)
{
    g_prePassBits.store(bits, std::memory_order_relaxed);
    return PrePassBits();
}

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
    job.bits = PrePassBits();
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
