// Local contrast and the masked local contrast. The pre-pass denoises the
// source into a copy (min-max denoise), whose luminance map the footprint walk
// reads; the workers push the source pixel by the luminance ratio, so source
// and destination may be one image.

#include "engine/operators/enhance/mp_local_contrast.h"

#include "engine/operators/color/mp_bilateral.h"
#include "engine/operators/frame/mp_radial_weights.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// RunPasses fills this before the first worker starts, and the workers read their maps from it. It
// is a single shared instance, so each driver constructs its MP_OperatorLock before it gets there.
SLocalContrastJob g_LocalContrastJob;

using bilateral::SWalk;

namespace {

// Mean luminance of the footprint of (x, y), samples weighted by their radial
// weight times R[Z - G]; G itself when the walk visits nothing.
template <bool Inner>
inline float MeanLuminance(const SWalk& w, const unsigned short* lum, int x, int y, int G)
{
    float sum = 0.0f, total = 0.0f;
    bilateral::WalkPixel<Inner>(w, x, y, [&](float radial, std::size_t i) {
        const int Z = lum[i];
        // Z - G runs from -65535 to 65535, so the table is indexed with negative values as well
        // and its pointer has to sit at the middle of the storage.
        const float wt = radial * MP_DifferenceReciprocalTable[Z - G];
        sum += static_cast<float>(Z) * wt;
        total += wt;
    });
    return total > 0.0f ? sum / total : static_cast<float>(G);
}

inline std::size_t PixelIndex(int width, int x, int y)
{
    // Both factors are widened before the multiplication. A 50000 x 50000 image has 2.5e9 pixels,
    // which a 32-bit int product could not hold.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Handed to the final pass as a callback that does nothing when a run has no progress; runs with
// progress pass null there instead.
void NoProgress(float, void*) {}

// The values of one run: footprint, working strength and the rows.
struct SRun
{
    MP_Footprint footprint;
    float strength;
    int maskRow;
    int layerRow;
    int geometryRow;
    bool progress;
};

// Sliders 0 and 1 give footprint and strength in both operators. Only the rows of the mask curve,
// layer and shapes differ, because the masked operator keeps further sliders in rows 2 to 6.
SRun Setup(const MP_Params* params, int maskRow, int layerRow, int geometryRow, bool progress)
{
    const int raw = MP_FootprintRawRadius(MP_SliderValue(params, 0), 500.0f, 1.0f, params);
    return {MP_calcFootprint(raw, params), MP_LocalContrastStrength(MP_SliderValue(params, 1)), maskRow, layerRow,
            geometryRow, progress};
}

// Min-max denoise of the source into the copy with the pre-pass preset
// (sharpness 0.5, mask curve 1, plain layer, no shapes), within a tenth of
// the progress range (none without progress). Its result.
int PrePass(int width, int height, unsigned short* source, unsigned short* copy, int sourceBytes, int destBytes,
            const MP_Params* params, bool progress)
{
    // The preset is a copy, so the run's own sliders and curve survive for the later passes; what
    // is not overwritten below, such as the preview factor, still comes from the run.
    MP_Params preset = *params;
    preset.p[0][0] = 0.5f;
    // Writes six curve points as x, y pairs, (0, 1), (0.2, 1) up to (1, 1), a flat curve that
    // treats each luminance alike.
    for (int i = 0; i < 6; ++i) {
        preset.p[1][2 * i] = 0.2f * static_cast<float>(i);
        preset.p[1][2 * i + 1] = 1.0f;
    }
    preset.p[2][0] = 0.0f;
    preset.p[2][1] = 100.0f;
    std::memset(preset.p[3], 0, sizeof preset.p[3]);
    const float scale = g_fKernelProgressScale;
    // The scale is a global that the later passes use too. It is put back right after the call,
    // before the result is looked at, so a failed denoise restores it as well.
    g_fKernelProgressScale = progress ? scale / 10.0f : 0.0f;
    const int result = MP_calcPixelDeNoiseMinMax(width, height, source, copy, sourceBytes, destBytes, &preset);
    g_fKernelProgressScale = scale;
    return result;
}

// Weights, tables, luminance map, detail map (makeDetail() builds it from the
// luminance map; non-zero fails the run), radial weights, shapes, final pass.
template <class MakeDetail>
int RunPasses(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, const SRun& run,
              unsigned short* lum, const unsigned short* detail, unsigned short* weights,
              const unsigned short* denoised, MakeDetail makeDetail)
{
    // A null weights pointer is allowed even when the flags ask for per-pixel weights: colmap then
    // stays null.
    const bool perPixel = weights && MP_GetLuminancePerPixelFlags() > 0;
    if (perPixel)
        MP_TMcalcColmap(params->p[0][0], denoised, weights, width, height);
    MP_FrameBeginJob(width, height, source, dest, params, run.layerRow, run.geometryRow);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = lum;
    job.colmap = perPixel ? weights : nullptr;
    job.kernelsize = run.footprint.radius;
    job.step = run.footprint.step;
    job.strength = run.strength;
    // LocalContrastTablesTask takes the curve row from the job, so this has to be set before the
    // table task runs.
    job.maskrow = run.maskRow;
    // Has to come before the luminance pass, which takes its input from the denoised pointer
    // stored here.
    g_LocalContrastJob = {detail, denoised, 0.0f, 0};
    MP_RunTableTask(LocalContrastTablesTask, params);
    MP_RunLuminancePlane(LocalContrastLuminanceTask, params, height);
    if (run.progress)
        MP_ReportKernelProgress(0.2f);
    // The callback reads lum, so it can only run after the luminance pass. It may also free the
    // denoised copy, as the masked driver does, so nothing from here on may read denoised or the
    // pointer to it in g_LocalContrastJob.
    if (makeDetail() != 0)
        return -1;
    const float r = static_cast<float>(run.footprint.radius);
    // The factor falls with the square of the radius: a radius of 10 gives 65535 / 200 = 327.7, a
    // radius of 20 gives 81.9.
    job.reach = MP_RunRadialWeightTable(run.footprint.radius, 65535.0f / (2.0f * r * r), params);
    if (run.progress) {
        MP_ReportKernelProgress(0.5f);
        // Squeezes the final pass into the second half of the range. With scale 1 and offset 0
        // both become 0.5; the offset must be moved after the halving because it adds the new
        // scale.
        g_fKernelProgressScale *= 0.5f;
        g_fKernelProgressOffset += g_fKernelProgressScale;
    }
    TaskFuncParams t{};
    t.params = params;
    t.job = &job;
    // The fast worker mixes source and result by detail and mask curve only; as soon as the job
    // needs composition, the blend worker runs through FullRows instead.
    const TaskFunc task = MP_OperatorNeedsComposition(job, params) ? LocalContrastBlendTask : LocalContrastFastTask;
    MP_MT_RunOperatorPasses(task, &t, height, run.progress ? nullptr : NoProgress);
    return 0;
}

// From a radius of 0.001 on: the map stretched and box-blurred; then
// stretched (again). -1 when the blur fails.
int SmoothDetailMap(int width, int height, unsigned short* detail, float blur, const MP_Params* params)
{
    // A blur slider at 0 ends up here with radius 0 and gets just the single stretch below. After
    // a blur the second stretch is needed because averaging narrows the range of values.
    if (blur >= 0.001f) {
        MP_MT_NormalizeGrey16(detail, width, height, params);
        if (MP_MT_BlurGrey16(detail, width, height, blur) != MP_SUCCESS)
            return -1;
    }
    MP_MT_NormalizeGrey16(detail, width, height, params);
    return 0;
}

// Detail map of the plain operator: sensitivity 0.8, inverted for a negative
// strength, stretched, blurred by 20 px (at full size) and stretched again.
int PlainDetailMap(int width, int height, const unsigned short* lum, unsigned short* detail, const MP_Params* params,
                   float strength)
{
    if (MP_MT_CalcGrey16DetailMap(0.8f, 0.0f, strength, 0.0f, MP_GetThreadCount(), width, height, lum, detail,
                                  params) != MP_SUCCESS)
        return -1;
    // The radius follows the preview factor so that a reduced preview resembles the full image: a
    // factor of 0.25 gives 5 px.
    return SmoothDetailMap(width, height, detail, 20.0f * params->previewscalingfactor, params);
}

}  // namespace

// Slider position 0.25 is neutral and gives 0. Below it the strength is linear down to -1.25 at 0;
// above it a power curve rises quickly at first, to about 3.3 at 0.5 and 7.5 at 1. The test on s0
// also keeps a negative base away from pow.
float MP_LocalContrastStrength(float v)
{
    const float s0 = v - 0.25f;
    const float s = s0 > 0.0f ? 2.0f * 0.75f * std::pow(s0 / 0.75f, 0.75f) : s0;
    return 5.0f * s;
}

// ---- Band workers ------------------------------------------------------------------------

void LocalContrastTablesTask(TaskFuncParams t)
{
    // y0 and y1 are table indices here, not image rows.
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    MP_FillMaskCurveRange(t.y0, t.y1, t.params->p[job.maskrow]);
    MP_FillDifferenceTablesRange(t.y0, t.y1, 0.0f, 0.01f, false);
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = static_cast<float>(i) * MP_INV65535;
        // Maps a luminance difference to the size of the push. The exponent grows with the
        // difference, so small ones stay nearly proportional while middle ones are held back: 0.1
        // gives about 0.04, 0.5 gives 0.125 and 1 gives 1.
        MP_OperatorTable[i] = std::pow(v, 1.0f + 4.0f * v);
    }
}

void LocalContrastLuminanceTask(TaskFuncParams t)
{
    // Each band works on its own copy of the job, because the source is swapped for the denoised
    // copy. Changing the shared job would make other bands and the final pass read the wrong
    // image.
    MP_OperatorJob job = *static_cast<const MP_OperatorJob*>(t.job);
    job.source = g_LocalContrastJob.denoised;
    t.job = &job;
    MP_MT_LuminancePlanePerPixelTask(t);
}

void LocalContrastFastTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const unsigned short* lum = job.lummap16;
    const unsigned short* detail = g_LocalContrastJob.detail;
    // The table holds values of 0..1 while this worker calculates in 16-bit units, hence the
    // factor.
    const float push = job.strength * 65535.0f;
    bilateral::PlainRows(t, [&](const SWalk& w, int x, int y, auto inner) {
        const std::size_t i = PixelIndex(w.width, x, y);
        const unsigned short* in = job.source + 3 * i;
        unsigned short* out = job.dest + 3 * i;
        const int D = detail[i];
        // At less than about 0.4 % detail the costly footprint walk is skipped. The pixel still
        // has to be copied, since dest may be a different image.
        if (D <= 255) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            return;
        }
        const int G = lum[i];
        const float mean = MeanLuminance<decltype(inner)::value>(w, lum, x, y, G);
        const int d = static_cast<int>(static_cast<float>(G) - mean);
        const float Y = push * MP_OperatorTable[std::abs(d)];
        const float g = static_cast<float>(G);
        // Moves the luminance away from the local mean, or towards it when a negative strength
        // makes Y negative. With G = 30000, mean = 20000 and strength 1, the table gives about
        // 0.048, Y is about 3174 and pushed about 33174.
        const float pushed = mean > g ? g - Y : g + Y;
        const float X = static_cast<float>(D) * MP_MaskCurveTable[G] / 65535.0f;
        // X fades between factor 1 (unchanged) and the luminance ratio; the example above at X = 1
        // gives about 1.103. The added 65.536 keeps a black pixel, g = 0, from dividing by zero.
        float f = (1.0f - X) + X * pushed / (g + 65.536f);
        // A strong push can take a dark pixel below zero. The factor is clamped here because
        // converting a negative float to unsigned short is not defined.
        f = f > 0.0f ? f : 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float v = static_cast<float>(in[c]) * f;
            out[c] = static_cast<unsigned short>(static_cast<int>(v < 65535.0f ? v : 65535.0f));
        }
    });
}

void LocalContrastBlendTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const unsigned short* lum = job.lummap16;
    const unsigned short* detail = g_LocalContrastJob.detail;
    const float strength = job.strength;
    bilateral::FullRows(t, [&](const SWalk& w, int x, int y, auto inner, const float S[3], float F[3]) {
        const std::size_t i = PixelIndex(w.width, x, y);
        const int D = detail[i];
        if (D <= 255) {
            F[0] = S[0], F[1] = S[1], F[2] = S[2];
            // F already equals the source, so this path returns the fixed amount 1 instead of the
            // detail and mask product used below.
            return 1.0f;
        }
        const int G = lum[i];
        const float g = static_cast<float>(G) * MP_INV65535;
        const float m = MeanLuminance<decltype(inner)::value>(w, lum, x, y, G) * MP_INV65535;
        const float a = g - m;
        const float Y = strength * MP_OperatorTable[MP_TableIndex(std::fabs(a) * 65535.0f)];
        // The same push as in the fast worker, on a 0..1 scale: a < 0 means the mean is brighter,
        // and 0.001 takes the place of 65.536.
        const float k = (a < 0.0f ? g - Y : g + Y) / (g + 0.001f);
        for (int c = 0; c < 3; ++c) {
            const float v = S[c] * k;
            // The pushed colour is clamped here, before FullRows receives it with its amount,
            // whereas the fast worker clamps after its mix. Clipped pixels can therefore differ
            // between the two.
            F[c] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        }
        return static_cast<float>(D) * MP_MaskCurveTable[G] / 65535.0f;
    });
}

// ---- Drivers ------------------------------------------------------------------------------

int MP_calcPixelLocalContrast(int width, int height, unsigned short* source, unsigned short* dest, int sourceBytes,
                              int destBytes, MP_Params* caller)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, caller);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The passes get a pointer to this local copy, so the caller's parameters are not written
    // through it.
    MP_Params params = *caller;
    const SRun run = Setup(&params, 2, 3, 4, true);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* lum = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    // Three 16-bit channels make 6 bytes per pixel. This block comes from MP_GetBuffer, not
    // MP_Alloc, which is why no MP_Free below takes it.
    unsigned short* denoised = lum ? MP_GetBuffer(pixels * 6) : nullptr;
    if (!denoised) {
        MP_Free(lum);
        return -1;
    }
    // A failed weight image falls back to the fixed luminance weights.
    auto* weights =
        MP_GetLuminancePerPixelFlags() > 0 ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    unsigned short* detail = nullptr;
    int result = -1;
    // The detail map is allocated only once the denoise has succeeded, so its memory is not held
    // during that pass.
    if (PrePass(width, height, source, denoised, sourceBytes, destBytes, &params, true) == 0 &&
        (detail = static_cast<unsigned short*>(MP_Alloc(pixels * 2))) != nullptr) {
        // The detail map leaves a one-column image unwritten: no detail there.
        std::memset(detail, 0, pixels * 2);
        result = RunPasses(width, height, source, dest, &params, run, lum, detail, weights, denoised, [&] {
            return PlainDetailMap(width, height, lum, detail, &params, run.strength);
        });
    }
    // Reached on failure too, so weights and detail can still be null here.
    MP_Free(weights);
    MP_Free(detail);
    MP_Free(lum);
    return result;
}

// Works in the caller's buffers, which stay the caller's: one 16-bit value per pixel in detailMap,
// three in denoisedCopy and in luminanceWeights. The last may be null, the other two may not. Only
// the luminance map is allocated here, and the run reports no progress.
int MP_calcLocalContrastWithBuffers(int width, int height, unsigned short* source, unsigned short* dest,
                                    int sourceBytes, int destBytes, MP_Params* caller, unsigned short* detailMap,
                                    unsigned short* luminanceWeights, unsigned short* denoisedCopy)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, caller);
    if (check != MP_SUCCESS)
        return check;
    if (!detailMap || !denoisedCopy)
        return -1;
    MP_OperatorLock lock;
    MP_Params params = *caller;
    const SRun run = Setup(&params, 2, 3, 4, false);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* lum = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    if (!lum)
        return -1;
    int result = -1;
    if (PrePass(width, height, source, denoisedCopy, sourceBytes, destBytes, &params, false) == 0) {
        result = RunPasses(width, height, source, dest, &params, run, lum, detailMap, luminanceWeights, denoisedCopy,
                           [&] { return PlainDetailMap(width, height, lum, detailMap, &params, run.strength); });
    }
    MP_Free(lum);
    return result;
}

// ---- Masked local contrast ------------------------------------------------------------------

namespace {

struct SMaskDisplay
{
    const unsigned short* lum;
    const unsigned short* detail;
    int amount;  // V, 0..16384
};
// Borrows the maps of the masked driver, so it is valid only from the assignment there until the
// maps are freed at its end.
SMaskDisplay g_MaskDisplay;

}  // namespace

// Mask display over the destination, in place: B = V ((trunc(M[lum] 16383) D) >> 14),
// c' = (B + c (16384 - V)) >> 14, mixed with c by the shape opacity.
void LocalContrastMaskDisplayTask(TaskFuncParams t)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const SMaskDisplay& m = g_MaskDisplay;
    const bool shapes = t.params->geometry_needed != 0;
    // The two weights add up to 16384, so the shift by 14 divides by their sum. With V = 8192, a
    // full mask and D = 65535, the inner term is 65531, and c = 20000 becomes (65531 + 20000) / 2
    // = 42765.
    const int64_t keep = 16384 - m.amount;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i = PixelIndex(job.width, x, y);
            const float o = shapes ? MP_calcGeometryMethodOpacity(x, y, job.width, job.height, job.geometryrow, t.params)
                                   : 1.0f;
            // Outside the shapes the pixel keeps the value the final pass wrote.
            if (o <= 0.0f)
                continue;
            const int64_t mask = static_cast<int64_t>(MP_MaskCurveTable[m.lum[i]] * 16383.0f);
            const int64_t B = m.amount * ((mask * m.detail[i]) >> 14);
            unsigned short* px = job.dest + 3 * i;
            for (int c = 0; c < 3; ++c) {
                const float shown = static_cast<float>((B + px[c] * keep) >> 14);
                const float v = o * shown + (1.0f - o) * static_cast<float>(px[c]);
                px[c] = static_cast<unsigned short>(static_cast<int>(v));
            }
        }
}

int MP_calcPixelMaskLocalContrast(int width, int height, unsigned short* source, unsigned short* dest,
                                  int sourceBytes, int destBytes, MP_Params* caller)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, caller);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    MP_Params params = *caller;
    const SRun run = Setup(&params, 7, 8, 9, true);
    const float sensitivity = MP_SliderValue(&params, 2);
    // Up to 50 px at full size; slider 0.4 at a preview factor of 0.5 gives 10 px.
    const float blur = MP_SliderValue(&params, 3) * 50.0f * params.previewscalingfactor;
    const float l = 2.0f * (MP_SliderValue(&params, 4) - 0.5f);
    // A signed square, which gives fine control around the centre: slider 0.5 gives 0, 0.75 gives
    // 0.25 and 0.25 gives -0.25.
    const float lumTerm = (l > 0.0f ? 1.0f : (l < 0.0f ? -1.0f : 0.0f)) * l * l;
    // Truncation after adding 0.4 turns the slider into a switch that flips at about 0.6, so 0.5
    // still counts as off.
    const int invert = static_cast<int>(MP_SliderValue(&params, 5) + 0.4f);
    const int show = static_cast<int>(MP_SliderValue(&params, 6) * 16384.0f);
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* detail = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
    // Each allocation depends on the one before, so a single test of denoised further down covers
    // both required blocks.
    auto* denoised = detail ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    auto* weights = denoised && MP_GetLuminancePerPixelFlags() > 0
                        ? static_cast<unsigned short*>(MP_Alloc(pixels * 6))
                        : nullptr;
    unsigned short* lum = nullptr;
    int result = -1;
    if (denoised && PrePass(width, height, source, denoised, sourceBytes, destBytes, &params, true) == 0) {
        // The denoised copy has its own MP_Alloc block in this driver, so it outlives the clearing
        // of the shared buffer. The luminance map is allocated only afterwards.
        MP_ClearBuffer();
        lum = static_cast<unsigned short*>(MP_Alloc(pixels * 2));
        if (lum)
            result = RunPasses(width, height, source, dest, &params, run, lum, detail, weights, denoised, [&] {
                // The luminance map and the pixel weights have been built by now, so the copy is
                // no longer needed and its memory goes before the detail map is made. Setting the
                // pointer to null keeps the clean-up at the end from freeing it twice.
                MP_Free(denoised);
                denoised = nullptr;
                // The strength argument is fixed at 1, so a negative contrast strength does not
                // invert the map here; inversion has its own slider and follows after the
                // smoothing.
                if (MP_MT_CalcGrey16DetailMap(sensitivity, lumTerm, 1.0f, 0.0f, MP_GetThreadCount(), width, height,
                                              lum, detail, &params) != MP_SUCCESS)
                    return -1;
                if (SmoothDetailMap(width, height, detail, blur, &params) != 0)
                    return -1;
                MP_MT_InvertGrey16(detail, width, height, invert, &params);
                return 0;
            });
    }
    // Result 0 implies that both maps exist. The display paints over the finished destination, so
    // it has to follow the final pass and precede the frees; below 3 of 16384 it is left out.
    if (result == 0 && show >= 3) {
        g_MaskDisplay = {lum, detail, show};
        MP_RunPointPass(LocalContrastMaskDisplayTask, &params, height);
    }
    MP_Free(denoised);
    MP_Free(weights);
    MP_Free(lum);
    MP_Free(detail);
    return result;
}
