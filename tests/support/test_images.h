#pragma once
// Small deterministic test images shared by the engine tests.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace TestImages {

// A w x h RGB48 image of pseudo-random values (linear congruential, seeded).
inline std::vector<unsigned short> RandomRGB48(int w, int h, uint32_t seed)
{
    std::vector<unsigned short> v(size_t(w) * h * 3);
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<unsigned short>(seed >> 16);
    }
    return v;
}

// n values drawn uniformly from lo..hi by std::mt19937 with the given seed.
inline std::vector<unsigned short> SeededValues(size_t n, unsigned seed, int lo = 0, int hi = 65535)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(lo, hi);
    std::vector<unsigned short> out(n);
    for (unsigned short& v : out)
        v = static_cast<unsigned short>(value(rng));
    return out;
}

} // namespace TestImages
