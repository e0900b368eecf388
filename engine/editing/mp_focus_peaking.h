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
