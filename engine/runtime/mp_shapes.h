#pragma once
// Local-adjustment shapes (up to 32 soft elliptic or superelliptic areas per
// operator, prepared once per run into tables and evaluated per pixel), the
// 65536-entry curve tables, and the per-pixel luminance colour map.

#include "engine/runtime/mp_defs.h"
#include "engine/operators/mp_params.h"

#include <cstdint>

#define MP_MAX_GEOMETRYSETS MP_MAX_GEOMETRY_SETS
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_GEOMETRY_FALLOFF_SIZE 16384
// 1.0 of the fixed-point distance parts (2^28).
#define MP_GEOMETRY_ONE (1 << 28)

// One shape set: 8 floats of a parameter row of MP_Params::p.
// Preparation rewrites the fields marked (p) in place.
struct SGeometrySet
{
    float direction;  // 0 unused, 1 adds, 2 subtracts
    float xradius;    // fraction of the width; (p) 1 / radius in pixels
    float yradius;    // fraction of the height; (p) 1 / radius in pixels
    float hardness;   // 0..1; (p) edge exponent
    float shape;      // 0..1; (p) shape exponent t
    float strength;   // 0..1
    float centerx;    // fraction of the width; (p) pixels
    float centery;    // fraction of the height; (p) pixels
};
static_assert(sizeof(SGeometrySet) == 8 * sizeof(float));
static_assert(MP_MAX_GEOMETRYSETS * 8 <= MP_MAX_PARAMETERSETS);

// Working state of the last preparation; read by the per-pixel evaluation.
struct MP_GeometryState
{
    int32_t* dist[MP_MAX_GEOMETRYSETS];  // per set: {column part, row part} per index
    int capacity;                        // entries of each dist table
    uint8_t* addList;                    // per row: 32 adding set indices
    uint8_t* subList;                    // per row: 32 subtracting set indices
    uint8_t* addCount;                   // per row
    uint8_t* subCount;                   // per row
    int rowCapacity;
    int width;   // size of the last preparation with sets in use (0 otherwise)
    int height;
    float falloff[MP_MAX_GEOMETRYSETS][MP_GEOMETRY_FALLOFF_SIZE];
    float falloffCache[MP_MAX_GEOMETRYSETS][3];  // edge exponent, t, strength
};
extern MP_GeometryState g_MPGeometry;

// Grows the distance tables to max(width, height) entries and the row lists
// to height rows. MP_SUCCESS, MP_OUTOFMEMORY (all shape state freed) or
// MP_BADSIZE.
int MP_AllocGeometryBuffers(int width, int height);
void MP_FreeGeometryBuffers();

// Prepares the 32 sets of parameter row `row` for an image of width x height:
// rewrites the sets in place, fills geometry_addidx/addam/subidx/subam and
// geometry_needed, and builds the working state. Returns MP_SUCCESS,
// MP_ZEROPOINTER, MP_BADSIZE (bad size or row) or MP_OUTOFMEMORY; on failure
// geometry_needed, geometry_addam and geometry_subam are 0.
int MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params);

// Opacity 0..1 of the prepared shapes at pixel (x, y). Pixels outside the
// prepared image count as outside every set.
static inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row,
                                                 const MP_Params* params)
{
    (void)width;
    (void)height;
    (void)row;
    const MP_GeometryState& g = g_MPGeometry;
    float add = -1.0f;
    float sub = -1.0f;
    if (static_cast<unsigned>(x) < static_cast<unsigned>(g.width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(g.height)) {
        const int lim = MP_GEOMETRY_ONE - 1;
        const uint8_t* list = g.addList + y * MP_MAX_GEOMETRYSETS;
        for (int i = 0, n = g.addCount[y]; i < n; ++i) {
            const int k = list[i];
            const int32_t rp = g.dist[k][2 * y + 1];
            const int32_t s = g.dist[k][2 * x] + rp;
            if (rp <= lim && s <= lim) {
                const float f = g.falloff[k][s >> 14];
                if (f > add)
                    add = f;
            }
        }
        list = g.subList + y * MP_MAX_GEOMETRYSETS;
        for (int i = 0, n = g.subCount[y]; i < n; ++i) {
            const int k = list[i];
            const int32_t rp = g.dist[k][2 * y + 1];
            const int32_t s = g.dist[k][2 * x] + rp;
            if (rp <= lim && s <= lim) {
                const float f = g.falloff[k][s >> 14];
                if (f > sub)
                    sub = f;
            }
        }
    }
    if (add < 0.0f)
        add = params->geometry_addam == 0 ? 1.0f : 0.0f;
    if (sub >= 0.0f)
        add -= sub;
    if (add < MP_GEOMETRY_LOW_CLIPPING)
        return 0.0f;
    return add > 1.0f ? 1.0f : add;
}

// effect = (1 - opacity) * base + opacity * effect, copied to out; no clamping.
static inline void MP_calcGeometryMethodBlend(float out[3], const float base[3], float effect[3], float opacity)
{
    const float k = 1.0f - opacity;
    for (int c = 0; c < 3; ++c) {
        effect[c] = k * base[c] + opacity * effect[c];
        out[c] = effect[c];
    }
}

// ---- Curve tables (65536 entries, indexed by a 16-bit value) ---------------

// 1 - x^a * b; rebuilt when (a, b) changed and b >= 0.001.
void MP_UpdateInversePowerTable(float a, float b);
// x^(s * 0.999 + 1.001); rebuilt when s changed.
void MP_UpdatePowerTable(float s);
// Signed contrast curve for painted weight offsets (index offset + 32768);
// rebuilt on every call. It holds the curve of k = 0.5 until the first call.
void MP_UpdateContrastCurveTable(float k);
// The same table as the fusion reads it: x is the painted-weight intensity
// slider as a fraction (100 % = 0.5).
void MP_UI_SetPaintedWeightIntensity(float x);
const float* MP_GetInversePowerTable();
const float* MP_GetPowerTable();
const int16_t* MP_GetContrastCurveTable();

// ---- Per-pixel luminance colour map -----------------------------------------

// Builds the chroma-normalised, smoothed colour map of an RGB48 source under
// the current luminance-per-pixel bits. Returns MP_SUCCESS, MP_ZEROPOINTER,
// MP_BADSIZE, or MP_OUTOFMEMORY when the blur buffers cannot be allocated
// (the map then holds the unblurred normalisation).
int MP_TMcalcColmap(float strength, const unsigned short* source, unsigned short* colmap, int width, int height);
void MP_free_TMcalcColmap();

// Box blur of an RGB48 colour map: `passes` passes of radius radius / passes
// (window of 2r samples, edges clamped). src may equal dst; tmp must not.
void MP_MT_BlurRGB48Colmap(int radius, int passes, int width, int height, const unsigned short* source,
                           unsigned short* destination, unsigned short* temporary);
