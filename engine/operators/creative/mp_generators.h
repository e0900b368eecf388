#pragma once
// Working values of the Mandelbrot view, shared by the driver and its tests.

#include "engine/operators/mp_params.h"

struct SMandelbrotView
{
    int maxiter;       // escape limit, 16..10000
    int alias;         // samples per axis, 1..10
    float zoom;        // 1..6500
    float offset, spread, twirl;
    float CxMin, CxMax, CyMin, CyMax;
    float PixelWidth, PixelHeight;
    float cb[3];       // channel weights, the strongest 1
};

// The view of rows 0..7 for a width x height picture; sliders read as 0..1.
SMandelbrotView MP_MandelbrotView(int width, int height, const MP_Params* params);

// ---- Photo mosaics -----------------------------------------------------------------------

struct SMosaicSetup
{
    int tw, th;    // block and tile size, at least 5 x 5
    int crops;     // crops per axis (photo mosaic), 0 for a theme
    int tiles;     // tiles in the library
    int slot;      // theme slot, or -1
    float tint;    // tint weight 0..1
};

// Rows of "Foto Mosaik" (theme 0) or "Foto Themen-Mosaik" (theme 1).
SMosaicSetup MP_MosaicSetup(int width, int height, const MP_Params* params, int theme);

// Photo-mosaic library: for each crop (row outer) and exponent 0.25 .. 4 the
// crop, flipped upside down, mirrored, and turned by half a turn.
// library holds setup.tiles tiles of tw x th RGB48 pixels; crop one tile.
void MP_MosaicBuildPhotoLibrary(const SMosaicSetup& setup, int width, int height, const unsigned short* source,
                                unsigned short* library, unsigned short* crop);

// Index of the library tile nearest to the block at (x0, y0) of bw x bh
// pixels (inside the image): row sums of |dR| + |dG| + |dB| >> 8 with an
// early out; the first of equal tiles wins.
int MP_MosaicChooseTile(const unsigned short* source, int width, int x0, int y0, int bw, int bh,
                        const unsigned short* library, int tiles, int tw, int th);
