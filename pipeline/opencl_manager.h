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
    QString device_opencl_version;
    QLibrary library;

#define OPENCL_MANAGER_DECLARE(fn) decltype(&::fn) fn = nullptr;
    OPENCL_MANAGER_ENTRY_POINTS(OPENCL_MANAGER_DECLARE)
#undef OPENCL_MANAGER_DECLARE

private:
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
