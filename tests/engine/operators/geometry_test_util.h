#pragma once
// Helpers of the geometry tests: the operators with their rows at the
// catalogue defaults, and single-precision references of the bilinear
// samples (clamped and wrapped), the sine tables and warps.
#include "engine/operators/mp_kernels.h"
#include "tests/engine/operators/tm_second_test_util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace geotest {

using optest::Image;

struct SGeoOp
{
    const char* name;
    MP_KernelDriverFn* fn;
    int comboRow;
    int geometryRow;
    std::vector<float> sliders;  // rows 0.. at their defaults
    int positionRow;             // -1: none
};

inline const std::vector<SGeoOp>& GeoOps()
{
    static const std::vector<SGeoOp> ops = {
        {"MP_calcPixelRotate", MP_calcPixelRotate, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
        {"MP_calcPixelHorizon", MP_calcPixelHorizon, 3, 4, {0.5f, 0.0f}, 2},
        {"MP_calcPixelTwirl", MP_calcPixelTwirl, 4, 5, {0.5f, 0.55f, 0.0f}, 3},
        {"MP_calcPixelAddFrame", MP_calcPixelAddFrame, 2, 3, {0.9f}, 1},
        {"MP_calcPixelPerspective", MP_calcPixelPerspective, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
        {"MP_calcPixelTrapez", MP_calcPixelTrapez, 4, 5, {0.5f, 0.5f, 0.5f, 0.5f}, -1},
        {"MP_calcPixelScissor", MP_calcPixelScissor, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
        {"MP_calcPixelStretch", MP_calcPixelStretch, 4, 5, {0.5f, 0.5f, 0.0f}, 3},
        {"MP_calcPixelKaleidoskop", MP_calcPixelKaleidoskop, 5, 6, {0.25f, 0.5f, 0.0f, 0.5f}, 4},
        {"MP_calcPixelMagnet", MP_calcPixelMagnet, 4, 5, {0.25f, 0.5f, 0.0f}, 3},
        {"MP_calcPixelLensCorrection", MP_calcPixelLensCorrection, 2, 3, {0.5f}, 1},
        {"MP_calcPixelChromaticMove", MP_calcPixelChromaticMove, 5, 6, {0.3f, 1.0f, 0.0f, 0.0f}, 4},
        {"MP_calcPixelAirbag", MP_calcPixelAirbag, 3, 4, {0.25f, 0.0f}, 2},
        {"MP_calcPixelOffset", MP_calcPixelOffset, 2, 3, {0.5f, 0.5f}, -1},
        {"MP_calcPixelHorMirror", MP_calcPixelHorMirror, 2, 3, {0.0f}, 1},
        {"MP_calcPixelVerMirror", MP_calcPixelVerMirror, 2, 3, {1.0f}, 1},
        {"MP_calcPixelDissolve", MP_calcPixelDissolve, 3, 4, {0.505f, 0.5f, 0.25f}, -1},
        {"MP_calcPixelGlasStruct", MP_calcPixelGlasStruct, 3, 4, {0.2f, 0.5f}, 2},
        {"MP_calcPixelWaveDistort", MP_calcPixelWaveDistort, 6, 7, {0.3f, 0.3f, 0.3f, 0.3f, 0.0f}, -1},
    };
    return ops;
}

inline const SGeoOp& GeoOp(const char* name)
{
    for (const SGeoOp& op : GeoOps())
        if (std::string(op.name) == name)
            return op;
    return GeoOps().front();
}

// The record at the operator's defaults: normal method at 100 %, no shapes,
// the centre in the middle, full size.
inline MP_Params GeoRecord(const SGeoOp& op)
{
    MP_Params p = tmtest::Record(op.comboRow);
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p.p[r][0] = op.sliders[r];
    if (op.positionRow >= 0) {
        p.p[op.positionRow][0] = 0.5f;
        p.p[op.positionRow][1] = 0.5f;
    }
    return p;
}

inline MP_Params GeoRecord(const char* name)
{
    return GeoRecord(GeoOp(name));
}

// Runs the driver on copies into a destination filled with 7; expects rc.
inline Image GeoRun(const char* name, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    Image out;
    EXPECT_EQ(tmtest::Apply(GeoOp(name).fn, w, h, src, params, out), expect) << name;
    return out;
}

inline unsigned short GeoPx(const Image& img, int w, int x, int y, int c)
{
    return img[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
}

// Bilinear sample at (xs, ys) inside the image: cell (int)x, right and lower
// neighbours clamped to the last column and row, 14-bit weights, rows mixed first.
inline void GeoRefBilinear(const Image& img, int w, int h, float xs, float ys, int out[3])
{
    const int x0 = int(xs), y0 = int(ys);
    const int fx = int((xs - float(x0)) * 16384.0f), fy = int((ys - float(y0)) * 16384.0f);
    const int x1 = x0 + 1 < w ? x0 + 1 : w - 1, y1 = y0 + 1 < h ? y0 + 1 : h - 1;
    for (int c = 0; c < 3; ++c) {
        const int a = (GeoPx(img, w, x0, y0, c) * (16384 - fy) + GeoPx(img, w, x0, y1, c) * fy) >> 14;
        const int b = (GeoPx(img, w, x1, y0, c) * (16384 - fy) + GeoPx(img, w, x1, y1, c) * fy) >> 14;
        out[c] = (a * (16384 - fx) + b * fx) >> 14;
    }
}

// The same with wrap-around: w added while x is negative, the cell reduced
// by w while it is w or more, the neighbour of the last column column 0.
inline void GeoRefWrapBilinear(const Image& img, int w, int h, float xs, float ys, int out[3])
{
    while (xs < 0.0f)
        xs += float(w);
    while (ys < 0.0f)
        ys += float(h);
    int x0 = int(xs), y0 = int(ys);
    const int fx = int((xs - float(x0)) * 16384.0f), fy = int((ys - float(y0)) * 16384.0f);
    while (x0 >= w)
        x0 -= w;
    while (y0 >= h)
        y0 -= h;
    const int x1 = x0 + 1 < w ? x0 + 1 : 0, y1 = y0 + 1 < h ? y0 + 1 : 0;
    for (int c = 0; c < 3; ++c) {
        const int a = (GeoPx(img, w, x0, y0, c) * (16384 - fy) + GeoPx(img, w, x0, y1, c) * fy) >> 14;
        const int b = (GeoPx(img, w, x1, y0, c) * (16384 - fy) + GeoPx(img, w, x1, y1, c) * fy) >> 14;
        out[c] = (a * (16384 - fx) + b * fx) >> 14;
    }
}

// Output image of a source map: pos(x, y, xs, ys) gives the source position;
// the clamped bilinear sample inside the image, black outside.
template <class Pos>
inline Image GeoRefWarp(const Image& src, int w, int h, Pos pos)
{
    Image out(src.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float xs = 0.0f, ys = 0.0f;
            pos(x, y, xs, ys);
            if (!(xs >= 0.0f && xs < float(w) && ys >= 0.0f && ys < float(h)))
                continue;
            int v[3];
            GeoRefBilinear(src, w, h, xs, ys, v);
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = (unsigned short)v[c];
        }
    return out;
}

// One turn of the sine over 65535 steps: entry i = sinf(i * 2 pi / 65535)
// in the rotation's form, or in the horizon and twirl form.
inline std::vector<float> GeoSinTable(bool lutForm)
{
    std::vector<float> t(65536);
    for (int i = 0; i < 65536; ++i)
        t[size_t(i)] = lutForm ? std::sin(float(i) * (65537.0f / 4294967296.0f) * 2.0f * 3.1415927f)
                               : std::sin(float(i) * 9.5875264e-05f);
    return t;
}

inline int GeoRefIndex(float theta)
{
    return (unsigned short)(int)(theta * 10430.378f);
}

// Smooth RGB ramp: red along x, green along y, blue along both.
inline Image GeoRamp(int w, int h)
{
    Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, (unsigned short)(1000 + 60000 * x / w), (unsigned short)(2000 + 60000 * y / h),
                             (unsigned short)(500 + 30000 * (x + y) / (w + h)));
    return img;
}

// Largest channel difference of two images of one size.
inline int GeoMaxDiff(const Image& a, const Image& b)
{
    int d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

}  // namespace geotest
