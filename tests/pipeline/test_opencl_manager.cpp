/*
 * Exercises the OpenCL manager and the start-up check by running them and comparing return values,
 * global settings and captured standard output. Most of the manager tests load a fake runtime
 * whose answers are steered through environment variables; later ones load the real library and
 * use its CPU device. The usual order is loadLibrary, then setMaxMemAllocSize, then init, because
 * init accepts or refuses a device according to the limit that probing stored. The manager, the
 * memory limits, the calculation modes and the environment are process-wide, so the fixture clears
 * them around each test. The last group runs the separate check program, or small shell scripts in
 * its place, through StartOpenCL, COpenCLCheck and FinishOpenCL.
 */
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/opencl_manager.h"
#include "pipeline/opencl_startup.h"

namespace {

const char* const kEntryPoints[] = {
    "clGetPlatformIDs", "clGetPlatformInfo", "clGetDeviceIDs", "clGetDeviceInfo", "clCreateContext",
    "clReleaseContext", "clCreateProgramWithSource", "clBuildProgram", "clGetProgramBuildInfo", "clReleaseProgram",
    "clCreateCommandQueue", "clReleaseCommandQueue", "clEnqueueWriteBuffer", "clEnqueueReadBuffer",
    "clCreateBuffer", "clReleaseMemObject", "clCreateKernel", "clSetKernelArg", "clEnqueueNDRangeKernel",
    "clReleaseKernel", "clFlush", "clFinish"};

// Reset() unsets the variables listed here. One that a test sets but that is missing from this
// list would stay in the environment and change the fake device for the tests that follow.
const char* const kFakeVariables[] = {"FAKE_CL_VERSION", "FAKE_CL_MAX_ALLOC", "FAKE_CL_UNAVAILABLE",
                                      "FAKE_CL_NO_OUT_OF_ORDER", "FAKE_CL_BUILD_FAILS"};

// Splits captured output without the newlines. A final newline adds no empty element, so "a\nb\n"
// gives two lines and the exact line counts checked below hold.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Matches the whole line, not a part of it, so the expected text must include every space and
// number.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

// Runs Reset() both before and after each test, so neither leftovers from outside the fixture nor
// a test that stopped at a failed ASSERT can influence the next one.
class OpenCLManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        // Dropping the instance makes the next getInstance() build a new manager without resolved
        // functions or a context. Without this, a library loaded by one test would still be in
        // place for the next.
        OpenCLManager::releaseInstance();
        for (const char* v : kFakeVariables)
            unsetenv(v);
        // A limit of 0.0 is also what a refused device ends up with, so tests that must prove the
        // limit was written first store another value such as 12345.0 or 1e9.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    }

    // The manager on the stand-in runtime.
    static OpenCLManager* Fake()
    {
        OpenCLManager* m = OpenCLManager::getInstance();
        // The load log is captured and dropped here, so a caller's own capture begins with the
        // output of probing and line indexes count from there. Captures cannot be nested: call
        // this before starting another one.
        testing::internal::CaptureStdout();
        const bool loaded = m->loadLibrary(FAKE_OPENCL_PATH);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded);
        return m;
    }
};

// Resolving does not stop at a missing function: the log holds a line for each entry point, the
// ones found remain set, and only the overall result turns false.
TEST_F(OpenCLManagerTest, RuntimeWithoutOneEntryPointReportsEachAndFails)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    const bool loaded = m->loadLibrary(FAKE_OPENCL_NOFINISH_PATH);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());

    EXPECT_FALSE(loaded);
    // One line for the library plus 22 for the entry points. This is an ASSERT because the fixed
    // indexes below would run past the end of a shorter log.
    ASSERT_EQ(lines.size(), 23u);
    // The file the linker loaded, never a Windows name.
    EXPECT_EQ(lines[0].rfind("OpenCL library loaded: /", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(QFileInfo(QStringLiteral(FAKE_OPENCL_NOFINISH_PATH)).fileName().toStdString()),
              std::string::npos)
        << lines[0];
    // rfind(text, 0) == 0 tests for a prefix. The space after the name ends it, so a longer
    // function name with the same beginning would not pass.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(lines[1 + i].rfind(std::string("SUCCESS checkFuncPtr: ") + kEntryPoints[i] + " ", 0), 0u)
            << lines[1 + i];
    EXPECT_EQ(lines[22].rfind("ERROR checkFuncPtr: clFinish ", 0), 0u) << lines[22];
    EXPECT_EQ(m->clFinish, nullptr);
    EXPECT_NE(m->clFlush, nullptr);
}

TEST_F(OpenCLManagerTest, CompleteRuntimeResolvesAllEntryPoints)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m->loadLibrary(FAKE_OPENCL_PATH));
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 23u);
    // Here index 21, clFinish, must succeed too, and it lands on lines[22], the last line of the
    // log.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(lines[1 + i].rfind(std::string("SUCCESS checkFuncPtr: ") + kEntryPoints[i] + " ", 0), 0u);
}

TEST_F(OpenCLManagerTest, MissingRuntimeIsReportedWithoutResolving)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    // The message must both start with the fixed text and contain the requested path; after the
    // failure the function pointers are still null.
    EXPECT_FALSE(m->loadLibrary("/nonexistent/libOpenCL.so.1"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("OpenCL library could not be loaded: ", 0), 0u) << out;
    EXPECT_NE(out.find("/nonexistent/libOpenCL.so.1"), std::string::npos) << out;
    EXPECT_EQ(m->clGetPlatformIDs, nullptr);
}

// Device answers and what probing and initialising make of them.
struct ProbeCase
{
    const char* label;
    const char* version;
    const char* maxAlloc;
    bool unavailable;
    int probeResult;
    double limit;
    int initResult;
};

// Probing and initialising are judged separately, since a probe can return 0 and still leave a
// limit of 0.0, which makes init refuse the device.
TEST_F(OpenCLManagerTest, ProbeSetsTheLimitFromTheDevice)
{
    // Worked through: 1073741824 - 131072 leaves a limit of 1073610752 and init succeeds. With
    // 131072 the subtraction gives exactly 0, so the probe returns 0 but init returns -1. An
    // unavailable device ends the same way, while OpenCL 1.0 already fails in the probe with -1.
    const ProbeCase cases[] = {
        {"usable device", "OpenCL 1.2 fake", "1073741824", false, 0, 1073741824.0 - 131072.0, 0},
        {"OpenCL 1.0 device", "OpenCL 1.0 fake", "1073741824", false, -1, 0.0, -1},
        {"allocation of 131072 bytes", "OpenCL 1.2 fake", "131072", false, 0, 0.0, -1},
        {"device not available", "OpenCL 1.2 fake", "1073741824", true, 0, 0.0, -1},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp runs once per test, not once per row, so each row needs its own reset; otherwise
        // the manager and FAKE_CL_UNAVAILABLE would carry over to later rows.
        Reset();
        setenv("FAKE_CL_VERSION", c.version, 1);
        setenv("FAKE_CL_MAX_ALLOC", c.maxAlloc, 1);
        if (c.unavailable)
            setenv("FAKE_CL_UNAVAILABLE", "1", 1);
        OpenCLManager* m = Fake();
        // Without this value, the rows that expect 0.0 would pass even if probing never wrote the
        // limit.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 12345.0);  // must be overwritten
        testing::internal::CaptureStdout();
        EXPECT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), c.probeResult);
        // Called even after a failed probe, to show that init itself refuses a device whose limit
        // is 0.0.
        const int init = m->init(MP_CALCMODE_OPENCL_GPU);
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), c.limit);
        EXPECT_EQ(init, c.initResult);
        // A refused device gets no context.
        EXPECT_EQ(m->gpu_context != nullptr, c.initResult == 0);
        EXPECT_EQ(lines[1], "OpenCLManager::setMaxMemAllocSize");
        // 4 is CL_DEVICE_TYPE_GPU in the OpenCL headers, so the calculation mode was translated
        // into the matching device type.
        EXPECT_EQ(lines[2], "Device Type: 4");
    }
}

// A device without out-of-order execution still has to end with a usable queue: init returns 0
// although the first creation attempt is refused.
TEST_F(OpenCLManagerTest, RefusedOutOfOrderQueueIsRetriedInOrder)
{
    setenv("FAKE_CL_NO_OUT_OF_ORDER", "1", 1);
    OpenCLManager* m = Fake();
    testing::internal::CaptureStdout();
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), 0);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(HasLine(lines, "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)"));
    // The refused first attempt is an expected step, so it must not appear in the log as an error.
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
    EXPECT_NE(m->gpu_command_queue, nullptr);
}

TEST_F(OpenCLManagerTest, FailedBuildPrintsItsLogAndFails)
{
    setenv("FAKE_CL_BUILD_FAILS", "1", 1);
    OpenCLManager* m = Fake();
    testing::internal::CaptureStdout();
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
    // -11 in the log line below is CL_BUILD_PROGRAM_FAILURE; init turns it into its own plain -1.
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), -1);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    bool found = false;
    // The condition i + 1 < size keeps lines[i + 1] valid and also holds for an empty log, where
    // size() - 1 would wrap around. The build log must come directly after the error line.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == "ERROR checkBuildErr: clBuildProgram (-11)") {
            found = true;
            EXPECT_EQ(lines[i + 1], "fake build log: error in line 1");
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(HasLine(lines, "call clBuildProgram(gpu_program, 1, devices, -cl-mad-enable, NULL, NULL )"));
}

TEST_F(OpenCLManagerTest, DeviceVersionIsTheTextPrintedByInit)
{
    setenv("FAKE_CL_VERSION", "OpenCL C 1.2 fake", 1);
    OpenCLManager* m = Fake();
    // The version text exists only after init; loading the library alone leaves it empty.
    EXPECT_TRUE(m->getDeviceVersion().isEmpty());
    testing::internal::CaptureStdout();
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0);
    ASSERT_EQ(m->init(MP_CALCMODE_OPENCL_GPU), 0);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    // Stays empty if the query line never appears, so the comparison below then fails instead of
    // passing unnoticed.
    std::string printed;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION", 0) == 0)
            printed = lines[i + 1];
    EXPECT_EQ(printed, "OpenCL C 1.2 fake");
    EXPECT_EQ(m->getDeviceVersion().toStdString(), printed);
}

// Covers the life cycle: releasing with no instance is harmless, repeated getInstance() calls
// return the same object, and releasing clears the global pointer. After the second release, m
// dangles and must not be used.
TEST_F(OpenCLManagerTest, ReleaseGivesAFreshManager)
{
    OpenCLManager::releaseInstance();  // no instance: nothing happens
    EXPECT_EQ(g_OpenCLManager, nullptr);
    OpenCLManager* m = Fake();
    EXPECT_EQ(OpenCLManager::getInstance(), m);
    EXPECT_EQ(g_OpenCLManager, m);
    OpenCLManager::releaseInstance();
    EXPECT_EQ(g_OpenCLManager, nullptr);
    // The new object is judged by its contents, not by its address, since the allocator may hand
    // out the same memory again.
    OpenCLManager* fresh = OpenCLManager::getInstance();
    EXPECT_EQ(fresh->clGetPlatformIDs, nullptr);
    EXPECT_EQ(fresh->gpu_context, nullptr);
    EXPECT_EQ(fresh->input_index, 0);
    EXPECT_EQ(fresh->output_index, 1);
    EXPECT_TRUE(fresh->library.fileName().isEmpty());
}

TEST_F(OpenCLManagerTest, KernelSourceStartsWithTheSwitchesInReverse)
{
    // Needs no loaded library: the source text is assembled without calling the runtime.
    const QByteArray source = OpenCLManager::getInstance()->kernelSource();
    QByteArray expected;
    // The last switch comes first, as if each define had been put in front of the text so far. A
    // switch appended to the table therefore appears at the very top, and the literal check below
    // has to change with it.
    for (int i = g_OpenCLSwitchCount - 1; i >= 0; --i)
        expected += QByteArray("#define ") + g_OpenCLSwitchNames[i] + " \r\n";
    ASSERT_TRUE(source.startsWith(expected));
    EXPECT_TRUE(source.startsWith("#define CL_DISABLE_PixelMandelbrot \r\n#define CL_DISABLE_PixelEnhance \r\n"));
    EXPECT_TRUE(expected.endsWith("#define FEATURE_FILTERLIST_LAYEREFFECT \r\n"));
    // The embedded file follows, read as text.
    EXPECT_TRUE(source.mid(expected.size()).contains("__kernel void MP_calcPixelbwpoint("));
    // The define lines end in "\r\n" but the embedded source must hold no carriage return, so the
    // two parts are checked separately.
    EXPECT_FALSE(source.mid(expected.size()).contains('\r'));
}

// ---- The real runtime: the ICD loader with PoCL's CPU device ---------------

TEST_F(OpenCLManagerTest, PoclHasNoGpuButAProbedCpuDevice)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    // Without an argument, loadLibrary picks the system's OpenCL library, so this test needs an
    // installed loader and a CPU device but no GPU.
    ASSERT_TRUE(m->loadLibrary());
    EXPECT_TRUE(m->library.fileName().contains("OpenCL"));
    // The GPU is probed first and fails; the CPU probe that follows must still succeed, so one
    // failure does not spoil the manager for the other mode.
    const int gpu = m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
    const int cpu = m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(gpu, -1);
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
    ASSERT_EQ(cpu, 0);

    // The limit is the device's own maximum allocation less 131072 bytes.
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    // The device is queried again through the manager's own function pointers, which gives an
    // expected limit that does not depend on what probing stored.
    ASSERT_EQ(m->clGetPlatformIDs(1, &platform, nullptr), CL_SUCCESS);
    ASSERT_EQ(m->clGetDeviceIDs(platform, CL_DEVICE_TYPE_CPU, 1, &device, nullptr), CL_SUCCESS);
    cl_ulong maxAlloc = 0;
    ASSERT_EQ(m->clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr),
              CL_SUCCESS);
    // Ensures that the subtraction leaves a positive limit; with exactly 131072 the limit would be
    // 0 and init would refuse the device.
    EXPECT_GT(maxAlloc, 131072u);
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), double(maxAlloc) - 131072.0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(m->init(MP_CALCMODE_OPENCL_CPU), 0);
    const std::string initLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(initLog.find("ERROR"), std::string::npos) << initLog;
    EXPECT_NE(m->cpu_program, nullptr);
    // Initialising one mode fills only that mode's members; the GPU program stays null.
    EXPECT_EQ(m->gpu_program, nullptr);
    EXPECT_TRUE(m->getDeviceVersion().startsWith("OpenCL C"));
}

// Checks the set of kernels from three sides: each expected one can be created, the absent ones
// cannot, and the program's own list of names matches exactly.
TEST_F(OpenCLManagerTest, ProgramHoldsExactlyTheElevenKernels)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m->loadLibrary());
    ASSERT_EQ(m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0);
    ASSERT_EQ(m->init(MP_CALCMODE_OPENCL_CPU), 0);
    testing::internal::GetCapturedStdout();

    const char* const built[] = {
        "MP_calcPixelColorSpaceConversion", "MP_calcPixelSyntheticExposePicture", "MP_calcPixelReExposePicture",
        "MP_calcPixelbwpoint", "MP_calcPixelDeNoiseLumHD", "MP_calcPixelHDLumSharpen",
        "MP_calcPixelChromaticAberration", "MP_calcPixelPencilPaint", "MP_calcPixelColorClouds",
        "MP_calcPixelDeNoiseBanding", "MP_calcPixelWarp"};
    for (const char* name : built) {
        cl_int err = 0;
        cl_kernel k = m->clCreateKernel(m->cpu_program, name, &err);
        EXPECT_EQ(err, CL_SUCCESS) << name;
        // A created kernel belongs to the caller and must be released; after a failed creation
        // there is nothing to release.
        if (k)
            m->clReleaseKernel(k);
    }
    // Switched off, or never compiled: kernel creation fails.
    std::vector<std::string> absent;
    // Skips the first nine switches and turns each remaining name into a kernel name by stepping
    // over its prefix: "CL_DISABLE_PixelMandelbrot" becomes "MP_calcPixelMandelbrot". The pointer
    // step assumes that every name from index 9 on starts with that prefix; a shorter name would
    // be read past its end.
    for (int i = 9; i < g_OpenCLSwitchCount; ++i)
        absent.push_back(std::string("MP_calcPixel") + (g_OpenCLSwitchNames[i] + std::strlen("CL_DISABLE_Pixel")));
    for (const char* n : {"HDRlinear", "HDRfocusstacklin", "HDRaverage", "FastHDRentropy", "percentbwpoint"})
        absent.push_back(std::string("MP_calcPixel") + n);
    for (const std::string& name : absent) {
        cl_int err = 0;
        cl_kernel k = m->clCreateKernel(m->cpu_program, name.c_str(), &err);
        EXPECT_EQ(err, CL_INVALID_KERNEL_NAME) << name;
        EXPECT_EQ(k, nullptr) << name;
    }
    // And the program names no kernel besides them.
    using GetProgramInfo = cl_int (*)(cl_program, cl_program_info, size_t, void*, size_t*);
    // The manager does not resolve this function itself, so it is fetched directly from the
    // library it has loaded.
    auto getInfo = reinterpret_cast<GetProgramInfo>(m->library.resolve("clGetProgramInfo"));
    ASSERT_NE(getInfo, nullptr);
    char names[4096] = {};
    // One byte is held back from the zeroed buffer, so the text stays terminated. The names come
    // separated by semicolons in no promised order, which is why both lists are sorted before
    // comparing.
    ASSERT_EQ(getInfo(m->cpu_program, CL_PROGRAM_KERNEL_NAMES, sizeof(names) - 1, names, nullptr), CL_SUCCESS);
    QStringList listed = QString::fromLatin1(names).split(';');
    listed.sort();
    QStringList expected;
    for (const char* name : built)
        expected << name;
    expected.sort();
    EXPECT_EQ(listed, expected);
}

// ---- The check program and start-up ---------------------------------------

int RunCheckProgram(const QProcessEnvironment& env)
{
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(OPENCL_CHECK_PATH, QStringList());
    if (!check.waitForFinished(60000))
        return -100;
    return check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -101;
}

TEST_F(OpenCLManagerTest, CheckProgramPassesOnlyWithADeviceThatBuilds)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    EXPECT_EQ(RunCheckProgram(env), 0);
    QTemporaryDir noVendors;
    // An empty vendor directory leaves the ICD loader without any platform, so the same program
    // now has to report failure. Only the child's environment is changed, not that of the test
    // process.
    env.insert("OCL_ICD_VENDORS", noVendors.path());
    EXPECT_NE(RunCheckProgram(env), 0);
}

TEST_F(OpenCLManagerTest, StartUpWithoutGpuLeavesEverythingOnTheCpu)
{
    // The CPU limit starts at a nonzero value to prove that start-up clears it, even though the
    // step that fails is the GPU probe.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1e9);
    testing::internal::CaptureStdout();
    // The check itself passes here; start-up gives up afterwards, when probing for a GPU returns
    // -1, and leaves both modes on the CPU.
    EXPECT_FALSE(StartOpenCL(OPENCL_CHECK_PATH, 60000));
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(HasLine(lines, "g_OpenCLManager.setMaxMemAllocSize finished, error: -1"));
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU), 0.0);
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
    EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(MP_GetCalcMode(), MP_CALCMODE_CPU);
}

TEST_F(OpenCLManagerTest, StartUpLogsTheCheckResult)
{
    // A missing program is -2; one that never answers is killed after the
    // limit and counts as -1.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hanging = dir.path() + "/hanging-check";
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // exec replaces the shell with sleep, so killing the started process ends the sleep too.
        // Otherwise the sleep could live on as an orphan.
        script.write("#!/bin/sh\nexec sleep 60\n");
    }
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct SCase
    {
        QString program;
        const char* result;
    };
    // Kept in a named string because the case below stores only a pointer into it, which must
    // remain valid throughout the loop.
    const std::string hangingLine = "OpenCL check program " + hanging.toStdString() + " = -1";
    for (const SCase& c : { SCase{ "/nonexistent/tarvo-openclcheck",
                                   "OpenCL check program /nonexistent/tarvo-openclcheck = -2" },
                            SCase{ hanging, hangingLine.c_str() } }) {
        testing::internal::CaptureStdout();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(StartOpenCL(c.program, 1000));
        // Far above the limit of 1000 ms but well below the 60 seconds of the script, so it passes
        // only if the wait was really cut short.
        EXPECT_LT(clock.elapsed(), 10000);
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(HasLine(lines, c.result)) << c.result;
        EXPECT_TRUE(HasLine(lines, "siErrorFlag: -1"));
        EXPECT_TRUE(HasLine(lines, "OpenCL init failed"));
        EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
    }
}

// Started ahead, the check runs while start-up goes on; its answer is
// collected later, also when the process has long been reaped meanwhile.
TEST_F(OpenCLManagerTest, CheckStartedAheadRunsBeforeItsResultIsAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SCase
    {
        const char* name;
        const char* ending; // shell line after the marker is written
        int result;
        const char* logged;
    };
    // An ordinary exit code is passed on unchanged, so 3 stays 3, while death by a signal becomes
    // -1. A null log text marks the case that is checked through result() alone.
    const SCase cases[] = {
        { "exits", "exit 3", 3, " = 3" },
        { "crashes", "kill -SEGV $$", -1, " = -1" },
        { "allows", "exit 0", 0, nullptr },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = dir.path() + "/check-" + c.name;
        const QString marker = program + ".pid";
        {
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            // The process id is written to a temporary name and then renamed, so once the marker
            // exists its content is complete. Waiting on a file written directly could read it
            // while still empty.
            script.write("#!/bin/sh\necho $$ > '" + marker.toUtf8() + ".tmp' && mv '" + marker.toUtf8() + ".tmp' '" +
                         marker.toUtf8() + "'\n" + c.ending + "\n");
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        COpenCLCheck check;
        check.start(program, 20000);
        ASSERT_TRUE(check.isStarted());
        // Nobody waits for it: the events of the loop reap it.
        QElapsedTimer clock;
        clock.start();
        // Processing events is what lets Qt notice that the child has ended. Sleeping instead
        // would leave the process unreaped and the second wait would run into its limit.
        while (!QFileInfo::exists(marker) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(QFileInfo::exists(marker));
        QFile pidFile(marker);
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const QString proc = "/proc/" + QString::fromLatin1(pidFile.readAll().trimmed());
        // An ended but unreaped process keeps its /proc entry, so the disappearance of the entry
        // proves that it was reaped before the result is asked for. Both loops share one clock and
        // so one budget of 20 seconds.
        while (QFileInfo::exists(proc) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(QFileInfo::exists(proc));
        if (c.logged == nullptr) {
            EXPECT_EQ(check.result(), c.result);
            EXPECT_EQ(check.result(), c.result); // asked again, the same
            // FinishOpenCL is left out here, since a passing check would let it go on to the
            // OpenCL runtime.
            continue;
        }
        testing::internal::CaptureStdout();
        EXPECT_FALSE(FinishOpenCL(check));
        const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(HasLine(lines, "OpenCL check program " + program.toStdString() + c.logged));
        // A timeout also counts as -1, so the absence of this line is what tells a crash from a
        // check that never answered.
        EXPECT_FALSE(HasLine(lines, "OpenCL check: no answer in time"));
        EXPECT_TRUE(HasLine(lines, "siErrorFlag: -1"));
        EXPECT_EQ(check.result(), c.result);
        EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
    }
}

TEST_F(OpenCLManagerTest, CheckNeverStartedCountsAsNotStartable)
{
    COpenCLCheck check;
    EXPECT_FALSE(check.isStarted());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FinishOpenCL(check));
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    // The two spaces are intended: the program path between them is empty because start() was
    // never called.
    EXPECT_TRUE(HasLine(lines, "OpenCL check program  = -2"));
    EXPECT_EQ(g_OpenCLManager, nullptr);
}

TEST_F(OpenCLManagerTest, StartUpSkipsOpenCLWhenTheCheckFails)
{
    // The nonzero limit shows that a failed check actively resets it, rather than merely leaving
    // it alone.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 1e9);
    EXPECT_FALSE(StartOpenCL("/nonexistent/tarvo-openclcheck", 5000));
    EXPECT_EQ(g_OpenCLManager, nullptr);  // the runtime was never touched
    EXPECT_EQ(MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU), 0.0);
    EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
}

}  // namespace
