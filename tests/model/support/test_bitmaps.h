#pragma once
// Photographs for tests, built in memory.

#include <FreeImage.h>

#include <cstdint>

namespace TestBitmaps {

// A w x h RGB16 bitmap with a gradient (so the luminance is not flat),
// offset by seed; null when it cannot be allocated.
inline FIBITMAP* Gradient(int w, int h, int seed = 0)
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!b)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, y));
        for (int x = 0; x < w; ++x) {
            row[x].red = uint16_t(x * 100 + seed);
            row[x].green = uint16_t(y * 100 + seed);
            row[x].blue = uint16_t((x + y) * 50 + seed);
        }
    }
    return b;
}

} // namespace TestBitmaps
