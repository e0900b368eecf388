/*
 * Loads an OpenCL runtime at run time, measures what its device can allocate, and prepares a
 * context, queue and compiled kernel program for CPU or GPU mode. The calls build on each other:
 * loadLibrary fills the function pointers that the rest call through, setMaxMemAllocSize stores a
 * memory limit for the mode, and init goes ahead only when that limit is above zero. init compiles
 * the text that kernelSource assembles from the switch names and the embedded kernel file. The two
 * modes have separate handles in the one shared instance, while err and the device version string
 * are overwritten by whichever call ran last. Progress and failures go to standard output, and the
 * return values tell the caller whether a mode can be used.
 */
#include "pipeline/opencl_manager.h"

#include <QFile>
#include <QLibrary>

#include <cstring>
#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif
#include <iostream>
#include <vector>

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

// Q_INIT_RESOURCE must be used at global namespace scope.
static void RegisterKernelResource()
{
    // The macro argument has to match the base name of the .qrc file. Registering explicitly
    // matters when the resource is linked in from a static library, where the linker may otherwise
    // drop it and the ":/kernels" path would not exist.
    Q_INIT_RESOURCE(kernels);
}

// Owned by getInstance and releaseInstance. Null means that no instance exists at the moment, so
// code reading it directly has to allow for that.
OpenCLManager* g_OpenCLManager = nullptr;

// Each name becomes a #define without a value in front of the kernel source, so it can act there
// through #ifdef or #ifndef but not as a number. A name has to be spelled exactly as the kernel
// file tests it, because a misspelt macro raises no compile error.
const char* const g_OpenCLSwitchNames[] = {
    "FEATURE_FILTERLIST_LAYEREFFECT",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT2",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT3",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT4",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT5",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSV",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT_HSL",
    "FEATURE_FILTERLIST_GEOMETRY",
    "CL_DISABLE_PixelTMfattal",
    "CL_DISABLE_PixelTMmeanlog",
    "CL_DISABLE_PixelTMmeanexp",
    "CL_DISABLE_PixelTMsigmoid",
    "CL_DISABLE_PixelTMmeandiff",
    "CL_DISABLE_PixelTMmeanlin",
    "CL_DISABLE_PixelTMgradlum",
    "CL_DISABLE_PixelTMconstgradlum",
    "CL_DISABLE_PixelTMlummeangrad",
    "CL_DISABLE_PixelTMintense",
    "CL_DISABLE_PixelRadialBlur",
    "CL_DISABLE_PixelDirSharpen",
    "CL_DISABLE_PixelDirBlur",
    "CL_DISABLE_PixelRotate",
    "CL_DISABLE_PixelAddReflector",
    "CL_DISABLE_PixelPlastics",
    "CL_DISABLE_PixelWaxPaint",
    "CL_DISABLE_PixelLightTuner",
    "CL_DISABLE_PixelTiltShift",
    "CL_DISABLE_PixelFocus",
    "CL_DISABLE_PixelUHDLumSharpen",
    "CL_DISABLE_PixelU2HDLumSharpen",
    "CL_DISABLE_PixelHDSharpen",
    "CL_DISABLE_PixelSharpen",
    "CL_DISABLE_PixelImageBloom",
    "CL_DISABLE_PixelSkySmooth",
    "CL_DISABLE_PixelColorSmooth",
    "CL_DISABLE_PixelDeNoiseFlatten",
    "CL_DISABLE_PixelDeNoiseColor",
    "CL_DISABLE_PixelColorContrast",
    "CL_DISABLE_PixelLocalContour",
    "CL_DISABLE_PixelBalanceChroma",
    "CL_DISABLE_PixelLocalContrast",
    "CL_DISABLE_PixelVeilingGlare",
    "CL_DISABLE_PixelImageSmooth",
    "CL_DISABLE_PixelChannelSmooth",
    "CL_DISABLE_PixelColorPencilPaint",
    "CL_DISABLE_PixelComicPaint",
    "CL_DISABLE_PixelColorIntensity",
    "CL_DISABLE_PixelLocalWhitebalance",
    "CL_DISABLE_PixelDeNoiseVariance",
    "CL_DISABLE_PixelDeNoiseLumIterHD",
    "CL_DISABLE_PixelDeNoiseMedian",
    "CL_DISABLE_PixelDeNoiseLumUHD",
    "CL_DISABLE_PixelDeNoiseLumU2HD",
    "CL_DISABLE_PixelDeNoiseHD",
    "CL_DISABLE_PixelDeNoiseUHD",
    "CL_DISABLE_PixelDeNoiseU2HD",
    "CL_DISABLE_PixelOilpaint",
    "CL_DISABLE_PixelArtworkEnhance",
    "CL_DISABLE_PixelColorEnhance",
    "CL_DISABLE_PixelEnhance",
    "CL_DISABLE_PixelMandelbrot",
};
// Taken from the array itself, since other files see it declared without a size and cannot apply
// sizeof to it.
const int g_OpenCLSwitchCount = int(sizeof(g_OpenCLSwitchNames) / sizeof(g_OpenCLSwitchNames[0]));
// Stops the build when a name is added or lost by accident; a deliberate change to the list has to
// change this number too.
static_assert(sizeof(g_OpenCLSwitchNames) / sizeof(g_OpenCLSwitchNames[0]) == 62);

namespace {

const char* const kSeparator = "_____________________________________________________________";

// The file the loaded runtime came from, as the dynamic linker found it.
QString LoadedLibraryPath(QLibrary& library)
{
#if defined(Q_OS_UNIX)
    // dladdr reports which file contains the address of clGetPlatformIDs, which gives the file
    // really mapped even when the library was requested by a bare name.
    Dl_info info{};
    if (const QFunctionPointer symbol = library.resolve("clGetPlatformIDs"))
        if (dladdr(reinterpret_cast<const void*>(symbol), &info) != 0 && info.dli_fname)
            return QFile::decodeName(info.dli_fname);
#endif
    // Reached on other platforms, and on Unix when the symbol is missing or dladdr cannot place
    // it. The answer is then the name QLibrary holds.
    return library.fileName();
}

// Every mode except MP_CALCMODE_OPENCL_CPU maps to the GPU type, so callers should pass only the
// two OpenCL modes.
cl_device_type DeviceTypeOfMode(int mode)
{
    return mode == MP_CALCMODE_OPENCL_CPU ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
}

}  // namespace

OpenCLManager::OpenCLManager()
{
    write_events.reserve(2);
    // 1024 is more than the 256 events the array holds inline, so the heap block is taken here and
    // that many kernel events fit before the array has to grow again.
    kernel_events.reserve(1024);
}

// Device images go first, then for each mode the program and queue before the context they were
// created in. The image release is guarded because an instance may be destroyed without a runtime
// ever being loaded. The handles need no such guard: they are non-null only after init has created
// them through resolved entry points. A failing release is reported and the remaining ones still
// run.
OpenCLManager::~OpenCLManager()
{
    // A chain left on the device.
    if (clReleaseMemObject)
        releaseKeptImages();
    if (cpu_program) {
        err = clReleaseProgram(cpu_program);
        checkErr(err, "clReleaseProgram");
    }
    if (cpu_command_queue) {
        err = clReleaseCommandQueue(cpu_command_queue);
        checkErr(err, "clReleaseCommandQueue");
    }
    if (cpu_context) {
        err = clReleaseContext(cpu_context);
        checkErr(err, "clReleaseContext");
    }
    if (gpu_program) {
        err = clReleaseProgram(gpu_program);
        checkErr(err, "clReleaseProgram");
    }
    if (gpu_command_queue) {
        err = clReleaseCommandQueue(gpu_command_queue);
        checkErr(err, "clReleaseCommandQueue");
    }
    if (gpu_context) {
        err = clReleaseContext(gpu_context);
        checkErr(err, "clReleaseContext2");
    }
    // The runtime stays loaded: runtimes keep threads that must not lose their code.
}

// Creates the object on first use. That alone loads nothing: the entry points stay null until
// loadLibrary succeeds, so it has to come before any call that reaches OpenCL.
OpenCLManager* OpenCLManager::getInstance()
{
    if (!g_OpenCLManager)
        g_OpenCLManager = new OpenCLManager();
    return g_OpenCLManager;
}

// Does nothing harmful when no instance exists, since deleting null is allowed. Pointers obtained
// earlier from getInstance dangle afterwards, and a fresh instance needs loadLibrary and init
// again.
void OpenCLManager::releaseInstance()
{
    delete g_OpenCLManager;
    g_OpenCLManager = nullptr;
}

bool OpenCLManager::loadLibrary()
{
    // Linux runtimes are found by their versioned name; the plain name needs
    // the development link.
    library.setFileNameAndVersion("OpenCL", 1);
    if (!library.load()) {
        // setFileName also drops the version set above, so the second attempt looks for the plain
        // name, for example libOpenCL.so instead of libOpenCL.so.1. If it fails too, the message
        // printed is the one from this second attempt.
        library.setFileName("OpenCL");
        if (!library.load()) {
            std::cout << "OpenCL library could not be loaded: " << library.errorString().toStdString() << std::endl;
            return false;
        }
    }
    std::cout << "OpenCL library loaded: " << LoadedLibraryPath(library).toStdString() << std::endl;
    // A library that loads but lacks one of the required functions still counts as a failure.
    return resolveEntryPoints();
}

// Tries only the given file and does not fall back to the system's runtime, so a wrong path shows
// up as false.
bool OpenCLManager::loadLibrary(const QString& fileName)
{
    library.setFileName(fileName);
    if (!library.load()) {
        std::cout << "OpenCL library could not be loaded: " << library.errorString().toStdString() << std::endl;
        return false;
    }
    std::cout << "OpenCL library loaded: " << LoadedLibraryPath(library).toStdString() << std::endl;
    return resolveEntryPoints();
}

bool OpenCLManager::resolveEntryPoints()
{
// The macro argument serves both as member name and, turned into a string, as the exported symbol
// name, so the members must be called exactly like the OpenCL functions. The return inside it
// leaves resolveEntryPoints at the first missing symbol, and the pointers after that one keep
// their previous value.
#define OPENCL_MANAGER_RESOLVE(fn)                                          \
    fn = reinterpret_cast<decltype(fn)>(library.resolve(#fn));               \
    if (!checkFuncPtr(reinterpret_cast<const void*>(fn), #fn))               \
        return false;
    OPENCL_MANAGER_ENTRY_POINTS(OPENCL_MANAGER_RESOLVE)
#undef OPENCL_MANAGER_RESOLVE
    releaseEvent = reinterpret_cast<decltype(releaseEvent)>(library.resolve("clReleaseEvent"));
    // The lookup of clReleaseEvent just before does not affect the result; code using releaseEvent
    // has to test it for null.
    return true;
}

int OpenCLManager::setMaxMemAllocSize(int mode)
{
    std::cout << kSeparator << std::endl;
    std::cout << "OpenCLManager::setMaxMemAllocSize" << std::endl;
    // The limit is cleared before anything can fail, so each early return below leaves the mode at
    // 0 and init will refuse it.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    const cl_device_type type = DeviceTypeOfMode(mode);
    std::cout << "Device Type: " << type << std::endl;

    std::cout << "call clGetPlatformIDs(0, NULL, &num_platforms)" << std::endl;
    cl_uint numPlatforms = 0;
    // With no room for entries the call only reports how many platforms exist.
    err = clGetPlatformIDs(0, nullptr, &numPlatforms);
    std::cout << err << " - num_platforms:" << numPlatforms << std::endl;
    if (!checkErr(err, "clGetPlatformIDs"))
        return -1;

    std::cout << "call clGetPlatformIDs(num_entries, platforms, &num_platforms)" << std::endl;
    cl_platform_id platforms[2] = {nullptr, nullptr};
    // At most two ids are written, while numPlatforms still receives the total available and may
    // be larger than 2. Only platforms[0] is used from here on.
    err = clGetPlatformIDs(2, platforms, &numPlatforms);
    std::cout << err << std::endl;
    if (!checkErr(err, "clGetPlatformIDs"))
        return -1;

    std::cout << "call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)" << std::endl;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    err = clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices);
    std::cout << err << std::endl;
    // A platform without a device of this type answers CL_DEVICE_NOT_FOUND. That ends the probe
    // without an ERROR line; just the status printed above shows it.
    if (err != CL_SUCCESS)
        return -1;

    std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)"
              << std::endl;
    cl_bool available = CL_FALSE;
    err = clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE, sizeof(available), &available, nullptr);
    std::cout << err << std::endl;
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_AVAILABLE"))
        return -1;

    std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
                 "&compileravailable, NULL)"
              << std::endl;
    cl_bool compilerAvailable = CL_FALSE;
    err = clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE, sizeof(compilerAvailable), &compilerAvailable,
                          nullptr);
    std::cout << err << std::endl;
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE "))
        return -1;
    // The probe itself worked, so this returns 0, but the limit stays 0 and init will skip the
    // device. A caller cannot take a 0 from here as proof that the mode is usable.
    if (!available || !compilerAvailable)
        return 0;

    std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
                 "&max_mem_alloc_size, NULL)"
              << std::endl;
    cl_ulong maxAlloc = 131072;
    err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr);
    std::cout << err << std::endl;
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE"))
        return -1;

    std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
                 "&device_version_size_ret)"
              << std::endl;
    // The query is offered one byte less than the zero-filled buffer, so the text is terminated in
    // any case.
    char version[512] = {};
    size_t versionSize = 0;
    err = clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(version) - 1, version, &versionSize);
    std::cout << err << std::endl;
    if (!checkErr(err, "clGetDeviceInfo:CL_DEVICE_VERSION"))
        return -1;

    // CL_DEVICE_VERSION starts with "OpenCL major.minor", and ten characters reach exactly through
    // the minor digit. "OpenCL 1.0 ..." is turned down, while "OpenCL 1.2 ..." goes on to get a
    // limit.
    if (std::strncmp(version, "OpenCL 1.0", 10) == 0) {
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
        return -1;
    }
    // Keeps 131072 bytes below the device's maximum: a device reporting 268435456 gets 268304384.
    // Converting to double before subtracting matters, because unsigned arithmetic would wrap to a
    // huge limit for a smaller maximum; here the result is zero or negative and init rejects it.
    MP_UI_SetMaxMemAllocSize(mode, double(maxAlloc) - 131072.0);
    return 0;
}

QByteArray OpenCLManager::kernelSource()
{
    // Has to run before the file is opened, as the resource path is found only once the resource
    // is registered.
    RegisterKernelResource();
    QString text;
    QFile file(":/kernels/MP_calc.cl");
    // If the resource cannot be opened, an error is printed and the method carries on, so the
    // returned text then holds the switch lines alone.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromLatin1(file.readAll());
    else
        checkErr(-1, "MP_calc.cl");
    // Prepending reverses the list: the last name, CL_DISABLE_PixelMandelbrot, ends up on the
    // first line and the first name directly above the kernel code. All the defines precede the
    // code, as the preprocessor needs them to.
    for (int i = 0; i < g_OpenCLSwitchCount; ++i)
        text.prepend(QStringLiteral("#define %1 \r\n").arg(QLatin1String(g_OpenCLSwitchNames[i])));
    file.close();
    // Latin-1 maps each byte to one character and back, so the kernel text leaves with the same
    // bytes it had after reading.
    return text.toLatin1();
}

// Expects loadLibrary to have succeeded and setMaxMemAllocSize to have run for the same mode. Most
// failed steps are only reported; a missing device, a limit of zero or less, or a failed build
// makes the result -1.
int OpenCLManager::init(int mode)
{
    const double start = MP_GetTimestamp();
    const bool gpu = mode == MP_CALCMODE_OPENCL_GPU;
    // These references pick the mode's own set of handles, so the assignments further down write
    // straight into the members and the other mode's handles stay untouched.
    cl_context& context = gpu ? gpu_context : cpu_context;
    cl_command_queue& queue = gpu ? gpu_command_queue : cpu_command_queue;
    cl_program& program = gpu ? gpu_program : cpu_program;
    const cl_device_type type = DeviceTypeOfMode(mode);
    std::cout << kSeparator << std::endl;
    std::cout << "OpenCLManager::init" << std::endl;
    std::cout << (gpu ? "Initializing OpenCL: GPU" : "Initializing OpenCL: CPU") << std::endl;

    // Stays -1 unless the kernel build at the end succeeds, which covers the case where the device
    // block is skipped entirely.
    int result = -1;
    std::cout << "call clGetPlatformIDs(num_entries, platforms, &num_platforms)" << std::endl;
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    err = clGetPlatformIDs(2, platforms, &numPlatforms);
    checkErr(err, "clGetPlatformIDs");

    // The five platform queries have consecutive codes, from CL_PLATFORM_PROFILE through version,
    // name and vendor to extensions. A string that does not fit the buffer makes its query fail,
    // which is reported but does not end init.
    for (cl_uint i = 0; i < 5; ++i) {
        std::cout << "call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
                     "&param_value_size_ret)"
                  << std::endl;
        char value[512] = {};
        size_t valueSize = 0;
        err = clGetPlatformInfo(platforms[0], CL_PLATFORM_PROFILE + i, sizeof(value) - 1, value, &valueSize);
        checkErr(err, "clGetPlatformInfo");
    }

    std::cout << "call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)" << std::endl;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    err = clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices);
    // Finding a device is not enough: the limit is still 0 if the probe failed, the device or its
    // compiler was unavailable, or it offers just OpenCL 1.0. Without this test such a device
    // would be set up anyway.
    if (err == CL_SUCCESS && MP_GetMaxMemAllocSize(mode) > 0.0) {
        // Device report.
        cl_uint computeUnits = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(max_compute_units), "
                     "&max_compute_units, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(computeUnits), &computeUnits, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS");
        std::cout << "Compute units: " << computeUnits << std::endl;

        cl_uint dimensions = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "
                     "sizeof(max_work_item_dimensions), &max_work_item_dimensions, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions,
                              nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS");
        std::cout << "Max. workitem dimensions: " << dimensions << std::endl;

        // Without a dimension count the sizes are not asked for and the line stays empty.
        std::vector<size_t> sizes(dimensions, 0);
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, "
                     "max_work_item_dimensions*sizeof(size_t), max_work_item_sizes, NULL)"
                  << std::endl;
        if (dimensions > 0) {
            err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, dimensions * sizeof(size_t),
                                  sizes.data(), nullptr);
            checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES");
        }
        std::cout << "Max. workitem sizes: ";
        // The slash is written only between values, so three sizes of 1024 print as
        // 1024/1024/1024.
        for (size_t i = 0; i < sizes.size(); ++i)
            std::cout << sizes[i] << (i + 1 < sizes.size() ? "/" : "");
        std::cout << std::endl;

        size_t groupSize = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(max_work_group_size), "
                     "&max_work_group_size, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE");
        std::cout << "Max. workgroup size: " << groupSize << std::endl;

        cl_ulong maxAlloc = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
                     "&max_mem_alloc_size, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE");
        // Shown in units of 1048576 bytes, so 268435456 prints as 256 MB. This is the device's raw
        // figure, not the reduced limit stored by setMaxMemAllocSize.
        std::cout << "Max. memory allocsize: " << float(double(maxAlloc) / 1048576.0) << " MB" << std::endl;

        // Shared by the next three queries, whose numbers are not printed; only a failing query
        // leaves an ERROR line.
        cl_ulong value = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(global_mem_size), "
                     "&global_mem_size, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(value), &value, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE");
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, "
                     "sizeof(max_constant_buffer_size), &max_constant_buffer_size, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(value), &value, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE");
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local_mem_size), "
                     "&local_mem_size, NULL)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(value), &value, nullptr);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE");

        char text[512] = {};
        size_t textSize = 0;
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, "
                     "&device_name_size_ret)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(text) - 1, text, &textSize);
        checkErr(err, "clGetDeviceInfo:CL_DEVICE_NAME");
        std::cout << "Device: " << text << std::endl;

        char version[512] = {};
        std::cout << "call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(device_opencl_version), "
                     "device_opencl_version, &device_opencl_version_size_ret)"
                  << std::endl;
        err = clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(version) - 1, version, &textSize);
        std::cout << version << std::endl;
        // This is the OpenCL C language version, not the device version tested in
        // setMaxMemAllocSize. One string serves both modes, so after initializing both it
        // describes the device of the later call.
        device_opencl_version = QString::fromLatin1(version);

        // Context and queue.
        std::cout << "call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)" << std::endl;
        // The list consists of name and value pairs and must end with 0, which is how the runtime
        // finds its end.
        const cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM,
                                                     reinterpret_cast<cl_context_properties>(platforms[0]), 0};
        context = clCreateContext(properties, 1, devices, nullptr, nullptr, &err);
        checkErr(err, "clCreateContext");

        // On an out-of-order queue commands may run in a different order than they were enqueued,
        // so work that depends on earlier work has to be tied to it by events or by finishing the
        // queue. Code using the queue must not rely on enqueue order.
        queue = clCreateCommandQueue(context, devices[0], CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE, &err);
        if (err == CL_INVALID_QUEUE_PROPERTIES) {
            std::cout << (gpu ? "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)"
                              : "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)")
                      << std::endl;
            // A device without out-of-order support rejected the property, so the queue is
            // requested again with none, which gives in-order execution. Other errors are not
            // retried.
            queue = clCreateCommandQueue(context, devices[0], 0, &err);
        }
        checkErr(err, "clCreateCommandQueue");

        // Program.
        const QByteArray source = kernelSource();
        const char* strings[1] = {source.constData()};
        const size_t lengths[1] = {size_t(source.size()) + 1};
        std::cout << "Creating program from source" << std::endl;
        std::cout << "call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)" << std::endl;
        program = clCreateProgramWithSource(context, 1, strings, lengths, &err);
        checkErr(err, "clCreateProgramWithSource");
        std::cout << static_cast<long long>(MP_GetElapsedMs(start)) << " ms - clCreateProgramWithSource" << std::endl;

        // Lets the compiler replace a * b + c by a faster, possibly less exact operation, so
        // results may differ slightly from the same arithmetic done on the CPU.
        const char* options = "-cl-mad-enable";
        if (gpu)
            std::cout << "call clBuildProgram(gpu_program, 1, devices, " << options << ", NULL, NULL )" << std::endl;
        // Without a callback the call returns only when the build has finished, so err is the
        // final status and the build log can be read straight away.
        err = clBuildProgram(program, 1, devices, options, nullptr, nullptr);
        // A failed build fails the mode on either device kind.
        result = checkBuildErr(err, "clBuildProgram", devices[0], program) ? 0 : -1;
    }
    std::cout << static_cast<long long>(MP_GetElapsedMs(start)) << " ms - OpenCL Init" << std::endl;
    return result;
}

// Reports and returns false, but never stops anything itself; whether a failure matters is up to
// the caller. kernelSource also uses it with a status of -1 for a file that did not open.
bool OpenCLManager::checkErr(cl_int status, const char* name)
{
    if (status == CL_SUCCESS)
        return true;
    std::cout << "ERROR checkErr: " << name << " (" << status << ")" << std::endl;
    return false;
}

bool OpenCLManager::checkBuildErr(cl_int status, const char* name, cl_device_id device, cl_program program)
{
    if (status == CL_SUCCESS)
        return true;
    std::cout << "ERROR checkBuildErr: " << name << " (" << status << ")" << std::endl;
    // The first query asks only for the length of the log. If it fails or is unavailable, size
    // remains 0 and the second query is skipped.
    size_t size = 0;
    if (clGetProgramBuildInfo)
        clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
    // The extra element leaves room for a terminator and keeps the buffer valid for an empty log:
    // with size 0 it holds one zero, and an empty line is printed.
    std::vector<char> log(size + 1, 0);
    if (clGetProgramBuildInfo && size > 0)
        clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
    log[size] = 0;
    std::cout << log.data() << std::endl;
    return false;
}

// Logs hits as well as misses, so the output lists the entry points found up to the first missing
// one.
bool OpenCLManager::checkFuncPtr(const void* pointer, const char* name)
{
    std::cout << (pointer ? "SUCCESS " : "ERROR ") << "checkFuncPtr: " << name << " " << pointer << std::endl;
    return pointer != nullptr;
}

// Empty until init has reached its device queries, and also when the runtime did not deliver the
// version.
QString OpenCLManager::getDeviceVersion() const
{
    return device_opencl_version;
}
