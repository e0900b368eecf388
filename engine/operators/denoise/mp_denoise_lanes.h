#pragma once
// The footprint walk of several neighbouring pixels of one row side by side
// (hue and sky smoothing, image glow): pixels x .. x + N - 1 share the rows
// and the column grid of their walks, so every offset is one column group of
// N values. A lane whose walk cuts a column off (outside the image) takes
// the weight 0 there, which leaves its float sums exactly as the per-pixel
// walk leaves them.

#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_radial_weights.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace denoise {

// Columns c .. c + n - 1 of a row: cols gets each lane's column, clamped to
// the image (keep 0) or wrapped in panorama mode (keep -1); keep is -1 for a
// lane inside the image.
inline void LaneColumns(int c, int width, bool panorama, int n, int* cols, int* keep)
{
    for (int j = 0; j < n; ++j) {
        int cj = c + j;
        keep[j] = panorama || (cj >= 0 && cj < width) ? -1 : 0;
        cols[j] = panorama ? ((cj % width) + width) % width : std::clamp(cj, 0, width - 1);
    }
}

// The walk of N pixels x .. x + N - 1 of row y: tap(row, c, radial, cols,
// keep) for every offset on the grid that some lane's walk visits, with row
// the index of the footprint row's first pixel, c = x + kx and the radial
// weight of the offset; cols and keep null when columns c .. c + N - 1 all
// lie in the image, else as LaneColumns gives them.
template <int N, class Tap>
__attribute__((always_inline)) inline void WalkLanes(int x, int y, int width, int height, const MP_Footprint& f,
                                                     const int16_t* lx, bool panorama, Tap&& tap)
{
    const int k = f.step;
    int ky0, ky1;
    MP_FootprintRows(y, height, f, panorama, ky0, ky1);
    for (int ky = ky0; ky <= ky1; ky += k) {
        const int hw = lx[MP_MAX_KERNEL_HEIGHT + ky];
        const float* radial = MP_SpatialWeightRow(ky);
        const std::size_t row = static_cast<std::size_t>(y + ky) * static_cast<std::size_t>(width);
        for (int kx = -hw; kx <= hw; kx += k) {
            const int c = x + kx;
            if (c >= 0 && c + N - 1 < width) {
                tap(row, c, radial[kx], nullptr, nullptr);
                continue;
            }
            if (!panorama && (c + N - 1 < 0 || c >= width))
                continue;
            int cols[N];
            alignas(32) int keep[N];
            LaneColumns(c, width, panorama, N, cols, keep);
            tap(row, c, radial[kx], cols, keep);
        }
    }
}

// Sums of the pixels of a row for a worker that asks for them pixel by
// pixel (x rising): Group(x, y, sums) fills the sums of pixels x .. x +
// lanes - 1 (x + lanes <= width), One(x, y, sum) those of one pixel (the
// pixels at the row's end that fill no group, or lanes 1).
template <class Sums, int MaxLanes, class Group, class One>
class CLaneRowSums
{
public:
    CLaneRowSums(int width, int lanes, Group group, One one)
        : m_width(width), m_lanes(std::clamp(lanes, 1, MaxLanes)), m_group(group), m_one(one)
    {
    }

    const Sums& At(int x, int y)
    {
        if (y == m_y && x >= m_x && x < m_x + m_lanes)
            return m_sums[x - m_x];
        if (m_lanes > 1 && x + m_lanes <= m_width) {
            m_group(x, y, m_sums);
            m_x = x;
            m_y = y;
            return m_sums[0];
        }
        m_one(x, y, m_single);
        return m_single;
    }

private:
    int m_width;
    int m_lanes;
    Group m_group;
    One m_one;
    int m_x = -1, m_y = -1;
    Sums m_sums[MaxLanes];
    Sums m_single;
};

}  // namespace denoise
