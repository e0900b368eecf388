#pragma once
// Edge matching of a 1024 x 1024 RGB48 user texture so that it tiles: the
// symmetric, radial and patch-copy methods, and the seam score that measures
// how well opposite borders meet.

#include <cstdint>
#include <functional>

constexpr int kTextureEdgeSide = 1024;

// Patch-copy seam circles for structure size r: min(100, (1.5 / r) / 2).
int TextureSeamCircleCount(double r);
// dst(x, y) = src((x + dx) mod side, (y + dy) mod side) for side x side.
void TextureShift(const uint16_t* src, uint16_t* dst, int dx, int dy, int side = kTextureEdgeSide);
// Each matcher works on t in place and uses s as scratch; progress (may be
// empty) receives the overall fractions of the creation.
void TextureMatchSymmetric(uint16_t* t, uint16_t* s, const std::function<void(float)>& progress);
void TextureMatchRadial(uint16_t* t, uint16_t* s);
// Patch copy works on any square side (the creation uses 1024).
void TextureMatchPatchCopy(uint16_t* t, uint16_t* s, double r, const std::function<void(float)>& progress,
                           int side = kTextureEdgeSide);
// Mean absolute step across the wrap-around seams (last to first column and
// row) over the mean step between neighbours inside; 0 for a flat image.
double TextureSeamScore(const uint16_t* rgb, int width, int height);
