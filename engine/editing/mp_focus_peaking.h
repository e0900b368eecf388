#pragma once
// Focus peaking: where an RGB48 image is sharp, by how much a pixel's grey
// value differs from its eight neighbours. All three operations first build
// the grey plane in the calling thread's scratch buffer (MP_GetBuffer), so
// they must not overlap another user of that buffer; without it they leave
// their output as it was.

// grey = (R + G + B) / 3, rounded down, for w x h pixels. Row bands, waited for.
void MP_MT_CalcGreyPlane(int width, int height, const unsigned short* image, unsigned short* grey);

// In place: pixels whose largest neighbour difference is below threshold
// (0..65535) turn grey; the others blend their grey towards the 8-bit colour
// (r, g, b), the more the larger their mean difference. Border pixels stand
// in for their missing neighbours. Row bands, waited for.
void MP_ApplyFocusPeakingOverlay(int width, int height, unsigned short* image, int r, int g, int b, int threshold);

// The post-processing run's name for the overlay.
inline void MP_UI_DrawFocusPeaking(int width, int height, unsigned short* image, int r, int g, int b, int threshold)
{
    MP_ApplyFocusPeakingOverlay(width, height, image, r, g, b, threshold);
}

// The focus-peaking map: per pixel the mean absolute difference to its eight
// neighbours / 65536, raised to the power exponent / 65535 + 0.5 (exponent
// 0..65535), x 65535, written as grey RGB48 into out (the caller's w x h
// buffer). Per-pixel work on the calling thread. 0; -2 for a null buffer,
// -7 for a side <= 0, -1 without scratch memory: out is then not written.
int MP_CalcFocusPeakingMap(int width, int height, const unsigned short* image, unsigned short* out, int exponent);

// Draws the graph of the image's largest neighbour differences (interior
// pixels, every step-th row and column by image size) into the ARGB32 area of
// graphWidth x graphHeight pixels (stride pixels a row): smoothed bars on a
// dark ground with a cube-root-like scale, tinted towards the 8-bit colour
// (r, g, b) from the threshold's column on, an outline and a dotted grid;
// all opaque. 0; -2 for a null area or image, -7 for a graph side below 5,
// a stride below the graph width or an image side <= 0, -1 without scratch
// memory (nothing drawn). Not reentrant (global bins).
int MP_DrawFocusPeakingHistogram(unsigned int* area, int graphWidth, int graphHeight, int stride,
                                 const unsigned short* image, int width, int height, int r, int g, int b,
                                 int threshold);
