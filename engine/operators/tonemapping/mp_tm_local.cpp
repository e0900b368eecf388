/*
 * Runs one local tone-mapping member over a 16-bit RGB image. The driver checks its arguments,
 * takes the operator lock, gets its buffers, builds the luminance map, fills the job block and
 * tables, then hands bands of rows to one of the member's three workers. The workers read the
 * whole setup through the single job block, so it must be complete before the passes start. They
 * report back through two atomic counters in it, which decide whether the result is copied to the
 * destination.
 */
#include "engine/operators/tonemapping/mp_tm_local_internal.h"

#include "engine/imaging/mp_spline.h"
#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_operator_shared.h"
#include "engine/runtime/mp_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

STMLocalJob g_TMLocalJob;

namespace {

// The member's own table: log ratios (meanlog) or gradient exponents (lummeangrad).
float s_afTMMemberTable[MP_CURVE_TABLE_SIZE];

// Compares addresses as integers, because ordering pointers into different blocks is not defined
// by the language. The ranges are half-open, so blocks that merely touch do not overlap.
bool Overlaps(const void* a, const void* b, size_t bytes)
{
    const auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bytes && pb < pa + bytes;
}

}  // namespace

void MP_TMcalcLuminance(int width, int height, const unsigned short* source, unsigned short* luminanceMap,
                        const unsigned short* colourWeightMap, MP_Params* params)
{
    g_TMLocalJob.width = width;
    g_TMLocalJob.source = source;
    g_TMLocalJob.lum = luminanceMap;
    g_TMLocalJob.colmap = colourWeightMap;
    g_TMLocalJob.params = params;
    MP_MT_CalcGrey16Luminance(source, colourWeightMap, luminanceMap, width, height, params);
}

void MP_TMcalcSpatialWeights(int radius, float scale, int columns)
{
    g_TMLocalJob.radius = radius;
    g_TMLocalJob.scale = scale;
    MP_FillSpatialWeights(radius, columns < 0 ? radius : columns, scale);
}

void MP_TMTablePassTask(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const int kind = t.x0;  // ETMTable
    // The 0.001 keeps the weight finite for equal luminances: entry 0 is 1000, while entry 65535
    // is just under 1.
    for (int i = t.y0; i < t.y1; ++i) {
        const float f = static_cast<float>(i) * MP_INV65535;
        g_afCurveTable[i] = 1.0f / (f + 0.001f);
        g_afCurveTable2[i] = std::sqrt(f);
    }
    // The curve's six points lie interleaved in p[5]; the spline call takes the even entries
    // first, then the odd ones.
    const float* c = job.params->p[5];
    MP_cubicSplineFillTable(t.y0, t.y1, g_afCurveTable3, c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5],
                            c[7], c[9], c[11]);
    if (kind == eTMT_LOGRATIO) {
        // The ratio is 1 at the index of v itself. With strength 1, v is 0.999 and that entry is
        // 65469. Each band computes the same top, so band borders leave no seam.
        const float v = job.strength * 0.999f;
        const float top = std::pow(g_fLog2Table[MP_TMTableIndex(v)], v);
        for (int i = t.y0; i < t.y1; ++i)
            s_afTMMemberTable[i] = top / std::pow(g_fLog2Table[i], v);
    } else if (kind == eTMT_GRADEXP) {
        // Strength 0 gives exponent 1, the identity; strength 1 gives 0.5, a square root.
        const float e = 1.0f - 0.5f * job.strength;
        for (int i = t.y0; i < t.y1; ++i)
            s_afTMMemberTable[i] = std::pow(static_cast<float>(i) * MP_INV65535, e);
    }
}

void MP_TMPrepareKernel(int scaleKind)
{
    STMLocalJob& job = g_TMLocalJob;
    const int r = job.radius;
    // Rows may reach further than r (their widths are made before the step
    // rounding), up to 501: the table is filled out to the widest row.
    int columns = r;
    for (int ky = -r; ky <= r; ++ky) {
        const int lx = job.params->lx[MP_MAX_TM_KERNELSIZE + ky];
        if (lx > columns)
            columns = lx;
    }
    // The kernel loop cuts its rows to this same value, and the wrap table is padded by it, so all
    // three must agree.
    job.columns = columns > MP_SPATIAL_WEIGHT_COLUMNS ? MP_SPATIAL_WEIGHT_COLUMNS : columns;
    const float rr = static_cast<float>(r * r);
    // With r = 10 the Gaussian scale is 327.675, so a squared distance of 100 reads entry 32767.
    // The flat scale is 0.01, which truncates to entry 0 for offsets inside the circle and weighs
    // them alike.
    const float scale = scaleKind == eTMS_GAUSS ? 65535.0f / (static_cast<float>(r) * 2.0f * static_cast<float>(r))
                                                : 1.0f / rr;
    MP_TMcalcSpatialWeights(r, scale, job.columns);
}

void MP_TMPrepareChainTables()
{
    STMLocalJob& job = g_TMLocalJob;
    MP_UpdatePowerTable(job.licomp);
    MP_UpdateInversePowerTable(job.params->tmedgeprotectexp, job.params->tmedgeprotectmul);
    job.powerTable = MP_GetPowerTable();
    // A null table makes the chain skip edge protection altogether.
    job.edgeTable = job.params->tmedgeprotectmul >= 0.001f ? MP_GetInversePowerTable() : nullptr;
}

void MP_TMPrepareTables(int scaleKind, int memberTable)
{
    STMLocalJob& job = g_TMLocalJob;
    MP_TMPrepareKernel(scaleKind);
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    tmpl.params = job.params;
    tmpl.x0 = memberTable;
    // The pass reads params and strength from the job block, and x0 carries the member's table
    // kind.
    MP_MT_RunBands(MP_TMTablePassTask, &tmpl, MP_CURVE_TABLE_SIZE, MP_GetThreadCount());
    job.rangeTable = g_afCurveTable;
    job.sqrtTable = g_afCurveTable2;
    job.gradTable = g_afCurveTable3;
    job.memberTable = s_afTMMemberTable;
    MP_TMPrepareChainTables();
}

void MP_TMRadiusStep(const MP_Params* params, int* radius, int* step)
{
    // r a multiple of the step, at least 1.
    const float rf = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Limiting before the cast keeps huge values out of the int conversion; NaN fails the first
    // test and gives 0.
    int r = rf > 0.0f ? (rf < float(MP_MAX_TM_KERNELSIZE) ? static_cast<int>(rf) : MP_MAX_TM_KERNELSIZE) : 0;
    int s = MP_calcLoopstep(params->loopstep, r, params);
    if (s < 1)
        s = 1;
    // Rows are walked from -r in steps of s, so a multiple lands on the centre row: r = 17 with s
    // = 5 becomes 15.
    if (r % s != 0)
        r -= r % s;
    if (r < 1)
        r = 1;
    *radius = r;
    *step = s;
}

int* MP_TMAllocWrapTable(const STMLocalJob& job)
{
    const int n = job.width + 2 * job.columns + 1;
    int* table = static_cast<int*>(std::malloc(sizeof(int) * size_t(n)));
    if (!table)
        return nullptr;
    for (int j = 0; j < n; ++j) {
        // The remainder of a negative number is negative in C++: with width 10 and columns 3,
        // entry 0 is -3 and becomes 7. The modulo also copes with a reach wider than the image.
        const int c = (j - job.columns) % job.width;
        table[j] = c < 0 ? c + job.width : c;
    }
    return table;
}

void MP_TMFreeWrapTable(int* table)
{
    std::free(table);
}

int MP_TMRunLocal(int width, int height, const unsigned short* source, unsigned short* destination,
                  MP_Params* params, float strength, const STMMemberInfo& info)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    // The job block and the curve tables are shared by the whole family, so the lock is held until
    // return.
    MP_OperatorLock lock;

    int r, s;
    MP_TMRadiusStep(params, &r, &s);

    // The workers write into the thread's scratch block (or a block of their own
    // when the caller's images live there), copied to the destination at the end.
    const size_t pixels = size_t(width) * size_t(height);
    const size_t imageBytes = pixels * 6;
    unsigned short* result = MP_GetBuffer(imageBytes);
    unsigned short* ownResult = nullptr;
    // Workers read neighbouring source pixels while others write results, so the two must not
    // share memory.
    if (result && (Overlaps(result, source, imageBytes) || Overlaps(result, destination, imageBytes)))
        result = ownResult = static_cast<unsigned short*>(std::malloc(imageBytes));
    const bool perPixel = MP_GetLuminancePerPixelFlags() > 0;
    auto* lum = static_cast<unsigned short*>(std::malloc(pixels * 2));
    auto* colmap = perPixel ? static_cast<unsigned short*>(std::malloc(imageBytes)) : nullptr;
    if (!result || !lum || (perPixel && !colmap)) {
        std::free(ownResult);
        std::free(lum);
        std::free(colmap);
        return MP_OUTOFMEMORY;
    }

    // Shapes are prepared once the buffers are there, so a failed call leaves
    // the record as it was.
    MP_calcGeometryPrepare(width, height, 7, params);
    // The luminance pass reads this map, so it has to be filled first.
    if (perPixel)
        MP_TMcalcColmap(params->p[0][0], source, colmap, width, height);
    MP_TMcalcLuminance(width, height, source, lum, colmap, params);

    STMLocalJob& job = g_TMLocalJob;
    job.height = height;
    job.radius = r;
    job.step = s;
    job.panorama = MP_GetPanoramaMode() != 0;
    job.strength = strength;
    job.licomp = params->p[2][0];
    job.detail = params->p[3][0];
    job.microdetail = params->p[4][0];
    job.layertype = static_cast<int>(params->p[6][0]);
    job.layeropa = params->p[6][1] * 0.01f;
    job.target = result;
    // Both counters must be cleared before the passes, since they still hold the previous run's
    // values.
    job.rowsDone.store(0);
    job.failed.store(0);
    MP_TMPrepareTables(info.scaleKind, info.memberTable);

    TaskFunc worker;
    // Only the masked worker applies shapes and layer blending; it samples the kernel at any
    // radius, including 1.
    if (params->geometry_needed != 0 || job.layertype > 0 || job.layeropa < 1.0f)
        worker = info.maskedWorker;
    else
        worker = r > 1 ? info.kernelWorker : info.worker3x3;
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &job;
    MP_MT_RunOperatorPasses(worker, &tmpl, height);

    int rc = MP_SUCCESS;
    // Failure is tested first because a band without its column table adds no rows, and would
    // otherwise be reported as an abort.
    if (job.failed.load() != 0)
        rc = MP_OUTOFMEMORY;
    else if (job.rowsDone.load() != height)
        rc = MP_CALCABORTED;  // bands were skipped: the result is incomplete
    else
        std::memcpy(destination, result, imageBytes);
    std::free(ownResult);
    std::free(lum);
    std::free(colmap);
    return rc;
}
