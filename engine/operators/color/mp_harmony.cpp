// Colour-harmony schemes: a 17-point 3D LUT derived from a small palette
// picture (channel quantiles, gamma by the median, hues the palette lacks
// faded to grey), refined by the LUT engine and applied to the image.

#include "engine/operators/color/mp_color_point.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace {

constexpr int kLutPoints = 17;
constexpr int kMaxLutPoints = 64;
constexpr int kHueBins = 360;
constexpr int kHueWindow = 60;
constexpr float kNeutralTemperature = 0.35385185f;

// Quantile levels of one channel from its running histogram: entry t is the
// first level whose count passes t N / (n - 1) (strictly below n / 2, at
// least from there on); 65536 when none does.
void Quantiles(const uint32_t* cumulative, int64_t count, int n, int* q)
{
    const uint32_t* end = cumulative + MP_CURVE_TABLE_SIZE;
    for (int t = 0; t < n; ++t) {
        const int64_t theta = (int64_t(t) * count) / (n - 1);
        const uint32_t* hit = t < n / 2 ? std::upper_bound(cumulative, end, uint64_t(theta),
                                                           [](uint64_t v, uint32_t c) { return v < c; })
                                        : std::lower_bound(cumulative, end, uint64_t(theta),
                                                           [](uint32_t c, uint64_t v) { return c < v; });
        q[t] = int(hit - cumulative);
    }
}

// Hue profile of the palette: 30 x saturation sum per one-degree bin over
// the pixel count, smoothed over +-60 degrees around the circle.
void HueProfile(const unsigned short* palette, int64_t count, float smoothed[kHueBins])
{
    float raw[kHueBins] = {};
    for (int64_t i = 0; i < count; ++i) {
        const unsigned short* px = palette + i * 3;
        float h, s, v;
        MP_RGBtoHSV(float(px[0]) * MP_INV65535, float(px[1]) * MP_INV65535, float(px[2]) * MP_INV65535, &h, &s, &v);
        raw[std::clamp(int(h * 359.0f), 0, kHueBins - 1)] += s;
    }
    for (float& r : raw)
        r = r / float(count) * 30.0f;
    float weights[2 * kHueWindow + 1], total = 0.0f;
    for (int d = -kHueWindow; d <= kHueWindow; ++d) {
        const float w = float(kHueWindow - std::abs(d)) / float(kHueWindow);
        weights[d + kHueWindow] = w * w;
        total += w * w;
    }
    for (int k = 0; k < kHueBins; ++k) {
        float sum = 0.0f;
        for (int d = -kHueWindow; d <= kHueWindow; ++d)
            sum += weights[d + kHueWindow] * raw[((k + d) % kHueBins + kHueBins) % kHueBins];
        smoothed[k] = MP_ClampF(sum / total, 0.0f, 1.0f);
    }
}

// ---- The LUT applied from the source ------------------------------------------------
//
// The LUT engine's trilinear lookup (layer mode 0) read from the source and
// written to the destination in one pass, the full path's opacity mix of the
// stored result inside; the same operations in the same order as the lookup
// on the copied image and the effect mix after it.

// The run's LUT (set by the driver under the operator lock).
const float* g_lut = nullptr;

// The lookup of 16-bit values v (as floats; one pixel, four or eight):
// clamped to 0..1.
template <class T>
inline void LutValues(const T v[3], T out[3])
{
    using I = decltype(oprows::Truncate(v[0]));
    constexpr int top = kLutPoints - 1;
    const int stride[3] = {1, kLutPoints, kLutPoints * kLutPoints};
    const I itop = I{} + top, izero = I{};
    I base = izero, up[3];
    T f[3];
    for (int c = 0; c < 3; ++c) {
        const T g = float(top) * (v[c] * MP_INV65535);
        I lo = oprows::Truncate(g);
        lo = lo < itop ? lo : itop;
        f[c] = g - oprows::ToFloat(lo);
        up[c] = lo + 1 <= itop ? izero + stride[c] : izero;
        base = base + lo * stride[c];
    }
    // Corner k: + up[0] for bit 0, up[1] bit 1, up[2] bit 2; three floats an entry.
    I at[8];
    for (int k = 0; k < 8; ++k)
        at[k] = (base + (k & 1 ? up[0] : izero) + (k & 2 ? up[1] : izero) + (k & 4 ? up[2] : izero)) * 3;
    const T zero = T{}, one = zero + 1.0f;
    for (int c = 0; c < 3; ++c) {
        T e[8];
        for (int k = 0; k < 8; ++k)
            e[k] = oprows::Lookup(g_lut + c, at[k]);
        const T c00 = e[0] + f[0] * (e[1] - e[0]);
        const T c10 = e[2] + f[0] * (e[3] - e[2]);
        const T c01 = e[4] + f[0] * (e[5] - e[4]);
        const T c11 = e[6] + f[0] * (e[7] - e[6]);
        const T c0 = c00 + f[1] * (c10 - c00);
        const T c1 = c01 + f[1] * (c11 - c01);
        const T o = c0 + f[2] * (c1 - c0);
        T w = o > zero ? o : zero;
        out[c] = w < one ? w : one;
    }
}

#if defined(__SSE2__)
// LutValues on eight pixels (the AVX2 rows): per pixel pair (j, j + 4) the
// two entries of each corner pair along red read as four floats (three used)
// into the halves of a register, the interpolation on the three channels
// at once, the results transposed into planes. The LUT holds one float more
// than its entries.
__attribute__((target("avx2"))) inline void LutValues8(const oprows::Vec8 v[3], oprows::Vec8 out[3])
{
    using oprows::Vec8;
    using oprows::Vec8i;
    constexpr int top = kLutPoints - 1;
    const int stride[3] = {1, kLutPoints, kLutPoints * kLutPoints};
    const Vec8i itop = Vec8i{} + top, izero = Vec8i{};
    Vec8i base = izero, up[3];
    Vec8 f[3];
    for (int c = 0; c < 3; ++c) {
        const Vec8 g = float(top) * (v[c] * MP_INV65535);
        Vec8i lo = oprows::Truncate(g);
        lo = lo < itop ? lo : itop;
        f[c] = g - oprows::ToFloat(lo);
        up[c] = lo + 1 <= itop ? izero + stride[c] : izero;
        base = base + lo * stride[c];
    }
    // Float offsets of the corners (0, j, k) for jk = j + 2 k, and the step to (1, j, k).
    alignas(32) int at[4][8];
    alignas(32) int step[8];
    for (int jk = 0; jk < 4; ++jk)
        _mm256_store_si256(reinterpret_cast<__m256i*>(at[jk]),
                           __m256i((base + (jk & 1 ? up[1] : izero) + (jk & 2 ? up[2] : izero)) * 3));
    _mm256_store_si256(reinterpret_cast<__m256i*>(step), __m256i(up[0] * 3));
    const Vec8 zero{}, one = zero + 1.0f;
    Vec8 res[4];
    for (int j = 0; j < 4; ++j) {
        const __m256i pick = _mm256_setr_epi32(j, j, j, j, j + 4, j + 4, j + 4, j + 4);
        Vec8 w[3];
        for (int c = 0; c < 3; ++c)
            w[c] = Vec8(_mm256_permutevar8x32_ps(__m256(f[c]), pick));
        Vec8 e[4];
        for (int jk = 0; jk < 4; ++jk) {
            const float* a = g_lut + at[jk][j];
            const float* b = g_lut + at[jk][j + 4];
            const Vec8 e0 = Vec8(_mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a)), _mm_loadu_ps(b), 1));
            const Vec8 e1 = Vec8(_mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a + step[j])),
                                                      _mm_loadu_ps(b + step[j + 4]), 1));
            e[jk] = e0 + w[0] * (e1 - e0);
        }
        const Vec8 c0 = e[0] + w[1] * (e[1] - e[0]);
        const Vec8 c1 = e[2] + w[1] * (e[3] - e[2]);
        const Vec8 o = c0 + w[2] * (c1 - c0);
        const Vec8 m = o > zero ? o : zero;
        res[j] = m < one ? m : one;
    }
    // [r g b -] of pixels j and j + 4 into planes.
    const __m256 t0 = _mm256_unpacklo_ps(__m256(res[0]), __m256(res[1]));
    const __m256 t1 = _mm256_unpackhi_ps(__m256(res[0]), __m256(res[1]));
    const __m256 t2 = _mm256_unpacklo_ps(__m256(res[2]), __m256(res[3]));
    const __m256 t3 = _mm256_unpackhi_ps(__m256(res[2]), __m256(res[3]));
    out[0] = Vec8(_mm256_shuffle_ps(t0, t2, 0x44));
    out[1] = Vec8(_mm256_shuffle_ps(t0, t2, 0xee));
    out[2] = Vec8(_mm256_shuffle_ps(t1, t3, 0x44));
}
#endif

// The band: the lookup stored, or (Mix) the stored lookup mixed with the
// source by the job's opacity, clamped and stored as the effect mix does.
template <bool Mix>
void HarmonyBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const float a = job.layeropa, k = 1.0f - a;
    const bool mix = a < 1.0f;
    MP_ToneRows(t, [&](auto& r, auto& g, auto& b) {
        using T = std::decay_t<decltype(r)>;
        T* p[3] = {&r, &g, &b};
        const T v[3] = {r, g, b};
        T out[3];
#if defined(__SSE2__)
        if constexpr (std::is_same_v<T, oprows::Vec8>)
            LutValues8(v, out);
        else
#endif
            LutValues(v, out);
        for (int c = 0; c < 3; ++c) {
            if (!Mix) {
                *p[c] = out[c] * 65535.0f;
                continue;
            }
            const T e = oprows::ToFloat(oprows::Truncate(out[c] * 65535.0f)) * MP_INV65535;
            const T s = v[c] * MP_INV65535;
            T m = mix ? k * s + a * e : e;
            const T zero = T{}, one = zero + 1.0f;
            m = m > zero ? m : zero;
            m = m < one ? m : one;
            *p[c] = m * 65535.0f;
        }
    });
}

// Slot of the palette set (base, count) for the "Typ" slider.
int PaletteSlot(const MP_Params* params, int base, int count)
{
    return base + int(MP_SliderValue(params, 0) * float(count - 1) + 0.05f);
}

// The whole operator for the palette set (base, count).
int Harmony(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, int base,
            int count)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float I = MP_SliderValue(params, 1);
    const float brightness = MP_SliderValue(params, 2);
    const float contrast = powf(MP_SliderValue(params, 3), 1.0f - 0.5f * I);
    const float saturation = powf(MP_SliderValue(params, 4), 1.0f - 0.25f * I);
    const float protectSky = 1.0f - MP_SliderValue(params, 5);
    const float protectSkin = 1.0f - MP_SliderValue(params, 6);
    const int slot = PaletteSlot(params, base, count);

    MP_ImageSlotView palette{};
    const bool held = MP_HoldImageSlot(slot, &palette);
    if (!held || !palette.data || palette.width <= 0 || palette.height <= 0 || palette.bytesPerPixel != 6) {
        if (held)
            MP_ReleaseImageSlot(slot);
        char name[32];
        std::snprintf(name, sizeof name, "%d", slot);
        MP_KernelLogOnce("colour harmony: empty palette slot", name);
        return 0;
    }

    MP_FrameBeginJob(width, height, source, dest, params, 7, 8);
    const bool full = MP_OperatorNeedsComposition(g_OperatorJob, params);
    // One pass from the source unless shapes or a layer method need the
    // LUT-mapped image beside it.
    const bool onePass =
        !full || (params->geometry_needed == 0 && MP_LayerMethodKeepsEffect(g_OperatorJob.layertype));
    const std::size_t lutFloats = std::size_t(kLutPoints) * kLutPoints * kLutPoints * 3;
    auto* lut1 = static_cast<float*>(MP_Alloc(lutFloats * sizeof(float)));
    // One float more: the eight-pixel lookup reads four floats an entry.
    auto* lut2 = lut1 ? static_cast<float*>(MP_Alloc((lutFloats + 1) * sizeof(float))) : nullptr;
    if (lut2)
        lut2[lutFloats] = 0.0f;
    // The blend chain reads the LUT-mapped image beside the source: the
    // destination holds it, or a copy when the destination is the source.
    unsigned short* copy = nullptr;
    if (lut2 && !onePass && dest == source)
        copy = static_cast<unsigned short*>(MP_Alloc(MP_PixelCount(width, height) * 6));
    int built = -1;
    if (lut2 && (copy || onePass || dest != source))
        built = MP_ColorHarmonicBuildLUT(static_cast<const unsigned short*>(palette.data), palette.width,
                                         palette.height, lut1, kLutPoints);
    MP_ReleaseImageSlot(slot);
    if (built != 0) {
        MP_Free(copy);
        MP_Free(lut2);
        MP_Free(lut1);
        return -1;
    }
    // Progress only once the run can no longer fail.
    MP_ReportKernelProgress(0.01f);
    MP_ReportKernelProgress(0.1f);
    const float n5 = 0.5f, t0 = kNeutralTemperature;
    MP_calcLUTtoLUTCalc(kLutPoints, lut1, lut2, I, brightness, contrast, saturation, 0.0f, 1.0f, 0.0f,  //
                        n5, n5, n5, n5, n5, t0, n5, n5,                                               // balance
                        n5, n5, n5, t0, n5, n5,                                                       // shadows
                        n5, n5, n5, t0, n5, n5,                                                       // lights
                        1,                                                                            // tone space
                        n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5,                               // tones
                        n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5, n5,                               //
                        0.0f, 0.0f, 0.0f, 0.0f, protectSkin, protectSky, 0.0f);
    if (onePass) {
        MP_ReportKernelProgress(0.2f);
        g_lut = lut2;
        MP_RunPointPass(full ? HarmonyBand<true> : HarmonyBand<false>, params, height);
        g_lut = nullptr;
        MP_ReportKernelProgress(0.6f);
    } else {
        unsigned short* target = copy ? copy : dest;
        if (target != source)
            MP_MT_CopyRGB48(source, target, width, height);
        MP_ReportKernelProgress(0.2f);
        MP_calcLUTtoImage(width, height, kLutPoints, lut2, 0, target);
        MP_ReportKernelProgress(0.6f);
        g_OperatorJob.effect = target;
        MP_RunPointPass(MP_ColorHarmonicFullBand, params, height);
    }
    MP_ReportKernelProgress(1.0f);
    MP_Free(copy);
    MP_Free(lut2);
    MP_Free(lut1);
    return MP_FrameAbortCode();
}

}  // namespace

int MP_ColorHarmonicBuildLUT(const unsigned short* palette, int width, int height, float* lut, int n)
{
    const int64_t count = int64_t(width) * int64_t(height);
    if (!palette || !lut || width <= 0 || height <= 0 || n < 2 || n > kMaxLutPoints || count > INT64_C(0xffffffff))
        return -1;
    auto* hist = static_cast<uint32_t*>(MP_Alloc(3 * MP_CURVE_TABLE_SIZE * sizeof(uint32_t)));
    if (!hist)
        return -1;
    std::fill(hist, hist + 3 * MP_CURVE_TABLE_SIZE, 0u);
    for (int64_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            ++hist[c * MP_CURVE_TABLE_SIZE + palette[i * 3 + c]];
    int q[3][kMaxLutPoints];
    float gamma[3];
    for (int c = 0; c < 3; ++c) {
        uint32_t* h = hist + c * MP_CURVE_TABLE_SIZE;
        for (int v = 1; v < MP_CURVE_TABLE_SIZE; ++v)
            h[v] += h[v - 1];
        Quantiles(h, count, n, q[c]);
        gamma[c] = (0.5f - float(q[c][n / 2]) / 65536.0f) * 1.1f + 1.0f;
    }
    MP_Free(hist);
    float smoothed[kHueBins];
    HueProfile(palette, count, smoothed);

    const float step = 1.0f / float(n - 1);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int index[3] = {i, j, k};
                const float x[3] = {float(i) * step, float(j) * step, float(k) * step};
                float out[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = powf(float(q[c][index[c]]) * 0.4f / 65536.0f + x[c] * 0.6f, gamma[c]);
                float h, s, v;
                MP_RGBtoHSV(x[0], x[1], x[2], &h, &s, &v);
                const float b = powf(smoothed[std::clamp(int(h * 359.0f), 0, kHueBins - 1)], 0.25f);
                const float Y = 0.299f * out[0] + 0.587f * out[1] + 0.114f * out[2];
                float* e = lut + (std::size_t(i) + std::size_t(n) * (std::size_t(j) + std::size_t(n) * std::size_t(k))) * 3;
                for (int c = 0; c < 3; ++c)
                    e[c] = b * out[c] + (1.0f - b) * Y;
            }
    return 0;
}

void MP_ColorHarmonicFullBand(TaskFuncParams t)
{
    MP_ComposeEffectTask(t);
}

int MP_calcPixelColorHarmonic(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    return Harmony(width, height, source, dest, params, 950, 30);
}

int MP_calcPixelColorAHarmonic(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return Harmony(width, height, source, dest, params, 880, 10);
}

int MP_calcPixelColorBHarmonic(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return Harmony(width, height, source, dest, params, 690, 12);
}

int MP_calcPixelColorCHarmonic(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                               MP_Params* params)
{
    return Harmony(width, height, source, dest, params, 710, 10);
}
