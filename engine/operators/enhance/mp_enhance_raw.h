#pragma once
// RAW conversion operators: the inverse mapping of RAW geometry and its
// auto-fit, for tests and callers that need the positions.

#include "engine/operators/mp_params.h"

#include <emmintrin.h>

// Constants of the inverse mapping for one image and parameter record.
struct MP_RAWGeometry
{
    float width, height;
    float L, u, f, g;       // lens distortion (L = 0.5: none)
    bool lens;
    float cx, cy;           // centre
    float av, ah;           // vertical and horizontal keystone
    float cosPhi, sinPhi;   // rotation
    float scale;            // 0.9995 / zoom
    float k[4];             // edge corrections
    float aspect, sx, sy;
};

// Derived values of rows 0..9 at the given zoom (row 4 is not read).
MP_RAWGeometry MP_RAWGeometrySetup(int width, int height, const MP_Params* params, float zoom);

// Source position of output pixel (x, y); true when it lies inside the
// source (X >= 0, Y >= 0, X < width - 1, Y < height - 1).
bool MP_RAWGeometryMap(const MP_RAWGeometry& m, float x, float y, float& X, float& Y);

// Zoom factor the auto-fit finds: the smallest tested zoom at which no border
// pixel maps outside, 5.01 when even that one fails.
float MP_RAWGeometryAutoFit(int width, int height, const MP_Params* params);

// Widest vectors the pre-pass may take: 512 (AVX-512, the default), 256
// (AVX2) or 128 (the baseline path), each only where the processor has it;
// tests narrow it to compare the paths. Returns the width runs now take.
int MP_CombinedPrePassLimitVectors(int bits);

// The same for highlight protection's blocks without shapes: 512 (AVX-512,
// the default) or 128 (four pixels at a time).
int MP_HighlightProtectLimitVectors(int bits);

// Lanes of a where mask is set, of b elsewhere (the vector paths of these
// operators).
inline __m128 MP_RAWSelect(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
