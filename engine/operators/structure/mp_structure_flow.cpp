// Kirlian flow smoothing: every pixel becomes the mean of the colours met on
// a short path that follows the glow field. The fluid form pushes twice as
// hard sideways and lifts every path upwards; it works column-major.

#include "engine/operators/structure/mp_structure_glow.h"

#include "engine/runtime/mp_kernel_progress.h"

#include <algorithm>
#include <cstring>

namespace {

// Parameters and buffers the band tasks share. RunFlow fills the record while it holds the
// operator lock, changes it only between passes, when no task is running, and clears it at both
// ends of a run.
struct SFlowRun
{
    // The soft form points this at the caller's source, the fluid form at a transposed copy that
    // RunFlow owns.
    const unsigned short* colours;  // source colours (column-major for the fluid form)
    // Three values per pixel, of which the walk reads channels 0 (sideways) and 2 (vertical).
    unsigned short* field;          // prescaled field (same order)
    float* effect;                  // A (same order)
    // Zero when the slider stands at 0.5; a negative factor turns the pushes round.
    float k;                        // cohesion factor
    int G;                          // path length
    bool fluid, floatWalk;
};
SFlowRun s_flow;

// Element index of pixel (x, y) in the run's order.
inline std::size_t FlowIndex(const SFlowRun& r, int w, int h, int x, int y)
{
    // With w = 4 and h = 3, pixel (2, 1) is element 2 * 3 + 1 = 7 in the fluid form and 1 * 4 + 2
    // = 6 in the soft form. Callers multiply by 3 to reach the channels.
    return r.fluid ? static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y)
                   : static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
}

// Channels 0 and 2 of the field rows [y0, y1) into velocity changes in units
// of 1/32768 pixel per step, offset 32767.
void FlowPrescaleBand(TaskFuncParams t)
{
    // The field is rewritten in place, so this pass must run exactly once per field; a second run
    // would scale the velocities again.
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFlowRun& r = s_flow;
    const float kk = r.k / 65535.0f;
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        unsigned short* F = r.field + i;
        const float d0 = static_cast<float>(static_cast<int>(F[0]) - 32767);
        const float d2 = static_cast<float>(static_cast<int>(F[2]) - 32767);
        // With k = 1 and a field value of 65535, d0 is 32768 and v0 about 16383, half a pixel,
        // stored as 49150. The fluid form doubles that to 32767, stored as 65534, so a factor
        // within -1..1 still fits 16 bits.
        const float v0 = r.fluid ? d0 * kk * 2.0f * 32767.0f : d0 * kk * 32767.0f;
        // The constant 0.15 takes about 4915 units off each vertical change, and y grows
        // downwards, so fluid paths climb even where the field is flat or k is 0.
        const float v2 = r.fluid ? (d2 * kk - 0.15f) * 32767.0f : d2 * kk * 32767.0f;
        F[0] = static_cast<unsigned short>(32767 + static_cast<int>(v0));
        F[2] = static_cast<unsigned short>(32767 + static_cast<int>(v2));
    }
}

template <class Walk>
void FlowWalk(const SFlowRun& r, const MP_Params* params, int w, int h, int x, int y)
{
    float g = 1.0f;
    // The geometry opacity shortens the path instead of fading the result: a length of 40 at
    // opacity 0.5 walks 20 steps.
    if (params->geometry_needed != 0)
        g = MP_calcGeometryMethodOpacity(x, y, w, h, 4, params);
    const float sg = static_cast<float>(r.G) * g;
    // At least one step is taken even at opacity 0, so the starting pixel is sampled and the
    // division by count below has a divisor.
    const int steps = sg > 1.0f ? static_cast<int>(sg) : 1;
    Walk walk;
    walk.Start(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0, 0);
    // Integer sums stay exact over long paths; they become float only once, when the mean is
    // taken.
    std::uint64_t sums[3] = {0, 0, 0};
    int count = 0;
    for (int s = 0; s < steps; ++s) {
        // A path that leaves the frame ends there. The mean then covers only the samples met, so a
        // walk of 100 steps that leaves after 30 divides by 30 and the border does not darken.
        if (!walk.Inside(w, h))
            break;
        const std::size_t j = FlowIndex(r, w, h, walk.X(), walk.Y()) * 3;
        sums[0] += r.colours[j];
        sums[1] += r.colours[j + 1];
        sums[2] += r.colours[j + 2];
        ++count;
        // The push comes from the pixel just sampled and the move follows it, so the first sample
        // is the starting pixel itself and the position after the last move is not read.
        walk.Push(static_cast<int>(r.field[j]) - 32767, static_cast<int>(r.field[j + 2]) - 32767);
        walk.Move();
    }
    const float inv = 1.0f / static_cast<float>(count);
    // The mean goes to the pixel the path started from, still on the 0..65535 scale. Paths may
    // read anywhere in the frame, but a task writes only the pixels it starts from.
    float* a = r.effect + FlowIndex(r, w, h, x, y) * 3;
    for (int ch = 0; ch < 3; ++ch)
        a[ch] = static_cast<float>(sums[ch]) * inv;
}

// Soft form: rows [y0, y1), the task's share of the columns; fluid form:
// columns [y0, y1), the task's share of the rows.
void FlowBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFlowRun& r = s_flow;
    const int w = job.width, h = job.height;
    int b0, b1;
    // Every task of the pass gets the same [y0, y1), so the split is made across the other axis:
    // columns for the soft form, rows for the fluid form.
    MP_GlowTaskShare(r.fluid ? h : w, t.task_index, t.task_count, b0, b1);
    for (int a = t.y0; a < t.y1; ++a)
        for (int b = b0; b < b1; ++b) {
            const int x = r.fluid ? a : b, y = r.fluid ? b : a;
            if (r.floatWalk)
                FlowWalk<MP_GlowFloatWalk>(r, t.params, w, h, x, y);
            else
                FlowWalk<MP_GlowFixedWalk>(r, t.params, w, h, x, y);
        }
}

// The soft effect is row-major like source and dest, so one running index serves all three
// buffers. The mean is brought to the 0..1 scale before it is blended with the original pixel.
void SoftFinishBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const MP_ValueSpan span = MP_BandValues(t, job.width);
    for (std::size_t i = span.first; i < span.end; i += 3) {
        float orig[3], e[3], out[3];
        MP_UnitLoad(orig, job.source + i);
        for (int ch = 0; ch < 3; ++ch)
            e[ch] = s_flow.effect[i + ch] * MP_INV65535;
        MP_calcLayerMethodOpacity(out, orig, e, job.layertype, job.layeropa);
        for (int ch = 0; ch < 3; ++ch)
            job.dest[i + ch] = MP_UnitStore(out[ch]);
    }
}

// Rows are walked here while the fluid effect is column-major, so each pixel has to be looked up
// through FlowIndex.
void FluidFinishBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SFlowRun& r = s_flow;
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float F[3]) {
        const float* a = r.effect + FlowIndex(r, job.width, job.height, x, y) * 3;
        for (int ch = 0; ch < 3; ++ch)
            F[ch] = a[ch] * MP_INV65535;
        return 1.0f;
    });
}

int RunFlow(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, bool fluid)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    // The run record and g_GlowJob are shared by all runs, so the lock has to be held until the
    // function returns.
    MP_OperatorLock lock;
    const float psf = params->previewscalingfactor;
    // Lengths follow the square root of the preview scale, and a negative scale counts as 0. At
    // scale 0.25 the root is 0.5, so a path slider of 0.5 gives 0.5 * 0.5 * 100 = 25 steps.
    const float sq = std::sqrt(psf > 0.0f ? psf : 0.0f);
    SFlowRun& r = s_flow;
    r = SFlowRun{};
    const int blur = static_cast<int>(sq * MP_SliderValue(params, 0) * 25.0f);
    r.G = std::max(1, static_cast<int>(sq * MP_SliderValue(params, 1) * 100.0f));
    r.k = (MP_SliderValue(params, 2) - 0.5f) * 2.0f;
    r.fluid = fluid;
    r.floatWalk = MP_GlowUseFloatWalk(width, height);
    const int R = MP_GlowRadius(params);

    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto* lum = reinterpret_cast<float*>(MP_GetBuffer(pixels * 4));
    auto* field = lum ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    if (!field)
        return -1;
    // Must precede the walks, which ask for the opacity of the same geometry row 4 at each pixel.
    MP_calcGeometryPrepare(width, height, 4, params);
    MP_GlowBeginJob(width, height, source, dest, params, 3, 4);
    MP_GlowBuildField(width, height, source, lum, field, params, R, blur);
    // Every buffer is held before anything is rearranged.
    auto* effect = static_cast<float*>(MP_Alloc(pixels * 12));
    unsigned short* colours = nullptr;
    unsigned short* fieldT = nullptr;
    if (effect && fluid) {
        colours = static_cast<unsigned short*>(MP_Alloc(pixels * 6));
        fieldT = colours ? static_cast<unsigned short*>(MP_Alloc(pixels * 6)) : nullptr;
    }
    // fieldT is the last buffer requested, so whenever this branch is taken it is null and only
    // the other three are released.
    if (!effect || (fluid && !fieldT)) {
        MP_Free(colours);
        MP_Free(effect);
        MP_Free(field);
        return -1;
    }
    SOperatorJob& job = g_GlowJob;
    r.field = field;
    r.effect = effect;
    // Scaling comes before the transposition, so the column-major copy already holds velocities
    // and both forms walk the same kind of data.
    MP_StructureRunSinglePass(FlowPrescaleBand, params, &job, height);
    r.colours = source;
    if (fluid) {
        MP_GlowTranspose(source, colours, width, height, params);
        MP_GlowTranspose(field, fieldT, width, height, params);
        // The row-major field is no longer needed; field takes over the transposed buffer, so the
        // single release after the walks fits both forms.
        MP_Free(field);
        field = fieldT;
        r.field = fieldT;
        r.colours = colours;
    }
    const int threads = MP_GetThreadCount();
    const int along = fluid ? width : height;
    const float fa = static_cast<float>(along);
    // A fluid pass spans about 32 columns per thread, a soft pass about 8 rows. A fluid run of
    // width 1920 on 8 threads gives 1920 / 256 = 7.5, so 7 passes.
    const int passes = std::max(1, static_cast<int>(fa / static_cast<float>((fluid ? 32 : 8) * threads)));
    int start = 0;
    for (int j = 1; j <= passes; ++j) {
        const float e = static_cast<float>(j) / static_cast<float>(passes) * fa;
        // In the last pass j / passes is exactly 1, so e equals fa and the range ends at the full
        // length with no line lost to rounding.
        const int end = e < fa ? static_cast<int>(e) : along;
        MP_StructureRunIndexPass(FlowBand, params, &job, start, end, threads * MP_BAND_MULTIPLIER);
        MP_ReportKernelProgress(static_cast<float>(end) / fa);
        start = std::max(start, end);
    }
    // The walks have finished and the finishing bands read only the effect, so the large inputs
    // can go first.
    MP_Free(field);
    MP_Free(colours);
    r.field = nullptr;
    r.colours = nullptr;
    // After an abort the finishing bands, which write dest, are skipped, but the effect is still
    // released and the record cleared.
    const int aborted = MP_FrameAbortCode();
    if (aborted == MP_SUCCESS)
        MP_StructureRunSinglePass(fluid ? FluidFinishBand : SoftFinishBand, params, &job, height);
    MP_Free(effect);
    r = SFlowRun{};
    return aborted != MP_SUCCESS ? aborted : 0;
}

}  // namespace

int MP_calcPixelSoftKirlian(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return RunFlow(width, height, source, dest, params, false);
}

int MP_calcPixelFluidKirlian(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                             MP_Params* params)
{
    return RunFlow(width, height, source, dest, params, true);
}
