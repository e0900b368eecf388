#pragma once
// Focus peaking: where an RGB48 image is sharp, by how much a pixel's grey
// value (R + G + B) / 3 differs from its eight neighbours (border pixels
// stand in for their missing neighbours).

// In place: pixels whose largest neighbour difference is below threshold
// (0..65535) turn grey; the others blend their grey towards the 8-bit colour
// (r, g, b), the more the larger their mean difference. Row bands, waited
// for. The grey plane lives in the calling thread's scratch buffer; without
// it the image is left as it is.
void MP_ApplyFocusPeakingOverlay(int width, int height, unsigned short* image, int r, int g, int b, int threshold);

// The post-processing run's name for the overlay.
inline void MP_UI_DrawFocusPeaking(int width, int height, unsigned short* image, int r, int g, int b, int threshold)
{
    MP_ApplyFocusPeakingOverlay(width, height, image, r, g, b, threshold);
}

// The focus-peaking map of an RGB48 image: per pixel the mean absolute
// difference of its grey value to its eight neighbours, divided by 65536,
// raised to the power threshold / 65535 + 0.5, times 65535, written as grey
// RGB48 into out (a separate buffer of the same size). Row bands, waited
// for; without scratch memory out is left as it is.
void MP_CalcFocusPeakingMap(int width, int height, const unsigned short* in, unsigned short* out, int threshold);

// Draws the histogram of the image's local contrast (the largest neighbour
// difference per sampled pixel, every pixel up to 8 million, then every
// step-th up to every 10th) into the ARGB picture (width x height, rowLength
// pixels per row): bars with a cube-root height scale over a dark ground
// with grid lines, the bars at or above limit (0..65535) tinted blue, every
// pixel's alpha as given. x0 and y0 are the picture's first column and row.
// 1, or 0 when the work buffer is missing (the picture is left as it is).
int MP_UI_RenderFocusPeakingHistogram(unsigned int* picture, int width, int height, int rowLength,
                                      const unsigned short* image, int imageWidth, int imageHeight, int x0, int y0,
                                      int alpha, int limit);
