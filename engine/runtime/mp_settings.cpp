#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_style_colors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// Clamp that maps NaN to the lower bound.
inline float ClampF(float v, float lo, float hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// Calculation resources
int g_calcMode = MP_CALCMODE_NONE;
int g_calcForceMode = 0;
double g_maxMemAllocSize[4] = {0.0, 0.0, 0.0, 0.0};
int g_threadCount = MP_MAX_THREADS;
int g_maxPixelPerKernelPack = 8192;

// Quality
int g_loopstep = 1;
float g_kernelExponent = 1.0f;
float g_unitKernelMultiplier = 0.5f;
float g_sampleRate = 0.5f;
float g_tmEdgeProtectMul = 0.0f;
float g_tmEdgeProtectExp = 1.0f;
float g_animCount = 0.0f;
int g_panoramaMode = 0;
int g_videoFrameNumber = 0;
float g_videoFrameRate = 0.0f;
float g_videoDuration = 0.0f;
int g_poiEnabled = 0;
int g_applyPoi = 0;
float g_poiX = 0.5f;
float g_poiY = 0.5f;
float g_poiSize = 0.1f;
int g_postProcessingMainImage = 0;

// Image size, preview and display
int g_screenWidth = 0;
int g_screenHeight = 0;
int g_panelResetOption = 0;
float g_previewMegapixels = 1.0f;
int g_previewSizeMode = 0;
// Written by every preview-size computation, also from parallel crop jobs.
std::atomic<float> g_previewScalingFactor{1.0f};
std::atomic<int> g_imageReductionFactor{1};
float g_gamma = 1.0f;
int g_exposureEditMode = 0;
int g_displayQuality = 0;
int g_showLimits = 0;
int g_showHeatmap = 0;
int g_radiusDisplay = 0;
float g_displayRadius = 1.0f;
int g_markerSize = 0;
int g_deGhostRunning = 0;
int g_realtimePreview = 0;
int g_browserMode = 0;
float g_browserProgress = 0.0f;
float g_browserElapsedTime = 0.0f;

// Post-processing switches and run state
int g_filmTypePost = 0;
int g_tonemappingMultipleMode = 0;
int g_tm3dLevel = 0;
int g_maskVRMode = 0;
int g_luminancePerPixelFlags = 0;
int g_spEffectInts[3] = {0, 0, 0};
float g_spEffectFloats[6] = {0, 0, 0, 0, 0, 0};
int g_stencilActive = 0;
int g_selectivePainterActive = 0;
int g_colorModuleActive = 0;
int g_editorWindowOpen = 0;
int g_toolWindowOpen = 0;
int g_batchMode = 0;
int g_calculationRunning = 0;
std::atomic<int> g_calcAbort{0};
std::atomic<int> g_cancelRequest{0};
std::atomic<int> g_livePreviewMode{0};

// Files, undo and loading
int g_compressionLevel = 0;
int g_bufferCompression = 0;
// Set on the GUI thread, read by the side-file writers on worker threads.
std::atomic<int> g_multithreadCompression{0};
int g_undoSave = 0;
int g_askToSave = 0;
int g_rawDevelopmentAllowed = 0;
int g_historyRecording = 0;

// Fusion and alignment
int g_hdrBlurMode = 0;
float g_optimizeLatitudeExponent = 1.7f;
int g_alignMTBSize = 0;
int g_deGhostLocalMTB = 0;
int g_alignGenetic = 0;
int g_deGhostLocalMethod = 0;
int g_brushType = 0;
int g_panoramaSource = 0;
int g_mergeOption = 0;
float g_mergeCurveLevel = 1.0f;

// Style colours
unsigned int g_backgroundColor = 0;
unsigned int g_thumbnailColor = 0x2E2E2E;
unsigned int g_thumbnailSelectedColor = 0x5E5E5E;
unsigned int g_overlayColor = 0x8F8F8F;
unsigned int g_styleShadeColor = 0x3F3F3F;
unsigned int g_styleMainColor = 0xFF8528;

// Other state
int g_debugOutput = 1;
int g_progressBarUpdateDelayTime = 0;
int g_tmIterInt = 0;
float g_tmIterFloats[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
std::atomic<float> g_progress{0.0f};

inline unsigned int Channel(unsigned int rgb, int shift) { return (rgb >> shift) & 0xFFu; }
inline unsigned int Rgb(unsigned int r, unsigned int g, unsigned int b) { return (r << 16) | (g << 8) | b; }

} // namespace

void MP_InitSettings(int idealThreads, int screenWidth, int screenHeight)
{
    MP_InitThreadCount(idealThreads);
    g_screenWidth = screenWidth;
    g_screenHeight = screenHeight;
    g_previewSizeMode = 0;
    g_hdrBlurMode = 1;

    // debug output first so the log lines below follow it
    g_debugOutput = 1;
    MP_UI_SetAlignMTBSize(4);
    g_optimizeLatitudeExponent = 1.7f;
    g_sampleRate = 0.65f;
    g_previewMegapixels = 1.0f;
    g_kernelExponent = 4.0f;
    g_unitKernelMultiplier = 0.5f;
    MP_UI_SetAlignMTBSize(6);

    // quality
    g_loopstep = 1;
    MP_UI_SetTMEdgeProtect(0.0f);
    g_animCount = 0.0f;
    g_panoramaMode = 0;
    g_videoFrameNumber = 0;
    g_videoFrameRate = 30.0f;
    g_videoDuration = 0.0f;
    g_poiEnabled = 0;
    g_applyPoi = 0;
    g_poiX = 0.5f;
    g_poiY = 0.5f;
    g_poiSize = 0.1f;
    g_postProcessingMainImage = 0;

    // image size, preview and display
    g_imageReductionFactor.store(1, std::memory_order_relaxed);
    g_gamma = 2.2f;
    g_exposureEditMode = 0;
    g_displayQuality = 0;
    g_showLimits = 0;
    g_showHeatmap = 0;
    g_radiusDisplay = 0;
    g_markerSize = 4;
    g_realtimePreview = 0;
    g_deGhostRunning = 0;
    g_browserMode = 0;
    g_browserProgress = 0.0f;
    g_browserElapsedTime = 0.0f;

    // post-processing switches and run state
    g_filmTypePost = 1;
    g_tonemappingMultipleMode = 0;
    g_tm3dLevel = 0;
    g_maskVRMode = 0;
    g_luminancePerPixelFlags = 0;
    MP_UI_SetSPEffectParameters(0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    g_stencilActive = 1;
    g_selectivePainterActive = 0;
    g_colorModuleActive = 0;
    g_editorWindowOpen = 0;
    g_toolWindowOpen = 0;
    g_batchMode = 0;
    g_calculationRunning = 0;
    g_calcAbort.store(0, std::memory_order_relaxed);
    g_cancelRequest.store(0, std::memory_order_relaxed);
    g_livePreviewMode.store(0, std::memory_order_relaxed);

    // files, undo and loading
    g_compressionLevel = 1;
    g_bufferCompression = 1;
    g_multithreadCompression = 1;
    g_undoSave = 1;
    g_askToSave = 1;
    g_rawDevelopmentAllowed = 1;
    g_historyRecording = 1;

    // fusion and alignment
    g_alignGenetic = 0;
    g_deGhostLocalMTB = 1;
    g_deGhostLocalMethod = 0;
    g_brushType = 0;
    g_panoramaSource = 0;
    g_mergeOption = 0;

    // style and other state
    g_backgroundColor = 0x2E2E2E;
    g_tmIterInt = 4;
    std::fill(std::begin(g_tmIterFloats), std::end(g_tmIterFloats), 0.0f);
    g_tmIterFloats[0] = 3.0f;
    g_tmIterFloats[1] = 1.0f;
    MP_UI_ResetProgress();

    // written whatever the debug output setting
    g_progressBarUpdateDelayTime = 250;
    std::printf("MP_UI_SetVideoResolutionModulo(%d) \r\n", 2);
    std::printf("MP_UI_SetProgressBarUpdateDelayTime(%d) \r\n", g_progressBarUpdateDelayTime);
}

// ---- Calculation resources -------------------------------------------------

void MP_UI_SetCalcMode(int mode)
{
    switch (mode) {
    case MP_CALCMODE_CPU:
        g_calcMode = MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_CPU:
        g_calcMode = g_maxMemAllocSize[MP_CALCMODE_OPENCL_CPU] > 0.0 ? MP_CALCMODE_OPENCL_CPU : MP_CALCMODE_CPU;
        break;
    case MP_CALCMODE_OPENCL_GPU:
        if (g_maxMemAllocSize[MP_CALCMODE_OPENCL_GPU] > 0.0)
            g_calcMode = MP_CALCMODE_OPENCL_GPU;
        else if (g_maxMemAllocSize[MP_CALCMODE_OPENCL_CPU] > 0.0)
            g_calcMode = MP_CALCMODE_OPENCL_CPU;
        else
            g_calcMode = MP_CALCMODE_CPU;
        break;
    default:
        break;
    }
}
int MP_GetCalcMode() { return g_calcMode; }
void MP_UI_SetCalcForceMode(int mode) { g_calcForceMode = mode; }
int MP_GetCalcForceMode() { return g_calcForceMode; }

void MP_UI_SetMaxMemAllocSize(int mode, double bytes)
{
    if (mode >= 0 && mode < 4)
        g_maxMemAllocSize[mode] = bytes;
}
double MP_GetMaxMemAllocSize(int mode)
{
    return (mode >= 0 && mode < 4) ? g_maxMemAllocSize[mode] : 0.0;
}
double MP_GetMaxMegapixels(int mode) { return MP_GetMaxMemAllocSize(mode) / 12.0 / 1000000.0; }

int MP_GetThreadCount() { return g_threadCount; }
void MP_InitThreadCount(int idealThreads) { g_threadCount = std::clamp(idealThreads, 1, MP_MAX_THREADS); }

void MP_UI_SetMaxPixelPerKernelPack(int pixels) { g_maxPixelPerKernelPack = pixels; }
int MP_GetMaxPixelPerKernelPack() { return g_maxPixelPerKernelPack; }

// ---- Quality --------------------------------------------------------------------

int MP_GetLoopstep() { return g_loopstep; }
void MP_UI_SetKernelExponent(float v) { g_kernelExponent = v; }
float MP_GetKernelExponent() { return g_kernelExponent; }
void MP_UI_SetUnitKernelMultiplier(float v) { g_unitKernelMultiplier = v; }
float MP_GetUnitKernelMultiplier() { return g_unitKernelMultiplier; }
void MP_UI_SetSampleRate(float v) { g_sampleRate = v; }
float MP_GetSampleRate() { return g_sampleRate; }

void MP_UI_SetTMEdgeProtect(float v)
{
    g_tmEdgeProtectMul = v;
    g_tmEdgeProtectExp = 1.0f - 0.7f * std::pow(v, 0.4f);
}
float MP_GetTMEdgeProtectExp() { return g_tmEdgeProtectExp; }
float MP_GetTMEdgeProtectMul() { return g_tmEdgeProtectMul; }

void MP_UI_SetAnimCount(float v) { g_animCount = v; }
float MP_GetAnimCount() { return g_animCount; }
void MP_UI_SetPanoramaMode(int on) { g_panoramaMode = on; }
int MP_GetPanoramaMode() { return g_panoramaMode; }
void MP_UI_SetVideoFrameNumber(int frame) { g_videoFrameNumber = frame < 0 ? 0 : frame; }
int MP_GetVideoFrameNumber() { return g_videoFrameNumber; }
float MP_GetVideoFrameRate() { return g_videoFrameRate; }
void MP_UI_SetVideoDuration(float seconds) { g_videoDuration = seconds; }
float MP_GetVideoDuration() { return g_videoDuration; }
float MP_GetVideoPosition()
{
    return static_cast<float>(g_videoFrameNumber) / std::max(0.001f, g_videoFrameRate);
}

void MP_UI_SetPointOfInterest(int enabled, float x, float y, float size)
{
    g_poiEnabled = enabled;
    g_poiX = ClampF(x, 0.0f, 1.0f);
    g_poiY = ClampF(y, 0.0f, 1.0f);
    g_poiSize = ClampF(size, 0.0f, 1.0f);
}
void MP_GetPointOfInterest(int* enabled, float* x, float* y, float* size)
{
    if (enabled) *enabled = g_poiEnabled;
    if (x) *x = g_poiX;
    if (y) *y = g_poiY;
    if (size) *size = g_poiSize;
}
void MP_UI_SetApplyPointOfInterest(int on) { g_applyPoi = on; }
int MP_GetApplyPointOfInterest() { return g_applyPoi; }
void MP_UI_SetPostProcessingMainImage(int on) { g_postProcessingMainImage = on; }
int MP_GetPostProcessingMainImage() { return g_postProcessingMainImage; }

// ---- Image size, preview and display ------------------------------------------

int MP_GetScreenWidth() { return g_screenWidth; }
int MP_GetScreenHeight() { return g_screenHeight; }
void MP_SetPanelResetOption(int option) { g_panelResetOption = option; }
int MP_GetPanelResetOption() { return g_panelResetOption; }
void MP_UI_SetPreviewMegapixels(float mp) { g_previewMegapixels = ClampF(mp, 0.1f, HUGE_VALF); }
float MP_GetPreviewMegapixels() { return g_previewMegapixels; }
void MP_UI_SetPreviewSizeMode(int mode) { g_previewSizeMode = mode; }
int MP_GetPreviewSizeMode() { return g_previewSizeMode; }
void MP_UI_SetPreviewScalingFactor(float f) { g_previewScalingFactor.store(ClampF(f, 0.0f, 1.0f), std::memory_order_relaxed); }
float MP_GetPreviewScalingFactor() { return g_previewScalingFactor.load(std::memory_order_relaxed); }

void MP_UI_LimitImageSize(int width, int height, int* outWidth, int* outHeight)
{
    // A side below 1 is no image: 0 x 0, the reduction factor kept.
    if (width <= 0 || height <= 0) {
        if (outWidth) *outWidth = 0;
        if (outHeight) *outHeight = 0;
        return;
    }
    const bool doubling = width >= 500 || height >= 500;
    int factor = doubling ? 1 : g_imageReductionFactor.load(std::memory_order_relaxed);
    while (width > 32767 || height > 32767 ||
           static_cast<double>(width) * static_cast<double>(height) > double(MP_MAX_PIXELS)) {
        width /= 2;
        height /= 2;
        if (doubling)
            factor *= 2;
    }
    g_imageReductionFactor.store(factor, std::memory_order_relaxed);
    if (outWidth) *outWidth = width;
    if (outHeight) *outHeight = height;
}
int MP_GetImageReductionFactor() { return g_imageReductionFactor.load(std::memory_order_relaxed); }

void MP_UI_SetGamma(float gamma) { g_gamma = ClampF(gamma, 0.01f, 9.99f); }
float MP_GetGamma() { return g_gamma; }
void MP_UI_SetExposureEditMode(int on) { g_exposureEditMode = on; }
int MP_GetExposureEditMode() { return g_exposureEditMode; }
void MP_UI_SetDisplayQuality(int q) { g_displayQuality = q; }
int MP_GetDisplayQuality() { return g_displayQuality; }
void MP_UI_SetShowLimits(int on) { g_showLimits = on; }
int MP_GetShowLimits() { return g_showLimits; }
void MP_UI_SetShowHeatmap(int on) { g_showHeatmap = on; }
int MP_GetShowHeatmap() { return g_showHeatmap; }
void MP_UI_SetRadiusDisplay(int on) { g_radiusDisplay = on; }
int MP_GetRadiusDisplay() { return g_radiusDisplay; }
void MP_UI_SetDisplayRadius(float r) { g_displayRadius = r; }
float MP_GetDisplayRadius() { return g_displayRadius; }
void MP_UI_SetMarkerSize(int size) { g_markerSize = size; }
int MP_GetMarkerSize() { return g_markerSize; }
void MP_UI_SetDeGhostRunning(int on) { g_deGhostRunning = on; }
int MP_GetDeGhostRunning() { return g_deGhostRunning; }
void MP_UI_SetRealtimePreview(int on) { g_realtimePreview = on; }
int MP_GetRealtimePreview() { return g_realtimePreview; }
void MP_UI_SetBrowserMode(int mode) { g_browserMode = mode; }
int MP_GetBrowserMode() { return g_browserMode; }
void MP_UI_SetBrowserProgress(float f) { g_browserProgress = f; }
float MP_GetBrowserProgress() { return g_browserProgress; }
void MP_UI_SetBrowserElapsedTime(float ms) { g_browserElapsedTime = ms; }
float MP_GetBrowserElapsedTime() { return g_browserElapsedTime; }

// ---- Post-processing switches and run state ---------------------------------

void MP_UI_SetFilmTypePost(int on) { g_filmTypePost = on; }
int MP_GetFilmTypePost() { return g_filmTypePost; }
void MP_UI_SetTonemappingMultipleMode(int mode) { g_tonemappingMultipleMode = mode; }
int MP_GetTonemappingMultipleMode() { return g_tonemappingMultipleMode; }
void MP_UI_SetTM3dLevel(int level) { g_tm3dLevel = level < 0 ? 0 : level; }
int MP_GetTM3dLevel() { return g_tm3dLevel; }
void MP_UI_SetMaskVRMode(int mode) { g_maskVRMode = mode; }
int MP_GetMaskVRMode() { return g_maskVRMode; }
void MP_UI_SetLuminancePerPixelFlags(int flags) { g_luminancePerPixelFlags = flags; }
int MP_GetLuminancePerPixelFlags() { return g_luminancePerPixelFlags; }

void MP_UI_SetSPEffectParameters(int i0, int i1, int i2,
                                 float f0, float f1, float f2, float f3, float f4, float f5)
{
    g_spEffectInts[0] = i0;
    g_spEffectInts[1] = i1;
    g_spEffectInts[2] = i2;
    g_spEffectFloats[0] = f0;
    g_spEffectFloats[1] = f1;
    g_spEffectFloats[2] = f2;
    g_spEffectFloats[3] = f3;
    g_spEffectFloats[4] = f4;
    g_spEffectFloats[5] = f5;
}
void MP_GetSPEffectParameters(int* ints, float* floats)
{
    if (ints)
        std::copy(std::begin(g_spEffectInts), std::end(g_spEffectInts), ints);
    if (floats)
        std::copy(std::begin(g_spEffectFloats), std::end(g_spEffectFloats), floats);
}

void MP_UI_SetStencilActive(int on) { g_stencilActive = on; }
int MP_GetStencilActive() { return g_stencilActive; }
void MP_UI_SetSelectivePainterActive(int on) { g_selectivePainterActive = on; }
int MP_GetSelectivePainterActive() { return g_selectivePainterActive; }
void MP_UI_SetColorModuleActive(int on) { g_colorModuleActive = on; }
int MP_GetColorModuleActive() { return g_colorModuleActive; }
void MP_UI_SetEditorWindowOpen(int on) { g_editorWindowOpen = on; }
int MP_GetEditorWindowOpen() { return g_editorWindowOpen; }
void MP_UI_SetToolWindowOpen(int on) { g_toolWindowOpen = on; }
int MP_GetToolWindowOpen() { return g_toolWindowOpen; }
void MP_UI_SetBatchMode(int on) { g_batchMode = on; }
int MP_GetBatchMode() { return g_batchMode; }
void MP_UI_SetCalculationRunning(int on) { g_calculationRunning = on; }
int MP_GetCalculationRunning() { return g_calculationRunning; }
void MP_UI_SetCalcAbort(int abort) { g_calcAbort.store(abort, std::memory_order_relaxed); }
int MP_GetCalcAbort() { return g_calcAbort.load(std::memory_order_relaxed); }
void MP_UI_SetCancelRequest(int on) { g_cancelRequest.store(on, std::memory_order_relaxed); }
int MP_GetCancelRequest() { return g_cancelRequest.load(std::memory_order_relaxed); }
void MP_UI_SetLivePreviewMode(int on) { g_livePreviewMode.store(on, std::memory_order_relaxed); }
int MP_GetLivePreviewMode() { return g_livePreviewMode.load(std::memory_order_relaxed); }

// ---- Files, undo and loading ------------------------------------------------

void MP_UI_SetCompressionLevel(int level) { g_compressionLevel = std::clamp(level, 0, 5); }
int MP_GetCompressionLevel() { return g_compressionLevel; }
void MP_UI_SetBufferCompression(int on) { g_bufferCompression = on; }
int MP_GetBufferCompression() { return g_bufferCompression; }
void MP_UI_SetMultithreadCompression(int on) { g_multithreadCompression = on; }
int MP_GetMultithreadCompression() { return g_multithreadCompression; }
void MP_UI_SetUndoSave(int on) { g_undoSave = on; }
int MP_GetUndoSave() { return g_undoSave; }
void MP_UI_SetAskToSave(int on) { g_askToSave = on; }
int MP_GetAskToSave() { return g_askToSave; }
void MP_UI_SetRawDevelopmentAllowed(int on) { g_rawDevelopmentAllowed = on; }
int MP_GetRawDevelopmentAllowed() { return g_rawDevelopmentAllowed; }
void MP_UI_SetHistoryRecording(int on) { g_historyRecording = on; }
int MP_GetHistoryRecording() { return g_historyRecording; }

// ---- Fusion and alignment ----------------------------------------------------

void MP_UI_SetHDRBlurMode(int mode) { g_hdrBlurMode = mode; }
int MP_GetHDRBlurMode() { return g_hdrBlurMode; }
void MP_UI_SetOptimizeLatitudeExponent(float e) { g_optimizeLatitudeExponent = e; }
float MP_GetOptimizeLatitudeExponent() { return g_optimizeLatitudeExponent; }

void MP_UI_SetAlignMTBSize(int size)
{
    g_alignMTBSize = (size == 2 || size == 6) ? size : 4;
    if (g_debugOutput == 1)
        std::printf("MP_UI_SetAlignMTBSize: %d\r\n", g_alignMTBSize);
}
int MP_GetAlignMTBSize() { return g_alignMTBSize; }
void MP_UI_SetAlignGenetic(int on) { g_alignGenetic = on != 0 ? 1 : 0; }
int MP_GetAlignGenetic() { return g_alignGenetic; }
void MP_UI_SetDeGhostLocalMTB(int on) { g_deGhostLocalMTB = on; }
int MP_GetDeGhostLocalMTB() { return g_deGhostLocalMTB; }
void MP_UI_SetDeGhostLocalMethod(int method)
{
    g_deGhostLocalMethod = method;
    if (g_debugOutput == 1)
        std::printf("DeGhostLocalMethod: %d\n", method);
}
int MP_GetDeGhostLocalMethod() { return g_deGhostLocalMethod; }
void MP_UI_SetBrushType(int type) { g_brushType = type; }
int MP_GetBrushType() { return g_brushType; }
void MP_UI_SetPanoramaSource(int on) { g_panoramaSource = on; }
int MP_GetPanoramaSource() { return g_panoramaSource; }
void MP_UI_SetMergeOption(int on) { g_mergeOption = on; }
int MP_GetMergeOption() { return g_mergeOption; }
void MP_UI_SetMergeCurveLevel(float level) { g_mergeCurveLevel = ClampF(level, 0.0f, 31.0f); }
float MP_GetMergeCurveLevel() { return g_mergeCurveLevel; }

// ---- Style colours --------------------------------------------------------------

void MP_UI_SetBackgroundColor(unsigned int rgb) { g_backgroundColor = rgb & 0xFFFFFFu; }
unsigned int MP_GetBackgroundColor() { return g_backgroundColor; }
void MP_UI_SetThumbnailColor(unsigned int rgb) { g_thumbnailColor = rgb & 0xFFFFFFu; }
unsigned int MP_GetThumbnailColor() { return g_thumbnailColor; }
void MP_UI_SetThumbnailSelectedColor(unsigned int rgb) { g_thumbnailSelectedColor = rgb & 0xFFFFFFu; }
unsigned int MP_GetThumbnailSelectedColor() { return g_thumbnailSelectedColor; }
void MP_UI_SetOverlayColor(unsigned int rgb) { g_overlayColor = rgb & 0xFFFFFFu; }
void MP_UI_SetStyleColors(unsigned int shade, unsigned int main)
{
    g_styleShadeColor = shade & 0xFFFFFFu;
    g_styleMainColor = main & 0xFFFFFFu;
}
unsigned int MP_GetStyleShadeColor() { return g_styleShadeColor; }
unsigned int MP_GetStyleMainColor() { return g_styleMainColor; }

unsigned int MP_GetOverlayColor(int variant)
{
    const unsigned int c = g_overlayColor;
    unsigned int ch[3] = {Channel(c, 16), Channel(c, 8), Channel(c, 0)};
    switch (variant) {
    case 0:
        for (unsigned int& v : ch) v >>= 1;
        break;
    case 2:
        for (unsigned int& v : ch) v = v > 170 ? 255 : v * 48 / 32;
        break;
    case 3:
        for (unsigned int& v : ch) v = v >= 86 ? 255 : v * 3;
        break;
    default:
        return c;
    }
    return Rgb(ch[0], ch[1], ch[2]);
}

unsigned int MP_GetBlendedAccentColor()
{
    const unsigned int bg = g_backgroundColor, ac = MP_ACCENT_COLOR;
    unsigned int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= ((Channel(bg, shift) * 3 + Channel(ac, shift) * 7) / 10) << shift;
    return out;
}

unsigned int MP_GetBackgroundShade(int percent)
{
    percent = std::clamp(percent, 0, 1000);
    const unsigned int bg = g_backgroundColor;
    unsigned int out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int v = (static_cast<int>(Channel(bg, shift)) + 60) * 50 / 100 * percent / 100;
        out |= static_cast<unsigned int>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

// ---- Other state --------------------------------------------------------------

void MP_UI_SetDebugOutput(int on) { g_debugOutput = on; }
int MP_GetDebugOutput() { return g_debugOutput; }
int MP_GetProgressBarUpdateDelayTime() { return g_progressBarUpdateDelayTime; }

void MP_GetTMIterParameters(int* i0, float* f0, float* f1, float* f2, float* f3,
                            float* f4, float* f5, float* f6, float* f7, float* f8,
                            float* f9, float* f10, float* f11)
{
    if (i0) *i0 = g_tmIterInt;
    float* out[12] = {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11};
    for (int i = 0; i < 12; ++i)
        if (out[i]) *out[i] = g_tmIterFloats[i];
}

void MP_GetTMiterSettings(int* iterations, float* multiplier, float* exponent)
{
    MP_GetTMIterParameters(iterations, multiplier, exponent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
}

void MP_UI_SetProgress(float x)
{
    x = ClampF(x, 0.0f, 1.0f);
    float cur = g_progress.load(std::memory_order_relaxed);
    while (x > cur && !g_progress.compare_exchange_weak(cur, x, std::memory_order_relaxed)) {
    }
}
float MP_GetProgress() { return ClampF(g_progress.load(std::memory_order_relaxed), 0.0f, 1.0f); }
void MP_UI_ResetProgress() { g_progress.store(0.0f, std::memory_order_relaxed); }
