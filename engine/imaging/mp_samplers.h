#pragma once
// Point samplers: bilinear (14-bit fixed-point weights), nearest, 3 x 3 and
// zoom-table samplers over RGB48, grey16 and RGB24 images (row-major, rows
// back to back). Clamped samplers repeat the edge pixel beyond the image,
// wrap samplers repeat the image. They are called inside pixel loops: all
// per-pixel functions are inline, allocate nothing and keep no state.
//
// Positions left of / above the image clamp to the edge pixel (the integer
// part is taken with floor, as the device fetch MP_tex2D16intBilinear does).
// Wrap samplers reduce any finite coordinate by an exact remainder; a width
// or height of 0 or less gives black (zero) results.

#include "engine/runtime/mp_defs.h"

#include <cmath>
#include <cstddef>

// Zoom weight table: 256 entries 0..16384, entry k = weight of the second
// sample for a fraction of about k / 255 (filled at engine start, rebuilt by
// MP_UI_CalcZoomTable).
extern int MP_zoom_table[256];

struct MP_RGBFloat
{
    float r, g, b;
};

struct MP_RGB16Pixel
{
    unsigned short r, g, b;
};

// Accumulator of MP_BilinearRGB8WrapAccumulate: channels 0, 1, 2 of the first
// image, channels 0 and 2 of the second.
struct MP_Accumulate5
{
    int r1, g1, b1;
    int r2, b2;
};

// One destination column of a zoom row (MP_ZoomPrepareColumns).
struct MP_ZoomColumn
{
    int first;   // source column * 3
    int second;  // min(column + 1, width - 1) * 3
    int weight;  // zoom-table weight of the second sample
    int inside;  // 1 when the source column lies in the image
};

// ---------------------------------------------------------------------------
// Axis helpers

// Clamped axis: i0 = clamp(floor(x)), i1 = clamp(floor(x) + 1), frac = x - floor(x).
// Coordinates are limited to -1 .. size before the integer conversion, so
// huge values and NaN (treated as -1) stay defined.
static inline void MP_SamplerClampAxis(float x, int size, int& i0, int& i1, float& frac)
{
    if (!(x >= -1.0f))
        x = -1.0f;
    const float fs = static_cast<float>(size);
    if (x > fs)
        x = fs;
    int ix = static_cast<int>(x);
    if (static_cast<float>(ix) > x)
        --ix;
    frac = x - static_cast<float>(ix);
    const int last = size - 1;
    i0 = ix < 0 ? 0 : (ix > last ? last : ix);
    const int n = ix + 1;
    i1 = n < 0 ? 0 : (n > last ? last : n);
}

// Wrapped position in [0, size) (size > 0). Exact remainder, so any finite
// coordinate terminates; NaN becomes 0.
static inline float MP_SamplerWrapCoord(float x, int size)
{
    const float fs = static_cast<float>(size);
    if (x >= 0.0f && x < fs)
        return x;
    x = std::fmod(x, fs);
    if (x < 0.0f)
        x += fs;
    if (!(x >= 0.0f && x < fs))  // -tiny + size rounded to size, or NaN
        x = 0.0f;
    return x;
}

static inline void MP_SamplerWrapAxis(float x, int size, int& i0, int& i1, float& frac)
{
    x = MP_SamplerWrapCoord(x, size);
    int ix = static_cast<int>(x);
    if (ix >= size)
        ix = size - 1;
    frac = x - static_cast<float>(ix);
    i0 = ix;
    i1 = ix + 1 >= size ? 0 : ix + 1;
}

static inline int MP_SamplerWeight14(float frac)
{
    return static_cast<int>(frac * 16384.0f);
}

// Clamped column taps of a texture tw columns wide for an image width
// columns wide, at texture column tx(x): col[x] and col[width + x] the value
// offsets (3 a texel) of the two columns, col[2 width + x] the 14-bit weight.
template <class TextureColumn>
static inline void MP_SamplerColumnTaps(int width, int tw, int* col, TextureColumn tx)
{
    for (int x = 0; x < width; ++x) {
        int x0, x1;
        float fx;
        MP_SamplerClampAxis(tx(x), tw, x0, x1, fx);
        col[x] = x0 * 3;
        col[width + x] = x1 * 3;
        col[2 * width + x] = MP_SamplerWeight14(fx);
    }
}

static inline int MP_SamplerZoomWeight(float frac)
{
    return MP_zoom_table[static_cast<int>(frac * 255.0f) & 255];
}

// 16-bit mix: vertical first (>> 14), then horizontal (>> 14).
static inline int MP_SamplerMix16(int v00, int v01, int v10, int v11, int wx, int wy)
{
    const int a = (v00 * (16384 - wy) + v01 * wy) >> 14;
    const int b = (v10 * (16384 - wy) + v11 * wy) >> 14;
    return (a * (16384 - wx) + b * wx) >> 14;
}

// 8-bit mix: the vertical shift of 6 leaves the value at 256 times the 8-bit scale.
static inline int MP_SamplerMix8(int v00, int v01, int v10, int v11, int wx, int wy)
{
    const int a = (v00 * (16384 - wy) + v01 * wy) >> 6;
    const int b = (v10 * (16384 - wy) + v11 * wy) >> 6;
    return (a * (16384 - wx) + b * wx) >> 14;
}

// Element offsets of the four neighbours of a pixel with `channels` values.
struct MP_SamplerTaps
{
    size_t o00, o01, o10, o11;  // (x0,y0), (x0,y1), (x1,y0), (x1,y1)
    int wx, wy;
};

static inline MP_SamplerTaps MP_SamplerTapsFrom(int x0, int x1, int y0, int y1, int width, int channels,
                                                int wx, int wy)
{
    const size_t r0 = static_cast<size_t>(y0) * static_cast<size_t>(width);
    const size_t r1 = static_cast<size_t>(y1) * static_cast<size_t>(width);
    MP_SamplerTaps t;
    t.o00 = (r0 + static_cast<size_t>(x0)) * channels;
    t.o01 = (r1 + static_cast<size_t>(x0)) * channels;
    t.o10 = (r0 + static_cast<size_t>(x1)) * channels;
    t.o11 = (r1 + static_cast<size_t>(x1)) * channels;
    t.wx = wx;
    t.wy = wy;
    return t;
}

static inline MP_SamplerTaps MP_SamplerClampTaps(float x, float y, int width, int height, int channels)
{
    int x0, x1, y0, y1;
    float fx, fy;
    MP_SamplerClampAxis(x, width, x0, x1, fx);
    MP_SamplerClampAxis(y, height, y0, y1, fy);
    return MP_SamplerTapsFrom(x0, x1, y0, y1, width, channels, MP_SamplerWeight14(fx), MP_SamplerWeight14(fy));
}

static inline MP_SamplerTaps MP_SamplerWrapTaps(float x, float y, int width, int height, int channels)
{
    int x0, x1, y0, y1;
    float fx, fy;
    MP_SamplerWrapAxis(x, width, x0, x1, fx);
    MP_SamplerWrapAxis(y, height, y0, y1, fy);
    return MP_SamplerTapsFrom(x0, x1, y0, y1, width, channels, MP_SamplerWeight14(fx), MP_SamplerWeight14(fy));
}

template <typename T>
static inline int MP_SamplerChannel16(const MP_SamplerTaps& t, const T* img, int c)
{
    return MP_SamplerMix16(img[t.o00 + c], img[t.o01 + c], img[t.o10 + c], img[t.o11 + c], t.wx, t.wy);
}

static inline int MP_SamplerChannel8(const MP_SamplerTaps& t, const unsigned char* img, int c)
{
    return MP_SamplerMix8(img[t.o00 + c], img[t.o01 + c], img[t.o10 + c], img[t.o11 + c], t.wx, t.wy);
}

static inline bool MP_SamplerEmpty(int width, int height, const void* image)
{
    return width <= 0 || height <= 0 || image == nullptr;
}

static inline float MP_SamplerClamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// ---------------------------------------------------------------------------
// Clamped bilinear, RGB48

static inline MP_RGBFloat MP_BilinearRGB16Clamp(float x, float y, int width, int height, const unsigned short* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return MP_RGBFloat{0.0f, 0.0f, 0.0f};
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    return MP_RGBFloat{static_cast<float>(MP_SamplerChannel16(t, image, 0)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel16(t, image, 1)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel16(t, image, 2)) * MP_INV65535};
}

static inline void MP_BilinearRGB16ClampFloat3(float x, float y, int width, int height, const unsigned short* image,
                                               float* r, float* g, float* b)
{
    const MP_RGBFloat v = MP_BilinearRGB16Clamp(x, y, width, height, image);
    *r = MP_SamplerClamp01(v.r);
    *g = MP_SamplerClamp01(v.g);
    *b = MP_SamplerClamp01(v.b);
}

static inline void MP_BilinearRGB16ClampInt(float x, float y, int width, int height, const unsigned short* image,
                                            int* r, int* g, int* b)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = *b = 0;
        return;
    }
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    *r = MP_SamplerChannel16(t, image, 0);
    *g = MP_SamplerChannel16(t, image, 1);
    *b = MP_SamplerChannel16(t, image, 2);
}

static inline void MP_BilinearRGB16ClampShort(float x, float y, int width, int height, const unsigned short* image,
                                              unsigned short* r, unsigned short* g, unsigned short* b)
{
    int ir, ig, ib;
    MP_BilinearRGB16ClampInt(x, y, width, height, image, &ir, &ig, &ib);
    *r = static_cast<unsigned short>(ir);
    *g = static_cast<unsigned short>(ig);
    *b = static_cast<unsigned short>(ib);
}

// Adds the three results to the accumulators (never clears them).
static inline void MP_BilinearRGB16ClampAccumulate(float x, float y, int width, int height,
                                                   const unsigned short* image, int* r, int* g, int* b)
{
    int ir, ig, ib;
    MP_BilinearRGB16ClampInt(x, y, width, height, image, &ir, &ig, &ib);
    *r += ir;
    *g += ig;
    *b += ib;
}

static inline void MP_BilinearRedGreen16ClampShort(float x, float y, int width, int height,
                                                   const unsigned short* image, unsigned short* r, unsigned short* g)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = 0;
        return;
    }
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    *r = static_cast<unsigned short>(MP_SamplerChannel16(t, image, 0));
    *g = static_cast<unsigned short>(MP_SamplerChannel16(t, image, 1));
}

static inline int MP_BilinearChannel16ClampInt(float x, float y, int width, int height, const unsigned short* image,
                                               int channels, int c)
{
    if (MP_SamplerEmpty(width, height, image))
        return 0;
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, channels);
    return MP_SamplerChannel16(t, image, c);
}

static inline float MP_BilinearRed16Clamp(float x, float y, int width, int height, const unsigned short* image)
{
    return static_cast<float>(MP_BilinearChannel16ClampInt(x, y, width, height, image, 3, 0)) * MP_INV65535;
}

static inline float MP_BilinearGreen16Clamp(float x, float y, int width, int height, const unsigned short* image)
{
    return static_cast<float>(MP_BilinearChannel16ClampInt(x, y, width, height, image, 3, 1)) * MP_INV65535;
}

static inline float MP_BilinearBlue16Clamp(float x, float y, int width, int height, const unsigned short* image)
{
    return static_cast<float>(MP_BilinearChannel16ClampInt(x, y, width, height, image, 3, 2)) * MP_INV65535;
}

static inline int MP_BilinearGreen16ClampInt(float x, float y, int width, int height, const unsigned short* image)
{
    return MP_BilinearChannel16ClampInt(x, y, width, height, image, 3, 1);
}

// grey16: one value per pixel.
static inline float MP_BilinearGrey16Clamp(float x, float y, int width, int height, const unsigned short* image)
{
    return static_cast<float>(MP_BilinearChannel16ClampInt(x, y, width, height, image, 1, 0)) * MP_INV65535;
}

// ---------------------------------------------------------------------------
// Clamped bilinear, RGB24 (results on the 16-bit scale: 255 -> 65280)

static inline MP_RGBFloat MP_BilinearRGB8Clamp(float x, float y, int width, int height, const unsigned char* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return MP_RGBFloat{0.0f, 0.0f, 0.0f};
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    return MP_RGBFloat{static_cast<float>(MP_SamplerChannel8(t, image, 0)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel8(t, image, 1)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel8(t, image, 2)) * MP_INV65535};
}

// Writes channels 0 and 1 to out[0], out[1].
static inline void MP_BilinearRedGreen8ClampArray(float x, float y, int width, int height, const unsigned char* image,
                                                  float* out)
{
    if (MP_SamplerEmpty(width, height, image)) {
        out[0] = out[1] = 0.0f;
        return;
    }
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    out[0] = static_cast<float>(MP_SamplerChannel8(t, image, 0)) * MP_INV65535;
    out[1] = static_cast<float>(MP_SamplerChannel8(t, image, 1)) * MP_INV65535;
}

static inline int MP_BilinearGreen8Clamp(float x, float y, int width, int height, const unsigned char* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return 0;
    const MP_SamplerTaps t = MP_SamplerClampTaps(x, y, width, height, 3);
    return MP_SamplerChannel8(t, image, 1);
}

// ---------------------------------------------------------------------------
// Wrap-around bilinear

static inline void MP_BilinearRGB16WrapInt(float x, float y, int width, int height, const unsigned short* image,
                                           int* r, int* g, int* b)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = *b = 0;
        return;
    }
    const MP_SamplerTaps t = MP_SamplerWrapTaps(x, y, width, height, 3);
    *r = MP_SamplerChannel16(t, image, 0);
    *g = MP_SamplerChannel16(t, image, 1);
    *b = MP_SamplerChannel16(t, image, 2);
}

static inline MP_RGBFloat MP_BilinearRGB16Wrap(float x, float y, int width, int height, const unsigned short* image)
{
    int r, g, b;
    MP_BilinearRGB16WrapInt(x, y, width, height, image, &r, &g, &b);
    return MP_RGBFloat{static_cast<float>(r) * MP_INV65535, static_cast<float>(g) * MP_INV65535,
                       static_cast<float>(b) * MP_INV65535};
}

static inline float MP_BilinearGreen16Wrap(float x, float y, int width, int height, const unsigned short* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return 0.0f;
    const MP_SamplerTaps t = MP_SamplerWrapTaps(x, y, width, height, 3);
    return static_cast<float>(MP_SamplerChannel16(t, image, 1)) * MP_INV65535;
}

// Mean of the nine wrap-around samples at (x - 1 + i, y - 1 + j), i, j = 0..2,
// sharing one pair of weights and reading a 4 x 4 block.
static inline void MP_BilinearRGB16Wrap3x3Int(float x, float y, int width, int height, const unsigned short* image,
                                              int* r, int* g, int* b)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = *b = 0;
        return;
    }
    int ix, iy, unused;
    float fx, fy;
    MP_SamplerWrapAxis(x - 1.0f, width, ix, unused, fx);
    MP_SamplerWrapAxis(y - 1.0f, height, iy, unused, fy);
    const int wx = MP_SamplerWeight14(fx), wy = MP_SamplerWeight14(fy);
    size_t col[4], row[4];
    for (int k = 0; k < 4; ++k) {
        int c = ix + k, l = iy + k;
        while (c >= width)
            c -= width;
        while (l >= height)
            l -= height;
        col[k] = static_cast<size_t>(c) * 3;
        row[k] = static_cast<size_t>(l) * static_cast<size_t>(width) * 3;
    }
    int sum[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const unsigned short* p00 = image + row[j] + col[i];
            const unsigned short* p01 = image + row[j + 1] + col[i];
            const unsigned short* p10 = image + row[j] + col[i + 1];
            const unsigned short* p11 = image + row[j + 1] + col[i + 1];
            for (int c = 0; c < 3; ++c)
                sum[c] += MP_SamplerMix16(p00[c], p01[c], p10[c], p11[c], wx, wy);
        }
    }
    *r = sum[0] / 9;
    *g = sum[1] / 9;
    *b = sum[2] / 9;
}

static inline MP_RGBFloat MP_BilinearRGB8Wrap(float x, float y, int width, int height, const unsigned char* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return MP_RGBFloat{0.0f, 0.0f, 0.0f};
    const MP_SamplerTaps t = MP_SamplerWrapTaps(x, y, width, height, 3);
    return MP_RGBFloat{static_cast<float>(MP_SamplerChannel8(t, image, 0)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel8(t, image, 1)) * MP_INV65535,
                       static_cast<float>(MP_SamplerChannel8(t, image, 2)) * MP_INV65535};
}

static inline int MP_BilinearGreen8WrapInt(float x, float y, int width, int height, const unsigned char* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return 0;
    const MP_SamplerTaps t = MP_SamplerWrapTaps(x, y, width, height, 3);
    return MP_SamplerChannel8(t, image, 1);
}

static inline float MP_BilinearGreen8Wrap(float x, float y, int width, int height, const unsigned char* image)
{
    return static_cast<float>(MP_BilinearGreen8WrapInt(x, y, width, height, image)) * MP_INV65535;
}

// Difference-form 8-bit mix of the accumulating sampler.
static inline int MP_SamplerMix8Diff(int v00, int v01, int v10, int v11, int wx, int wy)
{
    const int a = v00 * 256 + (((v01 - v00) * wy) >> 6);
    const int b = v10 * 256 + (((v11 - v10) * wy) >> 6);
    return ((16384 - wx) * a + wx * b) >> 14;
}

// Adds channels 0, 1, 2 of `first` and channels 0, 2 of `second` (same size)
// to the accumulator.
static inline void MP_BilinearRGB8WrapAccumulate(float x, float y, int width, int height, const unsigned char* first,
                                                 const unsigned char* second, MP_Accumulate5* acc)
{
    if (MP_SamplerEmpty(width, height, first) || second == nullptr)
        return;
    const MP_SamplerTaps t = MP_SamplerWrapTaps(x, y, width, height, 3);
    const unsigned char* p = first;
    acc->r1 += MP_SamplerMix8Diff(p[t.o00], p[t.o01], p[t.o10], p[t.o11], t.wx, t.wy);
    acc->g1 += MP_SamplerMix8Diff(p[t.o00 + 1], p[t.o01 + 1], p[t.o10 + 1], p[t.o11 + 1], t.wx, t.wy);
    acc->b1 += MP_SamplerMix8Diff(p[t.o00 + 2], p[t.o01 + 2], p[t.o10 + 2], p[t.o11 + 2], t.wx, t.wy);
    p = second;
    acc->r2 += MP_SamplerMix8Diff(p[t.o00], p[t.o01], p[t.o10], p[t.o11], t.wx, t.wy);
    acc->b2 += MP_SamplerMix8Diff(p[t.o00 + 2], p[t.o01 + 2], p[t.o10 + 2], p[t.o11 + 2], t.wx, t.wy);
}

// ---------------------------------------------------------------------------
// Nearest samples

// Column trunc(x) limited to 0..size-1 (NaN gives 0).
static inline int MP_SamplerNearestClamp(float x, int size)
{
    if (!(x > 0.0f))
        return 0;
    if (x >= static_cast<float>(size))
        return size - 1;
    return static_cast<int>(x);
}

// trunc(x) modulo size, in 0..size-1 (size > 0).
static inline int MP_SamplerNearestWrap(float x, int size)
{
    if (!(x > -1073741824.0f && x < 1073741824.0f)) {
        x = std::fmod(x, static_cast<float>(size));  // exact; keeps trunc(x) mod size
        if (x != x)
            return 0;
    }
    int i = static_cast<int>(x);
    if (i >= 0 && i < size)
        return i;
    i %= size;
    return i < 0 ? i + size : i;
}

static inline void MP_NearestRGB16ClampInt(float x, float y, int width, int height, const unsigned short* image,
                                           int* r, int* g, int* b)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = *b = 0;
        return;
    }
    const unsigned short* p = image + (static_cast<size_t>(MP_SamplerNearestClamp(y, height)) * width +
                                       static_cast<size_t>(MP_SamplerNearestClamp(x, width))) * 3;
    *r = p[0];
    *g = p[1];
    *b = p[2];
}

static inline void MP_NearestRGB8ClampInt(float x, float y, int width, int height, const unsigned char* image,
                                          int* r, int* g, int* b)
{
    if (MP_SamplerEmpty(width, height, image)) {
        *r = *g = *b = 0;
        return;
    }
    const unsigned char* p = image + (static_cast<size_t>(MP_SamplerNearestClamp(y, height)) * width +
                                      static_cast<size_t>(MP_SamplerNearestClamp(x, width))) * 3;
    *r = p[0] * 256;
    *g = p[1] * 256;
    *b = p[2] * 256;
}

static inline MP_RGBFloat MP_NearestRGB16Wrap(float x, float y, int width, int height, const unsigned short* image)
{
    if (MP_SamplerEmpty(width, height, image))
        return MP_RGBFloat{0.0f, 0.0f, 0.0f};
    const unsigned short* p = image + (static_cast<size_t>(MP_SamplerNearestWrap(y, height)) * width +
                                       static_cast<size_t>(MP_SamplerNearestWrap(x, width))) * 3;
    return MP_RGBFloat{static_cast<float>(p[0]) * MP_INV65535, static_cast<float>(p[1]) * MP_INV65535,
                       static_cast<float>(p[2]) * MP_INV65535};
}

// ---------------------------------------------------------------------------
// Zoom-table samplers (weights from MP_zoom_table)

static inline void MP_ZoomSampleRGB16(float x, float y, int width, int height, const unsigned short* image,
                                      MP_RGB16Pixel* out)
{
    if (MP_SamplerEmpty(width, height, image)) {
        out->r = out->g = out->b = 0;
        return;
    }
    int x0, x1, y0, y1;
    float fx, fy;
    MP_SamplerClampAxis(x, width, x0, x1, fx);
    MP_SamplerClampAxis(y, height, y0, y1, fy);
    const MP_SamplerTaps t =
        MP_SamplerTapsFrom(x0, x1, y0, y1, width, 3, MP_SamplerZoomWeight(fx), MP_SamplerZoomWeight(fy));
    out->r = static_cast<unsigned short>(MP_SamplerChannel16(t, image, 0));
    out->g = static_cast<unsigned short>(MP_SamplerChannel16(t, image, 1));
    out->b = static_cast<unsigned short>(MP_SamplerChannel16(t, image, 2));
}

// One destination row of `width` pixels from source positions x = startX + i * step
// (step added after each column), source row y. Clamp: every column is written,
// neighbours clamped to the image. Skip: columns whose source column lies outside
// 0..width-1 are left unchanged.
void MP_ZoomRowRGB16Clamp(float startX, float step, float y, int width, int height, const unsigned short* image,
                          unsigned short* dst);
void MP_ZoomRowRGB16Skip(float startX, float step, float y, int width, int height, const unsigned short* image,
                         unsigned short* dst);

// Column records for a destination row of `width` columns. Columns outside the
// image get inside = 0 and the indices of the nearest edge column, so the
// clamp variant below never reads outside the row.
void MP_ZoomPrepareColumns(float startX, float step, int width, MP_ZoomColumn* table);

// The same rows from a column table (startX and step are not used).
void MP_ZoomRowRGB16TableClamp(float startX, float step, float y, int width, int height,
                               const unsigned short* image, unsigned short* dst, const MP_ZoomColumn* table);
void MP_ZoomRowRGB16TableSkip(float startX, float step, float y, int width, int height, const unsigned short* image,
                              unsigned short* dst, const MP_ZoomColumn* table);

// ---------------------------------------------------------------------------
// CPU twin of the device fetch: columns clamp(floor(x)) and clamp(floor(x + 1)),
// rows alike, float weights, result / 65535; out[3] = 0.
static inline void MP_tex2D16intBilinear(float x, float y, int width, int height, const unsigned short* image,
                                         float out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (MP_SamplerEmpty(width, height, image))
        return;
    int x0, x1, y0, y1;
    float fx, fy;
    MP_SamplerClampAxis(x, width, x0, x1, fx);
    MP_SamplerClampAxis(y, height, y0, y1, fy);
    const MP_SamplerTaps t = MP_SamplerTapsFrom(x0, x1, y0, y1, width, 3, 0, 0);
    for (int c = 0; c < 3; ++c) {
        const float top = static_cast<float>(image[t.o00 + c]) * (1.0f - fx) + static_cast<float>(image[t.o10 + c]) * fx;
        const float bot = static_cast<float>(image[t.o01 + c]) * (1.0f - fx) + static_cast<float>(image[t.o11 + c]) * fx;
        out[c] = (top * (1.0f - fy) + bot * fy) / 65535.0f;
    }
}
