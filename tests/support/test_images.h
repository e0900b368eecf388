#pragma once
// Small deterministic test images shared by the engine tests.

#include <cstddef>
#include <cstdint>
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

} // namespace TestImages
