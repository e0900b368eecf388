#pragma once
// Comparison views: the split view with its luminance selection and bar, the
// sequence blend with weight maps, the film strip, the magnifier, the
// super-resolution comparison and the perspective view of an equirectangular
// panorama. Display pixels are 0xAARRGGBB as in mp_render.h.

#include "engine/runtime/mp_defs.h"

#define MP_LUMSELECT_VIEW_SIZE 65536
#define MP_LUMSELECT_BAR_SIZE 256

// Luminance selection tables (flags 0/1). mode: 0 off, 1 two bands of
// half-width 1/22 around lo and hi, 2 between lo and hi, 3 outside.
// view: 65536 entries indexed by (R + 2G + B) >> 2; bar: 256 levels.
void MP_BuildLuminanceSelectTable(int mode, float lo, float hi, unsigned char* table);
void MP_BuildLuminanceBarTable(int mode, float lo, float hi, unsigned char* table);

int MP_UI_RenderSplitCompare(int viewWidth, int viewHeight, unsigned int* target, int imageWidth, int imageHeight,
                             const unsigned short* first, const unsigned short* second, int gammaFirst,
                             int gammaSecond, float x1, float y1, float x2, float y2, int swap, float lo, float hi,
                             int lumMode, int colorFlag);

int MP_UI_RenderLuminanceSelectBar(int width, int height, unsigned int* target, float lo, float hi, int lumMode,
                                   int phase);

int MP_UI_RenderSequenceBlend(int imageWidth, int imageHeight, const unsigned short* imageA,
                              const unsigned short* weightsA, const short* offsetsA, const unsigned short* imageB,
                              const unsigned short* weightsB, const short* offsetsB, int viewWidth, int viewHeight,
                              unsigned int* target, float blend, float strength, int mode, int smoothBlend);

// Strip of thumbnails with perforated edges. Returns 0, -1 when a working
// buffer cannot be allocated (target untouched), -2 for a null target and
// -99 for a non-positive strip size. Without usable images (count, pointers
// or image sides of 0) the strip is drawn empty.
int MP_CreateFilmStripARGB32(int imageWidth, int imageHeight, int stripWidth, int stripHeight, int imageCount,
                             const unsigned short* const* images, unsigned int* target, int blend);

int MP_UI_RenderEmptyMagnifier(unsigned int* target, int width, int height, int stride);
// Width and height must be at least 2 (smaller views are left untouched).
int MP_UI_RenderMagnifier(unsigned int* target, int width, int height, int stride, float cx, float cy,
                          int imageWidth, int imageHeight, const unsigned short* imageA, const unsigned short* imageB,
                          int layout, int locked);

// View state of the super-resolution comparison window.
struct MP_CompareViewData
{
    const wchar_t* title;          // null: "Compare view"
    void* reserved;                // window-side data, not read here
    const unsigned short* original;
    int originalWidth;
    int originalHeight;
    const unsigned short* zoomed;
    int zoomedWidth;
    int zoomedHeight;
    unsigned int* display;
    int displayWidth;
    int displayHeight;
    int split;                     // split column
    float top;                     // view region, relative to the images
    float left;
    float bottom;
    float right;
    int mode;                      // 0/1 wipe, 2/3 side by side
    int interpolate;               // 1: bilinear
};

int MP_UI_RenderCompareView(MP_CompareViewData* view);

// Tile edge of the panorama view for a view width.
int MP_CalcPanoramaTileSize(int viewWidth);
// Band ends of the panorama view: n = band count, ends[0..n-1]; the ends are
// multiples of 32 except the last, which is the view height.
void MP_CalcPanoramaBandEnds(int viewHeight, int bands, int* ends);

void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int viewWidth, int viewHeight, int viewStride,
                              int panoramaWidth, int panoramaHeight, const unsigned short* panorama,
                              unsigned int* target);
// Source position (u, v) of view position (x, y), per pixel.
void MP_CalcPanoramaSourcePosition(float yaw, float pitch, float zoom, int viewWidth, int viewHeight,
                                   int panoramaWidth, int panoramaHeight, float x, float y, float* u, float* v);
