/*
 * Cuts image rows and table entries into ranges and runs them as tasks, waiting for the tasks
 * before each runner returns. The end functions work in single precision and truncate, and the
 * runners chain them: each range starts where the last queued one ended, so ranges neither overlap
 * nor leave gaps. The index pass is the exception, handing every task the same range. A task
 * learns its range, its index and the task count from the parameter record, together with the job
 * pointer passed through unchanged.
 */
#include "engine/operators/structure/mp_structure_frame.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>

SOperatorJob g_GlowJob;
SOperatorJob g_SceneJob;
SOperatorJob g_StructureJob;

int MP_StructurePassCount(int height, int threads)
{
    // A height of 1080 on 4 threads gives 1080 / 256 = 4.2, so 4 passes; a small image still gets
    // one.
    const float q = static_cast<float>(height) / static_cast<float>(std::max(1, threads) * 64);
    const int p = static_cast<int>(q);
    return p > 1 ? p : 1;
}

int MP_StructureBandEnd(int k, int n, int j, int passes, int height)
{
    if (j == passes - 1 && k == n)
        return height;
    const float fh = static_cast<float>(height);
    const float a = static_cast<float>(k) * fh;
    const float b = static_cast<float>(n) * static_cast<float>(passes);
    const float c = static_cast<float>(j) / static_cast<float>(passes);
    // With height 100, n = 4 and 2 passes, task 3 of pass 1 ends at trunc(300 / 8 + 50) = 87.
    const float v = a / b + c * fh;
    return v < fh ? static_cast<int>(v) : height;
}

int MP_StructureSingleBandEnd(int k, int n, int height)
{
    if (k >= n)
        return height;
    const float fh = static_cast<float>(height);
    const float v = static_cast<float>(k) * fh / static_cast<float>(n);
    return v < fh ? static_cast<int>(v) : height;
}

int MP_StructureTableEnd(int i, int tasks)
{
    if (i >= tasks)
        return MP_CURVE_TABLE_SIZE;
    // Three tasks end at 21845, 43690 and 65536; the last comes from the early return, so no entry
    // is lost to rounding.
    const float v = static_cast<float>(i) * 65536.0f / static_cast<float>(tasks);
    return v < 65536.0f ? static_cast<int>(v) : MP_CURVE_TABLE_SIZE;
}

namespace {

int TaskCount()
{
    return std::max(1, MP_GetThreadCount() * MP_BAND_MULTIPLIER);
}

TaskFuncParams Template(MP_Params* params, void* job, int n)
{
    TaskFuncParams t{};
    t.params = params;
    t.job = job;
    t.task_count = n;
    return t;
}

}  // namespace

void MP_StructureRunPasses(TaskFunc func, MP_Params* params, void* job, int height, int cadence)
{
    if (!func || height <= 0)
        return;
    const int n = TaskCount();
    const int passes = MP_StructurePassCount(height, MP_GetThreadCount());
    const int every = cadence > 1 ? cadence : 1;
    // One record is rewritten for each task, so the loop relies on MP_MT_RunTask having taken its
    // contents before it returns.
    TaskFuncParams t = Template(params, job, n);
    int start = 0;
    for (int j = 0; j < passes; ++j) {
        for (int k = 1; k <= n; ++k) {
            const int end = MP_StructureBandEnd(k, n, j, passes, height);
            // With more tasks than rows some ends repeat. Skipping those leaves start alone, and
            // the next longer band takes up the rows.
            if (end <= start)
                continue;
            t.y0 = start;
            t.y1 = end;
            t.task_index = k - 1;
            MP_MT_RunTask(func, &t);
            start = end;
        }
        // Waiting before the report means that start counts finished rows, and a pass never
        // overlaps the one before.
        MP_MT_WaitForTasks();
        if (cadence != eSC_NONE && j % every == 0)
            MP_ReportKernelProgress(static_cast<float>(start) / static_cast<float>(height));
    }
}

void MP_StructureRunSinglePass(TaskFunc func, MP_Params* params, void* job, int height, int n)
{
    if (!func || height <= 0)
        return;
    if (n <= 0)
        n = MP_GetThreadCount();
    TaskFuncParams t = Template(params, job, n);
    int start = 0;
    for (int k = 1; k <= n; ++k) {
        const int end = MP_StructureSingleBandEnd(k, n, height);
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        // Skipped bands leave holes in the numbering, so an index below task_count need not occur.
        t.task_index = k - 1;
        MP_MT_RunTask(func, &t);
        start = end;
    }
    MP_MT_WaitForTasks();
}

void MP_StructureRunIndexPass(TaskFunc func, MP_Params* params, void* job, int y0, int y1, int n)
{
    if (!func || y1 <= y0)
        return;
    if (n <= 0)
        n = MP_GetThreadCount();
    TaskFuncParams t = Template(params, job, n);
    t.y0 = y0;
    t.y1 = y1;
    // Nothing is divided here: func must pick its share from task_index and task_count, or the
    // tasks would all do the same work.
    for (int k = 0; k < n; ++k) {
        t.task_index = k;
        MP_MT_RunTask(func, &t);
    }
    MP_MT_WaitForTasks();
}

int MP_StructureTableTasks()
{
    return std::clamp(MP_GetThreadCount(), 1, 16);
}

void MP_StructureRunTablePass(TaskFunc func, MP_Params* params, void* job, int tasks)
{
    if (!func)
        return;
    tasks = std::max(1, tasks);
    TaskFuncParams t = Template(params, job, tasks);
    int start = 0;
    for (int i = 1; i <= tasks; ++i) {
        const int end = MP_StructureTableEnd(i, tasks);
        if (end <= start)
            continue;
        t.y0 = start;
        t.y1 = end;
        t.task_index = i - 1;
        MP_MT_RunTask(func, &t);
        start = end;
    }
    MP_MT_WaitForTasks();
}
