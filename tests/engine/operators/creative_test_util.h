#pragma once
// Helpers of the creative colour and print operator tests: a record with
// the usual luminance weights, hues of output pixels, and 8-bit texture
// slots filled in code.
#include "tests/engine/operators/operator_test_util.h"

#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace creativetest {

using optest::Image;

// Cleared record: luminance weights 0.299, 0.587, 0.114, full size, footprint
// step 1; the combo row (when given) at the normal method and 100 %.
inline MP_Params Record(int comboRow)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 0;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 1000.0f;
    p.kernel_exponent = 2.0f;
    if (comboRow >= 0)
        p.p[comboRow][1] = 100.0f;
    return p;
}

inline Image Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    Image img(size_t(w) * size_t(h) * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(rng() & 0xffff);
    return img;
}

// Hue in degrees of a 16-bit colour (NaN for grey).
inline double Hue(const unsigned short* px)
{
    const double r = px[0], g = px[1], b = px[2];
    const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    if (mx - mn < 1.0)
        return std::nan("");
    double h;
    if (mx == r)
        h = (g - b) / (mx - mn);
    else if (mx == g)
        h = (b - r) / (mx - mn) + 2.0;
    else
        h = (r - g) / (mx - mn) + 4.0;
    h *= 60.0;
    return h < 0.0 ? h + 360.0 : h;
}

// Angle between two hues, 0..180.
inline double HueDistance(double a, double b)
{
    const double d = std::fabs(std::fmod(a - b + 720.0, 360.0));
    return d > 180.0 ? 360.0 - d : d;
}

// An 8-bit RGB picture of one colour, or of colour(x, y) when given.
template <class Colour>
inline void FillSlot(int slot, int w, int h, Colour colour)
{
    auto* px = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colour(x, y, px + (size_t(y) * size_t(w) + size_t(x)) * 3);
    MP_UI_SetImageSlot(slot, w, h, px, 3);
}

inline void FillSlotColour(int slot, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    FillSlot(slot, w, h, [&](int, int, unsigned char* px) {
        px[0] = r;
        px[1] = g;
        px[2] = b;
    });
}

// A value 0..255 of an 8-bit texture through the sampler and back to 16 bits.
inline unsigned short Texel16(int v)
{
    return static_cast<unsigned short>(static_cast<int>(float(v * 256) * (65537.0f / 4294967296.0f) * 65535.0f));
}

}  // namespace creativetest
