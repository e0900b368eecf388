#pragma once
// Networks inside other tools: the AI step of the iterative tone mapping,
// the micro-detail sharpening look, the weight maps of the exposure fusion,
// and the depth map and sky mask of the mask tools.
//
// Each works on images of its own and on the calling thread's curve table
// (g_SharedCurveTable), so it gives the same bytes run alone or beside other
// threads, in place or with separate buffers. A slot without a network gives
// MP_MODELMISSING before anything is written.

#include "engine/operators/ai/mp_ai_frame.h"

#include <cstdint>

// ---- Tone-mapping step --------------------------------------------------------------

#define MP_AI_SLOT_TM_FIRST 60   // 60..63: "Tonemapping/TM 01.ai" .. "TM 04.ai"
#define MP_AI_SLOT_TMU_FIRST 70  // 70..73: "Tonemapping/TM U01.ai" .. "TM U04.ai"

// One AI step: a tone curve of amount a = (p[2][0] - 0.25) / 0.75 on a
// private copy of source (points 0.2 .. 0.8 lowered by 0.03 a .. 0.12 a),
// the slot's network on it (curve of row 5 with factors 0.7, 0.93, 0.93,
// 0.7), mixed by strength p[1][0], layer effect of row 6 and shapes of row 7.
// A negative slot skips the network (the toned copy is the result). Source
// is read only; destination may be the source. MP_SUCCESS, MP_MODELMISSING,
// MP_OUTOFMEMORY or the code of a failing step, destination untouched then.
int MP_CalcAITMStep(int width, int height, const unsigned short* source, unsigned short* destination,
                    int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params, int slot);
int MP_CalcAITMStepAI01(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAI02(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAI03(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAI04(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAIU01(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAIU02(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAIU03(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);
int MP_CalcAITMStepAIU04(int, int, const unsigned short*, unsigned short*, int, int, MP_Params*);

// The tone curve's six points (x = 0, 0.2 .. 1) for p[2][0].
void MP_AITMStepCurve(float toneInput, float y[6]);
// Bands of the step's single pass for N = threads x band multiplier: 4, 8,
// 12, 16 or 32 for small images on many threads, else N.
int MP_AITMStepBandCount(int threads, std::int64_t pixels);
// Whether the step takes the full worker (layer method, opacity below 1 or
// shapes) rather than the plain strength mix.
bool MP_AITMStepNeedsFull(const SAIOperatorJob& job, const MP_Params* params);
// Strength mix only: trunc(clamp(s net + (1 - s) src, 0, 1) 65535).
void MP_AITMStepPlainBand(TaskFuncParams t);

// ---- Micro-detail sharpening ---------------------------------------------------------

#define MP_AI_SLOT_MDSHARPEN_FIRST 50  // 50..53: "Sharpen/MD Sharpen Q1.ai" .. "Q4.ai"

// Slot of the model selector slider (limited to 0..1): v = slider x 3 + 0.01,
// slot 50 + the thresholds 1, 2, 3 that v reaches.
int MP_AIMDSharpenSlot(float slider);

// ---- Fusion weights --------------------------------------------------------------------

#define MP_AI_SLOT_HDR_BALANCED 80  // "HDR/FusionBalanced.ai"
#define MP_AI_SLOT_HDR_SOFT 81      // "HDR/FusionSoft.ai"

// Weight curve entry i: trunc(clamp(2 g (i / 65535)^(2 x + 0.5), 0, 1) x 65534 + 1),
// never 0; g and x from the job, written into job.table over [y0, y1).
void MP_AIHDRWeightTable(TaskFuncParams t);
// The weight map (16-bit, one value per pixel) of one exposure through the
// slot's single-channel network and the weight curve of g = p[2][0],
// x = p[3][0]. Source 6, destination 2 bytes per pixel.
int MP_AIHDRWeightMap(int slot, const char* modelFile, int width, int height, const unsigned short* source,
                      unsigned short* destination, int srcBytesPerPixel, int dstBytesPerPixel, MP_Params* params);

// ---- Depth map and sky mask --------------------------------------------------------------

#define MP_AI_SLOT_DEPTHMAP 100  // "Mask/Depthmap.ai"
#define MP_AI_SLOT_SKY 101       // "Mask/Sky.ai"

// Mask gamma entry i: trunc((i / 65535)^e x 65535), e = job.gammaexponent,
// into job.table over [y0, y1).
void MP_AIMaskGammaTable(TaskFuncParams t);
// Per pixel: the gamma table at (R + G + B) / 3 of the network output.
void MP_AIMaskFromNetworkBand(TaskFuncParams t);

// Gamma exponents of the two masks for a gamma input (limited to 0..1).
float MP_AIDepthGammaExponent(float gammaInput);
float MP_AISkyGammaExponent(float gammaInput);

// Depth map (network on an edge-preserving smoothed copy) and sky mask of an
// RGB48 source into a 16-bit mask of width x height values. params may be
// null (not read). MP_SUCCESS; MP_MODELMISSING, MP_OUTOFMEMORY, MP_ZEROPOINTER,
// MP_BADSIZE or a failing step's code with the destination untouched.
int MP_CalcAIDepthMap(float gammaInput, float smoothing, int width, int height, const unsigned short* source,
                      unsigned short* destination, MP_Params* params, int progressStep, float progressOffset,
                      float progressScale);
int MP_CalcAISkyMask(float gammaInput, int width, int height, const unsigned short* source,
                     unsigned short* destination, MP_Params* params, int progressStep, float progressOffset,
                     float progressScale);
