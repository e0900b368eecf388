#pragma once
// Services of other subsystems that engine start-up and release call. Each is
// a small working version, defined weak so that the owning subsystem's own
// definition replaces it when that is linked in.

#include "engine/runtime/mp_defs.h"

struct MP_Params;

#include "engine/align/mp_align_settings.h"
#include "engine/editing/mp_auto_adapt.h"
#include "engine/editing/mp_color_layers.h"
#include "engine/editing/mp_lut3d.h"
#include "engine/nn/mp_nn_features.h"
#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"

// ---- Alignment and stack fusion ----------------------------------------------

// Alignment quality and the zoom table: engine/align/mp_align_settings.h.

struct MP_StencilMatchParams
{
    int patchSize;
    float threshold;
    float weight;
    float falloff;
};
extern MP_StencilMatchParams g_StencilMatchParams;
extern int g_iAlignScrollFlag;
extern float g_fMergeValue;

// ---- Neural networks -------------------------------------------------------------

// The network store, the current network and the network scratch block:
// engine/nn/. Applying the current network to an image:
// src (RGB48) into dst, mixed by strength and the luminance curve through
// (x[i], y[i]), with progress on the given step (engine/nn/mp_nn_infer.h).
void MP_NN_ApplyCurrentNetwork(const unsigned short* src, unsigned short* dst, int width, int height, float strength,
                               float x0, float x1, float x2, float x3, float x4, float x5, float y0, float y1,
                               float y2, float y3, float y4, float y5, int progressStep, float progressOffset,
                               float progressSpan);

// ---- Editing-tool engine -----------------------------------------------------------

// The colour module's HSV table, layers and masks:
// engine/editing/mp_color_layers.h. 3D LUTs: engine/editing/mp_lut3d.h.

// The selective painter's ambient-light buffers and settings (engine release
// frees the buffers): engine/editing/mp_auto_adapt.h.

// The mask-creation buffer of the picks: engine/editing/mp_mask_pick.h.

struct SSePa_PainterData;

// ---- Creative operators --------------------------------------------------------------

// Renders the Mandelbrot set into dst (RGB48) from parameter rows 0..9 of the
// record in 8 passes of row bands (engine/operators/creative/mp_mandelbrot.cpp);
// with the default rows src is not read. Returns 0.
int MP_calcPixelMandelbrot(int width, int height, unsigned short* src, unsigned short* dst,
                           int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params);

// ---- Network runner ------------------------------------------------------------------

// Runs a network over an RGB48 image into destination (see the model store):
// each channel x 65535 clamp(output, 0, 1) + (1 - x) source with x =
// intensity curve[(R + G + B) / 3]. 0, or negative when it refused the
// network or could not build its inputs (destination untouched) or was
// aborted (engine/nn/mp_nn_infer.h). It may grow the engine scratch block
// (MP_GetBuffer).
int MP_NN_ApplyNetworkRGB(const unsigned short* source, unsigned short* destination, int width, int height,
                          float intensity, const float curveX[6], const float curveY[6], float* weights1,
                          float* weights2, float* weights3, float* weights4, int sx, int sy, int sourceChannels,
                          int destPatchWidth, int destPatchHeight, int destChannels, int s1, int s2, int s3, int s4,
                          int se, int position, int fourier, int gridSize, int averages, int hiddenScheme,
                          unsigned long long features, int featureChannels, int progressStep, float progressOffset,
                          float progressScale);
