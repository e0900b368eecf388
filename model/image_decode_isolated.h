#pragma once
// Limits of the child process that runs FreeImage's decoders
// (ImageDecode::DecodeIsolated).

#include <QtGlobal>

namespace ImageDecode {

struct SIsolationLimits
{
    // Bytes the child may allocate beyond what it shares with this process;
    // 0: a base budget plus a bound from the file's size and declared image
    // size. Under AddressSanitizer and ThreadSanitizer, which reserve more
    // address space than any limit allows, the child counts its own heap
    // allocations against the budget instead.
    qint64 memoryBytes = 0;
    // CPU seconds of the child; 0: from the file's size (8 s for a small
    // file, 2 s more a megabyte, at most 120 s; four times that under a
    // sanitizer).
    int cpuSeconds = 0;
    // Seconds this process waits for the child before ending it; 0: twice
    // the CPU seconds and 10 s more (the child may wait for a busy machine).
    int wallSeconds = 0;
};

SIsolationLimits IsolationLimits();
// For tests: tighter limits for the children started afterwards.
void SetIsolationLimits(const SIsolationLimits& limits);
// For tests: children this thread starts afterwards, where they would
// decode, fault (SIGSEGV) as a decoder that runs into unmapped memory does,
// spin as one caught in a loop, or wait for ever as one that blocks.
enum class EChildFaultForTests { None, Crash, Spin, Block };
void SetIsolatedChildrenFaultForTests(EChildFaultForTests fault);

} // namespace ImageDecode
