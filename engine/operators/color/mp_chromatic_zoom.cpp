// Chromatic zoom correction: each channel scaled radially about a centre by
// its own factor, the whole image zoomed in when a channel is pushed outwards.

#include "engine/operators/color/mp_color_blur.h"
#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Coefficients in channel order (red from row 2, green row 0, blue row 1),
// the reciprocal zoom and the centre in pixels.
struct SChromaticZoom
{
    float k[3];
    float invZoom;
    float cx, cy;
    float invDiagonal;

    SChromaticZoom(const MP_Params* p, int width, int height)
    {
        const int rows[3] = {2, 0, 1};
        float v = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float d = MP_SliderValue(p, rows[c]) - 0.5f;
            k[c] = d * d * MP_Sign(d) * 2.0f * 0.05f;
            if (d > 0.0f)
                v = MP_MaxF(v, (2.0f * d) * (2.0f * d));
        }
        invZoom = 1.0f / (1.0f + 0.015f * v);
        cx = static_cast<float>(width) * p->p[4][0];
        cy = static_cast<float>(height) * p->p[4][1];
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        invDiagonal = 1.0f / std::sqrt(w * w + h * h);
    }

    // Channel C of the pixel at offset (dx, dy) from the centre, at relative
    // distance d, sampled bilinearly from src (the clamped samplers'
    // arithmetic: inside the image only the last column and row need a
    // guard); 0 outside the image.
    template <int C>
    inline float Channel(float dx, float dy, float d, int width, int height, const unsigned short* src) const
    {
        const float u = 1.0f + d * k[C];
        const float xs = u * dx * invZoom + cx, ys = u * dy * invZoom + cy;
        if (!(xs >= 0.0f && xs < static_cast<float>(width) && ys >= 0.0f && ys < static_cast<float>(height)))
            return 0.0f;
        const int x0 = static_cast<int>(xs), y0 = static_cast<int>(ys);
        const int wx = MP_SamplerWeight14(xs - static_cast<float>(x0));
        const int wy = MP_SamplerWeight14(ys - static_cast<float>(y0));
        const std::size_t row = static_cast<std::size_t>(width) * 3;
        const unsigned short* p00 = src + static_cast<std::size_t>(y0) * row + static_cast<std::size_t>(x0) * 3 + C;
        const std::size_t right = x0 + 1 < width ? 3 : 0;
        const std::size_t down = y0 + 1 < height ? row : 0;
        return static_cast<float>(MP_SamplerMix16(p00[0], p00[down], p00[right], p00[right + down], wx, wy)) *
               MP_INV65535;
    }

    // The three channel values of pixel (x, y) of src, 0..1.
    void Sample(int x, int y, int width, int height, const unsigned short* src, float out[3]) const
    {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy) * invDiagonal;
        out[0] = Channel<0>(dx, dy, d, width, height, src);
        out[1] = Channel<1>(dx, dy, d, width, height, src);
        out[2] = Channel<2>(dx, dy, d, width, height, src);
    }
};


// Taps of one block of a row, per channel: the top-left tap's column and
// row, the 14-bit weights and whether the sample lies inside (else all 0),
// then the four tap values.
struct SZoomBlock
{
    alignas(32) float dx[MP_FRAME_BLOCK];
    alignas(32) float d[MP_FRAME_BLOCK];
    alignas(32) int x0[3][MP_FRAME_BLOCK];
    alignas(32) int y0[3][MP_FRAME_BLOCK];
    alignas(32) int wx[3][MP_FRAME_BLOCK];
    alignas(32) int wy[3][MP_FRAME_BLOCK];
    alignas(32) int inside[3][MP_FRAME_BLOCK];
    alignas(32) int v[4][3][MP_FRAME_BLOCK];
};

// The coordinates of Channel for pixels x .. x + n - 1 of row y, written for
// the vectoriser (the same operations per lane; outside lanes read 0).
MP_VECTOR_LOOP void ZoomCoordinates(const SChromaticZoom& z, int x, int y, int n, int width, int height,
                                    SZoomBlock& b)
{
    const float dy = static_cast<float>(y) - z.cy, dy2 = dy * dy;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (int j = 0; j < n; ++j) {
        const float dx = static_cast<float>(x + j) - z.cx;
        b.dx[j] = dx;
        b.d[j] = __builtin_sqrtf(dx * dx + dy2) * z.invDiagonal;
    }
    for (int c = 0; c < 3; ++c) {
        const float k = z.k[c], invZoom = z.invZoom, cx = z.cx, cy = z.cy;
        for (int j = 0; j < n; ++j) {
            const float u = 1.0f + b.d[j] * k;
            const float xs = u * b.dx[j] * invZoom + cx, ys = u * dy * invZoom + cy;
            const bool in = xs >= 0.0f && xs < fw && ys >= 0.0f && ys < fh;
            const float xc = in ? xs : 0.0f, yc = in ? ys : 0.0f;
            const int xi = static_cast<int>(xc), yi = static_cast<int>(yc);
            b.x0[c][j] = xi;
            b.y0[c][j] = yi;
            b.wx[c][j] = static_cast<int>((xc - static_cast<float>(xi)) * 16384.0f);
            b.wy[c][j] = static_cast<int>((yc - static_cast<float>(yi)) * 16384.0f);
            b.inside[c][j] = in ? -1 : 0;
        }
    }
}

// The bilinear mix of MP_SamplerMix16 on the gathered taps into the effect
// planes, 0 outside.
MP_VECTOR_LOOP void ZoomMix(const SZoomBlock& b, int n, MP_FrameBlock& out)
{
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n; ++j) {
            const int wx = b.wx[c][j], wy = b.wy[c][j];
            const int a = (b.v[0][c][j] * (16384 - wy) + b.v[1][c][j] * wy) >> 14;
            const int e = (b.v[2][c][j] * (16384 - wy) + b.v[3][c][j] * wy) >> 14;
            const float v = static_cast<float>((a * (16384 - wx) + e * wx) >> 14) * MP_INV65535;
            out.F[c][j] = b.inside[c][j] ? v : 0.0f;
        }
}

// Cleared by tests to compare the AVX2 path with the baseline one.
std::atomic<bool> g_zoomAVX2{true};

#if defined(__x86_64__) || defined(__i386__)
#define MP_ZOOM_AVX2 1

// Eight values of channel C at u16 offsets idx (0 <= idx < 3 w h): one dword
// gather, red from the low half at idx, green and blue from the high half at
// idx - 1, so no read passes the image's last value.
template <int C>
__attribute__((target("avx2"))) inline __m256i ZoomGather(const unsigned short* src, __m256i idx)
{
    if constexpr (C == 0)
        return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(src), idx, 2),
                                _mm256_set1_epi32(0xffff));
    else
        return _mm256_srli_epi32(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src - 1), idx, 2), 16);
}

// Value idx (0..31) of the window held as four registers of eight.
__attribute__((target("avx2"))) inline __m256i ZoomPick(const __m256i w[4], __m256i idx)
{
    const __m256 odd = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28));   // bit 3 on top
    const __m256 high = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 27));  // bit 4 on top
    const __m256 a = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(w[0], idx)),
                                      _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(w[1], idx)), odd);
    const __m256 b = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(w[2], idx)),
                                      _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(w[3], idx)), odd);
    return _mm256_castps_si256(_mm256_blendv_ps(a, b, high));
}

// The four taps of channel c without gathers when the eight samples lie
// inside, on one row pair, with right and lower neighbours, and their
// columns within eight of the first lane's (the usual case: neighbouring
// pixels sample neighbouring columns): the 32 values from the first lane's
// tap on each row are loaded once and the taps picked from them. False
// (nothing written) otherwise.
__attribute__((target("avx2"))) inline bool ZoomWindowTaps(const unsigned short* src, __m256i xi, __m256i yi,
                                                           __m256i hasRight, __m256i hasDown, __m256 in, int width,
                                                           int height, int c, __m256i& v00, __m256i& v01,
                                                           __m256i& v10, __m256i& v11)
{
    const int xb = _mm256_cvtsi256_si32(xi), yb = _mm256_cvtsi256_si32(yi);
    const __m256i off = _mm256_sub_epi32(xi, _mm256_set1_epi32(xb));
    const __m256i ok = _mm256_and_si256(
        _mm256_and_si256(_mm256_and_si256(hasRight, hasDown), _mm256_castps_si256(in)),
        _mm256_and_si256(_mm256_cmpeq_epi32(yi, _mm256_set1_epi32(yb)),
                         _mm256_cmpeq_epi32(_mm256_and_si256(off, _mm256_set1_epi32(~7)), _mm256_setzero_si256())));
    if (_mm256_movemask_epi8(ok) != -1)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t base = static_cast<std::size_t>(yb) * row + static_cast<std::size_t>(xb) * 3;
    if (base + row + 32 > row * static_cast<std::size_t>(height))
        return false;
    __m256i top[4], bottom[4];
    for (int i = 0; i < 4; ++i) {
        top[i] = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + base + 8 * i)));
        bottom[i] =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + base + row + 8 * i)));
    }
    // Channel c of the window's pixels 0..7 in one register, pixel 8 in every lane.
    const __m256i picks = _mm256_add_epi32(_mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21), _mm256_set1_epi32(c));
    const __m256i last = _mm256_set1_epi32(c);  // window value 24 + c
    const __m256i tc = ZoomPick(top, picks), bc = ZoomPick(bottom, picks);
    const __m256i t8 = _mm256_permutevar8x32_epi32(top[3], last), b8 = _mm256_permutevar8x32_epi32(bottom[3], last);
    const __m256i next = _mm256_add_epi32(off, _mm256_set1_epi32(1));
    const __m256 beyond = _mm256_castsi256_ps(_mm256_cmpeq_epi32(off, _mm256_set1_epi32(7)));
    v00 = _mm256_permutevar8x32_epi32(tc, off);
    v01 = _mm256_permutevar8x32_epi32(bc, off);
    v10 = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(tc, next)),
                                               _mm256_castsi256_ps(t8), beyond));
    v11 = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(bc, next)),
                                               _mm256_castsi256_ps(b8), beyond));
    return true;
}

// Byte shuffles picking every third word: from part p of a 24-word run
// (words 8p .. 8p + 7), the words 3i that fall in it, to word i.
struct SStrideMasks
{
    alignas(32) signed char m[3][32];
    constexpr SStrideMasks() : m{}
    {
        for (int part = 0; part < 3; ++part)
            for (int half = 0; half < 2; ++half)
                for (int i = 0; i < 8; ++i) {
                    const int word = 3 * i - 8 * part;
                    const bool mine = word >= 0 && word < 8;
                    m[part][16 * half + 2 * i] = static_cast<signed char>(mine ? 2 * word : -1);
                    m[part][16 * half + 2 * i + 1] = static_cast<signed char>(mine ? 2 * word + 1 : -1);
                }
    }
};
constexpr SStrideMasks kStride;

// Channel values p[0], p[3], ..., p[21] (low half) and p[3], ..., p[24]
// (high half) as words.
__attribute__((target("avx2"))) inline __m256i ZoomStrideRun(const unsigned short* p)
{
    __m256i r = _mm256_setzero_si256();
    for (int part = 0; part < 3; ++part) {
        const __m256i w = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 8 * part + 3),
                                              reinterpret_cast<const __m128i*>(p + 8 * part));
        const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i*>(kStride.m[part]));
        r = _mm256_or_si256(r, _mm256_shuffle_epi8(w, mask));
    }
    return r;
}

// The four taps of channel c without gathers when the eight samples lie
// inside, on one row pair, in eight consecutive columns with right and
// lower neighbours (the common case: the zoom moves a sample by less than a
// column from one pixel to the next): channel c of the nine pixels read once
// a row with stride-three shuffles. False (nothing written) otherwise.
__attribute__((target("avx2"))) inline bool ZoomRunTaps(const unsigned short* src, __m256i xi, __m256i yi, __m256 in,
                                                        int width, int height, int c, __m256i& v00, __m256i& v01,
                                                        __m256i& v10, __m256i& v11)
{
    const int xb = _mm256_cvtsi256_si32(xi), yb = _mm256_cvtsi256_si32(yi);
    const __m256i ok = _mm256_and_si256(
        _mm256_cmpeq_epi32(xi, _mm256_add_epi32(_mm256_set1_epi32(xb), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7))),
        _mm256_cmpeq_epi32(yi, _mm256_set1_epi32(yb)));
    if (_mm256_movemask_ps(_mm256_and_ps(in, _mm256_castsi256_ps(ok))) != 0xff || xb + 8 >= width ||
        yb + 1 >= height)
        return false;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    const std::size_t base = static_cast<std::size_t>(yb) * row + static_cast<std::size_t>(xb) * 3 + c;
    if (base + row + 27 > row * static_cast<std::size_t>(height))
        return false;
    const __m256i top = ZoomStrideRun(src + base), bottom = ZoomStrideRun(src + base + row);
    v00 = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(top));
    v10 = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(top, 1));
    v01 = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(bottom));
    v11 = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(bottom, 1));
    return true;
}

// ZoomCoordinates, the taps and ZoomMix for channel C of the eight pixels
// x .. x + 7 of row y (dx their offsets from the centre, d their relative
// distances), in the same operations; the taps picked from loaded rows
// (ZoomWindowTaps), else gathered. Stored to out when given.
template <int C>
__attribute__((target("avx2"))) inline __m256 ZoomChannel8(const SChromaticZoom& z, __m256 dx, __m256 dy, __m256 d,
                                                         int width, int height, const unsigned short* src,
                                                         float* out)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 u = _mm256_add_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(d, _mm256_set1_ps(z.k[C])));
    const __m256 invZoom = _mm256_set1_ps(z.invZoom);
    const __m256 xs = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(u, dx), invZoom), _mm256_set1_ps(z.cx));
    const __m256 ys = _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(u, dy), invZoom), _mm256_set1_ps(z.cy));
    const __m256 in = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(xs, zero, _CMP_GE_OQ),
                      _mm256_cmp_ps(xs, _mm256_set1_ps(static_cast<float>(width)), _CMP_LT_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(ys, zero, _CMP_GE_OQ),
                      _mm256_cmp_ps(ys, _mm256_set1_ps(static_cast<float>(height)), _CMP_LT_OQ)));
    const __m256 xc = _mm256_and_ps(in, xs), yc = _mm256_and_ps(in, ys);
    const __m256i xi = _mm256_cvttps_epi32(xc), yi = _mm256_cvttps_epi32(yc);
    const __m256 scale = _mm256_set1_ps(16384.0f);
    const __m256i wx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(xc, _mm256_cvtepi32_ps(xi)), scale));
    const __m256i wy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(yc, _mm256_cvtepi32_ps(yi)), scale));
    const __m256i hasRight = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - 1), xi);
    const __m256i hasDown = _mm256_cmpgt_epi32(_mm256_set1_epi32(height - 1), yi);
    __m256i v00, v01, v10, v11;
    if (!ZoomRunTaps(src, xi, yi, in, width, height, C, v00, v01, v10, v11) &&
        !ZoomWindowTaps(src, xi, yi, hasRight, hasDown, in, width, height, C, v00, v01, v10, v11)) {
        // Offsets of the top-left tap, its right neighbour (itself in the last
        // column) and the row below (itself in the last row).
        const __m256i row = _mm256_set1_epi32(3 * width);
        const __m256i top = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(yi, row),
                                                              _mm256_mullo_epi32(xi, _mm256_set1_epi32(3))),
                                             _mm256_set1_epi32(C));
        const __m256i right = _mm256_and_si256(hasRight, _mm256_set1_epi32(3));
        const __m256i bottom = _mm256_add_epi32(top, _mm256_and_si256(hasDown, row));
        v00 = ZoomGather<C>(src, top);
        v01 = ZoomGather<C>(src, bottom);
        v10 = ZoomGather<C>(src, _mm256_add_epi32(top, right));
        v11 = ZoomGather<C>(src, _mm256_add_epi32(bottom, right));
    }
    const __m256i one = _mm256_set1_epi32(16384);
    const __m256i wy1 = _mm256_sub_epi32(one, wy), wx1 = _mm256_sub_epi32(one, wx);
    const __m256i a = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(v00, wy1), _mm256_mullo_epi32(v01, wy)), 14);
    const __m256i e = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(v10, wy1), _mm256_mullo_epi32(v11, wy)), 14);
    const __m256i m = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, wx1), _mm256_mullo_epi32(e, wx)), 14);
    const __m256 v = _mm256_and_ps(in, _mm256_mul_ps(_mm256_cvtepi32_ps(m), _mm256_set1_ps(MP_INV65535)));
    if (out)
        _mm256_storeu_ps(out, v);
    return v;
}

inline bool UseAVX2(int width, int height)
{
    return MP_CpuHasAVX2() && g_zoomAVX2.load(std::memory_order_relaxed) &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3 <
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
}

// Byte shuffles for ZoomStore8: part p (words 8p .. 8p + 7 of the 24-word
// run) takes from channel c's eight words those whose word k sits at 3k + c.
struct SInterleaveMasks
{
    alignas(16) signed char m[3][3][16];
    constexpr SInterleaveMasks() : m{}
    {
        for (int part = 0; part < 3; ++part)
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 8; ++i) {
                    const int word = 8 * part + i;
                    const bool mine = word % 3 == c;
                    m[part][c][2 * i] = static_cast<signed char>(mine ? 2 * (word / 3) : -1);
                    m[part][c][2 * i + 1] = static_cast<signed char>(mine ? 2 * (word / 3) + 1 : -1);
                }
    }
};
constexpr SInterleaveMasks kInterleave;

// Eight values 0..1 x 65535, truncated, as words (0..65535 by construction).
__attribute__((target("avx2"))) inline __m128i ZoomWords(__m256 v)
{
    const __m256i i = _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(65535.0f)));
    return _mm_packus_epi32(_mm256_castsi256_si128(i), _mm256_extracti128_si256(i, 1));
}

// Eight RGB48 pixels from their channel values 0..1, each x 65535 truncated
// (MP_FrameBlendBlock's store of an effect kept as it stands).
__attribute__((target("avx2"))) inline void ZoomStore8(__m256 r, __m256 g, __m256 b, unsigned short* out)
{
    const __m128i w[3] = {ZoomWords(r), ZoomWords(g), ZoomWords(b)};
    for (int part = 0; part < 3; ++part) {
        __m128i o = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c)
            o = _mm_or_si128(o, _mm_shuffle_epi8(w[c], _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                           kInterleave.m[part][c]))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * part), o);
    }
}

// ZoomBlock's values eight pixels at a time, as effect planes (planes) or as
// RGB48 pixels of the plain path (rgb); lanes past n are computed from
// clamped, valid taps and never stored. For images whose u16 offsets fit in
// an int.
__attribute__((target("avx2"))) void ZoomBlockAVX2(const SChromaticZoom& z, int x, int y, int n, int width,
                                                   int height, const unsigned short* src, MP_FrameBlock* planes,
                                                   unsigned short* rgb)
{
    const float fdy = static_cast<float>(y) - z.cy;
    const __m256 dy = _mm256_set1_ps(fdy), dy2 = _mm256_set1_ps(fdy * fdy);
    for (int j = 0; j < n; j += 8) {
        const __m256 xf =
            _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x + j), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m256 dx = _mm256_sub_ps(xf, _mm256_set1_ps(z.cx));
        const __m256 d = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2)),
                                       _mm256_set1_ps(z.invDiagonal));
        const __m256 r = ZoomChannel8<0>(z, dx, dy, d, width, height, src, planes ? planes->F[0] + j : nullptr);
        const __m256 g = ZoomChannel8<1>(z, dx, dy, d, width, height, src, planes ? planes->F[1] + j : nullptr);
        const __m256 b = ZoomChannel8<2>(z, dx, dy, d, width, height, src, planes ? planes->F[2] + j : nullptr);
        if (rgb) {
            if (j + 8 <= n) {
                ZoomStore8(r, g, b, rgb + 3 * j);
            } else {
                alignas(16) unsigned short tail[24];
                ZoomStore8(r, g, b, tail);
                std::memcpy(rgb + 3 * j, tail, static_cast<std::size_t>(n - j) * 6);
            }
        }
    }
}
#endif

// The effect planes of pixels x .. x + n - 1 (n <= MP_FRAME_BLOCK) of row y:
// by ZoomBlockAVX2 where it runs, else coordinates and weights vectorised,
// the taps read in order, the mix vectorised.
static_assert(std::endian::native == std::endian::little, "tap pairs are read as one little-endian word");

void ZoomBlock(const SChromaticZoom& z, int x, int y, int n, int width, int height, const unsigned short* src,
               SZoomBlock& b, MP_FrameBlock& out)
{
#if defined(MP_ZOOM_AVX2)
    if (UseAVX2(width, height)) {
        ZoomBlockAVX2(z, x, y, n, width, height, src, &out, nullptr);
        return;
    }
#endif
    ZoomCoordinates(z, x, y, n, width, height, b);
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n; ++j) {
            const int xi = b.x0[c][j], yi = b.y0[c][j];
            const unsigned short* p00 =
                src + static_cast<std::size_t>(yi) * row + static_cast<std::size_t>(xi) * 3 + c;
            const std::size_t down = yi + 1 < height ? row : 0;
            if (xi + 1 < width) {
                // Both taps of a row in one read: this channel of the pixel and its right neighbour.
                std::uint64_t top, bottom;
                std::memcpy(&top, p00, sizeof top);
                std::memcpy(&bottom, p00 + down, sizeof bottom);
                b.v[0][c][j] = static_cast<int>(top & 0xffff);
                b.v[1][c][j] = static_cast<int>(bottom & 0xffff);
                b.v[2][c][j] = static_cast<int>(top >> 48);
                b.v[3][c][j] = static_cast<int>(bottom >> 48);
                continue;
            }
            b.v[0][c][j] = b.v[2][c][j] = p00[0];
            b.v[1][c][j] = b.v[3][c][j] = p00[down];
        }
    ZoomMix(b, n, out);
}

}  // namespace

void MP_ChromaticZoomPlainBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    const int w = job.width;
    SZoomBlock taps;
    MP_FrameBlock b;
    std::fill(b.M, b.M + MP_FRAME_BLOCK, -1.0f);  // the effect stored as it stands
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
#if defined(MP_ZOOM_AVX2)
        if (UseAVX2(w, job.height)) {
            ZoomBlockAVX2(zoom, 0, y, w, w, job.height, job.source, nullptr, out);
            continue;
        }
#endif
        for (int x = 0; x < w; x += MP_FRAME_BLOCK) {
            const int n = w - x < MP_FRAME_BLOCK ? w - x : MP_FRAME_BLOCK;
            ZoomBlock(zoom, x, y, n, w, job.height, job.source, taps, b);
            MP_FrameBlendBlock(b, n, 1.0f, out + static_cast<std::size_t>(x) * 3);
        }
    }
}

void MP_ChromaticZoomFullBand(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SChromaticZoom zoom(t.params, job.width, job.height);
    if (t.params->geometry_needed != 0 || !MP_LayerMethodKeepsEffect(job.layertype)) {
        MP_FrameBlendRows(t, [&](int x, int y, const float[3], float F[3]) {
            zoom.Sample(x, y, job.width, job.height, job.source, F);
            return 1.0f;
        });
        return;
    }
    SZoomBlock taps;
    MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int x0, int y, int n, const unsigned short* in) {
        MP_FrameLoadPlanes(in, n, b.S);
        std::fill(b.M, b.M + n, 1.0f);
        ZoomBlock(zoom, x0, y, n, job.width, job.height, job.source, taps, b);
    });
}

void MP_ChromaticZoomAllowAVX2(bool allow)
{
    g_zoomAVX2.store(allow, std::memory_order_relaxed);
}

int MP_calcPixelChromaticZoom(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return MP_RunScratchDriver(width, height, source, dest, params, {5, 6, 0, 0.0f, nullptr, 0, 8, true},
                               MP_ChromaticZoomPlainBand, MP_ChromaticZoomFullBand);
}
