#pragma once
// Serial stages of the polygonize operator, open for the tests and the
// benchmark: corner placement, rasterisation and region merging.

#include "engine/runtime/mp_tasks.h"

// Edge-strength map of rows [y0, y1): normalised weighted vertical and
// horizontal luminance differences over the record's footprint, through the
// square-root table, into the polygonize run's edge map.
void MP_EdgeStrengthBand(TaskFuncParams t);

// Seeds the engine generator and places the (gx + 1) x (gy + 1) corners on
// the strongest edges of their windows; stores at most capacity corners as
// (x, y) fractions and returns how many.
int MP_PolygonizeCorners(int width, int height, int gx, int gy, const unsigned short* edges, float* corners,
                         int capacity);
// Zeroes regions and rasterises the triangles into it (region id t, or t / 2
// for quadrilaterals); returns the number of region ids in use.
int MP_PolygonizeRasterise(int width, int height, const float* corners, int cornerCount, const int* triangles,
                           int triangleCount, int cornersPerRegion, int* regions);
// merge[k] = the root region whose colour is within threshold (each channel
// strictly below) of region k's, compared against the root's own colour;
// returns how many regions were merged.
int MP_PolygonizeMerge(unsigned short* colours, int regionCount, int threshold, int* merge);

// Grid cells along the longer side for "Feinheit" v: (int)(v^2 * 195 + 5).
int MP_PolygonizeCells(float fine);
// Corners of a region for "Ecken" v: 3 below 0.99, else 4.
int MP_PolygonizeCornersPerRegion(float corners);
