#pragma once
// Engine side of the stencil retouch tool: the best-match search for a
// stencil's source position, the application of soft circular patches and
// the variation view. Positions are relative (0..1 of width and height),
// radii a fraction of min(width, height); images are RGB48.

#include <cstddef>

// Match pattern of the search, set by MP_UI_SetStencilQuality.
extern int MP_stencil_circles;            // concentric sample circles (2..32)
extern float MP_stencil_outer_ratio;      // outermost circle / stencil radius
extern float MP_stencil_inner_ratio;      // innermost circle / stencil radius
extern float MP_stencil_spoke_density;    // spokes per pixel of circumference

#define MP_STENCIL_MAX_CIRCLES 32

// Presets: <= 0 and 100: 3 circles; 1..4: 5, 7, 9, 11 circles; 99: 2
// circles; any other value leaves the pattern as it is.
void MP_UI_SetStencilQuality(int preset);

// Searches the image for the position whose surroundings best match those of
// stencil index's destination, outside every stencil's destination circle.
// 0 and the relative position on success; -3 (outputs -1, -1) when the index
// is not below count, the destination lies outside 0..1 or no candidate is
// left; -2 for a null pointer (outputs untouched); -1 without memory
// (outputs -1, -1). quality below 1 searches a reduced copy.
int MP_StencilFindBestMatch(float quality, int count, int index, const float* dstX,
                            const float* dstY, const float* radius, int width, int height,
                            const unsigned short* image, float* srcXOut, float* srcYOut);

// Box-filtered pyramid of an image for the fast search: levels 1..5, each
// half the size of the one before (sides w >> k, h >> k), back to back.
// MP_StencilPyramidValues gives the number of 16-bit values it needs.
#define MP_STENCIL_PYRAMID_LEVELS 5
size_t MP_StencilPyramidValues(int width, int height);
// 0, -2 for a null pointer or an empty size.
int MP_StencilBuildPyramid(int width, int height, const unsigned short* image, unsigned short* pyramid);

// The search of MP_StencilFindBestMatch at full size, coarse to fine: the
// candidates are scored on the pyramid level where the radius is 4 to 8
// pixels, the best few distinct ones are searched again two levels finer in
// small windows around them, and so on down to the full size. The rules of
// the full search hold for the result (disc inside the image, clear of every
// destination by both radii and a pixel). pyramid may be null (then the
// levels are made for this call). The result is the centre of the chosen
// pixel; return values as MP_StencilFindBestMatch.
int MP_StencilFindBestMatchCoarse(int count, int index, const float* dstX, const float* dstY,
                                  const float* radius, int width, int height,
                                  const unsigned short* image, const unsigned short* pyramid,
                                  float* srcXOut, float* srcYOut);

// Applies stencils 0..count-1 in order from source into destination (they
// may be one image); stencils with a position outside 0..1 are skipped.
void MP_StencilApplyAll(int count, const float* dstX, const float* dstY, const float* radius,
                        const float* srcX, const float* srcY, int width, int height,
                        unsigned short* destination, const unsigned short* source);
// One soft patch: weight (1 - (d^2 / R^2)^2) in 12 bits. 0, or -2 for a null image.
int MP_StencilApplyOne(float dstX, float dstY, float radius, float srcX, float srcY, int width,
                       int height, unsigned short* destination, const unsigned short* source);
// Sets every mask byte strictly inside the circle to 1. 0, or -2 for a null mask.
int MP_StencilMarkCircle(float x, float y, float radius, int width, int height,
                         unsigned char* mask);
// The same for the part of the image in columns x0..x0+maskWidth-1 and rows
// y0..y0+maskHeight-1; the mask holds only that part.
int MP_StencilMarkCirclePart(float x, float y, float radius, int width, int height, int x0, int y0,
                             int maskWidth, int maskHeight, unsigned char* mask);

// Lays a grey map of local variation over the image (intensity 0..1) and
// stretches the result to full contrast. Source and destination may be one
// image; without memory nothing changes.
void MP_StencilShowVariation(float intensity, int width, int height, const unsigned short* source,
                             unsigned short* destination);
