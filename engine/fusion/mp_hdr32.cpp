/*
 * Fuses an exposure stack into a float RGB bitmap in two passes over the requested rows. The first
 * turns each slot's weights into floats, averages the images per pixel, sends the mean through a
 * logistic curve and stores it in the bitmap while tracking the darkest and brightest pixel mean.
 * The second reads those values back, stretches them to that range and applies the gamma, so it
 * can't start before the first has seen all rows. The weighting mode is shared engine state; the
 * overload without a mode argument reads it once per call.
 */
#include "engine/fusion/mp_hdr32.h"

#include "engine/fusion/mp_fusion_internal.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <FreeImage.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<float> g_hdr32WeightingMode{MP_HDR32_WEIGHT_DARKER};

} // namespace

void MP_UI_SetHDR32WeightingMode(float mode)
{
    // NaN counts as 0.
    g_hdr32WeightingMode.store(mode > 0.0f ? (mode < 31.0f ? mode : 31.0f) : 0.0f);
}

float MP_GetHDR32WeightingMode()
{
    return g_hdr32WeightingMode.load();
}

int MP_CreateHDR32Image(SExposureStack* stack, int firstRow, int endRow, int progressStep)
{
    return MP_CreateHDR32Image(stack, firstRow, endRow, progressStep, MP_GetHDR32WeightingMode());
}

int MP_CreateHDR32Image(SExposureStack* stack, int firstRow, int endRow, int progressStep,
                        float weightingMode)
{
    if (!stack || !stack->pOutputBitmap)
        return MP_ZEROPOINTER;
    if (!std::isfinite(stack->fSigmoid))
        return MP_BADSIZE;
    const int W = stack->iWidth, H = stack->iHeight;
    FIBITMAP* bmp = stack->pOutputBitmap;
    // Both passes address pixels by W and H, so a smaller bitmap would be written past its end.
    if (W <= 0 || H <= 0 || FreeImage_GetImageType(bmp) != FIT_RGBF ||
        int(FreeImage_GetWidth(bmp)) != W || int(FreeImage_GetHeight(bmp)) != H)
        return MP_BADSIZE;
    const int* slots;
    int n;
    const int rc = mpfusion::BeginStackStripe(stack, &firstRow, &endRow, &slots, &n);
    if (rc != MP_SUCCESS || n == 0)
        return rc;

    // One block holds n rows of weights and, as its last row (q), their sum per pixel; no mean can
    // be formed before all slots of the row are read.
    float* g = static_cast<float*>(std::malloc(size_t(n + 1) * W * sizeof(float)));
    if (!g)
        return MP_OUTOFMEMORY;
    float* q = g + size_t(n) * W;
    const short* curve = MP_GetContrastCurveTable();
    const float s = stack->fSigmoid;
    // The sigmoid sets steepness c and offset k: 0.5 gives c = 0.1 and k = 0.871, while 0 and 1
    // both give c = 0.8, with k = 1.732 and 0.01.
    const float c = MP_Abs(s - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float k = 1.732f - 1.722f * s;
    // Any positive mode acts the same here. With a single image the weight would cancel out.
    const bool darker = n >= 2 && weightingMode > 0.0f;
    const float gamma = MP_GetGamma();
    const float minWeight = 1.0f / 65535.0f;
    float u = 100000.0f, t = 0.0f;

    for (int r = firstRow; r < endRow; ++r) {
        const size_t off = size_t(r) * W;
        for (int x = 0; x < W; ++x)
            q[x] = 0.0f;
        for (int i = 0; i < n; ++i) {
            const unsigned short* b = stack->apWeightMaps[slots[i]] + off;
            const short* m = stack->apManualWeightMaps[slots[i]] + off;
            float* gi = g + size_t(i) * W;
            for (int x = 0; x < W; ++x) {
                float v = float(mpfusion::CorrectedWeight(b[x], m[x], curve)) / 65535.0f;
                // The floor keeps the sum in q above zero, so a pixel without weight in any image
                // becomes a plain average instead of a division by zero.
                if (v < minWeight)
                    v = minWeight;
                gi[x] = v;
                q[x] += v;
            }
        }
        FIRGBF* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bmp, H - 1 - r));
        for (int x = 0; x < W; ++x) {
            float mean[3] = {0.0f, 0.0f, 0.0f};
            if (!darker) {
                const float inv = 1.0f / q[x];
                for (int i = 0; i < n; ++i) {
                    const unsigned short* px = stack->apImages[slots[i]] + (off + x) * 3;
                    const float wgt = g[size_t(i) * W + x] * inv;
                    for (int ch = 0; ch < 3; ++ch)
                        mean[ch] += (float(px[ch]) / 65535.0f) * wgt;
                }
            } else {
                float h = 0.001f;
                for (int i = 0; i < n; ++i)
                    h = MP_MaxF(h, g[size_t(i) * W + x]);
                float sumJ = 0.0f;
                for (int i = 0; i < n; ++i) {
                    const unsigned short* px = stack->apImages[slots[i]] + (off + x) * 3;
                    const float rr = float(px[0]) / 65535.0f, gg = float(px[1]) / 65535.0f,
                                bb = float(px[2]) / 65535.0f;
                    // Bright pixels count less: with equal weights, greys 0.2 and 0.8 get factors
                    // of about 0.8 and 0.2, so the mean is 0.32 instead of 0.5. As 0.33333 is just
                    // under a third, pure white keeps a tiny positive factor.
                    const float j = (g[size_t(i) * W + x] / h) * (1.0f - 0.33333f * (rr + gg + bb));
                    sumJ += j;
                    mean[0] += rr * j;
                    mean[1] += gg * j;
                    mean[2] += bb * j;
                }
                const float inv = sumJ > 0.0f ? 1.0f / sumJ : 0.0f;
                for (int ch = 0; ch < 3; ++ch)
                    mean[ch] *= inv;
            }
            float y[3];
            for (int ch = 0; ch < 3; ++ch)
                y[ch] = 1.0f / (std::exp(-(10.0f * mean[ch] - 5.0f) * c) * k + 1.0f);
            const float avg = (y[0] + y[1] + y[2]) / 3.0f;
            // u and t cover only the rows of this call, so separate calls for parts of one image
            // each stretch by their own range.
            u = MP_MinF(u, avg);
            t = MP_MaxF(t, avg);
            line[x].red = y[0];
            line[x].green = y[1];
            line[x].blue = y[2];
        }
        if ((r & 127) == 0)
            MP_ReportProgress(progressStep, 0.4f * float(r) / float(H));
    }
    std::free(g);
    MP_ReportProgress(progressStep, 0.25f);

    // Stretch to the darkest and brightest mean; a uniform image only gets the power curve.
    const bool stretch = t > u;
    const float scale = stretch ? 1.0f / (t - u) : 1.0f;
    const float base = stretch ? u : 0.0f;
    for (int r = firstRow; r < endRow; ++r) {
        FIRGBF* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bmp, H - 1 - r));
        for (int x = 0; x < W; ++x) {
            // The range comes from channel means, so a single channel can lie below u, which is
            // cut to 0 before the power, or above t, which enters the power as a value above 1.
            line[x].red = MP_Pow(MP_MaxF(0.0f, (line[x].red - base) * scale), gamma);
            line[x].green = MP_Pow(MP_MaxF(0.0f, (line[x].green - base) * scale), gamma);
            line[x].blue = MP_Pow(MP_MaxF(0.0f, (line[x].blue - base) * scale), gamma);
        }
        if ((r & 127) == 0)
            MP_ReportProgress(progressStep, 0.4f + 0.4f * float(r) / float(H));
    }
    MP_ReportProgress(progressStep, 0.8f);
    return MP_SUCCESS;
}
