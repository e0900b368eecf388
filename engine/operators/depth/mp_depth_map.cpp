// Depth values themselves: the depth map shown as a picture, the slope
// encoding (u, z, v) that every depth operator reads, and the Gaussian
// smoothing of a green channel.

#include "engine/operators/depth/mp_depth.h"

#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_shapes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// ---- Depth display ----------------------------------------------------------------------

// k[0]: mix s of z (0) and the slopes (1).
void ShowzBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const float s = job.k[0];
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* E) {
        const unsigned short* d = MP_DepthSample(job, x, y);
        const float u = static_cast<float>(d[0]) * MP_INV65535;
        const float z = static_cast<float>(d[1]) * MP_INV65535;
        const float v = static_cast<float>(d[2]) * MP_INV65535;
        // Both slopes are stored around 0.5, so the green of the slope view is a constant 0.5 and
        // flat ground shows as mid grey. With s = 0.25, u = 0.8 and z = 0.4, red is 0.2 + 0.3 =
        // 0.5.
        E[0] = s * u + (1.0f - s) * z;
        E[1] = s * 0.5f + (1.0f - s) * z;
        E[2] = s * v + (1.0f - s) * z;
        return 1.0f;
    });
}

// ---- Slopes -----------------------------------------------------------------------------

constexpr int kSlopeRadiusMax = 50;

// Offset weights A[d] = sign(d) R / (|d| + 1) and B[d] = |A[d]| for d = -500..500.
float g_afSlopeA[1001];
float g_afSlopeB[1001];

// Fills only -r..r; entries further out keep the values of an earlier run and must not be read.
// For r = 10, A[1] = 5 and A[-4] = -2, so near neighbours weigh more. The tables are global, and
// the entry point fills them while it holds the operator lock.
void FillSlopeTables(int r)
{
    for (int d = -r; d <= r; ++d) {
        const double ad = std::fabs(static_cast<double>(d));
        const float sign = d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
        const float a = sign * static_cast<float>(r) / static_cast<float>(ad + 1.0);
        g_afSlopeA[d + 500] = a;
        g_afSlopeB[d + 500] = std::fabs(a);
    }
}

// Green channel of the source into the float plane.
void SlopePlaneBand(TaskFuncParams t)
{
    // Copies depth out of the source as 0..1 values. SlopeBand then reads only this plane, so its
    // writes to dest cannot disturb neighbours still to be read.
    const SDepthJob& job = MP_DepthJobOf(t);
    const std::size_t w = static_cast<std::size_t>(job.width);
    for (std::size_t i = static_cast<std::size_t>(t.y0) * w; i < static_cast<std::size_t>(t.y1) * w; ++i)
        job.plane[i] = static_cast<float>(job.source[i * 3 + 1]) * MP_INV65535;
}

// Slopes of the plane over the footprint of radius job.kernelsize.
void SlopeBand(TaskFuncParams t)
{
    const SDepthJob& job = MP_DepthJobOf(t);
    const int w = job.width, h = job.height, r = job.kernelsize;
    // Centres the half-width table, and the weight tables below, so that they can be indexed with
    // negative offsets.
    const int16_t* lx = job.lxr + MP_MAX_KERNEL_HEIGHT;
    const float* A = g_afSlopeA + 500;
    const float* B = g_afSlopeB + 500;
    for (int y = t.y0; y < t.y1; ++y) {
        // The footprint is cut at the picture's borders, and the weight sums below count only the
        // offsets really visited, so a border pixel is still normalised correctly.
        const int dy0 = -r > -y ? -r : -y;
        const int dy1 = r < h - 1 - y ? r : h - 1 - y;
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const float* row = job.plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x, out += 3) {
            const float c = row[x];
            float su = 0.0f, nu = 0.0f, sv = 0.0f, nv = 0.0f;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int hw = lx[dy];
                const int dx0 = -hw > -x ? -hw : -x;
                const int dx1 = hw < w - 1 - x ? hw : w - 1 - x;
                const float* p = row + static_cast<std::ptrdiff_t>(dy) * w + x;
                const float ay = A[dy], by = B[dy];
                for (int dx = dx0; dx <= dx1; ++dx) {
                    // Differences are centre minus neighbour, so depth rising to the right gives a
                    // negative u. With r = 1 and a rise of 0.01 per pixel, the offsets -1 and 1
                    // each add -0.005 to su and 0.5 to nu; u = 10 * -0.01 = -0.1, stored as 0.4.
                    const float diff = c - p[dx];
                    su += diff * A[dx];
                    nu += B[dx];
                    sv += diff * ay;
                    nv += by;
                }
            }
            // The weight sum is 0 when no neighbour lies off the centre column, as in a picture
            // one pixel wide. The slope then counts as flat and is stored as 0.5.
            const float u = nu > 0.0f ? 10.0f * su / nu : 0.0f;
            const float v = nv > 0.0f ? 10.0f * sv / nv : 0.0f;
            out[0] = MP_UnitStore(MP_ClampF(u + 0.5f, 0.0f, 1.0f));
            // Depth passes through in green, so the result can itself serve as a depth map with
            // slopes.
            out[1] = MP_UnitStore(c);
            out[2] = MP_UnitStore(MP_ClampF(v + 0.5f, 0.0f, 1.0f));
        }
    }
}

// ---- Smoothing --------------------------------------------------------------------------

constexpr int kSmoothRadiusMax = 500;

// kernelsize R, step the grid; the source pixel's green as the grey source colour.
void SmoothBand(TaskFuncParams t)
{
    // Weighted mean of the green channel over a footprint sampled on a grid of job.step. It reads
    // source pixels from other rows, so the output has to go to a separate picture.
    const SDepthJob& job = MP_DepthJobOf(t);
    const int w = job.width, h = job.height;
    const MP_Footprint f{job.kernelsize, job.step};
    const bool panorama = MP_GetPanoramaMode() != 0;
    const int16_t* lx = job.lxr;
    MP_FrameBlendRowsFrom(
        t,
        [](float out[3], const unsigned short* px) {
            out[0] = out[1] = out[2] = static_cast<float>(px[1]) * MP_INV65535;
        },
        [&](int x, int y, const float* S, float* E) {
            float s = 0.0f, n = 0.0f;
            MP_FootprintWalk(x, y, w, h, f, lx, panorama, [&](int cx, int cy, int kx, int ky) {
                const float wt = MP_WeightTable2D(ky, kx);
                s += wt * static_cast<float>(
                               job.source[(static_cast<std::size_t>(cy) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(cx)) * 3 + 1]);
                // Dividing by the weights actually met keeps the level right where the footprint
                // is clipped.
                n += wt;
            });
            // An empty sampling grid (a step wider than the clipped footprint)
            // keeps the centre value.
            const float m = n > 0.0f ? s / n * MP_INV65535 : S[1];
            E[0] = E[1] = E[2] = m;
            return 1.0f;
        });
}

}  // namespace

int MP_calcPixel3dshowz(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    SDepthJob job{};
    if (params)
        job.k[0] = MP_SliderValue(params, 0);
    // Row bands (the same pixels as one loop), no progress.
    return MP_DepthScratchDriver(width, height, source, dest, params, job, 1, 2, false, ShowzBand, false);
}

int MP_calcPixel3duv(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                     MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The radius shrinks with the preview: slider 0.4 at a scaling factor of 0.5 and a multiplier
    // of 1 gives 10 pixels.
    const float raw = params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Beyond the tables (large multipliers) the radius stops at 50; NaN reads as 1.
    int r = raw > 1.0f ? (raw < static_cast<float>(kSlopeRadiusMax) ? static_cast<int>(raw) : kSlopeRadiusMax) : 1;
    if (r < 1)
        r = 1;
    // One float for each pixel, 4 bytes, taken from the 16-bit buffer and read as floats.
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    float* plane = reinterpret_cast<float*>(MP_GetBuffer(bytes));
    if (!plane)
        return MP_OUTOFMEMORY;
    SDepthJob job{};
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.kernelsize = r;
    job.plane = plane;
    // The job is filled by hand here, without MP_DepthBeginJob. The footprint has to be set up
    // before SlopeBand runs, as that band takes its row half-widths from job.lxr.
    MP_DepthLimitFootprint(job, params, r);
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = static_cast<SOperatorJob*>(&job);
    const int bands = MP_MT_GetBandCount();
    int start = 0;
    for (int i = 1; i <= bands; ++i) {
        const int end = MP_BandEnd(i, height, bands);
        // With fewer rows than bands some bands are empty; they are skipped without moving start,
        // so the next band joins on without a gap.
        if (end <= start)
            continue;
        TaskFuncParams t = tmpl;
        t.y0 = start;
        t.y1 = end;
        t.task_index = i - 1;
        t.task_count = bands;
        MP_MT_RunTask(SlopePlaneBand, &t);
        start = end;
    }
    // Runs on this thread while the plane tasks work, which is possible because those tasks do not
    // touch the slope tables.
    FillSlopeTables(r);
    // Every row of the plane must be finished first, since a slope reads rows that belong to other
    // bands. The tasks also point to the job on this stack frame.
    MP_MT_WaitForTasks();
    const int aborted = MP_FrameAbortCode();
    if (aborted != MP_SUCCESS)
        return aborted;
    MP_StructureRunPasses(SlopeBand, params, static_cast<SOperatorJob*>(&job), height, eSC_NONE);
    return MP_FrameAbortCode();
}

int MP_calcPixel3dsmooth(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                         MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const float raw = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Beyond the 1001-entry tables the radius stops at 500; NaN reads as 0.
    const int r0 = raw > 0.0f ? (raw < static_cast<float>(kSmoothRadiusMax) ? static_cast<int>(raw) : kSmoothRadiusMax)
                              : 0;
    int step = MP_calcLoopstep(params->loopstep, r0, params);
    if (step < 1)
        step = 1;
    // Rounds the radius down to a multiple of the step: r0 = 23 with step 4 becomes 20. The step
    // was raised to at least 1 above, so the remainder is defined; a result of 0 is raised to 1.
    int r = r0 - r0 % step;
    if (r < 1)
        r = 1;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    unsigned short* scratch = MP_GetBuffer(bytes);
    if (!scratch)
        return MP_OUTOFMEMORY;
    SDepthJob job{};
    // Must come before the fields below are set, because it resets the job.
    MP_DepthBeginJob(job, width, height, source, scratch, params, 2, 3);
    job.kernelsize = r;
    job.step = step;
    MP_DepthLimitFootprint(job, params, r);
    // Computed from the rounded radius and before the table tasks get the job. For r = 20 it is
    // 65535 / 800 = 81.9, so the squared distance of the kernel's corner, 800, scales to 65535.
    job.tableconstant = 65535.0f / (static_cast<float>(r) * 2.0f * static_cast<float>(r));

    // Gaussian table rows -R..R in thread-count bands (end offsets exclusive).
    const int threads = MP_GetThreadCount() > 0 ? MP_GetThreadCount() : 1;
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = static_cast<SOperatorJob*>(&job);
    int start = -r;
    for (int i = 1; i <= threads; ++i) {
        // With r = 20 and 4 threads the 41 rows split into -20..-11, -10..-1, 0..9 and 10..20. The
        // product is formed in 64 bits before the division.
        int end = static_cast<int>(static_cast<std::int64_t>(i) * (2 * r + 1) / threads) - r;
        if (end > r + 1)
            end = r + 1;
        if (end <= start)
            continue;
        TaskFuncParams t = tmpl;
        t.y0 = start;
        t.y1 = end;
        t.task_index = i - 1;
        t.task_count = threads;
        MP_MT_RunTask(MP_FillGaussWeightTableBand, &t);
        start = end;
    }
    // The smoothing bands may need weights from any table row, so the table must be complete
    // before the first of them starts.
    MP_MT_WaitForTasks();
    MP_StructureRunPasses(SmoothBand, params, static_cast<SOperatorJob*>(&job), height, eSC_EVERY);
    const int aborted = MP_FrameAbortCode();
    // Leaving here keeps dest unchanged, since the smoothed rows are still only in the scratch
    // picture.
    if (aborted != MP_SUCCESS)
        return aborted;
    MP_FrameCopyScratch(scratch, dest, width, height);
    return MP_FrameAbortCode();
}
