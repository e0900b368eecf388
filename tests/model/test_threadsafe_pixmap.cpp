#include "model/alignment_thread.h"
#include "model/exposure.h"
#include "model/exposure_services.h"
#include "model/threadsafe_pixmap.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tsan.h"

#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Ends the program when a test body does not finish in time: a deadlock
// would otherwise hold the whole run until the test timeout.
class CWatchdog
{
public:
    explicit CWatchdog(int seconds)
        : m_Thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_Mutex);
            if (!m_Done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_bDone; })) {
                std::fprintf(stderr, "deadlock: test did not finish within %d s\n", seconds);
                std::_Exit(3);
            }
        })
    {
    }
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bDone = true;
        }
        m_Done.notify_all();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_bDone = false;
    std::thread m_Thread;
};

// A host that counts what it posts and serves through the application's
// event queue.
class CCountingHost final : public CPixmapRequestHost
{
public:
    std::atomic<int> posted{0};

protected:
    void postPixmapRequest() override
    {
        ++posted;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { servePendingPixmap(); },
                                  Qt::QueuedConnection);
    }
};

// Makes a host current for the test's lifetime.
struct SCurrentHost
{
    explicit SCurrentHost(CPixmapRequestHost* host) { CPixmapRequestHost::SetCurrent(host); }
    ~SCurrentHost() { CPixmapRequestHost::SetCurrent(nullptr); }
};

QImage ThreadsafePixmapFlat(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Runs the event loop until every thread has finished (each thread marks
// its end on itself for the thread sanitizer: QThread::wait is invisible to it).
void ServeUntilFinished(const std::vector<std::unique_ptr<QThread>>& threads)
{
    for (;;) {
        bool finished = true;
        for (const auto& t : threads)
            finished = finished && t->isFinished();
        if (finished)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (const auto& t : threads) {
        t->wait();
        MP_TSAN_ACQUIRE(t.get());
    }
}

TEST(ThreadSafePixmap, OnTheGuiThreadConvertsAtOnceWithoutPosting)
{
    CCountingHost host;
    SCurrentHost current(&host);
    const QImage image = ThreadsafePixmapFlat(6, 4, qRgb(10, 200, 30));
    const CThreadSafePixmap result = CreatePixmapThreadSafe(&image);
    ASSERT_FALSE(result.m_Pixmap.isNull());
    EXPECT_EQ(result.m_Pixmap.size(), QSize(6, 4));
    EXPECT_EQ(result.m_Pixmap.toImage().pixel(3, 2), qRgb(10, 200, 30));
    EXPECT_EQ(result.m_pSource, &image);
    EXPECT_EQ(host.posted.load(), 0);

    // an existing record is reused: its pixmap is replaced
    CThreadSafePixmap record = result;
    const QImage other = ThreadsafePixmapFlat(3, 3, qRgb(1, 2, 3));
    record.Create(&other);
    EXPECT_EQ(record.m_Pixmap.size(), QSize(3, 3));
}

TEST(ThreadSafePixmap, EmptyOrMissingSourcesGiveNullPixmapsOnEveryThread)
{
    CCountingHost host;
    SCurrentHost current(&host);
    const QImage empty;
    EXPECT_TRUE(CreatePixmapThreadSafe(&empty).m_Pixmap.isNull());
    EXPECT_TRUE(CreatePixmapThreadSafe(nullptr).m_Pixmap.isNull());

    // A worker's empty or missing source is answered without the GUI thread.
    std::atomic<bool> nullEmpty{false}, nullMissing{false};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        nullEmpty = CreatePixmapThreadSafe(&empty).m_Pixmap.isNull();
        nullMissing = CreatePixmapThreadSafe(nullptr).m_Pixmap.isNull();
    }));
    CWatchdog watchdog(30);
    worker->start();
    worker->wait();
    EXPECT_TRUE(nullEmpty.load());
    EXPECT_TRUE(nullMissing.load());
    EXPECT_EQ(host.posted.load(), 0);
}

TEST(ThreadSafePixmap, AServedRequestWithoutSourceGivesANullPixmap)
{
    // The GUI thread serving a record whose source went missing.
    class CHost final : public CPixmapRequestHost
    {
    public:
        void Pend(CThreadSafePixmap* r)
        {
            m_pPixmapJob = r;
            m_bPixmapJobDone = false;
        }
        bool Done() const { return m_bPixmapJobDone; }

    protected:
        void postPixmapRequest() override {}
    } host;
    CThreadSafePixmap record;
    record.m_Pixmap = QPixmap(2, 2);
    host.Pend(&record);
    host.servePendingPixmap();
    EXPECT_TRUE(host.Done());
    EXPECT_TRUE(record.m_Pixmap.isNull());
}

// Eight workers with 200 requests each, all pending against one host at once:
// every worker gets its own picture back.
TEST(ThreadSafePixmap, ConcurrentWorkersEachGetTheirOwnPicture)
{
    constexpr int kThreads = 8, kRequests = 200;
    CCountingHost host;
    SCurrentHost current(&host);
    std::vector<std::vector<QPixmap>> results(kThreads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(QThread::create([t, &results] {
            for (int i = 0; i < kRequests; ++i) {
                const QImage image = ThreadsafePixmapFlat(2 + t, 3, qRgb(t * 30, i % 256, i / 256));
                results[size_t(t)].push_back(CreatePixmapThreadSafe(&image).m_Pixmap);
            }
            MP_TSAN_RELEASE(QThread::currentThread());
        }));
    CWatchdog watchdog(120);
    for (auto& t : threads)
        t->start();
    ServeUntilFinished(threads);
    int wrong = 0;
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(results[size_t(t)].size(), size_t(kRequests));
        for (int i = 0; i < kRequests; ++i) {
            const QImage got = results[size_t(t)][size_t(i)].toImage();
            if (got.size() != QSize(2 + t, 3) || got.pixel(1, 1) != qRgb(t * 30, i % 256, i / 256))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(host.posted.load(), kThreads * kRequests);
}

// The GUI thread waits for a pool whose jobs draw exposure pixmaps: its wait
// serves the jobs' requests, so the pool finishes.
class CPixmapJob : public CAlignmentThread
{
public:
    CPixmapJob(CExposure* e, int rounds)
        : m_pSource(e), m_iRounds(rounds)
    {
    }
    int m_iDrawn = 0;

protected:
    void run() override
    {
        for (int i = 0; i < m_iRounds; ++i)
            if (!m_pSource->GetPixmap(40, 30).isNull())
                ++m_iDrawn;
        MP_TSAN_RELEASE(this);   // the pool's wait acquires it
    }

private:
    CExposure* m_pSource;
    int m_iRounds;
};

// An 80 x 60 exposure of one grey, drawn at full size.
std::unique_ptr<CExposure> FlatExposure(uint16_t grey)
{
    MP_InitSettings(8, 0, 0);
    ExposureServices::SetPreviewMode(false);
    auto e = TestExposures::Allocated(80, 60, 40, 30);
    if (e)
        std::fill(e->m_pImage, e->m_pImage + size_t(80) * 60 * 3, grey);
    return e;
}

TEST(ThreadSafePixmap, TheGuiThreadWaitingForAPoolServesItsJobs)
{
    auto e = FlatExposure(40000);
    ASSERT_TRUE(e);
    CWatchdog watchdog(60);
    for (int round = 0; round < 5; ++round) {
        CAlignmentThreadPool pool;
        std::vector<CPixmapJob*> jobs;
        for (int j = 0; j < 4; ++j) {
            jobs.push_back(new CPixmapJob(e.get(), 20));
            pool.m_vThreads.append(jobs.back());
        }
        pool.Run();
        for (const CPixmapJob* j : jobs)
            EXPECT_EQ(j->m_iDrawn, 20);
    }
    ExposureServices::SetPreviewMode(true);
}

// The GUI thread drawing while a worker holds the display buffer and waits
// for its pixmap: taking the buffer serves that worker.
TEST(ThreadSafePixmap, TheGuiThreadTakingTheDisplayBufferServesTheHolder)
{
    auto e = FlatExposure(20000);
    ASSERT_TRUE(e);
    std::atomic<int> drawn{0};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 200; ++i)
            drawn += e->GetPixmap(40, 30).isNull() ? 0 : 1;
    }));
    CWatchdog watchdog(60);
    worker->start();
    int mine = 0;
    while (!worker->isFinished())
        mine += e->GetPixmap(40, 30).isNull() ? 0 : 1;
    WaitServingPixmaps(worker.get());
    EXPECT_EQ(drawn.load(), 200);
    EXPECT_GT(mine, 0);
    ExposureServices::SetPreviewMode(true);
}

} // namespace
