// The OpenCL kernels of the HD luminance denoise and sharpen on PoCL's CPU
// device, against their CPU drivers.

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"
#include "tests/support/opencl_device.h"

namespace {

using Image = std::vector<unsigned short>;

const char* const kOpenclDenoiseTwinsTwins[] = {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelHDLumSharpen"};

// A smooth pattern with noise of the given amplitude (amp 32767: plain noise).
Image Textured(int w, int h, int amp, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-amp, amp);
    Image img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const float base = 32000.0f + 14000.0f * std::sin(float(x) * 0.35f + float(c)) * std::cos(float(y) * 0.25f);
                img[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::clamp(int(base) + d(rng), 0, 65535));
            }
    return img;
}

MP_Params OpenclDenoiseTwinsParams(float strength, float quality)
{
    MP_Params p = TestOpenCL::Record();
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = 1.0f;
    }
    p.p[3][1] = 100.0f;
    return p;
}

class OpenCLDenoiseTwins : public TestOpenCL::TwinFixture
{
protected:

    static void Compare(const char* name, const MP_Params& params, const Image& src, int w, int h, Image* device,
                        Image* cpu, bool expectDevice = true)
    {
        Image in = src;
        *device = Image(src.size(), 7);
        MP_Params p = params;
        ASSERT_EQ(m->executeKernel(name, w, h, in.data(), device->data(), 6, 6, &p, -1, 0.0f, 1.0f), 0) << name;
        EXPECT_EQ(MP_GetCalcMode(), expectDevice ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU) << name;
        in = src;
        *cpu = Image(src.size(), 7);
        p = params;
        ASSERT_EQ(MP_ExecuteKernelCPU(name, w, h, in.data(), cpu->data(), 6, 6, &p, -1, 0.0f, 1.0f), 0) << name;
    }
};

}  // namespace

TEST_F(OpenCLDenoiseTwins, DenoiseKernelAgreesWithTheDriver)
{
    // The kernel evaluates exp per candidate where the driver looks its
    // weight up in a table of the truncated distance: a mean difference of
    // one or two codes, single pixels a few dozen apart.
    struct SCase
    {
        int w, h, amp;
        float strength, quality;
    };
    const SCase cases[] = {{64, 48, 1500, 0.5f, 0.223f}, {37, 11, 4000, 0.8f, 1.0f}, {1, 5, 1500, 0.5f, 0.0f},
                           {23, 17, 32767, 0.3f, 0.445f}};
    for (const SCase& c : cases) {
        const Image src = Textured(c.w, c.h, c.amp, unsigned(c.w * 7 + c.h));
        Image device, cpu;
        Compare(kOpenclDenoiseTwinsTwins[0], OpenclDenoiseTwinsParams(c.strength, c.quality), src, c.w, c.h, &device, &cpu);
        double sum = 0.0;
        int worst = 0;
        for (size_t i = 0; i < cpu.size(); ++i) {
            const int d = std::abs(int(device[i]) - int(cpu[i]));
            sum += d;
            worst = std::max(worst, d);
        }
        EXPECT_LT(sum / double(cpu.size()), 2.0) << c.w << "x" << c.h;
        EXPECT_LE(worst, 64) << c.w << "x" << c.h;
        EXPECT_NE(cpu, src) << c.w << "x" << c.h;
    }
}

TEST_F(OpenCLDenoiseTwins, SharpenKernelMovesTheSameWay)
{
    // The sharpen kernel has its own width (0.2 against 0.09) and overshoot
    // (2 S - E against S + 1.2 (S - E)): both push every pixel away from its
    // non-local mean, so where the driver raises a pixel the kernel does too.
    const int w = 48, h = 36;
    const Image src = Textured(w, h, 1500, 11);
    Image device, cpu;
    Compare(kOpenclDenoiseTwinsTwins[1], OpenclDenoiseTwinsParams(0.5f, 0.223f), src, w, h, &device, &cpu);
    int agree = 0, moved = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
        const int dc = int(cpu[i]) - int(src[i]), dd = int(device[i]) - int(src[i]);
        if (std::abs(dc) < 200)
            continue;
        ++moved;
        agree += (dc > 0) == (dd > 0);
    }
    ASSERT_GT(moved, 100);
    EXPECT_GT(agree, moved * 9 / 10);
}

TEST_F(OpenCLDenoiseTwins, AKernelMissingFromItsProgramFallsBackToTheDriversBytes)
{
    QByteArray source = m->kernelSource();
    for (const char* name : kOpenclDenoiseTwinsTwins)
        source.replace(QByteArray(name) + "(", QByteArray(name) + "_missing(");
    cl_program broken = TestOpenCL::Build(m, source);
    ASSERT_NE(broken, nullptr);
    m->cpu_program = broken;
    const Image src = Textured(29, 13, 2000, 5);
    for (const char* name : kOpenclDenoiseTwinsTwins) {
        Image device, cpu;
        testing::internal::CaptureStdout();
        Compare(name, OpenclDenoiseTwinsParams(0.6f, 0.3f), src, 29, 13, &device, &cpu, false);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(device, cpu) << name;
        EXPECT_NE(cpu, src) << name;
    }
    m->cpu_program = built;
    m->clReleaseProgram(broken);
}
