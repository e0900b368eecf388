#pragma once
// Small helpers shared by the display renderers.

#include "engine/runtime/mp_settings.h"

// An opaque 0xAARRGGBB display pixel.
inline unsigned int MP_OpaquePixel(int r, int g, int b)
{
    return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

// The background colour as an opaque display pixel.
inline unsigned int MP_BackgroundPixel()
{
    return 0xFF000000u | (MP_GetBackgroundColor() & 0xFFFFFFu);
}

// Float to int with truncation, limited to lo..hi (NaN gives lo).
inline int MP_TruncClamp(float v, int lo, int hi)
{
    if (!(v >= float(lo)))
        return lo;
    if (v >= float(hi))
        return hi;
    return int(v);
}
