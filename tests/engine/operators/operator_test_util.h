#pragma once
// Images, pixels, mask curves and the engine fixture of the operator tests.

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace optest {

using Image = std::vector<unsigned short>;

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

// Mask curve of row: six points at x = 0, 0.2, .., 1 rising from y0 to y1.
inline void SetCurve(MP_Params* p, int row, float y0, float y1)
{
    for (int i = 0; i < 6; ++i) {
        p->p[row][2 * i] = 0.2f * float(i);
        p->p[row][2 * i + 1] = y0 + (y1 - y0) * 0.2f * float(i);
    }
}

// The engine with 8 threads; every test leaves the hooks and modes it
// changed as it found them.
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

}  // namespace optest
