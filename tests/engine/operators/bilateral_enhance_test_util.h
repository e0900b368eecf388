#pragma once
// Shared pieces of the local-contrast and edge-enhancer tests: records with
// a fixed grid step and the footprint half-widths of their radius, a smooth
// noisy test image, and the frame rules every footprint operator keeps.
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_operator_shared.h"
#include "tests/engine/fusion/fusion_test_util.h"
#include "tests/engine/operators/color_test_util.h"
#include "tests/engine/operators/operator_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace bltest {

using Image = std::vector<unsigned short>;

// Record for a raw radius of a 500 px slider, grid step loopstep + r / 1000
// (the multiplier keeps the step at loopstep), half-widths of that radius,
// opacity 100 % in the layer row, mask curve 1 in the curve row (< 0: none).
inline std::unique_ptr<MP_Params> Record(int radius, int layerRow, int curveRow, int loopstep = 1)
{
    auto p = colortest::Params();
    p->p[0][0] = (float(radius) + 0.5f) / 500.0f;
    p->p[layerRow][1] = 100.0f;
    if (curveRow >= 0)
        optest::SetCurve(p.get(), curveRow, 1.0f, 1.0f);
    p->loopstep = loopstep;
    p->unit_kernel_multiplier = 1.0f;
    p->kernel_exponent = 2.0f;
    p->cpu_loopstep_mulitplier = 1000.0f;
    MP_calcKernelWidths(std::max(1, radius), p.get());
    return p;
}

// A smooth picture (gradients and a bright square) with noise of the given size.
inline Image Picture(int w, int h, uint32_t seed, int noise = 3000)
{
    Image img(size_t(w) * h * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool square = x > w / 3 && x < 2 * w / 3 && y > h / 4 && y < 3 * h / 4;
            const int base[3] = {8000 + 40000 * x / w, 12000 + 30000 * y / h, square ? 50000 : 15000};
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                const int v = base[c] + (square ? 8000 : 0) + int(s >> 16) % (2 * noise + 1) - noise;
                img[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(v, 0, 65535));
            }
        }
    return img;
}

inline int MaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

// Runs the operator into a fresh destination of 7s; the source must stay.
inline Image Run(const char* name, const Image& src, int w, int h, const MP_Params& proto, int expect = 0)
{
    MP_Params p = proto;
    return colortest::RunOp(name, src, w, h, &p, expect);
}

// The footprint walk as written: rows from -k, in panorama mode from -y when
// that cuts, else raised on the grid of step L until inside; columns of row ky
// from -lx[500 + ky] to lx[500 + ky] on the grid, cut at the borders or
// wrapped in panorama mode; the radial weight E[min(65535, (int)((kx^2 + ky^2) q))].
// visit(sample luminance, radial weight) in walk order.
template <class Visit>
void RefWalk(const std::vector<int>& lum, int w, int h, int x, int y, int k, int L, float q, const MP_Params& p,
             bool panorama, Visit visit)
{
    int y1 = -k;
    if (y - k < 0) {
        if (panorama)
            y1 = -y;
        else
            while (y + y1 < 0)
                y1 += L;
    }
    const int y2 = std::min(k, h - 1 - y);
    for (int ky = y1; ky <= y2; ky += L) {
        const int hw = p.lx[500 + ky];
        int kx = -hw;
        int end = hw;
        if (!panorama) {
            while (x + kx < 0)
                kx += L;
            end = std::min(hw, w - 1 - x);
        }
        for (; kx <= end; kx += L) {
            const int cx = ((x + kx) % w + w) % w;
            const int i = std::min(65535, int(float(kx * kx + ky * ky) * q));
            visit(lum[size_t(y + ky) * w + cx], g_afExpTable[i]);
        }
    }
}

// Frame rules: 1, 3 and 8 threads bit-identical; in place equal to two
// buffers; a radial table poisoned with NaN and a wider run of the same
// operator first change nothing; each of the first `allocations` requests
// failing gives -1 with the destination untouched. Returns the result.
inline Image CheckFrameRules(const char* name, const Image& src, int w, int h, const MP_Params& p, int allocations)
{
    MP_InitThreadCount(1);
    const Image one = Run(name, src, w, h, p);
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(Run(name, src, w, h, p), one) << name << " threads " << threads;
    }
    MP_Params q = p;
    EXPECT_EQ(colortest::RunInPlace(name, src, w, h, &q), one) << name << " in place";
    std::fill(std::begin(g_afSpatialWeightTable), std::end(g_afSpatialWeightTable),
              std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Run(name, src, w, h, p), one) << name << " after a poisoned radial table";
    MP_Params wide = p;
    wide.p[0][0] = 1.0f;
    MP_calcKernelWidths(500, &wide);
    Run(name, src, w, h, wide);
    EXPECT_EQ(Run(name, src, w, h, p), one) << name << " after a wider footprint";
    for (int n = 1; n <= allocations; ++n) {
        MP_SetAllocFailAt(n);
        EXPECT_EQ(Run(name, src, w, h, p, -1), Image(src.size(), 7)) << name << " failing request " << n;
        MP_SetAllocFailAt(0);
    }
    return one;
}

}  // namespace bltest
