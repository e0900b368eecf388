#pragma once
// Limits of the decoder program (tarvo-decoder) that runs FreeImage's
// decoders in a process of its own (ImageDecode::DecodeIsolated).

#include <QtGlobal>

namespace ImageDecode {

struct SIsolationLimits
{
    // Bytes the child may allocate beyond what it holds when it starts;
    // 0: a base budget plus a bound from the file's size and declared image
    // size. Under AddressSanitizer and ThreadSanitizer, which reserve more
    // address space than any limit allows, the child counts its own heap
    // allocations against the budget instead.
    qint64 memoryBytes = 0;
    // CPU seconds of the child; 0: from the file's size (8 s for a small
    // file, 2 s more a megabyte, at most 120 s, for each of a picture's two
    // decodes; four times that under a sanitizer).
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
// spin as one caught in a loop, or wait for ever as one that blocks. Or,
// before they decode, look for the marker word in their writable memory
// (PlantMarker: after writing it into a block of their own) and, where it
// is, end with the reason "the decoder's memory holds the marker". Or (for
// benches) decode a picture once, without the second decode under another
// heap fill.
enum class EChildFaultForTests { None, Crash, Spin, Block, FindMarker, PlantMarker, SingleDecode };
void SetIsolatedChildrenFaultForTests(EChildFaultForTests fault);
// For tests: the decoder program of the children this thread starts
// afterwards (null: the one beside the running program or the build's).
void SetDecoderProgramForTests(const char* path);
// The marker word of FindMarker and PlantMarker (the child is given its
// complement only).
void SetIsolatedChildrenMarkerForTests(quint64 marker);
// For tests: the byte that fills every block the decoder program of the
// children this thread starts afterwards allocates for its first decode
// (0 .. 254; -1: its own setting, cleared blocks; the second decode's fill
// differs from it in every byte). What a decoder leaves unwritten then shows.
void SetDecoderHeapFillForTests(int fill);

} // namespace ImageDecode
