#pragma once
// For cases that check a process's start state (global engine tables, logs
// printed once): when other cases of the program ran before in this process,
// the case runs again alone in a fresh one.

#include "child_process.h"
#include "whole_output.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>

namespace TestSupport {

// Whether another case of this program has already run in this process.
inline bool AnotherTestRanBefore()
{
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    const ::testing::TestInfo* self = unit->current_test_info();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const ::testing::TestInfo* info = suite->GetTestInfo(t);
            if (info != self && info->result()->start_timestamp() != 0)
                return true;
        }
    }
    return false;
}

// Runs the current case alone in a new process of this program and expects it
// to pass there (a skip there skips here too).
inline void RunCurrentTestAlone(int timeoutMs = 60000)
{
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(self->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(self->name());
    SChildOptions options;
    options.env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));  // the filter picks the case, not a shard
    options.env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    options.merged = true;
    options.timeoutMs = timeoutMs;
    const SChildRun fresh =
        RunChild(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter }, options);
    ASSERT_TRUE(fresh.finished) << filter.toStdString() << ": " << fresh.error.toStdString() << '\n'
                                << WholeOutput(fresh.out);
    const QString out = QString::fromLocal8Bit(fresh.out);
    EXPECT_EQ(fresh.exitCode, 0) << WholeOutput(fresh.out);
    if (out.contains(QStringLiteral("[  SKIPPED ] 1 test,")))
        GTEST_SKIP() << "skipped in its own process";
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test."))) << WholeOutput(fresh.out);
}

} // namespace TestSupport
