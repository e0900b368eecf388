#pragma once
// Seeded 8-bit test textures for the painter's texture layers, put into the
// engine's image and texture slots: a tileable checker, a horizontal
// gradient, noise, and a texture with one bright column (for the relief
// window). Each slot takes ownership of a malloc'ed block.

#include "engine/runtime/mp_memory.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace painter_textures {

inline unsigned char* NewTexels(int w, int h)
{
    return static_cast<unsigned char*>(std::malloc(size_t(w) * size_t(h) * 3));
}

// Squares of `cell` texels; light squares (200, 180, 90), dark (30, 60, 120).
// Tileable when the sides are multiples of 2 * cell.
inline void PutChecker(int slot, int w, int h, int cell)
{
    unsigned char* t = NewTexels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = t + (size_t(y) * w + x) * 3;
            const bool light = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = light ? 200 : 30;
            p[1] = light ? 180 : 60;
            p[2] = light ? 90 : 120;
        }
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

// Red rises from 0 to 255 across the width, green down the height, blue fixed.
inline void PutGradient(int slot, int w, int h)
{
    unsigned char* t = NewTexels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = t + (size_t(y) * w + x) * 3;
            p[0] = (unsigned char)(x * 255 / (w > 1 ? w - 1 : 1));
            p[1] = (unsigned char)(y * 255 / (h > 1 ? h - 1 : 1));
            p[2] = 100;
        }
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

inline void PutNoise(int slot, int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, 255);
    unsigned char* t = NewTexels(w, h);
    for (size_t i = 0; i < size_t(w) * h * 3; ++i)
        t[i] = (unsigned char)value(rng);
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

// Black with one white column.
inline void PutBrightColumn(int slot, int w, int h, int column)
{
    unsigned char* t = NewTexels(w, h);
    std::memset(t, 0, size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        std::memset(t + (size_t(y) * w + column) * 3, 255, 3);
    MP_UI_SetImageSlot(slot, w, h, t, 3);
}

} // namespace painter_textures
