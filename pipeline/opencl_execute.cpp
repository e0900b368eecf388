// Operator runs: the choice between the CPU, a whole-image OpenCL run and
// 500-row OpenCL stripes, the kernel packs and the CPU fallback.

#include "pipeline/opencl_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"

// Runs one image operator over an image, on an OpenCL device where memory and operator allow it,
// else on the CPU. executeKernel fills the derived fields of params, picks a mode and hands the
// work to executeKernelWhole or runStripes; both push their rows through runKernelPacks, and a
// failed OpenCL run is repeated by runOnCpu. Whole-image runs can leave their output on the device
// as the input of the next run, tracked by image_on_device, image_mode and the two buffer indexes.
// The manager's event lists, kept buffers, err and the name buffers are shared state, so runs must
// not overlap.
char g_szKernelName[256];
// Separate from g_szKernelName because executeKernel passes that buffer on as the name; copying it
// onto itself with strncpy would be undefined.
char g_szKernelNameWhole[256];

namespace {

constexpr int kStripeHeight = 500;            // MP_KERNELSTRIPE_HEIGHT
constexpr uint64_t kMaxOpenCLPixels = 715827881;
// Part of the mode's allocation limit that input and output together must stay below for
// executeKernel to prefer a whole-image run on size alone.
constexpr double kWholeImageShare = 0.9;
constexpr int kPixelsPerPackSetting = 8192;

// The buffer must hold 256 bytes: strncpy writes no terminator when the name has 255 characters or
// more, so the last byte is set by hand. Longer names are cut. A null name becomes the empty name,
// which the kernel table lookups treat differently from null.
void CopyName(char* buffer, const char* name)
{
    std::strncpy(buffer, name ? name : "", 255);
    buffer[255] = 0;
}

// Text for the debug line; the position in the array is the mode number, so the order must follow
// the MP_CALCMODE values.
const char* ModeName(int mode)
{
    static const char* const names[] = {"none", "CPU", "OCL_CPU", "OCL_GPU"};
    return mode >= 0 && mode <= 3 ? names[mode] : "none";
}

// Selects the mode for a run needing `need` device bytes: the CPU, then each
// OpenCL mode whose limit holds it; the force mode overrides for operators
// that may run on OpenCL.
void SelectMode(const char* name, uint64_t pixels, double need)
{
    // Starting from the CPU means that no earlier run's mode survives when neither limit is large
    // enough.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    const bool cpuOnly = MP_IsKernelCPUOnly(name) != 0;
    // The GPU is tested last and so wins when both devices have room. The comparison is strict: a
    // need equal to the limit does not fit.
    if (pixels <= kMaxOpenCLPixels && !cpuOnly) {
        if (MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > need)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        if (MP_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > need)
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    // Applied after the tests above, so a forced mode also skips the pixel limit and the memory
    // check; only CPU-only operators withstand it.
    if (MP_GetCalcForceMode() != 0 && !cpuOnly)
        MP_UI_SetCalcMode(MP_GetCalcForceMode());
}

// Subtracting shapes in slots 28..31 of a shape row that remove the
// operator's effect everywhere but in a window around the point (x, y).
void WritePointOfInterestShapes(float* row, float x, float y, float size, bool panorama)
{
    // l - 1 is half the width of the open window: 0.02 for size 0 and 0.15 for size 1. A shape
    // with x radius 1 centred l away from the point therefore ends just at the window's edge.
    const float l = 1.0f + 0.1f * (1.3f * size + 0.2f);
    auto shape = [row](int slot, float xRadius, float cx, float cy) {
        float* v = row + slot * MP_GEOMETRY_SET_VALUES;
        const float values[MP_GEOMETRY_SET_VALUES] = {2.0f, xRadius, 1.0f, 1.0f, 1.0f, 1.0f, cx, cy};
        std::memcpy(v, values, sizeof(values));
    };
    shape(28, 1.0f, x, y + l);
    shape(29, 1.0f, x, y - l);
    if (!panorama) {
        shape(30, 1.0f, x + l, y);
        shape(31, 1.0f, x - l, y);
        return;
    }
    // Shapes wrap around: strips from the image edges to the window.
    if (x + (l - 1.0f) < 1.0f) {
        const float w = 1.0f - (x + (l - 1.0f));
        shape(30, w * 1.001f * 0.5f, 1.0f - w * 0.5f, y);
    }
    // Mirror case: for x = 0.5 and size 1 the strip covers 0 to 0.35, with its centre at 0.175.
    if (x - (l - 1.0f) > 0.0f) {
        const float w = x - (l - 1.0f);
        shape(31, w * 1.001f * 0.5f, w * 0.5f, y);
    }
}

}  // namespace

void OpenCLManager::calcKernelShape(int radius, MP_Params* params)
{
    // The same footprint the CPU drivers compute.
    MP_calcKernelWidths(radius, params);
}

// Measures nothing: it stores the fixed setting and prints it. With the factor of 2 to 256 from
// MP_GetKernelPackCount, 8192 gives packs of 16384 to 2097152 pixels.
void OpenCLManager::calcPixelPerKernelPack()
{
    std::cout << "_____________________________________________________________" << std::endl;
    std::cout << "Calculating PixelPerKernelPack" << std::endl;
    MP_UI_SetMaxPixelPerKernelPack(kPixelsPerPackSetting);
    std::cout << "MaxPixelPerKernelPack: " << MP_GetMaxPixelPerKernelPack() << std::endl;
    std::cout << "_____________________________________________________________" << std::endl;
}

// The two lists double as wait lists: packs wait for write_events, the read-back for
// kernel_events. They must be emptied between uploads of different runs or stripes, or new
// commands would wait on old events. The lists are cleared even when releaseEvent is null.
void OpenCLManager::releaseEvents()
{
    if (releaseEvent) {
        for (cl_event e : write_events)
            if (e)
                releaseEvent(e);
        for (cl_event e : kernel_events)
            if (e)
                releaseEvent(e);
    }
    write_events.clear();
    kernel_events.clear();
}

// Drops both device images and ends the chain. A result that exists only on the device is lost
// here, so fetchKeptImage has to come first when it is still wanted. The input and output indexes
// stay as they are, since either buffer can take either part once both are empty.
void OpenCLManager::releaseKeptImages()
{
    for (int i = 0; i < 2; ++i) {
        if (image_buffers[i]) {
            err = clReleaseMemObject(image_buffers[i]);
            checkErr(err, "clReleaseMemObject");
        }
        image_buffers[i] = nullptr;
        image_buffer_bytes[i] = 0;
    }
    image_on_device = false;
}

// Copies the chained image to the host and ends the chain in either case. Returns true only when
// the bytes were really copied: a null host, a missing queue or a size other than the kept one
// gives false, and the device image is gone all the same.
bool OpenCLManager::fetchKeptImage(unsigned short* host, uint64_t bytes)
{
    if (!image_on_device)
        return false;
    bool fetched = false;
    // The queue follows the mode the image was made in, not the current mode, because a buffer can
    // only be used with queues of its own context.
    cl_command_queue queue = image_mode == MP_CALCMODE_OPENCL_GPU ? gpu_command_queue : cpu_command_queue;
    if (host && queue && image_buffers[input_index] && image_buffer_bytes[input_index] == bytes) {
        // A blocking read, since the buffer is released right after it.
        err = clEnqueueReadBuffer(queue, image_buffers[input_index], CL_TRUE, 0, size_t(bytes), host, 0, nullptr,
                                  nullptr);
        fetched = checkErr(err, "clEnqueueReadBuffer");
    }
    releaseKeptImages();
    return fetched;
}

// The write does not block: host must stay valid and unchanged until the queue has finished. The
// event is stored so that the packs wait for the data.
bool OpenCLManager::enqueueUpload(cl_command_queue queue, cl_mem buffer, uint64_t bytes, const void* host)
{
    cl_event event = nullptr;
    err = clEnqueueWriteBuffer(queue, buffer, CL_FALSE, 0, size_t(bytes), host, 0, nullptr, &event);
    if (!checkErr(err, "clEnqueueWriteBuffer"))
        return false;
    write_events.append(event);
    return true;
}

// Also non-blocking: host holds the pixels only after flushAndFinish. OpenCL demands a null wait
// list when its count is 0, hence the test for an empty list.
bool OpenCLManager::enqueueReadBack(cl_command_queue queue, cl_mem buffer, uint64_t offset, uint64_t bytes,
                                    void* host)
{
    err = clEnqueueReadBuffer(queue, buffer, CL_FALSE, size_t(offset), size_t(bytes), host,
                              cl_uint(kernel_events.size()), kernel_events.isEmpty() ? nullptr : kernel_events.data(),
                              nullptr);
    return checkErr(err, "clEnqueueReadBuffer");
}

// Waits until the queue is done, even if the flush failed, because callers go on to release
// buffers or change host memory that pending commands may still use. True only when both calls
// succeed.
bool OpenCLManager::flushAndFinish(cl_command_queue queue)
{
    err = clFlush(queue);
    bool ok = checkErr(err, "clFlush");
    err = clFinish(queue);
    return checkErr(err, "clFinish") && ok;
}

// Considers only the first platform and returns its first device of the wanted type, or null on an
// error. CPU is the type for every mode other than the GPU mode.
cl_device_id OpenCLManager::deviceOfMode(int mode)
{
    const cl_device_type type = mode == MP_CALCMODE_OPENCL_GPU ? CL_DEVICE_TYPE_GPU : CL_DEVICE_TYPE_CPU;
    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    err = clGetPlatformIDs(2, platforms, &numPlatforms);
    if (!checkErr(err, "clGetPlatformIDs, num_entries"))
        return nullptr;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    err = clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices);
    if (!checkErr(err, "clGetDeviceIDs, platforms"))
        return nullptr;
    return devices[0];
}

// Cuts the rows into packs and runs them one after another, so that progress and abort work inside
// a long run. Returns 0 or -6. An abort and an empty area also return 0, so callers must ask
// MP_GetCalcAbort before they trust the output.
int OpenCLManager::runKernelPacks(cl_kernel kernel, int firstRow, int width, int rows, int pixelsPerPack,
                                  cl_command_queue queue, int progressStep, float progressOffset,
                                  float progressScale)
{
    if (MP_GetCalcAbort())
        return 0;
    if (width <= 0 || rows <= 0)
        return 0;
    double stamp = MP_GetTimestamp();
    int code = 0;

    cl_device_id device = deviceOfMode(MP_GetCalcMode());
    if (!device)
        return -6;
    cl_uint dimensions = 0;
    err = clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions, nullptr);
    if (!checkErr(err, "max_work_item_dimensions") || dimensions == 0)
        return -6;
    std::vector<size_t> itemSizes(dimensions, 0);
    err = clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, dimensions * sizeof(size_t), itemSizes.data(),
                          nullptr);
    if (!checkErr(err, "max_work_item_sizes"))
        return -6;
    size_t groupSize = 0;
    err = clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize, nullptr);
    if (!checkErr(err, "max_work_group_size"))
        return -6;

    const uint64_t G = std::min<uint64_t>(groupSize, 256);
    // Work-group width: the smallest of 256, the device's group limit, its item limit in the first
    // dimension and the image width, so one group never exceeds a row.
    const uint64_t L = std::min<uint64_t>(std::min<uint64_t>(itemSizes[0], G), uint64_t(width));
    if (L == 0)
        return -6;
    // A local size has to divide the global size, so the width is split. With width 1000 and L =
    // 256, A is 768 and the remaining 232 columns run separately as groups of 232.
    const uint64_t A = uint64_t(width) / L * L;
    const uint64_t total = uint64_t(width) * uint64_t(rows);
    uint64_t done = 0;

    auto progress = [&]() {
        const float v = progressOffset + float(double(done) * progressScale / double(total));
        // Reports go out at most once in 100 ms and not at all for a negative step, while the UI
        // value is set after each pack.
        if (progressStep >= 0 && MP_GetElapsedMs(stamp) >= 100.0) {
            MP_ReportProgress(progressStep, v);
            stamp = MP_GetTimestamp();
        }
        MP_UI_SetProgress(v);
    };
    // One pack: columns x0 .. x0 + w - 1 of rows y .. y + h - 1.
    auto pack = [&](uint64_t x0, uint64_t y, uint64_t w, uint64_t h, uint64_t group) {
        // The global offset lets the kernel see real column and row numbers, so a pack needs no
        // arguments of its own.
        const size_t offset[2] = {size_t(x0), size_t(y)};
        const size_t global[2] = {size_t(w), size_t(h)};
        const size_t local[2] = {size_t(group), 1};
        cl_event event = nullptr;
        err = clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local, cl_uint(write_events.size()),
                                     write_events.isEmpty() ? nullptr : write_events.data(), &event);
        if (!checkErr(err, "clEnqueueNDRangeKernel"))
            code = -6;
        else
            kernel_events.append(event);
        done += w * h;
        progress();
        // Waiting here keeps at most one pack in flight. Without it all packs would be queued at
        // once, and an abort or the progress value would no longer follow the work done.
        err = clFinish(queue);
        if (!checkErr(err, "clFinish"))
            code = -6;
    };
    // Packs of whole rows over columns x0 .. x0 + w - 1, the last one shorter.
    auto columns = [&](uint64_t x0, uint64_t w, uint64_t group) {
        // Rows per pack: 16384 pixels over 768 columns give 21 rows, so 500 rows become 23 packs
        // of 21 and a last one of 17. The width w is never 0 here, as L is at least 1 and the
        // second call is guarded.
        const uint64_t P = std::min<uint64_t>(uint64_t(std::max(pixelsPerPack, 0)) / w, uint64_t(rows));
        // A pack smaller than one row cannot be formed; the error code sends the caller to the
        // CPU.
        if (P == 0) {
            code = -6;
            return;
        }
        uint64_t y = 0;
        for (; y + P <= uint64_t(rows) && code == 0 && !MP_GetCalcAbort(); y += P)
            pack(x0, uint64_t(firstRow) + y, w, P, group);
        if (y < uint64_t(rows) && code == 0 && !MP_GetCalcAbort())
            pack(x0, uint64_t(firstRow) + y, w, uint64_t(rows) - y, group);
    };

    columns(0, A, L);
    // The right-hand rest is one group wide, which makes its local size equal to its global size.
    // Skipped when L divides the width.
    if (A < uint64_t(width) && code == 0)
        columns(A, uint64_t(width) - A, uint64_t(width) - A);
    return code;
}

// Runs the operator on the full image. With uploadInput false the input may be the image kept from
// the run before; with readOutput false the result stays on the device and destination is not
// written, unless the run ends on the CPU. OpenCL errors are not returned: they lead to runOnCpu,
// whose result is the return value.
int OpenCLManager::executeKernelWhole(const char* name, int width, int height, unsigned short* source,
                                      unsigned short* destination, int sourceBytesPerPixel,
                                      int destinationBytesPerPixel, MP_Params* params, int progressStep,
                                      float progressOffset, float progressScale, bool uploadInput, bool readOutput)
{
    CopyName(g_szKernelNameWhole, name);
    name = g_szKernelNameWhole;
    const uint64_t pixels = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
    // Chooses the mode anew, now for two full images, so it can differ from the one executeKernel
    // chose for stripes.
    SelectMode(name, pixels, double(sourceBytesPerPixel + destinationBytesPerPixel) * double(pixels));
    params->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    const int mode = MP_GetCalcMode();
    const uint64_t inBytes = pixels * uint64_t(std::max(sourceBytesPerPixel, 0));
    const uint64_t outBytes = pixels * uint64_t(std::max(destinationBytesPerPixel, 0));

    if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) {
        // A null image fails its transfer and ends on the CPU.
        const bool gpu = mode == MP_CALCMODE_OPENCL_GPU;
        cl_context context = gpu ? gpu_context : cpu_context;
        cl_command_queue queue = gpu ? gpu_command_queue : cpu_command_queue;
        cl_program program = gpu ? gpu_program : cpu_program;
        int code = 0;

        // A kept image of another size or device is not this run's input:
        // the host image is (the chain was left).
        if (image_on_device && (image_mode != mode || image_buffer_bytes[input_index] != inBytes))
            releaseKeptImages();
        const bool continues = image_on_device;  // the input is the kept image
        // With nothing kept on the device the host image is uploaded even if the caller asked for
        // no upload.
        const bool upload = uploadInput || !continues;
        if (!continues)
            releaseKeptImages();

        // Sizes by buffer index, not by role, because the roles swap along a chain. With
        // input_index 1, buffer 0 is the output and needs outBytes.
        const uint64_t wanted[2] = {input_index == 0 ? inBytes : outBytes, input_index == 0 ? outBytes : inBytes};
        for (int i = 0; i < 2 && code == 0; ++i) {
            // A buffer of the right size is reused. The kept input is exempt because replacing it
            // would destroy this run's only copy of the image.
            if (image_buffers[i] && image_buffer_bytes[i] != wanted[i] && !(continues && i == input_index)) {
                clReleaseMemObject(image_buffers[i]);
                image_buffers[i] = nullptr;
            }
            if (!image_buffers[i]) {
                image_buffers[i] = clCreateBuffer(context, CL_MEM_READ_WRITE, size_t(wanted[i]), nullptr, &err);
                if (!checkErr(err, "clCreateBuffer") || !image_buffers[i])
                    code = -1;
                image_buffer_bytes[i] = image_buffers[i] ? wanted[i] : 0;
            }
        }
        cl_mem paramBuffer = nullptr;
        if (code == 0) {
            paramBuffer = clCreateBuffer(context, CL_MEM_READ_ONLY, OPENCL_PARAMS_BYTES, nullptr, &err);
            if (!checkErr(err, "clCreateBuffer") || !paramBuffer)
                code = -1;
        }

        cl_kernel kernel = nullptr;
        if (code == 0) {
            releaseEvents();
            if (upload && !enqueueUpload(queue, image_buffers[input_index], inBytes, source))
                code = -6;
            // Must follow the last change to params: the device gets a copy taken at some moment
            // before the queue finishes.
            if (!enqueueUpload(queue, paramBuffer, OPENCL_PARAMS_BYTES, params))
                code = -6;

            kernel = clCreateKernel(program, name, &err);
            if (!checkErr(err, "clCreateKernel"))
                code = -6;
            if (code == 0) {
                const cl_uint w = cl_uint(width), h = cl_uint(height);
                // The argument order width, height, input, output, parameters is the same in
                // runStripes; all kernels have to declare it this way.
                err = clSetKernelArg(kernel, 0, sizeof(w), &w);
                err |= clSetKernelArg(kernel, 1, sizeof(h), &h);
                err |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &image_buffers[input_index]);
                err |= clSetKernelArg(kernel, 3, sizeof(cl_mem), &image_buffers[output_index]);
                err |= clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
                if (!checkErr(err, "clSetKernelArg"))
                    code = -6;
            }
            if (code == 0 &&
                runKernelPacks(kernel, 0, width, height, MP_GetKernelPackCount(name, params), queue, progressStep,
                               progressOffset, progressScale) != 0)
                code = -6;
            // After an abort the output is incomplete, so destination is left untouched.
            if (!MP_GetCalcAbort() && code == 0 && readOutput &&
                !enqueueReadBack(queue, image_buffers[output_index], 0, outBytes, destination))
                code = -6;
            // Runs after errors too: an upload may still be reading source or params, and both go
            // back to the caller.
            if (!flushAndFinish(queue))
                code = -6;
            if (kernel) {
                err = clReleaseKernel(kernel);
                checkErr(err, "clReleaseKernel");
            }
            releaseEvents();
        }

        const bool aborted = MP_GetCalcAbort() != 0;
        // Three endings: a good run without read-back swaps the roles and continues the chain; a
        // failed run whose input was the kept image saves it into source for the CPU; everything
        // else, an abort or a finished read-back included, drops the device images.
        if (code == 0 && !aborted && !readOutput) {
            // The output becomes the next run's input.
            input_index = (input_index + 1) % 2;
            output_index = (output_index + 1) % 2;
            image_on_device = true;
            image_mode = mode;
        } else if (code != 0 && continues && !uploadInput) {
            // The input exists only on the device: the CPU must see it.
            fetchKeptImage(source, inBytes);
        } else {
            releaseKeptImages();
        }
        if (paramBuffer) {
            err = clReleaseMemObject(paramBuffer);
            checkErr(err, "clReleaseMemObject");
        }
        // Reached with code 0 after an abort as well, so an aborted run reports success and is not
        // repeated on the CPU.
        if (code == 0)
            return MP_SUCCESS;
    } else if (!uploadInput && image_on_device) {
        // The CPU was selected while the newest image is still on the device, so it replaces the
        // content of source.
        fetchKeptImage(source, inBytes);
    }
    // Every host-side run leaves the chain on the host.
    releaseKeptImages();

    return runOnCpu(name, width, height, source, destination, sourceBytesPerPixel, destinationBytesPerPixel, params,
                    progressStep, progressOffset, progressScale);
}

// The last resort of both OpenCL paths and the normal path for CPU mode. It writes destination
// whatever readOutput said.
int OpenCLManager::runOnCpu(const char* name, int width, int height, unsigned short* source,
                            unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                            MP_Params* params, int progressStep, float progressOffset, float progressScale)
{
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    // Multiplier and footprint are worked out again after the mode change, so that the kernel
    // widths in params belong to this run. The minimum of 1 covers small products: radius 3 times
    // 0.25 would truncate to 0.
    params->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    calcKernelShape(std::max(1, int(float(MP_GetKernelRadius(name, params)) * params->unit_kernel_multiplier)),
                    params);
    return MP_ExecuteKernelCPU(name, width, height, source, destination, sourceBytesPerPixel,
                               destinationBytesPerPixel, params, progressStep, progressOffset, progressScale);
}

// Processes the host image in stripes of 500 rows, each uploaded with footprint extra rows above
// and below where the image has them, so that pixels at a stripe's border see their neighbours.
// Needs non-null images and an OpenCL mode. Returns 0 when done or aborted, otherwise -1 or -6,
// upon which executeKernel repeats the whole image on the CPU.
int OpenCLManager::runStripes(const char* name, int width, int height, const unsigned short* source,
                              unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                              MP_Params* params, int footprint, int progressStep, float progressOffset,
                              float progressScale)
{
    const bool gpu = MP_GetCalcMode() == MP_CALCMODE_OPENCL_GPU;
    cl_context context = gpu ? gpu_context : cpu_context;
    cl_command_queue queue = gpu ? gpu_command_queue : cpu_command_queue;
    cl_program program = gpu ? gpu_program : cpu_program;
    const uint64_t w = uint64_t(width);
    const uint64_t h = uint64_t(footprint);
    const uint64_t sbpp = uint64_t(sourceBytesPerPixel), dbpp = uint64_t(destinationBytesPerPixel);
    int code = 0;

    // Stripes are collected here and not in destination, so a failed or aborted run leaves
    // destination as it was, and later stripes still read the original rows if both images share
    // memory.
    unsigned short* result = MP_GetBuffer(w * uint64_t(height) * dbpp);
    if (!result)
        code = -1;
    cl_mem stripeIn = nullptr, stripeOut = nullptr, paramBuffer = nullptr;
    if (code == 0) {
        // Room for the largest stripe, with both margins; shorter stripes use the front part of
        // the same buffers.
        const uint64_t rows = 2 * h + kStripeHeight;
        stripeIn = clCreateBuffer(context, CL_MEM_READ_ONLY, size_t(w * rows * sbpp), nullptr, &err);
        if (!checkErr(err, "clCreateBuffer") || !stripeIn)
            code = -1;
        stripeOut = clCreateBuffer(context, CL_MEM_WRITE_ONLY, size_t(w * rows * dbpp), nullptr, &err);
        if (!checkErr(err, "clCreateBuffer") || !stripeOut)
            code = -1;
        paramBuffer = clCreateBuffer(context, CL_MEM_READ_ONLY, OPENCL_PARAMS_BYTES, nullptr, &err);
        if (!checkErr(err, "clCreateBuffer") || !paramBuffer)
            code = -1;
    }
    cl_kernel kernel = nullptr;
    if (code == 0) {
        kernel = clCreateKernel(program, name, &err);
        if (!checkErr(err, "clCreateKernel"))
            code = -6;
    }
    bool aborted = false;
    for (int64_t B = 0; B < height && code == 0; B += kStripeHeight) {
        // Example with height 1800 and footprint 100: stripe B = 500 starts at o = 400, uploads
        // 700 rows (400 to 1099) and computes 500 rows from stripe row 100. The last one, B =
        // 1500, has R = 300, uploads 400 rows from 1400 and computes 300.
        const int64_t o = B - int64_t(h);
        const int64_t R = height - B;
        int64_t upload = o < 0 ? int64_t(h) + kStripeHeight : 2 * int64_t(h) + kStripeHeight;
        if (B + kStripeHeight + int64_t(h) > height)
            upload = R + int64_t(h);
        const int64_t first = std::max<int64_t>(o, 0);
        // Never asks for more rows than the source has from row first on.
        upload = std::min<int64_t>(upload, height - first);
        // Tells the kernel which image row the stripe's first row is. It has to be set before
        // params is uploaded below.
        params->y_offset = int(first);
        const int64_t compute = B + kStripeHeight > height ? R : kStripeHeight;
        const int64_t computeFrom = o < 0 ? 0 : int64_t(h);

        releaseEvents();
        if (!enqueueUpload(queue, stripeIn, uint64_t(upload) * w * sbpp,
                           reinterpret_cast<const char*>(source) + uint64_t(first) * w * sbpp))
            code = -6;
        if (!enqueueUpload(queue, paramBuffer, OPENCL_PARAMS_BYTES, params))
            code = -6;

        // The height argument is the number of uploaded rows, while params->height keeps the
        // height of the full image.
        const cl_uint aw = cl_uint(width), ah = cl_uint(upload);
        err = clSetKernelArg(kernel, 0, sizeof(aw), &aw);
        err |= clSetKernelArg(kernel, 1, sizeof(ah), &ah);
        err |= clSetKernelArg(kernel, 2, sizeof(cl_mem), &stripeIn);
        err |= clSetKernelArg(kernel, 3, sizeof(cl_mem), &stripeOut);
        err |= clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
        checkErr(err, "clSetKernelArg");

        // Step -1 stops the packs from calling MP_ReportProgress; reporting is done once per
        // stripe further down.
        if (code == 0 && runKernelPacks(kernel, int(computeFrom), width, int(compute),
                                        MP_GetKernelPackCount(name, params), queue, -1, 0.0f, 0.0f) != 0)
            code = -6;
        // Only the computed rows are read, not the margins: for B = 500 and footprint 100, from
        // stripe row 100 into result row 500.
        if (!MP_GetCalcAbort() && code == 0 &&
            !enqueueReadBack(queue, stripeOut, uint64_t(computeFrom) * w * dbpp, uint64_t(compute) * w * dbpp,
                             reinterpret_cast<char*>(result) + uint64_t(B) * w * dbpp))
            code = -6;
        // The next round changes y_offset and refills the same buffers, so nothing of this stripe
        // may still be pending.
        if (!flushAndFinish(queue))
            code = -6;
        releaseEvents();

        const float v = progressOffset + float(B + kStripeHeight) * progressScale / float(height);
        if (progressStep >= 0)
            MP_ReportProgress(progressStep, v);
        MP_UI_SetProgress(v);
        // code stays 0, which keeps executeKernel from starting the CPU run after an abort.
        if (MP_GetCalcAbort()) {
            aborted = true;
            break;
        }
    }
    if (code == 0 && !aborted)
        std::memcpy(destination, result, size_t(w * uint64_t(height) * dbpp));
    // Stripe buffers and the kernel live for this run only, failed or not.
    if (kernel) {
        err = clReleaseKernel(kernel);
        checkErr(err, "clReleaseKernel");
    }
    cl_int status = CL_SUCCESS;
    if (stripeIn)
        status |= clReleaseMemObject(stripeIn);
    if (stripeOut)
        status |= clReleaseMemObject(stripeOut);
    checkErr(status, "clReleaseMemObject");
    if (paramBuffer) {
        err = clReleaseMemObject(paramBuffer);
        checkErr(err, "clReleaseMemObject");
    }
    return code;
}

// Entry point for one operator. It completes params for this run, overwriting the caller's copy,
// and then chooses between whole image, stripes and CPU. An abort or an inactive operator returns
// success without writing destination.
int OpenCLManager::executeKernel(const char* name, int width, int height, unsigned short* source,
                                 unsigned short* destination, int sourceBytesPerPixel, int destinationBytesPerPixel,
                                 MP_Params* params, int progressStep, float progressOffset, float progressScale,
                                 bool uploadInput, bool readOutput)
{
    if (MP_GetCalcAbort())
        return MP_SUCCESS;
    MP_StartTimer();
    CopyName(g_szKernelName, name);
    name = g_szKernelName;
    params->videoposinseconds = MP_GetVideoPosition();
    params->videodurationinseconds = MP_GetVideoDuration();
    // An inactive operator also leaves a kept device image alone, so the chain carries on to the
    // next operator.
    if (!MP_IsKernelActive(name, params))
        return MP_SUCCESS;

    // params may still carry the value of an earlier operator, and one without a shape row would
    // not overwrite it.
    params->geometry_needed = 0;
    const int shapeRow = MP_GetKernelGeometrySet(name);
    if (shapeRow >= 0) {
        int enabled = 0;
        float x = 0.0f, y = 0.0f, size = 0.0f;
        MP_GetPointOfInterest(&enabled, &x, &y, &size);
        if (MP_GetApplyPointOfInterest() == 1 && enabled == 1)
            WritePointOfInterestShapes(params->p[shapeRow], x, y, size, MP_GetPanoramaMode() != 0);
        // Evaluated after the point-of-interest shapes are in the row, so that they are taken into
        // account.
        params->geometry_needed = MP_CalcGeometryNeeded(params->p[shapeRow]);
    }
    const int splineRow = MP_GetKernelSplineSet(name);
    if (splineRow >= 0) {
        const float* s = params->p[splineRow];
        // The row stores the six points interleaved; the call takes the even entries first, then
        // the odd ones.
        MP_cubicSplineCoefficients(s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9], s[11], params);
    }
    params->panoramamode = MP_GetPanoramaMode();
    params->tmedgeprotectexp = MP_GetTMEdgeProtectExp();
    params->tmedgeprotectmul = MP_GetTMEdgeProtectMul();
    params->width = width;
    params->height = height;
    params->y_offset = 0;

    const int radius = std::max(1, MP_GetKernelRadius(name, params));
    const uint64_t pixels = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
    // Memory for one stripe in and out: width times (2 * radius + 500) rows times both pixel
    // sizes. Width 4000, radius 50 and 6 + 6 bytes need 28.8 million bytes. The 250 is half of
    // kStripeHeight and must change with it.
    SelectMode(name, pixels,
               double(width) * 2.0 * double(radius + 250) * double(sourceBytesPerPixel + destinationBytesPerPixel));

    params->unit_kernel_multiplier = MP_GetUnitKernelMultiplier();
    params->anim_count = MP_GetAnimCount();
    // Both fields get the same value; a factor of 0.9 at sample rate 1 gives 15.75.
    params->gpu_loopstep_mulitplier = params->cpu_loopstep_mulitplier =
        MP_GetKernelLoopstepFactor(name) * MP_GetSampleRate() * 17.5f;
    const int footprint = std::max(1, int(float(radius) * params->unit_kernel_multiplier));
    calcKernelShape(footprint, params);

    const char* way = "komplett";
    int result = MP_SUCCESS;
    // Whole when the image is too low for a full stripe plus margin, when the operator must see
    // everything, or when both images fit into 90 percent of the limit: 4000 x 3000 pixels at 12
    // bytes are 144 million, so the limit has to exceed 160 million.
    const bool whole = height < footprint + kStripeHeight || MP_IsKernelWholeImage(name) ||
                       double(sourceBytesPerPixel + destinationBytesPerPixel) * double(pixels) <
                           kWholeImageShare * MP_GetMaxMemAllocSize(MP_GetCalcMode());
    if (whole) {
        result = executeKernelWhole(name, width, height, source, destination, sourceBytesPerPixel,
                                    destinationBytesPerPixel, params, progressStep, progressOffset, progressScale,
                                    uploadInput, readOutput);
    } else {
        // Stripes and the CPU read the host image.
        if (!uploadInput && image_on_device)
            fetchKeptImage(source, pixels * uint64_t(std::max(sourceBytesPerPixel, 0)));
        // Comes after the fetch, since it discards the device image.
        releaseKeptImages();
        bool striped = false;
        const int mode = MP_GetCalcMode();
        if ((mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) && source && destination)
            striped = runStripes(name, width, height, source, destination, sourceBytesPerPixel,
                                 destinationBytesPerPixel, params, footprint, progressStep, progressOffset,
                                 progressScale) == 0;
        if (striped) {
            way = "zerlegt";
        } else {
            // Serves CPU mode, null images and failed stripes alike, and starts again from the
            // first row.
            result = runOnCpu(name, width, height, source, destination, sourceBytesPerPixel,
                              destinationBytesPerPixel, params, progressStep, progressOffset, progressScale);
        }
    }
    // The mode is read at the end, so after a fallback the line names the CPU. The word "komplett"
    // stands for every run that was not completed in stripes.
    if (MP_GetDebugOutput())
        std::printf("%11.4f ms %s/%s/%s(%d,%d),Err:%d\n", MP_GetTimerElapsedMs(), name, ModeName(MP_GetCalcMode()),
                    way, footprint, kStripeHeight, result);
    return result;
}
