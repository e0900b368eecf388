// The termination handlers in a process whose GUI thread waits for running
// work: the signal must reach the work through the engine's cancel request,
// since the socket pair is only read once the GUI thread is free again.

#include "gui/shell/termination_signals.h"

#include "engine/align/mp_align.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/align/align_test_images.h"
#include "tests/support/sanitizer_scale.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using TestSupport::kSanitizerSlowdown;

// Far more detail passes than run before the limit: without the cancel
// request the work outlasts it.
constexpr int c_iSignalWorkPasses = 1000000;
// How long the GUI thread waits for the work at most.
constexpr std::chrono::seconds c_SignalWorkLimit(20 * kSanitizerSlowdown);

// Detail passes of a shifted image against its master, each from the
// unaligned image, the bands in the task pool; ends at the first cancelled
// pass or after c_iSignalWorkPasses.
class CSignalledWork
{
public:
    CSignalledWork()
        : m_Master(aligntest::GreyImage(m_iWidth, m_iHeight, aligntest::Identity)),
          m_Shifted(aligntest::GreyImage(m_iWidth, m_iHeight, [](float x, float y, float& sx, float& sy) {
              sx = x - 6.0f;
              sy = y - 2.0f;
          })),
          m_Bitmap(size_t(m_iWidth) * m_iHeight)
    {
        std::vector<uint8_t> temp(m_Bitmap.size());
        MP_CreateMTB(-1, m_Master.data(), m_Bitmap.data(), m_iWidth, m_iHeight, nullptr, nullptr, nullptr);
        MP_BlurByteMap(-1, 2, m_iWidth, m_iHeight, m_Bitmap.data(), temp.data());
    }

    void start()
    {
        m_Thread = std::thread([this] { run(); });
    }

    // Waits for the first pass's end (the work is under way).
    bool waitForFirstPass()
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, c_SignalWorkLimit, [this] { return m_iPasses > 0 || m_bEnded; }) &&
               m_iPasses > 0;
    }

    // Waits for the work's end; false when it still runs at the limit.
    bool waitForEnd()
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, c_SignalWorkLimit, [this] { return m_bEnded; });
    }

    void join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

    int passes()
    {
        const std::lock_guard lock(m_Mutex);
        return m_iPasses;
    }
    bool cancelled()
    {
        const std::lock_guard lock(m_Mutex);
        return m_bCancelled;
    }

private:
    void run()
    {
        std::vector<uint16_t> image(m_Shifted.size());
        std::vector<uint8_t> work(size_t(8) * m_iWidth * m_iHeight);
        for (int i = 0; i < c_iSignalWorkPasses; ++i) {
            image = m_Shifted;
            float before = -1, after = -1;
            const int rc = MP_AlignDetail(11, work.data(), m_Master.data(), image.data(), m_iWidth, m_iHeight, 1, 1.0f,
                                          1.0f, 16, 0.9f, &before, &after, m_Bitmap.data());
            const std::lock_guard lock(m_Mutex);
            if (rc == MP_ALIGN_CANCELLED) {
                m_bCancelled = true;
                break;
            }
            ++m_iPasses;
            m_Changed.notify_all();
        }
        const std::lock_guard lock(m_Mutex);
        m_bEnded = true;
        m_Changed.notify_all();
    }

    const int m_iWidth = 640;
    const int m_iHeight = 480;
    const std::vector<uint16_t> m_Master;
    const std::vector<uint16_t> m_Shifted;
    std::vector<uint8_t> m_Bitmap;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_iPasses = 0;
    bool m_bCancelled = false;
    bool m_bEnded = false;
};

class TerminationSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_SetCancelRequest(0); }
    // The earlier handling is back and no cancel request is left over.
    void TearDown() override
    {
        m_pSignals.reset();
        MP_UI_SetCancelRequest(0);
    }

    std::unique_ptr<CTerminationSignals> m_pSignals;
};

} // namespace

// The GUI thread blocks in a wait for work of the task pool when the signal
// comes from another thread: the work gives up at once, the GUI thread gets
// the signal's number once it reads the pair again.
TEST_F(TerminationSignalsTest, ASignalCancelsTheWorkTheGuiThreadWaitsFor)
{
    const struct
    {
        int iNumber;
        const char* szName;
    } cases[] = { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_pSignals = std::make_unique<CTerminationSignals>();
        ASSERT_TRUE(m_pSignals->isInstalled());
        EXPECT_EQ(CTerminationSignals::caughtSignal(), 0);
        std::vector<int> received;
        QObject::connect(m_pSignals.get(), &CTerminationSignals::received,
                         [&](int signalNumber) { received.push_back(signalNumber); });
        m_pSignals->start();

        CSignalledWork work;
        work.start();
        std::thread sender([&] {
            if (work.waitForFirstPass())
                ::kill(::getpid(), c.iNumber);
        });
        // No events are processed while the GUI thread waits.
        const bool ended = work.waitForEnd();
        const bool cancelled = work.cancelled();
        if (!ended)
            MP_UI_SetCancelRequest(1);
        sender.join();
        work.join();
        EXPECT_TRUE(ended) << "the work still ran " << c_SignalWorkLimit.count() << " s after the signal ("
                           << work.passes() << " passes)";
        EXPECT_TRUE(cancelled) << work.passes() << " passes";
        EXPECT_LT(work.passes(), c_iSignalWorkPasses);
        EXPECT_EQ(CTerminationSignals::caughtSignal(), c.iNumber);
        // The pair is still unread: the handler's own request ended the work.
        EXPECT_TRUE(received.empty());

        // Free again, the GUI thread reads the signal from the pair.
        const QDeadlineTimer deadline(20000 * kSanitizerSlowdown);
        while (received.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(received, std::vector<int>{ c.iNumber });

        m_pSignals.reset();
        MP_UI_SetCancelRequest(0);
    }
}
