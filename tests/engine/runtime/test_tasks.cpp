#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "tests/support/child_process.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct CountJob
{
    std::atomic<int>* hits;      // per row (or column)
    std::atomic<int>* tasks;
    std::mutex* lock;
    std::vector<std::pair<int, int>>* spans;
};

void CountRows(TaskFuncParams t)
{
    auto* job = static_cast<CountJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        job->hits[y].fetch_add(1);
    job->tasks->fetch_add(1);
    if (job->spans) {
        std::lock_guard<std::mutex> g(*job->lock);
        job->spans->emplace_back(t.y0, t.y1);
    }
}

void CountColumns(TaskFuncParams t)
{
    auto* job = static_cast<CountJob*>(t.job);
    for (int x = t.x0; x < t.x1; ++x)
        job->hits[x].fetch_add(1);
    job->tasks->fetch_add(1);
}

void Nothing(TaskFuncParams) {}

class TaskPool : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MP_UI_SetCalcAbort(0);
        MP_InitThreadCount(8);
    }
};

TEST_F(TaskPool, SinglePassSkipsEmptyBands)
{
    MP_InitThreadCount(8);
    std::vector<std::atomic<int>> hits(5);
    std::atomic<int> tasks{0};
    std::mutex m;
    std::vector<std::pair<int, int>> spans;
    CountJob job{hits.data(), &tasks, &m, &spans};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(CountRows, &tmpl, 5);
    EXPECT_EQ(tasks.load(), 5);
    for (auto& [a, b] : spans)
        EXPECT_EQ(b - a, 1);
    // Band ends of 5 rows over 8 bands: 0, 1, 1, 2, 3, 3, 4, 5.
    const int expected[] = {0, 1, 1, 2, 3, 3, 4, 5};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(MP_BandEnd(i, 5, 8), expected[i - 1]) << i;
}

TEST_F(TaskPool, OperatorPassCounts)
{
    EXPECT_EQ(MP_CalcOperatorPassCount(1000, 64), 1);
    EXPECT_EQ(MP_CalcOperatorPassCount(3000, 4), 11);
    EXPECT_EQ(MP_CalcOperatorPassCount(0, 4), 1);
    EXPECT_EQ(MP_CalcOperatorPassCount(770, 1), 12);
    // Each pass starts where the previous one ended and the last ends at H.
    for (int h : {770, 3000, 3074}) {
        const int p = MP_CalcOperatorPassCount(h, 1);
        EXPECT_EQ(MP_PassStart(0, p, h), 0);
        EXPECT_EQ(MP_PassStart(p, p, h), h);
        for (int j = 0; j < p; ++j)
            EXPECT_LT(MP_PassStart(j, p, h), MP_PassStart(j + 1, p, h));
    }
}

// Every row (and column) is written exactly once, whatever the thread count
// and height, including heights that do not divide evenly.
TEST_F(TaskPool, EveryRowExactlyOnce)
{
    for (int threads : {1, 3, 8, 64}) {
        MP_InitThreadCount(threads);
        for (int h : {1, 63, 385, 1000, 3074}) {
            for (int mode = 0; mode < 3; ++mode) {
                std::vector<std::atomic<int>> hits(h);
                std::atomic<int> tasks{0};
                CountJob job{hits.data(), &tasks, nullptr, nullptr};
                TaskFuncParams tmpl{};
                tmpl.job = &job;
                if (mode == 0)
                    MP_MT_RunBands(CountRows, &tmpl, h);
                else if (mode == 1)
                    MP_MT_RunOperatorPasses(CountRows, &tmpl, h);
                else
                    MP_MT_RunColumnBands(CountColumns, &tmpl, h);
                for (int y = 0; y < h; ++y)
                    ASSERT_EQ(hits[y].load(), 1) << "threads " << threads << " h " << h << " mode " << mode << " row " << y;
                EXPECT_LE(tasks.load(), mode == 1 ? threads * MP_CalcOperatorPassCount(h, threads) : threads);
            }
        }
    }
}

TEST_F(TaskPool, OperatorPassesReportProgress)
{
    MP_InitThreadCount(4);
    std::vector<float> seen;
    std::vector<std::atomic<int>> hits(3000);
    std::atomic<int> tasks{0};
    CountJob job{hits.data(), &tasks, nullptr, nullptr};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunOperatorPasses(
        CountRows, &tmpl, 3000,
        [](float f, void* ctx) { static_cast<std::vector<float>*>(ctx)->push_back(f); }, &seen);
    ASSERT_EQ(seen.size(), 11u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(TaskPool, ListGrowsByDoublingAndKeepsCapacity)
{
    TaskFuncParams p{};
    for (int i = 0; i < 300; ++i)
        MP_MT_RunTask(Nothing, &p);
    EXPECT_EQ(MP_MT_GetTaskListCount(0), 300);
    EXPECT_EQ(MP_MT_GetTaskListCapacity(0), 512);
    MP_MT_WaitForTasks();
    EXPECT_EQ(MP_MT_GetTaskListCount(0), 0);
    EXPECT_EQ(MP_MT_GetTaskListCapacity(0), 512);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MP_MT_RunTaskInGroup(Nothing, &p, 1999), MP_SUCCESS);
    EXPECT_EQ(MP_MT_GetTaskListCount(1999), 3);
    MP_MT_WaitForGroup(1999);
    EXPECT_EQ(MP_MT_GetTaskListCount(1999), 0);
}

TEST_F(TaskPool, GroupOutOfRangeQueuesNothing)
{
    TaskFuncParams p{};
    EXPECT_EQ(MP_MT_RunTaskInGroup(Nothing, &p, -1), MP_BADSIZE);
    EXPECT_EQ(MP_MT_RunTaskInGroup(Nothing, &p, 2000), MP_BADSIZE);
    MP_MT_WaitForGroup(2000);  // harmless
    EXPECT_EQ(MP_MT_GetTaskListCount(2000), -1);
}

// Back-to-back passes with changing band counts: a thread still busy with the
// end of one pass must never run a band of the next one twice or with the old
// pass's rows.
TEST_F(TaskPool, BackToBackPassesWithChangingBandsRunEachRowOnce)
{
    MP_InitThreadCount(8);
    std::atomic<int> bad{0};
    auto passes = [&bad](int seed) {
        for (int round = 0; round < 1000; ++round) {
            const int h = 1 + (round * 37 + seed) % 211;
            const int bands = 1 + (round * 13 + seed) % 70;
            std::vector<std::atomic<int>> hits(h);
            std::atomic<int> tasks{0};
            CountJob job{hits.data(), &tasks, nullptr, nullptr};
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            MP_MT_RunBands(CountRows, &tmpl, h, bands);
            for (int y = 0; y < h; ++y)
                if (hits[y].load() != 1)
                    bad.fetch_add(1);
            if (tasks.load() != std::min(h, bands))
                bad.fetch_add(1);
        }
    };
    // a second driver on another thread at the same time
    std::thread other(passes, 5);
    passes(0);
    other.join();
    EXPECT_EQ(bad.load(), 0);
}

namespace {
struct NestedJob
{
    std::atomic<int>* hits;  // rows x 16 cells
};

void NestedCells(TaskFuncParams t)
{
    auto* row = static_cast<std::atomic<int>*>(t.job);
    for (int x = t.x0; x < t.x1; ++x)
        row[x].fetch_add(1);
}

void NestedRows(TaskFuncParams t)
{
    auto* job = static_cast<NestedJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        TaskFuncParams inner{};
        inner.job = job->hits + y * 16;
        MP_MT_RunColumnBands(NestedCells, &inner, 16, 4);
    }
}
} // namespace

// A band that itself runs a banded driver (an operator calling a blur) must
// neither deadlock nor lose work.
TEST_F(TaskPool, DriversInsideBandsRunToTheEnd)
{
    MP_InitThreadCount(8);
    constexpr int kRows = 64;
    std::vector<std::atomic<int>> hits(kRows * 16);
    NestedJob job{hits.data()};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(NestedRows, &tmpl, kRows);
    for (int i = 0; i < kRows * 16; ++i)
        ASSERT_EQ(hits[i].load(), 1) << i;
}

TEST_F(TaskPool, BandsOfAnUnknownGroupStillRun)
{
    for (int group : {-1, 0, 5, 1999, 2000, 2500}) {
        std::vector<std::atomic<int>> hits(97);
        std::atomic<int> tasks{0};
        CountJob job{hits.data(), &tasks, nullptr, nullptr};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(CountRows, &tmpl, 97, 0, group);
        for (int y = 0; y < 97; ++y)
            ASSERT_EQ(hits[y].load(), 1) << "group " << group << " row " << y;
    }
}

TEST_F(TaskPool, AbortQueuesNothing)
{
    std::vector<std::atomic<int>> hits(100);
    std::atomic<int> tasks{0};
    CountJob job{hits.data(), &tasks, nullptr, nullptr};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_UI_SetCalcAbort(1);
    MP_MT_RunTask(CountRows, &tmpl);
    EXPECT_EQ(MP_MT_GetTaskListCount(0), 0);
    MP_MT_RunBands(CountRows, &tmpl, 100);
    MP_MT_RunOperatorPasses(CountRows, &tmpl, 100);
    MP_MT_WaitForTasks();
    EXPECT_EQ(tasks.load(), 0);
    MP_UI_SetCalcAbort(0);
}

// Drivers called from two threads at once (loader and GUI thread) each get
// their own task list and their own rows.
TEST_F(TaskPool, ConcurrentCallersStaySeparate)
{
    MP_InitThreadCount(8);
    constexpr int kH = 2000, kRounds = 20;
    auto worker = [](std::atomic<int>* hits, std::atomic<int>* tasks, int group) {
        CountJob job{hits, tasks, nullptr, nullptr};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        for (int r = 0; r < kRounds; ++r)
            MP_MT_RunBands(CountRows, &tmpl, kH, 0, group);
    };
    std::vector<std::atomic<int>> a(kH), b(kH), c(kH);
    std::atomic<int> ta{0}, tb{0}, tc{0};
    std::thread t1(worker, a.data(), &ta, -1);
    std::thread t2(worker, b.data(), &tb, -1);
    std::thread t3(worker, c.data(), &tc, 7);
    t1.join();
    t2.join();
    t3.join();
    for (int y = 0; y < kH; ++y) {
        ASSERT_EQ(a[y].load(), kRounds);
        ASSERT_EQ(b[y].load(), kRounds);
        ASSERT_EQ(c[y].load(), kRounds);
    }
}

namespace {
struct ThreadJob
{
    std::mutex* lock;
    std::set<std::thread::id>* ids;
};

void NoteThread(TaskFuncParams t)
{
    auto* job = static_cast<ThreadJob*>(t.job);
    {
        std::lock_guard<std::mutex> g(*job->lock);
        job->ids->insert(std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
}

// Threads that ran bands during twenty passes of 32 bands each.
size_t ThreadsOfTwentyPasses()
{
    std::mutex m;
    std::set<std::thread::id> ids;
    ThreadJob job{&m, &ids};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    for (int pass = 0; pass < 20; ++pass)
        MP_MT_RunBands(NoteThread, &tmpl, 256, 32);
    return ids.size();
}
} // namespace

// The thread setting bounds the threads of a pass, also below the core count,
// and a new setting holds from the next pass on.
TEST_F(TaskPool, ThreadSettingBoundsThePass)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const size_t cores = size_t(std::max(1, CPU_COUNT(&allowed)));
    for (int threads : {1, 2, 3, 1, 8, 2}) {
        MP_InitThreadCount(threads);
        const size_t used = ThreadsOfTwentyPasses();
        EXPECT_LE(used, std::min(size_t(threads), cores)) << threads << " threads";
        EXPECT_GE(used, 1u);
    }
}

namespace {
struct BandFailure : std::runtime_error
{
    explicit BandFailure(int i) : std::runtime_error("band failed"), index(i) {}
    int index;
};

// Bands that count their start and their normal end. The throwing band
// throws at once; the others sleep first, so a driver that returns before
// every band has ended finds some of them unfinished.
struct ThrowJob
{
    int thrower = -1;                 // task index that throws; -2: every band
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    // with `workerOnly` / `callerOnly` the first band on such a thread throws
    std::thread::id caller;
    bool workerOnly = false;
    bool callerOnly = false;
    std::atomic<bool> thrown{false};
    std::atomic<bool> thrownOnWorker{false};
};

void ThrowOrFinish(TaskFuncParams t)
{
    auto* job = static_cast<ThrowJob*>(t.job);
    job->started.fetch_add(1);
    bool fail = job->thrower == -2 || t.task_index == job->thrower;
    if (job->workerOnly || job->callerOnly) {
        const bool onCaller = std::this_thread::get_id() == job->caller;
        fail = (job->workerOnly ? !onCaller : onCaller) && !job->thrown.exchange(true);
    }
    if (fail) {
        job->thrownOnWorker.store(std::this_thread::get_id() != job->caller);
        throw BandFailure(t.task_index);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job->finished.fetch_add(1);
}

// Thread count of passes after a failed one: still the setting's, bounded by
// the cores, and more than one where both allow it.
void ExpectParallelPasses(int threads)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const size_t bound = std::min(size_t(threads), size_t(std::max(1, CPU_COUNT(&allowed))));
    MP_InitThreadCount(threads);
    const size_t used = ThreadsOfTwentyPasses();
    EXPECT_LE(used, bound) << threads << " threads";
    EXPECT_GE(used, std::min<size_t>(2, bound)) << threads << " threads";
}
} // namespace

// A band that throws: the exception reaches the caller only once every other
// band has ended, whichever band throws on one or several threads, and the
// passes after it run as before.
TEST_F(TaskPool, ThrowingBandReachesTheCallerAfterEveryBand)
{
    constexpr int kBands = 6;
    for (int threads : {1, 4}) {
        for (int thrower = 0; thrower < kBands; ++thrower) {
            SCOPED_TRACE(testing::Message() << threads << " threads, band " << thrower << " throws");
            MP_InitThreadCount(threads);
            ThrowJob job;
            job.thrower = thrower;
            job.caller = std::this_thread::get_id();
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            int caught = -1;
            try {
                MP_MT_RunBands(ThrowOrFinish, &tmpl, kBands, kBands);
            } catch (const BandFailure& e) {
                caught = e.index;
                EXPECT_EQ(job.started.load(), kBands);
                EXPECT_EQ(job.finished.load(), kBands - 1);
            }
            EXPECT_EQ(caught, thrower);
            // nothing left over for the next pass
            ThrowJob clean;
            tmpl.job = &clean;
            EXPECT_NO_THROW(MP_MT_RunBands(ThrowOrFinish, &tmpl, kBands, kBands));
            EXPECT_EQ(clean.finished.load(), kBands);
            ExpectParallelPasses(3);
        }
    }
}

// The throw on a worker thread and on the calling thread for certain (a pass
// is repeated until the band of that thread was taken).
TEST_F(TaskPool, ThrowOnAWorkerOrTheCallerThread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    for (bool onWorker : {true, false}) {
        if (onWorker && CPU_COUNT(&allowed) < 2)
            continue;
        SCOPED_TRACE(onWorker ? "worker" : "caller");
        MP_InitThreadCount(4);
        bool thrown = false;
        for (int pass = 0; pass < 200 && !thrown; ++pass) {
            ThrowJob job;
            job.caller = std::this_thread::get_id();
            job.workerOnly = onWorker;
            job.callerOnly = !onWorker;
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            try {
                MP_MT_RunBands(ThrowOrFinish, &tmpl, 16, 16);
            } catch (const BandFailure&) {
                thrown = true;
                EXPECT_EQ(job.thrownOnWorker.load(), onWorker);
                EXPECT_EQ(job.started.load(), 16);
                EXPECT_EQ(job.finished.load(), 15);
            }
        }
        EXPECT_TRUE(thrown);
        ExpectParallelPasses(4);
    }
}

// Every band throws: the caller gets one of them, after all bands ended, and
// the next wait or pass has nothing left to throw.
TEST_F(TaskPool, OfManyExceptionsTheCallerGetsOne)
{
    MP_InitThreadCount(4);
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "task list" : "bands");
        ThrowJob job;
        job.thrower = -2;
        job.caller = std::this_thread::get_id();
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        int caught = 0;
        try {
            if (listed) {
                for (int i = 0; i < 8; ++i) {
                    tmpl.task_index = i;
                    MP_MT_RunTask(ThrowOrFinish, &tmpl);
                }
                MP_MT_WaitForTasks();
            } else {
                MP_MT_RunBands(ThrowOrFinish, &tmpl, 8, 8);
            }
        } catch (const BandFailure& e) {
            ++caught;
            EXPECT_GE(e.index, 0);
            EXPECT_LT(e.index, 8);
        }
        EXPECT_EQ(caught, 1);
        EXPECT_EQ(job.started.load(), 8);
        EXPECT_EQ(MP_MT_GetTaskListCount(0), 0);
        EXPECT_NO_THROW(MP_MT_WaitForTasks());
        ThrowJob clean;
        tmpl.job = &clean;
        tmpl.task_index = 0;
        EXPECT_NO_THROW(MP_MT_RunBands(ThrowOrFinish, &tmpl, 8, 8));
        EXPECT_EQ(clean.finished.load(), 8);
    }
}

namespace {
struct NestedThrowJob
{
    ThrowJob inner;                   // the cells; one of them throws
    std::atomic<int> started{0};      // outer bands
    std::atomic<int> finished{0};
};

void RowsOfThrowingCells(TaskFuncParams t)
{
    auto* job = static_cast<NestedThrowJob*>(t.job);
    job->started.fetch_add(1);
    TaskFuncParams inner{};
    inner.job = &job->inner;
    inner.y0 = t.y0;
    MP_MT_RunColumnBands(
        [](TaskFuncParams c) {
            c.task_index += c.y0 * 4;  // cells numbered row by row
            ThrowOrFinish(c);
        },
        &inner, 4, 4);
    job->finished.fetch_add(1);
}
} // namespace

// The other ways to run bands hand a band's exception to their caller the
// same way, after every band (or task) has ended; so does a band driver run
// inside a band.
TEST_F(TaskPool, EveryBandDriverHandsOnTheException)
{
    struct Case
    {
        const char* name;
        int tasks;  // bands or tasks the run starts; 0: the default band count
        void (*run)(TaskFuncParams* tmpl);
    };
    const Case cases[] = {
        {"row range", 6, [](TaskFuncParams* t) { MP_MT_RunRowRange(ThrowOrFinish, t, 10, 16, 6); }},
        {"column bands", 6, [](TaskFuncParams* t) { MP_MT_RunColumnBands(ThrowOrFinish, t, 6, 6); }},
        {"operator passes", 0,
         [](TaskFuncParams* t) { MP_MT_RunOperatorPasses(ThrowOrFinish, t, 64); }},
        {"tasks", 6,
         [](TaskFuncParams* t) {
             for (int i = 0; i < 6; ++i) {
                 t->task_index = i;
                 MP_MT_RunTask(ThrowOrFinish, t);
             }
             MP_MT_WaitForTasks();
         }},
        {"group", 6,
         [](TaskFuncParams* t) {
             for (int i = 0; i < 6; ++i) {
                 t->task_index = i;
                 MP_MT_RunTaskInGroup(ThrowOrFinish, t, 9);
             }
             MP_MT_WaitForGroup(9);
         }},
        {"bands of a second caller", 6,
         [](TaskFuncParams* t) {
             // the band runner held by another pass: this one takes the task list
             std::atomic<bool> go{false}, inPass{false};
             std::thread other([&] {
                 struct Hold
                 {
                     std::atomic<bool>* go;
                     std::atomic<bool>* inPass;
                 } hold{&go, &inPass};
                 TaskFuncParams h{};
                 h.job = &hold;
                 MP_MT_RunBands(
                     [](TaskFuncParams b) {
                         auto* hd = static_cast<Hold*>(b.job);
                         hd->inPass->store(true);
                         while (!hd->go->load())
                             std::this_thread::yield();
                     },
                     &h, 1, 1);
             });
             while (!inPass.load())
                 std::this_thread::yield();
             try {
                 MP_MT_RunBands(ThrowOrFinish, t, 6, 6);
             } catch (...) {
                 go.store(true);
                 other.join();
                 throw;
             }
             go.store(true);
             other.join();
         }},
    };
    for (int threads : {1, 4}) {
        MP_InitThreadCount(threads);
        for (const Case& c : cases) {
            const int tasks = c.tasks > 0 ? c.tasks : MP_MT_GetBandCount();  // 64 rows: one pass
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            ThrowJob job;
            job.thrower = tasks - 1;
            job.caller = std::this_thread::get_id();
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            bool caught = false;
            try {
                c.run(&tmpl);
            } catch (const BandFailure& e) {
                caught = true;
                EXPECT_EQ(e.index, tasks - 1);
                EXPECT_EQ(job.started.load(), tasks);
                EXPECT_EQ(job.finished.load(), tasks - 1);
            }
            EXPECT_TRUE(caught);
        }

        NestedThrowJob nested;
        nested.inner.thrower = 2 * 4 + 1;
        nested.inner.caller = std::this_thread::get_id();
        TaskFuncParams tmpl{};
        tmpl.job = &nested;
        bool caught = false;
        try {
            MP_MT_RunBands(RowsOfThrowingCells, &tmpl, 4, 4);
        } catch (const BandFailure&) {
            caught = true;
            EXPECT_EQ(nested.started.load(), 4);
            EXPECT_EQ(nested.finished.load(), 3);
            EXPECT_EQ(nested.inner.started.load(), 16);
            EXPECT_EQ(nested.inner.finished.load(), 15);
        }
        EXPECT_TRUE(caught) << "nested, " << threads << " threads";
        ExpectParallelPasses(threads);
    }
}

namespace {

// Cells counted per row, computed by a band driver inside a band.
void RowsOfCountedCells(TaskFuncParams t)
{
    auto* job = static_cast<CountJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        CountJob inner{job->hits + y * 8, job->tasks, nullptr, nullptr};
        TaskFuncParams cells{};
        cells.job = &inner;
        MP_MT_RunColumnBands(CountColumns, &cells, 8, 4);
    }
}

// The band runner held by a pass on another thread for the life of this object.
class HeldBandRunner
{
public:
    HeldBandRunner()
    {
        m_thread = std::thread([this] {
            TaskFuncParams h{};
            h.job = this;
            MP_MT_RunBands(
                [](TaskFuncParams b) {
                    auto* self = static_cast<HeldBandRunner*>(b.job);
                    self->m_inPass.store(true);
                    while (!self->m_release.load())
                        std::this_thread::yield();
                },
                &h, 1, 1);
        });
        while (!m_inPass.load())
            std::this_thread::yield();
    }
    ~HeldBandRunner()
    {
        m_release.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_inPass{false}, m_release{false};
    std::thread m_thread;
};

} // namespace

// A task that threw stays with its own list or group: band drivers run before
// its wait (inside a band, or beside another thread's pass, so on the thread
// pool) neither throw it nor lose their rows, and its own wait throws it.
TEST_F(TaskPool, AQueuedTasksExceptionWaitsForItsOwnWait)
{
    struct Case
    {
        const char* name;
        int group;            // 0: MP_MT_RunTask and MP_MT_WaitForTasks
        bool held;            // the band runner held by another thread
        bool nested;          // the driver runs inside a band
    };
    const Case cases[] = {
        {"inside a band", 0, false, true},
        {"beside another pass", 0, true, false},
        {"beside another pass, inside a band", 0, true, true},
        {"group, inside a band", 11, false, true},
        {"group, beside another pass", 11, true, false},
    };
    for (int threads : {1, 4}) {
        MP_InitThreadCount(threads);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            ThrowJob failing;
            failing.thrower = 0;
            TaskFuncParams task{};
            task.job = &failing;
            if (c.group == 0)
                MP_MT_RunTask(ThrowOrFinish, &task);
            else
                ASSERT_EQ(MP_MT_RunTaskInGroup(ThrowOrFinish, &task, c.group), MP_SUCCESS);
            while (failing.started.load() == 0)  // it has run, or is running
                std::this_thread::yield();

            constexpr int kRows = 16;
            std::vector<std::atomic<int>> hits(kRows * 8);
            std::atomic<int> tasks{0};
            CountJob job{hits.data(), &tasks, nullptr, nullptr};
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            {
                std::unique_ptr<HeldBandRunner> held;
                if (c.held)
                    held = std::make_unique<HeldBandRunner>();
                if (c.nested)
                    EXPECT_NO_THROW(MP_MT_RunBands(RowsOfCountedCells, &tmpl, kRows, 4, c.group));
                else
                    EXPECT_NO_THROW(MP_MT_RunColumnBands(CountColumns, &tmpl, kRows * 8, 4, c.group));
            }
            for (int i = 0; i < kRows * 8; ++i)
                ASSERT_EQ(hits[size_t(i)].load(), 1) << i;

            bool caught = false;
            try {
                if (c.group == 0)
                    MP_MT_WaitForTasks();
                else
                    MP_MT_WaitForGroup(c.group);
            } catch (const BandFailure& e) {
                caught = e.index == 0;
            }
            EXPECT_TRUE(caught);
            EXPECT_NO_THROW(MP_MT_WaitForTasks());
            EXPECT_NO_THROW(MP_MT_WaitForGroup(c.group));
        }
    }
}

// A band that throws inside a band driver run inside a band (on the thread
// pool, beside another thread's pass or not) surfaces at that inner driver;
// the outer driver and a task queued before see nothing of it.
TEST_F(TaskPool, ABandsExceptionSurfacesAtTheNestedDriverThatRanIt)
{
    struct InnerJob
    {
        ThrowJob cells;                 // the cell of row 2, column 1 throws
        std::atomic<int> caughtAt{-1};  // the row whose inner driver threw
        std::atomic<int> rows{0};
    };
    for (bool held : {false, true}) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << (held ? "beside another pass, " : "") << threads << " threads");
            MP_InitThreadCount(threads);
            std::atomic<int> quietHits{0}, quietTasks{0};
            CountJob quiet{&quietHits, &quietTasks, nullptr, nullptr};
            TaskFuncParams queued{};
            queued.job = &quiet;
            queued.y1 = 1;
            MP_MT_RunTask(CountRows, &queued);

            InnerJob job;
            job.cells.thrower = 2 * 4 + 1;
            TaskFuncParams tmpl{};
            tmpl.job = &job;
            {
                std::unique_ptr<HeldBandRunner> hold;
                if (held)
                    hold = std::make_unique<HeldBandRunner>();
                EXPECT_NO_THROW(MP_MT_RunBands(
                    [](TaskFuncParams t) {
                        auto* j = static_cast<InnerJob*>(t.job);
                        TaskFuncParams inner{};
                        inner.job = &j->cells;
                        inner.y0 = t.y0;
                        try {
                            MP_MT_RunColumnBands(
                                [](TaskFuncParams cell) {
                                    cell.task_index += cell.y0 * 4;
                                    ThrowOrFinish(cell);
                                },
                                &inner, 4, 4);
                        } catch (const BandFailure& e) {
                            if (e.index == 2 * 4 + 1)
                                j->caughtAt.store(t.y0);
                        }
                        j->rows.fetch_add(1);
                    },
                    &tmpl, 4, 4));
            }
            EXPECT_EQ(job.caughtAt.load(), 2);
            EXPECT_EQ(job.rows.load(), 4);
            EXPECT_EQ(job.cells.finished.load(), 15);
            EXPECT_NO_THROW(MP_MT_WaitForTasks());
            EXPECT_EQ(quietTasks.load(), 1);
        }
    }
}

// Started on one core (as under taskset), a pass runs on the calling thread
// alone whatever the thread setting: no workers compete for that core.
TEST_F(TaskPool, PassesStayOnTheCoresTheProcessMayUse)
{
    if (qEnvironmentVariableIsSet("TARVO_TEST_ONE_CORE")) {
        MP_InitThreadCount(8);
        EXPECT_EQ(ThreadsOfTwentyPasses(), 1u);
        return;
    }
    TestSupport::SChildOptions options;
    options.env.insert(QStringLiteral("TARVO_TEST_ONE_CORE"), QStringLiteral("1"));
    options.merged = true;
    options.oneCore = true;
    const TestSupport::SChildRun child = TestSupport::RunChild(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=TaskPool.PassesStayOnTheCoresTheProcessMayUse")}, options);
    ASSERT_TRUE(child.finished) << child.error.toStdString();
    const QString out = QString::fromLocal8Bit(child.out);
    EXPECT_EQ(child.exitCode, 0) << out.right(2000).toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << out.right(2000).toStdString();
}

namespace {

// Plain fields: in the sanitizer build every access is checked.
struct StampJob
{
    int stamp;
    int rows[64];
};

void StampRows(TaskFuncParams t)
{
    auto* job = static_cast<StampJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        job->rows[y] += job->stamp;
}

// Band batches over job blocks on the caller's stack, each block at the
// place of the one before; every row is stamped once per batch.
void RunStampBatches(int first, int last)
{
    for (int batch = first; batch <= last; ++batch) {
        StampJob job{batch, {}};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(StampRows, &tmpl, 64, 16);
        for (int y = 0; y < 64; ++y)
            ASSERT_EQ(job.rows[y], batch) << "batch " << batch << " row " << y;
    }
}

} // namespace

// The thread sanitizer still sees the batches handed to the band workers and
// back after the test started a child process (after a QProcess start it
// lost the calling thread's hand-offs and reported the reused job blocks).
TEST_F(TaskPool, BandBatchesAfterAChildProcessStartAreHandedOverInOrder)
{
    MP_InitThreadCount(4);
    RunStampBatches(1, 50);
    const TestSupport::SChildRun child = TestSupport::RunChild(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(child.Ok()) << child.error.toStdString();
    RunStampBatches(51, 1000);
}

// A process that runs one band pass and returns from main must exit, however
// its band workers stand at that moment.
TEST(BandRunnerExit, ShortLivedProcessesAlwaysExit)
{
    int hung = 0, failed = 0;
    for (int run = 0; run < 200; ++run) {
        TestSupport::SChildOptions options;
        options.timeoutMs = 20000;  // then it is killed
        const TestSupport::SChildRun p =
            TestSupport::RunChild(QStringLiteral(TARVO_BAND_PASS_EXIT), {QString::number(run % 2 ? 8 : 4)}, options);
        ASSERT_TRUE(p.started) << p.error.toStdString();
        if (!p.finished) {
            if (++hung == 3)
                break;
            continue;
        }
        if (!p.normalExit || p.exitCode != 0)
            ++failed;
    }
    EXPECT_EQ(hung, 0);
    EXPECT_EQ(failed, 0);
}

TEST(EngineTimer, ElapsedIsSmallAndNonNegative)
{
    const double stamp = MP_GetTimestamp();
    const double ms = MP_GetElapsedMs(stamp);
    EXPECT_GE(ms, 0.0);
    EXPECT_LT(ms, 1000.0);
    MP_StartTimer();
    EXPECT_GE(MP_GetTimerElapsedMs(), 0.0);
}

// Each thread times from its own start: a second thread starting its timer
// halfway must not shorten the first thread's reading.
TEST(EngineTimer, EachThreadKeepsItsOwnStart)
{
    std::atomic<bool> started{false};
    double firstMs = 0.0;
    std::thread first([&] {
        MP_StartTimer();
        started.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        firstMs = MP_GetTimerElapsedMs();
    });
    while (!started.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    MP_StartTimer();
    first.join();
    EXPECT_GE(firstMs, 80.0);
    EXPECT_LT(MP_GetTimerElapsedMs(), 1000.0);
}

} // namespace
