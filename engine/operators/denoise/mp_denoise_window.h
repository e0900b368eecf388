#pragma once
// The 3 x 3 window of the denoise operators: rows y - 1 and y + 1 clamped to
// the image, columns x - 1 and x + 1 clamped, or wrapped in panorama mode, and
// the exact median of nine 16-bit values.

#include "engine/runtime/mp_memory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace denoise {

// The RGB48 scratch image of a driver (the shared scratch block), whatever
// pixel size the caller names; null when it cannot be had.
inline unsigned short* ScratchImage(int width, int height)
{
    return MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6);
}

// A 16-bit value from a float on the 16-bit scale: limited, truncated.
inline unsigned short Store16(float v)
{
    return static_cast<unsigned short>(static_cast<int>(v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f));
}

// Start of row y of an image of `pitch` values per row, clamped to 0..h-1.
template <class T>
inline T* Row(T* image, int y, int h, std::size_t pitch)
{
    return image + static_cast<std::size_t>(y < 0 ? 0 : (y < h ? y : h - 1)) * pitch;
}

inline int LeftColumn(int x, int w, bool panorama)
{
    return x > 0 ? x - 1 : (panorama ? w - 1 : 0);
}

inline int RightColumn(int x, int w, bool panorama)
{
    return x + 1 < w ? x + 1 : (panorama ? 0 : w - 1);
}

// Rows y - 1, y, y + 1 (clamped) of an RGB48 image and the sample offsets of
// columns x - 1, x, x + 1 (clamped or wrapped).
struct Window
{
    const unsigned short* row[3];
    std::size_t col[3];
};

inline Window WindowAt(const unsigned short* image, int x, int y, int w, int h, bool panorama)
{
    const std::size_t pitch = static_cast<std::size_t>(w) * 3;
    return {{Row(image, y - 1, h, pitch), Row(image, y, h, pitch), Row(image, y + 1, h, pitch)},
            {static_cast<std::size_t>(LeftColumn(x, w, panorama)) * 3, static_cast<std::size_t>(x) * 3,
             static_cast<std::size_t>(RightColumn(x, w, panorama)) * 3}};
}

template <class T>
inline T Med3(T a, T b, T c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Exact median of the nine values a0..a2, b0..b2, c0..c2 (three columns of
// three): the median of the largest column minimum, the median of the
// column medians and the smallest column maximum.
template <class T>
inline T Median9(T a0, T a1, T a2, T b0, T b1, T b2, T c0, T c1, T c2)
{
    const T alo = std::min(std::min(a0, a1), a2), ahi = std::max(std::max(a0, a1), a2), amd = Med3(a0, a1, a2);
    const T blo = std::min(std::min(b0, b1), b2), bhi = std::max(std::max(b0, b1), b2), bmd = Med3(b0, b1, b2);
    const T clo = std::min(std::min(c0, c1), c2), chi = std::max(std::max(c0, c1), c2), cmd = Med3(c0, c1, c2);
    return Med3(std::max(std::max(alo, blo), clo), Med3(amd, bmd, cmd), std::min(std::min(ahi, bhi), chi));
}

// Median and sum of channel c of the window.
inline unsigned short WindowMedian(const Window& s, int c)
{
    const unsigned short* u = s.row[0];
    const unsigned short* m = s.row[1];
    const unsigned short* d = s.row[2];
    const std::size_t l = s.col[0] + c, x = s.col[1] + c, r = s.col[2] + c;
    return Median9(u[l], m[l], d[l], u[x], m[x], d[x], u[r], m[r], d[r]);
}

inline int WindowSum(const Window& s, int c)
{
    int sum = 0;
    for (const unsigned short* row : s.row)
        sum += row[s.col[0] + c] + row[s.col[1] + c] + row[s.col[2] + c];
    return sum;
}

}  // namespace denoise
