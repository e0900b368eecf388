// Halftone dots: a staggered grid of round dots, each sized by the darkness
// of the source under its cell, darkens the pixels under it towards its
// centre. The dots are drawn in one serial pass (later dots replace earlier
// ones where they overlap); only the blend with method, opacity and shapes
// runs in bands.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>

namespace {

struct SHalftoneDots
{
    int width, height;
    int half;          // half pitch h of the grid
    float cell;        // cell size s
    float intensity;   // I
    float exponent;    // e
    float threshold;   // the smallest radius drawn (previewscalingfactor)
};

// Darkness 0..1 of the cell around (cx, cy): mean of (R + 2 G + B) >> 2 over
// the window clipped to the image; false for an empty window.
bool CellDarkness(const SHalftoneDots& d, const unsigned short* src, int cx, int cy, float& darkness)
{
    const int x0 = cx - d.half < 0 ? 0 : cx - d.half;
    const int x1 = cx + d.half > d.width - 1 ? d.width - 1 : cx + d.half;
    const int y0 = cy - d.half < 0 ? 0 : cy - d.half;
    const int y1 = cy + d.half > d.height - 1 ? d.height - 1 : cy + d.half;
    if (x0 > x1 || y0 > y1)
        return false;
    std::uint64_t sum = 0;
    for (int y = y0; y <= y1; ++y) {
        const unsigned short* px =
            src + (static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) + static_cast<std::size_t>(x0)) * 3;
        for (int x = x0; x <= x1; ++x, px += 3)
            sum += (static_cast<unsigned>(px[0]) + 2u * px[1] + px[2]) >> 2;
    }
    const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0 + 1) * static_cast<std::uint64_t>(y1 - y0 + 1);
    const int avg = static_cast<int>(sum / count);
    darkness = static_cast<float>(65535 - avg) * MP_INV65535;
    return true;
}

void DrawDot(const SHalftoneDots& d, const unsigned short* src, unsigned short* work, int cx, int cy, float r)
{
    const int k = static_cast<int>(r);
    const int limit = static_cast<int>(r * r);
    const float a = d.intensity * 16384.0f / (r * r);
    const float b = (1.0f - d.intensity) * 16384.0f;
    const int x0 = cx - k < 0 ? 0 : cx - k;
    const int x1 = cx + k > d.width - 1 ? d.width - 1 : cx + k;
    const int y0 = cy - k < 0 ? 0 : cy - k;
    const int y1 = cy + k > d.height - 1 ? d.height - 1 : cy + k;
    for (int y = y0; y <= y1; ++y) {
        const int dy = y - cy;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width);
        for (int x = x0; x <= x1; ++x) {
            const int dx = x - cx;
            const int d2 = dx * dx + dy * dy;
            if (d2 >= limit)
                continue;
            const unsigned f = static_cast<unsigned>(static_cast<int>(static_cast<float>(d2) * a + b));
            const std::size_t i = (row + static_cast<std::size_t>(x)) * 3;
            for (int c = 0; c < 3; ++c)
                work[i + c] = static_cast<unsigned short>((src[i + c] * f) >> 14);
        }
    }
}

void DrawDots(const SHalftoneDots& d, const unsigned short* src, unsigned short* work)
{
    const int h = d.half;
    const float reach = d.cell * 1.414f;
    int row = 0;
    for (int cy = -2 * h; cy < d.height + 2 * h; cy += 2 * h, ++row) {
        for (int cx = (row % 2 == 0) ? -h : -2 * h; cx < d.width + 2 * h; cx += 2 * h) {
            float darkness;
            if (!CellDarkness(d, src, cx, cy, darkness))
                continue;
            const float r = std::pow(darkness, d.exponent) * reach;
            if (r > d.threshold)
                DrawDot(d, src, work, cx, cy, r);
        }
        if (cy >= 0 && (cy & 1023) == 0)
            MP_ReportKernelProgress(static_cast<float>(cy) / static_cast<float>(d.height));
    }
}

}  // namespace

int MP_calcPixelHalftone(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput scratch(bytes, source, dest);
    if (!scratch.get())
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    const bool blend = MP_OperatorNeedsComposition(job, params);

    SHalftoneDots d{};
    d.width = width;
    d.height = height;
    float psf = params->previewscalingfactor;
    psf = psf > 0.0f ? (psf < 1.0f ? psf : 1.0f) : 0.0f;
    d.cell = MP_SliderValue(params, 0) * 48.0f * psf + 2.0f;
    d.half = static_cast<int>(d.cell + 0.05f);
    d.intensity = MP_SliderValue(params, 1);
    const float e = MP_SliderValue(params, 2) + 1.0f;
    d.exponent = e * e;
    d.threshold = psf;

    // Dots read the source only: drawn into the destination when it is
    // another image and nothing is blended, else into the scratch image.
    const bool inPlace = MP_CreativeOverlaps(source, dest, bytes);
    unsigned short* work = blend || inPlace ? scratch.get() : dest;
    MP_MT_CopyRGB48(source, work, width, height);
    DrawDots(d, source, work);
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();

    if (blend) {
        job.effect = work;
        MP_RunOperatorMultiPass(MP_BlendEffectImageBandGeo4, params, height, 8);
    } else if (work != dest) {
        MP_FrameCopyScratch(work, dest, width, height);
    }
    return MP_FrameAbortCode();
}
