/*
 * Finds the drivers for a kernel name by scanning the dispatch part of the kernel table and runs
 * each match in turn on the same buffers. The rows run are noted per thread, so a caller can ask
 * afterwards what its own last dispatch did. The observer is shared by all threads and is told of
 * a call before any driver runs. A direct driver call reports to the observer too, but leaves the
 * row trace and the progress context alone.
 */
#include "pipeline/mp_dispatch_cpu.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "pipeline/mp_kernel_table.h"

namespace {

// Rows run by this thread's last dispatch (the first few kept).
constexpr int kTraceRows = 16;
struct DispatchTrace
{
    int count = 0;
    int rows[kTraceRows] = {};
};
thread_local DispatchTrace t_trace;

std::atomic<MP_DispatchObserver> g_observer{nullptr};
std::atomic<void*> g_observerCtx{nullptr};

}  // namespace

void MP_SetDispatchObserver(MP_DispatchObserver observer, void* ctx)
{
    // Cleared first so that a dispatch loading the observer between these stores finds none,
    // rather than the old one with the new context.
    g_observer.store(nullptr);
    g_observerCtx.store(ctx);
    g_observer.store(observer);
}

int MP_CallDriver(const char* name, MP_KernelDriverFn* driver, int width, int height, unsigned short* src,
                  unsigned short* dst, int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params)
{
    if (const MP_DispatchObserver observer = g_observer.load())
        observer(name, width, height, params, g_observerCtx.load());
    if (!driver)
        return MP_ZEROPOINTER;
    return driver(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel, params);
}

int MP_ExecuteKernelCPU(const char* name, int width, int height, unsigned short* src,
                        unsigned short* dst, int srcBytesPerPixel, int dstBytesPerPixel,
                        MP_Params* params, int progressStep, float progressOffset,
                        float progressScale)
{
    if (const MP_DispatchObserver observer = g_observer.load())
        observer(name, width, height, params, g_observerCtx.load());
    g_iKernelProgressStep = progressStep;
    g_fKernelProgressOffset = progressOffset;
    g_fKernelProgressScale = progressScale;
    // Reset ahead of the early returns, so that a refused call reports no rows instead of those of
    // the call before.
    t_trace.count = 0;

    if (!src || !dst)
        return MP_ZEROPOINTER;
    if (!name)  // not allowed; treated like a name that matches nothing
        return MP_SUCCESS;

    const int n = int(std::strlen(name));
    int result = MP_SUCCESS;
    bool exactRan = false;
    // An empty name is a prefix of every record and would otherwise run the whole table.
    if (n > 0)
    {
        for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
        {
            const MP_KernelRecord& rec = g_MP_KernelTable[i];
            if (!MP_KernelNameMatches(name, n, rec.name))
                continue;
            // passDriver is tested first because a record may have no plain driver.
            const int r = rec.passDriver ? rec.passDriver(rec.passes, width, height, src, dst, srcBytesPerPixel,
                                                          dstBytesPerPixel, params)
                                         : rec.driver(width, height, src, dst, srcBytesPerPixel, dstBytesPerPixel,
                                                      params);
            const bool exact = std::strcmp(rec.name, name) == 0;
            // Stays set for the rest of the scan. A prefix match that ran before the named
            // operator needs no such care, as the named result replaces its own.
            exactRan = exactRan || exact;
            // A step reached only by the prefix that lacks its textures leaves
            // the named operator's result standing ("Neon Leuchten" without
            // the neon-light textures).
            if (!exact && exactRan && r == -1)
                MP_KernelLogOnce(MP_LOG_PREFIX_STEP_FAILED, rec.name);
            else
                result = r;
            if (t_trace.count < kTraceRows)
                t_trace.rows[t_trace.count] = i;
            ++t_trace.count;
        }
    }
    if (t_trace.count == 0)
        MP_KernelLogOnce(MP_LOG_UNKNOWN_KERNEL, name);
    return result;
}

int MP_GetLastDispatchedRows(int* rows, int maxRows)
{
    // The count returned can exceed what is written: 20 drivers run with room for 32 writes 16
    // rows and returns 20.
    if (rows)
        for (int i = 0; i < maxRows && i < t_trace.count && i < kTraceRows; ++i)
            rows[i] = t_trace.rows[i];
    return t_trace.count;
}

