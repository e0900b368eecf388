#pragma once
// Row-band task pool: every engine operation that touches many pixels is cut
// into bands of rows (or columns) that run as tasks on Qt's global thread pool.
//
// Conventions for drivers:
//  - the driver keeps its job block (inputs, outputs, constants) on its own
//    stack and points TaskFuncParams::job at it; tasks receive the record by
//    value and write only their own rows, so drivers of one module may run on
//    several threads at once;
//  - ungrouped tasks go to the calling thread's own list (list 0 of that
//    thread); grouped callers (one per exposure) use lists 1..1999;
//  - an exception thrown by a task reaches the wait of its own list or group
//    once every task queued there has ended, and a band's exception the band
//    driver that ran it, once every band of that driver has ended; the first
//    one is rethrown, later ones are dropped. A band driver never waits for
//    (nor rethrows from) tasks queued before on the caller's list or group.

#include "engine/runtime/mp_defs.h"

struct MP_Params;

struct TaskFuncParams
{
    int x0;              // first column (column tasks)
    int x1;              // column after the last one
    int y0;              // first row of the band
    int y1;              // row after the last one
    int task_index;      // number of this task within its pass
    int task_count;      // tasks of the pass
    float* vec0;         // per-task working vector, or null
    float* vec1;         // second per-task working vector, or null
    MP_Params* params;   // operator parameter record, or null
    void* job;           // the driver's job block
};

typedef void (*TaskFunc)(TaskFuncParams);

// Drivers form MP_BAND_MULTIPLIER * thread count bands per pass.
#define MP_BAND_MULTIPLIER 1

void MP_MT_RunTask(TaskFunc func, const TaskFuncParams* params);
// Returns MP_SUCCESS, or MP_BADSIZE (nothing queued) for a group outside 0..1999.
int MP_MT_RunTaskInGroup(TaskFunc func, const TaskFuncParams* params, int group);
void MP_MT_WaitForTasks();
void MP_MT_WaitForGroup(int group);

// Inspection of a future list (group 0 is the calling thread's list).
int MP_MT_GetTaskListCount(int group);
int MP_MT_GetTaskListCapacity(int group);

// Band arithmetic, in integers: the end row of band i (1..bands) of h rows.
int MP_BandEnd(int i, int h, int bands);
// Bands of a single-pass driver: MP_BAND_MULTIPLIER * MP_GetThreadCount().
int MP_MT_GetBandCount();
// Passes of an operator driver: max(1, h / (threads * 64)).
int MP_CalcOperatorPassCount(int h, int threads);
// First row of pass j of p passes over h rows; pass p ends at h.
int MP_PassStart(int j, int passes, int h);

// Queue one task per non-empty band of [0, h) rows (bands <= 0: the default
// band count), setting y0/y1/task_index/task_count in a copy of the template,
// then wait for those bands. The bands run on a list of their own whatever
// the group; it stays in the calls for the grouped callers.
void MP_MT_RunBands(TaskFunc func, const TaskFuncParams* tmpl, int h, int bands = 0, int group = -1);
// The same over the rows [first, end).
void MP_MT_RunRowRange(TaskFunc func, const TaskFuncParams* tmpl, int first, int end, int bands = 0,
                       int group = -1);
// The same over columns [0, w): x0/x1 set, y0/y1 kept from the template.
void MP_MT_RunColumnBands(TaskFunc func, const TaskFuncParams* tmpl, int w, int bands = 0, int group = -1);

// Operator driver passes: P passes of about 64 rows per thread, each cut into
// MP_MT_GetBandCount() bands; after each pass the driver waits and calls
// progress(rows done / h, ctx) when given, else reports rows done / h on the
// running operator's progress step (MP_ReportKernelProgress).
typedef void (*MP_PassProgressFunc)(float fraction, void* ctx);
// bandsPerThread > 1 cuts each pass finer, the bands taken as threads come
// free (for work that varies from row to row).
void MP_MT_RunOperatorPasses(TaskFunc func, const TaskFuncParams* tmpl, int h,
                             MP_PassProgressFunc progress = nullptr, void* ctx = nullptr, int bandsPerThread = 1);

// Timers (monotonic clock). The start stamp is the calling thread's own.
void MP_StartTimer();
double MP_GetTimerElapsedMs();
double MP_GetTimestamp();
double MP_GetElapsedMs(double stamp);
