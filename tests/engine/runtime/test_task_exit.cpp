// A process that starts the band workers and leaves main at once must still
// exit: the workers may not even have started running when the runner is
// destroyed.
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace {

void Touch(TaskFuncParams t)
{
    volatile int* rows = static_cast<volatile int*>(t.job);
    for (int y = t.y0; y < t.y1; ++y)
        rows[y] = 1;
}

void RunOnceAndExit()
{
    alarm(5);    // a hang at exit ends in SIGALRM instead of a clean exit
    MP_InitSettings(8, 0, 0);
    static int rows[64];
    TaskFuncParams t{};
    t.job = rows;
    MP_MT_RunBands(Touch, &t, 64, 8);
    std::exit(0);
}

TEST(TaskExit, ProcessLeavesRightAfterTheFirstBands)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int i = 0; i < 40; ++i)
        EXPECT_EXIT(RunOnceAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
