// The chromatic aberration kernel on PoCL's CPU device through executeKernel,
// against the CPU driver on the record executeKernel prepared; a program
// without the kernel falls back to the driver's bytes.

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"
#include "tests/support/opencl_device.h"

namespace {

using Image = std::vector<unsigned short>;

constexpr const char* kName = "MP_calcPixelChromaticAberration";

// Random colours in blocks of 8 x 8 plus noise of +-amplitude; one block for
// the whole image when amplitude is below 1000.
Image Patches(int w, int h, unsigned seed, int amplitude)
{
    const int b = amplitude < 1000 ? std::max(w, h) : 8;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> colour(0, 65535), noise(-amplitude, amplitude);
    std::vector<int> blocks(size_t((w + b - 1) / b) * ((h + b - 1) / b) * 3);
    for (int& b : blocks)
        b = colour(rng);
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = blocks[(size_t(y / b) * ((w + b - 1) / b) + x / b) * 3 + c];
                img[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(v + noise(rng), 0, 65535));
            }
    return img;
}

MP_Params Params(float radius, float strength, float opacity)
{
    MP_Params p = TestOpenCL::Record();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][1] = opacity;
    return p;
}

struct SDiff
{
    double mean;
    int max;
};

SDiff Difference(const Image& a, const Image& b)
{
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        sum += d;
        worst = std::max(worst, d);
    }
    return {sum / double(a.size()), worst};
}

class OpenCLAberrationTwin : public TestOpenCL::TwinFixture
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 8, 800, 600);  // the engine's tables
        TwinFixture::SetUpTestSuite();
    }

    // executeKernel on the image, then the driver on a copy of the record as
    // executeKernel left it (footprint, multipliers, shapes prepared).
    static void Run(const Image& src, int w, int h, const MP_Params& params, Image* device, Image* cpu,
                    bool expectDevice)
    {
        Image in = src;
        *device = Image(src.size(), 7);
        MP_Params p = params;
        ASSERT_EQ(m->executeKernel(kName, w, h, in.data(), device->data(), 6, 6, &p, -1, 0.0f, 1.0f), 0);
        EXPECT_EQ(MP_GetCalcMode(), expectDevice ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU);
        in = src;
        *cpu = Image(src.size(), 7);
        MP_Params q = p;
        ASSERT_EQ(MP_ExecuteKernelCPU(kName, w, h, in.data(), cpu->data(), 6, 6, &q, -1, 0.0f, 1.0f), 0);
    }
};


}  // namespace

TEST_F(OpenCLAberrationTwin, KernelAgreesWithTheDriver)
{
    // The kernel weighs the window by exp(-d^2 / r^2), the driver's table is
    // flat over the window: the two agree where the amount saturates (fringes
    // everywhere: the grey of the pixel, the driver's 14-bit plane a few codes
    // below the kernel's float luminance) or stays in the dead zone (one
    // colour with slight noise: the source).
    struct SCase
    {
        int w, h;
        float radius, strength, opacity;
        int amplitude;  // 65535: full-range noise
    };
    const SCase cases[] = {{64, 48, 0.4f, 0.5f, 100.0f, 65535}, {37, 11, 0.2f, 0.8f, 100.0f, 65535},
                           {90, 70, 1.0f, 0.6f, 100.0f, 65535}, {41, 29, 0.4f, 0.6f, 50.0f, 65535},
                           {1, 5, 0.4f, 0.5f, 100.0f, 65535},   {64, 48, 0.4f, 0.5f, 100.0f, 500},
                           {90, 70, 1.0f, 0.5f, 100.0f, 500},   {41, 29, 0.2f, 0.5f, 50.0f, 500}};
    for (const SCase& c : cases) {
        const Image src = Patches(c.w, c.h, unsigned(c.w * 7 + c.h), c.amplitude);
        Image device, cpu;
        Run(src, c.w, c.h, Params(c.radius, c.strength, c.opacity), &device, &cpu, true);
        const SDiff d = Difference(device, cpu);
        EXPECT_LT(d.mean, 6.0) << c.w << "x" << c.h << " radius " << c.radius << " amplitude " << c.amplitude;
        EXPECT_LE(d.max, 16) << c.w << "x" << c.h << " radius " << c.radius << " amplitude " << c.amplitude;
        if (c.amplitude == 65535)
            EXPECT_GT(Difference(cpu, src).mean, 1000.0) << c.w << "x" << c.h;
    }
}

TEST_F(OpenCLAberrationTwin, AProgramWithoutTheKernelFallsBackToTheDriversBytes)
{
    QByteArray source = m->kernelSource();
    source.replace(QByteArray(kName) + "(", QByteArray(kName) + "_missing(");
    cl_program broken = TestOpenCL::Build(m, source);
    ASSERT_NE(broken, nullptr);
    m->cpu_program = broken;
    const int w = 45, h = 31;
    const Image src = Patches(w, h, 3, 5000);
    Image device, cpu;
    testing::internal::CaptureStdout();
    Run(src, w, h, Params(0.4f, 0.6f, 100.0f), &device, &cpu, false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(device, cpu);
    EXPECT_GT(Difference(cpu, src).mean, 1.0);
    m->cpu_program = built;
    m->clReleaseProgram(broken);
}
