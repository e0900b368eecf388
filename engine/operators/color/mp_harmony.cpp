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
    const std::uint64_t lutBytes = std::uint64_t(kLutPoints) * kLutPoints * kLutPoints * 3 * sizeof(float);
    auto* lut1 = static_cast<float*>(MP_Alloc(lutBytes));
    auto* lut2 = lut1 ? static_cast<float*>(MP_Alloc(lutBytes)) : nullptr;
    // The blend needs the LUT-mapped image beside the source: the destination
    // holds it, or a copy when the destination is the source.
    unsigned short* copy = nullptr;
    if (lut2 && full && dest == source)
        copy = static_cast<unsigned short*>(MP_Alloc(MP_PixelCount(width, height) * 6));
    int built = -1;
    if (lut2 && (copy || !full || dest != source))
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
    unsigned short* target = copy ? copy : dest;
    if (target != source)
        MP_MT_CopyRGB48(source, target, width, height);
    MP_ReportKernelProgress(0.2f);
    MP_calcLUTtoImage(width, height, kLutPoints, lut2, 0, target);
    MP_ReportKernelProgress(0.6f);
    if (full) {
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
