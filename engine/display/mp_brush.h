#pragma once
// Brush stamp shown at the cursor while painting fusion weights, and the
// enlarged pixel grid of the pixel inspector. Both run in the calling thread
// and write 0xAARRGGBB pixels.

// Brush types (item data of the preview's brush combo).
enum MP_BrushType
{
    MP_BRUSH_CIRCLE = 0,
    MP_BRUSH_SQUARE_SOFT = 1,
    MP_BRUSH_SQUARE_HARD = 2,
    MP_BRUSH_DIAMOND = 3,
    MP_BRUSH_BLOCK_WIDE = 4,
    MP_BRUSH_BLOCK_TALL = 5,
    MP_BRUSH_TRIANGLE_UP = 6,
    MP_BRUSH_TRIANGLE_DOWN = 7,
    MP_BRUSH_BAR_HORIZONTAL = 8,
    MP_BRUSH_BAR_VERTICAL = 9
};

// Builds the stamp for the current brush type (MP_UI_SetBrushType) unless it
// was built for the same size, type, colour and opacity. Non-positive sizes
// leave no stamp.
void MP_UI_RenderBrushStamp(int width, int height, int red, int green, int blue, float opacity);
// The stamp (width x height pixels), or null; valid until the next rebuild.
const unsigned int* MP_GetBrushStampImage();
int MP_GetBrushStampWidth();
int MP_GetBrushStampHeight();
// Number of times the stamp has been built (for callers that cache pixmaps).
int MP_GetBrushStampBuildCount();
// Frees the stamp.
void MP_FreeBrushStamp();

// Enlarges a cellsAcross x cellsDown patch into the output with cell borders
// (white around the centre cell and on the outer edge, grey 46 elsewhere).
void MP_UI_RenderPixelLoupe(int outputWidth, int outputHeight, int cellsAcross, int cellsDown,
                            const unsigned int* patch, unsigned int* output);
