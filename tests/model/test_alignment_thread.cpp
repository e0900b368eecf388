/*
 * Checks how the worker pool schedules its jobs and what the exposure jobs do to their buffers.
 * The tests build small exposures in memory, hand each worker a job code and an exposure pointer,
 * and call Run, which returns once the workers have finished, so results are read without further
 * waiting. Order and overlap are measured by a trace hooked to the thread signals, which has to be
 * attached after the last worker is added and before Run. The final test never runs its pool and
 * only inspects the row ranges given to the workers.
 */
#include "model/alignment_thread.h"
#include "model/exposure.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <QMutex>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// Start and finish order of every worker of a pool, taken from QThread's own
// signals (emitted on the worker thread, so the lambdas run there).
struct SJobTrace
{
    // Start and finish events draw their numbers from this one counter, so any two events of
    // different workers can be compared: the smaller number came first.
    std::atomic<int> clock{0};
    std::atomic<int> running{0};
    // Highest value that running has reached.
    std::atomic<int> peak{0};
    // written on the worker threads: atomics, so the test's reads need no
    // ordering of Qt's
    std::vector<std::atomic<int>> started;
    std::vector<std::atomic<int>> finished;

    // Sizes the arrays from the workers present now, so a worker added later is not traced. The
    // lambdas hold a pointer to this trace, which must therefore stay alive and in place until the
    // pool has run.
    void Watch(CAlignmentThreadPool& pool)
    {
        // Atomics can't be copied or moved, so the vector can't grow; a new one of the final size
        // is built and moved in whole.
        started = std::vector<std::atomic<int>>(size_t(pool.m_vThreads.size()));
        finished = std::vector<std::atomic<int>>(size_t(pool.m_vThreads.size()));
        for (size_t i = 0; i < started.size(); ++i) {
            // Clock values begin at 0, so -1 means that the event never happened.
            started[i] = -1;
            finished[i] = -1;
        }
        for (int i = 0; i < pool.m_vThreads.size(); ++i) {
            CAlignmentThread* t = pool.m_vThreads[i];
            QObject::connect(t, &QThread::started, [this, i] {
                started[i] = clock++;
                const int now = ++running;
                int p = peak.load();
                // Raises peak to now without losing a higher value from another worker. A failed
                // exchange reloads p: if peak was 3 and workers arrive with 4 and 5, and 5 is
                // stored first, the one with 4 then sees p = 5 and leaves the loop.
                while (now > p && !peak.compare_exchange_weak(p, now)) {
                }
            });
            QObject::connect(t, &QThread::finished, [this, i] {
                --running;
                finished[i] = clock++;
            });
        }
    }
};

// A small exposure with distinct pixel values, built without a file.
std::unique_ptr<CExposure> MakeExposure(int w, int h, int pw, int ph, int seed)
{
    // The sizes are set before Allocate, which takes no arguments and has to find them in the
    // object. Returns null when allocation fails.
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iPreviewWidth = pw;
    e->m_iPreviewHeight = ph;
    if (!e->Allocate())
        return nullptr;
    // The seed shifts every value, so exposures of the same size but different seeds differ. At
    // the sizes used here the values stay below 65536 and don't repeat within an image, so a moved
    // pixel shows.
    for (int i = 0; i < w * h * 3; ++i)
        e->m_pImage[i] = uint16_t(i * 7 + seed);
    for (int i = 0; i < w * h; ++i)
        e->m_pManualWeight[i] = int16_t(i - 300 + seed);
    for (int i = 0; i < pw * ph * 3; ++i)
        e->m_pPreview[i] = uint16_t(i * 3 + seed);
    // The preview buffers get patterns of their own rather than a reduced copy of the full ones,
    // so a rebuilt preview can be told from an untouched one.
    for (int i = 0; i < pw * ph; ++i)
        e->m_pManualWeightPreview[i] = int16_t(-i + seed);
    return e;
}

class AlignmentThreadPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetMultithreadCompression(1);
    }
    // The setting is global to the process; one test leaves it at 0, and this puts it back even
    // when an assertion ends a test early.
    void TearDown() override { MP_UI_SetMultithreadCompression(1); }
};

TEST_F(AlignmentThreadPool, ParallelLimitIgnoresTheChunkModeSetting)
{
    MP_UI_SetMultithreadCompression(1);
    // A fresh pool is made after each change of the setting, so a limit derived from it at
    // construction would show up here.
    EXPECT_EQ(CAlignmentThreadPool().m_iMaxParallel, 64);
    MP_UI_SetMultithreadCompression(0);
    EXPECT_EQ(CAlignmentThreadPool().m_iMaxParallel, 64);
}

TEST_F(AlignmentThreadPool, EmptyPoolReturnsAtOnce)
{
    CAlignmentThreadPool pool;
    pool.Run();
    EXPECT_TRUE(pool.m_vThreads.isEmpty());
}

TEST_F(AlignmentThreadPool, HundredJobsRunInWavesOfSixtyFour)
{
    // The workers hold plain pointers to the exposures. Declared before the pool, the vector is
    // destroyed after it.
    std::vector<std::unique_ptr<CExposure>> exposures;
    CAlignmentThreadPool pool;
    ASSERT_EQ(pool.m_iMaxParallel, 64);
    for (int i = 0; i < 100; ++i) {
        exposures.push_back(MakeExposure(40, 30, 20, 15, i));
        ASSERT_TRUE(exposures.back());
        CAlignmentThread* t = pool.AddThread(eJOB_ROTATE_LEFT);
        t->m_pExposure = exposures.back().get();
        t->m_iIndex = i;
    }
    SJobTrace trace;
    trace.Watch(pool);
    pool.Run();

    int lastFinishFirstWave = -1;
    // Larger than any clock value: 100 workers with two events each give 0 to 199.
    int firstStartSecondWave = 1 << 30;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(pool.m_vThreads[i]->isFinished()) << i;
        ASSERT_GE(trace.started[i].load(), 0) << i;
        ASSERT_GT(trace.finished[i].load(), trace.started[i].load()) << i;
        if (i < 64)
            lastFinishFirstWave = std::max(lastFinishFirstWave, trace.finished[i].load());
        else
            firstStartSecondWave = std::min(firstStartSecondWave, trace.started[i].load());
        EXPECT_EQ(pool.m_vThreads[i]->m_iIndex, i);
        EXPECT_EQ(exposures[i]->m_iWidth, 30);
        EXPECT_EQ(exposures[i]->m_iHeight, 40);
    }
    // The 100 jobs split into 64 and 36, and the second group may start only when the whole first
    // group is done. A pool that refilled each free place at once would fail here.
    EXPECT_LT(lastFinishFirstWave, firstStartSecondWave);
    // Only an upper bound, since short jobs may end before the last of their wave has started.
    EXPECT_LE(trace.peak.load(), 64);
}

TEST_F(AlignmentThreadPool, OneAtATimeRunsStrictlyInOrder)
{
    CAlignmentThreadPool pool;
    pool.m_iMaxParallel = 1;
    std::vector<std::unique_ptr<CExposure>> exposures;
    for (int i = 0; i < 12; ++i) {
        // Even jobs flip and odd ones mirror, each on its own exposure, so the order seen comes
        // from the limit of 1 and not from shared data.
        exposures.push_back(MakeExposure(16, 9, 8, 4, i));
        pool.AddThread(i % 2 ? eJOB_MIRROR : eJOB_FLIP)->m_pExposure = exposures.back().get();
    }
    SJobTrace trace;
    trace.Watch(pool);
    pool.Run();
    EXPECT_EQ(trace.peak.load(), 1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_LT(trace.started[i].load(), trace.finished[i].load()) << i;
        // The first worker has no predecessor; each later one must start after the one before it
        // has finished.
        if (i > 0) {
            EXPECT_LT(trace.finished[i - 1].load(), trace.started[i].load()) << i;
        }
    }
}

TEST_F(AlignmentThreadPool, CodesWithoutAJobFinishWithResultZero)
{
    const int codes[] = {0, 12, 24, 30, 34, -1, 1000};
    CAlignmentThreadPool pool;
    auto exposure = MakeExposure(6, 4, 3, 2, 1);
    const std::vector<uint16_t> before(exposure->m_pImage, exposure->m_pImage + 6 * 4 * 3);
    // All workers share one exposure, which works only because none of these codes touches it; the
    // comparison with the copy at the end checks that.
    for (int code : codes)
        pool.AddThread(code)->m_pExposure = exposure.get();
    pool.Run();
    for (int i = 0; i < pool.m_vThreads.size(); ++i) {
        EXPECT_TRUE(pool.m_vThreads[i]->isFinished()) << codes[i];
        EXPECT_EQ(pool.m_vThreads[i]->m_iResult, 0) << codes[i];
        EXPECT_EQ(pool.m_vThreads[i]->m_iJob, codes[i]);
    }
    EXPECT_EQ(std::vector<uint16_t>(exposure->m_pImage, exposure->m_pImage + 6 * 4 * 3), before);
}

// Each job has its own exposure: jobs of one run work in parallel.
TEST_F(AlignmentThreadPool, SecondRunStartsOnlyNewWorkers)
{
    constexpr int kW = 10, kH = 6;
    // Copies the pixels out for comparison. The fixed length holds because mirroring keeps the
    // width and height.
    auto pixels = [](const CExposure& e) {
        return std::vector<uint16_t>(e.m_pImage, e.m_pImage + kW * kH * 3);
    };
    std::vector<std::unique_ptr<CExposure>> exposures;
    std::vector<std::vector<uint16_t>> originals;
    for (int i = 0; i < 4; ++i) {
        exposures.push_back(MakeExposure(kW, kH, 5, 3, 3 + i));
        ASSERT_TRUE(exposures.back());
        originals.push_back(pixels(*exposures.back()));
    }
    CAlignmentThreadPool pool;
    for (int i = 0; i < 3; ++i)
        pool.AddThread(eJOB_MIRROR)->m_pExposure = exposures[i].get();
    std::atomic<int> starts{0};
    auto watch = [&starts](CAlignmentThread* t) {
        QObject::connect(t, &QThread::started, [&starts] { ++starts; });
    };
    // Signals are not replayed, so the connection has to be made before Run. The worker added
    // later needs its own call to watch.
    for (CAlignmentThread* t : pool.m_vThreads)
        watch(t);
    pool.Run();
    EXPECT_EQ(starts.load(), 3);
    std::vector<std::vector<uint16_t>> mirrored;
    for (int i = 0; i < 3; ++i) {
        mirrored.push_back(pixels(*exposures[i]));
        EXPECT_NE(mirrored[i], originals[i]) << i;
    }

    // Mirroring twice would restore the original picture, so a repeated job would show both in the
    // start count and in the comparison with the mirrored copies.
    pool.Run();   // nothing new: no exposure is mirrored back
    EXPECT_EQ(starts.load(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixels(*exposures[i]), mirrored[i]) << i;

    CAlignmentThread* added = pool.AddThread(eJOB_MIRROR);
    added->m_pExposure = exposures[3].get();
    watch(added);
    pool.Run();
    EXPECT_EQ(starts.load(), 4);
    EXPECT_TRUE(added->isFinished());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixels(*exposures[i]), mirrored[i]) << i;
    EXPECT_NE(pixels(*exposures[3]), originals[3]);
}

TEST_F(AlignmentThreadPool, RotationJobsOfTwoPoolsCancelOut)
{
    std::vector<std::unique_ptr<CExposure>> exposures;
    std::vector<std::vector<uint16_t>> images;
    for (int i = 0; i < 8; ++i) {
        // Widths run from 13 to 20 against a height of 7, so no image is square and a turn that
        // failed to swap the sides would be noticed.
        exposures.push_back(MakeExposure(13 + i, 7, 6, 3, i));
        images.emplace_back(exposures.back()->m_pImage,
                            exposures.back()->m_pImage + (13 + i) * 7 * 3);
    }
    // One pool per direction: the left turn must not begin before the right turn of the same
    // exposure is complete, and Run guarantees that between the two passes.
    for (int job : {eJOB_ROTATE_RIGHT, eJOB_ROTATE_LEFT}) {
        CAlignmentThreadPool pool;
        for (auto& e : exposures)
            pool.AddThread(job)->m_pExposure = e.get();
        pool.Run();
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(exposures[i]->m_iWidth, 13 + i);
        EXPECT_EQ(std::vector<uint16_t>(exposures[i]->m_pImage,
                                        exposures[i]->m_pImage + (13 + i) * 7 * 3),
                  images[i]);
    }
}

TEST_F(AlignmentThreadPool, PreviewJobsRebuildFromTheFullBuffers)
{
    struct Case { int job; bool image; bool weights; };
    const Case cases[] = {
        {eJOB_REBUILD_PREVIEWS, true, true},
        {eJOB_REBUILD_PREVIEWS_LOADED, true, true},
        {eJOB_REBUILD_PREVIEW_WEIGHTS, false, true},
    };
    const int w = 50, h = 30, pw = 20, ph = 12;
    for (const Case& c : cases) {
        auto e = MakeExposure(w, h, pw, ph, c.job);
        // The expected preview starts as the present one and is replaced only where the job is to
        // rebuild the image. For the job that rebuilds weights alone, the picture must therefore
        // come back unchanged.
        std::vector<uint16_t> image(e->m_pPreview, e->m_pPreview + pw * ph * 3);
        std::vector<int16_t> weights(size_t(pw) * ph);
        if (c.image)
            MP_ResampleRegion(pw, ph, pw, w, h, 0, 0, w, h, e->m_pImage, image.data());
        // The signed weights go through the centred resampler, unlike the picture, and are
        // expected to be rebuilt by all three jobs.
        MP_ResampleRegionCentered(pw, ph, pw, w, h, 0, 0, w, h, e->m_pManualWeight,
                                  weights.data());

        CAlignmentThreadPool pool;
        pool.AddThread(c.job)->m_pExposure = e.get();
        pool.Run();
        EXPECT_EQ(std::vector<uint16_t>(e->m_pPreview, e->m_pPreview + pw * ph * 3), image)
            << c.job;
        EXPECT_EQ(std::vector<int16_t>(e->m_pManualWeightPreview,
                                       e->m_pManualWeightPreview + pw * ph),
                  weights)
            << c.job;
    }
}

TEST_F(AlignmentThreadPool, CropJobsCutTheExposure)
{
    for (int job : {eJOB_CROP, eJOB_CROP_REBUILD}) {
        auto e = MakeExposure(40, 20, 20, 10, 5);
        // Pixel (5, 3), which the cut moves to the origin. It is read beforehand because the job
        // changes the layout: index (3 * 40 + 5) * 3 = 375 holds 375 * 7 + 5 = 2630.
        const uint16_t corner = e->m_pImage[(3 * 40 + 5) * 3];
        CAlignmentThreadPool pool;
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pExposure = e.get();
        t->m_iX0 = 5;
        t->m_iY0 = 3;
        // The right and lower bounds are exclusive: 25 - 5 = 20 columns and 13 - 3 = 10 rows
        // remain.
        t->m_iX1 = 25;
        t->m_iY1 = 13;
        pool.Run();
        EXPECT_EQ(e->m_iWidth, 20) << job;
        EXPECT_EQ(e->m_iHeight, 10) << job;
        EXPECT_EQ(e->m_pImage[0], corner) << job;
        // With the rebuild the preview is an exact copy (same size as the cut).
        if (job == eJOB_CROP_REBUILD) {
            // A preview that had not been rebuilt would still hold its initial 5 here instead of
            // 2630.
            EXPECT_EQ(e->m_pPreview[0], corner);
        }
    }
}

}  // namespace

// The stack jobs' stripes cover every row exactly once, in order, and the
// last stripe ends at the full height; empty stripes get no worker.
TEST_F(AlignmentThreadPool, MergeStripesCoverEveryRowOnce)
{
    struct Case { int height, count, first, last; };
    // Heights below, equal to and just above the stripe count are where rounding can leave a
    // stripe empty or uneven. The cases with 128 stripes are added in two halves, 1 to 64 and 65
    // to 128.
    const Case cases[] = {
        {1, 64, 1, 64}, {63, 64, 1, 64}, {64, 64, 1, 64}, {65, 64, 1, 64},
        {3001, 64, 1, 64}, {2147483, 64, 1, 64},
        {129, 128, 1, 64}, {129, 128, 65, 128}, {999, 128, 1, 64}, {999, 128, 65, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " rows, stripes " << c.first << ".." << c.last
                                        << " of " << c.count);
        CAlignmentThreadPool pool;
        // The null pointer does no harm because this pool is never run; the workers only carry
        // their row ranges.
        const int added = AddMergeStripes(pool, eJOB_NORMALIZE_STRIPE, nullptr, c.height, c.count,
                                          c.first, c.last, 1);
        ASSERT_EQ(added, pool.m_vThreads.size());
        EXPECT_LE(added, c.last - c.first + 1);
        // Stripes count from 1, and stripe k covers the rows from the end of stripe k - 1 up to,
        // but not including, its own end. Stripe 65 of 128 over 999 rows thus begins at 499, which
        // is 64 * 999 / 128 = 499.5 rounded down.
        const int begin = MergeStripeEnd(c.first - 1, c.count, c.height);
        const int end = MergeStripeEnd(c.last, c.count, c.height);
        int row = begin;
        for (const CAlignmentThread* t : pool.m_vThreads) {
            EXPECT_EQ(t->m_iJob, eJOB_NORMALIZE_STRIPE);
            EXPECT_EQ(t->m_bFlag, 1);
            // Each worker must begin where the previous one ended, so a gap or an overlap fails
            // here. Skipped empty stripes don't break the chain, as they hold no rows.
            EXPECT_EQ(t->m_iRowBegin, row);
            EXPECT_GT(t->m_iRowEnd, t->m_iRowBegin);
            row = t->m_iRowEnd;
        }
        EXPECT_EQ(row, end);
        if (c.last == c.count) {
            EXPECT_EQ(end, c.height);
        }
        // With at least one row per stripe none may be empty, so each gets a worker. With 63 rows
        // for 64 stripes at least one has to be left out.
        if (c.height >= c.count) {
            EXPECT_EQ(added, c.last - c.first + 1);
        }
    }
    // The two halves of the fusion stripes meet in the middle.
    EXPECT_EQ(MergeStripeEnd(64, 128, 999), 499);
    // Stripe 0 doesn't exist, but its end must be 0 so that the first stripe starts at the top
    // row.
    EXPECT_EQ(MergeStripeEnd(0, 64, 999), 0);
}
