#pragma once
// The AI looks: the table of the twelve single-network looks, the workers of
// the composite looks (blue shadow, de-haze, HDR contrast) and the slots of
// the landscape, artwork and fairytale looks. Drivers: engine/operators/mp_kernels.h.

#include "engine/operators/ai/mp_ai_frame.h"

#define MP_AI_SINGLE_LOOKS 12

struct SAISingleLook
{
    const char* kernel;     // kernel name of the driver
    int slot;               // model store slot
    const char* modelFile;  // file the slot is loaded from, under "ai/"
    float exponent;         // strength s = slider^exponent
    bool scaled;            // curve factors in use
    float factors[4];       // y factors of curve points 0, 1, 4, 5
};
extern const SAISingleLook g_AISingleLooks[MP_AI_SINGLE_LOOKS];

float MP_AISingleLookStrength(const SAISingleLook& look, const MP_Params* params);
// The driver of a single-network look.
int MP_AIRunSingleLook(const SAISingleLook& look, int width, int height, unsigned short* source,
                       unsigned short* dest, MP_Params* params);

// 1 when the kernel is an AI look whose stored network is not loaded; 0 for a
// loaded one and for every other kernel.
int MP_AIKernelModelMissing(const char* kernel);

// ---- Composite looks ---------------------------------------------------------------------

// Slots and model files.
#define MP_AI_SLOT_BLUESHADOW 42
#define MP_AI_SLOT_DEHAZE 43
#define MP_AI_SLOT_HDRCONTRAST 44

// Weight o = ((1 - G) S)^0.2 of the blue-shadow look from the HSV hue and
// saturation of a colour (0 outside hues 140..260 degrees, full at 230).
float MP_AIBlueShadowWeight(float hue, float saturation);

// First passes (write job.dest from job.source and job.network) and final
// workers (the strength mix in colour space, then the frame's blend tail
// with the shapes of row 3).
void MP_AIBlueShadowHueBand(TaskFuncParams t);
void MP_AIBlueShadowFullBand(TaskFuncParams t);
void MP_AIDeHazeLightnessBand(TaskFuncParams t);
void MP_AIDeHazeFullBand(TaskFuncParams t);
void MP_AIHDRContrastCopyBand(TaskFuncParams t);
void MP_AIHDRContrastFullBand(TaskFuncParams t);

// ---- Landscape, artwork and fairytale looks -----------------------------------------------

#define MP_AI_SLOT_LANDSCAPE_AUTUMN 90
#define MP_AI_SLOT_LANDSCAPE_BW2COL 91
#define MP_AI_SLOT_LANDSCAPE_IRPURPLE 92
#define MP_AI_SLOT_LANDSCAPE_SUNSET 93
#define MP_AI_SLOT_LANDSCAPE_WINTER 94
#define MP_AI_SLOT_ARTWORK2 150
#define MP_AI_SLOT_ARTWORK5 151
#define MP_AI_SLOT_ARTWORK6 152
#define MP_AI_SLOT_ARTWORK9 153
#define MP_AI_SLOT_FAIRYTALE 154

// Grey copy of an RGB48 image: each channel (R + G + B) / 3, truncated.
void MP_AIGreyCopy(const unsigned short* source, unsigned short* grey, int width, int height);

// Curves of the chained steps (y values at x = 0, 0.2 .. 1).
extern const float g_AIFlatCurveY[6];
extern const float g_AIMidtoneMaskY[6];
// The midtone mask scaled by a contrast value g.
void MP_AIScaledMidtoneMask(float g, float y[6]);
