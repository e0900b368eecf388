#pragma once
// Small helpers the painter's effect files share: value clamps, side and
// thread counts, and the timing lines of the debug output.

#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

namespace painter_util {

// v clamped to lo..hi; not a number gives neutral.
inline float Range(float v, float lo, float hi, float neutral)
{
    if (!(v == v))
        return neutral;
    return v < lo ? lo : (v > hi ? hi : v);
}

inline int Side(unsigned v)
{
    return int(std::min<unsigned>(v, INT_MAX));
}

inline int Threads()
{
    return std::max(1, MP_GetThreadCount());
}

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a step and prints its time when the debug output is on.
template <class Step>
void Timed(const char* name, Step&& step)
{
    const Clock::time_point start = Clock::now();
    step();
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - %s \r\n", MsSince(start), name);
}

} // namespace painter_util
