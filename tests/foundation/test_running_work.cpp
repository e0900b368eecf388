// Running work: scopes, progress threads as work, the end hook, and the
// event passes inside work.

#include "foundation/progress.h"
#include "foundation/running_work.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The answer WorkTestOption gives to the progress code. The query is set as a plain function
// pointer, so a case changes the answer through this variable.
int s_iWorkOption = -1;
int WorkTestOption() { return s_iWorkOption; }

class RunningWorkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Work is tracked globally, so anything left running by an earlier case would falsify the
        // name lists and end counts below.
        ASSERT_FALSE(IsWorkRunning());
        // Setting a hook hands back the previous one, which TearDown restores. The lambda holds
        // this fixture's address and must not stay installed after the fixture is gone.
        m_fnSavedEnd = SetWorkEndedHook([this] { ++m_iEnds; });
        SetProgressOptionQuery(nullptr);
    }
    void TearDown() override
    {
        SetWorkEndedHook(m_fnSavedEnd);
        SetWorkEventsHook(nullptr);
        SetProgressOptionQuery(nullptr);
        s_iWorkOption = -1;
        EXPECT_FALSE(IsWorkRunning());
    }
    std::function<void()> m_fnSavedEnd;
    int m_iEnds = 0;
};

} // namespace

TEST_F(RunningWorkTest, ScopesNestAndTheOutermostEndIsReportedOnce)
{
    {
        const CWorkScope load("load");
        EXPECT_TRUE(IsWorkRunning());
        {
            const CWorkScope setup("setup after load");
            EXPECT_EQ(RunningWork(), QStringList({ "load", "setup after load" }));
        }
        // The inner scope has ended, but "load" still runs, so no end is reported yet.
        EXPECT_EQ(m_iEnds, 0);
        EXPECT_EQ(RunningWork(), QStringList({ "load" }));
    }
    EXPECT_FALSE(IsWorkRunning());
    EXPECT_EQ(m_iEnds, 1);
    EXPECT_TRUE(RunningWork().isEmpty());

    // Held by pointer, scopes may end out of order: each takes its own name.
    auto outer = std::make_unique<CWorkScope>("outer");
    auto inner = std::make_unique<CWorkScope>("inner");
    // The scope created first ends first. Only its own name goes, and the end is reported when the
    // last remaining scope is reset, whichever that is.
    outer.reset();
    EXPECT_EQ(RunningWork(), QStringList({ "inner" }));
    EXPECT_EQ(m_iEnds, 1);
    inner.reset();
    EXPECT_EQ(m_iEnds, 2);
    EXPECT_FALSE(IsWorkRunning());
}

TEST_F(RunningWorkTest, EveryProgressThreadOfTheGuiThreadIsWorkForItsWholeLife)
{
    SetProgressOptionQuery(&WorkTestOption);
    const struct
    {
        const char* name;
        int option;
    } cases[] = { { "active", -1 }, { "progress switched off", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_iWorkOption = c.option;
        // m_iEnds keeps counting across both rounds, so each round compares with the count at its
        // start.
        const int ends = m_iEnds;
        {
            // Constructing the object is enough to count as work; nothing is started or planned.
            // This also holds with the option at 0.
            HDRProgressThread first(1, 60000);
            EXPECT_TRUE(IsWorkRunning());
            EXPECT_EQ(RunningWork(), QStringList({ "calculation" }));
            {
                // A second one stays passive but is work all the same.
                HDRProgressThread second(1, 60000);
                EXPECT_FALSE(second.isActiveThread());
                EXPECT_EQ(RunningWork().size(), 2);
            }
            EXPECT_TRUE(IsWorkRunning());
            EXPECT_EQ(m_iEnds, ends);
        }
        EXPECT_FALSE(IsWorkRunning());
        EXPECT_EQ(m_iEnds, ends + 1);
    }

    // Made by another thread: nothing of the GUI thread's work.
    bool seenThere = true;
    // seenThere starts as true, so the false expected below must have been written by the worker.
    // The join ensures that the write is finished before it is read.
    std::thread worker([&] {
        HDRProgressThread elsewhere(1, 60000);
        const CWorkScope scope("elsewhere");
        seenThere = IsWorkRunning();
    });
    worker.join();
    EXPECT_FALSE(seenThere);
    EXPECT_FALSE(IsWorkRunning());
}

TEST_F(RunningWorkTest, PassesServeTimersAndQueuedCallsAndTellTheHookWhetherInputIsTaken)
{
    std::vector<std::pair<bool, bool>> passes; // allowInput, work running
    SetWorkEventsHook([&](bool allowInput) { passes.emplace_back(allowInput, IsWorkRunning()); });
    bool queued = false, timed = false;
    {
        const CWorkScope work("load");
        // Both calls are only posted here. They run when a later pass delivers the events of the
        // application object.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { queued = true; }, Qt::QueuedConnection);
        QTimer::singleShot(0, QCoreApplication::instance(), [&] { timed = true; });
        ProcessWorkEvents(false);
        // One pass need not deliver both, so up to 50 more follow. The limit turns a lost event
        // into a failed expectation instead of an endless loop.
        for (int i = 0; i < 50 && !(queued && timed); ++i)
            ProcessWorkEvents(false);
        ProcessWorkEvents(true);
    }
    EXPECT_TRUE(queued);
    EXPECT_TRUE(timed);
    // With fewer than two passes, front and back would be the same entry and could not show both
    // input modes.
    ASSERT_GE(passes.size(), 2u);
    EXPECT_EQ(passes.front(), std::make_pair(false, true));
    EXPECT_EQ(passes.back(), std::make_pair(true, true));

    // A progress report is such a pass, without input.
    passes.clear();
    {
        // No scope is needed around this: the progress thread itself makes the hook see running
        // work.
        HDRProgressThread thread(1, 60000);
        PlanProgressStep(1, false);
        SetProgressOfStep(1, 0.5f);
    }
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.front(), std::make_pair(false, true));

    // A pass is work itself, also without a scope around it: what it
    // delivers finds work running, and its end is reported.
    passes.clear();
    bool runningInside = false;
    QStringList namesInside;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
        runningInside = IsWorkRunning();
        namesInside = RunningWork();
    }, Qt::QueuedConnection);
    const int ends = m_iEnds;
    ProcessWorkEvents(false);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(namesInside, QStringList({ "event pass" }));
    // The hook saw no work running, while the queued call saw "event pass". The hook is therefore
    // called outside the span in which the pass counts as work.
    EXPECT_EQ(passes, (std::vector<std::pair<bool, bool>>{ { false, false } }));
    EXPECT_EQ(m_iEnds, ends + 1);
    EXPECT_FALSE(IsWorkRunning());

    // Other threads process nothing.
    passes.clear();
    // Input is allowed here, yet the hook must not be called at all from this thread.
    std::thread worker([] { ProcessWorkEvents(true); });
    worker.join();
    EXPECT_TRUE(passes.empty());
}
