#include "engine/runtime/mp_tasks.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr int kInlineCapacity = 256;

// A list of queued futures; it starts with room for 256 and doubles when full.
struct FutureList
{
    std::vector<QFuture<void>> futures;

    void Append(QFuture<void>&& f)
    {
        if (futures.capacity() < size_t(kInlineCapacity))
            futures.reserve(kInlineCapacity);
        else if (futures.size() == futures.capacity())
            futures.reserve(futures.capacity() * 2);
        futures.push_back(std::move(f));
    }

    void WaitAll()
    {
        for (QFuture<void>& f : futures)
            f.waitForFinished();
        futures.clear();  // capacity kept
    }
};

// Group lists 1..1999, one caller each; list 0 belongs to each calling thread.
FutureList g_groupLists[MP_MAX_GROUPS];
thread_local FutureList t_ungroupedList;

FutureList* ListFor(int group)
{
    if (group == 0)
        return &t_ungroupedList;
    if (group < 0 || group >= MP_MAX_GROUPS)
        return nullptr;
    return &g_groupLists[group];
}

void Queue(FutureList& list, TaskFunc func, const TaskFuncParams* params)
{
    if (MP_GetCalcAbort() == 1)
        return;
    TaskFuncParams copy = *params;
    list.Append(QtConcurrent::run(QThreadPool::globalInstance(), func, copy));
}

double NowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

double g_timerStart = NowNs();

} // namespace

void MP_MT_RunTask(TaskFunc func, const TaskFuncParams* params)
{
    if (!func || !params)
        return;
    Queue(t_ungroupedList, func, params);
}

int MP_MT_RunTaskInGroup(TaskFunc func, const TaskFuncParams* params, int group)
{
    FutureList* list = ListFor(group);
    if (!list || !func || !params)
        return MP_BADSIZE;
    Queue(*list, func, params);
    return MP_SUCCESS;
}

void MP_MT_WaitForTasks()
{
    t_ungroupedList.WaitAll();
}

void MP_MT_WaitForGroup(int group)
{
    if (FutureList* list = ListFor(group))
        list->WaitAll();
}

int MP_MT_GetTaskListCount(int group)
{
    FutureList* list = ListFor(group);
    return list ? int(list->futures.size()) : -1;
}

int MP_MT_GetTaskListCapacity(int group)
{
    FutureList* list = ListFor(group);
    return list ? int(list->futures.capacity()) : -1;
}

int MP_BandEnd(int i, int h, int bands)
{
    if (bands <= 0 || h <= 0 || i <= 0)
        return 0;
    if (i >= bands)
        return h;
    return int(int64_t(i) * h / bands);
}

int MP_MT_GetBandCount()
{
    return std::max(1, MP_BAND_MULTIPLIER * MP_GetThreadCount());
}

int MP_CalcOperatorPassCount(int h, int threads)
{
    if (h <= 0)
        return 1;
    threads = std::max(1, threads);
    return std::max(1, int(int64_t(h) / (int64_t(threads) * 64)));
}

int MP_PassStart(int j, int passes, int h)
{
    return MP_BandEnd(j, h, passes);
}

static void RunSpans(TaskFunc func, const TaskFuncParams* tmpl, int first, int end, int bands,
                     int group, bool columns)
{
    if (!func || !tmpl || end <= first)
        return;
    if (bands <= 0)
        bands = MP_MT_GetBandCount();
    // A group outside the lists runs on the calling thread's own list rather
    // than dropping the work.
    FutureList* list = ListFor(group);
    if (!list)
        list = &t_ungroupedList;
    TaskFuncParams p = *tmpl;
    p.task_count = bands;
    int start = first;
    for (int i = 1; i <= bands; ++i) {
        int stop = first + MP_BandEnd(i, end - first, bands);
        if (stop > start) {
            if (columns) { p.x0 = start; p.x1 = stop; }
            else { p.y0 = start; p.y1 = stop; }
            p.task_index = i - 1;
            Queue(*list, func, &p);
        }
        start = stop;
    }
    list->WaitAll();
}

void MP_MT_RunBands(TaskFunc func, const TaskFuncParams* tmpl, int h, int bands, int group)
{
    RunSpans(func, tmpl, 0, h, bands, group, false);
}

void MP_MT_RunRowRange(TaskFunc func, const TaskFuncParams* tmpl, int first, int end, int bands, int group)
{
    RunSpans(func, tmpl, first, end, bands, group, false);
}

void MP_MT_RunColumnBands(TaskFunc func, const TaskFuncParams* tmpl, int w, int bands, int group)
{
    RunSpans(func, tmpl, 0, w, bands, group, true);
}

void MP_MT_RunOperatorPasses(TaskFunc func, const TaskFuncParams* tmpl, int h,
                             MP_PassProgressFunc progress, void* ctx)
{
    if (!func || !tmpl || h <= 0)
        return;
    const int bands = MP_MT_GetBandCount();
    const int passes = MP_CalcOperatorPassCount(h, MP_GetThreadCount());
    for (int j = 0; j < passes; ++j) {
        const int start = MP_PassStart(j, passes, h);
        const int end = MP_PassStart(j + 1, passes, h);
        RunSpans(func, tmpl, start, end, bands, -1, false);
        const float done = float(end) / float(h);
        if (progress)
            progress(done, ctx);
        else
            MP_ReportKernelProgress(done);
    }
}

void MP_StartTimer()
{
    g_timerStart = NowNs();
}

double MP_GetTimerElapsedMs()
{
    return (NowNs() - g_timerStart) / 1e6;
}

double MP_GetTimestamp()
{
    return NowNs();
}

double MP_GetElapsedMs(double stamp)
{
    return (NowNs() - stamp) / 1e6;
}
