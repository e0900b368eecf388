#pragma once
// The one object through which the program talks to an OpenCL runtime. The
// runtime is loaded at run time (the program never links against OpenCL);
// only the OpenCL headers are used, for the types and entry-point signatures.
// Not thread-safe: one caller at a time (start-up, then the operator runs).

#include <CL/cl.h>

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>

#include "engine/operators/mp_params.h"

// The 22 entry points, in the order they are resolved.
#define OPENCL_MANAGER_ENTRY_POINTS(X)                                                                        \
    X(clGetPlatformIDs) X(clGetPlatformInfo) X(clGetDeviceIDs) X(clGetDeviceInfo) X(clCreateContext)         \
    X(clReleaseContext) X(clCreateProgramWithSource) X(clBuildProgram) X(clGetProgramBuildInfo)              \
    X(clReleaseProgram) X(clCreateCommandQueue) X(clReleaseCommandQueue) X(clEnqueueWriteBuffer)             \
    X(clEnqueueReadBuffer) X(clCreateBuffer) X(clReleaseMemObject) X(clCreateKernel) X(clSetKernelArg)       \
    X(clEnqueueNDRangeKernel) X(clReleaseKernel) X(clFlush) X(clFinish)

// Size of the parameter record sent to the device.
#define OPENCL_PARAMS_BYTES 13776

class OpenCLManager
{
public:
    static OpenCLManager* getInstance();
    // Destroys the instance (releasing its OpenCL objects); a later
    // getInstance creates a fresh one.
    static void releaseInstance();

    // Loads the system's OpenCL runtime and resolves the entry points; true
    // only when all 22 were found.
    bool loadLibrary();
    // The same with a given runtime file (a test runtime, for example).
    bool loadLibrary(const QString& fileName);

    // Probes the first device of the mode's type (2 CPU, 3 GPU) on the first
    // platform and stores its usable allocation size as the mode's engine
    // memory limit. 0 when probed (the limit may be 0), -1 on failure.
    int setMaxMemAllocSize(int mode);
    // Context, queue and kernel program for the mode's device. 0 on success.
    int init(int mode);

    bool checkErr(cl_int status, const char* name);
    bool checkBuildErr(cl_int status, const char* name, cl_device_id device, cl_program program);
    bool checkFuncPtr(const void* pointer, const char* name);
    QString getDeviceVersion() const;

    // The program text as init builds it: the switch lines, then the
    // embedded kernel source ":/kernels/MP_calc.cl", in Latin-1.
    QByteArray kernelSource();

    // Runs an operator by its kernel name: on the CPU, through OpenCL on the
    // whole image, or in 500-row OpenCL stripes, and on any OpenCL failure
    // through the CPU dispatcher, so the result is always the operator's.
    // uploadInput / readOutput false let a chain of whole-image OpenCL runs
    // keep the image on the device; a run that cannot continue on the device
    // first fetches the kept image into source.
    int executeKernel(const char* name, int width, int height, unsigned short* source, unsigned short* destination,
                      int sourceBytesPerPixel, int destinationBytesPerPixel, MP_Params* params, int progressStep,
                      float progressOffset, float progressScale, bool uploadInput = true, bool readOutput = true);
    int executeKernelWhole(const char* name, int width, int height, unsigned short* source,
                           unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                           MP_Params* params, int progressStep, float progressOffset, float progressScale,
                           bool uploadInput, bool readOutput);
    // Enqueues kernel over rows first .. first + rows - 1 in packs of at most
    // pixelsPerPack work items; 0, or -6 when an OpenCL call failed.
    int runKernelPacks(cl_kernel kernel, int firstRow, int width, int rows, int pixelsPerPack,
                       cl_command_queue queue, int progressStep, float progressOffset, float progressScale);
    void calcKernelShape(int radius, MP_Params* params);
    void calcPixelPerKernelPack();

    // The kernel speed table "kernel.ini" in the user folder.
    bool loadKernelSpeeds();
    void saveKernelSpeeds();
    void compareKernelSpeeds();
    // Times one kernel on the CPU and through OpenCL: 1 forces the CPU.
    int compareKernelSpeed(const char* name, int width, int height, unsigned short* source,
                           unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                           MP_Params* params, bool uploadInput, bool readOutput, double transferMs);
    // The choice of compareKernelSpeed: the CPU when (cpu + transfer) / opencl < 0.98.
    static bool isCpuFaster(double cpuMs, double transferMs, double openclMs);
    static QString kernelSpeedsPath();

    // Status of the most recent OpenCL call.
    cl_int err = 0;
    cl_context cpu_context = nullptr;
    cl_command_queue cpu_command_queue = nullptr;
    cl_program cpu_program = nullptr;
    cl_context gpu_context = nullptr;
    cl_command_queue gpu_command_queue = nullptr;
    cl_program gpu_program = nullptr;
    // Device images kept between whole-image runs.
    cl_mem image_buffers[2] = {nullptr, nullptr};
    int input_index = 0;
    int output_index = 1;
    QVarLengthArray<cl_event, 256> write_events;
    QVarLengthArray<cl_event, 256> kernel_events;
    // Where a chain's current image lives: true while image_buffers[input_index]
    // holds it (kept by a run that did not read its output back).
    bool image_on_device = false;
    int image_mode = 0;                        // calculation mode of the kept pair
    uint64_t image_buffer_bytes[2] = {0, 0};   // sizes of the kept pair
    QString device_opencl_version;
    QLibrary library;

#define OPENCL_MANAGER_DECLARE(fn) decltype(&::fn) fn = nullptr;
    OPENCL_MANAGER_ENTRY_POINTS(OPENCL_MANAGER_DECLARE)
#undef OPENCL_MANAGER_DECLARE

private:
    // Copies the kept image into host (when the kept input has that size) and
    // drops the pair: the next run starts from the host image.
    bool fetchKeptImage(unsigned short* host, uint64_t bytes);
    void releaseKeptImages();
    void releaseEvents();
    int runStripes(const char* name, int width, int height, const unsigned short* source,
                   unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                   MP_Params* params, int footprint, int progressStep, float progressOffset, float progressScale);
    cl_device_id deviceOfMode(int mode);
    // Non-blocking transfers: uploads add their event to write_events, read-backs
    // wait for kernel_events. False (reported) when the call failed.
    bool enqueueUpload(cl_command_queue queue, cl_mem buffer, uint64_t bytes, const void* host);
    bool enqueueReadBack(cl_command_queue queue, cl_mem buffer, uint64_t offset, uint64_t bytes, void* host);
    bool flushAndFinish(cl_command_queue queue);
    // The CPU dispatcher with the footprint of the CPU run.
    int runOnCpu(const char* name, int width, int height, unsigned short* source, unsigned short* destination,
                 int sourceBytesPerPixel, int destinationBytesPerPixel, MP_Params* params, int progressStep,
                 float progressOffset, float progressScale);

    // Not among the resolved entry points: events are released when the
    // runtime offers it.
    decltype(&::clReleaseEvent) releaseEvent = nullptr;

    OpenCLManager();
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    bool resolveEntryPoints();
};

extern OpenCLManager* g_OpenCLManager;

// The switch lines put in front of the kernel source, in the order they are
// added (each in front of the text assembled so far).
extern const char* const g_OpenCLSwitchNames[];
extern const int g_OpenCLSwitchCount;
