/*
 * Holds the working images of the post-processing stage and runs the operator list and the dock's
 * extra stages on them in place. SetPostProcessingImage fills a slot (full or preview), Process
 * then overwrites that slot's pixels, and the pixmap functions turn the result into something to
 * show. Process walks the active operators through RunOperator, which hands tone-mapping and
 * denoise kernels to their own multi-pass methods and passes SRunState along for progress and mask
 * bookkeeping. Process also changes engine-wide settings such as panorama mode, force mode and the
 * abort flag, so its restore steps at the end belong to the run as much as the image work does.
 */
#include "model/postprocessing.h"

#include "engine/imaging/mp_blend_intensity.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/stencil/mp_stencil.h"
#include "model/exposure_pixmaps.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"
#include "model/postprocessing_dock.h"
#include "model/usage_counter.h"
#include "pipeline/mp_kernel_traits.h"
#include "pipeline/opencl_manager.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// Each slot owns a malloc block of 6 bytes per pixel, three 16-bit channels. Null pixels mean
// there is no image, and Process then returns at once.
SPostProcessingImage g_pPostProcessingImage;
SPostProcessingImage g_pPostProcessingPreviewImage;

namespace {

// Shared by both pixmap functions: each resets it to the grey 46, and only a measured pixmap
// replaces that. GetDisplayBorderColor therefore reports on the pixmap built last.
unsigned char g_aucBorderColor[3] = {46, 46, 46};

// Lines of the run: only with debug output on and outside real-time previews.
void RunLog(const char* text)
{
    if (MP_GetDebugOutput() && MP_GetRealtimePreview() != 1) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    }
}

// Unlike RunLog this also prints during real-time previews, so a caller that wants silence there
// has to test for it first.
void LogTime(double start, const char* what)
{
    if (MP_GetDebugOutput()) {
        std::printf("%11.4f ms %s\n", MP_GetElapsedMs(start), what);
        std::fflush(stdout);
    }
}

// Blocks come from MP_AllocLarge or malloc and are both released with free, never with delete.
struct FreeDeleter
{
    void operator()(uint16_t* p) const { std::free(p); }
};
using ImageCopy = std::unique_ptr<uint16_t, FreeDeleter>;

// A copy of image, or null when memory is short. Large copies ask for huge
// pages: a fresh block faulted in 4 KiB pages by every band costs many times
// the copy itself.
ImageCopy CopyImage(const uint16_t* image, int w, int h)
{
    // The factors are widened to 64 bits before multiplying, since width * height * 6 can exceed
    // an int for large images.
    ImageCopy copy(static_cast<uint16_t*>(MP_AllocLarge(std::uint64_t(w) * std::uint64_t(h) * 6)));
    if (copy)
        MP_MT_CopyRGB48(image, copy.get(), w, h);
    return copy;
}

// Source and destination may be the same image. Callers clear upload or read when the neighbouring
// step leaves or wants the image on the device, so the flags of two adjacent steps have to agree
// about where the current pixels are.
int Run(const char* name, uint16_t* src, uint16_t* dst, int w, int h, MP_Params* p, int step = -1,
        float offset = 0.0f, float scale = 0.0f, bool upload = true, bool read = true)
{
    return OpenCLManager::getInstance()->executeKernel(name, w, h, src, dst, 6, 6, p, step, offset, scale, upload,
                                                       read);
}

bool CPUOnly(const char* name)
{
    return MP_IsKernelCPUOnly(name) == 1;
}

// Both ends are included. The denoise passes keep these modes in their intermediate steps, where
// other modes are replaced by 0.
bool IsChannelBlend(float mode)
{
    return mode >= 37.0f && mode <= 42.0f;
}

// The view of the colour-space adaption in place of the image: the colour map
// doubled with per-pixel luminance weights, else the flat weights.
void ShowColorspaceAdaption(uint16_t* image, int w, int h)
{
    // Without memory for the scratch image the normal result simply stays visible.
    ImageCopy scratch(static_cast<uint16_t*>(std::malloc(size_t(w) * size_t(h) * 6)));
    if (!scratch)
        return;
    float lum[3];
    MP_GetLuminanceWeights(&lum[0], &lum[1], &lum[2]);
    const size_t samples = size_t(w) * size_t(h) * 3;
    if (MP_GetLuminancePerPixelFlags() > 0) {
        MP_TMcalcColmap(1.0f, image, scratch.get(), w, h);
        // Doubling is done in int and capped, so 20000 becomes 40000 while 40000 becomes 65535
        // instead of wrapping around.
        for (size_t i = 0; i < samples; ++i)
            image[i] = uint16_t(std::min(2 * int(scratch.get()[i]), 65535));
        return;
    }
    uint16_t flat[3];
    for (int c = 0; c < 3; ++c)
        flat[c] = uint16_t(std::lround(std::clamp(lum[c], 0.0f, 1.0f) * 65535.0f));
    // Samples are interleaved, so i % 3 picks the weight of the channel being written and the
    // whole image becomes one flat colour.
    for (size_t i = 0; i < samples; ++i)
        image[i] = flat[i % 3];
}

}  // namespace

// ---- mask mode ------------------------------------------------------------------

namespace {
// Atomic, so that a provider can be installed on one thread while a run reads it on another.
std::atomic<PostProcessingServices::MaskModeFunc> g_pMaskModeProvider{nullptr};
}  // namespace

void PostProcessingServices::SetMaskModeProvider(MaskModeFunc func)
{
    g_pMaskModeProvider.store(func);
}

int PostProcessingServices::MaskMode()
{
    // Loaded once into a local: the pointer that is tested is then also the one called, even if
    // the provider is replaced in between.
    const MaskModeFunc func = g_pMaskModeProvider.load();
    return func ? func() : 0;
}

namespace {
std::atomic<PostProcessingServices::RunAbortedFunc> g_pRunAbortedHandler{nullptr};
}  // namespace

void PostProcessingServices::SetRunAbortedHandler(RunAbortedFunc func)
{
    g_pRunAbortedHandler.store(func);
}

// ---- working images -----------------------------------------------------------

namespace {

// While the count is above zero, replaced preview blocks are parked rather than freed, because a
// run may still be working on their pixels.
int s_iPreviewHolds = 0;
std::vector<uint16_t*> s_vParkedPreviewBlocks;

// Frees a working image block, or parks it while a preview run holds it.
void DropBlock(uint16_t* block, bool preview)
{
    if (preview && s_iPreviewHolds > 0 && block)
        s_vParkedPreviewBlocks.push_back(block);
    else
        std::free(block);
}

} // namespace

// Holds nest. Each one needs its own ReleasePostProcessingPreviewHold, and the parked blocks are
// freed only when the last hold ends.
void HoldPostProcessingPreviewImage()
{
    ++s_iPreviewHolds;
}

void ReleasePostProcessingPreviewHold()
{
    // A surplus release leaves the count at zero, so it cannot cancel a later hold.
    if (s_iPreviewHolds > 0)
        --s_iPreviewHolds;
    if (s_iPreviewHolds == 0) {
        for (uint16_t* block : s_vParkedPreviewBlocks)
            std::free(block);
        s_vParkedPreviewBlocks.clear();
    }
}

// Returns false and leaves the slot alone on an empty source. When memory runs out it also returns
// false, but then the slot is empty because the old image has already been given up.
bool SetPostProcessingImage(const uint16_t* source, int sourceWidth, int sourceHeight, int requestedWidth,
                            int requestedHeight, bool preview)
{
    SPostProcessingImage& slot = preview ? g_pPostProcessingPreviewImage : g_pPostProcessingImage;
    if (!source || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    int w = requestedWidth, h = requestedHeight;
    // w and h go in as the requested box and come out as the size actually used for the slot.
    FitSizeIntoBox(&w, &h, unsigned(sourceWidth), unsigned(sourceHeight));
    if (!slot.pPixels || slot.iWidth != w || slot.iHeight != h) {
        // The old block goes before the new one is requested, so both need not fit in memory
        // together. Resetting the slot next keeps it from pointing at the dropped block if the
        // allocation fails.
        DropBlock(slot.pPixels, preview);
        slot = SPostProcessingImage{};
        slot.pPixels = static_cast<uint16_t*>(std::malloc(size_t(w) * size_t(h) * 6));
        if (!slot.pPixels) {
            // The run finds no working image and does nothing; the user's work stays.
            ExposureServices::AddProgressText(
                0, QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."),
                2);
            return false;
        }
    }
    // At equal size a plain copy is enough; otherwise the whole source is resampled to w by h.
    if (w == sourceWidth && h == sourceHeight)
        MP_MT_CopyRGB48(source, slot.pPixels, w, h);
    else
        MP_MT_ResampleRegion(float(w), float(h), float(w), float(sourceWidth), float(sourceHeight), 0.0f, 0.0f,
                             float(sourceWidth), float(sourceHeight), source, slot.pPixels);
    slot.iWidth = w;
    slot.iHeight = h;
    return true;
}

// The full image is freed at once, while the preview image goes through DropBlock and so respects
// a hold. Resetting the slots afterwards prevents a second free.
void ReleasePostProcessingImages()
{
    std::free(g_pPostProcessingImage.pPixels);
    g_pPostProcessingImage = SPostProcessingImage{};
    DropBlock(g_pPostProcessingPreviewImage.pPixels, true);
    g_pPostProcessingPreviewImage = SPostProcessingImage{};
}

uint16_t* GetPostProcessingImage()
{
    return g_pPostProcessingImage.pPixels;
}

void GetPostProcessingImageSize(int* width, int* height)
{
    if (width)
        *width = g_pPostProcessingImage.iWidth;
    if (height)
        *height = g_pPostProcessingImage.iHeight;
}

// The colour is reset before measuring, so a null pixmap or measureBorder = false yields the
// default grey and not the border of an earlier image.
QPixmap CreatePostProcessingPixmap(bool measureBorder, bool preview)
{
    const SPostProcessingImage& slot = preview ? g_pPostProcessingPreviewImage : g_pPostProcessingImage;
    int w = slot.iWidth, h = slot.iHeight;
    const QPixmap pixmap = CreatePixmapFromRGB48(slot.pPixels, slot.iWidth, slot.iHeight, &w, &h);
    g_aucBorderColor[0] = g_aucBorderColor[1] = g_aucBorderColor[2] = 46;
    if (measureBorder && !pixmap.isNull()) {
        // RGB32 has 4 bytes per pixel and no padding at the end of a row, which lets the
        // measurement read the bits as one continuous array.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        MP_CalcBorderColorRGBA8(image.width(), image.height(), reinterpret_cast<const unsigned int*>(image.constBits()),
                                &g_aucBorderColor[0], &g_aucBorderColor[1], &g_aucBorderColor[2]);
    }
    return pixmap;
}

QPixmap CreatePostProcessingHistogramPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                            bool cumulative)
{
    const SPostProcessingImage& slot = g_pPostProcessingImage;
    if (!slot.pPixels || slot.iWidth <= 0 || slot.iHeight <= 0 || width <= 0 || height <= 0)
        return QPixmap();
    // The histogram is never requested larger than the image itself.
    int w = std::min(width, slot.iWidth), h = std::min(height, slot.iHeight);
    const QPixmap pixmap =
        CreateHistogramPixmap(slot.pPixels, slot.iWidth, slot.iHeight, &w, &h, luminance, red, green, blue, cumulative);
    g_aucBorderColor[0] = g_aucBorderColor[1] = g_aucBorderColor[2] = 46;
    return pixmap;
}

// The three pointers are written without a test and must not be null.
void GetDisplayBorderColor(unsigned char* r, unsigned char* g, unsigned char* b)
{
    *r = g_aucBorderColor[0];
    *g = g_aucBorderColor[1];
    *b = g_aucBorderColor[2];
}

// ---- the run ------------------------------------------------------------------

struct CPostProcessing::SRunState
{
    int fullWidth, fullHeight;
    bool preview;
    uint16_t* image;
    int w, h;
    // Borrowed from the copy held by Process. Null when no active operator asks for the input or
    // the copy could not be allocated.
    uint16_t* keptInput;
    // Number of active operators, at least 1 because it divides the progress.
    int n = 1;
    // Position among the active operators, not the index in the list: operator k covers the
    // progress from k / n to (k + 1) / n.
    int k = 0;
    // Counts the mask operators of the whole run and is not reset by a mask removal, unlike
    // maskChain, which restarts at 0 there.
    int masksSeen = 0;
    int maskChain = 0;
    // The current operator's parameter blocks, refilled for each operator. RunToneMapping reads
    // its row 7 from here as well.
    std::vector<SParameterBlock> stored;
};

// Works in place on the chosen slot, which must not be replaced meanwhile unless it is a held
// preview. Previews skip the optimisers, grain, network, painter, colour module and focus peaking,
// but run the operators, film type, colour tones, micro-structure and LUT.
void CPostProcessing::Process(int fullWidth, int fullHeight, bool preview)
{
    const SPostProcessingImage& slot = preview ? g_pPostProcessingPreviewImage : g_pPostProcessingImage;
    if (!slot.pPixels || slot.iWidth <= 0 || slot.iHeight <= 0)
        return;
    uint16_t* image = slot.pPixels;
    const int w = slot.iWidth, h = slot.iHeight;
    const bool full = !preview;
    const double start = MP_GetTimestamp();
    MP_UI_SetApplyPointOfInterest(full ? 1 : 0);
    if (full) {
        RunLog("BEGIN");
        MP_ClearBuffer();
        MP_UI_SetCalculationRunning(1);
        // An abort left over from before must be cleared here, or it would count against this run.
        MP_UI_SetCalcAbort(0);
        // The main window's part of a full run: the pending fit, then the
        // project counts as changed.
        FusionServices::ApplyPendingFitToScreen();
        FusionServices::ResultStarted();
    }
    MP_UI_SetMaskVRMode(PostProcessingServices::MaskMode());
    ReadFilmTypeSettings();
    const int panorama = MP_GetPanoramaMode();
    // Panorama handling is switched off for images under 500 pixels in either direction. The
    // caller's mode was saved above and comes back at the end.
    if (w < 500 || h < 500)
        MP_UI_SetPanoramaMode(0);
    IPostProcessingDock* dock = PostProcessingServices::Dock();
    const float intensity = dock ? dock->intensityValue() : 0.5f;
    // 0.5 is the neutral position, since the blend factor is twice the slider: 0.5 gives 1.0, 0.75
    // gives 1.5. Near it the copy and the blend are saved.
    const bool blendIntensity = std::fabs(intensity - 0.5f) > 0.001f;

    // Taken before the first stage touches the image, so keep-input operators see the picture
    // without denoise, film type or earlier operators. One copy serves them all and must outlive
    // the operator loop, as run.keptInput points into it.
    ImageCopy kept;
    for (const SPostProcessingOperator& op : m_vecOperators)
        if (op.bActive && MP_IsKernelKeepInput(op.strKernel.toLatin1().constData())) {
            kept = CopyImage(image, w, h);
            break;
        }
    if (ExposureServices::LuminanceAutoOption())
        MP_UI_CalcAutoLuminanceWeights(image, w, h, 1);
    else
        ExposureServices::ApplyLuminanceWeights();

    if (full && !m_bShowStructure) {
        OptimizerDeNoise(fullWidth, fullHeight, false, image, w, h);
        ExposureServices::SetProgressOfStep(12, 1.0f);
    }
    // The film type is applied exactly once, either here ahead of the operators or after them,
    // depending on this setting.
    if (MP_GetFilmTypePost() == 0) {
        if (full)
            RunLog("Process Filmtype (Pre) --------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, image, w, h);
    }
    if (full && !m_bShowStructure) {
        OptimizerGamma(fullWidth, fullHeight, false, image, w, h);
        ExposureServices::SetProgressOfStep(13, 1.0f);
    }
    // Copied after the early stages, so the intensity blend weighs only what the operators did and
    // leaves denoise, film type and gamma untouched.
    ImageCopy intensityCopy;
    if (blendIntensity)
        intensityCopy = CopyImage(image, w, h);

    SRunState run{fullWidth, fullHeight, preview, image, w, h, kept.get(), 1, 0, 0, 0, {}};
    if (full)
        RunLog("Post-Processing ---------------------------------------------------");
    run.n = std::max<int>(1, int(std::count_if(m_vecOperators.begin(), m_vecOperators.end(),
                                               [](const SPostProcessingOperator& op) { return op.bActive; })));
    // Mask operators switch the force mode on inside RunOperator and leave it on, so it is saved
    // here and put back after the loop.
    const int forceMode = MP_GetCalcForceMode();
    for (size_t i = 0; i < m_vecOperators.size(); ++i)
        if (m_vecOperators[i].bActive)
            RunOperator(run, int(i));
    // A mask chain that no removal operator closed still holds its buffers at this point.
    MP_FreePipelineBuffers(0);
    MP_UI_SetCalcForceMode(forceMode);

    // The slider is read again because it may have moved during the run, and a return to the
    // middle cancels the blend. A copy that failed for lack of memory skips it too.
    if (intensityCopy && full) {
        const float v = dock ? dock->intensityValue() : 0.5f;
        if (std::fabs(v - 0.5f) > 0.001f) {
            RunLog("PP-Intensity Blending ---------------------------------------------");
            const double t = MP_GetTimestamp();
            MP_MT_BlendIntensity(intensityCopy.get(), image, w, h, 2.0f * v);
            if (MP_GetDebugOutput() && MP_GetRealtimePreview() != 1)
                LogTime(t, "PP-Intensity Blending");
        }
    }
    intensityCopy.reset();
    if (full)
        ExposureServices::SetProgressOfStep(5, 1.0f);
    if (full && dock && !MP_GetBatchMode() && MP_GetRealtimePreview() != 1)
        dock->updatePointOfInterestPicker();

    const bool painter = full && !MP_GetBatchMode() && MP_GetSelectivePainterActive();
    // The painter runs at most once: here, so that the later stages act on its strokes, or after
    // the grain.
    const bool painterEarly = dock && dock->isSelectivePainterOptimize();
    if (painter && painterEarly)
        ProcessSelectivePainter(image, w, h);
    if (MP_GetFilmTypePost() != 0) {
        if (full)
            RunLog("Process Filmtype (Post) -------------------------------------------");
        ProcessFilmType(fullWidth, fullHeight, preview, image, w, h);
    }
    const int toneType = dock ? dock->getColorTonesType() : 0;
    if (toneType > 0)
        ProcessColorTones(fullWidth, fullHeight, preview, image, w, h, toneType, dock->getColorTonesOpacity(),
                          dock->getColorTonesSaturation());
    ProcessMicroStructure(fullWidth, fullHeight, preview, image, w, h);
    if (full)
        ProcessGrain(fullWidth, fullHeight, image, w, h);
    if (painter && !painterEarly)
        ProcessSelectivePainter(image, w, h);
    if (full)
        ProcessNetwork(fullWidth, fullHeight, image, w, h);
    if (MP_GetStencilActive()) {
        const double t = MP_GetTimestamp();
        // The local strokes object has to live until MP_StencilApplyAll returns, as its keep
        // member holds the arrays alive. The destination arrays go in before the source arrays.
        const PostProcessingServices::SStencilStrokes strokes = PostProcessingServices::StencilStrokes();
        if (strokes.count > 0 && strokes.srcX && strokes.srcY && strokes.dstX && strokes.dstY && strokes.radius)
            MP_StencilApplyAll(strokes.count, strokes.dstX, strokes.dstY, strokes.radius, strokes.srcX, strokes.srcY,
                               w, h, image, image);
        LogTime(t, "StencilPainter()");
    }
    if (full && !MP_GetBatchMode() && MP_GetColorModuleActive())
        ProcessColorModule(image, w, h);
    ProcessLUT(false, preview, w, h, image);
    if (full)
        ProcessFocusPeaking(image, w, h);
    kept.reset();
    // Replaces the finished picture, so it comes after the other stages, which would otherwise
    // alter the displayed weights.
    if (dock && dock->isSCADisplayActive())
        ShowColorspaceAdaption(image, w, h);

    if (full)
        m_bModified = false;
    MP_UI_SetPanoramaMode(panorama);
    if (full)
        RunLog("END");
    LogTime(start, "Process()");
    // Longest run in whole milliseconds; live-preview runs do not count.
    if (!MP_GetLivePreviewMode()) {
        const double ms = MP_GetElapsedMs(start);
        // Capped first, because converting a double beyond the int range is undefined.
        UsageCounter::Count("m_iHighestPPCalcTime", ms >= 2147483647.0 ? 2147483647 : int(ms));
    }
    if (full) {
        MP_UI_SetCalculationRunning(0);
        // The abort flag has to be read before it is cleared below. The handler runs after the
        // calculation no longer counts as running.
        if (MP_GetCalcAbort() == 1) {
            MP_ClearBuffer();
            if (const PostProcessingServices::RunAbortedFunc aborted = g_pRunAbortedHandler.load())
                aborted();
        }
        MP_UI_SetCalcAbort(0);
    }
    MP_UI_SetApplyPointOfInterest(0);
}

// Applies one active operator in up to three kernel runs: an optional local-contrast smoothing,
// the operator's own kernel and an optional black and white point pass. Afterwards the result is
// blended through the current mask. Must be called in list order, as the progress, the mask chain
// and the upload and read flags build on the operators before it.
void CPostProcessing::RunOperator(SRunState& run, int index)
{
    const SPostProcessingOperator& op = m_vecOperators[size_t(index)];
    const QByteArray kernel = op.strKernel.toLatin1();
    const char* N = kernel.constData();
    const bool full = !run.preview;
    auto record = std::make_unique<MP_Params>();
    MP_Params* p = record.get();
    MP_InitParams(p, run.fullWidth, run.fullHeight, run.w, run.h);
    const int g = MP_GetKernelGeometrySet(N);
    // A damaged preset may carry more blocks than the record has rows.
    run.stored.assign(op.vecParameters.begin(),
                      op.vecParameters.begin() + std::min<size_t>(op.vecParameters.size(), MP_MAX_PARAMETER));
    // Null for a row the preset does not have, so presets with few blocks never cause a read past
    // the end.
    auto storedRow = [&](int r) -> const float* {
        return r >= 0 && r < int(run.stored.size()) ? run.stored[size_t(r)].pfValues : nullptr;
    };
    // Measured before the smoothing pass changes the image, so the values describe the operator's
    // input.
    if (op.bReadBWPoint)
        MP_CalcLuminanceMinMax(float(run.w), float(run.h), run.image, &p->lummin, &p->lummax);
    const bool mask = MP_IsKernelMask(N) != 0;
    if (mask) {
        // Only the first mask of a chain passes 1; later masks in the same chain pass 0.
        MP_AllocPipelineBuffers(run.w, run.h, run.maskChain == 0 ? 1 : 0);
        MP_UI_SetCalcForceMode(1);
        ++run.masksSeen;
        ++run.maskChain;
    }
    const bool smooth = op.iprecalcSmooth >= 1;
    const bool effective = IsOperatorEffective(op);
    const float nf = float(run.n);
    float f = 0.0f;
    if (smooth) {
        // The smoothing borrows the operator's record with its own values; the stored rows are
        // copied over them before the real kernel runs.
        std::memset(p->p, 0, sizeof(p->p));
        p->p[0][0] = 0.05f;
        p->p[1][0] = 0.0f;
        // Six x, y pairs: the curve stays at 1 up to 0.6, dips to 0.8 at 0.8 and returns to 1 at
        // the end.
        const float spline[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 1};
        std::memcpy(p->p[2], spline, sizeof(spline));
        p->p[3][0] = 0.0f;
        p->p[3][1] = 100.0f;
        if (const float* layer = storedRow(g - 1); g >= 1 && layer)
            p->p[3][1] = layer[1];
        if (const float* shapes = storedRow(g); g >= 0 && shapes)
            std::memcpy(p->p[4], shapes, sizeof(p->p[4]));
        // The pixels must be back in main memory if whatever touches them next runs on the CPU:
        // the kernel itself if it is effective, else the black and white point pass, else the next
        // operator.
        const bool read = effective ? CPUOnly(N) : op.bCalcBW ? CPUOnly("MP_calcPixelbwpoint") : IsNextStepOnCPU(index);
        Run("MP_calcPixelLocalContrast", run.image, run.image, run.w, run.h, p, full ? 5 : -1,
            full ? float(run.k) / nf : 0.0f, full ? 0.5f / nf : 0.0f, IsPreviousStepOnCPU(index), read);
        // Smoothing takes the first half of the operator's progress. With n = 4 and k = 1 it runs
        // from 0.25 to 0.375 and the kernel from 0.375 to 0.5.
        f = 0.5f;
    }
    for (size_t r = 0; r < run.stored.size(); ++r)
        std::memcpy(p->p[r], run.stored[r].pfValues, sizeof(p->p[r]));
    if (full)
        ExposureServices::PostProgress(5, op.strName, 0, (float(run.k) + f) / nf);
    if (m_pExposureSeries)
        MP_SetParamsDepthMap(p, m_pExposureSeries->m_pDepthMap, m_pExposureSeries->m_iDepthWidth,
                             m_pExposureSeries->m_iDepthHeight);
    else
        MP_SetParamsDepthMap(p, nullptr, 0, 0);

    const bool upload = smooth ? CPUOnly("MP_calcPixelLocalContrast") : IsPreviousStepOnCPU(index);
    const bool read = op.bCalcBW ? CPUOnly("MP_calcPixelbwpoint") : IsNextStepOnCPU(index);
    const float offset = (float(run.k) + f) / nf, share = (1.0f - f) / nf;
    // Multi-pass denoising is reserved for full runs; a preview runs the same kernel once through
    // the plain branch.
    const bool denoise = full && (!std::strcmp(N, "MP_calcPixelDeNoiseLumHD") || !std::strcmp(N, "MP_calcPixelDeNoiseHD") ||
                                  !std::strcmp(N, "MP_calcPixelDeNoiseLumUHD") || !std::strcmp(N, "MP_calcPixelDeNoiseUHD") ||
                                  !std::strcmp(N, "MP_calcPixelDeNoiseLumU2HD") || !std::strcmp(N, "MP_calcPixelDeNoiseU2HD") ||
                                  !std::strcmp(N, "MP_calcPixelDeNoiseLumIterHD"));
    if (MP_IsKernelToneMapping(N))
        RunToneMapping(run, p, N, offset, share, upload, read);
    else if (MP_IsKernelKeepInput(N))
        Run(N, run.keptInput, run.image, run.w, run.h, p, full ? 5 : -1, full ? offset : 0.0f, full ? share : 0.0f,
            upload, read);
    else if (denoise)
        RunDeNoisePasses(run, p, N, offset, share, upload, read);
    else
        Run(N, run.image, run.image, run.w, run.h, p, full ? 5 : -1, full ? offset : 0.0f, full ? share : 0.0f,
            upload, read);

    if (op.bCalcBW) {
        // This pass starts from a cleared record and fresh luminance limits, since the operator
        // has changed the image since the first measurement.
        std::memset(p->p, 0, sizeof(p->p));
        MP_CalcLuminanceMinMax(float(run.w), float(run.h), run.image, &p->lummin, &p->lummax);
        const bool bwUpload = effective ? CPUOnly(N) : smooth ? CPUOnly("MP_calcPixelLocalContrast")
                                                              : IsPreviousStepOnCPU(index);
        Run("MP_calcPixelbwpoint", run.image, run.image, run.w, run.h, p, -1, 0.0f, 0.0f, bwUpload,
            IsNextStepOnCPU(index));
    }
    if (full)
        ExposureServices::SetProgressOfStep(5, float(run.k + 1) / nf);
    uint16_t* pipeline = MP_GetPipelineImageBuffer();
    // The buffers are used only at exactly this image size, because the blend and the copy walk
    // both images with the same width and height.
    const bool pipelineFits = pipeline && MP_GetPipelineBufferWidth() == run.w && MP_GetPipelineBufferHeight() == run.h;
    if (run.masksSeen > 0 && pipelineFits && !mask)
        MP_MT_BlendRGB48ByGrey16Mask(run.w, run.h, pipeline, run.image, MP_GetPipelineMaskBuffer());
    // The current result becomes the base against which the next operator is masked. This has to
    // follow the blend, which still needs the previous base, and come before the buffers are
    // freed.
    if (run.maskChain > 0 && pipelineFits)
        MP_MT_CopyRGB48(run.image, pipeline, run.w, run.h);
    if (MP_IsKernelMaskRemove(N)) {
        // Operators after the removal act on the whole image even when the
        // removal operator left the buffers in place.
        run.maskChain = 0;
        MP_FreePipelineBuffers(0);
    }
    ++run.k;
}

// Runs the kernel once, repeats it U times with weaker settings, then alternates sharpening and
// denoising O times and closes with one more sharpening. The progress is split into 2 * O + 21
// units: with O = 3 and U = 2 that is 27, made of 18 for the first run, 2 repeats, 6 for the pairs
// and 1 for the last pass.
void CPostProcessing::RunToneMapping(SRunState& run, MP_Params* p, const char* name, float offset, float share,
                                     bool upload, bool read)
{
    const bool full = !run.preview;
    const int O = std::clamp(MP_GetTM3dLevel(), 0, 20);
    const int U = std::max(MP_GetTonemappingMultipleMode(), 0);
    // Saved now because the repeats set both values to 0, while the sharpening passes still need
    // the larger one.
    const float s = std::max(p->p[3][0], p->p[4][0]);
    if (U > 0) {
        const float a = p->p[1][0];
        // Lowers the middle of the range and keeps the ends: 0 stays 0, 1 stays 1, and 0.5 becomes
        // about 0.326.
        p->p[1][0] = std::pow(a, 2.71f) * a + (1.0f - a) * a;
    }
    const float unit = share / float(2 * O + 21);
    auto progress = [&](int units) { return full ? offset + float(units) * unit : 0.0f; };
    const int step = full ? 5 : -1;
    Run(name, run.image, run.image, run.w, run.h, p, step, progress(0), full ? float(20 - U) * unit : 0.0f, upload,
        (O > 0 || U > 0) ? false : read);
    const int flags = MP_GetLuminancePerPixelFlags();
    // Off during the repeats only. q remembers whether the flags were set, as the transfers of the
    // later passes depend on it.
    MP_UI_SetLuminancePerPixelFlags(0);
    const bool q = flags != 0;
    const float* row7 = run.stored.size() > 7 ? run.stored[7].pfValues : nullptr;
    for (int r = 0; r < U; ++r) {
        p->p[0][0] = 0.0f;
        // Each repeat moves the value halfway towards 0.5, for example 0.326, 0.413, 0.457.
        p->p[1][0] = p->p[1][0] * 0.5f + 0.25f;
        p->p[3][0] = 0.0f;
        p->p[4][0] = 0.0f;
        if (row7)
            std::memcpy(p->p[7], row7, sizeof(p->p[7]));
        // The last repeat delivers the final pixels only when no sharpening passes follow.
        const bool lastRead = (r == U - 1 && read && O == 0) ? true : q;
        Run(name, run.image, run.image, run.w, run.h, p, step, progress(20 - U + r), full ? unit : 0.0f, q, lastRead);
    }
    MP_UI_SetLuminancePerPixelFlags(flags);
    if (O < 1)
        return;
    auto sub = std::make_unique<MP_Params>();
    // A record of its own, since these kernels lay out their rows differently: the tone mapper's
    // row 7 goes into row 2 here. The depth map is shared, not copied.
    MP_InitParams(sub.get(), run.fullWidth, run.fullHeight, run.w, run.h);
    sub->depthmap = p->depthmap;
    sub->depthmapwidth = p->depthmapwidth;
    sub->depthmapheight = p->depthmapheight;
    sub->p[0][0] = s;
    if (row7)
        std::memcpy(sub->p[2], row7, sizeof(sub->p[2]));
    for (int r = 1; r <= O; ++r) {
        // The strength climbs linearly with r. For O = 2 the passes get about 0.29 and 0.59, for O
        // = 20 the last gets about 1.43. The limit of 20 on O also keeps the divisor positive.
        sub->p[1][0] = float(r) / ((1.7f - float(O - 2) / 18.0f) * float(O));
        Run("MP_calcPixelSubSharpen", run.image, run.image, run.w, run.h, sub.get(), step, progress(20 + 2 * (r - 1)),
            full ? unit : 0.0f, q, q);
        Run("MP_calcPixelSubDeNoiseAverage", run.image, run.image, run.w, run.h, sub.get(), step,
            progress(21 + 2 * (r - 1)), full ? unit : 0.0f, q, q);
    }
    // Runs with the strength left by the last round of the loop and is the pass that hands the
    // pixels to the next step.
    Run("MP_calcPixelSubSharpen", run.image, run.image, run.w, run.h, sub.get(), step, progress(20 + 2 * O),
        full ? unit : 0.0f, q, q || read);
}

// Splits one denoise operator into several weaker runs, each starting from the saved record
// because the runs overwrite its values. Called for full runs only, which is why the progress step
// is fixed at 5.
void CPostProcessing::RunDeNoisePasses(SRunState& run, MP_Params* p, const char* N, float o, float S, bool upload,
                                       bool read)
{
    auto saved = std::make_unique<MP_Params>(*p);
    // True only if the text stands directly behind the common prefix, not somewhere later in the
    // name.
    const bool lum = std::strstr(N, "DeNoiseLum") == N + std::strlen("MP_calcPixel");
    if (!std::strcmp(N, "MP_calcPixelDeNoiseLumIterHD")) {
        const float a = saved->p[0][0], b = saved->p[1][0];
        const float iterations = saved->p[2][0] * 199.0f + 1.0f;
        // Maps 0..1 to 1..200 passes, so 0.5 gives 100. The negated comparison also sends NaN to
        // 1, which a plain less-than test would let through to the int conversion.
        const int m = !(iterations >= 1.0f) ? 1 : int(std::min(iterations, 200.0f));
        int u = 1;
        for (int j = 1; j <= m; ++j)
            if (a * std::pow(0.9659f, float(j - 1)) > 0.001f)
                u = j;
        for (int j = 1; j <= u; ++j) {
            *p = *saved;
            p->p[0][0] = a * std::pow(0.9659f, float(j - 1));
            p->p[1][0] = b * std::pow(0.5f, float(j - 1));
            // The chosen blend mode applies to the last pass only, unless it is a channel blend,
            // which the earlier passes keep too.
            if (j < u && !IsChannelBlend(p->p[4][0]))
                p->p[4][0] = 0.0f;
            const float at = o + float(j) * S / float(u + 1);
            // Only the first pass uploads and only the last reads back; in between the image stays
            // where it is.
            Run(N, run.image, run.image, run.w, run.h, p, 5, at, S / float(u + 1), j == 1 && upload, j == u && read);
            ExposureServices::SetProgressOfStep(5, at);
        }
        return;
    }
    const bool hd = !std::strcmp(N, "MP_calcPixelDeNoiseLumHD") || !std::strcmp(N, "MP_calcPixelDeNoiseHD");
    const bool u2 = std::strstr(N, "U2HD") != nullptr;
    const float first = u2 ? 0.85f : 0.75f;
    // The HD kernels are their own second pass; the larger variants finish with the HD kernel of
    // the same luminance or colour kind.
    const char* companion = hd ? N : lum ? "MP_calcPixelDeNoiseLumHD" : "MP_calcPixelDeNoiseHD";
    // Pixels have to move between the two passes only if one kernel runs on the CPU and the other
    // does not.
    const bool t = hd ? false : CPUOnly(N) != CPUOnly(companion);
    if (!IsChannelBlend(p->p[3][0]))
        p->p[3][0] = 0.0f;
    Run(N, run.image, run.image, run.w, run.h, p, 5, o, first * S, upload, t);
    *p = *saved;
    p->p[0][0] = p->p[0][0] * 0.33333f;
    // For the larger variants the value is squeezed into 0.2..1, so 0.5 becomes 0.6; the HD
    // kernels halve it instead. The restored record also brings back the stored blend mode for
    // this final pass.
    p->p[1][0] = hd ? p->p[1][0] * 0.5f : std::clamp(p->p[1][0], 0.0f, 1.0f) * 0.8f + 0.2f;
    Run(companion, run.image, run.image, run.w, run.h, p, 5, o + first * S, (1.0f - first) * S, hd ? false : t, read);
}
