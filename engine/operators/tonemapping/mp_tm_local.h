#pragma once
// Local tone mapping: the shared driver, the luminance map, the spatial
// weights and the steps of the per-pixel chain around each member's tone
// stage. The members (MP_calcPixelTMmeandiff, ...meanlog, ...meanlin,
// ...meanexp, ...fattal, ...intense, ...gradlum, ...constgradlum, ...sigmoid,
// ...lummeangrad) are declared in engine/operators/mp_kernels.h.
//
// Every member: (width, height, RGB48 source, RGB48 destination, int, int,
// MP_Params*) -> MP_SUCCESS, MP_OUTOFMEMORY (a buffer or a column table was
// not obtained), MP_CALCABORTED (the abort flag stopped a pass), MP_ZEROPOINTER
// or MP_BADSIZE; on any failure the destination is untouched. Source and
// destination may be one buffer. The workers write into the calling thread's
// scratch block, which is copied to the destination at the end.

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

// Largest kernel radius of the family.
#define MP_MAX_TM_KERNELSIZE 500
// Share of the tone stage taken back where the result is bright.
#define MP_TM_DAMPBRIGHTNESS 0.7f

// Fills the 16-bit luminance map: (wR R + wG G + wB B) >> 14 with
// wc = (int)(lum_c * 16384), or, with positive luminance-per-pixel flags, the
// pixel's own weights of the colour-weight map >> 15. Records the width, the
// source and both maps in the family's job block.
void MP_TMcalcLuminance(int width, int height, const unsigned short* source, unsigned short* luminanceMap,
                        const unsigned short* colourWeightMap, MP_Params* params);

// Fills the spatial-weight table for |ky| <= radius and |kx| <= max(radius,
// columns) (columns at most 501; -1: the radius) with
// E[min((int)((kx^2 + ky^2) * scale), 65535)], and records radius and scale in
// the job block.
void MP_TMcalcSpatialWeights(int radius, float scale, int columns = -1);

// ---- Steps of the per-pixel chain (colours as fractions 0..1) ----------------------

// Index of a 65536-entry table for a fraction: (int)(v * 65535), limited to
// 0..65535 (NaN reads entry 0).
static inline int MP_TMTableIndex(float v)
{
    const float f = v * 65535.0f;
    return f > 0.0f ? (f < 65535.0f ? static_cast<int>(f) : 65535) : 0;
}

// Tone compression: above the threshold 1 - v (v = licomp * 0.99 + 0.01) the
// colour moves towards its power curve P by (lum0 - (1 - v)) / v.
static inline void MP_calcTMtonecompression(float out[3], const float c0[3], float lum0, float licomp,
                                            const float* powerTable)
{
    const float v = licomp * 0.99f + 0.01f;
    const float t = lum0 - (1.0f - v);
    if (t > 0.0f) {
        const float a = t / v;
        for (int c = 0; c < 3; ++c)
            out[c] = a * powerTable[MP_TMTableIndex(c0[c])] + (1.0f - a) * c0[c];
    } else {
        out[0] = c0[0];
        out[1] = c0[1];
        out[2] = c0[2];
    }
}

// Brightness damping factor of a tone-stage colour: 1 - 0.7 * its luminance.
static inline float MP_calcTMdampbrightness(const float colore[3], const MP_Params* params)
{
    float l = params->lumr * colore[0] + params->lumg * colore[1] + params->lumb * colore[2];
    l = l > 0.0f ? (l < 1.0f ? l : 1.0f) : 0.0f;
    return 1.0f - MP_TM_DAMPBRIGHTNESS * l;
}

// Dark compression with brightness damping: c1 = color0b + (1 - A) * D *
// (colore - color0b), A = ((0.5 - lum0) * 2)^6, so black and white keep color0b.
static inline void MP_calcTMdarkcompression(float out[3], const float color0b[3], const float colore[3],
                                            float lum0, float damp)
{
    const float x = (0.5f - lum0) * 2.0f;
    const float x2 = x * x;
    const float k = (1.0f - x2 * x2 * x2) * damp;
    for (int c = 0; c < 3; ++c)
        out[c] = color0b[c] + k * (colore[c] - color0b[c]);
}

// Edge protection: c2 = color0b + Q[lumdist * strength] * (c1 - color0b).
static inline void MP_calcTMedgeprotect(float out[3], const float color0b[3], const float c1[3], float lumdist,
                                        float strength, const float* edgeTable)
{
    const float e = edgeTable[MP_TMTableIndex(lumdist * strength)];
    for (int c = 0; c < 3; ++c)
        out[c] = color0b[c] + e * (c1[c] - color0b[c]);
}
