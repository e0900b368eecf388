// Soft contour, intense glow and edge light: the soft-contrast gain against a
// blurred plane other than the luminance (the 7 x 7 brighter/darker balance,
// each colour channel, a plane that holds four values along the edges). All
// three read the source and write the destination pixel by pixel, so they may
// run in place.

#include "engine/operators/enhance/mp_soft.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_vector_loop.h"

#include <algorithm>

namespace {

// The frame's start of the three drivers: job, tables of the mask row, the
// strength and the first plane.
void BeginPlaneRun(int width, int height, const unsigned short* source, unsigned short* dest, MP_Params* params,
                   int blendRow, int maskRow, int tableRanges, float strength, short* plane)
{
    MP_FrameBeginJob(width, height, source, dest, params, blendRow, blendRow + 1);
    MP_OperatorJob& job = g_OperatorJob;
    job.maskrow = maskRow;
    MP_RunTableTask(MP_MT_SplineTableTask, params, tableRanges);
    job.strength = strength;
    job.lummap16 = reinterpret_cast<unsigned short*>(plane);
}

void RunPlaneTask(TaskFunc func, MP_Params* params, int height, int bands = 0)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    MP_MT_RunBands(func, &t, height, bands);
}

// ---- Soft contour ----------------------------------------------------------------------------

// Grey (R + 2G + B) >> 2 of rows [y0, y1) into the plane after the contour plane.
void ContourGreyTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
    unsigned short* grey = job.lummap16 + pixels;
    const auto [first, end] = MP_SoftBandPixels(t);
    const unsigned short* s = job.source + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3)
        grey[i] = static_cast<unsigned short>((s[0] + 2 * s[1] + s[2]) >> 2);
}

inline float ContourGrey(const float S[3])
{
    return (S[0] + 2.0f * S[1] + S[2]) * 0.25f;
}

}  // namespace

// The summed difference of the centre grey q to its n neighbours in the 7 x 7
// window (cut at the image) is n q - (window sum - q); only the sign of its
// truncated mean counts: brighter when sum >= n, darker when sum <= -n. Each
// band sums the window's rows per column into its own row of W + 1 ints
// after the grey values (task index), then keeps prefix sums of that row.
void MP_MT_SoftContourPlaneTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width, h = job.height;
    const std::size_t pitch = static_cast<std::size_t>(w);
    const unsigned short* grey = job.lummap16 + pitch * static_cast<std::size_t>(h);
    int* sums = reinterpret_cast<int*>(job.lummap16 + 2 * pitch * static_cast<std::size_t>(h)) +
                static_cast<std::size_t>(t.task_index) * (pitch + 1);
    short* plane = reinterpret_cast<short*>(job.lummap16);
    const bool invert = job.strength < 0.0f;
    for (int y = t.y0; y < t.y1; ++y) {
        const int r0 = std::max(0, y - 3), r1 = std::min(y + 3, h - 1);
        const int rows = r1 - r0 + 1;
        // sums[x + 1] = column sum at x, then prefix sums: sums[x] = columns 0..x-1.
        std::fill(sums, sums + pitch + 1, 0);
        for (int r = r0; r <= r1; ++r) {
            const unsigned short* g = grey + pitch * static_cast<std::size_t>(r);
            for (std::size_t x = 0; x < pitch; ++x)
                sums[x + 1] += g[x];
        }
        for (std::size_t x = 0; x < pitch; ++x)
            sums[x + 1] += sums[x];
        const unsigned short* centre = grey + pitch * static_cast<std::size_t>(y);
        short* out = plane + pitch * static_cast<std::size_t>(y);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - 3), x1 = std::min(x + 3, w - 1);
            const int cells = rows * (x1 - x0 + 1);
            const int n = cells - 1;
            const int diff = cells * static_cast<int>(centre[x]) - (sums[x1 + 1] - sums[x0]);
            const int d = n > 0 ? (diff >= n ? 16383 : (diff <= -n ? -16383 : 0)) : 0;
            out[x] = static_cast<short>(invert ? 16383 - d : 16384 + d);
        }
    }
}

namespace {

// The plain contour worker, the helpers spelt out.
MP_VECTOR_LOOP void ContourPixels(const unsigned short* in, unsigned short* out, const short* plane,
                                  std::size_t first, std::size_t end, float c, const float* mask)
{
    for (std::size_t k = first; k < end; ++k) {
        const float s0 = float(in[3 * k]) * MP_INV65535, s1 = float(in[3 * k + 1]) * MP_INV65535,
                    s2 = float(in[3 * k + 2]) * MP_INV65535;
        const float Y = (s0 + 2.0f * s1 + s2) * 0.25f;
        const float B = float(plane[k]) * MP_INV32767;
        const float O = Y < 0.5f ? 2.0f * Y * B : 1.0f - 2.0f * (1.0f - Y) * (1.0f - B);
        const float q = (1.0f - c) + c * O / (Y + 0.001f);
        const float g = q < 0.0f ? 0.0f : q;
        const float A = mask[unsigned(int(Y * 65535.0f)) & 0xFFFFu];
        const float S[3] = {s0, s1, s2};
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float F = g * S[ch];
            const float r = (1.0f - A) * S[ch] + A * (F < 1.0f ? F : 1.0f);
            out[3 * k + ch] = static_cast<unsigned short>(int(r * 65535.0f));
        }
    }
}

}  // namespace

void MP_MT_SoftContourTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    ContourPixels(job.source, job.dest, reinterpret_cast<const short*>(job.lummap16), first, end,
                  std::fabs(job.strength), MP_MaskCurveTable);
}

void MP_MT_SoftContourBlendTask(TaskFuncParams t)
{
    MP_SoftGreyBlendRows(t, ContourGrey);
}

int MP_calcPixelSoftContour(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The contour plane, then the grey values (later the blur's temporary),
    // then a row of column sums for each band: the kept scratch block, since
    // first touches of a fresh block cost more than the whole plane.
    const int bands = MP_MT_GetBandCount();
    const std::uint64_t sumBytes = static_cast<std::uint64_t>(bands) * (static_cast<std::uint64_t>(width) + 1) * 4;
    short* plane = MP_SoftScratch(width, height, 2, sumBytes);
    if (!plane)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    BeginPlaneRun(width, height, source, dest, params, 3, 2, MP_GetThreadCount(),
                  6.0f * MP_SliderValue(params, 1) - 3.0f, plane);
    RunPlaneTask(ContourGreyTask, params, height);
    RunPlaneTask(MP_MT_SoftContourPlaneTask, params, height, bands);
    const int radius = MP_SoftRadius(width, height, 0.05f * MP_SliderValue(params, 0) + 0.05f);
    if (MP_SoftBlurPlane(plane, plane + pixels, width, height, static_cast<float>(radius),
                         MP_GetPanoramaMode() != 0) != MP_SUCCESS)
        return -1;
    MP_SoftRunWorker(MP_MT_SoftContourTask, MP_MT_SoftContourBlendTask, params, height);
    return 0;
}

// ---- Intense glow ---------------------------------------------------------------------------

// Planes R >> 1, G >> 1, B >> 1 one after the other (32767 - v for a negative strength).
void MP_MT_SoftRGBPlanesTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
    short* planes = reinterpret_cast<short*>(job.lummap16);
    const bool invert = job.strength < 0.0f;
    const auto [first, end] = MP_SoftBandPixels(t);
    const unsigned short* s = job.source + first * 3;
    for (std::size_t i = first; i < end; ++i, s += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            const int v = s[k] >> 1;
            planes[k * pixels + i] = static_cast<short>(invert ? 32767 - v : v);
        }
}

namespace {

// The plain glow worker, the helpers spelt out: planes R, G, B one after the
// other, `pixels` values apart.
MP_VECTOR_LOOP void GlowPixels(const unsigned short* in, unsigned short* out, const short* planes,
                               std::size_t pixels, std::size_t first, std::size_t end, float c, const float* mask)
{
    for (std::size_t k = first; k < end; ++k) {
        const float S[3] = {float(in[3 * k]) * MP_INV65535, float(in[3 * k + 1]) * MP_INV65535,
                            float(in[3 * k + 2]) * MP_INV65535};
        const float A = mask[unsigned(int((S[0] + S[1] + S[2]) * 0.3333f * 65535.0f)) & 0xFFFFu];
        for (std::size_t ch = 0; ch < 3; ++ch) {
            const float Y = S[ch];
            const float B = float(planes[ch * pixels + k]) * MP_INV32767;
            const float O = Y < 0.5f ? 2.0f * Y * B : 1.0f - 2.0f * (1.0f - Y) * (1.0f - B);
            const float q = (1.0f - c) + c * O / (Y + 0.001f);
            const float g = q < 0.0f ? 0.0f : q;
            const float F = g * Y;
            const float r = (1.0f - A) * Y + A * (F < 1.0f ? F : 1.0f);
            out[3 * k + ch] = static_cast<unsigned short>(int(r * 65535.0f));
        }
    }
}

}  // namespace

void MP_MT_SoftRGBContrastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
    GlowPixels(job.source, job.dest, reinterpret_cast<const short*>(job.lummap16), pixels, first, end,
               std::fabs(job.strength), MP_MaskCurveTable);
}

void MP_MT_SoftRGBContrastBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const std::size_t pixels = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height);
    const float c = std::fabs(job.strength);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        const std::size_t i = MP_SoftPixel(job, x, y);
        for (std::size_t k = 0; k < 3; ++k)
            F[k] = std::min(MP_SoftContrastGain(S[k], MP_SoftPlaneValue(job, i, k * pixels), c) * S[k], 1.0f);
        return MP_MaskCurveTable[MP_SoftMaskIndex((S[0] + S[1] + S[2]) * 0.3333f)];
    });
}

int MP_calcPixelSoftRGBContrast(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // R, G and B planes and the blur's temporary.
    short* planes = MP_SoftScratch(width, height, 4);
    if (!planes)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    BeginPlaneRun(width, height, source, dest, params, 3, 2, 0, 2.0f * MP_SliderValue(params, 1), planes);
    RunPlaneTask(MP_MT_SoftRGBPlanesTask, params, height);
    const int radius = MP_SoftRadius(width, height, 0.025f * MP_SliderValue(params, 0) + 0.005f);
    const bool wrap = MP_GetPanoramaMode() != 0;
    for (std::size_t k = 0; k < 3; ++k)
        if (MP_SoftBlurPlane(planes + k * pixels, planes + 3 * pixels, width, height, static_cast<float>(radius),
                             wrap) != MP_SUCCESS)
            return -1;
    MP_SoftRunWorker(MP_MT_SoftRGBContrastTask, MP_MT_SoftRGBContrastBlendTask, params, height);
    return 0;
}

// ---- Edge light ------------------------------------------------------------------------------

namespace {

// What the border-plane task reads: the plane and the four 15-bit edge
// values left, right, top, bottom.
struct SBorderPlane
{
    short* plane;
    int width;
    int height;
    short edge[4];
};

inline float EdgeGrey(const float S[3])
{
    return (S[0] + S[1] + S[2]) * 0.33333f;
}

}  // namespace

// Rows [y0, y1) of the border plane (job: SBorderPlane): row 0 the top value,
// row H - 1 the bottom value, other rows the left value in column 0, the
// right value in column W - 1 and 16384 between.
void MP_MT_BorderlightPlaneTask(TaskFuncParams t)
{
    const SBorderPlane& b = *static_cast<const SBorderPlane*>(t.job);
    const std::size_t pitch = static_cast<std::size_t>(b.width);
    for (int y = t.y0; y < t.y1; ++y) {
        short* row = b.plane + pitch * static_cast<std::size_t>(y);
        if (y == 0 || y == b.height - 1) {
            std::fill(row, row + pitch, y == 0 ? b.edge[2] : b.edge[3]);
            continue;
        }
        std::fill(row, row + pitch, static_cast<short>(16384));
        row[0] = b.edge[0];
        row[pitch - 1] = b.edge[1];
    }
}

void MP_MT_SoftBorderlightTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const auto [first, end] = MP_SoftBandPixels(t);
    MP_SoftScalePixels(job.source, job.dest, reinterpret_cast<const short*>(job.lummap16), first, end, 0.0f, 0.0f,
                       0.0f, 1.0f, std::fabs(job.strength), MP_MaskCurveTable);
}

void MP_MT_SoftBorderlightBlendTask(TaskFuncParams t)
{
    MP_SoftGreyBlendRows(t, EdgeGrey);
}

int MP_calcPixelSoftBorderlight(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                                MP_Params* params)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The border plane and the blur's temporary.
    short* plane = MP_SoftScratch(width, height, 2);
    if (!plane)
        return -1;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const float s = 8.0f * MP_SliderValue(params, 1) - 4.0f;
    BeginPlaneRun(width, height, source, dest, params, 7, 6, 0, s, plane);
    SBorderPlane border{plane, width, height, {}};
    for (int k = 0; k < 4; ++k) {
        const int v = static_cast<int>((1.0f - MP_SliderValue(params, 2 + k)) * 32767.0f);
        border.edge[k] = static_cast<short>(s < 0.0f ? 32767 - v : v);
    }
    TaskFuncParams t{};
    t.params = params;
    t.job = &border;
    MP_MT_RunBands(MP_MT_BorderlightPlaneTask, &t, height, 1);
    // Never wraps: the edges hold their own values.
    const int radius = MP_SoftRadius(width, height, 0.25f * MP_SliderValue(params, 0) + 0.05f);
    if (MP_SoftBlurPlane(plane, plane + pixels, width, height, static_cast<float>(radius), false) != MP_SUCCESS)
        return -1;
    MP_SoftRunWorker(MP_MT_SoftBorderlightTask, MP_MT_SoftBorderlightBlendTask, params, height);
    return 0;
}
