#pragma once
// Iterative tone mapping: a base step (the local step below, or an AI step)
// run N times on a working image, each time followed by soft detail or soft
// contrast, mixed back into the source by the operator's gradation curve and
// composed over the source with its layer method, opacity and shapes. The
// entry points (MP_calcPixelTMitercontrast, ...brillance, ...AI01..04,
// ...AIU01..04) are declared in mp_kernels.h.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/mp_params.h"

// Step types of the base step: 0 the local step, 3..6 and 23..26 the AI step
// with model-store slots 60..63 and 70..73.
enum ETMIterStep
{
    eTMI_LOCAL = 0,
};

// The driver: MP_SUCCESS; MP_OUTOFMEMORY when one of its four buffers cannot
// be had; the code of a base or finishing step that fails. On any failure the
// destination is untouched. Source and destination may be one image.
int MP_TMiter(int width, int height, unsigned short* source, unsigned short* destination, int colmapA, int colmapB,
              MP_Params* params, int brilliance, int contrast, int steptype);

// The local base step: the local tone-mapping chain with its own gain stage,
// writing the destination directly (source and destination may be one
// image). The caller's luminance map (width x height) and colour-weight map
// (RGB48) are required: -1 when either is missing (the shapes of row 7 are
// then already prepared).
int MP_TMiterLocal(int width, int height, unsigned short* source, unsigned short* destination, int colmapA,
                   int colmapB, MP_Params* params, unsigned short* luminanceMap, unsigned short* colourWeights);

// Table pass of the local step over [y0, y1) of 0..65535: range weights R,
// the signed range weights U (U[65536 + d] = R[d], U[65535 - d] = R[d]), the
// gradation G of row 5 and the gain table T of the job's strength.
void MP_TMiterLocalTablesTask(TaskFuncParams t);
// The signed range-weight table U (131072 entries).
const float* MP_TMiterSignedRangeTable();

// Mixes the working image back into the source by the gradation curve of
// row 5, in place on working; nothing when all six y values exceed 0.999.
void MP_TMiterCurveMix(int width, int height, const unsigned short* source, unsigned short* working,
                       MP_Params* params);

// Composition of the processed image (job.effect) over the source: shapes of
// job.geometryrow, layer method, opacity; the composing task of the colour
// operators.
inline constexpr TaskFunc MP_ComposeResultTask = MP_ComposeEffectTask;

// The AI base step (slot of the model store): MP_CalcAITMStep of
// engine/operators/ai/mp_ai_tools.h; MP_MODELMISSING for an empty slot.
int MP_TMiterAIStep(int width, int height, unsigned short* source, unsigned short* destination, int colmapA,
                    int colmapB, MP_Params* params, int slot);
