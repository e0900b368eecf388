#pragma once
// Shared pieces of the network-engine tests.
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace nntest {

// Bytes the C heap holds in use (0 under AddressSanitizer, which keeps its own books).
inline std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Under AddressSanitizer with leak detection on: the number of leaks found now.
inline int LeakCheck()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

using Image = std::vector<std::uint16_t>;

// A reproducible image of width * height RGB48 pixels.
inline Image Noise(int w, int h, std::uint32_t seed = 12345)
{
    Image img(std::size_t(w) * std::size_t(h) * 3);
    std::uint32_t s = seed;
    for (auto& v : img) {
        s = s * 1664525u + 1013904223u;
        v = std::uint16_t(s >> 16);
    }
    return img;
}

}  // namespace nntest
