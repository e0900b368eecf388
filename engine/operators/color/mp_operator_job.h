#pragma once
// The job record of the gradation and colour operators, their composing and
// direct band tasks, the composition step and the two band schedules. One
// record for the whole family (later members use the fields they need), so
// every file that includes this header sees the same layout.

#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_tasks.h"

struct SOperatorJob
{
    int width;
    int height;
    int kernelsize;
    float toneamount;
    float curveexponent;
    float curvescale;
    float tonecolor[3];
    float channelexponent[3];
    float lightx;
    float lighty;
    float lightz;
    float lightexponent;
    float colorweight[8];
    float contrasty[6];
    float colorkeep;
    float layeropa;
    float exchangeamount[3];
    int layertype;
    const unsigned short* source;
    unsigned short* dest;
    const unsigned short* effect;
    const unsigned short* colmap;
    unsigned short* lummap16;
    float* table;
    float* lummap;
    int geometryrow;  // parameter row of the prepared shapes
    // Enhance and denoise operators (engine/operators/frame/mp_frame.h)
    float strength;
    float weight;       // neighbourhood weight
    float brightness;
    float contrast;
    float exponent;     // power-table exponent
    float tableconstant;  // constant c of the reciprocal tables
    int maskrow;        // mask-curve row of the spline-table task
    int tablekind;      // further tables of the spline-table task (EFrameTables)
    // Colour operators
    unsigned short* table16;  // 65536-entry 16-bit table (three for the RGB point)
    float level[2];           // black and white level of the stretch table
    // Channel transforms, hue and light operators (mp_color_tone.h)
    float rgbblack[3];        // per-channel black point 0..1
    float rgbwhite[3];        // per-channel white point 0..1
    float rgbgamma[3];        // per-channel exponent
    float stretchlow[3];      // weighted channels: per-channel stretch
    float stretchscale[3];
    unsigned int* histograms; // MP_ChannelHistogramBand: one 65536-entry histogram per task
    float hsvshift[3];        // hue (turns), saturation and value shifts
    float tolerance;          // hue correction window
    float refcolor[3];        // hue correction reference colour 0..1
    float clipwhite;          // light and shadow clips
    float clipblack;
    float curveexp[2];        // highlight and shadow exponents
    float* floatimage;        // three floats per pixel (exposure image)
    // Bilateral neighbourhood operators (mp_bilateral.h); radius in kernelsize
    int step;                 // sampling step of the footprint grid
    int reach;                // widest footprint half-width visited
    float amount[3];          // channel smoothing amounts
    // Structure, scene, light and grain operators (engine/operators/structure/)
    float rangevalue[6];      // per hue range: shift in degrees or exposure intensity
    float centre[2];          // effect centre, fractions of width and height
    float aspect;             // 0 circle .. 1 the frame's proportions
    float intensity;          // vignette intensity
    float tint[3];            // vignette tint
    int tinted;               // 0 for a neutral (grey, white or black) tint
    float edgeamount;         // centre light: edge amount (middle amount in strength)
};

// The family's one record; drivers hold the operator lock while they fill it.
extern SOperatorJob g_OperatorJob;
// The records of the glow, scene and structure operators (same layout).
extern SOperatorJob g_GlowJob;
extern SOperatorJob g_SceneJob;
extern SOperatorJob g_StructureJob;

// Composing task when a layer method, an opacity below 1 or shapes are in use.
inline bool MP_OperatorNeedsComposition(const SOperatorJob& job, const MP_Params* params)
{
    return job.layertype > 0 || job.layeropa < 1.0f || params->geometry_needed != 0;
}

// Band task: composes the effect image of the job over the source (layer
// method, opacity, clamp, shapes of job.geometryrow) into the destination.
void MP_ComposeEffectTask(TaskFuncParams t);

// Single pass: N = band count, capped at 2, 4, 8 below 125,000, 250,000 and
// 500,000 pixels; progress once at the end.
int MP_OperatorSinglePassBands(int width, int height);
void MP_RunOperatorSinglePass(TaskFunc func, MP_Params* params, int width, int height);
// Passes of about 64 rows per thread; progress after the passes whose index
// is divisible by progressEvery.
void MP_RunOperatorMultiPass(TaskFunc func, MP_Params* params, int height, int progressEvery = 8);

// Resets the record for a run: size, images, layer method and opacity of
// layerRow, shapes of geometryRow prepared.
void MP_BeginOperatorJob(int width, int height, const unsigned short* source, unsigned short* dest,
                         MP_Params* params, int layerRow, int geometryRow);
