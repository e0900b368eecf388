#pragma once
// Engine settings and run-time state: one module-level variable per setting,
// a setter MP_UI_Set<Name> and a getter MP_Get<Name>. Booleans are ints 0/1,
// colours are 0xRRGGBB.
//
// Settings are written between runs and only read by band tasks. The abort
// flag, the cancel request and the progress fraction may be read while they
// change and are atomic.

#include "engine/runtime/mp_defs.h"

// Applies every default that engine initialisation sets, in one pass.
// idealThreads is clamped to 1..MP_MAX_THREADS; the screen size is recorded.
void MP_InitSettings(int idealThreads, int screenWidth, int screenHeight);

// ---- Calculation resources -------------------------------------------------

// CPU always; an OpenCL mode only when its memory limit is > 0 (the GPU
// request falls back to OpenCL CPU, then CPU); any other request is ignored.
void MP_UI_SetCalcMode(int mode);
int MP_GetCalcMode();
void MP_UI_SetCalcForceMode(int mode);
int MP_GetCalcForceMode();
// Largest allocation per calculation mode (0..3) in bytes; 0 = unavailable.
// A mode outside 0..3 is ignored by the setter and reads as 0.
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_GetMaxMemAllocSize(int mode);
// Limit of the mode / 12 bytes per pixel, in megapixels.
double MP_GetMaxMegapixels(int mode);

int MP_GetThreadCount();
// Sets the engine thread count (clamped to 1..64); used by initialisation.
void MP_InitThreadCount(int idealThreads);

void MP_UI_SetMaxPixelPerKernelPack(int pixels);
int MP_GetMaxPixelPerKernelPack();

// ---- Quality settings copied into MP_Params ----------------------------------

int MP_GetLoopstep();
void MP_UI_SetKernelExponent(float v);
float MP_GetKernelExponent();
void MP_UI_SetUnitKernelMultiplier(float v);
float MP_GetUnitKernelMultiplier();
void MP_UI_SetSampleRate(float v);
float MP_GetSampleRate();
// Stores v and the derived exponent 1 - 0.7 * v^0.4.
void MP_UI_SetTMEdgeProtect(float v);
float MP_GetTMEdgeProtectExp();   // derived value
float MP_GetTMEdgeProtectMul();   // v as set
void MP_UI_SetAnimCount(float v);
float MP_GetAnimCount();
void MP_UI_SetPanoramaMode(int on);
int MP_GetPanoramaMode();
void MP_UI_SetVideoFrameNumber(int frame);   // negative -> 0
int MP_GetVideoFrameNumber();
float MP_GetVideoFrameRate();
void MP_UI_SetVideoDuration(float seconds);
float MP_GetVideoDuration();
// frame number / max(0.001, frame rate), in seconds.
float MP_GetVideoPosition();
// x, y and size are clamped to 0..1.
void MP_UI_SetPointOfInterest(int enabled, float x, float y, float size);
// Each pointer may be null.
void MP_GetPointOfInterest(int* enabled, float* x, float* y, float* size);
// 1 while a full post-processing run lets operators apply the point of interest.
void MP_UI_SetApplyPointOfInterest(int on);
int MP_GetApplyPointOfInterest();
void MP_UI_SetPostProcessingMainImage(int on);
int MP_GetPostProcessingMainImage();

// ---- Image size, preview and display ------------------------------------------

int MP_GetScreenWidth();
int MP_GetScreenHeight();
void MP_UI_SetPreviewMegapixels(float mp);   // at least 0.1
float MP_GetPreviewMegapixels();
void MP_UI_SetPreviewSizeMode(int mode);
int MP_GetPreviewSizeMode();
void MP_UI_SetPreviewScalingFactor(float f);   // clamped to 0..1
float MP_GetPreviewScalingFactor();
// Halves w and h until both fit 32767 and w * h <= 536870911; a call with a
// side of 500 or more resets the reduction factor to 1 and doubles it per
// halving, smaller calls keep the factor. A side below 1 gives 0 x 0 and keeps
// the factor. Null out pointers are skipped.
void MP_UI_LimitImageSize(int width, int height, int* outWidth, int* outHeight);
int MP_GetImageReductionFactor();
void MP_UI_SetGamma(float gamma);   // clamped to 0.01..9.99
float MP_GetGamma();
void MP_UI_SetExposureEditMode(int on);
int MP_GetExposureEditMode();
void MP_UI_SetDisplayQuality(int q);
int MP_GetDisplayQuality();
void MP_UI_SetShowLimits(int on);
int MP_GetShowLimits();
void MP_UI_SetShowHeatmap(int on);
int MP_GetShowHeatmap();
void MP_UI_SetRadiusDisplay(int on);
int MP_GetRadiusDisplay();
void MP_UI_SetDisplayRadius(float r);
float MP_GetDisplayRadius();
void MP_UI_SetMarkerSize(int size);
// Check state the post-processing dock uses when a panel is reset (start 0).
void MP_SetPanelResetOption(int option);
int MP_GetPanelResetOption();
int MP_GetMarkerSize();
// Set while a de-ghosting pass runs; the application's event filter reads it.
void MP_UI_SetDeGhostRunning(int on);
int MP_GetDeGhostRunning();
void MP_UI_SetRealtimePreview(int on);
int MP_GetRealtimePreview();
void MP_UI_SetBrowserMode(int mode);
int MP_GetBrowserMode();
void MP_UI_SetBrowserProgress(float f);
float MP_GetBrowserProgress();
void MP_UI_SetBrowserElapsedTime(float ms);
float MP_GetBrowserElapsedTime();

// ---- Post-processing switches and run state ---------------------------------

void MP_UI_SetFilmTypePost(int on);
int MP_GetFilmTypePost();
void MP_UI_SetTonemappingMultipleMode(int mode);
int MP_GetTonemappingMultipleMode();
void MP_UI_SetTM3dLevel(int level);   // negative -> 0
int MP_GetTM3dLevel();
void MP_UI_SetMaskVRMode(int mode);
int MP_GetMaskVRMode();
void MP_UI_SetLuminancePerPixelFlags(int flags);
int MP_GetLuminancePerPixelFlags();
void MP_UI_SetSPEffectParameters(int i0, int i1, int i2,
                                 float f0, float f1, float f2, float f3, float f4, float f5);
// ints: 3 values, floats: 6 values; either pointer may be null.
void MP_GetSPEffectParameters(int* ints, float* floats);
void MP_UI_SetStencilActive(int on);
int MP_GetStencilActive();
void MP_UI_SetSelectivePainterActive(int on);
int MP_GetSelectivePainterActive();
void MP_UI_SetColorModuleActive(int on);
int MP_GetColorModuleActive();
void MP_UI_SetEditorWindowOpen(int on);
int MP_GetEditorWindowOpen();
void MP_UI_SetToolWindowOpen(int on);
int MP_GetToolWindowOpen();
void MP_UI_SetBatchMode(int on);
int MP_GetBatchMode();
void MP_UI_SetCalculationRunning(int on);
int MP_GetCalculationRunning();
void MP_UI_SetCalcAbort(int abort);
int MP_GetCalcAbort();
void MP_UI_SetCancelRequest(int on);
int MP_GetCancelRequest();
void MP_UI_SetLivePreviewMode(int on);
int MP_GetLivePreviewMode();

// ---- Files, undo and loading ------------------------------------------------

void MP_UI_SetCompressionLevel(int level);   // clamped to 0..5
int MP_GetCompressionLevel();
void MP_UI_SetBufferCompression(int on);
int MP_GetBufferCompression();
void MP_UI_SetMultithreadCompression(int on);
int MP_GetMultithreadCompression();
void MP_UI_SetUndoSave(int on);
int MP_GetUndoSave();
void MP_UI_SetAskToSave(int on);
int MP_GetAskToSave();
void MP_UI_SetRawDevelopmentAllowed(int on);
int MP_GetRawDevelopmentAllowed();
void MP_UI_SetHistoryRecording(int on);
int MP_GetHistoryRecording();

// ---- Fusion and alignment ----------------------------------------------------

void MP_UI_SetHDRBlurMode(int mode);
int MP_GetHDRBlurMode();
void MP_UI_SetOptimizeLatitudeExponent(float e);
float MP_GetOptimizeLatitudeExponent();
// 2 and 6 are stored as given, anything else as 4; logs while debug output is on.
void MP_UI_SetAlignMTBSize(int size);
int MP_GetAlignMTBSize();
// Genetic alignment: several rounds of passes (0 at start).
void MP_UI_SetAlignGenetic(int on);
int MP_GetAlignGenetic();
void MP_UI_SetDeGhostLocalMTB(int on);
int MP_GetDeGhostLocalMTB();
void MP_UI_SetDeGhostLocalMethod(int method);
int MP_GetDeGhostLocalMethod();
void MP_UI_SetBrushType(int type);
int MP_GetBrushType();
void MP_UI_SetPanoramaSource(int on);
int MP_GetPanoramaSource();
void MP_UI_SetMergeOption(int on);
int MP_GetMergeOption();
void MP_UI_SetMergeCurveLevel(float level);   // clamped to 0..31
float MP_GetMergeCurveLevel();

// ---- Style colours (0xRRGGBB) --------------------------------------------------

#define MP_ACCENT_COLOR 0xFF8528u

void MP_UI_SetBackgroundColor(unsigned int rgb);
unsigned int MP_GetBackgroundColor();
void MP_UI_SetThumbnailColor(unsigned int rgb);
unsigned int MP_GetThumbnailColor();
void MP_UI_SetThumbnailSelectedColor(unsigned int rgb);
unsigned int MP_GetThumbnailSelectedColor();
void MP_UI_SetOverlayColor(unsigned int rgb);
// 0: half, 1: as set, 2: x1.5 (255 above 170), 3: x3 (255 from 86); other: as set.
unsigned int MP_GetOverlayColor(int variant);
// 30 % background + 70 % accent per channel.
unsigned int MP_GetBlendedAccentColor();
// ((background + 60) / 2) * percent / 100 per channel, percent clamped to 0..1000.
unsigned int MP_GetBackgroundShade(int percent);

// ---- Other state --------------------------------------------------------------

void MP_UI_SetDebugOutput(int on);
int MP_GetDebugOutput();
int MP_GetProgressBarUpdateDelayTime();
// Iterative tone-mapping parameters: one int, then twelve floats; null pointers skipped.
void MP_GetTMIterParameters(int* i0, float* f0, float* f1, float* f2, float* f3,
                            float* f4, float* f5, float* f6, float* f7, float* f8,
                            float* f9, float* f10, float* f11);
// The iterative tone mapping's view of them: iteration count N (the int),
// finishing multiplier M and exponent X (the first two floats).
void MP_GetTMiterSettings(int* iterations, float* multiplier, float* exponent);
// Clamps x to 0..1 and keeps the maximum until reset.
void MP_UI_SetProgress(float x);
float MP_GetProgress();
void MP_UI_ResetProgress();
