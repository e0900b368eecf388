#pragma once
// Depth structure sprites: the sprite pyramid, the position-hashed random
// table and the depth buckets with their bounding boxes.

#include "engine/operators/depth/mp_depth.h"

#include <cstddef>
#include <cstdint>

inline constexpr int MP_SPRITE_SIZE = 128;
inline constexpr int MP_DEPTH_BUCKETS = 128;
// Cells of one sprite's pyramid (sizes 1..128).
inline constexpr std::size_t MP_SPRITE_PYRAMID_CELLS = 707264;

// First cell of size s (1..128) within sprite i's pyramid.
inline std::size_t MP_SpriteLevelOffset(int sprite, int s)
{
    return static_cast<std::size_t>(sprite) * MP_SPRITE_PYRAMID_CELLS +
           static_cast<std::size_t>((s - 1) * s * (2 * s - 1) / 6);
}

// Table indices of the chance and the sprite choice at (x, y), kept on the
// table by the mask (a C remainder of a negative sum would be negative).
inline int MP_SpriteChanceIndex(int x, int y)
{
    return static_cast<int>((static_cast<unsigned>(y) * 5533u + static_cast<unsigned>(x) * 3751u - 32512u) & 0xFFFFu);
}
inline int MP_SpriteChoiceIndex(int x, int y)
{
    return static_cast<int>((static_cast<unsigned>(y) * 6533u + static_cast<unsigned>(x) * 2751u + 25584u) & 0xFFFFu);
}

// Bounding box of the qualifying pixels of one depth bucket (inclusive);
// empty while x0 > x1.
struct SDepthBox
{
    int x0, y0, x1, y1;
};

// The s x s cells of sprite i of a packed atlas (one 0RGB integer a pixel,
// aw wide): channel means over the non-magenta pixels, the transparent share
// in the top byte; the first cell of a row without any such pixel 0xFFFFFFFF.
void MP_BuildSpriteLevel(const uint32_t* packed, int aw, int sprite, int s, uint32_t* level);

// g_aiSharedLUT: the successive states of state * 214013 + 2531011 from
// 0x12345678, the first entry after one step.
void MP_FillSpriteRandomTable();

// Boxes of the 128 buckets (z >> 9) of the pixels with
// |65535 - z - trunc(T * 65535)| <= trunc(rho * 65535).
void MP_SpriteBucketBoxes(SDepthBox* box, const unsigned short* z, const int* col, const int* row, int width,
                          int height, float T, float rho);

// Falling flakes of the snow cover, on the calling thread from the global
// generator seeded with 0x12345678: F flakes fall through the column-major
// depth zcol (read at col[x] + row[y]); a settled flake marks its free cell
// of grid (W x H, two bytes: sprite + 1, height >> 9) and widens the box of
// its height bucket when that is below 128. Returns the flakes settled.
int MP_SnowFall(unsigned char* grid, const unsigned short* zcol, const int* col, const int* row, int W, int H, int F,
                SDepthBox* box, bool progress);

// Rows t.y0..t.y1 of the finish: the effect image laid over the job's source by
// its layer method and the shapes of geometry row shapeRow, into the job's dest.
void MP_DepthEffectBlendRows(TaskFuncParams t, const unsigned short* effect, int shapeRow);
