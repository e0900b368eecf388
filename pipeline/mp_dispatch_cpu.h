#pragma once
// CPU operator dispatcher: turns a kernel name into calls of its driver(s).

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/operators/mp_kernels.h"

// Runs every table entry whose name begins with name (an empty name runs none),
// in table order, and returns the last driver's result; 0 when nothing matched
// (the unknown name is logged once), MP_ZEROPOINTER for a null source or
// destination (no driver runs, the progress context is set all the same).
// name must not be null. Safe to call from several threads at once as long as
// the drivers are.
int MP_ExecuteKernelCPU(const char* name, int width, int height, unsigned short* src,
                        unsigned short* dst, int srcBytesPerPixel, int dstBytesPerPixel,
                        MP_Params* params, int progressStep, float progressOffset,
                        float progressScale);

// The table rows the calling thread's last MP_ExecuteKernelCPU ran, in order:
// returns how many drivers ran and writes up to maxRows of their row indices.
int MP_GetLastDispatchedRows(int* rows, int maxRows);

// Observer of every MP_ExecuteKernelCPU call (name, size and parameter
// record as the drivers receive them), called on the calling thread before
// any driver runs; null removes it. For diagnostics and tests.
typedef void (*MP_DispatchObserver)(const char* name, int width, int height,
                                    const MP_Params* params, void* ctx);
void MP_SetDispatchObserver(MP_DispatchObserver observer, void* ctx);

// A driver called directly rather than by kernel name (name only labels it
// for the observer); returns the driver's result, MP_ZEROPOINTER without one.
int MP_CallDriver(const char* name, MP_KernelDriverFn* driver, int width, int height, unsigned short* src,
                  unsigned short* dst, int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params);


#define MP_LOG_UNKNOWN_KERNEL "MP_ExecuteKernelCPU: unknown kernel name"
#define MP_LOG_PREFIX_STEP_FAILED "MP_ExecuteKernelCPU: texture or memory missing, step skipped"
