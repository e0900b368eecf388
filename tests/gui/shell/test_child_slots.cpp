// The slots that keep the suite's parallel cases from starting more child
// programs than the memory holds.

#include "tests/support/child_slots.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// True while another holds the slots' gate (a taker waits for a slot).
bool GateHeld()
{
    const QByteArray gate = TestSupport::ChildSlotFolder() + "/gate";
    const int fd = ::open(gate.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// With every slot held, a taker waits at the gate and goes on once they are
// let go; a request of more slots than there are takes them all, and a
// request of none never waits.
TEST(ChildSlots, ATakerWaitsWhileEverySlotIsHeldAndGoesOnWhenOneIsFree)
{
    const int count = TestSupport::ChildSlotCount();
    ASSERT_GE(count, 2);
    std::atomic<bool> taken{ false }, none{ false };
    std::thread taker, nothing;
    {
        TestSupport::CChildSlots all(count + 5);
        taker = std::thread([&] {
            TestSupport::CChildSlots one(1);
            taken = true;
        });
        ASSERT_TRUE(WaitFor(GateHeld));
        EXPECT_FALSE(taken);
        // A request of none (a child of a holder) goes on past the waiting taker.
        nothing = std::thread([&] {
            TestSupport::CChildSlots zero(0);
            none = true;
        });
        EXPECT_TRUE(WaitFor([&] { return none.load(); }));
    }
    EXPECT_TRUE(WaitFor([&] { return taken.load(); }));
    taker.join();
    nothing.join();
}
