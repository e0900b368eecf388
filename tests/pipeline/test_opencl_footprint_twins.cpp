// The OpenCL kernels of colour-cloud and banding removal on PoCL's CPU device
// against their CPU drivers, through the operator runner: the same record,
// random smooth images and rectangles cut from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "engine/operators/mp_params.h"
#include "pipeline/opencl_manager.h"
#include "tests/support/opencl_device.h"

namespace {

using Image = std::vector<unsigned short>;

// Holds one OpenCL manager for the whole suite, so the device is started only once. What varies
// between tests lives in the engine's settings, which SetUp puts back to fixed values.
class OpenCLFootprintTwins : public ::testing::Test
{
protected:
    static OpenCLManager* m;

    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 8, 800, 600);
        m = TestOpenCL::StartCpuDevice();
        ASSERT_NE(m, nullptr);
    }

    static void TearDownTestSuite()
    {
        OpenCLManager::releaseInstance();
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
    }

    // Force mode, kernel multiplier and speed flags are set again before each test, because a
    // value left by an earlier test could change how either side runs.
    void SetUp() override
    {
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetUnitKernelMultiplier(1.0f);
        for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
            MP_SetKernelSpeedFlagAt(i, 0);
    }
};

OpenCLManager* OpenCLFootprintTwins::m = nullptr;

// Smooth colour waves with seeded noise.
Image Smooth(int w, int h, unsigned seed)
{
    // A fixed seed repeats the same image with the same standard library. Each channel draws its
    // own phases and frequencies, so colour varies as well as brightness.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.28), freq(0.01, 0.05);
    std::normal_distribution<double> noise(0.0, 1200.0);
    double a[3], b[3], fx[3], fy[3];
    for (int c = 0; c < 3; ++c) {
        a[c] = phase(rng);
        b[c] = phase(rng);
        fx[c] = freq(rng);
        fy[c] = freq(rng);
    }
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // The waves stay between 9000 and 51000, so noise with a deviation of 1200 hardly
                // ever reaches the clamp.
                const double v = 30000.0 + 12000.0 * std::sin(fx[c] * x + a[c]) + 9000.0 * std::cos(fy[c] * y + b[c]);
                img[(size_t(y) * w + x) * 3 + c] =
                    static_cast<unsigned short>(std::clamp(v + noise(rng), 0.0, 65535.0));
            }
    return img;
}

// Here w is the row length of the source image, not of the cut. The rectangle must lie inside the
// image, since nothing is clipped.
Image Cut(const Image& img, int w, int x0, int y0, int cw, int ch)
{
    Image out(size_t(cw) * ch * 3);
    for (int y = 0; y < ch; ++y)
        std::copy_n(img.begin() + (size_t(y0 + y) * w + x0) * 3, size_t(cw) * 3, out.begin() + size_t(y) * cw * 3);
    return out;
}

double MeanError(const Image& a, const Image& b)
{
    double s = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        s += std::abs(double(a[i]) - double(b[i]));
    return s / double(a.size());
}

MP_Params Record(float radius, float strength)
{
    // Row 2 gets six spline points at x = 0, 0.2 to 1, all with y = 1, so luminance does not
    // weaken the effect; row 3 gets an opacity of 100 percent.
    MP_Params p = TestOpenCL::Record();
    p.kernel_exponent = 2.0f;
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = 1.0f;
    }
    p.p[3][1] = 100.0f;
    return p;
}

}  // namespace

TEST_F(OpenCLFootprintTwins, KernelsFollowTheirDrivers)
{
    // The kernel's weights are of the same form (Gaussian of the footprint,
    // reciprocal of the luminance distance, the detail gate of the mean
    // distance) but not the same numbers, so the two agree within a mean
    // error well below what either operator changes.
    const int w = 72, h = 56;
    for (const char* name : {"MP_calcPixelColorClouds", "MP_calcPixelDeNoiseBanding"}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            const Image whole = Smooth(w, h, seed);
            struct SRect
            {
                int x, y, w, h;
            };
            for (const SRect r : {SRect{0, 0, w, h}, SRect{9, 5, 37, 29}, SRect{40, 30, 31, 17}}) {
                const Image src = Cut(whole, w, r.x, r.y, r.w, r.h);
                MP_Params p = Record(0.02f + 0.01f * float(seed), 1.0f);
                Image device = src;
                testing::internal::CaptureStdout();
                // Debug output makes the runner log the path it took. Finding the name with
                // OCL_CPU in the log shows that the kernel ran on the OpenCL device, so the test
                // does not compare the CPU driver with itself.
                MP_UI_SetDebugOutput(1);
                ASSERT_EQ(m->executeKernel(name, r.w, r.h, device.data(), device.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                          0);
                MP_UI_SetDebugOutput(0);
                const std::string log = testing::internal::GetCapturedStdout();
                ASSERT_NE(log.find(std::string(name) + "/OCL_CPU"), std::string::npos) << log;
                Image cpu = src, out(src.size(), 7);
                // The copy is taken after the device run, so the driver starts from the record as
                // that run left it.
                MP_Params q = p;
                ASSERT_EQ(MP_ExecuteKernelCPU(name, r.w, r.h, cpu.data(), out.data(), 6, 6, &q, -1, 0.0f, 0.0f), 0);
                const double change = MeanError(out, src), error = MeanError(device, out);
                // The error limit below is relative, so the change itself must be large enough to
                // mean something: a change of 500 steps allows a mean error below 100.
                EXPECT_GT(change, 100.0) << name << " " << seed;
                EXPECT_LT(error, 0.2 * change) << name << " " << seed << " rect " << r.x << "," << r.y;
            }
        }
    }
}
