#pragma once
// Bench helpers: console lines kept out of the table while a step is timed,
// and the repeat count of TARVO_BENCH_REPEAT.

#include <QtGlobal>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// Sends stdout to /dev/null for its lifetime.
class CQuietStdout
{
public:
    CQuietStdout()
    {
        std::fflush(stdout);
        m_iSaved = ::dup(1);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::close(null);
        }
    }
    ~CQuietStdout()
    {
        std::fflush(stdout);
        if (m_iSaved >= 0) {
            ::dup2(m_iSaved, 1);
            ::close(m_iSaved);
        }
    }
    CQuietStdout(const CQuietStdout&) = delete;
    CQuietStdout& operator=(const CQuietStdout&) = delete;

private:
    int m_iSaved = -1;
};

// TARVO_BENCH_REPEAT when set to a positive number, else fallback.
inline int BenchRepeats(int fallback)
{
    const int n = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return n > 0 ? n : fallback;
}
