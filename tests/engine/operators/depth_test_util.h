#pragma once
// Helpers of the depth operator tests: the operators with their rows, records
// at the catalogue defaults, depth maps (flat, ramps, seeded scenes).
#include "engine/operators/mp_kernels.h"
#include "tests/engine/operators/tm_second_test_util.h"

#include <cstdint>
#include <string>
#include <vector>

namespace depthtest {

using optest::Image;

struct SDepthOp
{
    const char* name;
    MP_KernelDriverFn* fn;
    int comboRow;
    std::vector<float> sliders;  // p[r][0] of rows 0.. at their defaults
    bool readsMap;
};

inline const std::vector<SDepthOp>& DepthOps()
{
    static const std::vector<SDepthOp> ops = {
        {"MP_calcPixel3dshowz", MP_calcPixel3dshowz, 1, {0.0f}, true},
        {"MP_calcPixel3duv", MP_calcPixel3duv, -1, {0.1f}, false},
        {"MP_calcPixel3dsmooth", MP_calcPixel3dsmooth, 2, {0.01f}, false},
        {"MP_calcPixel3dlight", MP_calcPixel3dlight, 5, {0.5f, 0.5f, 0.2f, 0.5f}, true},
        {"MP_calcPixel3draytrace", MP_calcPixel3draytrace, 8, {1.0f, 0.0f, 0.2f, 0.0f, 0.5f, 0.5f, 0.5f}, true},
        {"MP_calcPixel3dstereo", MP_calcPixel3dstereo, 4, {0.5f, 1.0f, 1.0f, 0.0f}, true},
        {"MP_calcPixel3dfocallength", MP_calcPixel3dfocallength, 3, {0.3f, 1.0f, 0.4f}, true},
        {"MP_calcPixel3ddepthfog", MP_calcPixel3ddepthfog, 3, {0.8f, 0.8f}, true},
        {"MP_calcPixel3drotation", MP_calcPixel3drotation, 8, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f}, true},
    };
    return ops;
}

inline const SDepthOp& DepthOp(const char* name)
{
    for (const SDepthOp& op : DepthOps())
        if (std::string(op.name) == name)
            return op;
    return DepthOps().front();
}

// Record at the defaults (positions and colours in the middle and white),
// normal method at 100 %, no shapes, the given map.
inline MP_Params DepthRecord(const SDepthOp& op, unsigned short* map, int dw, int dh)
{
    MP_Params p = tmtest::Record(op.comboRow >= 0 ? op.comboRow : 10, op.sliders.empty() ? 0.0f : op.sliders[0]);
    if (op.comboRow < 0)
        p.p[10][1] = 0.0f;
    for (size_t r = 0; r < op.sliders.size(); ++r)
        p.p[r][0] = op.sliders[r];
    const std::string n = op.name;
    if (n == "MP_calcPixel3dlight") {
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
    } else if (n == "MP_calcPixel3draytrace") {
        p.p[6][0] = p.p[6][1] = 0.5f;
        p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
    } else if (n == "MP_calcPixel3dfocallength") {
        p.p[2][0] = p.p[2][1] = 0.4f;
    } else if (n == "MP_calcPixel3ddepthfog") {
        p.p[2][2] = p.p[2][3] = p.p[2][4] = 0.5f;
    }
    p.depthmap = map;
    p.depthmapwidth = dw;
    p.depthmapheight = dh;
    return p;
}

inline MP_Params DepthRecord(const char* name, unsigned short* map, int dw, int dh)
{
    return DepthRecord(DepthOp(name), map, dw, dh);
}

// Runs the driver on copies into a destination filled with 7; expects rc.
inline Image DepthRun(const char* name, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    Image out;
    EXPECT_EQ(tmtest::Apply(DepthOp(name).fn, w, h, src, params, out), expect) << name;
    return out;
}

// Map of (u, z, v) per pixel from z(x, y); u = v = 32768 (flat).
template <class Z>
inline Image MakeMap(int w, int h, Z z)
{
    Image m(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(m, w, x, y, 32768, (unsigned short)z(x, y), 32768);
    return m;
}

// Seeded scene: smooth hills plus a random distinct offset per pixel, the
// slopes as the series writes them (u and v random around the middle).
inline Image SeededScene(int w, int h, uint32_t seed)
{
    Image m(size_t(w) * size_t(h) * 3);
    uint32_t s = seed;
    auto next = [&s]() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int base = int(20000 + 15000 * std::sin(0.3 * x + seed) * std::cos(0.2 * y));
            const int z = base + int(next() % 4000);
            optest::SetPixel(m, w, x, y, (unsigned short)(28000 + next() % 9000), (unsigned short)z,
                             (unsigned short)(28000 + next() % 9000));
        }
    return m;
}

}  // namespace depthtest
