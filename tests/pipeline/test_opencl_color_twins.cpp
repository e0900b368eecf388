// The OpenCL kernels of the re-exposure, synthetic exposure, black and white
// point and colour space drivers on PoCL's CPU device, against the drivers.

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

// The twins that executeKernel sends to the device (the re-exposure and the
// black and white point always run their CPU drivers there).
const char* const kTwins[] = {"MP_calcPixelSyntheticExposePicture", "MP_calcPixelColorSpaceConversion"};

Image Random(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    Image img(size_t(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    return img;
}

// The D50 pair cut to multiples of 1/1024, so that the driver's fixed point
// and the kernel's floats apply the same matrices.
float Fixed(float v)
{
    return std::trunc(v * 1024.0f) / 1024.0f;
}

MP_Params OpenclColorTwinsParams(const std::string& name, int variant)
{
    MP_Params p = TestOpenCL::Record();
    p.p[0][0] = variant == 0 ? 0.5f : 0.8f;
    p.p[1][0] = variant == 0 ? 0.75f : 0.3f;
    p.lummin = variant == 0 ? 0.1f : 0.3f;
    p.lummax = variant == 0 ? 0.9f : 0.6f;
    if (name == "MP_calcPixelColorSpaceConversion") {
        const float a[9] = {0.4360747f, 0.3850649f, 0.1430804f, 0.2225045f, 0.7168786f,
                            0.0606169f, 0.0139322f, 0.0971045f, 0.7141733f};
        const float b[9] = {3.133856f, -1.6168667f, -0.4906146f, -0.9787684f, 1.9161415f,
                            0.033454f, 0.0719453f, -0.2289914f, 1.4052427f};
        for (int i = 0; i < 9; ++i) {
            p.p[3][i] = Fixed(variant == 0 ? a[i] : b[i]);
            p.p[4][i] = Fixed(variant == 0 ? b[i] : a[i]);
        }
    }
    return p;
}

// Largest difference allowed between kernel and driver. The synthetic
// exposure's driver reads its power curve from a table indexed by the
// truncated luminance, where the kernel computes the power per pixel: dark,
// saturated pixels of the brightening curve differ by a few codes.
int Bound(const std::string& name)
{
    return name == "MP_calcPixelSyntheticExposePicture" ? 8 : 2;
}

class OpenCLColorTwins : public TestOpenCL::TwinFixture
{
protected:

    // The twin over a sub-rectangle of a random image (its rows and columns
    // given), next to the CPU driver on the same rectangle.
    static void Compare(const std::string& name, const MP_Params& params, int w, int h, unsigned seed, Image* device,
                        Image* cpu, bool expectDevice = true)
    {
        const Image src = Random(w, h, seed);
        Image in = src;
        *device = Image(src.size(), 7);
        MP_Params p = params;
        ASSERT_EQ(m->executeKernel(name.c_str(), w, h, in.data(), device->data(), 6, 6, &p, -1, 0.0f, 1.0f), 0)
            << name;
        EXPECT_EQ(MP_GetCalcMode(), expectDevice ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU) << name;
        in = src;
        *cpu = Image(src.size(), 7);
        p = params;
        ASSERT_EQ(MP_ExecuteKernelCPU(name.c_str(), w, h, in.data(), cpu->data(), 6, 6, &p, -1, 0.0f, 1.0f), 0)
            << name;
    }
};

}  // namespace

TEST_F(OpenCLColorTwins, KernelsAgreeWithTheDrivers)
{
    struct SSize
    {
        int w, h;
    };
    const SSize sizes[] = {{64, 48}, {37, 11}, {1, 5}};
    for (const char* name : kTwins) {
        for (int variant = 0; variant < 2; ++variant) {
            for (const SSize& s : sizes) {
                Image device, cpu;
                Compare(name, OpenclColorTwinsParams(name, variant), s.w, s.h, unsigned(s.w * 31 + variant), &device, &cpu);
                ASSERT_EQ(device.size(), cpu.size());
                int worst = 0;
                for (size_t i = 0; i < cpu.size(); ++i)
                    worst = std::max(worst, std::abs(int(device[i]) - int(cpu[i])));
                EXPECT_LE(worst, Bound(name)) << name << " variant " << variant << " size " << s.w << "x" << s.h;
                EXPECT_NE(cpu, Image(cpu.size(), 7)) << name;
            }
        }
    }
}

TEST_F(OpenCLColorTwins, AKernelMissingFromItsProgramFallsBackToTheDriversBytes)
{
    // The program built without the four kernels: executeKernel finds none of
    // them and runs the driver, whose bytes come back exactly.
    QByteArray source = m->kernelSource();
    for (const char* name : kTwins)
        source.replace(QByteArray(name) + "(", QByteArray(name) + "_missing(");
    cl_program broken = TestOpenCL::Build(m, source);
    ASSERT_NE(broken, nullptr);
    m->cpu_program = broken;
    for (const char* name : kTwins) {
        Image device, cpu;
        testing::internal::CaptureStdout();
        Compare(name, OpenclColorTwinsParams(name, 1), 29, 13, 5, &device, &cpu, false);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(device, cpu) << name;
    }
    m->cpu_program = built;
    m->clReleaseProgram(broken);
}
