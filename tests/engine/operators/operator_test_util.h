#pragma once
// Helpers of the operator tests: parameter rows, runs through the dispatcher,
// pixel access on RGB48 images and the engine fixture.
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace optest {

using Image = std::vector<unsigned short>;

// Layer method 48 keeps the effect: the blending worker with the plain result.
constexpr int kKeepMethod = 48;

// The engine at 8 threads; each test leaves the allocation hook, the abort
// flag, the panorama mode and the thread count as it found them.
class OperatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override { MP_InitThreadCount(8); }
    void TearDown() override
    {
        MP_SetAllocFailAt(0);
        MP_UI_SetCalcAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_SetProgressHook(nullptr);
        MP_InitThreadCount(8);
    }
};

// Mask-curve row from y0 at x = 0 to y1 at x = 1.
inline void SetCurve(MP_Params* p, int row, float y0, float y1)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y0 + (y1 - y0) * 0.2f * float(i);
    }
}

// One adding shape around the image centre: opacity 0 at the corners.
inline void AddCentreShape(MP_Params* p, int row)
{
    const float set[8] = {1, 0.3f, 0.3f, 1, 0.5f, 1, 0.5f, 0.5f};
    std::memcpy(&p->p[row][0], set, sizeof set);
}

// Runs the operator through the dispatcher on a copy of params (the
// geometry row is rewritten) into a fresh destination filled with 7.
inline Image RunOp(const char* name, int w, int h, const Image& src, const MP_Params& params, int expect = 0)
{
    Image in = src;
    Image out(src.size(), 7);
    MP_Params p = params;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), out.data(), 6, 6, &p, -1, 0.0f, 0.0f), expect) << name;
    EXPECT_EQ(in, src);
    return out;
}

inline Image RunInPlace(const char* name, int w, int h, const Image& src, const MP_Params& params)
{
    Image img = src;
    MP_Params p = params;
    EXPECT_EQ(MP_ExecuteKernelCPU(name, w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 0.0f), 0);
    return img;
}

// A value through the unit scale and back.
inline unsigned short RoundTrip(unsigned short v)
{
    return static_cast<unsigned short>(static_cast<int>(float(v) * (1.0f / 65535.0f) * 65535.0f));
}

inline Image RoundTrip(const Image& img)
{
    Image out(img.size());
    for (size_t i = 0; i < img.size(); ++i)
        out[i] = RoundTrip(img[i]);
    return out;
}

// Plane value of a pixel with the 14-bit weights 4898, 9617, 1867.
inline int Plane(int r, int g, int b)
{
    return (4898 * r + 9617 * g + 1867 * b) >> 14;
}

inline Image Grey(int w, int h, unsigned short v)
{
    return fusiontest::Flat(w, h, v, v, v);
}

inline void SetPixel(Image& img, int w, int x, int y, unsigned short r, unsigned short g, unsigned short b)
{
    unsigned short* px = &img[(size_t(y) * size_t(w) + size_t(x)) * 3];
    px[0] = r;
    px[1] = g;
    px[2] = b;
}

inline unsigned short At(const Image& img, int w, int x, int y, int c = 0)
{
    return img[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
}

}  // namespace optest
