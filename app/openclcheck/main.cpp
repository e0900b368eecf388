// tarvo-openclcheck: tells start-up whether OpenCL may be used. It runs in its
// own process so that a broken runtime or driver cannot take the program down:
// exit code 0 when the runtime loads and some device builds a small program,
// 1 when the runtime or an entry point is missing, 2 when no device builds.

#include "pipeline/opencl_manager.h"

#include <cstdio>

namespace {

const char* const kProbeSource =
    "__kernel void probe(__global const ushort* s, __global ushort* d)\n"
    "{ const size_t i = get_global_id(0); d[i] = s[i] + 1; }\n";

bool DeviceBuilds(OpenCLManager& m, cl_platform_id platform, cl_device_id device)
{
    const cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM,
                                                 reinterpret_cast<cl_context_properties>(platform), 0};
    cl_int err = CL_SUCCESS;
    cl_context context = m.clCreateContext(properties, 1, &device, nullptr, nullptr, &err);
    if (!context || err != CL_SUCCESS)
        return false;
    const char* strings[1] = {kProbeSource};
    cl_program program = m.clCreateProgramWithSource(context, 1, strings, nullptr, &err);
    bool built = false;
    if (program && err == CL_SUCCESS) {
        built = m.clBuildProgram(program, 1, &device, "-cl-mad-enable", nullptr, nullptr) == CL_SUCCESS;
        m.clReleaseProgram(program);
    }
    m.clReleaseContext(context);
    return built;
}

}  // namespace

int main()
{
    OpenCLManager& m = *OpenCLManager::getInstance();
    if (!m.loadLibrary())
        return 1;
    cl_platform_id platforms[8] = {};
    cl_uint numPlatforms = 0;
    if (m.clGetPlatformIDs(8, platforms, &numPlatforms) != CL_SUCCESS)
        return 2;
    for (cl_uint p = 0; p < numPlatforms && p < 8; ++p) {
        cl_device_id devices[16] = {};
        cl_uint numDevices = 0;
        if (m.clGetDeviceIDs(platforms[p], CL_DEVICE_TYPE_ALL, 16, devices, &numDevices) != CL_SUCCESS)
            continue;
        for (cl_uint d = 0; d < numDevices && d < 16; ++d) {
            if (DeviceBuilds(m, platforms[p], devices[d])) {
                std::printf("OpenCL check: platform %u device %u builds programs\n", p, d);
                return 0;
            }
        }
    }
    std::printf("OpenCL check: no device builds programs\n");
    return 2;
}
