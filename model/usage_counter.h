#pragma once
// Usage counts from the model (series loads, post-processing runs), also on
// the batch thread: the main window installs the hook; without one nothing
// is counted.

namespace UsageCounter {

typedef void (*CountFunc)(const char* counterName, int value);
void SetCount(CountFunc func);
void Count(const char* counterName, int value);

}  // namespace UsageCounter
