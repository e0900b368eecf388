#pragma once
// Textures of the structure operators' tests: flat, ramp, checker and disc
// textures in 8-bit RGB drawn into texture slots, a fixture that empties
// every slot it filled, and a hostile-slot table shared by the drivers' tests.
#include "tests/engine/operators/operator_test_util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace structtex {

enum class Pattern
{
    Flat,     // every texel (a, b, c)
    Ramp,     // channel k rises from 0 at the left to 255 at the right (green) / top to bottom (first, third)
    Checker,  // 8 x 8 cells of (a, b, c) and (255 - a, 255 - b, 255 - c)
    Disc,     // (a, b, c) inside a centred disc of radius min(w, h) / 3, 0 outside
};

struct Texture
{
    Pattern pattern = Pattern::Flat;
    unsigned char a = 128, b = 128, c = 128;
};

// malloc'ed w * h * 3 bytes with the pattern.
inline unsigned char* DrawTexture(int w, int h, const Texture& t)
{
    unsigned char* data = static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = data + (size_t(y) * size_t(w) + size_t(x)) * 3;
            unsigned char v[3] = {t.a, t.b, t.c};
            switch (t.pattern) {
            case Pattern::Flat:
                break;
            case Pattern::Ramp:
                v[0] = static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
                v[1] = static_cast<unsigned char>(x * 255 / std::max(1, w - 1));
                v[2] = static_cast<unsigned char>(255 - y * 255 / std::max(1, h - 1));
                break;
            case Pattern::Checker:
                if (((x / 8) + (y / 8)) & 1)
                    for (int k = 0; k < 3; ++k)
                        v[k] = static_cast<unsigned char>(255 - v[k]);
                break;
            case Pattern::Disc: {
                const double dx = x - w * 0.5, dy = y - h * 0.5, r = std::min(w, h) / 3.0;
                if (dx * dx + dy * dy > r * r)
                    v[0] = v[1] = v[2] = 0;
                break;
            }
            }
            std::memcpy(px, v, 3);
        }
    return data;
}

// RGB48 kernel textures of the bokeh operators (64 x 64 in their slots).
enum class Kernel
{
    Disc,  // a centred disc of radius 0.44 w
    Ring,  // the same disc without its inner half (radius 0.22 w)
    Row,   // the middle row, all but four columns at each end
};

// malloc'ed w * h RGB48 pixels: white in the shape, black outside.
inline unsigned short* DrawKernel48(int w, int h, Kernel k)
{
    unsigned short* data = static_cast<unsigned short*>(std::malloc(size_t(w) * size_t(h) * 6));
    const double r = 0.44 * w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - w * 0.5, dy = y + 0.5 - h * 0.5, d = std::sqrt(dx * dx + dy * dy);
            bool in = false;
            switch (k) {
            case Kernel::Disc: in = d <= r; break;
            case Kernel::Ring: in = d <= r && d >= 0.5 * r; break;
            case Kernel::Row: in = y == h / 2 && x >= 4 && x < w - 4; break;
            }
            unsigned short* px = data + (size_t(y) * size_t(w) + size_t(x)) * 3;
            px[0] = px[1] = px[2] = in ? 65535 : 0;
        }
    return data;
}

// The operator fixture with texture slots that are emptied after each test.
class TextureTest : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        for (int s : m_slots)
            MP_FreeImageSlot(s);
        m_slots.clear();
        optest::OperatorTest::TearDown();
    }

    void PutTexture(int slot, int w, int h, const Texture& t)
    {
        MP_UI_SetImageSlot(slot, w, h, DrawTexture(w, h, t), 3);
        m_slots.insert(slot);
    }
    // A block of w * h * bpp bytes (pattern of the 8-bit form repeated).
    void PutRaw(int slot, int w, int h, int bpp, unsigned char fill = 128)
    {
        const size_t n = size_t(std::max(1, w)) * size_t(std::max(1, h)) * size_t(std::max(1, bpp));
        unsigned char* data = static_cast<unsigned char*>(std::malloc(n));
        std::memset(data, fill, n);
        MP_UI_SetImageSlot(slot, w, h, data, bpp);
        m_slots.insert(slot);
    }
    void PutKernel(int slot, Kernel k, int w = 64, int h = 64)
    {
        MP_UI_SetImageSlot(slot, w, h, DrawKernel48(w, h, k), 6);
        m_slots.insert(slot);
    }
    void Empty(int slot)
    {
        MP_FreeImageSlot(slot);
        m_slots.insert(slot);
    }

    std::set<int> m_slots;
};

// A slot that a driver must refuse (or, for the freed one, survive).
enum class Hostile
{
    Empty,
    OneByOne,
    Rgb48,
    RowShort,
};

inline const char* HostileName(Hostile h)
{
    switch (h) {
    case Hostile::Empty: return "empty";
    case Hostile::OneByOne: return "1x1";
    case Hostile::Rgb48: return "RGB48";
    case Hostile::RowShort: return "one row short";
    }
    return "?";
}

constexpr Hostile kHostile[] = {Hostile::Empty, Hostile::OneByOne, Hostile::Rgb48, Hostile::RowShort};

// An image with detail everywhere: colours of all hues and brightnesses.
inline optest::Image DetailImage(int w, int h)
{
    optest::Image img(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = unsigned(x * 7919 + y * 104729);
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>((v * 13) & 0xFFFF),
                             static_cast<unsigned short>((v * 2654435761u) >> 16),
                             static_cast<unsigned short>(((x + y) * 65535) / (w + h)));
        }
    return img;
}

}  // namespace structtex
