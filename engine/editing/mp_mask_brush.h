#pragma once
// The selective painter's edge-aware brush: a 1414 x 1414 stamp of weights
// (centre at column and row 707) computed from the image around the cursor,
// and the paint operations that apply the last stamp to a grey16 mask.
//
// Every entry takes the engine's operator lock. The stamp and its work
// buffers live for the program's lifetime; a paint call always uses the stamp
// of the last MP_UI_CalcBrushStamp. Writes never leave the stamp or the mask,
// whatever position or size is passed.

#define MP_BRUSH_STAMP_SIZE 1414
#define MP_BRUSH_STAMP_CENTER 707

// The engine brush record made from a slot's paint parameters.
struct SSePa_Brush
{
    int m_iMode = 1;          // pick kind: 1 colour, 2 luminance, 3 detail
    int m_iBrushType = 2;     // 1 raycast, 2 fill
    int m_iSizePx = 0;        // brush size in pixels
    float m_fSizeRel = 0.0f;  // m_iSizePx / 1414, 0..1
    float m_fOpacity = 1.0f;
    float m_fEdgeDetect = 0.0f;
    float m_fSoftness = 0.0f;
    float m_fTolerance = 0.0f;
};

// Computes the stamp at cursor (x, y) of the RGB48 image. Brush type 1 casts
// rays, 2 grows a region from the centre; both stop at image edges as the
// edge detection (0..1) asks. A null image or a side of 0 or less leaves the
// stamp unchanged.
void MP_UI_CalcBrushStamp(int brushType, int x, int y, int width, int height, const unsigned short* image,
                          float sizeRel, float opacity, float edgeDetect, float softness);
// The stamp: 1414 x 1414 weights 0..65535.
unsigned short* MP_UI_GetBrushStamp();

// The stamp's centre on mask pixel (x, y); each moves the covered pixels
// towards the target by the stamp weight, twice per call. Nothing for a null
// mask or a side of 0 or less.
void MP_UI_AddBrushToMask(int x, int y, int width, int height, unsigned short* mask);
void MP_UI_AddBrushToMaskClip(int x, int y, int width, int height, unsigned short* mask, int target);
void MP_UI_SubtractBrushFromMask(int x, int y, int width, int height, unsigned short* mask);
void MP_UI_SubtractBrushFromMaskClip(int x, int y, int width, int height, unsigned short* mask, int target);
// direction +1 raises values below the target, -1 lowers values above it.
void MP_UI_ApplyBrushToMask(int x, int y, int width, int height, unsigned short* mask, unsigned short target,
                            int direction);
// Blends the covered pixels towards their local mean by the stamp weight.
void MP_UI_SmoothMaskWithBrush(int x, int y, int width, int height, unsigned short* mask);
// Half window of the brush smoothing for a mask of that size: 4, 5 or 6.
int MP_CalcBrushSmoothRadius(int width, int height);
