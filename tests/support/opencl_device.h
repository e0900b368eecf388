#pragma once
// The OpenCL manager on PoCL's CPU device (the OpenCL-CPU mode) for tests,
// and programs built from the kernel source with test kernels added.

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>
#include <string>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"

namespace TestOpenCL {

// A fresh manager with the CPU device initialised; null (and a test
// failure with the manager's log) when that fails.
inline OpenCLManager* StartCpuDevice()
{
    OpenCLManager::releaseInstance();
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    const bool ok = m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                    m->init(MP_CALCMODE_OPENCL_CPU) == 0;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok) << log;
    return ok ? m : nullptr;
}

// source built for the CPU device with the manager's options; null on failure.
inline cl_program Build(OpenCLManager* m, const QByteArray& source)
{
    const char* strings[1] = {source.constData()};
    cl_int err = 0;
    cl_program program = m->clCreateProgramWithSource(m->cpu_context, 1, strings, nullptr, &err);
    EXPECT_EQ(err, CL_SUCCESS);
    if (!program)
        return nullptr;
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    m->clGetPlatformIDs(1, &platform, nullptr);
    m->clGetDeviceIDs(platform, CL_DEVICE_TYPE_CPU, 1, &device, nullptr);
    testing::internal::CaptureStdout();
    const bool built = m->checkBuildErr(m->clBuildProgram(program, 1, &device, "-cl-mad-enable", nullptr, nullptr),
                                        "clBuildProgram", device, program);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(built) << log;
    return built ? program : nullptr;
}

// A zeroed record with the preamble every producer fills.
inline MP_Params Record()
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 1.0f;
    return p;
}

// Fixture of the kernel-against-driver tests: one manager on the CPU device
// for the suite, every kernel allowed on it, the built program put back
// after each test (a test may swap in a broken one).
class TwinFixture : public ::testing::Test
{
protected:
    static inline OpenCLManager* m = nullptr;
    static inline cl_program built = nullptr;

    static void SetUpTestSuite()
    {
        m = StartCpuDevice();
        ASSERT_NE(m, nullptr);
        built = m->cpu_program;
    }
    static void TearDownTestSuite()
    {
        if (m)
            m->cpu_program = built;
        OpenCLManager::releaseInstance();
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
    }
    void SetUp() override
    {
        ASSERT_NE(m, nullptr);
        m->cpu_program = built;
        MP_UI_SetCalcForceMode(0);
        for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
            MP_SetKernelSpeedFlagAt(i, 0);
    }
    void TearDown() override { m->cpu_program = built; }
};

}  // namespace TestOpenCL
