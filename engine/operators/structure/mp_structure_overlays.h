#pragma once
// Texture overlays of the structure module: toning, dust, structure light,
// firework, double exposure, film frame and projection; the dust's layered
// finish that the polar light shares; the sampler names these overlays use.

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/structure/mp_structure_frame.h"

// Red and green of an RGB48 image (the firework's jitter field), clamped
// bilinear, as 16-bit integers.
static inline void MP_BilinearRG16ClampInt(float x, float y, int width, int height, const unsigned short* image,
                                           unsigned short* r, unsigned short* g)
{
    MP_BilinearRedGreen16ClampShort(x, y, width, height, image, r, g);
}

// Red and green of an 8-bit RGB image on the 0..1 scale (255 reads as
// 65280 / 65535) into out[0], out[1].
static inline void MP_BilinearRGB8ClampArray(float x, float y, int width, int height, const unsigned char* image,
                                             float* out)
{
    MP_BilinearRedGreen8ClampArray(x, y, width, height, image, out);
}

// Layered finish of an effect image: rows [y0, y1) of job.dest from the base
// image job.source and the effect image job.effect with the job's layer
// method and opacity and the shapes of parameter row 7.
void MP_calcDustLayerBand(TaskFuncParams t);

// Zoom m of the toning texture for "Winkel" value v: 0.95 at multiples of
// 90 degrees, 0.525 at 45 degrees between them.
float MP_StructureToneZoom(float v);
