/*
 * Forwards counts to a hook held in an atomic pointer.
 */
#include "model/usage_counter.h"

#include <atomic>

namespace UsageCounter {

namespace {
std::atomic<CountFunc> g_UsageCountFunc{nullptr};
}  // namespace

void SetCount(CountFunc func) { g_UsageCountFunc.store(func); }

void Count(const char* counterName, int value)
{
    // One load serves test and call, so a concurrent SetCount(nullptr) cannot come between.
    if (CountFunc func = g_UsageCountFunc.load())
        func(counterName, value);
}

}  // namespace UsageCounter
