/*
 * Runs a footprint operator from the parameter check to the finished image. It fills a luminance
 * plane, the packed radial weights and the lookup tables, then sends the operator's plain or
 * blending worker over the rows. Workers read neighbouring source colours, so they write to a
 * scratch image that is copied to the destination at the end. The shared job records are filled
 * under the operator lock before the passes begin.
 */
#include "engine/operators/denoise/mp_denoise_footprint.h"

#include "engine/operators/denoise/mp_denoise_window.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"

namespace denoise {

SFootprintJob g_FootprintJob;

namespace {

// Passes of rows [k H / P, (k + 1) H / P), each cut into N column bands
// (empty ones not queued); progress after passes 0, 4, 8, ...
void RunColumnPasses(TaskFunc func, MP_Params* params, int width, int height)
{
    const int passes = MP_CalcOperatorPassCount(height, MP_GetThreadCount());
    TaskFuncParams t{};
    t.params = params;
    t.job = &g_OperatorJob;
    for (int k = 0; k < passes; ++k) {
        t.y0 = MP_PassStart(k, passes, height);
        t.y1 = MP_PassStart(k + 1, passes, height);
        MP_MT_RunColumnBands(func, &t, width, MP_MT_GetBandCount());
        // With 1000 rows in 8 passes this reports 0.125 after pass 0 and 0.625 after pass 4.
        if (k % 4 == 0)
            MP_ReportKernelProgress(static_cast<float>(t.y1) / static_cast<float>(height));
    }
}

}  // namespace

int RunFootprintDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                       const SFootprintRun& run)
{
    const int check = MP_FrameCheckCall(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    unsigned short* scratch = ScratchImage(width, height);
    auto* plane = scratch ? static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(width) *
                                                                  static_cast<std::uint64_t>(height) * 2))
                          : nullptr;
    if (!plane)
        return -1;
    MP_FrameBeginJob(width, height, source, scratch, params, 3, 4);
    MP_OperatorJob& job = g_OperatorJob;
    job.lummap16 = plane;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, params, height);
    SFootprintJob& f = g_FootprintJob;
    f.radius = run.radius;
    f.step = run.step;
    f.strength = run.strength;
    f.lx = params->lx + MP_MAX_KERNEL_HEIGHT;
    // Fills the radial weight table that PackFootprintWeights reads and yields the reach it needs,
    // so this order is fixed.
    f.reach = FootprintWeights(run.radius, params);
    PackFootprintWeights(f);
    job.kernelsize = run.radius;
    job.strength = run.strength;
    job.maskrow = 2;
    job.tablekind = run.tablekind;
    job.exponent = run.exponent;
    job.tableconstant = run.tableconstant;
    // The table task reads the mask row, exponent and constant from the job, so they are set
    // first.
    MP_RunTableTask(run.tables, params, run.tableRanges);
    const TaskFunc task = MP_OperatorNeedsComposition(job, params) ? run.blend : run.plain;
    if (run.columnBands) {
        RunColumnPasses(task, params, width, height);
    } else {
        TaskFuncParams t{};
        t.params = params;
        t.job = &job;
        // Rectangle workers cover columns x0 to x1; left at zero, x1 would give them no columns.
        t.x1 = width;
        MP_MT_RunOperatorPasses(task, &t, height);
    }
    MP_FrameCopyScratch(scratch, dest, width, height);
    // Cleared before the free so that the global record does not keep a dangling pointer.
    job.lummap16 = nullptr;
    MP_Free(plane);
    return 0;
}

void PackFootprintWeights(SFootprintJob& f)
{
    // The next call refills this block and may move it, so f.weights holds for the current run
    // only.
    static std::vector<float> packed;
    const int r = f.radius, k = f.step;
    // Reach 12 and step 4 give 7 entries per row; a row of half-width 10 uses 6 and leaves the
    // last at 0.
    f.pitch = 2 * f.reach / k + 1;
    packed.assign(static_cast<std::size_t>(2 * r + 1) * static_cast<std::size_t>(f.pitch), 0.0f);
    // Packs every row, not just those on the step grid, because a panorama walk cut at the top
    // starts at row -y.
    for (int ky = -r; ky <= r; ++ky) {
        // Must match the limit in FootprintSums, or entry j would belong to another column there.
        const int hw = f.lx[ky] < f.reach ? f.lx[ky] : f.reach;
        const float* kw = MP_SpatialWeightRow(ky);
        float* out = packed.data() + static_cast<std::size_t>(ky + r) * static_cast<std::size_t>(f.pitch);
        for (int kx = -hw, j = 0; kx <= hw; kx += k, ++j)
            out[j] = kw[kx];
    }
    f.weights = packed.data();
}

int FootprintWeights(int radius, const MP_Params* params)
{
    const float r = static_cast<float>(radius);
    return MP_RunRadialWeightTable(radius, 65535.0f / (r * 2.0f * r), params);
}

}  // namespace denoise
