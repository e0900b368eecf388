#pragma once
// Runs this test program again under xvfb-run with the xcb platform on one
// virtual screen, for the cases that need a real X server.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <QStringList>

#include "tests/support/sanitizer_scale.h"
#include "tests/support/whole_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <unistd.h>

namespace TestSupport {

// xvfb-run's arguments for a free display. "-a" alone starts every search at
// :99, so runs started at the same moment can pick one number and all but one
// X server fail; each process starts its search at its own number, and each
// further run of the process (runs may go at once) further on.
inline QStringList XvfbDisplayArgs()
{
    static std::atomic<int> s_iRuns{ 0 };
    const int run = s_iRuns++;
    return { QStringLiteral("-a"), QStringLiteral("-n"),
             QString::number(200 + int((getpid() + 4999LL * run) % 30000)) };
}

// screen: "WIDTHxHEIGHTx24"; filter: the gtest filter of the inner run, which
// must report passedLine (for example "[  PASSED  ] 3 tests").
inline void RunUnderXvfb(const QString& screen, const QString& filter, const QString& passedLine,
                         int timeoutMs = 180000)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is missing (scripts/deps installs it)";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The inner run takes its cases by filter, never the outer run's shard.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb, XvfbDisplayArgs() + QStringList{ QStringLiteral("-s"), QStringLiteral("-screen 0 ") + screen,
                                                     QCoreApplication::applicationFilePath(),
                                                     QStringLiteral("--gtest_filter=") + filter });
    // The limit only stands for a hang; a sanitizer build's case limit is as many
    // times longer (cmake/Tarvo.cmake), and the inner run ends a little before it.
    const int limitMs = kSanitizerSlowdown > 1
                            ? std::min(timeoutMs * kSanitizerSlowdown, kSanitizerSlowdown * 300000 - 15000)
                            : timeoutMs;
    if (!run.waitForFinished(limitMs)) {
        run.kill();
        run.waitForFinished();
        FAIL() << "the run under Xvfb did not end within " << limitMs << " ms; its output:\n"
               << WholeOutput(run.readAll(), 3000, QStringLiteral("xvfb-run"));
    }
    const QByteArray whole = run.readAll();
    const QString out = QString::fromLocal8Bit(whole);
    // Measured figures of the inner run reach the outer run's log.
    for (const QStringView line : QStringView(out).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("figures:")))
            std::printf("%s\n", line.toLocal8Bit().constData());
    // The inner run's whole output (its own failures' reports, a hung
    // program's stacks) stays readable in a file named here.
    EXPECT_EQ(run.exitCode(), 0) << WholeOutput(whole, 3000, QStringLiteral("xvfb-run"));
    EXPECT_TRUE(out.contains(passedLine)) << WholeOutput(whole, 3000, QStringLiteral("xvfb-run"));
}

// Runs of the test program under xvfb-run, one per filter and its passed
// line, side by side, each with an X server of its own (the cases of one
// part share a server; a part's programs wait out their starts beside the
// others'). A sanitizer's programs take a gigabyte and more: there the
// parts run one after the other.
struct SXvfbPart
{
    QString filter;
    QString passedLine;
};

inline void RunUnderXvfbAtOnce(const QString& screen, const std::vector<SXvfbPart>& parts, int timeoutMs = 180000)
{
    if (kSanitizerSlowdown > 1) {
        for (const SXvfbPart& part : parts)
            RunUnderXvfb(screen, part.filter, part.passedLine, timeoutMs);
        return;
    }
    std::vector<std::thread> runs;
    for (const SXvfbPart& part : parts)
        runs.emplace_back([&screen, &part, timeoutMs] { RunUnderXvfb(screen, part.filter, part.passedLine, timeoutMs); });
    for (std::thread& run : runs)
        run.join();
}

} // namespace TestSupport
