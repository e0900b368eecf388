#pragma once
// Click tools of the selective painter on grey16 masks: the flood fill, and
// masks picked from the pixels that resemble the clicked one in colour,
// luminance or local detail.
//
// Every entry takes the engine's operator lock. The picks work on the
// mask-creation buffer, a transformed and blurred RGB48 copy of the image
// that is kept between calls and matched by width, height and kind only: the
// painter releases it whenever the image changes.

// Sets the 4-connected area of the seed through pixels below
// v = max(0, (opacity & 0xFFFF) - 192) to v. A seed outside the mask, a null
// mask or refused memory change nothing.
void MP_UI_FillMaskAtPos(int ipx, int ipy, int isizex, int isizey, unsigned short* mask, int opacity);

// kind 1 colour, 2 luminance, 3 detail; combine 1 adds into the mask
// (maximum), other values replace it. -99 for another kind.
int MP_UI_CreateMaskAtPos(int kind, int combine, int x, int y, int width, int height, unsigned short* mask,
                          const unsigned short* image, float tolerance);
// mode 1 replaces the mask, other modes keep the larger value. 0, -2 for a
// null mask or image, -7 for a side of 0 or less, -1 without memory.
int MP_UI_CreateMaskAtPosFromColor(int mode, int x, int y, int width, int height, unsigned short* mask,
                                   const unsigned short* image, float tolerance);
int MP_UI_CreateMaskAtPosFromLuminance(int mode, int x, int y, int width, int height, unsigned short* mask,
                                       const unsigned short* image, float tolerance);
int MP_UI_CreateMaskAtPosFromDetail(int mode, int x, int y, int width, int height, unsigned short* mask,
                                    const unsigned short* image, float tolerance);
// Length of the falloff table for a pick kind (1..3) and tolerance: 1..16383.
int MP_CalcPickFalloffLength(int kind, float tolerance);

// The mask-creation buffer for the image: kind 0 plain copy, 1 colour
// direction, 2 local deviation, blurred. Returned unchanged when the kept one
// has the same width, height and kind. Null without memory, for a null image,
// a side of 0 or less or another kind; then no buffer is kept.
unsigned short* MP_UI_AllocCreateMaskBuffer(int width, int height, const unsigned short* image, int kind);
void MP_UI_ReleaseCreateMaskBuffer();
// The kept buffer's width, height (0 and -1 when none) and kind; each may be null.
void MP_GetCreateMaskBufferInfo(int* width, int* height, int* kind);

// Mean of the (2r + 1)^2 window at (x, y) of the RGB48 buffer, coordinates
// clamped into the image (r limited to 0..2^20). Zeros without a buffer.
void MP_UI_GetMeanColorAtPos(int x, int y, int width, int height, const unsigned short* buffer, int radius,
                             int* red, int* green, int* blue);
