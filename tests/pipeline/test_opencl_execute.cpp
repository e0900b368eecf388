// Operator runs through the OpenCL manager on PoCL's CPU device (the
// OpenCL-CPU mode): packs, stripes, device chains, the CPU fallback and the
// kernel speed table.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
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

// Probe kernels: each work item writes what it was told about its pack or
// stripe. DeNoiseBanding is replaced by a probe and ColorClouds is left out.
const char* const kProbes =
    "\n__kernel void probe_packs(const uint sizex, const uint sizey, __global const ushort* source,\n"
    "                          __global ushort* dest, __global const Params* params)\n{\n"
    "    const size_t i = ((size_t)get_global_id(1) * sizex + get_global_id(0)) * 3;\n"
    "    dest[i] = (ushort)get_global_offset(1);\n"
    "    dest[i + 1] = (ushort)get_global_size(0);\n"
    "    dest[i + 2] = (ushort)get_global_size(1);\n}\n"
    "__kernel void MP_calcPixelDeNoiseBanding(const uint sizex, const uint sizey, __global const ushort* source,\n"
    "                                        __global ushort* dest, __global const Params* params)\n{\n"
    "    const int y = get_global_id(1);\n"
    "    const size_t i = ((size_t)y * sizex + get_global_id(0)) * 3;\n"
    "    dest[i] = (ushort)(y + params->y_offset);\n"
    "    dest[i + 1] = (ushort)params->y_offset;\n"
    "    dest[i + 2] = (ushort)sizey;\n}\n";

class OpenCLExecute : public ::testing::Test
{
protected:
    static OpenCLManager* m;
    static cl_program probes;
    static cl_program built;
    static double limit;

    static void SetUpTestSuite()
    {
        m = TestOpenCL::StartCpuDevice();
        ASSERT_NE(m, nullptr);
        limit = MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
        built = m->cpu_program;
        probes = TestOpenCL::Build(m, QByteArray("#define CL_DISABLE_PixelColorClouds \r\n"
                                                 "#define CL_DISABLE_PixelDeNoiseBanding \r\n") +
                                          m->kernelSource() + kProbes);
        ASSERT_NE(probes, nullptr);
    }

    static void TearDownTestSuite()
    {
        m->cpu_program = built;
        if (probes)
            m->clReleaseProgram(probes);
        probes = nullptr;
        OpenCLManager::releaseInstance();
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
    }

    void SetUp() override
    {
        m->cpu_program = built;
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, limit);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetUnitKernelMultiplier(1.0f);
        MP_UI_SetMaxPixelPerKernelPack(8192);
        MP_UI_SetDebugOutput(0);
        for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
            MP_SetKernelSpeedFlagAt(i, 0);
    }

    void TearDown() override
    {
        m->cpu_program = built;
        EXPECT_FALSE(m->image_on_device);
    }

    static MP_Params Record() { return TestOpenCL::Record(); }

    static Image Grey(int w, int h, unsigned short v) { return Image(size_t(w) * h * 3, v); }
};

OpenCLManager* OpenCLExecute::m = nullptr;
cl_program OpenCLExecute::probes = nullptr;
cl_program OpenCLExecute::built = nullptr;
double OpenCLExecute::limit = 0.0;

TEST_F(OpenCLExecute, FootprintTableAndPackSetting)
{
    MP_Params p = Record();
    p.kernel_exponent = 2.0f;
    m->calcKernelShape(4, &p);
    const int expected[] = {5, 3, 3, 1, 1};
    for (int f = 0; f <= 4; ++f) {
        EXPECT_EQ(p.lx[500 + f], expected[f]) << f;
        EXPECT_EQ(p.lx[500 - f], expected[f]) << f;
    }
    EXPECT_EQ(p.lx[505], 0);
    EXPECT_EQ(p.lx_max, 5);
    m->calcKernelShape(1, &p);
    EXPECT_EQ(p.lx[500], 1);
    EXPECT_EQ(p.lx[501], 1);
    EXPECT_EQ(p.lx[502], 0);
    EXPECT_EQ(p.lx_max, 1);
    m->calcKernelShape(501, &p);
    EXPECT_EQ(p.lx[500], 0);
    EXPECT_EQ(p.lx_max, 501);

    MP_UI_SetMaxPixelPerKernelPack(100);
    testing::internal::CaptureStdout();
    m->calcPixelPerKernelPack();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Calculating PixelPerKernelPack\nMaxPixelPerKernelPack: 8192\n"), std::string::npos) << out;
    EXPECT_EQ(MP_GetMaxPixelPerKernelPack(), 8192);
}

// Runs probe_packs over a w x rows image and returns what each pixel saw.
Image ProbePacks(OpenCLManager* m, cl_program probes, int w, int rows, int pixelsPerPack, int* result)
{
    Image out(size_t(w) * rows * 3, 0xFFFF);
    cl_int err = 0;
    cl_mem d = m->clCreateBuffer(m->cpu_context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, out.size() * 2,
                                 out.data(), &err);
    cl_kernel k = m->clCreateKernel(probes, "probe_packs", &err);
    const cl_uint sx = cl_uint(w), sy = cl_uint(rows);
    m->clSetKernelArg(k, 0, 4, &sx);
    m->clSetKernelArg(k, 1, 4, &sy);
    m->clSetKernelArg(k, 2, sizeof(cl_mem), &d);
    m->clSetKernelArg(k, 3, sizeof(cl_mem), &d);
    m->clSetKernelArg(k, 4, sizeof(cl_mem), &d);
    MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
    *result = m->runKernelPacks(k, 0, w, rows, pixelsPerPack, m->cpu_command_queue, -1, 0.0f, 0.0f);
    m->clEnqueueReadBuffer(m->cpu_command_queue, d, CL_TRUE, 0, out.size() * 2, out.data(), 0, nullptr, nullptr);
    m->clReleaseKernel(k);
    m->clReleaseMemObject(d);
    return out;
}

TEST_F(OpenCLExecute, PacksCoverTheImageInWholeRows)
{
    // Width 1000 with groups of 256: 768 columns in packs of 21 rows (16384 / 768), 47 of them and
    // one of 13 rows; the 232 right-hand columns in packs of 70 rows, 14 of them and one of 20.
    int result = -1;
    const int w = 1000, rows = 1000;
    const Image seen = ProbePacks(m, probes, w, rows, 16384, &result);
    ASSERT_EQ(result, 0);
    std::set<int> mainPacks, rightPacks;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned short* s = &seen[(size_t(y) * w + x) * 3];
            if (x < 768) {
                const int first = y < 987 ? y / 21 * 21 : 987;
                ASSERT_EQ(s[0], first) << x << "," << y;
                ASSERT_EQ(s[1], 768);
                ASSERT_EQ(s[2], y < 987 ? 21 : 13);
                mainPacks.insert(s[0]);
            } else {
                const int first = y < 980 ? y / 70 * 70 : 980;
                ASSERT_EQ(s[0], first) << x << "," << y;
                ASSERT_EQ(s[1], 232);
                ASSERT_EQ(s[2], y < 980 ? 70 : 20);
                rightPacks.insert(s[0]);
            }
        }
    EXPECT_EQ(mainPacks.size(), 48u);
    EXPECT_EQ(rightPacks.size(), 15u);

    // Width 100: one group across, no right-hand packs.
    const Image narrow = ProbePacks(m, probes, 100, 50, 1000, &result);
    ASSERT_EQ(result, 0);
    for (size_t i = 0; i < narrow.size(); i += 3)
        ASSERT_EQ(narrow[i + 1], 100);
    // Fewer pixels per pack than one aligned row: no pack can be formed.
    ProbePacks(m, probes, 1000, 10, 500, &result);
    EXPECT_EQ(result, -6);
}

TEST_F(OpenCLExecute, StripesUploadOverlappingRows)
{
    // Height 1200 with footprint 300 under a limit that holds a stripe but not the whole image:
    // rows 0-499 come from uploaded rows 0-799, 500-999 from 200-1199, 1000-1199 from 700-1199.
    m->cpu_program = probes;
    const int w = 64, h = 1200;
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 900000.0);
    MP_Params p = Record();
    p.p[0][0] = 0.6f;  // radius 300
    Image src = Grey(w, h, 1000), dst = Grey(w, h, 0);
    MP_UI_SetDebugOutput(1);
    testing::internal::CaptureStdout();
    const int result = m->executeKernel("MP_calcPixelDeNoiseBanding", w, h, src.data(), dst.data(), 6, 6, &p, -1,
                                        0.0f, 1.0f);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetDebugOutput(0);
    EXPECT_EQ(result, 0);
    EXPECT_NE(log.find("MP_calcPixelDeNoiseBanding/OCL_CPU/zerlegt(300,500),Err:0"), std::string::npos) << log;
    for (int y = 0; y < h; ++y) {
        const unsigned short* s = &dst[size_t(y) * w * 3];
        const int offset = y < 500 ? 0 : (y < 1000 ? 200 : 700);
        const int rows = y < 500 ? 800 : (y < 1000 ? 1000 : 500);
        ASSERT_EQ(s[0], y) << y;
        ASSERT_EQ(s[1], offset) << y;
        ASSERT_EQ(s[2], rows) << y;
    }
    EXPECT_EQ(p.y_offset, 700);
}

// Darkening exposure (0.25: u = 0.5, q = 2, o = -0.0625): v * (v + 0.001) - 0.0625 per pass on grey,
// 52428 -> 37898 -> 17857 -> 787 (each pass truncated to 16 bits).
MP_Params Darken()
{
    MP_Params p = TestOpenCL::Record();
    p.p[0][0] = 0.25f;
    return p;
}

TEST_F(OpenCLExecute, DeviceChainUploadsOnceAndReadsBackOnce)
{
    const int w = 16, h = 8;
    Image src = Grey(w, h, 52428), garbage = Grey(w, h, 12345), dst = Grey(w, h, 7);
    const char* name = "MP_calcPixelSyntheticExposePicture";
    MP_Params p = Darken();
    ASSERT_EQ(m->executeKernel(name, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, true, false), 0);
    EXPECT_EQ(dst, Grey(w, h, 7));  // nothing read back
    EXPECT_TRUE(m->image_on_device);
    // The host source of the next runs is never uploaded.
    ASSERT_EQ(m->executeKernel(name, w, h, garbage.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, false, false), 0);
    EXPECT_EQ(dst, Grey(w, h, 7));
    ASSERT_EQ(m->executeKernel(name, w, h, garbage.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f, false, true), 0);
    for (unsigned short v : dst)
        ASSERT_NEAR(v, 787, 2);
    EXPECT_EQ(garbage, Grey(w, h, 12345));
    EXPECT_FALSE(m->image_on_device);
    EXPECT_EQ(m->image_buffers[0], nullptr);
    EXPECT_EQ(m->image_buffers[1], nullptr);
}

TEST_F(OpenCLExecute, HostSideRunInAChainFirstFetchesTheDeviceImage)
{
    // The middle pass runs on the CPU (a CPU-only operator that leaves a flat image as it is):
    // it must see the first pass's result, and the last pass continues from it.
    const int w = 16, h = 8;
    Image img = Grey(w, h, 52428);
    MP_Params p = Darken();
    const char* name = "MP_calcPixelSyntheticExposePicture";
    ASSERT_EQ(m->executeKernel(name, w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f, true, false), 0);
    MP_Params sharpen = Darken();
    sharpen.p[0][0] = 0.5f;
    sharpen.p[2][0] = 0.5f;
    ASSERT_TRUE(MP_IsKernelCPUOnly("MP_calcPixelSharpen"));
    const int cpu = m->executeKernel("MP_calcPixelSharpen", w, h, img.data(), img.data(), 6, 6, &sharpen, -1, 0.0f,
                                     1.0f, false, false);
    EXPECT_EQ(cpu, 0);
    for (unsigned short v : img)
        ASSERT_NEAR(v, 37898, 2);
    EXPECT_FALSE(m->image_on_device);
    ASSERT_EQ(m->executeKernel(name, w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f, false, true), 0);
    for (unsigned short v : img)
        ASSERT_NEAR(v, 17857, 2);
}

TEST_F(OpenCLExecute, KernelMissingFromTheProgramRunsItsCpuDriver)
{
    MP_UI_Init(nullptr, 8, 800, 600);  // the driver's weights come from the start-up tables
    m->cpu_program = probes;           // has no ColorClouds
    const int w = 16, h = 8;
    Image src(size_t(w) * h * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned short>(30000 + (i * 7919) % 600);
    Image img = src;
    MP_Params p = Record();
    p.p[0][0] = 0.01f;
    p.p[1][0] = 0.5f;
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = 1.0f;
    }
    p.p[3][1] = 100.0f;
    testing::internal::CaptureStdout();
    const int result = m->executeKernel("MP_calcPixelColorClouds", w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f,
                                        1.0f);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ERROR checkErr: clCreateKernel (-46)"), std::string::npos) << log;
    // The driver's bytes, with the record as the runner filled it.
    EXPECT_EQ(result, 0);
    auto driver = [&](const Image& in) {
        Image copy = in, out(in.size(), 7);
        MP_Params q = p;
        EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelColorClouds", w, h, copy.data(), out.data(), 6, 6, &q, -1, 0.0f,
                                      0.0f),
                  0);
        return out;
    };
    const Image expected = driver(src);
    EXPECT_NE(expected, src);
    EXPECT_EQ(img, expected);
    EXPECT_EQ(MP_GetCalcMode(), MP_CALCMODE_CPU);

    // A failed pass in the middle of a chain: the device image is fetched for the CPU.
    img = Grey(w, h, 52428);
    m->cpu_program = built;
    MP_Params d = Darken();
    ASSERT_EQ(m->executeKernel("MP_calcPixelSyntheticExposePicture", w, h, img.data(), img.data(), 6, 6, &d, -1,
                               0.0f, 1.0f, true, false),
              0);
    m->cpu_program = probes;
    testing::internal::CaptureStdout();
    EXPECT_EQ(m->executeKernel("MP_calcPixelColorClouds", w, h, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f,
                               false, false),
              0);
    testing::internal::GetCapturedStdout();
    const Image darkened = driver(Grey(w, h, 37898));
    for (size_t i = 0; i < img.size(); ++i)
        ASSERT_NEAR(img[i], darkened[i], 2);
}

TEST_F(OpenCLExecute, KeptBuffersFollowTheImageSize)
{
    const char* name = "MP_calcPixelSyntheticExposePicture";
    MP_Params p = Darken();
    Image small = Grey(4, 4, 52428);
    ASSERT_EQ(m->executeKernel(name, 4, 4, small.data(), small.data(), 6, 6, &p, -1, 0.0f, 1.0f, true, false), 0);
    // A larger image that does not continue the chain: its own upload into buffers of its size.
    Image large = Grey(64, 32, 52428);
    testing::internal::CaptureStdout();
    ASSERT_EQ(m->executeKernel(name, 64, 32, large.data(), large.data(), 6, 6, &p, -1, 0.0f, 1.0f, false, true), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    for (unsigned short v : large)
        ASSERT_NEAR(v, 37898, 2);
}

TEST_F(OpenCLExecute, PixelCountsBeyond32BitsStayOnTheCpu)
{
    // 50000 x 50000 wraps below the OpenCL pixel limit in 32 bits; it must not reach the device.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1e13);
    MP_Params p = Darken();
    unsigned short pixel[3] = {1, 2, 3};
    testing::internal::CaptureStdout();
    const int result = m->executeKernel("MP_calcPixelSyntheticExposePicture", 50000, 50000, nullptr, pixel, 6, 6, &p,
                                        -1, 0.0f, 1.0f);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, MP_ZEROPOINTER);
    EXPECT_EQ(log.find("clCreateBuffer"), std::string::npos) << log;
    EXPECT_EQ(MP_GetCalcMode(), MP_CALCMODE_CPU);
}

// Copies the record the dispatcher hands to the driver.
static void KeepHandedOnRecord(const char*, int, int, const MP_Params* params, void* ctx)
{
    std::memcpy(ctx, params, sizeof(MP_Params));
}

TEST_F(OpenCLExecute, PointOfInterestKeepsTheEffectAroundThePoint)
{
    // Point (0.5, 0.5), size 0: l = 1 + 0.1 * 0.2 = 1.02, four subtracting shapes 1.02 away.
    // The dispatch observer keeps the record as handed on to the driver (which
    // prepares the shapes into its working form in place); each call goes on
    // from that record.
    MP_Params handedOn{};
    MP_SetDispatchObserver(KeepHandedOnRecord, &handedOn);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    MP_UI_SetPointOfInterest(1, 0.5f, 0.5f, 0.0f);
    Image img = Grey(8, 8, 1000);
    MP_Params p = Record();
    p.p[0][0] = 0.01f;
    p.p[5][3 * 8] = 1.0f;  // an operator shape of its own in slot 3 (the hatching's shapes are row 5)
    MP_UI_SetApplyPointOfInterest(0);
    m->executeKernel("MP_calcPixelHatching", 8, 8, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    p = handedOn;
    EXPECT_EQ(p.geometry_needed, 4);
    EXPECT_EQ(p.p[5][28 * 8], 0.0f);

    MP_UI_SetApplyPointOfInterest(1);
    m->executeKernel("MP_calcPixelHatching", 8, 8, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    p = handedOn;
    EXPECT_EQ(p.geometry_needed, 32);
    const float centres[4][2] = {{0.5f, 1.52f}, {0.5f, -0.52f}, {1.52f, 0.5f}, {-0.52f, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        const float* s = &p.p[5][(28 + k) * 8];
        SCOPED_TRACE(28 + k);
        EXPECT_EQ(s[0], 2.0f);
        EXPECT_EQ(s[1], 1.0f);
        EXPECT_EQ(s[2], 1.0f);
        EXPECT_FLOAT_EQ(s[6], centres[k][0]);
        EXPECT_FLOAT_EQ(s[7], centres[k][1]);
    }
    // Panorama: strips from the edges to the window, 0.48 wide.
    MP_UI_SetPanoramaMode(1);
    m->executeKernel("MP_calcPixelHatching", 8, 8, img.data(), img.data(), 6, 6, &p, -1, 0.0f, 1.0f);
    p = handedOn;
    MP_UI_SetPanoramaMode(0);
    EXPECT_FLOAT_EQ(p.p[5][30 * 8 + 1], 0.48f * 1.001f * 0.5f);
    EXPECT_FLOAT_EQ(p.p[5][30 * 8 + 6], 1.0f - 0.24f);
    EXPECT_FLOAT_EQ(p.p[5][31 * 8 + 6], 0.24f);
    MP_UI_SetApplyPointOfInterest(0);
    MP_SetDispatchObserver(nullptr, nullptr);
    MP_UI_SetPointOfInterest(0, 0.5f, 0.5f, 0.1f);
}

// ---- Kernel speed table ------------------------------------------------------

class KernelSpeeds : public OpenCLExecute
{
protected:
    QTemporaryDir home;
    QByteArray saved;

    void SetUp() override
    {
        OpenCLExecute::SetUp();
        saved = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", home.path().toUtf8());
        QDir().mkpath(home.path() + "/Tarvo 6 Pro");
    }
    void TearDown() override
    {
        qputenv("HOME_FOR_TESTS", saved);
        OpenCLExecute::TearDown();
    }
    QString Path() const { return home.path() + "/Tarvo 6 Pro/kernel.ini"; }
    QByteArray Bytes() const
    {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(KernelSpeeds, StoredTableIsUsedNineteenTimes)
{
    EXPECT_EQ(OpenCLManager::kernelSpeedsPath(), Path());
    EXPECT_FALSE(m->loadKernelSpeeds());  // no file

    {
        QSettings s(Path(), QSettings::IniFormat);
        s.setValue("forceCPU_MP_loaded", 18);
        s.setValue("forceCPU_MP_calcPixelSyntheticExposePicture", 1);
        s.setValue("forceCPU_MP_calcPixelHDRlinear", 1);  // never read back
    }
    EXPECT_TRUE(m->loadKernelSpeeds());
    EXPECT_EQ(QSettings(Path(), QSettings::IniFormat).value("forceCPU_MP_loaded").toInt(), 19);
    EXPECT_EQ(MP_GetKernelSpeedFlag("forceCPU_MP_calcPixelSyntheticExposePicture"), 1u);
    EXPECT_EQ(MP_IsKernelCPUOnly("MP_calcPixelSyntheticExposePicture"), 1);
    EXPECT_EQ(MP_GetKernelSpeedFlag("forceCPU_MP_calcPixelHDRlinear"), 0u);

    const QByteArray before = Bytes();
    EXPECT_FALSE(m->loadKernelSpeeds());  // 19 + 1 reaches 20: measure again
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(MP_GetKernelSpeedFlagAt(0), 0u);

    // A file without the counter counts from 0.
    QFile::remove(Path());
    QSettings(Path(), QSettings::IniFormat).setValue("forceCPU_MP_calcPixelSharpen", 1);
    EXPECT_TRUE(m->loadKernelSpeeds());
    EXPECT_EQ(QSettings(Path(), QSettings::IniFormat).value("forceCPU_MP_loaded").toInt(), 1);
}

TEST_F(KernelSpeeds, ChoiceAddsTheTransferToTheCpuTime)
{
    EXPECT_TRUE(OpenCLManager::isCpuFaster(10.0, 1.0, 11.3));   // 0.973
    EXPECT_FALSE(OpenCLManager::isCpuFaster(10.0, 1.0, 11.2));  // 0.982
    EXPECT_FALSE(OpenCLManager::isCpuFaster(10.0, 1.0, 0.0));   // no OpenCL time: never the CPU
    EXPECT_FALSE(OpenCLManager::isCpuFaster(0.0, 0.0, 0.0));
}

TEST_F(KernelSpeeds, MeasuredTableIsWrittenWhole)
{
    MP_SetKernelSpeedFlagAt(11, 1);  // an HDR flag set by hand is written back as it is
    testing::internal::CaptureStdout();
    m->compareKernelSpeeds();
    m->saveKernelSpeeds();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Checking kernel specific execution speeds"), std::string::npos);
    EXPECT_NE(log.find("MP_calcPixelDeNoiseLumHD --> "), std::string::npos) << log;
    EXPECT_EQ(MP_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    EXPECT_FALSE(m->image_on_device);

    QSettings s(Path(), QSettings::IniFormat);
    EXPECT_EQ(s.allKeys().size(), MP_KERNEL_SPEED_FLAG_COUNT);
    EXPECT_EQ(s.value("forceCPU_MP_loaded").toInt(), 0);
    for (int i = 1; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        EXPECT_EQ(s.value(MP_GetKernelSpeedFlagKey(i)).toUInt(), MP_GetKernelSpeedFlagAt(i)) << i;
    EXPECT_EQ(s.value("forceCPU_MP_calcPixelHDLumSharpen").toUInt(),
              s.value("forceCPU_MP_calcPixelDeNoiseLumHD").toUInt());
    // Each measured kernel's line names the side it chose, and the table holds that choice.
    for (int i = 1; i <= 8; ++i) {
        const std::string key = MP_GetKernelSpeedFlagKey(i);
        const std::string kernel = key.substr(std::strlen("forceCPU_"));
        if (kernel == "MP_calcPixelHDLumSharpen")
            continue;
        const std::string chosen = MP_GetKernelSpeedFlagAt(i) ? " --> CPU: " : " --> GPU: ";
        EXPECT_NE(log.find(kernel + chosen), std::string::npos) << kernel;
    }
    MP_UI_SetDebugOutput(0);
}

}  // namespace
