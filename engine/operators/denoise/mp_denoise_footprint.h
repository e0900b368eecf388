#pragma once
// Luminance-guided weighted sums over a footprint (variance, colour-cloud,
// colour and banding denoise): rows -r..r on the step grid, the half-width of
// row ky from lx[500 + ky], rows and columns cut at the image or columns
// wrapped in panorama mode; every sample weighted by the radial weight table
// times a range weight of its luminance difference to the centre.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace denoise {

// What the workers of a footprint driver read besides the job record. The
// driver fills it under the operator lock before its passes.
struct SFootprintJob
{
    int radius;    // r, 1..500
    int step;      // grid step k >= 1
    int reach;     // widest half-width of the rows -r..r, at most 501
    float strength;
    const int16_t* lx;  // half-width of row ky at lx[ky] (the record's lx + 500)
    // The radial weights the walk reads, packed: row ky (-r..r) at
    // weights + (ky + r) * pitch holds those of columns -hw, -hw + k, ...
    // (every column a walk visits lies on that grid), so that a wide step
    // reads consecutive floats.
    const float* weights;
    int pitch;
};

// Column table of a panorama task: entry x + kx + reach holds (x + kx) mod W,
// the non-negative remainder, for |kx| <= reach; an image narrower than the
// footprint wraps as often as it takes.
inline std::vector<int> WrapTable(int width, int reach)
{
    std::vector<int> wrap(static_cast<std::size_t>(width) + 2 * static_cast<std::size_t>(reach));
    for (std::size_t i = 0; i < wrap.size(); ++i) {
        const int c = (static_cast<int>(i) - reach) % width;
        wrap[i] = c < 0 ? c + width : c;
    }
    return wrap;
}

// Weighted sums of one pixel: Sw, the colour sums and the sum of the extra term.
struct SFootprintSums
{
    float w = 0.0f;
    float c[3] = {0.0f, 0.0f, 0.0f};
    float e = 0.0f;
};

// Sums over the footprint of pixel (x, y) of centre luminance Y0 (plane
// values of width x height, image RGB48). range(d, extra) returns the range
// weight of the difference d = Yn - Y0 and sets the extra term, summed as
// w * extra when Extra. wrap is the task's WrapTable in panorama mode, else
// null. Returns the number of visited samples.
template <bool Extra, class Range>
inline int FootprintSums(const SFootprintJob& f, int width, int height, const unsigned short* plane,
                         const unsigned short* image, const int* wrap, int x, int y, int Y0, Range range,
                         SFootprintSums& s)
{
    const int r = f.radius, k = f.step;
    int ky0 = -r;
    if (y + ky0 < 0)
        ky0 = wrap ? -y : ky0 + (-(y + ky0) + k - 1) / k * k;
    const int ky1 = r < height - 1 - y ? r : height - 1 - y;
    const std::size_t pitch = static_cast<std::size_t>(width);
    int n = 0;
    for (int ky = ky0; ky <= ky1; ky += k) {
        const int hw = f.lx[ky] < f.reach ? f.lx[ky] : f.reach;
        // Weight of column -hw + j k at kw[j].
        const float* kw = f.weights + static_cast<std::size_t>(ky + r) * static_cast<std::size_t>(f.pitch);
        const std::size_t row = static_cast<std::size_t>(y + ky) * pitch;
        const unsigned short* prow = plane + row;
        const unsigned short* irow = image + row * 3;
        auto sample = [&](int j, std::size_t xx) {
            float extra = 0.0f;
            const float w = range(static_cast<int>(prow[xx]) - Y0, extra) * kw[j];
            const unsigned short* px = irow + xx * 3;
            s.w += w;
            s.c[0] += static_cast<float>(px[0]) * w;
            s.c[1] += static_cast<float>(px[1]) * w;
            s.c[2] += static_cast<float>(px[2]) * w;
            if constexpr (Extra)
                s.e += w * extra;
        };
        if (wrap) {
            const int* cols = wrap + f.reach + x;
            for (int kx = -hw, j = 0; kx <= hw; kx += k, ++j, ++n)
                sample(j, static_cast<std::size_t>(cols[kx]));
            continue;
        }
        int j = 0;
        if (x - hw < 0)
            j = (hw - x + k - 1) / k;
        const int kx1 = hw < width - 1 - x ? hw : width - 1 - x;
        for (int kx = -hw + j * k; kx <= kx1; kx += k, ++j, ++n)
            sample(j, static_cast<std::size_t>(x + kx));
    }
    return n;
}

// The record of the running footprint driver.
extern SFootprintJob g_FootprintJob;

// Sums of pixel (x, y) of the running job (its plane and source) with the
// running footprint and the range function Range (a template argument, so
// that it inlines into the walk); false when the walk visits nothing (the
// pixel then keeps its source value).
template <bool Extra, auto Range>
inline bool JobSums(const MP_OperatorJob& job, const int* wrap, int x, int y, int Y0, SFootprintSums& s)
{
    FootprintSums<Extra>(g_FootprintJob, job.width, job.height, job.lummap16, job.source, wrap, x, y, Y0,
                         [](int d, float& extra) { return Range(d, extra); }, s);
    return s.w > 0.0f;
}

// Plane value of pixel (x, y) of the running job.
inline int PlaneAt(const MP_OperatorJob& job, int x, int y)
{
    return job.lummap16[static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) +
                        static_cast<std::size_t>(x)];
}

// Column table of the running task: WrapTable in panorama mode, else none.
struct STaskColumns
{
    std::vector<int> table;
    const int* wrap = nullptr;
    explicit STaskColumns(int width)
    {
        if (MP_GetPanoramaMode() != 0) {
            table = WrapTable(width, g_FootprintJob.reach);
            wrap = table.data();
        }
    }
};

// Plain worker over the task's rectangle (columns [x0, x1), rows [y0, y1)):
// pixel(x, y, source pixel, destination pixel, wrap) for each pixel.
template <class Pixel>
inline void FootprintPlainRect(const TaskFuncParams& t, Pixel pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const STaskColumns cols(job.width);
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) +
                                   static_cast<std::size_t>(x)) * 3;
            pixel(x, y, job.source + i, job.dest + i, cols.wrap);
        }
}

// Blending worker over the task's rectangle: the frame's blend chain with
// effect(x, y, S, F, wrap).
template <class Effect>
inline void FootprintBlendRect(const TaskFuncParams& t, Effect effect)
{
    const STaskColumns cols(static_cast<const MP_OperatorJob*>(t.job)->width);
    MP_FrameBlendRect(t, t.x0, t.x1, MP_UnitLoad,
                      [&](int x, int y, const float S[3], float F[3]) { return effect(x, y, S, F, cols.wrap); });
}

// What a footprint driver sets beside the frame: radius and step (already
// cut), strength, the table task with its job fields, and the workers.
struct SFootprintRun
{
    int radius;
    int step;
    float strength;
    TaskFunc tables;
    int tableRanges;  // <= 0: min(16, threads)
    int tablekind;
    float exponent;
    float tableconstant;
    TaskFunc plain;
    TaskFunc blend;
    bool columnBands;  // column rectangles per pass, progress after every fourth pass
};

// The driver of the footprint operators (rows: 0 radius, 1 strength, 2 mask
// curve, 3 blend row, 4 geometry): scratch image and plane (-1 when either
// cannot be had, nothing written), shapes, plane, radial weights, tables,
// passes into the scratch image, copy to the destination.
int RunFootprintDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                       const SFootprintRun& run);

// Fills the radial weights for radius r and scale 65535 / (2 r^2) over the
// footprint's whole reach (the widest half-width of the rows -r..r and
// lx_max, at least r, at most 501) and returns that reach.
int FootprintWeights(int radius, const MP_Params* params);

// Packs the radial weights of the walk of f (radius, step, reach and lx set)
// into f.weights and f.pitch (a block of this module, kept between runs).
void PackFootprintWeights(SFootprintJob& f);

}  // namespace denoise
