#pragma once
// Bounds of a decoded image's size, without Qt: shared by the loaders and
// the decoder program (tarvo-decoder).

#include "engine/runtime/mp_defs.h"

#include <algorithm>
#include <cstdint>

namespace ImageFileCheck {

// Decoded images above this size must also be plausible for the file size.
constexpr int64_t c_iPlausibleFreeBytes = 64LL << 20;
// The largest expansion of a file into decoded pixels believed.
constexpr int64_t c_iMaxExpansion = 8192;

// Whether a decoded size of the given width, height and bits per pixel is
// plausible for a file of fileSize bytes (no format compresses a photograph
// by thousands to one).
inline bool PlausibleDecodedSize(int64_t width, int64_t height, int64_t bitsPerPixel, int64_t fileSize)
{
    if (width < 1 || height < 1 || width > (1LL << 24) || height > (1LL << 24))
        return false;
    const int64_t bytes = width * height / 8 * std::max<int64_t>(bitsPerPixel, 1);
    return bytes <= c_iPlausibleFreeBytes || bytes / c_iMaxExpansion <= fileSize;
}

// Plausible, and within what the engine takes (MP_MAX_PIXELS).
inline bool DecodedSizeWithinLimits(int64_t width, int64_t height, int64_t bitsPerPixel, int64_t fileSize)
{
    return width >= 1 && height >= 1 && width <= MP_MAX_PIXELS && height <= MP_MAX_PIXELS &&
           width * height <= MP_MAX_PIXELS && PlausibleDecodedSize(width, height, bitsPerPixel, fileSize);
}

} // namespace ImageFileCheck
