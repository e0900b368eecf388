#pragma once
// The scene module's lens flare and glow, rain and snow, reflection and fog:
// the job record g_SceneJob, the band tasks other code hands to the pool and
// the pieces the tests check on their own.

#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/operators/structure/mp_structure_textures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Clears the scene module's job record and fills size, images, layer method
// (int)p[c][0] and opacity p[c][1] * 0.01 (limited to 0..1) of combo row c and
// the geometry row. The shapes are prepared by the driver.
void MP_SceneBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                      const MP_Params* params, int comboRow, int geometryRow);

// Layered finish of the lens flare and glow: orig from job.source (the copy
// of the unaltered source), the effect from job.effect, stored into job.dest.
void MP_calcLensLayerBand(TaskFuncParams t);

// ---- Lens flare and glow ----------------------------------------------------------

// Values the flare and glow read from their rows.
struct SLensValues
{
    float intensity;  // I
    float size;       // S
    float shape;      // exponent e
    float rays;       // n
    float strength;   // s
    float px, py;     // light source, fractions of width and height
    float tint[3];    // channel factors (tint normalised, times I)
};
SLensValues MP_SceneLensFlareValues(const MP_Params* params);
SLensValues MP_SceneLensGlowValues(const MP_Params* params);

// Profile weight of a flare element of type 1..5 at R; false when the
// element adds nothing there.
bool MP_SceneFlareProfile(int type, float R, float* w);

// ---- Rain and snow -----------------------------------------------------------------

// Column group of a drop (0..3 quarters, 10 and 11 halves, -1 the rest).
// A drop that wraps round a side edge goes to -1: in the halves' wave it would
// reach into the other half's columns.
int MP_SceneRainGroup(float x, float length, int width);

// Drops of a run: count N and the arrays as the driver draws them.
struct SRainDrops
{
    std::vector<float> x, strength, length;
    std::vector<int> group;
};
int MP_SceneRainDropCount(int width, int height, const MP_Params* params);
void MP_SceneRainMakeDrops(int width, int height, const MP_Params* params, SRainDrops* drops);

// Flakes per layer n and the ten layers' records (12 ints each: o, a1..a3,
// b1..b3, w1..w3, x, y), drawn from the seeded generator.
constexpr int MP_SNOW_RECORD = 12;
constexpr int MP_SNOW_LAYERS = 10;
long long MP_SceneSnowFlakesPerLayer(const MP_Params* params);
void MP_SceneSnowMakeFlakes(int width, int height, const MP_Params* params, long long perLayer, int* records);

// ---- Reflection and fog --------------------------------------------------------------

// Mirror row of row i (clamped to 0..height-1) for the horizon yh, scale f,
// ripple c, ripple factor a (0.1 plain, 0.05 layered) and video position v.
float MP_SceneReflectionRow(int i, int height, float yh, float f, float c, float a, float v);

// Texture slot of the fog's "Typ" value.
int MP_SceneFogSlot(float typ);

// ---- Time of day and season ------------------------------------------------------------

// Values of the time of day: the hour h, the interpolated temperature and
// daylight, the night gamma, the temperature weights.
struct SDaytimeValues
{
    float h;
    float temperature;
    float daylight;
    float gamma;
    float weight[3];
};
SDaytimeValues MP_SceneDaytimeValues(const MP_Params* params);
// Normalisation exponent of an image of average luminance a.
float MP_SceneDaytimeExponent(float a);

// The ten season values (eight palette sliders, temperature, highlights) of
// the "Tag" value and the position s on the season tables.
struct SYeartimeValues
{
    float s;
    float palette[8];
    float temperature;
    float highlights;
};
SYeartimeValues MP_SceneYeartimeValues(const MP_Params* params);

// ---- Lightning ----------------------------------------------------------------------------

// One streak and, depth first, its forks, stamped into the float RGB buffer
// (positions and steps in pixels times sqrt(previewscalingfactor)).
void MP_calcFlashStreak(float* buffer, int mainFlag, float J, float T, float E, float decay, float P, float dP,
                        float x, float y, float dx, float dy, float cr, float cg, float cb, int width, int height,
                        MP_Params* params);

// Streaks drawn by the last lightning run (the main streak and every fork).
long long MP_SceneFlashStreakCount();

// ---- Rainbow and polar light --------------------------------------------------------------

// Rainbow colour (0..1 per channel) at band position U (0..22).
void MP_SceneRainbowColour(float U, float out[3]);

// Reseeding steps and the nine frequencies of the polar light's "Variante".
int MP_ScenePolarSteps(float variant);
void MP_ScenePolarFrequencies(float variant, float f[9]);
