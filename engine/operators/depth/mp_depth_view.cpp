// Views by depth: the red/cyan anaglyph, the changed focal length and the
// depth fog. Each builds its picture in the scratch buffer.

#include "engine/operators/depth/mp_depth.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/mp_kernels.h"

#include <cmath>

namespace {

// Takes entry 1 of the depth sample and brings it from the 16-bit scale to 0..1, the scale of the
// depth sliders the bands compare it with.
inline float DepthZ(const SDepthJob& job, int x, int y)
{
    return static_cast<float>(MP_DepthSample(job, x, y)[1]) * MP_INV65535;
}

// k: 0 shift scale A (pixels), 1 zero-shift depth f, 2 halftone h, 3 greyness q.
void StereoBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const float A = job.k[0], f = job.k[1], h = job.k[2], q = job.k[3];
    const float twoThirds = 2.0f / 3.0f;
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* E) {
        // Signed shift in pixels, zero where the depth equals f. With A = 15, f = 0.5 and a depth
        // of 0.75, e is 3.75, so the two views are read 7.5 pixels apart.
        const float e = (DepthZ(job, x, y) - f) * A;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const MP_RGBFloat P = MP_BilinearRGB16Clamp(fx - e, fy, job.width, job.height, job.source);
        const MP_RGBFloat Q = MP_BilinearRGB16Clamp(fx + e, fy, job.width, job.height, job.source);
        const float mP = (P.r + P.g + P.b) * 0.3333f;
        const float mQ = (Q.r + Q.g + Q.b) * 0.3333f;
        // q = 0 keeps the view's colours and q = 1 turns all three channels into their mean. Only
        // red is taken from P in the end, but its luminance needs all three.
        const float pr = (1.0f - q) * P.r + q * mP, pg = (1.0f - q) * P.g + q * mP, pb = (1.0f - q) * P.b + q * mP;
        const float lum = 0.299f * pr + 0.587f * pg + 0.114f * pb;
        // The power 2/3 lifts the darker tones: a luminance of 0.125 becomes 0.25.
        const float Yh = std::pow(lum, twoThirds);
        E[0] = h * Yh + (1.0f - h) * pr;
        E[1] = (1.0f - q) * Q.g + q * mQ;
        E[2] = (1.0f - q) * Q.b + q * mQ;
        // The return value is the effect's weight; 1 means no mask curve takes part.
        return 1.0f;
    });
}

// k: 0 scale a (pixels), 1 depth f', 2 cx, 3 cy.
void FocalLengthBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const float a = job.k[0], f = job.k[1], cx = job.k[2], cy = job.k[3];
    const float iw = 1.0f / static_cast<float>(job.width), ih = 1.0f / static_cast<float>(job.height);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* E) {
        // B is 0.5 at depth f and falls as the depth value rises. It changes sign at f + 0.5,
        // beyond which the displacement runs the other way.
        const float B = 0.5f - (DepthZ(job, x, y) - f);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // The point (cx, cy) stays fixed and the offset grows with the distance from it. For x =
        // 750 in a width of 1000, with cx = 0.5, B = 0.5 and a = 60, the read position is 742.5.
        const MP_RGBFloat s = MP_BilinearRGB16Clamp(fx - B * (fx * iw - cx) * a, fy - B * (fy * ih - cy) * a,
                                                    job.width, job.height, job.source);
        E[0] = s.r;
        E[1] = s.g;
        E[2] = s.b;
        return 1.0f;
    });
}

// k: 0 fog limit tau, 1 strength s, 2..4 fog colour.
void DepthFogBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const float tau = job.k[0], s = job.k[1];
    MP_FrameBlendRows(t, [&](int x, int y, const float* S, float* E) {
        const float c = DepthZ(job, x, y) - tau;
        // Depths up to tau get full fog, deeper values lose it linearly: c = 0.25 leaves F = 0.75.
        // The clamp is needed because c can exceed 1 when tau is negative.
        const float F = c <= 0.0f ? 1.0f : MP_ClampF(1.0f - std::fabs(c), 0.0f, 1.0f);
        for (int ch = 0; ch < 3; ++ch)
            E[ch] = (1.0f - s) * S[ch] + s * ((1.0f - F) * S[ch] + F * job.k[2 + ch]);
        return 1.0f;
    });
}

}  // namespace

int MP_calcPixel3dstereo(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    SDepthJob job{};
    if (params) {
        // Scaling by the width keeps the shift in proportion at every image size; a slider value
        // of 1 gives 1.5 percent of the width.
        job.k[0] = MP_SliderValue(params, 0) * 0.015f * static_cast<float>(width);
        job.k[1] = MP_SliderValue(params, 1);
        job.k[2] = MP_SliderValue(params, 2);
        job.k[3] = MP_SliderValue(params, 3);
    }
    // The band reads source pixels beside the one it writes, so the result must not land in the
    // source while rows are still being worked on.
    return MP_DepthScratchDriver(width, height, source, dest, params, job, 4, 5, true, StereoBand);
}

int MP_calcPixel3dfocallength(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                              MP_Params* params)
{
    SDepthJob job{};
    if (params) {
        // Slider value 0.5 gives a = 0, which leaves every pixel in place; 0 and 1 give minus and
        // plus 6 percent of the width.
        job.k[0] = (MP_SliderValue(params, 0) - 0.5f) * 0.12f * static_cast<float>(width);
        job.k[1] = 1.0f - MP_SliderValue(params, 1);
        job.k[2] = MP_SliderValue(params, 2, 0);
        job.k[3] = MP_SliderValue(params, 2, 1);
    }
    return MP_DepthScratchDriver(width, height, source, dest, params, job, 3, 4, true, FocalLengthBand);
}

int MP_calcPixel3ddepthfog(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    SDepthJob job{};
    if (params) {
        // Slider values 0, 0.5 and 1 give tau = 1, 0.25 and -0.5. At 0 every depth lies within the
        // limit and is fully fogged.
        job.k[0] = (1.0f - MP_SliderValue(params, 0)) * 1.5f - 0.5f;
        job.k[1] = MP_SliderValue(params, 1);
        for (int c = 0; c < 3; ++c)
            job.k[2 + c] = MP_SliderValue(params, 2, 2 + c);
    }
    return MP_DepthScratchDriver(width, height, source, dest, params, job, 3, 4, true, DepthFogBand);
}
