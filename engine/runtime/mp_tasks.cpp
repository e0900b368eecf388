#include "engine/runtime/mp_tasks.h"

#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tsan.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The cores this process may run on (taskset, cpusets), not all the machine's.
int UsableCores()
{
    static const int cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
            return CPU_COUNT(&set);
        return std::max(1, int(std::thread::hardware_concurrency()));
    }();
    return cores;
}

constexpr int kInlineCapacity = 256;

// A list of queued futures; it starts with room for 256 and doubles when full.
// The first exception a task of the list throws is kept for the wait, which
// rethrows it once every task has ended; later ones are dropped.
struct FutureList
{
    std::vector<QFuture<void>> futures;
    std::atomic<bool> failed{false};
    std::exception_ptr error;

    // Called in a task's handler.
    void Fail() noexcept
    {
        if (!failed.exchange(true, std::memory_order_relaxed))
            error = std::current_exception();
    }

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
        MP_TSAN_ACQUIRE(this);  // the finished tasks' writes
        futures.clear();  // capacity kept
        if (error) [[unlikely]] {
            std::exception_ptr e = std::move(error);
            error = nullptr;
            failed.store(false, std::memory_order_relaxed);
            std::rethrow_exception(e);
        }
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

// A task of a list: tells the thread sanitizer of the hand-offs Qt makes
// (queue to task, task to the list's wait), and hands an exception to the
// list's wait.
void RunListed(TaskFunc func, TaskFuncParams params, FutureList* list)
{
    MP_TSAN_ACQUIRE(list);
    try {
        func(params);
    } catch (...) {
        list->Fail();
    }
    MP_TSAN_RELEASE(list);
}

void Queue(FutureList& list, TaskFunc func, const TaskFuncParams* params)
{
    if (MP_GetCalcAbort() == 1)
        return;
    TaskFuncParams copy = *params;
    MP_TSAN_RELEASE(&list);
    list.Append(QtConcurrent::run(QThreadPool::globalInstance(), RunListed, func, copy, &list));
}

double NowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Timers are per calling thread (two threads resampling at once each time
// their own call); a thread that never started one times from program start.
const double g_programStart = NowNs();
thread_local double t_timerStart = -1.0;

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

namespace {

// The band runner: engine worker threads that stay awake for a moment after
// each batch, so the back-to-back passes of a driver do not pay a thread
// wake-up per band (a pass of empty bands costs a few microseconds instead of
// one wake-up per band). It runs one batch at a time and the calling thread
// takes bands too; a second caller on another thread, and any call made from
// inside a band, take the thread-pool path instead.
class BandRunner
{
public:
    static BandRunner& Instance()
    {
        static BandRunner runner;
        return runner;
    }

    bool TryRun(TaskFunc func, const TaskFuncParams& tmpl, int first, int end, int bands, bool columns)
    {
        if (t_inBand || bands > 0xFFFF)
            return false;
        std::unique_lock<std::mutex> lock(m_dispatch, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        // The thread setting bounds the pass: the caller and threads - 1
        // workers (never more than the cores), read afresh for every pass.
        const int cores = UsableCores();
        const int helpers = StartWorkers(std::min({MP_GetThreadCount(), cores, MP_MAX_THREADS, bands}) - 1);
        m_func = func;
        m_tmpl = tmpl;
        m_tmpl.task_count = bands;
        m_first = first;
        m_end = end;
        m_columns = columns;
        m_pending.store(bands, std::memory_order_relaxed);
        const uint32_t batch = m_generation.load(std::memory_order_relaxed) + 1;
        m_next.store((uint64_t(batch & 0xFFFF) << 48) | (uint64_t(bands) << 32) | (uint64_t(helpers) << 16),
                     std::memory_order_release);
        m_generation.store(batch, std::memory_order_seq_cst);
        if (helpers > 0)
            WakeSleepers();

        t_inBand = true;
        while (RunOne(-1)) {
        }
        t_inBand = false;
        for (int spins = 0; m_pending.load(std::memory_order_acquire) > 0;) {
            if (spins < 1000)
                ++spins;
            else
                std::this_thread::yield();
        }
        // Every band has ended: the first exception of the batch goes to the caller.
        if (m_error) [[unlikely]] {
            std::exception_ptr e = std::move(m_error);
            m_error = nullptr;
            m_failed.store(false, std::memory_order_relaxed);
            std::rethrow_exception(e);
        }
        return true;
    }

private:
    BandRunner() = default;

    ~BandRunner()
    {
        m_stop.store(true, std::memory_order_seq_cst);
        m_generation.fetch_add(1, std::memory_order_seq_cst);
        {
            std::lock_guard<std::mutex> sleep(m_sleepMutex);
            m_wake.notify_all();
        }
        for (std::thread& t : m_workers)
            t.join();
    }

    // Workers are started when a pass first needs them and stay until exit.
    // Returns how many there are for the pass (fewer when the system refuses
    // a thread).
    int StartWorkers(int needed)
    {
        try {
            while (int(m_workers.size()) < needed) {
                const int index = int(m_workers.size());
                const uint32_t seen = m_generation.load(std::memory_order_relaxed);
                m_workers.emplace_back([this, index, seen] { WorkerLoop(index, seen); });
            }
        } catch (const std::system_error&) {
        }
        return std::min(needed, int(m_workers.size()));
    }

    // Takes the next band of the batch and runs it; false when none is left
    // or the worker takes no part in this batch (worker -1 is the caller).
    // The claim word holds the batch number, its band count, how many
    // workers take part and the next band; a band is claimed by
    // compare-exchange on the whole word, so a thread still holding the word
    // of a finished batch can never claim a band of the next one, and the
    // fields are read only after the claim.
    bool RunOne(int worker)
    {
        uint64_t v = m_next.load(std::memory_order_acquire);
        for (;;) {
            if ((v & 0xFFFF) >= ((v >> 32) & 0xFFFF) || worker >= int((v >> 16) & 0xFFFF))
                return false;
            if (m_next.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                break;
        }
        const int i = int(v & 0xFFFF);
        const int bands = int((v >> 32) & 0xFFFF);
        const int start = m_first + MP_BandEnd(i, m_end - m_first, bands);
        const int stop = m_first + MP_BandEnd(i + 1, m_end - m_first, bands);
        if (stop > start && MP_GetCalcAbort() != 1) {
            TaskFuncParams p = m_tmpl;
            if (m_columns) { p.x0 = start; p.x1 = stop; }
            else { p.y0 = start; p.y1 = stop; }
            p.task_index = i;
            try {
                m_func(p);
            } catch (...) {
                // kept for the caller, published by the count below
                if (!m_failed.exchange(true, std::memory_order_relaxed))
                    m_error = std::current_exception();
            }
        }
        m_pending.fetch_sub(1, std::memory_order_acq_rel);
        return true;
    }

    // A worker that found no batch for a while sleeps until the next one or
    // the stop. The sleeper count and the batch number are both sequentially
    // consistent, so either the caller sees the sleeper and wakes it, or the
    // sleeper sees the new batch before it waits.
    void Sleep(uint32_t seen)
    {
        std::unique_lock<std::mutex> sleep(m_sleepMutex);
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        m_wake.wait(sleep, [&] {
            return m_generation.load(std::memory_order_seq_cst) != seen || m_stop.load();
        });
        m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    }

    void WakeSleepers()
    {
        if (m_sleepers.load(std::memory_order_seq_cst) == 0)
            return;
        std::lock_guard<std::mutex> sleep(m_sleepMutex);
        m_wake.notify_all();
    }

    // Waits for a batch after `seen`: spins for a moment after a batch it
    // took part in, else sleeps at once. The stop flag is checked on every
    // turn, so a worker that starts only after the final bump still leaves.
    void WorkerLoop(int index, uint32_t seen)
    {
        t_inBand = true;
        bool spin = false;
        for (;;) {
            timespec t0;
            clock_gettime(CLOCK_MONOTONIC, &t0);
            for (unsigned spins = 0;; ++spins) {
                if (m_stop.load(std::memory_order_acquire))
                    return;
                if (m_generation.load(std::memory_order_acquire) != seen)
                    break;
                if (!spin) {
                    Sleep(seen);
                    continue;
                }
                if ((spins & 63) == 63) {
                    timespec t1;
                    clock_gettime(CLOCK_MONOTONIC, &t1);
                    const long us = (t1.tv_sec - t0.tv_sec) * 1000000L + (t1.tv_nsec - t0.tv_nsec) / 1000L;
                    if (us > kSpinMicroseconds)
                        spin = false;
                }
            }
            seen = m_generation.load(std::memory_order_acquire);
            spin = index < int((m_next.load(std::memory_order_acquire) >> 16) & 0xFFFF);
            while (RunOne(index)) {
            }
        }
    }

    static constexpr long kSpinMicroseconds = 200;
    static thread_local bool t_inBand;

    std::mutex m_dispatch;
    std::vector<std::thread> m_workers;
    std::atomic<uint32_t> m_generation{0};
    // batch (16 bits), bands (16 bits), workers taking part (16 bits), next band (16 bits)
    std::atomic<uint64_t> m_next{0};
    std::atomic<int> m_pending{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
    std::atomic<int> m_sleepers{0};
    // the first exception a band of the batch threw
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_error;

    TaskFunc m_func = nullptr;
    TaskFuncParams m_tmpl{};
    int m_first = 0;
    int m_end = 0;
    bool m_columns = false;
};

thread_local bool BandRunner::t_inBand = false;

} // namespace

namespace {

// The lists of the band drivers that take the thread-pool path, one per
// nesting level on a thread (a wait may run a queued band on the waiting
// thread, and that band may run a driver again). A level's list is made on
// its first use and kept, so later passes queue without allocating.
class SpanList
{
public:
    SpanList()
    {
        if (t_depth == t_lists.size())
            t_lists.push_back(std::make_unique<FutureList>());
        list = t_lists[t_depth++].get();
    }
    ~SpanList() { --t_depth; }
    SpanList(const SpanList&) = delete;
    SpanList& operator=(const SpanList&) = delete;

    FutureList* list;

private:
    static thread_local std::vector<std::unique_ptr<FutureList>> t_lists;
    static thread_local size_t t_depth;
};

thread_local std::vector<std::unique_ptr<FutureList>> SpanList::t_lists;
thread_local size_t SpanList::t_depth = 0;

} // namespace

static void RunSpans(TaskFunc func, const TaskFuncParams* tmpl, int first, int end, int bands, bool columns)
{
    if (!func || !tmpl || end <= first)
        return;
    if (bands <= 0)
        bands = MP_MT_GetBandCount();
    if (MP_GetCalcAbort() == 1)
        return;
    if (BandRunner::Instance().TryRun(func, *tmpl, first, end, bands, columns))
        return;
    // The pool path waits for its own bands only: tasks queued before on the
    // caller's list or group (and their exceptions) stay for their own wait.
    SpanList own;
    FutureList* list = own.list;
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

void MP_MT_RunBands(TaskFunc func, const TaskFuncParams* tmpl, int h, int bands, int)
{
    RunSpans(func, tmpl, 0, h, bands, false);
}

void MP_MT_RunRowRange(TaskFunc func, const TaskFuncParams* tmpl, int first, int end, int bands, int)
{
    RunSpans(func, tmpl, first, end, bands, false);
}

void MP_MT_RunColumnBands(TaskFunc func, const TaskFuncParams* tmpl, int w, int bands, int)
{
    RunSpans(func, tmpl, 0, w, bands, true);
}

void MP_MT_RunOperatorPasses(TaskFunc func, const TaskFuncParams* tmpl, int h,
                             MP_PassProgressFunc progress, void* ctx, int bandsPerThread)
{
    if (!func || !tmpl || h <= 0)
        return;
    const int bands = (bandsPerThread > 1 ? bandsPerThread : 1) * MP_MT_GetBandCount();
    const int passes = MP_CalcOperatorPassCount(h, MP_GetThreadCount());
    for (int j = 0; j < passes; ++j) {
        const int start = MP_PassStart(j, passes, h);
        const int end = MP_PassStart(j + 1, passes, h);
        RunSpans(func, tmpl, start, end, bands, false);
        const float done = float(end) / float(h);
        if (progress)
            progress(done, ctx);
        else
            MP_ReportKernelProgress(done);
    }
}

void MP_StartTimer()
{
    t_timerStart = NowNs();
}

double MP_GetTimerElapsedMs()
{
    return (NowNs() - (t_timerStart < 0.0 ? g_programStart : t_timerStart)) / 1e6;
}

double MP_GetTimestamp()
{
    return NowNs();
}

double MP_GetElapsedMs(double stamp)
{
    return (NowNs() - stamp) / 1e6;
}
