#pragma once
// The neighbourhood walker of the bilateral colour operators (local white
// balance, chromatic aberration, channel and edge-preserving smoothing,
// veiling glare): the footprint rows -r..r on the step grid (cut at the image;
// in panorama mode a window cut at the top starts at row 0), the columns of
// each row out to its half-width lx on the same grid, cut at the left and
// right borders or wrapped modulo the width in panorama mode. A row splits
// into a left border span, an interior without tests and a right border span;
// every span visits the same samples in the same order as the per-sample rule.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace bilateral {

struct SWalk
{
    int width;
    int height;
    int radius;
    int step;
    int reach;       // widest half-width visited; the radial table holds these columns
    bool panorama;
    const int16_t* lx;  // half-width of row offset ky at lx[ky]
};

inline SWalk WalkOf(const MP_OperatorJob& job, const MP_Params* params)
{
    return {job.width,    job.height, job.kernelsize, job.step, job.reach, MP_GetPanoramaMode() != 0,
            params->lx + MP_MAX_KERNEL_HEIGHT};
}

// First row offset of pixel row y: -r, raised onto the image along the grid,
// or -y in panorama mode.
inline int FirstRow(const SWalk& w, int y)
{
    const int ky = -w.radius;
    if (y + ky >= 0)
        return ky;
    if (w.panorama)
        return -y;
    return ky + (-(y + ky) + w.step - 1) / w.step * w.step;
}

inline int LastRow(const SWalk& w, int y)
{
    return w.radius < w.height - 1 - y ? w.radius : w.height - 1 - y;
}

// Half-width of row ky, limited to what the radial table holds.
inline int HalfWidth(const SWalk& w, int ky)
{
    const int h = w.lx[ky];
    return h < 0 ? 0 : (h > w.reach ? w.reach : h);
}

// Column x + kx modulo the width (non-negative, also beyond one width).
inline int WrapColumn(int c, int width)
{
    if (c >= 0 && c < width)
        return c;
    c %= width;
    return c < 0 ? c + width : c;
}

// visit(radial weight, pixel index) for every sample of pixel (x, y), rows
// then columns in increasing order. Inner: the pixel lies in the interior
// span, where no column leaves the image.
template <bool Inner, class Visit>
inline void WalkPixel(const SWalk& w, int x, int y, Visit&& visit)
{
    const int k = w.step;
    const int ky1 = LastRow(w, y);
    for (int ky = FirstRow(w, y); ky <= ky1; ky += k) {
        const int hw = HalfWidth(w, ky);
        const float* radial = MP_SpatialWeightRow(ky);
        const std::size_t row = static_cast<std::size_t>(y + ky) * static_cast<std::size_t>(w.width);
        if (Inner) {
            const std::size_t centre = row + static_cast<std::size_t>(x);
            for (int kx = -hw; kx <= hw; kx += k)
                visit(radial[kx], centre + static_cast<std::ptrdiff_t>(kx));
        } else if (w.panorama) {
            for (int kx = -hw; kx <= hw; kx += k)
                visit(radial[kx], row + static_cast<std::size_t>(WrapColumn(x + kx, w.width)));
        } else {
            int kx = -hw;
            if (x + kx < 0)
                kx += (-(x + kx) + k - 1) / k * k;
            const int kx1 = hw < w.width - 1 - x ? hw : w.width - 1 - x;
            for (; kx <= kx1; kx += k)
                visit(radial[kx], row + static_cast<std::size_t>(x + kx));
        }
    }
}

// True when pixel column x lies in the interior span.
inline bool Interior(const SWalk& w, int x)
{
    return x >= w.reach && x < w.width - w.reach - 1;
}

// pixel(x, inner) over a row in its three spans: [0, min(reach, width)),
// the interior [reach, width - reach - 1) and the rest; inner is
// std::true_type or std::false_type.
template <class Pixel>
inline void WalkRow(const SWalk& w, Pixel&& pixel)
{
    const int a = w.reach < w.width ? w.reach : w.width;
    const int b = w.width - w.reach - 1 > a ? w.width - w.reach - 1 : a;
    for (int x = 0; x < a; ++x)
        pixel(x, std::false_type{});
    for (int x = a; x < b; ++x)
        pixel(x, std::true_type{});
    for (int x = b; x < w.width; ++x)
        pixel(x, std::false_type{});
}

// Weighted colour sums of a footprint: w = diff[L1 - L0] * radial; sums of w,
// w R, w G, w B and, with Structure, of w * power[L1 - L0].
struct SColourSums
{
    float w = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float q = 0.0f;
};

template <bool Inner, bool Structure = false>
inline SColourSums ColourSums(const SWalk& w, const unsigned short* plane, const unsigned short* source,
                              const float* diff, const float* power, int x, int y)
{
    const int l0 = plane[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.width) + static_cast<std::size_t>(x)];
    SColourSums s;
    WalkPixel<Inner>(w, x, y, [&](float radial, std::size_t i) {
        const int d = static_cast<int>(plane[i]) - l0;
        const float wt = diff[d] * radial;
        const unsigned short* c = source + 3 * i;
        s.w += wt;
        if (Structure)
            s.q += wt * power[d];
        s.r += static_cast<float>(c[0]) * wt;
        s.g += static_cast<float>(c[1]) * wt;
        s.b += static_cast<float>(c[2]) * wt;
    });
    return s;
}

// Runs row(y) ... for the band; the plain workers call WalkRow inside.
template <class Pixel>
inline void PlainRows(const TaskFuncParams& t, Pixel&& pixel)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SWalk w = WalkOf(job, t.params);
    for (int y = t.y0; y < t.y1; ++y)
        WalkRow(w, [&](int x, auto inner) { pixel(w, x, y, inner); });
}

// Full worker over the band: effect(walk, x, y, inner, S, F) returns the mask
// value as the frame's blend chain expects.
template <class Effect>
inline void FullRows(const TaskFuncParams& t, Effect&& effect)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SWalk w = WalkOf(job, t.params);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        if (Interior(w, x))
            return effect(w, x, y, std::true_type{}, S, F);
        return effect(w, x, y, std::false_type{}, S, F);
    });
}

}  // namespace bilateral
