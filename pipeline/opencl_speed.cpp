// The kernel speed table "kernel.ini": which kernels run faster on the CPU
// of this machine, measured every twentieth start.

#include "foundation/safe_save.h"
#include "pipeline/opencl_manager.h"
#include "foundation/file_guard.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/file_helpers.h"
#include "pipeline/mp_kernel_traits.h"

namespace {

// Flags 1..8 are measured and read back; 9..14 are only written.
constexpr int kMeasuredFlags = 8;
// A stored counter of 18 becomes 19 and the table is used; a stored 19 becomes 20, which reaches
// this limit and makes loadKernelSpeeds ask for a new measurement.
constexpr int kRestartCount = 20;
// Six spline points on the diagonal (x, y interleaved).
const float kDiagonal[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};

// Writes parameter blocks 0 to 4, and in blocks 0, 2 and 4 only the entries named here; other
// entries keep their values. The callers repeat it because the measurements in between put their
// own numbers into the same blocks.
void ColorIntensitySetting(MP_Params& p)
{
    p.p[0][0] = 0.4f;
    std::memcpy(p.p[1], kDiagonal, sizeof(kDiagonal));
    p.p[2][0] = 0.0f;
    p.p[2][1] = 100.0f;
    std::memset(p.p[3], 0, sizeof(p.p[3]));
    p.p[4][0] = 0.0f;
    p.p[4][1] = 100.0f;
}

}  // namespace

QString OpenCLManager::kernelSpeedsPath()
{
    return Helper::GetUserFolder() + QStringLiteral("kernel.ini");
}

// Returns true only when the flags were taken from the file. On false, FinishOpenCL measures the
// kernels and saves a new table, so a missing file, a rejected file and a used-up counter all end
// the same way.
bool OpenCLManager::loadKernelSpeeds()
{
    const QString path = kernelSpeedsPath();
    if (!QFile::exists(path))
        return false;
    QString error;
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        std::printf("%s\n", error.toLocal8Bit().constData());
        return false;
    }
    Helper::CSettingsFile settings(path);
    const uint32_t counter = settings.value(MP_GetKernelSpeedFlagKey(0), 0).toUInt() + 1;
    if (int32_t(counter) >= kRestartCount) {
        // Only the engine's copy of the counter is cleared here; saveKernelSpeeds later writes
        // this 0 to the file, and that restarts the count.
        MP_SetKernelSpeedFlagAt(0, 0);
        return false;
    }
    MP_SetKernelSpeedFlagAt(0, counter);
    settings.setValue(MP_GetKernelSpeedFlagKey(0), counter);
    // A flag missing from the file reads as 0, the value compareKernelSpeed gives when the GPU is
    // kept.
    for (int i = 1; i <= kMeasuredFlags; ++i)
        MP_SetKernelSpeedFlagAt(i, settings.value(MP_GetKernelSpeedFlagKey(i), 0).toUInt());
    return true;
}

// Index 0 holds the start counter, so it is saved together with the flags. A file that fails the
// check is left as it is.
void OpenCLManager::saveKernelSpeeds()
{
    if (!Helper::CheckSettingsFile(kernelSpeedsPath()))
        return;
    Helper::CSettingsFile settings(kernelSpeedsPath());
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        settings.setValue(MP_GetKernelSpeedFlagKey(i), MP_GetKernelSpeedFlagAt(i));
    settings.save();
}

// The CPU must win by about 2 percent with the transfer time added to its side. With cpu 90,
// transfer 5 and opencl 100 the ratio is 0.95 and the CPU wins; with transfer 9 it is 0.99 and the
// GPU stays. An OpenCL time of 0 with a positive CPU sum gives infinity, hence false.
bool OpenCLManager::isCpuFaster(double cpuMs, double transferMs, double openclMs)
{
    return (cpuMs + transferMs) / openclMs < double(0.98f);
}

// Runs the same kernel twice, first forced to the CPU and then with the force lifted, and returns
// 1 when the CPU wins, which is the flag value to store. On return the force mode is 0 and debug
// output is 1, whatever they were before.
int OpenCLManager::compareKernelSpeed(const char* name, int width, int height, unsigned short* source,
                                      unsigned short* destination, int sourceBytesPerPixel,
                                      int destinationBytesPerPixel, MP_Params* params, bool uploadInput,
                                      bool readOutput, double transferMs)
{
    MP_UI_SetDebugOutput(0);
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    MP_StartTimer();
    executeKernel(name, width, height, source, destination, sourceBytesPerPixel, destinationBytesPerPixel, params,
                  -1, 0.0f, 0.0f, uploadInput, readOutput);
    const double cpu = MP_GetTimerElapsedMs();
    MP_UI_SetCalcForceMode(0);
    MP_StartTimer();
    executeKernel(name, width, height, source, destination, sourceBytesPerPixel, destinationBytesPerPixel, params,
                  -1, 0.0f, 0.0f, uploadInput, readOutput);
    const double opencl = MP_GetTimerElapsedMs();
    const bool useCpu = isCpuFaster(cpu, transferMs, opencl);
    if (useCpu)
        std::cout << name << " --> CPU: " << cpu << " vs GPU: " << opencl << std::endl;
    else
        std::cout << name << " --> GPU: " << opencl << " vs CPU: " << cpu << std::endl;
    MP_UI_SetDebugOutput(1);
    return useCpu ? 1 : 0;
}

// Measures the transfer time first, because every later comparison needs it, then fills flags 1 to
// 8. If a buffer cannot be allocated, the flags stay as they were.
void OpenCLManager::compareKernelSpeeds()
{
    const double start = MP_GetTimestamp();
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Checking kernel specific execution speeds" << std::endl;
    const int side = 700;
    // Three 16-bit channels per pixel: 700 * 700 * 6 = 2940000 bytes for each buffer.
    const size_t bytes = size_t(side) * side * 6;
    unsigned short* src = static_cast<unsigned short*>(std::malloc(bytes));
    unsigned short* dst = static_cast<unsigned short*>(std::malloc(bytes));
    if (src && dst) {
        for (size_t i = 0; i < bytes / 2; ++i)
            src[i] = static_cast<unsigned short>(std::rand() % 32767);
        MP_Params p;
        std::memset(&p, 0, sizeof(p));
        p.loopstep = MP_GetLoopstep();
        MP_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
        p.lummin = 0.1f;
        p.lummax = 0.9f;
        p.previewscalingfactor = 1.0f;
        p.kernel_exponent = MP_GetKernelExponent();

        std::cout << "Calulating GPU buffer copy time ..." << std::endl;
        const char* intensity = "MP_calcPixelColorIntensity";
        ColorIntensitySetting(p);
        // Not timed, so whatever a first call costs extra stays out of the measured times.
        executeKernel(intensity, side, side, src, dst, 6, 6, &p, -1, 0.0f, 0.0f, true, true);
        MP_UI_SetCalcForceMode(0);
        ColorIntensitySetting(p);
        MP_StartTimer();
        executeKernel(intensity, side, side, src, dst, 6, 6, &p, -1, 0.0f, 0.0f, true, true);
        const double with = MP_GetTimerElapsedMs();
        ColorIntensitySetting(p);
        // Uploads without reading back, so the next run, which does neither, finds its input
        // already in place and its time holds no transfer.
        executeKernel(intensity, side, side, src, dst, 6, 6, &p, -1, 0.0f, 0.0f, true, false);
        ColorIntensitySetting(p);
        MP_StartTimer();
        executeKernel(intensity, side, side, src, dst, 6, 6, &p, -1, 0.0f, 0.0f, false, false);
        const double without = MP_GetTimerElapsedMs();
        // With 12 ms including both copies and 9 ms without them, the transfer counts as 3 ms.
        const double transfer = with - without;
        std::cout << "Time with Buffercopy: " << with << std::endl;
        std::cout << "Time without Buffercopy: " << without << std::endl;
        std::cout << "Time Buffercopy: " << transfer << std::endl;

        // Captures p by reference, so each call uses the values set just before it.
        auto compare = [&](const char* name, int size) {
            return uint32_t(compareKernelSpeed(name, size, size, src, dst, 6, 6, &p, false, false, transfer));
        };
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        MP_SetKernelSpeedFlagAt(1, compare("MP_calcPixelReExposePicture", side));
        p.p[0][0] = 0.4f;
        MP_SetKernelSpeedFlagAt(2, compare("MP_calcPixelSyntheticExposePicture", side));
        ColorIntensitySetting(p);
        MP_SetKernelSpeedFlagAt(3, compare("MP_calcPixelColorIntensity", side));
        ColorIntensitySetting(p);
        p.p[0][0] = 0.5f;
        MP_SetKernelSpeedFlagAt(4, compare("MP_calcPixelDeNoiseMedian", side));
        ColorIntensitySetting(p);
        p.p[0][0] = 0.5f;
        MP_SetKernelSpeedFlagAt(5, compare("MP_calcPixelSharpen", side));
        for (int i = 0; i < 9; ++i)
            p.p[0][i] = 0.5f;
        MP_SetKernelSpeedFlagAt(6, compare("MP_calcPixelColorSpaceConversion", side));
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.445f;
        // The spline sits one block later than in ColorIntensitySetting, as block 1 holds a single
        // value here; the limits and the zeroed block move along with it.
        std::memcpy(p.p[2], kDiagonal, sizeof(kDiagonal));
        p.p[3][0] = 0.0f;
        p.p[3][1] = 100.0f;
        std::memset(p.p[4], 0, sizeof(p.p[4]));
        // A 500 by 500 image uses only the front part of the 700 by 700 buffers.
        const uint32_t denoise = compare("MP_calcPixelDeNoiseLumHD", 500);
        MP_SetKernelSpeedFlagAt(7, denoise);
        // One measurement serves both flags.
        MP_SetKernelSpeedFlagAt(8, denoise);
        // The last runs kept their images on the device.
        releaseKeptImages();
    }
    std::free(src);
    std::free(dst);
    std::cout << "compareKernelSpeeds: " << MP_GetElapsedMs(start) << " ms" << std::endl;
}
