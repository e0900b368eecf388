#pragma once
// The soft-contrast family: soft contrast, soft detail, clarity, soft contour,
// intense glow and edge light compare each pixel with a box-blurred 15-bit
// plane (signed 16-bit values 0..32767, so the shared running-sum blurs take
// it) and scale its channels by one gain; neon glow blurs a colour-distance
// plane the same way. The blur's cost does not depend on the radius.

#include "engine/operators/frame/mp_frame.h"

#include <cstdint>

// ---- Caller-buffer variants ---------------------------------------------------------
// Soft contrast and soft detail in place on image (source is not read), with
// the caller's plane (width x height signed 16-bit), luminance-weight image
// (RGB48, filled when the per-pixel luminance flags are positive) and blur
// temporary (width x height 16-bit values). 0, or -1: soft contrast refuses a
// null plane or weights at once; soft detail refuses a null plane, weights or
// temporary after its final progress report; both return -1 when the blur
// cannot run (a null temporary outside panorama mode), the image untouched.
int MP_SoftContrastWithBuffers(int width, int height, const unsigned short* source, unsigned short* image,
                               int sourcePixelSize, int destPixelSize, MP_Params* params, short* plane,
                               unsigned short* weights, short* temp);
int MP_SoftDetailWithBuffers(int width, int height, const unsigned short* source, unsigned short* image,
                             int sourcePixelSize, int destPixelSize, MP_Params* params, short* plane,
                             unsigned short* weights, short* temp);

// The same two under the names the iterative tone mapping calls (its
// luminance map, colour-weight map and scratch image).
inline int MP_SoftContrastInPlace(int width, int height, const unsigned short* source, unsigned short* image,
                                  int sourcePixelSize, int destPixelSize, MP_Params* params,
                                  unsigned short* lumMap, unsigned short* colourWeights, unsigned short* scratch)
{
    return MP_SoftContrastWithBuffers(width, height, source, image, sourcePixelSize, destPixelSize, params,
                                      reinterpret_cast<short*>(lumMap), colourWeights,
                                      reinterpret_cast<short*>(scratch));
}
inline int MP_SoftDetailInPlace(int width, int height, const unsigned short* source, unsigned short* image,
                                int sourcePixelSize, int destPixelSize, MP_Params* params, unsigned short* lumMap,
                                unsigned short* colourWeights, unsigned short* scratch)
{
    return MP_SoftDetailWithBuffers(width, height, source, image, sourcePixelSize, destPixelSize, params,
                                    reinterpret_cast<short*>(lumMap), colourWeights,
                                    reinterpret_cast<short*>(scratch));
}

// ---- Band tasks (job: g_OperatorJob; the plane is job.lummap16) ------------------------

// 15-bit luminance plane of job.source, inverted (32767 - v) for a negative
// job.strength; the detail plane is never inverted.
void MP_MT_SoftLuminancePlaneTask(TaskFuncParams t);
void MP_MT_SoftDetailPlaneTask(TaskFuncParams t);
void MP_MT_SoftContrastBlendTask(TaskFuncParams t);
void MP_MT_SoftContrastTask(TaskFuncParams t);
void MP_MT_SoftDetailBlendTask(TaskFuncParams t);
void MP_MT_SoftDetailTask(TaskFuncParams t);
void MP_MT_SoftAstroDetailBlendTask(TaskFuncParams t);
void MP_MT_SoftAstroDetailTask(TaskFuncParams t);
void MP_MT_SoftContourPlaneTask(TaskFuncParams t);
void MP_MT_SoftContourBlendTask(TaskFuncParams t);
void MP_MT_SoftContourTask(TaskFuncParams t);
void MP_MT_SoftRGBPlanesTask(TaskFuncParams t);
void MP_MT_SoftRGBContrastBlendTask(TaskFuncParams t);
void MP_MT_SoftRGBContrastTask(TaskFuncParams t);
void MP_MT_BorderlightPlaneTask(TaskFuncParams t);
void MP_MT_SoftBorderlightBlendTask(TaskFuncParams t);
void MP_MT_SoftBorderlightTask(TaskFuncParams t);
// Neon glow over the blurred closeness plane: strength k in job.strength,
// colour in job.tonecolor, darkening curve in MP_OperatorTable.
void MP_MT_NeonLightBlendTask(TaskFuncParams t);
void MP_MT_NeonLightTask(TaskFuncParams t);

// ---- Shared pieces --------------------------------------------------------------------

inline constexpr float MP_INV32767 = 1.0f / 32767.0f;

// Blur radius 2 * (int)(M * factor * 0.5) of the longer side M; 0 for a
// factor <= 0 (or NaN), and limited so that it stays an int.
int MP_SoftRadius(int width, int height, float factor);

// A radius slider as read by the family: not below 0 (NaN 0), at most 64;
// above 1 is allowed (the iterative tone mapping asks for up to 3).
inline float MP_SoftRadiusSlider(const MP_Params* params, int row)
{
    const float v = params->p[row][0];
    return v > 0.0f ? (v < 64.0f ? v : 64.0f) : 0.0f;
}

// Box-blurs a plane in place with total radius R in two passes: in panorama
// mode (when wrap is set) with wrap-around at all edges, else with temp as the
// blur's temporary. MP_SUCCESS (also for R < 2: nothing to do), or the blur's
// failure code (a null temp, a temporary it could not have).
int MP_SoftBlurPlane(short* plane, short* temp, int width, int height, float radius, bool wrap);

// Allocates the luminance-weight image and fills it from image when the
// per-pixel luminance flags are positive; null otherwise or when the
// allocation fails (the fixed weights are used then). Free with MP_Free.
unsigned short* MP_SoftAllocWeights(float strength, const unsigned short* image, int width, int height);

// Mask-curve index of a unit value: (int)(v * 65535) mod 65536.
inline int MP_SoftMaskIndex(float v)
{
    const float s = v * 65535.0f;
    return (s > -1.0e9f && s < 1.0e9f) ? (static_cast<int>(s) & 0xFFFF) : 0;
}

// Overlay gain of a reference value Y against the blurred value B with
// amount c: O = 2 Y B below 0.5, else 1 - 2 (1 - Y)(1 - B);
// g = (1 - c) + c O / (Y + 0.001), not below 0.
inline float MP_SoftContrastGain(float Y, float B, float c)
{
    const float O = Y < 0.5f ? 2.0f * Y * B : 1.0f - 2.0f * (1.0f - Y) * (1.0f - B);
    const float g = (1.0f - c) + c * O / (Y + 0.001f);
    return g < 0.0f ? 0.0f : g;
}

// Unit luminance of a pixel: the fixed weights, or the pixel's own weights
// (sum about 32767) from the luminance-weight image; never below 0.
inline float MP_SoftLuminance(const MP_OperatorJob& job, const MP_Params* p, std::size_t pixel, const float S[3])
{
    float L;
    if (job.colmap) {
        const unsigned short* w = job.colmap + pixel * 3;
        L = (static_cast<float>(w[0]) * S[0] + static_cast<float>(w[1]) * S[1] + static_cast<float>(w[2]) * S[2]) *
            MP_INV32767;
    } else {
        L = p->lumr * S[0] + p->lumg * S[1] + p->lumb * S[2];
    }
    return L > 0.0f ? L : 0.0f;
}

// Plain result of the gain f of one pixel: (int)(f X) limited to 0..65535.
inline void MP_SoftScaleStore(float f, const unsigned short* in, unsigned short* out)
{
    for (int c = 0; c < 3; ++c) {
        const float v = f * static_cast<float>(in[c]);
        out[c] = static_cast<unsigned short>(v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0);
    }
}

// The plain soft-contrast worker over pixels [first, end) with the fixed
// weights (lr, lg, lb), or the grey third (R + G + B) * 0.33333 with the
// weights 0 and third 1 (edge light): f = (1 - A) + A g, each channel
// (int)(f X) limited to 0..65535.
void MP_SoftScalePixels(const unsigned short* in, unsigned short* out, const short* plane, std::size_t first,
                        std::size_t end, float lr, float lg, float lb, float third, float c, const float* mask);

// First and end pixel of a band's rows.
struct MP_SoftSpan
{
    std::size_t first;
    std::size_t end;
};
inline MP_SoftSpan MP_SoftBandPixels(const TaskFuncParams& t)
{
    const std::size_t w = static_cast<std::size_t>(static_cast<const MP_OperatorJob*>(t.job)->width);
    return {static_cast<std::size_t>(t.y0) * w, static_cast<std::size_t>(t.y1) * w};
}

// Rows of a plain worker: pixel(i, in, out) for each pixel i of the band.
template <class Pixel>
inline void MP_SoftPlainRows(const TaskFuncParams& t, Pixel pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    for (std::size_t i = first; i < end; ++i)
        pixel(i, job.source + i * 3, job.dest + i * 3);
}

// The family's scratch: `planes` planes of width x height 16-bit values and
// `extra` bytes after them in the kept scratch block (null when it cannot
// be had).
short* MP_SoftScratch(int width, int height, int planes, std::uint64_t extra = 0);

// Plane value of pixel i on the unit scale.
inline float MP_SoftPlaneValue(const MP_OperatorJob& job, std::size_t i, std::size_t planeOffset = 0)
{
    return static_cast<float>(reinterpret_cast<const short*>(job.lummap16)[planeOffset + i]) * MP_INV32767;
}

// Pixel index of (x, y) in the job's image.
inline std::size_t MP_SoftPixel(const MP_OperatorJob& job, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + static_cast<std::size_t>(x);
}

// Blending worker of a member with one gain per pixel from a grey value Y =
// grey(S): F = min(g x, 1) against the plane, mask value at Y.
template <class Grey>
inline void MP_SoftGreyBlendRows(const TaskFuncParams& t, Grey grey)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const float c = job.strength < 0.0f ? -job.strength : job.strength;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const float Y = grey(S);
        const float g = MP_SoftContrastGain(Y, MP_SoftPlaneValue(job, MP_SoftPixel(job, x, y)), c);
        for (int k = 0; k < 3; ++k) {
            const float v = g * S[k];
            F[k] = v < 1.0f ? v : 1.0f;
        }
        return MP_MaskCurveTable[MP_SoftMaskIndex(Y)];
    });
}

// The drivers' worker passes: about 64 rows per thread, progress after
// passes 0, 8, 16, ... when progress is set.
void MP_SoftRunWorker(TaskFunc plain, TaskFunc blend, MP_Params* params, int height, bool progress = true);
