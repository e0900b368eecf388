#pragma once
// RGB-to-XYZ matrices (row-major 3 x 3) of the working colour spaces offered
// by the RAW development window's colour-space list, in the list's order.
// Rows 0..15 are adapted to the D50 white with the Bradford transform; rows
// 16..23 keep the white named in their item text (D65, C, E).

#define TK_COLOR_SPACE_COUNT 24

extern const float g_afColorSpaceToXYZ[TK_COLOR_SPACE_COUNT][9];
// XYZ (D50) to sRGB: the inverse of row 0.
extern const float g_afXYZToSRGB[9];
